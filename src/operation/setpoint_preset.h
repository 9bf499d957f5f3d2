// The setpoint preset window: the card follows a command value given from the tool (parameter 504
// switches it on), moved in steps. A parameter window of window code "0", modeless (kind 33),
// each change written to the card at once; beside it a live data or recording window runs one
// cycle per pass. Main thread only.
#pragma once

// Runs the whole window until OK, Cancel or the close-all-dialogs request. The preset is always
// switched off in the card on the way out when it was switched on. Returns 0.
int iSollwertVorgabe();

#include "ui/param_entry.h"

// The window's panel while it is open, 0 otherwise (tests).
int iSollwertPanel();
// The entry of parameter `nr` while the window is open, else null (tests).
const ParamEintrag* pSollwertEintrag(int nr);
// The panel and control of parameter `nr` (-1 the OK button, -2 Cancel) while the window is open;
// returns 1, or 0 when there is none (tests).
int iSollwertKontrolle(int nr, int* panel, int* control);
