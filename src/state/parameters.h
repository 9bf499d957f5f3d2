// The data set: the fixed list of the 339 parameter numbers, the type of each, the storage of every
// value and the typed access by parameter number and element index.
//
// Type codes: 0 text (NUL-terminated UTF-8), 1 32-bit integer, 2 64-bit real, 3 integer array,
// 4 real array. Storage is module data that lives for the whole run; addresses stay valid.
#pragma once

constexpr int ANZAHL_PARAMETER = 339;

// The 339 numbers in file, report and transfer order, closed by 0.
extern const int ParameterNummern[ANZAHL_PARAMETER + 1];
// The type code of each entry of ParameterNummern; all 0 until ParameterTypenFuellen runs.
extern int ParameterTypen[ANZAHL_PARAMETER];

// Fills ParameterTypen from the dictionary (one lookup per entry of ParameterNummern).
void ParameterTypenFuellen();

// The position of a number in ParameterNummern (0-338), or -1 for a number not in the data set.
// Constant time; writes no error-log entry.
int iParamListenPosition(int nr);

// One sequence of a motion profile; SequenzEdit is the exchange record of the profile store and
// carries the values of parameters 185-190 and 1085-1087.
struct SequenzDaten {
    double dZielPosition;     // 185
    double dZielDruck;        // 1085
    double dGeschwindigkeit;  // 186
    double dBeschleunigung;   // 187
    double dVerzoegerung;     // 188
    double dStopzeit;         // 189
    int iSequenzAusgang;      // 190
    int iSequenzEnde;         // 1086
    int iProfilEnde;          // 1087
    SequenzDaten* next;       // the following sequence in a profile list
};
extern SequenzDaten SequenzEdit;
// The axis (0 or 1) of each of the seven profiles; element 0 is the value of parameter 181.
extern int ProfilAchse[7];

// Largest byte size of any text value, terminator included. A caller's buffer of this size holds
// every text that iGetParamWert copies out.
constexpr int PARAM_TEXT_MAX_BYTES = 384;

// Address of element idx of parameter nr (an int, a double or the first char of a text), or null.
// On success *type receives the type code. An array index outside the parameter's range gives null
// with *type set; a number without storage gives null with *type untouched. Both refusals append an
// entry (nr, idx, -2) to the error log. The row of 223/224 follows parameter 221 and the set of the
// two-set parameters follows parameter 20001; a value of either outside 0-1 is refused the same way.
void* piGetParamAdresse(int* type, int nr, int idx);

// Text buffer size (characters + terminator) of a text parameter; 0 for every other number.
int iGetParamTextLaenge(int nr);

// Size in bytes of the elements in use of parameter nr for the type code given; 0 for numbers
// without one (see the data-set description for the table).
int iGetParamGroesse(int type, int nr);

// Stores a value: text for type 0 (cut to the parameter's length at a character boundary), ivalue
// for types 1 and 3, rvalue for types 2 and 4. Returns 0 stored, 1 no storage, 2 text needed but null.
int iSetParamWert(int nr, int idx, const char* text, int ivalue, double rvalue);

// Reads a value into the output its type needs. A text needs a buffer of PARAM_TEXT_MAX_BYTES bytes
// (or 3 x its text length: a stored text never holds more); iGetParamText takes a buffer size.
// Returns 0 read, 1 no storage, 2 the needed output pointer is null.
int iGetParamWert(int nr, int idx, char* text, int* ivalue, double* rvalue);

// Reads a text value into a buffer of `size` bytes, cut at a character boundary.
// Returns 0 read, 1 no storage or not a text, 2 out null or size below 1.
int iGetParamText(int nr, int idx, char* out, int size);

// The integer value of an integer or integer-array parameter; 0 for anything else or no storage.
int iGetParamInt(int nr, int idx);

// Selects the active parameter set (parameter 20001): `set` when the second set exists, else 0.
void piSetParamSatz(int set);
// The value of parameter 20001 when the second set exists, else 0.
int iGetParamSatz();
// 1 when the second parameter set exists (its capability flag on card type 2), else 0.
int iZweiterSatzVorhanden();
// For the two-set parameters while the second-set flag is set: *second = 1, result 2;
// else *second = 0, result 1.
int iGetParamSatzAnzahl(int nr, int* second);

// Clears every value to 0 and the empty text and ParameterTypen to 0 (program-start state).
void ParameterSpeicherLeeren();
