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

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// The ident of a family-two enhanced controller with CANopen.
std::string Kennung() {
    std::string ident = devsim::DefaultIdent(devsim::Family::Vl6, 2);
    ident[9] = 'C';
    return ident;
}

// The simulated card with that ident and plausible values, its line paced at 9600 baud or not.
std::unique_ptr<devsim::DevSim> Karte(const std::string& ident, bool pace, std::string& error) {
    devsim::ServeOptions o;
    o.card.family = devsim::Family::Vl6;
    o.card.cardType = 2;
    o.card.ident = ident;
    o.pace = pace;
    o.plausible = true;
    return devsim::DevSim::Start(o, error);
}

// One initial reading from the start of a run: its time, the fixed waits it had to make (1.0 s
// after each A4h keep, the progress panel's hold after each transfer that shows one), and where
// the card's trace stood before it.
struct Lesung {
    bool online = false;
    double sekunden = 0, pausen = 0;
    std::size_t vorher = 0;
};

Lesung Lesen(devsim::DevSim& sim) {
    LinkZuruecksetzen();
    ZustandZuruecksetzen();
    vKennungAuswertungZuruecksetzen();
    Lesung l;
    l.vorher = sim.Trace().size();
    const auto a4 = [&sim]() { return sim.WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); }); };
    const int keeps = a4();
    const long holds = lFortschrittHalteAnzahl();
    const auto start = std::chrono::steady_clock::now();
    INITIALISIERUNG(1, 0);
    l.sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    l.online = GET_ONLINE() != 0;
    l.pausen = (a4() - keeps) * kNachSpeichern +
               static_cast<double>(lFortschrittHalteAnzahl() - holds) * FORTSCHRITT_HALTEZEIT;
    return l;
}

void BM_InitialReading(benchmark::State& state) {
    const std::string ident = Kennung();
    devsim::TempDir dir;
    std::string error;
    auto sim = Karte(ident, true, error);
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
        const Lesung l = Lesen(*sim);
        if (!l.online) return state.SkipWithError("the reading failed");
        elapsed += l.sekunden;
        pauses += l.pausen;
        line += WireTime(sim->Wire(), l.vorher, std::string::npos).busy;
        ++runs;
    }
    ScriptEnd();
    SetProgramDirectory("");
    state.counters["wire_s"] = line / static_cast<double>(runs);
    state.counters["pauses_s"] = pauses / static_cast<double>(runs);
    state.counters["ratio"] = elapsed / (line + pauses);
}
BENCHMARK(BM_InitialReading)->Unit(benchmark::kSecond)->Iterations(2);

// The same reading from a card that answers at once (as a USB bridge hands over a whole short
// answer, and as the simulated card starts by hand), as the program reads it at start with its
// window: a progress panel polled for its Cancel after every value. Argument 0 over RS-232, 1 over
// the pseudo bridge. The reference, measured in the same run: the reading's own exchanges replayed
// by a loop that sends each request the moment the answer before it is whole and does nothing else
// (Replay in bench_link.h), plus the same fixed waits as above. "ratio" is the reading's time over
// that reference; "longest_pause_s" is the tool's longest pause after a value the card sent. No
// scripted user: under one, every poll for the user's input sleeps 1 ms at most, and a poll that
// sleeps for longer is what this measures (the plausible card asks no question).
void BM_InitialReadingAtOnce(benchmark::State& state) {
    const bool usb = state.range(0) == 1;
    const std::string ident = Kennung();
    devsim::TempDir dir;
    std::string error;
    auto sim = Karte(ident, false, error);
    if (!sim) return state.SkipWithError(error.c_str());
    setenv("TERV_COM7", sim->Path().c_str(), 1);
    setenv("TERV_USB_BRIDGES", sim->BridgeEntry("SIM0001", "Bench").c_str(), 1);
    SetProgramDirectory(dir.Path());
    std::ofstream(dir.File("konfig.kon")) << "1\n7\n" << ident << "\n0\n" << (usb ? 1 : 0) << "\n1\n";
    double elapsed = 0, replayed = 0, pauses = 0;
    double longest = 0;
    long runs = 0;
    for (auto _ : state) {
        const Lesung l = Lesen(*sim);
        if (!l.online) return state.SkipWithError("the reading failed");
        elapsed += l.sekunden;
        pauses += l.pausen;
        const std::size_t vorher = l.vorher;
        const auto trace = sim->Trace();
        const std::vector<std::string> lesung(trace.begin() + static_cast<std::ptrdiff_t>(vorher),
                                              trace.end());
        longest = std::max(longest, devsim::LongestPauseAfterValues(lesung).seconds);
        // The reference: the port let go, the same exchanges replayed on the card's line.
        SER_SCHNITTSTELLE(0);
        LinkZuruecksetzen();
        const std::vector<LineExchange> austausch = Exchanges(trace, vorher, trace.size());
        devsim::RawClient linie(sim->Path());
        if (!linie.Ok()) return state.SkipWithError("the card's line did not open");
        const auto ab = std::chrono::steady_clock::now();
        if (!Replay(linie.Fd(), austausch, ReplayWait::React))
            return state.SkipWithError("the card did not answer the replayed reading");
        replayed += std::chrono::duration<double>(std::chrono::steady_clock::now() - ab).count();
        ++runs;
    }
    SetProgramDirectory("");
    unsetenv("TERV_USB_BRIDGES");
    const double n = static_cast<double>(runs);
    state.counters["replay_s"] = replayed / n;
    state.counters["pauses_s"] = pauses / n;
    state.counters["longest_pause_s"] = longest;
    state.counters["ratio"] = elapsed / (replayed + pauses);
}
BENCHMARK(BM_InitialReadingAtOnce)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    vHooksSetzen();
    return GuiBenchmarkMain(argc, argv);
}
