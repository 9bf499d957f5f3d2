// The simulated card's special memories: kept, working and factory memory, recorder channels,
// per-solenoid rows and the boot loader, byte in, bytes out, without a port.
#include <gtest/gtest.h>

#include "devsim/card.h"
#include "devsim/special.h"
#include "devsim/testing.h"

using devsim::Bytes;
using devsim::Card;
using devsim::CardConfig;
using devsim::Feed;

namespace {

std::string Write(int group, int position, const std::string& text) {
    return devsim::WriteValue(group, position, text);
}

std::string Command(int code) {
    return Bytes({0xA2, code, 0xA3});
}

}  // namespace

TEST(SimCardMemories, KeepRestoreAndFactorySet) {
    Card card(CardConfig{});
    // Set before any byte arrives, so the snapshot at the first byte holds "1" as the factory
    // value.
    card.SetValue(0xD5, 0x20, "1");
    Feed(card, Write(0xC5, 0x20, "2") + Command(0xA4));  // kept: 2
    Feed(card, Write(0xC5, 0x20, "3"));
    EXPECT_EQ(card.Value(0xD5, 0x20), "3");
    Feed(card, Command(0xA5));
    EXPECT_EQ(card.Value(0xD5, 0x20), "2") << "A5h restores the kept memory";
    // The earlier A4h changed only the kept copy, so the factory set still holds "1".
    Feed(card, Command(0xA6));
    EXPECT_EQ(card.Value(0xD5, 0x20), "1") << "A6h loads the memory the card started with";
}

TEST(SimCardMemories, RecorderChannelsAndSolenoidRowsAreKeptApart) {
    Card card(CardConfig{});
    // The selector goes first each time: "7" is stored for channel 0 and "9" for channel 1.
    Feed(card,
         Write(0x80, 0x21, "0") + Write(0x80, 0x22, "7") + Write(0x80, 0x21, "1") + Write(0x80, 0x22, "9"));
    EXPECT_EQ(card.Value(0x81, 0x22), "9");
    // Writing the selector alone switches the row that is read; no value is copied.
    Feed(card, Write(0x80, 0x21, "0"));
    EXPECT_EQ(card.Value(0x81, 0x22), "7");
    // "4.5" belongs to solenoid 1; solenoid 0 has no row yet and therefore reads "0".
    Feed(card, Write(0xC9, 0x20, "1") + Write(0xC9, 0x23, "4.5") + Write(0xC9, 0x20, "0"));
    EXPECT_EQ(card.Value(0xD9, 0x23), "0");
    Feed(card, Write(0xC9, 0x20, "1"));
    EXPECT_EQ(card.Value(0xD9, 0x23), "4.5");
}

TEST(SimCardMemories, BootLoaderSpeaksOnlyAt38400Baud) {
    Card card(CardConfig{});
    std::vector<devsim::Answer> out;
    // Must precede EnterLoader, which announces itself only at this speed.
    card.SetLineBaud(38400);
    devsim::EnterLoader(card, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, "\r\nBOOT LOADER V1.0\r\nREADY\r\n");
    // Without a CR the two bytes merely wait in the line buffer; the ESC that follows discards
    // them.
    EXPECT_EQ(Feed(card, Bytes({0xA0, 0xF0})), "") << "no protocol command in the loader";
    EXPECT_EQ(Feed(card, "\x1b"), "\n\r>");
    EXPECT_EQ(Feed(card, "HEXDWL\r"), "HEXDWL");
    // S9 is acknowledged but does not end hex mode, so the S8 record after it is still accepted as
    // the third.
    EXPECT_EQ(Feed(card, "S00600004844521B\rS9030000FC\r"), "\x06\x06");
    EXPECT_EQ(Feed(card, "S804000000FB\r"), "\x06");
    EXPECT_EQ(card.Special().records.size(), 3u);
    card.SetLineBaud(9600);
    EXPECT_EQ(Feed(card, "\x1b"), "") << "not understood at 9600 baud";
    card.SetLineBaud(38400);
    // ESC gives the prompt, then "GO" its echo, after which the loader's handler is removed.
    EXPECT_EQ(Feed(card, "\x1bGO\r"), "\n\r>\r\nGO");
    EXPECT_TRUE(card.Special().started);
    EXPECT_EQ(Feed(card, Bytes({0xA0, 0xF0, 0xF2})), Bytes({0xA0, 0x11, 0xF2})) << "the firmware runs";
}
