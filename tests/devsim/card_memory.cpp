// The simulated card's parameter memory: group pairing, identification defaults, memory files.
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "devsim/card.h"
#include "platform/util/charset.h"

namespace devsim {
namespace {

// One row ties a read group to the write group that fills it, so a value written under one code is
// found under the other. A row with write 0 must never match a lookup by write group, so the
// searches below test for 0 first.
struct GroupPair {
    int read;
    int write;  // 0: read only
};

// Read groups with their write groups, sorted by read group. D0h-DFh pair with C0h-CFh (below).
constexpr GroupPair kPairs[] = {
    {0x81, 0x80}, {0x85, 0x84}, {0x89, 0x88}, {0x8C, 0x8B}, {0x90, 0},    {0x91, 0},    {0x92, 0},
    {0x93, 0},    {0x94, 0},    {0xB1, 0},    {0xB2, 0xBB}, {0xB3, 0xBC}, {0xB5, 0xB6}, {0xB7, 0xBA},
};

// Groups that are only written; their values are kept under the write group itself.
constexpr int kWriteOnly[] = {0x82, 0x83, 0x8A, 0xB0, 0xBD};

// Takes one or two characters; v is left untouched on failure. The check on end refuses text that
// strtol reads only in part, such as "2G", where it stops at the G.
bool ParseHexByte(const std::string& s, int& v) {
    if (s.empty() || s.size() > 2) return false;
    char* end = nullptr;
    long value = std::strtol(s.c_str(), &end, 16);
    if (*end) return false;
    v = static_cast<int>(value);
    return true;
}

// A group as the memory file names it: two hex digits, or three beginning with 1 for the value of
// the second parameter set (as DumpMemory writes it).
bool ParseGroup(const std::string& s, int& v) {
    // "1B2" is parsed as B2h and becomes 1B2h. Any other three-character text falls through to
    // ParseHexByte, which refuses it for its length.
    if (s.size() == 3 && s[0] == '1' && ParseHexByte(s.substr(1), v)) {
        v += 0x100;
        return true;
    }
    return ParseHexByte(s, v);
}

}  // namespace

bool IsReadGroup(int code) {
    if (code >= 0xD0 && code <= 0xDF) return true;
    return std::any_of(std::begin(kPairs), std::end(kPairs),
                       [code](const GroupPair& p) { return p.read == code; });
}

bool IsWriteGroup(int code) {
    if (code >= 0xC0 && code <= 0xCF) return true;
    if (std::find(std::begin(kWriteOnly), std::end(kWriteOnly), code) != std::end(kWriteOnly)) return true;
    return std::any_of(std::begin(kPairs), std::end(kPairs),
                       [code](const GroupPair& p) { return p.write != 0 && p.write == code; });
}

int ReadGroupOf(int group) {
    if (group >= 0xC0 && group <= 0xCF) return group + 0x10;
    // Without the test for 0, group 0 would match the first read-only row and come back as 90h.
    // Read groups, write-only groups and unknown codes match no row and are returned unchanged.
    for (const auto& p : kPairs)
        if (p.write != 0 && p.write == group) return p.read;
    return group;
}

std::string DefaultIdent(Family family, int cardType) {
    static const char* const kQmr[] = {"011101014A02100H", "011101010A122009", "011101010A122009"};
    static const char* const kVl6[] = {"MIXXXXXX0A021003", "MMXXXXXX0A122003", "MIMIXX2X0A222003"};
    int t = cardType < 0 || cardType > 2 ? 0 : cardType;
    return family == Family::Qmr ? kQmr[t] : kVl6[t];
}

std::string DefaultTypeText(Family family, int cardType) {
    static const char* const kVl6[] = {"VL630", "VL633", "VL636"};
    // A card type outside 0 to 2 counts as 0, which keeps the index inside the table: type 7 gives
    // "PX830" or "VL630".
    int t = cardType < 0 || cardType > 2 ? 0 : cardType;
    return family == Family::Qmr ? "PX83" + std::to_string(t) : kVl6[t];
}

std::string DefaultFirmware(Family family) {
    return family == Family::Qmr ? "1.3.0.8" : "1.1.3.4";
}

bool Card::LoadMemory(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Values are gathered here first, so an error on a later line leaves the card's memory as it
    // was.
    std::map<std::pair<int, int>, std::string> loaded;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t a = line.find(' ');
        // Only the first two spaces separate fields, so the text may contain spaces itself. An
        // empty value still needs the space after its position.
        size_t b = a == std::string::npos ? std::string::npos : line.find(' ', a + 1);
        int group = 0, position = 0;
        if (b == std::string::npos || !ParseGroup(line.substr(0, a), group) ||
            !ParseHexByte(line.substr(a + 1, b - a - 1), position)) {
            error = "line " + std::to_string(number) + ": expected 'GG PP text' with hex group and position";
            return false;
        }
        // The set flag is taken off before the group checks, which know only plain group codes,
        // and goes back on when the key is built.
        const int secondSet = group & 0x100;
        group &= 0xFF;
        if (!IsReadGroup(group) && !IsWriteGroup(group) && group != code::kCyclic) {
            error = "line " + std::to_string(number) + ": no group " + line.substr(0, a);
            return false;
        }
        if (position < 0x20 || position > 0x7F) {
            error = "line " + std::to_string(number) + ": position must lie in 20..7F";
            return false;
        }
        std::string value;
        if (!Utf8ToCp1252(line.substr(b + 1), value)) {
            error = "line " + std::to_string(number) + ": text is not Windows-1252";
            return false;
        }
        // Group "1C5" is stored under 1D5h: C5h maps to D5h, plus 100h. If two lines reach the
        // same key, as C5 and D5 do at one position, the later one wins.
        loaded[{ReadGroupOf(group) + secondSet, position}] = value;
    }
    // This merges into memory_ directly, without asking the group stores; positions the file does
    // not name keep their values.
    for (auto& [key, value] : loaded) memory_[key] = value;
    return true;
}

std::string Card::DumpMemory() const {
    std::string out;
    for (const auto& [key, value] : memory_) {
        char head[16];
        // The width 2 is a minimum, so a second-set key prints three digits, such as "1D5", which
        // ParseGroup reads back.
        std::snprintf(head, sizeof head, "%02X %02X ", key.first, key.second);
        out += head + Cp1252ToUtf8(value) + "\n";
    }
    return out;
}

}  // namespace devsim
