// Set-up of the recording-window tests: a card of family two with its recorder, the data set
// agreeing with it, the sample buffer, the window's seam, and the steps a user takes in the
// window's loop (each waits until the window is ready for it, with a time limit so that a window
// that never gets there fails the test instead of hanging it). Its end fails a test that went
// OFF-Line or saw a box it did not expect (support/card_window_check.h); a test that expects either
// says so (OfflineErlaubt, VerbindungsfehlerErlaubt, boxen->Erlaubt).
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/defaults.h"
#include "operation/choice_popup.h"
#include "operation/recording_display.h"
#include "operation/recording_panels.h"
#include "operation/recording_window.h"
#include "operation/signal_assignment.h"
#include "platform/gui/stripchart.h"
#include "recording_fixture.h"
#include "support/card_window_check.h"
#include "support/menu_pick_window.h"
#include "support/popup_steps.h"

// The card `sim` records `kapazitaet` samples of the channels below `kanaele` every `takt` seconds
// (its unit of the sample time, 538, is 10 ms); the data set agrees (scale 1/3, offset 0 per channel), the
// sample buffer is allocated, the recording window can be opened through the frame's seam and the channels
// are enabled.
inline void RekorderEinrichten(devsim::DevSim& sim, int kapazitaet, int kanaele, double takt) {
    SET_SIGNALAUFZEICHNUNG(1);
    sim.SetValue(0xB1, 0x30, std::to_string(kapazitaet));
    sim.SetValue(0xB1, 0x31, std::to_string(kanaele));
    sim.SetValue(0xB1, 0x2F, "10");
    sim.SetValue(0x81, 0x25, std::to_string(takt / 0.01));
    iSetParamWert(539, 0, nullptr, kapazitaet, 0.0);
    iSetParamWert(540, 0, nullptr, kanaele, 0.0);
    iSetParamWert(306, 0, nullptr, 0, takt);
    iSetParamWert(538, 0, nullptr, 10, 0.0);
    for (int c = 0; c < AUFZ_KANAELE; ++c) {
        iSetParamWert(304, c, nullptr, 0, 1.0 / 3.0);
        iSetParamWert(305, c, nullptr, 0, 0.0);
    }
    vAufzeichnungSeamsSetzen();
    vSigAufzSeamSetzen();
    vSigAufzPufferAnlegen();
    ASSERT_EQ(iSigAufzStatus, 1);
    RunSigAufz(1);
}

// A step of the user, run by `boxen` once `bereit` holds at one of the program's waits: at most
// `sekunden` of real time after the first look (then the step runs all the same and the test
// fails), so that a window that never gets there fails the test instead of hanging it.
inline void WennBereit(BoxWaechter& boxen, std::function<bool()> bereit, std::function<void()> schritt,
                       double sekunden = 20.0) {
    using Uhr = std::chrono::steady_clock;
    auto start = std::make_shared<std::optional<Uhr::time_point>>();
    auto frist = std::make_shared<bool>(false);
    boxen.Aktion(
        [schritt = std::move(schritt), frist]() {
            EXPECT_FALSE(*frist) << "the window did not get ready in time";
            schritt();
        },
        [bereit = std::move(bereit), start, frist, sekunden]() {
            if (!*start) *start = Uhr::now();
            if (bereit()) return true;
            *frist = Uhr::now() - **start > std::chrono::duration<double>(sekunden);
            return *frist;
        });
}

class RecordingWindowTest : public RecordingTest {
  protected:
    void SetUp() override {
        RecordingTest::SetUp();
        vSigAufzZuruecksetzen();
        vSigAufzSeamSetzen();
        erwartung_ = {};
    }
    void TearDown() override {
        if (boxen) KartenfensterPruefen(*boxen, erwartung_);
        vSigAufzZuruecksetzen();
        pfRunSigAufz = nullptr;
        RecordingTest::TearDown();
    }

    // Opens a window as the program does: from a menu pick inside the main loop.
    static void AusMenue(const std::function<void()>& fenster) { RunFromMenuPick(fenster); }
    // The recording window, opened as its menu item opens it, until it closes.
    static void Aufzeichnen() {
        AusMenue([]() { RunSigAufz(0); });
    }

    // The card records `kapazitaet` samples of the channels below `kanaele` every `takt` seconds;
    // the data set agrees (scale 1/3, offset 0 per channel) and the channels are enabled.
    void Recorder(int kapazitaet, int kanaele, double takt, devsim::ServeOptions o = {}) {
        Geraet(devsim::Family::Vl6, 1, o);
        erwartung_.online = true;
        PARAMETER_INITIALISIEREN(1);  // the factors of the signals follow from the defaults
        RekorderEinrichten(*sim, kapazitaet, kanaele, takt);
    }

    // The test takes the program OFF-Line (or may): its end lets that pass.
    void OfflineErlaubt() { erwartung_.offlineErlaubt = true; }
    // The test makes exchanges fail on purpose: OFF-Line and the link's boxes about the failure pass.
    void VerbindungsfehlerErlaubt() { VerbindungsfehlerErlauben(*boxen, erwartung_); }

    // A step of the user once `bereit` holds (at most `sekunden` of real time later; then the step
    // runs all the same and the test fails).
    void Wenn(std::function<bool()> bereit, std::function<void()> schritt, double sekunden = 20.0) {
        WennBereit(*boxen, std::move(bereit), std::move(schritt), sekunden);
    }
    void Tun(std::function<void()> schritt) {
        Wenn([]() { return iSigAufzPanel() != 0; }, std::move(schritt));
    }
    static int Fenster() { return iSigAufzPanel(); }
    void Klick(int control) {
        Tun([control]() { EXPECT_EQ(ScriptCommit(Fenster(), control), 0) << control; });
    }
    void Schliessen() { Klick(SIGAUFZ_SCHL_TASTE); }
    // After a click on Export: the number format's choice cancelled, the window closed by its button
    // and its loop run to its end, with every step taken.
    void ExportAbbrechenUndSchliessen() {
        Wenn([]() { return iAuswahlPopupPanel() != 0; },
             []() { EXPECT_EQ(ScriptCommit(iAuswahlPopupPanel(), AUSWAHL_ABBR_TASTE), 0); });
        Schliessen();
        Aufzeichnen();
        EXPECT_EQ(boxen->OffeneAktionen(), 0);
    }

    static int Gedimmt(int control) {
        int v = 0;
        GetCtrlAttribute(Fenster(), control, ATTR_DIMMED, &v);
        return v;
    }
    static std::vector<double> Spur(int spur) {
        std::vector<double> v;
        GetStripChartValues(Fenster(), SIGAUFZ_STRIPCHART, spur, &v);
        return v;
    }
    // The samples of slot `slot` in the buffer.
    static std::vector<double> Puffer(int slot, int anzahl) {
        std::vector<double> v;
        for (int k = 0; k < anzahl; ++k) v.push_back(SigAufzPuffer[k * AUFZ_KANAELE + slot]);
        return v;
    }

    // The card's exchanges since `ab` (text form: "write 80 21-23", "cmd A4").
    std::vector<std::string> Schritte(size_t ab) {
        const auto alle = sim->Steps();
        return std::vector<std::string>(alle.begin() + static_cast<long>(std::min(ab, alle.size())),
                                        alle.end());
    }
    size_t SchrittZahl() { return sim->Steps().size(); }
    std::vector<int> Kommandos() {
        return sim->WithCard([](devsim::Card& c) { return c.Recording().commands; });
    }

    // The two panels as the recording window prepares them, without showing them.
    static void PanelsVorbereiten(int* haupt, int* zuord) {
        vAnalyseDateiRegistrieren();
        *haupt = LoadPanel(0, ANALYSE_DATEI, P_SIGAUFZ);
        *zuord = LoadPanel(*haupt, ANALYSE_DATEI, P_SIGZUORD);
        ASSERT_GT(*zuord, 0);
        vZuordnungListenAnlegen(*zuord);
        vSigAufzPanelSetup(*haupt, *zuord, KanalSchalter, 0);
        vZuordnungPanelSetup(*zuord, *haupt, SignalTabelle, 0);
    }

    // Grabs the window into TERV_TEST_OUTPUT/<name>.png.
    static void Bild(int panel, const std::string& name) {
        const char* aus = std::getenv("TERV_TEST_OUTPUT");
        if (!aus) return;
        std::filesystem::create_directories(aus);
        EXPECT_EQ(ScriptGrabPanel(panel, std::string(aus) + "/" + name + ".png"), 0);
    }

  private:
    KartenfensterErwartung erwartung_;  // what the end checks (support/card_window_check.h)
};
