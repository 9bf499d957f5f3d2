// Builds a parameter window from its filled records and its layout: the panel, tab pages, group
// frames with captions, one control per shown record with its label and unit text, and the OK,
// Cancel and Help buttons; sizes and places everything itself. Main thread only.
#pragma once

#include "ui/param_entry.h"
#include "ui/window_format.h"

// Panels of "panelFormat.uir" that a tab page can be taken from.
constexpr const char* TAB_PANEL_DATEI = "panelFormat.uir";

// Builds and shows the window of `anzahl` records and `format`: modeless (registered in the list of
// modeless windows, control events through iParameterEingabe_cb) for a modeless window kind `art`,
// else as a modal popup. Stores the help context `hilfeKontext` for the Help button (negative: no
// help action) and writes the ids of everything made into the records and the format. Values,
// dimming and lists are left to iParamFensterAnzeigen. Returns 0 (also for null records or format,
// where nothing is built); errors of the panel layer are stored where the id would go.
int iParamFensterAufbauen(ParamEintrag* eintraege, int anzahl, FensterFormat* format, int hilfeKontext,
                          int art);
