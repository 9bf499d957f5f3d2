// The simulated card's protocol engine: it takes the bytes the tool sends, one at a time, and
// says what the card sends back, as a card of family QMR or VL6 does: echoes of command and
// framing bytes, identification, status and control bytes, the transfer bracket, device
// commands, group reads and writes over a parameter memory, the code list and the cyclic mode.
// No I/O here: the server (server.h) moves the bytes and applies pacing and faults.
//
// Extending it: commands are rows of a table (RegisterCommand adds or replaces one), each
// exchange mode has its own byte handler, and the requests inside the cyclic mode are a table
// of their own (RegisterCyclicRequest).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devsim {

enum class Family { Qmr, Vl6 };

struct CardConfig {
    Family family = Family::Vl6;
    int cardType = 0;      // 0 amplifier, 1 basic controller, 2 enhanced controller
    std::string ident;     // 16 characters; empty takes the family's default for the card type
    std::string firmware;  // software version text; empty takes the newest version supported
    std::string typeText;  // card-type text; empty takes "PX83<card type>" or "VL630/633/636"
    // The two status bytes A1h answers, fixed; none: a card at rest that follows the control bytes
    // the tool writes (RestingStatus).
    std::optional<std::array<std::uint8_t, 2>> status;
    std::vector<int> codes;  // status codes of the code list (the end code FBh is added)
    bool lenient = false;    // also accept writes, device commands and the cyclic mode outside A2h/A3h
    // (write or read group, position) of the values the card keeps once per parameter set; empty
    // takes the default list (card_param_sets.cpp). The last value written to 83h/20h chooses the set.
    std::vector<std::pair<int, int>> setPositions;
};

// Where in the protocol an answer falls, for faults aimed at one exchange or value (faults.h).
struct Where {
    int code = 0;      // the command or group code that opened the exchange
    long nth = 0;      // the card's running number of that exchange
    int position = 0;  // the position addressed (group exchanges, cyclic requests); 0 none
    int value = 0;     // the k-th value of the exchange (1 first); 0 none yet
    int first = 0;     // the first position of the exchange; 0 none yet
    int resets = 0;    // the card's resets (A8h) so far
};

// The byte an echo answers, for faults aimed at one kind of byte (faults.h).
enum class EchoOf {
    Other,     // a command or group code, F2h
    F1,        // F1h before a position or a data byte
    F1Text,    // F1h before a value text
    Position,  // a position byte
    Data,      // a data byte of a raw write (the control bytes of AAh)
    Text,      // a value text being written, with its NUL
};

// One piece of what the card sends back.
struct Answer {
    std::string bytes;
    bool echo = false;  // the echo of a command, framing or text byte (the faults on echoes apply)
    bool text = false;  // the echo of a value text being written
    Where where = {};   // set by OnByte
    EchoOf of = EchoOf::Other;
};

// One exchange in the card's log, in the order the card completed them. Writes carry the command
// group as sent, the position, the value text (Windows-1252 bytes as received) and the parameter
// set the value went to; commands carry their byte (A4h keep, A2h/A3h the bracket, ...).
struct Exchange {
    enum class Kind { Write, Command };
    Kind kind = Kind::Write;
    int group = 0;
    int position = 0;
    std::string value;
    int set = 0;
    std::uint8_t code = 0;  // commands only
};

// One entry of the card's exchange list, in the order the exchanges were opened: a group read or
// write with the positions it addressed, or a command with the data bytes written after it (the
// control bytes of AAh). Text form (StepText): "read B2 20-23", "write C5 20-2E", "cmd A4",
// "cmd AA 00 40"; a group exchange that addressed no position shows "read B2 -".
struct ExchangeStep {
    enum class Kind { Read, Write, Command };
    Kind kind = Kind::Command;
    int code = 0;
    int first = 0;  // first position addressed (0 none)
    int last = 0;   // last position addressed
    std::vector<std::uint8_t> bytes;
};
std::string StepText(const ExchangeStep& step);

// Protocol bytes.
namespace code {
constexpr std::uint8_t kIdentify = 0xA0, kStatus = 0xA1, kOpen = 0xA2, kClose = 0xA3, kKeep = 0xA4,
                       kDiscard = 0xA5, kFactoryLoad = 0xA6, kReset = 0xA8, kFactoryStore = 0xA9,
                       kControl = 0xAA, kBusFactoryStore = 0xAB, kCyclic = 0xE0, kCodeList = 0xE1,
                       kSend = 0xF0, kData = 0xF1, kEnd = 0xF2, kCycleEnd = 0x2A, kIdentAnswer = 0x11,
                       kListEnd = 0xFB, kEtx = 0x03;
}

// The read group a value is kept under: a read group is itself, a write group its paired read
// group (C0h-CFh to D0h-DFh, 80h to 81h, BBh to B2h, ...), a write-only group itself.
int ReadGroupOf(int group);
bool IsReadGroup(int code);
bool IsWriteGroup(int code);

// The status bytes of a card at rest under the control bytes the tool wrote: status byte 1 holds
// 01h (the disable state, in which the card takes configuration changes) and 02h (enable off); the
// tool's Local Control (control byte 1, bit 0) adds 40h (remote by TERV), and its enable (bit 1)
// under Local Control adds 04h (02h and 04h: active) and ends the disable state. Status byte 2 is 0.
std::array<std::uint8_t, 2> RestingStatus(std::uint8_t control1, std::uint8_t control2);

// Default ident code and card-type text of a family and card type.
std::string DefaultIdent(Family family, int cardType);
std::string DefaultTypeText(Family family, int cardType);
std::string DefaultFirmware(Family family);

struct SpecialMemory;  // devsim/special.h
struct Recorder;       // devsim/recording.h

class Card {
  public:
    using Note = std::function<void(const std::string&)>;
    using CommandHandler = std::function<void(Card&, std::uint8_t code, std::vector<Answer>& out)>;
    using CyclicHandler = std::function<void(Card&, std::uint8_t code, std::vector<Answer>& out)>;

    explicit Card(const CardConfig& config);
    const CardConfig& Config() const { return config_; }

    // Feeds one byte from the tool; appends the card's answers to `out`.
    void OnByte(std::uint8_t b, std::vector<Answer>& out);

    // Notes for the trace log (exchanges begun, values read and written, ignored bytes).
    void SetNote(Note note) { note_ = std::move(note); }

    // Parameter memory, texts as Windows-1252 bytes, keyed by read group (write groups map).
    std::string Value(int group, int position) const;
    void SetValue(int group, int position, const std::string& cp1252);
    // The two parameter-set memories: Value and SetValue reach the set that the last value written
    // to 83h/20h chooses (1 the second set, anything else the first); these reach either set.
    // Second-set values live in Memory() under their read group + 100h.
    int ActiveSet() const;
    std::string ValueInSet(int set, int group, int position) const;
    void SetValueInSet(int set, int group, int position, const std::string& cp1252);
    bool IsSetPosition(int group, int position) const;
    const std::map<std::pair<int, int>, std::string>& Memory() const { return memory_; }
    // Memory file: lines "GG PP text" (hex group and position, UTF-8 text); '#' starts a comment.
    // Returns false with the line number and reason in `error`.
    bool LoadMemory(const std::string& text, std::string& error);
    std::string DumpMemory() const;

    // The status bytes A1h answers and the status codes E1h reports (the end code FBh is added).
    // Setting them drops what is left of a script below; from then on the status stays as set. An
    // enhanced controller of family two reports its manual operation in bit 80h of status byte 1:
    // set while the manual-operation word (BDh/20h) is not 0, cleared by word 0 (and by a restart).
    void SetStatus(std::uint8_t s1, std::uint8_t s2);
    std::uint8_t Status(int i) const;
    std::uint8_t Control(int i) const { return control_[i & 1]; }
    void SetCodes(std::vector<int> codes);
    // A status that changes while the tool polls: each A1h first takes the next pair of the script as
    // the card's status bytes, each E1h the next code list; once a script is used up, the status
    // stays at its last entry.
    void ScriptStatus(std::vector<std::array<std::uint8_t, 2>> pairs);
    void ScriptCodes(std::vector<std::vector<int>> lists);
    // A descriptor list (read groups 90h-94h): each read of the group answers from the next step,
    // position 20h on from the step's first text; A2h starts again at the first step. Steps
    // beyond the list answer "0".
    void SetList(int group, std::vector<std::vector<std::string>> steps);
    int CommandCount(std::uint8_t code) const;
    // The exchange log since the start (or the last ClearLog).
    const std::vector<Exchange>& Log() const { return log_; }
    void ClearLog() {
        log_.clear();
        steps_.clear();
    }
    // The exchange list since the start (or the last ClearLog): groups, single values, commands
    // and control bytes, brackets (A2h, A3h) and status reads (A1h) included.
    const std::vector<ExchangeStep>& Steps() const { return steps_; }
    bool InBracket() const { return bracket_; }
    bool InCyclic() const { return mode_ == Mode::Cyclic; }

    // Adds or replaces the handler of a command byte; `needsBracket` refuses it outside A2h/A3h.
    void RegisterCommand(std::uint8_t code, const std::string& name, bool needsBracket,
                         CommandHandler handler);
    // Adds or replaces the answer to a request byte inside the cyclic mode.
    void RegisterCyclicRequest(std::uint8_t code, CyclicHandler handler);

    // What the exchange handlers of later features use.
    void Echo(std::uint8_t b, std::vector<Answer>& out, EchoOf of = EchoOf::Other) {
        out.push_back({std::string(1, static_cast<char>(b)), true, false, {}, of});
    }
    // A value text is echoed as a whole once its NUL has come: the card sends back the text it
    // took, NUL included.
    void EchoText(const std::string& text, std::vector<Answer>& out) {
        out.push_back({text + '\0', true, true, {}, EchoOf::Text});
    }
    void Send(const std::string& bytes, std::vector<Answer>& out) { out.push_back({bytes, false}); }
    void BeginRawRead(std::string data);
    void BackToCommands() { mode_ = Mode::Command; }
    // A position addressed in the running exchange: counts the exchange's values (a repeat of the
    // position stays one value).
    void EnterPosition(int position);
    // The next value of the running exchange (raw reads and writes: one per byte).
    void NextValue() { ++where_.value; }
    void NoteLine(const std::string& text) const {
        if (note_) note_(text);
    }

    // A value store of its own for a read group (recorder channels, per-solenoid rows, profiles):
    // Value and SetValue of the group's positions ask it first; a read without a value
    // (nullopt) and a write it does not take (false) use the plain memory.
    using StoreRead = std::function<std::optional<std::string>(const Card&, int position)>;
    using StoreWrite = std::function<bool(Card&, int position, const std::string&)>;
    void RegisterGroupStore(int readGroup, StoreRead read, StoreWrite write);
    // Runs when a group write of `writeGroup` ends with F2h.
    using GroupEnd = std::function<void(Card&)>;
    void RegisterGroupEnd(int writeGroup, GroupEnd end);
    // While set, takes every byte in place of the protocol (the boot loader).
    using ByteHandler = std::function<void(Card&, std::uint8_t, std::vector<Answer>&)>;
    void SetByteHandler(ByteHandler handler) { byteHandler_ = std::move(handler); }
    // The line speed the tool has set, told by the server before each byte.
    void SetLineBaud(long baud) { lineBaud_ = baud; }
    long LineBaud() const { return lineBaud_; }
    // The kept, working and factory memories, the profiles, the recorder channels, the
    // per-solenoid rows, the actuation state and the boot loader (devsim/special.cpp).
    SpecialMemory& Special() { return *special_; }
    const SpecialMemory& Special() const { return *special_; }
    // Working memory of the plain store, for the special memories.
    std::map<std::pair<int, int>, std::string>& RawMemory() { return memory_; }
    // The recorder: its recording, its stream and its faults (devsim/recording.cpp).
    devsim::Recorder& Recording() { return *recorder_; }
    const devsim::Recorder& Recording() const { return *recorder_; }

    // What the card sends of itself at a time of its own (the recorder's unasked lines): the server
    // calls Tick with the program time; the ticker appends what is due and returns the program
    // time at which it wants to be called again (kNever: only after the next byte).
    static constexpr double kNever = 1e300;
    using Ticker = std::function<double(Card&, double now, std::vector<Answer>& out)>;
    void SetTicker(Ticker ticker) { ticker_ = std::move(ticker); }
    double Tick(double now, std::vector<Answer>& out) { return ticker_ ? ticker_(*this, now, out) : kNever; }

  private:
    enum class Mode { Command, RawRead, RawWrite, GroupRead, GroupWrite, NumberList, Cyclic };
    enum class Step { F1, Position, F0, F1Again, Text, DataByte };
    struct Command {
        std::string name;
        bool needsBracket = false;
        CommandHandler handler;
    };

    void OnCommand(std::uint8_t b, std::vector<Answer>& out);
    void OnRawRead(std::uint8_t b, std::vector<Answer>& out);
    void OnRawWrite(std::uint8_t b, std::vector<Answer>& out);
    void OnGroupRead(std::uint8_t b, std::vector<Answer>& out);
    void OnGroupWrite(std::uint8_t b, std::vector<Answer>& out);
    void OnNumberList(std::uint8_t b, std::vector<Answer>& out);
    void OnCyclic(std::uint8_t b, std::vector<Answer>& out);
    // A known command byte where a framing byte was due: the exchange is given up.
    bool Abandon(std::uint8_t b, std::vector<Answer>& out);
    void InstallCommands();
    void InstallSpecial();     // devsim/special.cpp
    void InstallRecorder();    // devsim/recording.cpp
    void InstallLiveValues();  // devsim/live_values.cpp
    void InstallParamSets();
    // The memory key of a value in a set: (read group, position), + 100h on the group for the
    // second set of a position kept per set.
    std::pair<int, int> KeyInSet(int set, int group, int position) const;

    using ModeHandler = void (Card::*)(std::uint8_t, std::vector<Answer>&);
    static const std::map<Mode, ModeHandler> kModeHandlers;

    CardConfig config_;
    Note note_;
    std::map<std::pair<int, int>, std::string> memory_;
    std::map<std::uint8_t, Command> commands_;
    std::map<std::uint8_t, CyclicHandler> cyclic_;
    std::map<std::uint8_t, int> counts_;
    std::vector<Exchange> log_;
    std::vector<ExchangeStep> steps_;
    std::uint8_t status_[2] = {0, 0};
    bool atRest_ = true;   // the status follows the control bytes (no status set or scripted)
    bool manual_ = false;  // in manual operation by the manual-operation word (see Status)
    std::uint8_t control_[2] = {0, 0};
    std::vector<int> codes_;
    std::deque<std::array<std::uint8_t, 2>> statusScript_;
    std::deque<std::vector<int>> codeScript_;
    std::map<int, std::vector<std::vector<std::string>>> lists_;
    std::map<int, int> listStep_;

    Mode mode_ = Mode::Command;
    Step step_ = Step::F1;
    Where where_;  // of the running exchange
    long exchanges_ = 0;
    bool bracket_ = false;
    int group_ = 0;
    int position_ = 0;
    std::string raw_;
    size_t rawIndex_ = 0;
    std::string text_;

    std::map<int, std::pair<StoreRead, StoreWrite>> stores_;
    std::map<int, GroupEnd> groupEnds_;
    ByteHandler byteHandler_;
    long lineBaud_ = 9600;
    std::shared_ptr<SpecialMemory> special_;
    std::shared_ptr<devsim::Recorder> recorder_;
    Ticker ticker_;
};

}  // namespace devsim
