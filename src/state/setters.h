// Setters of single parameter values that keep the value within the parameter's limits, and the
// setter of the scaling capability that rescales the dither frequency with it.
#pragma once

// COM port (parameter 53) and language (61): return 1 and store nothing for a value below the
// minimum or above the maximum of the parameter; else store it and return 0. Both values index text
// tables (the port names, the three languages), so a value below the minimum is refused too.
int SET_COMPORT(int value);
int SET_SPRACHE(int value);

// Selected solenoid (221) and operating mode (121): return 1 and store nothing for a value below the
// minimum or above the maximum of the parameter; else store it and return 0.
int SET_MAGNET(int value);
int SET_PARAMETER_121(int value);

// The list text (without brackets) of the current value of a displayed unit: parameter 124 for kind
// 1, 126 for kind 2, 122 otherwise. Returns a module buffer that the next call overwrites.
const char* SIGNALPARAMETER_TEXT(int kind);

// The list text of COM port `value` ("COM1" to "COM10"; empty outside). Returns a second module
// buffer that the next call overwrites.
const char* COMPORT_NAME(int value);

// Scaling capability: a value whose low byte (read as a signed character) is not 0 or 1 changes
// nothing. Otherwise stores the flag, sets parameter 527 (the time base of the dither frequency)
// to its default and replaces the dither frequency (111) by the nearest frequency the device
// realises on that base.
void SET_FEATURE_SKALIERUNG(int value);
