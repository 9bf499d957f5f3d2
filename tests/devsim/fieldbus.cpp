#include "devsim/fieldbus.h"

#include <map>
#include <memory>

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
