/*
 * Answers the live values of the cyclic mode and keeps the temperature statistics with their
 * guarded reset. The live values are texts in the card's own memory under the cyclic code, so
 * tests and handlers work on the same copy. A handler enters the position, works out the text and
 * sends it closed by ETX; whether it changes the value before or after sending decides which read
 * first shows the change. The statistics live apart, in a state shared by their store, their group
 * end and a map by card.
 */
#include "devsim/live_values.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "devsim/special.h"

namespace devsim {
namespace {

constexpr int kActuation = 0xB0;  // write-only: 501 at 20h, 502 (A) at 21h, 503 (B) at 22h

double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Values pass through this text between reads, so anything below four decimals is lost: a ramp
// from 1 with a step of 0.00004 would stay at "1.0000".
std::string Text(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

// +1 while solenoid A is driven, -1 while B is, 0 without direct actuation.
int Driven(const Card& card) {
    // Compared as text, so only exactly "0" counts as direct actuation.
    if (card.Value(kActuation, 0x20) != "0") return 0;
    // A is looked at first and wins when both solenoids have a value.
    if (Number(card.Value(kActuation, 0x21)) != 0.0) return 1;
    if (Number(card.Value(kActuation, 0x22)) != 0.0) return -1;
    return 0;
}

struct TempStat {
    // Index 0 belongs to position 23h, index 8 to 2Bh.
    std::vector<std::string> values;
    std::array<double, 8> pattern{};
    std::map<int, std::string> written;  // the running write of CDh
};
std::map<const Card*, std::shared_ptr<TempStat>>& TempStats() {
    static std::map<const Card*, std::shared_ptr<TempStat>> all;
    return all;
}

bool InStatistics(int position) {
    return position >= kTempStatFirst && position < kTempStatFirst + kTempStatCount;
}

}  // namespace

void SetLiveRamp(Card& card, double start, double step) {
    card.SetValue(code::kCyclic, kLiveSupply, Text(start));
    card.RegisterCyclicRequest(kLiveSupply, [step](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.EnterPosition(b);
        // Sends before stepping, so the first read gives the start value: 24 with a step of 0.5
        // answers "24.0000", then "24.5000". The next value is worked out from memory, so a value
        // set in between carries the ramp on from there.
        c.Send(c.Value(code::kCyclic, b) + static_cast<char>(code::kEtx), out);
        c.SetValue(code::kCyclic, b, Text(Number(c.Value(code::kCyclic, b)) + step));
    });
}

void SetLiveWobble(Card& card) {
    static constexpr double kSteps[] = {0, 0.005, 0.01, 0.005, 0, -0.005, -0.01, -0.005};
    // Shared rather than captured by value, so that copies of the handler go on with one sequence.
    auto k = std::make_shared<std::size_t>(0);
    card.RegisterCyclicRequest(kLiveSupply, [k](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.EnterPosition(b);
        // The result is not stored, so the wobble stays around the held value instead of drifting:
        // 24 answers 24.0000, 24.1200, 24.2400, 24.1200 and so on.
        const double v = Number(c.Value(code::kCyclic, b)) * (1 + kSteps[(*k)++ % std::size(kSteps)]);
        c.Send(Text(v) + static_cast<char>(code::kEtx), out);
    });
}

void SetTempStatistics(Card& card, const std::vector<std::string>& values,
                       const std::array<double, 8>& pattern) {
    auto stat = std::make_shared<TempStat>();
    stat->values = values;
    // Pads a short list with "0" and cuts a long one, which keeps the index in the read handler
    // below within range.
    stat->values.resize(kTempStatCount, "0");
    stat->pattern = pattern;
    TempStats()[&card] = stat;
    card.RegisterGroupStore(
        0xDD,
        [stat](const Card&, int position) -> std::optional<std::string> {
            if (!InStatistics(position)) return std::nullopt;
            return stat->values[position - kTempStatFirst];
        },
        [stat](Card&, int position, const std::string& text) {
            if (!InStatistics(position)) return false;
            // Only collected here: until the group ends, reads still give the old statistics. A
            // position written twice counts once, with its last text.
            stat->written[position] = text;
            return true;
        });
    card.RegisterGroupEnd(0xCD, [stat](Card& c) {
        // Only statistics positions get into the map, so nine entries mean that all of them were
        // written. The size is tested first, as the lookup would otherwise add a missing position.
        bool reset = stat->written.size() == kTempStatCount && Number(stat->written[kTempStatFirst]) == 1.0;
        for (int k = 0; reset && k < 8; ++k)
            reset = Number(stat->written[kTempStatFirst + 1 + k]) == stat->pattern[k];
        c.NoteLine(reset ? "temperature statistics cleared" : "temperature statistics kept");
        if (reset) stat->values = ClearedTempStatistics();
        // Emptied after a refused write too, so that two partial writes cannot add up to a reset.
        stat->written.clear();
    });
}

std::vector<std::string> ClearedTempStatistics() {
    std::vector<std::string> v(kTempStatCount, "0");
    for (int k = 1; k <= 6; ++k) v[k] = "-32768";
    return v;
}

std::vector<std::string> TempStatistics(const Card& card) {
    auto it = TempStats().find(&card);
    // Empty when SetTempStatistics was not called for this card.
    return it == TempStats().end() ? std::vector<std::string>{} : it->second->values;
}

void SetLiveValues(Card& card, int status1, int status2, double feedback) {
    card.SetValue(code::kCyclic, kLiveStatus1, std::to_string(status1));
    card.SetValue(code::kCyclic, kLiveStatus2, std::to_string(status2));
    card.SetValue(code::kCyclic, kLiveFeedback, Text(feedback));
}

double LiveFeedback(const Card& card) {
    return Number(card.Value(code::kCyclic, kLiveFeedback));
}

void Card::InstallLiveValues() {
    // The status words: as set, else the status bytes.
    for (const int position : {kLiveStatus1, kLiveStatus2}) {
        RegisterCyclicRequest(position, [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
            c.EnterPosition(b);
            const auto& memory = c.Memory();
            // Looks into the memory itself to tell a status never set from one set to 0; once set,
            // the text hides the card's own status byte.
            const auto set = memory.find({code::kCyclic, b});
            const std::string v =
                set != memory.end() ? set->second : std::to_string(c.Status(b == kLiveStatus1 ? 0 : 1));
            c.Send(v + static_cast<char>(code::kEtx), out);
        });
    }
    RegisterCyclicRequest(kLiveFeedback, [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.EnterPosition(b);
        auto& travel = c.Special().travel;
        if (travel.running && travel.readsLeft > 0) {
            const double now = LiveFeedback(c);
            // Divides the remaining way by the remaining reads: from 0 to 9 in three reads gives
            // 3, 6, 9. The last read divides by 1 and so lands on the target, whatever rounding
            // came before.
            c.SetValue(code::kCyclic, kLiveFeedback, Text(now + (travel.target - now) / travel.readsLeft));
            if (--travel.readsLeft == 0) {
                travel.running = false;
                c.SetValue(code::kCyclic, kLiveTravelState, "1");
                c.NoteLine("travel ended");
            }
        }
        // Comes before the send, so the answer already holds the step: from 1.5 with A driven, two
        // reads give 2.0 and 2.5. A running travel does not prevent it; both moves then add up in
        // one read.
        if (const int d = Driven(c); d != 0) {
            c.SetValue(code::kCyclic, kLiveFeedback, Text(LiveFeedback(c) + d * kFeedbackStep));
            c.NoteLine("feedback moved to " + c.Value(code::kCyclic, kLiveFeedback));
        }
        c.Send(c.Value(code::kCyclic, b) + static_cast<char>(code::kEtx), out);
    });
}

}  // namespace devsim
