#include "operation/setpoint_preset.h"

#include "link/commands.h"
#include "link/search.h"
#include "link/transfers.h"
#include "operation/command_windows.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/entry_selection.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/param_windows.h"
#include "ui/texts.h"
#include "ui/undo_copy.h"
#include "ui/window_builder.h"
#include "ui/window_format.h"

#include <cstring>

namespace {

constexpr int kEintraege = 12;
constexpr int kHilfe = 7905;
constexpr const char* kCode = "0";
constexpr int kUndoSlot = 0;

// The switch's texts, each state with the same key (Alt+K, Alt+B, Alt+T), one that no other button
// of the window takes.
const TextZeile kAktivieren = {"A__ktivieren", "Ena__ble", "Ac__tiver", ""};
const TextZeile kDeaktivieren = {"Dea__ktivieren", "Disa__ble", "Désac__tiver", ""};
// Caption suffixes of the two sets of the modes -9 and -10.
constexpr const char* kPosition = " Position";
const TextZeile kDruck = {" Druck", " Pressure", " Pression", ""};

int iPanel = 0;

struct Zustand {
    ParamEintrag* e = nullptr;
    FensterFormat* f = nullptr;
    int anzahl = 0;
    int fehler = 0;          // the last transfer result
    bool vorgabeAn = false;  // the card may hold 504 = 1: told so (or that write failed), not 0 since
    bool geaendertVorher = false;
};

ParamEintrag* Eintrag(Zustand& z, int nr) {
    for (int i = 0; i < z.anzahl; ++i)
        if (z.e[i].iNummer == nr) return &z.e[i];
    return nullptr;
}

double Lesen(const ParamEintrag& e) {
    if (e.iTyp == PARAM_TYP_REAL) return *static_cast<const double*>(e.pWert[0]);
    return *static_cast<const int*>(e.pWert[0]);
}
void Setzen(ParamEintrag& e, double v) {
    if (e.iTyp == PARAM_TYP_REAL)
        *static_cast<double*>(e.pWert[0]) = v;
    else
        *static_cast<int*>(e.pWert[0]) = static_cast<int>(v);
}

// Stores `wert` in the entry and writes it to the card. A write that failed on the link (the link
// has reported it) puts the value from before back into the data set and the control, as the card
// still holds that one; except the preset switched off on the way out (`aus`), which stays off in
// the data set whatever the card took, so that no later transfer of the data set switches it on.
// Returns the write's result.
int Schreiben(Zustand& z, ParamEintrag& e, double wert, bool aus = false) {
    const double vorher = Lesen(e);
    const bool warAn = z.vorgabeAn;
    // A switch-on on its way may reach the card: a card that falls silent during it may follow the
    // preset (the boxes of the silent card say so first).
    if (e.iNummer == 504 && wert != 0) z.vorgabeAn = true;
    Setzen(e, wert);
    const int r = PARAMETER_SCHREIBEN(e.iNummer, 0, e.pWert[0]);
    if (z.fehler == 0) z.fehler = r;
    if (r != 0 && r != -1 && !aus) {
        Setzen(e, vorher);
        if (e.iCtrl > 0) {
            if (e.iTyp == PARAM_TYP_REAL)
                SetCtrlVal(e.iPanel, e.iCtrl, vorher);
            else
                SetCtrlVal(e.iPanel, e.iCtrl, static_cast<int>(vorher));
        }
    }
    if (e.iNummer == 504 && r == 0) z.vorgabeAn = *static_cast<int*>(e.pWert[0]) != 0;
    // Nothing was sent OFF-Line; a switch-on that failed on the way may have reached the card.
    if (e.iNummer == 504 && r == -1) z.vorgabeAn = warAn;
    return r;
}

// Takes a real entry's control value through the validated input, stores, writes and marks it. A
// refused value (outside the range) is not written: the card keeps its setpoint.
void RealUebernehmen(Zustand& z, ParamEintrag& e) {
    int aus = 0;
    const double v = dRealEingabe(e.iPanel, e.iCtrl, &aus, e.dMin, e.dMax, e.iRundung == 1 ? 1 : 0,
                                  e.dRaster > 0.0 ? e.dRaster : e.dInkrement, -1);
    if (aus) return;
    Schreiben(z, e, v);
    SET_DATEN_GEAENDERT(1);
}

// Step up or down: the value plus or minus its step, then as if the user had typed it. A step that
// would leave the range is refused with the range message: the setpoint stays where it is (the
// range's end would be a value nobody asked for).
void Schritt(Zustand& z, int wertNr, int schrittNr, double richtung) {
    ParamEintrag* w = Eintrag(z, wertNr);
    ParamEintrag* s = Eintrag(z, schrittNr);
    if (!w || !s) return;
    const double neu = *static_cast<double*>(w->pWert[0]) + richtung * *static_cast<double*>(s->pWert[0]);
    if (!(neu >= w->dMin && neu <= w->dMax)) {
        const std::string bereich = sEinstellbereichReal(w->dMin, w->dMax, w->iNachkomma, Sprache());
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", bereich.c_str(), 0);
        return;
    }
    SetCtrlVal(w->iPanel, w->iCtrl, neu);
    RealUebernehmen(z, *w);
}

void Fuellen(Zustand& z) {
    iParamEintraegeFuellen(kCode, z.e, 0, z.anzahl, nullptr, nullptr);
    if (ParamEintrag* e = Eintrag(z, 504)) {
        const int s = Sprache();
        std::strncpy(e->sEinText, pTextWahl(&kDeaktivieren, s), PARAM_TEXT_BYTES - 1);
        std::strncpy(e->sAusText, pTextWahl(&kAktivieren, s), PARAM_TEXT_BYTES - 1);
    }
}

// The way out: OK keeps the changes (A4h), Cancel restores and discards them (A5h, not when
// forced). A preset that this window switched on goes off first, before anything else is asked of
// the card: a card that stops answering meets the switch-off with the one sequence of a silent card,
// as the stop of every command window does. Whenever the data set is marked modified the preset goes
// off (504 = 0) in the data set and, unless a transfer failed on the way, in the card (again after
// A5h, which restores the values).
void Schliessen(Zustand& z, bool ok, bool erzwungen) {
    const bool geaendert = GET_DATEN_GEAENDERT() != 0;
    const auto aus = [&z]() {
        if (ParamEintrag* e = Eintrag(z, 504)) {
            if (z.fehler == 0)
                Schreiben(z, *e, 0, true);
            else
                Setzen(*e, 0);
        }
    };
    const bool warAn = z.vorgabeAn;
    // The close-all request would close the notice of a switch-off that the card does not take
    // unread; the window clears the request as it closes anyway.
    if (warAn && erzwungen) SET_DIALOGE_SCHLIESSEN(0);
    if (warAn) aus();
    if (!ok && geaendert) {
        iWerteZuruecksetzen(z.e, z.anzahl, kUndoSlot);
        if (!erzwungen && z.fehler == 0) z.fehler = KARTE_BEFEHL(0xA5);
    }
    if (geaendert && !(ok && warAn)) aus();
    if (ok && geaendert && z.fehler == 0) z.fehler = KARTE_BEFEHL(0xA4);
    if (z.fehler != 0) OFFLINE_SCHALTEN();
    // The card did not take the switch-off (or it was not sent after a failure): the axis may
    // still follow the preset. The close-all request would close that notice unread; the window
    // clears the request as it closes anyway.
    if (z.vorgabeAn) {
        if (erzwungen) SET_DIALOGE_SCHLIESSEN(0);
        vNichtAusMelden(FENSTER_SOLLWERTVORGABE);
    }
    // Cancel takes back only what this window changed.
    if (!ok && !z.geaendertVorher) SET_DATEN_GEAENDERT(0);
}

// A copy of a control `breite` to the right, labelled `label`, its label as far right as the
// original's. Returns the copy's id (0 when there is nothing to copy).
int KopieRechts(int panel, int control, const char* label, int breite) {
    if (control <= 0) return 0;
    int oben = 0, links = 0, labelLinks = 0;
    GetCtrlAttribute(panel, control, ATTR_TOP, &oben);
    GetCtrlAttribute(panel, control, ATTR_LEFT, &links);
    GetCtrlAttribute(panel, control, ATTR_LABEL_LEFT, &labelLinks);
    const int kopie = DuplicateCtrl(panel, control, panel, label, oben, links + breite);
    if (kopie <= 0) return 0;
    if (label[0] != '\0') {
        SetCtrlAttribute(panel, kopie, ATTR_LABEL_LEFT, labelLinks + breite);
        SetCtrlAttribute(panel, kopie, ATTR_LABEL_TOP, VAL_AUTO_CENTER);
    }
    return kopie;
}

// The modes -9 and -10 preset position and pressure: the window twice as wide, the second set
// (511 to 515) in copies of the first set's groups and controls to the right.
void ZweiterSatz(Zustand& z) {
    FensterFormat& f = *z.f;
    const int panel = f.iPanel[0];
    int breite = 0, links = 0;
    GetPanelAttribute(panel, ATTR_WIDTH, &breite);
    GetPanelAttribute(panel, ATTR_LEFT, &links);
    SetPanelAttribute(panel, ATTR_WIDTH, 2 * breite);
    SetPanelAttribute(panel, ATTR_LEFT, links - breite / 2);
    // The enable group spans both sets; the other two groups are copied with their captions.
    if (f.iGruppenRahmen[0][0] > 0) {
        int w = 0;
        GetCtrlAttribute(panel, f.iGruppenRahmen[0][0], ATTR_WIDTH, &w);
        SetCtrlAttribute(panel, f.iGruppenRahmen[0][0], ATTR_WIDTH, w + breite);
    }
    const std::string druck = pTextWahl(&kDruck, Sprache());
    for (int g = 1; g < 3 && g < f.iAnzahlGruppen[0]; ++g) {
        KopieRechts(panel, f.iGruppenRahmen[0][g], "", breite);
        if (f.iGruppenTitel[0][g] <= 0) continue;
        const std::string titel = f.sGruppenText[0][g];
        const int kopie = KopieRechts(panel, f.iGruppenTitel[0][g], "", breite);
        SetCtrlVal(panel, f.iGruppenTitel[0][g], titel + kPosition);
        if (kopie > 0) SetCtrlVal(panel, kopie, titel + druck);
    }
    constexpr int kVorlagen[][2] = {{505, 511}, {506, 512}, {507, 513}, {509, 514}, {510, 515}};
    for (const auto& [vorlageNr, nr] : kVorlagen) {
        const ParamEintrag* vorlage = Eintrag(z, vorlageNr);
        ParamEintrag* e = Eintrag(z, nr);
        if (!vorlage || !e || vorlage->iCtrl <= 0) continue;
        e->iPanel = panel;
        e->iCtrl = KopieRechts(panel, vorlage->iCtrl, e->sName, breite);
        if (vorlage->iEinheitCtrl > 0) {
            e->iEinheitCtrl = KopieRechts(panel, vorlage->iEinheitCtrl, "", breite);
            SetCtrlVal(panel, e->iEinheitCtrl, e->sEinheit);
        }
    }
    for (int knopf : {f.iOkButton, f.iAbbrechenButton, f.iHilfeButton}) {
        if (knopf <= 0) continue;
        int x = 0;
        GetCtrlAttribute(panel, knopf, ATTR_LEFT, &x);
        SetCtrlAttribute(panel, knopf, ATTR_LEFT, x + breite);
    }
}

Zustand* gOffen = nullptr;

// The window shows the preset off as the data set holds it (504 = 0), its values and steps dimmed,
// so that nothing typed is written with it.
void AusZeigen(Zustand& z) {
    if (ParamEintrag* e = Eintrag(z, 504)) {
        Setzen(*e, 0);
        if (e->iCtrl > 0) SetCtrlVal(e->iPanel, e->iCtrl, 0);
    }
    Fuellen(z);
    iParamFensterAnzeigen(z.e, z.anzahl, "p", 0, 0, 0);
}

// The stop before the quit question, and the program's end while the window is open: the preset
// goes off in the card. One that the card took is shown off at once, its values dimmed, so that the
// window under the question and after No shows what the card holds and nothing typed is written
// with the preset off. A switch-off that the card did not take is said (and listed for the end's
// verdict): the card may still hold the preset. The window still shows it on while the card is
// there to take another switch-off; a card lost on the way (OFF-Line) takes nothing more, so the
// window shows it off with nothing open to typing, as after a failed switch-on, and the notice says
// that the axis may still follow it.
void VorgabeAus() {
    if (!gOffen || !gOffen->vorgabeAn) return;
    if (ParamEintrag* e = Eintrag(*gOffen, 504)) {
        Schreiben(*gOffen, *e, 0, true);
        if (!gOffen->vorgabeAn || !GET_ONLINE()) AusZeigen(*gOffen);
    }
    if (gOffen->vorgabeAn) vNichtAusMelden(FENSTER_SOLLWERTVORGABE);
}

}  // namespace

int iSollwertVorgabe() {
    Zustand z;
    z.e = pNewParamEintraege(kEintraege);
    z.f = pNewFensterFormat(1);
    if (!z.e || !z.f) {
        MessagePopup(pTextAllg(28, Sprache()), pTextAllg(29, Sprache()));
        iFreeParamEintraege(z.e);
        iFreeFensterFormat(z.f);
        return 0;
    }
    SET_DIALOG_OFFEN(1);
    char kartentyp[4] = {};
    KARTENTYP_TEXT(kartentyp);
    z.anzahl = iParamEintraegeSuchen(kCode, kartentyp, "p", z.e, 0, kEintraege);
    Fuellen(z);
    if (iGetFensterFormat(kCode, z.f) != 0) {
        MessagePopup(" Interner Fehler!", "Fenster 'Befehle_Sollwertvorgabe' nicht gefunden!");
    } else {
        z.geaendertVorher = GET_DATEN_GEAENDERT() != 0;
        iParamFensterAufbauen(z.e, z.anzahl, z.f, kHilfe, FENSTER_SOLLWERTVORGABE);
        BefehlFensterAnzeige a;
        a.iPanel = iPanel = z.f->iPanel[0];
        gOffen = &z;
        a.iKnoepfe[0] = z.f->iOkButton;
        a.iKnoepfe[1] = z.f->iAbbrechenButton;
        // OK switches the preset off: a command value typed and not confirmed goes with it, as with
        // Cancel, so that no setpoint reaches the card on the way out.
        SetCtrlAttribute(a.iPanel, z.f->iOkButton, ATTR_CANCELS_ENTRY, 1);
        // The enable, the command values and their step buttons drive the axis: keys operate them
        // only where the user put the focus.
        for (int nr : {504, 505, 509, 510, 511, 514, 515})
            if (const ParamEintrag* e = Eintrag(z, nr); e && e->iCtrl > 0)
                SetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_MOVES_MACHINE, 1);
        // The step buttons side by side below the values.
        ParamEintrag* auf = Eintrag(z, 509);
        ParamEintrag* ab = Eintrag(z, 510);
        if (auf && ab && auf->iCtrl > 0 && ab->iCtrl > 0) {
            int oben = 0, links = 0;
            GetCtrlAttribute(auf->iPanel, auf->iCtrl, ATTR_TOP, &oben);
            GetCtrlAttribute(auf->iPanel, auf->iCtrl, ATTR_LEFT, &links);
            SetCtrlAttribute(auf->iPanel, auf->iCtrl, ATTR_TOP, oben + 15);
            SetCtrlAttribute(ab->iPanel, ab->iCtrl, ATTR_TOP, oben + 15);
            SetCtrlAttribute(ab->iPanel, ab->iCtrl, ATTR_LEFT, links + 150);
        }
        // The enable switch green while the preset is on, lined up with the labels of the values.
        if (ParamEintrag* frei = Eintrag(z, 504); frei && frei->iCtrl > 0) {
            SetCtrlAttribute(frei->iPanel, frei->iCtrl, ATTR_ON_COLOR, VAL_GREEN);
            if (const ParamEintrag* wert = Eintrag(z, 505); wert && wert->iCtrl > 0) {
                int labelLinks = 0;
                GetCtrlAttribute(wert->iPanel, wert->iCtrl, ATTR_LABEL_LEFT, &labelLinks);
                SetCtrlAttribute(frei->iPanel, frei->iCtrl, ATTR_LEFT, labelLinks);
            }
        }
        const int betriebsart = iGetParamInt(41, 0);
        if (betriebsart == -9 || betriebsart == -10) ZweiterSatz(z);
        ParamEintrag* auf2 = Eintrag(z, 514);
        ParamEintrag* ab2 = Eintrag(z, 515);
        iParamFensterAnzeigen(z.e, z.anzahl, "p", 1, 0, 0);
        iWerteSichern(z.e, z.anzahl, kUndoSlot);
        // The preset drives the axis: switched off as the window closes, and before the quit
        // question that the main window's close box asks while the window is open.
        vBefehlSchlussSetzen(VorgabeAus, VorgabeAus);
        // Under the notice that the axis may still follow the preset the window shows it off, with
        // nothing open to typing: the lost card takes nothing more.
        vBefehlBewegungSetzen(
            FENSTER_SOLLWERTVORGABE, [] { return gOffen && gOffen->vorgabeAn; },
            [] {
                if (gOffen) AusZeigen(*gOffen);
            });
        a.lNeustarts = lKartenNeustarts();
        bool fertig = false;
        while (!fertig) {
            vBefehlDurchlaufBeginn(a);
            if (iBefehlFensterBeendet()) break;
            const ParamEintrag* frei = Eintrag(z, 504);
            const bool an = z.vorgabeAn || (frei && Lesen(*frei) != 0);
            // The card lost (nothing else goes OFF-Line under the window): it takes nothing more,
            // so the window shows the preset off with nothing open to typing under the notice that
            // the axis may still follow it.
            if (!GET_ONLINE()) AusZeigen(z);
            if (iBefehlKarteVerloren(FENSTER_SOLLWERTVORGABE, an)) {
                // The card lost: the window closes as the close-all request closes it.
                Schliessen(z, false, true);
                break;
            }
            if (iBefehlKarteNeugestartet(a)) {
                // The restarted card left the preset: 504 = 0 makes sure, and the window shows it
                // off with its values dimmed again.
                vBefehlAktionVorher(a);
                if (ParamEintrag* e = Eintrag(z, 504)) {
                    Schreiben(z, *e, 0, true);
                    AusZeigen(z);
                }
                if (z.fehler != 0) {
                    OFFLINE_SCHALTEN();
                    z.fehler = 0;
                }
                vBefehlAktionNachher();
                iBefehlKarteNeugestartet(a);  // that write's own reset is the same restart
                vKarteNeugestartetMelden(FENSTER_SOLLWERTVORGABE);
                continue;
            }
            int panel = 0, control = 0;
            bool erzwungen = false;
            if (GET_DIALOGE_SCHLIESSEN()) {
                erzwungen = true;
            } else if (!iBefehlEreignis(a, &panel, &control, 1)) {
                continue;
            }
            if (erzwungen) {
                // An analysis window beside this one closes first, as its own button would.
                vAnalyseFensterSchliessen();
                Schliessen(z, false, true);
                break;
            }
            vBefehlAktionVorher(a);
            if (control == z.f->iOkButton || control == z.f->iAbbrechenButton) {
                Schliessen(z, control == z.f->iOkButton, false);
                fertig = true;
            } else if (control == z.f->iHilfeButton) {
                showHelp(a.iPanel, control, -1, nullptr, 1, kHilfe);
            } else if (auf && control == auf->iCtrl) {
                Schritt(z, 505, 506, 1.0);
            } else if (ab && control == ab->iCtrl) {
                Schritt(z, 505, 506, -1.0);
            } else if (auf2 && auf2->iCtrl > 0 && control == auf2->iCtrl) {
                Schritt(z, 511, 512, 1.0);
            } else if (ab2 && ab2->iCtrl > 0 && control == ab2->iCtrl) {
                Schritt(z, 511, 512, -1.0);
            } else {
                for (int i = 0; i < z.anzahl; ++i) {
                    ParamEintrag& e = z.e[i];
                    if (e.iCtrl != control || e.iPanel != panel) continue;
                    if (e.iTyp == PARAM_TYP_REAL) {
                        RealUebernehmen(z, e);
                    } else {
                        int v = 0;
                        GetCtrlVal(e.iPanel, e.iCtrl, &v);
                        Schreiben(z, e, v);
                        SET_DATEN_GEAENDERT(1);
                    }
                    if (e.iNummer == 504) {
                        Fuellen(z);
                        iParamFensterAnzeigen(z.e, z.anzahl, "p", 0, 0, 0);
                    }
                    break;
                }
            }
            if (z.fehler != 0 && !fertig) {
                OFFLINE_SCHALTEN();
                z.fehler = 0;
            }
            vBefehlAktionNachher();
        }
        vBefehlSchlussSetzen(nullptr);
        iParamFensterSchliessen(z.e, z.anzahl, z.f, FENSTER_SOLLWERTVORGABE);
    }
    iPanel = 0;
    gOffen = nullptr;
    SET_DIALOG_OFFEN(0);
    SET_DIALOGE_SCHLIESSEN(0);
    iFreeParamEintraege(z.e);
    iFreeFensterFormat(z.f);
    return 0;
}

int iSollwertPanel() {
    return iPanel;
}

const ParamEintrag* pSollwertEintrag(int nr) {
    return gOffen ? Eintrag(*gOffen, nr) : nullptr;
}

int iSollwertKontrolle(int nr, int* panel, int* control) {
    if (!gOffen) return 0;
    if (nr < 0) {
        *panel = gOffen->f->iPanel[0];
        *control = nr == -1 ? gOffen->f->iOkButton : gOffen->f->iAbbrechenButton;
        return 1;
    }
    const ParamEintrag* e = Eintrag(*gOffen, nr);
    if (!e || e->iCtrl <= 0) return 0;
    *panel = e->iPanel;
    *control = e->iCtrl;
    return 1;
}
