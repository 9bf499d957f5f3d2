/*
 * Plays the card's side of the serial link, one received byte at a time. In command mode a byte
 * starts a command or opens a parameter group, and the mode set by it decides how the following
 * bytes are read, until the end byte or a new command leads back. Parameter values pass through
 * Value and SetValue, where a registered group store is asked before the parameter set. Tests
 * steer the answers with status pairs, code lists and value lists, and read back what was
 * exchanged from the log, the steps and the counts.
 */
#include "devsim/card.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "devsim/special.h"

namespace devsim {
namespace {

// The manual-operation word and the status bit that reports manual operation.
constexpr int kManualWordGroup = 0xBD;
constexpr int kManualWordPosition = 0x20;
constexpr std::uint8_t kManualBit = 0x80;

std::string Hex(std::uint8_t b) {
    char t[4];
    std::snprintf(t, sizeof t, "%02X", b);
    return t;
}

// The range ends below 80h, so a group code such as 8Ch or BDh cannot be mistaken for a position.
bool IsPosition(std::uint8_t b) {
    return b >= 0x20 && b <= 0x7F;
}

}  // namespace

// A read of group 8Ch from 21h to 22h gives "read 8C 21-22"; a group opened without any position
// has first 0 and gives "read 8C -". Data bytes of the step follow in hex.
std::string StepText(const ExchangeStep& step) {
    std::string t = step.kind == ExchangeStep::Kind::Read    ? "read "
                    : step.kind == ExchangeStep::Kind::Write ? "write "
                                                             : "cmd ";
    t += Hex(static_cast<std::uint8_t>(step.code));
    if (step.kind != ExchangeStep::Kind::Command) {
        t += step.first == 0 ? std::string(" -")
                             : " " + Hex(static_cast<std::uint8_t>(step.first)) + "-" +
                                   Hex(static_cast<std::uint8_t>(step.last));
    }
    for (std::uint8_t b : step.bytes) t += " " + Hex(b);
    return t;
}

// OnByte looks the mode up with at(), which throws for a mode without a row, so a new mode needs
// its row here.
const std::map<Card::Mode, Card::ModeHandler> Card::kModeHandlers = {
    {Mode::Command, &Card::OnCommand},       {Mode::RawRead, &Card::OnRawRead},
    {Mode::RawWrite, &Card::OnRawWrite},     {Mode::GroupRead, &Card::OnGroupRead},
    {Mode::GroupWrite, &Card::OnGroupWrite}, {Mode::NumberList, &Card::OnNumberList},
    {Mode::Cyclic, &Card::OnCyclic},
};

// The enable counts only together with Local Control. Control byte 03h gives 02h + 40h + 04h =
// 46h, 01h gives 02h + 01h + 40h = 43h, and 02h alone gives 03h, the same as 00h.
std::array<std::uint8_t, 2> RestingStatus(std::uint8_t control1, std::uint8_t) {
    constexpr std::uint8_t kDisableState = 0x01, kEnableOff = 0x02, kEnableOn = 0x04, kRemoteTerv = 0x40;
    const bool local = control1 & 0x01;
    const bool enable = local && (control1 & 0x02);
    std::uint8_t s1 = kEnableOff;
    if (!enable) s1 |= kDisableState;
    if (local) s1 |= kRemoteTerv;
    if (enable) s1 |= kEnableOn;
    return {s1, 0};
}

Card::Card(const CardConfig& config) : config_(config) {
    // A configured status ends the resting rule: from then on Status answers with the stored bytes
    // instead of deriving them from the control bytes.
    if (config_.status) {
        status_[0] = (*config_.status)[0];
        status_[1] = (*config_.status)[1];
        atRest_ = false;
    }
    // Must come before the default ident and type text, which are chosen by the card type.
    if (config_.cardType < 0 || config_.cardType > 2) config_.cardType = 0;
    codes_ = config_.codes;
    const std::string ident =
        config_.ident.empty() ? DefaultIdent(config_.family, config_.cardType) : config_.ident;
    const std::string type =
        config_.typeText.empty() ? DefaultTypeText(config_.family, config_.cardType) : config_.typeText;
    const std::string firmware =
        config_.firmware.empty() ? DefaultFirmware(config_.family) : config_.firmware;
    const std::string ids[] = {type, firmware, "1.0", ident, "SIM-VALVE", "0000000", "SIM0001"};
    // The seven texts fill positions 20h to 26h in this order, so the ident stands at 23h.
    for (int i = 0; i < 7; ++i) memory_[{0xB2, 0x20 + i}] = ids[i];
    InstallCommands();
    InstallParamSets();
    InstallSpecial();
    InstallRecorder();
    InstallLiveValues();
    // Only answers and leaves the mode as it is, so the next cycle can follow without a new cyclic
    // command.
    cyclic_[code::kCycleEnd] = [](Card& c, std::uint8_t, std::vector<Answer>& out) {
        c.Send(std::string("1998") + static_cast<char>(code::kEtx), out);
    };
}

void Card::InstallCommands() {
    auto rawRead = [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.Echo(b, out);
        if (b == code::kIdentify) {
            c.BeginRawRead(std::string(1, static_cast<char>(code::kIdentAnswer)));
            return;
        }
        // Each status read uses up one scripted pair. The pair is copied into status_, so the last
        // one stays in force when the script has run out. An identify has returned above and uses
        // up none.
        if (!c.statusScript_.empty()) {
            c.status_[0] = c.statusScript_.front()[0];
            c.status_[1] = c.statusScript_.front()[1];
            c.statusScript_.pop_front();
            c.atRest_ = false;
        }
        c.NoteLine("status " + Hex(c.Status(0)) + " " + Hex(c.Status(1)));
        c.BeginRawRead(std::string{static_cast<char>(c.Status(0)), static_cast<char>(c.Status(1))});
    };
    auto bracket = [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.Echo(b, out);
        c.bracket_ = b == code::kOpen;
        // Every new transfer bracket starts the value lists again at their first step.
        if (b == code::kOpen) c.listStep_.clear();
    };
    auto device = [](Card& c, std::uint8_t b, std::vector<Answer>& out) { c.Echo(b, out); };
    RegisterCommand(code::kIdentify, "identify", false, rawRead);
    RegisterCommand(code::kStatus, "status", false, rawRead);
    RegisterCommand(code::kOpen, "transfer-start", false, bracket);
    RegisterCommand(code::kClose, "transfer-end", false, bracket);
    RegisterCommand(code::kKeep, "keep", true, device);
    RegisterCommand(code::kDiscard, "discard", true, device);
    RegisterCommand(code::kFactoryLoad, "factory-load", true, device);
    RegisterCommand(code::kFactoryStore, "factory-store", true, device);
    RegisterCommand(code::kBusFactoryStore, "bus-factory-store", true, device);
    // Sends no echo, unlike the other commands registered here. It needs no bracket and closes an
    // open one, so a write after it needs a new transfer start.
    RegisterCommand(code::kReset, "reset", false, [](Card& c, std::uint8_t, std::vector<Answer>&) {
        c.bracket_ = false;
        c.mode_ = Mode::Command;
        // The card restarts: what the tool drove goes back to rest (normal operation instead of
        // direct actuation, both solenoid values 0, manual operation off, the setpoint preset off).
        const struct {
            int group, position;
            const char* rest;
        } ruhe[] = {
            {0xB0, 0x20, "1"}, {0xB0, 0x21, "0"}, {0xB0, 0x22, "0"}, {0xBD, 0x20, "0"}, {0x84, 0x20, "0"}};
        // A position without a value is left alone, so a card that lacks one of these words does
        // not gain it by a reset. Going through SetValue also ends manual operation, since the
        // word BDh/20h becomes 0.
        for (const auto& r : ruhe)
            if (!c.Value(r.group, r.position).empty()) c.SetValue(r.group, r.position, r.rest);
    });
    RegisterCommand(code::kControl, "control-bytes", true,
                    [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
                        c.Echo(b, out);
                        c.mode_ = Mode::RawWrite;
                        c.step_ = Step::F1;
                        c.rawIndex_ = 0;
                    });
    RegisterCommand(code::kCyclic, "cyclic", true, [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
        c.Echo(b, out);
        c.mode_ = Mode::Cyclic;
    });
    RegisterCommand(code::kCodeList, "code-list", true,
                    [](Card& c, std::uint8_t b, std::vector<Answer>& out) {
                        c.Echo(b, out);
                        // One scripted list per reading; the last one stays in codes_ and answers
                        // the readings after the script.
                        if (!c.codeScript_.empty()) {
                            c.codes_ = std::move(c.codeScript_.front());
                            c.codeScript_.pop_front();
                        }
                        std::string list;
                        for (int code : c.codes_) list += Hex(static_cast<std::uint8_t>(code)) + " ";
                        c.NoteLine("code list " + list + Hex(code::kListEnd));
                        c.mode_ = Mode::NumberList;
                        c.rawIndex_ = 0;
                    });
}

// A second registration of a code replaces the first, so a later install step can give another
// effect to a command that only echoes here.
void Card::RegisterCommand(std::uint8_t code, const std::string& name, bool needsBracket,
                           CommandHandler handler) {
    commands_[code] = {name, needsBracket, std::move(handler)};
}

void Card::RegisterCyclicRequest(std::uint8_t code, CyclicHandler handler) {
    cyclic_[code] = std::move(handler);
}

void Card::BeginRawRead(std::string data) {
    raw_ = std::move(data);
    rawIndex_ = 0;
    mode_ = Mode::RawRead;
}

// The key is the read group, and Value and SetValue both translate their group with ReadGroupOf,
// so one store serves a read group and its write group. A read that returns nullopt or a write
// that returns false passes the position on to the active parameter set.
void Card::RegisterGroupStore(int readGroup, StoreRead read, StoreWrite write) {
    stores_[readGroup] = {std::move(read), std::move(write)};
}

// Keyed by the write group. The function runs when the group is closed by its end byte, not when
// the exchange is abandoned.
void Card::RegisterGroupEnd(int writeGroup, GroupEnd end) {
    groupEnds_[writeGroup] = std::move(end);
}

void Card::OnByte(std::uint8_t b, std::vector<Answer>& out) {
    BeginSpecial(*this);
    if (byteHandler_) {
        auto handler = byteHandler_;  // the handler may replace itself
        handler(*this, b, out);
        return;
    }
    // The output may still hold answers to earlier bytes; only those added by this byte are
    // stamped with the place in the exchange and the number of resets so far. Answers of a byte
    // handler have left above and are not stamped.
    const size_t before = out.size();
    (this->*kModeHandlers.at(mode_))(b, out);
    for (size_t i = before; i < out.size(); ++i) {
        out[i].where = where_;
        out[i].where.resets = CommandCount(code::kReset);
    }
}

// Tracks the span and the count of positions. After 21h, 22h and a repeated 22h the step runs from
// 21h to 22h and the value number is 2, as a repeat does not count. In cyclic mode the last step
// is a command, so its span stays untouched.
void Card::EnterPosition(int position) {
    if (!steps_.empty() && steps_.back().kind != ExchangeStep::Kind::Command) {
        if (steps_.back().first == 0) steps_.back().first = position;
        steps_.back().last = position;
    }
    if (where_.value == 0 || position != where_.position) ++where_.value;
    where_.position = position;
    if (where_.first == 0) where_.first = position;
}

// A registered command wins over a group of the same code. Unknown and refused bytes get no
// answer, only a line in the notes, so the tool sees a silent card.
void Card::OnCommand(std::uint8_t b, std::vector<Answer>& out) {
    auto it = commands_.find(b);
    bool group = it == commands_.end() && (IsReadGroup(b) || IsWriteGroup(b));
    if (it == commands_.end() && !group) {
        NoteLine("ignored " + Hex(b));
        return;
    }
    // Read groups are open at any time, write groups only inside the bracket; a command follows
    // its own registration.
    bool needsBracket = group ? IsWriteGroup(b) : it->second.needsBracket;
    if (needsBracket && !bracket_ && !config_.lenient) {
        NoteLine("refused " + Hex(b) + " outside the transfer bracket");
        return;
    }
    // Counted only once accepted: an unknown or refused byte changes neither the counts nor the
    // exchange number nor the steps.
    ++counts_[b];
    where_ = Where{b, ++exchanges_};
    if (!group) {
        NoteLine("command " + Hex(b) + " " + it->second.name);
        Exchange e;
        e.kind = Exchange::Kind::Command;
        e.code = b;
        log_.push_back(e);
        steps_.push_back({ExchangeStep::Kind::Command, b, 0, 0, {}});
        it->second.handler(*this, b, out);
        return;
    }
    Echo(b, out);
    group_ = b;
    // 0 means no position chosen yet; OnGroupRead sends no value until there is one.
    position_ = 0;
    step_ = Step::F1;
    // Each opening of a group with a value list moves on by one step, whether or not values are
    // then read. The first opening after SetList or a transfer start finds no entry and takes step
    // 0.
    if (lists_.count(b)) {
        auto it = listStep_.find(b);
        listStep_[b] = it == listStep_.end() ? 0 : it->second + 1;
    }
    mode_ = IsReadGroup(b) ? Mode::GroupRead : Mode::GroupWrite;
    steps_.push_back(
        {mode_ == Mode::GroupRead ? ExchangeStep::Kind::Read : ExchangeStep::Kind::Write, b, 0, 0, {}});
    NoteLine(std::string(mode_ == Mode::GroupRead ? "group read " : "group write ") + Hex(b));
}

// A command or group code in the middle of an exchange ends it and starts its own. The old
// exchange is gone even when OnCommand then refuses the new code. Any other byte returns false and
// leaves the mode unchanged, so the caller can note it as ignored.
bool Card::Abandon(std::uint8_t b, std::vector<Answer>& out) {
    if (b != code::kReset && !commands_.count(b) && !IsReadGroup(b) && !IsWriteGroup(b)) return false;
    NoteLine("exchange abandoned by " + Hex(b));
    mode_ = Mode::Command;
    OnCommand(b, out);
    return true;
}

void Card::OnRawRead(std::uint8_t b, std::vector<Answer>& out) {
    if (b == code::kSend) {
        NextValue();
        // Requests beyond the prepared data are answered with 0 instead of silence.
        std::uint8_t next = rawIndex_ < raw_.size() ? static_cast<std::uint8_t>(raw_[rawIndex_++]) : 0;
        Send(std::string(1, static_cast<char>(next)), out);
    } else if (b == code::kEnd) {
        Echo(b, out);
        mode_ = Mode::Command;
    } else if (!Abandon(b, out)) {
        NoteLine("ignored " + Hex(b));
    }
}

void Card::OnRawWrite(std::uint8_t b, std::vector<Answer>& out) {
    if (step_ == Step::DataByte) {
        NextValue();
        Echo(b, out, EchoOf::Data);
        // Only the first two bytes are control bytes; further ones are echoed and noted but not
        // stored. At rest, the next status read already follows the new values.
        if (rawIndex_ < 2) control_[rawIndex_] = b;
        if (!steps_.empty()) steps_.back().bytes.push_back(b);
        NoteLine("control byte " + std::to_string(rawIndex_ + 1) + " = " + Hex(b));
        ++rawIndex_;
        step_ = Step::F1;
    } else if (b == code::kData) {
        Echo(b, out, EchoOf::F1);
        step_ = Step::DataByte;
    } else if (b == code::kEnd) {
        Echo(b, out);
        mode_ = Mode::Command;
    } else if (!Abandon(b, out)) {
        NoteLine("ignored " + Hex(b));
    }
}

// The step tells what is due: F1h, a position, or the send code. After a value the position is
// kept, so another send code without a new position repeats the value.
void Card::OnGroupRead(std::uint8_t b, std::vector<Answer>& out) {
    if (b == code::kData) {  // a position follows (also a repeated F1h)
        Echo(b, out, EchoOf::F1);
        step_ = Step::Position;
    } else if (b == code::kEnd && step_ != Step::Position) {
        Echo(b, out);
        mode_ = Mode::Command;
    } else if (IsPosition(b) && step_ != Step::F1) {
        EnterPosition(b);
        Echo(b, out, EchoOf::Position);
        position_ = b;
        step_ = Step::F0;
    } else if (b == code::kSend && step_ != Step::Position && position_ != 0) {
        std::string v = Value(group_, position_);
        if (auto list = lists_.find(group_); list != lists_.end()) {
            const auto& steps = list->second;
            const size_t s = static_cast<size_t>(listStep_[group_]);
            // List entries count from position 20h, so 22h takes the third entry. A step or an
            // entry beyond the list reads as "0".
            const size_t k = static_cast<size_t>(position_ - 0x20);
            v = s < steps.size() && k < steps[s].size() ? steps[s][k] : "0";
        }
        NoteLine("read " + Hex(static_cast<std::uint8_t>(group_)) + "/" +
                 Hex(static_cast<std::uint8_t>(position_)) + " '" + v + "'");
        Send(v + '\0', out);
        step_ = Step::F1;
    } else if (!Abandon(b, out)) {
        NoteLine("ignored " + Hex(b));
    }
}

// A value arrives as F1h, position, F1h, text and NUL. It is stored at its NUL, so values already
// complete stay written when the exchange is abandoned later. Inside the text no code can abandon
// the exchange.
void Card::OnGroupWrite(std::uint8_t b, std::vector<Answer>& out) {
    switch (step_) {
        case Step::Text:
            // Every byte up to the NUL belongs to the text; the echo follows the NUL.
            if (b != 0) {
                text_ += static_cast<char>(b);
                return;
            }
            SetValue(group_, position_, text_);
            log_.push_back({Exchange::Kind::Write, group_, position_, text_, ActiveSet(), 0});
            NoteLine("write " + Hex(static_cast<std::uint8_t>(group_)) + "/" +
                     Hex(static_cast<std::uint8_t>(position_)) + " '" + text_ + "'");
            EchoText(text_, out);
            step_ = Step::F1;
            return;
        case Step::F1:
            if (b == code::kData) {
                Echo(b, out, EchoOf::F1);
                step_ = Step::Position;
                return;
            }
            if (b == code::kEnd) {
                Echo(b, out);
                mode_ = Mode::Command;
                // Runs with the mode already back at Command, so the function may start from a
                // finished exchange.
                if (auto end = groupEnds_.find(group_); end != groupEnds_.end()) end->second(*this);
                return;
            }
            break;
        case Step::Position:
            if (b == code::kData) {  // repeated F1h
                Echo(b, out, EchoOf::F1);
                return;
            }
            if (IsPosition(b)) {
                EnterPosition(b);
                Echo(b, out, EchoOf::Position);
                position_ = b;
                step_ = Step::F1Again;
                return;
            }
            break;
        case Step::F1Again:
            if (b == code::kData) {
                Echo(b, out, EchoOf::F1Text);
                text_.clear();
                step_ = Step::Text;
                return;
            }
            if (IsPosition(b)) {  // repeated position
                EnterPosition(b);
                Echo(b, out, EchoOf::Position);
                position_ = b;
                return;
            }
            break;
        default:
            break;
    }
    if (!Abandon(b, out)) NoteLine("ignored " + Hex(b));
}

void Card::OnNumberList(std::uint8_t b, std::vector<Answer>& out) {
    if (b == code::kSend) {
        NextValue();
        // With the codes 2Ch and 0Ch the answers are 2Ch, 0Ch and then the list end, which repeats
        // for every further request. The index stops one past the end marker.
        int next = rawIndex_ < codes_.size() ? codes_[rawIndex_] : code::kListEnd;
        if (rawIndex_ <= codes_.size()) ++rawIndex_;
        Send(std::string(1, static_cast<char>(next & 0xFF)), out);
    } else if (b == code::kEnd) {
        Echo(b, out);
        mode_ = Mode::Command;
    } else if (!Abandon(b, out)) {
        NoteLine("ignored " + Hex(b));
    }
}

void Card::OnCyclic(std::uint8_t b, std::vector<Answer>& out) {
    // Registered requests go first, so a handler registered for a position's code replaces the
    // plain value there.
    auto it = cyclic_.find(b);
    if (it != cyclic_.end()) {
        it->second(*this, b, out);
    } else if (IsPosition(b)) {
        EnterPosition(b);
        // Cyclic values end with ETX, where OnGroupRead closes its values with NUL.
        Send(Value(code::kCyclic, b) + static_cast<char>(code::kEtx), out);
    } else if (b == code::kEnd) {
        Echo(b, out);
        mode_ = Mode::Command;
        NoteLine("cyclic mode left");
    } else if (!Abandon(b, out)) {
        NoteLine("ignored " + Hex(b));
    }
}

std::string Card::Value(int group, int position) const {
    if (auto store = stores_.find(ReadGroupOf(group)); store != stores_.end() && store->second.first) {
        if (auto v = store->second.first(*this, position)) return *v;
    }
    return ValueInSet(ActiveSet(), group, position);
}

void Card::SetValue(int group, int position, const std::string& cp1252) {
    // The manual-operation word on an enhanced controller of family two: the card is in manual
    // operation while it is not 0, and says so in bit 80h of status byte 1; word 0 ends it.
    if (group == kManualWordGroup && position == kManualWordPosition && config_.family == Family::Vl6 &&
        config_.cardType == 2) {
        // Text that does not begin with a number counts as 0 and ends manual operation.
        manual_ = std::strtol(cp1252.c_str(), nullptr, 10) != 0;
        // The bit may also stand in status_ itself, from SetStatus or a script; without clearing
        // it there the card would go on reporting manual operation.
        if (!manual_) status_[0] &= static_cast<std::uint8_t>(~kManualBit);
    }
    if (auto store = stores_.find(ReadGroupOf(group)); store != stores_.end() && store->second.second) {
        if (store->second.second(*this, position, cp1252)) return;
    }
    SetValueInSet(ActiveSet(), group, position, cp1252);
}

// Drops what is left of a script, so this pair holds until the status is set or scripted again,
// whatever control bytes arrive.
void Card::SetStatus(std::uint8_t s1, std::uint8_t s2) {
    status_[0] = s1;
    status_[1] = s2;
    statusScript_.clear();
    atRest_ = false;
}

std::uint8_t Card::Status(int i) const {
    // The manual bit is added on top of either source and only to the first byte: control byte 03h
    // at rest gives 46h, in manual operation C6h.
    const std::uint8_t s = atRest_ ? RestingStatus(control_[0], control_[1])[i & 1] : status_[i & 1];
    return (i & 1) == 0 && manual_ ? static_cast<std::uint8_t>(s | kManualBit) : s;
}

// Clears the script as well, or the next reading would replace these codes.
void Card::SetCodes(std::vector<int> codes) {
    codes_ = std::move(codes);
    codeScript_.clear();
}

// Replaces the rest of an earlier script. The current status stays until the next status read
// takes the first pair.
void Card::ScriptStatus(std::vector<std::array<std::uint8_t, 2>> pairs) {
    statusScript_.assign(pairs.begin(), pairs.end());
}

void Card::ScriptCodes(std::vector<std::vector<int>> lists) {
    codeScript_.assign(std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end()));
}

// Forgetting the step makes the next opening of the group begin at the new list's first step.
void Card::SetList(int group, std::vector<std::vector<std::string>> steps) {
    lists_[group] = std::move(steps);
    listStep_.erase(group);
}

// Counts accepted group openings too, since OnCommand counts both under their code.
int Card::CommandCount(std::uint8_t code) const {
    auto it = counts_.find(code);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace devsim
