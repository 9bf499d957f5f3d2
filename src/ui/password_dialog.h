// The service-password dialog, its control callbacks, and the hidden shortcut
// button through which a window asks for the service password. The typed text
// goes nowhere but the comparison: the entry shows nothing of it (one star per
// character in a display box beside it), and it is never logged or shown. Main
// thread only.
#pragma once

#include "ui/password_store.h"

// The panel file "pass.uir": panel P_KENNW and its controls.
constexpr const char* PASS_DATEI = "pass.uir";
constexpr int P_KENNW = 1;
constexpr int KENNWORT = 2;  // the text entry (callback KW_EIN)
constexpr int KENNW_SP = 3;  // the star display with the caption
constexpr int OK_TASTE = 4;
constexpr int ABBR_TASTE = 5;
constexpr int P_KENNW_HOEHE = 130;

// Asks for a password and compares it with the stored setting `erstes`, then
// with `zweites` (KEIN_PASSWORT: none). Returns 1 when the typed text is the
// first password, 2 when it is the second, 0 when the user cancelled (the
// Cancel button, or closing the dialog through the desktop). A wrong password
// gives a warning and the dialog stays open with the text kept, without limit
// of tries; a setting whose stored entry is damaged accepts nothing, and the
// dialog names it and the command that sets it. The comparison always ignores
// letter case: the settings hold hashes of the case-folded text, so
// `grossKlein` must be 0 (every caller passes 0; any value compares without
// case). `sprache` chooses the texts (0 German, 1 English, 2 French).
int iPasswortDialog(PasswortEinstellung erstes, PasswortEinstellung zweites, int grossKlein, int sprache);

// Writes one '*' per character of the entry's text, at most `anzahl`, into the
// display control. Returns 1 for a count above 100 (nothing changed), a
// negative error of reading the entry, or the result of setting the display.
int iSterneAnzeigen(int panel, int eingabe, int anzeige, int anzahl);

// The highlight of the star display: mode 1 on (caption and text black), 0 off
// (grey); mode 2 forgets the remembered state and acts as 1. Nothing happens
// when the mode is the remembered state.
void SET_ACTIVE_PASSW(int panel, int modus);

// Callback of KENNWORT: swallows its commits, writes the stars on a change,
// swallows Backspace and the cursor, editing and function keys, and switches
// the highlight with the focus.
int KW_EIN(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Puts a hidden button (1x1 pixel, transparent, outside the visible area) on
// the panel whose shortcut key (modifiers | key; with modifiers 0 always
// Ctrl+Alt+Down) asks for the service password while *freigabe is 0 and sets it
// to 1 after a right one. Returns the button's id or the first negative error
// of the panel layer.
int iNeuPasswortTaste(int panel, int modifikatoren, int taste, int* freigabe, int sprache);
// Callback of the hidden button (callback data: the unlock flag). Returns 0.
int iCheckPasswort(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// A key filter that types '*' for every character key without Alt and swallows
// the Delete, Home, End, Page Up, Left and Right keys when they carry no
// character or Alt. No control uses it.
int STRING_CALLBACK(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Registers "pass.uir" and the callback names it uses; repeated calls do
// nothing. Returns 0.
int iPassDateiRegistrieren();
