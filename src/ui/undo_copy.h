// The undo copy of the open parameter window: the values its entries showed when it opened,
// restored when the user cancels. The rows (WerteCache) and the last accepted values of the
// controls are declared in ui/input.h.
#pragma once

#include "ui/input.h"
#include "ui/param_entry.h"

// Saves into row i the value that value slot `slot` of entry i points to, for every entry of
// class "p", "i", "l" or "t" (texts, integers, and reals, which also become the last accepted
// value of index `slot`), and gives the row the entry's control. At most WERTECACHE_ZEILEN
// entries take part; entries without a value and a slot outside 0 to 9 are skipped.
void iWerteSichern(ParamEintrag* eintraege, int anzahl, int slot);

// Writes the saved values of those entries back through value slot `slot`.
void iWerteZuruecksetzen(ParamEintrag* eintraege, int anzahl, int slot);
