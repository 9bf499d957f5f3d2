// Selection of a parameter window's records from the dictionary and the filling of their
// presentation attributes.
#pragma once

#include "ui/param_entry.h"

// Appends, from record `start` on, one record per element of every parameter whose window codes
// hold `fenster` and whose class string holds both `kartentyp` (the card-type digit) and `klasse`
// (each as a case-sensitive substring), in the order of ParameterNummern. Each record gets the
// number, type, class string and the address of its element's value. The array holds `kapazitaet`
// records: the selection stops at the last one and records nothing beyond it.
// Returns the index of the next free record; 0 when a value address cannot be had (the number and
// element index are then logged with window -1), or for a null argument.
int iParamEintraegeSuchen(const char* fenster, const char* kartentyp, const char* klasse,
                          ParamEintrag* eintraege, int start, int kapazitaet);

// Fills records `start` to `ende` - 1 from the dictionary for window `fenster`: factors, decimals,
// increment, rounding, limits, dimmed and shown, choices or unit, label, page and position,
// control style and attributes, read and write addressing, lamp colours. Writes `nummern`[i] and
// `typen`[i] of each record i filled (either array may be null). Returns 0.
int iParamEintraegeFuellen(const char* fenster, ParamEintrag* eintraege, int start, int ende, int* nummern,
                           int* typen);
