/*
 * Builds two parallel arrays in one pass over ParameterNummern: the class string selects a
 * parameter, and the address lookup supplies its type code.
 */
#include "state/profile_params.h"

#include "state/parameters.h"
#include "state/window_codes.h"

int ProfilParamNummern[PROFIL_PARAM_ANZAHL];
int ProfilParamTypen[PROFIL_PARAM_ANZAHL];

int ProfilParamListenFuellen() {
    int n = 0;
    for (int i = 0; i < ANZAHL_PARAMETER && n < PROFIL_PARAM_ANZAHL; ++i) {
        const int nr = ParameterNummern[i];
        char klasse[6] = {};
        iGetParamKlasse(klasse, nr);
        if (klasse[0] != 'r') continue;
        int typ = 0;
        if (!piGetParamAdresse(&typ, nr, 0)) continue;  // a profile parameter always has storage
        ProfilParamNummern[n] = nr;
        ProfilParamTypen[n] = typ;
        ++n;
    }
    // Clears leftovers of an earlier, longer fill, so no stale number stays behind the new
    // entries.
    for (int i = n; i < PROFIL_PARAM_ANZAHL; ++i) ProfilParamNummern[i] = ProfilParamTypen[i] = 0;
    return n;
}
