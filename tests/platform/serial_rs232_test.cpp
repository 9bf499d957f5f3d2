// The RS-232 port library against the simulated card on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <functional>

#include "devsim/server.h"
#include "devsim/testing.h"
#include "platform/serial/rs232.h"
#include "platform/util/clock.h"

using devsim::Bytes;
using devsim::ScopedEnv;

namespace {

// The port number and the variable name TERV_COM4 that CardOnCom4 sets belong together; changing
// one without the other would point Open() at another device.
constexpr int kPort = 4;

// Opens with the empty device name, which leaves the choice of device to the port number and its
// TERV_COM variable, at 9600 baud, no parity, 8 data bits, 1 stop bit and queues of 512.
int Open(int port = kPort) {
    return OpenComConfig(port, "", 9600, 0, 8, 1, 512, 512);
}

// A simulated card reachable as COM4.
struct CardOnCom4 {
    // A constructor cannot use ASSERT_*, which returns a value-less return, so a failed start is
    // only recorded here. Each test that needs the card therefore checks `sim` before it goes on.
    explicit CardOnCom4(devsim::ServeOptions options = {}) {
        std::string error;
        sim = devsim::DevSim::Start(options, error);
        EXPECT_TRUE(sim) << error;
        if (sim) env.emplace("TERV_COM4", sim->Path());
    }
    // The body runs before the members go, so the port is closed while the card still serves its
    // line. The result is ignored, because a test may have closed the port already.
    ~CardOnCom4() { CloseCom(kPort); }
    std::unique_ptr<devsim::DevSim> sim;
    // Optional because the path exists only once the card has started. Declared after `sim`, it is
    // destroyed first, so the variable is put back before the card goes.
    std::optional<ScopedEnv> env;
};

// Sends one byte and reads one back.
int Exchange(int b) {
    // -1000 is no byte value, so a failed write cannot pass for an expected answer in the callers'
    // comparisons.
    if (ComWrtByte(kPort, b) != 1) return -1000;
    return ComRdByte(kPort);
}

// Waits until the input queue holds `n` bytes (or 10 s pass).
int WaitInQ(int n) {
    // The limit is in program time. An error from GetInQLen is negative and so below `n`: polling
    // goes on until the limit and the error is then returned. The result can also exceed `n` if
    // more has come.
    double end = Timer() + 10.0;
    int len = 0;
    while ((len = GetInQLen(kPort)) < n && Timer() < end) Delay(0.005);
    return len;
}

}  // namespace

TEST(Rs232, OpenIdentifyClose) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(_GetRs232Err(), 0);
    EXPECT_EQ(Exchange(0xA0), 0xA0);
    // Here the card answers with 0x11 instead of echoing the byte, so a line that merely loops
    // back what is sent would fail.
    EXPECT_EQ(Exchange(0xF0), 0x11);
    EXPECT_EQ(Exchange(0xF2), 0xF2);
    EXPECT_EQ(GetOutQLen(kPort), 0);
    EXPECT_EQ(CloseCom(kPort), 0);
    EXPECT_EQ(CloseCom(kPort), kRs232PortNotOpen);
    // The failed second close sets the error value, but the failure text concerns opens alone and
    // stays empty after the good one.
    EXPECT_EQ(_GetRs232Err(), kRs232PortNotOpen);
    EXPECT_EQ(Rs232OpenFailureText(), "");
}

TEST(Rs232, ReopeningAnOpenPortStartsAfresh) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ComWrtByte(kPort, 0xA2), 1);
    // The echo must be in the queue before the port is opened again; otherwise an empty queue
    // afterwards would prove nothing.
    ASSERT_EQ(WaitInQ(1), 1);
    // No CloseCom comes first, and the device is given by name this time. Were the old echo kept,
    // the exchange below would read 0xA2 instead of 0xA3.
    ASSERT_EQ(OpenComConfig(kPort, "COM4", 38400, 0, 8, 1, 512, 512), 0);
    EXPECT_EQ(GetInQLen(kPort), 0);
    EXPECT_EQ(Exchange(0xA3), 0xA3);
}

// Port 7 is a valid number that is not open, which gives another error than a number out of range.
// The calls run while the array is initialised, in the order written; the loop only compares their
// results.
TEST(Rs232, CallsOnAPortThatIsNotOpen) {
    char buffer[8];
    struct Case {
        const char* call;
        int result;
    } cases[] = {
        {"CloseCom", CloseCom(7)},           {"FlushInQ", FlushInQ(7)},
        {"FlushOutQ", FlushOutQ(7)},         {"GetInQLen", GetInQLen(7)},
        {"GetOutQLen", GetOutQLen(7)},       {"ComRdByte", ComRdByte(7)},
        {"ComWrtByte", ComWrtByte(7, 0xA0)}, {"ComRdTerm", ComRdTerm(7, buffer, 8, 0)},
        {"ComWrt", ComWrt(7, "ab", 2)},      {"SetComTime", SetComTime(7, 1.0)},
        {"ComWaitInQ", ComWaitInQ(7, 0.1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, kRs232PortNotOpen) << c.call;
    // This must come before the loop below, whose calls set the error value anew. It still holds
    // what the last call in the table, ComWaitInQ, left.
    EXPECT_EQ(_GetRs232Err(), kRs232PortNotOpen);
    for (int port : {0, -1, kRs232MaxPort + 1}) {
        EXPECT_EQ(ComRdByte(port), kRs232InvalidPort) << port;
        EXPECT_EQ(Open(port), kRs232InvalidPort) << port;
    }
}

// Each row has a single bad setting, so the result tells which check refused it, and the port must
// not be open afterwards.
TEST(Rs232, BadLineSettingsAreRefused) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    struct Case {
        long baud;
        int parity, data, stop, inQ, outQ, result;
    } cases[] = {
        {12345, 0, 8, 1, 512, 512, kRs232InvalidBaudRate}, {9600, 5, 8, 1, 512, 512, kRs232InvalidParity},
        {9600, -1, 8, 1, 512, 512, kRs232InvalidParity},   {9600, 0, 9, 1, 512, 512, kRs232InvalidDataBits},
        {9600, 0, 4, 1, 512, 512, kRs232InvalidDataBits},  {9600, 0, 8, 3, 512, 512, kRs232InvalidStopBits},
        {9600, 0, 8, 1, -1, 512, kRs232InvalidInQueue},    {9600, 0, 8, 1, 512, -1, kRs232InvalidOutQueue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OpenComConfig(kPort, "", c.baud, c.parity, c.data, c.stop, c.inQ, c.outQ), c.result)
            << c.baud;
        EXPECT_EQ(GetInQLen(kPort), kRs232PortNotOpen);
    }
    // The same port opens with good settings, so the refused calls left nothing behind that blocks
    // it.
    EXPECT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
    EXPECT_EQ(SetComTime(kPort, -1.0), kRs232InvalidParameter);
}

// Without a variable, port n maps to /dev/ttyS(n-1), so port 3 gives /dev/ttyS2. A variable
// replaces that, but a relative name is refused, and an empty value is an error rather than the
// same as unset.
TEST(Rs232, DevicePathOfAPort) {
    struct Case {
        int port;
        std::optional<std::string> env;
        int result;
        const char* path;
    } cases[] = {
        {1, std::nullopt, 0, "/dev/ttyS0"},     {3, std::nullopt, 0, "/dev/ttyS2"},
        {3, "/dev/ttyUSB1", 0, "/dev/ttyUSB1"}, {3, "ttyUSB1", kRs232InvalidParameter, ""},
        {3, "", kRs232InvalidParameter, ""},    {0, std::nullopt, kRs232InvalidPort, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv env("TERV_COM" + std::to_string(c.port), c.env);
        std::string path;
        EXPECT_EQ(ComDevicePath(c.port, path), c.result) << c.port << " " << c.env.value_or("-");
        // The path is compared on success alone; what a failed call leaves in it is not laid down
        // here.
        if (c.result == 0) {
            EXPECT_EQ(path, c.path);
        }
    }
}

// A line has one user: a second open of the same device (another port number, another program)
// is refused with "Cannot open port" while the first holds it, and succeeds once it is closed.
TEST(Rs232, APortHeldElsewhereCannotBeOpened) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    // Ports 4 and 5 now lead to one device, so the refusal below comes from the device being held
    // and not from the port number.
    ScopedEnv same("TERV_COM5", card.sim->Path());
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Open(5), kRs232CannotOpen);
    EXPECT_NE(Rs232OpenFailureText().find("in use"), std::string::npos) << Rs232OpenFailureText();
    EXPECT_TRUE(Rs232PortInUse());
    EXPECT_EQ(Exchange(0xA0), 0xA0) << "the first user keeps the line";
    EXPECT_EQ(CloseCom(kPort), 0);
    EXPECT_EQ(Open(5), 0);
    EXPECT_FALSE(Rs232PortInUse()) << "a successful open clears it";
    EXPECT_EQ(CloseCom(5), 0);
}

// No card is needed, as no row reaches a usable line. A missing device and an existing file that
// is no terminal give different errors, and the text must name the path, variable or device name
// at fault.
TEST(Rs232, OpenFailuresGiveAClearError) {
    devsim::TempDir dir;
    std::string notTty = dir.File("plain");
    FILE* f = std::fopen(notTty.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    struct Case {
        std::optional<std::string> env;
        std::string deviceName;
        int result;
        std::string mention;
    } cases[] = {
        {dir.File("missing"), "", kRs232NoSerialPort, "missing"},
        {notTty, "", kRs232CannotOpen, "plain"},
        {"relative/tty", "", kRs232InvalidParameter, "TERV_COM4"},
        {std::nullopt, "LPT1", kRs232InvalidParameter, "LPT1"},
        {std::nullopt, dir.File("gone"), kRs232NoSerialPort, "gone"},
    };
    for (const auto& c : cases) {
        ScopedEnv env("TERV_COM4", c.env);
        EXPECT_EQ(OpenComConfig(kPort, c.deviceName.c_str(), 9600, 0, 8, 1, 512, 512), c.result) << c.mention;
        EXPECT_EQ(_GetRs232Err(), c.result);
        EXPECT_NE(Rs232OpenFailureText().find(c.mention), std::string::npos) << Rs232OpenFailureText();
        // The in-use flag is for a line held by another user; these other causes must leave it
        // unset.
        EXPECT_FALSE(Rs232PortInUse()) << c.mention;
        EXPECT_EQ(GetInQLen(kPort), kRs232PortNotOpen);
    }
}

TEST(Rs232, TerminatedReadOfAGroupValue) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    card.sim->SetValue(0xD5, 0x20, "12.5");
    card.sim->SetValue(0xD5, 0x21, "7");
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(SetComTime(kPort, 30.0), 0);  // every read below ends on what comes
    for (int b : {0xD5, 0xF1, 0x20}) ASSERT_EQ(Exchange(b), b);
    // ComWrtByte and not Exchange, because the answer is the value's text, whose first byte
    // Exchange would take away.
    ASSERT_EQ(ComWrtByte(kPort, 0xF0), 1);
    char text[45] = {};
    // The card sends "12.5" and a NUL. The terminator is taken from the queue but not counted, so
    // the result is 4 and the queue is empty.
    EXPECT_EQ(ComRdTerm(kPort, text, 44, 0), 4);
    EXPECT_EQ(std::string(text, 4), "12.5");
    EXPECT_EQ(_GetRs232Err(), 0);
    EXPECT_EQ(GetInQLen(kPort), 0) << "nothing read beyond the terminator";

    // A count smaller than the text stops there and leaves the rest queued.
    for (int b : {0xF1, 0x21}) ASSERT_EQ(Exchange(b), b);
    // The value is changed after it was selected and before 0xF0 asks for it, so the card must
    // send the new text, not "7".
    card.sim->SetValue(0xD5, 0x21, "abcdef");
    ASSERT_EQ(ComWrtByte(kPort, 0xF0), 1);
    EXPECT_EQ(ComRdTerm(kPort, text, 2, 0), 2);
    EXPECT_EQ(std::string(text, 2), "ab");
    // Of the seven bytes sent, "abcdef" and the NUL, two were read; "cdef" and the NUL remain.
    EXPECT_EQ(WaitInQ(5), 5);
    EXPECT_EQ(ComRdTerm(kPort, text, 44, 0), 4);
    EXPECT_EQ(std::string(text, 4), "cdef");
    EXPECT_EQ(ComRdTerm(kPort, nullptr, 4, 0), kRs232NullBuffer);
    EXPECT_EQ(ComRdTerm(kPort, text, -1, 0), kRs232InvalidCount);
}

TEST(Rs232, TimeOutsEndReadsWithWhatCame) {
    SetClockSpeed(2);  // the port time-outs below are program time; the card answers within them
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(SetComTime(kPort, 1.0), 0);
    double start = Timer();
    // Nothing was sent, so no byte can come. With nothing read, the time-out itself is the result.
    EXPECT_EQ(ComRdByte(kPort), kRs232Timeout);
    EXPECT_EQ(_GetRs232Err(), kRs232Timeout);
    EXPECT_GE(Timer() - start, 1.0) << "not before its time-out";

    // In the cyclic mode a value ends with ETX: a read up to NUL times out with the text read.
    // The time-out leaves the text seconds to come on a loaded machine.
    ASSERT_EQ(SetComTime(kPort, 4.0), 0);
    for (int b : {0xA2, 0xE0}) ASSERT_EQ(Exchange(b), b);
    card.sim->SetValue(0xE0, 0x20, "123");
    ASSERT_EQ(ComWrtByte(kPort, 0x20), 1);
    char text[16] = {};
    // The three digits and the ETX came, but no NUL. A time-out after some bytes returns their
    // count, 4, and shows only in the error value, so callers must check both.
    EXPECT_EQ(ComRdTerm(kPort, text, 15, 0), 4);
    EXPECT_EQ(_GetRs232Err(), kRs232Timeout);
    EXPECT_EQ(std::string(text, 4), "123\x03");
    EXPECT_EQ(SetComTime(kPort, 1.0), 0);
    EXPECT_EQ(_GetRs232Err(), 0) << "the next good call clears the error value";
}

// The waits below have a time-out far beyond the test runner's: a wait that did not wake when
// its byte arrives (or its port vanishes) but ran to its time-out shows as a hung test, with no
// wall-clock bound that a busy machine could break.
constexpr double kEwig = 100000.0;

TEST(Rs232, ReadWakesWhenTheByteArrives) {
    devsim::ServeOptions options;
    // The delayed echo lets the read begin waiting before its byte is there, so the test covers
    // the wake-up and not just a byte found in the queue.
    options.faults = {devsim::Fault{devsim::FaultKind::Late, 100, 1}};
    CardOnCom4 card(options);
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(SetComTime(kPort, kEwig), 0);
    EXPECT_EQ(Exchange(0xA2), 0xA2);
}

TEST(Rs232, WaitForInputEndsWhenABytesArrivesOrTheTimeRunsOut) {
    devsim::ServeOptions options;
    options.faults = {devsim::Fault{devsim::FaultKind::Late, 100, 1}};
    CardOnCom4 card(options);
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    double start = Timer();
    // Running out of time is a normal result of 0 here, unlike ComRdByte, which returns
    // kRs232Timeout.
    EXPECT_EQ(ComWaitInQ(kPort, 0.05), 0) << "nothing sent, nothing came";
    EXPECT_GE(Timer() - start, 0.05);
    ASSERT_EQ(ComWrtByte(kPort, 0xA2), 1);
    start = Timer();
    EXPECT_EQ(ComWaitInQ(kPort, kEwig), 1) << "taken when it came";
    EXPECT_GE(Timer() - start, 0.09) << "the late echo";
    EXPECT_EQ(ComRdByte(kPort), 0xA2) << "the byte stays in the queue";
    card.sim->Vanish();
    // The read above emptied the queue, so only the vanished port can end this wait.
    EXPECT_EQ(ComWaitInQ(kPort, kEwig), kRs232IoError);
}

TEST(Rs232, FlushDiscardsWhatCame) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(ComWrt(kPort, "\xA2\xA3", 2), 2);
    // Both echoes must have come before the flush; one still on its way would arrive after it and
    // be counted as left over.
    EXPECT_EQ(WaitInQ(2), 2);
    EXPECT_EQ(FlushInQ(kPort), 0);
    EXPECT_EQ(GetInQLen(kPort), 0);
    EXPECT_EQ(FlushOutQ(kPort), 0);
    EXPECT_EQ(Exchange(0xA2), 0xA2);
}

// A read takes all that has come from the system in one go and serves the byte reads after it
// from what it took: those bytes count as waiting, a flush or a close drops them, and a port that
// vanished serves none of them.
TEST(Rs232, BytesTakenAheadBehaveAsTheQueue) {
    struct Case {
        const char* name;
        // Runs with the port open and "ab" already read from "abcdef" and its NUL, so five bytes
        // are left over from that read.
        std::function<void(devsim::DevSim&)> then;
    } cases[] = {
        {"nothing",
         [](devsim::DevSim&) {
             EXPECT_EQ(GetInQLen(kPort), 5) << "\"cdef\" and the NUL";
             EXPECT_EQ(ComWaitInQ(kPort, 0.0), 5);
             char text[16] = {};
             EXPECT_EQ(ComRdTerm(kPort, text, 15, 0), 4);
             EXPECT_EQ(std::string(text, 4), "cdef");
             EXPECT_EQ(GetInQLen(kPort), 0);
         }},
        {"flush",
         [](devsim::DevSim&) {
             EXPECT_EQ(FlushInQ(kPort), 0);
             EXPECT_EQ(GetInQLen(kPort), 0);
             EXPECT_EQ(ComWaitInQ(kPort, 0.05), 0);
             // The time-out set for the common steps is 30 s; this short one lets the read of an
             // empty queue end soon.
             ASSERT_EQ(SetComTime(kPort, 0.05), 0);
             EXPECT_EQ(ComRdByte(kPort), kRs232Timeout) << "no byte from before the flush";
         }},
        {"reopen",
         [](devsim::DevSim&) {
             ASSERT_EQ(Open(), 0);
             EXPECT_EQ(GetInQLen(kPort), 0);
             EXPECT_EQ(Exchange(0xA2), 0xA2) << "the echo, not a byte from before";
         }},
        {"close",
         [](devsim::DevSim&) {
             ASSERT_EQ(CloseCom(kPort), 0);
             EXPECT_EQ(ComRdByte(kPort), kRs232PortNotOpen);
             ASSERT_EQ(Open(), 0);
             EXPECT_EQ(GetInQLen(kPort), 0);
         }},
        {"vanish",
         [](devsim::DevSim& sim) {
             sim.Vanish();
             // The system tells of the hang-up once the card's side is released.
             int n = 0;
             // The five bytes taken ahead may still be counted until the hang-up shows, so this
             // polls until the length turns into an error. If it never does, `n` stays at 0 or
             // above and the check below fails.
             for (double end = Timer() + 10.0; (n = GetInQLen(kPort)) >= 0 && Timer() < end;) Delay(0.005);
             EXPECT_EQ(n, kRs232IoError);
             EXPECT_EQ(ComRdByte(kPort), kRs232IoError) << "no byte of a vanished port";
             char text[16] = {};
             EXPECT_EQ(ComRdTerm(kPort, text, 15, 0), kRs232IoError);
             EXPECT_EQ(ComWaitInQ(kPort, 0.0), kRs232IoError);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardOnCom4 card;
        ASSERT_TRUE(card.sim);
        card.sim->SetValue(0xD5, 0x21, "abcdef");
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(SetComTime(kPort, 30.0), 0);
        for (int b : {0xD5, 0xF1, 0x21}) ASSERT_EQ(Exchange(b), b);
        ASSERT_EQ(ComWrtByte(kPort, 0xF0), 1);
        // All seven bytes must be waiting before the first read, so that it can take them in one
        // go. With fewer there, the rest would still be in the system's queue and the case would
        // not test bytes taken ahead.
        ASSERT_EQ(WaitInQ(7), 7);
        char text[2] = {};
        ASSERT_EQ(ComRdTerm(kPort, text, 2, 0), 2);
        ASSERT_EQ(std::string(text, 2), "ab");
        // A failed ASSERT in the case's function leaves just that function, so the remaining cases
        // still run, each with a card of its own.
        c.then(*card.sim);
    }
}

TEST(Rs232, PortThatVanishesReportsAnIoError) {
    CardOnCom4 card;
    ASSERT_TRUE(card.sim);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(Exchange(0xA2), 0xA2);
    ASSERT_EQ(SetComTime(kPort, kEwig), 0);
    card.sim->Vanish();
    EXPECT_EQ(ComRdByte(kPort), kRs232IoError) << "no waiting for the time-out";
    EXPECT_EQ(ComWrtByte(kPort, 0xA3), kRs232IoError);
    // A vanished port is still open to the library and must be closed as usual; the new open then
    // fails because the device is gone.
    EXPECT_EQ(CloseCom(kPort), 0);
    EXPECT_EQ(Open(), kRs232NoSerialPort);
}
