/*
 * Keeps a separate offset and gain for each ADC channel behind one parameter group of the card.
 * The registered store takes the channel from the card's memory at each access and leads 21h and
 * 22h to that channel's row in the working memory. The functions for the tests name the channel
 * themselves, so they do not depend on the channel selected.
 */
#include "devsim/adc.h"

#include <cstdlib>

#include "devsim/special.h"

namespace devsim {
namespace {

int Channel(const Card& card) {
    const auto& memory = card.Memory();
    auto it = memory.find({kAdcRead, kAdcChannel});
    // Channel 0 stands for a channel never selected, and for text that does not begin with a
    // number, where strtol gives 0.
    return it == memory.end() ? 0 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

bool IsCalibration(int position) {
    return position == kAdcOffset || position == kAdcGain;
}

// A channel never written answers with the value of the plain memory (the card's start value).
std::string Find(const Card& card, const std::map<std::pair<int, int>, std::string>& rows, int channel,
                 int position) {
    auto it = rows.find({channel, position});
    return it == rows.end() ? card.ValueInSet(0, kAdcRead, position) : it->second;
}

}  // namespace

void InstallAdcChannels(Card& card) {
    card.RegisterGroupStore(
        kAdcRead,
        [](const Card& c, int position) -> std::optional<std::string> {
            // With nullopt Card::Value goes on to the active parameter set; the channel number at
            // 20h is read that way.
            if (!IsCalibration(position)) return std::nullopt;
            return Find(c, c.Special().work.adc, Channel(c), position);
        },
        [](Card& c, int position, const std::string& text) {
            if (!IsCalibration(position)) return false;
            c.Special().work.adc[{Channel(c), position}] = text;
            return true;
        });
}

std::string AdcValue(const Card& card, int channel, int position) {
    return Find(card, card.Special().work.adc, channel, position);
}

std::string KeptAdcValue(const Card& card, int channel, int position) {
    return Find(card, card.Special().kept.adc, channel, position);
}

void SetAdcCalibration(Card& card, int channel, const std::string& offset, const std::string& gain) {
    BeginSpecial(card);
    card.Special().work.adc[{channel, kAdcOffset}] = offset;
    card.Special().work.adc[{channel, kAdcGain}] = gain;
    Keep(card);
}

}  // namespace devsim
