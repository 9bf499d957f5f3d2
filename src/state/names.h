// Parameter names: the full name and the window label of a parameter number in the current
// language, refined by the connected device, the controller mode and the element index.
#pragma once

#include <cstddef>

#include "state/name_tables.h"

// Bytes a caller's name buffer must hold for the four-argument iGetParamName: 68 characters of
// UTF-8 text (up to 3 bytes each) and the terminator, with room to spare.
inline constexpr std::size_t PARAM_NAME_GROESSE = 256;

// Writes the name of parameter `nr` (element `idx`) into `text`: the full name for `bFenster` 0,
// the window label otherwise. Returns 1 when a name was written; 0 when the number has no name,
// leaving `text` untouched. 1010 and 1011 write their text and still return 0. `text` must hold
// PARAM_NAME_GROESSE bytes.
int iGetParamName(char* text, int nr, int idx, int bFenster);

// As above, writing at most `size` bytes including the terminator; a longer name is cut at a
// character boundary. With `size` 0 nothing is written.
int iGetParamName(char* text, std::size_t size, int nr, int idx, int bFenster);

// The device state that decides which row of the name tables a call picks.
struct NamenZustand {
    bool fenster = false;      // window label asked
    bool regler = false;       // GET_REGLER
    int modus = 0;             // parameter 41, the controller mode
    bool vl6 = false;          // GET_VL6_FAMILIE
    bool identBit2 = false;    // GET_FEATURE_IDENT_BIT2
    int feature46 = 0;         // GET_FEATURE_46, the scaling variant 0..2
    int signaltypA = 0;        // parameter 131
    int signaltypB = 0;        // parameter 135
    bool feature50 = false;    // GET_FEATURE_50
    bool modusMinus3 = false;  // GET_MODUS_MINUS3
    bool modusMinus4 = false;  // GET_MODUS_MINUS4
    int sollwertart = 0;       // GET_SOLLWERTART
    int sensortyp = 0;         // parameter 10138
};

// True when a row of case `fall` holds in state `z`.
bool NamenFallTrifft(NamenFall fall, const NamenZustand& z);

// The row of parameter `nr` that state `z` picks, or null when the number has no name.
const NamenZeile* NamenZeileWaehlen(int nr, const NamenZustand& z);
