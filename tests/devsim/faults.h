// Faults of the simulated card, aimed at what the card sends back.
//
// A fault is an action, a target and a firing rule:
//   - action: no-echo (the echo is not sent), wrong-echo (its first byte changes), late=MS (the
//     answer comes MS milliseconds of program time later), garbage[=N] (N bytes, default 1, of
//     kGarbageByte go out before the answer), silent (the answer is not sent at all: the card stops
//     answering), vanish[=N] (the port goes, as when the device is unplugged), case-echo (the echo of
//     a value text being written comes in the other letter case), wrong-text (that echo turns into
//     '?'), no-nul (a value text read comes without its closing NUL).
//   - target (all given items must hold; none: every answer):
//       code=HH      answers inside an exchange opened by this command or group code (from its echo
//                    to the echo of the F2h that ends it); group=HH says the same
//       nth=K        with code: only the K-th such exchange since the faults were set (1 first)
//       pos=HH       the value at this position (group exchanges, cyclic requests)
//       value=K      the K-th value of an exchange (1 first): of a group read or write the K-th
//                    position addressed (a retry or repeat of the same position stays one value), of
//                    a raw read the K-th byte asked for with F0h, of the control bytes the K-th byte
//       first=HH     exchanges whose first position is HH
//       NAME         a named exchange (NamedExchanges): ident-code is the single read of B2h/23h,
//                    identification the read of B2h from 20h
//       byte=KIND    echoes of one kind of byte: f1 (every F1h), f1-text (the F1h before a value
//                    text), position (a position byte), data (a data byte of a raw write: the
//                    control bytes of AAh), text (a value text being written)
//       part=echo|value|text|any  which answers: echoes of command and framing bytes, what the card
//                    sends of its own (a value text, a raw byte, a number, a cyclic answer), the echo
//                    of a value text being written, or all. Default by action: no-echo and
//                    wrong-echo take echoes and text echoes, case-echo and wrong-text text echoes,
//                    no-nul values; late, garbage, silent and vanish take the value (value or text
//                    echo) when the target names a value, pos or first, else every answer.
//   - firing: every matching answer (default), '@COUNT' the first COUNT of them, 'once' = '@1',
//     'onward' from the first matching answer on every answer the action takes (whatever its target),
//     with '@COUNT' the first COUNT answers from there.
//   - end: 'until-reset[=K]' ends the fault at the K-th link reset (A8h; default 1) after it first
//     fired, so a card that fell silent answers again after the tool resets the link (K times).
//
// Text form, shared by tests, the terv-devsim command line (--fault) and the trace log:
//     ACTION[=N][@COUNT][:ITEM,ITEM,...]
// e.g. "no-echo:code=A2", "late=600:code=D5,value=3", "garbage:value=2,part=echo,once",
// "silent:ident-code,onward", "wrong-text@2:group=C5,pos=24", "vanish:code=A4",
// "silent:code=A1,nth=2,onward,until-reset", "late=400:code=AA,byte=f1", "late=200:byte=f1-text".
// In-process: Fault{FaultKind::Late, 600, -1, FaultTarget::Value(3)}, or ParseFault of the text form;
// ServeOptions::faults at start, DevSim::SetFaults while serving (which restarts the counting).
//
// Without a target the actions keep their plain meaning: vanish=N goes once N bytes were sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devsim/card.h"

namespace devsim {

enum class FaultKind { NoEcho, WrongEcho, Late, Garbage, Vanish, CaseEcho, WrongText, NoNul, Silent };

// Answer parts, as bits.
namespace part {
constexpr int kEcho = 1, kValue = 2, kText = 4, kAny = 7;
}

// Kinds of echoed byte (card.h EchoOf), as bits.
namespace echo_of {
constexpr int kF1 = 1, kF1Text = 2, kPosition = 4, kData = 8, kText = 16;
}

struct FaultTarget {
    int code = -1;      // exchange code; -1 any
    int nth = 0;        // with code: the nth exchange of it (1 first); 0 every
    int position = -1;  // -1 any
    int value = 0;      // the k-th value of the exchange (1 first); 0 any
    int first = -1;     // first position of the exchange; -1 any
    int parts = 0;      // part bits; 0: by the action
    int echoOf = 0;     // echo_of bits: only echoes of these bytes; 0 any answer
    std::string name;   // the named exchange it came from (for the text form); empty: none

    static FaultTarget Code(int code, int nth = 0) {
        FaultTarget t;
        t.code = code;
        t.nth = nth;
        return t;
    }
    static FaultTarget Value(int k, int code = -1) {
        FaultTarget t;
        t.code = code;
        t.value = k;
        return t;
    }
    static FaultTarget Slot(int group, int position) {
        FaultTarget t;
        t.code = group;
        t.position = position;
        return t;
    }
    bool Any() const {
        return code < 0 && position < 0 && value == 0 && first < 0 && parts == 0 && echoOf == 0;
    }
    bool NamesValue() const { return position >= 0 || value > 0 || first >= 0; }
};

struct Fault {
    Fault() = default;
    Fault(FaultKind k, int v = 0, int c = -1, FaultTarget t = {}, bool on = false)
        : kind(k), value(v), count(c), target(std::move(t)), onward(on) {}

    FaultKind kind = FaultKind::NoEcho;
    int value = 0;   // late: milliseconds of program time; garbage: bytes (0 is 1); vanish: bytes sent
    int count = -1;  // matching answers it spoils (-1 all)
    FaultTarget target;
    bool onward = false;  // from the first match on, every answer the action takes
    int untilReset = 0;   // ends at this many resets of the card after it first fired; 0 never

    // Run-time state, reset by DevSim::SetFaults.
    bool triggered = false;
    int seen = 0;           // exchanges of target.code seen
    long lastSeen = -1;     // the card's number of the last one
    int firedAtReset = -1;  // the card's reset count when it first fired; -1 not yet
};

const char* FaultName(FaultKind kind);
// Parses the text form. Returns false with a reason in `error`.
bool ParseFault(const std::string& text, Fault& fault, std::string& error);
// The text form of a fault (ParseFault reads it back).
std::string FaultText(const Fault& fault);
// The named exchanges a target may name.
struct NamedExchange {
    const char* name;
    int code;
    int first;
};
const std::vector<NamedExchange>& NamedExchanges();

// Bytes as hex pairs separated by blanks ("A2 F1"), as the trace log shows them.
std::string HexBytes(const std::string& bytes);

// The byte that the garbage fault puts in front of an answer.
constexpr std::uint8_t kGarbageByte = 0xEE;

// What the faults make of one answer.
struct Spoilt {
    std::string bytes;               // what goes out
    double delay = 0;                // seconds of program time before it
    bool vanish = false;             // the port goes instead
    std::vector<std::string> notes;  // trace lines ("fault TEXT on HEX")
};
// Applies the faults in force to an answer; updates their counts and state. A fault without target
// of kind vanish is left to the byte count of the server.
Spoilt ApplyFaults(std::vector<Fault>& faults, const Answer& answer);

}  // namespace devsim
