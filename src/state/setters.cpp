/*
 * Setters pass a new value through one shared range check against the parameter's own limits and
 * store it only when it lies within them. The scaling setter follows another path: it saves the
 * flag, resets the time base and only then rounds the dither frequency. The text functions each
 * fill a buffer of their own, so neither overwrites the other's result.
 */
#include "state/setters.h"

#include "state/hooks.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/units.h"

namespace {

char gSignalparameterText[PARAM_EINHEIT_GROESSE];
char gComportName[PARAM_EINHEIT_GROESSE];

// Stores `value` into parameter nr when it lies within the parameter's limits; 0 stored, 1 refused.
int ImBereichSetzen(int nr, int value) {
    int minimum = 0;
    int maximum = 0;
    // A parameter whose minimum or maximum cannot be looked up is refused as well. Both bounds
    // count as allowed values.
    if (!iGetParamMin(&minimum, nr, 0) || !iGetParamMax(&maximum, nr, 0)) return 1;
    if (value < minimum || value > maximum) return 1;
    iSetParamWert(nr, 0, nullptr, value, 0.0);
    return 0;
}

}  // namespace

int SET_COMPORT(int value) {
    return ImBereichSetzen(53, value);
}

int SET_SPRACHE(int value) {
    return ImBereichSetzen(61, value);
}

int SET_MAGNET(int value) {
    return ImBereichSetzen(221, value);
}

int SET_PARAMETER_121(int value) {
    return ImBereichSetzen(121, value);
}

const char* SIGNALPARAMETER_TEXT(int kind) {
    const int nr = kind == 1 ? 124 : kind == 2 ? 126 : 122;
    iGetParamEinheit(gSignalparameterText, sizeof gSignalparameterText, nr, 0, 0, iGetParamInt(nr, 0));
    return gSignalparameterText;
}

const char* COMPORT_NAME(int value) {
    iGetParamEinheit(gComportName, sizeof gComportName, 53, 0, 0, value);
    return gComportName;
}

void SET_FEATURE_SKALIERUNG(int value) {
    if (!iFeatureSkalierungSpeichern(value)) return;
    int typ = -1;
    if (void* faktor = piGetParamAdresse(&typ, 527, 0)) iGetParamDefault(faktor, 527, 0);
    if (auto* frequenz = static_cast<double*>(piGetParamAdresse(&typ, 111, 0)); frequenz && typ == 2)
        *frequenz = pfSchrittweite(*frequenz, 0, 0, 0, 0);
}
