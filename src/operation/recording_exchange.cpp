#include "operation/recording_exchange.h"

#include <algorithm>
#include <string>

#include "link/comm_errors.h"
#include "link/commands.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transfers.h"
#include "link/transport.h"
#include "link/wait_cursor.h"
#include "operation/recording_data.h"
#include "platform/gui/gui.h"
#include "platform/util/clock.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui/utilities.h"

namespace {

constexpr int kGruppe = 0x80;
constexpr int kErstePosition = 0x20;
constexpr int kZeileMaxZeichen = 14;
constexpr double kStromZeitlimit = 1.0;  // the port time-out that E0h (SER_BEFEHL_E0) opens the stream with
// The longest wait for the first byte of a streamed sample: short, so that the window's loop comes
// round often (the user's input waits meanwhile).
constexpr double kMesspunktFrist = 0.02;
constexpr const char* kFehlerTitel[3] = {"Fehler", "Error", "Erreur"};

// The recording's own communication texts (German, English, French).
using Dreisprachig = const char* const[3];
constexpr Dreisprachig kUnspezifiziert = {"Nicht spezifierter Kommunikationsfehler",
                                          "Unspecified communication error",
                                          "Erreur de communication non-spécifiée"};
constexpr Dreisprachig kNichtOeffnen = {"Schnittstelle kann nicht geöffnet werden",
                                        "Serial port cannot be opened",
                                        "Le port sériel ne se laisse pas ouvrir"};
constexpr Dreisprachig kUngueltig = {"Ungültige Schnittstelle!", "Invalid Port Number!",
                                     "Port série invalable!"};
constexpr Dreisprachig kNichtSchliessen = {"Schnittstelle kann nicht geschlossen werden",
                                           "Serial port cannot be closed",
                                           "Le port série ne peut pas être fermé"};
constexpr Dreisprachig kKommunikation = {"Kommunikationsfehler", "Communication Error",
                                         "Erreur de communication"};
constexpr Dreisprachig kVerbindungPruefen = {
    "Bitte RS232 Verbindung überprüfen!\nIst die richtige Schnittstelle gewählt?",
    "Please check the RS232 connection!\nIs the port correct?",
    "Veuillez contrôler la liaison sérielle RS232!\nAvez-vous choisi le port correct?"};
constexpr Dreisprachig kAchsreglerPruefen = {"Bitte Achsregler überprüfen\noder rücksetzen!",
                                             "Please check or reset\nthe axis controller!",
                                             "Veuillez contrôler ou remettre en service\nla carte digitale!"};

// The text of kind and code in language s: the kind's text, for a negative code of the kinds 1 to
// 3 followed by a line with the error text of the code.
std::string FehlerText(int kind, int code, int s) {
    const char* text = kUnspezifiziert[s];
    bool mitCode = false;
    switch (kind) {
        case 1:
            text = code == 1 ? kUngueltig[s] : kNichtOeffnen[s];
            mitCode = code < 0;
            break;
        case 2:
            text = kNichtSchliessen[s];
            mitCode = code < 0;
            break;
        case 3:
            text = kKommunikation[s];
            mitCode = code < 0;
            break;
        case 4:
            text = code == 0 ? kVerbindungPruefen[s] : kAchsreglerPruefen[s];
            break;
        default:
            break;
    }
    std::string t = text;
    if (mitCode) {
        char zeile[RS232_TEXT_GROESSE];
        GetRS232Fehlertext(zeile, code);
        t += '\n';
        t += zeile;
    }
    return t;
}

// The steps of opening and closing go through the link's one handling of a card that does not
// answer (bSchrittMitStummFolge): the silent link reset and the step once more, then the repeat
// question and, after No, OFF-Line and the one notice.
int Oeffnen() {
    return SER_BEFEHL(BEF_OEFFNEN);
}
// E0h once the card was reset: the reset ended the bracket of A2h, outside which the card refuses
// the stream, so A2h opens it again first.
int OeffnenUndStrom() {
    const int r = Oeffnen();
    return r != 0 ? r : SER_BEFEHL_E0();
}
// The closing after a reset: the restarted card has left the cyclic mode, so the reset has done it
// (a closing byte sent to it again would go unanswered).
int DurchReset() {
    return 0;
}

// The closing byte F2h, three tries with 0.5 s before each, then A3h. Returns 0 or the failure.
// A card that has taken the first F2h has left the cyclic mode and does not echo another one, so
// the echo of the first is waited for up to the port time-out the stream was opened with: one
// that comes late is taken instead of being flushed by the next try. A try to which nothing at all
// came back (or a port that fails) ends the tries: the card does not answer, and further tries
// would only keep the user waiting before the link's own handling of a lost card. The failure is
// the link's failed step: at the program's end a card that heard nothing is asked nothing more, so
// the closing is the one step that a silent card holds the end up by, and after a step of the end
// that found the card silent (a sample's line that did not come) it fails at once, sending nothing.
int Schliessen() {
    if (bKarteStummAmEnde()) return SER_STATUS() != 0 ? SER_STATUS() : 1;
    bool echo = false;
    bool stumm = false;
    for (int versuch = 0; versuch < 3 && !echo && !stumm; ++versuch) {
        Delay(0.5);
        if (GET_USB()) USB_PUFFER_LEEREN(1, 1);
        if (SER_SCHREIBE_BYTE(RAHMEN_ENDE) <= 0) {
            stumm = SER_STATUS() != 0;
            continue;
        }
        const int b = versuch == 0 ? SER_LESE_BYTE_BIS(kStromZeitlimit) : SER_LESE_BYTE();
        echo = b == RAHMEN_ENDE;
        stumm = b == -1 || (b == 0 && SER_STATUS() != 0);
    }
    if (!echo) return SER_SCHRITT_FEHLGESCHLAGEN();
    return SER_BEFEHL(BEF_SCHLIESSEN);
}

int StromOeffnen() {
    if (!GET_ONLINE()) return -1;
    WarteCursor cursor;
    if (!GET_DEMO()) {
        const int r = SER_SCHNITTSTELLE(1);
        if (r != 0) {
            // The link that served the recording cannot be opened again: the card is lost. The
            // link's own message for a port that cannot be opened, alone (built before OFF-Line
            // switches the interface flag by the family), then OFF-Line, which also lets the link
            // go, so that the status timer and a device removal are not locked out.
            KOMMUNIKATION_FEHLERTEXT(1, r);
            vAufzeichnungOffline();
            return 1;
        }
        if (!bSchrittMitStummFolge(Oeffnen) || !bSchrittMitStummFolge(SER_BEFEHL_E0, OeffnenUndStrom))
            return 1;
    }
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 1);
    return 0;
}

int StromSchliessen() {
    if (!GET_ONLINE()) return -1;
    WarteCursor cursor;
    if (GET_DEMO()) {
        Delay(0.25);
        return 0;
    }
    ANTWORTPUFFER_ANLEGEN(Antwortpuffer, 0);
    const bool ok = bSchrittMitStummFolge(Schliessen, DurchReset);
    return ok ? 0 : 1;
}

// The mask of the enabled channels below parameter 540 (bit i for channel i).
int KanalMaske() {
    const int kanaele = std::min(GET_ANZAHL_AUFZEICHNUNGSKANAELE(), AUFZ_KANAELE);
    int maske = 0;
    for (int i = 0; i < kanaele; ++i)
        if (KanalAktiv[i]) maske |= 1 << i;
    return maske;
}

// Writes command and argument (commands 4 and 5) with group 80h; 302 gets its value back.
int BefehlSchreiben(int befehl, int argument) {
    iSetParamWert(301, 0, nullptr, befehl, 0.0);
    if (befehl < AUFZ_BEF_KANAELE) return GRUPPEN_SCHREIBEN(kGruppe, 1, kErstePosition, nullptr, nullptr, 0);
    const int vorher = iGetParamInt(302, 0);
    iSetParamWert(302, 0, nullptr, argument, 0.0);
    const int r = GRUPPEN_SCHREIBEN(kGruppe, 2, kErstePosition, nullptr, nullptr, 0);
    iSetParamWert(302, 0, nullptr, vorher, 0.0);
    return r;
}

}  // namespace

int iAufzeichnungBefehl(int* phase, int* strom, int wert, int anfrage) {
    if (!phase || !strom) return 0;
    const bool laufend = *phase == 1 || *phase == 2;
    const bool erlaubt = *phase != -2 || GET_DEMO();
    int befehl = 0;
    int argument = 0;
    switch (anfrage) {
        case AUFZ_ANFRAGE_STOP:
            if (laufend) befehl = AUFZ_BEF_STOP;
            *phase = 0;
            break;
        case AUFZ_ANFRAGE_START:
            if (*phase == 0) befehl = AUFZ_BEF_START;
            if (*phase == 3) befehl = AUFZ_BEF_FORTSETZEN;
            if (befehl) *phase = 1;
            break;
        case AUFZ_ANFRAGE_PAUSE:
            if (laufend) {
                befehl = AUFZ_BEF_STOP;
                *phase = 3;
            }
            break;
        case AUFZ_ANFRAGE_KANAELE:
            if (erlaubt) {
                befehl = AUFZ_BEF_KANAELE;
                argument = KanalMaske();
            }
            break;
        case AUFZ_ANFRAGE_WERT:
            if (erlaubt) {
                befehl = AUFZ_BEF_WERT;
                argument = wert;
            }
            break;
        default:
            break;
    }
    int ergebnis = 0;
    if (*strom) {
        ergebnis = iAufzeichnungStartStop(AUFZ_STROM_SCHLIESSEN);
        *strom = 0;
    }
    if (befehl)
        ergebnis = BefehlSchreiben(befehl, argument);
    else
        iSetParamWert(301, 0, nullptr, -1, 0.0);
    if (GET_DEMO()) ergebnis = 0;
    if (ergebnis != 0) *phase = -2;
    return ergebnis;
}

int iAufzeichnungStartStop(int modus, int, int, int) {
    if (modus == AUFZ_STROM_OEFFNEN || modus == AUFZ_STROM_OEFFNEN_2) return StromOeffnen();
    if (modus == AUFZ_STROM_SCHLIESSEN) return StromSchliessen();
    return 0;
}

int iLeseAntwortZeile(int zeile, int warten) {
    if (zeile < 0 || zeile >= ANTWORT_SLOTS || !Antwortpuffer[zeile]) return -1;
    return SER_WARTE_ANTWORT(zeile, warten, Antwortpuffer, kZeileMaxZeichen);
}

int iSendeMitEcho(int byte, int modus) {
    if (modus == -1 && GET_ONLINE()) SER_TEXT_TRANSFER(byte, -1, Antwortpuffer);
    return 0;
}

std::int32_t iDecodeMesswert(const char* zeile, bool* ueberlauf) {
    return iAsciiZuInt(zeile, ueberlauf);
}

int iLeseMesspunkt(int kanaele, const double* faktor, const double* offset, int anfrage) {
    kanaele = std::clamp(kanaele, 0, AUFZ_KANAELE);
    const int kapazitaet = iAufzKapazitaet();
    int fehler = 0;
    bool stumm = false;  // a line of the last try did not come at all
    for (bool wiederholung = false;; wiederholung = true) {
        int start = 1;
        int warten = 0;
        if (wiederholung) {
            Delay(1.0);
            SER_SCHNITTSTELLE(3);
        }
        if (wiederholung || anfrage) {
            iSendeMitEcho(AUFZ_ABFRAGE, -1);
            start = 0;
            warten = 1;
        }
        // In the stream a sample's texts come together: they are waited for as one and then read
        // in one go, not with a wake-up for each text.
        if (start == 1) SER_WARTE_TEXTE(kanaele, kMesspunktFrist);
        bool fehlschlag = false;
        bool nichtBereit = false;
        for (int i = start; i <= kanaele && !nichtBereit && !fehlschlag; ++i) {
            const int r = iLeseAntwortZeile(i, warten);
            warten = 1;
            if (r < 0) {
                fehlschlag = true;
                stumm = bLetzterFehlschlagStumm();
                break;
            }
            if (r == 0) return 0;
            char* zeile = Antwortpuffer[i];
            if (zeile[0] == '$') {
                zeile[0] = '+';
                nichtBereit = true;
            } else if (zeile[0] == '!') {
                iSigAufzStatus = 3;
                return 2;
            }
            bool ueberlauf = false;
            const std::int32_t wert = iDecodeMesswert(zeile, &ueberlauf);
            if ((zeile[0] != '+' && zeile[0] != '-') || ueberlauf) {
                fehlschlag = true;
            } else if (i == 0) {
                if (wert < 0 || wert >= kapazitaet)
                    fehlschlag = true;
                else
                    iSigAufzAnzahl = wert;
            } else if (!nichtBereit) {
                // A card that sends more samples than the capacity must not write past it.
                if (!SigAufzPuffer || !faktor || !offset || iSigAufzAnzahl < 0 ||
                    iSigAufzAnzahl >= kapazitaet)
                    fehlschlag = true;
                else
                    SigAufzPuffer[iSigAufzAnzahl * AUFZ_KANAELE + i - 1] =
                        wert * faktor[i - 1] + offset[i - 1];
            }
        }
        if (fehlschlag) {
            // The end asks a card that did not send a line nothing more, also when the line was
            // missed just before the end: the sample is not asked for again, nor is the stream
            // closed (a line that came wrong is asked for again, as always).
            if (stumm && Wiederholung().stummBeendet) {
                SER_SCHRITT_STUMM();
                return 3;
            }
            if (++fehler >= 2) return 3;
            stumm = false;
            continue;
        }
        if (nichtBereit && anfrage) return 1;
        int ergebnis = 1;
        if (!nichtBereit) {
            if (iSigAufzAnzahl == 0) vDatumZeitLesen(AufzeichnungsDatum, AufzeichnungsStartzeit);
            ++iSigAufzAnzahl;
            ergebnis = 4;
        }
        iSendeMitEcho(AUFZ_WEITER, -1);
        return ergebnis;
    }
}

void KOMMUNIKATION_FEHLERTEXT_1(int kind, int code) {
    // As the link's own box: none over a line that is gone, which goes OFF-Line and says that alone.
    if (bLeitungWeg()) {
        OFFLINE_SCHALTEN();
        return;
    }
    const int s = Sprache();
    MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, kFehlerTitel[s], FehlerText(kind, code, s).c_str(), -1);
}

void GetRS232Fehlertext(char* text, int code) {
    // The link's table of error texts, which is the one rule for them.
    iSprachIndex = GET_SPRACHE();
    RS232_FEHLERTEXT(text, code);
}

void SCHNITTSTELLEN_FEHLERMELDUNG_1(int welche, int) {
    if (welche == 1) KOMMUNIKATION_FEHLERTEXT_1(1, 0);
}

void vAufzeichnungFehlermeldung(int ergebnis) {
    int code = 0;
    const int kind = KommunikationFehlerArt(ergebnis, &code);
    if (kind >= 0) KOMMUNIKATION_FEHLERTEXT_1(kind, code);
}

void vAufzeichnungOffline() {
    OFFLINE_SCHALTEN();
}
