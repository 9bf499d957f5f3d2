// A card lost while the main window idles with the status timer running, and while the exit
// questions are open: the boxes that come, in order, each with the status line's ON-Line field as
// it read while the box was up; a tick of the timer inside every box (the user reading it for
// longer than the timer's interval) adds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/online.h"
#include "dialogs/param_frame.h"
#include "dialogs/scaling_windows.h"
#include "dialogs/valve_dialog.h"
#include "link/transport.h"
#include "main_window_fixture.h"
#include "menu/menu_callbacks.h"
#include "operation/command_panels.h"
#include "operation/command_windows.h"
#include "operation/live_data.h"
#include "operation/setpoint_preset.h"
#include "platform/util/clock.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/menu_pick_window.h"
#include "ui/main_file.h"
#include "ui/param_windows.h"
#include "ui/texts.h"

namespace {

using devsim::Family;

struct Kasten {
    std::string text;
    std::string zustand;  // status field 2 while the box was up
};

class VerloreneKarte : public HauptfensterTest {
  protected:
    // A card of the family read and ON-Line in German, the main window open, one tick shown. A
    // family-two card is reached over its bridge, or with `usb` false over RS-232.
    void Verbunden(Family familie, bool usb = true, int qmrTyp = 1) {
        if (familie == Family::Vl6) {
            Vl6Typ2();
            if (!usb) Konfig(Vl6Typ2Kennung(), true, false);
        } else {
            Karte(Family::Qmr, qmrTyp);
            ParameterTypenFuellen();
        }
        Gelesen();
        ASSERT_EQ(GET_STATUS_VERFUEGBAR(), 1);
        iSetParamWert(61, 0, nullptr, 0, 0.0);
        Oeffnen();
        sim->WithCard([](devsim::Card& c) { c.SetStatus(0x46, 0x00); });
        ASSERT_EQ(Tick(), 1);
        ASSERT_EQ(Feld(2), "ON-Line");
        // From here the boxes are answered and recorded by this fixture's own hook.
        boxen.reset();
        ScriptBegin();
        ScriptSetLoopHook([this] { Schleife(); });
    }
    void TearDown() override {
        ScriptSetLoopHook({});
        ScriptEnd();
        // A confirmed exit stopped the timers; the tests after this one need them.
        ResumeTimerCallbacks();
        // The guard back, so that the check at the end sees whether the program went OFF-Line (the
        // boxes are this fixture's own and checked by each test).
        if (!boxen) boxen.emplace();
        HauptfensterTest::TearDown();
    }

    // Each box with buttons: recorded with the status field, `beiKasten` run on its text (it may
    // fire a tick: boxes of that tick are answered from inside it), then answered with `ja` for a
    // text that holds one of `jaFuer`, else No (OK where OK stands alone).
    void Schleife() {
        const int panel = iMeldungPanel();
        if (panel <= 0 || erledigt_.count(panel)) return;
        erledigt_.insert(panel);
        const auto sichtbar = [panel](int knopf) {
            int v = 0;
            return GetCtrlAttribute(panel, knopf, ATTR_VISIBLE, &v) == 0 && v != 0;
        };
        if (!sichtbar(TASTE_JA) && !sichtbar(TASTE_NEIN) && !sichtbar(TASTE_ABBR)) return;  // please wait
        Kasten k;
        GetCtrlVal(panel, TEXTMSG, &k.text);
        k.zustand = Feld(2);
        kaesten.push_back(k);
        geraete.push_back(Feld(10));
        if (!bild.empty()) Grab(panel, bild + "_" + std::to_string(kaesten.size()) + ".png");
        if (beiKasten) beiKasten(k.text);
        bool ja = false;
        for (const auto& t : jaFuer) ja = ja || k.text.find(t) != std::string::npos;
        // Yes where asked for; else No, or OK: the second button when it stands alone, the first
        // beside Help.
        std::string nein;
        GetCtrlAttribute(panel, TASTE_NEIN, ATTR_LABEL_TEXT, &nein);
        const bool neinKnopf = nein.find("Nein") != std::string::npos || nein.find("No") != std::string::npos;
        const bool okAllein = !sichtbar(TASTE_JA);
        ScriptCommit(panel, !ja && (neinKnopf || okAllein) ? TASTE_NEIN : TASTE_JA);
    }

    // Checks the boxes seen against the ones expected in order: a part of each box's text and the
    // status line's field 2 while it was up.
    void Erwartet(const std::vector<Kasten>& soll) {
        std::string alle;
        for (const auto& k : kaesten) alle += "[" + k.zustand + "] " + k.text + "\n";
        ASSERT_EQ(kaesten.size(), soll.size()) << alle;
        for (std::size_t i = 0; i < soll.size(); ++i) {
            EXPECT_NE(kaesten[i].text.find(soll[i].text), std::string::npos) << i << ": " << alle;
            EXPECT_EQ(kaesten[i].zustand, soll[i].zustand) << i << ": " << alle;
        }
    }
    // Ends a case of a table: the hook gone, the main window closed, the guard back for the next.
    void Abbauen() {
        ScriptSetLoopHook({});
        ScriptEnd();
        ResumeTimerCallbacks();
        kaesten.clear();
        geraete.clear();
        erledigt_.clear();
        beiKasten = nullptr;
        jaFuer.clear();
        bild.clear();
        Schliessen();
        boxen.emplace();
    }
    // A tick of the status timer inside each box.
    void TickInJedemKasten() {
        beiKasten = [this](const std::string&) { Tick(); };
    }

    std::vector<Kasten> kaesten;
    std::vector<std::string> geraete;  // status field 10 (the card's state) while each box was up
    std::function<void(const std::string&)> beiKasten;
    std::vector<std::string> jaFuer;
    std::string bild;  // when set, each box is grabbed to this name with its number (TERV_TEST_OUTPUT)
    std::set<int> erledigt_;
};

constexpr const char* kAn = "ON-Line";
constexpr const char* kAus = "OFF-Line";
constexpr const char* kFrage = "Soll der Vorgang wiederholt werden?";
constexpr const char* kOffline = "Der OFF-Line Modus ist aktiv.";
// What every window says of a silent card given up, as the main window does.
constexpr const char* kKeineKommunikation = "Es ist keine Kommunikation mit der";
// The one notice of a line that is gone: the broken connection, OFF-Line.
constexpr const char* kLeitungWeg =
    "Die Verbindung mit der angeschlossenen\nMorvelan-Elektronik wurde abgebrochen!\nDer OFF-Line Modus ist "
    "aktiv.";
constexpr const char* kBeenden = "Wollen Sie TERV beenden?";
constexpr const char* kSichern = "Sollen die Daten in eine Datei gespeichert werden?";

// The port or the bridge gone between two ticks: the one notice of the broken connection, with
// "OFF-Line" on the status line, and no box about the failed exchange nor the repeat question; also
// for a card without status bytes. Later ticks show nothing.
struct IdleFall {
    const char* name;
    Family familie;
    bool statusbytes;
};
const IdleFall kIdleFaelle[] = {
    {"Rs232", Family::Qmr, true},
    {"Usb", Family::Vl6, true},
    {"Rs232WithoutStatusBytes", Family::Qmr, false},
};

void PrintTo(const IdleFall& f, std::ostream* os) {
    *os << f.name;
}

class VerloreneKarteIdle : public VerloreneKarte, public ::testing::WithParamInterface<IdleFall> {};

TEST_P(VerloreneKarteIdle, LostWhileIdle) {
    OfflineErlaubt();
    const IdleFall& f = GetParam();
    Verbunden(f.familie);
    if (!f.statusbytes) SET_STATUS_VERFUEGBAR(0);
    TickInJedemKasten();
    if (f.familie == Family::Qmr && f.statusbytes) bild = "lost_card_idle";
    sim->Vanish();
    ASSERT_EQ(Tick(), 1);
    Erwartet({{kLeitungWeg, kAus}});
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Feld(2), "OFF-Line");
    Tick();
    Tick();
    EXPECT_EQ(kaesten.size(), 1u);
    Abbauen();
}

INSTANTIATE_TEST_SUITE_P(VerloreneKarte, VerloreneKarteIdle, ::testing::ValuesIn(kIdleFaelle),
                         [](const ::testing::TestParamInfo<IdleFall>& i) {
                             return std::string(i.param.name);
                         });

// Lost while the live data window follows the card, on either interface, its port gone or the card
// silent: the status line says what the program is, ON-Line with the card's state while a silent
// card's repeat question is open, OFF-Line with the card's state cleared from the switch on, as
// after a card lost while the main window idles; the window closes and the program is OFF-Line. The
// card answers on the real clock until it is lost.
struct LiveFall {
    const char* name;
    Family familie;
    bool stumm;  // the card falls silent; else its port goes
};
const LiveFall kLiveFaelle[] = {
    {"Rs232PortGone", Family::Qmr, false},
    {"Rs232CardSilent", Family::Qmr, true},
    {"UsbBridgeGone", Family::Vl6, false},
};

void PrintTo(const LiveFall& f, std::ostream* os) {
    *os << f.name;
}

class VerloreneKarteLive : public VerloreneKarte, public ::testing::WithParamInterface<LiveFall> {};

TEST_P(VerloreneKarteLive, LostWhileTheLiveDataWindowIsOpen) {
    OfflineErlaubt();
    const LiveFall& f = GetParam();
    Verbunden(f.familie);
    TickInJedemKasten();
    SetClockSpeed(1);
    std::string vorher;  // fields 2 and 10 when the card went
    int durchgaenge = 0;
    ScriptSetLoopHook([&, this] {
        if (vorher.empty() && !AnaDatenFenster.bGeschlossen && ++durchgaenge >= 5) {
            vorher = Feld(2) + " / " + Feld(10);
            SetClockSpeed(4);  // nothing that must come is waited for from here on
            if (f.stumm)
                Fehler("silent:onward");
            else
                sim->Vanish();
        }
        Schleife();
    });
    RunAnaDaten();
    EXPECT_EQ(vorher, "ON-Line / Active");
    // A silent card: the repeat question after the reset that found no card, the card's state
    // unknown under it; then, after the switch, what the main window says of a silent card (the line
    // did not break). A port gone: the broken connection alone, after the switch.
    if (f.stumm) {
        Erwartet({{kFrage, kAn}, {kKeineKommunikation, kAus}});
        EXPECT_EQ(geraete, (std::vector<std::string>{"Unknown", ""}));
    } else {
        Erwartet({{kLeitungWeg, kAus}});
        EXPECT_EQ(geraete, std::vector<std::string>(kaesten.size(), ""));  // "Active" gone with the card
    }
    EXPECT_EQ(AnaDatenFenster.bGeschlossen, 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Feld(2), kAus);
    Abbauen();
}

INSTANTIATE_TEST_SUITE_P(VerloreneKarte, VerloreneKarteLive, ::testing::ValuesIn(kLiveFaelle),
                         [](const ::testing::TestParamInfo<LiveFall>& i) {
                             return std::string(i.param.name);
                         });

// Yes to the repeat question with the card still silent on its line asks again; the program and the
// status line stay ON-Line meanwhile (no box about the failed exchange before the question), and No
// at last goes OFF-Line with one notice, shown with the status line OFF-Line.
TEST_F(VerloreneKarte, RepeatWhileStillSilent) {
    OfflineErlaubt();
    Verbunden(Family::Qmr);
    int fragen = 0;
    beiKasten = [this, &fragen](const std::string& text) {
        Tick();
        if (text.find(kFrage) != std::string::npos && ++fragen == 2) jaFuer.clear();
    };
    jaFuer = {kFrage};
    Fehler("silent:onward");
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    ASSERT_EQ(Tick(), 1);
    Erwartet({{kFrage, kAn}, {kFrage, kAn}, {kOffline, kAus}});
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Feld(2), kAus);
}

// The port or the bridge gone while a window that talks to the card is open (its own exchanges, or
// the status timer's behind it): the same one notice in every window, no box about the failed
// exchange and no repeat question, until the program is OFF-Line and the window back in its loop.
// A card silent on a line that is still there keeps the repeat question before its notice. A
// command window's notice of what the card may still do comes first in that one notice. The card answers on
// the real clock until it is lost. One test per window and way of losing the card, so that each stays short
// on a busy machine and its name says which failed.
enum class Verlust { Port, Bruecke, Stumm };

struct VerlustFenster {
    const char* name;
    void (*oeffnen)();
    int (*panel)();  // the window's panel while it is open, else 0
    int abbrechen;   // the control that closes it (0: the frame's Cancel; -1: none, it closes itself)
    // What a command window says after the notice, as it closes: what the card may still do
    // (nullptr: a window that drives nothing says nothing more).
    const char* danach;
};

int Rahmen() {
    return ParFenster.pFormat ? ParFenster.pFormat->iPanel[0] : 0;
}

const VerlustFenster kVerlustFenster[] = {
    {"SignalSkalierung", vKonfigSollwertSkalierung, Rahmen, 0, nullptr},
    {"Handbetrieb", [] { iHandbetrieb(); }, iHandBetrPanel, P_HANDBETR_ABBR_TASTE,
     "Der Handbetrieb konnte nicht ausgeschaltet werden"},
    {"Ventile", vParameterVentile, Rahmen, 0, nullptr},
    {"LiveData", RunAnaDaten,
     [] { return AnaDatenFenster.bGeschlossen ? 0 : AnaDatenFenster.pFormat->iPanel[0]; }, -1, nullptr},
};

const struct {
    const char* name;
    Verlust verlust;
} kVerluste[] = {
    {"PortGone", Verlust::Port}, {"BridgeGone", Verlust::Bruecke}, {"CardSilent", Verlust::Stumm}};

using VerlustFall = std::tuple<int, int>;  // indices into kVerlustFenster and kVerluste

class VerloreneLeitung : public VerloreneKarte, public ::testing::WithParamInterface<VerlustFall> {};

TEST_P(VerloreneLeitung, ALostLineIsSaidOnceInEveryWindow) {
    OfflineErlaubt();
    const auto& w = kVerlustFenster[std::get<0>(GetParam())];
    const auto& v = kVerluste[std::get<1>(GetParam())];
    Verbunden(Family::Vl6, v.verlust == Verlust::Bruecke);
    SetClockSpeed(1);  // the card answers on the real clock until it is lost
    int durchgaenge = 0;
    bool verloren = false, imTick = false, geschlossen = false;
    std::optional<std::size_t> bisOffline;  // the boxes up to OFF-Line, the window back in its loop
    ScriptSetLoopHook([&, this] {
        Schleife();
        const int panel = w.panel();
        if (imTick || iMeldungPanel() > 0 || panel <= 0) return;
        if (!verloren) {
            if (++durchgaenge < 5) return;
            verloren = true;
            SetClockSpeed(4);  // nothing that must come is waited for from here on
            if (v.verlust == Verlust::Stumm)
                Fehler("silent:onward");
            else
                sim->Vanish();
        }
        if (GET_ONLINE()) {
            // The status timer's tick behind a window that does not read the card itself.
            imTick = true;
            Tick();
            imTick = false;
            return;
        }
        if (!bisOffline) bisOffline = kaesten.size();
        if (w.abbrechen < 0 || std::exchange(geschlossen, true)) return;
        ScriptCommit(panel, w.abbrechen > 0 ? w.abbrechen : ParFenster.pFormat->iAbbrechenButton);
    });
    w.oeffnen();
    ASSERT_TRUE(verloren);
    kaesten.resize(bisOffline.value_or(kaesten.size()));
    if (v.verlust == Verlust::Stumm) {
        ASSERT_GE(kaesten.size(), 2u);
        EXPECT_TRUE(std::any_of(kaesten.begin(), kaesten.end(),
                                [](const Kasten& k) { return k.text.find(kFrage) != std::string::npos; }));
        const auto& notiz = kaesten.back();
        EXPECT_NE(notiz.text.find(kOffline), std::string::npos) << notiz.text;
        if (w.danach) {
            EXPECT_EQ(notiz.text.rfind(w.danach, 0), 0u) << notiz.text;
        }
    } else {
        Erwartet({{kLeitungWeg, kAus}});
        if (w.danach) {
            EXPECT_EQ(kaesten[0].text.rfind(w.danach, 0), 0u) << kaesten[0].text;
        }
    }
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(w.panel(), 0);
    Abbauen();
}

INSTANTIATE_TEST_SUITE_P(JedesFenster, VerloreneLeitung,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kVerlustFenster))),
                                            ::testing::Range(0, static_cast<int>(std::size(kVerluste)))),
                         [](const ::testing::TestParamInfo<VerlustFall>& info) {
                             return std::string(kVerlustFenster[std::get<0>(info.param)].name) + "_" +
                                    kVerluste[std::get<1>(info.param)].name;
                         });

// Befehle > Freigabe on a card that has fallen silent (its line stays), over either interface and in
// another language, the program holding Local Control: one sequence: the repeat question in the
// session's language, with the card's state unknown on the status line; after No one notice, shown
// with the status line OFF-Line, that says what the card may still hold. No box about the failed
// exchange ("Bitte Steuerkarte überprüfen"), none twice.
TEST_F(VerloreneKarte, FreigabeOnASilentCardIsOneSequence) {
    OfflineErlaubt();
    const struct {
        const char* name;
        Family familie;
        int sprache;
        const char* notiz;  // a part of the notice after No
    } faelle[] = {
        {"QMR over RS-232, German", Family::Qmr, 0, "Die TERV Bedienung ist"},
        {"QMR over RS-232, French", Family::Qmr, 2, "L'opération TERV est"},
        {"VL6 over the bridge, German", Family::Vl6, 0, "Die TERV Bedienung ist"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Verbunden(f.familie);
        iSetParamWert(61, 0, nullptr, f.sprache, 0.0);
        RunFromMenuPick(vLocalControlUmschalten);  // the program holds Local Control
        ASSERT_EQ(GET_LOCAL_CONTROL(), 1);
        Fehler("silent:onward");
        sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
        RunFromMenuPick(vFreigabeUmschalten);
        std::string alle;
        for (const auto& k : kaesten) alle += "[" + k.zustand + "] " + k.text + "\n";
        ASSERT_EQ(kaesten.size(), 2u) << alle;
        EXPECT_EQ(kaesten[0].text, pTextAllg(25, f.sprache)) << alle;
        EXPECT_EQ(kaesten[0].zustand, kAn);
        EXPECT_EQ(geraete[0], "Unknown");
        EXPECT_NE(kaesten[1].text.find(f.notiz), std::string::npos) << alle;
        EXPECT_EQ(kaesten[1].zustand, kAus);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(Feld(2), kAus);
        sim->SetHurry(0);
        Abbauen();
    }
}

// A card that falls silent (its line stays) while a window runs its own exchanges: a command
// window's cyclic read of live values, a command window's write while the card drives (a travel, a
// solenoid, the setpoint preset), a parameter window's write of a value the user edited. In
// every window, in German and in French, one sequence: the repeat question in the session's
// language, with the status line still ON-Line; after No the switch OFF-Line and then one notice,
// read with the status line OFF-Line; no box about the failed exchange ("Bitte Steuerkarte
// überprüfen"), no second notice. With Yes and the card answering again after the reset it brings,
// the window goes on, ON-Line, and closes as the user closes it.
struct StummFenster {
    const char* name;
    Family familie;
    void (*oeffnen)();
    int (*panel)();                 // the window's panel while it is open, else 0
    void (*schliessen)(int panel);  // what the user does to close it
    bool vorher;                    // the card falls silent before the window opens (its start meets it)
    // What the user does while the card still answers (nullptr: nothing), and what the card then
    // holds once it took it (a solenoid driven, the preset on).
    bool (*bereiten)();
    bool (*bereit)(devsim::DevSim& sim);
    // What the user does as the card has fallen silent, so that the window's own exchange meets it
    // (nullptr: the window's cyclic read meets it).
    bool (*aktion)();
    // What a command window had the card do that may still move the machine: the line that says so
    // first in the repeat question, and the notice after No, which says it first (nullptr: none);
    // what the status line calls it until the card answers again; and after Yes, once the card
    // answered the reset: that it restarted (nullptr: none), in German and French.
    const char* bewegt[3];
    const char* danach[3];
    const char* bezeichnung[3];
    const char* neustart[3];
    // The warning that the window asks at its opening and again at its Close, answered Yes (nullptr:
    // none). The one at the opening comes before the card falls silent; the one at the Close after
    // Yes, as the user closes the window that went on.
    const char* warnung[3];
};

// An editable number of the parameter window on show, and a value for it inside its range other
// than its own: the user types it. False when the window has none.
bool WertEingeben() {
    for (int i = 0; i < ParDialog.iAnzahl; ++i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        if (e.iTyp != PARAM_TYP_REAL || e.iCtrl <= 0 || e.iCtrlModus != 1 || e.bGesperrt || e.dMax <= e.dMin)
            continue;
        int sichtbar = 0, gedimmt = 1;
        GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_VISIBLE, &sichtbar);
        GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_DIMMED, &gedimmt);
        if (!sichtbar || gedimmt) continue;
        double v = 0.0;
        GetCtrlVal(e.iPanel, e.iCtrl, &v);
        const double neu = v == e.dMax ? e.dMin : e.dMax;
        EXPECT_EQ(ScriptShowTabPage(e.iPanel), 0) << e.iNummer;
        EXPECT_EQ(ScriptSetValue(e.iPanel, e.iCtrl, neu), 0) << e.iNummer;
        return true;
    }
    return false;
}

int LivePanel() {
    return AnaDatenFenster.bGeschlossen || !AnaDatenFenster.pFormat ? 0 : AnaDatenFenster.pFormat->iPanel[0];
}

void Abbrechen(int panel) {
    ScriptCommit(panel, ParFenster.pFormat->iAbbrechenButton);
}

// The control of parameter `nr` of the open setpoint preset window, set to `wert`.
bool VorgabeSetzen(int nr, double wert) {
    int p = 0, c = 0;
    return iSollwertKontrolle(nr, &p, &c) && ScriptSetValue(p, c, wert) == 0;
}

// The card's value of parameter `nr` as the program writes it.
std::string KartenParameter(devsim::DevSim& sim, int nr) {
    int gruppe = 0;
    const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
    return sim.Value(gruppe, position);
}

// The status line after a card that stopped answering while the program had it do something.
const char* const kKeineAntwort[3] = {"Keine Antwort der Karte", "The card did not answer",
                                      "La carte n'a pas répondu"};
const char* const kVielleichtAktiv[3] = {
    "Möglicherweise aktiv: ", "May still be active: ", "Peut-être encore actif: "};

const char* const kNeustart[3] = {"Die Morvelan-Elektronik wurde neu gestartet", nullptr,
                                  "La Morvelan-éléctronique a été redémarrée"};

const StummFenster kStummFenster[] = {
    // Travelling forward at creep speed; the user switches to fast speed as the card has fallen
    // silent.
    {"HandbetriebTravel",
     Family::Qmr,
     [] { iHandbetrieb(); },
     iHandBetrPanel,
     [](int panel) { ScriptCommit(panel, P_HANDBETR_ABBR_TASTE); },
     false,
     [] { return ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_SLOW, 1) == 0; },
     [](devsim::DevSim& sim) { return sim.Value(0xBD, 0x20) == "5"; },
     [] { return ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1) == 0; },
     {"Die Achse fährt möglicherweise weiter.", nullptr, "L'axe se déplace peut-être encore."},
     {"Der Handbetrieb konnte nicht ausgeschaltet werden!\nDie Achse fährt möglicherweise weiter.", nullptr,
      "L'opération manuelle n'a pas pu être mise hors service!\nL'axe se déplace peut-être encore."},
     {"Handbetrieb", nullptr, "Opération manuelle"},
     {kNeustart[0], nullptr, kNeustart[2]},
     {}},
    {"LiveDataStart",
     Family::Qmr,
     RunAnaDaten,
     LivePanel,
     [](int panel) { ScriptClose(panel); },
     true,
     nullptr,
     nullptr,
     nullptr,
     {},
     {},
     {},
     {},
     {}},
    {"VentileWrite",
     Family::Vl6,
     vParameterVentile,
     Rahmen,
     Abbrechen,
     false,
     nullptr,
     nullptr,
     WertEingeben,
     {},
     {},
     {},
     {},
     {}},
    // Solenoid A driven; the user moves the current as the card has fallen silent.
    {"VentilBetaetigungDriving",
     Family::Vl6,
     [] { iVentilBetaetigung(); },
     iVentilBetPanel,
     [](int panel) { ScriptCommit(panel, P_VENTBET_ABBR_TASTE); },
     false,
     [] { return ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1) == 0; },
     [](devsim::DevSim& sim) { return sim.Value(0xB0, 0x21) != "0"; },
     [] { return ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 50) == 0; },
     {"Das Ventil wird möglicherweise weiterhin angesteuert.", nullptr,
      "La valve est peut-être encore commandée."},
     {"Die direkte Magnetbetätigung konnte nicht ausgeschaltet werden!\nDas Ventil wird möglicherweise "
      "weiterhin "
      "angesteuert.",
      nullptr,
      "L'opération d'aimants directes n'a pas pu être mise hors service!\nLa valve est peut-être encore "
      "commandée."},
     {"Ventil Betätigung", nullptr, "Commande de la valve"},
     {kNeustart[0], nullptr, kNeustart[2]},
     {"Durch die direkte Magnetbetätigung", nullptr, "Avec la commande directe des bobines"}},
    // The preset on; the user types a command value as the card has fallen silent.
    {"SollwertvorgabeOn",
     Family::Vl6,
     [] { iSollwertVorgabe(); },
     iSollwertPanel,
     [](int) {
         int p = 0, c = 0;
         if (iSollwertKontrolle(-2, &p, &c)) ScriptCommit(p, c);
     },
     false,
     [] { return VorgabeSetzen(504, 1); },
     [](devsim::DevSim& sim) { return KartenParameter(sim, 504) == "1"; },
     [] {
         const ParamEintrag* e = pSollwertEintrag(505);
         return e && VorgabeSetzen(505, e->dMin + (e->dMax - e->dMin) / 4);
     },
     {"Die Achse folgt möglicherweise weiterhin der Sollwertvorgabe.", nullptr,
      "L'axe suit peut-être encore la simulation valeur de consigne."},
     {"Die Sollwertvorgabe konnte nicht ausgeschaltet werden!\nDie Achse folgt möglicherweise weiterhin der "
      "Sollwertvorgabe.",
      nullptr,
      "La simulation valeur de consigne n'a pas pu être mise hors service!\nL'axe suit peut-être encore la "
      "simulation valeur de consigne."},
     {"Sollwertvorgabe", nullptr, "Simulation consigne"},
     {kNeustart[0], nullptr, kNeustart[2]},
     {}},
};

const struct {
    const char* name;
    int sprache;
} kStummSprachen[] = {{"German", 0}, {"French", 2}};

using StummFall = std::tuple<int, int, bool>;  // window, language, Yes to the question

class StummeKarte : public VerloreneKarte, public ::testing::WithParamInterface<StummFall> {};

TEST_P(StummeKarte, OneSequenceInEveryWindow) {
    OfflineErlaubt();
    const auto& w = kStummFenster[std::get<0>(GetParam())];
    const int sprache = kStummSprachen[std::get<1>(GetParam())].sprache;
    const bool ja = std::get<2>(GetParam());
    Verbunden(w.familie, false);  // over RS-232
    iSetParamWert(61, 0, nullptr, sprache, 0.0);
    const std::string frage = pTextAllg(25, sprache);
    const char* warnung = w.warnung[sprache];
    if (ja) jaFuer = {frage};
    if (warnung) jaFuer.push_back(warnung);
    int durchgaenge = 0, danach = 0;
    bool bereitet = !w.bereiten, stumm = false, geschlossen = false;
    // With Yes the card answers again at the second reset: the first is the link's own, silent
    // one, the second the one that Yes brings.
    const auto verstummen = [&, this] {
        stumm = true;
        // The boxes of the sequence from here on (the window's warning at its opening came before).
        kaesten.clear();
        geraete.clear();
        Fehler(ja ? "silent:onward,until-reset=2" : "silent:onward");
        sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    };
    if (w.vorher) verstummen();
    ScriptSetLoopHook([&, this] {
        Schleife();
        const int panel = w.panel();
        if (iMeldungPanel() > 0 || panel <= 0) return;
        if (!stumm) {
            if (!std::exchange(bereitet, true)) {
                EXPECT_TRUE(w.bereiten());
                return;
            }
            if (w.bereit && !w.bereit(*sim)) return;
            if (++durchgaenge < 3) return;
            verstummen();
            if (w.aktion) {
                EXPECT_TRUE(w.aktion());
            }
            return;
        }
        // The window back in its loop after the sequence (with Yes a few passes on, the card
        // answering again): the user closes it.
        if (GET_ONLINE() && (kaesten.empty() || ++danach < 5)) return;
        if (std::exchange(geschlossen, true)) return;
        w.schliessen(panel);
    });
    RunFromMenuPick(w.oeffnen);
    ASSERT_TRUE(stumm);
    sim->SetHurry(0);
    std::string alle;
    for (const auto& k : kaesten) alle += "[" + k.zustand + "] " + k.text + "\n";
    ASSERT_FALSE(kaesten.empty()) << alle;
    // What may still move is read first, before the choice.
    const char* bewegt = w.bewegt[sprache];
    EXPECT_EQ(kaesten[0].text, bewegt ? std::string(bewegt) + "\n\n" + frage : frage) << alle;
    EXPECT_EQ(kaesten[0].zustand, kAn) << alle;
    for (const auto& k : kaesten) EXPECT_EQ(k.text.find("Steuerkarte"), std::string::npos) << alle;
    if (ja) {
        // One question, and the window went on with the card back until the user closed it (a
        // command window says that the reset restarted the card, which ended its motion; its
        // warning comes again at the Close).
        const char* neustart = w.neustart[sprache];
        ASSERT_EQ(kaesten.size(), 1u + (neustart ? 1u : 0u) + (warnung ? 1u : 0u)) << alle;
        if (neustart) {
            EXPECT_NE(kaesten[1].text.find(neustart), std::string::npos) << alle;
        }
        if (warnung) {
            EXPECT_NE(kaesten.back().text.find(warnung), std::string::npos) << alle;
        }
        EXPECT_EQ(GET_ONLINE(), 1);
        EXPECT_EQ(Feld(2), kAn);
    } else {
        // One notice: what may still move first, then that the card did not answer, OFF-Line.
        const char* zuerst = w.danach[sprache];
        ASSERT_EQ(kaesten.size(), 2u) << alle;
        EXPECT_EQ(kaesten[1].text.rfind(zuerst ? zuerst : pTextAllg(16, sprache), 0), 0u) << alle;
        EXPECT_NE(kaesten[1].text.find(pTextAllg(16, sprache)), std::string::npos) << alle;
        EXPECT_EQ(kaesten[1].zustand, kAus) << alle;
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(Feld(2), kAus);
        // Until the card answers again the status line says that it did not and what may still
        // move.
        const char* bezeichnung = w.bezeichnung[sprache];
        EXPECT_EQ(Feld(4), bezeichnung ? kKeineAntwort[sprache] : "");
        EXPECT_EQ(Feld(6), bezeichnung ? std::string(kVielleichtAktiv[sprache]) + bezeichnung : "");
    }
    EXPECT_EQ(w.panel(), 0);
    Abbauen();
}

INSTANTIATE_TEST_SUITE_P(JedesFenster, StummeKarte,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kStummFenster))),
                                            ::testing::Range(0, static_cast<int>(std::size(kStummSprachen))),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<StummFall>& info) {
                             return std::string(kStummFenster[std::get<0>(info.param)].name) + "_" +
                                    kStummSprachen[std::get<1>(info.param)].name +
                                    (std::get<2>(info.param) ? "_Yes" : "_No");
                         });

// Every way out of a command window chosen while its motion runs and the card has fallen silent (its
// line stays), the program holding Local Control and the enable: the way out stops the motion first,
// which meets the silent card. The repeat question says first what may still move; No brings one
// notice that says it first, then that the card did not answer and what it may still hold; then what
// the user chose happens, without a second choice: the window closes (Escape, its close box,
// Schliessen), or the quit question comes (the main window's close box, Datei > Beenden), whose Ja
// ends the program. Whatever may still be active is on the status line meanwhile.
struct Ausgang {
    const char* name;
    int (*waehlen)(const StummFenster& w, int panel, int leiste);
    bool beenden;  // the program's end: the quit question comes
};

const Ausgang kAusgaenge[] = {
    {"Escape",
     [](const StummFenster&, int panel, int) { return ScriptKey(panel, 0, VAL_ESC_VKEY) >= 0 ? 0 : -1; },
     false},
    {"CloseBox", [](const StummFenster&, int panel, int) { return ScriptClose(panel); }, false},
    {"Schliessen",
     [](const StummFenster& w, int panel, int) {
         w.schliessen(panel);
         return 0;
     },
     false},
    {"MainCloseBox", [](const StummFenster&, int, int) { return ScriptClose(iHauptPanel); }, true},
    {"DateiBeenden",
     [](const StummFenster&, int, int leiste) { return ScriptMenuPick(leiste, MENU_MENU1_PUNKT10); }, true},
};

// The command windows of the table above: those that move the machine.
constexpr int kBewegendeFenster[] = {0, 3, 4};

using AusgangFall = std::tuple<int, int>;  // indices into kBewegendeFenster and kAusgaenge

class StummerAusgang : public VerloreneKarte, public ::testing::WithParamInterface<AusgangFall> {};

TEST_P(StummerAusgang, EveryWayOutTellsTheMotionFirstAndFinishesWhatTheUserChose) {
    OfflineErlaubt();
    vMenueCallbacksSetzen();  // Datei > Beenden of the main window's menu bar
    const auto& w = kStummFenster[kBewegendeFenster[std::get<0>(GetParam())]];
    const auto& a = kAusgaenge[std::get<1>(GetParam())];
    Verbunden(w.familie, false);  // over RS-232
    RunFromMenuPick(vLocalControlUmschalten);
    RunFromMenuPick(vFreigabeUmschalten);
    ASSERT_EQ(GET_FREIGABE(), 2);
    const std::string frage = pTextAllg(25, 0);
    jaFuer = {kBeenden};
    if (w.warnung[0]) jaFuer.push_back(w.warnung[0]);
    bool bereitet = false, gewaehlt = false;
    int durchgaenge = 0;
    ScriptSetLoopHook([&, this] {
        Schleife();
        const int panel = w.panel();
        if (iMeldungPanel() > 0 || panel <= 0 || gewaehlt) return;
        if (!std::exchange(bereitet, true)) {
            EXPECT_TRUE(w.bereiten());
            return;
        }
        if (!w.bereit(*sim) || ++durchgaenge < 3) return;
        gewaehlt = true;
        kaesten.clear();
        Fehler("silent:onward");
        sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
        // A way out that the user cannot take fails; the window is then closed by its own
        // Schliessen, so that the test ends.
        if (a.waehlen(w, panel, Leiste()) != 0) {
            ADD_FAILURE() << a.name << " could not be chosen";
            w.schliessen(panel);
        }
    });
    RunFromMenuPick(w.oeffnen);
    ASSERT_TRUE(gewaehlt);
    sim->SetHurry(0);
    std::string alle;
    for (const auto& k : kaesten) alle += "[" + k.zustand + "] " + k.text + "\n";
    ASSERT_GE(kaesten.size(), 2u) << alle;
    EXPECT_EQ(kaesten[0].text, std::string(w.bewegt[0]) + "\n\n" + frage) << alle;
    EXPECT_EQ(kaesten[0].zustand, kAn) << alle;
    EXPECT_EQ(kaesten[1].text, std::string(w.danach[0]) +
                                   "\n\nDie Morvelan-Elektronik hat nicht geantwortet!\nDie Freigabe und die "
                                   "TERV Bedienung sind möglicherweise weiterhin aktiv.")
        << alle;
    EXPECT_EQ(kaesten[1].zustand, kAus) << alle;
    // The save question of a data set changed in the window may come before the program ends.
    std::vector<std::string> danach;
    for (std::size_t i = 2; i < kaesten.size(); ++i)
        if (kaesten[i].text.find(kSichern) == std::string::npos) danach.push_back(kaesten[i].text);
    EXPECT_EQ(danach, a.beenden ? std::vector<std::string>{kBeenden} : std::vector<std::string>{}) << alle;
    EXPECT_EQ(iBeendenBestaetigt(), a.beenden ? 1 : 0);
    EXPECT_EQ(w.panel(), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Feld(4) + " | " + Feld(6), std::string("Keine Antwort der Karte | ") + kVielleichtAktiv[0] +
                                             w.bezeichnung[0] + ", Freigabe, TERV Bedienung");
    Abbauen();
}

INSTANTIATE_TEST_SUITE_P(
    JedesFenster, StummerAusgang,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kBewegendeFenster))),
                       ::testing::Range(0, static_cast<int>(std::size(kAusgaenge)))),
    [](const ::testing::TestParamInfo<AusgangFall>& info) {
        return std::string(kStummFenster[kBewegendeFenster[std::get<0>(info.param)]].name) + "_" +
               kAusgaenge[std::get<1>(info.param)].name;
    });

// The status line shows what the card took from the program (Local Control, the enable) from the
// moment it took it, not the card's status answer from before; the next answer is the card's word
// again.
TEST_F(VerloreneKarte, StatusLineFollowsWhatTheCardTook) {
    Verbunden(Family::Qmr);
    sim->WithCard([](devsim::Card& c) { c.SetStatus(0x02, 0x00); });  // remote, disabled
    ASSERT_EQ(Tick(), 1);
    EXPECT_EQ(Feld(8), "Remote");
    EXPECT_EQ(Feld(10), "Disabled");
    RunFromMenuPick(vLocalControlUmschalten);
    EXPECT_EQ(GET_LOCAL_CONTROL(), 1);
    EXPECT_EQ(Feld(8), "Remote TERV");
    EXPECT_EQ(Feld(10), "Disabled");
    RunFromMenuPick(vFreigabeUmschalten);
    EXPECT_EQ(GET_FREIGABE(), 2);
    EXPECT_EQ(Feld(8), "Remote TERV");
    EXPECT_EQ(Feld(10), "Active");
    // The card's next answer: it holds both.
    sim->WithCard([](devsim::Card& c) { c.SetStatus(0x46, 0x00); });
    ASSERT_EQ(Tick(), 1);
    EXPECT_EQ(Feld(8), "Remote TERV");
    EXPECT_EQ(Feld(10), "Active");
    EXPECT_TRUE(kaesten.empty());
}

// While a command window moves the machine no status poll runs: the status line shows what the card
// took from the program, not its answer from before (remote, disabled, automatic): Local Control and
// the enable, and on a family-two enhanced controller the manual mode that Handbetrieb's words
// switch on ("Manual", standing or travelling) and off with the window ("Automatic"). Direct
// actuation changes nothing of it. Fields 6, 8 and 10 once the card took each step, and after the
// window.
TEST_F(VerloreneKarte, StatusLineFollowsTheMotionTheCardTook) {
    const auto hand = [](int control, int wert) {
        return [control, wert] { ScriptSetValue(iHandBetrPanel(), control, wert); };
    };
    const auto wort = [this](const char* w) { return [this, w] { return sim->Value(0xBD, 0x20) == w; }; };
    const auto b0 = [this](int position, bool null) {
        return [this, position, null] { return (sim->Value(0xB0, position) == "0") == null; };
    };
    struct Schritt {
        std::function<void()> tun;  // the user's next step, once the card took the one before
        std::function<bool()> genommen;
    };
    struct Fall {
        const char* name;
        Family familie;
        bool handbetrieb;  // else Ventil Betätigung
        int antwort;       // status byte 1 of the card's answer before: remote, disabled, and 80h
        bool temperatur;   // a family-one card with temperature measurement: 80h is "Derating"
        std::vector<std::string> soll;
    };
    const std::string man = "Manual | Remote TERV | Active";
    const std::string aut = "Automatic | Remote TERV | Active";
    const std::string der = "Derating | Remote TERV | Active";
    const std::string qmr = " | Remote TERV | Active";
    const Fall faelle[] = {
        {"VL6, Handbetrieb", Family::Vl6, true, 0x02, false, {man, man, man, aut}},
        {"VL6 answered Manual, Handbetrieb", Family::Vl6, true, 0x82, false, {man, man, man, aut}},
        {"QMR derating, Handbetrieb", Family::Qmr, true, 0x82, true, {der, der, der, der}},
        {"VL6, Ventil Betätigung", Family::Vl6, false, 0x02, false, {aut, aut, aut, aut}},
        {"QMR, Ventil Betätigung", Family::Qmr, false, 0x02, false, {qmr, qmr, qmr, qmr}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Verbunden(f.familie, true, 2);  // enhanced controllers
        SET_TEMPERATUR(f.temperatur ? 1 : 0);
        for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
        const int antwort = f.antwort;
        sim->WithCard([antwort](devsim::Card& c) { c.SetStatus(static_cast<std::uint8_t>(antwort), 0x00); });
        ASSERT_EQ(Tick(), 1);
        ASSERT_EQ(Feld(10), "Disabled");
        RunFromMenuPick(vLocalControlUmschalten);
        RunFromMenuPick(vFreigabeUmschalten);
        ASSERT_EQ(GET_FREIGABE(), 2);
        // Opened (manual operation standing, or direct actuation entered), travelling fast forward
        // (or solenoid A driven), stopped, closed.
        std::vector<Schritt> schritte;
        if (f.handbetrieb) {
            schritte = {{hand(P_HANDBETR_VOR_FAST, 1), wort("1")},
                        {hand(P_HANDBETR_VOR_FAST, 0), wort("7")},
                        {[] { ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE); }, wort("3")}};
        } else {
            jaFuer = {"Wollen Sie weiterfahren?"};
            schritte = {{[] { ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1); }, b0(0x20, true)},
                        {[] { ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 0); }, b0(0x21, false)},
                        {[] { ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE); }, b0(0x21, true)}};
        }
        std::vector<std::string> gesehen;
        const auto felder = [this] { return Feld(6) + " | " + Feld(8) + " | " + Feld(10); };
        std::size_t i = 0;
        ScriptSetLoopHook([&, this] {
            Schleife();
            if (iMeldungPanel() > 0 || !iBefehlFensterWartet() || i >= schritte.size()) return;
            if (!schritte[i].genommen()) return;
            gesehen.push_back(felder());
            schritte[i++].tun();
        });
        if (f.handbetrieb)
            RunFromMenuPick([] { iHandbetrieb(); });
        else
            RunFromMenuPick([] { iVentilBetaetigung(); });
        EXPECT_EQ(i, schritte.size());
        EXPECT_EQ(f.handbetrieb ? sim->Value(0xBD, 0x20) : sim->Value(0xB0, 0x20), f.handbetrieb ? "0" : "1");
        gesehen.push_back(felder());
        EXPECT_EQ(gesehen, f.soll);
        // The card's next answer is its word again: in manual operation (set on the card's own).
        sim->WithCard([](devsim::Card& c) { c.SetStatus(0xC6, 0x00); });
        ASSERT_EQ(Tick(), 1);
        EXPECT_EQ(Feld(6), f.familie == Family::Vl6 ? "Manual" : f.temperatur ? "Derating" : "");
        Abbauen();
        SET_TEMPERATUR(0);
    }
}

// The status poll that runs beside the manual operation window on an enhanced controller of family
// two: the card reports its manual operation itself, so "Manual" stays on the status line while the
// window is open, standing or travelling, and "Automatic" comes back once the window closed it.
TEST_F(VerloreneKarte, ManualOperationSurvivesTheStatusPoll) {
    Verbunden(Family::Vl6, true, 2);
    RunFromMenuPick(vLocalControlUmschalten);
    RunFromMenuPick(vFreigabeUmschalten);
    ASSERT_EQ(GET_FREIGABE(), 2);
    struct Schritt {
        const char* wort;  // the manual-operation word the card took
        int control;       // then pressed (1) or released (0), or Close
        int wert;
    };
    const Schritt schritte[] = {
        {"1", P_HANDBETR_VOR_FAST, 1}, {"7", P_HANDBETR_VOR_FAST, 0}, {"3", P_HANDBETR_ABBR_TASTE, -1}};
    std::vector<std::string> gesehen;
    std::size_t i = 0;
    ScriptSetLoopHook([&, this] {
        Schleife();
        if (iMeldungPanel() > 0 || !iBefehlFensterWartet() || i >= std::size(schritte)) return;
        if (sim->Value(0xBD, 0x20) != schritte[i].wort) return;
        EXPECT_EQ(Tick(), 1);  // the status timer's poll beside the window
        gesehen.push_back(Feld(6));
        const Schritt& s = schritte[i++];
        if (s.wert < 0)
            ScriptCommit(iHandBetrPanel(), s.control);
        else
            ScriptSetValue(iHandBetrPanel(), s.control, s.wert);
    });
    RunFromMenuPick([] { iHandbetrieb(); });
    EXPECT_EQ(i, std::size(schritte));
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
    ASSERT_EQ(Tick(), 1);
    gesehen.push_back(Feld(6));
    EXPECT_EQ(gesehen, (std::vector<std::string>{"Manual", "Manual", "Manual", "Automatic"}));
    EXPECT_TRUE(kaesten.empty());
}

// The stop of a travel that the card, fallen silent, did not take: the card's state is unknown under
// the repeat question, not the manual mode that the program wrote before. The question says first
// that the axis may still be moving; after No one notice says that first, then that the card did
// not answer and that the enable and Local Control may still be active, and the status line keeps
// saying all that.
TEST_F(VerloreneKarte, AStopTheSilentCardDidNotTakeShowsItsStateUnknown) {
    OfflineErlaubt();
    Verbunden(Family::Vl6);
    RunFromMenuPick(vLocalControlUmschalten);
    RunFromMenuPick(vFreigabeUmschalten);
    int schritt = 0;
    std::string fahrt;
    ScriptSetLoopHook([&, this] {
        Schleife();
        if (iMeldungPanel() > 0 || !iBefehlFensterWartet() || iHandBetrPanel() <= 0) return;
        if (schritt == 0 && sim->Value(0xBD, 0x20) == "1") {
            ++schritt;
            ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1);
        } else if (schritt == 1 && sim->Value(0xBD, 0x20) == "7") {
            ++schritt;
            fahrt = Feld(6) + " | " + Feld(10);
            Fehler("silent:onward");
            sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
            ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 0);
        }
    });
    RunFromMenuPick([] { iHandbetrieb(); });
    sim->SetHurry(0);
    EXPECT_EQ(fahrt, "Manual | Active");
    Erwartet({{kFrage, kAn}, {"hat nicht geantwortet", kAus}});
    ASSERT_EQ(kaesten.size(), 2u);
    EXPECT_EQ(kaesten[0].text.rfind("Die Achse fährt möglicherweise weiter.\n\n", 0), 0u) << kaesten[0].text;
    EXPECT_EQ(kaesten[1].text,
              "Der Handbetrieb konnte nicht ausgeschaltet werden!\nDie Achse fährt möglicherweise weiter.\n\n"
              "Die Morvelan-Elektronik hat nicht geantwortet!\nDie Freigabe und die TERV Bedienung sind "
              "möglicherweise weiterhin aktiv.");
    ASSERT_FALSE(geraete.empty());
    EXPECT_EQ(geraete[0], "Unknown");
    EXPECT_EQ(iHandBetrPanel(), 0);
    EXPECT_EQ(Feld(4) + " | " + Feld(6),
              "Keine Antwort der Karte | Möglicherweise aktiv: Handbetrieb, Freigabe, "
              "TERV Bedienung");
}

// A card that falls silent and answers again after the link reset that Yes brings: the program
// stays ON-Line throughout, and so does the status line, with its boxes up and afterwards.
TEST_F(VerloreneKarte, BackAfterRepeat) {
    Verbunden(Family::Qmr);
    TickInJedemKasten();
    jaFuer = {kFrage};
    Fehler("silent:code=A1,onward,until-reset=2");
    sim->SetHurry(10);  // the tool's time-outs for the silent card run fast
    ASSERT_EQ(Tick(), 1);
    ASSERT_FALSE(kaesten.empty());
    EXPECT_NE(kaesten.back().text.find(kFrage), std::string::npos) << kaesten.back().text;
    for (const auto& k : kaesten) EXPECT_EQ(k.zustand, kAn) << k.text;
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(Feld(2), kAn);
    EXPECT_EQ(Feld(10), "Active");
}

// The card lost while the exit question or the save question is open: no failure box over them,
// and the exit goes on OFF-Line.
TEST_F(VerloreneKarte, LostWhileTheExitQuestionsAreOpen) {
    OfflineErlaubt();
    for (const char* bei : {kBeenden, kSichern}) {
        SCOPED_TRACE(bei);
        Verbunden(Family::Qmr);
        SET_DATEN_GEAENDERT(1);
        std::filesystem::remove(dir_.File("konfig.kon"));
        jaFuer = {kBeenden};
        beiKasten = [this, bei](const std::string& text) {
            if (text.find(bei) != std::string::npos) sim->Vanish();
            Tick();
        };
        PROGRAMM_BEENDEN();
        // The loss under the exit question shows on the status line by the save question.
        Erwartet({{kBeenden, kAn}, {kSichern, bei == kBeenden ? kAus : kAn}});
        EXPECT_EQ(iBeendenBestaetigt(), 1);
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(Feld(2), "OFF-Line");
        EXPECT_TRUE(std::filesystem::exists(dir_.File("konfig.kon")));
        Abbauen();
    }
}

// No to the exit question after the card was lost under it: the program stays, OFF-Line, and says
// so once, after the question; later ticks say nothing.
TEST_F(VerloreneKarte, LostUnderTheExitQuestionAndStaying) {
    OfflineErlaubt();
    Verbunden(Family::Qmr);
    beiKasten = [this](const std::string& text) {
        if (text.find(kBeenden) != std::string::npos) sim->Vanish();
        Tick();
    };
    PROGRAMM_BEENDEN();
    ASSERT_EQ(kaesten.size(), 2u);
    EXPECT_NE(kaesten[0].text.find(kBeenden), std::string::npos);
    EXPECT_NE(kaesten[1].text.find(kOffline), std::string::npos) << kaesten[1].text;
    EXPECT_EQ(kaesten[1].zustand, "OFF-Line");
    EXPECT_EQ(iBeendenBestaetigt(), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
    Tick();
    Tick();
    EXPECT_EQ(kaesten.size(), 2u);
}

}  // namespace
