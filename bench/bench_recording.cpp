// The signal recording against the simulated card pacing the line at 9600 baud in both directions:
// a full recording (250 samples of six channels, all taken by the card beforehand) read step by
// step from opening the stream to the card's end mark, over RS-232 and over a pseudo bridge. The
// counter "ratio" is the elapsed time over the line time of both directions (the union of their
// busy times on the modelled line, 10 bits per byte); it cannot be below 1, goal: at most 1.2. And
// one acquisition step with nothing waiting on the link; goal: under 50 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench_link.h"
#include "bench_windows.h"
#include "devsim/recording.h"
#include "devsim/server.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "operation/recording_data.h"
#include "operation/recording_exchange.h"
#include "operation/recording_step.h"
#include "platform/serial/usb_bridge.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

constexpr int kPort = 9;

struct Aufbau {
    explicit Aufbau(bool usb) {
        std::string error;
        devsim::ServeOptions options;
        options.pace = true;
        options.card.cardType = 1;
        sim = devsim::DevSim::Start(options, error);
        if (!sim) return;
        AufzeichnungDerKarte(*sim);
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        LinkZurKarte(*sim, usb, kPort);
        ok = AufzeichnungVorbereiten();
    }
    ~Aufbau() {
        SER_SCHNITTSTELLE(0);
        AufzeichnungZuruecksetzen();
        AufzeichnungSchrittZuruecksetzen();
        LinkZuruecksetzen();
    }
    // Starts a new recording in the card and waits until it is taken whole.
    bool Aufnehmen() {
        iSigAufzAnzahl = 0;
        iSigAufzStatus = 1;
        iAufzPhase = 0;
        if (iAufzeichnungBefehl(&iAufzPhase, &bAufzStromAktiv, 0, AUFZ_ANFRAGE_START) != 0) return false;
        const double ende = Timer() + 5.0;
        while (Timer() < ende && Genommen() < AUFZ_MAX_MESSPUNKTE) Delay(0.01);
        return Genommen() == AUFZ_MAX_MESSPUNKTE;
    }
    int Genommen() {
        return sim->WithCard(
            [](devsim::Card& c) { return devsim::RecorderTaken(c, c.Recording(), Timer()); });
    }
    int Schritt() {
        return iAufzeichnungSchritt(&iAufzPhase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor,
                                    SlotOffset);
    }
    std::unique_ptr<devsim::DevSim> sim;
    bool ok = false;
};

void FullRecording(benchmark::State& state, bool usb) {
    Aufbau a(usb);
    if (!a.ok) return state.SkipWithError("no simulated card");
    double elapsed = 0;
    double line = 0;
    long runs = 0;
    for (auto _ : state) {
        if (!a.Aufnehmen()) return state.SkipWithError("the card did not record");
        const size_t von = a.sim->Trace().size();
        auto start = std::chrono::steady_clock::now();
        int r = 0;
        while (r != 1) {
            r = a.Schritt();
            if (r >= 2) return state.SkipWithError("the recording failed");
        }
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        // The line time of both directions from opening the stream to the end mark, as the card met them.
        line += WireTime(a.sim->Wire(), von, std::string::npos).busy;
        if (iSigAufzAnzahl != AUFZ_MAX_MESSPUNKTE) return state.SkipWithError("samples missing");
        iAufzPhase = 0;
        a.Schritt();  // closes the stream
    }
    const double wire = line / static_cast<double>(runs);
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = elapsed / static_cast<double>(runs) / wire;
}

void StepWithNothingWaiting(benchmark::State& state, bool usb) {
    Aufbau a(usb);
    if (!a.ok || iAufzeichnungStartStop(AUFZ_STROM_OEFFNEN) != 0) return state.SkipWithError("no stream");
    bAufzStromAktiv = 1;
    iAufzPhase = AUFZ_PHASE_FOLGEND;
    for (auto _ : state)
        if (a.Schritt() != -1) return state.SkipWithError("something came");
    iAufzPhase = 0;
    a.Schritt();
}

void BM_FullRecordingRs232(benchmark::State& state) {
    FullRecording(state, false);
}
void BM_FullRecordingUsb(benchmark::State& state) {
    FullRecording(state, true);
}
void BM_StepNothingWaitingRs232(benchmark::State& state) {
    StepWithNothingWaiting(state, false);
}
void BM_StepNothingWaitingUsb(benchmark::State& state) {
    StepWithNothingWaiting(state, true);
}
BENCHMARK(BM_FullRecordingRs232)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FullRecordingUsb)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StepNothingWaitingRs232)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepNothingWaitingUsb)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
