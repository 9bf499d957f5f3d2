// The command windows driven by the scripted user against the simulated card: the direct solenoid
// actuation window (its question, the B0h writes of the slide, switches and buttons, a Close that
// the card does not take), the manual operation window (the words of its buttons), the Local
// Control and enable toggles, the windows beside the live data and the recording window, whose
// cyclic read each action leaves and re-enters, the closing steps at the program's end, and clicks
// given while a window waited for the card.
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "app/frame_values.h"
#include "app/main_window.h"
#include "app/online.h"
#include "devsim/testing.h"
#include "link/card_left_on.h"
#include "link/commands.h"
#include "live_fixture.h"
#include "menu/menu_callbacks.h"
#include "operation/command_panels.h"
#include "operation/command_windows.h"
#include "operation/recording_data.h"
#include "operation/recording_panels.h"
#include "operation/recording_step.h"
#include "operation/recording_window.h"
#include "operation/setpoint_preset.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/clock.h"
#include "platform/util/files.h"
#include "recording_window_fixture.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"
#include "support/main_window_open.h"
#include "ui/main_file.h"
#include "ui/main_toolbar.h"
#include "ui/status_line.h"
#include "ui/texts.h"

namespace {

class CommandWindows : public AnalyseTest {
  protected:
    void TearDown() override {
        if (!AnaDatenFenster.bGeschlossen) vAnalyseFensterSchliessen();
        if (pfRunSigAufz) {
            vSigAufzZuruecksetzen();
            pfRunSigAufz = nullptr;
            AufzeichnungZuruecksetzen();
            AufzeichnungSchrittZuruecksetzen();
            SignaleZuruecksetzen();
        }
        AnalyseTest::TearDown();
    }

    // The card with the direct-actuation values at rest (normal operation, both solenoids 0).
    void Geraet(int cardType, devsim::Family family) {
        Karte(cardType, family);
        SET_STATUS_VERFUEGBAR(1);
        for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
    }

    // The values the card took for `group` since the trace had `ab` lines, as "PP=value".
    std::vector<std::string> Geschrieben(int group, size_t ab) {
        char kopf[16];
        std::snprintf(kopf, sizeof kopf, "write %02X/", group);
        std::vector<std::string> out;
        const auto trace = sim->Trace();
        for (size_t i = ab; i < trace.size(); ++i) {
            const auto p = trace[i].find(kopf);
            if (p == std::string::npos) continue;
            const std::string rest = trace[i].substr(p + std::strlen(kopf));  // "PP 'value'"
            out.push_back(rest.substr(0, 2) + "=" + rest.substr(4, rest.size() - 5));
        }
        return out;
    }
    // The trace from line `ab` reduced to the cyclic read's exits and entries and the writes.
    std::vector<std::string> Ablauf(size_t ab) {
        std::vector<std::string> out;
        const auto trace = sim->Trace();
        for (size_t i = ab; i < trace.size(); ++i) {
            const auto& t = trace[i];
            if (t.find("cyclic mode left") != std::string::npos)
                out.push_back("leave");
            else if (t.find("command E0") != std::string::npos)
                out.push_back("enter");
            else if (t.find("write B0/") != std::string::npos || t.find("write BD/") != std::string::npos)
                out.push_back("write");
        }
        // Repeated reads of the cyclic mode are one entry.
        return out;
    }

    static int ToggleWert(int panel, int control) {
        int v = -1;
        GetCtrlVal(panel, control, &v);
        return v;
    }
    static bool VentilOffen() { return iVentilBetPanel() > 0 && iBefehlFensterWartet(); }
    static bool HandOffen() { return iHandBetrPanel() > 0 && iBefehlFensterWartet(); }
    void Ventil(std::function<void()> f) { boxen->Aktion(std::move(f), VentilOffen); }
    void Hand(std::function<void()> f) { boxen->Aktion(std::move(f), HandOffen); }
    // The command window back in its own loop beside the live data window: Close dimmed, no request
    // of the live data window pending.
    static bool Daneben(int panel, int schliessen) {
        int gedimmt = 0;
        return panel > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 1 && !bAnaStopAnfrage &&
               !bAnaNeustartAnfrage && GetCtrlAttribute(panel, schliessen, ATTR_DIMMED, &gedimmt) == 0 &&
               gedimmt;
    }
    void VentilDaneben(std::function<void()> f) {
        boxen->Aktion(std::move(f), []() { return Daneben(iVentilBetPanel(), P_VENTBET_ABBR_TASTE); });
    }
    void HandDaneben(std::function<void()> f) {
        boxen->Aktion(std::move(f), []() { return Daneben(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE); });
    }
    // Back alone: the live data window closed and Close usable again.
    static bool Allein(int panel, int schliessen) {
        int gedimmt = 1;
        return panel > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 0 &&
               GetCtrlAttribute(panel, schliessen, ATTR_DIMMED, &gedimmt) == 0 && !gedimmt;
    }
    static int Live() { return AnaDatenFenster.pFormat ? AnaDatenFenster.pFormat->iPanel[0] : 0; }
};

// One step of the user in the direct actuation window: a control and the value it is set to
// (-1: a click on a button).
struct Schritt {
    int control;
    int wert;
};

TEST_P(CommandWindows, DirectActuationNoAtTheQuestionOpensAndSendsNothing) {
    Geraet(0, devsim::Family::Vl6);
    const size_t ab = sim->Trace().size();
    boxen->Antwort(TASTE_NEIN, "uncontrolled");
    AusMenue(iVentilBetaetigung);
    EXPECT_EQ(boxen->Anzahl("uncontrolled"), 1);
    EXPECT_TRUE(Geschrieben(0xB0, ab).empty());
    EXPECT_EQ(iFensterAnzahl(), 0);
}

// The warning focuses No: a stray Return (or Escape) at the opening question opens nothing; at the
// Close it keeps the window open, with the actuation stopped before the question.
TEST_P(CommandWindows, DirectActuationWarningAnswersNoToReturnAndEscape) {
    for (int taste : {VAL_ENTER_VKEY, VAL_ESC_VKEY}) {
        SCOPED_TRACE(taste);
        Geraet(0, devsim::Family::Qmr);
        size_t ab = sim->Trace().size();
        boxen->Taste(taste, "uncontrolled");
        AusMenue(iVentilBetaetigung);
        EXPECT_EQ(boxen->Anzahl("uncontrolled"), 1);
        EXPECT_TRUE(Geschrieben(0xB0, ab).empty());
        EXPECT_EQ(iFensterAnzahl(), 0);

        boxen->Antwort(TASTE_JA, "uncontrolled");
        Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); });
        Ventil([&]() {
            ab = sim->Trace().size();
            boxen->Taste(taste, "uncontrolled");
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        });
        Ventil([&]() {
            EXPECT_EQ(Geschrieben(0xB0, ab), (std::vector<std::string>{"21=0"}));
            EXPECT_EQ(ToggleWert(iVentilBetPanel(), P_VENTBET_START), 0);
            boxen->Antwort(TASTE_JA, "uncontrolled");
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        });
        AusMenue(iVentilBetaetigung);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(sim->Value(0xB0, 0x20), "1");
        EXPECT_EQ(iFensterAnzahl(), 0);
        boxen->Leeren();
    }
}

// Close, Escape and the close box stop the running actuation as Stop does (both values 0, direct
// actuation kept) before they ask Close's question: Yes leaves the direct actuation, No keeps the
// window open and stopped.
TEST_P(CommandWindows, DirectActuationCloseEscapeAndTheCloseBoxStopThenAsk) {
    struct Fall {
        const char* name;
        int (*ausgang)(int panel);
        int antwort;
        std::vector<std::string> writes;
    };
    // The window takes the Escape key (1: a callback swallowed it).
    const auto escape = [](int panel) { return ScriptKey(panel, 0, VAL_ESC_VKEY) == 1 ? 0 : 1; };
    const auto schliessen = [](int panel) { return ScriptClose(panel); };
    const auto knopf = [](int panel) { return ScriptCommit(panel, P_VENTBET_ABBR_TASTE); };
    const Fall faelle[] = {
        {"Escape, Yes", escape, TASTE_JA, {"21=0", "20=1", "21=0", "22=0"}},
        {"close box, Yes", schliessen, TASTE_JA, {"21=0", "20=1", "21=0", "22=0"}},
        {"Close, Yes", knopf, TASTE_JA, {"21=0", "20=1", "21=0", "22=0"}},
        {"Escape, No", escape, TASTE_NEIN, {"21=0"}},
        {"close box, No", schliessen, TASTE_NEIN, {"21=0"}},
        {"Close, No", knopf, TASTE_NEIN, {"21=0"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(0, devsim::Family::Qmr);
        size_t ab = 0;
        std::vector<std::string> vorDerFrage;
        int schalterBeiDerFrage = -1;
        boxen->Antwort(TASTE_JA, "uncontrolled");
        Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 30), 0); });
        Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); });
        Ventil([&]() {
            EXPECT_EQ(sim->Value(0xB0, 0x21), "300");
            ab = sim->Trace().size();
            boxen->Antwort(f.antwort, "uncontrolled", [&]() {
                vorDerFrage = Geschrieben(0xB0, ab);
                schalterBeiDerFrage = ToggleWert(iVentilBetPanel(), P_VENTBET_START);
            });
            EXPECT_EQ(f.ausgang(iVentilBetPanel()), 0);
        });
        if (f.antwort == TASTE_NEIN) {
            Ventil([&]() {
                EXPECT_EQ(Geschrieben(0xB0, ab), f.writes);
                EXPECT_EQ(ToggleWert(iVentilBetPanel(), P_VENTBET_START), 0);
                EXPECT_EQ(sim->Value(0xB0, 0x20), "0");  // still in direct actuation, stopped
                boxen->Antwort(TASTE_JA, "uncontrolled");
                EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
            });
        }
        AusMenue(iVentilBetaetigung);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        // The solenoid was at 0 and the switch showed it stopped while the question waited.
        EXPECT_EQ(vorDerFrage, (std::vector<std::string>{"21=0"}));
        EXPECT_EQ(schalterBeiDerFrage, 0);
        EXPECT_EQ(boxen->Anzahl("uncontrolled"), f.antwort == TASTE_JA ? 2 : 3);
        if (f.antwort == TASTE_JA) {
            EXPECT_EQ(Geschrieben(0xB0, ab), f.writes);
        }
        EXPECT_EQ(sim->Value(0xB0, 0x20), "1");
        EXPECT_EQ(sim->Value(0xB0, 0x21), "0");
        EXPECT_EQ(iFensterAnzahl(), 0);
        boxen->Leeren();
    }
}

// The windows whose buttons move the valve or the axis open with the keyboard focus on Close, which
// moves nothing: a Space pressed at once closes the window (direct actuation: after Close's
// question, answered Yes) and starts nothing.
TEST_P(CommandWindows, MotionWindowsOpenWithTheFocusOnClose) {
    const auto offen = [](int panel) {
        ADD_FAILURE() << "Space left the window open";
        EXPECT_EQ(
            ScriptCommit(panel, panel == iHandBetrPanel() ? P_HANDBETR_ABBR_TASTE : P_VENTBET_ABBR_TASTE), 0);
    };
    Geraet(2, devsim::Family::Vl6);
    size_t ab = sim->Trace().size();
    int fokus = 0;
    Hand([&]() {
        fokus = GetActiveCtrl(iHandBetrPanel());
        ScriptKey(iHandBetrPanel(), 0, ' ');
    });
    Hand([&]() { offen(iHandBetrPanel()); });
    AusMenue(iHandbetrieb);
    boxen->AktionenVerwerfen();
    EXPECT_EQ(fokus, P_HANDBETR_ABBR_TASTE);
    EXPECT_EQ(Geschrieben(0xBD, ab), (std::vector<std::string>{"20=1", "20=0"}));  // no motion word
    EXPECT_EQ(iFensterAnzahl(), 0);

    Geraet(0, devsim::Family::Qmr);
    ab = sim->Trace().size();
    fokus = 0;
    boxen->Antwort(TASTE_JA, "uncontrolled");
    Ventil([&]() {
        fokus = GetActiveCtrl(iVentilBetPanel());
        boxen->Antwort(TASTE_JA, "uncontrolled");
        ScriptKey(iVentilBetPanel(), 0, ' ');
    });
    Ventil([&]() { offen(iVentilBetPanel()); });
    AusMenue(iVentilBetaetigung);
    boxen->AktionenVerwerfen();
    EXPECT_EQ(fokus, P_VENTBET_ABBR_TASTE);
    EXPECT_EQ(Geschrieben(0xB0, ab), (std::vector<std::string>{"20=0", "21=0", "20=1", "21=0", "22=0"}));
    EXPECT_EQ(iFensterAnzahl(), 0);
}

TEST_P(CommandWindows, DirectActuationWritesWhatTheUserDoes) {
    struct Fall {
        const char* name;
        int cardType;
        devsim::Family family;
        std::vector<Schritt> schritte;
        std::vector<std::string> writes;  // after entering direct actuation, before the Close
    };
    const Fall faelle[] = {
        {"start at 0 %", 0, devsim::Family::Qmr, {{P_VENTBET_START, 1}}, {"21=1"}},
        {"start at 100 %",
         0,
         devsim::Family::Qmr,
         {{P_VENTBET_STROM, 100}, {P_VENTBET_START, 1}},
         {"21=1000"}},
        {"start at 100 % on the fine scale",
         2,
         devsim::Family::Vl6,
         {{P_VENTBET_STROM, 100}, {P_VENTBET_START, 1}},
         {"21=33554400"}},
        {"slide while stopped sends nothing, the start sends it",
         0,
         devsim::Family::Qmr,
         {{P_VENTBET_STROM, 30}, {P_VENTBET_STROM, 40}, {P_VENTBET_START, 1}},
         {"21=400"}},
        {"slide while running",
         0,
         devsim::Family::Qmr,
         {{P_VENTBET_START, 1}, {P_VENTBET_STROM, 50}},
         {"21=1", "21=500"}},
        {"solenoid change while running: one write from 21h",
         0,
         devsim::Family::Qmr,
         {{P_VENTBET_STROM, 20}, {P_VENTBET_START, 1}, {P_VENTBET_MAGNET_AB, 1}},
         {"21=200", "21=0", "22=200"}},
        {"solenoid B from rest: 503 alone",
         0,
         devsim::Family::Qmr,
         {{P_VENTBET_MAGNET_AB, 1}, {P_VENTBET_STROM, 10}, {P_VENTBET_START, 1}},
         {"22=100"}},
        {"stop keeps direct actuation",
         0,
         devsim::Family::Qmr,
         {{P_VENTBET_STROM, 10}, {P_VENTBET_START, 1}, {P_VENTBET_START, 0}},
         {"21=100", "21=0"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(f.cardType, f.family);
        const size_t ab = sim->Trace().size();
        size_t vorClose = 0;
        boxen->Antwort(TASTE_JA, "uncontrolled");
        for (const auto& s : f.schritte)
            Ventil([s]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), s.control, s.wert), 0); });
        Ventil([&]() {
            vorClose = sim->Trace().size();
            boxen->Antwort(TASTE_JA, "uncontrolled");
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        });
        AusMenue(iVentilBetaetigung);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        const auto alle = Geschrieben(0xB0, ab);
        const auto schluss = Geschrieben(0xB0, vorClose);
        ASSERT_GE(alle.size(), 2u + schluss.size());
        EXPECT_EQ(std::vector<std::string>(alle.begin(), alle.begin() + 2),
                  (std::vector<std::string>{"20=0", "21=0"}));  // direct actuation entered
        EXPECT_EQ(std::vector<std::string>(alle.begin() + 2, alle.end() - schluss.size()), f.writes);
        // Close stops a running actuation first (the values 0 from 21h, up to the solenoid B's where
        // it was chosen), then leaves it.
        bool laeuft = false, magnetB = false;
        for (const auto& schritt : f.schritte) {
            if (schritt.control == P_VENTBET_START) laeuft = schritt.wert == 1;
            if (schritt.control == P_VENTBET_MAGNET_AB) magnetB = schritt.wert == 1;
        }
        std::vector<std::string> ende{"20=1", "21=0", "22=0"};
        if (laeuft && magnetB) ende.insert(ende.begin(), {"21=0", "22=0"});
        if (laeuft && !magnetB) ende.insert(ende.begin(), "21=0");
        EXPECT_EQ(schluss, ende);
        EXPECT_EQ(sim->Value(0xB0, 0x20), "1");
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_EQ(boxen->Anzahl("could not"), 0);
        boxen->Leeren();
    }
}

TEST_P(CommandWindows, DirectActuationCloseNoStaysOpenAndALostCardIsReported) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    Geraet(0, devsim::Family::Qmr);
    boxen->Antwort(TASTE_JA, "uncontrolled");
    Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); });
    Ventil([this]() {
        boxen->Antwort(TASTE_NEIN, "uncontrolled");
        EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
    });
    // Still open after No; now the card stops answering and the Close cannot end the actuation.
    Ventil([this]() {
        sim->SetFaults({Fehler("no-echo")});
        boxen->Antwort(TASTE_JA, "uncontrolled");
        EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
    });
    AusMenue(iVentilBetaetigung);
    EXPECT_EQ(boxen->Anzahl("uncontrolled"), 3);
    EXPECT_EQ(boxen->Anzahl("could not be switched off"), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(iFensterAnzahl(), 0);
}

TEST_P(CommandWindows, DirectActuationSolenoidChangeOnlyWithTwoSolenoids) {
    Geraet(0, devsim::Family::Qmr);
    for (const char* kennung : {"011101014A01100H", "011101014A02100H"}) {
        SET_GERAETEKENNUNG(kennung);
        boxen->Antwort(TASTE_JA, "uncontrolled");
        int gedimmt = -1;
        std::string aus, ein;
        Ventil([&]() {
            GetCtrlAttribute(iVentilBetPanel(), P_VENTBET_MAGNET_AB, ATTR_DIMMED, &gedimmt);
            GetCtrlAttribute(iVentilBetPanel(), P_VENTBET_MAGNET_AB, ATTR_OFF_TEXT, &aus);
            GetCtrlAttribute(iVentilBetPanel(), P_VENTBET_MAGNET_AB, ATTR_ON_TEXT, &ein);
            boxen->Antwort(TASTE_JA, "uncontrolled");
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        });
        AusMenue(iVentilBetaetigung);
        EXPECT_EQ(gedimmt, GET_ANZAHL_MAGNETE() >= 2 ? 0 : 1) << kennung;
        // The switch shows the solenoid that its value drives (0: 502, solenoid A).
        EXPECT_EQ(aus, "A");
        EXPECT_EQ(ein, "B");
    }
}

TEST_P(CommandWindows, ManualOperationSendsTheWordOfEachButton) {
    Geraet(2, devsim::Family::Vl6);
    struct Fall {
        int control;
        int wert;
        const char* wort;
    };
    const Fall faelle[] = {
        {P_HANDBETR_VOR_SLOW, 1, "5"},    {P_HANDBETR_VOR_FAST, 1, "7"},   {P_HANDBETR_VOR_FAST, 0, "3"},
        {P_HANDBETR_RUECK_FAST, 1, "11"}, {P_HANDBETR_RUECK_SLOW, 1, "9"}, {P_HANDBETR_RUECK_SLOW, 0, "1"},
    };
    std::string erstes;
    Hand([&]() { erstes = sim->Value(0xBD, 0x20); });
    for (const auto& f : faelle) {
        Hand([this, f]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), f.control, f.wert), 0); });
        Hand([this, f]() {
            EXPECT_EQ(sim->Value(0xBD, 0x20), f.wort) << f.control << " " << f.wert;
            // At most one direction button is in.
            int in = 0;
            for (int c :
                 {P_HANDBETR_VOR_SLOW, P_HANDBETR_RUECK_SLOW, P_HANDBETR_VOR_FAST, P_HANDBETR_RUECK_FAST}) {
                int v = 0;
                GetCtrlVal(iHandBetrPanel(), c, &v);
                in += v;
            }
            EXPECT_EQ(in, f.wert);
        });
    }
    Hand([]() { EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0); });
    AusMenue(iHandbetrieb);
    EXPECT_EQ(erstes, "1");  // switched on before any button
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
    EXPECT_EQ(boxen->MitKnoepfen(), 0);  // Close asks nothing
    EXPECT_EQ(iFensterAnzahl(), 0);
}

// Escape and the close box release the pressed button as the user would ("forward fast" off: word
// 3) and then close as Close does (word 0), without a question.
TEST_P(CommandWindows, ManualOperationEscapeAndTheCloseBoxStopThenClose) {
    const struct {
        const char* name;
        int (*ausgang)(int panel);
    } faelle[] = {
        {"Escape", [](int panel) { return ScriptKey(panel, 0, VAL_ESC_VKEY) == 1 ? 0 : 1; }},
        {"close box", [](int panel) { return ScriptClose(panel); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(2, devsim::Family::Vl6);
        size_t ab = 0;
        Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1), 0); });
        Hand([&]() {
            EXPECT_EQ(sim->Value(0xBD, 0x20), "7");
            ab = sim->Trace().size();
            EXPECT_EQ(f.ausgang(iHandBetrPanel()), 0);
        });
        AusMenue(iHandbetrieb);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(Geschrieben(0xBD, ab), (std::vector<std::string>{"20=3", "20=0"}));
        EXPECT_EQ(boxen->MitKnoepfen(), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        boxen->Leeren();
    }
}

// Beside the live data window Close cannot be used: Escape only stops the motion.
TEST_P(CommandWindows, ManualOperationEscapeBesideTheLiveDataWindowOnlyStops) {
    Geraet(2, devsim::Family::Vl6);
    Hand([]() { RunAnaDaten(); });
    HandDaneben([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_RUECK_FAST, 1), 0); });
    HandDaneben([this]() {
        EXPECT_EQ(sim->Value(0xBD, 0x20), "11");
        EXPECT_EQ(ScriptKey(iHandBetrPanel(), 0, VAL_ESC_VKEY), 1);  // the window took it
    });
    HandDaneben([this]() {
        EXPECT_EQ(sim->Value(0xBD, 0x20), "3");
        EXPECT_EQ(ToggleWert(iHandBetrPanel(), P_HANDBETR_RUECK_FAST), 0);
        EXPECT_EQ(ScriptCommit(Live(), AnaDatenFenster.pFormat->iOkButton), 0);
    });
    boxen->Aktion([]() { EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0); },
                  []() { return Allein(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE); });
    AusMenue(iHandbetrieb);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
}

TEST_P(CommandWindows, ManualOperationReportsAWordZeroTheCardDidNotTake) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    Geraet(2, devsim::Family::Vl6);
    size_t ab = 0;
    Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_SLOW, 1), 0); });
    Hand([&]() {
        ab = sim->Trace().size();
        sim->SetFaults({Fehler("no-echo")});
        EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0);
    });
    AusMenue(iHandbetrieb);
    // The creep travel the card took may still run: the question says so first, then the notice.
    EXPECT_EQ(boxen->Anzahl("The axis may still be moving.\n\n"), 2);
    EXPECT_EQ(boxen->Anzahl("could not be switched off!\nThe axis may still be moving."), 1);
    EXPECT_TRUE(Geschrieben(0xBD, ab).empty());  // the card never took word 0
    EXPECT_EQ(iFensterAnzahl(), 0);
}

// The main window's close box while Handbetrieb travels fast forward and the card has fallen
// silent: the travel's stop fails, and the box that says the axis may still be moving comes before
// the quit question, once, whatever the answer (No keeps the program, the window closing on the lost
// card; Yes ends it).
TEST_P(CommandWindows, ManualOperationTravelNotStoppedIsToldBeforeTheQuitQuestion) {
    devsim::TempDir ordner;
    SetProgramDirectory(ordner.Path());
    pfBefehlFensterAnhalten = vBefehlFensterAnhalten;
    pfBefehlFensterBeenden = vBefehlFensterBeenden;
    const std::string achse =
        "The manual operation could not be switched off!\nThe axis may still be moving.";
    for (const int antwort : {TASTE_NEIN, TASTE_JA}) {
        SCOPED_TRACE(antwort == TASTE_JA ? "Yes" : "No");
        SetClockSpeed(1);  // the card answers on the real clock until it falls silent
        VerbindungsfehlerErlaubt();
        Geraet(2, devsim::Family::Vl6);
        Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1), 0); });
        Hand([this]() {
            ASSERT_EQ(sim->Value(0xBD, 0x20), "7");
            SetClockSpeed(4);  // nothing that must come is waited for from here on
            sim->SetFaults({Fehler("silent:onward")});
            ScriptQueueAction([]() { PROGRAMM_BEENDEN(); });  // what the main window's close box runs
        });
        std::size_t gesagt = 0;
        boxen->Antwort(antwort, "quit", [&]() { gesagt = static_cast<std::size_t>(boxen->Anzahl(achse)); });
        AusMenue(iHandbetrieb);
        ResumeTimerCallbacks();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(boxen->OffeneAntworten(), 0);
        EXPECT_EQ(gesagt, 1u) << "the axis box not up before the quit question\n" << boxen->Bericht();
        EXPECT_EQ(boxen->Anzahl(achse), 1) << boxen->Bericht();
        EXPECT_EQ(iBeendenBestaetigt(), antwort == TASTE_JA ? 1 : 0);
        EXPECT_EQ(iHandBetrPanel(), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        boxen->Leeren();
    }
    pfBefehlFensterAnhalten = nullptr;
    pfBefehlFensterBeenden = nullptr;
    SetProgramDirectory("");
}

// The card falls silent at the end of a write and is found again after the link reset, which
// restarted it: it left direct actuation. The window shows the actuation stopped and says why; the data set
// knows the card's state, so the next start enters direct actuation again before it drives the solenoid.
TEST_P(CommandWindows, DirectActuationAfterTheCardRestarted) {
    Geraet(0, devsim::Family::Qmr);
    boxen->Antwort(TASTE_JA, "uncontrolled");
    size_t ab = 0;
    Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 50), 0); });
    Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); });
    Ventil([this]() {
        EXPECT_EQ(sim->Value(0xB0, 0x21), "500");
        sim->SetFaults({Fehler("silent:code=A3,onward,until-reset")});
        EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 60), 0);
    });
    Ventil([&]() {
        EXPECT_EQ(boxen->Anzahl("was restarted"), 1);
        EXPECT_EQ(sim->Value(0xB0, 0x20), "1");  // normal operation
        EXPECT_EQ(sim->Value(0xB0, 0x21), "0");
        EXPECT_EQ(ToggleWert(iVentilBetPanel(), P_VENTBET_START), 0);
        int farbe = 0;
        GetCtrlAttribute(iVentilBetPanel(), P_VENTBET_STROM, ATTR_FILL_COLOR, &farbe);
        EXPECT_EQ(farbe, VAL_GRAY);
        ab = sim->Trace().size();
        EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0);
    });
    Ventil([&]() {
        EXPECT_EQ(Geschrieben(0xB0, ab), (std::vector<std::string>{"20=0", "21=600"}));
        boxen->Antwort(TASTE_JA, "uncontrolled");
        EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
    });
    AusMenue(iVentilBetaetigung);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(boxen->Anzahl("was restarted"), 1);
    EXPECT_EQ(GET_ONLINE(), 1);
    EXPECT_EQ(sim->Value(0xB0, 0x20), "1");
}

// The same in the manual operation window: the write repeated after the reset reached the
// restarted card; the window switches manual operation off and shows every button released.
TEST_P(CommandWindows, ManualOperationAfterTheCardRestarted) {
    Geraet(2, devsim::Family::Vl6);
    Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1), 0); });
    Hand([this]() {
        sim->SetFaults({Fehler("silent:code=A3,onward,until-reset")});
        EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_RUECK_SLOW, 1), 0);
    });
    Hand([this]() {
        EXPECT_EQ(boxen->Anzahl("The manual operation is switched off"), 1);
        EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
        for (int c : {P_HANDBETR_VOR_SLOW, P_HANDBETR_RUECK_SLOW, P_HANDBETR_VOR_FAST, P_HANDBETR_RUECK_FAST})
            EXPECT_EQ(ToggleWert(iHandBetrPanel(), c), 0) << c;
        EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_SLOW, 1), 0);
    });
    Hand([this]() {
        EXPECT_EQ(sim->Value(0xBD, 0x20), "5");
        EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0);
    });
    AusMenue(iHandbetrieb);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
}

TEST_P(CommandWindows, TogglesFlipOneBitAndStoreWhatTheCardTook) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    Geraet(2, devsim::Family::Vl6);
    SET_STEUERBYTE(1, 0);
    struct Fall {
        void (*toggle)();
        int byte;
    };
    const Fall faelle[] = {{vLocalControlUmschalten, 0x01},
                           {vLocalControlUmschalten, 0x00},
                           {vLocalControlUmschalten, 0x01},
                           {vFreigabeUmschalten, 0x03},
                           {vLocalControlUmschalten, 0x02}};
    for (const auto& f : faelle) {
        f.toggle();
        EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), f.byte);
        EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(1); }), 0);
        EXPECT_EQ(GET_STEUERBYTE(1), f.byte);
    }
    // A write the card does not take is not stored: the repeat question, and after No the program is
    // OFF-Line; the card still holds what it took before.
    sim->SetFaults({Fehler("no-echo")});
    vFreigabeUmschalten();
    EXPECT_EQ(boxen->Anzahl("repeat"), 1);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(sim->WithCard([](devsim::Card& c) { return c.Control(0); }), 0x02);
}

TEST_P(CommandWindows, BesideTheLiveDataWindowEachActionLeavesAndReentersTheCyclicRead) {
    Geraet(2, devsim::Family::Vl6);
    boxen->Antwort(TASTE_JA, "uncontrolled");
    size_t ab = 0;
    Ventil([]() { RunAnaDaten(); });  // the menu opens the live data window beside it
    VentilDaneben([&]() {
        ASSERT_EQ(iAnalyseFensterOffen(), 1);
        EXPECT_TRUE(ImZyklus());
        // Close cannot be used while the live data window is open.
        EXPECT_NE(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        ab = sim->Trace().size();
        EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0);
    });
    VentilDaneben([&]() {
        EXPECT_TRUE(ImZyklus());
        auto a = Ablauf(ab);
        ASSERT_GE(a.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3),
                  (std::vector<std::string>{"leave", "write", "enter"}));
        BildVon(iVentilBetPanel(), "command_direct_beside_live");
        EXPECT_EQ(ScriptCommit(Live(), AnaDatenFenster.pFormat->iOkButton), 0);
    });
    boxen->Aktion(
        [this]() {
            EXPECT_EQ(iAnalyseFensterOffen(), 0);
            boxen->Antwort(TASTE_JA, "uncontrolled");
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        },
        []() { return Allein(iVentilBetPanel(), P_VENTBET_ABBR_TASTE); });
    AusMenue(iVentilBetaetigung);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_FALSE(ImZyklus());
    EXPECT_EQ(sim->Value(0xB0, 0x20), "1");
    EXPECT_EQ(iFensterAnzahl(), 0);
}

TEST_P(CommandWindows, ManualOperationBesideTheLiveDataWindow) {
    Geraet(2, devsim::Family::Vl6);
    size_t ab = 0;
    Hand([]() { RunAnaDaten(); });
    HandDaneben([&]() {
        ASSERT_EQ(iAnalyseFensterOffen(), 1);
        EXPECT_NE(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0);
        ab = sim->Trace().size();
        EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_RUECK_FAST, 1), 0);
    });
    HandDaneben([&]() {
        auto a = Ablauf(ab);
        ASSERT_GE(a.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3),
                  (std::vector<std::string>{"leave", "write", "enter"}));
        EXPECT_EQ(sim->Value(0xBD, 0x20), "11");
        EXPECT_EQ(ScriptCommit(Live(), AnaDatenFenster.pFormat->iOkButton), 0);
    });
    boxen->Aktion([]() { EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0); },
                  []() { return Allein(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE); });
    AusMenue(iHandbetrieb);
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
    EXPECT_FALSE(ImZyklus());
}

TEST_P(CommandWindows, InGermanAndEnglish) {
    Geraet(2, devsim::Family::Vl6);
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        const std::string s = sprache ? "en" : "de";
        boxen->Antwort(TASTE_JA);
        Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 40), 0); });
        Ventil([s]() { BildVon(iVentilBetPanel(), "command_direct_stopped_" + s); });
        Ventil([]() { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); });
        Ventil([this, s]() {
            BildVon(iVentilBetPanel(), "command_direct_running_" + s);
            boxen->Antwort(TASTE_JA);
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        });
        AusMenue(iVentilBetaetigung);
        Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1), 0); });
        Hand([s]() {
            BildVon(iHandBetrPanel(), "command_manual_" + s);
            EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0);
        });
        AusMenue(iHandbetrieb);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
    const auto m = boxen->Meldungen();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.front().text.find("Magnetbetätigung"), std::string::npos);
}

TEST_P(CommandWindows, TheMenuItemOpensTheManualOperationWindow) {
    Geraet(2, devsim::Family::Vl6);
    vMenueCallbacksSetzen();
    MenuCallbackPtr menue = FindMenuCallback("BefHandBetrieb");
    ASSERT_NE(menue, nullptr);
    Hand([]() { EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0); });
    AusMenue([menue]() { menue(0, 0, nullptr, 0); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
}

// Beside the recording window: Close (or OK and Cancel) dimmed, each action of the command window
// bracketed by the stream's close and reopening, the recording window's own Close bringing the
// command window's buttons back; the close-all request closes the recording with the setpoint
// preset window.
TEST_P(CommandWindows, BesideTheRecordingWindow) {
    struct Fall {
        const char* name;
        int (*fenster)();
        int (*panel)();
        int control;     // set to 1 while the recording runs (0: the close-all request instead)
        int schliessen;  // the command window's own Close
    };
    const Fall faelle[] = {
        {"direct actuation", iVentilBetaetigung, iVentilBetPanel, P_VENTBET_START, P_VENTBET_ABBR_TASTE},
        {"manual operation", iHandbetrieb, iHandBetrPanel, P_HANDBETR_VOR_SLOW, P_HANDBETR_ABBR_TASTE},
        {"setpoint preset, close-all request", iSollwertVorgabe, iSollwertPanel, 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(2, devsim::Family::Vl6);
        SET_SOLLWERTVORGABE(1);
        SET_DIALOGE_SCHLIESSEN(0);
        RekorderEinrichten(*sim, 200, 2, 0.05);  // 10 s of recording: it still runs on a busy machine
        boxen->Antwort(TASTE_JA, "uncontrolled");
        const auto allein = [p = f.panel]() {
            return p() > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 0;
        };
        // Beside the running recording, with no request of the command window pending.
        const auto daneben = [p = f.panel]() {
            return p() > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 2 && !bAnaStopAnfrage &&
                   !bAnaNeustartAnfrage && bAufzStromAktiv;
        };
        // Each step waits for its window with a bound: a window that never gets there (the card lost
        // OFF-Line, the recording not running) fails the test instead of hanging it.
        WennBereit(*boxen, allein, []() { EXPECT_EQ(iRunSigAufz(0), 0); });  // the menu opens it beside
        WennBereit(
            *boxen,
            [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 2; },
            [&f]() {
                ASSERT_GT(iSigAufzPanel(), 0);
                int knopf = f.schliessen, gedimmt = 0;
                if (knopf == 0) {
                    int panel = 0;
                    ASSERT_EQ(iSollwertKontrolle(-1, &panel, &knopf), 1);
                }
                GetCtrlAttribute(f.panel(), knopf, ATTR_DIMMED, &gedimmt);
                EXPECT_EQ(gedimmt, 1);
                EXPECT_EQ(ScriptCommit(iSigAufzPanel(), SIGAUFZ_START_TASTE), 0);
            });
        size_t ab = 0;
        if (f.control == 0) {
            WennBereit(*boxen, daneben, []() { SET_DIALOGE_SCHLIESSEN(1); });
            AusMenue(f.fenster);
            EXPECT_EQ(GET_DIALOGE_SCHLIESSEN(), 0);
        } else {
            WennBereit(*boxen, daneben, [&]() {
                ab = sim->Trace().size();
                EXPECT_EQ(ScriptSetValue(f.panel(), f.control, 1), 0);
            });
            WennBereit(*boxen, daneben, [&]() {
                const auto a = Ablauf(ab);
                ASSERT_GE(a.size(), 3u);
                EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 3),
                          (std::vector<std::string>{"leave", "write", "enter"}));
                EXPECT_EQ(ScriptCommit(iSigAufzPanel(), SIGAUFZ_SCHL_TASTE), 0);
            });
            WennBereit(
                *boxen, [&f]() { return Allein(f.panel(), f.schliessen); },
                [this, &f]() {
                    boxen->Antwort(TASTE_JA, "uncontrolled");
                    EXPECT_EQ(ScriptCommit(f.panel(), f.schliessen), 0);
                });
            AusMenue(f.fenster);
        }
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(iSigAufzPanel(), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_FALSE(ImZyklus());
        boxen->Leeren();
        vSigAufzZuruecksetzen();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
    }
    SET_SOLLWERTVORGABE(0);
}

// The program ends while a command window is open: the window's closing step runs and its loop
// ends; a live data window beside it is closed first, also when the end comes from inside its
// cycle.
TEST_P(CommandWindows, ProgramEndRunsTheOpenWindowsClosingStep) {
    devsim::TempDir ordner;
    SetProgramDirectory(ordner.Path());
    pfBefehlFensterBeenden = vBefehlFensterBeenden;
    enum Daneben { kAllein, kLive, kAusDemZyklus };
    struct Fall {
        const char* name;
        Daneben daneben;
        int (*fenster)();
        int (*panel)();
        int control;  // set to 1 before the end
        int gruppe;
        int position;
        const char* wert;  // on the card after the end
    };
    const Fall faelle[] = {
        {"direct actuation running", kAllein, iVentilBetaetigung, iVentilBetPanel, P_VENTBET_START, 0xB0,
         0x20, "1"},
        {"manual operation forward", kAllein, iHandbetrieb, iHandBetrPanel, P_HANDBETR_VOR_FAST, 0xBD, 0x20,
         "0"},
        {"setpoint preset on", kAllein, iSollwertVorgabe, iSollwertPanel, 0, 0x84, 0x20, "0"},
        {"direct actuation beside live data", kLive, iVentilBetaetigung, iVentilBetPanel, P_VENTBET_START,
         0xB0, 0x20, "1"},
        {"manual operation, the end inside the live data cycle", kAusDemZyklus, iHandbetrieb, iHandBetrPanel,
         P_HANDBETR_RUECK_SLOW, 0xBD, 0x20, "0"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(2, devsim::Family::Vl6);
        SET_SOLLWERTVORGABE(1);
        SET_DATEN_GEAENDERT(0);
        if (f.fenster == iVentilBetaetigung) boxen->Antwort(TASTE_JA, "uncontrolled");
        const auto bereit = [p = f.panel]() { return p() > 0 && iBefehlFensterWartet(); };
        if (f.daneben != kAllein) boxen->Aktion([]() { RunAnaDaten(); }, bereit);
        boxen->Aktion(
            [&f]() {
                int panel = f.panel(), control = f.control;
                if (control == 0) {
                    ASSERT_EQ(iSollwertKontrolle(504, &panel, &control), 1);
                }
                EXPECT_EQ(ScriptSetValue(panel, control, 1), 0);
            },
            bereit);
        auto beenden = [this]() {
            boxen->Antwort(TASTE_JA, "TERV");
            if (GET_DATEN_GEAENDERT()) boxen->Antwort(TASTE_NEIN);  // not saved
            PROGRAMM_BEENDEN();
        };
        // The user ends the program: a boxen step cannot answer the questions of a loop it runs
        // itself, so the end runs as the scripted user's next step (or from the live data
        // window's status handling, inside its cycle).
        auto gelaufen = std::make_shared<bool>(false);
        auto beendenEinmal = [gelaufen, beenden]() {
            if (*gelaufen) return;
            *gelaufen = true;
            beenden();
        };
        if (f.daneben == kAusDemZyklus) {
            boxen->Aktion([beendenEinmal]() { statusHaken = beendenEinmal; }, bereit);
            boxen->Aktion(
                [gelaufen, beendenEinmal]() {
                    EXPECT_TRUE(*gelaufen) << "the status handling of the live data window never ran";
                    ScriptQueueAction(beendenEinmal);
                },
                [gelaufen, bereit, warten = std::make_shared<int>(0)]() {
                    return *gelaufen || (bereit() && ++*warten > 500);
                });
        } else {
            boxen->Aktion([beendenEinmal]() { ScriptQueueAction(beendenEinmal); }, bereit);
        }
        AusMenue(f.fenster);
        statusHaken = nullptr;
        ResumeTimerCallbacks();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        EXPECT_EQ(iBeendenBestaetigt(), 1);
        EXPECT_EQ(sim->Value(f.gruppe, f.position), f.wert);
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_TRUE(AnaDatenFenster.bGeschlossen);
        EXPECT_FALSE(ImZyklus());
        EXPECT_EQ(boxen->Anzahl("could not"), 0);
        boxen->Leeren();
    }
    SET_SOLLWERTVORGABE(0);
    pfBefehlFensterBeenden = nullptr;
    SetProgramDirectory("");
}

// The card lost while a command window drives it (its port gone, or the card silent), the window
// opened from its menu item beside the main window. The link's boxes are answered as a user would
// (No to the repeat question, OK to the rest); then the window says once that what it had the card
// do may still be on, and closes: it never waits for the user OFF-Line, where its controls would
// act on nothing. Datei > On Line gehen and Beenden are enabled afterwards.
TEST_P(CommandWindows, ALostCardClosesTheWindowWithTheHonestMessage) {
    VerbindungsfehlerErlaubt();  // the card is made to fail
    using Schritte = std::vector<std::function<void()>>;
    const auto setzen = [](int (*panel)(), int control, int wert) {
        return [=]() { EXPECT_EQ(ScriptSetValue(panel(), control, wert), 0) << control; };
    };
    // A control of the setpoint preset window by its parameter number: set, or clicked (-1).
    const auto vorgabe = [](int nr, int wert) {
        return [=]() {
            int p = 0, c = 0;
            ASSERT_EQ(iSollwertKontrolle(nr, &p, &c), 1) << nr;
            EXPECT_EQ(wert < 0 ? ScriptCommit(p, c) : ScriptSetValue(p, c, wert), 0) << nr;
        };
    };
    struct Fall {
        const char* name;
        const char* menue;  // the callback of the window's menu item
        int (*panel)();
        int cardType;
        devsim::Family family;
        bool stumm;       // the card falls silent; else its port goes
        Schritte fahren;  // ON-Line: the user has the window drive the card
        Schritte danach;  // the card lost: the user acts on the window again
        const char* meldung;
    };
    const Fall faelle[] = {
        {"direct actuation, port gone",
         "BefVentBet",
         iVentilBetPanel,
         0,
         devsim::Family::Qmr,
         false,
         {setzen(iVentilBetPanel, P_VENTBET_STROM, 30), setzen(iVentilBetPanel, P_VENTBET_START, 1)},
         {setzen(iVentilBetPanel, P_VENTBET_STROM, 60)},
         "The direct solenoid operation could not be switched off!\nThe valve may still be driven."},
        {"direct actuation, card silent, Stop",
         "BefVentBet",
         iVentilBetPanel,
         0,
         devsim::Family::Qmr,
         true,
         {setzen(iVentilBetPanel, P_VENTBET_START, 1)},
         {setzen(iVentilBetPanel, P_VENTBET_START, 0)},
         "The direct solenoid operation could not be switched off!"},
        {"manual operation, port gone",
         "BefHandBetrieb",
         iHandBetrPanel,
         2,
         devsim::Family::Vl6,
         false,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_FAST, 1)},
         {setzen(iHandBetrPanel, P_HANDBETR_RUECK_SLOW, 1)},
         "The manual operation could not be switched off!\nThe axis may still be moving."},
        {"manual operation, card silent",
         "BefHandBetrieb",
         iHandBetrPanel,
         2,
         devsim::Family::Qmr,
         true,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_SLOW, 1)},
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_SLOW, 0)},
         "The manual operation could not be switched off!"},
        {"setpoint preset, port gone",
         "BefSollVorgabe",
         iSollwertPanel,
         2,
         devsim::Family::Vl6,
         false,
         {vorgabe(504, 1)},
         {vorgabe(509, -1)},
         "The command simulation could not be switched off!\nThe axis may still follow the command "
         "simulation."},
    };
    vMenueCallbacksSetzen();
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        SetClockSpeed(1);  // the card answers on the real clock until it is lost
        Geraet(f.cardType, f.family);
        SET_SOLLWERTVORGABE(1);
        SET_STEUERBYTE(1, 3);  // Local Control and the enable held: every item of Befehle enabled
        // The main window with its status line and menu bar, as the program shows it.
        ASSERT_GT(iHauptfensterZeigen(), 0);
        const auto gedimmt = [](int item) {
            int v = -1;
            GetMenuBarAttribute(GetPanelMenuBar(iHauptPanel), item, ATTR_ITEM_DIMMED, &v);
            return v;
        };

        const auto bereit = [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && GET_ONLINE(); };
        boxen->Antwort(TASTE_JA, "uncontrolled");  // the warning before direct actuation
        for (const auto& s : f.fahren) boxen->Aktion(s, bereit);
        boxen->Aktion(
            [&]() {
                SetClockSpeed(4);  // nothing that must come is waited for from here on
                if (f.stumm)
                    sim->SetFaults({Fehler("silent:onward")});
                else
                    sim->Vanish();
                for (const auto& s : f.danach) s();
            },
            bereit);
        // Only a window that stayed open OFF-Line gets here: it fails, and the program's end lets
        // its loop go.
        boxen->Aktion(
            [&]() {
                ADD_FAILURE() << "the window waits for the user OFF-Line; Datei > Beenden dimmed: "
                              << gedimmt(MENU_MENU1_PUNKT10);
                vBefehlFensterBeenden();
            },
            [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && !GET_ONLINE(); });
        FindMenuCallback(f.menue)(GetPanelMenuBar(iHauptPanel), 0, nullptr, iHauptPanel);
        EXPECT_EQ(boxen->OffeneAktionen(), 1);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(f.panel(), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_EQ(boxen->Anzahl(f.meldung), 1);
        EXPECT_EQ(boxen->Anzahl("could not be switched off"), 1);
        // Datei > On Line gehen and Beenden as OFF-Line shows them.
        EXPECT_EQ(gedimmt(MENU_MENU1_PUNKT7), 0);
        EXPECT_EQ(gedimmt(MENU_MENU1_PUNKT10), 0);
        boxen->Leeren();
        DiscardPanel(iHauptPanel);
        iHauptPanel = 0;
        vToolbarVergessen();
        vStatuszeileVergessen();
        pfPanelCallback = nullptr;
        vSetMenueAktualisieren(nullptr);
        SET_STEUERBYTE(1, 0);
    }
    SET_SOLLWERTVORGABE(0);
}

// What a command window had the card do and could not switch off is listed for the end's verdict
// (link/card_left_on.h). The card falls silent while the window drives it; the window learns it
// from the program's end, which runs its closing step (whose notice the end may not even show) or
// closes the dialogs (the close-all request), or from the user's next action, which the card does
// not take. The list names the window and, for
// the direct actuation, the solenoids it may drive. A card that answers is switched off by the end
// and nothing is listed.
// One ctest entry a row of the table below (each row opens a card and a window of its own).
class WasDieKarteNochTut : public CommandWindows {
  protected:
    void Zeile(std::string_view name);
};

void WasDieKarteNochTut::Zeile(std::string_view name) {
    using Schritte = std::vector<std::function<void()>>;
    const auto setzen = [](int (*panel)(), int control, int wert) {
        return [=]() { EXPECT_EQ(ScriptSetValue(panel(), control, wert), 0) << control; };
    };
    const auto vorgabe = [](int nr, int wert) {
        return [=]() {
            int p = 0, c = 0;
            ASSERT_EQ(iSollwertKontrolle(nr, &p, &c), 1) << nr;
            EXPECT_EQ(wert < 0 ? ScriptCommit(p, c) : ScriptSetValue(p, c, wert), 0) << nr;
        };
    };
    struct Fall {
        const char* name;
        int (*fenster)();
        int (*panel)();
        int cardType;
        devsim::Family family;
        Schritte fahren;      // ON-Line: the user has the window drive the card
        bool stumm;           // the card falls silent; else it answers
        Schritte danach;      // empty: the program's end closes the window; else the user acts again
        const char* eintrag;  // listed; null: nothing listed
    };
    const Fall faelle[] = {
        {"direct actuation at 30 % on solenoid A, the end",
         iVentilBetaetigung,
         iVentilBetPanel,
         0,
         devsim::Family::Qmr,
         {setzen(iVentilBetPanel, P_VENTBET_STROM, 30), setzen(iVentilBetPanel, P_VENTBET_START, 1)},
         true,
         {},
         "solenoid A of Ventil Betätigung"},
        {"direct actuation entered, stopped, the end",
         iVentilBetaetigung,
         iVentilBetPanel,
         0,
         devsim::Family::Qmr,
         {setzen(iVentilBetPanel, P_VENTBET_STROM, 30)},
         true,
         {},
         "the direct actuation of Ventil Betätigung"},
        {"direct actuation, the change to solenoid B not taken",
         iVentilBetaetigung,
         iVentilBetPanel,
         0,
         devsim::Family::Qmr,
         {setzen(iVentilBetPanel, P_VENTBET_START, 1)},
         true,
         {setzen(iVentilBetPanel, P_VENTBET_MAGNET_AB, 1)},
         "solenoids A and B of Ventil Betätigung"},
        {"manual operation forward, the end",
         iHandbetrieb,
         iHandBetrPanel,
         2,
         devsim::Family::Vl6,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_SLOW, 1)},
         true,
         {},
         "the creep travel forward of Handbetrieb (the axis may still move)"},
        {"manual operation fast forward, the end",
         iHandbetrieb,
         iHandBetrPanel,
         2,
         devsim::Family::Vl6,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_FAST, 1)},
         true,
         {},
         "the fast travel forward of Handbetrieb (the axis may still move)"},
        {"manual operation standing, the end",
         iHandbetrieb,
         iHandBetrPanel,
         2,
         devsim::Family::Vl6,
         {},
         true,
         {},
         "the manual mode of Handbetrieb"},
        {"manual operation, a button the card does not take",
         iHandbetrieb,
         iHandBetrPanel,
         2,
         devsim::Family::Vl6,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_SLOW, 1)},
         true,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_SLOW, 0)},
         "the creep travel forward of Handbetrieb (the axis may still move)"},
        {"setpoint preset on, the end",
         iSollwertVorgabe,
         iSollwertPanel,
         2,
         devsim::Family::Vl6,
         {vorgabe(504, 1)},
         true,
         {},
         "the set-point preset of Sollwertvorgabe"},
        {"setpoint preset on, a step the card does not take",
         iSollwertVorgabe,
         iSollwertPanel,
         2,
         devsim::Family::Vl6,
         {vorgabe(504, 1)},
         true,
         {vorgabe(509, -1)},
         "the set-point preset of Sollwertvorgabe"},
        {"setpoint preset on, the close-all request",
         iSollwertVorgabe,
         iSollwertPanel,
         2,
         devsim::Family::Vl6,
         {vorgabe(504, 1)},
         true,
         {[]() { SET_DIALOGE_SCHLIESSEN(1); }},
         "the set-point preset of Sollwertvorgabe"},
        {"direct actuation, the card answers the end",
         iVentilBetaetigung,
         iVentilBetPanel,
         0,
         devsim::Family::Qmr,
         {setzen(iVentilBetPanel, P_VENTBET_START, 1)},
         false,
         {},
         nullptr},
        {"manual operation, the card answers the end",
         iHandbetrieb,
         iHandBetrPanel,
         2,
         devsim::Family::Vl6,
         {setzen(iHandBetrPanel, P_HANDBETR_VOR_FAST, 1)},
         false,
         {},
         nullptr},
        {"setpoint preset, the card answers the end",
         iSollwertVorgabe,
         iSollwertPanel,
         2,
         devsim::Family::Vl6,
         {vorgabe(504, 1)},
         false,
         {},
         nullptr},
    };
    bool gefunden = false;
    for (const auto& f : faelle) {
        if (name != f.name) continue;
        gefunden = true;
        SCOPED_TRACE(f.name);
        Geraet(f.cardType, f.family);
        // Two solenoids: the solenoid change can be used.
        if (f.fenster == iVentilBetaetigung) SET_GERAETEKENNUNG("011101014A02100H");
        SET_SOLLWERTVORGABE(1);
        SET_DATEN_GEAENDERT(0);
        NochAktiv().Vergessen();
        boxen->Antwort(TASTE_JA, "uncontrolled");  // the warning before direct actuation
        const auto bereit = [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && GET_ONLINE(); };
        for (const auto& s : f.fahren) boxen->Aktion(s, bereit);
        boxen->Aktion(
            [&]() {
                if (f.stumm) sim->SetFaults({Fehler("silent:onward")});
                if (f.danach.empty()) {
                    // The program's end: run outside this step, whose loop would not answer the
                    // boxes of the closing step.
                    ScriptQueueAction([]() { vBefehlFensterBeenden(); });
                } else {
                    for (const auto& s : f.danach) s();
                }
            },
            bereit);
        // Only a window that stayed open OFF-Line gets here (not the end's closing step, which runs
        // while the window waits): it fails, and the end lets it go.
        boxen->Aktion(
            []() {
                ADD_FAILURE() << "the window waits for the user OFF-Line";
                vBefehlFensterBeenden();
            },
            [p = f.panel]() {
                return p() > 0 && iBefehlFensterWartet() && !GET_ONLINE() && !iBefehlFensterBeendet();
            });
        AusMenue(f.fenster);
        EXPECT_EQ(boxen->OffeneAktionen(), 1);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(f.panel(), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        const std::vector<std::string> liste = NochAktiv().Liste();
        if (f.eintrag) {
            EXPECT_EQ(GET_ONLINE(), 0);
            EXPECT_EQ(std::count(liste.begin(), liste.end(), f.eintrag), 1)
                << ::testing::PrintToString(liste);
            EXPECT_NE(NochAktiv().Zeilen().find(f.eintrag), std::string::npos) << NochAktiv().Zeilen();
            EXPECT_EQ(boxen->Anzahl("could not be switched off"), 1);
            // A travel that may still run is said as a motion, in the box as in the list.
            const bool fahrt = std::string_view(f.eintrag).find("travel") != std::string_view::npos;
            EXPECT_EQ(boxen->Anzahl("could not be switched off!\nThe axis may still be moving."),
                      fahrt ? 1 : 0);
        } else {
            EXPECT_EQ(GET_ONLINE(), 1);
            EXPECT_TRUE(liste.empty()) << ::testing::PrintToString(liste);
            EXPECT_EQ(boxen->Anzahl("could not"), 0);
        }
        boxen->Leeren();
        NochAktiv().Vergessen();
        SET_ONLINE(1);
    }
    EXPECT_TRUE(gefunden) << "no row " << name;
    SET_SOLLWERTVORGABE(0);
}

TEST_P(WasDieKarteNochTut, DirectActuationOnSolenoidAAtTheEnd) {
    Zeile("direct actuation at 30 % on solenoid A, the end");
}
TEST_P(WasDieKarteNochTut, DirectActuationEnteredAndStoppedAtTheEnd) {
    Zeile("direct actuation entered, stopped, the end");
}
TEST_P(WasDieKarteNochTut, DirectActuationChangeToSolenoidBNotTaken) {
    Zeile("direct actuation, the change to solenoid B not taken");
}
TEST_P(WasDieKarteNochTut, ManualOperationForwardAtTheEnd) {
    Zeile("manual operation forward, the end");
}
TEST_P(WasDieKarteNochTut, ManualOperationFastForwardAtTheEnd) {
    Zeile("manual operation fast forward, the end");
}
TEST_P(WasDieKarteNochTut, ManualOperationStandingAtTheEnd) {
    Zeile("manual operation standing, the end");
}
TEST_P(WasDieKarteNochTut, ManualOperationButtonNotTaken) {
    Zeile("manual operation, a button the card does not take");
}
TEST_P(WasDieKarteNochTut, SetpointPresetOnAtTheEnd) {
    Zeile("setpoint preset on, the end");
}
TEST_P(WasDieKarteNochTut, SetpointPresetStepNotTaken) {
    Zeile("setpoint preset on, a step the card does not take");
}
TEST_P(WasDieKarteNochTut, SetpointPresetCloseAllRequest) {
    Zeile("setpoint preset on, the close-all request");
}
TEST_P(WasDieKarteNochTut, DirectActuationCardAnswersTheEnd) {
    Zeile("direct actuation, the card answers the end");
}
TEST_P(WasDieKarteNochTut, ManualOperationCardAnswersTheEnd) {
    Zeile("manual operation, the card answers the end");
}
TEST_P(WasDieKarteNochTut, SetpointPresetCardAnswersTheEnd) {
    Zeile("setpoint preset, the card answers the end");
}
INSTANTIATE_TEST_SUITE_P(Rs232, WasDieKarteNochTut, ::testing::Values(Weg::Rs232), WegName);

INSTANTIATE_TEST_SUITE_P(Rs232, CommandWindows, ::testing::Values(Weg::Rs232), WegName);

// The command windows over the USB bridge.
class CommandWindowsBridge : public CommandWindows {};
INSTANTIATE_TEST_SUITE_P(Usb, CommandWindowsBridge, ::testing::Values(Weg::Usb), WegName);

// The bridge unplugged while the setpoint preset drives the card (the bridge's removal noticed as
// the program does), the user acting on the window again or a recording beside it meeting the
// loss: the line that is gone is said once, in the link's words for a broken connection, as for
// every window; no box says that the port cannot be opened or is in use, and no repeat question.
// That one notice says first that the preset may still be on, and the window closes.
TEST_P(CommandWindowsBridge, ABridgeGoneIsSaidOnceWithTheRightWords) {
    using Schritte = std::vector<std::function<void()>>;
    const auto vorgabe = [](int nr, int wert) {
        return [=]() {
            int p = 0, c = 0;
            ASSERT_EQ(iSollwertKontrolle(nr, &p, &c), 1) << nr;
            EXPECT_EQ(wert < 0 ? ScriptCommit(p, c) : ScriptSetValue(p, c, wert), 0) << nr;
        };
    };
    struct Fall {
        const char* name;
        int (*fenster)();
        int (*panel)();
        Schritte fahren;
        Schritte danach;
        const char* meldung;  // the window's own notice
        bool aufzeichnung;    // a recording runs beside the window
    };
    const Fall faelle[] = {
        {"setpoint preset, a step",
         iSollwertVorgabe,
         iSollwertPanel,
         {vorgabe(504, 1)},
         {vorgabe(509, -1)},
         "The command simulation could not be switched off!",
         false},
        {"setpoint preset beside a recording, a step",
         iSollwertVorgabe,
         iSollwertPanel,
         {vorgabe(504, 1)},
         {vorgabe(509, -1)},
         "The command simulation could not be switched off!",
         true},
        {"setpoint preset beside a recording",
         iSollwertVorgabe,
         iSollwertPanel,
         {vorgabe(504, 1)},
         {},
         "The command simulation could not be switched off!",
         true},
        {"setpoint preset, switched off",
         iSollwertVorgabe,
         iSollwertPanel,
         {vorgabe(504, 1)},
         {vorgabe(504, 0)},
         "The command simulation could not be switched off!",
         false},
    };
    char abbruch[ALLG_FEHLERTEXT_GROESSE] = {};
    ASSERT_EQ(ALLG_FEHLERTEXT_SPRACHE(abbruch, sizeof abbruch, 1, 0, 1), 1);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geraet(2, devsim::Family::Vl6);
        SET_SOLLWERTVORGABE(1);
        SET_DATEN_GEAENDERT(0);
        SET_STEUERBYTE(1, 3);                // Local Control and the enable held
        ASSERT_EQ(SER_SCHNITTSTELLE(5), 0);  // the bridge's removal is noticed, as the program does
        const auto bereit = [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && GET_ONLINE(); };
        for (const auto& s : f.fahren) boxen->Aktion(s, bereit);
        if (f.aufzeichnung) {
            RekorderEinrichten(*sim, 200, 2, 0.05);
            WennBereit(*boxen, bereit, []() { EXPECT_EQ(iRunSigAufz(0), 0); });
            WennBereit(
                *boxen,
                [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 2; },
                []() { EXPECT_EQ(ScriptCommit(iSigAufzPanel(), SIGAUFZ_START_TASTE), 0); });
            WennBereit(
                *boxen,
                [p = f.panel]() {
                    return p() > 0 && iBefehlFensterWartet() && iAnalyseFensterOffen() == 2 &&
                           bAufzStromAktiv && iSigAufzAnzahl >= 2;
                },
                []() {});
        }
        boxen->Aktion(
            [&]() {
                sim->Vanish();
                for (const auto& s : f.danach) s();
            },
            bereit);
        boxen->Aktion(
            []() {
                ADD_FAILURE() << "the window waits for the user OFF-Line";
                vBefehlFensterBeenden();
            },
            [p = f.panel]() { return p() > 0 && iBefehlFensterWartet() && !GET_ONLINE(); });
        AusMenue(f.fenster);
        EXPECT_EQ(boxen->OffeneAktionen(), 1);
        boxen->AktionenVerwerfen();
        EXPECT_EQ(GET_ONLINE(), 0);
        EXPECT_EQ(f.panel(), 0);
        std::vector<std::string> texte;
        for (const auto& m : boxen->Meldungen()) texte.push_back(m.text);
        EXPECT_EQ(boxen->Anzahl(abbruch), 1) << ::testing::PrintToString(texte);
        EXPECT_EQ(boxen->Anzahl("cannot be opened"), 0) << ::testing::PrintToString(texte);
        EXPECT_EQ(boxen->Anzahl("in use"), 0) << ::testing::PrintToString(texte);
        EXPECT_EQ(boxen->Anzahl(pTextAllg(25, 1)), 0) << "no repeat question for a line that is gone";
        EXPECT_EQ(texte.size(), 1u) << ::testing::PrintToString(texte);
        EXPECT_TRUE(!texte.empty() && texte[0].rfind(f.meldung, 0) == 0) << ::testing::PrintToString(texte);
        boxen->Leeren();
        NochAktiv().Vergessen();
        SET_STEUERBYTE(1, 0);
        SET_ONLINE(1);
        vSigAufzZuruecksetzen();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
    }
    SET_SOLLWERTVORGABE(0);
}

}  // namespace

namespace {

// Two clicks of the user while the direct actuation window waits for the card (its Start written,
// the card late with the answer): Close, which asks before the window closes, and the solenoid
// switch. The answer No keeps the window open; the switch's click was given before that question
// came, and acts on nothing: the switch still shows solenoid A, and the next start drives solenoid
// A, as the user sees it.
TEST_P(CommandWindows, AClickGivenBeforeCloseAskedActsOnNothingAfterTheAnswer) {
    Geraet(0, devsim::Family::Qmr);
    size_t ab = 0;
    bool geklickt = false;
    int magnetGefragt = -1;  // the switch when the question came
    // The user's two clicks, in the wait for the card's late answer to the Start.
    QTimer klicken;
    klicken.setInterval(1);
    QObject::connect(&klicken, &QTimer::timeout, &klicken, [&]() {
        const bool wartet = gui::HoldUserInput(true);
        gui::HoldUserInput(wartet);
        const int panel = iVentilBetPanel();
        if (!wartet || panel <= 0 || ToggleWert(panel, P_VENTBET_START) != 1) return;
        ScriptRealClick(panel, P_VENTBET_ABBR_TASTE);
        ScriptRealClick(panel, P_VENTBET_MAGNET_AB);
        geklickt = true;
        klicken.stop();
    });
    boxen->Antwort(TASTE_JA, "uncontrolled");
    Ventil([&]() {
        ab = sim->Trace().size();
        sim->SetFaults({Fehler("late=400:code=B0,once")});
        klicken.start();
        boxen->Antwort(TASTE_NEIN, "uncontrolled",
                       [&]() { magnetGefragt = ToggleWert(iVentilBetPanel(), P_VENTBET_MAGNET_AB); });
        EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0);
    });
    // Once Close's question was answered No.
    boxen->Aktion(
        [&]() {
            EXPECT_TRUE(geklickt) << "the Start's write gave the user no wait to click in";
            EXPECT_EQ(ToggleWert(iVentilBetPanel(), P_VENTBET_MAGNET_AB), 0);
            EXPECT_EQ(ToggleWert(iVentilBetPanel(), P_VENTBET_START), 0);
            EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0);
        },
        [this]() { return VentilOffen() && boxen->Anzahl("uncontrolled") == 2; });
    Ventil([&]() {
        boxen->Antwort(TASTE_JA, "uncontrolled");
        EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
    });
    AusMenue(iVentilBetaetigung);
    klicken.stop();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(magnetGefragt, 0) << "the switch moved before the question";
    // Start on A (late), Close's Stop, the question; the second Start on A, then the Close.
    EXPECT_EQ(Geschrieben(0xB0, ab),
              (std::vector<std::string>{"21=1", "21=0", "21=1", "21=0", "20=1", "21=0", "22=0"}));
    EXPECT_EQ(boxen->Anzahl("uncontrolled"), 3);
    EXPECT_EQ(iFensterAnzahl(), 0);
}

}  // namespace
