// The fieldbus diagnosis window's data tab: polls of 16 PZD values against the simulated card
// pacing the line at 9600 baud in both directions, timed from inside the window's own loop (one
// loop pass between two of its waits is one poll). Counters: "ratio", the elapsed time of the polls
// over the wire time of their bytes (10 bits per byte), which cannot be below 1; goal: at most 1.2.
// The bytes of a poll are its request 36h and the answer set, taken from the card's trace over the
// whole run, since the trace lines of one set do not fall between the same two waits as its read.
// "cells_rewritten": with values that do not change, the cells a poll wrote again; goal: 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_link.h"
#include "devsim/fieldbus.h"
#include "gui_main.h"
#include "link/fieldbus_lists.h"
#include "operation/bus_diagnosis.h"
#include "platform/gui/gui.h"
#include "platform/gui/stand_in.h"
#include "platform/gui/table.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/scripted_user.h"

namespace {

constexpr int kPort = 9;
constexpr double kByteZeit = 10.0 / 9600.0;
constexpr int kWerte = 16;
constexpr int kZeilen = 8;  // the rows the table shows

struct Lauf {
    devsim::DevSim* sim = nullptr;
    int polls = 0;  // polls to time
    int pass = 0;
    std::chrono::steady_clock::time_point zuletzt;
    size_t traceStart = 0;  // the trace from the first full display on
    double elapsed = 0;
    int neuGeschrieben = 0;
};
Lauf gLauf;

int DatenSeite() {
    int p = 0;
    GetPanelHandleFromTabPage(iBusDiagnosePanel(), BUS_DIAG_TAB, BUS_TAB_DATEN, &p);
    return p;
}

// Called at every wait of the window's loop: first opens the data tab, then, once the first full
// display stands, marks the cells and times every pass up to the OK.
bool Schritt() {
    Lauf& l = gLauf;
    const int panel = iBusDiagnosePanel();
    if (!panel) return false;
    const auto jetzt = std::chrono::steady_clock::now();
    ++l.pass;
    if (l.pass == 1) {
        SetActiveTabPage(panel, BUS_DIAG_TAB, BUS_TAB_DATEN);
        RunActiveTab(panel, BUS_DIAG_TAB, EVENT_ACTIVE_TAB_CHANGE, nullptr, BUS_TAB_DATEN,
                     BUS_TAB_EINSTELLUNGEN);
        return true;
    }
    const int daten = DatenSeite();
    const int tabelle = iBusPzdTabelle();
    if (l.pass == 2) {
        // A cell that a poll writes loses this mark.
        for (int z = 1; z <= kZeilen; ++z)
            SetTableCellVal(daten, tabelle, TablePoint{2, z}, std::string_view("#"));
        l.traceStart = l.sim->Trace().size();
    } else {
        l.elapsed += std::chrono::duration<double>(jetzt - l.zuletzt).count();
    }
    if (l.pass == l.polls + 2) {
        for (int z = 1; z <= kZeilen; ++z) {
            std::string t;
            GetTableCellVal(daten, tabelle, TablePoint{2, z}, &t);
            l.neuGeschrieben += t != "#";
        }
        ScriptCommitDirect(panel, BUS_DIAG_OK_TASTE);
    }
    l.zuletzt = std::chrono::steady_clock::now();
    return false;
}

// The bytes of one poll on the line: the request 36h the card received and the answer set it sent
// after each "pzd poll" note, averaged over the sets in trace lines [from, end).
double BytesProPoll(const std::vector<std::string>& trace, const std::vector<devsim::WireByte>& wire,
                    size_t from) {
    long bytes = 0, sets = 0;
    bool antwort = false;
    for (size_t i = from; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        if (line.find(" rx 36") != std::string::npos && line.size() == line.find(" rx 36") + 6) {
            ++bytes;
        } else if (line.find("pzd poll") != std::string::npos) {
            ++sets;
            antwort = true;
        } else if (antwort && line.find(" tx ") != std::string::npos) {
            bytes += WireTime(wire, i, i + 1).bytes;
            antwort = false;
        }
    }
    return sets ? static_cast<double>(bytes) / static_cast<double>(sets) : 0.0;
}

bool Antwort(PopupRecord, int* button, std::string*) {
    *button = 1;
    return true;
}

void BM_BusDiagnosisPzdPoll(benchmark::State& state) {
    auto sim = PacedCard(devsim::Family::Qmr, 1);
    if (!sim) return state.SkipWithError("no simulated card");
    std::vector<std::vector<std::string>> pzd{{std::to_string(kWerte - 1)}};
    std::vector<long long> werte;
    for (int k = 0; k < kWerte; ++k) {
        pzd.push_back({std::to_string(k), "PZD " + std::to_string(k + 1), "", "0", "1"});
        werte.push_back(1000 + k);
    }
    sim->WithCard([&](devsim::Card& c) {
        c.SetValue(0xB7, 0x22, "5");
        c.SetValue(0xB7, 0x23, "1500000");
        c.SetValue(0xB7, 0x24, "1");
        c.SetList(0x90, pzd);
        devsim::SetFieldbusData(c, werte, 0, {});
    });
    ZustandZuruecksetzen();
    LinkZuruecksetzen();
    ParameterTypenFuellen();
    std::string kennung = devsim::DefaultIdent(devsim::Family::Qmr, 1);
    kennung[8] = 'B';
    SET_GERAETEKENNUNG(kennung.c_str());
    SET_REGLER(1);
    SET_ONLINE(1);
    vBusTabellenInit();
    iFeldbusListenNeuLesen = 1;
    LinkZurKarte(*sim, false, kPort);
    static const UserStandIn standIn{Antwort, Schritt, nullptr, nullptr};
    SetUserStandIn(&standIn);
    int rewritten = 0;
    double elapsed = 0;
    long bytes = 0, polls = 0;
    for (auto _ : state) {
        gLauf = Lauf{};
        gLauf.sim = sim.get();
        gLauf.polls = 20;
        InitBusDiagnose(1, 1);
        rewritten += gLauf.neuGeschrieben;
        elapsed += gLauf.elapsed;
        bytes += std::lround(BytesProPoll(sim->Trace(), sim->Wire(), gLauf.traceStart) * gLauf.polls);
        polls += gLauf.polls;
    }
    SetUserStandIn(nullptr);
    const double wire = static_cast<double>(bytes) * kByteZeit;
    state.counters["poll_ms"] = polls ? elapsed * 1000 / static_cast<double>(polls) : 0;
    state.counters["wire_ms"] = polls ? wire * 1000 / static_cast<double>(polls) : 0;
    state.counters["ratio"] = wire > 0 ? elapsed / wire : 0.0;
    state.counters["cells_rewritten"] = rewritten;
    state.counters["online"] = GET_ONLINE();
    LinkZuruecksetzen();
}
BENCHMARK(BM_BusDiagnosisPzdPoll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
