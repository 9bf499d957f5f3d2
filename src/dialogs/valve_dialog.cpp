#include "dialogs/valve_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/curve_editor.h"
#include "link/card_left_on.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/hooks.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/entry_selection.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/param_windows.h"
#include "ui/password_dialog.h"
#include "ui/texts.h"
#include "ui/window_callbacks.h"
#include "ui_link/plausibility.h"

VentilZustandTyp VentilZustand;

namespace {

constexpr int kGruppeLive = 0xE0;
constexpr int kErstePosition = 0x20;
constexpr int kStilSchalter = 226;  // on/off control of the direct actuation
constexpr int kStatusBit = 0x80;    // status byte 2: parameter inconsistency
constexpr int kKeinStatus = -1;     // GetKartenStatus: no status of its own to show

const TextZeile kFamilieFrage = {
    "Durch das Verändern der Ventil-Parameter wird die Ventil-Charakteristik verändert.\nDies hat "
    "Auswirkungen auf das System-Verhalten.\nWollen Sie weiterfahren?",
    "By changing the valve parameters, the valve characteristics will be changed\nThis has an influence "
    "on the system response.\nWould you continue?",
    "Par le changement des paramètres valves, la caractéristique de la valve se change.\nCa donne une "
    "différente conduite de la système.\nVoulez-vous continuer?",
    ""};
const TextZeile kBetaetigungLabel = {"Direkte Magnetbetätigung", "Direct solenoid operation",
                                     "Opération d'aimants directes", ""};
const TextZeile kBetaetigungEin = {
    "Durch die direkte Magnetbetätigung kann\ndas System unkontrollierbare Bewegungen machen!\nWollen Sie "
    "weiterfahren?",
    "With the direct solenoid operation,\nthe system can move in an uncontrolled way!\nWould you continue?",
    "Par l'opération d'aimants directes, le système\nhydraulique peut faire des mouvements "
    "incontrôlés!\nVoulez-vous continuer?",
    ""};
const TextZeile kBewegungFrage = {
    "Das System bewegt sich möglicherweise in eine andere Position!\nWollen Sie weiterfahren?",
    "May be the system will move in another position!\nWould you continue?",
    "Le système hydraulique peut se mettre en mouvement!\nVoulez-vous continuer?", ""};
const TextZeile kErzwungenHinweis = {
    "Die direkte Magnetbetätigung wird ausgeschaltet.\nDadurch bewegt sich das System möglicherweise in "
    "eine andere Position!",
    "The direct solenoid operation will be stopped.\nMay be the system will move in another position!",
    "L'opération d'aimants directes est mis hors de service.\nLe système hydraulique peut se mettre en "
    "mouvement!",
    ""};
const TextZeile kNichtAusgeschaltet = {
    "Die direkte Magnetbetätigung konnte nicht ausgeschaltet werden!\nDas Ventil wird möglicherweise "
    "weiterhin angesteuert.",
    "The direct solenoid operation could not be switched off!\nThe valve may still be driven.",
    "L'opération d'aimants directes n'a pas pu être mise hors service!\nLa valve est peut-être encore "
    "commandée.",
    ""};
const TextZeile kSollwert = {"Sollwert", "Command value", "Valeur de consigne", ""};
const TextZeile kMagnetstrom = {"Magnetstrom", "Solenoid current", "Courant bobine", ""};
const TextZeile kMagnetA = {"Magnet A", "Solenoid A", "Bobine A", ""};
const TextZeile kMagnetB = {"Magnet B", "Solenoid B", "Bobine B", ""};
const TextZeile kOptimierungAus = {"Die Kennlinienoptimierung ist ausgeschaltet!",
                                   "The characteristic optimisation is turned off!",
                                   "L'optimisation de caractéristique est hors service!", ""};
const TextZeile kOptimierungEin = {"Die Kennlinienoptimierung ist eingeschaltet!",
                                   "The characteristic optimisation is turned on!",
                                   "L'optimisation de caractéristique est en service!", ""};
const TextZeile kReihenfolge = {"Falsche Eingabe! Bitte beachten:\nImin B < Imax B < Imin A < Imax A",
                                "Wrong input! Please note:\nImin B < Imax B < Imin A < Imax A",
                                "Fausse valeur! Note s.v.p:\nImin B < Imax B < Imin A < Imax A", ""};
const TextZeile kAnpassungVor = {"Der Parameter '", "The parameter '", "Le paramètre '", ""};
const TextZeile kAnpassungNach = {"' wird angepasst!", "' will be adaped!", "' sera adapté!", ""};

VentilZustandTyp& V = VentilZustand;

const char* Text(const TextZeile& zeile) {
    return pTextWahl(&zeile, ParDialog.iSprache);
}

ParamEintrag* Haupt() {
    return ParFenster.pEintraege;
}
ParamEintrag* Kurve() {
    return ParFenster.pZusatz;
}

double Real(const ParamEintrag& e) {
    if (!e.pWert[0]) return 0.0;
    if (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD)
        return *static_cast<const double*>(e.pWert[0]);
    return *static_cast<const int*>(e.pWert[0]);
}

int Ganz(const ParamEintrag& e) {
    return static_cast<int>(Real(e));
}

// One parameter element to the card from the entry's value, rounded to the parameter's factor
// within its limits first, as the group writes send it.
int Senden(ParamEintrag& e, int idx = 0) {
    return PARAMETER_SCHREIBEN(e.iNummer, idx, e.pWert[0]);
}

int SlotVon(int nr) {
    for (int i = 0; i < ParDialog.iAnzahl; ++i)
        if (Haupt()[i].iNummer == nr) return i;
    return -1;
}

bool Kurvenseiten() {
    return V.iMagnete > 0;
}

// Stops the live-value exchange when it runs; a failure becomes the transfer result.
void LiveStoppen() {
    if (!V.bLive) return;
    V.bLive = false;
    const int r = WERTE_LESEN(ZYKLUS_STOP, kErstePosition, V.iPvAnzahl, kGruppeLive, V.iPvNummern, V.iPvTypen,
                              ParDialog.sKartentyp);
    if (r != 0) ParDialog.iKomFehler = r;
}

// Shows the direct-actuation state on its switch, and marks what moves the machine: the switch, and
// the current-limit fields while direct actuation is on (a write of one then drives its solenoid,
// NachSchreiben). At opening this comes once the values are shown, so that a focus that their
// dimming moved onto the switch goes to a control that moves nothing.
void BetaetigungZeigen() {
    if (V.iBetaetigungSlot < 0) return;
    const ParamEintrag& e = Haupt()[V.iBetaetigungSlot];
    if (e.iCtrl > 0) SetCtrlVal(e.iPanel, e.iCtrl, V.iBetaetigung);
    vParBewegtMarkieren({e.iNummer});
    vParBewegtMarkieren({11, 12, 13, 14}, V.iBetaetigung != 0);
}

// Switches direct actuation off. When the card does not take it (OFF-Line included) the user is
// told plainly that the valve may still be driven, and the state stays on so that the way out tries
// again. Returns true when it is off.
bool BetaetigungAus(bool anfrageLoeschen) {
    const int r = GRUPPE_B0_SCHREIBEN(0, 0, 0, V.iSNummern, V.iSTypen);
    if (r == 0) {
        V.iBetaetigung = 0;
        BetaetigungZeigen();
        return true;
    }
    BetaetigungZeigen();
    // Listed for the end's verdict (link/card_left_on.h), whether the notice is shown or not.
    static constexpr TextZeile kName = {"Ventile", "Valves", "Valves", ""};
    NochAktiv().Eintragen("the direct actuation of Ventile", &kName);
    // The close-all request would close the notice unread.
    if (anfrageLoeschen) SET_DIALOGE_SCHLIESSEN(0);
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", Text(kNichtAusgeschaltet), 0);
    return false;
}

void SeitenTextSchreiben(int m) {
    const int panel = KennlinienDaten.iPanel[m];
    if (panel <= 0) return;
    SetCtrlAttribute(panel, KLK_INFO_KLK_EIN, ATTR_TEXT_BGCOLOR, V.iOptimierung == 0 ? VAL_RED : VAL_GREEN);
    SetCtrlVal(panel, KLK_INFO_KLK_EIN, Text(V.iOptimierung == 0 ? kOptimierungAus : kOptimierungEin));
}

// Step 7 of the opening: the per-slot tables and the remembered slots.
void SlotTabellen() {
    const int voll = iVentilVollausschlag();
    for (int i = 0; i < VENTIL_EINTRAEGE; ++i) {
        V.iMagnet[i] = 0;
        V.iAnsteuerung[i] = 0;
        V.iPartner[i] = -1;
        V.bUnterer[i] = false;
    }
    V.iSlot2 = SlotVon(2);
    V.iSlot4 = SlotVon(4);
    V.iSlot11 = SlotVon(11);
    V.iSlot12 = SlotVon(12);
    V.iSlot13 = SlotVon(13);
    V.iSlot14 = SlotVon(14);
    V.iSlot19 = SlotVon(19);
    V.iSlot221 = SlotVon(221);
    V.iSlot222 = SlotVon(222);
    struct Zeile {
        int slot, magnet, wert, partner;
        bool unterer;
    };
    const Zeile zeilen[] = {{V.iSlot11, 0, 1, V.iSlot12, true},
                            {V.iSlot12, 0, voll, V.iSlot11, false},
                            {V.iSlot13, 1, 1, V.iSlot14, true},
                            {V.iSlot14, 1, voll, V.iSlot13, false},
                            {V.iSlot19, 0, 0, V.iSlot13, true}};
    for (const Zeile& z : zeilen) {
        if (z.slot < 0) continue;
        V.iMagnet[z.slot] = z.magnet;
        V.iAnsteuerung[z.slot] = z.wert;
        V.iPartner[z.slot] = z.partner;
        V.bUnterer[z.slot] = z.unterer;
    }
    V.iStartSlot[0] = V.iSlot2;
    V.iStartSlot[1] = GET_PARAMETER_121() == 3 && V.iSlot4 >= 0 ? V.iSlot4 : V.iSlot2;
}

double StartWert(int m) {
    const int slot = V.iStartSlot[m];
    return slot >= 0 ? Real(Haupt()[slot]) : 0.0;
}

// Step 9.2 of the opening for solenoid m: the page's controls, limits, curve, texts and rescale.
void SeiteEinrichten(int m) {
    FensterFormat* f = ParFenster.pFormat;
    const int panel = f->iPanel[m + 2];
    KennlinienDaten.iPanel[m] = panel > 0 ? panel : 0;
    KennlinienDaten.iKurve[m] = 0;
    KennlinienDaten.iMarke[m][0] = KennlinienDaten.iMarke[m][1] = 0;
    if (panel <= 0) return;
    ParamEintrag* kurve = Kurve() + KlkCtrlTabelle.iErsterSlot[m];
    const ParamEintrag* start = V.iStartSlot[m] >= 0 ? &Haupt()[V.iStartSlot[m]] : nullptr;
    double yMax = 0.0;
    for (int k = 0; k < KLK_SLOTS; ++k) {
        ParamEintrag& e = kurve[k];
        e.iPanel = panel;
        e.iCtrl = KlkCtrlTabelle.iNumerik[k];
        e.iEinheitCtrl = KlkCtrlTabelle.iText[k];
        if (k == 0 && start) {
            e.dMin = start->dMin;
            e.dMax = start->dMax;
        }
        // The bounds stay with the editor: a value typed beyond them reaches the point edit, which
        // clamps it with the range message.
        KennlinienDaten.dMin[m][k] = e.dMin;
        KennlinienDaten.dMax[m][k] = e.dMax;
        const double v = Real(e);
        (k < KLK_PUNKTE ? KennlinienDaten.dX[m][k] : KennlinienDaten.dY[m][k - KLK_PUNKTE]) = v;
        if (k >= KLK_PUNKTE) yMax = std::max(yMax, e.dMax);
        // Points 1 and 11 are shown only: point 1 is the start value, point 11 the top of the scale.
        if (k == 0 || k == KLK_PUNKTE - 1 || k == KLK_PUNKTE || k == KLK_SLOTS - 1) {
            e.bGesperrt = 1;
            e.iCtrlModus = 0;
        }
    }
    DeleteGraphPlot(panel, KLK_GRAPH, -1, 0);
    SetAxisRange(panel, KLK_GRAPH, VAL_MANUAL, 0.0, 100.0, VAL_MANUAL, -10.0, yMax > 0.0 ? yMax : 100.0);
    vKennlinieZeichnen(m);
    SetCtrlVal(panel, KLK_TEXTMSG_IN, Text(kSollwert));
    SetCtrlVal(panel, KLK_TEXTMSG_OUT, Text(kMagnetstrom));
    SetCtrlAttribute(panel, KLK_GRAPH, ATTR_XNAME, Text(kSollwert));
    SetCtrlAttribute(panel, KLK_GRAPH, ATTR_YNAME, Text(kMagnetstrom));
    SetCtrlAttribute(panel, KLK_GRAPH, ATTR_LABEL_TEXT, Text(m == 0 ? kMagnetA : kMagnetB));
    iKennlinienStartSetzen(StartWert(m), Kurve(), m, 1, 1);
}

void KurvenUndoKopie(bool zurueck) {
    for (int m = 0; m < V.iMagnete; ++m) {
        SET_MAGNET(m);
        for (int k = 0; k < KLK_SLOTS; ++k) {
            const int s = KlkCtrlTabelle.iErsterSlot[m] + k;
            ParamEintrag& e = Kurve()[s];
            if (!e.pWert[0]) continue;
            double& wert = *static_cast<double*>(e.pWert[0]);
            if (zurueck)
                wert = V.dKurveAlt[s];
            else
                V.dKurveAlt[s] = wert;
        }
    }
    SET_MAGNET(0);
}

class VentilDialog : public ParFensterDialog {
  public:
    void Ereignis(ModalZustand& zustand) override {
        // A commit on a solenoid page is a point edit of that solenoid.
        for (int m = 0; m < V.iMagnete; ++m)
            if (zustand.iPanel == KennlinienDaten.iPanel[m] && KennlinienDaten.iPanel[m] > 0) {
                ParFenster.bEreignis = true;
                Punkt(m, zustand.iControl);
                ParFenster.bEreignis = false;
                return;
            }
        ParFensterDialog::Ereignis(zustand);
    }

    // Page tracking.
    void DurchlaufAnfang(ModalZustand&) override {
        if (!Kurvenseiten()) {
            KennlinienDaten.iAktiv = -1;
            KennlinienDaten.iAusstehend = KLK_KEINE;
            return;
        }
        FensterFormat* f = ParFenster.pFormat;
        int seite = -1;
        if (GetActiveTabPage(f->iPanel[0], f->iTabCtrl, &seite) < 0) seite = -1;
        const int aktiv = seite == 1 ? 0 : (seite == 2 && V.iMagnete > 1 ? 1 : -1);
        LiveStoppen();
        if (aktiv != KennlinienDaten.iAktiv) {
            // A page change ends a gesture that was not released; commits left for another page go.
            vKennlinienGesteBeenden(Kurve());
            if (KennlinienDaten.iAusstehend != KLK_KEINE && KennlinienDaten.iAusstehendMagnet != aktiv)
                vKennlinienAusstehendVerwerfen(Kurve());
        }
        KennlinienDaten.iAktiv = aktiv;
        InstallCtrlCallback(f->iPanel[0], f->iHilfeButton, showHelp, &V.iHilfeSeiten);
        if (aktiv >= 0 && aktiv != V.iLetzteSeite) {
            SET_MAGNET(aktiv);
            if (V.iSlot221 >= 0) ParDialog.iKomFehler = Senden(Haupt()[V.iSlot221]);
            SeitenTextSchreiben(aktiv);
        }
        V.iLetzteSeite = aktiv;
    }

    // The point commits a drag left: the command value first, then the current.
    bool AusstehendesEreignis(ModalZustand& zustand) override {
        KennlinienDatenTyp& d = KennlinienDaten;
        if (d.iAusstehend == KLK_KEINE) return false;
        const int m = d.iAusstehendMagnet;
        if (m < 0 || m > 1 || m != d.iAktiv || d.iPanel[m] <= 0) {
            d.iAusstehend = KLK_KEINE;
            return false;
        }
        const int k = d.iAusstehendPunkt + (d.iAusstehend == KLK_SOLLWERT_NAECHST ? 0 : KLK_PUNKTE);
        d.iAusstehend = d.iAusstehend == KLK_SOLLWERT_NAECHST ? KLK_STROM_NAECHST : KLK_KEINE;
        zustand.iPanel = d.iPanel[m];
        zustand.iControl = KlkCtrlTabelle.iNumerik[k];
        return true;
    }

    void DurchlaufEnde(ModalZustand& zustand) override {
        Live(zustand);
        if (V.iFreigabe == 1) {
            for (int slot : {V.iSlot11, V.iSlot12, V.iSlot13, V.iSlot14})
                if (slot >= 0) Haupt()[slot].bGesperrt = 0;
            vParAnzeigen("p");
            if (V.iSlot11 >= 0) SetActiveCtrl(Haupt()[V.iSlot11].iPanel, Haupt()[V.iSlot11].iCtrl);
            V.iFreigabe = 2;
        }
        if (ParDialog.iKomFehler != 0 && !zustand.iEnde) {
            OFFLINE_SCHALTEN();
            ParDialog.iKomFehler = 0;
        }
    }

  protected:
    void VorAbschluss() override { LiveStoppen(); }

    bool AbschlussFreigeben(bool fragen, bool erzwungen) override {
        if (!V.iBetaetigung) return true;
        if (fragen && MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", Text(kBewegungFrage), 0) != 2)
            return false;
        // Off first; a forced close then shows its notice with the request cleared, so that it waits.
        if (BetaetigungAus(erzwungen) && erzwungen) {
            SET_DIALOGE_SCHLIESSEN(0);
            MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", Text(kErzwungenHinweis), 0);
        }
        return true;
    }

    void Wiederherstellen() override {
        ParFensterDialog::Wiederherstellen();
        KurvenUndoKopie(true);
    }

    bool Sonderereignis() override {
        if (V.iBetaetigungSlot < 0) return false;
        const ParamEintrag& e = Haupt()[V.iBetaetigungSlot];
        if (e.iCtrl <= 0 || ParDialog.iPanel != e.iPanel || ParDialog.iControl != e.iCtrl) return false;
        int neu = 0;
        GetCtrlVal(e.iPanel, e.iCtrl, &neu);
        neu = neu ? 1 : 0;
        if (MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "",
                    Text(V.iBetaetigung ? kBewegungFrage : kBetaetigungEin), 0) != 2) {
            BetaetigungZeigen();
            return true;
        }
        LiveStoppen();
        if (neu) {
            // Switching on starts with solenoid A at 0.
            GRUPPE_B0_SCHREIBEN(0, 0, 1, V.iSNummern, V.iSTypen);
            V.iBetaetigung = 1;
            BetaetigungZeigen();
        } else {
            BetaetigungAus(false);
        }
        return true;
    }

    bool Einlesen(int i) override {
        ParamEintrag& e = Haupt()[i];
        const int nr = e.iNummer;
        if ((e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) && GET_FEATURE_50() &&
            GET_PARAMETER_252() == 1 && nr >= 11 && nr <= 14)
            V.dAlterWert = Real(e);
        if (!ParFensterDialog::Einlesen(i)) return false;
        if (i == V.iSlot222 && Kurvenseiten()) V.iOptimierung = Ganz(e);
        return true;
    }

    void NachEinlesen(int i, int&, int&) override {
        ParamEintrag& e = Haupt()[i];
        if (e.iTyp != PARAM_TYP_REAL && e.iTyp != PARAM_TYP_REAL_FELD) return;
        if (Kurvenseiten() && (i == V.iSlot2 || (i == V.iSlot4 && i >= 0))) {
            // The dead bands move point 1 of their curves; the points follow from the backup taken at
            // opening or at the last point edit, so repeated changes do not drift.
            int neu = iKennlinienStartSetzen(StartWert(0), Kurve(), 0, 0, 0);
            if (V.iMagnete > 1) neu |= iKennlinienStartSetzen(StartWert(1), Kurve(), 1, 0, 0);
            if (neu) iParamFensterAnzeigen(Kurve(), KLK_SLOTS * V.iMagnete, "p", 0, 0, 0);
        }
        Reihenfolge(i);
    }

    void VorSchreiben(int) override { LiveStoppen(); }

    // After an earlier failure of this pass nothing more is written (the mark is still set).
    int Schreiben(int erster, int) override {
        if (ParDialog.iKomFehler != 0) return ParDialog.iKomFehler;
        if (const int r = Anpassung19(erster); r != 0) return r;
        return Senden(Haupt()[erster]);
    }

    void NachSchreiben(int i, int) override {
        if (V.iBetaetigung && ParDialog.iKomFehler == 0)
            GRUPPE_B0_SCHREIBEN(V.iMagnet[i], V.iAnsteuerung[i], 1, V.iSNummern, V.iSTypen);
    }

  private:
    // The order of the current limits after a real edit of entry i.
    void Reihenfolge(int i) {
        ParamEintrag& e = Haupt()[i];
        const int nr = e.iNummer;
        if (GET_FEATURE_50() && GET_PARAMETER_252() == 1) {
            if (nr < 11 || nr > 14) return;
            if (iStromgrenzenPruefen(0, 0) != 0) {
                MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", Text(kReihenfolge), 0);
                iSetParamWert(nr, 0, nullptr, 0, V.dAlterWert);
                vParAnzeigen("p");
                // Refused: the card keeps its value.
                ParDialog.iBereichsFehler = 1;
            }
            return;
        }
        if (!((nr >= 11 && nr <= 14) || nr == 19)) return;
        const int p = V.iPartner[i];
        if (p < 0 || !e.pWert[0]) return;
        double schritt = 1.0;
        iGetParamAnzeigeFaktor(&schritt, nr);
        char eigen[PARAM_NAME_GROESSE] = "", anderer[PARAM_NAME_GROESSE] = "";
        iGetParamName(eigen, nr, 0, 1);
        iGetParamName(anderer, Haupt()[p].iNummer, 0, 1);
        *static_cast<double*>(e.pWert[0]) =
            dGrenzePruefen(e.iPanel, e.iCtrl, nr, 0, &ParDialog.iBereichsFehler, Real(Haupt()[p]),
                           V.bUnterer[i] ? 1 : 0, schritt, eigen, anderer, 0);
    }

    // Imin B lowered to 19 or below, on a card with an efficiency capability: 19 follows below it
    // and is written first.
    int Anpassung19(int i) {
        if (i != V.iSlot13 || V.iSlot19 < 0 || !(GET_WIRKUNGSGRAD_1() || GET_WIRKUNGSGRAD_2())) return 0;
        ParamEintrag& e19 = Haupt()[V.iSlot19];
        const double iminB = Real(Haupt()[i]);
        if (!e19.pWert[0] || Real(e19) < iminB) return 0;
        char name[PARAM_NAME_GROESSE] = "";
        iGetParamName(name, 19, 0, 1);
        const std::string text = std::string(Text(kAnpassungVor)) + name + Text(kAnpassungNach);
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", text.c_str(), 0);
        double schritt = 1.0;
        iGetParamAnzeigeFaktor(&schritt, 19);
        const double v = dRundeAufRaster(std::max(iminB - schritt, 0.0), e19.dFaktor, 0, 0.0, 0.0);
        *static_cast<double*>(e19.pWert[0]) = v;
        if (e19.iCtrl > 0) SetCtrlVal(e19.iPanel, e19.iCtrl, v);
        return Senden(e19);
    }

    // The point edit of solenoid m for a commit of numeric `control`, then its write.
    void Punkt(int m, int control) {
        for (int k = 0; k < KLK_SLOTS; ++k) {
            if (KlkCtrlTabelle.iNumerik[k] != control) continue;
            const int slot = KlkCtrlTabelle.iErsterSlot[m] + k;
            if (Kurve()[slot].iCtrlModus == 0) return;
            dKennlinienPunktBearbeiten(Kurve(), slot, StartWert(m), &ParDialog.iBereichsFehler);
            // A refused point leaves the curve as the card holds it.
            if (ParDialog.iBereichsFehler != 0) return;
            if (ParDialog.iKomFehler == 0) ParDialog.iKomFehler = Senden(Kurve()[slot], k % KLK_PUNKTE);
            SET_DATEN_GEAENDERT(1);
            return;
        }
    }

    // The live values of a controller on the parameter page.
    void Live(ModalZustand& zustand) {
        if (zustand.iEnde || ParDialog.iKomFehler != 0 || !GET_ONLINE() || !GET_REGLER() ||
            KennlinienDaten.iAktiv >= 0 || V.iPvAnzahl <= 0)
            return;
        const int r = WERTE_LESEN(V.bLive ? ZYKLUS_LESEN : ZYKLUS_START_LESEN, kErstePosition, V.iPvAnzahl,
                                  kGruppeLive, V.iPvNummern, V.iPvTypen, ParDialog.sKartentyp);
        ParDialog.iKomFehler = r;
        V.bLive = r == 0;
        if (r != 0) return;
        bool geaendert = false;
        auto byte = [&](int nr, int n, int& letzter) {
            const int slot = SlotVon(nr);
            if (slot < 0) return;
            const int wert = Ganz(Haupt()[slot]) & 0xFF;
            if (wert == letzter) return;
            letzter = wert;
            SET_STATUSBYTE(n, wert);
            geaendert = true;
        };
        byte(1013, 1, V.iStatus1);
        byte(1014, 2, V.iStatus2);
        if (geaendert) {
            if (V.iStatus2 & kStatusBit) LiveStoppen();
            pfKartenStatus(0, 0, -1, nullptr, kKeinStatus, 0);
        }
        const int slot = SlotVon(1021);
        if (slot >= 0) {
            const ParamEintrag& e = Haupt()[slot];
            const double ist = Real(e);
            if (ist != V.dIstwert) {
                V.dIstwert = ist;
                if (e.iCtrl > 0) SetCtrlVal(e.iPanel, e.iCtrl, ist);
            }
        }
    }
};

// Steps 4 to 12 of the opening. False when the layout is missing (after its popup).
bool Oeffnen() {
    ParamEintrag* h = Haupt();
    int slot = 0;
    // 1. The process values of a controller.
    if (GET_REGLER()) {
        slot = iParWaehlen("1", "v", 0);
        vParFuellen("1", 0, slot);
        V.iPvAnzahl = slot;
        for (int i = 0; i < slot; ++i) {
            V.iPvNummern[i] = h[i].iNummer;
            V.iPvTypen[i] = h[i].iTyp;
        }
    }
    // 2. The direct actuation: the first class-s parameter stands for all three.
    const int sEnde = iParWaehlen("1", "s", slot);
    for (int k = 0; k < 3 && slot + k < sEnde; ++k) {
        V.iSNummern[k] = h[slot + k].iNummer;
        piGetParamAdresse(&V.iSTypen[k], V.iSNummern[k], 0);
    }
    const bool tabs = GET_KL_OPTIMIERUNG() != 0;
    int pStart = slot;
    if (sEnde > slot) {
        ParamEintrag& e = h[slot];
        V.iBetaetigungSlot = slot;
        std::snprintf(e.sName, sizeof e.sName, "%s", Text(kBetaetigungLabel));
        e.sEinheit[0] = '\0';
        std::snprintf(e.sKlasse, sizeof e.sKlasse, "01");
        e.bSichtbar = 1;
        e.iPosition = 1;
        e.iSeite = tabs ? 1 : 0;
        e.iCtrlStyle = kStilSchalter;
        e.iCtrlModus = 1;
        e.bGesperrt = GET_STATUS_VERFUEGBAR() ? !(V.iOnlineAlt && GET_LOCAL_CONTROL() && GET_FREIGABE())
                                              : !V.iOnlineAlt;
        pStart = slot + 1;
    }
    // 3. The valve parameters.
    ParDialog.iAnzahl = iParWaehlen("1", "p", pStart);
    vParFuellen("1", pStart, ParDialog.iAnzahl);
    if (V.iBetaetigungSlot >= 0) {
        // The lists hold the direct-actuation entry as the frame's number and type lists do.
        ParDialog.iFensterNummern[V.iBetaetigungSlot] = V.iSNummern[0];
        ParDialog.iFensterTypen[V.iBetaetigungSlot] = V.iSTypen[0];
    }
    // 4. The curve points, per solenoid while it is selected.
    if (tabs) {
        V.iMagnete = std::clamp(GET_ANZAHL_MAGNETE(), 1, 2);
        for (int m = 0; m < V.iMagnete; ++m) {
            SET_MAGNET(m);
            const int erster = KlkCtrlTabelle.iErsterSlot[m];
            iParamEintraegeSuchen("P", ParDialog.sKartentyp, "p", Kurve(), erster, erster + KLK_SLOTS);
            iParamEintraegeFuellen("P", Kurve(), erster, erster + KLK_SLOTS, nullptr, nullptr);
        }
        SET_MAGNET(0);
    }
    // 5, 6. Layout and window.
    if (!bParLayout("1", "Fenster 'Parameter_Ventile' nicht gefunden!")) return false;
    const int vl6 = GET_VL6_FAMILIE() == 1;
    vParAufbauen(vl6 ? 7710 : 11);
    V.iHilfeSeiten = vl6 ? 7710 : 53;
    // 7, 8. Slot tables and values.
    SlotTabellen();
    vParAnzeigen("p");
    BetaetigungZeigen();
    // 9. The solenoid pages.
    FensterFormat* f = ParFenster.pFormat;
    if (tabs && f->iAnzahlTabs > 1) {
        V.iMagnete = std::min(V.iMagnete, f->iAnzahlTabs - 1);
        for (int t = 1; t <= f->iAnzahlTabs; ++t)
            if (f->iPanel[t] > 0) InstallPanelCallback(f->iPanel[t], zebSetActivePanel, nullptr);
        for (int m = 0; m < V.iMagnete; ++m) SeiteEinrichten(m);
        iParamFensterAnzeigen(Kurve(), KLK_SLOTS * V.iMagnete, "p", 0, 0, 0);
        if (V.iSlot222 >= 0) V.iOptimierung = Ganz(h[V.iSlot222]);
        SeitenTextSchreiben(0);
        if (V.iSlot2 >= 0) SetCtrlVal(KennlinienDaten.iPanel[0], KLK_TEXTMSG, h[V.iSlot2].sName);
        if (V.iMagnete > 1 && V.iStartSlot[1] >= 0)
            SetCtrlVal(KennlinienDaten.iPanel[1], KLK_TEXTMSG, h[V.iStartSlot[1]].sName);
    } else {
        V.iMagnete = 0;
    }
    // 10. Undo copies.
    vParSichern();
    if (Kurvenseiten()) KurvenUndoKopie(false);
    // 11. The card's solenoid selection.
    if (Kurvenseiten()) {
        SET_MAGNET(0);
        if (V.iSlot221 >= 0) ParDialog.iKomFehler = Senden(h[V.iSlot221]);
    }
    // 12. The parameter page first; the service password on LVDT cards.
    if (f->iAnzahlTabs > 0) vParSeiteZeigen(0);
    if (GET_LVDT()) iNeuPasswortTaste(f->iPanel[0], 0, 0, &V.iFreigabe, ParDialog.iSprache);
    return true;
}

}  // namespace

int iVentilVollausschlag() {
    return GET_VL6_FAMILIE() == 1 && (GET_REGLER() || GET_FEATURE_45()) ? 0x1FFFFFF : 1023;
}

const char* pDirektNichtAusText(int sprache) {
    return pTextWahl(&kNichtAusgeschaltet, sprache);
}

void vParameterVentile() {
    if (!bParFensterAnlegen(VENTIL_EINTRAEGE, VENTIL_KURVEN_EINTRAEGE)) return;
    V = VentilZustandTyp{};
    V.iOnlineAlt = GET_ONLINE();
    vKennlinienZuruecksetzen();
    vKennlinienPanelsRegistrieren();
    const bool weiter = GET_VL6_FAMILIE() == 1 || MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_INFO,
                                                          1, "", Text(kFamilieFrage), 0) == 2;
    if (weiter && Oeffnen()) {
        VentilDialog dialog;
        const ModalKnoepfe knoepfe{ParFenster.pFormat->iPanel[0], ParFenster.pFormat->iOkButton,
                                   ParFenster.pFormat->iAbbrechenButton};
        ParFenster.bSchleife = true;
        vModalSchleife(knoepfe, ParDialog, dialog);
        ParFenster.bSchleife = false;
    }
    // A gesture or commit left over ends here: the timers run again.
    vKennlinienGesteBeenden(nullptr);
    vKennlinienZuruecksetzen();
    vParFensterSchliessen();
}
