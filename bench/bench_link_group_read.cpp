// A group read of 50 values (two groups of 25) from the simulated card pacing the line at 9600
// baud in both directions (a byte the program writes reaches the card one byte time later, and
// each byte the card sends takes one byte time), over RS-232 and over a pseudo bridge. The
// counter "ratio" is the elapsed time over the wire time of the bytes of both directions (10 bits
// per byte at 9600 baud); it cannot be below 1, goal: at most 1.15.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench_link.h"
#include "devsim/server.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "platform/serial/usb_bridge.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

constexpr int kPort = 9;
constexpr int kGruppen[2] = {0xD5, 0xD8};
constexpr int kWerte = 25;
constexpr double kByteZeit = 10.0 / 9600.0;

struct Aufbau {
    explicit Aufbau(bool usb) {
        std::string error;
        devsim::ServeOptions options;
        options.pace = true;
        sim = devsim::DevSim::Start(options, error);
        if (!sim) return;
        for (int g : kGruppen)
            for (int k = 0; k < kWerte; ++k) {
                std::string v = std::to_string(1000.0 + k * 1.25 + g);
                sim->SetValue(g, 0x20 + k, v.substr(0, 9));
                bytes += 3 + 2 + v.substr(0, 9).size() + 1;  // F1 F1 pos pos F0 text NUL
            }
        bytes += 2 * 4;  // command and F2, each with its echo, per group
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        LinkZurKarte(*sim, usb, kPort);
        ok = SER_SCHNITTSTELLE(1) == 0 && ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1) == 0;
    }
    ~Aufbau() {
        SER_SCHNITTSTELLE(0);
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
        LinkZuruecksetzen();
    }
    std::unique_ptr<devsim::DevSim> sim;
    size_t bytes = 0;
    bool ok = false;
};

void GroupRead(benchmark::State& state, bool usb) {
    Aufbau a(usb);
    if (!a.ok) return state.SkipWithError("no simulated card");
    double elapsed = 0;
    long reads = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int g : kGruppen)
            if (SER_LESE_GRUPPE(g, 0x20, kWerte, Antwortpuffer, nullptr) != 0)
                return state.SkipWithError("group read failed");
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++reads;
    }
    const double wire = static_cast<double>(a.bytes) * kByteZeit;
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = elapsed / static_cast<double>(reads) / wire;
}

void BM_GroupRead50Rs232(benchmark::State& state) {
    GroupRead(state, false);
}
void BM_GroupRead50Usb(benchmark::State& state) {
    GroupRead(state, true);
}
BENCHMARK(BM_GroupRead50Rs232)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GroupRead50Usb)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
