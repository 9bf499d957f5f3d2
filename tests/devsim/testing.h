// Small helpers for tests that talk to the simulated card: an environment variable set for a
// scope, a private temporary directory, and a raw client of the card's pseudo-terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devsim/card.h"

namespace devsim {

// Sets (or with nullopt removes) an environment variable; the old value returns at scope end.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh directory under $TMPDIR (or /tmp), removed with its contents at scope end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Opens the card's device raw, the way the tool would, without the serial library.
class RawClient {
  public:
    explicit RawClient(const std::string& path);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    bool Ok() const { return fd_ >= 0; }
    // The line's descriptor, for a caller that paces its own reads and writes.
    int Fd() const { return fd_; }
    bool Write(const std::string& bytes);
    // Reads until `count` bytes came or `seconds` of program time passed; a hang-up or error ends
    // the read early and sets Failed().
    std::string Read(size_t count, double seconds);
    // Writes the bytes, then reads `count` answer bytes.
    std::string Ask(const std::string& bytes, size_t count, double seconds = 1.0);
    bool Failed() const { return failed_; }

  private:
    int fd_ = -1;
    bool failed_ = false;
};

// Bytes from a list of values, for readable test tables.
std::string Bytes(std::initializer_list<int> values);

// Feeds the bytes to the card's protocol engine and returns everything it sends back.
std::string Feed(Card& card, const std::string& in);

// One text value written at (group, position) inside its transfer bracket, as the program sends it.
std::string WriteValue(int group, int position, const std::string& text);

// The tool's longest pause after a value that the card sent in a group read: from the end of that
// answer to the next byte the card took (the request for the next value, or the group's end), in
// program seconds, with the trace line of the value ("read GG/PP 'text'"). A value with nothing
// after it counts no pause; none read gives 0 and "".
struct ValuePause {
    double seconds = 0;
    std::string after;
};
ValuePause LongestPauseAfterValues(const std::vector<std::string>& trace);
// The longest such pause where the card answers at once: well above what a busy machine takes to
// store a value and repaint a progress panel, well below the half second that a poll for the
// user's input sleeps when it takes the tool for a dialog that only waits.
constexpr double kLongestValuePause = 0.25;

}  // namespace devsim
