// The main window: its panel (MAINPANEL of "main.uir") sized to the screen with the device picture,
// its title, its menu bar in three languages with the service items, its toolbar and status line,
// the status timer that polls the card every 2.0 s, and the mouse mode of the profile graph.
// Main thread only.
#pragma once

#include <string>

#include "ui/main_file.h"

// Least size of the main panel: a smaller screen area still gets this much.
constexpr int HAUPTPANEL_MIN_HOEHE = 300;
constexpr int HAUPTPANEL_MIN_BREITE = 400;

// Main panel callback: EVENT_CLOSE runs the orderly exit unless it was confirmed; EVENT_PANEL_SIZE
// and -1 size the panel to the screen area less 20 pixels and show the device picture (-1 also
// when the area is unchanged, as after a family change). Returns 0 (1 for a close it handled).
int PanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Sets the main window's title from the program title, `dateiname`, the card-type and family name,
// cut to 81 characters.
void FENSTERTITEL_SETZEN(const char* dateiname);
// The title as FENSTERTITEL_SETZEN builds it (for the window and its tests).
std::string sFensterTitel(const char* dateiname);

// Sets every menu text for the language and state, the check marks of items 53 and 54 and the
// window title.
void MENUE_BILDER();
// Mode 1 rebuilds the menu bar and toolbar and refreshes; 0 refreshes dimming, toolbar and status
// line; 5 the status line only; 3 adds the service items while they are requested; 4 removes
// them. Every mode but 3 clears the service request.
void MENUE_AKTUALISIEREN(int modus);

// Writes the status line's fields from the state: interface, ON-Line, demo and, ON-Line on a
// device with status bytes, what the stored status bytes say (the live-data window is refreshed
// once whenever the control source or the manual state shown changes).
void vStatuszeileAktualisieren();

// Status timer callback (EVENT_TIMER_TICK; -1 from windows that read the status themselves, with
// eventData1 the status of a device without status bytes: 0 ready, 1 error; 0 from the start-up).
// Returns 0.
int GetKartenStatus(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The status polling (TimerEnable toggles it); 1 at start.
void SET_STATUSABFRAGE(int an);
int GET_STATUSABFRAGE();
// While set (the exit questions are open) a tick only looks whether the card's link still opens,
// and a card that is gone switches the program OFF-Line without a box; 0 at start.
void vStatusabfrageStill(int still);
// The service request (HWEnable sets it before MENUE_AKTUALISIEREN(3)).
void SET_SERVICE_ANFRAGE(int an);
int GET_SERVICE_ANFRAGE();

// The profile graph's last mouse event and mouse mode, set by GRAFIK_MAUSMODUS.
extern int iGrafikEreignis;
extern int iGrafikMausModus;
// Commit (1): event 1, mode 1000 after mode 4, else 1 with neither Ctrl nor Alt held; clicks
// (3 to 6): the event, and the mode the event, or 0 with Ctrl or Alt held. Ctrl and Alt are read
// from the GUI layer's modifier state.
void GRAFIK_MAUSMODUS(int event);

// The screen area the main window sizes itself to (the GUI layer's available screen area of the
// window's screen). Tests point it at a screen of their own size.
extern int (*pfBildschirmGroesse)(int* hoehe, int* breite);

// Points the start-up's seams at the main window (panel, splash, status timer) and registers the
// panel's callbacks by name.
void vHauptfensterHooksSetzen();
// Loads MAINPANEL, sizes it and returns its handle (< 0 when it cannot be loaded). Once loaded, the
// main window is the panel callback of the family change, the status refresh of the windows and
// the modeless list's menu refresh.
int iHauptPanelLaden();
// The device picture the main panel shows now (file name; the file need not exist).
const char* pHauptBild();
// The status timer's interval (seconds) and whether it runs.
void vStatusTimerSetzen(double intervall, int an);
// Forgets the module state (program-start state; tests): the sizing, the service items, the
// polling flag, the status memos and the mouse mode. `ersteKorrektur` 0 starts with the one
// correction of an oversized panel already spent (tests that size the panel exactly).
void vHauptfensterZuruecksetzen(int ersteKorrektur = 1);
void vStatusTimerZuruecksetzen();
