/*
 * Keeps a table of serial ports indexed by port number and turns calls on a number into operations
 * on a terminal descriptor. The port operations share one path: refuse inside an event-loop wait,
 * take the mutex, look the port up, act through serial_tty and record the outcome as the
 * library-wide error value. Input passes through a read-ahead buffer in each port, so counts,
 * flushes and reads have to go through that buffer and not to the descriptor alone; output goes
 * straight to the descriptor. The mutex stays held during a wait, so calls from other threads
 * queue behind it, whichever port they name.
 */
#include "platform/serial/rs232.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/serial/tty.h"
#include "platform/util/clock.h"

namespace {

// An fd of -1 marks a closed port. The read-ahead holds bytes of this very descriptor, so the two
// must be reset together, as CloseFd does. The one time-out serves both reads and writes.
struct Port {
    int fd = -1;
    double timeout = kRs232DefaultTimeout;
    serial_tty::ReadAhead in;  // the input taken from the system ahead of the byte reads
};

// One slot more than the highest port number, so that the number is the index; Lookup rejects 0,
// which leaves slot 0 unused.
std::array<Port, kRs232MaxPort + 1> g_ports;
std::mutex g_mutex;  // guards g_ports and the failure text; calls come from one thread in practice
std::string g_openFailure;
bool g_openInUse = false;  // the last open found the device held by another user
// Atomic because refused calls store it and _GetRs232Err reads it without holding the mutex.
std::atomic<int> g_error{0};

// A call from a callback that the event loop runs while this thread waits in the library
// (serial_tty::InsideLoopWait) is refused with -4: its bytes would come in the middle of the
// exchange that waits, and the library's lock is held by that wait.
int Set(int result) {
    // Counts and byte values are successes: Set(65) stores 0 and returns 65, while Set(-99) stores
    // and returns -99.
    g_error.store(result < 0 ? result : 0);
    return result;
}

// The open port, or an error number.
int Lookup(int port, Port*& p) {
    // The range check must precede the indexing. On a closed port `p` is already set when -3 is
    // returned, so callers use it only after a 0.
    if (port < 1 || port > kRs232MaxPort) return kRs232InvalidPort;
    p = &g_ports[static_cast<size_t>(port)];
    if (p->fd < 0) return kRs232PortNotOpen;
    return 0;
}

// Ignores case and needs at least one digit and nothing after the digits: "com3" passes, "COM" and
// "COM3x" do not.
bool IsComName(const char* name) {
    if (!name || strncasecmp(name, "COM", 3) != 0) return false;
    const char* digits = name + 3;
    if (!*digits) return false;
    for (const char* c = digits; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

// Harmless on a closed port, since serial_tty::Close ignores a negative descriptor. Clearing the
// read-ahead keeps old bytes from being served after the next open.
void CloseFd(Port& p) {
    serial_tty::Close(p.fd);
    p.fd = -1;
    p.in.Clear();
}

}  // namespace

int ComDevicePath(int port, std::string& path) {
    if (port < 1 || port > kRs232MaxPort) return kRs232InvalidPort;
    std::string var = "TERV_COM" + std::to_string(port);
    const char* value = std::getenv(var.c_str());
    if (value) {
        // A variable that is set but empty fails here too, instead of falling back to the default
        // path; `path` is left untouched.
        if (value[0] != '/') return kRs232InvalidParameter;
        path = value;
        return 0;
    }
    path = "/dev/ttyS" + std::to_string(port - 1);
    return 0;
}

int OpenComConfig(int port, const char* deviceName, long baudRate, int parity, int dataBits, int stopBits,
                  int inputQueueSize, int outputQueueSize) {
    // Has to come before the lock: the wait further up this thread's stack holds g_mutex, which is
    // not recursive.
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    g_openInUse = false;
    if (port < 1 || port > kRs232MaxPort) {
        g_openFailure = "invalid COM port number " + std::to_string(port);
        return Set(kRs232InvalidPort);
    }
    // The line settings are checked before anything is closed, so a bad argument leaves a port
    // that is already open as it was.
    if (!serial_tty::IsSupportedBaud(baudRate)) return Set(kRs232InvalidBaudRate);
    if (parity < 0 || parity > 4) return Set(kRs232InvalidParity);
    if (dataBits < 5 || dataBits > 8) return Set(kRs232InvalidDataBits);
    if (stopBits < 1 || stopBits > 2) return Set(kRs232InvalidStopBits);
    // The queue sizes are only checked for sign; no buffer is sized from them.
    if (inputQueueSize < 0) return Set(kRs232InvalidInQueue);
    if (outputQueueSize < 0) return Set(kRs232InvalidOutQueue);

    Port& p = g_ports[static_cast<size_t>(port)];
    // The old descriptor must go first: its lock would make a second open of the same device fail
    // with EBUSY. From here on a failed open leaves the port closed.
    CloseFd(p);
    std::string path;
    if (deviceName && deviceName[0] == '/') {
        path = deviceName;
    } else if (!deviceName || !deviceName[0] || IsComName(deviceName)) {
        int r = ComDevicePath(port, path);
        if (r != 0) {
            g_openFailure = "TERV_COM" + std::to_string(port) + " must name an absolute device path";
            return Set(r);
        }
    } else {
        g_openFailure = std::string("device name '") + deviceName + "' is neither COM<n> nor a path";
        return Set(kRs232InvalidParameter);
    }
    int err = 0;
    int fd = serial_tty::Open(path, err);
    if (fd < 0) {
        g_openInUse = err == EBUSY;
        g_openFailure = "COM" + std::to_string(port) + " (" + path +
                        "): " + (g_openInUse ? std::string("in use by another program") : std::strerror(err));
        // A missing node or a node without a device gives -6; everything else, such as EACCES,
        // EBUSY or ENOTTY, gives -7.
        return Set(err == ENOENT || err == ENODEV || err == ENXIO ? kRs232NoSerialPort : kRs232CannotOpen);
    }
    if (!serial_tty::Configure(fd, baudRate, parity, dataBits, stopBits)) {
        g_openFailure = "COM" + std::to_string(port) + " (" + path + "): cannot set the line";
        // The descriptor is not in the table yet, so it is closed here directly.
        serial_tty::Close(fd);
        return Set(kRs232CannotOpen);
    }
    // Drops what was queued before the new line settings took effect, in both directions.
    tcflush(fd, TCIOFLUSH);
    p.fd = fd;
    // A reopened port starts with the default again; a value from SetComTime does not survive.
    p.timeout = kRs232DefaultTimeout;
    g_openFailure.clear();
    return Set(0);
}

std::string ComDeviceIdentity(int port) {
    std::string path;
    return ComDevicePath(port, path) == 0 ? serial_tty::Identity(path) : std::string();
}

int CloseCom(int port) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    CloseFd(*p);
    return Set(0);
}

int FlushInQ(int port) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    // Flushing through the read-ahead drops the bytes already taken from the system as well;
    // tcflush alone would leave them to the next read.
    return Set(p->in.Flush(p->fd) ? 0 : kRs232IoError);
}

int FlushOutQ(int port) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    return Set(tcflush(p->fd, TCOFLUSH) == 0 ? 0 : kRs232IoError);
}

int GetInQLen(int port) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    // May move bytes into the read-ahead while counting. With 300 waiting and 256 taken by the
    // read, the 44 left in the system's queue are added, giving 300 again.
    int n = p->in.Waiting(p->fd);
    return Set(n < 0 ? kRs232IoError : n);
}

int ComWaitInQ(int port, double seconds) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    int n = p->in.Waiting(p->fd);
    if (n == 0) {
        // Uses the caller's limit, not the port time-out. Zero, negative and NaN all become a
        // deadline of now, which still polls once.
        switch (serial_tty::WaitReadable(p->fd, Timer() + (seconds > 0 ? seconds : 0))) {
            case serial_tty::Wait::Ready:
                n = p->in.Waiting(p->fd);
                // A hung-up line polls readable but holds nothing.
                if (n == 0) return Set(kRs232IoError);
                break;
            case serial_tty::Wait::Timeout:
                // Nothing arriving is a normal outcome here: the error value becomes 0, not -99.
                return Set(0);
            default:
                return Set(kRs232IoError);
        }
    }
    return Set(n < 0 ? kRs232IoError : n);
}

int GetOutQLen(int port) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    int n = serial_tty::OutQueue(p->fd);
    return Set(n < 0 ? kRs232IoError : n);
}

namespace {

// Reads one byte before the deadline: the byte, or -99 / -4.
int ReadOne(Port& p, double deadline) {
    unsigned char b = 0;
    int r = p.in.ReadBefore(p.fd, b, deadline);
    if (r == 1) {
        NoteLineTraffic();
        // A byte is 0 to 255, so it cannot be mistaken for an error number.
        return b;
    }
    if (r == 0) return kRs232Timeout;
    p.in.Clear();
    return kRs232IoError;
}

// Writes all bytes before the deadline; returns the count written, and the error in `err`.
int WriteAll(int fd, const unsigned char* data, int count, double deadline, int& err) {
    int done = 0;
    err = 0;
    // A write may take only part: if 60 of 100 bytes go through, the next round offers the 40 from
    // data + 60. The deadline covers the whole transfer but is consulted only when the line
    // accepts nothing.
    while (done < count) {
        ssize_t n = ::write(fd, data + done, static_cast<size_t>(count - done));
        if (n > 0) {
            NoteLineTraffic();
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            err = kRs232IoError;
            return done;
        }
        switch (serial_tty::WaitWritable(fd, deadline)) {
            case serial_tty::Wait::Ready:
                // Leaves the switch only; the loop then tries the write again.
                break;
            case serial_tty::Wait::Timeout:
                err = kRs232Timeout;
                return done;
            default:
                err = kRs232IoError;
                return done;
        }
    }
    return done;
}

}  // namespace

int ComRdByte(int port) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    // A port that vanished serves none of the bytes taken ahead before.
    if (!p->in.Servable(p->fd)) return Set(kRs232IoError);
    return Set(ReadOne(*p, Timer() + p->timeout));
}

int ComWrtByte(int port, int byte) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    // Keeps the low eight bits: 321 is sent as 65 and -1 as 255.
    unsigned char b = static_cast<unsigned char>(byte);
    int err = 0;
    int n = WriteAll(p->fd, &b, 1, Timer() + p->timeout, err);
    if (err != 0) return Set(err);
    return Set(n);
}

int ComRdTerm(int port, char* buffer, int count, int terminationByte) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    if (count < 0) return Set(kRs232InvalidCount);
    if (!buffer && count > 0) return Set(kRs232NullBuffer);
    // A port that vanished serves none of the bytes taken ahead before.
    if (!p->in.Servable(p->fd)) return Set(kRs232IoError);
    // One deadline for the whole read, not a fresh one for each byte.
    double deadline = Timer() + p->timeout;
    int stored = 0;
    // A full buffer ends the loop before the terminator is looked for. With count 3 and "ABC" plus
    // terminator waiting, ABC is returned and the next read meets the terminator first and returns
    // 0.
    while (stored < count) {
        int b = ReadOne(*p, deadline);
        if (b < 0) {
            // Stored directly because a time-out returns a count: Set(stored) would record 0 and
            // hide the -99.
            g_error.store(b);
            return b == kRs232Timeout ? stored : b;
        }
        // The mask lets a terminator passed as a negative char match: -1 becomes 255.
        if (b == (terminationByte & 0xFF)) break;
        buffer[stored++] = static_cast<char>(b);
    }
    g_error.store(0);
    return stored;
}

int ComWrt(int port, const char* buffer, int count) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    if (count < 0) return Set(kRs232InvalidCount);
    if (!buffer && count > 0) return Set(kRs232NullBuffer);
    int err = 0;
    int n = WriteAll(p->fd, reinterpret_cast<const unsigned char*>(buffer), count, Timer() + p->timeout, err);
    // An I/O error replaces the count, whereas a time-out keeps the partial count and shows only
    // in the error value.
    if (err == kRs232IoError) return Set(err);
    g_error.store(err);
    return n;
}

int SetComTime(int port, double timeoutSeconds) {
    if (serial_tty::InsideLoopWait()) return Set(kRs232IoError);  // refused, see Set
    std::lock_guard lock(g_mutex);
    Port* p = nullptr;
    int r = Lookup(port, p);
    if (r != 0) return Set(r);
    // The negated comparison also rejects NaN, and the second test infinity, so deadlines computed
    // from the time-out stay finite.
    if (!(timeoutSeconds >= 0.0) || !std::isfinite(timeoutSeconds)) return Set(kRs232InvalidParameter);
    p->timeout = timeoutSeconds;
    return Set(0);
}

int _GetRs232Err() {
    return g_error.load();
}

std::string Rs232OpenFailureText() {
    std::lock_guard lock(g_mutex);
    // The copy is made while the lock is held, so a concurrent open cannot change the text under
    // it.
    return g_openFailure;
}

bool Rs232PortInUse() {
    std::lock_guard lock(g_mutex);
    return g_openInUse;
}
