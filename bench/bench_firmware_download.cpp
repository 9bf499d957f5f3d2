// A firmware file of 2000 records sent to the simulated card's boot loader, which paces its bytes
// at 38400 baud, over RS-232. The counter "ratio" is the elapsed time of the record phase over the
// wire time of the bytes of both directions (10 bits per byte at 38400 baud); goal: 1.3. A ratio
// below 1 means that the line is not paced in the tool's direction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "devsim/server.h"
#include "devsim/special.h"
#include "devsim/testing.h"
#include "link/firmware_download.h"
#include "link/transport.h"
#include "support/scripted_user.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/message_box.h"

namespace {

constexpr int kPort = 9;
constexpr int kSaetze = 2000;
constexpr double kByteZeit = 10.0 / 38400.0;

std::string Satz(int adresse) {
    int bytes[] = {
        0x13, (adresse >> 8) & 0xFF, adresse & 0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
        16};
    int summe = 0;
    std::string out = "S1";
    char t[4];
    for (int b : bytes) {
        summe += b;
        std::snprintf(t, sizeof t, "%02X", b);
        out += t;
    }
    std::snprintf(t, sizeof t, "%02X", ~summe & 0xFF);
    return out + t;
}

void Download(benchmark::State& state) {
    devsim::TempDir dir;
    std::string error;
    devsim::ServeOptions options;
    options.pace = true;
    auto sim = devsim::DevSim::Start(options, error);
    if (!sim) return state.SkipWithError("no simulated card");
    const std::string pfad = dir.File("bench.mhx");
    size_t bytes = 0;
    {
        std::ofstream out(pfad);
        for (int i = 0; i < kSaetze; ++i) {
            const std::string s = Satz(i * 16);
            out << s << "\r\n";
            bytes += s.size() + 2;  // the record with its CR, and the acknowledgement
        }
        out << "S804000000FB\r\n";
        bytes += 14;
    }
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    iSetParamWert(53, 0, nullptr, kPort, 0.0);
    setenv(("TERV_COM" + std::to_string(kPort)).c_str(), sim->Path().c_str(), 1);
    SET_USB(0);
    ScriptBegin();
    // The user switches the card off and on at the request, and closes the final message.
    ScriptSetLoopHook([&sim]() {
        static int wartet = 0;
        if (iMeldungPanel() > 0) {
            ScriptCommit(iMeldungPanel(), TASTE_NEIN);
        } else if (++wartet == 3) {
            sim->Restart();
        }
    });
    double elapsed = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1) != 0) return state.SkipWithError("download failed");
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    ScriptEnd();
    LinkZuruecksetzen();
    const double wire = static_cast<double>(bytes) * kByteZeit;
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = elapsed / static_cast<double>(runs) / wire;
}

}  // namespace

BENCHMARK(Download)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
