// The live data window. A display pass of the full window of a family-two enhanced controller with
// the profile generator (a value and a row of lamps changed since the last pass, the pass writes
// what changed, then the window repaints); goal: under 2 ms. And one cycle of the window beside a
// command window (display and one cyclic read) against the simulated card pacing the line at 9600
// baud in both directions; the counter "ratio" is the elapsed time over the line time of both
// directions (the union of their busy times on the modelled line, 10 bits per byte), which cannot
// be below 1; goal: at most 1.2.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench_link.h"
#include "bench_windows.h"
#include "gui_main.h"
#include "link/protocol.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/modeless.h"

namespace {

constexpr int kPort = 9;

// A fresh program and link, and the live data window's card beside a command window.
int Vorbereiten() {
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    return LiveDatenNebenBefehlsfenster();
}

void BM_LiveDataDisplay(benchmark::State& state) {
    const int befehl = Vorbereiten();
    SET_DEMO(1);  // no exchange: the window opens on the values in memory
    RunAnaDaten();
    if (AnaDatenFenster.bGeschlossen) return state.SkipWithError("window not opened");
    ProcessSystemEvents();
    int k = 0;
    for (auto _ : state) {
        // New values each pass, so that every control changes.
        iSetParamWert(1001, 0, nullptr, 0, 20.0 + (k % 7));
        iSetParamWert(1010, 0, (k & 1) ? "10101010" : "01010101", 0, 0.0);
        ++k;
        ShowAnaDatenWerte(0, AnaDatenFenster.pEintraege, AnaDatenFenster.iAnzahl);
        ProcessSystemEvents();
    }
    state.counters["entries"] = AnaDatenFenster.iAnzahl;
    LiveDatenSchliessen(befehl);
    SET_DEMO(0);
}
BENCHMARK(BM_LiveDataDisplay)->Unit(benchmark::kMillisecond);

void BM_LiveDataCycle(benchmark::State& state) {
    auto sim = PacedLiveCard();
    if (!sim) return state.SkipWithError("no simulated card");
    const int befehl = Vorbereiten();
    LinkZurKarte(*sim, false, kPort);
    RunAnaDaten();
    if (AnaDatenFenster.bGeschlossen) return state.SkipWithError("cyclic start failed");
    double elapsed = 0;
    double wire = 0;
    for (auto _ : state) {
        const size_t von = sim->Trace().size();
        const auto start = std::chrono::steady_clock::now();
        RunAnaDaten();
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (AnaDatenFenster.bGeschlossen) return state.SkipWithError("cyclic read failed");
        wire += WireTime(sim->Wire(), von, std::string::npos).busy;
    }
    state.counters["wire_ms"] =
        state.iterations() ? wire * 1000 / static_cast<double>(state.iterations()) : 0;
    state.counters["ratio"] = wire > 0 ? elapsed / wire : 0.0;
    LiveDatenSchliessen(befehl);
    LinkZuruecksetzen();
}
BENCHMARK(BM_LiveDataCycle)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
