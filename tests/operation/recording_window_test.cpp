// The recording window driven by the scripted user against the simulated card: modal (record,
// pause, continue, a full recording, New, channel switches, closing while recording, failures,
// autoscale) and beside a command window through a stand-in of its loop (the stop and restart
// requests).
#include <signal.h>
#include <unistd.h>

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/command_line.h"
#include "app/online.h"
#include "operation/choice_popup.h"
#include "operation/command_windows.h"

#include "operation/live_requests.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"
#include "platform/util/files.h"
#include "recording_window_fixture.h"
#include "support/native_check.h"
#include "ui/modeless.h"
#include "ui/texts.h"

namespace {

class RecordingWindow : public RecordingWindowTest {};
INSTANTIATE_TEST_SUITE_P(Rs232, RecordingWindow, ::testing::Values(Weg::Rs232), WegName);

TEST_P(RecordingWindow, RecordPauseContinueUntilFullThenNew) {
    Recorder(20, 4, 0.02);
    Tun([this]() {
        // Opening sent the channel mask of the four channels.
        EXPECT_EQ(Kommandos(), std::vector<int>({4}));
        EXPECT_EQ(iAufzPhase, AUFZ_PHASE_GESTOPPT);
        EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 1);
        EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 0);
    });
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iSigAufzAnzahl >= 3; },
         []() {
             EXPECT_EQ(iSigAufzStatus, 2);
             EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 0);
             EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0);  // pause
         });
    Tun([this]() {
        EXPECT_EQ(iAufzPhase, AUFZ_PHASE_PAUSIERT);
        EXPECT_EQ(Kommandos(), std::vector<int>({4, 2, 1}));
        EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0);  // continue
    });
    Tun([this]() { EXPECT_EQ(Kommandos(), std::vector<int>({4, 2, 1, 3})); });
    // The full recording: status 3, Start off and dimmed, every sample drawn.
    Wenn([]() { return iSigAufzStatus == 3 && iSigAufzGezeichnet == 20 && Gedimmt(SIGAUFZ_START_TASTE); },
         []() {
             int start = 1;
             GetCtrlVal(Fenster(), SIGAUFZ_START_TASTE, &start);
             EXPECT_EQ(start, 0);
             for (int spur = 1; spur <= 4; ++spur) EXPECT_EQ(Spur(spur), Puffer(spur - 1, 20)) << spur;
         });
    Klick(SIGAUFZ_AUTOSKAL_TASTE);
    Wenn([]() { return iSigAufzGezeichnet == 20 && iAutoskalSenden == -1; },
         []() { Bild(Fenster(), "recording_window_en"); });
    Klick(SIGAUFZ_NEU_TASTE);
    Tun([]() {
        EXPECT_EQ(iSigAufzStatus, 1);
        EXPECT_EQ(iSigAufzAnzahl, 0);
        EXPECT_TRUE(Spur(1).empty());
        EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 1);
        EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 0);
    });
    Schliessen();
    AusMenue([]() { EXPECT_EQ(iRunSigAufz(0), 0); });
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    EXPECT_EQ(iSigAufzPanel(), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 0);
}

// While the card streams, the "Recording" text blinks: its ground goes orange and back at the
// blink's pace, and stays on the window's ground once the recording pauses.
TEST_P(RecordingWindow, TheRecordingTextBlinksWhileFollowingAndRestsWhenPaused) {
    Recorder(400, 2, 0.02);  // a recording of 8 s: the blink lasts as long
    constexpr int kOrange = 0xFFCC99;
    const auto grund = []() {
        int farbe = -1;
        GetCtrlAttribute(Fenster(), SIGAUFZ_AUFZ, ATTR_TEXT_BGCOLOR, &farbe);
        return farbe;
    };
    const auto fenster = []() {
        int farbe = -1;
        GetPanelAttribute(Fenster(), ATTR_BACKCOLOR, &farbe);
        return farbe;
    };
    Klick(SIGAUFZ_START_TASTE);
    const auto folgend = []() { return iAufzPhase == AUFZ_PHASE_FOLGEND; };
    Wenn([&]() { return folgend() && grund() == kOrange; }, []() {});
    Wenn([&]() { return folgend() && grund() == fenster(); }, []() {});
    Wenn([&]() { return folgend() && grund() == kOrange; },
         []() { EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0); });  // pause
    Wenn([&]() { return iAufzPhase == AUFZ_PHASE_PAUSIERT && grund() == fenster(); }, []() {});
    Wenn([]() { return iSigAufzPanel() != 0; }, [&]() { EXPECT_EQ(grund(), fenster()) << "stays at rest"; });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

TEST_P(RecordingWindow, GermanWindowWithThreeChannels) {
    iSetParamWert(61, 0, nullptr, 0, 0.0);
    Recorder(30, 3, 0.02);
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iSigAufzGezeichnet >= 12; },
         []() { EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_AUTOSKAL_TASTE), 0); });
    Wenn([]() { return iSigAufzGezeichnet >= 12 && iAutoskalSenden == -1; },
         []() {
             // Rows 3 to 5 hidden.
             int sichtbar = 1;
             GetCtrlAttribute(Fenster(), SIGAUFZ_KAN[3], ATTR_VISIBLE, &sichtbar);
             EXPECT_EQ(sichtbar, 0);
             SetCtrlVal(Fenster(), SIGAUFZ_NUMERIC, 0.1);
             iSetCursorPos(Fenster(), 0);
             Bild(Fenster(), "recording_window_de");
             ExpectOnlyWindowsNative("the recording window");
         });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

TEST_P(RecordingWindow, ChannelSwitchHidesItsTraceAndRedrawsAllSamples) {
    Recorder(12, 3, 0.02);
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iSigAufzStatus == 3 && iSigAufzGezeichnet == 12; },
         []() { EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_KAN[1]), 0); });
    Tun([]() {
        EXPECT_EQ(KanalSchalter[1], 0);
        int sichtbar = 1;
        GetTraceAttribute(Fenster(), SIGAUFZ_STRIPCHART, 2, ATTR_TRACE_VISIBLE, &sichtbar);
        EXPECT_EQ(sichtbar, 0);
    });
    // Cleared and drawn again: each sample once.
    Wenn([]() { return iSigAufzGezeichnet == 12; }, []() { EXPECT_EQ(Spur(1), Puffer(0, 12)); });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

// Escape (with the focus on a channel switch) closes as Schliessen does, and so does the close box.
TEST_P(RecordingWindow, CloseWhileRecordingThenReopenGoesOnCollecting) {
    Recorder(30, 2, 0.02);
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iSigAufzAnzahl >= 2; }, []() {});
    Tun([]() { ScriptKey(Fenster(), SIGAUFZ_KAN[0], VAL_ESC_VKEY); });
    Aufzeichnen();
    const int vorher = iSigAufzAnzahl;
    EXPECT_EQ(Kommandos(), std::vector<int>({4, 2}));  // no stop went to the card
    EXPECT_EQ(bAufzStromAktiv, 0);

    Wenn([vorher]() { return iSigAufzAnzahl > vorher; },
         []() {
             EXPECT_EQ(iAufzPhase, AUFZ_PHASE_FOLGEND);
             int start = 0;
             GetCtrlVal(Fenster(), SIGAUFZ_START_TASTE, &start);
             EXPECT_EQ(start, 1);
         });
    Wenn([]() { return iSigAufzStatus == 3; }, []() {});
    Tun([]() { EXPECT_EQ(ScriptClose(Fenster()), 0); });
    Aufzeichnen();
    EXPECT_GT(iSigAufzAnzahl, vorher);
    EXPECT_EQ(iSigAufzAnzahl, 30);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

// Input given while the window waits for the card in the middle of a streaming step (held through
// the exchange) that closes the window: it closes soon after, the stream closed on the card (F2h).
// The card takes a sample every 100 ms, so that the line rests between samples and the window waits
// for the next one. A timer looks for the wait; a window still open 10 s after the input (or with no
// wait to give it in) fails the case and is closed by its close box.
class RecordingWindowInputInAnExchange : public RecordingWindowTest {
  protected:
    void SchliessenImWarten(const std::function<void()>& eingabe) {
        devsim::ServeOptions gepaced;
        gepaced.pace = true;
        Recorder(AUFZ_MAX_MESSPUNKTE, 6, 0.1, gepaced);
        Klick(SIGAUFZ_START_TASTE);
        const int f2Vorher = Gezaehlt(0xF2);
        double gegeben = -1.0;
        bool nachgeholfen = false;
        const double beginn = Timer();
        QTimer suche;
        suche.setInterval(1);
        QObject::connect(&suche, &QTimer::timeout, &suche, [&]() {
            const bool wartet = gui::HoldUserInput(true);
            gui::HoldUserInput(wartet);
            if (iSigAufzPanel() <= 0) return;
            if (gegeben < 0.0 && wartet && iAufzPhase == AUFZ_PHASE_FOLGEND && bAufzStromAktiv &&
                iSigAufzAnzahl >= 2) {
                eingabe();
                gegeben = Timer();
            } else if (!nachgeholfen && Timer() - std::max(beginn, gegeben) > 10.0) {
                nachgeholfen = true;
                ScriptClose(Fenster());
            }
        });
        suche.start();
        Aufzeichnen();
        suche.stop();
        EXPECT_GE(gegeben, 0.0) << "no exchange to give the input in";
        EXPECT_FALSE(nachgeholfen) << "the window stayed open";
        EXPECT_EQ(iSigAufzPanel(), 0);
        EXPECT_EQ(bAufzStromAktiv, 0);
        EXPECT_GT(Empfangen(0xF2, f2Vorher + 1), f2Vorher);
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, RecordingWindowInputInAnExchange, ::testing::Values(Weg::Rs232), WegName);

TEST_P(RecordingWindowInputInAnExchange, CloseClosesTheRunningRecording) {
    SchliessenImWarten([]() { ScriptCommit(Fenster(), SIGAUFZ_SCHL_TASTE); });
}

TEST_P(RecordingWindowInputInAnExchange, EscapeClosesTheRunningRecording) {
    SchliessenImWarten([]() { ScriptKey(Fenster(), SIGAUFZ_KAN[0], VAL_ESC_VKEY); });
}

TEST_P(RecordingWindow, TwoFailedStepsShowTheMessageOnceAndPause) {
    Recorder(30, 2, 0.05);
    RekorderFehler([](devsim::RecorderFaults& f) { f.overlongLine = -1; });
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iAufzPhase == AUFZ_PHASE_PAUSIERT; },
         [this]() {
             EXPECT_EQ(boxen->Anzahl("The Signal graph recording doesn't work !"), 1);
             EXPECT_EQ(iSigAufzStatus, 2);
             EXPECT_EQ(GET_ONLINE(), 1);
             int start = 1;
             GetCtrlVal(Fenster(), SIGAUFZ_START_TASTE, &start);
             EXPECT_EQ(start, 0);
         },
         60.0);
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

// The link's message for a broken connection, in English.
std::string Verbindungsabbruch() {
    char text[ALLG_FEHLERTEXT_GROESSE] = {};
    EXPECT_EQ(ALLG_FEHLERTEXT_SPRACHE(text, sizeof text, 1, 0, 1), 1);
    return text;
}

// A card lost while recording: its port gone, or its cyclic mode refused when the stream opens again
// after a pause (the opening reports it and switches OFF-Line before the window gives up). The
// link's message says so and the window gives up without a message of its own; the samples read
// stay exportable although the program is OFF-Line and recording impossible, and Start and New are
// dimmed as at an opening OFF-Line. Reopened ON-Line, the recording is paused with the same samples:
// nothing clears them but the user's New.
TEST_P(RecordingWindow, ALostCardLeavesItsSamplesExportableAndKept) {
    struct Fall {
        const char* name;
        bool oeffnen;  // the stream's opening fails after a pause; else the port vanishes
    };
    for (const Fall f : {Fall{"port vanishes", false}, Fall{"reopening the stream fails", true}}) {
        SCOPED_TRACE(f.name);
        Recorder(30, 2, 0.05);
        boxen->Vergessen();
        VerbindungsfehlerErlaubt();
        Klick(SIGAUFZ_START_TASTE);
        if (f.oeffnen) {
            Wenn([]() { return iSigAufzAnzahl >= 1; },
                 []() { EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0); });  // pause
            Tun([this]() {
                EXPECT_EQ(iAufzPhase, AUFZ_PHASE_PAUSIERT);
                SetClockSpeed(4);  // the stream's opening waits for echoes that do not come
                sim->SetFaults({Fehler("no-echo:code=E0")});
                EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0);  // continue
            });
        } else {
            Wenn([]() { return iSigAufzAnzahl >= 1; },
                 [this]() {
                     SetClockSpeed(4);  // the card is gone: nothing that must come is waited for
                     sim.reset();
                 });
        }
        int anzahl = 0;
        std::vector<double> puffer;
        Wenn([]() { return iAufzPhase == AUFZ_PHASE_UNMOEGLICH; },
             [&]() {
                 EXPECT_EQ(boxen->Anzahl("The Signal graph recording doesn't work !"), 0);
                 // A port gone is a broken connection; a card on its line that refuses the cyclic
                 // mode is one with which no communication is possible.
                 EXPECT_EQ(boxen->Anzahl(f.oeffnen ? std::string(pTextAllg(16, 1)) : Verbindungsabbruch()),
                           1);
                 EXPECT_EQ(GET_ONLINE(), 0);
                 EXPECT_EQ(iSigAufzStatus, 2);
                 EXPECT_GE(iSigAufzAnzahl, 1);
                 EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 0);
                 // OFF-Line what needs the card is dimmed: Start cannot be clicked, nor New.
                 EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 1);
                 EXPECT_EQ(Gedimmt(SIGAUFZ_NEU_TASTE), 1);
                 EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), UIE_BAD_STATE);
                 anzahl = iSigAufzAnzahl;
                 puffer = Puffer(0, anzahl);
                 EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_EXPORT_TASTE), 0);
             },
             60.0);
        ExportAbbrechenUndSchliessen();
        EXPECT_EQ(iSigAufzAnzahl, anzahl);

        // Back ON-Line: the next opening finds the recording paused with its samples.
        SetClockSpeed(1);  // the card answers the opening: its answers must come within their time-outs
        Geraet(devsim::Family::Vl6, 1);
        SET_SIGNALAUFZEICHNUNG(1);
        Tun([&]() {
            EXPECT_EQ(iSigAufzStatus, 2);
            EXPECT_EQ(iAufzPhase, AUFZ_PHASE_PAUSIERT);
            EXPECT_EQ(iSigAufzAnzahl, anzahl);
            EXPECT_EQ(Puffer(0, anzahl), puffer);
            EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 0);
            EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 0);
        });
        Schliessen();
        Aufzeichnen();
        EXPECT_EQ(iSigAufzAnzahl, anzahl);
        vSigAufzZuruecksetzen();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
    }
}

// The refreshes of the menu, the toolbar and the status line, on the program clock, each with the
// ON-Line state it shows: the status line is written from the state at each of them.
struct StatusSchrift {
    double zeit;
    bool online;
};
std::vector<StatusSchrift> gStatuszeile;

void StatuszeileMitschreiben() {
    gStatuszeile.clear();
    vSetMenueAktualisieren([](int) { gStatuszeile.push_back({Timer(), GET_ONLINE() != 0}); });
}

// What the status line said at `zeit`: ON-Line until a refresh told it otherwise.
bool OnlineGezeigt(double zeit) {
    bool online = true;
    for (const auto& w : gStatuszeile)
        if (w.zeit <= zeit) online = w.online;
    return online;
}

// A card lost while the recording runs, at the moment each case names, at the program clock's real
// speed: within the bound the link's message for a broken connection is the one box (no message of
// the recording's own, no second box from closing the stream against a card that no longer
// answers; a card silent on its line brings the repeat question before it, with the status line
// still ON-Line), the status line says OFF-Line from the switch on, the samples taken stay there
// to be exported, and Start is dimmed. One test per case, so that each stays short on a busy machine.
class RecordingWindowLostCard : public RecordingWindowTest {
  protected:
    struct Fall {
        const char* name;
        bool pausieren;  // paused when the card goes, continued afterwards
        bool stumm;      // the card falls silent; else its port goes
        double frist;    // seconds from the loss to the message
    };
    void KarteVerlieren(const Fall& f) {
        // Silent, the card is missed by the window's 5 s watch for samples, then the closing's one
        // unanswered F2h and the link reset that the card does not answer. Paused, the continue
        // command's group write meets the lost port: its own message, then OFF-Line.
        // The link's message for a broken line; a silent card on its line: no communication possible.
        const std::string meldung = f.stumm ? std::string(pTextAllg(16, 1)) : Verbindungsabbruch();
        SCOPED_TRACE(f.name);
        Recorder(250, 2, 0.05);
        boxen->Leeren();
        VerbindungsfehlerErlaubt();
        StatuszeileMitschreiben();
        double verloren = 0.0;
        int anzahl = 0;
        std::vector<double> puffer;
        auto verlieren = [&]() {
            anzahl = iSigAufzAnzahl;
            puffer = Puffer(0, anzahl);
            verloren = Timer();
            if (f.stumm)
                sim->SetFaults({Fehler("silent:onward")});
            else
                sim->Vanish();
        };
        Klick(SIGAUFZ_START_TASTE);
        if (f.pausieren) {
            Wenn([]() { return iSigAufzAnzahl >= 3; },
                 []() { EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0); });
            Tun([&]() {
                ASSERT_EQ(iAufzPhase, AUFZ_PHASE_PAUSIERT);
                verlieren();
                EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), 0);
            });
        } else {
            Wenn([]() { return iSigAufzAnzahl >= 3; }, verlieren);
        }
        Wenn([]() { return iAufzPhase == AUFZ_PHASE_UNMOEGLICH; },
             [&]() {
                 const auto m = boxen->Meldungen();
                 // A card silent on its line, which is still there, brings the repeat question
                 // first (answered No), as the link's other exchanges do.
                 ASSERT_EQ(m.size(), f.stumm ? 2u : 1u);
                 if (f.stumm) {
                     EXPECT_EQ(m[0].text, pTextAllg(25, 1));
                     // The program is ON-Line while the repeat question waits, and so is the
                     // status line.
                     EXPECT_TRUE(OnlineGezeigt(m[0].zeit));
                 }
                 const GesehenerKasten& letzte = m.back();
                 EXPECT_EQ(letzte.text.rfind(meldung, 0), 0u) << letzte.text;
                 EXPECT_LE(letzte.zeit - verloren, f.frist);
                 // The status line: OFF-Line from the switch on, and ON-Line never again.
                 ASSERT_FALSE(gStatuszeile.empty());
                 EXPECT_FALSE(gStatuszeile.back().online);
                 EXPECT_FALSE(OnlineGezeigt(Timer()));
                 EXPECT_EQ(GET_ONLINE(), 0);
                 // The samples taken are still there, and Export is offered.
                 EXPECT_EQ(iSigAufzStatus, 2);
                 EXPECT_GE(iSigAufzAnzahl, anzahl);
                 EXPECT_EQ(Puffer(0, anzahl), puffer);
                 EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 0);
                 int start = 1;
                 GetCtrlVal(Fenster(), SIGAUFZ_START_TASTE, &start);
                 EXPECT_EQ(start, 0);
                 // Start is dimmed OFF-Line: it would do nothing.
                 EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 1);
                 EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_START_TASTE), UIE_BAD_STATE);
                 EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_EXPORT_TASTE), 0);
             },
             60.0);
        ExportAbbrechenUndSchliessen();
        EXPECT_EQ(boxen->MitKnoepfen(), f.stumm ? 2 : 1) << "closing the window adds no box";
        vSetMenueAktualisieren(nullptr);
        vSigAufzZuruecksetzen();
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
    }
};
INSTANTIATE_TEST_SUITE_P(Rs232, RecordingWindowLostCard, ::testing::Values(Weg::Rs232), WegName);

// The bounds hold on a busy machine (a killed card is said after about 3 s, a silent one after
// about 11 s on a quiet one); what tells the old handling apart is the one box and its text.
TEST_P(RecordingWindowLostCard, ItsPortGoingWhileSamplesFlowIsSaidOnce) {
    KarteVerlieren({"port gone while samples flow", false, false, 15.0});
}

TEST_P(RecordingWindowLostCard, ItFallingSilentWhileSamplesFlowIsSaidOnce) {
    KarteVerlieren({"card silent while samples flow", false, true, 30.0});
}

// SIGTERM while the recording window records with the card held (TERV Bedienung and Freigabe), the
// card just fallen silent (its line stays): the end closes the window as its close box does, and the
// silent card holds the end up by one step of an exchange, as in every other window: the stream's
// closing byte once, no link reset, no release of the enable sent after it (it would wait a time-out
// of its own). The verdict names the enable and Local Control as still active.
class RecordingWindowEnd : public RecordingWindowTest {
  protected:
    void TearDown() override {
        InstallQuitRequestCallback(nullptr);
        ResumeTimerCallbacks();  // the end suspends them for good
        SetProgramDirectory("");
        RecordingWindowTest::TearDown();
    }
    // Bytes `b` the card received from trace line `ab` on.
    int EmpfangenSeit(std::size_t ab, int b) {
        char zeile[16];
        std::snprintf(zeile, sizeof zeile, "rx %02X", b);
        const auto t = sim->Trace();
        int n = 0;
        for (std::size_t i = ab; i < t.size(); ++i)
            n += t[i].size() >= std::strlen(zeile) &&
                 t[i].compare(t[i].size() - std::strlen(zeile), std::string::npos, zeile) == 0;
        return n;
    }
    // The card held as the Befehle toggles take it (Local Control, then the enable), the recording
    // set up with `takt` seconds a sample; the end's configuration goes to the test's folder.
    void Gehalten(double takt) {
        SetProgramDirectory(dir_.Path());
        Recorder(250, 2, takt);
        SET_STEUERBYTE(1, 0);
        vLocalControlUmschalten();
        vFreigabeUmschalten();
        ASSERT_EQ(GET_STEUERBYTE(1) & 3, 3);
        VerbindungsfehlerErlaubt();
        OfflineErlaubt();
    }
    // The card's trace from line `ab` on.
    std::string Spur(std::size_t ab) {
        std::string spur;
        const auto t = sim->Trace();
        for (std::size_t i = ab; i < t.size(); ++i) spur += t[i] + "\n";
        return spur;
    }
    // The verdict of the end: the enable and Local Control named as possibly still active.
    static void NochAktivGemeldet() {
        testing::internal::CaptureStderr();
        const int code = iEndeUrteil();
        const std::string gesagt = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, EXIT_KARTE_OFFEN);
        EXPECT_NE(gesagt.find("the enable, Local Control may still be active"), std::string::npos) << gesagt;
    }
};
INSTANTIATE_TEST_SUITE_P(Both, RecordingWindowEnd, ::testing::Values(Weg::Rs232, Weg::Usb), WegName);

TEST_P(RecordingWindowEnd, ASilentCardHoldsTheSignalEndUpByOneStep) {
    Gehalten(0.05);
    std::size_t marke = 0;
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iSigAufzAnzahl >= 3; },
         [&]() {
             SetClockSpeed(4);  // nothing that must come is waited for from here on
             sim->SetFaults({Fehler("silent:onward")});
             marke = sim->Trace().size();
             ::kill(::getpid(), SIGTERM);
         });
    ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
    ScriptQueueAction([]() { RunSigAufz(0); });
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    ASSERT_GT(marke, 0u) << "no signal";
    EXPECT_EQ(iSigAufzPanel(), 0);
    const std::string spur = Spur(marke);
    EXPECT_EQ(EmpfangenSeit(marke, RAHMEN_ENDE), 1) << spur;
    EXPECT_EQ(EmpfangenSeit(marke, 0xA8), 0) << "a link reset in the end\n" << spur;
    // The release would open an exchange of its own (A2h) and wait out its tries.
    EXPECT_EQ(EmpfangenSeit(marke, 0xA2), 0) << "an exchange after the silent closing\n" << spur;
    NochAktivGemeldet();
}

// SIGTERM while the recording window waits for the card's answer to its request for a sample (the
// card has not taken one yet: the window asks with 'Q' on every pass), the card silent from that
// request on: the signal comes in the middle of the wait, and the end's steps are held back until it
// has ended. That wait is the one step the silent card holds the end up by: the card is asked
// nothing more (no second request, no closing byte, no link reset, no release), the window closes as
// its close box does, and the main loop ends by its own path with the enable and Local Control named
// as possibly still active.
TEST_P(RecordingWindowEnd, ASilentAnswerToASampleRequestIsTheEndsLastStep) {
    Gehalten(60.0);  // a sample a minute: none comes while the test runs
    std::size_t marke = 0;
    std::thread signal;
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iAufzPhase == AUFZ_PHASE_ANFORDERND; },
         [&]() {
             SetClockSpeed(2);  // nothing that must come is waited for from here on
             marke = sim->Trace().size();
             sim->SetFaults({Fehler("silent:onward")});
             // The signal once the card has the window's next request: the window waits for the answer.
             signal = std::thread([this, marke]() {
                 const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                 while (EmpfangenSeit(marke, AUFZ_ABFRAGE) == 0 && std::chrono::steady_clock::now() < frist)
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 ::kill(::getpid(), SIGTERM);
             });
         });
    // The window from its menu pick, the program's end installed beside the main window as start-up
    // installs it: the end ends the main loop with 0 once the window has closed.
    AusMenue([]() {
        ASSERT_EQ(InstallQuitRequestCallback(vBeendenAngefordert), 0);
        RunSigAufz(0);
    });
    if (signal.joinable()) signal.join();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    ASSERT_GT(marke, 0u) << "no signal";
    EXPECT_EQ(iSigAufzPanel(), 0);
    EXPECT_EQ(iFensterAnzahl(), 0);
    EXPECT_TRUE(gui::PopupStack().empty());
    const std::string spur = Spur(marke);
    EXPECT_EQ(EmpfangenSeit(marke, AUFZ_ABFRAGE), 1) << "the sample asked for again\n" << spur;
    EXPECT_EQ(EmpfangenSeit(marke, RAHMEN_ENDE), 0) << "the stream's closing after the silent step\n" << spur;
    EXPECT_EQ(EmpfangenSeit(marke, 0xA8), 0) << "a link reset in the end\n" << spur;
    EXPECT_EQ(EmpfangenSeit(marke, 0xA2), 0) << "an exchange after the silent step\n" << spur;
    NochAktivGemeldet();
}

// Beside a command window the card goes while the stream is off the link for the command window's
// own transfer: the restart request's next step cannot open the stream again. One box, the link's
// message, the status line OFF-Line, and the samples stay there to be exported.
TEST_P(RecordingWindow, BesideACommandWindowACardLostWhileTheStreamIsOffTheLinkIsSaidOnce) {
    Recorder(250, 2, 0.02);
    VerbindungsfehlerErlaubt();
    boxen->Erlaubt("Serial port cannot be opened");  // the vanished port's own message
    const int befehl = NewPanel(0, "command", 0, 0, 100, 100);
    ASSERT_GE(iFensterAnmelden(FENSTER_HANDBETRIEB, befehl), 0);
    // Called from the test body: beside a command window each call is one pass of the window, as
    // the command window's loop makes it; the test plays that loop.
    ASSERT_EQ(iRunSigAufz(0), 0);
    const int panel = iSigAufzPanel();
    ASSERT_GT(panel, 0);
    auto bis = [](std::function<bool()> cond) {
        for (const double ende = Timer() + 20.0; Timer() < ende && !cond();) RunSigAufz(0);
        return cond();
    };
    ASSERT_EQ(ScriptCommit(panel, SIGAUFZ_START_TASTE), 0);
    ASSERT_TRUE(bis([]() { return iSigAufzAnzahl >= 3 && bAufzStromAktiv; }));
    SET_ANA_AKTUALISIEREN_1();
    Aufzeichnen();
    ASSERT_EQ(bAufzStromAktiv, 0);
    const int anzahl = iSigAufzAnzahl;
    const std::vector<double> puffer = Puffer(0, anzahl);
    boxen->Leeren();
    StatuszeileMitschreiben();
    sim->Vanish();
    SET_ANA_AKTUALISIEREN_2();
    EXPECT_TRUE(bis([]() { return iAufzPhase == AUFZ_PHASE_UNMOEGLICH; }));
    const auto m = boxen->Meldungen();
    ASSERT_EQ(m.size(), 1u);
    // The port's hang-up is met by the opening's flush or by its A2h: the link's message for
    // either.
    EXPECT_TRUE(m[0].text.rfind("Serial port cannot be opened\n", 0) == 0 ||
                m[0].text == Verbindungsabbruch())
        << m[0].text;
    // The switch told the status line OFF-Line.
    ASSERT_FALSE(gStatuszeile.empty());
    EXPECT_FALSE(OnlineGezeigt(Timer()));
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(iSigAufzStatus, 2);
    EXPECT_EQ(iSigAufzAnzahl, anzahl);
    EXPECT_EQ(Puffer(0, anzahl), puffer);
    EXPECT_EQ(Gedimmt(SIGAUFZ_EXPORT_TASTE), 0);
    int start = 1;
    GetCtrlVal(panel, SIGAUFZ_START_TASTE, &start);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 1);  // OFF-Line, as the menu rules dim what needs the card
    // Further passes and the closing add nothing.
    for (int i = 0; i < 20; ++i) RunSigAufz(0);
    ASSERT_EQ(ScriptCommit(panel, SIGAUFZ_SCHL_TASTE), 0);
    Aufzeichnen();
    EXPECT_EQ(iSigAufzPanel(), 0);
    EXPECT_EQ(boxen->MitKnoepfen(), 1);
    vSetMenueAktualisieren(nullptr);
    iFensterAbmelden(FENSTER_HANDBETRIEB);
    DiscardPanel(befehl);
}

TEST_P(RecordingWindow, AutoscaleWritesChangedScalesTwoPassesLater) {
    Recorder(12, 3, 0.02);
    Klick(SIGAUFZ_START_TASTE);
    size_t ab = 0;
    Wenn([]() { return iSigAufzStatus == 3 && iSigAufzGezeichnet == 12; },
         [this, &ab]() {
             ab = SchrittZahl();
             EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_AUTOSKAL_TASTE), 0);
         });
    Tun([this, &ab]() {
        EXPECT_EQ(iAutoskalSenden, -1);
        // One write per changed channel: channel, signal and scale, and the offset where it moved.
        const auto s = Schritte(ab);
        ASSERT_FALSE(s.empty());
        const auto a4 = std::find(s.begin(), s.end(), "cmd A4");
        ASSERT_NE(a4, s.end());
        EXPECT_EQ(std::find(a4, s.end(), "write 80 21-23"), s.end());  // A4 after the writes
        EXPECT_EQ(std::find(a4, s.end(), "write 80 21-24"), s.end());
        int writes = 0;
        for (const auto& t : s)
            if (t.rfind("write 80 21-", 0) == 0) {
                ++writes;
                EXPECT_TRUE(t == "write 80 21-23" || t == "write 80 21-24") << t;
            }
        EXPECT_EQ(writes, 3);
    });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

TEST_P(RecordingWindow, StartWithoutChannelsShowsTheMessage) {
    Recorder(12, 2, 0.02);
    KanalAktiv[0] = KanalAktiv[1] = 0;
    Klick(SIGAUFZ_START_TASTE);
    Tun([this]() {
        EXPECT_EQ(boxen->Anzahl("No recording channels selected !"), 1);
        int start = 1;
        GetCtrlVal(Fenster(), SIGAUFZ_START_TASTE, &start);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(iAufzPhase, AUFZ_PHASE_GESTOPPT);
    });
    Schliessen();
    Aufzeichnen();
}

TEST_P(RecordingWindow, WithoutSampleBufferTheWindowOpensWithRecordingImpossible) {
    Recorder(12, 2, 0.02);
    vSigAufzPufferFreigeben();  // the allocation at start-up failed
    ASSERT_EQ(iSigAufzStatus, 0);
    Tun([this]() {
        EXPECT_EQ(boxen->Anzahl("Memory too small for signal recording !"), 1);
        EXPECT_EQ(iSigAufzStatus, -1);
        EXPECT_EQ(iAufzPhase, AUFZ_PHASE_UNMOEGLICH);
        EXPECT_EQ(Gedimmt(SIGAUFZ_START_TASTE), 1);
        EXPECT_EQ(Gedimmt(SIGAUFZ_NEU_TASTE), 1);
    });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

// Values from a file or a card that the window cannot use as they stand: no channels, a trigger
// channel below 0, one sample per recording, a sample time of 0.
TEST_P(RecordingWindow, BadRecordingParametersNeitherDivideByZeroNorReachPastTables) {
    Recorder(12, 2, 0.02);
    iSetParamWert(540, 0, nullptr, 0, 0.0);
    iSetParamWert(539, 0, nullptr, 1, 0.0);
    iSetParamWert(306, 0, nullptr, 0, 0.0);
    iSetParamWert(307, 0, nullptr, -3, 0.0);
    RunSigAufz(1);
    EXPECT_EQ(std::count(std::begin(KanalAktiv), std::end(KanalAktiv), 1), 0);
    Klick(SIGAUFZ_SIGZUORD);
    Wenn([]() { return Oben() == iSigZuordPanel(); },
         []() {
             int sichtbar = 1;
             GetCtrlAttribute(iSigZuordPanel(), SIGZUORD_SKALIER[0], ATTR_VISIBLE, &sichtbar);
             EXPECT_EQ(sichtbar, 0);
             EXPECT_EQ(ScriptCommit(iSigZuordPanel(), SIGZUORD_ABBR_TASTE), 0);
         });
    Wenn([]() { return Oben() == Fenster(); }, []() { ScriptSetValue(Fenster(), SIGAUFZ_NUMERIC, 1.0); });
    Klick(SIGAUFZ_START_TASTE);
    Tun([this]() { EXPECT_EQ(boxen->Anzahl("No recording channels selected !"), 1); });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

TEST_P(RecordingWindow, DemoRecordingFillsTheChartAndExportsWithoutDate) {
    Recorder(30, 2, 0.01);
    sim.reset();  // no card in demo mode
    SET_DEMO(1);
    devsim::TempDir ordner;
    const std::string pfad = ordner.File("demo.txt");
    Klick(SIGAUFZ_START_TASTE);
    Wenn([]() { return iSigAufzStatus == 3 && iSigAufzGezeichnet == 30; },
         []() {
             EXPECT_EQ(Spur(1), Puffer(0, 30));
             EXPECT_EQ(Gedimmt(SIGAUFZ_NEU_TASTE), 0);
             EXPECT_EQ(ScriptCommit(Fenster(), SIGAUFZ_EXPORT_TASTE), 0);
         });
    Wenn([]() { return iAuswahlPopupPanel() != 0; },
         []() { EXPECT_EQ(ScriptCommit(iAuswahlPopupPanel(), AUSWAHL_OK_TASTE), 0); });
    ScriptAnswerPopup(1, pfad);
    Tun([pfad]() {
        std::ifstream f(pfad, std::ios::binary);
        std::string datei((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(datei.find("Recording date [dd-mm-yy]: --\r\n"), std::string::npos);
        EXPECT_EQ(std::count(datei.begin(), datei.end(), '\n'), 7 + 30);  // header, column names, rows
    });
    Schliessen();
    Aufzeichnen();
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
    SET_DEMO(0);
}

TEST_P(RecordingWindow, ChannelsFromTheDataSetWithoutWindow) {
    Recorder(12, 4, 0.02);
    std::fill(std::begin(KanalAktiv), std::end(KanalAktiv), 0);
    pfRunSigAufz(1);
    EXPECT_EQ(std::vector<int>(std::begin(KanalAktiv), std::end(KanalAktiv)),
              std::vector<int>({1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(iSigAufzPanel(), 0);
}

// A command window's loop: one pass of the recording window per pass, the stop request before its
// own transfer and the restart request after it.
TEST_P(RecordingWindow, BesideACommandWindowTheRequestsCloseAndReopenTheStream) {
    Recorder(200, 2, 0.02);
    const int befehl = NewPanel(0, "command", 0, 0, 100, 100);
    ASSERT_GE(iFensterAnmelden(FENSTER_HANDBETRIEB, befehl), 0);
    // Called from the test body: the test plays the command window's loop, which runs one pass of
    // the recording window per pass of its own.
    ASSERT_EQ(iRunSigAufz(0), 0);  // set up, one pass, back
    const int panel = iSigAufzPanel();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(iAnalyseFensterOffen(), 2);
    auto passes = [](int n) {
        for (int i = 0; i < n; ++i) RunSigAufz(0);
    };
    auto bis = [](std::function<bool()> cond) {
        for (int i = 0; i < 20000 && !cond(); ++i) RunSigAufz(0);
        return cond();
    };
    // Start through the window's own control (its commits reach the pass as pending events).
    ASSERT_EQ(ScriptCommit(panel, SIGAUFZ_START_TASTE), 0);
    passes(1);
    ASSERT_TRUE(bis([]() { return iSigAufzAnzahl >= 2 && bAufzStromAktiv; }));
    // The command window acts: stop request, one pass, its transfer, restart request.
    SET_ANA_AKTUALISIEREN_1();
    passes(1);
    EXPECT_EQ(bAufzStromAktiv, 0);
    EXPECT_EQ(bAnaStopAnfrage, 0);
    SET_ANA_AKTUALISIEREN_2();
    passes(1);
    EXPECT_EQ(bAnaNeustartAnfrage, 0);
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_FOLGEND);
    const int n = iSigAufzAnzahl;
    ASSERT_TRUE(bis([n]() { return iSigAufzAnzahl > n + 2; }));  // the stream is open again

    // Each command-window event while the status is above 0 records the response: a paused
    // recording goes on (command 3), a stopped one starts anew (command 2); the toggle shows it.
    auto start = [panel]() {
        int v = -1;
        GetCtrlVal(panel, SIGAUFZ_START_TASTE, &v);
        return v;
    };
    ASSERT_EQ(ScriptCommit(panel, SIGAUFZ_START_TASTE), 0);
    passes(1);
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_PAUSIERT);
    EXPECT_EQ(start(), 0);
    const std::vector<int> pausiert = Kommandos();
    SET_ANA_AKTUALISIEREN_1();
    passes(1);
    EXPECT_EQ(Kommandos(), pausiert);
    SET_ANA_AKTUALISIEREN_2();
    passes(1);
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_FOLGEND);
    EXPECT_EQ(start(), 1);
    std::vector<int> erwartet = pausiert;
    erwartet.push_back(3);
    EXPECT_EQ(Kommandos(), erwartet);
    const int m = iSigAufzAnzahl;
    ASSERT_TRUE(bis([m]() { return iSigAufzAnzahl > m + 2; }));
    ASSERT_EQ(ScriptCommit(panel, SIGAUFZ_NEU_TASTE), 0);
    passes(1);
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_GESTOPPT);
    EXPECT_EQ(iSigAufzStatus, 1);
    const std::vector<int> gestoppt = Kommandos();
    SET_ANA_AKTUALISIEREN_1();
    passes(1);
    SET_ANA_AKTUALISIEREN_2();
    passes(1);
    EXPECT_EQ(iAufzPhase, AUFZ_PHASE_FOLGEND);
    EXPECT_EQ(start(), 1);
    erwartet = gestoppt;
    erwartet.push_back(2);
    EXPECT_EQ(Kommandos(), erwartet);
    ASSERT_TRUE(bis([]() { return iSigAufzAnzahl >= 2; }));  // the new recording is collected

    ASSERT_EQ(ScriptCommit(panel, SIGAUFZ_SCHL_TASTE), 0);
    passes(1);
    EXPECT_EQ(iSigAufzPanel(), 0);
    EXPECT_EQ(iAnalyseFensterOffen(), 0);
    iFensterAbmelden(FENSTER_HANDBETRIEB);
    DiscardPanel(befehl);
}

}  // namespace
