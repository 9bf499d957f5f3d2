// What the program knows of the connected device beyond its parameter values: the 16-character
// ident (the value of parameter 544) and what it encodes, the status and control bytes, the
// signal-type assignment tables, the names shown to the user and a few typed value getters.
#pragma once

#include <cstddef>

// Characters of the ident; its storage holds that many characters and a terminator.
constexpr int KENNUNG_ZEICHEN = 16;
// The ident text (UTF-8; normally 16 ASCII characters). Empty at program start.
extern char Geraetekennung[];

// Ident.
// Stores the ident, cut to 16 characters at a character boundary; null stores the empty text.
void SET_GERAETEKENNUNG(const char* ident);
// mapped 0: the ident itself; else a copy (overwritten by the next call) with characters 0-3
// "M"/"U" read as "0" and "I" as "1".
const char* GET_GERAETEKENNUNG(int mapped);
// How many times the ident has been stored since program start (SET_GERAETEKENNUNG, a text stored
// into parameter 544, the reset). Equal counts mean the ident has not been stored in between.
unsigned iKennungGespeichert();
// Counts one store of the ident; the writers of the ident's storage call it.
void vKennungGespeichertZaehlen();
int GET_BUSTYP();          // character 9, the fieldbus letter
int GET_KARTENTYP();       // character 10 minus "0"; below 0 gives 0
int GET_ANZAHL_MAGNETE();  // character 11 minus "0"; below 0 gives 1
// Writes GET_KARTENTYP as decimal text (at most 3 bytes with the terminator).
void KARTENTYP_TEXT(char* out);
const char* GET_KENNUNG_MASKE();  // "111" on family two, "110" on family one
int KENNUNG_HAT_M();              // 1 when one of the first GET_ANZAHL_EINGAENGE(-1) characters is "M"
// "QMR", "VL6", "QMR Standalone" (family 0 with standalone while GET_QMR_GERAET); else "No Device".
const char* GET_FAMILIENNAME(int family, int standalone);
// Card-type name in the current language; a type outside 0-2 counts as 0.
const char* GET_KARTENTYPNAME(int type);
int GET_GRUPPENANZAHL();  // 15
// Row 0: element count of parameter 151 (8 with the profile generator); other rows: that of 171.
int GET_TABELLENWERT(int row);

// Status and control bytes (n 1 or 2). Setters store the low byte; other n do nothing.
// Getters return the byte widened with its sign, 0 for other n.
void SET_STATUSBYTE(int n, int value);
void SET_STEUERBYTE(int n, int value);
int GET_STATUSBYTE(int n);
int GET_STEUERBYTE(int n);
int GET_LOCAL_CONTROL();  // bit 0 of control byte 1 (0 or 1)
int GET_FREIGABE();       // bit 1 of control byte 1 as masked (0 or 2)

// Signal-type assignment.
int GET_ANZAHL_EINGAENGE(int kind);
int GET_ANZAHL_ZUORDNUNGEN();
// Stores mark at ZuordnungErlaubt[type][input]; returns 0, or 1 for a type or input out of range.
int SET_ZUORDNUNG(int type, int input, int mark);
// ZuordnungErlaubt[type][input]; 0 for indexes outside the 8 x 8 table.
int GET_ZUORDNUNG_ZEICHEN(int type, int input);
// 1 when the ident character at `position` fits the hardware type that signal type `type` needs on
// input `input`; 0 otherwise, also for indexes outside the tables.
int ZUORDNUNG_PRUEFEN(int input, int type, int position);
// Stores the hardware type that signal type `type` needs on `input`; 0 stored, 1 out of range.
int SET_ZUORDNUNG_WERT(int type, int input);
// 0 for an input outside 0-7.
int GET_ZUORDNUNG_WERT(int input);
// The stored classes of all ZUORDNUNG_SLOTS slots as they stand, and back (a window puts them back
// on Cancel).
constexpr int ZUORDNUNG_SLOTS = 8;
void vZuordnungWerteLesen(int (&werte)[ZUORDNUNG_SLOTS]);
void vZuordnungWerteSetzen(const int (&werte)[ZUORDNUNG_SLOTS]);
int GET_EINGANG_AKTIV(int i);
int GET_SIGNALTYP(int i);
int GET_ANALOGAUSGANG_PARAM(int i);

// Parameter-backed getters and setters (0 when the parameter has no storage).
int GET_BETRIEBSART();  // 41
int GET_COMPORT();      // 53
int GET_SPRACHE();      // 61
// A language index as a row of the three-language text tables: 0-2 as given, German (0) for any
// other value (parameter 61 can come from a damaged file).
int iSprachZeile(int sprache);
// The current language (parameter 61) as such a row: iSprachZeile(GET_SPRACHE()).
int Sprache();
int GET_PARAMETER_121();  // 121
int GET_MAGNET();         // 221
int GET_PARAMETER_252();  // 252
int GET_BUSADRESSE(int idx);
int GET_SIGNALPARAMETER(int kind);
void SET_BUSADRESSE(int value, int idx);
void SET_BUSBAUDRATE(int value, int idx);

// Derived modes.
int GET_REGLERART();
int GET_SOLLWERTART();
int GET_MODUS_MINUS3();
int GET_MODUS_MINUS4();
// Controller mode -9 or -10 (position and pressure axes together): of the mode value given, and of
// parameter 41 now.
bool IstModus910(int modus);
bool Modus910();
int GET_SKALIERUNG_NEUTRAL();

// Texts.
const char* GET_PROGRAMMTITEL();  // "TERV QMR/VL6"
int GET_TEXTBEFEHL();             // 42
// Writes the halves of both words, hi16(a).lo16(a).hi16(b).lo16(b), in decimal into `out` of
// `size` bytes (cut to fit, always closed by NUL): 3.1.0.7, or 1.0.26.11724 for libusb 1.0.26.
void VERSION_TEXT(char* out, std::size_t size, unsigned a, unsigned b);
// Copies `in` into `out` of `size` bytes, cut at a character boundary.
void TEXT_KOPIEREN(char* out, int size, const char* in);
// Copies `in` into a character array, bounded by the array's size.
template <unsigned long N>
void TEXT_KOPIEREN(char (&out)[N], const char* in) {
    TEXT_KOPIEREN(out, static_cast<int>(N), in);
}

// Returns ident, bytes and tables to their program-start state.
void GeraetZustandZuruecksetzen();
