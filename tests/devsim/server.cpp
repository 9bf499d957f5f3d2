#include "devsim/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "devsim/plausible.h"
#include "devsim/special.h"
#include "platform/util/clock.h"

namespace devsim {
namespace {

// The speed the tool set on the pseudo-terminal (the master reports the terminal's settings).
long LineBaud(int fd) {
    termios t{};
    if (fd < 0 || tcgetattr(fd, &t) != 0) return 9600;
    switch (cfgetospeed(&t)) {
        case B1200:
            return 1200;
        case B2400:
            return 2400;
        case B4800:
            return 4800;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        default:
            return 9600;
    }
}

}  // namespace

DevSim::DevSim(const ServeOptions& options)
    : card_(options.card), options_(options), hurry_(options.hurry), faults_(options.faults) {}

std::unique_ptr<DevSim> DevSim::Start(const ServeOptions& options, std::string& error) {
    std::unique_ptr<DevSim> sim(new DevSim(options));
    if (options.plausible) FillPlausible(sim->card_);
    if (!options.memoryText.empty() && !sim->card_.LoadMemory(options.memoryText, error)) return nullptr;
    if (!options.tracePath.empty()) {
        sim->traceFile_ = std::fopen(options.tracePath.c_str(), "w");
        if (!sim->traceFile_) {
            error = "cannot write the trace log " + options.tracePath + ": " + std::strerror(errno);
            return nullptr;
        }
    }
    sim->master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (sim->master_ < 0 || grantpt(sim->master_) != 0 || unlockpt(sim->master_) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return nullptr;
    }
    char name[128];
    if (ptsname_r(sim->master_, name, sizeof name) != 0) {
        error = "cannot name the pseudo-terminal";
        return nullptr;
    }
    sim->ptyPath_ = name;
    sim->slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (sim->slave_ < 0 || tcgetattr(sim->slave_, &t) != 0) {
        error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        return nullptr;
    }
    cfmakeraw(&t);
    tcsetattr(sim->slave_, TCSANOW, &t);
    fcntl(sim->master_, F_SETFL, fcntl(sim->master_, F_GETFL) | O_NONBLOCK);
    if (pipe2(sim->wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "cannot create the wake pipe";
        return nullptr;
    }
    sim->path_ = sim->ptyPath_;
    if (!options.linkPath.empty()) {
        if (symlink(sim->ptyPath_.c_str(), options.linkPath.c_str()) != 0) {
            error = "cannot create the link " + options.linkPath + ": " + std::strerror(errno);
            return nullptr;
        }
        sim->path_ = options.linkPath;
    }
    sim->card_.SetNote([s = sim.get()](const std::string& line) { s->Log(line); });
    sim->thread_ = std::thread(&DevSim::Run, sim.get());
    return sim;
}

DevSim::~DevSim() {
    Stop();
    std::lock_guard lock(mutex_);
    CloseDevice();
    for (int& fd : wake_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    if (traceFile_) std::fclose(traceFile_);
}

std::string DevSim::BridgeEntry(const std::string& serial, const std::string& description) const {
    return path_ + "|" + serial + "|" + description + "|10C4|81C3";
}

void DevSim::Stop() {
    stop_ = true;
    if (wake_[1] >= 0) (void)!::write(wake_[1], "s", 1);
    if (thread_.joinable()) thread_.join();
}

void DevSim::CloseDevice() {
    // Mark the card gone before the descriptors close: a client that sees the hang-up must also
    // see Vanished().
    bool wasGone = vanished_.exchange(true);
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
    if (!options_.linkPath.empty() && !wasGone) unlink(options_.linkPath.c_str());
}

void DevSim::Vanish() {
    std::lock_guard lock(mutex_);
    if (vanished_) return;
    // The serving thread may be inside poll() on the descriptor; closing it there is harmless for
    // poll on Linux, and the thread checks vanished_ before every use.
    Log(std::string("fault ") + FaultName(FaultKind::Vanish));
    CloseDevice();
    if (wake_[1] >= 0) (void)!::write(wake_[1], "v", 1);
}

void DevSim::Restart() {
    std::lock_guard lock(mutex_);
    if (vanished_) return;
    card_.SetLineBaud(LineBaud(master_));
    EnterLoader(card_, pending_);
    pacedBaud_ = card_.LineBaud();
    if (wake_[1] >= 0) (void)!::write(wake_[1], "r", 1);
}

void DevSim::Stray(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    if (vanished_) return;
    pending_.push_back({bytes});
    if (wake_[1] >= 0) (void)!::write(wake_[1], "n", 1);
}

void DevSim::SetFaults(std::vector<Fault> faults) {
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
    for (auto& f : faults_) {
        f.triggered = false;
        f.seen = 0;
        f.lastSeen = -1;
        f.firedAtReset = -1;
    }
    sent_ = 0;
}

std::string DevSim::Value(int group, int position) {
    std::lock_guard lock(mutex_);
    return card_.Value(group, position);
}

void DevSim::SetValue(int group, int position, const std::string& cp1252) {
    std::lock_guard lock(mutex_);
    card_.SetValue(group, position, cp1252);
}

std::vector<std::string> DevSim::Trace() {
    std::lock_guard lock(mutex_);
    return trace_;
}

std::vector<std::string> DevSim::Steps() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& s : card_.Steps()) texts.push_back(StepText(s));
    return texts;
}

std::vector<Exchange> DevSim::Log() {
    std::lock_guard lock(mutex_);
    return card_.Log();
}

std::vector<Exchange> DevSim::Writes() {
    std::lock_guard lock(mutex_);
    std::vector<Exchange> writes;
    for (const auto& e : card_.Log())
        if (e.kind == Exchange::Kind::Write) writes.push_back(e);
    return writes;
}

std::vector<WireByte> DevSim::Wire() {
    std::lock_guard lock(mutex_);
    return wire_;
}

bool DevSim::TraceHas(const std::string& text) {
    std::lock_guard lock(mutex_);
    for (const auto& line : trace_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void DevSim::Log(const std::string& line) {
    Log(line, Timer());
}

void DevSim::Log(const std::string& line, double at) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%10.4f ", at);
    trace_.push_back(stamp + line);
    if (traceFile_) {
        std::fprintf(traceFile_, "%s%s\n", stamp, line.c_str());
        std::fflush(traceFile_);
    }
}

bool DevSim::Sleep(double seconds) {
    double deadline = Timer() + seconds;
    while (!stop_) {
        double remaining = deadline - Timer();
        if (remaining <= 0) return true;
        // Nanosecond resolution: a paced byte lasts about 1 ms, and a wait rounded up to whole
        // milliseconds would stretch every byte of the line to 2 ms.
        auto real = ClockToReal(remaining).count();
        timespec ts{static_cast<time_t>(real / 1000000000), static_cast<long>(real % 1000000000)};
        pollfd p{wake_[0], POLLIN, 0};
        if (ppoll(&p, 1, &ts, nullptr) > 0) {
            char drain[16];
            (void)!::read(wake_[0], drain, sizeof drain);
        }
    }
    return false;
}

bool DevSim::WriteByte(std::uint8_t b, double from, std::size_t traceLine) {
    if (hurry_.load() > 1) EndHurry();  // an answer is on its way
    {
        std::lock_guard lock(mutex_);
        if (vanished_) return false;
        for (const auto& f : faults_) {
            if (f.kind == FaultKind::Vanish && f.target.Any() && !f.onward && sent_ >= f.value) {
                Log(std::string("fault ") + FaultName(FaultKind::Vanish) + " after " + std::to_string(sent_) +
                    " bytes");
                CloseDevice();
                return false;
            }
        }
    }
    if (options_.pace) {
        // The line is busy for one byte time per byte (start bit, 8 data bits, stop bit), from the
        // modelled time the byte may start, never from the moment this thread got round to it:
        // its wake-ups are the simulation's, not the card's. Waiting for an absolute time keeps
        // the rate right even when a single wait overshoots.
        const double start = std::max(lineFreeAt_, from);
        lineFreeAt_ = start + 10.0 / static_cast<double>(pacedBaud_.load());
        {
            std::lock_guard lock(mutex_);
            wire_.push_back({start, lineFreeAt_, false, traceLine});
        }
        if (!Sleep(lineFreeAt_ - Timer())) return false;
    }
    std::lock_guard lock(mutex_);
    while (!vanished_ && !stop_) {
        ssize_t n = ::write(master_, &b, 1);
        if (n == 1) {
            ++sent_;
            return true;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, 20);
    }
    return false;
}

void DevSim::SendAnswer(const Answer& answer, double from) {
    Spoilt spoilt;
    std::size_t traceLine = 0;
    {
        std::lock_guard lock(mutex_);
        spoilt = ApplyFaults(faults_, answer);
        for (const auto& note : spoilt.notes) Log(note);
        if (spoilt.vanish) {
            Log(std::string("fault ") + FaultName(FaultKind::Vanish));
            CloseDevice();
            return;
        }
        traceLine = trace_.size();
        if (!spoilt.bytes.empty()) Log("tx " + HexBytes(spoilt.bytes));
    }
    if (const double hurry = hurry_.load(); hurry > 1 && spoilt.bytes.empty() && !answer.bytes.empty())
        HurryClock(hurry);
    if (spoilt.delay > 0) {
        if (options_.pace)
            from += spoilt.delay;
        else if (!Sleep(spoilt.delay))
            return;
    }
    for (unsigned char c : spoilt.bytes)
        if (!WriteByte(c, from, traceLine)) return;
}

void DevSim::Run() {
    // A paced byte lasts about 1 ms at 9600 baud: the kernel's default slack of 50 us on every
    // timed wait would stretch each answer of the model by that much.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::vector<Answer> answers;
    while (!stop_) {
        int master;
        double next = Card::kNever;
        answers.clear();
        {
            std::lock_guard lock(mutex_);
            master = vanished_ ? -1 : master_;
            if (master >= 0) next = card_.Tick(Timer(), answers);
        }
        // What the card sends of itself when its time has come; never before the byte that made it
        // due has arrived (an acknowledgement can schedule the next unasked lines at once).
        for (const auto& a : answers) SendAnswer(a, std::max(Timer(), inFreeAt_));
        int wait = 200;
        if (next < Card::kNever) wait = std::clamp(ClockToRealMs(next - Timer()), 0, wait);
        pollfd p[2] = {{wake_[0], POLLIN, 0}, {master, POLLIN, 0}};
        int n = poll(p, master >= 0 ? 2 : 1, wait);
        if (n <= 0) continue;
        if (p[0].revents & POLLIN) {
            char drain[16];
            (void)!::read(wake_[0], drain, sizeof drain);
            std::vector<Answer> own;
            {
                std::lock_guard lock(mutex_);
                own.swap(pending_);
            }
            for (const auto& a : own) SendAnswer(a, Timer());
            continue;
        }
        if (master < 0 || !(p[1].revents & POLLIN)) {
            if (master >= 0 && (p[1].revents & (POLLHUP | POLLERR))) Sleep(0.01);
            continue;
        }
        unsigned char buffer[256];
        ssize_t got;
        {
            std::lock_guard lock(mutex_);
            if (vanished_) continue;
            got = ::read(master_, buffer, sizeof buffer);
        }
        const double readAt = Timer();
        for (ssize_t i = 0; i < got && !stop_; ++i) {
            double arrival = readAt;
            const double byteTime = 10.0 / static_cast<double>(pacedBaud_.load());
            if (options_.pace) {
                // The tool's bytes travel the line one after another: each arrives one byte time
                // after it was written, and not before the one ahead of it has arrived. The card
                // may take it at once; its answer starts on the line at that arrival.
                inFreeAt_ = std::max(inFreeAt_, readAt) + byteTime;
                arrival = inFreeAt_;
            }
            answers.clear();
            {
                std::lock_guard lock(mutex_);
                if (options_.pace) wire_.push_back({arrival - byteTime, arrival, true, trace_.size()});
                Log("rx " + HexBytes(std::string(1, static_cast<char>(buffer[i]))), arrival);
                card_.SetLineBaud(LineBaud(master_));
                card_.OnByte(buffer[i], answers);
                // The protocol runs at 9600 baud; the boot loader at the speed the tool set.
                pacedBaud_ = card_.Special().loader ? card_.LineBaud() : 9600;
            }
            for (const auto& a : answers) SendAnswer(a, arrival);
        }
    }
}

}  // namespace devsim
