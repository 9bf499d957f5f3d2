// The dither frequencies the device can realise: its period is a whole multiple of the device's PWM
// time base (the factor of parameter 111).
#pragma once

#include "ui/input.h"

// What the dictionary says of the dither frequency now: the whole part of the factor of parameter
// 111 as the period unit (at least 1) and the limits of 111. The numeric input's default dither
// source.
DitherDaten DitherDatenLesen();

// Turns frequency `value` into the nearest lower frequency the device realises, as a whole number
// within the limits of parameter 111: the period 1000 / value is cut to a whole multiple of the time
// base (at least one base), the frequency 1000 / period is cut to an even number below 20 and to a
// multiple of 5 from 20 on. With `setFlag` non-zero it also sets attribute `attribute` of the
// control to the increment that suits the period. A frequency of 0 or below (or not a number) has
// no period and gives the minimum of parameter 111.
double iSchrittweite(double value, int setFlag, int panel, int control, int attribute);
