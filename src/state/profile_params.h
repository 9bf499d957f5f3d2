// The parameter list of the profile group: the profile parameters (class r) in data-set order with
// their type codes, the list that the profile group write sends.
#pragma once

constexpr int PROFIL_PARAM_ANZAHL = 13;

// The profile parameters 181-190 and 1085-1087 in the order of ParameterNummern; all 0 until
// ProfilParamListenFuellen runs.
extern int ProfilParamNummern[PROFIL_PARAM_ANZAHL];
// The type code of each entry of ProfilParamNummern, in the same order.
extern int ProfilParamTypen[PROFIL_PARAM_ANZAHL];

// Fills both lists from the data set: every parameter whose class string starts with the profile
// class, in the order of ParameterNummern, with its type code. Returns the number of entries
// filled (13; never more than the lists hold); unused entries are set to 0.
int ProfilParamListenFuellen();
