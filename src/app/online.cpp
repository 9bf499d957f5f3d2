#include "app/online.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/defaults.h"
#include "app/frame_hooks.h"
#include "app/ident.h"
#include "app/initialisation.h"
#include "app/konfig.h"
#include "app/main_window.h"
#include "app/param_files.h"
#include "link/card_left_on.h"
#include "link/comm_errors.h"
#include "link/commands.h"
#include "link/fieldbus_lists.h"
#include "link/profile_transfer.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/main_toolbar.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"
#include "ui_link/choice_dialogs.h"
#include "ui_link/limit_check.h"

namespace {

constexpr TextZeile kTrennen = {"Die Verbindung mit der Morvelan-Elektronik wird abgebrochen!",
                                "The connection with Morvelan-Electronics will be broken off",
                                "La relation au Morvelan-éléctronique sera interrompue!", ""};
constexpr TextZeile kUeberschreiben = {
    "Ihre aktuellen Daten werden überschrieben.\nMöchten Sie sie sichern?",
    "Your actual data will be overwritten.\nDo you want to save them?",
    "Vos données actuelles seront surécrites.\nVoulez-vous les sauvegarder?", ""};
constexpr TextZeile kTypFalsch = {
    "Der Typ der angeschlossenen Morvelan-Elektronik stimmt\nnicht mit der Konfiguration vom TERV "
    "überein.\nDas Neu Programmieren ist nicht möglich!",
    "The type ot the connected Morvelan-Electronic does\nnot correspond with the configuration of the "
    "TERV.\nReprograming is not possible!",
    "La type de la Morvelan-éléctronique connectée ne\ncorresponde pas avec la configuration de la logciel "
    "TERV!\nReprogrammer n'est pas possible!",
    ""};
constexpr TextZeile kSicher = {
    "Sind Sie sicher dass Sie die Morvelan-Elektronik neu\nmit den aktuellen Daten programmieren möchten?",
    "Do you really want to reprogram the Morvelan-Electronic\nwith the current data?",
    "Etes-vous sûr de reprogrammer la Morvelan-éléctronique\navec les données actuelles?", ""};
constexpr TextZeile kSkalierung = {
    "Die Skalierungskonstanten der Morvelan-Elektronik\nsind ungültig. Eine Kommunikation mit "
    "der\nKarte ist nicht möglich !",
    "The Morvelan-Electronic scaling factors\nare invalid. Communication impossible !",
    "Les facteurs d'échelle de la carte\nsont invalables. La communication avec la \nMorvelan-éléctronique "
    "n'est pas possible !",
    ""};
constexpr TextZeile kAbgebrochen = {
    "Die Kommunikation wurde abgebrochen!\nDie Morvelan-Elektronik ist möglicherweise\nunvollständig "
    "programmiert!",
    "Communication was stopped!\nThe Morvelan-Electronic is probably programmed incorrectly!",
    "La communication est annulée!\nLa Morvelan-éléctronique est probablement mal programmé!", ""};
constexpr TextZeile kInkonsistenz = {
    "Einige Parameter auf der Morvelan-Elektronik wurden durch einen anderen Teilnehmer "
    "geändert.\nWollen Sie die neuen Parameter zum TERV einlesen?\n",
    "Some parameters on the Morvelan-Electronic have changed through another subscriber.\nWould you like "
    "to read the new parameters to the TERV?\n",
    "Quelques paramètres ont changés sur la Morvelan-éléctronique par un autre participant.\nVoulez-vous "
    "lire les nouveaux paramètres?\n",
    ""};
constexpr TextZeile kNichtGleich = {
    "Die Parameter im TERV stimmen nicht mehr mit den Parameter auf der Morvelan-Elektronik überein!",
    "The parameters in the TERV have not the same values as the parameters on the Morvelan-Electronic!",
    "Les paramètres dans le TERV ne sont pas les mêmes que les paramètres sur la Morvelan-éléctronique!", ""};
constexpr TextZeile kBeenden = {"Wollen Sie TERV beenden?", "Do you want to quit TERV?",
                                "Voulez-vous terminer TERV?", ""};

constexpr int kAllgKeineKommunikation = 11;
constexpr int kAllgDatenSpeichern = 12;
constexpr int kAllgOfflineAktiv = 16;
constexpr int kAllgUebertragungsfehler = 25;

int gSendeErgebnis = 0;
int gBeendenBestaetigt = 0;

const char* T(const TextZeile& zeile) {
    return pTextWahl(&zeile, GET_SPRACHE());
}

// A question before the link ends: its text, with the line on giving the card back while the
// program holds it.
std::string VorTrennung(const TextZeile& frage) {
    return sFrageVorTrennung(T(frage), GET_SPRACHE());
}

// The end once decided: the command windows end (their motion stopped first), the card is given
// back, the configuration written, the toolbar and the recording buffer freed, the event loop ends.
void Beenden() {
    gBeendenBestaetigt = 1;
    // The end is decided: the command window's closing step meets a card that stopped answering as
    // the end's own exchanges do (one exchange, no reset, no repeat question, its notice not shown
    // over the end), so that ending with a window open is as prompt as Datei > Beenden.
    // A card that the closing step found silent is asked nothing more: the end's rule stays. An end
    // already under way (a signal) keeps its rule and what it found.
    const bool endete = GET_PROGRAMM_ENDET() != 0;
    if (!endete) vProgrammEndetSetzen(1);
    if (pfBefehlFensterBeenden) pfBefehlFensterBeenden();
    if (!endete) {
        if (bKarteStummAmEnde())
            SET_PROGRAMM_ENDET(0);
        else
            vProgrammEndetSetzen(0);
    }
    SuspendTimerCallbacks();
    vKarteZurueckgebenAmEnde();
    KONFIG_SCHREIBEN();
    TOOLBAR_LOESCHEN();
    vSigAufzPufferFreigeben();
    QuitUserInterface(0);
}

int Lesen(int gruppe) {
    return GRUPPEN_LESEN(gruppe, 1, 0, nullptr, nullptr, 0);
}
int Schreiben(int gruppe) {
    return GRUPPEN_SCHREIBEN(gruppe, 1, 0, nullptr, nullptr, 0);
}
int SatzWaehlen(int satz) {
    piSetParamSatz(satz);
    return PARAMETER_SCHREIBEN(20001, 0, nullptr);
}
int* Nummern() {
    return const_cast<int*>(ParameterNummern);
}

// Saves the data set under a file the user chooses; 1 saved.
int Sichern() {
    char name[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(643, 0, name, sizeof name);
    return iParameterSpeichern(0, name, 25, PROGRAMM_TITEL, SOFTWARE_VERSION);
}

// The transfer steps of the sending. `option` 0 sends all, 1 only the characteristic optimisation.
int Uebertragen(int option) {
    int e = 0;
    const auto A = [&] { return e == 0 && option == 0; };
    const auto R = [&] { return e == 0; };
    if (A() && GET_STATUS_VERFUEGBAR()) e = STEUERBYTES_SENDEN(0, GET_STEUERBYTE(2) | 0x40);
    if (A()) e = GRUPPEN_LESEN(0xB1, 2, 0x21, nullptr, nullptr, 0);
    if (A())
        for (int g : {0xC5, 0xC8, 0xCB})
            if (e == 0) e = Schreiben(g);
    if (A()) {
        e = Lesen(0xB1);
        vFaktorPegelSetzen();
        RunSigAufz(1);
    }
    if (A()) e = Lesen(0xB3);
    if (iGrenzwertPruefung("p", 0) != 0) iGrenzwertMeldung(0);
    if (R() && GET_PARAMETERSATZ_2()) e = SatzWaehlen(0);
    if (A()) {
        SET_UEBERTRAGUNG_AKTIV(0);
        SET_UEBERTRAGUNG_2(0);
        e = GRUPPEN_SCHREIBEN(0xC0, -1, 0, nullptr, nullptr, 0);
    }
    if (R() && GET_PARAMETERSATZ_2()) {
        e = SatzWaehlen(1);
        for (int g : {0xC1, 0xC3, 0xCA})
            if (e == 0) e = Schreiben(g);
        SatzWaehlen(0);
    }
    if (R() && GET_KL_OPTIMIERUNG()) {
        if (option == 1) {
            e = PARAMETER_LESEN(520, 0, nullptr);
            if (e == 0) e = PARAMETER_LESEN(526, 0, nullptr);
            if (e == 0) e = Schreiben(0xC2);
        }
        // A failed or cancelled C2h write stays the result: the per-solenoid rows are not written
        // after it, and no A4h keeps half a characteristic on the card.
        if (e == 0) e = MAGNETWEISE_UEBERTRAGEN(0, ParameterTypen, Nummern());
    }
    if (A() && GET_SIGNALAUFZEICHNUNG()) e = AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(0);
    if (R() && GET_KARTENTYP() == 2) {
        e = PROFILDATEN_UEBERTRAGEN(1);
        if (e < 0) e = 0;
    }
    if (R() && GET_LVDT()) {
        GRUPPEN_LESEN(0xD0, 4, 0x20, nullptr, nullptr, 0);
        e = Lesen(0xDE);
    }
    if (R() && GET_SOLLWERTVORGABE()) e = Schreiben(0x84);
    if (R() && GET_FEATURE_57()) e = Schreiben(0x88);
    if (A() && GET_BUSTYP() != 'A') {
        e = Schreiben(0xBA);
    } else {
        SET_BUSADRESSE(-1, 0);
        SET_BUSBAUDRATE(-1, 0);
    }
    if (R() && GET_PARAMETERSATZ_2()) {
        PARAMETER_SCHREIBEN(901, 0, nullptr);
        PARAMETER_SCHREIBEN(902, 0, nullptr);
    }
    if (A() && GET_TEMPERATUR()) {
        SET_UEBERTRAGUNG_AKTIV(1);
        Lesen(0xDD);
        SET_UEBERTRAGUNG_AKTIV(0);
    }
    if (R()) {
        e = DATENSATZ_INFO_SCHREIBEN(1, ParameterTypen);
        if (e == 0) e = KARTE_BEFEHL(BEF_UEBERNEHMEN);
        if (e == 0) e = PARAMETER_LESEN(545, 0, nullptr);
    }
    if (A() && GET_STATUS_VERFUEGBAR()) {
        e = STEUERBYTES_SENDEN(0, GET_STEUERBYTE(2) | 0x80);
        if (e == 0) e = STEUERBYTES_SENDEN(0, GET_STEUERBYTE(2) & ~0xC0);
    }
    return e;
}

std::string Text(int nr) {
    char text[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, text, sizeof text);
    return text;
}

// The card type an ident names (character 10), -1 for one too short.
int Kartentyp(const std::string& kennung) {
    return kennung.size() > 10 ? kennung[10] - '0' : -1;
}

// The sending ("program the card"). Returns its result; `online` receives the final state.
int Senden(int mode, int& online) {
    const std::string kennung = GET_GERAETEKENNUNG(0);
    const int familie = GET_VL6_FAMILIE();
    // The card's type text and firmware version are read over the data set's; its ident is read
    // aside. A card of another family or card type is refused before its evaluation could change
    // the data set's family, ident, capabilities or values: the data set stays as it was.
    const std::string typVorher = Text(541);
    const std::string firmwareVorher = Text(542);
    int e = GRUPPEN_LESEN(0xB2, 2, 0x20, nullptr, nullptr, 0);
    char kartenKennung[PARAM_TEXT_MAX_BYTES] = "";
    if (e == 0) e = PARAMETER_LESEN(544, 0, kartenKennung);
    if (e == 0) {
        const std::string typ = Text(541);
        // A type text of no family and an ident too short are the evaluation's to refuse.
        const int kartenFamilie = iTyptextFamilie(typ.c_str());
        const int kartenTyp = Kartentyp(kartenKennung);
        if (kartenFamilie >= 0 && kartenTyp >= 0 &&
            (kartenFamilie != familie || kartenTyp != Kartentyp(kennung))) {
            iSetParamWert(541, 0, typVorher.c_str(), 0, 0.0);
            iSetParamWert(542, 0, firmwareVorher.c_str(), 0, 0.0);
            MELDUNG(MELDUNG_OK, MELDUNG_OHNE_SYMBOL, 1, "", T(kTypFalsch), -1);
            return 1;
        }
        e = KENNUNG_AUSWERTEN(typ.c_str(), 0, 1);
    }
    if (e != 0) {
        online = 0;
        OFFLINE_SCHALTEN();
        HILFEDATEIEN_SETZEN();
        return e;
    }
    if (mode == 0) {
        if (MELDUNG(MELDUNG_OK_ABBRECHEN, MELDUNG_WARNUNG, 1, "", T(kSicher), -1) != 2 ||
            (GET_VL6_FAMILIE() == 0 && VENTILPARAMETER_LESEN(1) != 0)) {
            HILFEDATEIEN_SETZEN();
            return 0;
        }
    }
    iSetParamWert(541, 0, "", 0, 0.0);
    const int option = mode == 1 ? SENDE_OPTION_DIALOG() : 0;
    e = option < 0 ? 0 : Uebertragen(option);
    if (e != 0) {
        online = 0;
        OFFLINE_SCHALTEN();
    }
    if (mode == 1) {
        online = 0;
    } else if (e == 0) {
        online = 1;
        SET_INKONSISTENZ_BESTAETIGT(0);
    } else if (e == 4) {
        MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", T(kSkalierung), -1);
    } else {
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", T(kAbgebrochen), -1);
    }
    if (option == 0) HILFEDATEIEN_SETZEN();
    return e;
}

}  // namespace

int iSendeErgebnis() {
    return gSendeErgebnis;
}

void DATENSATZ_SENDEN(int mode) {
    const int sprache = GET_SPRACHE();
    const int warOnline = GET_ONLINE();
    SET_ONLINE(1);
    int online = warOnline;
    gSendeErgebnis = 0;

    if (warOnline && mode == 0) {
        if (MELDUNG(MELDUNG_OK_ABBRECHEN | MELDUNG_JA_VORGABE, MELDUNG_INFO, 1, "",
                    VorTrennung(kTrennen).c_str(), -1) == 2) {
            if (GET_TEMPERATUR()) {
                SET_UEBERTRAGUNG_2(1);
                Lesen(0xDD);
                SET_UEBERTRAGUNG_2(0);
            }
            online = 0;
            OFFLINE_SCHALTEN();
        }
        SET_ONLINE(online);
        return;
    }

    bool gefunden = false;
    for (;;) {
        if (GERAET_SUCHEN(0, 1) == 0) {
            gefunden = true;
            if (mode != 2) {
                // Rebuilt for the card found; the menu and the status line say the state the
                // program is in, not the link's ON-Line of the exchanges while the questions wait.
                SET_ONLINE(warOnline);
                vMenueAktualisieren(1);
                SET_ONLINE(1);
            }
            break;
        }
        if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_INFO, 1, "",
                    pTextAllg(kAllgUebertragungsfehler, sprache), -1) != 2) {
            MELDUNG(MELDUNG_OK_HILFE, MELDUNG_WARNUNG, 1, "", pTextAllg(kAllgKeineKommunikation, sprache),
                    GET_VL6_FAMILIE() ? HILFE_KOMMUNIKATION_VL6 : HILFE_KOMMUNIKATION_QMR);
            break;  // nothing sent: the search has left program status 1
        }
    }
    while (gefunden) {
        const int wahl = mode == 0 ? ONLINE_DATEN_AUSWAHL() : 1;
        if (wahl == 0) {
            OFFLINE_SCHALTEN();
            online = 0;
            break;
        }
        if (wahl == 2) {
            if (GET_DATEN_GEAENDERT()) {
                const int a = MELDUNG(MELDUNG_JA_NEIN_ABBRECHEN | MELDUNG_JA_VORGABE, MELDUNG_INFO, 1, "",
                                      T(kUeberschreiben), -1);
                if (a == 0) continue;
                if (a == 1) SET_DATEN_GEAENDERT(0);
                if (a == 2 && !Sichern()) continue;
            }
            INITIALISIERUNG(0, 0);
            online = GET_ONLINE();
            if (!online) NEUER_DATENSATZ(0, 0);
            break;
        }
        gSendeErgebnis = Senden(mode, online);
        break;
    }
    if (gSendeErgebnis != 0) SET_PROGRAMMSTATUS(3);
    SET_ONLINE(online);
}

char INKONSISTENZ_BEHANDELN() {
    const int hilfe = GET_VL6_FAMILIE() ? HILFE_INKONSISTENZ_VL6 : HILFE_INKONSISTENZ_QMR;
    if (MELDUNG(MELDUNG_JA_NEIN_HILFE | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "", T(kInkonsistenz), hilfe) ==
        2) {
        if (pfStatusTimer) pfStatusTimer(2.0, 0);
        while (GET_DATEN_GEAENDERT()) {
            if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "", T(kUeberschreiben), -1) ==
                2) {
                if (Sichern()) break;
            } else {
                SET_DATEN_GEAENDERT(0);
            }
        }
        INITIALISIERUNG(0, 0);
        vMenueAktualisieren(1);
        if (pfStatusTimer) pfStatusTimer(2.0, 1);
        return 0;
    }
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", T(kNichtGleich), -1);
    SET_INKONSISTENZ_BESTAETIGT(1);
    return 1;
}

std::string sFrageVorTrennung(const char* frage, int sprache) {
    static constexpr TextZeile kZurueckgeben = {
        "Die Freigabe wird zurückgenommen und die TERV Bedienung beendet.",
        "The enable will be taken back and the TERV Control ended.",
        "L'activation sera retirée et l'opération TERV terminée.", ""};
    std::string text = frage ? frage : "";
    if (iKarteGehalten()) text += std::string("\n") + pTextWahl(&kZurueckgeben, sprache);
    return text;
}

int iBeendenBestaetigt() {
    return gBeendenBestaetigt;
}

void PROGRAMM_BEENDEN() {
    // A motion that a window runs stops first, by that window's own stop: nothing moves while
    // the question waits (the main window's close box asks it with the window open).
    if (pfBefehlFensterAnhalten) pfBefehlFensterAnhalten();
    // No failure box over the questions: a card lost meanwhile only switches OFF-Line (the status
    // timer's quiet tick); leaving, the exit goes on, staying, the loss is told once afterwards.
    const int online = GET_ONLINE();
    vStatusabfrageStill(1);
    gBeendenBestaetigt = 0;
    int bestaetigt = MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "",
                             VorTrennung(kBeenden).c_str(), -1) == 2
                         ? 1
                         : 0;
    if (bestaetigt && GET_DATEN_GEAENDERT()) {
        const int a = MELDUNG(MELDUNG_JA_NEIN_ABBRECHEN | MELDUNG_JA_VORGABE, MELDUNG_WARNUNG, 1, "",
                              pTextAllg(kAllgDatenSpeichern, GET_SPRACHE()), -1);
        if (a == 0 || (a == 2 && !Sichern())) bestaetigt = 0;
    }
    vStatusabfrageStill(0);
    if (gBeendenBestaetigt) return;  // the window system ended the program meanwhile
    if (!bestaetigt) {
        if (online && !GET_ONLINE())
            MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", pTextAllg(kAllgOfflineAktiv, GET_SPRACHE()), 0);
        return;
    }
    Beenden();
}

void vBeendenAngefordert() {
    Beenden();
}

void vProgrammEndetSetzen(int an) {
    SET_PROGRAMM_ENDET(an);
    vWiederholregelSetzen(an);
}

int iEndeUrteil() {
    NochAktiv().GehaltenesEintragen();
    const std::string zeile = NochAktiv().Zeilen();
    if (zeile.empty()) return 0;
    std::fprintf(stderr, "%s\n", zeile.c_str());
    std::fflush(stderr);
    return EXIT_KARTE_OFFEN;
}
