// What the units and list texts take from the parameter names and the signal recording.
#pragma once

#include <string>

// The full name of element idx of parameter nr in the current language; empty when it has none.
std::string ListenParamName(int nr, int idx);

// The label of recording channel `kanal`.
std::string KanalBeschriftung(int kanal);

// The process-value parameter of recordable signal `signal`, -1 when the device does not offer it.
int SignalParameter(int signal);

// The bracketed unit of process-value parameter nr ("[V]"), or "n.a." for -1.
std::string SignalEinheit(int nr);
