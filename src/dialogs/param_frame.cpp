/*
 * Opens a parameter window, runs its modal loop and closes it; the state lies in the globals
 * ParDialog and ParFenster, so two windows cannot be open together. The steps depend on their
 * order: allocate, open, select, fill, layout, build, show, save the undo copy, loop, close, as
 * vParFensterStandard runs them. A control event goes through Bearbeiten, which reads the control
 * into the data set, lets the hooks check or widen the edit and writes it to the card. The result
 * of that write lands in ParDialog.iKomFehler, which leads to OFF-Line and is then cleared.
 */
#include "dialogs/param_frame.h"

#include <algorithm>

#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/entry_selection.h"
#include "ui/input.h"
#include "ui/param_windows.h"
#include "ui/texts.h"
#include "ui/undo_copy.h"
#include "ui/window_builder.h"

ParDialogZustand ParDialog;
ParFensterDaten ParFenster;

namespace {

// Rows of the general texts used here.
constexpr int kSpeicherTitel = 28;
constexpr int kSpeicherText = 29;
constexpr int kModal = 0;  // window kind: modal popup

ParamEintrag* Eintraege() {
    return ParFenster.pEintraege;
}

bool IstReal(const ParamEintrag& e) {
    return (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) && e.pWert[0];
}

}  // namespace

bool bParFensterAnlegen(int kapazitaet, int zusatz) {
    if (!bParSpeicherAnlegen(kapazitaet, zusatz)) return false;
    vParFensterOeffnen();
    return true;
}

// The new pointers stay local until all allocations have succeeded, so after a failure ParFenster
// is empty and holds nothing that was freed.
bool bParSpeicherAnlegen(int kapazitaet, int zusatz) {
    ParFenster = ParFensterDaten{};
    ParamEintrag* weitere = zusatz > 0 ? pNewParamEintraege(zusatz) : nullptr;
    ParamEintrag* eintraege = pNewParamEintraege(kapazitaet);
    FensterFormat* format = pNewFensterFormat(1);
    ParDialog = ParDialogZustand{};
    // Must follow the reset above, which would clear it, and precede the test below, whose popup
    // already needs the language.
    ParDialog.iSprache = GET_SPRACHE();
    if (!eintraege || !format || (zusatz > 0 && !weitere)) {
        // What was had goes back at once.
        iFreeParamEintraege(weitere);
        iFreeParamEintraege(eintraege);
        iFreeFensterFormat(format);
        MessagePopup(pTextAllg(kSpeicherTitel, ParDialog.iSprache),
                     pTextAllg(kSpeicherText, ParDialog.iSprache));
        return false;
    }
    ParFenster.pEintraege = eintraege;
    ParFenster.pFormat = format;
    ParFenster.pZusatz = weitere;
    ParFenster.iKapazitaet = kapazitaet;
    return true;
}

// Needed before iParWaehlen, which selects by the card-type text written here, and before the
// first edit, since Cancel puts back the mark noted here.
void vParFensterOeffnen() {
    ParFenster.iGeaendertAlt = GET_DATEN_GEAENDERT();
    KARTENTYP_TEXT(ParDialog.sKartentyp);
    SET_DIALOG_OFFEN(1);
}

int iParWaehlen(const char* code, const char* klasse, int start) {
    return iParamEintraegeSuchen(code, ParDialog.sKartentyp, klasse, Eintraege(), start,
                                 ParFenster.iKapazitaet);
}

void vParFuellen(const char* code, int von, int bis) {
    // The number and type lists hold PAR_FENSTER_MAX values: with a limit of 52, a `bis` of 60
    // fills records up to 51.
    if (bis > PAR_FENSTER_MAX) bis = PAR_FENSTER_MAX;
    iParamEintraegeFuellen(code, Eintraege(), von, bis, ParDialog.iFensterNummern, ParDialog.iFensterTypen);
}

bool bParLayout(const char* code, const char* nichtGefunden, void (*vorMeldung)()) {
    if (iGetFensterFormat(code, ParFenster.pFormat) == 0) return true;
    if (vorMeldung) vorMeldung();
    MessagePopup(" Interner Fehler!", nichtGefunden);
    return false;
}

void vParAufbauen(int hilfeId) {
    ParDialog.iHilfeId = hilfeId;
    ParDialog.iKomFehler =
        iParamFensterAufbauen(Eintraege(), ParDialog.iAnzahl, ParFenster.pFormat, hilfeId, kModal);
    // Tells vParFensterSchliessen that there is a window to remove; after a failed layout it stays
    // false and the records alone are freed.
    ParFenster.bGebaut = true;
}

void vParBewegtMarkieren(std::initializer_list<int> nummern, bool bewegt) {
    for (int i = 0; ParFenster.pEintraege && i < ParDialog.iAnzahl; ++i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        // Entries without a control are passed over.
        if (e.iCtrl > 0 && std::find(nummern.begin(), nummern.end(), e.iNummer) != nummern.end())
            SetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_MOVES_MACHINE, bewegt ? 1 : 0);
    }
}

void vParAnzeigen(const char* klasse) {
    iParamFensterAnzeigen(Eintraege(), ParDialog.iAnzahl, klasse, 0, 0, 1);
}

void vParSichern() {
    iWerteSichern(Eintraege(), ParDialog.iAnzahl, 0);
}

void vParSeiteZeigen(int index) {
    FensterFormat* f = ParFenster.pFormat;
    // Page panels lie one place after the main panel, which is iPanel[0]: index 1, the second
    // page, has its panel in iPanel[2].
    if (!f || index < 0 || index >= f->iAnzahlTabs) return;
    SetActiveTabPage(f->iPanel[0], f->iTabCtrl, index);
    if (f->iPanel[index + 1] > 0) SetActivePanel(f->iPanel[index + 1]);
}

int iParSeitenSatz(int merker) {
    FensterFormat* f = ParFenster.pFormat;
    if (!f || f->iAnzahlTabs < 1) return 0;
    // The page the user sees is the tab control's shown page: a click on a tab header alone does not
    // change the active panel.
    int seite = -1;
    // A failed query counts as no known page, so `merker` keeps its value and is still made the
    // active set below.
    if (GetActiveTabPage(f->iPanel[0], f->iTabCtrl, &seite) < 0) seite = -1;
    if (seite == 1)
        merker = 1;
    else if (seite == 0)
        merker = 0;
    piSetParamSatz(merker);
    return merker;
}

// Unlike iParSeitenSatz this sets the active set even without tab pages, to 0. It goes by the
// panel of the entry, not by the page shown, because the two can differ when an edit is handled
// after a page change.
int iParEintragSatz(int i) {
    FensterFormat* f = ParFenster.pFormat;
    const int satz = f && f->iAnzahlTabs >= 2 && ParFenster.pEintraege[i].iPanel == f->iPanel[2] ? 1 : 0;
    piSetParamSatz(satz);
    return satz;
}

void vParSchleife(ParFensterDialog& dialog) {
    const ModalKnoepfe knoepfe{ParFenster.pFormat->iPanel[0], ParFenster.pFormat->iOkButton,
                               ParFenster.pFormat->iAbbrechenButton};
    // The build left its own result here; kept, it would make OK or Cancel act as after a failed
    // transfer.
    ParDialog.iKomFehler = 0;
    ParFenster.bSchleife = true;
    vModalSchleife(knoepfe, ParDialog, dialog);
    ParFenster.bSchleife = false;
}

void vParFensterSchliessen() {
    if (ParFenster.bGebaut)
        iParamFensterSchliessen(Eintraege(), ParDialog.iAnzahl, ParFenster.pFormat, kModal);
    SET_DIALOG_OFFEN(0);
    SET_DIALOGE_SCHLIESSEN(0);
    iFreeParamEintraege(ParFenster.pEintraege);
    iFreeParamEintraege(ParFenster.pZusatz);
    iFreeFensterFormat(ParFenster.pFormat);
    // Drops the freed pointers and clears bGebaut, so that the null tests in functions such as
    // vParSeiteZeigen hold again.
    ParFenster = ParFensterDaten{};
}

int iParHilfeId(int vl6, int qmr) {
    return GET_VL6_FAMILIE() == 1 ? vl6 : qmr;
}

void vParFensterStandard(const char* code, int kapazitaet, int hilfeId, const char* nichtGefunden,
                         ParFensterDialog& dialog, std::initializer_list<int> bewegt) {
    if (!bParFensterAnlegen(kapazitaet)) return;
    ParDialog.iAnzahl = iParWaehlen(code, "p", 0);
    vParFuellen(code, 0, ParDialog.iAnzahl);
    if (bParLayout(code, nichtGefunden)) {
        vParAufbauen(hilfeId);
        vParBewegtMarkieren(bewegt);
        vParAnzeigen("p");
        vParSichern();
        vParSchleife(dialog);
    }
    // Runs after a failed layout too, since the records are allocated and the dialog-open flag is
    // set by then.
    vParFensterSchliessen();
}

int iParSatzSenden() {
    int satz = iGetParamSatz();
    return PARAMETER_SCHREIBEN(20001, 0, &satz);
}

void ParFensterDialog::Ok(ModalZustand& zustand) {
    VorAbschluss();
    if (ParDialog.iKomFehler != 0) {
        // A transfer of this pass failed: what must end ends without a question, nothing is kept on
        // the card, and the program goes OFF-Line.
        AbschlussFreigeben(false, false);
        OFFLINE_SCHALTEN();
        ParDialog.iKomFehler = 0;
        zustand.iEnde = 1;
        return;
    }
    if (!AbschlussFreigeben(true, false)) return;
    // The mark covers the whole data set: if an earlier window left it set, OK sends the command
    // even when nothing was edited here.
    if (GET_DATEN_GEAENDERT()) {
        if (KARTE_BEFEHL(BEF_UEBERNEHMEN) != 0) OFFLINE_SCHALTEN();
    }
    zustand.iEnde = 1;
}

void ParFensterDialog::Abbrechen(ModalZustand& zustand) {
    VorAbschluss();
    // A transfer of this pass that failed sends nothing more; the values still return and the
    // program goes OFF-Line below.
    const bool fehler = ParDialog.iKomFehler != 0;
    // After a failed transfer the answer of the hook is ignored and the window closes in any case.
    if (fehler)
        AbschlussFreigeben(false, zustand.iErzwungen != 0);
    else if (!AbschlussFreigeben(!zustand.iErzwungen, zustand.iErzwungen != 0))
        return;
    if (GET_DATEN_GEAENDERT()) {
        Wiederherstellen();
        // The result is kept for the test below, so a refused discard also ends OFF-Line, with the
        // values already restored.
        if (!fehler && !zustand.iErzwungen) ParDialog.iKomFehler = KARTE_BEFEHL(BEF_VERWERFEN);
    }
    if (ParDialog.iKomFehler != 0) OFFLINE_SCHALTEN();
    ParDialog.iKomFehler = 0;
    zustand.iEnde = 1;
    // What an earlier window kept with OK still differs from the saved file: the mark goes back to
    // its value at opening, not to clear, so that leaving the program still offers to save.
    SET_DATEN_GEAENDERT(ParFenster.iGeaendertAlt);
}

void ParFensterDialog::Wiederherstellen() {
    iWerteZuruecksetzen(Eintraege(), ParDialog.iAnzahl, 0);
}

int ParFensterDialog::Schreiben(int erster, int werte) {
    ParamEintrag* e = Eintraege();
    return GRUPPEN_SCHREIBEN(e[erster].iSchreibBefehl, werte, e[erster].iSchreibPos, ParDialog.iFensterTypen,
                             ParDialog.iFensterNummern, ParDialog.iAnzahl);
}

// Integers are stored without a range check; for reals dRealEingabe reports a refusal through
// iBereichsFehler, which the caller must clear beforehand and test afterwards.
bool ParFensterDialog::Einlesen(int i) {
    ParamEintrag& e = Eintraege()[i];
    if (!e.pWert[0]) return false;
    switch (e.iTyp) {
        case PARAM_TYP_INT:
        case PARAM_TYP_INT_FELD:
            GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_CTRL_VAL, static_cast<int*>(e.pWert[0]));
            return true;
        case PARAM_TYP_REAL:
        case PARAM_TYP_REAL_FELD:
            *static_cast<double*>(e.pWert[0]) = dRealEingabe(e.iPanel, e.iCtrl, &ParDialog.iBereichsFehler,
                                                             e.dMin, e.dMax, e.iRundung, e.dRaster, 0);
            return true;
        default:
            return false;
    }
}

void ParFensterDialog::Ereignis(ModalZustand& zustand) {
    ParFenster.bEreignis = true;
    Bearbeiten(zustand);
    ParFenster.bEreignis = false;
}

void ParFensterDialog::Bearbeiten(ModalZustand& zustand) {
    if (Sonderereignis()) return;
    ParamEintrag* e = Eintraege();
    // The loop runs on the shared iIndex, so a hook that changes it would redirect the loop. It
    // does not stop at a match: several records on one control are each handled.
    for (ParDialog.iIndex = 0; ParDialog.iIndex < ParDialog.iAnzahl; ++ParDialog.iIndex) {
        const int i = ParDialog.iIndex;
        if (e[i].iCtrl <= 0 || e[i].iPanel != zustand.iPanel || e[i].iCtrl != zustand.iControl) continue;
        // A value refused by its range or by its pair check is not written: the field shows again
        // what the card holds, its text selected.
        ParDialog.iBereichsFehler = 0;
        // Taken before Einlesen overwrites the data set; the old value serves to undo a refused
        // real and to detect an unchanged one.
        const double gehalten = IstReal(e[i]) ? *static_cast<const double*>(e[i].pWert[0]) : 0.0;
        const bool ganz = (e[i].iTyp == PARAM_TYP_INT || e[i].iTyp == PARAM_TYP_INT_FELD) && e[i].pWert[0];
        const int gehaltenGanz = ganz ? *static_cast<const int*>(e[i].pWert[0]) : 0;
        // False means there is nothing to write, as when the user declines a valve-type change: no
        // hook runs and the modified mark stays as it was.
        if (!Einlesen(i) || ParDialog.iBereichsFehler != 0) continue;
        // NachEinlesen may widen the write: for an edit of entry 5, `erster` 4 and `werte` 2 send
        // entries 4 and 5 together.
        int erster = i, werte = 1;
        NachEinlesen(i, erster, werte);
        if (ParDialog.iBereichsFehler != 0) {
            if (IstReal(e[i])) {
                *static_cast<double*>(e[i].pWert[0]) = gehalten;
                SetCtrlVal(e[i].iPanel, e[i].iCtrl, gehalten);
                RefuseCtrlEntry(e[i].iPanel, e[i].iCtrl);
            }
            continue;
        }
        // A control handed over again is skipped if its value is exactly the held one, say 5.0
        // read and 5.0 held. A widened or moved write goes out regardless, since this comparison
        // covers entry i alone.
        if (Uebergabe() && werte == 1 && erster == i &&
            ((IstReal(e[i]) && *static_cast<const double*>(e[i].pWert[0]) == gehalten) ||
             (ganz && *static_cast<const int*>(e[i].pWert[0]) == gehaltenGanz)))
            continue;
        VorSchreiben(i);
        // Replaces any failure that NachEinlesen stored in iKomFehler, so an override of Schreiben
        // has to return that failure itself, as the operating-mode window does.
        ParDialog.iKomFehler = Schreiben(erster, werte);
        // Set even when the write failed, because the data set already holds the new value and
        // Cancel restores it only while the mark is set.
        SET_DATEN_GEAENDERT(1);
        NachSchreiben(i, werte);
    }
    if (ParDialog.iKomFehler != 0) {
        OFFLINE_SCHALTEN();
        ParDialog.iKomFehler = 0;
    }
}

void ParSatzDialog::VorSchreiben(int i) {
    if (zweiSeiten_) {
        // Makes the set of the entry's page active first, because iParSatzSenden sends whichever
        // set is active.
        merker_ = iParEintragSatz(i);
        iParSatzSenden();
    } else if (!pq_ && !satzGesendet_ && iZweiterSatzVorhanden()) {
        iParSatzSenden();
        satzGesendet_ = true;
    }
}

void ParSatzDialog::DurchlaufEnde(ModalZustand& /*zustand*/) {
    // In a window without tab pages this puts `merker_` to 0.
    merker_ = iParSeitenSatz(merker_);
}
