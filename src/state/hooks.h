// What the program state asks of the folders above it: each a function pointer with a safe default,
// pointed at the real function by start-up (vHooksSetzen, app/hooks.h). With the defaults the state
// builds and runs alone: nothing is shown, logged or laid out.
#pragma once

// The program's message box (buttons mode, icon kind, escape flag, title, text, help id); the result
// is the message box's. Default: shows nothing and answers 0, as a box that cannot be loaded.
using MeldungFunktion = int (*)(int buttons, int icon, int flag, const char* title, const char* text,
                                int help);
extern MeldungFunktion pfMeldung;

// Appends a refused parameter access to the error log (number, element, origin). Default: writes
// nothing. Returns 0.
extern int (*pfFehlerLogSchreiben)(int nr, int idx, int origin);

// Hands the help display its two file paths (help, step-by-step help). Default: does nothing.
extern void (*pfHilfeDateienSetzen)(const char* hilfePfad, const char* schrittPfad);

// The dither frequency the device realises nearest below `value` (value, set flag, panel,
// control, attribute). Default: the value unchanged.
extern double (*pfSchrittweite)(double value, int setFlag, int panel, int control, int attribute);

// The frame's level factor (2 x parameter 521). Default: 0, the value before the frame computes it.
extern double (*pfFaktorPegel)();

// The main window's panel callback (panel, event, callback data, event data 1, event data 2).
// Null while no main window exists (before it is built, and for the whole of a run without window);
// the frame sets it when it creates the main window. SET_VL6_FAMILIE calls it only when set.
using PanelCallbackFunktion = int (*)(int panel, int event, void* callbackData, int eventData1,
                                      int eventData2);
extern PanelCallbackFunktion pfPanelCallback;

// The main window's status refresh (its status timer's callback, GetKartenStatus), for the windows
// that read the card's status bytes themselves and call it with event -1 (eventData1: the status to
// show on a device without status bytes). Default: does nothing and returns 0, as a program without
// a main window; the frame sets it when it creates the main window.
using KartenStatusFunktion = int (*)(int panel, int control, int event, void* callbackData, int eventData1,
                                     int eventData2);
extern KartenStatusFunktion pfKartenStatus;
