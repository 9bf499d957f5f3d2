/*
 * Runs a dialog's event loop: each pass gets at most one event, sorts it by the dialog's own panel
 * and two buttons, and calls the matching handler. The caller's ModalZustand carries the event
 * from step to step and ends the loop through iEnde.
 */
#include "dialogs/modal_loop.h"

#include "platform/gui/gui.h"
#include "state/program_state.h"

ModalWahl eModalDurchlauf(const ModalKnoepfe& knoepfe, ModalZustand& zustand) {
    if (GET_DIALOGE_SCHLIESSEN()) {
        zustand.iErzwungen = 1;
        zustand.iEreignis = 1;
        zustand.iControl = knoepfe.iAbbrechen;
        // Returned directly: iPanel still names the last event's panel, perhaps a tab page, for
        // which eModalWahl would answer MODAL_ANDERES.
        return MODAL_ABBRECHEN;
    }
    zustand.iErzwungen = 0;
    // Without a pending event GetUserEvent has waited in the event loop (it yields when polled again
    // at once), so a pass without work costs no processor time.
    int panel = zustand.iPanel, control = zustand.iControl;
    const int ereignis = GetUserEvent(0, &panel, &control);
    // A negative result counts as no event; iPanel and iControl then keep the previous event.
    zustand.iEreignis = ereignis > 0 ? ereignis : 0;
    if (zustand.iEreignis == 0) return MODAL_NICHTS;
    zustand.iPanel = panel;
    zustand.iControl = control;
    return eModalWahl(knoepfe, zustand);
}

ModalWahl eModalWahl(const ModalKnoepfe& knoepfe, const ModalZustand& zustand) {
    // Control 0 is excluded so that it cannot match a button id left at 0.
    if (zustand.iPanel == knoepfe.iPanel && zustand.iControl != 0) {
        if (zustand.iControl == knoepfe.iOk) return MODAL_OK;
        if (zustand.iControl == knoepfe.iAbbrechen) return MODAL_ABBRECHEN;
    }
    return MODAL_ANDERES;
}

void vModalSchleife(const ModalKnoepfe& knoepfe, ModalZustand& zustand, ModalDialog& dialog) {
    zustand.iEnde = 0;
    while (!zustand.iEnde) {
        dialog.DurchlaufAnfang(zustand);
        ModalWahl wahl = MODAL_ANDERES;
        if (dialog.AusstehendesEreignis(zustand)) {
            // This path bypasses eModalDurchlauf, so the mark is cleared here.
            zustand.iErzwungen = 0;
            zustand.iEreignis = EVENT_COMMIT;
            wahl = eModalWahl(knoepfe, zustand);
        } else {
            wahl = eModalDurchlauf(knoepfe, zustand);
            // A forced Cancel must not be exchanged for another control, or the close request
            // would be lost for this pass. Other events are sorted again because the exchange may
            // have replaced panel and control.
            if (wahl != MODAL_NICHTS && !zustand.iErzwungen) {
                dialog.EreignisTauschen(zustand);
                wahl = eModalWahl(knoepfe, zustand);
            }
        }
        switch (wahl) {
            case MODAL_OK:
                dialog.Ok(zustand);
                break;
            case MODAL_ABBRECHEN:
                dialog.Abbrechen(zustand);
                break;
            case MODAL_ANDERES:
                dialog.Ereignis(zustand);
                break;
            case MODAL_NICHTS:
                break;
        }
        if (!zustand.iEnde) dialog.DurchlaufEnde(zustand);
    }
}
