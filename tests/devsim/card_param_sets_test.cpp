// The simulated card's two parameter-set memories, byte in, bytes out.
#include <gtest/gtest.h>

#include "devsim/card.h"
#include "devsim/testing.h"

using devsim::Bytes;
using devsim::Card;
using devsim::CardConfig;
using devsim::Feed;

namespace {

std::string Write(int group, int position, const std::string& text) {
    return devsim::WriteValue(group, position, text);
}

}  // namespace

TEST(SimCardSets, TheLastSetChoiceSelectsTheMemoryOfEveryListedPosition) {
    Card card(CardConfig{});
    // Writes go through the write groups (C1h, C3h) while the checks below ask for D1h and D3h;
    // both reach the same entry because KeyInSet first turns the group into its read group.
    Feed(card, Write(0xC1, 0x24, "10"));  // set 0: nothing chosen yet
    Feed(card, Write(0x83, 0x20, "1"));
    EXPECT_EQ(card.ActiveSet(), 1);
    Feed(card, Write(0xC1, 0x24, "20"));
    Feed(card, Write(0xC3, 0x22, "3.5"));
    Feed(card, Write(0xC1, 0x20, "0.7"));  // a ramp is kept once
    Feed(card, Write(0x83, 0x20, "0"));
    // D3h/22h was written only while set 1 was active, so set 0 answers the "0" of a missing
    // entry. D1h/20h is not in the default list, so KeyInSet gives both sets one key.
    struct {
        int group, position;
        const char *set0, *set1;
    } cases[] = {{0xD1, 0x24, "10", "20"}, {0xD3, 0x22, "0", "3.5"}, {0xD1, 0x20, "0.7", "0.7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(card.ValueInSet(0, c.group, c.position), c.set0);
        EXPECT_EQ(card.ValueInSet(1, c.group, c.position), c.set1);
        EXPECT_EQ(card.Value(c.group, c.position), c.set0);  // set 0 active again
    }
    // A set choice other than 1 means the first set.
    Feed(card, Write(0x83, 0x20, "7"));
    EXPECT_EQ(card.ActiveSet(), 0);
}

TEST(SimCardSets, ListedPositionsAndTheMemoryFileKeepBothSets) {
    CardConfig config;
    // A list given in the config replaces the defaults, which is why C1h/24h is no set position
    // here.
    config.setPositions = {{0xC5, 0x21}};
    Card card(config);
    EXPECT_TRUE(card.IsSetPosition(0xD5, 0x21));
    EXPECT_FALSE(card.IsSetPosition(0xC1, 0x24));
    card.SetValueInSet(1, 0xC5, 0x21, "9");
    card.SetValueInSet(0, 0xC5, 0x21, "4");
    const std::string dump = card.DumpMemory();
    // Set 1 is stored under the read group plus 100h, so C5h becomes D5h and then 1D5h.
    EXPECT_NE(dump.find("1D5 21 9"), std::string::npos) << dump;
    Card again(config);
    std::string error;
    ASSERT_TRUE(again.LoadMemory(dump, error)) << error;
    EXPECT_EQ(again.Memory(), card.Memory());
    EXPECT_EQ(again.ValueInSet(1, 0xD5, 0x21), "9");
}
