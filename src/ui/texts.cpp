// The general texts and the failure messages of start-up and connection.
#include "ui/texts.h"

#include "state/device_ident.h"
#include "state/text_buffer.h"

// Holds message rows in three languages and turns a row number, or a failure kind and code, into
// the text to show. Every text lookup ends in pTextWahl, which settles the language and replaces a
// missing text with "". For failures, iAllgFehlertextZeile picks the row, pTextAllg fetches it and
// ALLG_FEHLERTEXT_SPRACHE copies it into the caller's buffer. Rows are addressed by position, so
// inserting or moving one changes what every number after it means, including the numbers in
// iAllgFehlertextZeile. The table is constant, and no function here keeps state between calls.
const char* const TEXT_ALLG[TEXT_ALLG_ANZAHL][4] = {
    /*  0 */ {"__Ja", "__Yes", "__Oui", nullptr},
    /*  1 */ {"__Nein", "__No", "__Non", nullptr},
    /*  2 */ {"__OK", "__OK", "__OK", nullptr},
    /*  3 */ {"__Abbrechen", "__Cancel", "__Annuler", nullptr},
    /*  4 */ {"__Hilfe", "__Help", "__Aide", nullptr},
    /*  5 */ {"__Skalierungshilfe", "__Scaling help", "Aide __calibrage", nullptr},
    /*  6 */ {"__Schliessen", "__Close", "__Fermer", nullptr},
    /*  7 */ {"__Speichern", "__Save", "__Enregistrer", nullptr},
    /*  8 */ {"__Laden", "__Open", "__Charger", nullptr},
    /*  9 */ {"__Schliessen", "__Close", "__Fermer", nullptr},
    /* 10 */ {"__Reset", "__Reset", "__Reset", nullptr},
    /* 11 */
    {"Es ist keine Kommunikation mit der\nangeschlossenen Morvelan-Elektronik möglich!",
     "The communication to the connected\nMorvelan-Electronic is not possible!",
     "Pas de communication possible avec\nla Morvelan-éléctronique connectée!", nullptr},
    /* 12 */
    {"Sollen die Daten in eine Datei gespeichert werden?", "Would you like to save the data in a file?",
     "Voulez-vous enregistrer les données dans un fichier?", nullptr},
    /* 13 */ {"Änderungen speichern?", "Save changes?", "Voulez-vous enregistrer les changements?", nullptr},
    /* 14 */ {"TERV Mitteilung", "TERV Message", "TERV Information", nullptr},
    /* 15 */
    {"Diese Parameter sind nur im Status 'Disable' veränderbar!",
     "These values can only be changed in the state 'Disable'!",
     "Cettes valeures ne peuvent être modifiées qu'en mode 'Disable'!", nullptr},
    /* 16 */
    {"Es ist keine Kommunikation mit der\nangeschlossenen Morvelan-Elektronik möglich!\nDer OFF-Line Modus "
     "ist aktiv.",
     "The communication to the connected\nMorvelan-Electronic is not possible!\nThe OFF-Line mode is acitve.",
     "Pas de communication possible avec\nla Morvelan-éléctronique connectée!\nLe mode OFF-Line est actif.",
     nullptr},
    /* 17 */
    {"Wollen Sie die Kommunikation zur angeschlossenen Karte abbrechen?",
     "Would you interrupt the communication to the connected card?",
     "Voulez-vous interromper la communication avec la carte connectée?", nullptr},
    /* 18 */
    {"Die Kommunikation wurde abgebrochen!\nDie Morvelan-Elektronik ist möglicherweise\nunvollständig "
     "programmiert!",
     "Communication was stopped!\nThe Morvelan-Electronic is probably programmed incorrectly!",
     "La communication est annulée!\nLa Morvelan-éléctronique est probablement mal programmé!", nullptr},
    /* 19 */
    {"Die Verbindung mit der angeschlossenen\nMorvelan-Elektronik wurde abgebrochen!\nDer OFF-Line Modus ist "
     "aktiv.",
     "The connection with attached Morvelan-Electronic\nwas broken off!\nThe OFF-Line mode is active.",
     "La relation au Morvelan-éléctronique attaché\na été interrompue!\nLe mode OFF-Line est active.",
     nullptr},
    /* 20 */
    {"Ihre Aufzeichnungsdaten werden gelöscht !", "Your recording data will be discarded !",
     "Vos données d'enregistrement seront effacées !", nullptr},
    /* 21 */
    {"Der Kartentyp der angeschlossenen Morvelan-Elektronik wird nicht unterstützt!",
     "The connected Morvelan-Electronic type is not supported!",
     "La Morvelan-éléctronique connectée n'est pas appuyé!", nullptr},
    /* 22 */
    {"Die Skalierungskonstanten der Morvelan-Elektronik sind ungültig.\nEs ist keine Kommunikation möglich!",
     "The Morvelan-Electronic scaling factors are invalid.\nThe communication is not possible!",
     "Les facteurs d'échelle de la Morvelan-éléctronique sont invalables.\nPas de communication possible!",
     nullptr},
    /* 23 */
    {"Einige Parameterwerte der Morvelan-Elektronik sind ungültig.\nDer OFF-Line Modus ist aktiv.",
     "Some parameter values of the Morvelan-Electronicare invalid.\nThe OFF-Line mode is acitve.",
     "Plusierus valeurs de paramètres de la Morvelan-éléctronique sont invalables.\nLe mode OFF-Line est "
     "active.",
     nullptr},
    /* 24 */
    {"Einige Parameterwerte sind ungültig.\nDiese Werte wurden auf Default-Werte gesetzt!",
     "Some parameter values are invalid.\nThese values are set to default values!",
     "Plusieurs valeurs de paramètres sont invalables.\nCettes valeurs sont mises à valeurs standard!",
     nullptr},
    /* 25 */
    {"Übertragungsfehler!\nSoll der Vorgang wiederholt werden?",
     "Communication error!\nDo you want to repeat the process?",
     "Erreur de transmission!\nRépéter le processus?", nullptr},
    /* 26 */
    {"Die angeschlossene Morvelan-Elektronik entspricht nicht der\naktuellen Funktion! Wollen Sie trotzdem "
     "weiterfahren?",
     "The connected Morvelan-Electronic does not correspond to the current\nfunction! Would you like to "
     "continue nevertheless?",
     "La Morvelan-éléctronique connectée ne correspond pas avec la fonction\nactuelle! Voulez-vous continuer "
     "qunad même?",
     nullptr},
    /* 27 */
    {"Die Anzahl Magnete der angeschlossenen Morvelan-Elektronik entspricht nicht der\naktuellen "
     "Konfiguration vom TERV. TERV wird entsprechend angepasst!",
     "The number of solenoid from the connected Morvelan-Electronic does not correspond\nto the current "
     "configuration from the TERV. TERV will be adapted!",
     "Le nombre des bobines de la Morvelan-éléctronique connectée ne correspond pas avec\nla configuration "
     "de TERV. TERV sera adapté!",
     nullptr},
    /* 28 */ {" Speicher Fehler", " Memory error", " Erreur de la mémoire", nullptr},
    /* 29 */
    {"Zum Ausführen dieses Befehls ist nicht genügend Arbeitsspeicher vorhanden!",
     "For the execution of this command, there is not enough working memory available!",
     "Pour l'exécution de ce commandement, la mémoire vive est trop petite!", nullptr},
};

// Returns the pointer stored in the row, not a copy, so the caller must neither free nor change
// the text. It lives as long as the row's strings do, which for TEXT_ALLG is the whole program
// run.
const char* pTextWahl(const TextZeile* zeile, int sprache) {
    if (zeile == nullptr) return "";
    // The index has to be mapped before the row is read: language 7 becomes 0 and so picks the
    // German text instead of reading past the four slots.
    sprache = iSprachZeile(sprache);
    const char* text = (*zeile)[sprache];
    // A slot may hold a null pointer, as the fourth one of each row here does; turning it into ""
    // lets callers use the result as a string without a test.
    return text != nullptr ? text : "";
}

const char* pTextAllg(int zeile, int sprache) {
    // The range test must come before the row's address is formed. It also absorbs the -1 that
    // iAllgFehlertextZeile gives for a pair with no text, which comes out as "".
    if (zeile < 0 || zeile >= TEXT_ALLG_ANZAHL) return "";
    return pTextWahl(&TEXT_ALLG[zeile], sprache);
}

// The numbers returned are positions in TEXT_ALLG and must follow it when rows move. Kind 0, code
// 4 gives 21, the message that the card type is not supported.
int iAllgFehlertextZeile(int art, int code) {
    if (art == 1) return 19;  // the connection broke: one text for every code
    // From here on only kind 0 remains, so the codes below are never applied to another kind.
    if (art != 0) return -1;
    // Several codes share a row: 1 and 3 both give 16, 7 and 8 both give 23. Code 6 has no case
    // and falls to the default with -1, as do 0 and everything above 8.
    switch (code) {  // failure codes of the start-up reading
        case 1:
        case 3:
            return 16;
        case 2:
            return 18;
        case 4:
            return 21;
        case 5:
            return 22;
        case 7:
        case 8:
            return 23;
        default:
            return -1;
    }
}

// Kind 0, code 7, language 1 selects row 23 and copies its English text. The longest message
// reachable here is the German row 16 with 110 bytes, its "ö" counting as two, so
// ALLG_FEHLERTEXT_GROESSE is 111 with the terminator. Whoever lengthens a failure message must
// check that constant, or the text gets cut.
int ALLG_FEHLERTEXT_SPRACHE(char* puffer, std::size_t groesse, int art, int code, int sprache) {
    int zeile = iAllgFehlertextZeile(art, code);
    // All refusals are decided before the first write, which is why the buffer keeps its old
    // content whenever 0 is returned.
    if (zeile < 0 || puffer == nullptr || groesse == 0) return 0;
    TextKopierenBegrenzt(puffer, groesse, pTextAllg(zeile, sprache));
    // The 1 says that a message exists for the pair, not that it fitted: a buffer that is too
    // small receives a shortened text and still yields 1.
    return 1;
}

int ALLG_FEHLERTEXT(char* puffer, std::size_t groesse, int art, int code) {
    // The language is asked for on each call, so a message requested after a language change
    // already appears in the new one.
    return ALLG_FEHLERTEXT_SPRACHE(puffer, groesse, art, code, GET_SPRACHE());
}
