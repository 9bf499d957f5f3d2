#include "platform/serial/device_watch.h"

#include <unistd.h>

#include <deque>
#include <vector>

#include "platform/serial/usb_bridge.h"
#include "platform/serial/usb_bridge_list.h"
#include "platform/serial/usb_io.h"
#include "platform/util/clock.h"

DeviceWatcher::DeviceWatcher(Handler handler, double pollSeconds)
    : handler_(std::move(handler)), pollSeconds_(pollSeconds > 0 ? pollSeconds : 0.2) {}

DeviceWatcher::~DeviceWatcher() {
    Stop();
}

bool DeviceWatcher::Start() {
    if (thread_.joinable()) return false;
    std::vector<UsbDeviceInfo> pseudo;
    std::string error;
    if (!PseudoBridgesFromEnvironment(pseudo, error)) return false;
    pseudo_.clear();
    for (const auto& p : pseudo) pseudo_[p.linkName] = access(p.linkName.c_str(), F_OK) == 0;
    stop_ = false;
    events_.clear();
    // The hot-plug callback runs inside the USB stack's event handling, where nothing may wait:
    // the owner's handler may wait for a transfer to end, and that transfer's close waits for the
    // event handling to finish. So the callback only queues the event; Run delivers it afterwards.
    usbWatched_ =
        CurrentUsbIo().WatchHotplug(kBridgeVid, kBridgePid, [this](bool arrived, const std::string& name) {
            std::lock_guard lock(mutex_);
            events_.emplace_back(arrived ? 1 : 0, name);
        });
    thread_ = std::thread(&DeviceWatcher::Run, this);
    return true;
}

void DeviceWatcher::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (usbWatched_) CurrentUsbIo().StopHotplug();
    usbWatched_ = false;
}

void DeviceWatcher::Run() {
    for (;;) {
        if (usbWatched_) {
            CurrentUsbIo().HandleEvents(std::min(100, ClockToRealMs(pollSeconds_)));
            std::deque<std::pair<int, std::string>> events;
            {
                std::lock_guard lock(mutex_);
                events.swap(events_);
            }
            for (const auto& [arrived, name] : events) handler_(arrived, name);
        }
        for (auto& [path, present] : pseudo_) {
            bool now = access(path.c_str(), F_OK) == 0;
            if (now != present) {
                present = now;
                handler_(now ? 1 : 0, path);
            }
        }
        std::unique_lock lock(mutex_);
        if (stop_) return;
        wake_.wait_for(lock, usbWatched_ ? std::chrono::nanoseconds(0) : ClockToReal(pollSeconds_),
                       [this] { return stop_; });
        if (stop_) return;
    }
}
