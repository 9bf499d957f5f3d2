// A timing model of a full-speed USB bus with the cards' bridge chip on it, behind the UsbLink seam,
// so that the chip code a real bridge runs (its control requests, bulk-out transfers and the
// always-submitted bulk-in transfer) runs against it. The chip's UART side is a pseudo-terminal
// served by the simulated card, which paces the line at its baud rate (9600 baud 8N1 for the
// protocol) in both directions.
//
// Everything runs on the program clock (platform/util/clock): a transfer completes on a frame
// boundary of that clock, so that a benchmark can set what the bus costs against its floor in one
// run, and a test may run the clock faster.
//
//   - Bulk-out: a packet of up to 64 bytes goes in the frame after its call and completes at that
//     frame's end; then the chip's UART sends its bytes. The chip takes a packet only while its
//     transmit buffer has room for it (it answers NAK otherwise), which paces a long write.
//   - Bulk-in: the transfer is always submitted, so the host asks the chip in every frame; a
//     packet carries what the chip's receive side holds at that frame, that is every byte whose stop
//     bit ended at least the receive latency before the frame's end. It waits in the host until read.
//   - Control: setup, status and any data stage take at least one frame: a request completes at
//     the first frame boundary at least `control` after its call, and takes effect then (a purge of
//     the receive side drops what the chip holds then; bytes already sent to the host stay there).
#pragma once

#include <fcntl.h>
#include <libusb.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/serial/tty.h"
#include "platform/serial/usb_bridge.h"
#include "platform/serial/usb_io.h"
#include "platform/util/clock.h"

// The model's figures, in program seconds. The defaults are those of a full-speed bridge chip:
//   frame            1 ms: a full-speed bus sends a start-of-frame every 1.000 ms (USB 2.0,
//                    section 8.4.3), and a host controller reports a finished transfer at the end
//                    of the frame that carried it.
//   control          1 ms: a control transfer is a setup, an optional data and a status stage
//                    (USB 2.0, section 5.5) that the host schedules in the control share of the
//                    frames; as host controllers do, the model completes none in less than a frame.
//   receiveLatency   0: the chip answers an IN token with whatever its receive buffer holds; its
//                    data sheet describes no timer that collects bytes first. Above 0 it models a
//                    chip that hands a byte over only after that time.
//   packet           64 bytes: the largest full-speed bulk packet (USB 2.0, section 5.8.3).
//   transmitBuffer   640 bytes: the chip's UART transmit buffer as its data sheet gives it.
struct UsbBusTiming {
    double frame = 0.001;
    double control = 0.001;
    double receiveLatency = 0.0;
    int packet = 64;
    int transmitBuffer = 640;
};

// What went over the modelled bus.
struct UsbBusCounts {
    long controls = 0;
    long purges = 0;  // control requests that purged the receive side
    long bulkOuts = 0;
    long bulkInPackets = 0;
};

// The chip with its UART on the simulated card's line, and the bus it sits on.
class UsbBusChip {
  public:
    UsbBusChip(const std::string& linePath, UsbBusTiming timing) : timing_(timing) {
        fd_ = ::open(linePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) return;
        serial_tty::Configure(fd_, 9600, 0, 8, 1);
        if (::pipe(wake_) != 0) return;
        reader_ = std::thread([this] { Receive(); });
    }
    ~UsbBusChip() {
        stop_ = true;
        if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
        if (reader_.joinable()) reader_.join();
        for (int fd : {fd_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
    }
    UsbBusChip(const UsbBusChip&) = delete;
    UsbBusChip& operator=(const UsbBusChip&) = delete;

    bool Ok() const { return reader_.joinable(); }
    const UsbBusTiming& Timing() const { return timing_; }
    UsbBusCounts Counts() {
        std::lock_guard lock(mutex_);
        return counts_;
    }
    // The program times at which receive purges took effect.
    std::vector<double> PurgeTimes() {
        std::lock_guard lock(mutex_);
        return purgeTimes_;
    }

    // A byte that reaches the chip's UART now from the card's side without the card having sent
    // it: a stray byte (noise on the line, a byte of a card that restarted).
    void Inject(std::uint8_t value) {
        {
            std::lock_guard lock(mutex_);
            rx_.push_back({value, FrameEnd(Timer() + timing_.receiveLatency)});
        }
        arrived_.notify_all();
    }

    // The end of the frame in which something asked at program time t is carried.
    double FrameEnd(double t) const { return (std::floor(t / timing_.frame) + 1.0) * timing_.frame; }

    int Control(std::uint8_t request, std::uint16_t value, const std::uint8_t* data, std::uint16_t length) {
        using namespace bridge_request;
        const double done = std::ceil((Timer() + timing_.control) / timing_.frame) * timing_.frame;
        ShortDelay(done - Timer());
        std::lock_guard lock(mutex_);
        ++counts_.controls;
        if (request == kPurge && (value & kPurgeReceive)) {
            ++counts_.purges;
            purgeTimes_.push_back(done);
            // What the chip still holds goes; what it has handed to the host stays there.
            std::erase_if(rx_, [&](const Byte& b) { return b.deliverAt > done; });
        }
        if (request == kPurge && (value & kPurgeTransmit)) txBusyUntil_ = std::min(txBusyUntil_, Timer());
        if (request == kSetBaudRate && length == 4 && data) {
            baud_ =
                static_cast<long>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<long>(data[3]) << 24);
            serial_tty::Configure(fd_, baud_, 0, 8, 1);
        }
        return length;
    }

    int BulkOut(const std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) {
        *transferred = 0;
        const double deadline = Timer() + RealToClock(std::chrono::milliseconds(timeoutMs));
        while (*transferred < length) {
            const int n = std::min(length - *transferred, timing_.packet);
            double done;
            {
                std::lock_guard lock(mutex_);
                // The chip takes the packet in the first frame in which its transmit buffer has room.
                const double charTime = 10.0 / static_cast<double>(baud_);
                const double roomAt = txBusyUntil_ - (timing_.transmitBuffer - n) * charTime;
                done = FrameEnd(std::max(Timer(), roomAt));
                if (done > deadline) return LIBUSB_ERROR_TIMEOUT;
                txBusyUntil_ = std::max(txBusyUntil_, done) + n * charTime;
            }
            ShortDelay(done - Timer());
            std::lock_guard lock(mutex_);
            ++counts_.bulkOuts;
            if (::write(fd_, data + *transferred, static_cast<size_t>(n)) != n) return LIBUSB_ERROR_IO;
            *transferred += n;
        }
        return 0;
    }

    int BulkIn(std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) {
        *transferred = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::unique_lock lock(mutex_);
        for (;;) {
            const double now = Timer();
            if (!rx_.empty() && rx_.front().deliverAt <= now) {
                // One packet: the bytes the chip held at that frame.
                const double frame = rx_.front().deliverAt;
                while (*transferred < std::min(length, timing_.packet) && !rx_.empty() &&
                       rx_.front().deliverAt == frame) {
                    data[(*transferred)++] = rx_.front().value;
                    rx_.pop_front();
                }
                ++counts_.bulkInPackets;
                return 0;
            }
            const auto real = std::chrono::steady_clock::now();
            if (real >= deadline) return LIBUSB_ERROR_TIMEOUT;
            auto until = deadline;
            if (!rx_.empty())
                until =
                    std::min(until, real + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               ClockToReal(rx_.front().deliverAt - now)));
            arrived_.wait_until(lock, until);
        }
    }

  private:
    struct Byte {
        std::uint8_t value;
        double deliverAt;
    };

    // The chip's UART receiver: each byte the card sent is stamped with the frame that carries it.
    void Receive() {
        while (!stop_) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(p, 2, 200) <= 0 || (p[1].revents & POLLIN)) continue;
            if (!(p[0].revents & POLLIN)) {
                if (p[0].revents & (POLLHUP | POLLERR)) ShortDelay(0.01);
                continue;
            }
            std::uint8_t buffer[256];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) continue;
            const double at = FrameEnd(Timer() + timing_.receiveLatency);
            {
                std::lock_guard lock(mutex_);
                for (ssize_t i = 0; i < got; ++i) rx_.push_back({buffer[i], at});
            }
            arrived_.notify_all();
        }
    }

    UsbBusTiming timing_;
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Byte> rx_;
    double txBusyUntil_ = 0;  // program time when the UART has sent what the chip took
    long baud_ = 9600;
    UsbBusCounts counts_;
    std::vector<double> purgeTimes_;
};

// A handle on the modelled chip. Several may be open at once (a benchmark's floor runs beside the
// program's idle handle); they share the chip and its line.
class UsbBusLink : public UsbLink {
  public:
    explicit UsbBusLink(std::shared_ptr<UsbBusChip> chip) : chip_(std::move(chip)) {}
    int Control(std::uint8_t, std::uint8_t request, std::uint16_t value, std::uint16_t, std::uint8_t* data,
                std::uint16_t length, unsigned) override {
        return chip_->Control(request, value, data, length);
    }
    int BulkIn(std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) override {
        return chip_->BulkIn(data, length, transferred, timeoutMs);
    }
    int BulkOut(const std::uint8_t* data, int length, int* transferred, unsigned timeoutMs) override {
        return chip_->BulkOut(data, length, transferred, timeoutMs);
    }

  private:
    std::shared_ptr<UsbBusChip> chip_;
};

// The bus with one bridge on it, as the bridge library's UsbIo.
class UsbBusIo : public UsbIo {
  public:
    explicit UsbBusIo(std::shared_ptr<UsbBusChip> chip) : chip_(std::move(chip)) {}
    std::vector<UsbDeviceInfo> List(std::uint16_t vid, std::uint16_t pid) override {
        if (vid != kBridgeVid || pid != kBridgePid) return {};
        return {{"usb:9-1", kBridgeVid, kBridgePid, "MODEL0001", "VL6 on the modelled bus"}};
    }
    std::unique_ptr<UsbLink> Open(const std::string& linkName, int& err) override {
        err = linkName == "usb:9-1" ? 0 : ENODEV;
        return err ? nullptr : std::make_unique<UsbBusLink>(chip_);
    }
    bool WatchHotplug(std::uint16_t, std::uint16_t, HotplugHandler) override { return false; }
    void StopHotplug() override {}
    void HandleEvents(int timeoutMs) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, 10)));
    }
    void Version(std::uint32_t& high, std::uint32_t& low) override {
        high = 0x00010000;
        low = 0;
    }

  private:
    std::shared_ptr<UsbBusChip> chip_;
};

// Installs the model for the caller's lifetime, on the line of a simulated card at `linePath`.
struct UsbBusModel {
    explicit UsbBusModel(const std::string& linePath, UsbBusTiming timing = {})
        : chip(std::make_shared<UsbBusChip>(linePath, timing)) {
        SetUsbIo(std::make_unique<UsbBusIo>(chip));
    }
    ~UsbBusModel() { SetUsbIo(nullptr); }
    UsbBusModel(const UsbBusModel&) = delete;
    UsbBusModel& operator=(const UsbBusModel&) = delete;
    std::shared_ptr<UsbBusChip> chip;
};
