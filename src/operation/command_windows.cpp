#include "operation/command_windows.h"

#include "app/frame_values.h"
#include "app/main_window.h"
#include "dialogs/valve_dialog.h"
#include "link/card_left_on.h"
#include "link/commands.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "operation/command_panels.h"
#include "operation/live_data.h"
#include "operation/live_requests.h"
#include "operation/recording_panels.h"
#include "operation/recording_window.h"
#include "operation/setpoint_preset.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/shown_state.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"

#include <string>

namespace {

// Texts of the windows (German, English, French).
const TextZeile kVentBetTitel = {" Ventil Betätigung", " Valve operating", " Commande de la valve", ""};
const TextZeile kMagnetstrom = {"Magnetstrom", "Solenoid current", "Courant de bobine", ""};
const TextZeile kStrom = {"Strom [%]", "Current [%]", "Courant [%]", ""};
const TextZeile kBetaetigung = {"__Betätigung", "__Operation", "__Commande", ""};
const TextZeile kMagnetwechsel = {"__Magnetwechsel", "__Solenoid change", "Changer de __bobine", ""};
// The French row says in French what the English one says.
const TextZeile kWarnung = {
    "Durch die direkte Magnetbetätigung kann\ndas System unkontrollierbare Bewegungen machen!\nWollen Sie "
    "weiterfahren?",
    "With the direct solenoid operation,\nthe system can move in an uncontrolled way!\nWould you continue?",
    "Avec la commande directe des bobines,\nle système peut bouger de façon incontrôlée!\nVoulez-vous "
    "continuer?",
    ""};

const TextZeile kHandTitel = {" Handbetrieb", " Manual operation", " Opération manuel", ""};
const TextZeile kSchleichgang = {"Schleichgang", "Slow speed", "Vitesse lente", ""};
const TextZeile kEilgang = {"Eilgang", "Fast speed", "Vitesse rapide", ""};
const TextZeile kVorLangsam = {"__Vorwärts", "__Forward", "__Avance", ""};
const TextZeile kRueckLangsam = {"__Rückwärts", "__Backward", "__Retour", ""};
const TextZeile kVorSchnell = {"V__orwärts", "F__orward", "A__vance", ""};
const TextZeile kRueckSchnell = {"Rü__ckwärts", "B__ackward", "R__etour", ""};
const TextZeile kHandNichtAus = {
    "Der Handbetrieb konnte nicht ausgeschaltet werden!\nDie Achse ist möglicherweise weiterhin im "
    "Handbetrieb.",
    "The manual operation could not be switched off!\nThe axis may still be in manual operation.",
    "L'opération manuelle n'a pas pu être mise hors service!\nL'axe est peut-être encore en opération "
    "manuelle.",
    ""};
// The same while a travel of the manual operation may still run.
const TextZeile kHandFahrtNichtAus = {
    "Der Handbetrieb konnte nicht ausgeschaltet werden!\nDie Achse fährt möglicherweise weiter.",
    "The manual operation could not be switched off!\nThe axis may still be moving.",
    "L'opération manuelle n'a pas pu être mise hors service!\nL'axe se déplace peut-être encore.", ""};

// What the setpoint preset and the test travel may leave on when the card is lost under them.
const TextZeile kVorgabeNichtAus = {
    "Die Sollwertvorgabe konnte nicht ausgeschaltet werden!\nDie Achse folgt möglicherweise weiterhin "
    "der Sollwertvorgabe.",
    "The command simulation could not be switched off!\nThe axis may still follow the command "
    "simulation.",
    "La simulation valeur de consigne n'a pas pu être mise hors service!\nL'axe suit peut-être encore "
    "la simulation valeur de consigne.",
    ""};
const TextZeile kTestfahrtNichtAus = {
    "Die Testfahrt konnte nicht gestoppt werden!\nDie Achse fährt möglicherweise weiter.",
    "The test travel could not be stopped!\nThe axis may still be moving.",
    "Le déplacement d'essai n'a pas pu être arrêté!\nL'axe se déplace peut-être encore.", ""};

// What the status line calls what a command window may leave on in a card that stopped answering.
const TextZeile kHandName = {"Handbetrieb", "Manual operation", "Opération manuelle", ""};
const TextZeile kDirektName = {"Ventil Betätigung", "Valve operation", "Commande de la valve", ""};
const TextZeile kVorgabeName = {"Sollwertvorgabe", "Command simulation", "Simulation consigne", ""};
const TextZeile kTestfahrtName = {"Testfahrt", "Test travel", "Déplacement d'essai", ""};

// After the card restarted: the first line, then what it switched off.
const TextZeile kNeugestartet = {"Die Morvelan-Elektronik wurde neu gestartet!",
                                 "The Morvelan-Electronic was restarted!",
                                 "La Morvelan-éléctronique a été redémarrée!", ""};
const TextZeile kDirektAusgeschaltet = {"Die direkte Magnetbetätigung ist ausgeschaltet.",
                                        "The direct solenoid operation is switched off.",
                                        "La commande directe des bobines est hors service.", ""};
const TextZeile kVorgabeAusgeschaltet = {"Die Sollwertvorgabe ist ausgeschaltet.",
                                         "The command simulation is switched off.",
                                         "La simulation valeur de consigne est hors service.", ""};
const TextZeile kHandAusgeschaltet = {"Der Handbetrieb ist ausgeschaltet.",
                                      "The manual operation is switched off.",
                                      "L'opération manuelle est hors service.", ""};

constexpr int kTextHilfe = 4;
constexpr int kTextSchliessen = 6;
constexpr int kFarbeHellorange = 0xFFCC99;

const char* T(const TextZeile& z, int sprache) {
    return pTextWahl(&z, sprache);
}

// A label without its shortcut marks, for a caption that stands for it.
std::string OhneKuerzel(const char* text) {
    std::string t = text;
    for (auto p = t.find("__"); p != std::string::npos; p = t.find("__", p)) t.erase(p, 2);
    return t;
}

// Labels a command window's Close and Help buttons.
void KnoepfeBeschriften(int panel, int schliessen, int hilfe, int sprache) {
    SetCtrlAttribute(panel, schliessen, ATTR_LABEL_TEXT, pTextAllg(kTextSchliessen, sprache));
    SetCtrlAttribute(panel, hilfe, ATTR_LABEL_TEXT, pTextAllg(kTextHilfe, sprache));
}

// Loads a panel of "befehle.uir", writes its texts, gives its Help button the help context,
// registers it as `art`, shows it and makes it the active panel. Returns the panel, or 0 when it
// cannot be loaded or registered (nothing left open then).
int FensterOeffnen(int panelId, void (*texte)(int panel, int sprache), int art, int hilfeTaste, int* hilfe) {
    iBefehleDateiRegistrieren();
    const int panel = LoadPanel(iHauptPanel, BEFEHLE_DATEI, panelId);
    if (panel <= 0) return 0;
    texte(panel, Sprache());
    InstallCtrlCallback(panel, hilfeTaste, showHelp, hilfe);
    if (iFensterAnmelden(art, panel) < 0) {
        DiscardPanel(panel);
        return 0;
    }
    DisplayPanel(panel);
    SetActivePanel(panel);
    return panel;
}

int iVentilPanel = 0;
int iHandPanel = 0;

int numbersB0[3] = {501, 502, 503};
int typesB0[3] = {1, 1, 1};

// The solenoids that the card may drive now by the window's writes: bit 0 solenoid A, bit 1
// solenoid B. A write the card took leaves only its own solenoid driven; one that failed on the
// way may or may not have reached it, so its solenoid is added to those that may still be driven.
// Nothing was sent OFF-Line (-1) or when the port could not be opened (3).
unsigned gMagnete = 0;
// While a write is on its way: the solenoid it drives, which the card may already drive when it
// falls silent during the write. And whether the card may be in direct actuation: from the first
// write of it until the card took its end.
unsigned gMagneteUnterwegs = 0;
bool gDirektAn = false;

int B0Schreiben(int magnet, int wert, int ein) {
    const unsigned neu = ein != 0 && wert != 0 ? 1u << (magnet != 0 ? 1 : 0) : 0u;
    const bool warAn = gDirektAn;
    gMagneteUnterwegs = neu;
    gDirektAn = true;
    const int r = GRUPPE_B0_SCHREIBEN(magnet, wert, ein, numbersB0, typesB0);
    gMagneteUnterwegs = 0;
    if (r == 0)
        gMagnete = neu;
    else if (r != -1 && r != 3)
        gMagnete |= neu;
    gDirektAn = r == 0 ? ein != 0 : r == -1 || r == 3 ? warAn : true;
    return r;
}

// The travels that manual operation may have the axis make now, as bits of the word's speed and
// direction (1 creep forward, 2 creep backward, 4 fast forward, 8 fast backward). As with the
// solenoids, a write the card took leaves only its own travel; one that failed on the way may or
// may not have reached it, so its travel is added to those that may still run.
unsigned gHandFahrten = 0;
// As for the solenoids: the travel of a write on its way, and whether the card may be in manual
// operation.
unsigned gHandUnterwegs = 0;
bool gHandAn = false;

int BdSchreiben(int ein, int schnell, int richtung) {
    const unsigned neu = ein != 0 && (richtung == 1 || richtung == 2)
                             ? 1u << ((schnell != 0 ? 2 : 0) + (richtung == 2 ? 1 : 0))
                             : 0u;
    const bool warAn = gHandAn;
    gHandUnterwegs = neu;
    gHandAn = true;
    const int r = WERT_BD_SENDEN(ein, schnell, richtung);
    gHandUnterwegs = 0;
    gHandAn = r == 0 ? ein != 0 : r == -1 ? warAn : true;
    if (r == 0) {
        gHandFahrten = neu;
        // The status line shows the manual mode the card took, not its answer from before.
        vHandbetriebGenommen(ein);
        MENUE_AKTUALISIEREN(5);
    } else if (r != -1) {
        gHandFahrten |= neu;
    }
    return r;
}

// What manual operation may leave on in the card, for the end's list: the travels that may run
// (the axis may still move), else the manual mode itself.
std::string HandOffen() {
    static const char* const kFahrt[4] = {"the creep travel forward", "the creep travel backward",
                                          "the fast travel forward", "the fast travel backward"};
    std::string fahrten;
    for (int i = 0; i < 4; ++i)
        if ((gHandFahrten | gHandUnterwegs) & (1u << i))
            fahrten += std::string(fahrten.empty() ? "" : " and ") + kFahrt[i];
    if (fahrten.empty()) return "the manual mode of Handbetrieb";
    return fahrten + " of Handbetrieb (the axis may still move)";
}

// What the direct actuation may leave on in the card, for the end's list: the solenoids it may
// drive, else the direct actuation itself.
std::string DirektOffen() {
    switch (gMagnete | gMagneteUnterwegs) {
        case 1:
            return "solenoid A of Ventil Betätigung";
        case 2:
            return "solenoid B of Ventil Betätigung";
        case 3:
            return "solenoids A and B of Ventil Betätigung";
        default:
            return "the direct actuation of Ventil Betätigung";
    }
}

// What the command window of kind `art` may leave on in the card, as the end's list names it.
std::string KarteOffenEintrag(int art) {
    switch (art) {
        case FENSTER_HANDBETRIEB:
            return HandOffen();
        case FENSTER_SOLLWERTVORGABE:
            return "the set-point preset of Sollwertvorgabe";
        case BEFEHL_TESTFAHRT:
            return "the test travel of the profile generator";
        default:
            return DirektOffen();
    }
}

// And its name in the user's language, for the status line.
const TextZeile* KarteOffenName(int art) {
    switch (art) {
        case FENSTER_HANDBETRIEB:
            return &kHandName;
        case FENSTER_SOLLWERTVORGABE:
            return &kVorgabeName;
        case BEFEHL_TESTFAHRT:
            return &kTestfahrtName;
        default:
            return &kDirektName;
    }
}

// The notice that what the window of kind `art` had the card do could not be switched off: its
// first line says so, the next what may still move.
const char* NichtAusText(int art, int sprache) {
    return art == FENSTER_HANDBETRIEB
               ? T((gHandFahrten | gHandUnterwegs) ? kHandFahrtNichtAus : kHandNichtAus, sprache)
           : art == FENSTER_SOLLWERTVORGABE ? T(kVorgabeNichtAus, sprache)
           : art == BEFEHL_TESTFAHRT        ? T(kTestfahrtNichtAus, sprache)
                                            : pDirektNichtAusText(sprache);
}

// Ends direct actuation; when the card did not take it the user learns that the valve may still be
// driven. Returns the transfer result.
int DirektAus(int ein) {
    const int r = B0Schreiben(0, 0, ein);
    if (r != 0) vNichtAusMelden(FENSTER_DIREKTANSTEUERUNG);
    return r;
}

// Ends manual operation (word 0); when the card did not take it the user learns that the axis may
// still be in manual operation.
void HandAus() {
    if (BdSchreiben(0, 0, 0) != 0) vNichtAusMelden(FENSTER_HANDBETRIEB);
}

int ToggleWert(int panel, int control) {
    int v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

// The Escape key and the close box of a command window ask for its way out; the loop takes it.
int AusgangCallback(int, int event, void* data, int eventData1, int) {
    auto* a = static_cast<BefehlFensterAnzeige*>(data);
    if (!a) return 0;
    if (event == EVENT_CLOSE || (event == EVENT_KEYPRESS && eventData1 == VAL_ESC_VKEY)) {
        a->bAusgang = 1;
        return 1;
    }
    return 0;
}

// The window's own controls in its loop; the way out asked by Escape or the close box.
constexpr int kAusgang = -1;

}  // namespace

// ---- the pass that all command windows share ----

namespace {

int gImZyklus = 0;                // > 0 while a cycle of the analysis window runs
void (*gSchluss)() = nullptr;     // the closing step of the open command window
void (*gAnhalten)() = nullptr;    // and its stop
bool gNichtAusGemeldet = false;   // said since the last pass ON-Line: the card may still do it
bool gSchlussAusstehend = false;  // the program ends; the step waits for the analysis window
bool gBeendet = false;            // the step ran at the program's end: the loop just ends

// Posts the close of the open analysis window as its own close button would; returns its kind
// (0 none).
char AnalyseSchliessenAnfordern() {
    const char art = iAnalyseFensterOffen();
    bAnaStopAnfrage = 0;
    bAnaNeustartAnfrage = 0;
    if (art == 1 && AnaDatenFenster.pFormat && !AnaDatenFenster.bGeschlossen) {
        vSetEvent(AnaDatenFenster.pFormat->iPanel[0], AnaDatenFenster.pFormat->iOkButton);
        return art;
    }
    if (art == 2 && iSigAufzPanel() > 0) {
        vSetEvent(iSigAufzPanel(), SIGAUFZ_SCHL_TASTE);
        return art;
    }
    return 0;
}

void SchlussAusfuehren() {
    gSchlussAusstehend = false;
    gBeendet = true;
    if (gSchluss) gSchluss();
}

}  // namespace

void vAnalyseZyklus() {
    const char art = iAnalyseFensterOffen();
    ++gImZyklus;
    if (art == 2)
        iRunSigAufz(0);
    else if (art == 1)
        RunAnaDaten();
    --gImZyklus;
}

void vAnalyseFensterSchliessen() {
    if (AnalyseSchliessenAnfordern() != 0) vAnalyseZyklus();
}

void vBefehlSchlussSetzen(void (*schluss)(), void (*anhalten)()) {
    if (!schluss) vBefehlBewegungSetzen(0, nullptr);
    gSchluss = schluss;
    gAnhalten = anhalten;
    gSchlussAusstehend = false;
    gBeendet = false;
}

void vBefehlFensterBeenden() {
    if (!gSchluss || gBeendet || gSchlussAusstehend) return;
    if (iAnalyseFensterOffen() != 0) {
        if (gImZyklus > 0) {
            // Called from inside the analysis window's cycle: that cycle takes the posted close
            // when it goes on, and the command window's next pass runs the step.
            AnalyseSchliessenAnfordern();
            gSchlussAusstehend = true;
            return;
        }
        vAnalyseFensterSchliessen();
    }
    SchlussAusfuehren();
}

void vBefehlFensterAnhalten() {
    if (gAnhalten && !gBeendet) gAnhalten();
}

int iBefehlFensterBeendet() {
    if (gSchlussAusstehend && iAnalyseFensterOffen() == 0) SchlussAusfuehren();
    return gBeendet ? 1 : 0;
}

void vBefehlDurchlaufBeginn(BefehlFensterAnzeige& a) {
    if (iAnalyseFensterOffen() == 0) {
        if (a.bGedimmt) {
            for (int k : a.iKnoepfe)
                if (k > 0) SetCtrlAttribute(a.iPanel, k, ATTR_DIMMED, 0);
            a.bGedimmt = 0;
        }
        a.bNachVorne = 1;
        return;
    }
    vAnalyseZyklus();
    for (int k : a.iKnoepfe)
        if (k > 0) SetCtrlAttribute(a.iPanel, k, ATTR_DIMMED, 1);
    a.bGedimmt = 1;
    if (a.bNachVorne) {
        DisplayPanel(a.iPanel);
        a.bNachVorne = 0;
    }
}

namespace {
bool gWartet = false;
}  // namespace

int iBefehlEreignis(const BefehlFensterAnzeige& a, int* panel, int* control, int ausListe) {
    *panel = 0;
    *control = 0;
    gWartet = true;
    int ereignis = 0;
    if (ausListe) {
        ProcessSystemEvents();
        ereignis = iGetEvent(panel, control, a.iPanel);
    } else {
        ereignis = GetUserEvent(0, panel, control) > 0 ? 1 : 0;
    }
    gWartet = false;
    if (gBeendet) return 0;  // the program's end closed the window meanwhile
    if (!ereignis) {
        // Idle: without an analysis window nothing else paces the loop. A poll for the user's
        // event that comes again at once sleeps until something happens; the program's own list
        // is read without such a wait, so that loop waits here.
        if (iAnalyseFensterOffen() == 0 && ausListe) Delay(0.01);
        return 0;
    }
    return *panel == a.iPanel ? 1 : 0;
}

int iBefehlFensterWartet() {
    return gWartet ? 1 : 0;
}

void vBefehlFensterBegleiten(BefehlFensterAnzeige& a) {
    a.bAusgang = 0;
    a.lNeustarts = lKartenNeustarts();
    InstallPanelCallback(a.iPanel, AusgangCallback, &a);
}

int iBefehlAusgang(BefehlFensterAnzeige& a) {
    if (!a.bAusgang) return 0;
    a.bAusgang = 0;
    return 1;
}

int iBefehlKarteNeugestartet(BefehlFensterAnzeige& a) {
    const long jetzt = lKartenNeustarts();
    if (jetzt == a.lNeustarts) return 0;
    a.lNeustarts = jetzt;
    return 1;
}

void vKarteNeugestartetMelden(int art) {
    const int sprache = Sprache();
    const TextZeile& aus = art == FENSTER_HANDBETRIEB       ? kHandAusgeschaltet
                           : art == FENSTER_SOLLWERTVORGABE ? kVorgabeAusgeschaltet
                                                            : kDirektAusgeschaltet;
    const std::string text = std::string(T(kNeugestartet, sprache)) + "\n" + T(aus, sprache);
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text.c_str(), 0);
}

void vNichtAusMelden(int art) {
    // Listed for the end's verdict first: the notice is said once, and during the program's end it
    // may not be shown at all, but what the card may still do is listed every time.
    NochAktiv().Eintragen(KarteOffenEintrag(art), KarteOffenName(art));
    if (gNichtAusGemeldet) return;
    gNichtAusGemeldet = true;
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", NichtAusText(art, Sprache()), 0);
}

namespace {

int gBewegungArt = 0;           // the kind of the open command window that may move the machine
bool (*gBewegt)() = nullptr;    // and whether it may now
void (*gVerloren)() = nullptr;  // runs before the notice of the lost card

// What may still move for the boxes of a card that stops answering (link/card_left_on.h): the
// line of the notice that says so for the question; the whole notice, listed and said once, for
// the notice that the user reads now.
std::string BewegungText(int sprache, bool gesagt) {
    if (!gBewegt || !gBewegt()) return {};
    const std::string text = NichtAusText(gBewegungArt, sprache);
    if (gesagt) {
        if (gVerloren) gVerloren();
        NochAktiv().Eintragen(KarteOffenEintrag(gBewegungArt), KarteOffenName(gBewegungArt));
        gNichtAusGemeldet = true;
        return text;
    }
    const auto zeile = text.find('\n');
    return zeile == std::string::npos ? text : text.substr(zeile + 1);
}

}  // namespace

void vBefehlBewegungSetzen(int art, bool (*bewegt)(), void (*verloren)()) {
    gBewegungArt = bewegt ? art : 0;
    gBewegt = bewegt;
    gVerloren = bewegt ? verloren : nullptr;
    vBewegungTextSetzen(bewegt ? BewegungText : nullptr);
}

int iBefehlKarteVerloren(int art, int an) {
    if (GET_ONLINE()) {
        gNichtAusGemeldet = false;
        return 0;
    }
    vAnalyseFensterSchliessen();
    if (an) vNichtAusMelden(art);
    return 1;
}

void vBefehlAktionVorher(const BefehlFensterAnzeige& a) {
    if (iAnalyseFensterOffen() == 0) return;
    SET_ANA_AKTUALISIEREN_1();
    vAnalyseZyklus();
    DisplayPanel(a.iPanel);
}

void vBefehlAktionNachher() {
    if (iAnalyseFensterOffen() != 0) SET_ANA_AKTUALISIEREN_2();
}

// ---- direct solenoid actuation ----

int iVentilBetWert(int prozent) {
    return prozent * (iVentilVollausschlag() / 100);
}

void vVentilBetLabels(int panel, int mode, int sprache) {
    if (mode == 0) {
        SetPanelAttribute(panel, ATTR_TITLE, T(kVentBetTitel, sprache));
        SetCtrlVal(panel, P_VENTBET_TEXTMSG, T(kMagnetstrom, sprache));
        SetCtrlAttribute(panel, P_VENTBET_STROM, ATTR_LABEL_TEXT, T(kStrom, sprache));
        SetCtrlAttribute(panel, P_VENTBET_STROM, ATTR_MIN_VALUE, 0);
        SetCtrlAttribute(panel, P_VENTBET_STROM, ATTR_MAX_VALUE, 100);
        SetCtrlVal(panel, P_VENTBET_START, 0);
        SetCtrlAttribute(panel, P_VENTBET_START, ATTR_LABEL_TEXT, T(kBetaetigung, sprache));
        SetCtrlAttribute(panel, P_VENTBET_START, ATTR_ON_TEXT, "Stop");
        SetCtrlAttribute(panel, P_VENTBET_START, ATTR_OFF_TEXT, "Start");
        SetCtrlAttribute(panel, P_VENTBET_START, ATTR_ON_COLOR, kFarbeHellorange);
        SetCtrlAttribute(panel, P_VENTBET_MAGNET_AB, ATTR_LABEL_TEXT, T(kMagnetwechsel, sprache));
        SetCtrlVal(panel, P_VENTBET_TEXT_START, OhneKuerzel(T(kBetaetigung, sprache)));
        SetCtrlVal(panel, P_VENTBET_TEXT_MAGNET, OhneKuerzel(T(kMagnetwechsel, sprache)));
        SetCtrlVal(panel, P_VENTBET_PROZENT, 0);
        // The switch names the solenoid it drives: 0 (off) solenoid A, 1 (on) solenoid B.
        SetCtrlAttribute(panel, P_VENTBET_MAGNET_AB, ATTR_ON_TEXT, "B");
        SetCtrlAttribute(panel, P_VENTBET_MAGNET_AB, ATTR_OFF_TEXT, "A");
        KnoepfeBeschriften(panel, P_VENTBET_ABBR_TASTE, P_VENTBET_HELP_TASTE, sprache);
        const bool wechsel = GET_FEATURE_50() && GET_PARAMETER_252() == 1 ? true : GET_ANZAHL_MAGNETE() >= 2;
        SetCtrlAttribute(panel, P_VENTBET_MAGNET_AB, ATTR_DIMMED, wechsel ? 0 : 1);
    }
    // Stopped: a grey slide; running: a green one.
    SetCtrlAttribute(panel, P_VENTBET_STROM, ATTR_FILL_COLOR,
                     ToggleWert(panel, P_VENTBET_START) ? VAL_GREEN : VAL_GRAY);
}

namespace {

// Stop: both solenoid values 0, direct actuation kept; should the card not take it, the window
// still shows the actuation running.
void VentilStoppen() {
    if (DirektAus(1) != 0) SetCtrlVal(iVentilPanel, P_VENTBET_START, 1);
    vVentilBetLabels(iVentilPanel, 1, Sprache());
}

// The Stop of a running actuation, as a click on the switch gives it.
void VentilAnhalten() {
    if (!ToggleWert(iVentilPanel, P_VENTBET_START)) return;
    SetCtrlVal(iVentilPanel, P_VENTBET_START, 0);
    VentilStoppen();
}

}  // namespace

int iVentilBetaetigung() {
    const int sprache = Sprache();
    if (MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", T(kWarnung, sprache), 0) != 2) return 0;
    static int hilfe = 30;
    hilfe = GET_VL6_FAMILIE() == 1 ? 7910 : 30;
    const int panel = FensterOeffnen(
        P_VENTBET, [](int p, int s) { vVentilBetLabels(p, 0, s); }, FENSTER_DIREKTANSTEUERUNG,
        P_VENTBET_HELP_TASTE, &hilfe);
    if (panel <= 0) return 0;
    iVentilPanel = panel;

    gMagnete = 0;
    gDirektAn = false;
    vBefehlBewegungSetzen(FENSTER_DIREKTANSTEUERUNG, [] { return gDirektAn; });
    B0Schreiben(0, 0, 1);  // direct actuation entered, both solenoids at 0

    BefehlFensterAnzeige a;
    a.iPanel = panel;
    a.iKnoepfe[0] = P_VENTBET_ABBR_TASTE;
    vBefehlFensterBegleiten(a);
    vBefehlSchlussSetzen([]() { DirektAus(0); }, VentilAnhalten);
    int magnet = 0;
    int wert = 0;
    bool offen = true;
    while (offen) {
        vBefehlDurchlaufBeginn(a);
        if (iBefehlFensterBeendet()) break;
        if (iBefehlKarteVerloren(FENSTER_DIREKTANSTEUERUNG, 1)) break;
        if (iBefehlKarteNeugestartet(a)) {
            // The restarted card left direct actuation: the data set learns it (501 = 1, both
            // values 0, so that the next start enters it again), the window shows it stopped.
            vBefehlAktionVorher(a);
            B0Schreiben(0, 0, 0);
            SetCtrlVal(panel, P_VENTBET_START, 0);
            vVentilBetLabels(panel, 1, sprache);
            vBefehlAktionNachher();
            iBefehlKarteNeugestartet(a);  // that write's own reset is the same restart
            vKarteNeugestartetMelden(FENSTER_DIREKTANSTEUERUNG);
            continue;
        }
        int ereignisPanel = 0, control = 0;
        if (iBefehlAusgang(a))
            control = kAusgang;
        else if (!iBefehlEreignis(a, &ereignisPanel, &control, 0))
            continue;
        vBefehlAktionVorher(a);
        switch (control) {
            case P_VENTBET_STROM:
                wert = iVentilBetWert(ToggleWert(panel, P_VENTBET_STROM));
                SetCtrlVal(panel, P_VENTBET_PROZENT, ToggleWert(panel, P_VENTBET_STROM));
                if (ToggleWert(panel, P_VENTBET_START)) B0Schreiben(magnet, wert, 1);
                break;
            case P_VENTBET_MAGNET_AB:
                magnet = ToggleWert(panel, P_VENTBET_MAGNET_AB);
                if (ToggleWert(panel, P_VENTBET_START)) B0Schreiben(magnet, wert, 1);
                break;
            case P_VENTBET_START:
                if (ToggleWert(panel, P_VENTBET_START)) {
                    magnet = ToggleWert(panel, P_VENTBET_MAGNET_AB);
                    wert = iVentilBetWert(ToggleWert(panel, P_VENTBET_STROM));
                    if (wert == 0) wert = 1;
                    B0Schreiben(magnet, wert, 1);
                    vVentilBetLabels(panel, 1, sprache);
                } else {
                    VentilStoppen();
                }
                break;
            case kAusgang:
            case P_VENTBET_ABBR_TASTE:
                // Close, Escape and the close box: first the Stop, so that nothing is driven while
                // the question waits, then the question, when Close can be used (not beside an
                // analysis window) and the card took the Stop.
                VentilAnhalten();
                if (a.bGedimmt || ToggleWert(panel, P_VENTBET_START)) break;
                // The program's end closes without the question.
                if (UserInterfaceEnding() ||
                    MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", T(kWarnung, sprache), 0) == 2) {
                    DirektAus(0);
                    offen = false;
                }
                break;
            default:
                break;
        }
        vBefehlAktionNachher();
    }
    vBefehlSchlussSetzen(nullptr);
    DiscardPanel(panel);
    iFensterAbmelden(FENSTER_DIREKTANSTEUERUNG);
    iVentilPanel = 0;
    return 0;
}

// ---- manual operation ----

void WriteHandBetrieb(int panel, int sprache) {
    SetPanelAttribute(panel, ATTR_TITLE, T(kHandTitel, sprache));
    SetCtrlVal(panel, P_HANDBETR_TEXT_SLOW, T(kSchleichgang, sprache));
    SetCtrlVal(panel, P_HANDBETR_TEXT_FAST, T(kEilgang, sprache));
    const struct {
        int control;
        const TextZeile* text;
    } knoepfe[] = {{P_HANDBETR_VOR_SLOW, &kVorLangsam},
                   {P_HANDBETR_RUECK_SLOW, &kRueckLangsam},
                   {P_HANDBETR_VOR_FAST, &kVorSchnell},
                   {P_HANDBETR_RUECK_FAST, &kRueckSchnell}};
    for (const auto& k : knoepfe) {
        SetCtrlAttribute(panel, k.control, ATTR_ON_TEXT, T(*k.text, sprache));
        SetCtrlAttribute(panel, k.control, ATTR_OFF_TEXT, T(*k.text, sprache));
    }
    KnoepfeBeschriften(panel, P_HANDBETR_ABBR_TASTE, P_HANDBETR_HELP_TASTE, sprache);
}

namespace {

// The direction buttons: speed (1 fast) and direction (1 forward, 2 backward).
struct Richtung {
    int control;
    int schnell;
    int richtung;
};
constexpr Richtung kRichtungen[] = {{P_HANDBETR_VOR_SLOW, 0, 1},
                                    {P_HANDBETR_RUECK_SLOW, 0, 2},
                                    {P_HANDBETR_VOR_FAST, 1, 1},
                                    {P_HANDBETR_RUECK_FAST, 1, 2}};

// The pressed button released as the user would: the axis stands at its speed (word 3 or 1). A stop
// that the card did not take leaves the axis travelling: the user learns it at once, before any
// question that the way out asks next.
void HandAnhalten() {
    for (const auto& r : kRichtungen) {
        if (!ToggleWert(iHandPanel, r.control)) continue;
        SetCtrlVal(iHandPanel, r.control, 0);
        if (BdSchreiben(1, r.schnell, 0) != 0) vNichtAusMelden(FENSTER_HANDBETRIEB);
    }
}

}  // namespace

int iHandbetrieb() {
    static int hilfe = 0;
    hilfe = GET_VL6_FAMILIE() == 1 ? 7915 : 0;
    const int panel =
        FensterOeffnen(P_HANDBETR, WriteHandBetrieb, FENSTER_HANDBETRIEB, P_HANDBETR_HELP_TASTE, &hilfe);
    if (panel <= 0) return 0;
    iHandPanel = panel;

    gHandFahrten = 0;
    gHandAn = false;
    vBefehlBewegungSetzen(FENSTER_HANDBETRIEB, [] { return gHandAn; });
    BdSchreiben(1, 0, 0);  // manual operation, slow, standing

    const auto& richtungen = kRichtungen;
    BefehlFensterAnzeige a;
    a.iPanel = panel;
    a.iKnoepfe[0] = P_HANDBETR_ABBR_TASTE;
    vBefehlFensterBegleiten(a);
    vBefehlSchlussSetzen(HandAus, HandAnhalten);
    bool offen = true;
    while (offen) {
        vBefehlDurchlaufBeginn(a);
        if (iBefehlFensterBeendet()) break;
        if (iBefehlKarteVerloren(FENSTER_HANDBETRIEB, 1)) break;
        if (iBefehlKarteNeugestartet(a)) {
            // The restarted card left manual operation. A write repeated after the reset may have
            // reached it again: word 0 makes sure; the window shows every button released.
            vBefehlAktionVorher(a);
            for (const auto& r : richtungen) SetCtrlVal(panel, r.control, 0);
            BdSchreiben(0, 0, 0);
            vBefehlAktionNachher();
            iBefehlKarteNeugestartet(a);  // that write's own reset is the same restart
            vKarteNeugestartetMelden(FENSTER_HANDBETRIEB);
            continue;
        }
        int ereignisPanel = 0, control = 0;
        if (iBefehlAusgang(a))
            control = kAusgang;
        else if (!iBefehlEreignis(a, &ereignisPanel, &control, 0))
            continue;
        vBefehlAktionVorher(a);
        if (control == kAusgang) {
            // Escape or the close box: the pressed button released as the user would, then what
            // Close does, when it can be used (not beside an analysis window).
            HandAnhalten();
            if (!a.bGedimmt) control = P_HANDBETR_ABBR_TASTE;
        }
        for (const auto& r : richtungen) {
            if (r.control != control) continue;
            if (ToggleWert(panel, control)) {
                for (const auto& andere : richtungen)
                    if (andere.control != control) SetCtrlVal(panel, andere.control, 0);
                BdSchreiben(1, r.schnell, r.richtung);
            } else {
                BdSchreiben(1, r.schnell, 0);
            }
        }
        if (control == P_HANDBETR_ABBR_TASTE) {
            HandAus();
            offen = false;
        }
        vBefehlAktionNachher();
    }
    vBefehlSchlussSetzen(nullptr);
    DiscardPanel(panel);
    iFensterAbmelden(FENSTER_HANDBETRIEB);
    iHandPanel = 0;
    return 0;
}

// ---- Local Control and enable ----

void vLocalControlUmschalten() {
    iSteuerbitSenden(STEUERBIT_LOCAL_CONTROL, GET_LOCAL_CONTROL() == 0);
}

void vFreigabeUmschalten() {
    iSteuerbitSenden(STEUERBIT_FREIGABE, GET_FREIGABE() == 0);
}

int iVentilBetPanel() {
    return iVentilPanel;
}

int iHandBetrPanel() {
    return iHandPanel;
}
