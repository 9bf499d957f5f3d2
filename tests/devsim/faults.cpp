/*
 * Turns fault descriptions such as "late=250@2:ident-code,onward" into Fault records and back into
 * text, and spoils the simulated card's answers by them. ParseFault splits the text into action,
 * value and count and leaves the part after the colon to ParseTarget. ApplyFaults then runs each
 * answer through the whole list in order, so a later fault works on bytes an earlier one has
 * already changed. Counts, exchanges seen and the reset of the first firing live in the Fault
 * records themselves, so the same list has to be passed for successive answers.
 */
#include "devsim/faults.h"

#include <cstdio>
#include <sstream>

namespace devsim {
namespace {

// Tells ParseFault whether "=NUMBER" after the action is refused, required or allowed, and
// FaultText whether to print it.
enum class Value { None, Needed, Optional };

struct NamedFault {
    FaultKind kind;
    const char* name;
    Value value;
};

// ParseFault, FaultName and FaultText all work from this table, so a new action needs its row
// here, its name in kActions and its case in ApplyFaults.
constexpr NamedFault kFaultNames[] = {
    {FaultKind::NoEcho, "no-echo", Value::None},       {FaultKind::WrongEcho, "wrong-echo", Value::None},
    {FaultKind::Late, "late", Value::Needed},          {FaultKind::Garbage, "garbage", Value::Optional},
    {FaultKind::Vanish, "vanish", Value::Optional},    {FaultKind::CaseEcho, "case-echo", Value::None},
    {FaultKind::WrongText, "wrong-text", Value::None}, {FaultKind::NoNul, "no-nul", Value::None},
    {FaultKind::Silent, "silent", Value::None},
};

struct NamedPart {
    const char* name;
    int bits;
};
constexpr NamedPart kParts[] = {
    {"echo", part::kEcho}, {"value", part::kValue}, {"text", part::kText}, {"any", part::kAny}};

// The kinds of echoed byte; "f1" takes every F1h, the one before a text included.
constexpr NamedPart kEchoes[] = {{"f1", echo_of::kF1 | echo_of::kF1Text},
                                 {"f1-text", echo_of::kF1Text},
                                 {"position", echo_of::kPosition},
                                 {"data", echo_of::kData},
                                 {"text", echo_of::kText}};

// A kind outside the list gives 0, so such an answer fails the mask test in Hits whenever the
// target has a byte= item.
int EchoBit(EchoOf of) {
    switch (of) {
        case EchoOf::F1:
            return echo_of::kF1;
        case EchoOf::F1Text:
            return echo_of::kF1Text;
        case EchoOf::Position:
            return echo_of::kPosition;
        case EchoOf::Data:
            return echo_of::kData;
        case EchoOf::Text:
            return echo_of::kText;
        default:
            return 0;
    }
}

const char kActions[] =
    "no-echo, wrong-echo, late=MS, garbage[=N], silent, vanish[=N], case-echo, wrong-text, no-nul";

std::string Hex(int v) {
    char t[8];
    std::snprintf(t, sizeof t, "%02X", v & 0xFF);
    return t;
}

bool ParseInt(const std::string& s, int& v) {
    // At most nine digits keep the number within a 32-bit int, so stoi cannot throw for overflow.
    // A sign or a blank is refused as well.
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    v = std::stoi(s);
    return true;
}

bool ParseHex(const std::string& s, int& v) {
    // One or two digits limit the result to 00h to FFh, and a "0x" prefix is refused.
    if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    v = std::stoi(s, nullptr, 16);
    return true;
}

// Reads the comma-separated items into the fault; when an item repeats, the last one wins. On
// failure the items before the bad one stay in the fault, so the caller must not use it.
bool ParseTarget(const std::string& text, Fault& fault, std::string& error) {
    std::stringstream in(text);
    std::string item;
    FaultTarget& t = fault.target;
    while (std::getline(in, item, ',')) {
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string v = eq == std::string::npos ? "" : item.substr(eq + 1);
        bool ok = true;
        if (eq == std::string::npos) {
            if (key == "once") {
                // ParseFault reads the "@" count after the target, so "late=5@3:once" ends with a
                // count of 3.
                fault.count = 1;
            } else if (key == "onward") {
                fault.onward = true;
            } else if (key == "until-reset") {
                fault.untilReset = 1;
            } else {
                ok = false;
                for (const auto& n : NamedExchanges())
                    if (key == n.name) {
                        // A named exchange is shorthand for a code and a first position; the name
                        // is kept so that FaultText can print it instead of the two numbers.
                        t.code = n.code;
                        t.first = n.first;
                        t.name = n.name;
                        ok = true;
                    }
                if (!ok) {
                    error = "unknown target '" + key + "'";
                    return false;
                }
            }
        } else if (key == "code" || key == "group") {
            ok = ParseHex(v, t.code);
        } else if (key == "pos") {
            ok = ParseHex(v, t.position);
        } else if (key == "first") {
            ok = ParseHex(v, t.first);
        } else if (key == "value") {
            // Zero is refused because Hits takes 0 as no restriction on the value.
            ok = ParseInt(v, t.value) && t.value > 0;
        } else if (key == "until-reset") {
            ok = ParseInt(v, fault.untilReset) && fault.untilReset > 0;
        } else if (key == "nth") {
            ok = ParseInt(v, t.nth) && t.nth > 0;
        } else if (key == "part") {
            ok = false;
            for (const auto& p : kParts)
                if (v == p.name) t.parts = p.bits, ok = true;
        } else if (key == "byte") {
            ok = false;
            for (const auto& e : kEchoes)
                if (v == e.name) t.echoOf = e.bits, ok = true;
        } else {
            error = "unknown target item '" + key + "'";
            return false;
        }
        if (!ok) {
            error = "target item '" + item + "': bad value";
            return false;
        }
    }
    // Hits counts exchanges only for a target with a code. A named exchange sets the code too, so
    // "ident-code,nth=2" passes.
    if (t.nth > 0 && t.code < 0) {
        error = "target nth= needs code=";
        return false;
    }
    return true;
}

// The answer parts the fault takes.
int PartsOf(const Fault& f) {
    // An explicit part= overrides the defaults, which otherwise follow from what the action can
    // spoil: an echo, a text or a value with its NUL.
    if (f.target.parts != 0) return f.target.parts;
    switch (f.kind) {
        case FaultKind::NoEcho:
        case FaultKind::WrongEcho:
            return part::kEcho | part::kText;
        case FaultKind::CaseEcho:
        case FaultKind::WrongText:
            return part::kText;
        case FaultKind::NoNul:
            return part::kValue;
        default:
            return f.target.NamesValue() ? part::kValue | part::kText : part::kAny;
    }
}

int PartOf(const Answer& a) {
    // The text flag is tested first, so the echo of a value text counts as text even if it is also
    // marked as an echo.
    return a.text ? part::kText : a.echo ? part::kEcho : part::kValue;
}

// Whether the answer is one the target names; counts the exchanges of the target's code.
bool Hits(Fault& f, const Answer& a) {
    const FaultTarget& t = f.target;
    const Where& w = a.where;
    if (t.code >= 0) {
        if (w.code != t.code) return false;
        // Answers of one exchange share its number, so the exchange is counted once, at its first
        // answer. Counting comes before the position, value and byte tests, so nth= also counts
        // exchanges of the code that those tests turn down.
        if (w.nth != f.lastSeen) {
            f.lastSeen = w.nth;
            ++f.seen;
        }
        if (t.nth > 0 && f.seen != t.nth) return false;
    }
    if (t.position >= 0 && w.position != t.position) return false;
    if (t.value > 0 && w.value != t.value) return false;
    if (t.first >= 0 && w.first != t.first) return false;
    if (t.echoOf != 0 && !(t.echoOf & EchoBit(a.of))) return false;
    return true;
}

}  // namespace

std::string HexBytes(const std::string& bytes) {
    std::string out;
    char t[4];
    // The unsigned type keeps bytes from 80h up from being sign-extended, which would print more
    // than two digits and overrun the four-character buffer's space, digits and NUL.
    for (unsigned char c : bytes) {
        std::snprintf(t, sizeof t, "%s%02X", out.empty() ? "" : " ", c);
        out += t;
    }
    return out;
}

const std::vector<NamedExchange>& NamedExchanges() {
    static const std::vector<NamedExchange> kNamed = {
        {"identification", 0xB2, 0x20},
        {"ident-code", 0xB2, 0x23},
    };
    return kNamed;
}

const char* FaultName(FaultKind kind) {
    for (const auto& f : kFaultNames)
        if (f.kind == kind) return f.name;
    return "?";
}

bool ParseFault(const std::string& text, Fault& fault, std::string& error) {
    // Starts from the defaults, so nothing of an earlier description remains in a reused record.
    fault = Fault{};
    std::string desc = text;
    // The target is cut off first because its items contain "=" too. "late=250@2:ident-code"
    // becomes "late=250@2", then "late=250" with count 2, then the name "late" with value 250.
    const size_t colon = desc.find(':');
    if (colon != std::string::npos) {
        if (!ParseTarget(desc.substr(colon + 1), fault, error)) {
            error = "fault '" + text + "': " + error;
            return false;
        }
        desc.resize(colon);
    }
    const size_t at = desc.find('@');
    if (at != std::string::npos) {
        if (!ParseInt(desc.substr(at + 1), fault.count)) {
            error = "fault '" + text + "': the count after '@' must be a number";
            return false;
        }
        desc.resize(at);
    }
    const size_t eq = desc.find('=');
    const std::string name = desc.substr(0, eq);
    for (const auto& f : kFaultNames) {
        if (name != f.name) continue;
        fault.kind = f.kind;
        const bool given = eq != std::string::npos;
        // A number that does not parse is refused here for optional values too, so "garbage=x"
        // fails while plain "garbage" passes.
        if ((f.value == Value::None && given) || (f.value == Value::Needed && !given) ||
            (given && !ParseInt(desc.substr(eq + 1), fault.value))) {
            error = "fault '" + text + "': " + (f.value == Value::None ? "takes no value" : "needs =NUMBER");
            return false;
        }
        return true;
    }
    error = "unknown fault '" + name + "' (" + kActions + ")";
    return false;
}

// Writes the description in the syntax ParseFault reads, leaving out whatever is at its default.
// The form can differ from the input: "garbage:ident-code,once" comes back as
// "garbage@1:ident-code".
std::string FaultText(const Fault& f) {
    std::string s = FaultName(f.kind);
    for (const auto& n : kFaultNames)
        if (n.kind == f.kind && n.value != Value::None && (n.value == Value::Needed || f.value != 0))
            s += "=" + std::to_string(f.value);
    if (f.count >= 0) s += "@" + std::to_string(f.count);
    std::vector<std::string> items;
    const FaultTarget& t = f.target;
    if (!t.name.empty()) {
        items.push_back(t.name);
    } else {
        if (t.code >= 0) items.push_back("code=" + Hex(t.code));
        if (t.first >= 0) items.push_back("first=" + Hex(t.first));
    }
    if (t.nth > 0) items.push_back("nth=" + std::to_string(t.nth));
    if (t.position >= 0) items.push_back("pos=" + Hex(t.position));
    if (t.value > 0) items.push_back("value=" + std::to_string(t.value));
    // The masks are compared for equality, not bit by bit, so a target with byte=f1, whose mask
    // includes the f1-text bit, is not printed as f1-text as well.
    for (const auto& e : kEchoes)
        if (t.echoOf != 0 && t.echoOf == e.bits) items.push_back(std::string("byte=") + e.name);
    for (const auto& p : kParts)
        if (t.parts != 0 && t.parts == p.bits) items.push_back(std::string("part=") + p.name);
    if (f.onward) items.push_back("onward");
    if (f.untilReset == 1) items.push_back("until-reset");
    if (f.untilReset > 1) items.push_back("until-reset=" + std::to_string(f.untilReset));
    for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : ":") + items[i];
    return s;
}

// Works on a copy of the answer and returns it with the added delay, the vanish flag and one note
// per fault fired. The answer itself stays unchanged, but the faults' counters move on.
Spoilt ApplyFaults(std::vector<Fault>& faults, const Answer& answer) {
    Spoilt out;
    out.bytes = answer.bytes;
    for (auto& f : faults) {
        if (f.kind == FaultKind::Vanish && f.target.Any() && !f.onward) continue;  // by byte count
        // The span runs from the first firing: with until-reset=1, a fault that first fired at
        // reset count 2 is spent from the first answer with reset count 3. Setting the count to 0
        // keeps it spent afterwards.
        if (f.untilReset > 0 && f.firedAtReset >= 0 && answer.where.resets - f.firedAtReset >= f.untilReset) {
            f.triggered = false;  // spent: the card was reset
            f.count = 0;
        }
        const bool hit = Hits(f, answer);  // counts exchanges also while spent
        // A triggered onward fault goes on without a hit. A negative count means no limit, so only
        // 0 stops a fault here.
        if (!f.triggered && (f.count == 0 || !hit)) continue;
        int parts = PartsOf(f);
        // Once an onward fault has fired, the actions that take any answer take every answer.
        if (f.triggered && f.target.parts == 0 &&
            (f.kind == FaultKind::Late || f.kind == FaultKind::Garbage || f.kind == FaultKind::Silent ||
             f.kind == FaultKind::Vanish))
            parts = part::kAny;
        if (!(parts & PartOf(answer))) continue;
        // Leaves alone a bare NUL or an answer that an earlier fault has emptied or cut. The test
        // comes before the count is lowered, so such an answer uses up no firing.
        if (f.kind == FaultKind::NoNul && (out.bytes.size() < 2 || out.bytes.back() != '\0')) continue;
        // The note is made before the count drops, so it shows the firings left including this
        // one, and it lists the answer's bytes as they were before any fault.
        out.notes.push_back("fault " + FaultText(f) + " on " + HexBytes(answer.bytes));
        if (f.count > 0) --f.count;
        // With "@2" and onward, the first firing leaves 1 and the fault stays triggered; the
        // second leaves 0 and ends it.
        f.triggered = f.onward && f.count != 0;
        if (f.firedAtReset < 0) f.firedAtReset = answer.where.resets;
        std::string& bytes = out.bytes;
        switch (f.kind) {
            case FaultKind::NoEcho:
            case FaultKind::Silent:
                bytes.clear();
                break;
            case FaultKind::WrongEcho:
                // XOR with a nonzero value changes the byte whatever it was: A2h becomes F8h. The
                // length stays the same.
                if (!bytes.empty()) bytes[0] = static_cast<char>(bytes[0] ^ 0x5A);
                break;
            case FaultKind::Late:
                // The value is in milliseconds and the delay in seconds, so 250 adds 0.25; several
                // late faults add up.
                out.delay += f.value / 1000.0;
                break;
            case FaultKind::Garbage:
                // The extra bytes go in front and the real answer follows them. Without a number,
                // one byte is inserted.
                bytes.insert(0, std::string(static_cast<size_t>(f.value > 0 ? f.value : 1),
                                            static_cast<char>(kGarbageByte)));
                break;
            case FaultKind::Vanish:
                out.vanish = true;
                break;
            case FaultKind::CaseEcho:
                // Swaps the case of ASCII letters only; digits, the NUL and Windows-1252 umlauts
                // stay as they are.
                for (char& c : bytes) {
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - 'a' + 'A');
                    else if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
                }
                break;
            case FaultKind::WrongText:
                for (char& c : bytes)
                    if (c != '\0') c = '?';
                break;
            case FaultKind::NoNul:
                bytes.pop_back();
                break;
        }
    }
    return out;
}

}  // namespace devsim
