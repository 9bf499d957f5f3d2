// What the benchmarks that talk to the simulated card share: pointing the link at the card, and
// the line time of the bytes it moved.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devsim/live_values.h"
#include "devsim/server.h"
#include "link/transport.h"
#include "platform/serial/usb_bridge.h"
#include "state/parameters.h"
#include "state/program_state.h"

// Points the link at the card: over a pseudo bridge (the last bridge listed), or over RS-232 as
// COM port `port` (parameter 53). The link stays closed.
inline void LinkZurKarte(const devsim::DevSim& sim, bool usb, int port) {
    iSetParamWert(53, 0, nullptr, port, 0.0);
    if (usb) {
        setenv("TERV_USB_BRIDGES", sim.BridgeEntry("B1", "Bench").c_str(), 1);
        std::uint32_t n = 0;
        SI_GetNumDevices(&n);
        USB_SET_GERAETENUMMER(static_cast<int>(n) - 1);
        SET_USB(1);
    } else {
        setenv(("TERV_COM" + std::to_string(port)).c_str(), sim.Path().c_str(), 1);
        SET_USB(0);
    }
}

// A simulated card of the family and card type that paces the line at its baud rate in both
// directions; nullptr when it cannot start.
inline std::unique_ptr<devsim::DevSim> PacedCard(devsim::Family family, int cardType) {
    std::string error;
    devsim::ServeOptions options;
    options.pace = true;
    options.card.family = family;
    options.card.cardType = cardType;
    return devsim::DevSim::Start(options, error);
}

// A paced family-two enhanced controller whose live values change every cycle (a ramp, inputs and
// outputs of both states), as the live data window reads it; nullptr when it cannot start.
inline std::unique_ptr<devsim::DevSim> PacedLiveCard() {
    auto sim = PacedCard(devsim::Family::Vl6, 2);
    if (sim)
        sim->WithCard([](devsim::Card& c) {
            devsim::SetLiveRamp(c, 500, 1);
            c.SetValue(0xE0, devsim::kLiveInputs, "10110001");
            c.SetValue(0xE0, devsim::kLiveOutputs, "0110");
        });
    return sim;
}

// The line time of the paced bytes that trace lines [from, to) logged, in program seconds: `busy`
// is the union of their times on the line (the card's echo travels while the tool still sends, so
// adding both directions' byte times would count that time twice), `span` runs from the first
// byte's start to the last byte's end. `span` is never below `busy`.
struct LineTime {
    double busy = 0;
    double span = 0;
    long bytes = 0;
};
inline LineTime WireTime(const std::vector<devsim::WireByte>& wire, size_t from, size_t to) {
    std::vector<devsim::WireByte> in;
    for (const auto& w : wire)
        if (w.traceLine >= from && w.traceLine < to) in.push_back(w);
    LineTime t;
    if (in.empty()) return t;
    std::sort(in.begin(), in.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    double first = in.front().start, last = in.front().end;
    double runStart = first, runEnd = last;
    for (const auto& w : in) {
        if (w.start > runEnd) {
            t.busy += runEnd - runStart;
            runStart = w.start;
        }
        runEnd = std::max(runEnd, w.end);
        last = std::max(last, w.end);
    }
    t.busy += runEnd - runStart;
    t.span = last - first;
    t.bytes = static_cast<long>(in.size());
    return t;
}
