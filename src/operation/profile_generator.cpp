// The profile generator window: opening, the event loop with its fixed dispatch order, navigation,
// the editing operations and their writes, OK and Cancel, and the test-travel controls.
#include "operation/profile_generator.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/frame_values.h"
#include "link/commands.h"
#include "link/profile_transfer.h"
#include "link/search.h"
#include "link/transfers.h"
#include "operation/command_windows.h"
#include "operation/profile_diagram.h"
#include "operation/profile_panel.h"
#include "operation/test_travel.h"
#include "platform/gui/graph.h"
#include "platform/gui/gui.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/profile_params.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui_link/profile_sequences.h"

namespace {

using namespace pgen;

constexpr int kGruppe = 0xCF;
constexpr int kTexteSpeicherTitel = 28;
constexpr int kTexteSpeicher = 29;

TextZeile kHomeHinweis = {"Bitte fahren Sie zuerst an den Sequenzanfang (Home-Taste)",
                          "Please first move to the sequence start position (Home Key)",
                          "Veuillez d'abord aller à\nla position de démarrage (Touche Home)", ""};
TextZeile kVerwerfen = {"Alle Aenderungen in den Profilen\nwerden rückgängig gemacht !",
                        "All changes in profiles will be reset !",
                        "Tous les changements dans les\nprofils seront ignorés !", ""};
TextZeile kFrage1 = {"Möchten Sie die Änderungen in Sequenz Nr.",
                     "Do you want to take over the new values of sequence nr.",
                     "Voulez-vous effectuer les changements dans la séquence no.", ""};
TextZeile kFrage2 = {"übernehmen ?", "?", "?", ""};
TextZeile kPopupTitel = {"Diagramm", "Diagram", "Diagramme", ""};
TextZeile kWahlGS = {"Geschwindigkeit - Weg", "Speed - Stroke", "Vitesse - Déplacement", ""};
TextZeile kWahlWZ = {"Weg - Zeit", "Stroke - Time", "Déplacement - Temps", ""};
// A write of a profile that failed on the way: the card holds the part that reached it. The
// number of the profile comes between the first and the second row.
TextZeile kTeilProfil1 = {"Die Übertragung von Profil Nr.", "The transfer of profile nr.",
                          "Le transfert du profil no.", ""};
TextZeile kTeilProfil2 = {
    "wurde abgebrochen!\nDie Karte enthält jetzt ein nur teilweise geschriebenes Profil.\nSchreiben Sie "
    "das Profil erneut in die Karte oder prüfen Sie es, bevor es gestartet wird.",
    "was cut off!\nThe card now holds a partly written profile.\nWrite the profile to the card again or "
    "check it before it is started.",
    "a été interrompu!\nLa carte contient maintenant un profil écrit en partie.\nÉcrivez de nouveau le "
    "profil dans la carte ou vérifiez-le avant de le démarrer.",
    ""};

// Occasions of a take-over after Yes.
enum class Anlass { Profilwechsel, Sequenzwechsel, Start, Ok };

ProfilDialogZustand* g = nullptr;
int gHilfeKontext = 0;

const char* T(const TextZeile& z) {
    return pTextWahl(&z, g->iSprache);
}

int Profil() {
    return iGetParamInt(182, 0);
}
int Sequenz() {
    return iGetParamInt(183, 0);
}
void Setzen(int nr, int wert) {
    iSetParamWert(nr, 0, nullptr, wert, 0.0);
}
bool IstEnde(const SequenzDaten* s) {
    return s->next == s;
}
bool ProfilLeer() {
    const SequenzDaten* kopf = ProfilListen[std::clamp(Profil(), 0, PROFIL_ANZAHL - 1)];
    return !kopf || IstEnde(kopf);
}
int Achse() {
    return ProfilAchse[std::clamp(Profil(), 0, PROFIL_ANZAHL - 1)] != 0 ? 1 : 0;
}

int IntGrenze(bool maximum, int nr, int ersatz) {
    int v = ersatz;
    if ((maximum ? iGetParamMax(&v, nr, 0) : iGetParamMin(&v, nr, 0)) == 0) v = ersatz;
    return v;
}
double RealGrenze(bool maximum, int nr, double ersatz) {
    double v = ersatz;
    if ((maximum ? iGetParamMax(&v, nr, 0) : iGetParamMin(&v, nr, 0)) == 0) v = ersatz;
    return v;
}

void Zustand() {
    vProfilPanelZustand(g->iDialogZustand, g->bStart, g->bHome, g->iGanzesProfil, SequenzEdit.iSequenzAusgang,
                        0);
}

int Kurve(int modus) {
    return iProfilKurveBerechnen(&g->kurve, g->iDiagrammTyp, modus, &g->bGrenzwarnung);
}

// Writes `anzahl` values of the current profile from `position` on. A write that failed on the
// way (No to the repeat question, also the one a gone line answers itself, or a cancel) may have
// reached the card in part: the user learns once that the card's profile is now partly written.
// Nothing was sent OFF-Line (-1) or when the port could not be opened (3).
void Schreiben(int anzahl, int position) {
    const int r = GRUPPEN_SCHREIBEN(kGruppe, anzahl, position, ProfilParamTypen, ProfilParamNummern,
                                    PROFIL_PARAM_ANZAHL);
    if (r == 0 || r == -1 || r == 3 || g->bTeilProfilGemeldet) return;
    g->bTeilProfilGemeldet = 1;
    char text[600];
    std::snprintf(text, sizeof text, "%s %i %s", T(kTeilProfil1), Profil() + 1, T(kTeilProfil2));
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", text, 0);
}
void WertSchreiben(int position, int wert) {
    WERT_SENDEN(1, &wert, kGruppe, position, 0, 0.0);
}

// Ends a travel (iTestfahrtBeenden). A travel that the card may still run and whose stop it did
// not take may still move the axis: the user learns it (and the end's verdict lists it). A stop
// that the card took ends it.
void TravelBeenden(int modus) {
    const int r = iTestfahrtBeenden(modus, &g->bZyklusLaeuft, g->iGanzesProfil, &g->iFahrbefehl,
                                    &g->bStopzeitAngehoben);
    if (modus >= 3) return;
    if (r != 2)
        g->bFahrtMoeglich = 0;
    else if (g->bFahrtMoeglich)
        vNichtAusMelden(BEFEHL_TESTFAHRT);
}

// The common step of every editing handler: a travel state becomes 0 and a given command is ended.
void Gemeinsam() {
    if (g->iDialogZustand > 0) {
        g->iDialogZustand = 0;
        g->bStart = g->bHome = 0;
        Zustand();
    }
    if (g->iFahrbefehl == 0) TravelBeenden(0);
}

// The edit record differs from the current node: one of the six reals, or the sequence output or
// sequence end, so that no edit is dropped without a word.
bool Geaendert() {
    const SequenzDaten* k = g->pAktuell;
    return iSequenzGeaendert(&SequenzEdit, k) != 0 || SequenzEdit.iSequenzAusgang != k->iSequenzAusgang ||
           SequenzEdit.iSequenzEnde != k->iSequenzEnde;
}

// The take-over question for the 1-based sequence: 2 Yes, 1 No, 0 Cancel.
int Frage(int sequenz) {
    char text[400];
    std::snprintf(text, sizeof text, "%s %i %s", T(kFrage1), sequenz + 1, T(kFrage2));
    return MELDUNG(MELDUNG_JA_NEIN_ABBRECHEN, MELDUNG_FRAGE, 0, "", text, 0);
}

// The take-over after Yes: the edit record into the current node and to the card.
void Uebernehmen(Anlass anlass) {
    const int code = anlass == Anlass::Sequenzwechsel ? 2 : (IstEnde(g->pAktuell) ? 3 : 2);
    Setzen(184, code);
    if (anlass == Anlass::Profilwechsel || anlass == Anlass::Sequenzwechsel) g->bProfileGeaendert = 1;
    SequenzDaten* k = pSetSequenz(g->pAktuell);
    if (!k) return;
    g->pAktuell = k;
    if (anlass == Anlass::Start || anlass == Anlass::Ok) Kurve(0);
    Schreiben(g->iGruppenAnzahl, 0x21);
}

void NeuerKopf() {
    pProfilKopf = ProfilListen[std::clamp(Profil(), 0, PROFIL_ANZAHL - 1)];
}

// --- navigation ---

void Profilwechsel() {
    const int alt = Profil();
    const int mn = IntGrenze(false, 182, 0);
    const int mx = IntGrenze(true, 182, 6);
    int aus = 0;
    const int neu = iIntEingabe(iProfilPanel, PROFNR, &aus, mn + 1, mx + 1, 0, g->bLangsamEinstellen) - 1;
    g->bLangsamEinstellen = 1;
    Setzen(182, neu);
    Gemeinsam();
    if (neu == alt) return;
    g->bGrenzwarnung = 1;
    const int antwort = Geaendert() ? Frage(Sequenz()) : 1;
    if (antwort == 0) {
        Setzen(182, alt);
        SetCtrlVal(iProfilPanel, PROFNR, alt + 1);
        return;
    }
    if (antwort == 2) {
        Setzen(182, alt);
        Uebernehmen(Anlass::Profilwechsel);
        Setzen(182, neu);
    }
    Setzen(183, 0);
    NeuerKopf();
    g->pAktuell = pProfilKopf;
    SequenzEdit = *g->pAktuell;
    g->bStart = g->bHome = 0;
    const bool leer = ProfilLeer();
    if (leer) g->iDialogZustand = -2;
    Zustand();
    PROFGEN_BESCHR(g->iDiagrammTyp, 1);
    Kurve(leer ? -1 : 0);
    if (g->iFahrbefehl < 2) TravelBeenden(1);
}

void Sequenzwechsel() {
    SetCtrlAttribute(iProfilPanel, SEQNR, ATTR_INCR_VALUE, 1);
    const int alt = Sequenz();
    const int mn = IntGrenze(false, 183, 0);
    const int mx = IntGrenze(true, 183, 99);
    int aus = 0;
    const int neu = iIntEingabe(iProfilPanel, SEQNR, &aus, mn + 1, mx + 1, 0, g->bLangsamEinstellen) - 1;
    g->bLangsamEinstellen = 1;
    Setzen(183, neu);
    Gemeinsam();
    if (neu == alt) return;
    int loeschenGedimmt = 0;
    GetCtrlAttribute(iProfilPanel, LOESCH_TASTE, ATTR_DIMMED, &loeschenGedimmt);
    const bool verweigert = loeschenGedimmt && neu > alt;
    const int antwort = verweigert ? 0 : (Geaendert() ? Frage(alt) : 1);
    if (antwort == 0) {
        Setzen(183, alt);
        SetCtrlVal(iProfilPanel, SEQNR, alt + 1);
        return;
    }
    if (antwort == 2) {
        Setzen(183, alt);
        Uebernehmen(Anlass::Sequenzwechsel);
        Setzen(183, neu);
        Kurve(0);
    }
    int nr = neu;
    SequenzDaten* k = pGetSequenz(Profil(), &nr);
    if (!k) k = pGetSequenz(Profil(), &nr);
    Setzen(183, nr);
    g->pAktuell = k;
    SequenzEdit = *k;
    Kurve(1);
    PROFGEN_BESCHR(g->iDiagrammTyp, 2);
}

// --- editing ---

void ErgebnisAnzeigen() {
    g->bProfileGeaendert = 1;
    PROFGEN_BESCHR(g->iDiagrammTyp, 3);
    Kurve(0);
    Gemeinsam();
}

void Uebernahme() {
    Setzen(184, IstEnde(g->pAktuell) ? 3 : 2);
    SequenzDaten* k = pSetSequenz(g->pAktuell);
    if (!k) return;
    g->pAktuell = k;
    ErgebnisAnzeigen();
    Schreiben(g->iGruppenAnzahl - 1, 0x21);
    SetActiveCtrl(iProfilPanel, SEQNR);
}

void Einfuegen() {
    Setzen(184, 1);
    SequenzDaten* k = pSequenzEinfuegen(Profil(), g->pAktuell);
    if (!k) return;
    g->pAktuell = k;
    SequenzEdit = *k;
    NeuerKopf();
    ErgebnisAnzeigen();
    Schreiben(g->iGruppenAnzahl - 1, 0x21);
    SetActiveCtrl(iProfilPanel, SEQNR);
}

void Loeschen() {
    Setzen(184, 0);
    SequenzDaten* k = pSequenzEntfernen(Profil(), g->pAktuell);
    if (!k) return;
    g->pAktuell = k;
    NeuerKopf();  // the head itself may have gone
    SequenzEdit = *k;
    ErgebnisAnzeigen();
    Schreiben(3, 0x21);
    SetActiveCtrl(iProfilPanel, SEQNR);
}

void Profilende() {
    int v = 0;
    GetCtrlVal(iProfilPanel, PROFENDE, &v);
    SequenzEdit.iProfilEnde = v;
    SequenzDaten* k = pProfilKopf;
    const int n = iSequenzenZaehlen(Profil(), 1) + 1;
    for (int i = 0; i < n && k; ++i) {
        k->iProfilEnde = v;
        k = k->next;
    }
    const int behalten = Sequenz();
    Setzen(183, 0);
    Setzen(184, 2);
    Gemeinsam();
    WertSchreiben(0x22, 0);  // the sequence number the step set
    Schreiben(2, 0x2C);
    Setzen(183, behalten);
}

struct Feld {
    int control;
    double SequenzDaten::*wert;
    int nr;
    double ersatzMin;
    double ersatzMax;
    double schritt;
    int grenze;  // 0 the dictionary's maximum, 1 the axis speed, 2 the axis acceleration
};
constexpr Feld kFelder[] = {
    {SOLLPOS, &SequenzDaten::dZielPosition, 185, -1000000.0, 1000000.0, 0.001, 0},
    {SOLLDRUCK, &SequenzDaten::dZielDruck, 1085, -1000000.0, 1000000.0, 0.001, 0},
    {GESCHW, &SequenzDaten::dGeschwindigkeit, 186, 0.0, 0.0, 0.01, 1},
    {BESCHL, &SequenzDaten::dBeschleunigung, 187, 0.0, 0.0, 0.01, 2},
    {VERZOEG, &SequenzDaten::dVerzoegerung, 188, 0.0, 0.0, 0.01, 2},
    {STOPZEIT, &SequenzDaten::dStopzeit, 189, 0.0, 60.0, 0.01, 0},
};

// A value field: its value, bounded and on its step, into the edit record.
void Wertfeld(const Feld& f) {
    int aktiv = 0;
    const int fokus = iFokusPruefen(f.control, &aktiv);
    Gemeinsam();
    const double mn = RealGrenze(false, f.nr, f.ersatzMin);
    const ProfilGrenzwerte& grenzen = ProfilGrenzen[Achse()];
    const double mx = f.grenze == 1   ? grenzen.dMaxGeschwindigkeit
                      : f.grenze == 2 ? grenzen.dMaxBeschleunigung
                                      : RealGrenze(true, f.nr, f.ersatzMax);
    int aus = 0;
    SequenzEdit.*f.wert = dRealEingabe(iProfilPanel, f.control, &aus, mn, mx, 1, f.schritt, -1);
    if (f.control != STOPZEIT) SetCtrlAttribute(iProfilPanel, f.control, ATTR_TEXT_BGCOLOR, FARBE_WEISS);
    if (aus) {
        SetActiveCtrl(iProfilPanel, f.control);
        g->iRefokus = f.control;
        g->iEreignisErgebnis = 1;
        // The click that moved the focus onto OK is no OK: the user is to see the correction.
        if (fokus == -1 && aktiv == OK_TASTE) g->iOkVerwerfen = 1;
    }
}

// --- test travel ---

int BlockStart(int sequenz) {
    if (sequenz < 0) return 0;
    return sequenz < PROFIL_SEQ_TABELLE ? g->kurve.iBlockStart[sequenz] : sequenz;
}

void Freigabe() {
    if (!iLocalControlPruefen()) {
        SetCtrlVal(iProfilPanel, FREIG, 0);
        return;
    }
    GetCtrlVal(iProfilPanel, FREIG, &g->bFreigabe);
    g->bStart = g->bHome = 0;
    // Stored as control byte 1 only when the card took it; after a failure (reported by the link)
    // the window shows the enable that the card still holds.
    if (iSteuerbitSenden(STEUERBIT_FREIGABE, g->bFreigabe) != 0) g->bFreigabe = GET_FREIGABE() != 0 ? 1 : 0;
    g->iDialogZustand = g->bFreigabe ? 0 : -1;
    Zustand();
}

void GanzesProfil() {
    int v = 0;
    GetCtrlVal(iProfilPanel, PROFIL_GANZ, &v);
    Gemeinsam();
    if (v == g->iGanzesProfil) return;
    g->iGanzesProfil = v;
    Zustand();
    WertSchreiben(0x2A, v);
}

// Pause (0) or resume (1) of an accepted travel through its button.
void Pausieren(int wert, int& gedrueckt, int& aktiv) {
    TravelBeenden(3);
    gedrueckt = wert;
    if (iTestfahrtBefehl(&g->iDialogZustand, wert) != 0) {
        aktiv = 0;
        g->iDialogZustand = 0;
    }
    Zustand();
}

void Start() {
    int v = 0;
    GetCtrlVal(iProfilPanel, START, &v);
    if (v == g->bStart) return;
    if (g->bStartAktiv) {
        Pausieren(v, g->bStart, g->bStartAktiv);
        return;
    }
    g->bHome = 0;
    if (g->iGanzesProfil) {
        g->iDialogZustand = 6;
    } else if (g->iDialogZustand == 12 || Sequenz() == 0) {
        g->iDialogZustand = 8;
    } else {
        g->iDialogZustand = 0;
        SetCtrlVal(iProfilPanel, START, 0);
        v = 0;
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", T(kHomeHinweis), 0);
    }
    if (g->iFahrbefehl == 0) TravelBeenden(0);
    g->bStart = v;
    if (!v) return;
    if (Geaendert()) {
        const int antwort = Frage(Sequenz());
        if (antwort == 2) {
            Uebernehmen(Anlass::Start);
        } else if (antwort == 1) {
            SequenzEdit = *g->pAktuell;
            PROFGEN_BESCHR(g->iDiagrammTyp, 3);
        } else {
            SetCtrlVal(iProfilPanel, START, 0);
            g->bStart = 0;
            g->iDialogZustand = 0;
            return;
        }
    }
    g->iFahrbefehl = 0;
    int r = 0;
    if (g->iGanzesProfil) {
        r = iTestfahrtBefehl(&g->iDialogZustand, 3);
    } else {
        Setzen(184, 8);
        const int behalten = Sequenz();
        Setzen(183, std::max(1, BlockStart(behalten)));
        r = iTestfahrtBefehl(&g->iDialogZustand, 2);
        Setzen(183, behalten);
    }
    if (r == 0) g->bStartAktiv = g->bFahrtMoeglich = 1;
}

void Home() {
    int v = 0;
    GetCtrlVal(iProfilPanel, HOME, &v);
    if (v == g->bHome) return;
    if (g->bHomeAktiv) {
        Pausieren(v, g->bHome, g->bHomeAktiv);
        return;
    }
    g->bStart = 0;
    g->iDialogZustand = 10;
    Zustand();
    if (g->iFahrbefehl == 0) TravelBeenden(0);
    g->bHome = v;
    SetCtrlVal(iProfilPanel, HOME, v);
    if (!v) return;
    const int behalten = Sequenz();
    Setzen(184, 10);
    g->iFahrbefehl = 0;
    int n = 0;
    if (g->iGanzesProfil) {
        Setzen(183, 0);
        iSequenzStopzeitSenden(1, &g->bStopzeitAngehoben);
    } else {
        n = std::max(0, BlockStart(behalten) - 1);
        Setzen(183, n);
        if (n == 0)
            iSequenzStopzeitSenden(1, &g->bStopzeitAngehoben);
        else
            Setzen(184, 8);
    }
    const double ziel = SequenzEdit.dZielPosition;
    if (4 * n < PROFIL_PUNKTE) SequenzEdit.dZielPosition = g->kurve.dX[4 * n];
    const int r = iTestfahrtBefehl(&g->iDialogZustand, 2);
    SequenzEdit.dZielPosition = ziel;
    Setzen(183, behalten);
    if (r == 0) g->bHomeAktiv = g->bFahrtMoeglich = 1;
}

void Leerlauf() {
    if (iTestfahrtStatus(g->iDialogZustand, &g->bZyklusLaeuft) != 1) return;
    g->bFahrtMoeglich = 0;  // the card reports the travel done
    int& z = g->iDialogZustand;
    if (z == 10 || z == 11) {
        z = 12;
        g->bHomeAktiv = g->bHome = g->bStart = 0;
    }
    if (z >= 6 && z <= 11) {
        z = 0;
        g->bStartAktiv = g->bHome = g->bStart = 0;
    }
    Zustand();
}

// --- graph ---

void Graph() {
    const int z = g->iDialogZustand;
    if (z == 6 || z == 8 || z == 10) {
        iGrafikMausModus = 0;
        iGrafikEreignis = 0;
        return;
    }
    if (iGrafikEreignis == 1) {
        const int s = iSequenzAusGrafik(g->iDiagrammTyp, g->kurve.dX, g->kurve.dY, g->kurve.dSkalierung,
                                        g->kurve.iPunktAnzahl);
        if (s != -1) {
            SetCtrlVal(iProfilPanel, SEQNR, s);
            SetActiveCtrl(iProfilPanel, SEQNR);
            g->iEreignisControl = SEQNR;
            g->iEreignisErgebnis = -1;
            g->bLangsamEinstellen = 0;
        }
    }
    if (iGrafikMausModus == 5) {
        const char* texte[2] = {T(kWahlGS), T(kWahlWZ)};
        if (iDiagrammTypWaehlen(iProfilPanel, T(kPopupTitel), texte, &g->iDiagrammTyp, 300, 300, 2)) {
            Kurve(-1);
            if (!ProfilLeer()) Kurve(0);
        }
        PROFGEN_BESCHR(g->iDiagrammTyp, 7);
    }
    iGrafikMausModus = 0;
    iGrafikEreignis = 0;
    if (g->iFahrbefehl == 0) TravelBeenden(0);
    if (g->iDialogZustand > 0) g->iDialogZustand = 0;
}

// --- OK and Cancel ---

void Schliessen(int befehl) {
    iMeldungProfileAktualisieren(1);
    if (KARTE_BEFEHL(befehl) > 0) OFFLINE_SCHALTEN();
    iMeldungProfileAktualisieren(0);
}

void Ende() {
    g->iDialogZustand = GET_ONLINE() ? -1 : -2;
    Zustand();
    TravelBeenden(1);
    g->iGanzesProfil = 0;
    WertSchreiben(0x2A, 0);
}

void Ok() {
    if (g->iRefokus) return;
    Ende();
    if (Geaendert()) {
        const int antwort = Frage(Sequenz());
        if (antwort == 0) return;
        if (antwort == 2) Uebernehmen(Anlass::Ok);
    }
    if (GET_ONLINE()) Schliessen(0xA4);
    SET_DATEN_GEAENDERT(1);
    iProfileSichern(g->pKopie, -1);
    g->bFertig = 1;
}

void Abbrechen() {
    // A travel under way stops before the question, as OK's way out stops it (a stop the card did
    // not take is told first); Cancel in the question keeps the window with the travel ended. The
    // program's end discards the changes without the question.
    Ende();
    if (g->bProfileGeaendert && !UserInterfaceEnding() &&
        MELDUNG(MELDUNG_OK_ABBRECHEN, MELDUNG_WARNUNG, 1, "", T(kVerwerfen), 0) == 0)
        return;
    Schliessen(0xA5);
    iProfileSichern(g->pKopie, 0);
    g->bFertig = 1;
}

// The card lost while the window was open ON-Line (the user told that a test travel under way may
// go on): the window closes as OK closes it OFF-Line (the take-over question when the edit record
// differs, its Cancel as No): the profiles as edited stay in the data set, marked modified, and
// nothing is sent.
void Verloren() {
    g->bOnline = 0;
    Ende();
    if (Geaendert() && Frage(Sequenz()) == 2) Uebernehmen(Anlass::Ok);
    SET_DATEN_GEAENDERT(1);
    iProfileSichern(g->pKopie, -1);
    g->bFertig = 1;
}

// --- the loop ---

void Verteilen() {
    int& c = g->iEreignisControl;
    if (c == SEQ_UP || c == SEQ_DOWN) {
        SetCtrlVal(iProfilPanel, SEQNR, Sequenz() + (c == SEQ_UP ? 2 : 0));
        c = SEQNR;
    }
    if (c == SEQNR) Sequenzwechsel();
    if (c == PROFNR) Profilwechsel();
    if (c == PROFENDE) Profilende();
    if (c == UEBERNEHM_TASTE) Uebernahme();
    if (c == EINFUEG_TASTE) Einfuegen();
    if (c == LOESCH_TASTE) Loeschen();
    for (const Feld& f : kFelder)
        if (c == f.control) Wertfeld(f);
    if (c == SEQAUSG || c == SEQENDE) {
        GetCtrlVal(iProfilPanel, c, c == SEQAUSG ? &SequenzEdit.iSequenzAusgang : &SequenzEdit.iSequenzEnde);
        Gemeinsam();
    }
    if (c == FREIG) Freigabe();
    if (c == PROFIL_GANZ) GanzesProfil();
    if (c == START) Start();
    if (c == HOME) Home();
    if (c == DIAGRAMM) {
        iGrafikMausModus = 5;
        c = GRAPH;
    }
    if (c == GRAPH) Graph();
    if (c == OK_TASTE) Ok();
    if (c == ABBR_TASTE) Abbrechen();
}

void Durchlauf() {
    // A test travel that the card took, running or paused (states 6 to 11), may still move the axis;
    // so may one whose stop it did not take.
    const int z = g->iDialogZustand;
    const bool fahrt = (z >= 6 && z <= 11 && (g->bStartAktiv || g->bHomeAktiv)) || g->bFahrtMoeglich;
    if (g->bOnline && iBefehlKarteVerloren(BEFEHL_TESTFAHRT, fahrt)) {
        Verloren();
        return;
    }
    if (!GET_ONLINE()) g->iDialogZustand = -2;
    if (g->iEreignisErgebnis == 1) {
        if (g->iDialogZustand == -2) g->bStart = g->bHome = 0;
        Zustand();
    }
    g->iRefokus = 0;
    if (g->iEreignisErgebnis == -1) {
        g->iEreignisErgebnis = 1;
    } else {
        int panel = 0;
        int control = 0;
        g->bSchleife = 1;
        const int e = GetUserEvent(0, &panel, &control);
        g->bSchleife = 0;
        g->iEreignisErgebnis = e > 0 && panel == iProfilPanel ? 1 : 0;
        g->iEreignisControl = g->iEreignisErgebnis ? control : 0;
        if (g->iOkVerwerfen && g->iEreignisErgebnis) {
            g->iOkVerwerfen = 0;
            if (control == OK_TASTE) g->iEreignisErgebnis = 0;
        }
    }
    if (!g->iEreignisErgebnis && iGrafikEreignis == 5) {
        g->iEreignisErgebnis = 1;
        g->iEreignisControl = GRAPH;
        iGrafikEreignis = 0;
    }
    if (!g->iEreignisErgebnis) {
        Leerlauf();
        return;
    }
    if (g->bZyklusLaeuft) TravelBeenden(3);
    if (g->iEreignisControl != START) g->bStartAktiv = 0;
    if (g->iEreignisControl != HOME) g->bHomeAktiv = 0;
    Verteilen();
}

void Oeffnen() {
    g->iSprache = Sprache();
    const double vmax = RealGrenze(true, 186, 0.0);
    const double amax = RealGrenze(true, 187, 0.0);
    for (auto& grenze : ProfilGrenzen) {
        grenze.dMaxGeschwindigkeit = vmax;
        grenze.dMaxBeschleunigung = amax;
    }
    signed char n = 0;
    iBefehlWertAnzahl(&n, kGruppe);
    g->iGruppenAnzahl = n;
    ProfilParamListenFuellen();
    vTestfahrtStatusZuruecksetzen();
}

}  // namespace

const ProfilDialogZustand* pProfilDialog() {
    return g;
}

int iSequenzAusGrafik(int typ, const double X[], const double Y[], const double s[5], int anzahl) {
    if (anzahl <= 0) return -1;
    const double* xs = typ == DIAGRAMM_WEG_ZEIT ? Y : X;
    const double* ys = typ == DIAGRAMM_WEG_ZEIT ? X : Y;
    double cx = 0.0;
    double cy = 0.0;
    GetGraphCursor(iProfilPanel, GRAPH, 1, &cx, &cy);
    const int cursor = GetWaitCursorState();
    SetWaitCursor(1);
    const double d0 = dAbstandQuadrat(cx, cy, xs[0], ys[0], s);
    double best = d0;
    int stueck = 0;
    // Only the points the computation wrote, 0 to `anzahl`, take part.
    for (int i = 0; i < anzahl && i + 1 < PROFIL_PUNKTE; ++i) {
        double d = 0.0;
        if (xs[i] == xs[i + 1] && ys[i] == ys[i + 1]) {
            d = dAbstandQuadrat(cx, cy, xs[i], ys[i], s);
        } else {
            const double px[2] = {xs[i], xs[i + 1]};
            const double py[2] = {ys[i], ys[i + 1]};
            d = dAbstandPunktStrecke(px, py, cx, cy, s, 1);
        }
        if (d < best) {
            best = d;
            stueck = i;
        }
    }
    SetWaitCursor(cursor > 0 ? 1 : 0);
    if (stueck == 0 && !(best < d0)) return 1;
    return stueck / 4 + 2;
}

void iProfilgenerator(int* /*online*/) {
    ProfilDialogZustand zustand;
    g = &zustand;
    Oeffnen();
    const int cursor = GetWaitCursorState();
    SetWaitCursor(1);
    iProfilPanelsRegistrieren();
    iProfilPanel = LoadPanel(iHauptPanel, PROFIL_DATEI, P_GENERAT);
    if (iProfilPanel < 0) {
        iProfilPanel = 0;
        SetWaitCursor(cursor > 0 ? 1 : 0);
        g = nullptr;
        return;
    }
    iPanelAnpassen(iProfilPanel, 90, -1, -1, 0);
    if (iProfileSichern(g->pKopie, 1) != 0) {
        // Without a complete copy Cancel could not restore the profiles: nothing is edited.
        SetWaitCursor(cursor > 0 ? 1 : 0);
        MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, pTextAllg(kTexteSpeicherTitel, g->iSprache),
                pTextAllg(kTexteSpeicher, g->iSprache), 0);
        DiscardPanel(iProfilPanel);
        iProfilPanel = 0;
        g = nullptr;
        return;
    }
    Setzen(183, 0);
    Setzen(182, 0);
    g->pAktuell = ProfilListen[0];
    vProfilKurveLeeren(&g->kurve);
    Kurve(-1);
    SequenzEdit = *g->pAktuell;
    pProfilKopf = g->pAktuell;
    PROFGEN_BESCHR(g->iDiagrammTyp, 0);
    PROFGEN_BESCHR(g->iDiagrammTyp, 6);
    g->bOnline = GET_ONLINE();
    g->iDialogZustand = !GET_ONLINE() ? -2 : (GET_FREIGABE() ? 0 : -1);
    vProfilPanelZustand(g->iDialogZustand, 0, 0, 0, SequenzEdit.iSequenzAusgang, 1);
    Kurve(0);
    SetCursorAttribute(iProfilPanel, GRAPH, 1, ATTR_CURSOR_COLOR, VAL_TRANSPARENT);
    g->bGrenzwarnung = 1;
    SetWaitCursor(cursor > 0 ? 1 : 0);
    iProfilPlatzhalter(1);
    gHilfeKontext = GET_VL6_FAMILIE() ? 70040 : 0;
    InstallCtrlCallback(iProfilPanel, HILFE_TASTE, showHelp, &gHilfeKontext);
    InstallPopup(iProfilPanel);
    while (!g->bFertig) Durchlauf();
    RemovePopup(0);
    DiscardPanel(iProfilPanel);
    iProfilPanel = 0;
    pProfilKopf = nullptr;
    g = nullptr;
}
