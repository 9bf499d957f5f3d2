// The command windows driven by the scripted user against the simulated card: the direct solenoid
// actuation window (its question, the B0h writes of the slide, switches and buttons, a Close that
// the card does not take), the manual operation window (the words of its buttons), the Local
// Control and enable toggles, and both windows beside the live data window, whose cyclic read each
// action leaves and re-enters.
#include <cstring>
#include <string>
#include <vector>

#include "link/commands.h"
#include "live_fixture.h"
#include "menu/menu_callbacks.h"
#include "operation/command_panels.h"
#include "operation/command_windows.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

class CommandWindows : public AnalyseTest {
  protected:
    void TearDown() override {
        if (!AnaDatenFenster.bGeschlossen) vAnalyseFensterSchliessen();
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
    iVentilBetaetigung();
    EXPECT_EQ(boxen->Anzahl("uncontrolled"), 1);
    EXPECT_TRUE(Geschrieben(0xB0, ab).empty());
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
        iVentilBetaetigung();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        const auto alle = Geschrieben(0xB0, ab);
        const auto schluss = Geschrieben(0xB0, vorClose);
        ASSERT_GE(alle.size(), 2u + schluss.size());
        EXPECT_EQ(std::vector<std::string>(alle.begin(), alle.begin() + 2),
                  (std::vector<std::string>{"20=0", "21=0"}));  // direct actuation entered
        EXPECT_EQ(std::vector<std::string>(alle.begin() + 2, alle.end() - schluss.size()), f.writes);
        EXPECT_EQ(schluss, (std::vector<std::string>{"20=1", "21=0", "22=0"}));
        EXPECT_EQ(sim->Value(0xB0, 0x20), "1");
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_EQ(boxen->Anzahl("could not"), 0);
        boxen->Leeren();
    }
}

TEST_P(CommandWindows, DirectActuationCloseNoStaysOpenAndALostCardIsReported) {
    SetClockSpeed(20);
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
    iVentilBetaetigung();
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
        Ventil([&]() {
            GetCtrlAttribute(iVentilBetPanel(), P_VENTBET_MAGNET_AB, ATTR_DIMMED, &gedimmt);
            boxen->Antwort(TASTE_JA, "uncontrolled");
            EXPECT_EQ(ScriptCommit(iVentilBetPanel(), P_VENTBET_ABBR_TASTE), 0);
        });
        iVentilBetaetigung();
        EXPECT_EQ(gedimmt, GET_ANZAHL_MAGNETE() >= 2 ? 0 : 1) << kennung;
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
    iHandbetrieb();
    EXPECT_EQ(erstes, "1");  // switched on before any button
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
    EXPECT_EQ(boxen->MitKnoepfen(), 0);  // Close asks nothing
    EXPECT_EQ(iFensterAnzahl(), 0);
}

TEST_P(CommandWindows, ManualOperationReportsAWordZeroTheCardDidNotTake) {
    SetClockSpeed(20);
    Geraet(2, devsim::Family::Vl6);
    Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_SLOW, 1), 0); });
    Hand([this]() {
        sim->SetFaults({Fehler("no-echo")});
        EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0);
    });
    iHandbetrieb();
    EXPECT_EQ(boxen->Anzahl("may still be in manual operation"), 1);
    EXPECT_NE(sim->Value(0xBD, 0x20), "0");  // the card never took word 0
    EXPECT_EQ(iFensterAnzahl(), 0);
}

TEST_P(CommandWindows, TogglesFlipOneBitAndStoreWhatTheCardTook) {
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
    // A write the card does not take leaves the stored byte as the card holds it.
    SetClockSpeed(20);
    sim->SetFaults({Fehler("no-echo")});
    vFreigabeUmschalten();
    EXPECT_EQ(GET_STEUERBYTE(1), 0x02);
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
    iVentilBetaetigung();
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
    iHandbetrieb();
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
        iVentilBetaetigung();
        Hand([]() { EXPECT_EQ(ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1), 0); });
        Hand([s]() {
            BildVon(iHandBetrPanel(), "command_manual_" + s);
            EXPECT_EQ(ScriptCommit(iHandBetrPanel(), P_HANDBETR_ABBR_TASTE), 0);
        });
        iHandbetrieb();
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
    menue(0, 0, nullptr, 0);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(sim->Value(0xBD, 0x20), "0");
}

INSTANTIATE_TEST_SUITE_P(Rs232, CommandWindows, ::testing::Values(Weg::Rs232), WegName);

}  // namespace
