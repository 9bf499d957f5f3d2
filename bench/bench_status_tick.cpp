// One tick of the main window's status timer against the simulated card pacing the line at 9600
// baud: the transfer bracket and the status bytes (A2h, A1h with two bytes, A3h), over RS-232 and
// over a pseudo bridge. The counter "ratio" is the elapsed time over the line time of both
// directions (the union of their busy times on the modelled line, 10 bits per byte); it cannot be
// below 1, goal: at most 1.3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "bench_link.h"
#include "devsim/server.h"
#include "gui_main.h"
#include "link/transport.h"
#include "platform/gui/gui_constants.h"
#include "state/device_ident.h"
#include "state/program_state.h"

namespace {

constexpr int kPort = 9;

struct Aufbau {
    explicit Aufbau(bool usb) {
        std::string error;
        devsim::ServeOptions options;
        options.pace = true;
        options.card.status = {0x46, 0x00};
        sim = devsim::DevSim::Start(options, error);
        if (!sim) return;
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        LinkZurKarte(*sim, usb, kPort);
        SET_VL6_FAMILIE(1);
        SET_STATUS_VERFUEGBAR(1);
        SET_ONLINE(1);
        bSchnittstelleFrei = 1;
        ok = true;
    }
    ~Aufbau() {
        SER_SCHNITTSTELLE(0);
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
    }
    std::unique_ptr<devsim::DevSim> sim;
    bool ok = false;
};

void Tick(benchmark::State& state, bool usb) {
    Aufbau a(usb);
    if (!a.ok) return state.SkipWithError("no simulated card");
    double elapsed = 0;
    double line = 0;
    long ticks = 0;
    for (auto _ : state) {
        const size_t von = a.sim->Trace().size();
        auto start = std::chrono::steady_clock::now();
        GetKartenStatus(0, 0, EVENT_TIMER_TICK, nullptr, 0, 0);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (GET_ONLINE() != 1 || (GET_STATUSBYTE(1) & 0xFF) != 0x46)
            return state.SkipWithError("tick failed");
        // The line time of both directions as the card met them: A2h, A1h with two bytes, A3h.
        line += WireTime(a.sim->Wire(), von, std::string::npos).busy;
        ++ticks;
    }
    const double wire = line / static_cast<double>(ticks);
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = elapsed / static_cast<double>(ticks) / wire;
}

void BM_StatusTickRs232(benchmark::State& state) {
    Tick(state, false);
}
void BM_StatusTickUsb(benchmark::State& state) {
    Tick(state, true);
}
BENCHMARK(BM_StatusTickRs232)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StatusTickUsb)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
