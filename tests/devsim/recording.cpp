/*
 * Plays the recorder of the simulated card: it takes samples by the clock, hands them out in
 * cyclic mode and can spoil its answers on request. No sample is stored; how many exist follows
 * from the elapsed time, and their values are computed from the sample number. A write to group
 * 80h starts, stops or continues the recording, then Q fetches a sample and P acknowledges it.
 * After a P the ticker sends the next sample or the end mark unasked. All handlers share the
 * card's Recorder, whose `next` is the sample to be delivered.
 */
#include "devsim/recording.h"

#include <cmath>
#include <cstdlib>

#include "devsim/special.h"
#include "platform/util/clock.h"

namespace devsim {
namespace {

constexpr int kReadGroup = 0x81;
constexpr int kWriteGroup = 0x80;
constexpr int kDeviceGroup = 0xB1;  // 538 at 2Fh, 539 at 30h, 540 at 31h
constexpr double kDefaultUnit = 4;  // 538, the unit of the sample time in ms, of a card by default
constexpr std::uint8_t kAsk = 'Q';
constexpr std::uint8_t kAck = 'P';
constexpr int kChannels = 6;

// Text after the number is ignored; the fallback serves only where no number can be read, as with
// an empty value.
double Number(const std::string& text, double fallback) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? fallback : v;
}

// The sample time 306 is kept in the card's own unit, 538 milliseconds.
double SampleTime(const Card& card) {
    // With unit 4 and a stored time of 10 this gives 0.04 s. The result is always above 0, since
    // RecorderTaken divides by it.
    const double unit = Number(card.Value(kDeviceGroup, 0x2F), kDefaultUnit);
    const double t = Number(card.Value(kReadGroup, 0x25), 0) * (unit > 0 ? unit : kDefaultUnit) * 0.001;
    return t > 0 ? t : 0.1;
}

// The range is checked before the conversion to int. The start command copies the result into the
// Recorder, so a later change of the memory does not touch a recording under way.
int Capacity(const Card& card) {
    const double k = Number(card.Value(kDeviceGroup, 0x30), 250);
    return k >= 1 && k <= 100000 ? static_cast<int>(k) : 250;
}

int ChannelCount(const Card& card) {
    const double n = Number(card.Value(kDeviceGroup, 0x31), kChannels);
    return n >= 0 && n <= kChannels ? static_cast<int>(n) : kChannels;
}

int Limit(const Recorder& r) {
    return r.capacity + (r.faults.beyondCapacity > 0 ? r.faults.beyondCapacity : 0);
}

// Spends one occasion of a fault.
bool Take(int& count) {
    // A positive count is used up one by one, 0 means off, and a negative count stays in force for
    // good.
    if (count == 0) return false;
    if (count > 0) --count;
    return true;
}

// The first line of an answer as it goes out, spoilt by the faults in force.
std::string Line(Card& card, const std::string& text) {
    // At most one fault is spent per line. `text` must not be empty, because the bad mark replaces
    // its first character.
    auto& f = card.Recording().faults;
    if (Take(f.overlongLine)) {
        card.NoteLine("fault overlong-line");
        return "+" + std::string(19, '0') + '\0';
    }
    if (Take(f.badMark)) {
        card.NoteLine("fault bad-mark");
        return "x" + text.substr(1) + '\0';
    }
    return text + '\0';
}

int Signal(const Card& card, int channel) {
    const auto& rows = card.Special().work.recorder;
    auto it = rows.find({channel, 0x22});
    return it == rows.end() ? 0 : static_cast<int>(Number(it->second, 0));
}

// The channel lines of sample k; with `first` the first of them may be spoilt.
std::string ChannelLines(Card& card, int k, bool first) {
    const auto& r = card.Recording();
    std::string out;
    const int n = ChannelCount(card);
    for (int c = 0; c < n; ++c) {
        // A negative mask lets every channel through; otherwise bit c stands for channel c, so 5
        // sends channels 0 and 2.
        if (r.mask >= 0 && !(r.mask & (1 << c))) continue;
        const std::string line = RecorderLine(RecorderSignal(Signal(card, c), k));
        out += first ? Line(card, line) : line + '\0';
        first = false;
    }
    return out;
}

std::string Mark(char mark, long value) {
    std::string line = RecorderLine(value);
    line[0] = mark;
    return line;
}

// The end needs both the full number of samples taken and the last of them acknowledged, as only P
// advances `next`.
bool Ended(const Card& card, double now) {
    const auto& r = card.Recording();
    return r.started && r.next >= Limit(r) && RecorderTaken(card, r, now) >= Limit(r);
}

// When the unasked lines of the next sample go out.
void Schedule(Card& card, double now) {
    // Remembers the count of cyclic commands, by which Due recognises a schedule left over from an
    // earlier session.
    auto& r = card.Recording();
    r.session = card.CommandCount(code::kCyclic);
    if (Ended(card, now) || r.next < RecorderTaken(card, r, now))
        r.dueAt = now;
    else if (r.running)
        r.dueAt = r.since + (r.next + 1) * SampleTime(card) - r.before + 1e-9;
    else
        r.dueAt = Card::kNever;
}

// Q cancels the unasked lines and answers with the end mark, "not taken yet" or the sample. `next`
// stays put, so a second Q without a P repeats the same sample.
void Ask(Card& card, std::uint8_t, std::vector<Answer>& out) {
    auto& r = card.Recording();
    const double now = Timer();
    r.dueAt = Card::kNever;
    r.awaiting = false;
    if (Ended(card, now)) {
        card.NoteLine("recorder: end (!)");
        card.Send(Line(card, "!"), out);
        return;
    }
    if (r.next >= RecorderTaken(card, r, now)) {
        card.NoteLine("recorder: sample " + std::to_string(r.next) + " not taken yet ($)");
        card.Send(Line(card, Mark('$', r.next)), out);
        return;
    }
    int index = r.next;
    if (Take(r.faults.indexOutOfRange)) {
        card.NoteLine("fault index-out-of-range");
        // Valid indexes end at capacity - 1; only the index sent is wrong, the channel lines still
        // belong to `next`.
        index = r.capacity;
    }
    card.NoteLine("recorder: sample " + std::to_string(r.next));
    card.Send(Line(card, RecorderLine(index)) + ChannelLines(card, r.next, false), out);
    r.awaiting = true;
}

void Acknowledge(Card& card, std::uint8_t, std::vector<Answer>&) {
    auto& r = card.Recording();
    // A doubled P is ignored, otherwise it would skip a sample the other side never received.
    if (!r.awaiting) {
        card.NoteLine("recorder: P without a sample");
        return;
    }
    r.awaiting = false;
    card.NoteLine("recorder: P acknowledges sample " + std::to_string(r.next));
    ++r.next;
    Schedule(card, Timer());
}

// `next` is kept, so a later cyclic session goes on with the same sample.
void EndFrame(Card& card, std::uint8_t b, std::vector<Answer>& out) {
    auto& r = card.Recording();
    r.dueAt = Card::kNever;
    r.awaiting = false;
    if (Take(r.faults.noEndEcho))
        card.NoteLine("fault no-end-echo");
    else
        card.Echo(b, out);
    card.BackToCommands();
    card.NoteLine("cyclic mode left");
}

// Returns the time at which it has something to do again, or kNever. The due time is cleared
// before sending, so a sample goes out unasked once and the following one waits for P. Unlike the
// answer to Q, these lines carry no index.
double Due(Card& card, double now, std::vector<Answer>& out) {
    auto& r = card.Recording();
    if (r.dueAt >= Card::kNever) return Card::kNever;
    if (!card.InCyclic() || card.CommandCount(code::kCyclic) != r.session) {
        r.dueAt = Card::kNever;
        return Card::kNever;
    }
    if (now < r.dueAt) return r.dueAt;
    r.dueAt = Card::kNever;
    if (Ended(card, now)) {
        card.NoteLine("recorder: end (!), unasked");
        card.Send(Line(card, "!"), out);
    } else if (r.next < RecorderTaken(card, r, now)) {
        card.NoteLine("recorder: sample " + std::to_string(r.next) + " unasked");
        card.Send(ChannelLines(card, r.next, true), out);
        r.awaiting = true;
    } else {
        Schedule(card, now);
        if (r.dueAt <= now) r.dueAt = now + 1e-3;  // never spin on a rounding
    }
    return r.dueAt;
}

// A group write of 80h that carried 301 is a recording command, its argument 302 in the same write
// or as stored.
void CommandWritten(Card& card) {
    const auto& log = card.Log();
    std::string command, argument = card.Value(kReadGroup, 0x21);
    // Walks back over the writes to 80h at the end of the log. A write without position 20h leaves
    // the recorder alone.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->kind != Exchange::Kind::Write || it->group != kWriteGroup) break;
        if (it->position == 0x20 && command.empty()) command = it->value;
        if (it->position == 0x21) argument = it->value;
    }
    if (command.empty()) return;
    auto& r = card.Recording();
    const int c = static_cast<int>(Number(command, 0));
    const double now = Timer();
    r.commands.push_back(c);
    card.NoteLine("recorder: command " + std::to_string(c));
    switch (c) {
        case 1:
            // The time run so far is saved in `before`; the test keeps a second stop from adding
            // it twice.
            if (r.running) r.before += now - r.since;
            r.running = false;
            break;
        case 2:
            r.started = r.running = true;
            r.since = now;
            r.before = 0;
            r.next = 0;
            r.awaiting = false;
            r.dueAt = Card::kNever;
            r.capacity = Capacity(card);
            break;
        case 3:
            // Continuing keeps `before`, so the pause does not count: after 2 s of recording the
            // clock goes on from 2 s.
            if (r.started && !r.running) {
                r.running = true;
                r.since = now;
            }
            break;
        case 4:
            r.mask = static_cast<int>(Number(argument, 0)) & ((1 << kChannels) - 1);
            break;
        default:
            break;
    }
}

}  // namespace

// Sign, then digits to base 128, lowest first, each plus 30h: 300 = 2 * 128 + 44 becomes '+', 5Ch,
// 32h. No digit can be NUL, which ends a line, and 0 still gets one digit.
std::string RecorderLine(long value) {
    std::string line(1, value < 0 ? '-' : '+');
    // Negating as unsigned also holds for the smallest long, whose magnitude does not fit a long.
    unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        line += static_cast<char>(0x30 + magnitude % 128);
        magnitude /= 128;
    } while (magnitude > 0);
    return line;
}

long RecorderSignal(int signal, int k) {
    // Brings negative numbers into 0 to 3 as well: -1 gives 3.
    switch (((signal % 4) + 4) % 4) {
        case 0:  // ramp
            return (k % 50) * 40 - 1000;
        case 1:  // sine
            return std::lround(1000.0 * std::sin(2.0 * M_PI * k / 40.0));
        case 2:  // square wave
            return (k / 20) % 2 ? 1000 : -1000;
        default:  // two states
            return (k / 10) % 2;
    }
}

int RecorderTaken(const Card& card, const Recorder& r, double now) {
    if (!r.started) return 0;
    const double elapsed = r.before + (r.running ? now - r.since : 0.0);
    // The small addition keeps a quotient such as 124.9999999999 from losing a sample; the limit
    // is applied before the conversion, so a long run cannot overflow the int.
    const double taken = std::floor(elapsed / SampleTime(card) + 1e-9);
    return taken >= Limit(r) ? Limit(r) : static_cast<int>(taken);
}

void Card::InstallRecorder() {
    // Installing anew starts with a fresh Recorder, without the earlier progress or faults.
    recorder_ = std::make_shared<devsim::Recorder>();
    RegisterCyclicRequest(kAsk, Ask);
    RegisterCyclicRequest(kAck, Acknowledge);
    RegisterCyclicRequest(code::kEnd, EndFrame);
    RegisterGroupEnd(kWriteGroup, CommandWritten);
    SetTicker(Due);
}

}  // namespace devsim
