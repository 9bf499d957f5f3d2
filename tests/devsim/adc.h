// The ADC calibration of the simulated card: parameter 911 (8Ch/8Bh, 20h) selects the channel whose
// offset and gain (912 at 21h, 913 at 22h, as transferred numbers) the card reads and writes. Each
// channel keeps its own pair in the working memory, kept by A4h and restored by A5h like every
// parameter value. The measured values of the channels are plain values of the cyclic mode (E0h),
// set by the test.
#pragma once

#include <string>

#include "devsim/card.h"

namespace devsim {

constexpr int kAdcRead = 0x8C;
constexpr int kAdcChannel = 0x20;
constexpr int kAdcOffset = 0x21;
constexpr int kAdcGain = 0x22;

// Registers the per-channel store of 912 and 913 (Card::InstallSpecial calls it).
void InstallAdcChannels(Card& card);

// The transferred text of 912 (kAdcOffset) or 913 (kAdcGain) of `channel` in the working memory
// (the card's start value in the plain memory when never written), and in the kept memory.
std::string AdcValue(const Card& card, int channel, int position);
std::string KeptAdcValue(const Card& card, int channel, int position);
// Sets both values of a channel in the working memory and keeps the working memory, as a card that
// holds this calibration.
void SetAdcCalibration(Card& card, int channel, const std::string& offset, const std::string& gain);

}  // namespace devsim
