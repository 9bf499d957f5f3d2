// The simulated card's live values in the cyclic mode: set by a test, and the feedback value
// moving while direct actuation drives a solenoid, byte in, bytes out, without a port.
#include <gtest/gtest.h>

#include "devsim/card.h"
#include "devsim/live_values.h"
#include "devsim/testing.h"

using devsim::Bytes;
using devsim::Card;
using devsim::CardConfig;
using devsim::Feed;

namespace {

// One read of a position inside the cyclic mode: the answer text without its ETX.
std::string Lesen(Card& card, int position) {
    const std::string out = Feed(card, Bytes({position}));
    return out.empty() ? out : out.substr(0, out.size() - 1);
}

}  // namespace

TEST(SimCardLiveValues, SetByTheTestAndTheFeedbackFollowsTheDrivenSolenoid) {
    Card card(CardConfig{});
    devsim::SetLiveValues(card, 3, 0x84, 1.5);
    Feed(card, Bytes({0xA2, 0xE0}));
    EXPECT_EQ(Lesen(card, devsim::kLiveStatus1), "3");
    EXPECT_EQ(Lesen(card, devsim::kLiveStatus2), "132");
    EXPECT_EQ(Lesen(card, devsim::kLiveFeedback), "1.5000");
    Feed(card, Bytes({0xF2, 0xA3}));
    struct Fall {
        const char* was;
        const char* s501;
        const char* a;
        const char* b;
        double nachZweiLesungen;
    };
    const Fall faelle[] = {
        {"solenoid A driven: up", "0", "1023", "0", 2.5},
        {"solenoid B driven: down", "0", "0", "1", 0.5},
        {"normal operation: still", "1", "1023", "0", 1.5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        devsim::SetLiveValues(card, 0, 0, 1.5);
        card.SetValue(0xB0, 0x20, f.s501);
        card.SetValue(0xB0, 0x21, f.a);
        card.SetValue(0xB0, 0x22, f.b);
        Feed(card, Bytes({0xA2, 0xE0}));
        Lesen(card, devsim::kLiveFeedback);
        Lesen(card, devsim::kLiveFeedback);
        Feed(card, Bytes({0xF2, 0xA3}));
        EXPECT_DOUBLE_EQ(devsim::LiveFeedback(card), f.nachZweiLesungen);
    }
}
