// One user action of a command window with the live data window open beside it, against the
// simulated card pacing the line at 9600 baud in both directions: the stop request and the cycle
// that leaves the cyclic read, the window's own write (the manual-operation word), the restart
// request and the cycle that enters the cyclic read again. The counter "ratio" is the elapsed time
// over the line time of both directions (the union of their busy times on the modelled line, 10
// bits per byte), which cannot be below 1; goal: at most 1.3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_link.h"
#include "bench_windows.h"
#include "devsim/live_values.h"
#include "gui_main.h"
#include "link/protocol.h"
#include "link/special_transfers.h"
#include "operation/command_windows.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/modeless.h"

namespace {

constexpr int kPort = 9;

void BM_CommandActionBesideLiveData(benchmark::State& state) {
    auto sim = PacedCard(devsim::Family::Vl6, 2);
    if (!sim) return state.SkipWithError("no simulated card");
    sim->WithCard([](devsim::Card& c) { devsim::SetLiveRamp(c, 500, 1); });

    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    ErweiterterReglerOnline(false);
    LinkZurKarte(*sim, false, kPort);

    // The manual operation window's panel, registered, so that the live data window opens beside it.
    BefehlFensterAnzeige a;
    a.iPanel = NewPanel(0, "manual operation", 0, 0, 100, 200);
    iFensterAnmelden(FENSTER_HANDBETRIEB, a.iPanel);
    RunAnaDaten();
    if (AnaDatenFenster.bGeschlossen) return state.SkipWithError("cyclic start failed");

    double elapsed = 0;
    double wire = 0;
    int richtung = 1;
    for (auto _ : state) {
        const size_t von = sim->Trace().size();
        const auto start = std::chrono::steady_clock::now();
        vBefehlAktionVorher(a);
        const int r = WERT_BD_SENDEN(1, 0, richtung);
        vBefehlAktionNachher();
        vAnalyseZyklus();  // takes the restart request
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r != 0 || AnaDatenFenster.bGeschlossen) return state.SkipWithError("action failed");
        wire += WireTime(sim->Wire(), von, std::string::npos).busy;
        richtung = richtung == 1 ? 0 : 1;
    }
    state.counters["wire_ms"] =
        state.iterations() ? wire * 1000 / static_cast<double>(state.iterations()) : 0;
    state.counters["ratio"] = wire > 0 ? elapsed / wire : 0.0;

    vAnalyseFensterSchliessen();
    WERT_BD_SENDEN(0, 0, 0);
    iFensterAbmelden(FENSTER_HANDBETRIEB);
    DiscardPanel(a.iPanel);
    vFensterListeZuruecksetzen();
    LinkZuruecksetzen();
}
BENCHMARK(BM_CommandActionBesideLiveData)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
