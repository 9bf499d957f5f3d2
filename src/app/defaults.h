// Default values of the data set and the new data set: every parameter set to its default, the
// question whether to save the current data set, the card-type choice of a new OFF-Line data set and
// the evaluation of its ident. Main thread only.
#pragma once

// Sets every parameter of the data set that has a default to it (both parameter sets, both solenoid
// rows of 223 and 224), checks the input assignments, sets the level factor, the default fieldbus
// lists, parameter set 0 and the set-up mode 0. Mode 0 (a new data set) also sets the scaling
// capability and the default firmware texts 542 and 543, mode 2 (before a file is read) the firmware
// texts only, mode 1 neither. Parameters without a default (53, 61, 541 to 547 ...) keep their value.
void PARAMETER_INITIALISIEREN(int mode);

// Sets the firmware texts of a data set without a card: 542 to the newest firmware of the current
// family, 543 to "1.0".
void vFirmwareTexteSetzen();

// Sets the level factor dFaktorPegel (app/frame_values.h) to 2 x the value of parameter 521.
void vFaktorPegelSetzen();

// Makes a new data set. `ask` 0 asks nothing, 1 asks whether to save a modified data set with Yes
// and No, 2 with Yes, No and Cancel; `choose` 1 lets the user choose the card type first. Returns 1
// when the new data set was made, 0 when the user cancelled the question or the save failed (the data
// set is then unchanged).
int NEUER_DATENSATZ(int ask, int choose);

// The type text of a card of family `family` (0 or 1) and card type `cardType` (0 to 2): "PX830",
// "VL630", "VL633", "VL636"; a card type outside 0 to 2 gives that of 0.
const char* pKartenTypText(int family, int cardType);

// Saves the data set to a parameter file (mode 0 always asks for the file, 1 uses the data set's own
// file when it has one, 2 saves to `name`); returns 1 saved, 0 not saved. The parameter-file code
// installs it; until then (and after a null) nothing is saved and the result is 0.
using ParameterSpeichernFunktion = int (*)(int mode, char* name, int nameLimit, const char* title,
                                           const char* version);
void vSetParameterSpeichern(ParameterSpeichernFunktion funktion);

// Sets the default entries of the fieldbus lists; the fieldbus diagnosis installs it at start-up.
// Until then (and after a null) the entries of the lists 92h, 93h and 94h of both fieldbus kinds are
// released (marked as not read), so that no list of an earlier device stays behind.
using BusTabellenInitFunktion = void (*)();
void vSetBusTabellenInit(BusTabellenInitFunktion funktion);

// The limit check of a new data set (class letter, read group): every checkable parameter of the
// class outside its limits is set to its default without being shown. Start-up installs the check;
// until then (and after a null) nothing is checked.
using GrenzwertPruefungFunktion = signed char (*)(const char* klasse, int gruppe);
void vSetGrenzwertPruefung(GrenzwertPruefungFunktion funktion);
