#include "operation/recording_window.h"

#include <algorithm>
#include <iterator>

#include "app/frame_hooks.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/transfers.h"
#include "operation/live_requests.h"
#include "operation/recording_data.h"
#include "operation/recording_display.h"
#include "operation/recording_exchange.h"
#include "operation/recording_export.h"
#include "operation/recording_panels.h"
#include "operation/recording_step.h"
#include "operation/signal_assignment.h"
#include "platform/gui/gui.h"
#include "platform/gui/stripchart.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"
#include "ui/utilities.h"
#include "ui/window_callbacks.h"

int KanalSchalter[6] = {};
int iAutoskalSenden = -1;

namespace {

using T3 = const char* const[4];
T3 kM1 = {"Für die Signalaufzeichnung steht\nzu wenig Speicher zur Verfügung !",
          "Memory too small for signal recording !",
          "La mémoire disponible à l'enregistrement\ndu signal, est insuffisante !", nullptr};
T3 kM2 = {"Keine Aufzeichnungskanäle gewählt !", "No recording channels selected !",
          "Pas de canaux selectionnés !", nullptr};
T3 kM3 = {"Die Signalaufzeichnung funktioniert nicht !", "The Signal graph recording doesn't work !",
          "L'enregistrement du signal ne fonctionne pas !", nullptr};

constexpr double kOhneDatenGrenze = 5.0;
constexpr double kBlinkTakt = 0.5;
constexpr int kOrange = 0xFFCC99;

struct Zustand {
    int panel = 0;
    int zuord = 0;
    bool ersterAufruf = true;
    bool fenstermodus = false;
    bool offen = false;
    bool ersterDurchgang = false;
    int startTaste = 0;  // the start toggle, kept across openings
    bool karte = false;  // the card was there at the last look (bAufzKarteDa)
    int statusGesehen = 0;
    double letzterFortschritt = 0.0;
    int fehlschlaege = 0;
    int vorigePhase = -20;
    bool blinken = false;
    double blinkEnde = 0.0;
    double blinkWechsel = 0.0;
    int blinkFarbe = 0;
    int hintergrund = 0;
    double gesamtZeit = 0.0;
    double skalaKopie[6] = {};
    double offsetKopie[6] = {};
    int hilfeKontext = 41;
};
Zustand g;

int Sprache() {
    return std::clamp(GET_SPRACHE(), 0, 2);
}
void Meldung(T3& text) {
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, pTextAllg(14, Sprache()), pTextWahl(&text, Sprache()), 0);
}
int Kanaele() {
    return std::clamp(iGetParamInt(540, 0), 0, 6);
}
double Real(int nr, int idx) {
    double v = 0.0;
    iGetParamWert(nr, idx, nullptr, nullptr, &v);
    return v;
}

int Befehl(int anfrage) {
    return iAufzeichnungBefehl(&iAufzPhase, &bAufzStromAktiv, 0, anfrage);
}

// The acquisition step prepares the slot scaling (phase -10) between the window's own phases.
void Skalieren() {
    const int phase = iAufzPhase;
    iAufzPhase = AUFZ_PHASE_VORBEREITEN;
    iAufzeichnungSchritt(&iAufzPhase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor, SlotOffset);
    iAufzPhase = phase;
}

void StartTaste(int wert) {
    g.startTaste = wert;
    SetCtrlVal(g.panel, SIGAUFZ_START_TASTE, wert);
}

void Schliessen() {
    Befehl(-1);
    if (g.fenstermodus)
        iFensterAbmelden(FENSTER_SIGNALAUFZEICHNUNG);
    else
        RemovePopup(0);
    DiscardPanel(g.panel);  // the assignment dialog is its child
    g.panel = g.zuord = 0;
    g.ersterAufruf = true;
    g.offen = false;
    vAnaAnfragenLoeschen();
    vAnzeigeZuruecksetzen();
}

void Neu() {
    if (iAufzPhase == AUFZ_PHASE_GESTOPPT) return;
    StartTaste(0);
    ClearStripChart(g.panel, SIGAUFZ_STRIPCHART);
    vClearAufzeichnung();
    g.statusGesehen = iSigAufzStatus;
    SetCtrlVal(g.panel, SIGAUFZ_NUMERIC, 0.0);
    iSetCursorPos(g.panel, 0);
    Befehl(AUFZ_ANFRAGE_STOP);
    SetCtrlAttribute(g.panel, SIGAUFZ_DRUCK_TASTE, ATTR_DIMMED, 1);
    SetCtrlAttribute(g.panel, SIGAUFZ_EXPORT_TASTE, ATTR_DIMMED, 1);
    SetCtrlAttribute(g.panel, SIGAUFZ_START_TASTE, ATTR_DIMMED, bAufzKarteDa() ? 0 : 1);
}

void Zuordnung() {
    if (bAufzStromAktiv) {
        iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN);
        bAufzStromAktiv = 0;
    }
    const int kanaele = Kanaele();
    int vorher[6] = {};
    std::copy(std::begin(KanalAktiv), std::end(KanalAktiv), vorher);
    if (iSigAufzStatus == 1 && iAufzPhase > 0) {
        StartTaste(0);
        Befehl(AUFZ_ANFRAGE_STOP);
    }
    const int r = iSignalZuordnung(g.zuord, g.panel, SignalTabelle);
    const int n = iAufzAktiveKanaele;
    if (r == 2) {
        double faktor[6], offset[6];
        std::copy_n(SlotFaktor, 6, faktor);
        std::copy_n(SlotOffset, 6, offset);
        Skalieren();
        if (iSigAufzStatus > 1) {
            iUmskalieren(faktor, offset, SlotFaktor, SlotOffset, n);
            ClearStripChart(g.panel, SIGAUFZ_STRIPCHART);
        }
    }
    if (r == 1) {
        Skalieren();
        vZeitachseSetzen(g.panel, &g.gesamtZeit);
        // The channels the dialog enabled show their traces.
        for (int c = 0; c < 6; ++c)
            if (KanalAktiv[c] && !vorher[c]) SetCtrlVal(g.panel, SIGAUFZ_KAN[c], 1);
    }
    if (r == 1 || r == 2) vCursorWerte(g.panel, 0, SlotOffset, 1);
    vSigAufzPanelSetup(g.panel, g.zuord, KanalSchalter, 3);
    bool maske = false;
    for (int c = 0; c < kanaele; ++c) maske = maske || KanalAktiv[c] != vorher[c];
    if (maske) Befehl(AUFZ_ANFRAGE_KANAELE);
    if (r == 1) Neu();
}

void Autoskalierung() {
    if (iSigAufzStatus <= 1) return;
    const int warten = GetWaitCursorState();
    SetWaitCursor(1);
    Befehl(-1);
    const int n = iAufzAktiveKanaele;
    double faktor[6], offset[6];
    std::copy_n(SlotFaktor, 6, faktor);
    std::copy_n(SlotOffset, 6, offset);
    for (int c = 0; c < 6; ++c) {
        g.skalaKopie[c] = Real(304, c);
        g.offsetKopie[c] = Real(305, c);
    }
    vAutoSkalierung(KanalSchalter, n);
    Skalieren();
    iUmskalieren(faktor, offset, SlotFaktor, SlotOffset, n);
    vCursorWerte(g.panel, 0, SlotOffset, 1);
    ClearStripChart(g.panel, SIGAUFZ_STRIPCHART);
    vSigAufzPanelSetup(g.panel, g.zuord, KanalSchalter, 2);
    iAutoskalSenden = 1;
    iSigAufzGezeichnet = 0;
    SetWaitCursor(warten);
}

// Writes the scales and offsets that the autoscale changed, one group write per channel, then A4h.
void AutoskalierungSenden() {
    int r = 0;
    for (int c = 0; c < 6; ++c) {
        int anzahl = 0;
        if (Real(304, c) != g.skalaKopie[c]) anzahl = 3;
        if (Real(305, c) != g.offsetKopie[c]) anzahl = 4;
        if (anzahl == 0) continue;
        iSetParamWert(302, 0, nullptr, c, 0.0);
        r = GRUPPEN_SCHREIBEN(0x80, anzahl, 0x21, nullptr, nullptr, 0);
    }
    if (r == 0) r = KARTE_BEFEHL_2(0xA4);
    if (r != 0) OFFLINE_SCHALTEN();
    iAutoskalSenden = -1;
}

void Kanalschalter(int kanal) {
    int v = 0;
    GetCtrlVal(g.panel, SIGAUFZ_KAN[kanal], &v);
    if (v == KanalSchalter[kanal]) return;
    KanalSchalter[kanal] = v;
    int spur = 1;
    for (int c = 0; c < kanal; ++c) spur += KanalAktiv[c] ? 1 : 0;
    SetTraceAttribute(g.panel, SIGAUFZ_STRIPCHART, spur, ATTR_TRACE_VISIBLE, v ? 1 : 0);
    ClearStripChart(g.panel, SIGAUFZ_STRIPCHART);
    iSigAufzGezeichnet = 0;
}

void Commit(int control) {
    if (control == SIGAUFZ_SCHL_TASTE) {
        Schliessen();
    } else if (control == SIGAUFZ_EXPORT_TASTE) {
        if (iSigAufzStatus > 1) {
            Befehl(-1);
            vExportAufzeichnung(g.panel, SIGAUFZ_TEXT_KAN, g.zuord, SIGZUORD_SKALIER, SlotOffset,
                                iAufzAktiveKanaele);
        }
    } else if (control == SIGAUFZ_START_TASTE) {
        int v = 0;
        GetCtrlVal(g.panel, SIGAUFZ_START_TASTE, &v);
        if (v == g.startTaste) return;
        g.startTaste = v;
        if (!v) {
            Befehl(AUFZ_ANFRAGE_PAUSE);
        } else if (std::none_of(std::begin(KanalAktiv), std::end(KanalAktiv), [](int a) { return a == 1; })) {
            Meldung(kM2);
            StartTaste(0);
        } else {
            Befehl(AUFZ_ANFRAGE_START);
            // A start the card did not take (a lost card) leaves the recording impossible: the
            // toggle must not show it running.
            if (iAufzPhase == AUFZ_PHASE_UNMOEGLICH) StartTaste(0);
        }
    } else if (control == SIGAUFZ_NEU_TASTE) {
        Neu();
    } else if (control == SIGAUFZ_SIGZUORD) {
        Zuordnung();
    } else if (control == SIGAUFZ_AUTOSKAL_TASTE) {
        Autoskalierung();
    } else {
        for (int c = 0; c < 6; ++c)
            if (control == SIGAUFZ_KAN[c]) Kanalschalter(c);
    }
}

void Blinken() {
    const double jetzt = Timer();
    if (iAufzPhase == AUFZ_PHASE_FOLGEND && g.vorigePhase != AUFZ_PHASE_FOLGEND) {
        g.vorigePhase = AUFZ_PHASE_FOLGEND;
        g.blinkEnde = jetzt + g.gesamtZeit;
        g.blinken = true;
        g.blinkWechsel = jetzt;
    } else if (iAufzPhase != AUFZ_PHASE_FOLGEND && g.vorigePhase == AUFZ_PHASE_FOLGEND) {
        g.vorigePhase = iAufzPhase;
        g.blinken = false;
        g.blinkFarbe = g.hintergrund;
        SetCtrlAttribute(g.panel, SIGAUFZ_AUFZ, ATTR_TEXT_BGCOLOR, g.blinkFarbe);
    }
    if (!g.blinken) return;
    const int vorher = g.blinkFarbe;
    if (jetzt > g.blinkEnde) {
        g.blinken = false;
        g.blinkFarbe = g.hintergrund;
    } else if (jetzt - g.blinkWechsel > kBlinkTakt) {
        g.blinkFarbe = g.blinkFarbe == kOrange ? g.hintergrund : kOrange;
        g.blinkWechsel = jetzt;
    }
    // Written at the blink's pace only: at every pass it would lay the text out anew each time.
    if (g.blinkFarbe != vorher) SetCtrlAttribute(g.panel, SIGAUFZ_AUFZ, ATTR_TEXT_BGCOLOR, g.blinkFarbe);
}

// One acquisition step with the no-data watch, the failure count and the recording status.
// Returns the step's result.
int Erfassen() {
    if (!bAufzStromAktiv) g.letzterFortschritt = Timer();
    int r = iAufzeichnungSchritt(&iAufzPhase, &bAufzStromAktiv, &iAufzAktiveKanaele, SlotFaktor, SlotOffset);
    const int ergebnis = r;
    if (r == 2) r = 1;
    if (r == -1) {
        if (Timer() - g.letzterFortschritt > kOhneDatenGrenze) {
            r = 3;
            Befehl(-1);
        }
    } else {
        g.letzterFortschritt = Timer();
    }
    // A failed step closes the stream at once: the closing is what asks the card whether it is
    // still there, and a card that no longer answers is handled by the link's rule for a lost
    // card (a reset, its message, OFF-Line) within the time of that one step.
    if (r == 3 && bAufzStromAktiv && GET_ONLINE() && !GET_DEMO()) Befehl(-1);
    Blinken();
    if (r == 3 && !GET_ONLINE() && !GET_DEMO()) {
        // The card is lost and that has been said: OFF-Line the recording is impossible, and the
        // samples already read stay there to be exported. No message of the window's own.
        g.fehlschlaege = 0;
        iSigAufzStatus = iSigAufzAnzahl > 0 && iSigAufzStatus > 0 ? std::max(iSigAufzStatus, 2) : -1;
        iAufzPhase = AUFZ_PHASE_UNMOEGLICH;
        r = 1;
    } else if (r == 3) {
        if (++g.fehlschlaege >= 2) {
            g.fehlschlaege = 0;
            Meldung(kM3);
            // Given up with the card still there: paused with the samples kept.
            iAufzPhase = AUFZ_PHASE_PAUSIERT;
            iSigAufzStatus = 2;
            r = 1;
        }
    } else {
        g.fehlschlaege = 0;
    }
    if (r == 1) {
        StartTaste(0);
        if (iSigAufzStatus == 3) SetCtrlAttribute(g.panel, SIGAUFZ_START_TASTE, ATTR_DIMMED, 1);
        Befehl(-1);
    }
    if (iSigAufzAnzahl >= iAufzKapazitaet() && iSigAufzStatus > 0) iSigAufzStatus = 3;
    if (iSigAufzAnzahl > 0 && iSigAufzStatus == 1) iSigAufzStatus = 2;
    if (g.statusGesehen == 1 && iSigAufzStatus > 1 && iSigAufzAnzahl > 0) {
        g.statusGesehen = iSigAufzStatus;
        SetCtrlAttribute(g.panel, SIGAUFZ_EXPORT_TASTE, ATTR_DIMMED, 0);
        SetCtrlAttribute(g.panel, SIGAUFZ_DRUCK_TASTE, ATTR_DIMMED, 0);
    }
    return ergebnis;
}

// The card gone while the window is open (a lost link, or OFF-Line by another way): the buttons
// that need it are dimmed at once, as at an opening without the card, before the user can click
// a Start that would do nothing.
void KarteVerfolgen() {
    const bool da = bAufzKarteDa();
    if (da == g.karte) return;
    g.karte = da;
    vSigAufzTastenSperren(g.panel);
}

// One pass of the window's loop.
void Durchgang() {
    KarteVerfolgen();
    if (iAutoskalSenden == 0) AutoskalierungSenden();
    int p = 0, c = 0, ereignis = 0;
    if (iAutoskalSenden == -1) {
        if (g.fenstermodus) {
            ProcessSystemEvents();
            if (iGetEvent(&p, &c, g.panel)) ereignis = EVENT_COMMIT;
        } else {
            ereignis = GetUserEvent(0, &p, &c);
        }
    }
    if (g.ersterDurchgang && ereignis == 0) {
        for (int k = 0; k < 6; ++k) SetCtrlVal(g.panel, SIGAUFZ_KAN[k], KanalSchalter[k]);
        SetCtrlVal(g.panel, SIGAUFZ_START_TASTE, g.startTaste);
    }
    g.ersterDurchgang = false;
    if (ereignis == EVENT_COMMIT) {
        if (p == g.panel) {
            Commit(c);
            g.letzterFortschritt = Timer();
        }
        return;
    }
    if (bAnaStopAnfrage) {
        if (iSigAufzStatus > 0) Befehl(5);  // only closes the stream
        bAnaStopAnfrage = 0;
        return;
    }
    if (bAnaNeustartAnfrage) {
        // The command window acted: its response is recorded. A stopped recording starts, a paused
        // one goes on, a running one opens its stream again in the next step; the start toggle
        // shows that it runs.
        if (iSigAufzStatus > 0) {
            Befehl(AUFZ_ANFRAGE_START);
            if (iAufzPhase == AUFZ_PHASE_FOLGEND) StartTaste(1);
        }
        bAnaNeustartAnfrage = 0;
        return;
    }
    int r = 0;
    if (iAutoskalSenden == -1) {
        r = Erfassen();
        KarteVerfolgen();
    } else if (iAutoskalSenden == 1)
        iAutoskalSenden = 0;
    vAnzeigeAktualisieren(g.panel);
    // Modal and idle: give the machine a rest instead of spinning.
    if (!g.fenstermodus && g.offen && r == -1 && ereignis == 0) Delay(0.005);
    if (!g.fenstermodus && g.offen && iAufzPhase != AUFZ_PHASE_FOLGEND &&
        iAufzPhase != AUFZ_PHASE_ANFORDERND && ereignis == 0)
        Delay(0.01);
}

bool Einrichten() {
    // A recording made impossible by a clear while OFF-Line or a lost link becomes possible again
    // once the program is ON-Line (or in demo mode) and the buffer exists; a lost link that left
    // samples keeps them with their status, so only a clear reaches here with an empty buffer.
    if (iSigAufzStatus == -1 && SigAufzPuffer && (GET_ONLINE() || GET_DEMO())) {
        iSigAufzStatus = 2;
        vClearAufzeichnung();
    }
    InitSignalTabelle(SignalTabelle);
    vAnalyseDateiRegistrieren();
    g.panel = LoadPanel(pfHauptPanel ? pfHauptPanel() : 0, ANALYSE_DATEI, P_SIGAUFZ);
    if (g.panel < 0) {
        g.panel = 0;
        return false;
    }
    g.zuord = LoadPanel(g.panel, ANALYSE_DATEI, P_SIGZUORD);
    vZuordnungListenAnlegen(g.zuord);
    iPanelAnpassen(g.panel, 100, -1, -1, 0);
    iPanelAnpassen(g.zuord, 90, -1, -1, 0);
    g.hilfeKontext = GET_VL6_FAMILIE() ? 71030 : 41;
    InstallCtrlCallback(g.panel, SIGAUFZ_HELP_TASTE, showHelp, &g.hilfeKontext);
    InstallCtrlCallback(g.panel, SIGAUFZ_NUMERIC, CURSOR, nullptr);
    g.fenstermodus = iBefehlFensterOffen() != 0;
    if (g.fenstermodus) {
        for (int c : SIGAUFZ_KAN) InstallCtrlCallback(g.panel, c, iParameterEingabe_cb, nullptr);
        for (int c : {SIGAUFZ_SCHL_TASTE, SIGAUFZ_DRUCK_TASTE, SIGAUFZ_EXPORT_TASTE, SIGAUFZ_START_TASTE,
                      SIGAUFZ_NEU_TASTE, SIGAUFZ_SIGZUORD, SIGAUFZ_AUTOSKAL_TASTE})
            InstallCtrlCallback(g.panel, c, iParameterEingabe_cb, nullptr);
    }
    GetPanelAttribute(g.panel, ATTR_BACKCOLOR, &g.hintergrund);
    g.blinkFarbe = g.hintergrund;
    vSigAufzPanelSetup(g.panel, g.zuord, KanalSchalter, 0);
    g.karte = bAufzKarteDa();
    Skalieren();
    vZuordnungPanelSetup(g.zuord, g.panel, SignalTabelle, 0);
    std::copy(std::begin(KanalAktiv), std::end(KanalAktiv), KanalSchalter);
    Befehl(AUFZ_ANFRAGE_KANAELE);
    vZeitachseSetzen(g.panel, &g.gesamtZeit);
    vSigAufzPanelSetup(g.panel, g.zuord, KanalSchalter, 2);
    vCursorWerte(g.panel, 0, SlotOffset, 1);
    if (g.fenstermodus) {
        DisplayPanel(g.panel);
        iFensterAnmelden(FENSTER_SIGNALAUFZEICHNUNG, g.panel);
    } else {
        InstallPopup(g.panel);
    }
    if (iSigAufzStatus == 0) {
        if (GET_ONLINE() || !GET_DEMO()) Meldung(kM1);
        iSigAufzStatus = -1;
    }
    switch (iSigAufzStatus) {
        case 0:
        case -1:
            iAufzPhase = AUFZ_PHASE_UNMOEGLICH;
            g.startTaste = 0;
            break;
        case 1:
            iAufzPhase = AUFZ_PHASE_GESTOPPT;
            g.startTaste = 0;
            break;
        case 2:
            iAufzPhase = g.startTaste ? AUFZ_PHASE_FOLGEND : AUFZ_PHASE_PAUSIERT;
            break;
        case 3:
            iAufzPhase = AUFZ_PHASE_BEENDET;
            break;
        default:
            iAufzPhase = AUFZ_PHASE_GESTOPPT;
            g.startTaste = 0;
    }
    g.statusGesehen = iSigAufzStatus;
    // The switches and the toggle show their state from the start (the first pass may already
    // carry the user's first event).
    for (int k = 0; k < 6; ++k) SetCtrlVal(g.panel, SIGAUFZ_KAN[k], KanalSchalter[k]);
    SetCtrlVal(g.panel, SIGAUFZ_START_TASTE, g.startTaste);
    g.ersterDurchgang = true;
    g.ersterAufruf = false;
    g.offen = true;
    g.fehlschlaege = 0;
    g.letzterFortschritt = Timer();
    return true;
}

}  // namespace

int iRunSigAufz(int modus) {
    if (modus != 0) {
        const int kanaele = Kanaele();
        for (int c = 0; c < 6; ++c) KanalAktiv[c] = c < kanaele ? 1 : 0;
        return 1;
    }
    if (g.ersterAufruf && !Einrichten()) return 0;
    if (g.fenstermodus) {
        Durchgang();
    } else {
        while (g.offen) Durchgang();
    }
    return 0;
}

int iSigAufzPanel() {
    return g.panel;
}
int iSigZuordPanel() {
    return g.zuord;
}

void vSigAufzSeamSetzen() {
    pfRunSigAufz = [](int modus) { iRunSigAufz(modus); };
}

void vSigAufzZuruecksetzen() {
    if (g.panel) {
        if (g.fenstermodus)
            iFensterAbmelden(FENSTER_SIGNALAUFZEICHNUNG);
        else
            RemovePopup(0);
        DiscardPanel(g.panel);
    }
    g = Zustand{};
    iAutoskalSenden = -1;
    std::fill(std::begin(KanalSchalter), std::end(KanalSchalter), 0);
    vAnzeigeZuruecksetzen();
}
