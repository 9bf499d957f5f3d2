// The USB-bridge calls: the whole API on pseudo bridges played by the simulated card, and the
// bridge chip's request encoding through a fake of the libusb seam.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "devsim/server.h"
#include "devsim/testing.h"
#include "platform/serial/usb_bridge.h"
#include "platform/util/clock.h"
#include "serial_fake_usb.h"

using devsim::Bytes;
using devsim::ScopedEnv;

namespace {

// Starts a simulated card with default options. EXPECT_TRUE only records a failed start, since
// ASSERT cannot be used in a function that returns a value, so the result may be null and each
// test checks it before use.
std::unique_ptr<devsim::DevSim> Serve() {
    std::string error;
    auto sim = devsim::DevSim::Start({}, error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

std::string Product(std::uint32_t device, std::uint32_t kind) {
    // Filling the buffer with 'x' leaves no terminator in it, so the text comes out right only
    // when the call writes its own.
    char text[SI_MAX_DEVICE_STRLEN];
    std::memset(text, 'x', sizeof text);
    int r = SI_GetProductString(device, text, kind);
    // A failure becomes text as well, so that one table can hold both outcomes: status 255 reads
    // "error 255".
    return r == SI_SUCCESS ? std::string(text) : "error " + std::to_string(r);
}

// Writes the bytes and reads `count` bytes back; the status of the read in `status`.
std::string Ask(SI_HANDLE h, const std::string& bytes, std::uint32_t count, int* status = nullptr) {
    std::uint32_t written = 0;
    EXPECT_EQ(SI_Write(h, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written), SI_SUCCESS);
    // The string gets its full size before the read, which writes straight into it, and is then
    // cut to what arrived. A short answer therefore shows as a shorter string, even when the
    // caller passes no status pointer.
    std::string out(count, '\0');
    std::uint32_t got = 0;
    int r = SI_Read(h, out.data(), count, &got);
    if (status) *status = r;
    out.resize(got);
    return out;
}

}  // namespace

TEST(UsbBridge, RealBridgesFirstThenPseudoBridges) {
    FakeUsb usb;
    // Both devices share the vendor id, but the second has product id EA60 and must be left out of
    // the numbering.
    usb.state->devices = {{"usb:1-2", 0x10C4, 0x81C3, "R0001", "Real bridge"},
                          {"usb:1-3", 0x10C4, 0xEA60, "OTHER", "Not a card bridge"}};
    auto a = Serve(), b = Serve();
    ASSERT_TRUE(a && b);
    // The list names two pseudo bridges, and the semicolon at its end adds no third. With the one
    // matching real bridge that makes 3: number 0 is the real one, 1 and 2 follow in list order.
    // The second entry has lower-case ids and a description of 300 characters, to show how both
    // are brought into shape.
    ScopedEnv env("TERV_USB_BRIDGES", a->BridgeEntry("SIM_-_A", "Card A") + ";" + b->Path() + "|SB|" +
                                          std::string(300, 'd') + "|10c4|81c3;");
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(UsbBridgeConfigError(), "");
    // The cases cover the limits too: "10c4" from the list comes back as "10C4", the 300
    // characters of description are cut to 255, number 3 is one past the last bridge, and kind 5
    // on a bridge that exists is refused with status 6.
    struct Case {
        std::uint32_t device, kind;
        std::string text;
    } cases[] = {
        {0, SI_RETURN_SERIAL_NUMBER, "R0001"},
        {0, SI_RETURN_DESCRIPTION, "Real bridge"},
        {0, SI_RETURN_LINK_NAME, "usb:1-2"},
        {0, SI_RETURN_VID, "10C4"},
        {0, SI_RETURN_PID, "81C3"},
        {1, SI_RETURN_SERIAL_NUMBER, "SIM_-_A"},
        {1, SI_RETURN_DESCRIPTION, "Card A"},
        {1, SI_RETURN_LINK_NAME, a->Path()},
        {2, SI_RETURN_VID, "10C4"},
        {2, SI_RETURN_DESCRIPTION, std::string(255, 'd')},
        {3, SI_RETURN_SERIAL_NUMBER, "error 255"},
        {0, 5, "error 6"},
    };
    for (const auto& c : cases) EXPECT_EQ(Product(c.device, c.kind), c.text) << c.device << "/" << c.kind;
    EXPECT_EQ(SI_GetProductString(0, nullptr, 0), SI_INVALID_PARAMETER);
    EXPECT_EQ(SI_GetNumDevices(nullptr), SI_INVALID_PARAMETER);
}

TEST(UsbBridge, MalformedBridgeListGivesAClearError) {
    FakeUsb usb;
    struct Case {
        const char* value;
        const char* reason;
    } cases[] = {
        {"relative|s|d|10C4|81C3", "absolute"},       {"/dev/x|s|d|10C4", "path|serial"},
        {"/dev/x|s|d|10C4|81C3|more", "path|serial"}, {"/dev/x|s|d|XYZ1|81C3", "hexadecimal"},
        {"/dev/x|s|d|10C4|81C", "hexadecimal"},       {"/dev/x|s|d|10C4|81C3;/dev/y", "entry 2"},
    };
    // Each value is in force for one pass only. The expected reason is a fragment of the message,
    // and entries are counted from 1: in the last case the first entry is well formed and "entry
    // 2" is the one blamed.
    for (const auto& c : cases) {
        ScopedEnv env("TERV_USB_BRIDGES", std::string(c.value));
        // Starting from 7 shows that the failed call itself sets the count to 0.
        std::uint32_t n = 7;
        EXPECT_EQ(SI_GetNumDevices(&n), SI_INVALID_PARAMETER) << c.value;
        EXPECT_EQ(n, 0u);
        EXPECT_NE(UsbBridgeConfigError().find(c.reason), std::string::npos) << UsbBridgeConfigError();
        // After a refused list there is nothing to open, not even number 0.
        SI_HANDLE h = nullptr;
        EXPECT_EQ(SI_Open(0, &h), SI_DEVICE_NOT_FOUND);
    }
}

TEST(UsbBridge, IdentificationOverAPseudoBridge) {
    FakeUsb usb;
    auto sim = Serve();
    ASSERT_TRUE(sim);
    ScopedEnv env("TERV_USB_BRIDGES", sim->BridgeEntry("S1", "Card"));
    std::uint32_t n = 0;
    // Enumeration comes before any open, because SI_Open takes a number from the list built here.
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    ASSERT_EQ(n, 1u);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SI_SetBaudRate(h, 9600), SI_SUCCESS);
    EXPECT_EQ(SI_SetLineControl(h, 0x0800), SI_SUCCESS);
    // Answers that must come are waited for with time-outs of seconds.
    EXPECT_EQ(SI_SetTimeouts(5000, 5000), SI_SUCCESS);
    EXPECT_EQ(Ask(h, Bytes({0xA0}), 1), Bytes({0xA0}));
    // F0h is answered with 11h and not with its own echo, so this read also shows that the answer
    // comes from the card.
    EXPECT_EQ(Ask(h, Bytes({0xF0}), 1), Bytes({0x11}));

    // The echo of F2h waits in the receive queue until flushed.
    std::uint32_t written = 0, count = 0, status = 9;
    ASSERT_EQ(SI_Write(h, "\xF2", 1, &written), SI_SUCCESS);
    // The answer arrives in its own time, so the queue is polled every 5 ms until it holds
    // something. After ten seconds the loop gives up with count 0, and the check below fails
    // instead of the test hanging.
    for (double end = Timer() + 10.0; count == 0 && Timer() < end; Delay(0.005))
        ASSERT_EQ(SI_CheckRXQueue(h, &count, &status), SI_SUCCESS);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(status, SI_RX_READY);
    // The two flags are transmit first, then receive; the second is the one that drops the waiting
    // echo.
    EXPECT_EQ(SI_FlushBuffers(h, 1, 1), SI_SUCCESS);
    EXPECT_EQ(SI_CheckRXQueue(h, &count, &status), SI_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(status, SI_RX_EMPTY);

    EXPECT_EQ(SI_Close(h), SI_SUCCESS);
    // A closed handle is refused from then on, by a second close as by a read, with the same
    // status that a null handle gets.
    EXPECT_EQ(SI_Close(h), SI_INVALID_HANDLE);
    char b;
    std::uint32_t got = 0;
    EXPECT_EQ(SI_Read(h, &b, 1, &got), SI_INVALID_HANDLE);
    EXPECT_EQ(SI_FlushBuffers(nullptr, 1, 1), SI_INVALID_HANDLE);
}

TEST(UsbBridge, ReadTimesOutWithWhatCame) {
    FakeUsb usb;
    auto sim = Serve();
    ASSERT_TRUE(sim);
    ScopedEnv env("TERV_USB_BRIDGES", sim->BridgeEntry("S1", "Card"));
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    // The time-outs, in milliseconds, take no handle: they hold for the library as a whole, not
    // for this bridge alone.
    SI_SetTimeouts(100, 100);
    char b;
    // The 9 must be overwritten with 0, so a read that brings nothing still reports its count.
    std::uint32_t got = 9;
    double start = Timer();
    EXPECT_EQ(SI_Read(h, &b, 1, &got), SI_READ_TIMED_OUT);
    EXPECT_EQ(got, 0u);
    // Only the lower bound is checked; how much later the read returns depends on the load of the
    // machine.
    EXPECT_GE(Timer() - start, 0.1);
    // The two answer bytes are waited for in the receive queue for seconds; the read of three
    // then times out with the two that came.
    std::uint32_t written = 0, count = 0, queue = 0;
    ASSERT_EQ(SI_Write(h, "\xA0\xF0", 2, &written), SI_SUCCESS);
    for (double end = Timer() + 10.0; count < 2 && Timer() < end; Delay(0.005))
        ASSERT_EQ(SI_CheckRXQueue(h, &count, &queue), SI_SUCCESS);
    ASSERT_EQ(count, 2u);
    char three[3] = {};
    // A time-out does not mean that nothing came: the status is the same as for the empty read
    // above, but the count is 2 and the bytes are delivered. Callers must look at both.
    EXPECT_EQ(SI_Read(h, three, 3, &got), SI_READ_TIMED_OUT);
    EXPECT_EQ(std::string(three, got), Bytes({0xA0, 0x11}));
    SI_Close(h);
}

TEST(UsbBridge, BadArgumentsAreRefused) {
    FakeUsb usb;
    auto sim = Serve();
    ASSERT_TRUE(sim);
    // The second entry is well formed, and its path is not looked at until the bridge is opened.
    // It therefore takes number 1, and the open is what fails; number 2 is past the end and gives
    // the same status.
    ScopedEnv env("TERV_USB_BRIDGES", sim->BridgeEntry("S1", "Card") + ";/nonexistent/tty|S2|Gone|10C4|81C3");
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    EXPECT_EQ(SI_Open(1, &h), SI_DEVICE_NOT_FOUND);
    EXPECT_EQ(SI_Open(2, &h), SI_DEVICE_NOT_FOUND);
    EXPECT_EQ(SI_Open(0, nullptr), SI_INVALID_PARAMETER);
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    char buffer[4];
    std::uint32_t got = 0;
    // Lengths are checked at both ends: 0 and one more than SI_MAX_READ_SIZE are refused before
    // anything moves.
    EXPECT_EQ(SI_Read(h, buffer, 0, &got), SI_INVALID_REQUEST_LENGTH);
    EXPECT_EQ(SI_Read(h, buffer, SI_MAX_READ_SIZE + 1, &got), SI_INVALID_REQUEST_LENGTH);
    EXPECT_EQ(SI_Read(h, nullptr, 1, &got), SI_INVALID_PARAMETER);
    EXPECT_EQ(SI_Write(h, buffer, 0, &got), SI_INVALID_REQUEST_LENGTH);
    EXPECT_EQ(SI_SetBaudRate(h, 12345), SI_INVALID_BAUDRATE);
    // The high byte holds the data bits, the next four bits the parity and the last four the stop
    // bits. Each value breaks one field: 9 and 4 data bits, parity code 5, stop codes 1 and 3.
    for (std::uint16_t line : {0x0900, 0x0400, 0x0850, 0x0801, 0x0803})
        EXPECT_EQ(SI_SetLineControl(h, line), SI_INVALID_PARAMETER) << std::hex << line;
    EXPECT_EQ(SI_SetLineControl(h, 0x0722), SI_SUCCESS);  // 7 data bits, even parity, 2 stop bits
    SI_Close(h);
}

TEST(UsbBridge, PseudoBridgeThatVanishesGivesReadErrors) {
    FakeUsb usb;
    auto sim = Serve();
    ASSERT_TRUE(sim);
    ScopedEnv env("TERV_USB_BRIDGES", sim->BridgeEntry("S1", "Card"));
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    // A time-out far beyond the test runner's: a read that waited for it rather than seeing the
    // port go shows as a hung test.
    SI_SetTimeouts(100000000, 100000000);
    // One full exchange first, so that the errors below come from the port going away and not from
    // a line that never worked.
    EXPECT_EQ(Ask(h, Bytes({0xA2}), 1), Bytes({0xA2}));
    sim->Vanish();
    char b;
    std::uint32_t got = 0;
    EXPECT_EQ(SI_Read(h, &b, 1, &got), SI_READ_ERROR);
    EXPECT_EQ(SI_Write(h, "\xA3", 1, &got), SI_WRITE_ERROR);
    // The handle stays valid after the port is gone and still has to be closed.
    EXPECT_EQ(SI_Close(h), SI_SUCCESS);
    // Since the time-outs outlive the handle, the huge value is replaced before anything else runs
    // with it.
    SI_SetTimeouts(1000, 1000);
    SI_HANDLE again = nullptr;
    // No new enumeration took place, so number 0 still names this bridge and the open itself finds
    // that the port is gone.
    EXPECT_EQ(SI_Open(0, &again), SI_DEVICE_NOT_FOUND);
}

// An open that fails says why, as the RS-232 library does for its ports: which bridge, and the
// reason: held by another program (a second instance of this one claims it the same way), no
// permission, gone. A successful open and a new enumeration forget it.
TEST(UsbBridge, AnOpenThatFailsSaysWhy) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    // Makes the fake refuse a second claim of a chip while the first is held, as when another
    // program has it.
    usb.state->claimOnce = true;
    auto sim = Serve();
    ASSERT_TRUE(sim);
    devsim::TempDir dir;
    ScopedEnv env("TERV_USB_BRIDGES",
                  sim->BridgeEntry("S1", "Card") + ";" + dir.File("gone") + "|S2|Gone|10C4|81C3");
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    ASSERT_EQ(n, 3u);
    SI_HANDLE chip = nullptr, pseudo = nullptr;
    // Both handles stay open through the whole table; they are what makes numbers 0 and 1 "in use"
    // in the first two cases.
    ASSERT_EQ(SI_Open(0, &chip), SI_SUCCESS);
    ASSERT_EQ(SI_Open(1, &pseudo), SI_SUCCESS);
    struct Case {
        const char* what;
        std::uint32_t device;
        int openError;  // every chip open fails with this errno
        std::string text;
        bool inUse;
    };
    // The text is built from serial number, link name and reason. Number 3 has neither serial nor
    // link name, so there the number itself is given. Only the two held bridges count as in use;
    // the other reasons leave that flag false.
    const Case cases[] = {
        {"the chip claimed elsewhere", 0, 0, "USB bridge R1 (usb:2-1): in use by another program", true},
        {"the pseudo bridge's line held elsewhere", 1, 0,
         "USB bridge S1 (" + sim->Path() + "): in use by another program", true},
        {"no permission", 0, EACCES, "USB bridge R1 (usb:2-1): Permission denied", false},
        {"a chip gone since the enumeration", 0, ENODEV, "USB bridge R1 (usb:2-1): No such device", false},
        {"a pseudo bridge gone", 2, 0, "USB bridge S2 (" + dir.File("gone") + "): No such file or directory",
         false},
        {"no such number", 3, 0, "USB bridge number 3: No such device", false},
    };
    for (const Case& c : cases) {
        // The chip is still held here, yet the cases with an errno expect that errno's text: a set
        // openError decides before the claim does. With 0 the claim decides.
        usb.state->openError = c.openError;
        SI_HANDLE h = nullptr;
        EXPECT_EQ(SI_Open(c.device, &h), SI_DEVICE_NOT_FOUND) << c.what;
        EXPECT_EQ(h, nullptr) << c.what;
        EXPECT_EQ(UsbBridgeOpenFailureText(), c.text) << c.what;
        EXPECT_EQ(UsbBridgePortInUse(), c.inUse) << c.what;
    }
    usb.state->openError = 0;
    // The holder lets go: the next open succeeds and the reason is gone.
    EXPECT_EQ(SI_Close(pseudo), SI_SUCCESS);
    ASSERT_EQ(SI_Open(1, &pseudo), SI_SUCCESS);
    EXPECT_EQ(UsbBridgeOpenFailureText(), "");
    EXPECT_FALSE(UsbBridgePortInUse());
    SI_HANDLE h = nullptr;
    // The chip is still held, so this open fails again and leaves a reason behind for the
    // enumeration below to clear.
    EXPECT_EQ(SI_Open(0, &h), SI_DEVICE_NOT_FOUND);
    EXPECT_TRUE(UsbBridgePortInUse());
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    EXPECT_FALSE(UsbBridgePortInUse()) << "the numbers of an enumeration start afresh";
    EXPECT_EQ(UsbBridgeOpenFailureText(), "");
    SI_Close(chip);
    SI_Close(pseudo);
}

TEST(UsbBridge, ChipRequestsAreEncodedAsTheChipExpects) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    // Unsets the variable, so that a list in the environment of the test run cannot add bridges
    // and the chip is the only one.
    ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    ASSERT_EQ(SI_SetBaudRate(h, 9600), SI_SUCCESS);
    ASSERT_EQ(SI_SetBaudRate(h, 38400), SI_SUCCESS);
    ASSERT_EQ(SI_SetLineControl(h, 0x0800), SI_SUCCESS);
    // The three flushes cover each pairing of the flags: transmit alone gives 05h, receive alone
    // 0Ah, and both together 0Fh, the two values combined.
    ASSERT_EQ(SI_FlushBuffers(h, 1, 1), SI_SUCCESS);
    ASSERT_EQ(SI_FlushBuffers(h, 1, 0), SI_SUCCESS);
    ASSERT_EQ(SI_FlushBuffers(h, 0, 1), SI_SUCCESS);
    ASSERT_EQ(SI_Close(h), SI_SUCCESS);
    // Opening and closing send requests of their own, so the list starts with the enable and ends
    // with the disable. The rates are sent as plain numbers with the lowest byte first: 9600 is
    // 2580h and goes out as 80 25 00 00, 38400 is 9600h and goes out as 00 96 00 00.
    const std::vector<FakeRequest> expected = {
        {0x41, 0x00, 0x0001, 0, {}},                   // interface enable
        {0x41, 0x1E, 0, 0, {0x80, 0x25, 0x00, 0x00}},  // 9600, little-endian
        {0x41, 0x1E, 0, 0, {0x00, 0x96, 0x00, 0x00}},  // 38400
        {0x41, 0x03, 0x0800, 0, {}},                   // 8 data bits, no parity, 1 stop bit
        {0x41, 0x12, 0x000F, 0, {}},                   // purge both
        {0x41, 0x12, 0x0005, 0, {}},                   // purge transmit
        {0x41, 0x12, 0x000A, 0, {}},                   // purge receive
        {0x41, 0x00, 0x0000, 0, {}},                   // interface disable
    };
    // The whole list is compared, so a request too many, or one out of order, fails as well as a
    // wrong value.
    EXPECT_EQ(usb.state->requests, expected);
}

TEST(UsbBridge, ChipDataMovesThroughTheBulkEndpoints) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    SI_SetTimeouts(100, 100);
    // Three bytes come in and two are read: the third must neither be lost nor handed out early,
    // and the queue count of 1 shows that it is kept.
    usb.state->incoming = {'a', 'b', 'c'};
    char text[4] = {};
    std::uint32_t got = 0, count = 0, status = 0;
    EXPECT_EQ(SI_Read(h, text, 2, &got), SI_SUCCESS);
    EXPECT_EQ(std::string(text, got), "ab");
    EXPECT_EQ(SI_CheckRXQueue(h, &count, &status), SI_SUCCESS);
    EXPECT_EQ(count, 1u);
    // Drops the byte left over, so the next read finds nothing and times out.
    EXPECT_EQ(SI_FlushBuffers(h, 0, 1), SI_SUCCESS);
    EXPECT_EQ(SI_CheckRXQueue(h, &count, &status), SI_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(SI_Read(h, text, 1, &got), SI_READ_TIMED_OUT);
    std::string block(150, 'z');
    EXPECT_EQ(SI_Write(h, block.data(), 150, &got), SI_SUCCESS);
    EXPECT_EQ(got, 150u);
    EXPECT_EQ(std::string(usb.state->outgoing.begin(), usb.state->outgoing.end()), block);
    // A transfer that fails because the device is gone must give a read error, not pass for a
    // time-out.
    usb.state->bulkInError = LIBUSB_ERROR_NO_DEVICE;
    EXPECT_EQ(SI_Read(h, text, 1, &got), SI_READ_ERROR);
    SI_Close(h);

    // The chip can be found and opened here but does not accept its first request; the caller sees
    // the same status as for a missing one.
    usb.state->failControl = true;  // a chip that refuses its interface enable
    EXPECT_EQ(SI_Open(0, &h), SI_DEVICE_NOT_FOUND);
}

// Waiting for data waits on the bulk transfer itself and wakes when data comes: an idle wait
// costs one read, not one every millisecond; on the GUI thread one a frame (16 ms), with a pass of
// the event loop after each.
TEST(UsbBridge, WaitingForChipDataWaitsOnTheTransfer) {
    FakeUsb usb;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    std::uint32_t n = 0, count = 7;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    // Reset after the open, so that only the reads of the wait itself are counted.
    usb.state->bulkInCalls = 0;
    // Run on a thread of its own, the wait is off the GUI thread and may spend its 200 ms in one
    // transfer; the limit of 2 leaves room for one more to use up a remainder.
    std::thread([&] { EXPECT_EQ(SI_WaitRXQueue(h, 200, &count), SI_SUCCESS); }).join();
    EXPECT_EQ(count, 0u);
    EXPECT_LE(usb.state->bulkInCalls, 2);
    usb.state->bulkInCalls = 0;
    // The same wait on the test's own thread, which counts as the GUI thread, is cut into frames:
    // 200 / 16 is 12, and 2 more for rounding allow 14 reads.
    EXPECT_EQ(SI_WaitRXQueue(h, 200, &count), SI_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_LE(usb.state->bulkInCalls, 200 / 16 + 2);
    // The data comes 50 ms into the wait. It is stored under the fake's mutex and then announced,
    // so a waiting transfer sees both bytes together and the count is 2, not 1.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard lock(usb.state->mutex);
        usb.state->incoming = {'x', 'y'};
        usb.state->arrived.notify_all();
    });
    // An EXPECT and not an ASSERT: leaving the test here with the thread not yet joined would end
    // the whole program.
    EXPECT_EQ(SI_WaitRXQueue(h, 10000, &count), SI_SUCCESS);
    later.join();
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(SI_WaitRXQueue(nullptr, 10, &count), SI_INVALID_HANDLE);
    SI_Close(h);
}

TEST(UsbBridge, Versions) {
    FakeUsb usb;
    std::uint32_t high = 0, low = 0;
    EXPECT_EQ(SI_GetDLLVersion(&high, &low), SI_SUCCESS);
    // Each word holds two version parts of 16 bits: the driver's 00010002h and 00030004h read as
    // 1.2.3.4. Of the library's version only the high word is checked.
    EXPECT_EQ(high, 0x00010000u);
    EXPECT_EQ(SI_GetDriverVersion(&high, &low), SI_SUCCESS);
    EXPECT_EQ(high, 0x00010002u);
    EXPECT_EQ(low, 0x00030004u);
    EXPECT_EQ(SI_GetDriverVersion(nullptr, &low), SI_INVALID_PARAMETER);
}
