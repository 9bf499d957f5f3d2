// The simulated card's fieldbus: the controller mode set through the fieldbus per fieldbus letter,
// and the set-up group.
#include <gtest/gtest.h>

#include "devsim/card.h"
#include "devsim/fieldbus.h"
#include "devsim/testing.h"

using devsim::Card;
using devsim::CardConfig;
using devsim::Family;
using devsim::Feed;
using devsim::WriteValue;

TEST(SimFieldbus, ControllerModesFollowEachOtherOnlyWithAFieldbus) {
    struct Case {
        Family family;
        char bus;
        const char* mode41;
    } cases[] = {{Family::Qmr, 'A', "3"},
                 {Family::Qmr, 'B', "-9"},
                 {Family::Qmr, 'C', "-9"},
                 {Family::Vl6, 'A', "3"},
                 {Family::Vl6, 'C', "-9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bus << (c.family == Family::Qmr ? " QMR" : " VL6"));
        CardConfig config;
        config.family = c.family;
        config.cardType = 2;
        config.ident = devsim::FieldbusIdent(c.family, 2, c.bus);
        Card card(config);
        EXPECT_EQ(devsim::FieldbusLetter(card), c.bus);
        card.SetValue(0xDB, 0x20, "3");
        Feed(card, WriteValue(0xC5, 0x2D, "-9"));
        EXPECT_EQ(card.Value(0xD5, 0x2D), "-9");
        EXPECT_EQ(card.Value(0xDB, 0x20), c.mode41);
        // Another value of the same group leaves the controller mode alone.
        Feed(card, WriteValue(0xC5, 0x2E, "1"));
        EXPECT_EQ(card.Value(0xDB, 0x20), c.mode41);
        // The controller mode written sets the fieldbus's one the same way.
        Feed(card, WriteValue(0xCB, 0x20, "-10"));
        EXPECT_EQ(card.Value(0xDB, 0x20), "-10");
        EXPECT_EQ(card.Value(0xD5, 0x2D), c.bus == 'A' ? "-9" : "-10");
    }
}

TEST(SimFieldbus, SetupGroupHoldsTheLastValues) {
    Card card(CardConfig{});
    EXPECT_EQ(devsim::CardSetupMode(card).active, 0);
    Feed(card, WriteValue(0x8A, 0x20, "1") + WriteValue(0x8A, 0x21, "1"));
    EXPECT_EQ(devsim::CardSetupMode(card).active, 1);
    EXPECT_EQ(devsim::CardSetupMode(card).axis, 1);
    Feed(card, WriteValue(0x8A, 0x20, "0"));
    EXPECT_EQ(devsim::CardSetupMode(card).active, 0);
}
