// The main window as the start-up shows it: its panel loaded, its status line, shown, its menu bar
// built. For the tests that open windows beside the real main window.
#pragma once

#include "app/frame_values.h"
#include "app/main_window.h"
#include "platform/gui/gui.h"
#include "ui/status_line.h"

// Returns the main window's panel (also in iHauptPanel), or what loading it gave when it failed.
inline int iHauptfensterZeigen() {
    iHauptPanel = iHauptPanelLaden();
    if (iHauptPanel <= 0) return iHauptPanel;
    int breiten[12] = {9, 8, 8, 8, 16, 9, 7, 7, 7, 7, 7, 7};
    STATUSZEILE_ERSTELLEN(iHauptPanel, breiten, 12);
    DisplayPanel(iHauptPanel);
    MENUE_AKTUALISIEREN(1);
    return iHauptPanel;
}
