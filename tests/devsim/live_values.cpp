#include "devsim/live_values.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "devsim/special.h"

namespace devsim {
namespace {

constexpr int kActuation = 0xB0;  // write-only: 501 at 20h, 502 (A) at 21h, 503 (B) at 22h

double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

std::string Text(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", v);
    return t;
}

// +1 while solenoid A is driven, -1 while B is, 0 without direct actuation.
int Driven(const Card& card) {
    if (card.Value(kActuation, 0x20) != "0") return 0;
    if (Number(card.Value(kActuation, 0x21)) != 0.0) return 1;
    if (Number(card.Value(kActuation, 0x22)) != 0.0) return -1;
    return 0;
}

}  // namespace

void SetLiveValues(Card& card, int status1, int status2, double feedback) {
    card.SetValue(code::kCyclic, kLiveStatus1, std::to_string(status1));
    card.SetValue(code::kCyclic, kLiveStatus2, std::to_string(status2));
    card.SetValue(code::kCyclic, kLiveFeedback, Text(feedback));
}

double LiveFeedback(const Card& card) {
    return Number(card.Value(code::kCyclic, kLiveFeedback));
}

void Card::InstallLiveValues() {
    RegisterCyclicRequest(kLiveFeedback, [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.EnterPosition(b);
        auto& travel = c.Special().travel;
        if (travel.running && travel.readsLeft > 0) {
            const double now = LiveFeedback(c);
            c.SetValue(code::kCyclic, kLiveFeedback, Text(now + (travel.target - now) / travel.readsLeft));
            if (--travel.readsLeft == 0) {
                travel.running = false;
                c.SetValue(code::kCyclic, kLiveTravelState, "1");
                c.NoteLine("travel ended");
            }
        }
        if (const int d = Driven(c); d != 0) {
            c.SetValue(code::kCyclic, kLiveFeedback, Text(LiveFeedback(c) + d * kFeedbackStep));
            c.NoteLine("feedback moved to " + c.Value(code::kCyclic, kLiveFeedback));
        }
        c.Send(c.Value(code::kCyclic, b) + static_cast<char>(code::kEtx), out);
    });
}

}  // namespace devsim
