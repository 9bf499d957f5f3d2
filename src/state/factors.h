// Conversion factors, kinds and decimals of the parameters, the slopes of the six signal-scaling
// channels and the resolution factors derived from them.
//
// Kinds: 0 no factor (reported as 1.0), 1 linear (engineering value = device value x factor),
// 2 reciprocal (parameter 111 only), 3 offset (engineering value = device value + factor).
#pragma once

// Normalisation mark of the factor most recently answered by iGetParamFaktor: 0 none, 1 normalised,
// 2 normalised unless the feedback input is a digital sensor. The decimals and the display factor
// read it, so a caller asks a parameter's factor before its decimals or display factor.
extern signed char cNormierung;

// Writes the factor of `nr` (1.0 for a number without one) and returns its kind; sets cNormierung.
int iGetParamFaktor(double* factor, int nr);

// As iGetParamFaktor, with the special cases of the transfers (304-306, 308, 111, 1031-1036, 1192,
// 1195) answered first; those leave cNormierung as it was, except 1031-1036.
int iGetParamFaktorGesamt(double* factor, int nr);

// The factor used for display: that of iGetParamFaktorGesamt, times 32768 for a normalised linear
// factor while GET_FEATURE_45 is set; 111 gives 10.0. Returns the kind.
int iGetParamAnzeigeFaktor(double* factor, int nr);

// Writes the decimals shown for `nr`; returns 1 for a number with decimals in the dictionary, else 0
// with decimals 0.
int iGetParamNachkomma(int* decimals, int nr);

// Decimals of a resolution: how often the factor is multiplied by 10 until it reaches 1.0. A factor
// of 0 or below (or not a number) has no resolution and gives 0.
int iNachkommaAusFaktor(double factor);

// Decimals and rounding step of the profile columns: 185 6 decimals, step 0.001; 186-188 6 and
// 0.01; 189 2 and 0.01; 1085 5 and 0.01; result 1. Any other number gives 0 and leaves both outputs
// as they were.
int iProfilParamNachkomma(double* step, int* decimals, int nr);

// True when `nr` depends on the signal scaling: kind 1 the reference values of the scaling
// channels, kind 2 the values kept in reference units, kind 0 either; any other kind false.
int iParamSkalierungsAbhaengig(int nr, int kind);

// True for the solenoid-output values 2, 4, 11-14, 111 and 112.
int iParamMagnetAusgang(int nr);

// Slope of scaling channel 0-5 in device units: (r2 - r1) / |b - a|; 1.0 for a zero interface span
// and for a channel outside 0-5.
double dSkalierungSteigung(int channel);

// Derived resolution factor of 526, 528 and 1522-1526 (base value by device state times the
// parameter's own factor); with `store` set also stored as the parameter's value. Any other number
// gives 1.0 and stores nothing.
double dAufloesungsFaktor(int nr, int store);
