// Set-up of the transfer tests: the link fixture, a card of a family and card type whose ident
// the data set carries, the program ON-Line, and every message box answered by the guard.
#pragma once

#include <cmath>
#include <string>

#include "link/comm_errors.h"
#include "link_fixture.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"
#include "support/box_answers.h"

// True when parameter `nr` exists on the connected card type.
inline bool KlasseHat(int nr) {
    char klasse[8], typ[4];
    iGetParamKlasse(klasse, nr);
    KARTENTYP_TEXT(typ);
    return std::string(klasse).find(typ) != std::string::npos;
}

class Link2Test : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);  // every transfer allocates its own
        ParameterTypenFuellen();
        iSetParamWert(61, 0, nullptr, 1, 0.0);  // English texts
        boxen.emplace();
    }
    void TearDown() override {
        boxen.reset();
        LinkTest::TearDown();
    }

    // A card of `family` and `cardType`, the data set set up for it, ON-Line.
    void Geraet(devsim::Family family, int cardType, devsim::ServeOptions o = {}) {
        o.card.family = family;
        o.card.cardType = cardType;
        SET_VL6_FAMILIE(family == devsim::Family::Vl6 ? 1 : 0);
        SET_GERAETEKENNUNG(devsim::DefaultIdent(family, cardType).c_str());
        Karte(o);
        SET_ONLINE(1);
    }

    std::optional<BoxWaechter> boxen;
};
