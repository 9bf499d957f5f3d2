// The texts of the selection parameters' list positions, the unit sets that some lists and units
// share, and the function texts of the digital inputs and outputs, in the current language.
//
// Every lookup decides afresh from the device state; a position or a table index outside its table
// gives the empty text.
#pragma once

#include <string>

// Units of the controlled quantity by setpoint kind (0-2) and unit selection (0-5; 5 is the text of
// parameter 123).
std::string RegelgroessenEinheit(int art, int auswahl);
// Units of the second parameter set by selection 0-5 (5 is the text of parameter 10154).
std::string Satz2Einheit(int auswahl);
// Volume units by selection 0-2 (2 is the text of parameter 127).
std::string VolumenEinheit(int auswahl);
// Speed or torque units by torque mode (0-1) and selection 0-1 (1 is the text of parameter 125).
std::string DrehzahlEinheit(int modus, int auswahl);
// Unit of an input by its hardware kind 0-3.
std::string HardwareEinheit(int art);
// Unit of an analog signal type 0-7 ("%PW" for type 0 with the PWM scaling variant).
std::string SignaltypEinheit(int typ);
// The label of the free units: "Eigene Einheit" | "Free unit" | "Unité propre".
std::string EigeneEinheitText();

// True when nr is a selection parameter with list texts of its own; `text` then receives the text
// of position q (element idx for 151 and 171).
bool ListenText(int nr, int idx, int q, std::string& text);

// For 151 (digital input idx) and 171 (digital output idx): writes the text of function q into
// `text`, in square brackets when bKlammer is 1, and returns 1. Any other number returns 0 and
// leaves `text` as it was. `text` must hold DIG_TEXT_GROESSE bytes.
constexpr int DIG_TEXT_GROESSE = 160;
int iDigEinAusText(char* text, int nr, int idx, int bKlammer, int q);
// The unbracketed function text, or false for numbers other than 151 and 171.
bool DigEinAusText(int nr, int idx, int q, std::string& text);
