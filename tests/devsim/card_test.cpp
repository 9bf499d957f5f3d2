// The simulated card's protocol engine, byte in, bytes out, without a port.
#include <gtest/gtest.h>

#include <algorithm>

#include "devsim/card.h"
#include "devsim/testing.h"

using devsim::Bytes;
using devsim::Card;
using devsim::CardConfig;
using devsim::Family;
using devsim::Feed;

namespace {

std::string Text(const std::string& s) {
    return s + '\0';
}

}  // namespace

TEST(SimCard, ExchangesAnsweredByteByByte) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"identification outside a bracket", Bytes({0xA0, 0xF0, 0xF2}), Bytes({0xA0, 0x11, 0xF2})},
        {"identification repeated F0h", Bytes({0xA0, 0xF0, 0xF0}), Bytes({0xA0, 0x11, 0x00})},
        {"status bytes", Bytes({0xA2, 0xA1, 0xF0, 0xF0, 0xF2, 0xA3}),
         Bytes({0xA2, 0xA1, 0x12, 0x84, 0xF2, 0xA3})},
        {"device commands echoed, reset not", Bytes({0xA2, 0xA4, 0xA5, 0xA6, 0xA9, 0xAB, 0xA8}),
         Bytes({0xA2, 0xA4, 0xA5, 0xA6, 0xA9, 0xAB})},
        {"reset ends the bracket", Bytes({0xA2, 0xA8, 0xA4}), Bytes({0xA2})},
        {"write group refused outside the bracket", Bytes({0xC5, 0xF1}), ""},
        {"code list ends with FBh", Bytes({0xA2, 0xE1, 0xF0, 0xF0, 0xF0, 0xF0, 0xF2}),
         Bytes({0xA2, 0xE1, 0x07, 0x2C, 0xFB, 0xFB, 0xF2})},
        {"cyclic mode", Bytes({0xA2, 0xE0, 0x20, 0x2A, 0xF2, 0xA3}),
         Bytes({0xA2, 0xE0}) + "0\x03" + "1998\x03" + Bytes({0xF2, 0xA3})},
        {"cyclic mode needs the bracket", Bytes({0xE0, 0x20}), ""},
        {"unknown byte ignored", Bytes({0xA7, 0x55}), ""},
        {"group read abandoned by identification", Bytes({0xD0, 0xF1, 0xA0, 0xF0}),
         Bytes({0xD0, 0xF1, 0xA0, 0x11})},
    };
    for (const auto& c : cases) {
        CardConfig config;
        config.status = {0x12, 0x84};
        config.codes = {0x07, 0x2C};
        Card card(config);
        EXPECT_EQ(Feed(card, c.in), c.out) << c.what;
    }
}

TEST(SimCard, BracketedWriteReadsBackThroughThePairedGroup) {
    struct Case {
        int write, read, position;
    } cases[] = {{0xC5, 0xD5, 0x20}, {0xC0, 0xD0, 0x24}, {0x80, 0x81, 0x28}, {0xBB, 0xB2, 0x23},
                 {0x8B, 0x8C, 0x22}, {0xB6, 0xB5, 0x21}, {0xBA, 0xB7, 0x24}, {0x84, 0x85, 0x27}};
    for (const auto& c : cases) {
        Card card(CardConfig{});
        std::string write =
            Bytes({0xA2, c.write, 0xF1, c.position, 0xF1}) + Text("12.5") + Bytes({0xF2, 0xA3});
        EXPECT_EQ(Feed(card, write), write) << std::hex << c.write;  // every byte echoed
        std::string read = Bytes({c.read, 0xF1, c.position, 0xF0, 0xF2});
        EXPECT_EQ(Feed(card, read), Bytes({c.read, 0xF1, c.position}) + Text("12.5") + Bytes({0xF2}))
            << std::hex << c.read;
        EXPECT_EQ(card.Value(c.read, c.position), "12.5");
    }
}

// The card echoes a value text once it has taken it whole: nothing for its characters, then the
// text and its NUL in one piece, as the tool reads it back and compares it.
TEST(SimCard, ValueTextIsEchoedWholeAfterItsNul) {
    Card card(CardConfig{});
    EXPECT_EQ(Feed(card, Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1})), Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1}));
    std::vector<devsim::Answer> out;
    for (char c : std::string("12.5")) card.OnByte(static_cast<std::uint8_t>(c), out);
    EXPECT_TRUE(out.empty());
    card.OnByte(0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].bytes, Text("12.5"));
    EXPECT_TRUE(out[0].text);
    EXPECT_EQ(card.Value(0xD5, 0x20), "12.5");
}

TEST(SimCard, GroupReadOfSeveralPositionsAndRetries) {
    Card card(CardConfig{});
    card.SetValue(0xD2, 0x20, "1");
    card.SetValue(0xD2, 0x21, "2,5");
    // A retried F0h answers the same value again; an unknown position answers "0".
    std::string in = Bytes({0xD2, 0xF1, 0x20, 0xF0, 0xF0, 0xF1, 0x21, 0xF0, 0xF1, 0x22, 0xF0, 0xF2});
    std::string out = Bytes({0xD2, 0xF1, 0x20}) + Text("1") + Text("1") + Bytes({0xF1, 0x21}) + Text("2,5") +
                      Bytes({0xF1, 0x22}) + Text("0") + Bytes({0xF2});
    EXPECT_EQ(Feed(card, in), out);
}

TEST(SimCard, WriteRetriedAfterABadEchoStoresTheLastText) {
    Card card(CardConfig{});
    Feed(card, Bytes({0xA2, 0xC2, 0xF1, 0x21, 0xF1}) + Text("7"));
    // The tool sends the value again from F1h after a failed attempt.
    Feed(card, Bytes({0xF1, 0x21, 0xF1}) + Text("8") + Bytes({0xF2, 0xA3}));
    EXPECT_EQ(card.Value(0xD2, 0x21), "8");
    EXPECT_FALSE(card.InBracket());
}

TEST(SimCard, LenientCardAcceptsWritesOutsideTheBracket) {
    CardConfig config;
    config.lenient = true;
    Card card(config);
    Feed(card, Bytes({0xC1, 0xF1, 0x20, 0xF1}) + Text("3") + Bytes({0xF2}));
    EXPECT_EQ(card.Value(0xD1, 0x20), "3");
}

TEST(SimCard, ControlBytesAndCommandCounts) {
    Card card(CardConfig{});
    std::string in = Bytes({0xA2, 0xAA, 0xF1, 0x01, 0xF1, 0xA8, 0xF2, 0xA3, 0xA2, 0xA4, 0xA3});
    EXPECT_EQ(Feed(card, in), in);  // a data byte A8h is stored, not taken as reset
    EXPECT_EQ(card.Control(0), 0x01);
    EXPECT_EQ(card.Control(1), 0xA8);
    EXPECT_EQ(card.CommandCount(0xA2), 2);
    EXPECT_EQ(card.CommandCount(0xA4), 1);
}

// A scripted status: each A1h takes the next pair and each E1h the next code list, the last one
// stays; setting the status or codes drops the rest of the script.
TEST(SimCard, ScriptedStatusTakenOnePerRequest) {
    Card card(CardConfig{});
    std::vector<std::string> notes;
    card.SetNote([&](const std::string& n) { notes.push_back(n); });
    card.ScriptStatus({{0x46, 0x00}, {0x2A, 0x80}});
    card.ScriptCodes({{0x0C}, {}});
    const std::string status = Bytes({0xA1, 0xF0, 0xF0, 0xF2});
    const std::string codes = Bytes({0xA2, 0xE1, 0xF0, 0xF0, 0xF2, 0xA3});
    EXPECT_EQ(Feed(card, status), Bytes({0xA1, 0x46, 0x00, 0xF2}));
    EXPECT_EQ(Feed(card, codes), Bytes({0xA2, 0xE1, 0x0C, 0xFB, 0xF2, 0xA3}));
    EXPECT_EQ(Feed(card, status), Bytes({0xA1, 0x2A, 0x80, 0xF2}));
    EXPECT_EQ(Feed(card, codes), Bytes({0xA2, 0xE1, 0xFB, 0xFB, 0xF2, 0xA3}));
    EXPECT_EQ(Feed(card, status), Bytes({0xA1, 0x2A, 0x80, 0xF2}));
    EXPECT_EQ(card.Status(0), 0x2A);
    EXPECT_EQ(card.Status(1), 0x80);
    auto Noted = [&](const std::string& n) { return std::count(notes.begin(), notes.end(), n); };
    EXPECT_EQ(Noted("status 46 00"), 1);
    EXPECT_EQ(Noted("status 2A 80"), 2);
    EXPECT_EQ(Noted("code list 0C FB"), 1);
    EXPECT_EQ(Noted("code list FB"), 1);

    card.ScriptStatus({{0x01, 0x01}, {0x02, 0x02}});
    card.ScriptCodes({{0x11}, {0x22}});
    card.SetStatus(0x07, 0x00);
    card.SetCodes({0x33});
    EXPECT_EQ(Feed(card, status), Bytes({0xA1, 0x07, 0x00, 0xF2}));
    EXPECT_EQ(Feed(card, status), Bytes({0xA1, 0x07, 0x00, 0xF2}));
    EXPECT_EQ(Feed(card, codes), Bytes({0xA2, 0xE1, 0x33, 0xFB, 0xF2, 0xA3}));
    EXPECT_EQ(Feed(card, codes), Bytes({0xA2, 0xE1, 0x33, 0xFB, 0xF2, 0xA3}));
}

TEST(SimCard, LogListsWritesAndCommandsInOrder) {
    Card card(CardConfig{});
    // A write retried after a bad echo is logged each time the card took a whole text; a refused
    // command (outside the bracket) is not logged.
    Feed(card, Bytes({0xA4, 0xA2, 0xC2, 0xF1, 0x21, 0xF1}) + Text("7") + Bytes({0xF1, 0x21, 0xF1}) +
                   Text("8") + Bytes({0xF2}));
    // The set choice (83h/20h) sends the following write to parameter set 1.
    Feed(card, Bytes({0x83, 0xF1, 0x20, 0xF1}) + Text("1") + Bytes({0xF2}));
    Feed(card, Bytes({0xC5, 0xF1, 0x30, 0xF1}) + Text("\xe9") + Bytes({0xF2, 0xA4, 0xA3}));
    using K = devsim::Exchange::Kind;
    struct Want {
        K kind;
        int group, position;
        std::string value;
        int set, code;
    } want[] = {{K::Command, 0, 0, "", 0, 0xA2},      {K::Write, 0xC2, 0x21, "7", 0, 0},
                {K::Write, 0xC2, 0x21, "8", 0, 0},    {K::Write, 0x83, 0x20, "1", 1, 0},
                {K::Write, 0xC5, 0x30, "\xe9", 1, 0}, {K::Command, 0, 0, "", 0, 0xA4},
                {K::Command, 0, 0, "", 0, 0xA3}};
    const auto& log = card.Log();
    ASSERT_EQ(log.size(), std::size(want));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, want[i].kind) << i;
        EXPECT_EQ(log[i].group, want[i].group) << i;
        EXPECT_EQ(log[i].position, want[i].position) << i;
        EXPECT_EQ(log[i].value, want[i].value) << i;
        EXPECT_EQ(log[i].set, want[i].set) << i;
        EXPECT_EQ(log[i].code, want[i].code) << i;
    }
    EXPECT_EQ(card.CommandCount(0xA4), 1);
    card.ClearLog();
    EXPECT_TRUE(card.Log().empty());
}

TEST(SimCard, IdentificationGroupMatchesWhatTheToolEvaluates) {
    // The tool finds the family by "PX8" or "VL6" in the type text, reads the card type from
    // character 10 of the 16-character ident and accepts versions up to 1.3 (QMR) or 1.1 (VL6).
    struct Case {
        Family family;
        int cardType;
        const char* familyMark;
        const char* maxVersion;
    } cases[] = {{Family::Qmr, 0, "PX8", "1.3"},
                 {Family::Qmr, 1, "PX8", "1.3"},
                 {Family::Vl6, 0, "VL6", "1.1"},
                 {Family::Vl6, 1, "VL6", "1.1"},
                 {Family::Vl6, 2, "VL6", "1.1"}};
    for (const auto& c : cases) {
        CardConfig config;
        config.family = c.family;
        config.cardType = c.cardType;
        Card card(config);
        std::string type = card.Value(0xB2, 0x20), version = card.Value(0xB2, 0x21),
                    ident = card.Value(0xB2, 0x23);
        EXPECT_NE(type.find(c.familyMark), std::string::npos) << type;
        EXPECT_EQ(version.substr(0, 3), c.maxVersion);
        ASSERT_EQ(ident.size(), 16u);
        EXPECT_EQ(ident[10], '0' + c.cardType) << ident;
        EXPECT_TRUE(ident[9] >= 'A' && ident[9] <= 'C') << ident;
    }
    CardConfig custom;
    custom.family = Family::Qmr;
    custom.ident = "311101014A02100H";
    custom.firmware = "1.3.0.1";
    Card card(custom);
    EXPECT_EQ(card.Value(0xBB, 0x23), "311101014A02100H");
    EXPECT_EQ(card.Value(0xB2, 0x21), "1.3.0.1");
}

TEST(SimCard, MemoryFileLoadsAndDumps) {
    Card card(CardConfig{});
    std::string error;
    ASSERT_TRUE(card.LoadMemory("# comment\nC5 20 12.5\nE0 21 Größe\nd5 22 a b\n", error)) << error;
    EXPECT_EQ(card.Value(0xD5, 0x20), "12.5");
    EXPECT_EQ(card.Value(0xE0, 0x21),
              "Gr\xF6\xDF"
              "e");  // kept as Windows-1252
    EXPECT_EQ(card.Value(0xD5, 0x22), "a b");
    std::string dump = card.DumpMemory();
    EXPECT_NE(dump.find("D5 20 12.5\n"), std::string::npos);
    EXPECT_NE(dump.find("E0 21 Größe\n"), std::string::npos);
    Card again(CardConfig{});
    ASSERT_TRUE(again.LoadMemory(dump, error)) << error;
    EXPECT_EQ(again.Memory(), card.Memory());
}

TEST(SimCard, MalformedMemoryFileIsRefusedWithTheLine) {
    const char* bad[] = {"D5 20", "XY 20 1", "D5 10 1", "D5 200 1", "42 20 1", "D5 20 \xE2\x82"};
    for (const char* text : bad) {
        Card card(CardConfig{});
        std::string error;
        EXPECT_FALSE(card.LoadMemory(std::string("D5 21 ok\n") + text + "\n", error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(card.Value(0xD5, 0x21), "0") << "nothing taken from a refused file";
    }
}

TEST(SimCard, LaterFeaturesExtendTheTables) {
    Card card(CardConfig{});
    card.RegisterCyclicRequest(0x37, [](Card& c, std::uint8_t, std::vector<devsim::Answer>& out) {
        c.Send(std::string("RUN") + '\0', out);
    });
    card.RegisterCommand(0x90, "bus-list", true,
                         [](Card& c, std::uint8_t b, std::vector<devsim::Answer>& out) {
                             c.Echo(b, out);
                             c.BeginRawRead("\x05");
                         });
    EXPECT_EQ(Feed(card, Bytes({0xA2, 0xE0, 0x37})), Bytes({0xA2, 0xE0}) + Text("RUN"));
    EXPECT_EQ(Feed(card, Bytes({0xF2, 0x90, 0xF0, 0xF2})), Bytes({0xF2, 0x90, 0x05, 0xF2}));
}

// A card at rest (no status set): its status follows the control bytes the tool writes, as Local
// Control and the enable take it over; the status words of the cyclic mode say the same.
TEST(SimCard, RestingStatusFollowsTheControlBytes) {
    struct Fall {
        const char* was;
        int control1;
        int status1;
    } faelle[] = {
        {"at rest: disable state, enable off, remote", 0x00, 0x03},
        {"enable alone is no control", 0x02, 0x03},
        {"Local Control: remote by TERV", 0x01, 0x43},
        {"Local Control and enable: active", 0x03, 0x46},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        Card card(CardConfig{});
        EXPECT_EQ(Feed(card, Bytes({0xA2, 0xAA, 0xF1, f.control1, 0xF1, 0x40, 0xF2, 0xA3})).size(), 8u);
        EXPECT_EQ(Feed(card, Bytes({0xA1, 0xF0, 0xF0, 0xF2})), Bytes({0xA1, f.status1, 0x00, 0xF2}));
        EXPECT_EQ(Feed(card, Bytes({0xA2, 0xE0, 0x29, 0x2B, 0xF2, 0xA3})),
                  Bytes({0xA2, 0xE0}) + std::to_string(f.status1) + "\x03" + "0\x03" + Bytes({0xF2, 0xA3}));
    }
    // A status set or given stays as it is.
    CardConfig fest;
    fest.status = {0x47, 0x00};
    Card card(fest);
    Feed(card, Bytes({0xA2, 0xAA, 0xF1, 0x00, 0xF1, 0x00, 0xF2, 0xA3}));
    EXPECT_EQ(Feed(card, Bytes({0xA1, 0xF0, 0xF0, 0xF2})), Bytes({0xA1, 0x47, 0x00, 0xF2}));
}

// An enhanced controller of family two reports manual operation in bit 80h of status byte 1 while
// the manual-operation word is not 0, in the status bytes and the cyclic status alike, over a
// resting or a set status; word 0 and a restart clear it. Other cards leave the bit alone.
TEST(SimCard, ManualOperationIsReportedInStatusByteOne) {
    const auto wort = [](int w) {
        const std::string t = std::to_string(w);
        return Bytes({0xA2, 0xBD, 0xF1, 0x20, 0xF1}) + Text(t) + Bytes({0xF2, 0xA3});
    };
    const auto status = [](Card& card) {
        const std::string a = Feed(card, Bytes({0xA1, 0xF0, 0xF0, 0xF2}));
        const std::string z = Feed(card, Bytes({0xA2, 0xE0, 0x29, 0xF2, 0xA3}));
        EXPECT_EQ(z, Bytes({0xA2, 0xE0}) + std::to_string(static_cast<std::uint8_t>(a[1])) + "\x03" +
                         Bytes({0xF2, 0xA3}));
        return static_cast<int>(static_cast<std::uint8_t>(a[1]));
    };
    struct Fall {
        const char* was;
        Family family;
        int cardType;
        bool gesetzt;  // a status set (0x46) rather than the resting one (0x03)
        int manuell;   // status byte 1 with the word 1, 7 and 9
    } faelle[] = {
        {"VL6 enhanced controller, resting status", Family::Vl6, 2, false, 0x83},
        {"VL6 enhanced controller, status set", Family::Vl6, 2, true, 0xC6},
        {"VL6 basic controller", Family::Vl6, 1, false, 0x03},
        {"QMR enhanced controller", Family::Qmr, 2, false, 0x03},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        CardConfig config;
        config.family = f.family;
        config.cardType = f.cardType;
        Card card(config);
        if (f.gesetzt) card.SetStatus(0x46, 0x00);
        const int ruhe = f.gesetzt ? 0x46 : 0x03;
        EXPECT_EQ(status(card), ruhe);
        for (int w : {1, 7, 9}) {
            Feed(card, wort(w));
            EXPECT_EQ(status(card), f.manuell) << w;
        }
        Feed(card, wort(0));
        EXPECT_EQ(status(card), ruhe);
        Feed(card, wort(5));
        EXPECT_EQ(status(card), f.manuell);
        Feed(card, Bytes({0xA8}));  // the card restarts: manual operation off
        EXPECT_EQ(status(card), ruhe);
    }
    // A status that says manual operation set by hand: word 0 ends it.
    CardConfig vl6;
    vl6.cardType = 2;
    Card card(vl6);
    card.SetStatus(0x82, 0x00);
    EXPECT_EQ(status(card), 0x82);
    Feed(card, wort(0));
    EXPECT_EQ(status(card), 0x02);
}
