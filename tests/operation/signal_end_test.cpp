// SIGTERM while a window of the program runs its own loop inside the main loop, the card held (TERV
// Bedienung and Freigabe): the window closes as its close box does (the motion stopped first), the
// card is given back, the main loop ends with 0, and from the signal on the user's input acts no
// more and nothing but the stop and the release reaches the card.
#include <signal.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/frame_hooks.h"
#include "app/online.h"
#include "dialogs/parameter_menu.h"
#include "link/card_left_on.h"
#include "operation/command_panels.h"
#include "operation/command_windows.h"
#include "operation/setpoint_preset.h"
#include "platform/util/files.h"
#include "profile_window_fixture.h"
#include "ui/modeless.h"

namespace {

class SignalEnde : public ProfilFensterTest {
  protected:
    void SetUp() override {
        ProfilFensterTest::SetUp();
        iSetParamWert(61, 0, nullptr, 1, 0.0);  // English
        // The end writes the configuration: into a folder of the test's own.
        ordner_ = std::filesystem::temp_directory_path() / ("terv-signal-end-" + std::to_string(::getpid()));
        std::filesystem::create_directories(ordner_);
        SetProgramDirectory(ordner_.string());
        // The end stops the command windows' motion first, as start-up sets it.
        pfBefehlFensterBeenden = vBefehlFensterBeenden;
        pfBefehlFensterAnhalten = vBefehlFensterAnhalten;
    }
    void TearDown() override {
        pfBefehlFensterBeenden = nullptr;
        pfBefehlFensterAnhalten = nullptr;
        InstallQuitRequestCallback(nullptr);
        ResumeTimerCallbacks();  // the end suspends them for good
        SetProgramDirectory("");
        std::filesystem::remove_all(ordner_);
        ProfilFensterTest::TearDown();
    }

    // The card held as the Befehle toggles take it: Local Control, then the enable.
    void Halten() {
        SET_STEUERBYTE(1, 0);
        vLocalControlUmschalten();
        vFreigabeUmschalten();
        ASSERT_EQ(GET_STEUERBYTE(1) & 3, 3);
    }
    // The exchanges since the mark without the brackets and polls.
    std::vector<std::string> Seit(std::size_t marke) {
        std::vector<std::string> s;
        const auto alle = sim->Steps();
        for (std::size_t i = marke; i < alle.size(); ++i) {
            const std::string& t = alle[i];
            if (t != "cmd A2" && t != "cmd A3" && t != "cmd A0" && t != "cmd A8" && t.rfind("status", 0) != 0)
                s.push_back(t);
        }
        return s;
    }
    static std::string Liste(const std::vector<std::string>& s) {
        std::string t;
        for (const auto& x : s) t += x + "\n";
        return t;
    }
    // SIGTERM, then the loops' passes until the program has taken it (it is seen in the event
    // loop, as the window system's input is).
    void Signal() {
        marke_ = sim->Steps().size();
        ::kill(::getpid(), SIGTERM);
        const double ende = Timer() + 10.0;
        while (!UserInterfaceEnding() && Timer() < ende) {
            QEventLoop runde;
            QTimer::singleShot(5, &runde, &QEventLoop::quit);
            runde.exec();
        }
        ASSERT_EQ(UserInterfaceEnding(), 1);
    }

    std::filesystem::path ordner_;
    std::size_t marke_ = 0;
};

bool VentilOffen() {
    return iVentilBetPanel() > 0 && iBefehlFensterWartet();
}

// Each case: the card, the window opened from the main loop, what the user did before the signal
// and tries after it, and what the card takes from the signal on before the release.
TEST_P(SignalEnde, ClosesTheWindowGivesTheCardBackAndEnds) {
    const std::vector<std::string> freigabe = {"cmd AA 01 00", "cmd AA 00 00"};
    struct Fall {
        const char* name;
        std::function<void()> karte;
        std::function<void()> oeffnen;
        std::function<void()> schritte;  // queues the user's steps, the signal among them
        std::vector<std::string> stopp;  // what reaches the card after the signal, before the release
    };
    const Fall faelle[] = {
        {"the warning before Ventil Betaetigung, then Yes",
         [this] {
             Karte(0, devsim::Family::Qmr);
             SET_STATUS_VERFUEGBAR(1);
         },
         [] { iVentilBetaetigung(); },
         [this] { boxen->Antwort(TASTE_JA, "uncontrolled", [this] { Signal(); }); },
         {}},
        {"Parameter Rampen, then 2 typed",
         [this] { Karte(2, devsim::Family::Vl6); },
         [] { vParameterRampe(); },
         [this] {
             boxen->Aktion(
                 [this] {
                     Signal();
                     const ParamEintrag& e = ParFenster.pEintraege[0];
                     ScriptSetValue(e.iPanel, e.iCtrl, "2");
                 },
                 ParFensterTest::Bereit);
         },
         {}},
        {"the profile generator, then Start",
         [this] { ProfilKarte(); },
         [] { iProfilgenerator(nullptr); },
         [this] {
             Tun([this] {
                 Signal();
                 ScriptCommit(iProfilPanel, pgen::START);
             });
         },
         // Cancel's way out: the window's state, the travel ended, the profiles' changes discarded.
         {"write CF 23-23", "write CF 2A-2A", "write CF 2A-2A", "cmd A5"}},
        {"Ventil Betaetigung driving at 30 %",
         [this] {
             Karte(0, devsim::Family::Qmr);
             SET_STATUS_VERFUEGBAR(1);
         },
         [] { iVentilBetaetigung(); },
         [this] {
             boxen->Antwort(TASTE_JA, "uncontrolled");
             boxen->Aktion([] { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 30), 0); },
                           VentilOffen);
             boxen->Aktion([] { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); },
                           VentilOffen);
             boxen->Aktion(
                 [this] {
                     ASSERT_EQ(sim->Value(0xB0, 0x21), "300");
                     Signal();
                 },
                 VentilOffen);
         },
         // Stop (the solenoid value 0), then the direct actuation left, without Schliessen's question.
         {"write B0 21-21", "write B0 20-22"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        f.karte();
        for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
        Halten();
        const std::size_t anfang = sim->Steps().size();
        marke_ = 0;
        ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
        ScriptQueueAction(f.oeffnen);
        f.schritte();
        EXPECT_EQ(RunUserInterface(), 0);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
        ASSERT_GT(marke_, 0u) << "no signal";
        std::vector<std::string> soll = f.stopp;
        soll.insert(soll.end(), freigabe.begin(), freigabe.end());
        EXPECT_EQ(Seit(marke_), soll) << Liste(Seit(anfang));
        EXPECT_EQ(GET_STEUERBYTE(1), 0);
        EXPECT_EQ(iFensterAnzahl(), 0);
        EXPECT_TRUE(gui::PopupStack().empty());
        EXPECT_EQ(iVentilBetPanel(), 0);
        EXPECT_EQ(iProfilPanel, 0);
        EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
        ResumeTimerCallbacks();
        boxen->Leeren();
    }
}

// The quit question that the main window's close box asks while Ventil Betaetigung drives (the
// solenoid stopped before it), the card falling silent as Yes is pressed: the end is as prompt as
// Datei > Beenden's with a silent card, at most one box of the failed exchange after the question,
// and the main loop ends.
TEST_P(SignalEnde, QuitWhileTheValveDrivesEndsPromptlyWithASilentCard) {
    Karte(0, devsim::Family::Qmr);
    SET_STATUS_VERFUEGBAR(1);
    for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
    Halten();
    VerbindungsfehlerErlaubt();
    ScriptQueueAction([] { iVentilBetaetigung(); });
    boxen->Antwort(TASTE_JA, "uncontrolled");
    boxen->Aktion([] { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 30), 0); }, VentilOffen);
    boxen->Aktion([] { EXPECT_EQ(ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1), 0); }, VentilOffen);
    std::size_t vorher = 0;
    boxen->Aktion(
        [&] {
            ASSERT_EQ(sim->Value(0xB0, 0x21), "300");
            vorher = boxen->Meldungen().size();
            PROGRAMM_BEENDEN();  // what the main window's close box runs
        },
        VentilOffen);
    double ja = 0.0;
    boxen->Antwort(TASTE_JA, "quit", [&] {
        EXPECT_EQ(sim->Value(0xB0, 0x21), "0") << "the solenoid driven under the quit question";
        SetClockSpeed(4);  // the card is silent from here on: its waits are for what does not come
        sim->SetFaults({Fehler("silent:onward")});
        ja = Timer();
    });
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(iBeendenBestaetigt(), 1);
    const auto m = boxen->Meldungen();
    ASSERT_GT(m.size(), vorher);
    std::string nachher;
    for (std::size_t i = vorher + 1; i < m.size(); ++i) nachher += m[i].text + "\n";
    EXPECT_LE(m.size() - vorher - 1, 1u) << nachher;
    EXPECT_EQ(iVentilBetPanel(), 0);
    EXPECT_GT(ja, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Rs232, SignalEnde, ::testing::Values(Weg::Rs232), WegName);

// SIGTERM in a command window that drives the card, the card held and fallen silent (its line
// stays), the window opened from the main loop: the silent card holds the end up by one step of an
// exchange, its first byte and the copies of it. That step is the window's stop when the signal
// comes while the window waits for the user, or the window's own write when it comes in the middle
// of that write. The card is asked nothing after it (no stop after a write that heard nothing, no
// link reset, no release), every window closes, the main loop ends, and the verdict names the
// window's motion, the enable and Local Control as possibly still active. Over either interface.
class SignalEndeStumm : public SignalEnde {
  protected:
    // The bytes that the card received from trace line `ab` on, in their order.
    std::vector<std::string> EmpfangenSeit(std::size_t ab) {
        std::vector<std::string> bytes;
        const auto t = sim->Trace();
        for (std::size_t i = ab; i < t.size(); ++i)
            if (const auto rx = t[i].rfind("rx "); rx != std::string::npos)
                bytes.push_back(t[i].substr(rx + 3));
        return bytes;
    }
};

// The control of parameter `nr` of the open setpoint preset window, set to `wert`.
bool VorgabeSetzen(int nr, double wert) {
    int p = 0, c = 0;
    return iSollwertKontrolle(nr, &p, &c) && ScriptSetValue(p, c, wert) == 0;
}

TEST_P(SignalEndeStumm, ASilentCardHoldsTheEndUpByOneStepInEveryCommandWindow) {
    struct Fenster {
        const char* name;
        void (*oeffnen)();
        int (*panel)();
        const char* warnung;                    // the warning at the opening, answered Yes (or none)
        std::vector<bool (*)()> fahren;         // the user's steps until the card drives
        bool (*faehrt)(devsim::DevSim& karte);  // the card drives
        bool (*schreiben)();                    // the user's step that writes as the card is silent
        const char* was;                        // how the verdict names the motion
    };
    const Fenster fenster[] = {
        {"Handbetrieb travelling",
         [] { iHandbetrieb(); },
         iHandBetrPanel,
         nullptr,
         {[] { return ScriptSetValue(iHandBetrPanel(), P_HANDBETR_VOR_FAST, 1) == 0; }},
         [](devsim::DevSim& karte) { return karte.Value(0xBD, 0x20) == "7"; },
         [] { return ScriptSetValue(iHandBetrPanel(), P_HANDBETR_RUECK_SLOW, 1) == 0; },
         "of Handbetrieb (the axis may still move)"},
        {"Ventil Betaetigung driving solenoid A",
         [] { iVentilBetaetigung(); },
         iVentilBetPanel,
         "uncontrolled",
         {[] { return ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 30) == 0; },
          [] { return ScriptSetValue(iVentilBetPanel(), P_VENTBET_START, 1) == 0; }},
         [](devsim::DevSim& karte) { return karte.Value(0xB0, 0x21) != "0"; },
         [] { return ScriptSetValue(iVentilBetPanel(), P_VENTBET_STROM, 50) == 0; },
         "solenoid A of Ventil Betätigung"},
        {"Sollwertvorgabe with the preset on",
         [] { iSollwertVorgabe(); },
         iSollwertPanel,
         nullptr,
         {[] { return VorgabeSetzen(504, 1); }},
         [](devsim::DevSim& karte) {
             int gruppe = 0;
             const int position = iGetParamSchreibBefehl(&gruppe, 504, 0);
             return karte.Value(gruppe, position) == "1";
         },
         [] {
             const ParamEintrag* e = pSollwertEintrag(505);
             return e && VorgabeSetzen(505, e->dMin + (e->dMax - e->dMin) / 4);
         },
         "the set-point preset of Sollwertvorgabe"},
    };
    for (const auto& f : fenster) {
        for (const bool imSchreiben : {false, true}) {
            SCOPED_TRACE(std::string(f.name) +
                         (imSchreiben ? ", the signal during a write" : ", the signal while it waits"));
            SetClockSpeed(1);  // the card answers on the real clock until it falls silent
            Karte(2, devsim::Family::Vl6);
            SET_STATUS_VERFUEGBAR(1);
            SET_SOLLWERTVORGABE(1);
            for (int nr : {501, 502, 503}) iSetParamWert(nr, 0, nullptr, nr == 501 ? 1 : 0, 0.0);
            Halten();
            NochAktiv().Vergessen();
            VerbindungsfehlerErlaubt();
            OfflineErlaubt();
            const auto wartet = [p = f.panel] { return p() > 0 && iBefehlFensterWartet(); };
            if (f.warnung) boxen->Antwort(TASTE_JA, f.warnung);
            for (auto schritt : f.fahren) boxen->Aktion([schritt] { EXPECT_TRUE(schritt()); }, wartet);
            std::size_t marke = 0;
            std::thread signal;
            boxen->Aktion(
                [&] {
                    EXPECT_TRUE(f.faehrt(*sim));
                    SetClockSpeed(4);  // nothing that must come is waited for from here on
                    marke = sim->Trace().size();
                    sim->SetFaults({Fehler("silent:onward")});
                    if (!imSchreiben) {
                        ::kill(::getpid(), SIGTERM);
                        return;
                    }
                    // The signal once the card has the write's first byte: the window waits for its echo.
                    signal = std::thread([this, marke] {
                        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                        while (EmpfangenSeit(marke).empty() && std::chrono::steady_clock::now() < frist)
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        ::kill(::getpid(), SIGTERM);
                    });
                    EXPECT_TRUE(f.schreiben());
                },
                wartet);
            ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
            ScriptQueueAction(f.oeffnen);
            EXPECT_EQ(RunUserInterface(), 0);
            if (signal.joinable()) signal.join();
            EXPECT_EQ(boxen->OffeneAktionen(), 0);
            ASSERT_GT(marke, 0u) << "no signal";
            // One step: its first byte, sent once and copied at most twice, and nothing after it.
            const auto empfangen = EmpfangenSeit(marke);
            std::string liste;
            for (const auto& b : empfangen) liste += b + " ";
            ASSERT_FALSE(empfangen.empty());
            EXPECT_LE(empfangen.size(), 3u) << liste;
            EXPECT_EQ(std::count(empfangen.begin(), empfangen.end(), empfangen[0]),
                      static_cast<std::ptrdiff_t>(empfangen.size()))
                << "more than the one step's byte: " << liste;
            EXPECT_EQ(f.panel(), 0);
            EXPECT_EQ(iFensterAnzahl(), 0);
            EXPECT_TRUE(gui::PopupStack().empty());
            testing::internal::CaptureStderr();
            const int code = iEndeUrteil();
            const std::string gesagt = testing::internal::GetCapturedStderr();
            EXPECT_EQ(code, EXIT_KARTE_OFFEN);
            EXPECT_NE(gesagt.find(f.was), std::string::npos) << gesagt;
            EXPECT_NE(gesagt.find("the enable, Local Control may still be active"), std::string::npos)
                << gesagt;
            EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
            ResumeTimerCallbacks();
            boxen->Leeren();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, SignalEndeStumm, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

}  // namespace
