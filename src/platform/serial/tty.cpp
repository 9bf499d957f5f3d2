#include "platform/serial/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/util/clock.h"

namespace serial_tty {
namespace {

struct BaudEntry {
    long baud;
    speed_t speed;
};

constexpr BaudEntry kBauds[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOf(long baud, speed_t& speed) {
    for (const auto& e : kBauds) {
        if (e.baud == baud) {
            speed = e.speed;
            return true;
        }
    }
    return false;
}

// A wait on the GUI thread polls plainly this long first: an answer on its way is taken without
// the cost of the event loop, and no window notices a wait this short.
constexpr int kPlainWaitMs = 10;

thread_local int t_loopWaits = 0;

int RunLoop(ReadyWaitHook loop, int fd, short events, double deadline) {
    ++t_loopWaits;
    const int r = loop(fd, events, deadline);
    --t_loopWaits;
    return r;
}

// Waits with poll() until the descriptor is ready or the program-clock deadline passes. Where
// an event loop serves the calling thread (the GUI thread), a wait longer than kPlainWaitMs runs
// that loop for the rest (see SetReadyWaitHook), so that windows repaint while the card takes its
// time; it still ends as soon as the descriptor is ready.
Wait WaitFor(int fd, short events, double deadline) {
    ReadyWaitHook loop = CurrentReadyWaitHook();
    bool plain = true;  // the first poll
    for (;;) {
        const double remaining = deadline - Timer();
        int ms = remaining > 0 ? ClockToRealMs(remaining) : 0;
        if (loop) ms = plain ? std::min(ms, kPlainWaitMs) : 0;
        plain = false;
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, ms);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wait::Error;
        }
        if (n > 0) {
            if (p.revents & events) return Wait::Ready;
            if (p.revents & POLLHUP) return Wait::Hangup;
            return Wait::Error;
        }
        if (Timer() >= deadline) return Wait::Timeout;
        if (loop && RunLoop(loop, fd, events, deadline) < 0) loop = nullptr;  // not its thread
    }
}

}  // namespace

int Open(const std::string& path, int& err) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        err = ENOTTY;
        ::close(fd);
        return -1;
    }
    // One user of a line at a time: the lock keeps out every program that locks its lines (a
    // second instance of this one, modem managers, terminal programs), TIOCEXCL every later open.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return -1;
    }
    ioctl(fd, TIOCEXCL);
    err = 0;
    return fd;
}

void Close(int fd) {
    if (fd < 0) return;
    // The exclusive mode belongs to the terminal, not to the descriptor: it would outlast the
    // close while another process (a pseudo-terminal's master side) keeps the terminal.
    ioctl(fd, TIOCNXCL);
    ::close(fd);
}

namespace {

// The node each path led to at its last look: a reference to it and the number it got.
struct Knoten {
    int fd = -1;
    unsigned long nummer = 0;
};
std::mutex g_knotenMutex;
std::map<std::string, Knoten> g_knoten;
unsigned long g_knotenZaehler = 0;

// Whether the node held by `fd` is the one `st` describes and still in its file system (a node that
// was removed keeps no link).
bool DerselbeKnoten(int fd, const struct stat& st) {
    struct stat gehalten {};
    return fd >= 0 && fstat(fd, &gehalten) == 0 && gehalten.st_nlink > 0 && gehalten.st_dev == st.st_dev &&
           gehalten.st_ino == st.st_ino && gehalten.st_rdev == st.st_rdev;
}

}  // namespace

std::string Identity(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return {};
    std::lock_guard lock(g_knotenMutex);
    Knoten& k = g_knoten[path];
    if (!DerselbeKnoten(k.fd, st)) {
        if (k.fd >= 0) ::close(k.fd);
        k.fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        // The path may have changed between the two looks: its node now is the one named.
        struct stat jetzt {};
        if (k.fd >= 0 && fstat(k.fd, &jetzt) == 0) st = jetzt;
        // A node that cannot be held is told by its device number alone.
        k.nummer = k.fd >= 0 ? ++g_knotenZaehler : 0;
    }
    return std::to_string(static_cast<unsigned long long>(st.st_rdev)) + "#" + std::to_string(k.nummer);
}

bool IsSupportedBaud(long baud) {
    speed_t s;
    return SpeedOf(baud, s);
}

bool Configure(int fd, long baud, int parity, int dataBits, int stopBits) {
    speed_t speed;
    if (!SpeedOf(baud, speed)) return false;
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (dataBits) {
        case 5:
            t.c_cflag |= CS5;
            break;
        case 6:
            t.c_cflag |= CS6;
            break;
        case 7:
            t.c_cflag |= CS7;
            break;
        default:
            t.c_cflag |= CS8;
            break;
    }
    switch (parity) {
        case 1:
            t.c_cflag |= PARENB | PARODD;
            break;
        case 2:
            t.c_cflag |= PARENB;
            break;
        case 3:
            t.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 4:
            t.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

bool InsideLoopWait() {
    return t_loopWaits > 0;
}

bool LoopServesThisThread() {
    ReadyWaitHook loop = CurrentReadyWaitHook();
    return loop && loop(-2, 0, 0.0) >= 0;
}

void LoopPass() {
    if (ReadyWaitHook loop = CurrentReadyWaitHook()) RunLoop(loop, -1, 0, Timer());
}

Wait WaitReadable(int fd, double deadline) {
    return WaitFor(fd, POLLIN, deadline);
}
Wait WaitWritable(int fd, double deadline) {
    return WaitFor(fd, POLLOUT, deadline);
}

int InQueue(int fd) {
    int n = 0;
    if (ioctl(fd, TIOCINQ, &n) != 0) return -1;
    return n;
}

int OutQueue(int fd) {
    int n = 0;
    if (ioctl(fd, TIOCOUTQ, &n) != 0) return -1;
    return n;
}

int ReadByte(int fd, unsigned char& byte) {
    for (;;) {
        ssize_t n = ::read(fd, &byte, 1);
        if (n == 1) return 1;
        if (n == 0) return 0;  // raw mode without a minimum: nothing there
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

namespace {

// Waits until the line is readable or the deadline has come: 1 readable, 0 time-out, -1 error.
int AwaitReadable(int fd, double deadline) {
    switch (WaitReadable(fd, deadline)) {
        case Wait::Ready:
            return 1;
        case Wait::Timeout:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

int ReadByteBefore(int fd, unsigned char& byte, double deadline) {
    bool readable = false;
    for (;;) {
        int r = ReadByte(fd, byte);
        if (r != 0) return r;
        if (readable) return -1;
        const int w = AwaitReadable(fd, deadline);
        if (w <= 0) return w;
        readable = true;
    }
}

bool Gone(int fd) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
}

bool ReadAhead::Servable(int fd) {
    // Bytes that a count reported (it took them, or it looked at the line over them) are served
    // to the read that follows it. What a read left over is looked at again.
    const bool counted = counted_;
    counted_ = false;
    if (Held() == 0 || begin_ == 0 || counted) return true;
    if (!Gone(fd)) return true;
    Clear();
    return false;
}

int ReadAhead::Waiting(int fd) {
    // A count may be asked again and again over bytes it took: it looks at the line each time.
    if (Held() > 0 && Gone(fd)) {
        Clear();
        return -1;
    }
    if (Held() == 0) {
        const int r = Fill(fd);
        if (r < 0) {
            Clear();
            return -1;
        }
        if (dry_) return Held();  // the read took all there was (served as taken by this count)
    }
    const int n = InQueue(fd);
    if (n < 0) {
        Clear();
        return -1;
    }
    counted_ = true;
    return Held() + n;
}

bool ReadAhead::Flush(int fd) {
    Clear();
    return tcflush(fd, TCIFLUSH) == 0;
}

int ReadAhead::Fill(int fd) {
    begin_ = end_ = 0;
    dry_ = true;
    for (;;) {
        const ssize_t n = ::read(fd, data_.data(), data_.size());
        if (n > 0) {
            end_ = static_cast<int>(n);
            dry_ = static_cast<size_t>(n) < data_.size();
            return 1;
        }
        if (n == 0) return 0;  // raw mode without a minimum: nothing there
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        dry_ = false;
        return -1;
    }
}

int ReadAhead::ReadBefore(int fd, unsigned char& byte, double deadline) {
    bool look = !dry_;  // a read() first: the queue may hold more than the last one took
    bool readable = false;
    for (;;) {
        if (begin_ < end_) {
            byte = data_[static_cast<size_t>(begin_++)];
            return 1;
        }
        if (look) {
            const int r = Fill(fd);
            if (r < 0) return -1;
            if (r > 0) continue;
            if (readable) return -1;  // readable but nothing there: hung up
        }
        look = true;
        const int w = AwaitReadable(fd, deadline);
        if (w <= 0) return w;
        readable = true;
    }
}

}  // namespace serial_tty
