// The live values the simulated card answers inside the cyclic mode (E0h): status byte 1 (1013,
// position 29h), status byte 2 (1014, 2Bh, bit 80h the parameter inconsistency), both the card's
// status bytes (A1h) until a test sets them, and the feedback
// value (1021, 35h), which a running test travel moves (special.h). A test sets them, also while
// the tool's cyclic mode runs; while direct actuation drives a solenoid (B0h: 501 = 0 and the
// solenoid's value not 0) every read of the feedback value finds it moved by one step, up for
// solenoid A and down for solenoid B.
// For the live data window it also answers the other process values of window code "A": a ramp on
// the supply voltage (1001, 20h) that grows with every read, the digital inputs and outputs (1010
// at 27h, 1011 at 28h) and the target-window and trailing-error lamps (1018 at 31h, 1019 at 32h)
// as "0"/"1" texts of any length a test sets; the target-window lamp turns "1" when a test travel
// ends.
//
// The temperature statistics (group DDh, 321 at 23h, 327-332 at 24h-29h, 325 and 326 at 2Ah and 2Bh)
// can be kept apart from the plain memory with a reset pattern: a group write of CDh that carries 1
// for 321 and the pattern's eight numbers clears them; a write of anything else leaves them.
#pragma once

#include <array>
#include <vector>

#include "devsim/card.h"

namespace devsim {

constexpr int kLiveStatus1 = 0x29;
constexpr int kLiveStatus2 = 0x2B;
constexpr int kLiveFeedback = 0x35;
constexpr double kFeedbackStep = 0.5;

constexpr int kLiveSupply = 0x20;
constexpr int kLiveInputs = 0x27;
constexpr int kLiveOutputs = 0x28;
constexpr int kLiveTargetWindow = 0x31;
constexpr int kLiveTravelState = kLiveTargetWindow;  // 1018: "1" once a test travel has ended
constexpr int kLiveTrailingError = 0x32;

constexpr int kTempStatFirst = 0x23;  // 321
constexpr int kTempStatCount = 9;     // 23h to 2Bh

// Sets the three live values (texts as the card sends them).
void SetLiveValues(Card& card, int status1, int status2, double feedback);
// The feedback value the card holds now.
double LiveFeedback(const Card& card);

// From now on the supply voltage answers `start`, then grows by `step` with every read.
void SetLiveRamp(Card& card, double start, double step);
// From now on the supply voltage answers the value it holds, give or take up to 1 %, a little other
// from read to read (0, +0.5, +1, +0.5, 0, -0.5, -1, -0.5 % in turn), as the live data of a real
// card move.
void SetLiveWobble(Card& card);

// Keeps the nine statistics values (23h to 2Bh, as texts) apart and clears them only on a
// group write of CDh whose values are 1 at 23h and `pattern` at 24h to 2Bh.
void SetTempStatistics(Card& card, const std::vector<std::string>& values,
                       const std::array<double, 8>& pattern);
// The statistics after a reset: the counters (24h to 29h, signed 16-bit with -32768 as none) at
// their bottom, the rest 0.
std::vector<std::string> ClearedTempStatistics();
// The statistics the card holds now (23h to 2Bh).
std::vector<std::string> TempStatistics(const Card& card);

}  // namespace devsim
