// A firmware file of 2000 records sent to the simulated card's boot loader, which paces its bytes
// at 38400 baud, over RS-232. The counter "ratio" is the time of the record phase over the wire
// time of its bytes in both directions (10 bits per byte at 38400 baud), both from the card's
// trace: from the first record's arrival to the last one's, so that the restart request and the
// fixed pauses after "HEXDWL" and "GO" do not count as line time. Goal: at most 1.3; below 1 the
// line is not paced in the tool's direction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "bench_link.h"
#include "devsim/server.h"
#include "devsim/special.h"
#include "devsim/testing.h"
#include "gui_main.h"
#include "link/firmware_download.h"
#include "link/transport.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"

namespace {

constexpr int kPort = 9;
constexpr int kSaetze = 2000;
constexpr double kByteZeit = 10.0 / 38400.0;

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
            const std::string s = FirmwareRecord(i * 16);
            out << s << "\r\n";
            bytes += s.size() + 2;  // the record with its CR, and the acknowledgement
        }
        out << "S804000000FB\r\n";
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
    // Records 2 to n each took their own line and CR, and the acknowledgement of the one before.
    double erster = -1, letzter = -1;
    for (const auto& zeile : sim->Trace()) {
        if (zeile.find("loader: record 1") != std::string::npos && zeile.size() == zeile.find("record 1") + 8)
            erster = std::atof(zeile.c_str());
        if (zeile.find("loader: record " + std::to_string(kSaetze)) != std::string::npos)
            letzter = std::atof(zeile.c_str());
    }
    if (erster < 0 || letzter <= erster) return state.SkipWithError("no record phase in the trace");
    const double wire = static_cast<double>(bytes) / kSaetze * (kSaetze - 1) * kByteZeit;
    state.counters["wire_ms"] = wire * 1000;
    state.counters["ratio"] = (letzter - erster) / wire;
    state.counters["whole_s"] = elapsed / static_cast<double>(runs);
}

}  // namespace

BENCHMARK(Download)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
