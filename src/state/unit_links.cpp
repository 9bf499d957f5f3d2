#include "state/unit_links.h"

#include "state/signal_table.h"
#include "state/names.h"
#include "state/signals.h"
#include "state/units.h"

std::string ListenParamName(int nr, int idx) {
    char text[PARAM_NAME_GROESSE] = "";
    iGetParamName(text, sizeof text, nr, idx, 0);
    return text;
}

std::string KanalBeschriftung(int kanal) {
    char text[KANAL_NAME_GROESSE] = "";
    vGetKanalName(text, sizeof text, kanal);
    return text;
}

int SignalParameter(int signal) {
    // The signal number comes from the data set (parameter 303): one outside the table is offered by
    // no device.
    if (signal < 0 || signal >= SIGNAL_TABELLE_GROESSE) return -1;
    SignalEintrag tabelle[SIGNAL_TABELLE_GROESSE];
    InitSignalTabelle(tabelle);
    return tabelle[signal].parameter;
}

std::string SignalEinheit(int nr) {
    char text[SIGNAL_EINHEIT_GROESSE] = "";
    GetSignalEinheit(text, nr);
    return text;
}
