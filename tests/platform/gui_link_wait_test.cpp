// Waits for the card's bytes on the GUI thread: the event loop runs while the line is quiet, so
// windows repaint and timers fire, the user's input is held until the read is over, a callback
// that runs meanwhile cannot use the line, and the read still ends as soon as its byte came.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devsim/server.h"
#include "devsim/testing.h"
#include "platform/gui/gui.h"
#include "platform/serial/rs232.h"
#include "platform/serial/usb_bridge.h"
#include "platform/util/clock.h"
#include "support/scripted_user.h"

using devsim::ScopedEnv;

namespace {

constexpr int kPort = 6;
// Beyond the test runner's time-out: a read that did not wake when its byte came shows as a hung
// test, with no wall-clock bound that a busy machine could break.
constexpr double kEwig = 100000.0;

// A window with a timer that ticks while the program waits for the card; at its first tick it
// clicks a button (held until the wait is over) and tries the line itself.
struct Window {
    int panel = 0, button = 0, timer = 0;
    int ticks = 0, commits = 0;
    int nestedRead = 1;  // what the line gave the callback
    bool sawInputHeld = false;
    std::function<int()> useLine;

    Window() {
        panel = NewPanel(0, "Waiting", 0, 0, 100, 200);
        button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Other", 10, 10);
        timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
        InstallCtrlCallback(panel, button, &Window::Commit, this);
        InstallCtrlCallback(panel, timer, &Window::Tick, this);
        SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 0.02);
        DisplayPanel(panel);
    }
    ~Window() { DiscardPanel(panel); }
    static int Commit(int, int, int event, void* data, int, int) {
        if (event == EVENT_COMMIT) ++static_cast<Window*>(data)->commits;
        return 0;
    }
    static int Tick(int, int, int event, void* data, int, int) {
        auto* w = static_cast<Window*>(data);
        if (event != EVENT_TIMER_TICK || w->ticks++ > 0) return 0;
        ScriptRealClick(w->panel, w->button);
        w->sawInputHeld = w->commits == 0;
        if (w->useLine) w->nestedRead = w->useLine();
        return 0;
    }
};

std::unique_ptr<devsim::DevSim> LateCard() {
    devsim::ServeOptions options;
    options.faults = {devsim::Fault{devsim::FaultKind::Late, 300, 1}};
    std::string error;
    auto sim = devsim::DevSim::Start(options, error);
    EXPECT_TRUE(sim) << error;
    return sim;
}

class LinkWaitsOnGuiThread : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        SetClockSpeed(1);
    }
    void TearDown() override { ScriptEnd(); }

    // After the wait: the timer ran inside it, the click came afterwards, the line was refused.
    void ExpectLoopRanAndInputWaited(Window& w, int refused) {
        EXPECT_GE(w.ticks, 1) << "the event loop ran while the card took its time";
        EXPECT_TRUE(w.sawInputHeld) << "the click was held during the wait";
        EXPECT_EQ(w.nestedRead, refused) << "a callback inside the wait cannot use the line";
        int p = 0, c = 0;
        EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT) << "the held click comes after the wait";
        EXPECT_EQ(c, w.button);
        EXPECT_EQ(w.commits, 1);
    }
};

TEST_F(LinkWaitsOnGuiThread, Rs232ReadRunsTheLoopAndEndsWhenItsByteCame) {
    auto sim = LateCard();
    ASSERT_TRUE(sim);
    ScopedEnv env("TERV_COM" + std::to_string(kPort), sim->Path());
    ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
    ASSERT_EQ(SetComTime(kPort, kEwig), 0);
    Window w;
    w.useLine = [] { return ComRdByte(kPort); };
    ASSERT_EQ(ComWrtByte(kPort, 0xA2), 1);
    EXPECT_EQ(ComRdByte(kPort), 0xA2) << "the late echo";
    ExpectLoopRanAndInputWaited(w, kRs232IoError);
    EXPECT_EQ(_GetRs232Err(), 0) << "the refused call left the read's result alone";
    EXPECT_EQ(CloseCom(kPort), 0);
}

TEST_F(LinkWaitsOnGuiThread, BridgeReadRunsTheLoopAndEndsWhenItsByteCame) {
    auto sim = LateCard();
    ASSERT_TRUE(sim);
    ScopedEnv env("TERV_USB_BRIDGES", sim->BridgeEntry("SIM", "Card"));
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    ASSERT_GE(n, 1u);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(n - 1, &h), SI_SUCCESS);
    SI_SetTimeouts(static_cast<std::uint32_t>(kEwig), 100);
    Window w;
    w.useLine = [h] {
        std::uint32_t count = 0, state = 0;
        return SI_CheckRXQueue(h, &count, &state);
    };
    std::uint8_t b = 0xA2;
    std::uint32_t done = 0;
    ASSERT_EQ(SI_Write(h, &b, 1, &done), SI_SUCCESS);
    b = 0;
    EXPECT_EQ(SI_Read(h, &b, 1, &done), SI_SUCCESS);
    EXPECT_EQ(b, 0xA2) << "the late echo";
    ExpectLoopRanAndInputWaited(w, SI_INVALID_HANDLE);
    SI_SetTimeouts(100, 100);
    EXPECT_EQ(SI_Close(h), SI_SUCCESS);
}

// A wait of the GUI thread follows the clock: a wait for the card's byte and a delay that are
// running when the clock is hurried end at the faster speed; and a card served with a hurry hurries
// the clock when it withholds an echo, until the tool's next byte. Each wait is a hundred seconds of
// program time, a tenth of a second once hurried. A wait that did not see the change would reckon
// its real time anew only at the end of its present stretch of the event loop, a second at most:
// the hurried waits must end well before that.
TEST_F(LinkWaitsOnGuiThread, AWaitThatRunsFollowsAHurriedClock) {
    constexpr double kLang = 100.0;
    constexpr auto kSchranke = std::chrono::seconds(50);             // far below the wait at the speed set
    constexpr auto kEiligSchranke = std::chrono::milliseconds(900);  // below a stretch of the loop
    devsim::ServeOptions options;
    options.faults = {devsim::Fault{devsim::FaultKind::NoEcho}};
    std::string error;
    auto sim = devsim::DevSim::Start(options, error);
    ASSERT_TRUE(sim) << error;
    ScopedEnv env("TERV_COM" + std::to_string(kPort), sim->Path());
    ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
    ASSERT_EQ(SetComTime(kPort, kLang), 0);
    // Each wait starts at the speed set; another thread hurries the clock once it runs.
    const auto spaeterEilig = [&](const std::function<void()>& warten) {
        SetClockSpeed(1);
        std::thread eile([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            HurryClock(1000);
        });
        const auto start = std::chrono::steady_clock::now();
        warten();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kEiligSchranke);
        eile.join();
    };
    ASSERT_EQ(ComWrtByte(kPort, 0xA2), 1);
    spaeterEilig([] { EXPECT_EQ(ComRdByte(kPort), kRs232Timeout) << "the withheld echo"; });
    spaeterEilig([] { Delay(kLang); });
    EXPECT_EQ(CloseCom(kPort), 0);

    SetClockSpeed(1);
    options.hurry = 1000;
    sim = devsim::DevSim::Start(options, error);
    ASSERT_TRUE(sim) << error;
    ScopedEnv hurried("TERV_COM" + std::to_string(kPort), sim->Path());
    ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0);
    ASSERT_EQ(SetComTime(kPort, kLang), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ComWrtByte(kPort, 0xA2), 1);
    EXPECT_EQ(ComRdByte(kPort), kRs232Timeout) << "the withheld echo";
    EXPECT_LT(std::chrono::steady_clock::now() - start, kSchranke);
    EXPECT_DOUBLE_EQ(ClockSpeed(), 1000.0) << "nothing moved on the line since";
    ASSERT_EQ(ComWrtByte(kPort, 0xA2), 1);
    EXPECT_DOUBLE_EQ(ClockSpeed(), 1.0) << "the next byte ended the hurry";
    EXPECT_EQ(CloseCom(kPort), 0);
    SetClockSpeed(1);
}

// A dialog that polls without waiting sleeps between two polls that come close together with
// nothing done in between (see GetUserEvent). A caller that moved a byte on a line between them did
// work, however quickly the card answered: a progress panel polled after every value that a card
// answered at once must not sleep. The real idle path: no scripted user, whose loops sleep 1 ms only.
class PollAfterLineTraffic : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptEnd();
        SetClockSpeed(1);
    }
    // Polls until nothing is pending, does `work`, and gives how long the next poll took.
    static std::chrono::steady_clock::duration PollAfter(const std::function<void()>& work) {
        int p = 0, c = 0;
        while (GetUserEvent(0, &p, &c) != 0) {
        }
        work();
        const auto start = std::chrono::steady_clock::now();
        GetUserEvent(0, &p, &c);
        return std::chrono::steady_clock::now() - start;
    }
};

TEST_F(PollAfterLineTraffic, APollAfterAByteWrittenOrReadReturnsAtOnce) {
    std::string error;
    auto sim = devsim::DevSim::Start({}, error);
    ASSERT_TRUE(sim) << error;
    ScopedEnv com("TERV_COM" + std::to_string(kPort), sim->Path());
    ScopedEnv bridges("TERV_USB_BRIDGES", sim->BridgeEntry("SIM", "Card"));
    const int panel = NewPanel(0, "Progress", 40, 40, 100, 200);
    DisplayPanel(panel);
    const std::uint8_t command = 0xA2;  // echoed by the card
    std::uint32_t done = 0;
    SI_HANDLE h = nullptr;
    // Each line's byte: written, then its echo (already there) read.
    struct Case {
        const char* name;
        std::function<void()> open, write, awaitEcho, read, close;
    };
    const std::vector<Case> cases = {
        {"RS-232", [] { ASSERT_EQ(OpenComConfig(kPort, "", 9600, 0, 8, 1, 512, 512), 0); },
         [&] { EXPECT_EQ(ComWrtByte(kPort, command), 1); }, [] { EXPECT_EQ(ComWaitInQ(kPort, 5.0), 1); },
         [&] { EXPECT_EQ(ComRdByte(kPort), command); }, [] { CloseCom(kPort); }},
        {"USB bridge",
         [&] {
             std::uint32_t n = 0;
             ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
             ASSERT_EQ(SI_Open(n - 1, &h), SI_SUCCESS);
         },
         [&] { EXPECT_EQ(SI_Write(h, &command, 1, &done), SI_SUCCESS); },
         [&] {
             std::uint32_t count = 0;
             EXPECT_EQ(SI_WaitRXQueue(h, 5000, &count), SI_SUCCESS);
             EXPECT_EQ(count, 1u);
         },
         [&] {
             std::uint8_t b = 0;
             EXPECT_EQ(SI_Read(h, &b, 1, &done), SI_SUCCESS);
             EXPECT_EQ(b, command);
         },
         [&] { SI_Close(h); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.open();
        EXPECT_LT(PollAfter(k.write), std::chrono::milliseconds(200)) << "the poll after a write slept";
        k.awaitEcho();
        EXPECT_LT(PollAfter(k.read), std::chrono::milliseconds(200)) << "the poll after a read slept";
        k.close();
    }
    DiscardPanel(panel);
}

}  // namespace
