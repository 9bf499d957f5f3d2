// The live values the simulated card answers inside the cyclic mode (E0h): status byte 1 (1013,
// position 29h), status byte 2 (1014, 2Bh, bit 80h the parameter inconsistency), the travel state
// (1018, 31h) and the feedback value (1021, 35h), which a running test travel moves (special.h). A test sets
// them, also while the tool's cyclic mode runs; while direct actuation drives a solenoid (B0h: 501 = 0 and
// the solenoid's value not 0) every read of the feedback value finds it moved by one step, up for solenoid A
// and down for solenoid B.
#pragma once

#include "devsim/card.h"

namespace devsim {

constexpr int kLiveStatus1 = 0x29;
constexpr int kLiveStatus2 = 0x2B;
constexpr int kLiveFeedback = 0x35;
constexpr int kLiveTravelState = 0x31;  // 1018: "1" once a test travel has ended
constexpr double kFeedbackStep = 0.5;

// Sets the three live values (texts as the card sends them).
void SetLiveValues(Card& card, int status1, int status2, double feedback);
// The feedback value the card holds now.
double LiveFeedback(const Card& card);

}  // namespace devsim
