/*
 * Captureless lambdas convert to function pointers, so the hooks can be called before real
 * functions are assigned; pfPanelCallback alone starts null and must be tested before a call.
 */
#include "state/hooks.h"

MeldungFunktion pfMeldung = [](int, int, int, const char*, const char*, int) { return 0; };
int (*pfFehlerLogSchreiben)(int, int, int) = [](int, int, int) { return 0; };
void (*pfHilfeDateienSetzen)(const char*, const char*) = [](const char*, const char*) {};
double (*pfSchrittweite)(double, int, int, int, int) = [](double value, int, int, int, int) { return value; };
double (*pfFaktorPegel)() = [] { return 0.0; };
PanelCallbackFunktion pfPanelCallback = nullptr;
KartenStatusFunktion pfKartenStatus = [](int, int, int, void*, int, int) { return 0; };
