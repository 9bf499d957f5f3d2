// The dither frequencies the device can realise: its period is a whole multiple of the device's PWM
// time base (the factor of parameter 111).
#pragma once

// Turns frequency `value` into the nearest lower frequency the device realises, as a whole number
// within the limits of parameter 111: the period 1000 / value is cut to a whole multiple of the time
// base (at least one base), the frequency 1000 / period is cut to an even number below 20 and to a
// multiple of 5 from 20 on. With `setFlag` non-zero it also sets attribute `attribute` of the
// control to the increment that suits the period. A frequency of 0 or below (or not a number) has
// no period and gives the minimum of parameter 111; a time base below 1 counts as 1.
double iSchrittweite(double value, int setFlag, int panel, int control, int attribute);

// The increment a frequency control gets for a period of `count` time-base units.
int iSchrittweiteInkrement(double count);
