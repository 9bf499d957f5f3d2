// The main window's status line: a row of display-only text fields along the bottom edge of a
// panel, created once with widths in percent of the panel width, laid out again after every size
// change and written field by field with a text and two colour codes. A text too wide for its field
// is shortened and ends in "..". Fields are numbered from 0. Main thread only.
#pragma once

#include <cstddef>

constexpr int STATUS_MAX_FELDER = 20;

// The colour codes of the fields: 0 the panel's background (as read when the status line was
// created), 1 black, 2 red, 3 green, 4 yellow, 5 blue, 6 cyan, 7 magenta.
constexpr int STATUS_FARBEN_ANZAHL = 8;
extern int StatusFarben[STATUS_FARBEN_ANZAHL];

// Creates `anzahl` fields (cut to 20) on the panel and lays them out. `breiten` holds the widths in
// percent; widths that do not add up to exactly 100 (or hold a negative one) give a warning popup
// and equal widths, and the caller's first width is set to -1; a first width of -1 asks for equal
// widths without warning. A count below 1 creates no status line: its writes and reads then
// answer 1. A status line made before for another panel is forgotten (its fields stay there).
void STATUSZEILE_ERSTELLEN(int panel, int* breiten, int anzahl);

// Lays the fields out again for the panel's current size; does nothing before the status line
// exists.
void STATUSZEILE_ANORDNEN();

// Writes `text` (UTF-8) into field `feld` with a text colour and a background colour code (a code
// outside 0 to 7 gives black text, respectively the panel's background). Returns 0, or 1 when the
// field is not a field of the status line (nothing changed).
int STATUSZEILE_SCHREIBEN(const char* text, int feld, int textFarbe, int hintergrundFarbe);

// Lets field `feld` take the place of itself and the `anzahl` - 1 fields after it (a text too long
// for one field): their widths are added to its own and they are hidden until it spans one field
// again (`anzahl` 1). Returns 0, or 1 when a field of the range is not a field of the status line
// (nothing changed).
int STATUSZEILE_SPANNE(int feld, int anzahl);

// Copies the field's text (without its framing blanks) into `puffer` of `groesse` bytes, cut at a
// character boundary and always terminated. Returns 1 when the field is not a field (or the buffer
// is null or empty), else the status of the read (0 or a negative error of the panel layer). A field
// that was never written reads "".
int STATUSZEILE_LESEN(char* puffer, std::size_t groesse, int feld);

// The length in characters of the field's text without its framing blanks (0 for a field never
// written). Returns 1 when the field is not a field, else the status of the query.
int STATUSZEILE_TEXTLAENGE(int* laenge, int feld);

// The internal status-line error popup for a result code.
void STATUSZEILE_FEHLER(int code);

// Forgets the status line (program-start state; for tests).
void vStatuszeileVergessen();
