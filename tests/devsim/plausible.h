// A plausible memory for the simulated card: every value the program reads from a card of the
// family and card type lies within its limits (device factors and limit values included), so a
// reading asks no correction question unless a test plants a violation.
#pragma once

#include <string>

#include "devsim/card.h"

namespace devsim {

// Fills the card's memory (both parameter sets, the per-solenoid rows, the recorder channels) with
// the program's defaults for that family, card type and ident (empty: the card's, else the family's
// default) and the card's firmware and card-type text, each brought within its limits by the
// program's own limit check, and lets its live values move (a supply voltage of 24 V that wobbles,
// SetLiveWobble). Computing it uses the program's data set, which is left in its program-start
// state (ZustandZuruecksetzen) in every case: call it before a test sets up its own state. The
// identification values (B2h) stay as the card has them.
void FillPlausible(Card& card, Family family, int cardType, const std::string& ident = {});
// The same for the card's own family, card type and ident.
void FillPlausible(Card& card);

}  // namespace devsim
