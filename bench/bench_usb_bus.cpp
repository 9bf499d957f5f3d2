// The link over a real bridge: the bridge chip code (usb_chip.cpp) on a timing model of a
// full-speed USB bus (tests/platform/serial_usb_bus_model.h: 1 ms frames, a control transfer takes
// at least one), with the simulated card pacing its line at 9600 baud behind the chip's UART.
//
// Each benchmark runs an operation of the program over the modelled bus and then, in the same run
// and on the same bus, its floor: the same exchanges (taken from the card's trace) with only the
// bus transactions that the card's protocol needs: each request's bulk-out (a byte, or a whole
// text) and its answer from the bulk-in packets; no purge. A purge is the program's own cost, paid
// only where stale bytes were found or a step failed. The counter "per_floor" is the program's
// modelled bus time over the floor's (the program's fixed waits added to the floor); goal: at most
// 1.10. "floor_purges" counts the purges the floor made (0), "purges" the program's per run.
// "cpu_per_floor" is the CPU time of the calling thread over the floor's; goal for the live data
// window: at most 3. "waits_per_floor" is the times the calling thread went to sleep to wait, over
// the floor's: each is a wake-up, which on a busy machine waits for a core. "s" is the program's
// own time per run, "floor_s" the floor's.
//
// Every case runs a second time as UsbBusBusy...: beside one busy loop per core, started before
// the program's run and ended after its floor's, so that both see the same load; goal: per_floor
// at most 1.25.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/hooks.h"
#include "app/ident.h"
#include "app/initialisation.h"
#include "bench_link.h"
#include "bench_windows.h"
#include "devsim/live_values.h"
#include "devsim/recording.h"
#include "devsim/server.h"
#include "devsim/testing.h"
#include "gui_main.h"
#include "link/firmware_download.h"
#include "link/protocol.h"
#include "link/transport.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "operation/recording_data.h"
#include "operation/recording_exchange.h"
#include "operation/recording_step.h"
#include "platform/gui/gui.h"
#include "platform/serial/usb_bridge.h"
#include "platform/serial_usb_bus_model.h"
#include "platform/util/clock.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"
#include "ui/modeless.h"

namespace {

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The times the calling thread went to sleep to wait (voluntary context switches): each costs a
// wake-up, which on a busy machine waits for a core.
long ThreadWaits() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// Program time and CPU time of the calling thread over a stretch, and the bridge purges in it.
struct Cost {
    double seconds = 0;
    double cpu = 0;
    long purges = 0;
    long waits = 0;
};

class Messung {
  public:
    explicit Messung(UsbBusChip& chip)
        : chip_(chip), t0_(Timer()), c0_(ThreadCpu()), p0_(Purges()), w0_(ThreadWaits()) {}
    void Add(Cost& c) const {
        c.seconds += Timer() - t0_;
        c.cpu += ThreadCpu() - c0_;
        c.purges += Purges() - p0_;
        c.waits += ThreadWaits() - w0_;
    }

  private:
    long Purges() const { return chip_.Counts().purges; }
    UsbBusChip& chip_;
    double t0_, c0_;
    long p0_, w0_;
};

// One busy loop per core for the caller's lifetime: a machine whose cores are all taken by other
// work, on which the program's threads wait for a core after each wake-up.
class Last {
  public:
    Last() {
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            loops_.emplace_back([this] {
                unsigned long x = 0;
                while (!stop_.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++x);
            });
    }
    ~Last() {
        stop_ = true;
        for (auto& t : loops_) t.join();
    }
    Last(const Last&) = delete;
    Last& operator=(const Last&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> loops_;
};

// One exchange of the card's trace: what the tool sent in one go and the card's answer to it, and
// when each began (program time).
struct BusExchange {
    std::string request;
    size_t answer = 0;
    unsigned char last = 0;
    std::string text;
    int ends = 0;  // bytes of the answer equal to its last byte: a text's terminator counts each text
    double requestAt = 0;
    double answerAt = 0;
};

// The exchanges of trace lines [from, to).
std::vector<BusExchange> BusExchanges(const std::vector<std::string>& trace, size_t from,
                                      size_t to = std::string::npos) {
    std::vector<BusExchange> out;
    bool answering = false;
    for (size_t i = from; i < std::min(to, trace.size()); ++i) {
        const std::string& line = trace[i];
        bool rx = false;
        std::string bytes;
        if (!TraceBytes(line, &rx, &bytes)) continue;
        const double stamp = std::atof(line.c_str());
        if (rx) {
            if (out.empty() || answering) {
                out.push_back({});
                out.back().requestAt = stamp;
            }
            out.back().request += bytes;
            answering = false;
        } else if (!out.empty()) {
            if (out.back().answer == 0) out.back().answerAt = stamp;
            out.back().answer += bytes.size();
            out.back().text += bytes;
            out.back().last = static_cast<unsigned char>(bytes.back());
            answering = true;
        }
    }
    for (BusExchange& e : out)
        e.ends = static_cast<int>(std::count(e.text.begin(), e.text.end(), static_cast<char>(e.last)));
    return out;
}

// The floor: the exchanges replayed on the modelled bus with only the transactions the protocol
// needs (no purge). False when an answer did not come within a second.
bool Floor(const std::shared_ptr<UsbBusChip>& chip, const std::vector<BusExchange>& exchanges, Cost& cost) {
    UsbBusLink link(chip);
    std::uint8_t packet[64];
    int got = 0;
    while (link.BulkIn(packet, sizeof packet, &got, 0) == 0) {
    }
    const Messung m(*chip);
    for (const BusExchange& e : exchanges) {
        int done = 0;
        const int n = static_cast<int>(e.request.size());
        if (link.BulkOut(reinterpret_cast<const std::uint8_t*>(e.request.data()), n, &done, 1000) != 0 ||
            done != n)
            return false;
        // Whole at its recorded length, or once it brought as many texts (a value may be a
        // character shorter or longer than when it was recorded).
        size_t answer = 0;
        int ends = 0;
        while (answer < e.answer && ends < e.ends) {
            if (link.BulkIn(packet, sizeof packet, &got, 1000) != 0 || got <= 0) return false;
            answer += static_cast<size_t>(got);
            ends += static_cast<int>(std::count(packet, packet + got, e.last));
        }
    }
    m.Add(cost);
    return true;
}

// Points the link at the bridge on the modelled bus (the only one listed); the link stays closed.
void LinkZumBus() {
    unsetenv("TERV_USB_BRIDGES");
    std::uint32_t n = 0;
    SI_GetNumDevices(&n);
    USB_SET_GERAETENUMMER(0);
    SET_USB(1);
}

// Registers a case and its twin beside a busy machine (BM_UsbBusBusy...), with the same settings.
#define USB_BUS_FALL(name, settings)                    \
    void BM_UsbBusBusy##name(benchmark::State& state) { \
        const Last last;                                \
        BM_UsbBus##name(state);                         \
    }                                                   \
    BENCHMARK(BM_UsbBus##name) settings;                \
    BENCHMARK(BM_UsbBusBusy##name) settings

void Berichten(benchmark::State& state, const Cost& program, const Cost& floor, double pauses, long runs) {
    const double n = static_cast<double>(runs > 0 ? runs : 1);
    state.counters["s"] = program.seconds / n;
    state.counters["floor_s"] = (floor.seconds + pauses) / n;
    state.counters["per_floor"] =
        floor.seconds + pauses > 0 ? (program.seconds) / (floor.seconds + pauses) : 0.0;
    state.counters["cpu_per_floor"] = floor.cpu > 0 ? program.cpu / floor.cpu : 0.0;
    state.counters["purges"] = static_cast<double>(program.purges) / n;
    state.counters["waits_per_floor"] =
        floor.waits > 0 ? static_cast<double>(program.waits) / static_cast<double>(floor.waits) : 0.0;
    state.counters["floor_purges"] = static_cast<double>(floor.purges);
}

// The start-up reading of a VL6 card of each type (0 amplifier, 1 basic, 2 enhanced controller),
// with the fixed waits the program must make (1.0 s after each A4h keep, the progress panel's hold
// after each transfer that shows one) added to the floor. No scripted user: the plausible card asks
// no question.
void BM_UsbBusStartupReading(benchmark::State& state) {
    const int typ = static_cast<int>(state.range(0));
    const std::string ident = devsim::DefaultIdent(devsim::Family::Vl6, typ);
    devsim::TempDir dir;
    std::string error;
    devsim::ServeOptions o;
    o.card.family = devsim::Family::Vl6;
    o.card.cardType = typ;
    o.card.ident = ident;
    o.pace = true;
    o.plausible = true;
    auto sim = devsim::DevSim::Start(o, error);
    if (!sim) return state.SkipWithError(error.c_str());
    UsbBusModel bus(sim->Path());
    unsetenv("TERV_USB_BRIDGES");
    SetProgramDirectory(dir.Path());
    std::ofstream(dir.File("konfig.kon")) << "1\n7\n" << ident << "\n0\n1\n1\n";
    Cost program, floor;
    double pauses = 0;
    long runs = 0;
    for (auto _ : state) {
        LinkZuruecksetzen();
        ZustandZuruecksetzen();
        vKennungAuswertungZuruecksetzen();
        const size_t vorher = sim->Trace().size();
        const int keeps = sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); });
        const long holds = lFortschrittHalteAnzahl();
        const Messung m(*bus.chip);
        INITIALISIERUNG(1, 0);
        m.Add(program);
        if (GET_ONLINE() == 0) return state.SkipWithError("the reading failed");
        pauses += (sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); }) - keeps) * 1.0 +
                  static_cast<double>(lFortschrittHalteAnzahl() - holds) * FORTSCHRITT_HALTEZEIT;
        SER_SCHNITTSTELLE(0);
        LinkZuruecksetzen();
        if (!Floor(bus.chip, BusExchanges(sim->Trace(), vorher), floor))
            return state.SkipWithError("the card did not answer the floor's exchanges");
        ++runs;
    }
    SetProgramDirectory("");
    Berichten(state, program, floor, pauses, runs);
}
USB_BUS_FALL(StartupReading, ->DenseRange(0, 2)->Unit(benchmark::kSecond)->Iterations(1));

// A paced card whose link is open on the modelled bus, with answer buffers.
struct AmBus {
    explicit AmBus(devsim::ServeOptions options) {
        std::string error;
        options.pace = true;
        sim = devsim::DevSim::Start(options, error);
        if (!sim) return;
        bus = std::make_unique<UsbBusModel>(sim->Path());
        ZustandZuruecksetzen();
        LinkZuruecksetzen();
        LinkZumBus();
        ok = SER_SCHNITTSTELLE(1) == 0 && ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1) == 0;
    }
    ~AmBus() {
        SER_SCHNITTSTELLE(0);
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
        LinkZuruecksetzen();
        bus.reset();
    }
    std::unique_ptr<devsim::DevSim> sim;
    std::unique_ptr<UsbBusModel> bus;
    bool ok = false;
};

constexpr int kWerte = 25;

// One step of the program on the bus (`schritt`, true when it succeeded) measured into `program`,
// then its exchanges replayed as the floor into `floor`. False once the benchmark has its error.
template <typename Schritt>
bool GemessenUndBoden(benchmark::State& state, AmBus& a, Cost& program, Cost& floor, const char* fehler,
                      Schritt schritt) {
    const size_t vorher = a.sim->Trace().size();
    {
        const Messung m(*a.bus->chip);
        if (!schritt()) {
            state.SkipWithError(fehler);
            return false;
        }
        m.Add(program);
    }
    if (!Floor(a.bus->chip, BusExchanges(a.sim->Trace(), vorher), floor)) {
        state.SkipWithError("the card did not answer the floor's exchanges");
        return false;
    }
    return true;
}

// Two groups of 25 values read (D5h, D8h), or written (C5h into D5h).
void BM_UsbBusGroupRead(benchmark::State& state) {
    AmBus a({});
    if (!a.ok) return state.SkipWithError("no simulated card");
    for (int g : {0xD5, 0xD8})
        for (int k = 0; k < kWerte; ++k)
            a.sim->SetValue(g, 0x20 + k, std::to_string(1000.0 + k * 1.25 + g).substr(0, 9));
    Cost program, floor;
    long runs = 0;
    for (auto _ : state) {
        const bool gelesen = GemessenUndBoden(state, a, program, floor, "group read failed", []() {
            for (int g : {0xD5, 0xD8})
                if (SER_LESE_GRUPPE(g, 0x20, kWerte, Antwortpuffer, nullptr) != 0) return false;
            return true;
        });
        if (!gelesen) return;
        ++runs;
    }
    Berichten(state, program, floor, 0, runs);
}
USB_BUS_FALL(GroupRead, ->Unit(benchmark::kMillisecond)->Iterations(3));

void BM_UsbBusGroupWrite(benchmark::State& state) {
    devsim::ServeOptions o;
    o.card.lenient = true;
    AmBus a(o);
    if (!a.ok) return state.SkipWithError("no simulated card");
    Cost program, floor;
    long runs = 0;
    for (auto _ : state) {
        ANTWORTPUFFER_FUELLEN(Antwortpuffer, 2);
        for (int k = 0; k < kWerte; ++k)
            std::snprintf(Antwortpuffer[1 + k], ANTWORT_SLOTGROESSE, "%.2f", 100.0 + k * 1.25 + runs);
        const bool geschrieben = GemessenUndBoden(state, a, program, floor, "group write failed", []() {
            return SER_SCHREIBE_GRUPPE(0xC5, 0x20, kWerte, Antwortpuffer) == 0;
        });
        if (!geschrieben) return;
        ++runs;
    }
    Berichten(state, program, floor, 0, runs);
}
USB_BUS_FALL(GroupWrite, ->Unit(benchmark::kMillisecond)->Iterations(3));

// The live data window beside a command window, watching a family-two enhanced controller whose
// values change every cycle: 40 cycles of the window against the same exchanges replayed.
void BM_UsbBusLiveData(benchmark::State& state) {
    devsim::ServeOptions o;
    o.card.family = devsim::Family::Vl6;
    o.card.cardType = 2;
    AmBus a(o);
    if (!a.ok) return state.SkipWithError("no simulated card");
    a.sim->WithCard([](devsim::Card& c) {
        devsim::SetLiveRamp(c, 500, 1);
        c.SetValue(0xE0, devsim::kLiveInputs, "10110001");
        c.SetValue(0xE0, devsim::kLiveOutputs, "0110");
    });
    SER_SCHNITTSTELLE(0);
    const int befehl = LiveDatenNebenBefehlsfenster();
    RunAnaDaten();
    if (AnaDatenFenster.bGeschlossen) return state.SkipWithError("cyclic start failed");
    Cost program, floor;
    long runs = 0;
    for (auto _ : state) {
        const size_t vorher = a.sim->Trace().size();
        const Messung m(*a.bus->chip);
        for (int k = 0; k < 40; ++k) {
            RunAnaDaten();
            if (AnaDatenFenster.bGeschlossen) return state.SkipWithError("cyclic read failed");
        }
        m.Add(program);
        if (!Floor(a.bus->chip, BusExchanges(a.sim->Trace(), vorher), floor))
            return state.SkipWithError("the card did not answer the floor's exchanges");
        ++runs;
    }
    Berichten(state, program, floor, 0, runs);
    LiveDatenSchliessen(befehl);
}
USB_BUS_FALL(LiveData, ->Unit(benchmark::kMillisecond)->Iterations(3));

// The recording transfer of a basic controller: 250 samples of six channels taken from the card
// after it recorded them, from opening the stream to the end mark.
void BM_UsbBusRecording(benchmark::State& state) {
    devsim::ServeOptions o;
    o.card.cardType = 1;
    AmBus a(o);
    if (!a.ok) return state.SkipWithError("no simulated card");
    SER_SCHNITTSTELLE(0);
    AufzeichnungDerKarte(*a.sim);
    if (!AufzeichnungVorbereiten()) return state.SkipWithError("no recording buffer");
    const auto schritt = [] {
        return iAufzeichnungSchritt(&iAufzPhase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor,
                                    SlotOffset);
    };
    // A new recording in the card, taken whole by it.
    const auto aufnehmen = [&a]() {
        iSigAufzAnzahl = 0;
        iSigAufzStatus = 1;
        iAufzPhase = 0;
        if (iAufzeichnungBefehl(&iAufzPhase, &bAufzStromAktiv, 0, AUFZ_ANFRAGE_START) != 0) return false;
        const auto genommen = [&a] {
            return a.sim->WithCard(
                [](devsim::Card& c) { return devsim::RecorderTaken(c, c.Recording(), Timer()); });
        };
        const double ende = Timer() + 5.0;
        while (Timer() < ende && genommen() < AUFZ_MAX_MESSPUNKTE) Delay(0.01);
        return genommen() == AUFZ_MAX_MESSPUNKTE;
    };
    Cost program, floor, schluss;
    long runs = 0;
    for (auto _ : state) {
        if (!aufnehmen()) return state.SkipWithError("the card did not record");
        const size_t von = a.sim->Trace().size();
        const Messung m(*a.bus->chip);
        for (int r = 0; r != 1;) {
            r = schritt();
            if (r >= 2) return state.SkipWithError("the recording failed");
        }
        m.Add(program);
        const size_t bis = a.sim->Trace().size();
        if (iSigAufzAnzahl != AUFZ_MAX_MESSPUNKTE) return state.SkipWithError("samples missing");
        iAufzPhase = 0;
        schritt();  // closes the stream
        const size_t geschlossen = a.sim->Trace().size();
        if (!aufnehmen()) return state.SkipWithError("the card did not record");
        if (!Floor(a.bus->chip, BusExchanges(a.sim->Trace(), von, bis), floor) ||
            !Floor(a.bus->chip, BusExchanges(a.sim->Trace(), bis, geschlossen), schluss))
            return state.SkipWithError("the card did not answer the floor's exchanges");
        ++runs;
    }
    Berichten(state, program, floor, 0, runs);
    SER_SCHNITTSTELLE(0);
    AufzeichnungZuruecksetzen();
    AufzeichnungSchrittZuruecksetzen();
}
USB_BUS_FALL(Recording, ->Unit(benchmark::kMillisecond)->Iterations(2));

// The firmware download's record phase: 500 records of 16 data bytes at the loader's 38400 baud,
// each written whole and acknowledged, from the card's note of the first record to its note of the
// last (in the card's trace, for the program as for the floor). The floor replays the exchanges after
// the card's restart into its boot loader on a card restarted the same way.

// The program time between the card's notes of the first and the last record from trace line `von`
// on; 0 when they are not there.
double Satzphase(const std::vector<std::string>& trace, size_t von, int saetze) {
    double erster = -1, letzter = -1;
    for (size_t i = von; i < trace.size(); ++i) {
        const std::string& zeile = trace[i];
        if (erster < 0 && zeile.find("loader: record 1") != std::string::npos &&
            zeile.size() == zeile.find("record 1") + 8)
            erster = std::atof(zeile.c_str());
        if (zeile.find("loader: record " + std::to_string(saetze)) != std::string::npos)
            letzter = std::atof(zeile.c_str());
    }
    return erster >= 0 && letzter > erster ? letzter - erster : 0.0;
}

void BM_UsbBusFirmwareDownload(benchmark::State& state) {
    constexpr int kSaetze = 500;
    devsim::TempDir dir;
    std::string error;
    devsim::ServeOptions options;
    options.pace = true;
    auto sim = devsim::DevSim::Start(options, error);
    if (!sim) return state.SkipWithError("no simulated card");
    UsbBusModel bus(sim->Path());
    const std::string pfad = dir.File("bench.mhx");
    {
        std::ofstream out(pfad);
        for (int i = 0; i < kSaetze; ++i) out << FirmwareRecord(i * 16) << "\r\n";
        out << "S804000000FB\r\n";
    }
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    LinkZumBus();
    ScriptBegin();
    // The user switches the card off and on at the request, and closes the final message.
    size_t neustart = 0;
    int wartet = 0;
    ScriptSetLoopHook([&]() {
        if (iMeldungPanel() > 0) {
            ScriptCommit(iMeldungPanel(), TASTE_NEIN);
        } else if (++wartet == 3) {
            neustart = sim->Trace().size();
            sim->Restart();
        }
    });
    Cost program, floor, ganz;
    long runs = 0;
    for (auto _ : state) {
        wartet = 0;
        const size_t vorher = sim->Trace().size();
        const Messung m(*bus.chip);
        if (SOFTWARE_DOWNLOAD(0, pfad.c_str(), 1) != 0) return state.SkipWithError("download failed");
        m.Add(ganz);
        program.purges = ganz.purges;
        const double programm = Satzphase(sim->Trace(), vorher, kSaetze);
        if (programm <= 0 || neustart < vorher) return state.SkipWithError("no record phase in the trace");
        program.seconds += programm;
        // The floor: the card restarted into its loader at the loader's speed, its announcement
        // taken, then the program's exchanges after its restart.
        const auto austausch = BusExchanges(sim->Trace(), neustart);
        {
            using namespace bridge_request;
            UsbBusLink link(bus.chip);
            std::uint8_t baud[4] = {0x00, 0x96, 0x00, 0x00};  // 38400
            link.Control(kRequestTypeOut, kSetBaudRate, 0, 0, baud, sizeof baud, 500);
        }
        const size_t vor = sim->Trace().size();
        sim->Restart();
        Delay(0.5);
        Cost ersatz;
        if (!Floor(bus.chip, austausch, ersatz))
            return state.SkipWithError("the loader did not answer the floor");
        floor.purges += ersatz.purges;
        const double boden = Satzphase(sim->Trace(), vor, kSaetze);
        if (boden <= 0) return state.SkipWithError("no record phase in the floor's trace");
        floor.seconds += boden;
        ++runs;
    }
    ScriptEnd();
    LinkZuruecksetzen();
    Berichten(state, program, floor, 0, runs);
    state.counters["whole_s"] = ganz.seconds / static_cast<double>(runs > 0 ? runs : 1);
    // The floor's CPU and waits cover the record phase alone.
    state.counters.erase("cpu_per_floor");
    state.counters.erase("waits_per_floor");
}
USB_BUS_FALL(FirmwareDownload, ->Unit(benchmark::kSecond)->Iterations(1));

}  // namespace

int main(int argc, char** argv) {
    vHooksSetzen();
    return GuiBenchmarkMain(argc, argv);
}
