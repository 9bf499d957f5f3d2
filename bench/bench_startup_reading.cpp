// The full initial reading of a family-two enhanced controller with CANopen from the simulated card
// pacing the line at 9600 baud in both directions. The counter "ratio" is the elapsed time over the
// reference: the line time of every byte the program and the card sent (the union of both
// directions' busy times on the modelled line, 10 bits per byte at 9600 baud) plus the fixed waits
// the program must make: 1.0 s after each A4h keep, and the progress panel's hold of its full
// indicator after each successful transfer that shows one. Goal: at most 1.2; below 1 the model of
// the line is wrong. A question of the reading (none for this plausible card) is answered Yes by a
// scripted user.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "app/hooks.h"
#include "app/ident.h"
#include "app/initialisation.h"
#include "bench_link.h"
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

constexpr double kNachSpeichern = 1.0;  // the wait after each A4h

void BM_InitialReading(benchmark::State& state) {
    std::string ident = devsim::DefaultIdent(devsim::Family::Vl6, 2);
    ident[9] = 'C';
    devsim::TempDir dir;
    devsim::ServeOptions o;
    o.card.family = devsim::Family::Vl6;
    o.card.cardType = 2;
    o.card.ident = ident;
    o.pace = true;
    o.plausible = true;
    std::string error;
    auto sim = devsim::DevSim::Start(o, error);
    if (!sim) return state.SkipWithError(error.c_str());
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
    double elapsed = 0, line = 0, pauses = 0;
    long runs = 0;
    for (auto _ : state) {
        LinkZuruecksetzen();
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        const std::size_t vorher = sim->Trace().size();
        const int keeps = sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); });
        const long holds = lFortschrittHalteAnzahl();
        const auto start = std::chrono::steady_clock::now();
        INITIALISIERUNG(1, 0);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!GET_ONLINE()) return state.SkipWithError("the reading failed");
        const int keepsNeu = sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); }) - keeps;
        const long holdsNeu = lFortschrittHalteAnzahl() - holds;
        line += WireTime(sim->Wire(), vorher, std::string::npos).busy;
        pauses += keepsNeu * kNachSpeichern + static_cast<double>(holdsNeu) * FORTSCHRITT_HALTEZEIT;
        ++runs;
    }
    ScriptEnd();
    SetProgramDirectory("");
    state.counters["wire_s"] = line / static_cast<double>(runs);
    state.counters["pauses_s"] = pauses / static_cast<double>(runs);
    state.counters["ratio"] = elapsed / (line + pauses);
}
BENCHMARK(BM_InitialReading)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    vHooksSetzen();
    return GuiBenchmarkMain(argc, argv);
}
