// The main window's toolbar: seventeen positions that mirror items of the panel's menu bar. Every
// button picks its menu item, its tip is the item's label, its picture an icon file looked up beside
// the program. The menu refresh keeps it in step: a button whose item does not exist is left off,
// the ON-Line/OFF-Line pair shows the button that fits, and each button is dimmed as its item.
// Results are 0 on success, otherwise the code that ended the operation. Main thread only.
#pragma once

#include <array>

constexpr int TOOLBAR_MAX_EINTRAEGE = 20;
constexpr int TOOLBAR_ARGUMENTE = 12;
constexpr int TOOLBAR_TRENNER = -1;  // menu item id of a separator
constexpr int TOOLBAR_ENDE = -2;     // menu item id that ends the table

struct ToolbarEintrag {
    int iMenuPunkt;  // menu item id; -1 separator, 0 a button without menu item, -2 the end
    char sIcon[32];  // icon file name, "" for a separator
    int iAktiv;      // 1 shown, 0 not; separators always 1
};
// The toolbar's items in toolbar order; an item's position is its index plus 1.
extern ToolbarEintrag ToolbarTabelle[TOOLBAR_MAX_EINTRAEGE];

using ToolbarArgumente = std::array<int, TOOLBAR_ARGUMENTE>;

// Builds the (hidden) toolbar of the panel from its menu bar with the twelve menu item ids (the
// fifth fills both positions of the ON-Line/OFF-Line pair; 0 gives a button without menu item),
// replacing a toolbar built before. Returns the negative code of a failed creation (no toolbar
// then), the first failed insertion (the items inserted so far stay), else the result of switching
// the tips on.
int TOOLBAR_ERSTELLEN(int panel, const ToolbarArgumente& menuPunkte);
// Writes the icon file names into the table.
void TOOLBAR_ICONS();
// Sets which buttons are shown (twelve flags in the order of TOOLBAR_ERSTELLEN), shows the pair's
// button that fits `online`, displays the toolbar and dims each shown button as its menu item.
// Returns 1 when no toolbar exists, else the first failure or the result of the last dimming.
int TOOLBAR_AKTUALISIEREN(int online, const ToolbarArgumente& aktiv);
// Discards the toolbar if one exists (the platform's result), else 0.
int TOOLBAR_LOESCHEN();
// Replaces every item by a freshly labelled one and leaves the toolbar hidden; 1 when no toolbar
// exists.
int TOOLBAR_BESCHRIFTEN();
// Shows the internal toolbar error popup for a result code. A failure is shown once: further
// codes show nothing until a toolbar call succeeds again (a toolbar that cannot be made would
// otherwise bring a popup at every refresh of the status timer). Code 0 shows its own text.
void TOOLBAR_FEHLER(int code);

// The toolbar handle, 0 when none exists.
int iToolbarHandle();
// Forgets the toolbar without discarding it and clears the error popup's memory (tests).
void vToolbarVergessen();
