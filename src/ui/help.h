// The two help-file paths that the help display opens by context id.
#pragma once

// Stores copies of the help path and the step-by-step help path (null stores the empty text).
// A path longer than the store is cut at a character boundary. No result.
void vSetHilfeDateien(const char* hilfePfad, const char* schrittPfad);

// The stored paths; empty until vSetHilfeDateien is first called.
const char* pcGetHilfeDatei();
const char* pcGetSchrittHilfeDatei();

// Help requests of a direct showHelp call (event -1).
constexpr int HILFE_KONTEXT = 1;               // the topic of a context id
constexpr int HILFE_SCHRITT_FUER_SCHRITT = 2;  // the step-by-step help for the connected device

// 1 when the help file (`welche` 1: the step-by-step file) exists; otherwise shows the
// missing-file message with the file's path in the current language and returns 0.
int iHilfeDateiPruefen(int welche);

// The topic of the step-by-step help for the device state (controller flag, parameter 41, number
// of solenoids); 0 when the controller mode has none.
int iSchrittHilfeThema();

// Help display; has the signature of a control callback and always returns 0.
// Event commit: shows the topic whose context id stands in the int cell `kontext` points to.
// Event -1 (a direct call): `anfrage` 1 the topic `id`, 2 the step-by-step help (device family two
// only), any other value the contents (family two) or that help command with `id` (family one).
// Other events do nothing. A missing file is reported and nothing is opened.
int showHelp(int panel, int control, int event, void* kontext, int anfrage, int id);
