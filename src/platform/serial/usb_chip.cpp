// The bridge chip over libusb: its vendor control requests (interface enable, baud rate, line
// control, purge) and its bulk endpoints, reached only through the UsbLink seam.
#include <libusb.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/serial/tty.h"
#include "platform/serial/usb_bridge.h"
#include "platform/serial/usb_port.h"
#include "platform/util/clock.h"

namespace {

using namespace bridge_request;

constexpr unsigned kControlTimeoutMs = 500;
constexpr int kPacket = 64;
constexpr int kSliceMs = 16;  // a frame: the slice of a wait on the GUI thread

class ChipBridge : public BridgePort {
  public:
    explicit ChipBridge(std::unique_ptr<UsbLink> link) : link_(std::move(link)) {}
    ~ChipBridge() override { Request(kIfcEnable, 0); }

    bool Enable() { return Request(kIfcEnable, 1) == SI_SUCCESS; }

    int Read(std::uint8_t* data, std::uint32_t n, double deadline, std::uint32_t& got) override {
        got = 0;
        for (;;) {
            while (got < n && !buffer_.empty()) {
                data[got++] = buffer_.front();
                buffer_.pop_front();
            }
            if (got == n) return SI_SUCCESS;
            double remaining = deadline - Timer();
            if (remaining <= 0) return SI_READ_TIMED_OUT;
            int r = FillWithin(remaining);
            if (r != SI_SUCCESS && r != SI_READ_TIMED_OUT) return r;
        }
    }

    int Write(const std::uint8_t* data, std::uint32_t n, double deadline, std::uint32_t& written) override {
        written = 0;
        while (written < n) {
            double remaining = deadline - Timer();
            if (remaining <= 0) return SI_WRITE_TIMED_OUT;
            int chunk = static_cast<int>(std::min<std::uint32_t>(n - written, kPacket));
            int done = 0;
            int r = link_->BulkOut(data + written, chunk, &done,
                                   static_cast<unsigned>(std::max(1, ClockToRealMs(remaining))));
            if (done > 0) written += static_cast<std::uint32_t>(done);
            if (r == LIBUSB_ERROR_TIMEOUT) continue;
            if (r != 0) return SI_WRITE_ERROR;
        }
        return SI_SUCCESS;
    }

    int Flush(bool transmit, bool receive) override {
        std::uint16_t value = (transmit ? kPurgeTransmit : 0) | (receive ? kPurgeReceive : 0);
        if (receive) {
            // What the bulk transfer has already brought in goes too.
            while (Fill(0) == SI_SUCCESS) {
            }
            buffer_.clear();
        }
        if (value == 0) return SI_SUCCESS;
        return Request(kPurge, value);
    }

    int DropReceived(std::uint32_t& dropped) override {
        // What the always-submitted bulk transfer has brought, and the buffer: no bus transaction.
        int r = SI_SUCCESS;
        while ((r = Fill(0)) == SI_SUCCESS) {
        }
        dropped = static_cast<std::uint32_t>(buffer_.size());
        buffer_.clear();
        return r == SI_READ_TIMED_OUT ? SI_SUCCESS : SI_DEVICE_IO_FAILED;
    }

    int RxQueue(std::uint32_t& count, std::uint32_t& status) override {
        int r = Fill(0);
        if (r != SI_SUCCESS && r != SI_READ_TIMED_OUT) return SI_DEVICE_IO_FAILED;
        count = static_cast<std::uint32_t>(buffer_.size());
        status = count > 0 ? SI_RX_READY : SI_RX_EMPTY;
        return SI_SUCCESS;
    }

    int WaitRx(double deadline, std::uint32_t& count) override {
        // Waits on the bulk transfer itself: an idle link costs nothing.
        while (buffer_.empty()) {
            const double remaining = deadline - Timer();
            if (remaining <= 0) break;
            int r = FillWithin(remaining);
            if (r != SI_SUCCESS && r != SI_READ_TIMED_OUT) return SI_DEVICE_IO_FAILED;
        }
        count = static_cast<std::uint32_t>(buffer_.size());
        return SI_SUCCESS;
    }

    int SetBaud(std::uint32_t baud) override {
        if (baud < 300 || baud > 921600) return SI_INVALID_BAUDRATE;
        std::uint8_t le[4] = {static_cast<std::uint8_t>(baud), static_cast<std::uint8_t>(baud >> 8),
                              static_cast<std::uint8_t>(baud >> 16), static_cast<std::uint8_t>(baud >> 24)};
        int r = link_->Control(kRequestTypeOut, kSetBaudRate, 0, 0, le, sizeof le, kControlTimeoutMs);
        return r == static_cast<int>(sizeof le) ? SI_SUCCESS : SI_DEVICE_IO_FAILED;
    }

    int SetLine(std::uint16_t word, int, int, int) override { return Request(kSetLineCtl, word); }

  private:
    int Request(std::uint8_t request, std::uint16_t value) {
        int r = link_->Control(kRequestTypeOut, request, value, 0, nullptr, 0, kControlTimeoutMs);
        return r >= 0 ? SI_SUCCESS : SI_DEVICE_IO_FAILED;
    }

    // Fill waiting up to `remaining` program seconds. libusb's wait has no descriptor to hand to
    // the GUI thread's event loop: there it waits in slices of a frame, with a pass of the loop
    // after each, so that windows repaint while the card takes its time.
    int FillWithin(double remaining) {
        int ms = std::max(1, ClockToRealMs(remaining));
        const bool slices = serial_tty::LoopServesThisThread();
        if (slices) ms = std::min(ms, kSliceMs);
        int r = Fill(static_cast<unsigned>(ms));
        if (slices && r == SI_READ_TIMED_OUT) serial_tty::LoopPass();
        return r;
    }

    // Moves what the chip has sent into the buffer, waiting up to timeoutMs for a packet (0: takes
    // what has come without waiting).
    int Fill(unsigned timeoutMs) {
        std::uint8_t packet[kPacket];
        int got = 0;
        int r = link_->BulkIn(packet, kPacket, &got, timeoutMs);
        if (got > 0) buffer_.insert(buffer_.end(), packet, packet + got);
        if (r == 0 || r == LIBUSB_ERROR_TIMEOUT) return got > 0 ? SI_SUCCESS : SI_READ_TIMED_OUT;
        return SI_READ_ERROR;
    }

    std::unique_ptr<UsbLink> link_;
    std::deque<std::uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<BridgePort> OpenChipBridge(std::unique_ptr<UsbLink> link, int& err) {
    if (!link) return nullptr;
    auto port = std::make_unique<ChipBridge>(std::move(link));
    if (!port->Enable()) {
        err = EIO;
        return nullptr;
    }
    err = 0;
    return port;
}
