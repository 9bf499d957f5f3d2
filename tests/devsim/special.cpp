/*
 * Simulates a card's layered memories, its profile exchange and its boot loader through handlers
 * hooked into the card. The state lives in `card.Special()`, except the plain parameter values,
 * which stay in the card's raw memory; Current merges both into one store and Restore splits them
 * again. BeginSpecial must take its snapshot before a handler replaces a copy, so those handlers
 * call it first. Per-row groups find their row through a selector in plain memory, profile writes
 * are gathered and acted on when their group ends, and a restart diverts incoming bytes to the
 * loader until "GO".
 */
#include "devsim/special.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "devsim/adc.h"
#include "devsim/fieldbus.h"
#include "devsim/live_values.h"

namespace devsim {
namespace {

// Stores are registered under the read group: what is written at 80h, C9h and CFh is read back at
// 81h, D9h and DFh.
constexpr int kRecorder = 0x81;
constexpr int kSolenoid = 0xD9;
constexpr int kProfile = 0xDF;
constexpr int kProfileWrite = 0xCF;
constexpr int kFieldbus = 0xB7;  // read group of the fieldbus parameters 581 to 586
constexpr int kClear = 0x82;
constexpr long kLoaderBaud = 38400;
constexpr char kEsc = 0x1B;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;

int Int(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// A position that was not written counts as 0, so a profile request without 21h addresses profile
// 0.
int ValueOf(const std::map<int, std::string>& values, int position) {
    auto it = values.find(position);
    return it == values.end() ? 0 : Int(it->second);
}

// The parameter groups that the kept and factory memories hold; identification, stamp and
// fieldbus texts stay as they are.
bool IsParameterGroup(int key) {
    // For example, 1D5h masks to D5h and is kept and restored with the first set.
    const int readGroup = key & 0xFF;  // a second parameter set's values carry 100h
    return (readGroup >= 0xD0 && readGroup <= 0xDF) || readGroup == 0x81 || readGroup == 0x85 ||
           readGroup == 0x89 || readGroup == 0x8C;
}

// The rows and profiles come from `work`; the plain values are picked out of raw memory, so B7h
// and identification values are left out.
SpecialMemory::Store Current(Card& card) {
    SpecialMemory::Store s = card.Special().work;
    for (const auto& [key, value] : card.RawMemory())
        if (IsParameterGroup(key.first)) s.plain[key] = value;
    return s;
}

// `from` must not be the card's own `work`, since its plain part is cleared before it is copied
// back. An empty store erases the parameter groups and the rows.
void Restore(Card& card, const SpecialMemory::Store& from) {
    card.Special().work = from;
    card.Special().work.plain.clear();
    auto& memory = card.RawMemory();
    for (auto it = memory.begin(); it != memory.end();)
        it = IsParameterGroup(it->first.first) ? memory.erase(it) : std::next(it);
    // Entries outside IsParameterGroup are written too: B7h values that ABh put into the factory
    // set survive the erase above and are overwritten here.
    for (const auto& [key, value] : from.plain) memory[key] = value;
}

// A card of family QMR whose ident marks the characteristic correction (bit 1 of its last
// character) in place of the characteristic optimisation.
bool HasCurveCorrection(const Card& card) {
    // The ident needs at least 16 characters; the one at index 15 decides. "2" and "3" have bit 1
    // set, "0" and "1" do not.
    const auto& memory = card.Memory();
    auto it = memory.find({0xB2, 0x23});
    if (card.Config().family != Family::Qmr || it == memory.end() || it->second.size() < 16) return false;
    return ((it->second[15] - '0') & 0x02) != 0;
}

// The channel or solenoid that selects the row of a per-row group.
int Selector(const Card& card, int group, int position) {
    // Without a selector value the row is 0, so values written before a selector land in row 0.
    const auto& memory = card.Memory();
    auto it = memory.find({group, position});
    return it == memory.end() ? 0 : Int(it->second);
}

// DFh's answer for the sequence the read cursor stands on.
void AnswerSequence(Card& card, int flag) {
    // Starts from a full record of zeros, so positions the stored sequence lacks read "0". With
    // two sequences held, flag 5 answers sequence 0, the first flag 6 sequence 1, and the next one
    // the end record.
    auto& m = card.Special();
    const auto& faults = m.profileFaults;
    const auto& profile = m.work.profiles[static_cast<size_t>(m.readProfile)];
    m.answer.clear();
    for (int position = 0x24; position <= 0x2D; ++position) m.answer[position] = "0";
    m.answer[0x21] = std::to_string(m.readProfile);
    // Only the reported number shifts; the data below still belongs to the sequence at the cursor.
    m.answer[0x22] = std::to_string(m.readSequence + (flag == 5 && faults.notEchoed ? 1 : 0));
    m.answer[0x23] = std::to_string(flag);
    size_t s = static_cast<size_t>(m.readSequence);
    // Clamps to the last sequence so that it repeats; an empty profile has nothing to repeat and
    // still gives the end record.
    if (s >= profile.size() && faults.noEndRecord && !profile.empty()) s = profile.size() - 1;
    if (s < profile.size()) {
        for (const auto& [position, text] : profile[s]) m.answer[position] = text;
        // The count runs on across profiles and skips end records. It starts at 0, so the default
        // `outputAt` of -1 does not match.
        if (m.sequencesRead++ == faults.outputAt) m.answer[0x29] = "3";
    } else {
        m.answer[0x29] = "2";  // the end record
    }
}

// Runs once the CFh write is complete, because flag and data arrive as separate positions. Both
// exits clear `written`, so no position leaks into the next write; a write without a flag at 23h
// has no further effect here.
void ProfileWriteEnded(Card& card) {
    auto& m = card.Special();
    if (!m.written.count(0x23)) {
        m.written.clear();
        return;
    }
    const int flag = ValueOf(m.written, 0x23);
    m.flags.push_back(flag);
    card.NoteLine("profile flag " + std::to_string(flag));
    // Positions below 24h are the header (profile, sequence, flag) and do not belong to the stored
    // data.
    auto sequence = [&m]() {
        ProfileSequence s;
        for (const auto& [position, text] : m.written)
            if (position >= 0x24) s[position] = text;
        return s;
    };
    auto& profiles = m.work.profiles;
    // An emptied answer lets DFh fall back to the values last written in plain memory.
    if (flag == -1 || flag == 3 || flag == 4) m.answer.clear();
    switch (flag) {
        case 9: {
            int mask = 0, total = 0;
            for (size_t k = 0; k < profiles.size(); ++k) {
                // One bit per profile that holds sequences: profiles 0 and 2 filled give 1 + 4 =
                // 5. With two and three sequences in them the total is 5, or 4 with an
                // `announceOffset` of -1; a fixed `totalValue` overrides both.
                if (!profiles[k].empty()) mask |= 1 << k;
                total += static_cast<int>(profiles[k].size());
            }
            total += m.profileFaults.announceOffset;
            if (m.profileFaults.total) total = m.profileFaults.totalValue;
            m.answer = {{0x21, std::to_string(mask)}, {0x22, std::to_string(total)}};
            break;
        }
        case 5: {
            const int p = ValueOf(m.written, 0x21);
            // An out-of-range number reads profile 0, whereas flag 3 below refuses it.
            m.readProfile = p >= 0 && p < 7 ? p : 0;
            m.readSequence = 0;
            AnswerSequence(card, flag);
            break;
        }
        case 6:
            // The cursor may run past the last sequence; AnswerSequence handles that.
            ++m.readSequence;
            AnswerSequence(card, flag);
            break;
        case -1:
            for (auto& p : profiles) p.clear();
            m.writeProfile = -1;
            break;
        case 3: {
            const int p = ValueOf(m.written, 0x21);
            // With -1 no profile is open, and the sequences that follow with flag 4 are dropped.
            m.writeProfile = p >= 0 && p < 7 ? p : -1;
            if (m.writeProfile >= 0) {
                // Flag 3 replaces the whole profile and already carries its first sequence; flag 4
                // appends to the profile opened here, whatever its own 21h says.
                profiles[static_cast<size_t>(p)].clear();
                profiles[static_cast<size_t>(p)].push_back(sequence());
            }
            break;
        }
        case 4:
            if (m.writeProfile >= 0) profiles[static_cast<size_t>(m.writeProfile)].push_back(sequence());
            break;
        case 11:
            m.travel.running = true;
            // At least one read is left, so a `reads` of 0 acts like 1.
            m.travel.readsLeft = std::max(1, m.travel.reads);
            card.SetValue(code::kCyclic, kLiveTravelState, "0");
            card.NoteLine("travel started");
            break;
        case 12:
            if (m.travel.running) card.NoteLine("travel stopped");
            m.travel.running = false;
            break;
        default:
            break;
    }
    m.written.clear();
}

void Prompt(Card& card, std::vector<Answer>& out) {
    card.Send(card.Special().loaderFaults.reversedPrompt ? "\r\n>" : "\n\r>", out);
}

// The boot loader: ESC and an empty line give the prompt, "HEXDWL" the hex download mode, each
// record an acknowledgement, "GO" starts the firmware. Protocol commands go unanswered.
void LoaderByte(Card& card, std::uint8_t b, std::vector<Answer>& out) {
    auto& m = card.Special();
    // Checked for each byte before any state changes, so a byte at the wrong speed leaves the
    // pending line and the hex mode as they were.
    if (card.LineBaud() != kLoaderBaud) {
        card.NoteLine("loader: byte at " + std::to_string(card.LineBaud()) + " baud not understood");
        return;
    }
    const char c = static_cast<char>(b);
    // Drops a half-received line and leaves hex mode, but keeps the records already received.
    if (c == kEsc) {
        m.hexMode = false;
        m.line.clear();
        Prompt(card, out);
        return;
    }
    // CR alone ends a line; skipping LF keeps a CR LF pair from counting as an additional empty
    // line.
    if (c == '\n') return;
    if (c != '\r') {
        m.line += c;
        return;
    }
    const std::string line = m.line;
    m.line.clear();
    const auto& faults = m.loaderFaults;
    if (m.hexMode && !line.empty() && line[0] == 'S') {
        m.records.push_back(line);
        // Counted after the push, so it is 1-based: with `silentFrom` 3, records 1 and 2 are
        // acknowledged and later ones are not. `nak` takes precedence.
        const int n = static_cast<int>(m.records.size());
        card.NoteLine("loader: record " + std::to_string(n));
        if (faults.nak)
            card.Send(std::string(1, kNak), out);
        else if (faults.silentFrom == 0 || n < faults.silentFrom)
            card.Send(std::string(1, kAck), out);
        // An S8 record closes the download whatever the answer was; S9 leaves it open.
        if (line.size() > 1 && line[1] == '8') m.hexMode = false;
        return;
    }
    if (line.empty()) {
        Prompt(card, out);
    } else if (line == "HEXDWL") {
        m.hexMode = true;
        card.Send(faults.crLfEcho ? "\r\nHEXDWL" : "HEXDWL", out);
    } else if (line == "GO") {
        card.Send("\r\nGO", out);
        m.loader = false;
        m.started = true;
        card.NoteLine("loader: firmware started");
        // With the loader's handler gone, bytes are taken as protocol commands again. `records`
        // stays readable until the next restart.
        card.SetByteHandler({});
    } else {
        card.Send("\r\n?", out);
    }
}

}  // namespace

void BeginSpecial(Card& card) {
    auto& m = card.Special();
    if (m.begun) return;
    m.begun = true;
    // Both copies start out equal; values set on the card later no longer reach the factory copy
    // by this way.
    m.kept = m.factory = Current(card);
}

void Keep(Card& card) {
    // Needed first: otherwise a later first call would overwrite the copy kept here.
    BeginSpecial(card);
    card.Special().kept = Current(card);
}

void Card::InstallSpecial() {
    special_ = std::make_shared<SpecialMemory>();
    auto keep = [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.Echo(b, out);
        BeginSpecial(c);
        if (b == code::kKeep)
            Keep(c);
        else
            Restore(c, b == code::kDiscard ? c.Special().kept : c.Special().factory);
    };
    RegisterCommand(code::kKeep, "keep", true, keep);
    RegisterCommand(code::kDiscard, "discard", true, keep);
    RegisterCommand(code::kFactoryLoad, "factory-load", true, keep);
    // A9h stores the working memory as the factory set; ABh only its fieldbus part (the fieldbus
    // parameters, which A6h then loads along).
    RegisterCommand(code::kFactoryStore, "factory-store", true,
                    [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
                        c.Echo(b, out);
                        BeginSpecial(c);
                        c.Special().factory = Current(c);
                    });
    RegisterCommand(code::kBusFactoryStore, "bus-factory-store", true,
                    [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
                        c.Echo(b, out);
                        BeginSpecial(c);
                        auto& factory = c.Special().factory.plain;
                        // Merges into the factory set instead of replacing it, so its other
                        // parameter values stay.
                        for (const auto& [key, value] : c.RawMemory())
                            if (key.first == kFieldbus) factory[key] = value;
                    });
    // The clear order ("clear" at 82h/20h) empties the parameter memory, working and kept.
    RegisterGroupEnd(kClear, [](Card& c) {
        if (c.Value(kClear, 0x20) != "clear") return;
        BeginSpecial(c);
        // The factory copy is left alone, so A6h can still bring its values back.
        Restore(c, {});
        c.Special().kept = {};
        c.NoteLine("parameter memory cleared");
    });
    InstallAdcChannels(*this);
    InstallFieldbusMode(*this);

    // Recorder: 303 to 305 (22h to 24h) once per channel, the channel being 302 (21h).
    RegisterGroupStore(
        kRecorder,
        [](const Card& c, int position) -> std::optional<std::string> {
            if (position < 0x22 || position > 0x24) return std::nullopt;
            const auto& rows = c.Special().work.recorder;
            // The channel is looked up at each access, so 21h must be written before the values
            // meant for it. Positions outside 22h to 24h pass on to plain memory.
            auto it = rows.find({Selector(c, kRecorder, 0x21), position});
            return it == rows.end() ? std::string("0") : it->second;
        },
        [](Card& c, int position, const std::string& text) {
            if (position < 0x22 || position > 0x24) return false;
            c.Special().work.recorder[{Selector(c, kRecorder, 0x21), position}] = text;
            return true;
        });
    // Per-solenoid group: every position but 20h (221, the solenoid) once per solenoid. A card with
    // the characteristic correction keeps its ten values there once, in the plain memory.
    RegisterGroupStore(
        kSolenoid,
        [](const Card& c, int position) -> std::optional<std::string> {
            // The selector itself must stay in plain memory, where Selector looks for it.
            if (position == 0x20 || HasCurveCorrection(c)) return std::nullopt;
            const auto& rows = c.Special().work.solenoid;
            auto it = rows.find({Selector(c, kSolenoid, 0x20), position});
            return it == rows.end() ? std::string("0") : it->second;
        },
        [](Card& c, int position, const std::string& text) {
            if (position == 0x20 || HasCurveCorrection(c)) return false;
            c.Special().work.solenoid[{Selector(c, kSolenoid, 0x20), position}] = text;
            return true;
        });
    // Profiles: a write collects its positions and acts on its flag at its end; a read answers
    // from the last list or sequence request, else from the values last written.
    RegisterGroupStore(
        kProfile,
        [](const Card& c, int position) -> std::optional<std::string> {
            const auto& a = c.Special().answer;
            auto it = a.find(position);
            return it == a.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        [](Card& c, int position, const std::string& text) {
            c.Special().written[position] = text;
            return false;  // the plain memory keeps the last value of each position too
        });
    RegisterGroupEnd(kProfileWrite, ProfileWriteEnded);
}

// Changes the working memory only; kept and factory copies see it if BeginSpecial has not yet run,
// the kept one also after Keep.
void SetProfiles(Card& card, const std::array<std::vector<ProfileSequence>, 7>& profiles) {
    card.Special().work.profiles = profiles;
}

void EnterLoader(Card& card, std::vector<Answer>& out) {
    auto& m = card.Special();
    m.loader = true;
    m.hexMode = false;
    m.started = false;
    m.line.clear();
    m.records.clear();
    // The faults are used up even if the announcement cannot be read, so the following restart
    // runs without them unless new ones are set.
    m.loaderFaults = m.nextLoaderFaults;
    m.nextLoaderFaults = {};
    ++m.restarts;
    card.BackToCommands();
    card.SetByteHandler(LoaderByte);
    card.NoteLine("restart: boot loader");
    // The loader is already active here: once the line changes to 38400 baud, ESC gets its prompt.
    if (card.LineBaud() != kLoaderBaud) {
        card.NoteLine("loader: announcement at 38400 baud not readable at " +
                      std::to_string(card.LineBaud()));
        return;
    }
    if (m.loaderFaults.lfOnly) {
        card.Send("BOOT\n", out);
        return;
    }
    card.Send("\r\nBOOT LOADER V1.0\r\nREADY\r\n", out);
}

}  // namespace devsim
