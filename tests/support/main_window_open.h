// The main window as the start-up shows it: its panel loaded, its status line, shown, its menu bar
// built. For the tests that open windows beside the real main window.
#pragma once

#include "app/frame_values.h"
#include "app/main_window.h"
#include "platform/gui/gui.h"
#include "state/hooks.h"
#include "ui/main_toolbar.h"
#include "ui/modeless.h"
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

// The main window gone again with what it was for the program (toolbar, status line, the list of
// open windows, the panel callback of the family change and the menu refresh).
inline void vHauptfensterWeg() {
    if (iHauptPanel > 0) DiscardPanel(iHauptPanel);
    iHauptPanel = 0;
    vToolbarVergessen();
    vStatuszeileVergessen();
    vFensterListeZuruecksetzen();
    pfPanelCallback = nullptr;
    vSetMenueAktualisieren(nullptr);
}
