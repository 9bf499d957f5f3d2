// Group and single-parameter transfers between the data set and the card. Parameters are
// addressed by command group and position (state/addressing.h); values travel as Windows-1252
// texts, reals scaled by the dictionary's factors. Every transfer returns a transfer result (see
// link/comm_errors.h).
//
// Group, count and first position select what is moved:
//  - first position 0 and count -1: every parameter group of the card type (read from D0h, write
//    from C0h, GET_GRUPPENANZAHL groups), each whole, under a progress panel;
//  - first position 0 and count n: the n groups from `group` on, each whole;
//  - first position p (20h or more): `group` alone, n values from p on.
// A count other than -1 may carry a flag in its second byte that keeps the wait cursor off.
#pragma once

// The skip marker: a slot that holds it is not sent by a group write.
constexpr const char* SKIP_MARKE = "BnS";

// Writes the values of the list's parameters. Returns 0, 1 (the user answered No to the retry
// question; now OFF-Line), 2 (cancelled), 3 (port not opened; now OFF-Line) or -1 (OFF-Line).
int GRUPPEN_SCHREIBEN(int group, int count, int firstPosition, int types[], int numbers[], int listLength);

// Reads values into the data set; a list length of 0 stands for the 339 entries of
// ParameterNummern. Returns 0, 1 (second failure or failed reset; now OFF-Line), 2, 3 or -1.
int GRUPPEN_LESEN(int group, int count, int firstPosition, int types[], int numbers[], int listLength);

// As GRUPPEN_LESEN, for runs of positions that need not start at a group's first position: only
// the entries whose value was delivered are taken.
int GRUPPEN_LESEN_2(int group, int count, int firstPosition, int types[], int numbers[], int listLength);

// Writes one value (text, int or double as `type` says) to one position inside its own transfer
// bracket; factor kind 1 divides a real by `factor`, other kinds convert it as the dictionary's
// special conversions do. Returns 0 (also after a cancel), 1 (No to the retry question, or a
// position below 1Fh), 3 or -1.
int WERT_SENDEN(int type, void* value, int group, int position, char factorKind, double factor);

// Writes one parameter element; a null `value` takes the element's own storage. A real is first
// rounded to its factor within its limits and stored back. Returns 1 when the parameter has no
// storage or no write position, else the result of WERT_SENDEN.
int PARAMETER_SCHREIBEN(int number, int index, void* value);

// Reads one value from one position (no transfer bracket). Returns 0 (also after a cancel), 1, 3
// or -1; a failed read leaves `value` unchanged.
int WERT_LESEN(int type, void* value, int group, int position, char factorKind, double factor);

// Reads one parameter element into `value` (a text needs PARAM_TEXT_MAX_BYTES bytes) or, when
// null, into its storage. Returns the result of
// WERT_LESEN; 1 when it has no storage or no read position.
int PARAMETER_LESEN(int number, int index, void* value);

// The wire text of one stored parameter element (write direction, as a group write prepares it)
// into `text` of 45 bytes; "BnS" for an element without storage.
void WertZuText(char* text, int number, int index);
// Takes a wire text into the element's storage (read direction, as a group read does). Returns 0,
// or 1 when the element has no storage or the text does not parse (the stored value stays).
int TextZuWert(const char* text, int number, int index);
