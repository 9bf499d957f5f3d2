// The simulated card served on a pseudo-terminal: faults, pacing, trace, link path, options and
// the terv-devsim program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "devsim/options.h"
#include "devsim/server.h"
#include "devsim/testing.h"
#include "platform/util/clock.h"

using devsim::Bytes;
using devsim::DevSim;
using devsim::Fault;
using devsim::FaultKind;
using devsim::RawClient;
using devsim::ServeOptions;

namespace {

// Starts a card and reports the reason when Start() fails. EXPECT_TRUE does not stop the test and
// the result may be null, so callers assert on it before use. The card serves until the returned
// pointer is destroyed; tests declare their client after it, so the client goes first.
std::unique_ptr<DevSim> Serve(ServeOptions options = {}) {
    std::string error;
    auto sim = DevSim::Start(options, error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

// What must come is waited for up to this many seconds of program time (at a clock speed of 5 still
// six real seconds on a loaded machine); only what must not come gets a short wait.
constexpr double kComes = 30.0;

// Sends the bytes and reads the `count` bytes that must come, then one byte more for `quiet`
// seconds: a byte beyond the expected ones shows in the result.
std::string AnswerThenQuiet(RawClient& client, const std::string& in, size_t count, double quiet) {
    std::string answer = client.Ask(in, count, kComes);
    return answer + client.Read(1, quiet);
}

// A0h is echoed, F0h is answered by the value 11h instead of an echo, and F2h is echoed, so three
// bytes in give three bytes out.
const std::string kIdentify = Bytes({0xA0, 0xF0, 0xF2});
const std::string kIdentified = Bytes({0xA0, 0x11, 0xF2});

}  // namespace

// SendAnswer logs the "tx" line before it writes the first byte, so once the client has read the
// answer the trace already holds it and needs no wait.
TEST(DevSimServer, AnswersIdentificationOverItsPseudoTerminal) {
    auto sim = Serve();
    ASSERT_TRUE(sim);
    RawClient client(sim->Path());
    ASSERT_TRUE(client.Ok());
    EXPECT_EQ(client.Ask(kIdentify, 3, kComes), kIdentified);
    EXPECT_TRUE(sim->TraceHas("command A0 identify"));
    EXPECT_TRUE(sim->TraceHas("tx 11"));
}

// Each case gets a fresh card, so neither a used-up count nor leftover bytes reach the next one.
// In "no-echo@1" the count of 1 is spent on A2h, and A3h is echoed again.
TEST(DevSimServer, EachFaultSpoilsTheAnswerAsNamed) {
    struct Case {
        const char* desc;
        std::string in;
        std::string expected;  // what comes, with nothing after it for 0.3 s
    } cases[] = {
        {"no-echo", Bytes({0xA2}), ""},
        {"wrong-echo", Bytes({0xA2}), Bytes({0xA2 ^ 0x5A})},
        {"garbage", Bytes({0xA2}), Bytes({devsim::kGarbageByte, 0xA2})},
        {"no-echo@1", Bytes({0xA2, 0xA3}), Bytes({0xA3})},
        {"late=1000", Bytes({0xA2}), ""},
    };
    // At speed 5 the 0.3 s of program time last 60 ms of real time. The delay of late=1000 runs on
    // the same clock, so it still lies well outside the quiet window.
    SetClockSpeed(5);  // the 0.3 s waits for what does not come
    for (const auto& c : cases) {
        Fault fault;
        std::string error;
        ASSERT_TRUE(devsim::ParseFault(c.desc, fault, error)) << error;
        ServeOptions options;
        options.faults = {fault};
        auto sim = Serve(options);
        ASSERT_TRUE(sim);
        RawClient client(sim->Path());
        // Where nothing is expected the count is 0, and the whole check rests on the quiet read
        // finding no byte.
        EXPECT_EQ(AnswerThenQuiet(client, c.in, c.expected.size(), 0.3), c.expected) << c.desc;
        std::string name = c.desc;
        // Cuts the description down to the bare fault name: "late=1000" gives "late" and
        // "no-echo@1" gives "no-echo". Without "=" or "@" find_first_of returns npos and substr
        // keeps the whole text.
        name = name.substr(0, name.find_first_of("=@"));
        EXPECT_TRUE(sim->TraceHas("fault " + name)) << c.desc;
    }
}

// These descriptions carry no count, so the fault stays in force for the whole exchange. That the
// framing echoes still come back unchanged therefore shows that the fault picks its answers by
// kind, not that it had run out.
TEST(DevSimServer, TextFaultsSpoilOnlyValueTexts) {
    struct Case {
        const char* desc;
        std::string in;
        std::string expected;
    } cases[] = {
        // A write of "aB" to C5h/20h inside the bracket: framing echoes stay, the text's do not.
        {"case-echo", Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1, 'a', 'B', 0}),
         Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1, 'A', 'b', 0})},
        {"wrong-text", Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1, 'a', 'B', 0}),
         Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1, '?', '?', 0})},
        // A read of D5h/20h ("0" in a fresh card) comes without its NUL; echoes keep theirs.
        {"no-nul", Bytes({0xD5, 0xF1, 0x20, 0xF0}), Bytes({0xD5, 0xF1, 0x20, '0'})},
    };
    for (const auto& c : cases) {
        Fault fault;
        std::string error;
        ASSERT_TRUE(devsim::ParseFault(c.desc, fault, error)) << error;
        ServeOptions options;
        options.faults = {fault};
        auto sim = Serve(options);
        ASSERT_TRUE(sim);
        RawClient client(sim->Path());
        EXPECT_EQ(AnswerThenQuiet(client, c.in, c.expected.size(), 0.3), c.expected) << c.desc;
    }
}

namespace {

// Reads two values of group D5h, at 20h and 21h: F1h leads each position and F0h asks for the
// value there. The aimed cases can so tell the first value from the second.
const std::string kRead2 = Bytes({0xD5, 0xF1, 0x20, 0xF0, 0xF1, 0x21, 0xF0, 0xF2});
// Writes "a" to 20h and "b" to 21h of group C5h. Each text follows its own F1h and ends with a
// NUL, which is echoed like the other bytes.
const std::string kWrite = Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1, 'a', 0, 0xF1, 0x21, 0xF1, 'b', 0, 0xF2});
// What an empty memory answers for a value. The NUL is appended as a character because a
// std::string built from a literal stops before it.
const std::string kValue = std::string("0") + '\0';
// The two data bytes, 03h and 40h, each follow an F1h, so byte=f1 and byte=data each hit two
// echoes of this exchange.
const std::string kControl = Bytes({0xA2, 0xAA, 0xF1, 0x03, 0xF1, 0x40, 0xF2});
// The description is used three times: parsed into the fault, compared with FaultText() and looked
// for in the trace. It must therefore be spelled as FaultText() prints it; a form such as "once",
// which comes back as "@1", would fail here.
struct AimedCase {
    const char* desc;
    std::string in;
    std::string expected;
};
// Expected bytes follow from the input minus or plus what the fault does. With
// "silent@2:code=A1,onward" the echo of A1h and the first value are withheld, then the second F0h
// yields 00h and F2h its echo. With until-reset the silence lasts until A8h arrives, or until the
// second A8h for "=2". In the late=5000 cases the answers after the late one are missing too,
// because the unpaced serving thread sleeps out the delay before it handles the next byte.
const AimedCase kAimedCases[] = {
    {"no-echo:code=A2", Bytes({0xA2, 0xA3, 0xA2}), Bytes({0xA3})},
    {"no-echo:code=A2,nth=2", Bytes({0xA2, 0xA3, 0xA2, 0xA3}), Bytes({0xA2, 0xA3, 0xA3})},
    {"wrong-echo:code=A3", Bytes({0xA2, 0xA3}), Bytes({0xA2, 0xA3 ^ 0x5A})},
    {"silent:code=D5,value=2", kRead2, Bytes({0xD5, 0xF1, 0x20}) + kValue + Bytes({0xF1, 0x21, 0xF2})},
    {"garbage=2@1:code=D5,value=2,part=echo", kRead2,
     Bytes({0xD5, 0xF1, 0x20}) + kValue + Bytes({0xF1, 0xEE, 0xEE, 0x21}) + kValue + Bytes({0xF2})},
    {"garbage:code=D5,pos=21", kRead2,
     Bytes({0xD5, 0xF1, 0x20}) + kValue + Bytes({0xF1, 0x21, 0xEE}) + kValue + Bytes({0xF2})},
    {"late=5000:value=1", kRead2, Bytes({0xD5, 0xF1, 0x20})},
    {"wrong-text:code=C5,pos=21", kWrite,
     Bytes({0xA2, 0xC5, 0xF1, 0x20, 0xF1, 'a', 0, 0xF1, 0x21, 0xF1, '?', 0, 0xF2})},
    // Echoes of one kind of byte: the F1h before a text, positions, the F1h and the data
    // bytes of the control-byte write.
    {"no-echo:byte=f1-text", kWrite, Bytes({0xA2, 0xC5, 0xF1, 0x20, 'a', 0, 0xF1, 0x21, 'b', 0, 0xF2})},
    {"late=5000:byte=f1-text", kWrite, Bytes({0xA2, 0xC5, 0xF1, 0x20})},
    {"wrong-echo:byte=position", kWrite,
     Bytes({0xA2, 0xC5, 0xF1, 0x20 ^ 0x5A, 0xF1, 'a', 0, 0xF1, 0x21 ^ 0x5A, 0xF1, 'b', 0, 0xF2})},
    {"no-echo:code=AA,byte=f1", kControl, Bytes({0xA2, 0xAA, 0x03, 0x40, 0xF2})},
    {"no-echo:byte=data", kControl, Bytes({0xA2, 0xAA, 0xF1, 0xF1, 0xF2})},
    {"silent:ident-code,onward", Bytes({0xB2, 0xF1, 0x20, 0xF0, 0xF2, 0xB2, 0xF1, 0x23, 0xF0, 0xF2, 0xA0}),
     Bytes({0xB2, 0xF1, 0x20}) + "PX830" + '\0' + Bytes({0xF2, 0xB2, 0xF1, 0x23})},
    {"no-echo:code=A2,onward", Bytes({0xA3, 0xA2, 0xA3}), Bytes({0xA3})},
    // Silent for two answers from the status read on, then answering again.
    {"silent@2:code=A1,onward", Bytes({0xA1, 0xF0, 0xF0, 0xF2}), Bytes({0x00, 0xF2})},
    // Silent from the status read on until the tool resets the link (once, or twice).
    {"silent:code=A1,onward,until-reset", Bytes({0xA1, 0xF0, 0xF2, 0xA0, 0xA8, 0xA0, 0xF0, 0xF2}),
     Bytes({0xA0, 0x11, 0xF2})},
    {"silent:code=A1,onward,until-reset=2", Bytes({0xA1, 0xA8, 0xA0, 0xF0, 0xF2, 0xA8, 0xA0, 0xF0}),
     Bytes({0xA0, 0x11})},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// AimedCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const AimedCase& f, std::ostream* os) {
    *os << f.desc;
}

class AimedFaults : public ::testing::TestWithParam<AimedCase> {};

// One test per fault: each read waits out its time for the byte beyond the expected ones.
TEST_P(AimedFaults, AimedFaultsSpoilOnlyTheirTarget) {
    const AimedCase& c = GetParam();
    SetClockSpeed(1);  // the read below waits 0.5 s for what does not come
    Fault fault;
    std::string error;
    ASSERT_TRUE(devsim::ParseFault(c.desc, fault, error)) << error;
    // Parsing and printing must be inverse to each other, since the trace check at the end looks
    // for the same text.
    EXPECT_EQ(devsim::FaultText(fault), c.desc);
    ServeOptions options;
    options.card.family = devsim::Family::Qmr;
    options.faults = {fault};
    // A card still sleeping out a 5 s delay does not hold up the end of the test: Stop() writes to
    // the wake pipe, which ends the wait in Sleep().
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    RawClient client(sim->Path());
    EXPECT_EQ(AnswerThenQuiet(client, c.in, c.expected.size(), 0.5), c.expected) << c.desc;
    // Unlike the check of the plain faults, this one wants the whole description in the trace, aim
    // and count included.
    EXPECT_TRUE(sim->TraceHas(std::string("fault ") + c.desc)) << c.desc;
}

// The fault's text made a test name: letters and digits kept, every other character as "_".
std::string AimedName(const ::testing::TestParamInfo<AimedCase>& info) {
    // The index keeps names unique even if two descriptions became equal once their punctuation is
    // replaced. The second case becomes "1_no_echo_code_A2_nth_2".
    std::string name = std::to_string(info.index) + "_";
    for (const char ch : std::string(info.param.desc))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(DevSimServer, AimedFaults, ::testing::ValuesIn(kAimedCases), AimedName);

}  // namespace

TEST(DevSimServer, AimedVanishAndLateAnswer) {
    SetClockSpeed(5);
    ServeOptions options;
    // The byte count of 0 does not make the port vanish at the first byte: WriteByte applies the
    // count only to a vanish without a target. An aimed one fires in SendAnswer, when the answer
    // it is aimed at comes up.
    options.faults = {Fault{FaultKind::Vanish, 0, -1, devsim::FaultTarget::Code(0xA4)},
                      Fault{FaultKind::Late, 200, -1, devsim::FaultTarget::Value(2, 0xD5)}};
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    RawClient client(sim->Path());
    // Reads the first value and stops after the echo of the second position. The first value must
    // come although the late fault is in force, and the F0h held back lets the timing below cover
    // the second value alone.
    ASSERT_EQ(client.Ask(Bytes({0xD5, 0xF1, 0x20, 0xF0, 0xF1, 0x21}), 7, kComes),
              Bytes({0xD5, 0xF1, 0x20, '0', 0, 0xF1, 0x21}));
    double start = Timer();
    EXPECT_EQ(client.Ask(Bytes({0xF0}), 2, kComes), std::string("0") + '\0');
    EXPECT_GE(Timer() - start, 0.2);
    // Ends the read and gets one more echo, which shows that the card is still there until A4h is
    // sent.
    EXPECT_EQ(client.Ask(Bytes({0xF2, 0xA2}), 2, kComes), Bytes({0xF2, 0xA2}));
    EXPECT_FALSE(sim->Vanished());
    client.Ask(Bytes({0xA4}), 1, kComes);  // the hang-up ends the wait
    // No wait is needed here: CloseDevice sets the vanished flag before it closes the descriptors,
    // so a client that has seen the hang-up also sees the flag.
    EXPECT_TRUE(sim->Vanished());
}

TEST(DevSimServer, PacedCardHearsEachByteOneByteTimeLate) {
    ServeOptions options;
    options.pace = true;
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    RawClient client(sim->Path());
    double start = Timer();
    EXPECT_EQ(client.Ask(Bytes({0xA2}), 1, kComes), Bytes({0xA2}));
    // Two byte times are 20 bits at 9600 baud, about 2.08 ms. The echo may start only at the
    // modelled arrival of A2h, and WriteByte hands it over only when its own byte time has ended.
    EXPECT_GE(Timer() - start, 2 * 10.0 / 9600.0);  // the request's byte time, then the echo's
}

TEST(DevSimServer, LateAnswerComesAfterItsDelay) {
    ServeOptions options;
    // A delay long enough that a prompt answer stays well below it on a loaded machine.
    options.faults = {Fault{FaultKind::Late, 1000, 1}};
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    RawClient client(sim->Path());
    double start = Timer();
    EXPECT_EQ(client.Ask(Bytes({0xA2}), 1, kComes), Bytes({0xA2}));
    EXPECT_GE(Timer() - start, 1.0);
    // The clock is taken anew, or the first answer's delay would count towards the second.
    start = Timer();
    EXPECT_EQ(client.Ask(Bytes({0xA3}), 1, kComes), Bytes({0xA3}));  // only the first answer was late
    EXPECT_LT(Timer() - start, 1.0);
}

TEST(DevSimServer, VanishedPortLosesItsPathAndHangsUp) {
    devsim::TempDir dir;
    ServeOptions options;
    options.linkPath = dir.File("card");
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    EXPECT_EQ(sim->Path(), options.linkPath);
    RawClient client(sim->Path());
    EXPECT_EQ(client.Ask(kIdentify, 3, kComes), kIdentified);
    sim->Vanish();
    EXPECT_TRUE(sim->Vanished());
    // Vanish() removes the link in the calling thread, so the path is already gone when it
    // returns.
    EXPECT_NE(access(options.linkPath.c_str(), F_OK), 0);
    client.Ask(Bytes({0xA0}), 1, kComes);  // the hang-up ends the wait
    EXPECT_TRUE(client.Failed());
}

TEST(DevSimServer, VanishesAfterTheNamedNumberOfBytes) {
    ServeOptions options;
    // The count is checked before each byte is written. The echo of A0h goes out with 0 bytes
    // sent; the answer to F0h finds 1 sent and closes the port instead, so nothing of it arrives.
    options.faults = {Fault{FaultKind::Vanish, 1, -1}};
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    RawClient client(sim->Path());
    EXPECT_EQ(client.Ask(Bytes({0xA0}), 1, kComes), Bytes({0xA0}));
    EXPECT_EQ(client.Ask(Bytes({0xF0}), 1, kComes), "");
    EXPECT_TRUE(client.Failed());
    EXPECT_TRUE(sim->Vanished());
    EXPECT_TRUE(sim->TraceHas("fault vanish after 1 bytes"));
}

TEST(DevSimServer, PacedAnswersTakeTheLineTime) {
    ServeOptions options;
    options.pace = true;
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    sim->SetValue(0xD5, 0x20, std::string(40, 'x'));
    RawClient client(sim->Path());
    // The request up to the position is settled before the timer starts, so that only F0h and its
    // answer are measured.
    ASSERT_EQ(client.Ask(Bytes({0xD5, 0xF1, 0x20}), 3, kComes), Bytes({0xD5, 0xF1, 0x20}));
    double start = Timer();
    EXPECT_EQ(client.Ask(Bytes({0xF0}), 41, kComes).size(), 41u);
    double took = Timer() - start;
    // The 40 characters and their NUL take about 42.7 ms. The byte time of F0h itself comes on
    // top, so the bound holds with a little to spare.
    EXPECT_GE(took, 41 * 10.0 / 9600.0);  // 41 bytes of 10 bits at 9600 baud
    EXPECT_LT(took, 0.5) << "paced, not stalled";
}

TEST(DevSimServer, PacedLineRecordsEachBytesTimeOnTheWire) {
    ServeOptions options;
    options.pace = true;
    auto sim = Serve(options);
    ASSERT_TRUE(sim);
    sim->SetValue(0xD5, 0x20, "12345");
    RawClient client(sim->Path());
    ASSERT_EQ(client.Ask(Bytes({0xD5, 0xF1, 0x20}), 3, kComes), Bytes({0xD5, 0xF1, 0x20}));
    ASSERT_EQ(client.Ask(Bytes({0xF0}), 6, kComes).size(), 6u);
    // The list is complete by now, because WriteByte records a byte before it writes it. The trace
    // is copied after the wire list, so each recorded index already has its line.
    const auto wire = sim->Wire();
    const auto trace = sim->Trace();
    constexpr double kByte = 10.0 / 9600.0;
    std::vector<devsim::WireByte> tool, card;
    // Splits the record by direction and keeps the order within each, which the comparisons by
    // index below depend on.
    for (const auto& w : wire) (w.fromTool ? tool : card).push_back(w);
    ASSERT_EQ(tool.size(), 4u);
    ASSERT_EQ(card.size(), 3u + 6u);  // three echoes, then the value with its NUL
    for (const auto& w : wire) {
        EXPECT_NEAR(w.end - w.start, kByte, 1e-9);
        ASSERT_LT(w.traceLine, trace.size());
        // The space before "rx" or "tx" is the one that ends the time stamp, so the match is on
        // the kind of line and not on part of some other word.
        EXPECT_NE(trace[w.traceLine].find(w.fromTool ? " rx " : " tx "), std::string::npos)
            << trace[w.traceLine];
    }
    // Each direction carries one byte at a time; an echo starts once its byte has arrived.
    for (const auto* side : {&tool, &card})
        for (size_t i = 1; i < side->size(); ++i) EXPECT_GE((*side)[i].start, (*side)[i - 1].end - 1e-9);
    // The first three card bytes are the echoes of the first three tool bytes, index by index.
    // From the fourth on this pairing ends: F0h alone brings all six bytes of the value.
    for (size_t i = 0; i < 3; ++i) EXPECT_GE(card[i].start, tool[i].end - 1e-9);
    EXPECT_GE(card[3].start, tool[3].end - 1e-9);
}

TEST(DevSimServer, LinkPathThatExistsIsRefused) {
    devsim::TempDir dir;
    std::ofstream(dir.File("taken")) << "x";
    ServeOptions options;
    options.linkPath = dir.File("taken");
    std::string error;
    // symlink() fails when the path already exists, so Start() gives up before it starts the
    // serving thread and puts the path into the error text.
    EXPECT_FALSE(DevSim::Start(options, error));
    EXPECT_NE(error.find("taken"), std::string::npos);
}

// An accepted text without "=" has the value 0, and one without "@" the count -1, meaning no
// limit. "late" needs its value, "vanish" and "garbage" may go without, and "no-echo" takes none.
TEST(DevSimOptions, FaultDescriptions) {
    struct Case {
        const char* text;
        bool ok;
        FaultKind kind;
        int value, count;
    } cases[] = {
        {"no-echo", true, FaultKind::NoEcho, 0, -1},
        {"wrong-echo@2", true, FaultKind::WrongEcho, 0, 2},
        {"late=250", true, FaultKind::Late, 250, -1},
        {"garbage@1", true, FaultKind::Garbage, 0, 1},
        {"vanish=12", true, FaultKind::Vanish, 12, -1},
        {"case-echo", true, FaultKind::CaseEcho, 0, -1},
        {"wrong-text@1", true, FaultKind::WrongText, 0, 1},
        {"no-nul", true, FaultKind::NoNul, 0, -1},
        {"late", false, {}, 0, 0},
        {"late=x", false, {}, 0, 0},
        {"no-echo=3", false, {}, 0, 0},
        {"garbage@", false, {}, 0, 0},
        {"melt", false, {}, 0, 0},
        {"vanish=-1", false, {}, 0, 0},
        {"vanish", true, FaultKind::Vanish, 0, -1},
        {"garbage=3", true, FaultKind::Garbage, 3, -1},
        {"silent:code=A2", true, FaultKind::Silent, 0, -1},
        {"late=5:value=0", false, {}, 0, 0},
        {"late=5:nth=2", false, {}, 0, 0},
        {"late=5:code=XYZ", false, {}, 0, 0},
        {"late=5:part=some", false, {}, 0, 0},
        {"late=5:somewhere", false, {}, 0, 0},
        {"late=5:pos", false, {}, 0, 0},
        {"late=5:byte=f2", false, {}, 0, 0},
    };
    for (const auto& c : cases) {
        Fault f;
        std::string error;
        EXPECT_EQ(devsim::ParseFault(c.text, f, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            // The remaining columns of a refused row are only fillers and are not compared.
            continue;
        }
        EXPECT_EQ(f.kind, c.kind) << c.text;
        EXPECT_EQ(f.value, c.value) << c.text;
        EXPECT_EQ(f.count, c.count) << c.text;
        EXPECT_EQ(std::string(devsim::FaultName(f.kind)),
                  std::string(c.text).substr(0, std::string(c.text).find_first_of("=@:")));
        // Holds because the accepted texts are already in the printed form; a default value or
        // count is left out, so "vanish" does not come back as "vanish=0".
        EXPECT_EQ(devsim::FaultText(f), c.text);
    }
}

TEST(DevSimOptions, FaultTargets) {
    Fault f;
    std::string error;
    // "group" is read as "code" and "once" as a count of 1. Printing gives the one standard form,
    // with the count ahead of the colon.
    ASSERT_TRUE(devsim::ParseFault("late=300:group=C5,pos=24,once", f, error)) << error;
    EXPECT_EQ(f.count, 1);
    EXPECT_EQ(f.target.code, 0xC5);
    EXPECT_EQ(f.target.position, 0x24);
    EXPECT_EQ(devsim::FaultText(f), "late=300@1:code=C5,pos=24");
    // The shorthand sets both the code and the first position it applies to, yet it is printed as
    // the shorthand, as the aimed cases require.
    ASSERT_TRUE(devsim::ParseFault("silent:ident-code,onward", f, error)) << error;
    EXPECT_EQ(f.target.code, 0xB2);
    EXPECT_EQ(f.target.first, 0x23);
    EXPECT_TRUE(f.onward);
}

TEST(DevSimOptions, CommandLine) {
    devsim::ProgramOptions o;
    std::string error;
    // Status bytes and codes are read as hexadecimal in either case: "10,2c" gives 10h and 2Ch.
    // The bridge argument is split at its comma, and the description may hold a space.
    ASSERT_TRUE(devsim::ParseOptions({"--family", "qmr", "--card-type", "1", "--status", "01,80", "--codes",
                                      "10,2c", "--fault", "late=5", "--pace", "--bridge", "SN9,My card"},
                                     o, error))
        << error;
    EXPECT_EQ(o.serve.card.family, devsim::Family::Qmr);
    EXPECT_EQ(o.serve.card.cardType, 1);
    ASSERT_TRUE(o.serve.card.status);
    EXPECT_EQ((*o.serve.card.status)[1], 0x80);
    EXPECT_EQ(o.serve.card.codes, (std::vector<int>{0x10, 0x2C}));
    ASSERT_EQ(o.serve.faults.size(), 1u);
    EXPECT_TRUE(o.serve.pace);
    EXPECT_EQ(o.bridgeDescription, "My card");

    // Each entry is refused on its own account, among them a value out of range, a missing
    // argument and an unknown option. "a|b" cannot serve as a bridge because "|" separates the
    // fields of the bridge entry.
    const std::vector<std::vector<std::string>> bad = {
        {"--family", "vl7"}, {"--card-type", "3"}, {"--status", "01"},
        {"--codes", "1x"},   {"--fault", "melt"},  {"--memory", "/nonexistent/file"},
        {"--bridge", "a|b"}, {"--ident"},          {"--what"},
    };
    for (const auto& args : bad) {
        devsim::ProgramOptions p;
        std::string e;
        EXPECT_FALSE(devsim::ParseOptions(args, p, e)) << args[0];
        EXPECT_FALSE(e.empty()) << args[0];
    }
}

TEST(DevSimProgram, PrintsItsPathAndAnswersIdentification) {
    devsim::TempDir dir;
    std::string dump = dir.File("dump.txt");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child needs only the writing end, which has just become its standard output.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {"./terv-devsim", "--bridge", "SN7,Sim", "--dump", dump};
    // posix_spawn wants writable char pointers ended by a null one. They point into the strings of
    // `args`, which must stay alive and unchanged until the call is done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is named by a path relative to the working directory, so the test must run where
    // terv-devsim lies. posix_spawn returns the error number itself, hence the comparison with 0.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the writing end closed, fgets meets the end of the file if the
    // child dies early, instead of waiting for ever.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[512] = {0}, entry[512] = {0};
    ASSERT_TRUE(std::fgets(line, sizeof line, in));
    ASSERT_TRUE(std::fgets(entry, sizeof entry, in));
    std::string path(line);
    // fgets keeps the newline, which is not part of the device path.
    path.pop_back();
    EXPECT_EQ(std::string(entry), "TERV_USB_BRIDGES=" + path + "|SN7|Sim|10C4|81C3\n");
    {
        RawClient client(path);
        EXPECT_EQ(client.Ask(kIdentify, 3, kComes), kIdentified);
        // Writes "9" to 21h of group C4h; all nine bytes are echoed. Waiting for the last echo,
        // that of A3h, makes sure the card has taken the write before the program is told to end.
        EXPECT_EQ(
            client.Ask(Bytes({0xA2, 0xC4, 0xF1, 0x21, 0xF1}) + std::string("9") + '\0' + Bytes({0xF2, 0xA3}),
                       9, kComes),
            Bytes({0xA2, 0xC4, 0xF1, 0x21, 0xF1}) + std::string("9") + '\0' + Bytes({0xF2, 0xA3}));
    }
    kill(pid, SIGTERM);
    int status = 0;
    // The dump is read only after the program has exited, so the file is no longer being written.
    waitpid(pid, &status, 0);
    std::fclose(in);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream dumped(dump);
    std::string all((std::istreambuf_iterator<char>(dumped)), std::istreambuf_iterator<char>());
    // The value written through group C4h stands in the dump under D4h, the group it is read by.
    EXPECT_NE(all.find("D4 21 9\n"), std::string::npos) << all;
}
