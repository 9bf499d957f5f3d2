// Services around the parameter-window builder: the layout metrics it reads, showing and
// refreshing the data set's values in a built window, a note line under the entries, closing a
// window and resetting its records. Main thread only.
#pragma once

#include "ui/param_entry.h"
#include "ui/window_format.h"

// Layout metrics read by the window builder.
constexpr int LAYOUT_WERT_BREITE = 1;      // width of a value control, default 100
constexpr int LAYOUT_EINHEIT_ABSTAND = 2;  // gap between a value control and its unit, default 6
constexpr int LAYOUT_EINHEIT_BREITE = 3;   // width of the unit column, default 45
constexpr int LAYOUT_ZEILEN_ABSTAND = 4;   // row pitch of the entries, default 30
constexpr int LAYOUT_ALLE = -1;

// Index -1 resets all four metrics to their defaults (value ignored) and returns 0. Index 1 to 4
// with a value of 0 or above sets that metric and returns 0; a negative value or another index
// returns 1 and changes nothing.
int iSetLayoutMass(int index, int wert);
// The metric of index 1 to 4; -1 for another index.
int iGetLayoutMass(int index);

// Gives `anzahl` records the closing defaults (vParamEintragReset) and the format its reset
// (vFensterFormatReset). Null arrays or format are skipped.
void vParamFensterReset(ParamEintrag* eintraege, int anzahl, FensterFormat* format);

// Closes the window of the format and resets the records. A modeless kind (iModalloserFenstertyp)
// releases the window's panel and unregisters the kind; any other kind takes the modal popup off
// the screen and releases it. Returns 0.
int iParamFensterSchliessen(ParamEintrag* eintraege, int anzahl, FensterFormat* format, int art);

// Adds a note line with the text to the window's panel, at left 20 and 65 pixels above the
// panel's bottom (10 pixels lower with tab pages). Returns the control id, or a negative error of
// the panel layer (also for a null format or text).
int iFensterTextHinzufuegen(FensterFormat* format, const char* text);

// Shows the data set's values in the window's controls: with `listenFuellen` 1 first the choice
// lists and unit texts are rebuilt; every entry is dimmed or enabled and gets its control mode
// (reals also decimals and a non-zero increment); every entry whose class string contains
// `klasse` shows the value its value slot `wertSlot` points to (texts up to 63 characters; with
// `nullWennGesperrt` set a dimmed number shows 0). Errors of single controls are skipped. At the
// end the active control of the active panel is made active again. Returns 0.
int iParamFensterAnzeigen(ParamEintrag* eintraege, int anzahl, const char* klasse, int listenFuellen,
                          int wertSlot, int nullWennGesperrt);
