/*
 * Collects, for each recordable signal, its parameter on the current device and its properties
 * into a table the caller owns, and writes the bracketed unit of such a parameter.
 */
#include "state/signal_table.h"

#include <cstring>

#include "state/device_ident.h"
#include "state/signals.h"
#include "state/units.h"

int InitSignalTabelle(SignalEintrag* table) {
    if (!table) return 0;
    const int spalte = GET_REGLERART();
    for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) {
        int nr = -1;
        // The lookup writes a parameter number even for a signal it reports as not offered, so
        // that number is replaced by -1.
        if (!iGetSignalParam(&nr, spalte, i)) nr = -1;
        table[i].parameter = nr;
    }
    for (int i = 0; i < SIGNAL_TABELLE_GROESSE; ++i) {
        table[i].listenPosition = iGetSignalEigenschaft(i, 0);
        table[i].zusatzCode = iGetSignalEigenschaft(i, 1);
        table[i].art = iGetSignalEigenschaft(i, 2);
        table[i].reserviert1 = iGetSignalEigenschaft(i, 3);
        table[i].reserviert2 = iGetSignalEigenschaft(i, 4);
    }
    return 0;
}

void GetSignalEinheit(char* text, int nr) {
    if (!text) return;
    if (nr == -1) {
        std::strcpy(text, "n.a.");
        return;
    }
    std::strcpy(text, "[?]");
    iGetParamEinheit(text, SIGNAL_EINHEIT_GROESSE, nr, 0, 1, 0);
}
