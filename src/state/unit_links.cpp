// The recording's channel labels and signal table are stand-ins until they are merged; each is then
// pointed at its owner.
#include "state/unit_links.h"

#include "state/names.h"
#include "state/units.h"

std::string ListenParamName(int nr, int idx) {
    char text[PARAM_NAME_GROESSE] = "";
    iGetParamName(text, sizeof text, nr, idx, 0);
    return text;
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
