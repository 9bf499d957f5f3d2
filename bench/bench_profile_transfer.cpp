// Fifty profile sequences (seven profiles) sent to the simulated enhanced controller card and read
// back, the line paced at 9600 baud in both directions, over RS-232. The counter "ratio" of each
// direction is the time of its exchange over the line time of the bytes it moved, both taken from
// the card's record of every byte's time on the modelled line: the send up to A4h, the read from
// the end of A4h's bracket on, each from its first byte's start to its last byte's end, so that the
// fixed pauses of keeping the profiles (1.0 s after A4h, 0.5 s after success) do not count as line
// time. The line time is the union of both directions' busy times: the card echoes each byte while
// the tool still sends the next, and that time is on the line once. Goal: at most 1.1 for both
// directions; below 1 the model of the line is wrong. "read_floor_ratio" is the same ratio for the
// read's exchanges replayed with nothing else done between them (Replay in bench_link.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/hooks.h"
#include "bench_link.h"
#include "devsim/server.h"
#include "gui_main.h"
#include "link/profile_transfer.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"

namespace {

constexpr int kPort = 9;
constexpr int kSequenzen = 50;

int KeinHinweis(int) {
    return 0;
}

// Fifty sequences over the seven profiles, each profile's last one ending it.
void Speicher() {
    vInitProfile();
    for (int i = 0; i < kSequenzen; ++i) {
        const int profil = i % 7;
        SequenzDaten* n = ProfilListen[profil];
        while (n->next != n) n = n->next;
        SequenzEdit = SequenzDaten{};
        SequenzEdit.dZielPosition = 100.0 + i;
        SequenzEdit.dZielDruck = 20.0 + i;
        SequenzEdit.dGeschwindigkeit = 10.0 + i;
        SequenzEdit.dBeschleunigung = 5.0;
        SequenzEdit.dVerzoegerung = 4.0;
        SequenzEdit.dStopzeit = 1.0;
        SequenzEdit.iSequenzAusgang = i % 2;
        const bool letzte = i + 7 >= kSequenzen;
        SequenzEdit.iSequenzEnde = letzte ? 1 : 0;
        SequenzEdit.iProfilEnde = letzte ? 1 : 0;
        pSetSequenz(n);
    }
}

// The first line at or after `ab` that holds `text`; the trace's size when none does.
size_t Zeile(const std::vector<std::string>& trace, const std::string& text, size_t ab = 0) {
    for (size_t i = ab; i < trace.size(); ++i)
        if (trace[i].find(text) != std::string::npos) return i;
    return trace.size();
}

void ProfileRoundTrip(benchmark::State& state) {
    auto sim = PacedCard(devsim::Family::Vl6, 2);
    if (!sim) return state.SkipWithError("no simulated card");
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
    ParameterTypenFuellen();
    iSetParamWert(53, 0, nullptr, kPort, 0.0);
    setenv(("TERV_COM" + std::to_string(kPort)).c_str(), sim->Path().c_str(), 1);
    SET_USB(0);
    SET_VL6_FAMILIE(1);
    SET_GERAETEKENNUNG(devsim::DefaultIdent(devsim::Family::Vl6, 2).c_str());
    SET_REGLER(1);
    SET_FEATURE_59(0);
    for (int nr : {533, 526, 528, 1522, 1523, 1524, 1525, 1526}) iSetParamWert(nr, 0, nullptr, 0, 0.01);
    SET_ONLINE(1);
    iMeldungProfileAktualisieren = KeinHinweis;

    for (auto _ : state) {
        Speicher();
        if (PROFILDATEN_UEBERTRAGEN(1) != 0) return state.SkipWithError("send failed");
        iLoescheAlleProfile();
        if (PROFILDATEN_UEBERTRAGEN(0) != 0) return state.SkipWithError("read failed");
        if (iSequenzenZaehlen(0, 1) + iSequenzenZaehlen(6, 1) == 0)
            return state.SkipWithError("nothing read");
    }
    const auto trace = sim->Trace();
    const auto wire = sim->Wire();
    // The send up to A4h; the read from its first byte, the first the card took after the end of
    // A4h's bracket, to its last byte. (The echo of that bracket's end is logged after the card's
    // note of it: counted with the read, the pause of 0.5 s after the send would count as idle line.)
    const size_t a4 = Zeile(trace, "command A4");
    const size_t leseStart = Zeile(trace, " rx ", Zeile(trace, "transfer-end", a4));
    const LineTime senden = WireTime(wire, 0, a4);
    const LineTime lesen = WireTime(wire, leseStart, trace.size());
    for (const LineTime& t : {senden, lesen})
        if (t.bytes <= 0 || t.busy <= 0) return state.SkipWithError("no exchange on the line");
    state.counters["send_wire_ms"] = senden.busy * 1000;
    state.counters["send_ratio"] = senden.span / senden.busy;
    state.counters["read_wire_ms"] = lesen.busy * 1000;
    state.counters["read_ratio"] = lesen.span / lesen.busy;
    iMeldungProfileAktualisieren = MeldungProfileStandard;
    SER_SCHNITTSTELLE(0);
    LinkZuruecksetzen();
    // The reference: the read's own exchanges replayed by a loop that sends each request the moment
    // the answer before it is whole, and does nothing else. Its ratio is what the line, the card and
    // this machine's wake-ups allow; the read's ratio above it is the program's own.
    const std::vector<LineExchange> lesung = Exchanges(trace, leseStart, trace.size());
    devsim::RawClient linie(sim->Path());
    if (!linie.Ok()) return state.SkipWithError("the card's line did not open");
    const size_t ab = sim->Trace().size();
    const bool gut = Replay(linie.Fd(), lesung, ReplayWait::React);
    const LineTime boden = WireTime(sim->Wire(), ab, sim->Trace().size());
    if (!gut || boden.busy <= 0) return state.SkipWithError("the card did not answer the replayed read");
    state.counters["read_floor_ratio"] = boden.span / boden.busy;
}

}  // namespace

BENCHMARK(ProfileRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    vHooksSetzen();
    return GuiBenchmarkMain(argc, argv);
}
