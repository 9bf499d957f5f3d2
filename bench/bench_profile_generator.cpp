// The profile generator's paths. Computing and drawing a profile of 50 sequences: goal under 20 ms.
// The redraw after a change of the current sequence: under 3 ms. The sequence under a graph click
// on a 50-sequence profile: under 0.5 ms. One idle step of the window (the status poll of the test
// travel) against the simulated card pacing the line at 9600 baud; the counter "ratio" is the
// elapsed time over the line time of both directions (the union of their busy times on the modelled
// line, 10 bits per byte), which cannot be below 1; goal: at most 1.2.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "bench_link.h"
#include "devsim/live_values.h"
#include "devsim/server.h"
#include "gui_main.h"
#include "link/commands.h"
#include "link/transport.h"
#include "operation/profile_diagram.h"
#include "operation/profile_generator.h"
#include "operation/profile_kinematics.h"
#include "operation/profile_panel.h"
#include "operation/test_travel.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"

namespace {

constexpr int kPort = 9;

// Profile 0: a start and 49 sequences of alternating length and speed, a stop every seventh.
void FuenfzigSequenzen() {
    vInitProfile();
    iSetParamWert(182, 0, nullptr, 0, 0.0);
    for (int i = 0; i < 50; ++i) {
        int n = i;
        SequenzDaten* ende = pGetSequenz(0, &n);
        SequenzEdit = SequenzDaten{10.0 * i + (i % 3),     0.0, 5.0 + i % 4, 1.0 + i % 2, 1.0,
                                   i % 7 == 6 ? 0.5 : 0.0, 0,   0,           0,           nullptr};
        pSetSequenz(ende);
    }
}

struct Panel {
    Panel() {
        iProfilPanelsRegistrieren();
        iProfilPanel = LoadPanel(0, PROFIL_DATEI, P_GENERAT);
        DisplayPanel(iProfilPanel);
        FuenfzigSequenzen();
        vProfilKurveLeeren(&kurve);
    }
    ~Panel() {
        DiscardPanel(iProfilPanel);
        iProfilPanel = 0;
        vInitProfile();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ProfilKurve kurve{};
};

void BM_ComputeAndDraw(benchmark::State& state) {
    Panel p;
    for (auto _ : state) {
        iProfilKurveBerechnen(&p.kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr);
        ProcessSystemEvents();
    }
}
BENCHMARK(BM_ComputeAndDraw)->Unit(benchmark::kMillisecond);

void BM_RedrawNewSequence(benchmark::State& state) {
    Panel p;
    iProfilKurveBerechnen(&p.kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr);
    int k = 0;
    for (auto _ : state) {
        iSetParamWert(183, 0, nullptr, 1 + (k++ % 48), 0.0);
        iProfilKurveBerechnen(&p.kurve, DIAGRAMM_GESCHW_WEG, 1, nullptr);
        ProcessSystemEvents();
    }
}
BENCHMARK(BM_RedrawNewSequence)->Unit(benchmark::kMillisecond);

void BM_SequenceFromGraph(benchmark::State& state) {
    Panel p;
    iProfilKurveBerechnen(&p.kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr);
    int k = 0;
    for (auto _ : state) {
        SetGraphCursor(iProfilPanel, pgen::GRAPH, 1, 5.0 * (k % 97), 3.0);
        ++k;
        benchmark::DoNotOptimize(iSequenzAusGrafik(DIAGRAMM_GESCHW_WEG, p.kurve.dX, p.kurve.dY,
                                                   p.kurve.dSkalierung, p.kurve.iPunktAnzahl));
    }
}
BENCHMARK(BM_SequenceFromGraph)->Unit(benchmark::kMicrosecond);

void BM_IdleStep(benchmark::State& state) {
    auto sim = PacedCard(devsim::Family::Vl6, 2);
    if (!sim) return state.SkipWithError("no simulated card");
    sim->WithCard([](devsim::Card& c) { devsim::SetLiveValues(c, 3, 4, 12.5); });
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    ParameterTypenFuellen();
    SET_ONLINE(1);
    SET_REGLER(1);
    LinkZurKarte(*sim, false, kPort);
    vTestfahrtStatusZuruecksetzen();
    int zyklus = 0;
    iTestfahrtStatus(0, &zyklus);  // opens the cyclic read
    double elapsed = 0;
    long passes = 0;
    double line = 0;
    for (auto _ : state) {
        const auto vorher = sim->Trace().size();
        const auto start = std::chrono::steady_clock::now();
        iTestfahrtStatus(0, &zyklus);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++passes;
        state.PauseTiming();
        line += WireTime(sim->Wire(), vorher, std::string::npos).busy;
        state.ResumeTiming();
    }
    int beenden = 2;
    int angehoben = 0;
    iTestfahrtBeenden(3, &zyklus, 0, &beenden, &angehoben);
    const double wire = passes ? line / static_cast<double>(passes) : 0.0;
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = passes && wire > 0 ? elapsed / static_cast<double>(passes) / wire : 0.0;
    LinkZuruecksetzen();
}
BENCHMARK(BM_IdleStep)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
