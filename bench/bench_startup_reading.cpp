// The full initial reading of a family-two enhanced controller with CANopen from the simulated card
// pacing the line at 9600 baud in both directions. The counter "ratio" is the elapsed time over the
// wire time of every byte the program and the card sent (10 bits per byte at 9600 baud), the
// fixed waits of the protocol (the 1.0 s after each A4h keep) added to the wire time; goal: at
// most 1.2. A question of the reading (none for this plausible card) is answered Yes by a scripted
// user.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/hooks.h"
#include "app/ident.h"
#include "app/initialisation.h"
#include "devsim/plausible.h"
#include "devsim/server.h"
#include "devsim/testing.h"
#include "gui_main.h"
#include "link/search.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "platform/util/files.h"
#include "state/program_state.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"

namespace {

constexpr double kByteZeit = 10.0 / 9600.0;
constexpr double kNachSpeichern = 1.0;  // the wait after each A4h

long Bytes(const std::vector<std::string>& trace) {
    long n = 0;
    for (const auto& line : trace) {
        const auto rx = line.find(" rx ");
        const auto tx = line.find(" tx ");
        const auto at = rx != std::string::npos ? rx : tx;
        if (at == std::string::npos) continue;
        std::istringstream hex(line.substr(at + 4));
        std::string b;
        while (hex >> b) ++n;
    }
    return n;
}

void BM_InitialReading(benchmark::State& state) {
    std::string ident = devsim::DefaultIdent(devsim::Family::Vl6, 2);
    ident[9] = 'C';
    devsim::TempDir dir;
    devsim::ServeOptions o;
    o.card.family = devsim::Family::Vl6;
    o.card.cardType = 2;
    o.card.ident = ident;
    o.pace = true;
    std::string error;
    auto sim = devsim::DevSim::Start(o, error);
    if (!sim) return state.SkipWithError(error.c_str());
    sim->WithCard([&](devsim::Card& c) { devsim::FillPlausible(c, devsim::Family::Vl6, 2, ident); });
    setenv("TERV_COM7", sim->Path().c_str(), 1);
    SetProgramDirectory(dir.Path());
    std::ofstream(dir.File("konfig.kon")) << "1\n7\n" << ident << "\n0\n0\n1\n";
    // Every question answered Yes, every message OK.
    ScriptBegin();
    int beantwortet = 0;
    ScriptSetLoopHook([&beantwortet] {
        const int p = iMeldungPanel();
        if (p > 0 && p != beantwortet) {
            beantwortet = p;
            ScriptCommit(p, TASTE_JA);
        }
    });
    double elapsed = 0, wire = 0;
    long runs = 0;
    for (auto _ : state) {
        LinkZuruecksetzen();
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        const std::size_t vorher = sim->Trace().size();
        const int keeps = sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); });
        const auto start = std::chrono::steady_clock::now();
        INITIALISIERUNG(1, 0);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!GET_ONLINE()) return state.SkipWithError("the reading failed");
        const auto trace = sim->Trace();
        const std::vector<std::string> neu(trace.begin() + static_cast<long>(vorher), trace.end());
        const int keepsNeu = sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); }) - keeps;
        wire += static_cast<double>(Bytes(neu)) * kByteZeit + keepsNeu * kNachSpeichern;
        ++runs;
    }
    ScriptEnd();
    SetProgramDirectory("");
    state.counters["wire_s"] = wire / static_cast<double>(runs);
    state.counters["ratio"] = elapsed / wire;
}
BENCHMARK(BM_InitialReading)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    vHooksSetzen();
    return GuiBenchmarkMain(argc, argv);
}
