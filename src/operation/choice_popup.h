// A modal choice popup: a short text above one round choice button per enabled choice, with OK
// and Cancel, OK alone, or no buttons. Its panel P_AUSWAHL belongs to the message panel file.
#pragma once

// Panel and controls of the choice popup in the message panel file.
constexpr int P_AUSWAHL = 20;
constexpr int AUSWAHL_OK_TASTE = 2;
constexpr int AUSWAHL_ABBR_TASTE = 3;
constexpr int AUSWAHL_PFEIL_AUF = 4;
constexpr int AUSWAHL_PFEIL_AB = 5;
constexpr int AUSWAHL_ENTER = 6;
constexpr int AUSWAHL_ESCAPE = 7;
constexpr int AUSWAHL_AUSWAHL = 8;  // the template of the choice buttons, hidden after use
constexpr int AUSWAHL_TXT_MSG = 9;

// Shows the popup and returns the index of the accepted choice (*wert then holds its value), -1
// for Cancel when *wert was an enabled choice's value, -2 for Cancel otherwise, and -2 at once for
// bad arguments: more than 50 choices, `knoepfe` (-1 none, 0 OK, 1 OK and Cancel) or `rahmen`
// outside -1 to 1, a mask character other than "0" and "1" among the first `anzahl`, no choice
// enabled, a language outside 0 to 2 or a text of more than three lines. The enabled choice with
// the value *wert is preselected, else the first enabled choice (and *wert takes its value).
// Cancel puts *wert back.
int iAuswahlPopup(int* wert, int knoepfe, int rahmen, const char* titel, const char* text, const char* maske,
                  const char* const* labels, const int* werte, int anzahl, int sprache);

// The panel of the open choice popup, 0 when none (tests).
int iAuswahlPopupPanel();
