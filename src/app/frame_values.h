// Values of the application frame that the data set and its dictionary read.
#pragma once

// The conversion factor of parameter 112 (level): 2 x the value of parameter 521. The frame
// recomputes it after defaults, the initial reading and the switch to ON-Line; 0 at load.
extern double dFaktorPegel;

// The main window's panel callback (panel, event, callback data, event data 1, event data 2).
// Null while no main window exists (before it is built, and for the whole of a run without window);
// the frame sets it when it creates the main window. SET_VL6_FAMILIE calls it only when set.
using PanelCallbackFunktion = int (*)(int panel, int event, void* callbackData, int eventData1,
                                      int eventData2);
extern PanelCallbackFunktion PanelCallback;

// The main window's panel: the parent of every popup and parameter window. 0 while no main window
// exists (a run without window); popups are then top-level windows.
extern int iHauptPanel;
