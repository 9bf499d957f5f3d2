// The list of choices of a selection parameter for the connected device: how many positions it
// has, the text and stored value of each position, and the text of the current controller mode.
#pragma once

#include <cstddef>

#include "state/units.h"

// Number of list positions of parameter nr (element idx, consulted only by 171, the output
// number), or -1 when nr has no list in the current state.
int iGetParamAuswahlAnzahl(int nr, int idx);

// Writes the text of list position q into `text` (PARAM_EINHEIT_GROESSE bytes; bracketed with
// bKlammer 1) and its stored value into *value. A position that is not offered gets the empty text;
// its value is still written. A number without list, or a position outside the list, answers with
// the unit or list text of that number and position and the value q. A null value is not written.
void vGetParamAuswahl(char* text, int* value, int nr, int idx, int bKlammer, int q);
// As above, writing at most `size` bytes of text.
void vGetParamAuswahl(char* text, std::size_t size, int* value, int nr, int idx, int bKlammer, int q);

// Writes the list text of the current controller mode (parameter 41) into `text`
// (PARAM_EINHEIT_GROESSE bytes), never bracketed; the empty text for a value that is no mode.
void iReglermodusText(char* text, int idx);
void iReglermodusText(char* text, std::size_t size, int idx);
