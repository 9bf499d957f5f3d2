// Pseudo bridges: a serial device (a pseudo-terminal played by the simulated card, or the tty of
// a bridge that a kernel driver claims) behind the bridge library's calls.
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial/tty.h"
#include "platform/serial/usb_bridge.h"
#include "platform/serial/usb_port.h"

namespace {

// Owns the descriptor it is given and closes it on destruction. The line settings stay in fields
// because Configure takes the whole set at once, so a change of one has to send the others again.
class PseudoBridge : public BridgePort {
  public:
    explicit PseudoBridge(int fd) : fd_(fd) {}
    ~PseudoBridge() override { serial_tty::Close(fd_); }

    // The deadline is one point in time for the whole request, so a slow sender cannot stretch the
    // wait byte by byte. When 5 bytes are asked for and 3 come in time, the result is
    // SI_READ_TIMED_OUT with `got` 3, and those 3 bytes stand at the front of `data`.
    int Read(std::uint8_t* data, std::uint32_t n, double deadline, std::uint32_t& got) override {
        got = 0;
        while (got < n) {
            int r = serial_tty::ReadByteBefore(fd_, data[got], deadline);
            if (r == 0) return SI_READ_TIMED_OUT;
            if (r < 0) return SI_READ_ERROR;
            ++got;
        }
        return SI_SUCCESS;
    }

    int Write(const std::uint8_t* data, std::uint32_t n, double deadline, std::uint32_t& written) override {
        written = 0;
        while (written < n) {
            ssize_t k = ::write(fd_, data + written, n - written);
            if (k > 0) {
                written += static_cast<std::uint32_t>(k);
                continue;
            }
            if (k < 0 && errno == EINTR) continue;
            // EAGAIN means the output queue has no room now: that case goes on to wait for room
            // until the deadline, while other errors end the write with `written` telling how far
            // it came.
            if (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return SI_WRITE_ERROR;
            switch (serial_tty::WaitWritable(fd_, deadline)) {
                case serial_tty::Wait::Ready:
                    break;
                case serial_tty::Wait::Timeout:
                    return SI_WRITE_TIMED_OUT;
                default:
                    return SI_WRITE_ERROR;
            }
        }
        return SI_SUCCESS;
    }

    int Flush(bool transmit, bool receive) override {
        int which = transmit && receive ? TCIOFLUSH : transmit ? TCOFLUSH : receive ? TCIFLUSH : -1;
        if (which < 0) return SI_SUCCESS;
        return tcflush(fd_, which) == 0 ? SI_SUCCESS : SI_DEVICE_IO_FAILED;
    }

    int DropReceived(std::uint32_t& dropped) override {
        // Counted before the flush, since the queue can no longer tell afterwards.
        const int n = serial_tty::InQueue(fd_);
        if (n < 0 || tcflush(fd_, TCIFLUSH) != 0) return SI_DEVICE_IO_FAILED;
        dropped = static_cast<std::uint32_t>(n);
        return SI_SUCCESS;
    }

    int RxQueue(std::uint32_t& count, std::uint32_t& status) override {
        int n = serial_tty::InQueue(fd_);
        if (n < 0) return SI_DEVICE_IO_FAILED;
        count = static_cast<std::uint32_t>(n);
        status = n > 0 ? SI_RX_READY : SI_RX_EMPTY;
        return SI_SUCCESS;
    }

    int WaitRx(double deadline, std::uint32_t& count) override {
        count = 0;
        switch (serial_tty::WaitReadable(fd_, deadline)) {
            case serial_tty::Wait::Ready: {
                std::uint32_t status = 0;
                return RxQueue(count, status);
            }
            // A passed deadline is a success with `count` 0 here, unlike in Read.
            case serial_tty::Wait::Timeout:
                return SI_SUCCESS;
            default:
                return SI_DEVICE_IO_FAILED;
        }
    }

    int SetBaud(std::uint32_t baud) override {
        // A rate refused here leaves both `baud_` and the line as they were.
        if (!serial_tty::IsSupportedBaud(static_cast<long>(baud))) return SI_INVALID_BAUDRATE;
        baud_ = baud;
        return Apply();
    }

    int SetLine(std::uint16_t, int dataBits, int parity, int stopBits) override {
        dataBits_ = dataBits;
        parity_ = parity;
        stopBits_ = stopBits;
        return Apply();
    }

  private:
    int Apply() {
        return serial_tty::Configure(fd_, static_cast<long>(baud_), parity_, dataBits_, stopBits_)
                   ? SI_SUCCESS
                   : SI_DEVICE_IO_FAILED;
    }

    int fd_;
    // The same settings OpenPseudoBridge applies, so a SetLine before any SetBaud keeps the line
    // at 9600.
    std::uint32_t baud_ = 9600;
    int dataBits_ = 8, parity_ = 0, stopBits_ = 1;
};

}  // namespace

std::unique_ptr<BridgePort> OpenPseudoBridge(const std::string& path, int& err) {
    err = 0;
    int fd = serial_tty::Open(path, err);
    if (fd < 0) return nullptr;
    // No PseudoBridge owns the descriptor yet, so a failure has to close it here.
    if (!serial_tty::Configure(fd, 9600, 0, 8, 1)) {
        serial_tty::Close(fd);
        err = EIO;
        return nullptr;
    }
    // Bytes queued before the opening would otherwise be read as the first answer.
    tcflush(fd, TCIOFLUSH);
    return std::make_unique<PseudoBridge>(fd);
}
