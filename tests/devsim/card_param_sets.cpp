// The simulated card's two parameter-set memories: the positions that hold one value per
// parameter set, the set chosen by the last value written to 83h/20h, and the access to either set.
#include <algorithm>
#include <cstdlib>

#include "devsim/card.h"

namespace devsim {
namespace {

constexpr int kSetGroup = 0x83;     // write-only group of the set choice
constexpr int kSetPosition = 0x20;  // its position
constexpr int kSecondSetKey = 0x100;

// Window thresholds and delays (C3h), the two speeds (C1h), the controller values (CAh).
std::vector<std::pair<int, int>> DefaultSetPositions() {
    std::vector<std::pair<int, int>> list;
    for (int p = 0x20; p <= 0x23; ++p) list.emplace_back(0xC3, p);
    for (int p = 0x24; p <= 0x25; ++p) list.emplace_back(0xC1, p);
    for (int p = 0x20; p <= 0x32; ++p) list.emplace_back(0xCA, p);
    return list;
}

}  // namespace

void Card::InstallParamSets() {
    if (config_.setPositions.empty()) config_.setPositions = DefaultSetPositions();
    for (auto& [group, position] : config_.setPositions) group = ReadGroupOf(group);
}

bool Card::IsSetPosition(int group, int position) const {
    const std::pair<int, int> key{ReadGroupOf(group), position};
    return std::find(config_.setPositions.begin(), config_.setPositions.end(), key) !=
           config_.setPositions.end();
}

int Card::ActiveSet() const {
    auto it = memory_.find({kSetGroup, kSetPosition});
    return it != memory_.end() && std::atof(it->second.c_str()) == 1.0 ? 1 : 0;
}

std::pair<int, int> Card::KeyInSet(int set, int group, int position) const {
    const int read = ReadGroupOf(group);
    return {set == 1 && IsSetPosition(read, position) ? read + kSecondSetKey : read, position};
}

std::string Card::ValueInSet(int set, int group, int position) const {
    auto it = memory_.find(KeyInSet(set, group, position));
    return it == memory_.end() ? "0" : it->second;
}

void Card::SetValueInSet(int set, int group, int position, const std::string& cp1252) {
    memory_[KeyInSet(set, group, position)] = cp1252;
}

}  // namespace devsim
