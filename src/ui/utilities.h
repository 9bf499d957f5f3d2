// Small utilities every subsystem uses: allocation, text trimming, number texts, dates, the
// code-page conversion of device texts, small mathematical helpers, the base-128 numbers of the
// fieldbus exchange and the arrow-key acceleration of numeric controls. None shows a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// --- memory -------------------------------------------------------------------------------------

// A new block of `bytes` bytes, or null when memory runs out.
void* pMalloc(std::size_t bytes);

// Releases `vorher` (may be null) and returns a new block holding a copy of `text` with its
// terminator; null when memory runs out (nothing is copied then). A null text copies as "".
char* pStrKopie(char* vorher, const char* text);

// Releases a block of pMalloc or pStrKopie (null is allowed).
void vFree(void* block);

// --- dates and times -----------------------------------------------------------------------------

// The run-time date text of a moment in local time: month-day-year, "-" separated, 10 characters.
std::string sDatumText(std::time_t zeit);

// The run-time time text of a moment in local time: hours:minutes:seconds, 24-hour clock.
std::string sZeitText(std::time_t zeit);

// Rewrites a date text from month-day-year to day-month-year order in place ("11-18-2013" becomes
// "18-11-2013"). A text shorter than 10 characters is left unchanged.
void vDatumUmformen(char* datum);

// Reads the current date (day-month-year, buffer of at least 11 bytes) and time (buffer of at least
// 9 bytes) so that both belong to the same second, also across midnight.
void vDatumZeitLesen(char* datum, char* zeit);

// As vDatumZeitLesen, with the current moment taken from `jetzt` at every reading.
void vDatumZeitLesenVon(char* datum, char* zeit, std::time_t (*jetzt)());

// --- texts and number texts -----------------------------------------------------------------------

// Cuts the text to at most `laenge` characters (never splitting a UTF-8 character) and removes
// trailing blanks; a text of blanks only becomes empty.
void vLeerzeichenAbschneiden(char* text, int laenge);

// Cuts a number text to at most `laenge` characters, then strips trailing zeros after the decimal
// point ("12.500" -> "12.5", "12.000" -> "12", ".000" -> "0"). Returns 1 when decimals remain,
// 0 when none remain or the text has no point, -1 for an empty text.
int iNullenAbschneiden(char* text, int laenge);

// Writes the value in fixed-point notation with `dezimalen` decimals (0 to 10; any other count
// uses 6), always with "." as the decimal point, and strips trailing zeros with iNullenAbschneiden.
// At most `laenge` characters are written: the target must hold laenge + 1 bytes.
void vRealZuText(char* ziel, double wert, int dezimalen, int laenge);

// Fills the buffer with `anzahl` blanks and a terminator and returns it; a count above 80 or below
// 0 gives an empty text (the buffer must hold 81 bytes).
char* pLeerzeichen(char* puffer, int anzahl);

// --- device texts ----------------------------------------------------------------------------------

// Converts one byte of a device text (code page 437) into the Windows-1252 byte of the same
// character; characters that have no place in the program's set become "#".
unsigned char ucZeichenUmsetzen(unsigned char zeichen);

// A device text in code page 437 as the program's UTF-8 text, each byte through ucZeichenUmsetzen.
std::string sGeraeteTextZuUtf8(std::string_view cp437);

// Decodes a signed base-128 number: character 0 is the sign ("-" negative), the following bytes
// are digits (byte value minus 30h), least significant first. An empty text or a sign alone gives
// 0; a value beyond the 32-bit range (a long or garbled answer) saturates at the range's end and,
// when `ueberlauf` is given, sets it (else it is cleared).
std::int32_t iAsciiZuInt(const char* text, bool* ueberlauf = nullptr);

// --- small mathematical helpers -------------------------------------------------------------------

// The absolute value.
double dBetrag(double wert);
// The larger value; the first when equal.
int iMaximum(int a, int b);
// The first value when it is less than or equal to the second, else the second.
double dMinimum(double a, double b);
// -1 for a negative value, 1 for zero and positive values.
int iVorzeichen(double wert);

// The value cut to one significant digit (0.0372 -> 0.03, -480 -> -400); the power of ten goes to
// *faktor (0.01, 100). Below 1e-15 in magnitude it gives 0.0 with the factor 0.0; a value that is
// not finite comes back unchanged with the factor 1.0.
double dNormieren(double wert, double* faktor);

// --- arrow-key acceleration -------------------------------------------------------------------------

// One step of the increment acceleration of a numeric control, called at every value change with
// the current program time in seconds. Returns 1 when the control's increment must be set to
// *inkrement (it grew tenfold), else 0. One state serves the whole program (one control at a time).
int iTastenBeschleunigungSchritt(double jetzt, int basis, int maximum, int reset, int* inkrement);

// Accelerates the increment of a numeric control whose arrow is held: called at every value change,
// it sets the control's increment tenfold (up to `maximum`) after each 2 s of changes no more than
// 1 s apart, and starts again from `basis` after a pause or with `reset`. Always 1.
int iTastenBeschleunigung(int panel, int control, int basis, int maximum, int reset);
