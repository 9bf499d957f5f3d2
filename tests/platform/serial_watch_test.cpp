// Arrival and removal of bridges reported from the watcher's worker thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>

#include "devsim/server.h"
#include "devsim/testing.h"
#include "platform/serial/device_watch.h"
#include "platform/serial/usb_bridge.h"
#include "serial_fake_usb.h"

using devsim::ScopedEnv;

namespace {

// Collects the handler's calls and lets the test wait for them.
struct Events {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::string>> seen;
    std::thread::id thread;

    DeviceWatcher::Handler Handler() {
        return [this](int arrived, const std::string& name) {
            std::lock_guard lock(mutex);
            seen.emplace_back(arrived, name);
            thread = std::this_thread::get_id();
            changed.notify_all();
        };
    }
    bool WaitFor(size_t n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(3), [&] { return seen.size() >= n; });
    }
};

}  // namespace

TEST(DeviceWatch, PseudoBridgeLeavingAndComingBack) {
    FakeUsb usb;  // no hot-plug offered: only the pseudo bridge is watched
    devsim::TempDir dir;
    devsim::ServeOptions options;
    options.linkPath = dir.File("bridge");
    std::string error;
    auto sim = devsim::DevSim::Start(options, error);
    ASSERT_TRUE(sim) << error;
    ScopedEnv env("TERV_USB_BRIDGES", sim->BridgeEntry("S1", "Card"));
    Events events;
    DeviceWatcher watcher(events.Handler(), 0.02);
    ASSERT_TRUE(watcher.Start());
    EXPECT_FALSE(watcher.Start()) << "one worker per watcher";
    sim->Vanish();
    ASSERT_TRUE(events.WaitFor(1));
    ASSERT_EQ(symlink("/dev/null", options.linkPath.c_str()), 0);
    ASSERT_TRUE(events.WaitFor(2));
    watcher.Stop();
    EXPECT_FALSE(watcher.Running());
    std::lock_guard lock(events.mutex);
    const std::vector<std::pair<int, std::string>> expected = {{0, options.linkPath}, {1, options.linkPath}};
    EXPECT_EQ(events.seen, expected);
    EXPECT_NE(events.thread, std::this_thread::get_id());
}

TEST(DeviceWatch, UsbHotplugEventsReachTheHandler) {
    FakeUsb usb;
    usb.state->hotplug = true;
    ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    Events events;
    {
        DeviceWatcher watcher(events.Handler());
        ASSERT_TRUE(watcher.Start());
        {
            std::lock_guard lock(usb.state->mutex);
            usb.state->pending = {{true, "usb:1-4"}, {false, "usb:1-4"}};
        }
        ASSERT_TRUE(events.WaitFor(2));
    }  // the destructor stops the worker and withdraws the registration
    EXPECT_TRUE(usb.state->hotplugStopped);
    std::lock_guard lock(events.mutex);
    const std::vector<std::pair<int, std::string>> expected = {{1, "usb:1-4"}, {0, "usb:1-4"}};
    EXPECT_EQ(events.seen, expected);
}

// The removal handler waits for a running transfer to end, and the transfer's close waits for the
// USB stack's event handling: the handler must run outside it, or each waits for the other and
// this test hangs.
TEST(DeviceWatch, AHandlerThatWaitsForATransferDoesNotHoldUpItsClose) {
    FakeUsb usb;
    usb.state->hotplug = true;
    usb.state->devices = {{"usb:2-1", 0x10C4, 0x81C3, "R1", "Real"}};
    ScopedEnv env("TERV_USB_BRIDGES", std::nullopt);
    std::mutex transfer;  // held while the transfer runs, as the link's lock is
    std::unique_lock running(transfer);
    std::atomic<bool> entered{false}, closed{false};
    DeviceWatcher watcher([&](int, const std::string&) {
        entered = true;
        std::lock_guard wait(transfer);
        closed = true;
    });
    ASSERT_TRUE(watcher.Start());
    std::uint32_t n = 0;
    ASSERT_EQ(SI_GetNumDevices(&n), SI_SUCCESS);
    SI_HANDLE h = nullptr;
    ASSERT_EQ(SI_Open(0, &h), SI_SUCCESS);
    {
        std::lock_guard lock(usb.state->mutex);
        usb.state->pending = {{false, "usb:2-1"}};
    }
    while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(SI_Close(h), SI_SUCCESS);  // the transfer ends
    running.unlock();
    while (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(DeviceWatch, MalformedBridgeListStartsNothing) {
    FakeUsb usb;
    ScopedEnv env("TERV_USB_BRIDGES", std::string("not a list"));
    Events events;
    DeviceWatcher watcher(events.Handler());
    EXPECT_FALSE(watcher.Start());
    EXPECT_FALSE(watcher.Running());
    watcher.Stop();  // harmless when not running
}
