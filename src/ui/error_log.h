// The error log "ZEB_Error.err" in the working directory: one entry per refused parameter access.
#pragma once

// Appends one entry of three lines (date and time, the three numbers, an empty line; each line closed
// by CR LF). Origin -2 comes from the value lookup, -1 from the selection of a window's entries.
// When the file cannot be opened nothing is written and nothing reported. Always returns 0.
int iFehlerLogSchreiben(int nr, int idx, int fenster);
