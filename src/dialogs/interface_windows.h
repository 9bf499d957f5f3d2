// The windows of the Konfiguration menu that configure the program itself: the interface (RS-232
// port with a connection test, or the identification of the USB bridge in use) and the language.
// They wait for each user event, set no dialog-open flag and do not look at the close-all request.
// Each entry point takes no argument and returns when its window has closed; the menu callbacks
// rebuild the menu bar afterwards. Main thread only.
#pragma once

#include "ui/param_entry.h"
#include "ui/window_format.h"

// The COM port (53) with the other RS-232 settings (51 to 56), window code "6". A port chosen
// OFF-Line is set at once; chosen ON-Line it takes effect only when the user agrees to close the
// connection on OK. OFF-Line, OK offers a test of the connection on the port set; a failed test
// sets the port back to the one at opening and keeps the window open. Cancel puts the port back.
// "konfig.kon" is written at every close.
void vKonfigSchnittstelleRS232();
// The identification of the USB bridge in use (81 to 86: serial number, description, vendor and
// product id, driver and library version), window code "6", OK alone. Without a reachable bridge a
// message, then the placeholders. Each text is cut to what its parameter holds.
void vKonfigSchnittstelleUSB();
// The language (61), window code "7": a language chosen applies at once and relabels the window;
// Cancel brings back the language at opening. "konfig.kon" is written at every close.
void vKonfigSprache();

// Relabels the open window of `anzahl` entries in the current language: each entry's label and
// choice list (every non-empty choice with its index as value, the value the language of the
// configuration windows), the title and the OK and Cancel buttons from `format`.
void vDialogSpracheAktualisieren(ParamEintrag* eintraege, int anzahl, FensterFormat* format);
