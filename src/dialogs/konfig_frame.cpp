#include "dialogs/konfig_frame.h"

#include <algorithm>
#include <cstring>

#include "link/commands.h"
#include "link/fieldbus_lists.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/param_windows.h"
#include "ui/window_callbacks.h"

KonfigDialogState KonfigDialog;
void* pKonfigParamWert = nullptr;

namespace {

// Row of the general texts: the hint while the card does not take configuration changes.
constexpr int kNurImDisable = 15;
// Bit 0 of status byte 1: the card is in the state 'Disable' and takes configuration changes.
constexpr int kStatusDisable = 0x01;
constexpr int kFeldbusGeaendert = 2;

// The settings and the rules of the open window.
const KonfigFenster* gFenster = nullptr;
KonfigFensterDialog* gDialog = nullptr;

int Panel() {
    return ParFenster.pFormat->iPanel[0];
}

// The configuration windows take changes only while OFF-Line or while the card is in 'Disable':
// otherwise OK is dimmed and the hint line says why. Checked once per opening.
void StatusPruefen() {
    const bool frei = !GET_ONLINE() || (GET_STATUSBYTE(1) & kStatusDisable) != 0;
    SetCtrlAttribute(Panel(), ParFenster.pFormat->iOkButton, ATTR_DIMMED, frei ? 0 : 1);
    if (KonfigDialog.iHinweisCtrl > 0)
        SetCtrlVal(Panel(), KonfigDialog.iHinweisCtrl,
                   frei ? "" : pTextAllg(kNurImDisable, ParDialog.iSprache));
}

// The width of the value controls: the window's own, widened so that the longest choice of a list
// is shown whole in the program's font.
int WertBreite(int breite) {
    for (int i = 0; i < ParDialog.iAnzahl; ++i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        if (!e.bSichtbar) continue;
        for (int k = 0; k < e.iAuswahlAnzahl && k < PARAM_AUSWAHL_MAX; ++k)
            if (e.sAuswahlText[k][0] != '\0')
                breite = std::max(breite, iTextBreite(e.sAuswahlText[k], nullptr, 0));
    }
    return breite;
}

void AbhaengigeZurueck() {
    for (const auto& g : KonfigDialog.abhaengige) std::memcpy(g.adresse, g.bytes.data(), g.bytes.size());
    vZuordnungWerteSetzen(KonfigDialog.iZuordnungAlt);
}

}  // namespace

void vKonfigAbhaengigeMerken(std::initializer_list<int> nummern) {
    const int satzAlt = iGetParamInt(20001, 0);
    for (int nr : nummern) {
        for (int satz = 0; satz <= iZweiterSatzVorhanden(); ++satz) {
            piSetParamSatz(satz);
            int typ = -1;
            void* adresse = piGetParamAdresse(&typ, nr, 0);
            const int groesse = adresse ? iGetParamGroesse(typ, nr) : 0;
            if (groesse <= 0) continue;
            bool schon = false;
            for (const auto& g : KonfigDialog.abhaengige) schon = schon || g.adresse == adresse;
            if (schon) continue;
            const auto* b = static_cast<const unsigned char*>(adresse);
            KonfigDialog.abhaengige.push_back({adresse, std::vector<unsigned char>(b, b + groesse)});
        }
    }
    iSetParamWert(20001, 0, nullptr, satzAlt, 0.0);
}

AusstehendenWertHalten::AusstehendenWertHalten() {
    for (int i = 0; KonfigDialog.bAusstehend && ParFenster.pEintraege && i < ParDialog.iAnzahl; ++i) {
        const ParamEintrag& e = ParFenster.pEintraege[i];
        if (e.iCtrl > 0 && e.iPanel == KonfigDialog.iAusstehendPanel &&
            e.iCtrl == KonfigDialog.iAusstehendCtrl)
            eintrag_ = &e;
    }
    if (!eintrag_) return;
    if (eintrag_->iTyp == PARAM_TYP_TEXT) GetCtrlVal(eintrag_->iPanel, eintrag_->iCtrl, &text_);
    if (eintrag_->iTyp == PARAM_TYP_REAL) GetCtrlVal(eintrag_->iPanel, eintrag_->iCtrl, &reell_);
    if (eintrag_->iTyp == PARAM_TYP_INT) GetCtrlVal(eintrag_->iPanel, eintrag_->iCtrl, &ganz_);
}

AusstehendenWertHalten::~AusstehendenWertHalten() {
    if (!eintrag_) return;
    if (eintrag_->iTyp == PARAM_TYP_TEXT) SetCtrlVal(eintrag_->iPanel, eintrag_->iCtrl, text_);
    if (eintrag_->iTyp == PARAM_TYP_REAL) SetCtrlVal(eintrag_->iPanel, eintrag_->iCtrl, reell_);
    if (eintrag_->iTyp == PARAM_TYP_INT) SetCtrlVal(eintrag_->iPanel, eintrag_->iCtrl, ganz_);
}

void vKonfigAnzeigen() {
    if (!gFenster || !ParFenster.pEintraege) return;
    iParamFensterAnzeigen(ParFenster.pEintraege, ParDialog.iAnzahl, gDialog ? gDialog->Klasse() : "p", 1, 0,
                          gFenster->nullWennGesperrt);
}

void vKonfigFuellenUndAnzeigen() {
    if (!gFenster || !ParFenster.pEintraege) return;
    vParFuellen(gFenster->code, 0, ParDialog.iAnzahl);
    vKonfigAnzeigen();
}

void vKonfigAufDefault(int nr) {
    int typ = -1;
    pKonfigParamWert = piGetParamAdresse(&typ, nr, 0);
    if (pKonfigParamWert) iGetParamDefault(pKonfigParamWert, nr, 0);
}

void vKonfigFeldbusListenGeaendert() {
    iFeldbusListenNeuLesen = kFeldbusGeaendert;
}

int iKonfigWertSenden(int i) {
    const ParamEintrag& e = ParFenster.pEintraege[i];
    return WERT_SENDEN(e.iTyp, e.pWert[0], e.iSchreibBefehl, e.iSchreibPos, static_cast<char>(e.iFaktorCode),
                       e.dFaktor);
}

const char* pKonfigText(const TextZeile& zeile) {
    return pTextWahl(&zeile, ParDialog.iSprache);
}

void vKonfigFenster(KonfigFensterDialog& dialog) {
    const KonfigFenster& f = dialog.Fenster();
    if (!bParSpeicherAnlegen(f.kapazitaet)) return;
    if (!dialog.Zulassen()) {
        vParFensterSchliessen();
        return;
    }
    vParFensterOeffnen();
    KonfigDialog = KonfigDialogState{};
    KonfigDialog.iFeldbusAlt = iFeldbusListenNeuLesen;
    KonfigDialog.iOnlineAlt = GET_ONLINE();
    vZuordnungWerteLesen(KonfigDialog.iZuordnungAlt);
    // A pair left by another window names a panel that is gone.
    vPanelMerkerTauschen(nullptr, nullptr, 0, 0);
    gFenster = &f;
    gDialog = &dialog;
    ParDialog.iAnzahl = iParWaehlen(f.code, dialog.Klasse(), 0);
    vParFuellen(f.code, 0, ParDialog.iAnzahl);
    if (bParLayout(f.code, f.nichtGefunden, [] { gDialog->VorFehlermeldung(); })) {
        iSetLayoutMass(LAYOUT_WERT_BREITE,
                       WertBreite(f.wertBreite > 0 ? f.wertBreite : iGetLayoutMass(LAYOUT_WERT_BREITE)));
        vParAufbauen(iParHilfeId(f.hilfeVl6, f.hilfeQmr));
        FensterFormat* format = ParFenster.pFormat;
        if (dialog.Seitentausch())
            for (int t = 1; t <= format->iAnzahlTabs; ++t)
                if (format->iPanel[t] > 0)
                    InstallPanelCallback(format->iPanel[t], zebSetActivePanel, nullptr);
        dialog.Vorbereiten();
        vKonfigAnzeigen();
        if (dialog.Statuspruefung()) {
            KonfigDialog.iHinweisCtrl = iFensterTextHinzufuegen(format, "");
            StatusPruefen();
        }
        vParSichern();
        dialog.Gesichert();
        vParSchleife(dialog);
    }
    iSetLayoutMass(LAYOUT_ALLE, -1);
    pKonfigParamWert = nullptr;
    vParFensterSchliessen();
    gFenster = nullptr;
    gDialog = nullptr;
    KonfigDialog.abhaengige.clear();
    dialog.Beenden();
}

void KonfigFensterDialog::Ok(ModalZustand& zustand) {
    if (GET_DATEN_GEAENDERT()) {
        bool offenLassen = false;
        int ergebnis = OkRegel(offenLassen);
        if (offenLassen) return;
        if (ergebnis == 0) ergebnis = KARTE_BEFEHL(BEF_UEBERNEHMEN);
        if (ergebnis != 0) OFFLINE_SCHALTEN();
    }
    ParDialog.iKomFehler = 0;
    zustand.iEnde = 1;
    if (iFeldbusListenNeuLesen == kFeldbusGeaendert) iFeldbusListenNeuLesen = 1;
}

void KonfigFensterDialog::Abbrechen(ModalZustand& zustand) {
    int ergebnis = 0;
    if (GET_DATEN_GEAENDERT()) {
        Wiederherstellen();
        // What the rules changed beside the window's values goes back too: the card discards those
        // changes with the rest, and OFF-Line nothing else would bring them back.
        AbhaengigeZurueck();
        AbbrechenVorBefehl();
        if (!zustand.iErzwungen) ergebnis = KARTE_BEFEHL(BEF_VERWERFEN);
        AbbrechenNachBefehl();
    }
    if (ergebnis != 0) OFFLINE_SCHALTEN();
    ParDialog.iKomFehler = 0;
    zustand.iEnde = 1;
    if (iFeldbusListenNeuLesen == kFeldbusGeaendert) {
        // Lists that a switch to OFF-Line dropped meanwhile must still be read again.
        const bool abgeworfen = KonfigDialog.iOnlineAlt && !GET_ONLINE();
        iFeldbusListenNeuLesen = abgeworfen ? 1 : KonfigDialog.iFeldbusAlt;
    }
    SET_DATEN_GEAENDERT(ParFenster.iGeaendertAlt);
}

void KonfigFensterDialog::Ereignis(ModalZustand& zustand) {
    const AusstehendenWertHalten halten;
    ParFensterDialog::Ereignis(zustand);
    Aktualisieren();
}

void KonfigFensterDialog::EreignisTauschen(ModalZustand& zustand) {
    if (ParFenster.pFormat->iAnzahlTabs < 1 || !Seitentausch()) {
        KonfigDialog.iAktivesPanel = GetActivePanel();
        return;
    }
    int panel = 0, control = 0;
    vPanelMerkerTauschen(&panel, &control, zustand.iPanel, zustand.iControl);
    // The window's own panel (OK, Cancel) is never remembered: the page pair stays for later.
    const bool eigen = zustand.iPanel == Panel();
    if (eigen) vPanelMerkerTauschen(nullptr, nullptr, panel, control);
    if (panel == 0 || panel == zustand.iPanel) {
        KonfigDialog.iAktivesPanel = GetActivePanel();
        return;
    }
    // A control of another page may hold a value not yet taken: it goes first, the event next.
    KonfigDialog.bAusstehend = true;
    KonfigDialog.iAusstehendPanel = zustand.iPanel;
    KonfigDialog.iAusstehendCtrl = zustand.iControl;
    zustand.iPanel = panel;
    zustand.iControl = control;
    KonfigDialog.iAktivesPanel = panel;
}

bool KonfigFensterDialog::Uebergabe() const {
    return KonfigDialog.bAusstehend;
}

bool KonfigFensterDialog::AusstehendesEreignis(ModalZustand& zustand) {
    if (!KonfigDialog.bAusstehend) return false;
    KonfigDialog.bAusstehend = false;
    // A close-all request comes first: the poll turns it into the forced Cancel.
    if (GET_DIALOGE_SCHLIESSEN()) return false;
    zustand.iPanel = KonfigDialog.iAusstehendPanel;
    zustand.iControl = KonfigDialog.iAusstehendCtrl;
    KonfigDialog.iAktivesPanel = GetActivePanel();
    return true;
}

void KonfigFensterDialog::DurchlaufEnde(ModalZustand& /*zustand*/) {
    if (ParDialog.iKomFehler != 0) {
        OFFLINE_SCHALTEN();
        ParDialog.iKomFehler = 0;
    }
}
