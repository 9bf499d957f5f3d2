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

// Scaling capability: a value whose low byte (read as a signed character) is not 0 or 1 changes
// nothing. Otherwise stores the flag, sets parameter 527 (the time base of the dither frequency)
// to its default and replaces the dither frequency (111) by the nearest frequency the device
// realises on that base.
void SET_FEATURE_SKALIERUNG(int value);
