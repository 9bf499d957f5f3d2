/*
 * Gives a simulated card its fieldbus behaviour by registering cyclic requests, group stores and a
 * group end on it. State that the handlers need between calls sits behind shared pointers they
 * capture, so it outlives the function that set it up. The poll state is also kept in a map by
 * card, where PzdPolls finds the count that the handler raises. The two controller modes have no
 * state here: they stay in the card's memory, and a write of one is copied to the other.
 */
#include "devsim/fieldbus.h"

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace devsim {
namespace {

struct Bus {
    std::vector<long long> pzd;
    long long step = 0;
    std::vector<std::string> states;
    int polls = 0;
};
// Keyed by the card's address. The entry and both request handlers share one Bus, so a poll
// counted in the handler shows in PzdPolls at once.
std::map<const Card*, std::shared_ptr<Bus>>& Busse() {
    static std::map<const Card*, std::shared_ptr<Bus>> alle;
    return alle;
}

}  // namespace

std::string Base128(long long value) {
    std::string t(1, value < 0 ? '-' : '+');
    // Negating in unsigned arithmetic also gives the right magnitude for the smallest long long,
    // whose positive counterpart does not fit the signed type.
    unsigned long long m =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Runs at least once, so 0 becomes "+0". For 300 the digits are 44 and 2, which follow the
    // sign as 5Ch and 32h.
    do {
        t.push_back(static_cast<char>(0x30 + (m % 128)));
        m /= 128;
    } while (m != 0);
    return t;
}

void SetFieldbusData(Card& card, std::vector<long long> pzd, long long step,
                     std::vector<std::string> states) {
    auto bus = std::make_shared<Bus>();
    bus->pzd = std::move(pzd);
    bus->step = step;
    bus->states = std::move(states);
    // A second call for the same card replaces the entry, so its count starts again at 0.
    Busse()[&card] = bus;
    card.RegisterCyclicRequest(kPzdRequest, [bus](Card& c, std::uint8_t, std::vector<Answer>& out) {
        c.EnterPosition(kPzdRequest);  // a fault aims at this request with pos=36
        std::string all;
        // The count goes up only after the values are built: 100 with a step of 5 answers 100,
        // 105, 110. The NUL must be added as a char, since a string literal holding only NUL would
        // append nothing.
        for (long long v : bus->pzd) all += Base128(v + bus->step * bus->polls) + '\0';
        ++bus->polls;
        c.NoteLine("pzd poll " + std::to_string(bus->polls));
        c.Send(all, out);
    });
    card.RegisterCyclicRequest(kStateRequest, [bus](Card& c, std::uint8_t, std::vector<Answer>& out) {
        c.EnterPosition(kStateRequest);
        std::string all;
        for (const auto& s : bus->states) all += s + '\0';
        c.Send(all, out);
    });
}

int PzdPolls(const Card& card) {
    auto it = Busse().find(&card);
    return it == Busse().end() ? 0 : it->second->polls;
}

}  // namespace devsim

namespace devsim {
namespace {

constexpr int kIdentGroup = 0xB2;
constexpr int kIdentPosition = 0x23;
constexpr size_t kBusLetter = 9;
constexpr int kModeGroup = 0xD5;  // read group of 201
constexpr int kBusModePosition = 0x2D;
constexpr int kControllerGroup = 0xDB;  // read group of 41
constexpr int kControllerPosition = 0x20;
constexpr int kSetupGroup = 0x8A;

int Number(const std::string& text) {
    // Text that does not start with a number gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

char FieldbusLetter(const Card& card) {
    const std::string ident = card.Value(kIdentGroup, kIdentPosition);
    // An ident too short to hold the letter counts as a card without fieldbus.
    return ident.size() > kBusLetter ? ident[kBusLetter] : 'A';
}

std::string FieldbusIdent(Family family, int cardType, char bus) {
    std::string ident = DefaultIdent(family, cardType);
    ident[kBusLetter] = bus;
    return ident;
}

void InstallFieldbusMode(Card& card) {
    // A write of either mode sets the other one too (past the stores: no echo back).
    auto follow = [](int position, int otherGroup, int otherPosition) {
        // Captures by copy, because the parameters of follow are gone when a write arrives. The
        // letter is read at each write, not once at installation.
        return [=](Card& c, int written, const std::string& text) {
            const char bus = FieldbusLetter(c);
            if (written == position && (bus == 'B' || bus == 'C')) {
                c.SetValueInSet(c.ActiveSet(), otherGroup, otherPosition, text);
                c.NoteLine("controller modes 41 and 201 set to " + text);
            }
            return false;  // the written value itself stays in the plain memory
        };
    };
    auto plain = [](const Card&, int) -> std::optional<std::string> { return std::nullopt; };
    // The stores go under the read groups, while the writes arrive through C5h and CBh. With
    // letter 'B', "-9" written for D5h/2Dh also lands at DBh/20h; with 'A' the latter keeps its
    // value.
    card.RegisterGroupStore(kModeGroup, plain,
                            follow(kBusModePosition, kControllerGroup, kControllerPosition));
    card.RegisterGroupStore(kControllerGroup, plain,
                            follow(kControllerPosition, kModeGroup, kBusModePosition));
}

SetupMode CardSetupMode(const Card& card) {
    return {Number(card.Value(kSetupGroup, 0x20)), Number(card.Value(kSetupGroup, 0x21))};
}

void SetBusNodes(Card& card, BusNode internal, BusNode external) {
    // Index 0 is the internal node, 1 the external. The handlers below share this one pair, so a
    // setting written to a node is still there after switching away and back.
    auto nodes = std::make_shared<std::array<BusNode, 2>>(std::array<BusNode, 2>{internal, external});
    // The node that 20h selects; the plain memory holds 20h itself.
    auto kind = [](const Card& c) { return c.ValueInSet(c.ActiveSet(), 0xB7, 0x20) == "1" ? 1 : 0; };
    // Hands out a pointer so that reading and writing use the same mapping; null means the
    // position is not kept per node.
    auto field = [](BusNode& n, int position) -> std::string* {
        switch (position) {
            case 0x22:
                return &n.address;
            case 0x23:
                return &n.baud;
            case 0x24:
                return &n.type;
            default:
                return nullptr;
        }
    };
    auto lists = [nodes, kind](Card& c) {
        for (const auto& [group, steps] : (*nodes)[static_cast<std::size_t>(kind(c))].lists)
            c.SetList(group, steps);
    };
    card.RegisterGroupStore(
        0xB7,
        [nodes, kind, field](const Card& c, int position) -> std::optional<std::string> {
            if (std::string* v = field((*nodes)[static_cast<std::size_t>(kind(c))], position)) return *v;
            return std::nullopt;
        },
        [nodes, kind, field](Card& c, int position, const std::string& value) {
            std::string* v = field((*nodes)[static_cast<std::size_t>(kind(c))], position);
            if (v) *v = value;
            // False leaves the position, 20h among them, to the plain memory, where kind looks for
            // it.
            return v != nullptr;
        });
    // The store sits under the read group B7h, but the lists follow the end of a write through
    // BAh, when the whole group has arrived.
    card.RegisterGroupEnd(0xBA, lists);
    // Sets the lists of the node selected now, so they are there before the first group write.
    lists(card);
}

}  // namespace devsim
