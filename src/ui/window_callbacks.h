// Callbacks and helpers that every window shares: the help context of the window built last, the
// label-width rule, the remembered panel and control of tab-page clicks, and the hand-over of
// control events of modeless windows to their loops. Main thread only.
#pragma once

// Help context id of the parameter window built last (its Help button shows it); negative: none.
extern int iHilfeKontext;

// Width in pixels that a label column needs for `text` in `font`: the wider of the text's first
// line and the rest after the first line feed, plus 30; `minimum` when that is larger.
// A null text counts as empty, a null font as the dialog font.
int iTextBreite(const char* text, const char* font, int minimum);

// Panel callback of tab pages: on a left click or double click remembers (panel, its active
// control) and makes the panel active. Returns 0.
int zebSetActivePanel(int panel, int event, void* callbackData, int eventData1, int eventData2);

// Tab-control callback: when the active tab page has changed, makes the panel of the new page
// (index in eventData1) the active panel. Returns 0.
int RunActivTab(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Hands out the remembered (panel, control) pair through the out-parameters (either may be null)
// and remembers the new pair in its place.
void vPanelMerkerTauschen(int* panelAus, int* controlAus, int panelNeu, int controlNeu);

// Control callback of modeless windows: a commit or a value change becomes the window's pending
// event (vSetEvent); other events are ignored. Returns 0.
int iParameterEingabe_cb(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);

// Registers showHelp, iParameterEingabe_cb, zebSetActivePanel, RunActivTab and ShowList by name, for panel
// files and the message box. The program calls it once at start.
void vFensterCallbacksRegistrieren();
