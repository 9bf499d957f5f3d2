// A stand-in for the libusb seam: devices, control requests and bulk data that a test sets up
// and inspects, and hot-plug events it delivers.
#pragma once

#include <libusb.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/serial/usb_io.h"

struct FakeRequest {
    std::uint8_t type, request;
    std::uint16_t value, index;
    std::vector<std::uint8_t> data;
    bool operator==(const FakeRequest&) const = default;
};

struct FakeUsbState {
    std::mutex mutex;
    std::vector<UsbDeviceInfo> devices;
    std::vector<FakeRequest> requests;
    std::deque<std::uint8_t> incoming;  // set it under `mutex` and notify `arrived`
    std::condition_variable arrived;
    int bulkInCalls = 0;
    std::vector<std::uint8_t> outgoing;
    int bulkInError = 0;       // libusb error that bulk reads give (0: none)
    bool failControl = false;  // control requests fail
    int failRequest = -1;      // this control request fails
    int openLinks = 0;         // links open now
    bool claimOnce = false;    // an open fails while a link is open, as a chip's claimed interface does
    int openError = 0;         // every open fails with this errno (EACCES: no permission)
    bool hotplug = false;      // whether hot-plug is offered
    bool hotplugStopped = false;
    UsbIo::HotplugHandler handler;
    std::vector<std::pair<bool, std::string>> pending;  // events HandleEvents delivers
    // Held while HandleEvents delivers hot-plug events, and taken by a link's close, as libusb's
    // event handling and libusb_close do: a close waits while a callback runs.
    std::mutex events;
};

class FakeLink : public UsbLink {
  public:
    explicit FakeLink(std::shared_ptr<FakeUsbState> s) : s_(std::move(s)) {}
    ~FakeLink() override {
        std::lock_guard close(s_->events);
        std::lock_guard lock(s_->mutex);
        --s_->openLinks;
    }
    int Control(std::uint8_t type, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                std::uint8_t* data, std::uint16_t length, unsigned) override {
        std::lock_guard lock(s_->mutex);
        s_->requests.push_back({type, request, value, index, std::vector<std::uint8_t>(data, data + length)});
        const bool fail = s_->failControl || s_->failRequest == request;
        return fail ? static_cast<int>(LIBUSB_ERROR_PIPE) : length;
    }
    // Waits for data up to the time-out, woken when it comes (as a submitted transfer is).
    int BulkIn(std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) override {
        std::unique_lock lock(s_->mutex);
        ++s_->bulkInCalls;
        *transferred = 0;
        s_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return s_->bulkInError != 0 || !s_->incoming.empty(); });
        if (s_->bulkInError) return s_->bulkInError;
        while (*transferred < length && !s_->incoming.empty()) {
            data[(*transferred)++] = s_->incoming.front();
            s_->incoming.pop_front();
        }
        return *transferred > 0 ? 0 : static_cast<int>(LIBUSB_ERROR_TIMEOUT);
    }
    int BulkOut(const std::uint8_t* data, int length, int* transferred, unsigned) override {
        std::lock_guard lock(s_->mutex);
        s_->outgoing.insert(s_->outgoing.end(), data, data + length);
        *transferred = length;
        return 0;
    }

  private:
    std::shared_ptr<FakeUsbState> s_;
};

class FakeUsbIo : public UsbIo {
  public:
    explicit FakeUsbIo(std::shared_ptr<FakeUsbState> s) : s_(std::move(s)) {}
    std::vector<UsbDeviceInfo> List(std::uint16_t vid, std::uint16_t pid) override {
        std::lock_guard lock(s_->mutex);
        std::vector<UsbDeviceInfo> out;
        for (const auto& d : s_->devices)
            if (d.vid == vid && d.pid == pid) out.push_back(d);
        return out;
    }
    std::unique_ptr<UsbLink> Open(const std::string& linkName, int& err) override {
        std::lock_guard lock(s_->mutex);
        err = s_->openError;
        if (err) return nullptr;
        err = EBUSY;
        if (s_->claimOnce && s_->openLinks > 0) return nullptr;
        for (const auto& d : s_->devices) {
            if (d.linkName != linkName) continue;
            ++s_->openLinks;
            err = 0;
            return std::make_unique<FakeLink>(s_);
        }
        err = ENODEV;
        return nullptr;
    }
    bool WatchHotplug(std::uint16_t, std::uint16_t, HotplugHandler handler) override {
        std::lock_guard lock(s_->mutex);
        if (!s_->hotplug) return false;
        s_->handler = std::move(handler);
        return true;
    }
    void StopHotplug() override {
        std::lock_guard lock(s_->mutex);
        s_->hotplugStopped = true;
        s_->handler = nullptr;
    }
    void HandleEvents(int timeoutMs) override {
        std::vector<std::pair<bool, std::string>> events;
        HotplugHandler h;
        {
            std::lock_guard lock(s_->mutex);
            events.swap(s_->pending);
            h = s_->handler;
        }
        {
            std::lock_guard handling(s_->events);
            for (const auto& [arrived, name] : events)
                if (h) h(arrived, name);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 10)));
    }
    void Version(std::uint32_t& high, std::uint32_t& low) override {
        high = 0x00010002;
        low = 0x00030004;
    }

  private:
    std::shared_ptr<FakeUsbState> s_;
};

// Installs a fake for the test's lifetime.
struct FakeUsb {
    FakeUsb() : state(std::make_shared<FakeUsbState>()) { SetUsbIo(std::make_unique<FakeUsbIo>(state)); }
    ~FakeUsb() { SetUsbIo(nullptr); }
    std::shared_ptr<FakeUsbState> state;
};
