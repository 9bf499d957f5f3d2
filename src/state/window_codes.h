// Window codes and class strings of the parameters: which windows show a parameter, what kind of
// value it is and on which card types it exists for the connected device.
#pragma once

// Writes the window codes of nr (one or two characters, "?" for none and for unknown numbers)
// into text, which must hold 3 bytes.
void iGetParamFenster(char* text, int nr);

// Writes the class string of nr (class letters followed by the card-type digits on which it exists
// now; "?" for unknown numbers) into text, which must hold 6 bytes.
void iGetParamKlasse(char* text, int nr);

// What decides whether the class string of nr names its card types: 0 when nothing beyond the card
// type does (the string is fixed), else a number that every parameter decided by the same capability
// or ident rule shares. -1 for unknown numbers.
int iGetParamKlassenRegel(int nr);
