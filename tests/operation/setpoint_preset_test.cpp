// The setpoint preset window driven by the scripted user against the simulated card: switching the
// preset on and off, the step buttons through the validated input, OK and Cancel with and without
// changes, the close-all request (also with the live data window beside it), and the preset that
// goes off in the card on the way out whenever the data set is marked modified, and a failed write
// that leaves the window showing what the card holds.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "app/online.h"
#include "link/commands.h"
#include "live_fixture.h"
#include "operation/command_windows.h"
#include "operation/setpoint_preset.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/main_window_open.h"
#include "ui/main_toolbar.h"
#include "ui/status_line.h"
#include "ui/texts.h"

namespace {

class SetpointPreset : public AnalyseTest {
  protected:
    void SetUp() override {
        AnalyseTest::SetUp();
        Karte(2, devsim::Family::Vl6);
        SET_STATUS_VERFUEGBAR(1);
        SET_SOLLWERTVORGABE(1);
        SET_DATEN_GEAENDERT(0);
        SET_DIALOGE_SCHLIESSEN(0);
        iSetParamWert(504, 0, nullptr, 0, 0.0);
    }
    void TearDown() override {
        if (!AnaDatenFenster.bGeschlossen) vAnalyseFensterSchliessen();
        SET_DIALOGE_SCHLIESSEN(0);
        SET_SOLLWERTVORGABE(0);
        AnalyseTest::TearDown();
    }
    static bool Offen() { return iSollwertPanel() > 0 && iBefehlFensterWartet(); }
    void Tun(std::function<void()> f) { boxen->Aktion(std::move(f), Offen); }

    // The entry of parameter `nr` in the open window: its panel and control.
    static bool Kontrolle(int nr, int* panel, int* control) {
        return iSollwertKontrolle(nr, panel, control) != 0;
    }
    // The window shows the preset off: its switch off, the value and the step dimmed.
    static void ZeigtAus(const char* wo) {
        int p = 0, c = 0, v = -1;
        ASSERT_TRUE(Kontrolle(504, &p, &c));
        GetCtrlVal(p, c, &v);
        EXPECT_EQ(v, 0) << "the window shows the preset on " << wo;
        EXPECT_EQ(Gedimmt(505), 1) << "the value open to typing " << wo;
        EXPECT_EQ(Gedimmt(509), 1) << "the step open " << wo;
    }
    static int Gedimmt(int nr) {
        int p = 0, c = 0, d = -1;
        if (Kontrolle(nr, &p, &c)) GetCtrlAttribute(p, c, ATTR_DIMMED, &d);
        return d;
    }
    static void Setzen(int nr, double v) {
        int p = 0, c = 0;
        ASSERT_TRUE(Kontrolle(nr, &p, &c)) << nr;
        EXPECT_EQ(ScriptSetValue(p, c, v), 0) << nr;
    }
    static void Setzen(int nr, int v) {
        int p = 0, c = 0;
        ASSERT_TRUE(Kontrolle(nr, &p, &c)) << nr;
        EXPECT_EQ(ScriptSetValue(p, c, v), 0) << nr;
    }
    static void Klick(int nr) {
        int p = 0, c = 0;
        ASSERT_TRUE(Kontrolle(nr, &p, &c)) << nr;
        EXPECT_EQ(ScriptCommit(p, c), 0) << nr;
    }
    static void Knopf(bool ok) {
        int p = 0, c = 0;
        ASSERT_TRUE(Kontrolle(ok ? -1 : -2, &p, &c));
        EXPECT_EQ(ScriptCommit(p, c), 0);
    }
    std::string Karte504() {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, 504, 0);
        return KartenWert(0, gruppe, position);
    }
    int Schreibungen504(size_t ab) { return Schreibungen(504, ab); }
    // The card's writes of parameter `nr` from the trace's line `ab` on.
    int Schreibungen(int nr, size_t ab) {
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
        char kopf[24];
        std::snprintf(kopf, sizeof kopf, "write %02X/%02X", gruppe, position);
        int n = 0;
        const auto t = sim->Trace();
        for (size_t i = ab; i < t.size(); ++i) n += t[i].find(kopf) != std::string::npos;
        return n;
    }

    // The card falls silent while the preset drives, and the user answers No to the repeat question:
    // the card is lost, and may still hold the preset. Met by the stop before the main window's quit
    // question (`schliessfeld`) or by a command value the user types. From the switch OFF-Line on, the
    // window shows the preset off with its values and steps dimmed (nothing open to typing that the
    // card would not take), under the notice that the axis may still follow the preset and under the
    // quit question; the window then closes by itself, and nothing typed afterwards reaches the data
    // set.
    void KarteVerlorenUnterVorgabe(bool schliessfeld) {
        pfBefehlFensterAnhalten = vBefehlFensterAnhalten;
        const auto zeigtAus = [](const char* wo) {
            EXPECT_EQ(GET_ONLINE(), 0) << wo;
            ZeigtAus(wo);
        };
        Real(505, 1.0);
        Tun([]() { Setzen(504, 1); });
        Tun([this, schliessfeld]() {
            ASSERT_EQ(Karte504(), "1");
            sim->SetFaults({Fehler("silent:onward")});
            sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
            if (schliessfeld)
                PROGRAMM_BEENDEN();  // what the main window's close box runs
            else
                Setzen(505, 4.0);
        });
        const std::string frage = pTextAllg(25, Sprache());
        boxen->Antwort(TASTE_NEIN, frage);
        boxen->Antwort(TASTE_NEIN, "could not be switched off",
                       [zeigtAus]() { zeigtAus("under the notice that it may still be on"); });
        if (schliessfeld)
            boxen->Antwort(TASTE_NEIN, "quit", [zeigtAus]() { zeigtAus("under the quit question"); });
        // Only a window that stayed open OFF-Line gets here: a value typed then must not be taken.
        boxen->Aktion(
            []() {
                ADD_FAILURE() << "the window waits for the user OFF-Line";
                Setzen(505, 7.0);
                Knopf(false);
            },
            []() { return Offen() && !GET_ONLINE(); });
        AusMenue(iSollwertVorgabe);
        sim->SetHurry(0);
        sim->SetFaults({});
        EXPECT_EQ(boxen->OffeneAktionen(), 1);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        const auto m = boxen->Meldungen();
        std::string alle;
        for (const auto& k : m) alle += k.text + "\n";
        // The question says first that the axis may still follow the preset; the one notice after
        // No says that first, then that the card did not answer.
        ASSERT_EQ(m.size(), schliessfeld ? 3u : 2u) << alle;
        EXPECT_EQ(m[0].text, std::string("The axis may still follow the command simulation.\n\n") + frage)
            << alle;
        EXPECT_EQ(m[1].text.rfind("The command simulation could not be switched off!", 0), 0u) << alle;
        EXPECT_NE(m[1].text.find(pTextAllg(16, Sprache())), std::string::npos) << alle;
        EXPECT_EQ(iGetParamInt(504, 0), 0);
        EXPECT_NE(Wert(505), 7.0);
        EXPECT_EQ(iSollwertPanel(), 0);
        pfBefehlFensterAnhalten = nullptr;
        SET_ONLINE(1);  // the loss was this test's own
    }
};

// The main window's close box while the preset drives: the preset is switched off before the quit
// question comes up, and the window shows it off from then on (the switch off, the values dimmed),
// under the quit question and the save question, and once the program stays (No, Escape, or Yes
// and then Cancel at the save question); the window then closes with the preset off.
TEST_P(SetpointPreset, TheCloseBoxSwitchesThePresetOffBeforeItsQuestion) {
    pfBefehlFensterAnhalten = vBefehlFensterAnhalten;
    const auto zeigtAus = &ZeigtAus;
    enum class Weg { Nein, Escape, JaDannAbbrechen };
    for (const Weg weg : {Weg::Nein, Weg::Escape, Weg::JaDannAbbrechen}) {
        SCOPED_TRACE(weg == Weg::Nein     ? "No"
                     : weg == Weg::Escape ? "Escape"
                                          : "Yes, then Cancel at the save question");
        SET_DATEN_GEAENDERT(0);
        Tun([]() { Setzen(504, 1); });
        Tun([this]() {
            ASSERT_EQ(Karte504(), "1");
            ASSERT_EQ(Gedimmt(505), 0);
            PROGRAMM_BEENDEN();  // what the main window's close box runs
        });
        const auto unterDerFrage = [this, zeigtAus]() {
            EXPECT_EQ(Karte504(), "0") << "the preset on under the question";
            zeigtAus("under the quit question");
        };
        if (weg == Weg::Escape) {
            boxen->Taste(VAL_ESC_VKEY, "quit");
        } else if (weg == Weg::Nein) {
            boxen->Antwort(TASTE_NEIN, "quit", unterDerFrage);
        } else {
            boxen->Antwort(TASTE_JA, "quit", unterDerFrage);
            boxen->Antwort(TASTE_ABBR, "save", [zeigtAus]() { zeigtAus("under the save question"); });
        }
        Tun([zeigtAus]() {
            EXPECT_EQ(Wert(504), 0.0);
            zeigtAus("after the question");
            Knopf(true);
        });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(iBeendenBestaetigt(), 0);
        EXPECT_EQ(Karte504(), "0");
        EXPECT_EQ(iFensterAnzahl(), 0);
        boxen->Leeren();
    }
    pfBefehlFensterAnhalten = nullptr;
}

TEST_P(SetpointPreset, EnablingUndimsAndOkSwitchesThePresetOffAndKeeps) {
    Real(505, 0.0);
    Real(506, 1.0);
    Tun([]() {
        EXPECT_EQ(Gedimmt(505), 1);
        EXPECT_EQ(Gedimmt(509), 1);
        Setzen(504, 1);
    });
    Tun([this]() {
        EXPECT_EQ(Karte504(), "1");
        EXPECT_EQ(Gedimmt(505), 0);
        EXPECT_EQ(Gedimmt(506), 0);
        EXPECT_EQ(Gedimmt(509), 0);
        EXPECT_EQ(Gedimmt(510), 0);
        Klick(509);
    });
    Tun([]() {
        EXPECT_NEAR(Wert(505), 1.0, 1e-4);
        Klick(510);
    });
    Tun([]() {
        EXPECT_NEAR(Wert(505), 0.0, 1e-4);
        Knopf(true);
    });
    AusMenue(iSollwertVorgabe);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Karte504(), "0");
    EXPECT_EQ(iGetParamInt(504, 0), 0);
    EXPECT_EQ(Befehle(0xA4), 1);
    EXPECT_EQ(Befehle(0xA5), 0);
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
    EXPECT_EQ(iFensterAnzahl(), 0);
}

// The enable, the command values and their step buttons drive the axis: the window opens with the
// keyboard focus on a control that moves nothing.
TEST_P(SetpointPreset, OpensWithTheFocusOffTheControlsThatDriveTheAxis) {
    Tun([]() {
        const int panel = iSollwertPanel();
        const int aktiv = GetActiveCtrl(panel);
        EXPECT_NE(aktiv, 0);
        int bewegt = -1;
        GetCtrlAttribute(panel, aktiv, ATTR_MOVES_MACHINE, &bewegt);
        EXPECT_EQ(bewegt, 0) << aktiv;
        for (int nr : {504, 505, 509, 510}) {
            int p = 0, c = 0;
            ASSERT_TRUE(Kontrolle(nr, &p, &c)) << nr;
            GetCtrlAttribute(p, c, ATTR_MOVES_MACHINE, &bewegt);
            EXPECT_EQ(bewegt, 1) << nr;
            EXPECT_NE(c, aktiv) << nr;
        }
        Knopf(false);
    });
    AusMenue(iSollwertVorgabe);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Karte504(), "0");
}

// The card falls silent at the end of a write and is found again after the link reset, which
// restarted it: the preset is off in the card. The window switches it off (504 = 0), shows its
// values dimmed again and says why.
TEST_P(SetpointPreset, AfterTheCardRestartedThePresetIsShownOff) {
    Real(505, 0.0);
    Real(506, 1.0);
    Tun([]() { Setzen(504, 1); });
    Tun([this]() {
        EXPECT_EQ(Karte504(), "1");
        sim->SetFaults({Fehler("silent:code=A3,onward,until-reset")});
        Klick(509);
    });
    Tun([this]() {
        EXPECT_EQ(boxen->Anzahl("The command simulation is switched off"), 1);
        EXPECT_EQ(Karte504(), "0");
        int p = 0, c = 0, an = -1;
        ASSERT_TRUE(Kontrolle(504, &p, &c));
        GetCtrlVal(p, c, &an);
        EXPECT_EQ(an, 0);
        EXPECT_EQ(Gedimmt(505), 1);
        EXPECT_EQ(Gedimmt(509), 1);
        Knopf(true);
    });
    AusMenue(iSollwertVorgabe);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(Karte504(), "0");
    EXPECT_EQ(iFensterAnzahl(), 0);
}

// A step beyond the upper limit and a value typed above it, with the preset driving the axis: each
// is refused with the range message, and the card keeps its setpoint (nothing cut to the range's
// end reaches it).
TEST_P(SetpointPreset, StepOrValueBeyondTheLimitIsRefusedAndTheCardKeepsItsSetpoint) {
    struct Fall {
        const char* was;
        bool schritt;
    };
    const Fall faelle[] = {{"step up", true}, {"typed", false}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        if (&f != faelle) {  // a fresh card and window for each case
            TearDown();
            SetUp();
        }
        // What the steps share: they run later, in the window's loop.
        struct Stand {
            int p = 0, c = 0, gruppe = 0, position = 0;
            double max = 0.0;
            std::string vorher;
            std::size_t ab = 0;
        };
        auto z = std::make_shared<Stand>();
        Tun([]() { Setzen(504, 1); });
        Tun([z]() {
            ASSERT_TRUE(Kontrolle(505, &z->p, &z->c));
            ASSERT_NE(pSollwertEintrag(505), nullptr);
            z->max = pSollwertEintrag(505)->dMax;
            Setzen(506, z->max / 4.0);
        });
        Tun([z]() { Setzen(505, z->max - z->max / 8.0); });
        Tun([z, f, this]() {
            z->position = iGetParamSchreibBefehl(&z->gruppe, 505, 0);
            z->vorher = KartenWert(0, z->gruppe, z->position);
            z->ab = sim->Trace().size();
            if (f.schritt)
                Klick(509);
            else
                Setzen(505, z->max * 1.5);
        });
        Tun([z, this]() {
            const double gehalten = z->max - z->max / 8.0;
            EXPECT_NEAR(Wert(505), gehalten, 1e-4);
            EXPECT_EQ(KartenWert(0, z->gruppe, z->position), z->vorher);
            char kopf[24];
            std::snprintf(kopf, sizeof kopf, "write %02X/%02X", z->gruppe, z->position);
            const auto t = sim->Trace();
            for (std::size_t i = z->ab; i < t.size(); ++i)
                EXPECT_EQ(t[i].find(kopf), std::string::npos) << t[i];
            double gezeigt = 0.0;
            GetCtrlVal(z->p, z->c, &gezeigt);
            EXPECT_NEAR(gezeigt, gehalten, 1e-4);
            Knopf(true);
        });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->Anzahl("Setting range"), 1);
    }
}

TEST_P(SetpointPreset, OkAndCancelWithoutChangeSendNothing) {
    for (bool ok : {true, false}) {
        const size_t ab = sim->Trace().size();
        Tun([ok]() { Knopf(ok); });
        AusMenue(iSollwertVorgabe);
        EXPECT_TRUE(Schreibzugriffe().empty() || sim->Trace().size() == ab);
        EXPECT_EQ(Schreibungen504(ab), 0);
        EXPECT_EQ(Befehle(0xA4) + Befehle(0xA5), 0);
        EXPECT_EQ(GET_DATEN_GEAENDERT(), 0);
    }
}

TEST_P(SetpointPreset, CloseAllRequestSwitchesThePresetOffWithoutDiscarding) {
    struct Fall {
        const char* name;
        bool markeGeloescht;  // the modified mark cleared meanwhile by another path
        bool liveDaneben;
    };
    const Fall faelle[] = {
        {"plain", false, false}, {"mark cleared", true, false}, {"live beside", false, true}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        SET_DATEN_GEAENDERT(0);
        if (f.liveDaneben) Tun([]() { RunAnaDaten(); });
        Tun([]() { Setzen(504, 1); });
        Tun([this, f]() {
            EXPECT_EQ(Karte504(), "1");
            if (f.liveDaneben) {
                EXPECT_TRUE(ImZyklus());
            }
            if (f.markeGeloescht) SET_DATEN_GEAENDERT(0);
            SET_DIALOGE_SCHLIESSEN(1);
        });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(Karte504(), "0");
        EXPECT_EQ(Befehle(0xA5), 0);
        EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_TRUE(AnaDatenFenster.bGeschlossen);
        EXPECT_FALSE(ImZyklus());
    }
}

TEST_P(SetpointPreset, CancelRestoresAndKeepsAModifiedMarkFromBefore) {
    Real(506, 2.0);
    SET_DATEN_GEAENDERT(1);
    Tun([]() { Setzen(504, 1); });
    Tun([]() { Setzen(506, 3.0); });
    Tun([]() { Knopf(false); });
    AusMenue(iSollwertVorgabe);
    EXPECT_NEAR(Wert(506), 2.0, 1e-4);
    EXPECT_EQ(Befehle(0xA5), 1);
    EXPECT_EQ(Karte504(), "0");
    EXPECT_EQ(GET_DATEN_GEAENDERT(), 1);
}

TEST_P(SetpointPreset, InGermanAndEnglish) {
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        const std::string s = sprache ? "en" : "de";
        Tun([s]() { BildVon(iSollwertPanel(), "setpoint_preset_off_" + s); });
        Tun([]() { Setzen(504, 1); });
        Tun([s]() {
            BildVon(iSollwertPanel(), "setpoint_preset_on_" + s);
            Knopf(false);
        });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
}

// The modes -9 and -10 preset position and pressure: the window twice as wide, the second set in
// copied groups whose captions say " Pressure", its step buttons moving 511 by 512.
TEST_P(SetpointPreset, ModesMinus9AndMinus10AddThePressureSet) {
    int einfach = 0;
    for (int modus : {0, -9, -10}) {
        SCOPED_TRACE(modus);
        iSetParamWert(41, 0, nullptr, modus, 0.0);
        SET_DATEN_GEAENDERT(0);
        Real(511, 10.0);
        Real(512, 2.0);
        int breite = 0;
        std::vector<std::string> titel;
        Tun([&]() {
            GetPanelAttribute(iSollwertPanel(), ATTR_WIDTH, &breite);
            for (const auto& [id, c] : gui::FindPanel(iSollwertPanel())->controls)
                if (c->style == CTRL_TEXT_MSG && c->text.find("Pos") != std::string::npos)
                    titel.push_back(c->text);
            for (const auto& [id, c] : gui::FindPanel(iSollwertPanel())->controls)
                if (c->style == CTRL_TEXT_MSG && c->text.find("Pressure") != std::string::npos)
                    titel.push_back(c->text);
            Setzen(504, 1);
        });
        if (modus != 0) {
            Tun([]() {
                EXPECT_EQ(Gedimmt(511), 0);
                EXPECT_EQ(Gedimmt(514), 0);
                Klick(514);
            });
            Tun([]() { Klick(514); });
            Tun([]() { Klick(515); });
            if (modus == -9) Tun([]() { BildVon(iSollwertPanel(), "setpoint_preset_mode_minus9_en"); });
        }
        Tun([]() { Knopf(true); });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        if (modus == 0) {
            einfach = breite;
            EXPECT_TRUE(titel.empty());
            EXPECT_NEAR(Wert(511), 10.0, 1e-6);
            continue;
        }
        EXPECT_EQ(breite, 2 * einfach);
        std::sort(titel.begin(), titel.end());
        EXPECT_EQ(titel, (std::vector<std::string>{"Simulation Position", "Simulation Pressure",
                                                   "Step Position", "Step Pressure"}));
        EXPECT_NEAR(Wert(511), 12.0, 1e-4);
        EXPECT_NEAR(Wert(505), 0.0, 1e-6);
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, 511, 0);
        EXPECT_EQ(KartenWert(0, gruppe, position), Draht(511));
        EXPECT_EQ(Karte504(), "0");
    }
    iSetParamWert(41, 0, nullptr, 0, 0.0);
}

// A preset that was on in the card and the data set before the window opened: Cancel (with A5h)
// and the close-all request (without) after an edit put 504 to 0 in the data set and in the card.
TEST_P(SetpointPreset, LeavingAfterAnEditSwitchesAPresetFromBeforeOff) {
    struct Fall {
        const char* name;
        bool erzwungen;
    };
    for (const Fall f : {Fall{"Cancel", false}, Fall{"close-all request", true}}) {
        SCOPED_TRACE(f.name);
        iSetParamWert(504, 0, nullptr, 1, 0.0);
        Real(506, 2.0);
        KarteHaeltDatensatz({504, 506});
        SET_DATEN_GEAENDERT(0);
        const int a5 = Befehle(0xA5);
        Tun([this]() {
            EXPECT_EQ(Karte504(), "1");
            EXPECT_EQ(Gedimmt(506), 0);
            Setzen(506, 3.0);
        });
        Tun([f]() {
            if (f.erzwungen)
                SET_DIALOGE_SCHLIESSEN(1);
            else
                Knopf(false);
        });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(Befehle(0xA5) - a5, f.erzwungen ? 0 : 1);
        EXPECT_NEAR(Wert(506), 2.0, 1e-6);
        EXPECT_EQ(iGetParamInt(504, 0), 0);
        EXPECT_EQ(Karte504(), "0");
        EXPECT_EQ(GET_ONLINE(), 1);
    }
}

// A write the card did not take (no echo; the retry declined) leaves the program OFF-Line and the
// window showing what the card holds (the preset stays off, its values dimmed; a command value
// keeps its value from before) while it says that the preset may still be on; then it closes.
TEST_P(SetpointPreset, AFailedWriteShowsWhatTheCardHolds) {
    struct Fall {
        const char* name;
        int nr;
    };
    for (const Fall f : {Fall{"enable switch", 504}, Fall{"command value", 505}}) {
        SCOPED_TRACE(f.name);
        SET_ONLINE(1);
        sim->SetFaults({});
        iSetParamWert(504, 0, nullptr, f.nr == 505 ? 1 : 0, 0.0);
        Real(505, 1.0);
        KarteHaeltDatensatz({504, 505});
        SET_DATEN_GEAENDERT(0);
        int gruppe = 0;
        iGetParamSchreibBefehl(&gruppe, f.nr, 0);
        char fehler[40];
        std::snprintf(fehler, sizeof fehler, "no-echo:code=%02X", gruppe);
        Tun([this, f, fehler]() {
            sim->SetFaults({Fehler(fehler)});
            if (f.nr == 504)
                Setzen(504, 1);
            else
                Setzen(505, 4.0);
        });
        boxen->Antwort(TASTE_NEIN, "could not be switched off", [this, f]() {
            sim->SetFaults({});
            EXPECT_EQ(GET_ONLINE(), 0);
            int p = 0, c = 0;
            ASSERT_TRUE(Kontrolle(f.nr, &p, &c));
            if (f.nr == 504) {
                int an = -1;
                GetCtrlVal(p, c, &an);
                EXPECT_EQ(an, 0);
                EXPECT_EQ(iGetParamInt(504, 0), 0);
                EXPECT_EQ(Gedimmt(505), 1);
            } else {
                double v = -1.0;
                GetCtrlVal(p, c, &v);
                EXPECT_NEAR(v, 1.0, 1e-6);
                EXPECT_NEAR(Wert(505), 1.0, 1e-6);
            }
        });
        // Only a window that stayed open OFF-Line gets here: it fails and is cancelled.
        boxen->Aktion(
            []() {
                ADD_FAILURE() << "the window waits for the user OFF-Line";
                Knopf(false);
            },
            []() { return Offen() && !GET_ONLINE(); });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 1);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(boxen->Anzahl("The command simulation could not be switched off"), 1);
        EXPECT_EQ(iGetParamInt(504, 0), 0);
        boxen->Leeren();
    }
    SET_ONLINE(1);
}

TEST_P(SetpointPreset, ACardLostAtTheCloseBoxStopLeavesNothingOpenToTyping) {
    KarteVerlorenUnterVorgabe(true);
}

TEST_P(SetpointPreset, ACardLostAtATypedValueLeavesNothingOpenToTyping) {
    KarteVerlorenUnterVorgabe(false);
}

// The window beside the main window, as the program shows it (in German, where the window's Cancel
// and the main window's Analyse menu share Alt+A), the preset on, and a command value typed into its
// field: what the user means decides whether the card gets it.
class SetpointPresetTyped : public SetpointPreset {
  protected:
    void SetUp() override {
        SetpointPreset::SetUp();
        iSetParamWert(61, 0, nullptr, 0, 0.0);  // German
        ASSERT_GT(iHauptfensterZeigen(), 0);
        Real(505, 1.0);
    }
    void TearDown() override {
        if (iHauptPanel > 0) DiscardPanel(iHauptPanel);
        iHauptPanel = 0;
        vToolbarVergessen();
        vStatuszeileVergessen();
        pfPanelCallback = nullptr;
        vSetMenueAktualisieren(nullptr);
        SetpointPreset::TearDown();
    }
    static void Aktivieren(int panel) {
        gui::FindPanel(panel)->window->window()->activateWindow();
        ProcessSystemEvents();
    }
    // A key pressed and let go where the keyboard of `panel`'s window goes (its focus).
    static void Taste(int panel, int taste) { ScriptKey(panel, 0, taste); }
    static void Tippe(int panel, const std::string& text) {
        for (char z : text) Taste(panel, z);
    }
    // The card's writes of the command value (505) from the trace's line `ab` on.
    int Sollwertschreibungen(size_t ab) { return Schreibungen(505, ab); }
    static std::string Feldtext() {
        int p = 0, c = 0;
        if (!Kontrolle(505, &p, &c)) return {};
        const gui::Control* k = gui::FindControl(p, c);
        return k && gui::FieldEditor(*k) ? gui::FieldEditor(*k)->text().toStdString() : std::string();
    }
    // Opens the window, switches the preset on, types "20" into the command value (its text selected
    // by Ctrl+A after a click into it), then `weg`. `danach` runs in the window's loop once the way
    // out was taken, while the window is still open (not for a way that closes it).
    void Getippt(const std::function<void(int panel, size_t ab)>& weg, std::function<void(size_t ab)> danach,
                 std::function<void(size_t ab)> zuletzt = nullptr) {
        auto ab = std::make_shared<size_t>(0);
        Tun([]() {
            ASSERT_EQ(gui::FindPanel(iSollwertPanel())->parent, iHauptPanel) << "not beside the main window";
            Setzen(504, 1);
        });
        Tun([this, ab, weg]() {
            ASSERT_EQ(Karte504(), "1");
            const int panel = iSollwertPanel();
            Aktivieren(panel);
            int p = 0, c = 0;
            ASSERT_TRUE(Kontrolle(505, &p, &c));
            EXPECT_EQ(ScriptClick(p, c, EVENT_LEFT_CLICK), 0);
            Taste(panel, 'a' | VAL_MENUKEY_MODIFIER);
            *ab = sim->Trace().size();
            Tippe(panel, "20");
            ASSERT_EQ(Feldtext(), "20");
            weg(panel, *ab);
        });
        if (danach) Tun([ab, danach]() { danach(*ab); });
        if (zuletzt) Tun([ab, zuletzt]() { zuletzt(*ab); });
        // Only a window still open 3 s after the last step gets here (a button operated by its key
        // acts a moment after the key): it fails, and its Cancel closes it.
        auto seit = std::make_shared<QElapsedTimer>();
        boxen->Aktion(
            []() {
                ADD_FAILURE() << "the window stayed open"
                              << (QApplication::activePopupWidget() ? " under a menu that dropped down" : "");
                if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
                Knopf(false);
            },
            [seit]() {
                if (!seit->isValid()) seit->start();
                return Offen() && seit->elapsed() > 3000;
            });
        AusMenue(iSollwertVorgabe);
        EXPECT_EQ(boxen->OffeneAktionen(), 1) << "a step was not taken";
        boxen->AktionenVerwerfen();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu dropped down";
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        EXPECT_EQ(iSollwertPanel(), 0) << "the window stayed open";
        EXPECT_EQ(Karte504(), "0") << "the preset stayed on";
        EXPECT_EQ(boxen->Anzahl("Einstellbereich"), 0);
    }
};

// Cancel by a click or its key (Alt+A, which the main window's Analyse menu shares), Escape, the close
// box, and OK (which switches the preset off) by a click or its key: the typed setpoint is dropped, the
// card gets no write of it, and the preset goes off.
TEST_P(SetpointPresetTyped, CancelEscapeTheCloseBoxAndOkDropTheTypedSetpoint) {
    struct Fall {
        const char* name;
        std::function<void(int panel)> weg;
        std::function<void()> dann;  // a step of the window's loop later (nullptr: none)
    };
    // A click as a hand gives it: the press, and the release a moment later, while the window's
    // loop runs on.
    const auto maus = [](int nr, QEvent::Type art) {
        int p = 0, c = 0;
        ASSERT_TRUE(iSollwertKontrolle(nr, &p, &c));
        QWidget* w = gui::FindControl(p, c)->widget;
        const Qt::MouseButtons gedrueckt = art == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        ScriptMouseEvent(w, QPointF(w->width() / 2.0, w->height() / 2.0), art, Qt::LeftButton, gedrueckt,
                         Qt::NoModifier, ScriptNextStamp());
    };
    const auto klick = [maus](int nr) {
        return Fall{nullptr, [maus, nr](int) { maus(nr, QEvent::MouseButtonPress); },
                    [maus, nr]() { maus(nr, QEvent::MouseButtonRelease); }};
    };
    Fall faelle[] = {
        {"Abbrechen by its key", [](int panel) { Taste(panel, 'a' | VAL_UNDERLINE_MODIFIER); }, nullptr},
        klick(-2),
        {"Escape", [](int panel) { Taste(panel, VAL_ESC_VKEY); }, nullptr},
        {"the close box", [](int panel) { EXPECT_EQ(ScriptClose(panel), 0); }, nullptr},
        klick(-1),
        {"OK by its key", [](int panel) { Taste(panel, 'o' | VAL_UNDERLINE_MODIFIER); }, nullptr},
    };
    faelle[1].name = "Abbrechen by a click";
    faelle[4].name = "OK by a click";
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (&f != faelle) {
            TearDown();
            SetUp();
        }
        auto ab = std::make_shared<size_t>(0);
        Getippt(
            [f, ab](int panel, size_t von) {
                *ab = von;
                f.weg(panel);
            },
            f.dann ? [f](size_t) { f.dann(); } : std::function<void(size_t)>());
        EXPECT_EQ(Sollwertschreibungen(*ab), 0) << "the card got the setpoint that was dropped";
        EXPECT_NEAR(Wert(505), 1.0, 1e-6);
        // The preset goes off first; Abbrechen, Escape and the close box write it off once more
        // after the discard (A5h) has restored the card's values.
        EXPECT_GE(Schreibungen504(*ab), 1) << "the preset's switch-off";
        EXPECT_EQ(Karte504(), "0");
    }
}

// Tab, Shift+Tab, Return and a click into another field confirm the typed setpoint: the card gets it
// once, as typed.
TEST_P(SetpointPresetTyped, TabShiftTabReturnAndAClickIntoAnotherFieldCommitTheTypedSetpoint) {
    struct Fall {
        const char* name;
        std::function<void(int panel)> weg;
    };
    const Fall faelle[] = {
        {"Tab", [](int panel) { Taste(panel, VAL_TAB_VKEY); }},
        {"Shift+Tab", [](int panel) { Taste(panel, VAL_TAB_VKEY | VAL_SHIFT_MODIFIER); }},
        {"Return", [](int panel) { Taste(panel, VAL_ENTER_VKEY); }},
        {"a click into the step width",
         [](int) {
             int p = 0, c = 0;
             ASSERT_TRUE(Kontrolle(506, &p, &c));
             EXPECT_EQ(ScriptClick(p, c, EVENT_LEFT_CLICK), 0);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (&f != faelle) {
            TearDown();
            SetUp();
        }
        Getippt([f](int panel, size_t) { f.weg(panel); },
                [this](size_t ab) {
                    EXPECT_EQ(Sollwertschreibungen(ab), 1);
                    EXPECT_NEAR(Wert(505), 20.0, 1e-4);
                    Knopf(false);
                });
    }
}

// Another window taking the activation (a click or a key into the main window) neither commits nor
// drops the typed setpoint: it waits in its field, and Tab commits it once the user is back.
TEST_P(SetpointPresetTyped, TheMainWindowTakingTheActivationLeavesTheTypedSetpointWaiting) {
    struct Fall {
        const char* name;
        std::function<void()> weg;
    };
    const Fall faelle[] = {
        {"a click into the main window",
         []() { EXPECT_EQ(ScriptClick(iHauptPanel, 0, EVENT_LEFT_CLICK), 0); }},
        {"a key into the main window", []() { Taste(iHauptPanel, 'x'); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (&f != faelle) {
            TearDown();
            SetUp();
        }
        Getippt(
            [f](int, size_t) {
                Aktivieren(iHauptPanel);
                f.weg();
            },
            [this](size_t ab) {
                EXPECT_EQ(Sollwertschreibungen(ab), 0) << "committed as the main window took the activation";
                EXPECT_EQ(Feldtext(), "20") << "the typed text did not wait";
                const int panel = iSollwertPanel();
                Aktivieren(panel);
                int p = 0, c = 0;
                ASSERT_TRUE(Kontrolle(505, &p, &c));
                EXPECT_EQ(GetActiveCtrl(p), c);
                Taste(panel, VAL_TAB_VKEY);
            },
            [this](size_t ab) {
                EXPECT_EQ(Sollwertschreibungen(ab), 1);
                EXPECT_NEAR(Wert(505), 20.0, 1e-4);
                Knopf(false);
            });
    }
}

// The preset's switch is reached and pressed from the keyboard: Tab from OK puts the focus on it,
// Space switches the preset on; its key (Alt+K, which no other button of the window takes) switches
// it off.
TEST_P(SetpointPresetTyped, TheSwitchIsReachedAndPressedFromTheKeyboard) {
    Tun([this]() {
        const int panel = iSollwertPanel();
        Aktivieren(panel);
        int p = 0, ok = 0, schalter = 0;
        ASSERT_TRUE(iSollwertKontrolle(-1, &p, &ok));
        ASSERT_TRUE(Kontrolle(504, &p, &schalter));
        gui::FindControl(p, ok)->widget->setFocus(Qt::OtherFocusReason);
        Taste(panel, VAL_TAB_VKEY);
        const gui::Control* fokus = gui::OwningControl(QApplication::focusWidget());
        ASSERT_NE(fokus, nullptr) << "Tab from OK shows the focus nowhere";
        EXPECT_EQ(fokus->id, schalter);
        Taste(panel, ' ');
    });
    Sobald([this]() { return Karte504() == "1"; },
           [this]() {
               EXPECT_EQ(Karte504(), "1") << "Space did not switch the preset on";
               Taste(iSollwertPanel(), 'k' | VAL_UNDERLINE_MODIFIER);
               EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
           },
           Offen);
    Sobald([this]() { return Karte504() == "0"; },
           [this]() {
               EXPECT_EQ(Karte504(), "0") << "its key did not switch the preset off";
               Taste(iSollwertPanel(), 'k' | VAL_UNDERLINE_MODIFIER);
           },
           Offen);
    Sobald([this]() { return Karte504() == "1"; },
           [this]() {
               EXPECT_EQ(Karte504(), "1") << "its key did not switch the preset on";
               Knopf(false);
           },
           Offen);
    AusMenue(iSollwertVorgabe);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(Karte504(), "0");
}

INSTANTIATE_TEST_SUITE_P(Rs232, SetpointPresetTyped, ::testing::Values(Weg::Rs232), WegName);

INSTANTIATE_TEST_SUITE_P(Rs232, SetpointPreset, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
