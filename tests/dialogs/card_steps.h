// Where an exchange stands in the simulated card's exchange list (devsim::Card::Steps), for tests
// that check the order in which a window's transfers reached the card.
#pragma once

#include <vector>

#include "devsim/card.h"
#include "state/addressing.h"

// The index of the first step from `ab` on of kind `art` and code `code` (a group exchange only when
// it addressed `position`), -1 none.
inline int Schritt(const std::vector<devsim::ExchangeStep>& steps, devsim::ExchangeStep::Kind art, int code,
                   int position, int ab = 0) {
    for (std::size_t k = static_cast<std::size_t>(ab < 0 ? 0 : ab); k < steps.size(); ++k) {
        const auto& s = steps[k];
        if (s.kind != art || s.code != code) continue;
        if (art == devsim::ExchangeStep::Kind::Command || (s.first <= position && position <= s.last))
            return static_cast<int>(k);
    }
    return -1;
}
// The first read (write) of parameter `nr` from `ab` on, -1 none.
inline int Lesen(const std::vector<devsim::ExchangeStep>& steps, int nr, int ab = 0) {
    int gruppe = 0;
    const int position = iGetParamLeseBefehl(&gruppe, nr, 0);
    return Schritt(steps, devsim::ExchangeStep::Kind::Read, gruppe, position, ab);
}
inline int Schreiben(const std::vector<devsim::ExchangeStep>& steps, int nr, int ab = 0) {
    int gruppe = 0;
    const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
    return Schritt(steps, devsim::ExchangeStep::Kind::Write, gruppe, position, ab);
}
// The first command `code` from `ab` on, -1 none.
inline int Befehl(const std::vector<devsim::ExchangeStep>& steps, int code, int ab = 0) {
    return Schritt(steps, devsim::ExchangeStep::Kind::Command, code, 0, ab);
}
