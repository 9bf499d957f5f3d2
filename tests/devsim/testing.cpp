/*
 * Gives tests both ends of the simulated card: a client that exchanges raw bytes over its terminal
 * within a deadline in program time, and a direct feed into its protocol engine. Scope objects
 * undo their change to the environment or the file system in their destructors. A failed setup
 * throws nothing and shows as an empty path or a negative descriptor. The trace function works
 * afterwards, on recorded lines.
 */
#include "devsim/testing.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/util/clock.h"

namespace devsim {

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // Copied before the variable changes, since the pointer from getenv may not survive setenv. An
    // unset variable leaves old_ empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/terv-test-XXXXXX";
    // mkdtemp fills in the X's in the string's own buffer; on failure path_ stays empty and the
    // destructor removes nothing.
    if (mkdtemp(templ.data())) path_ = templ;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

RawClient::RawClient(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    tcflush(fd_, TCIOFLUSH);
}

RawClient::~RawClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawClient::Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so done advances by that part; a full queue
        // (EAGAIN) or a signal tries again.
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            failed_ = true;
            return false;
        }
    }
    return true;
}

std::string RawClient::Read(size_t count, double seconds) {
    std::string out;
    double deadline = Timer() + seconds;
    while (out.size() < count) {
        double remaining = deadline - Timer();
        if (remaining <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        int n = poll(&p, 1, ClockToRealMs(remaining));
        // A time-out or a signal goes back to the deadline check, which alone ends the wait.
        if (n <= 0) continue;
        if (!(p.revents & POLLIN)) {
            failed_ = true;
            break;
        }
        char c;
        // One byte at a time, so that whatever follows the count stays queued for the next Read.
        ssize_t k = ::read(fd_, &c, 1);
        if (k == 1) {
            out += c;
        } else if (k == 0 || (errno != EAGAIN && errno != EINTR)) {
            failed_ = true;
            break;
        }
    }
    return out;
}

std::string RawClient::Ask(const std::string& bytes, size_t count, double seconds) {
    if (!Write(bytes)) return {};
    return Read(count, seconds);
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Group 0x8B, position 0x21 and text "0" give A2 8B F1 21 F1 30 00 F2 A3.
std::string WriteValue(int group, int position, const std::string& text) {
    return Bytes({0xA2, group, 0xF1, position, 0xF1}) + text + '\0' + Bytes({0xF2, 0xA3});
}

std::string Feed(Card& card, const std::string& in) {
    std::string out;
    std::vector<Answer> answers;
    for (unsigned char b : in) {
        answers.clear();
        card.OnByte(b, answers);
        for (const auto& a : answers) out += a.bytes;
    }
    return out;
}

ValuePause LongestPauseAfterValues(const std::vector<std::string>& trace) {
    ValuePause longest;
    std::string value;  // the value whose answer is awaited or was sent last
    double sent = -1;   // when its answer's last bytes went out (-1: not yet)
    for (const std::string& line : trace) {
        char* end = nullptr;
        const double at = std::strtod(line.c_str(), &end);
        if (end == line.c_str()) continue;
        std::string rest(end);
        rest.erase(0, rest.find_first_not_of(' '));
        if (rest.rfind("read ", 0) == 0 && rest.size() > 7 && rest[7] == '/') {
            value = rest;
            sent = -1;
        } else if (rest.rfind("tx ", 0) == 0 && !value.empty()) {
            // A further tx moves the start: tx at 1.00 and 1.02, then rx at 1.10, count as 0.08.
            sent = at;
        } else if (rest.rfind("rx ", 0) == 0 && !value.empty() && sent >= 0) {
            if (at - sent > longest.seconds) longest = {at - sent, value};
            value.clear();
        }
    }
    return longest;
}

}  // namespace devsim
