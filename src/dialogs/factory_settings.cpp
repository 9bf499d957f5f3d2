/*
 * Runs card-wide operations as straight sequences of questions, card commands and result messages.
 * Loading factory settings can first save the data set to a file, then compares card types and
 * requires an ON-Line link before it sends anything that changes the card. Storing settings goes
 * through one shared helper that differs only in command and texts. Clearing the card sends the
 * default of parameter 701 as an order and then switches OFF-Line. The link functions report
 * success as 0, and a declined question or password ends an operation before its card command.
 */
#include "dialogs/factory_settings.h"

#include <cstring>
#include <string>

#include "app/defaults.h"
#include "app/ident.h"
#include "app/initialisation.h"
#include "app/param_files.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/password_dialog.h"
#include "ui/texts.h"

namespace {

// Texts of the load, by language.
const TextZeile kFrage1 = {
    "Die aktuellen Daten auf der Morvelan-Elektronik werden\ndurch die Werkseinstellungen "
    "überschrieben!\nWollen sie weiterfahren?",
    "The actual data on the Morvelan-Electronic will be\noverwritten with the default setting "
    "values!\nWould you like to continue?",
    "Les données actuelles sur la Morvelan-éléctronique seront\nsurécrites avec les données de la "
    "réglage d'usine!Voulez-vous continuer?"};
const TextZeile kFrage2 = {"Sollen die aktuellen Parameter vorgängig in eine Datei gespeichert werden?",
                           "Do you want to save the data previous in a file?",
                           "Voulez-vous sauvegarder les données précédemment dans une fichier?"};
const TextZeile kAndererTyp = {
    "Der Typ der angeschlossenen Morvelan-Elektronik stimmt nicht mit\nder Konfiguration vom TERV "
    "überein.\nDas Laden der Werkseinstellungen ist nicht möglich!",
    "The type of the connected Morvelan-Electronic does not correspond\nwith the configuration of "
    "the TERV.\nTo load the default setting is not possible!",
    "La type de la Morvelan-éléctronique connectée ne\ncorresponde pas avec le logciel TERV!\nCharger "
    "la réglage d'usine n'est pas possible!"};
const TextZeile kGeladen = {"Werkseinstellungen wurden erfolgreich geladen!",
                            "Default settings were successfully loaded!",
                            "Réglage d'usine a été chargé avec succès!"};
// Covers a failure once the load command has been tried, including a reinitialisation that ends
// OFF-Line; kNichtGesendet covers the exit before that command.
const TextZeile kNichtGeladen = {
    "Werkseinstellungen laden war nicht erfolgreich.\nDie Morvelan-Elektronik ist möglicherweise "
    "unvollständig programmiert!\nDie Verbindung mit der angeschlossenen Morvelan-Elektronik wurde "
    "abgebrochen!",
    "Load default setting was not successful.\nThe Morvelan-Electronic is probably programmed "
    "incorrectly!\nThe connection with attached Morvelan-Electronic was broken off!",
    "Erreur charger réglage d'usine.\nLa Morvelan-éléctronique est probablement mal programmé!\nLa "
    "relation au Morvelan-éléctronique attaché a été interrompue"};
// Nothing reached the card (the program was OFF-Line before the load command): the card is as it
// was, so the message says only that the load did not take place.
const TextZeile kNichtGesendet = {
    "Werkseinstellungen laden war nicht erfolgreich.\nDie Verbindung mit der angeschlossenen "
    "Morvelan-Elektronik wurde abgebrochen!",
    "Load default setting was not successful.\nThe connection with attached Morvelan-Electronic was "
    "broken off!",
    "Erreur charger réglage d'usine.\nLa relation au Morvelan-éléctronique attaché a été interrompue"};

// Texts of the service items (German only).
constexpr const char* kLoeschenFrage =
    "Alle Parameter auf der Morvelan-Elektronik werden gelöscht!\nEs ist keine sichere Funktion mehr "
    "gewährleistet!\nWollen sie weiterfahren?";
constexpr const char* kGeloescht =
    "Vorgang erfolgreich abgeschlossen\nDas EEPROM auf der Morvelan-Elektronik ist nun gelöscht!";
constexpr const char* kAbgebrochen =
    "Vorgang wurde abgebrochen\nDie Morvelan-Elektronik befindet sich in einem undefinierten Zustand!";
constexpr const char* kOfflineHinweis =
    "TERV wechselt nun automatisch in den OFF-Line Modus.\nKonfigurieren Sie bitte anschliessend die "
    "Morvelan-Elektronik neu, setzten sie\ndie Stromlimite und schreiben Sie einen neuen "
    "Parametersatz herunter!";

constexpr int kDateiName = 643;  // the data set's file name
// Passed to the save call with the name; it is not the size of the buffer, which is
// PARAM_TEXT_MAX_BYTES.
constexpr int kDateiNameLaenge = 25;
constexpr int kLoeschBefehl = 701;

// Only the answer 2 counts as consent, so any other result of the message box declines.
bool Ja(int antwort) {
    return antwort == 2;
}

// Holds the timer callbacks for its lifetime.
class TimerHalt {
  public:
    TimerHalt() { SuspendTimerCallbacks(); }
    ~TimerHalt() { ResumeTimerCallbacks(); }
    // Not copyable: a copy's destructor would resume the callbacks a second time for a single
    // suspend.
    TimerHalt(const TimerHalt&) = delete;
    TimerHalt& operator=(const TimerHalt&) = delete;
};

// Stores the settings as factory settings with `befehl`, after the service password.
void WerkseinstellungenSpeichern(int befehl, const char* gut, const char* schlecht) {
    // A result of 0 from the password dialog ends the operation silently, with no command sent.
    if (iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, GET_SPRACHE()) == 0) return;
    if (KARTE_BEFEHL(befehl) == 0)
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 1, "", gut, 0);
    else
        MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", schlecht, 0);
}

// Writes the clear order (the default of 701) to the card. Returns the transfer result, 1 without
// storage of 701.
int LoeschBefehlSenden() {
    int typ = 0;
    // Also fills `typ`, which the group write below needs as the type of its single value.
    void* adresse = piGetParamAdresse(&typ, kLoeschBefehl, 0);
    if (!adresse) return 1;
    // Puts the default into the data set's own storage of 701, replacing what was held there. This
    // has to come before the write, which is given only type and number, not the value.
    iGetParamDefault(adresse, kLoeschBefehl, 0);
    int gruppe = 0;
    // Yields two results: the position as return value and the group through `gruppe`; both
    // address the one-parameter write.
    const int position = iGetParamSchreibBefehl(&gruppe, kLoeschBefehl, 0);
    int typen[1] = {typ};
    int nummern[1] = {kLoeschBefehl};
    return GRUPPEN_SCHREIBEN(gruppe, 1, position, typen, nummern, 1);
}

}  // namespace

void vLadeWerkseinstellungen() {
    const int sprache = GET_SPRACHE();
    if (!Ja(MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 0, "", pTextWahl(&kFrage1, sprache), 0))) return;
    // Declining here only skips the file and the load goes on, whereas declining the first
    // question ends it.
    if (Ja(MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 0, "", pTextWahl(&kFrage2, sprache),
                   0))) {
        char name[PARAM_TEXT_MAX_BYTES] = {};
        iGetParamText(kDateiName, 0, name, sizeof name);
        const int gespeichert =
            iParameterSpeichern(0, name, kDateiNameLaenge, PROGRAMM_TITEL, SOFTWARE_VERSION);
        // A save that returns 0 stops the load while the card and the data set are still as they
        // were.
        if (gespeichert == 0) return;
    }

    // The card type of the card must be the configured one: a card of another type would take
    // factory settings the program does not expect.
    const std::string kennung = GET_GERAETEKENNUNG(0);
    // `kennung` was copied before this read, so the mismatch branch can put it back. A failed read
    // skips the comparison and leaves the decision to the ON-Line test below.
    if (GRUPPEN_LESEN(0xB2, 1, 0, nullptr, nullptr, 0) == 0) {
        char typText[PARAM_TEXT_MAX_BYTES] = {};
        iGetParamText(541, 0, typText, sizeof typText);
        // The size test guards the access to index 10. The digit there is turned into a number:
        // '3' gives 3, so a GET_KARTENTYP() of 3 lets the load continue and 4 stops it.
        if (KENNUNG_AUSWERTEN(typText, 0, 1) == KENNUNG_OK && kennung.size() > 10 &&
            kennung[10] - '0' != GET_KARTENTYP()) {
            MELDUNG(MELDUNG_OK, MELDUNG_OHNE_SYMBOL, 1, "", pTextWahl(&kAndererTyp, sprache), 0);
            // Restores the identification held on entry, as the texts read from the card have been
            // evaluated by now.
            SET_GERAETEKENNUNG(kennung.c_str());
            KENNUNG_AUSWERTEN("-2", 1, 0);
            return;
        }
    }

    // OFF-Line now (the read failed and the link went OFF-Line, or the program was OFF-Line from
    // the start): the load command would not be sent, the card is untouched, so the data set stays.
    if (!GET_ONLINE()) {
        MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 0, "", pTextWahl(&kNichtGesendet, sprache), 0);
        return;
    }
    // The order matters: the && sends the second command only after the first returned 0, so a
    // failed load is never followed by the take-over.
    bool gut = KARTE_BEFEHL(BEF_WERKSEINST_LADEN) == 0 && KARTE_BEFEHL(BEF_UEBERNEHMEN) == 0;
    if (gut) INITIALISIERUNG(0, 0);
    // `gut` covers just the two commands. The link is asked again because the reinitialisation may
    // have ended OFF-Line, which counts as failure.
    if (gut && GET_ONLINE()) {
        MELDUNG(MELDUNG_OK, MELDUNG_INFO, 0, "", pTextWahl(&kGeladen, sprache), 0);
        return;
    }
    // Reached when either command failed or the link was lost during reinitialisation: the data
    // set no longer matches the card for certain, so a new one replaces it before the message
    // appears.
    NEUER_DATENSATZ(0, 0);
    MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 0, "", pTextWahl(&kNichtGeladen, sprache), 0);
}

void vSpeichereWerkseinstellungen() {
    WerkseinstellungenSpeichern(BEF_WERKSEINST_SPEICHERN, "Werkseinstellungen speichern i.O.",
                                "Werkseinstellungen speichern nicht i.O.");
}

void vSpeichereBusWerkseinstellungen() {
    WerkseinstellungenSpeichern(BEF_BUS_WERKSEINST_SPEICHERN, "Bus-Werkseinstellungen speichern i.O.",
                                "Bus-Werkseinstellungen speichern nicht i.O.");
}

void vLoescheEEPROM() {
    // Declared first so that the hold spans the password, the question, the transfer and the
    // switch OFF-Line; the destructor ends it on the early returns too.
    TimerHalt halt;
    if (iPasswortDialog(sServicePasswort, KEIN_PASSWORT, 0, GET_SPRACHE()) == 0) return;
    if (!Ja(MELDUNG(MELDUNG_JA_NEIN, MELDUNG_WARNUNG, 0, "", kLoeschenFrage, 0))) return;
    const int ergebnis = LoeschBefehlSenden();
    // Any nonzero result selects the abort text, including the 1 returned when 701 has no storage.
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", ergebnis == 0 ? kGeloescht : kAbgebrochen, 0);
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", kOfflineHinweis, 0);
    // Runs whatever the transfer returned, but only after both messages are closed. The two early
    // returns above leave the link as it was.
    OFFLINE_SCHALTEN();
}
