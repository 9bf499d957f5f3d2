// Round-trip time of echoed bytes and of a group value read over the RS-232 library against the
// simulated card on a pseudo-terminal.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "devsim/server.h"
#include "platform/serial/rs232.h"

namespace {

constexpr int kPort = 9;

struct Setup {
    Setup() {
        std::string error;
        sim = devsim::DevSim::Start({}, error);
        if (!sim) return;
        sim->SetValue(0xD5, 0x20, "1234.5678");
        // The 9 in the name is kPort written out, so both must change together, and the path must
        // be set before the port is opened.
        setenv("TERV_COM9", sim->Path().c_str(), 1);
        ok = OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512) == 0 && SetComTime(kPort, 1.0) == 0;
    }
    // The body runs before the members are destroyed, so the port closes while the simulated card
    // still exists.
    ~Setup() { CloseCom(kPort); }
    std::unique_ptr<devsim::DevSim> sim;
    bool ok = false;
};

void BM_EchoedByte(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("no simulated card");
    for (auto _ : state) {
        // One iteration is two round trips, so the reported time covers two echoed bytes.
        ComWrtByte(kPort, 0xA2);
        benchmark::DoNotOptimize(ComRdByte(kPort));
        ComWrtByte(kPort, 0xA3);
        benchmark::DoNotOptimize(ComRdByte(kPort));
    }
}
BENCHMARK(BM_EchoedByte);

void BM_GroupValueRead(benchmark::State& state) {
    Setup s;
    if (!s.ok) return state.SkipWithError("no simulated card");
    char text[45];
    for (auto _ : state) {
        for (int b : {0xD5, 0xF1, 0x20}) {
            ComWrtByte(kPort, b);
            // Each echo is taken at once; left unread, it would end up in front of the value's
            // text.
            ComRdByte(kPort);
        }
        ComWrtByte(kPort, 0xF0);
        // Reads up to a 0 byte, at most 44 characters into the 45 of text.
        benchmark::DoNotOptimize(ComRdTerm(kPort, text, 44, 0));
        ComWrtByte(kPort, 0xF2);
        ComRdByte(kPort);
    }
}
BENCHMARK(BM_GroupValueRead);

}  // namespace

BENCHMARK_MAIN();
