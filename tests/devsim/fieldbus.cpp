#include "devsim/fieldbus.h"

#include <array>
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
std::map<const Card*, std::shared_ptr<Bus>>& Busse() {
    static std::map<const Card*, std::shared_ptr<Bus>> alle;
    return alle;
}

}  // namespace

std::string Base128(long long value) {
    std::string t(1, value < 0 ? '-' : '+');
    unsigned long long m =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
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
    Busse()[&card] = bus;
    card.RegisterCyclicRequest(kPzdRequest, [bus](Card& c, std::uint8_t, std::vector<Answer>& out) {
        c.EnterPosition(kPzdRequest);  // a fault aims at this request with pos=36
        std::string all;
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

void SetBusNodes(Card& card, BusNode internal, BusNode external) {
    auto nodes = std::make_shared<std::array<BusNode, 2>>(std::array<BusNode, 2>{internal, external});
    // The node that 20h selects; the plain memory holds 20h itself.
    auto kind = [](const Card& c) { return c.ValueInSet(c.ActiveSet(), 0xB7, 0x20) == "1" ? 1 : 0; };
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
            return v != nullptr;
        });
    card.RegisterGroupEnd(0xBA, lists);
    lists(card);
}

}  // namespace devsim
