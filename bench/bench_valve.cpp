// The valve window's two paced paths. A drag step on a solenoid page's graph (read the cursor, round
// the point to its steps, redraw the curve and let the page repaint); goal: under 2 ms. A pass of
// live values: one cyclic read of status byte 1, status byte 2 and the feedback value from the
// simulated card pacing the line at 9600 baud in both directions; the counter "ratio" is the
// elapsed time over the wire time of the bytes of both directions (10 bits per byte), which cannot
// be below 1; goal: at most 1.2.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "devsim/live_values.h"
#include "devsim/server.h"
#include "dialogs/curve_editor.h"
#include "gui_main.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

constexpr int kPort = 9;
constexpr double kByteZeit = 10.0 / 9600.0;

void BM_DragStep(benchmark::State& state) {
    vKennlinienPanelsRegistrieren();
    vKennlinienZuruecksetzen();
    const int panel = LoadPanel(0, TAB_PANEL_DATEI, KLK_MAGA);
    if (panel <= 0) return state.SkipWithError("no page");
    DisplayPanel(panel);
    SetAxisRange(panel, KLK_GRAPH, VAL_MANUAL, 0.0, 100.0, VAL_MANUAL, -10.0, 100.0);
    KennlinienDatenTyp& d = KennlinienDaten;
    for (int i = 0; i < KLK_PUNKTE; ++i) d.dX[0][i] = d.dY[0][i] = 10.0 * i;
    d.iPanel[0] = panel;
    d.iAktiv = 0;
    vKennlinieZeichnen(0);
    // Point 5 grabbed, between its neighbours 30 and 50.
    d.iZug = KLK_GEGRIFFEN;
    d.iZugMagnet = 0;
    d.iPunkt = 4;
    d.dLo = 30.0;
    d.dHi = 50.0;
    d.dSchrittX = 1.0;
    d.dSchrittY = 0.1;
    ProcessSystemEvents();
    int k = 0;
    for (auto _ : state) {
        const double x = 32.0 + (k % 17), y = 35.0 + (k % 11) * 0.7;
        ++k;
        SetGraphCursor(panel, KLK_GRAPH, 1, x, y);
        vKennlinienPunktZiehen();
        ProcessSystemEvents();
    }
    vKennlinienZuruecksetzen();
    DiscardPanel(panel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_LiveValuePass(benchmark::State& state) {
    std::string error;
    devsim::ServeOptions options;
    options.pace = true;
    options.card.cardType = 2;
    auto sim = devsim::DevSim::Start(options, error);
    if (!sim) return state.SkipWithError("no simulated card");
    sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 3, 4, 12.5); });
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    ParameterTypenFuellen();
    SET_ONLINE(1);
    SET_REGLER(1);
    SET_STATUS_VERFUEGBAR(1);
    iSetParamWert(53, 0, nullptr, kPort, 0.0);
    setenv(("TERV_COM" + std::to_string(kPort)).c_str(), sim->Path().c_str(), 1);
    SET_USB(0);
    int nummern[3] = {1013, 1014, 1021};
    int typen[3] = {1, 1, 2};
    char kartentyp[] = "2";
    if (WERTE_LESEN(ZYKLUS_START_LESEN, 0x20, 3, 0xE0, nummern, typen, kartentyp) != 0)
        return state.SkipWithError("cyclic start failed");
    // Per value: the position out, its text and ETX back; then the end request 2Ah and "1998" ETX.
    const std::string texte[3] = {"3", "4", sim->Value(0xE0, devsim::kLiveFeedback)};
    std::size_t bytes = 1 + 5;
    for (const auto& t : texte) bytes += 1 + t.size() + 1;
    double elapsed = 0;
    long passes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (WERTE_LESEN(ZYKLUS_LESEN, 0x20, 3, 0xE0, nummern, typen, kartentyp) != 0)
            return state.SkipWithError("cyclic read failed");
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++passes;
    }
    WERTE_LESEN(ZYKLUS_STOP, 0x20, 3, 0xE0, nummern, typen, kartentyp);
    const double wire = static_cast<double>(bytes) * kByteZeit;
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = passes ? elapsed / static_cast<double>(passes) / wire : 0.0;
    LinkZuruecksetzen();
}
BENCHMARK(BM_LiveValuePass)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
