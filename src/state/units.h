// The unit shown beside a parameter's value, or the text of one list position of a selection
// parameter, in the current language and for the current device state.
#pragma once

#include <cstddef>

// Bytes a caller's buffer must hold for the five-argument iGetParamEinheit: composed texts copy a
// parameter name or a channel label (UTF-8) and add brackets.
inline constexpr std::size_t PARAM_EINHEIT_GROESSE = 320;

// Writes the unit of parameter nr, or for a selection parameter the text of list position q, into
// `text` (PARAM_EINHEIT_GROESSE bytes). idx is consulted only by 151 and 171 (which input or
// output). bKlammer 1 asks the bracketed form ("[mA]") where the text kind allows it. A number
// without unit or list gives "n.a."; a position or table index out of range the empty text.
void iGetParamEinheit(char* text, int nr, int idx, int bKlammer, int q);

// As above, writing at most `size` bytes including the terminator; a longer text is cut at a
// character boundary. With `size` 0 nothing is written.
void iGetParamEinheit(char* text, std::size_t size, int nr, int idx, int bKlammer, int q);
