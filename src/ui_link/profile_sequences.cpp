/*
 * Sends a temporary stop time for the first sequence of the current profile and accelerates a
 * number control. For the send, SequenzEdit and parameters 183 and 184 are borrowed: they are
 * saved, loaded for the group write and put back whatever its result, so no return may come in
 * between.
 */
#include "ui_link/profile_sequences.h"

#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/addressing.h"
#include "state/parameters.h"
#include "state/profile_params.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "ui/utilities.h"

int iSequenzStopzeitSenden(int mode, int* zustand) {
    int ohneZustand = 0;
    if (!zustand) zustand = &ohneZustand;
    if (!GET_ONLINE()) return 0;
    int kopf = 0;
    const SequenzDaten* erste = pGetSequenz(iGetParamInt(182, 0), &kopf);
    if (!erste || erste->dStopzeit != 0.0) return 0;
    double stopzeit = 0.0;
    if (mode == 1) {
        // The state makes repeated calls harmless: a second start, or a stop without a start,
        // sends nothing.
        if (*zustand != 0) return 0;
        stopzeit = 0.1;
        *zustand = 1;
    } else if (mode == 0) {
        if (*zustand == 0) return 0;
        *zustand = 0;
    }

    // The count is asked for before the data set is altered.
    signed char anzahl = 0;
    iBefehlWertAnzahl(&anzahl, 0xCF);
    const int sequenzNr = iGetParamInt(183, 0);
    const int bearbeitung = iGetParamInt(184, 0);
    const SequenzDaten gesichert = SequenzEdit;

    SequenzEdit = *erste;
    iSetParamWert(183, 0, nullptr, 0, 0.0);
    iSetParamWert(184, 0, nullptr, 2, 0.0);
    SequenzEdit.dStopzeit = stopzeit;
    const int ergebnis =
        GRUPPEN_SCHREIBEN(0xCF, anzahl, 0x21, ProfilParamTypen, ProfilParamNummern, PROFIL_PARAM_ANZAHL);

    iSetParamWert(183, 0, nullptr, sequenzNr, 0.0);
    iSetParamWert(184, 0, nullptr, bearbeitung, 0.0);
    SequenzEdit = gesichert;
    return ergebnis == 0 ? 1 : -1;
}

int SEQ_NUMMER(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED) iTastenBeschleunigung(panel, control, 1, 100, 0);
    return 0;
}
