// Stand-ins until the parameter names and the recording's signal table are merged; each function
// is then pointed at its owner.
#include "state/unit_links.h"

#include "state/units.h"

std::string ListenParamName(int /*nr*/, int /*idx*/) {
    return {};
}

std::string KanalBeschriftung(int /*kanal*/) {
    return " ";
}

int SignalParameter(int /*signal*/) {
    return -1;
}

std::string SignalEinheit(int nr) {
    if (nr == -1) return "n.a.";
    char text[PARAM_EINHEIT_GROESSE] = "[?]";
    iGetParamEinheit(text, nr, 0, 1, 0);
    return text;
}
