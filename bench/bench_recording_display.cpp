// The recording window's display and export with six channels: the display update appending a
// batch of 10 new samples to the strip chart (goal: under 2 ms), the full redraw of 250 samples
// after an autoscale or a channel switch (goal: under 20 ms), and the export of 250 samples into
// a file (goal: under 10 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "gui_main.h"
#include "operation/recording_data.h"
#include "operation/recording_display.h"
#include "operation/recording_export.h"
#include "operation/recording_panels.h"
#include "operation/recording_step.h"
#include "operation/signal_assignment.h"
#include "platform/gui/gui.h"
#include "platform/gui/stripchart.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

// The fixture fills the state and the sample buffer before the panels are built, so a benchmark
// needs no card: it makes samples appear new or already drawn by setting iSigAufzAnzahl and
// iSigAufzGezeichnet.
struct Fenster {
    int panel = 0, zuord = 0;
    Fenster() {
        ZustandZuruecksetzen();
        ParameterTypenFuellen();
        SET_ONLINE(1);
        iSetParamWert(539, 0, nullptr, AUFZ_MAX_MESSPUNKTE, 0.0);
        iSetParamWert(540, 0, nullptr, AUFZ_KANAELE, 0.0);
        iSetParamWert(306, 0, nullptr, 0, 0.01);
        for (int c = 0; c < AUFZ_KANAELE; ++c) {
            iSetParamWert(304, c, nullptr, 0, 1.0 / 3.0);
            KanalAktiv[c] = 1;
        }
        vAufzeichnungSeamsSetzen();
        vSigAufzPufferAnlegen();
        // Samples lie interleaved, the six channels of one point side by side: point 2 of channel
        // 3 is at 2 * 6 + 3 = 15. Adding c shifts each sine's phase, so the curves do not
        // coincide.
        for (int k = 0; k < AUFZ_MAX_MESSPUNKTE; ++k)
            for (int c = 0; c < AUFZ_KANAELE; ++c)
                SigAufzPuffer[k * AUFZ_KANAELE + c] = std::sin(0.05 * k + c);
        iAufzAktiveKanaele = AUFZ_KANAELE;
        InitSignalTabelle(SignalTabelle);
        vAnalyseDateiRegistrieren();
        panel = LoadPanel(0, ANALYSE_DATEI, P_SIGAUFZ);
        zuord = LoadPanel(panel, ANALYSE_DATEI, P_SIGZUORD);
        vZuordnungListenAnlegen(zuord);
        vSigAufzPanelSetup(panel, zuord, nullptr, 0);
        vSigAufzPanelSetup(panel, zuord, nullptr, 2);
        DisplayPanel(panel);
    }
    ~Fenster() {
        DiscardPanel(panel);
        // Qt holds back objects released with deleteLater until an event loop handles them.
        // Delivering those events here keeps such widgets from piling up across fixtures and
        // slowing the next benchmark.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

static void BM_DisplayUpdateTenSamples(benchmark::State& state) {
    Fenster f;
    int gezeichnet = 0;
    for (auto _ : state) {
        // The buffer holds 250 points, so after 25 batches the next would end at 260. The chart
        // then starts again from empty, with the clearing kept out of the measured time.
        if (gezeichnet + 10 > AUFZ_MAX_MESSPUNKTE) {
            state.PauseTiming();
            ClearStripChart(f.panel, SIGAUFZ_STRIPCHART);
            gezeichnet = iSigAufzGezeichnet = 0;
            state.ResumeTiming();
        }
        iSigAufzAnzahl = gezeichnet + 10;
        // Ten samples wait for the redraw interval: the eleventh pass draws them.
        for (int pass = 0; pass < 11; ++pass) vAnzeigeAktualisieren(f.panel);
        // Taken from the display's own counter instead of adding 10, so the next batch starts
        // where drawing really stopped.
        gezeichnet = iSigAufzGezeichnet;
    }
}
BENCHMARK(BM_DisplayUpdateTenSamples)->Unit(benchmark::kMillisecond);

static void BM_DisplayFullRedraw(benchmark::State& state) {
    Fenster f;
    iSigAufzAnzahl = AUFZ_MAX_MESSPUNKTE;
    for (auto _ : state) {
        ClearStripChart(f.panel, SIGAUFZ_STRIPCHART);
        // Without this reset only the first iteration would have undrawn samples; with it all 250
        // count as new each time. The clearing is part of the measured redraw.
        iSigAufzGezeichnet = 0;
        vAnzeigeAktualisieren(f.panel);
    }
}
BENCHMARK(BM_DisplayFullRedraw)->Unit(benchmark::kMillisecond);

static void BM_ExportSixChannels(benchmark::State& state) {
    Fenster f;
    iSigAufzAnzahl = iSigAufzGezeichnet = AUFZ_MAX_MESSPUNKTE;
    const std::string namen[6] = {"Command",    "Feedback",     "Solenoid A",
                                  "Solenoid B", "Control Dev.", "Temperature"};
    const std::string labels[6] = {"[mm]", "[mm]", "[A]", "[A]", "[mm]", "[°C]"};
    const double offsets[6] = {};
    const std::string pfad = "/tmp/terv_bench_export.txt";
    for (auto _ : state) {
        std::string bytes;
        // The conversion is timed together with building and writing the text. It matters for the
        // degree sign, two bytes in UTF-8 (C2h B0h) but the single byte B0h in CP1252.
        Utf8ToCp1252(sExportInhalt(namen, labels, offsets, AUFZ_KANAELE, 1), bytes);
        WriteFileAtomic(pfad, bytes);
    }
    // Removed only after the loop, so later iterations write over the file of the one before.
    std::remove(pfad.c_str());
}
BENCHMARK(BM_ExportSixChannels)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
