// What the benchmarks that talk to the simulated card share: pointing the link at the card, and
// the line time of the bytes it moved.
#pragma once

#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "devsim/live_values.h"
#include "devsim/server.h"
#include "devsim/testing.h"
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

// One exchange of a recorded stretch of the line: what the tool sent in one go, and the card's
// answer to it (its length and last byte: the terminator, or the echo).
struct LineExchange {
    std::string request;
    size_t answer = 0;
    unsigned char last = 0;
};

// The bytes of a trace line of the card: those it took ("rx", `rx` true) or sent ("tx"). False for
// a line that moved no byte.
inline bool TraceBytes(const std::string& line, bool* rx, std::string* bytes) {
    *rx = line.find(" rx ") != std::string::npos;
    const size_t at = line.find(*rx ? " rx " : " tx ");
    if (at == std::string::npos) return false;
    bytes->clear();
    for (size_t p = at + 4; p + 2 <= line.size(); p += 3)
        bytes->push_back(static_cast<char>(std::stoi(line.substr(p, 2), nullptr, 16)));
    return !bytes->empty();
}

// A firmware record of the boot loader: S1, count 13h, the address, 16 data bytes and the checksum.
inline std::string FirmwareRecord(int adresse) {
    int bytes[] = {
        0x13, (adresse >> 8) & 0xFF, adresse & 0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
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

// The exchanges of trace lines [from, to): the bytes the card took ("rx") up to its next answer,
// and that answer ("tx" lines up to the next byte taken). Other trace lines are passed over.
inline std::vector<LineExchange> Exchanges(const std::vector<std::string>& trace, size_t from, size_t to) {
    std::vector<LineExchange> out;
    bool answering = false;
    for (size_t i = from; i < std::min(to, trace.size()); ++i) {
        bool rx = false;
        std::string bytes;
        if (!TraceBytes(trace[i], &rx, &bytes)) continue;
        if (rx) {
            if (out.empty() || answering) out.push_back({});
            out.back().request += bytes;
            answering = false;
        } else if (!out.empty()) {
            out.back().answer += bytes.size();
            out.back().last = static_cast<unsigned char>(bytes.back());
            answering = true;
        }
    }
    return out;
}

// How a replay waits for an answer: `React` polls for every byte as it comes (the shortest
// reaction, for the wall time), `Sleep` sleeps the line time of request and answer once and then
// reads what came (the fewest wake-ups, for the CPU time).
enum class ReplayWait { React, Sleep };

// Sends each exchange's request as soon as the answer to the previous one is whole, and reads its
// answer: whole at its recorded length or at its recorded last byte (a value may be a character
// shorter or longer than when it was recorded). Nothing else: no flush, no send-queue check, no
// check of what came. The reference for what the line and this machine allow an exchange to cost.
// False when an answer did not come within a second.
inline bool Replay(int fd, const std::vector<LineExchange>& exchanges, ReplayWait wait) {
    constexpr double kByte = 10.0 / 9600.0;
    char buffer[256];
    for (const LineExchange& e : exchanges) {
        if (::write(fd, e.request.data(), e.request.size()) != static_cast<ssize_t>(e.request.size()))
            return false;
        if (e.answer == 0) continue;
        if (wait == ReplayWait::Sleep) {
            const double line = (static_cast<double>(e.request.size() + e.answer) + 0.25) * kByte;
            timespec ts{0, static_cast<long>(line * 1e9)};
            clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
        }
        size_t n = 0;
        for (;;) {
            const ssize_t r = ::read(fd, buffer + n, sizeof buffer - n);
            if (r > 0) n += static_cast<size_t>(r);
            if (n >= e.answer || (n > 0 && static_cast<unsigned char>(buffer[n - 1]) == e.last)) break;
            pollfd p{fd, POLLIN, 0};
            if (n >= sizeof buffer || poll(&p, 1, 1000) <= 0) return false;
        }
    }
    return true;
}
