// The simulated card served on a pseudo-terminal from its own thread: it answers byte by byte
// through the protocol engine (card.h), optionally paced at 9600 baud 8N1 on the program clock,
// with named and aimed faults (faults.h), a trace log and a memory dump. Tests start it in-process;
// terv-devsim wraps it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devsim/card.h"
#include "devsim/faults.h"

namespace devsim {

struct ServeOptions {
    CardConfig card;
    // With the plausible memory of its family, card type and ident (plausible.h): a believable card
    // that the program reads without a limit message, as terv-devsim plays it. Computing it leaves
    // the program's data set in its program-start state, which in-process tests set up after the
    // start. Without it an empty memory: every value "0".
    bool plausible = false;
    std::string memoryText;  // initial memory, over the plausible one (format of Card::LoadMemory)
    std::string tracePath;   // trace log file; empty: none (the trace is kept in memory all the same)
    std::string linkPath;    // when set, a symbolic link to the pseudo-terminal served under this path
    // 9600 baud 8N1 in both directions: a byte takes about 1.04 ms of program time on the line,
    // from the card as from the tool (a byte the tool writes reaches the card one byte time later).
    // The boot loader runs at the speed the tool set on the line.
    bool pace = false;
    std::vector<Fault> faults;
    // Above 1: when a fault withholds an answer, the clock runs this many times faster until the
    // tool next moves a byte on its line or the card sends one (HurryClock), so that the tool's
    // time-outs for what will not come pass quickly. The clock is the process's: for a card served
    // inside the test's own process.
    double hurry = 0;
};

// One byte's time on the paced line in program time, from the start of its start bit to the end
// of its stop bit, and the trace line that logged it ("rx" or "tx").
struct WireByte {
    double start = 0;
    double end = 0;
    bool fromTool = false;
    std::size_t traceLine = 0;
};

class DevSim {
  public:
    // Opens the pseudo-terminal and starts serving. Null with a reason in `error` on failure.
    static std::unique_ptr<DevSim> Start(const ServeOptions& options, std::string& error);
    ~DevSim();  // stops and joins
    DevSim(const DevSim&) = delete;
    DevSim& operator=(const DevSim&) = delete;

    // The device path the tool opens (the link path when one was asked for).
    const std::string& Path() const { return path_; }
    // The TERV_USB_BRIDGES entry that makes this card a pseudo bridge.
    std::string BridgeEntry(const std::string& serial, const std::string& description) const;

    void Stop();
    // Closes the port at once, as when the device is unplugged: the path disappears.
    void Vanish();
    bool Vanished() const { return vanished_.load(); }

    // The card is switched off and on: it enters its boot loader and announces itself.
    void Restart();
    // Bytes on the card's line that nobody asked for (noise, a byte left over from another
    // exchange): sent now, at the line's pace, and logged as the card's.
    void Stray(const std::string& bytes);

    // Faults in force (replacing the ones of the options).
    void SetFaults(std::vector<Fault> faults);
    // The hurry of a withheld answer (ServeOptions::hurry) from now on.
    void SetHurry(double factor) { hurry_.store(factor); }

    // The card, under its lock.
    template <typename F>
    auto WithCard(F f) {
        std::lock_guard lock(mutex_);
        return f(card_);
    }
    std::string Value(int group, int position);
    void SetValue(int group, int position, const std::string& cp1252);
    std::vector<std::string> Trace();
    // The card's exchange log (card.h), copied under the lock.
    std::vector<Exchange> Log();
    // The card's exchange list as texts (StepText), copied under the lock.
    std::vector<std::string> Steps();
    // The writes of the log alone, in order.
    std::vector<Exchange> Writes();
    // True when a trace line holds `text`.
    bool TraceHas(const std::string& text);
    // Every byte of both directions on the paced line, in the order the card met them (empty
    // without pacing).
    std::vector<WireByte> Wire();

  private:
    explicit DevSim(const ServeOptions& options);
    void Run();
    // Sends an answer whose first byte may start on the line at program time `from` (paced: the
    // modelled arrival of the request byte it answers; a late-answer fault adds its delay).
    void SendAnswer(const Answer& answer, double from);
    bool WriteByte(std::uint8_t b, double from, std::size_t traceLine);
    bool Sleep(double seconds);  // false when stopped meanwhile
    // Both with mutex_ held; the stamp is the program time now, or `at` (a paced byte's modelled
    // arrival, so that spans taken from the trace hold the line time of the bytes in them).
    void Log(const std::string& line);
    void Log(const std::string& line, double at);
    void CloseDevice();  // caller holds mutex_

    std::mutex mutex_;
    Card card_;
    ServeOptions options_;
    std::atomic<double> hurry_;
    std::vector<Fault> faults_;
    std::vector<std::string> trace_;
    std::vector<WireByte> wire_;
    FILE* traceFile_ = nullptr;
    std::string path_;
    std::string ptyPath_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the card never sees a hang-up between the tool's opens
    int wake_[2] = {-1, -1};
    long sent_ = 0;
    double lineFreeAt_ = 0;              // program time when the paced line has sent its last byte
    double inFreeAt_ = 0;                // program time when the last byte from the tool arrives
    std::atomic<long> pacedBaud_{9600};  // 9600, or in the boot loader the line's speed
    std::vector<Answer> pending_;        // what the card sends of itself (the restart), under mutex_
    std::atomic<bool> stop_{false};
    std::atomic<bool> vanished_{false};
    std::thread thread_;
};

}  // namespace devsim
