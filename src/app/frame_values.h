// Values of the application frame that the data set, its dictionary and the windows read (through
// the hooks that start-up points at them, app/hooks.h).
#pragma once

// The conversion factor of parameter 112 (level): 2 x the value of parameter 521. The frame
// recomputes it after defaults, the initial reading and the switch to ON-Line; 0 at load.
extern double dFaktorPegel;

// The main window's panel: the parent of every popup and parameter window. 0 while no main window
// exists (a run without window); popups are then top-level windows.
extern int iHauptPanel;
