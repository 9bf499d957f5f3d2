// Bookkeeping of the modeless windows: slots, flags and the pending control event.
#include "ui/modeless.h"

namespace {

// belegt alone decides whether a slot counts; art and panel fall back to 0 when the slot is freed.
struct Slot {
    int art = 0;
    int panel = 0;
    bool belegt = false;
};

// There is one holder for all windows, so a second vSetEvent before the first is fetched
// overwrites it; gesetzt tells a posted event from the empty state.
struct Ereignis {
    bool gesetzt = false;
    int panel = 0;
    int control = 0;
};

Slot gSlots[MODALLOSE_SLOTS];
int gAnzahl = 0;
int gLetzterSlot = -1;
char gAnalyse = 0;
char gBefehl = 0;
Ereignis gEreignis;
MenueAktualisierenFunktion gMenue = nullptr;

void MenueAuffrischen() {
    if (gMenue) gMenue(0);
}

bool IstAnalyse(int art) {
    return art == FENSTER_SIGNALAUFZEICHNUNG || art == FENSTER_ISTWERTE;
}

}  // namespace

char iModalloserFenstertyp(int art) {
    switch (art) {
        case FENSTER_DIREKTANSTEUERUNG:
        case FENSTER_SOLLWERTVORGABE:
        case FENSTER_HANDBETRIEB:
        case FENSTER_SIGNALAUFZEICHNUNG:
        case FENSTER_ISTWERTE:
            return 1;
        default:
            return 0;
    }
}

int iFensterAnmelden(int art, int panel) {
    int slot = -1;
    // The lowest free slot wins: with slots 0 and 1 taken and 0 then freed, the next window gets
    // 0, so slot order is not opening order.
    for (int i = 0; i < MODALLOSE_SLOTS; ++i) {
        if (!gSlots[i].belegt) {
            slot = i;
            break;
        }
    }
    // The menu rules keep a fourth window from opening; should one come, it is not listed.
    if (slot < 0) return -1;
    gSlots[slot] = {art, panel, true};
    ++gAnzahl;
    gLetzterSlot = slot;
    if (art == FENSTER_SIGNALAUFZEICHNUNG)
        gAnalyse = 2;
    else if (art == FENSTER_ISTWERTE)
        gAnalyse = 1;
    else
        gBefehl = 1;
    // An event posted before this registration is dropped and cannot reach a loop afterwards.
    gEreignis = {};
    MenueAuffrischen();
    return slot;
}

int iFensterAbmelden(int art) {
    // The loop runs on after a match, so several windows of one kind all go in one call. A kind
    // that is not registered changes no slot, count or flag, yet the menu refresh still runs.
    for (auto& slot : gSlots) {
        if (!slot.belegt || slot.art != art) continue;
        slot = {};
        if (gAnzahl > 0) --gAnzahl;
        if (IstAnalyse(art))
            gAnalyse = 0;
        else
            gBefehl = 0;
    }
    // Going from 3 windows to 2 keeps the pending event; going from 2 to 1 drops it, whichever
    // panel it names.
    if (gAnzahl < 2) gEreignis = {};
    MenueAuffrischen();
    return 0;
}

int iMehrereFenster() {
    return gAnzahl > 1 ? 1 : 0;
}

char iAnalyseFensterOffen() {
    return gAnalyse;
}

char iBefehlFensterOffen() {
    return gBefehl;
}

void vSetEvent(int panel, int control) {
    gEreignis = {true, panel, control};
}

int iGetEvent(int* panelAus, int* controlAus, int panel) {
    if (!gEreignis.gesetzt || gEreignis.panel != panel) return 0;
    if (panelAus) *panelAus = gEreignis.panel;
    if (controlAus) *controlAus = gEreignis.control;
    // Clearing after the hand-out delivers each event once; a second call returns 0 until
    // something new is posted.
    gEreignis = {};
    return 1;
}

void vSetMenueAktualisieren(MenueAktualisierenFunktion funktion) {
    gMenue = funktion;
}

void vMenueAktualisieren(int neuAufbauen) {
    if (gMenue) gMenue(neuAufbauen);
}

int iFensterSlotArt(int slot) {
    // The range test stands first, so short-circuiting keeps a bad index from reaching the array.
    return slot >= 0 && slot < MODALLOSE_SLOTS && gSlots[slot].belegt ? gSlots[slot].art : 0;
}

int iFensterSlotPanel(int slot) {
    return slot >= 0 && slot < MODALLOSE_SLOTS && gSlots[slot].belegt ? gSlots[slot].panel : 0;
}

int iFensterAnzahl() {
    return gAnzahl;
}

// The installed menu function stays in place and is not called here.
void vFensterListeZuruecksetzen() {
    for (auto& slot : gSlots) slot = {};
    gAnzahl = 0;
    gLetzterSlot = -1;
    gAnalyse = 0;
    gBefehl = 0;
    gEreignis = {};
}
