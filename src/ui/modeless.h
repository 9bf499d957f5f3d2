// The list of open modeless windows (three slots), the command and analysis flags that the menu
// rules ask, and the one pending control event through which the controls of a modeless window
// reach that window's loop. Main thread only.
#pragma once

// Modeless window kinds: command windows 32, 33, 34; analysis windows 39, 40.
constexpr int FENSTER_DIREKTANSTEUERUNG = 32;
constexpr int FENSTER_SOLLWERTVORGABE = 33;
constexpr int FENSTER_HANDBETRIEB = 34;
constexpr int FENSTER_SIGNALAUFZEICHNUNG = 39;
constexpr int FENSTER_ISTWERTE = 40;

constexpr int MODALLOSE_SLOTS = 3;

// 1 for the modeless kinds 32, 33, 34, 39 and 40, else 0.
char iModalloserFenstertyp(int art);

// Registers an open modeless window in the first free slot: counts it, sets the analysis flag
// (39: 2, 40: 1) or the command flag (other kinds: 1), clears the pending event and refreshes the
// menu bar. Returns the slot index, or -1 when all slots are taken (nothing registered then).
int iFensterAnmelden(int art, int panel);

// Frees every slot of the kind, lowering the count (never below 0) and clearing its flag; clears
// the pending event when fewer than two windows remain; refreshes the menu bar. Returns 0.
int iFensterAbmelden(int art);

// 1 when more than one modeless window is registered, else 0.
int iMehrereFenster();
// The analysis flag: 2 signal recording, 1 live data, 0 none.
char iAnalyseFensterOffen();
// The command flag: 1 while a command window is registered.
char iBefehlFensterOffen();

// Posts the pending event of the window with this panel (replaces an older one).
void vSetEvent(int panel, int control);
// When the pending event belongs to `panel`: hands out its panel and control (either pointer may
// be null), clears it and returns 1. Otherwise returns 0 and leaves the event where it is.
int iGetEvent(int* panelAus, int* controlAus, int panel);

// The menu-bar refresh that registrations call (the main window installs its refresh with the
// argument 0 = refresh, 1 = rebuild). Null: no refresh (no main window).
using MenueAktualisierenFunktion = void (*)(int neuAufbauen);
void vSetMenueAktualisieren(MenueAktualisierenFunktion funktion);
// Calls the installed menu-bar refresh with `neuAufbauen` (0 refresh, 1 rebuild); nothing without one.
void vMenueAktualisieren(int neuAufbauen);

// The kind and panel of a slot (0 and 0 for a free slot or an index outside 0 to 2).
int iFensterSlotArt(int slot);
int iFensterSlotPanel(int slot);
// The number of registered windows.
int iFensterAnzahl();

// Frees every slot, clears the flags and the pending event (program-start state; tests).
void vFensterListeZuruecksetzen();
