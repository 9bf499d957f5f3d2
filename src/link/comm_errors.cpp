// Communication error texts and their boxes.
#include "link/comm_errors.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "link/card_left_on.h"
#include "link/protocol.h"
#include "link/search.h"
#include "link/transport.h"
#include "platform/serial/rs232.h"
#include "platform/serial/usb_bridge.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "state/shown_state.h"
#include "state/text_buffer.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"

int iFehlerZaehler = 0;
int iSprachIndex = 0;

namespace {
constexpr int kWiederholenFrage = 25;           // TEXT_ALLG row of the repeat question
constexpr int kKeineKommunikationOffline = 16;  // and of no communication possible, OFF-Line
}  // namespace

int iSprachIndexZeile() {
    return iSprachZeile(iSprachIndex);
}

namespace {

struct FehlerText {
    int nummer;
    const char* text;
};

// The RS-232 library's error texts, sorted by number (descending, as the numbers are negative).
constexpr FehlerText kRs232Texte[] = {
    {-1, "Unknown system error"},
    {-2, "Invalid port number"},
    {-3, "Port is not open"},
    {-4, "Unknown IO error"},
    {-5, "Unexpected internal error"},
    {-6, "No serial port found"},
    {-7, "Cannot open port"},
    {-11, "Memory allocation error"},
    {-12, "Unable to allocated system resources"},
    {-13, "Invalid parameter"},
    {-14, "Invalid baud rate"},
    {-24, "Invalid parity mode"},
    {-34, "Illegal number of data bits"},
    {-44, "Illegal number of stop bits"},
    {-90, "Bad file handle"},
    {-91, "Error in performing file I/O"},
    {-94, "Invalid count - must be 0 or greater"},
    {-97, "Invalid interrupt level"},
    {-98, "Default port address not defined for ports 9 through 32"},
    {-99, "I/O operation timed out"},
    {-104, "Break time must be between 0 and 255"},
    {-114, "Invalid input queue size"},
    {-124, "Invalid output queue size"},
    {-151, "General I/O Error"},
    {-152, "Buffer parameter is NULL"},
    {-257, "No acknowledgment received after packet sent"},
    {-258, "Packet not sent within retry limit"},
    {-259, "Packet not received within retry limit"},
    {-260, "Unexpected end of transmission received"},
    {-261, "Unable to read packet number"},
    {-262, "Packet number inconsistency"},
    {-263, "Packet data could not be read"},
    {-264, "Checksum could not be read"},
    {-265, "Received checksum does not match computed checksum"},
    {-269, "Invalid packet size"},
    {-300, "Error opening file"},
    {-301, "Error reading file"},
    {-302, "Initial negative acknowledgment not received"},
    {-303, "Acknowledgment not received following end of transmission"},
    {-304, "Error while writing to file"},
    {-305, "Did not receive start of data nor end of transmission when one was expected"},
    {-402, "Transfer was cancelled because CAN byte was received"},
    {-503, "Invalid start delay"},
    {-504, "Invalid maximum number of tries"},
    {-505, "Invalid wait period"},
    {-506, "Invalid packet size"},
    {-507, "Unable to read CRC"},
    {-508, "CRC error"},
};
constexpr const char* kRs232Allgemein = "Unspecified Communication Error";

struct UsbText {
    int status;
    const char* text[3];
};
constexpr UsbText kUsbTexte[] = {
    {2, {"Lesen Fehler", "Read error", "Erreur lire"}},
    {3, {"Schreiben Fehler", "Write error", "Erreur envoyer"}},
    {13, {"Zeitüberschreitung Lesen", "Read timed out", "Heure de départ lire"}},
    {14, {"Zeitüberschreitung Senden", "Write timed out", "Heure de départ envoyer"}},
};
constexpr const char* kUsbAllgemein[3] = {"Allgemeiner USB Fehler", "General USB Error",
                                          "Erreur général USB"};

using Dreisprachig = const char* const[3];
constexpr Dreisprachig kUnspezifiziert = {"Nicht spezifierter Kommunikationsfehler",
                                          "Unspecified communication error",
                                          "Erreur de communication non-spécifiée"};
constexpr Dreisprachig kPortNichtOffen = {"Schnittstelle kann nicht geöffnet werden",
                                          "Serial port cannot be opened",
                                          "Le port sériel ne se laisse pas initialiser"};
constexpr Dreisprachig kPortUngueltig = {"Ungültige Schnittstelle!", "Invalid Port Number!",
                                         "Port sériel invalable!"};
constexpr Dreisprachig kKommunikation = {"Kommunikationsfehler", "Communication Error",
                                         "Erreur de communication"};
constexpr Dreisprachig kRs232Pruefen = {"Bitte RS232 Verbindung überprüfen!",
                                        "Please check the RS232 connection!",
                                        "Veuillez contrôler la liaison sérielle RS232!"};
constexpr Dreisprachig kKartePruefen = {"Bitte Steuerkarte überprüfen\noder rücksetzen!",
                                        "Please check or reset\nthe controller card!",
                                        "Veuillez contrôler ou remettre en service\nla carte digitale!"};

// The text, with the RS-232 text of `number` as its second line when `zweiteZeile` is set.
void Zusammensetzen(char* text, int size, const char* erste, bool zweiteZeile, int number) {
    if (!zweiteZeile) {
        TextKopierenBegrenzt(text, static_cast<std::size_t>(size), erste);
        return;
    }
    char rs232[RS232_TEXT_GROESSE];
    RS232_FEHLERTEXT(rs232, number);
    std::snprintf(text, static_cast<std::size_t>(size), "%s\n%s", erste, rs232);
}

// Kind 1 after an open that failed with `number`: the first line, the RS-232 text, and the port with
// what the system said of it (which device is gone) when the failed open noted that.
void PortNichtOffenText(char* text, int size, int s, int number) {
    Zusammensetzen(text, size, kPortNichtOffen[s], number < 0, number);
    const std::string grund = GET_USB() ? UsbBridgeOpenFailureText() : Rs232OpenFailureText();
    if (number >= 0 || grund.empty()) return;
    const std::string ganz = std::string(text) + "\n" + grund;
    TextKopierenBegrenzt(text, static_cast<std::size_t>(size), ganz.c_str());
}

}  // namespace

bool SchnittstelleBelegt() {
    return GET_USB() ? UsbBridgePortInUse() : Rs232PortInUse();
}

std::string SchnittstelleOeffnenText(int zeile) {
    const int s = zeile >= 0 && zeile <= 2 ? zeile : 0;
    const std::string grund = GET_USB() ? UsbBridgeOpenFailureText() : Rs232OpenFailureText();
    return grund.empty() ? std::string(kPortNichtOffen[s]) : std::string(kPortNichtOffen[s]) + "\n" + grund;
}

void RS232_FEHLERTEXT(char* text, int number) {
    if (!text) return;
    const char* t = nullptr;
    if (GET_USB()) {
        t = kUsbAllgemein[iSprachIndexZeile()];
        for (const auto& u : kUsbTexte)
            if (u.status == number) t = u.text[iSprachIndexZeile()];
    } else {
        t = kRs232Allgemein;
        auto it = std::lower_bound(std::begin(kRs232Texte), std::end(kRs232Texte), number,
                                   [](const FehlerText& f, int n) { return f.nummer > n; });
        if (it != std::end(kRs232Texte) && it->nummer == number) t = it->text;
    }
    TextKopierenBegrenzt(text, RS232_TEXT_GROESSE, t);
}

std::string sFehlerTitelText(int number) {
    char text[RS232_TEXT_GROESSE];
    RS232_FEHLERTEXT(text, number);
    // The RS-232 library speaks English only: another language says what kind of error it is.
    const int s = iSprachIndexZeile();
    if (!GET_USB() && s != 1) return kKommunikation[s];
    return text;
}

int KommunikationFehlerTextBauen(char* text, int size, int kind, int number) {
    if (!text || size <= 0) return MELDUNG_OK;
    // The one cause the user can mend at once, on either interface: name the port and its holder.
    const bool belegt = kind == 1 && SchnittstelleBelegt();
    if (GET_USB() && !belegt) {
        kind = 3;
        number = 0;
    }
    const int s = iSprachIndexZeile();
    switch (kind) {
        case 1:
            if (number == 1 && !GET_USB())
                Zusammensetzen(text, size, kPortUngueltig[s], false, 0);
            else if (belegt)
                TextKopierenBegrenzt(text, static_cast<std::size_t>(size),
                                     SchnittstelleOeffnenText(s).c_str());
            else
                PortNichtOffenText(text, size, s, number);
            return MELDUNG_OK;
        case 3:
            Zusammensetzen(text, size, kKommunikation[s], number < 0, number);
            return MELDUNG_OK_HILFE;
        case 4:
            Zusammensetzen(text, size, number == 0 ? kRs232Pruefen[s] : kKartePruefen[s], false, 0);
            return MELDUNG_OK_HILFE;
        default:
            Zusammensetzen(text, size, kUnspezifiziert[s], false, 0);
            return MELDUNG_OK;
    }
}

void KOMMUNIKATION_FEHLERTEXT(char kind, int number) {
    // The port or bridge itself is gone: no box about the failed exchange, the program goes
    // OFF-Line and says that alone.
    if (bLeitungWeg()) {
        OFFLINE_SCHALTEN();
        return;
    }
    iSprachIndex = GET_SPRACHE();
    char text[256];
    const int modus = KommunikationFehlerTextBauen(text, sizeof text, kind, number);
    const int hilfe = modus == MELDUNG_OK_HILFE
                          ? (GET_VL6_FAMILIE() ? HILFE_KOMMUNIKATION_VL6 : HILFE_KOMMUNIKATION_QMR)
                          : -1;
    MELDUNG(modus, MELDUNG_FEHLER, 1, "", text, hilfe);
}

void SCHNITTSTELLEN_FEHLERMELDUNG(char flag) {
    if (flag == 1) KOMMUNIKATION_FEHLERTEXT(1, 0);
}

int KommunikationFehlerArt(int result, int* number) {
    int kind = -1;
    int n = 0;
    if (result == 1) {
        kind = 4;
        n = 1;
    } else if (result == -99) {
        kind = 4;
    } else if (result < 0) {
        kind = 3;
        n = result;
    }
    if (number) *number = n;
    return kind;
}

void KOMMUNIKATION_FEHLERMELDUNG(int result) {
    int number = 0;
    const int kind = KommunikationFehlerArt(result, &number);
    if (kind >= 0) KOMMUNIKATION_FEHLERTEXT(static_cast<char>(kind), number);
}

void vKeineKommunikationMelden(int sprache) {
    // OFF-Line first, so that the status line says so while the notice is read; the switch's own
    // notice (a line that is gone, what the card may still hold) is the one notice then.
    if (GET_ONLINE()) OFFLINE_SCHALTEN();
    if (bOfflineGemeldet() || bLeitungWeg()) return;
    vOfflineGemeldet();
    const std::string text = sBewegungZuerst(sprache, pTextAllg(kKeineKommunikationOffline, sprache));
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text.c_str(), 0);
}

int iWiederholenFrage(int sprache, int hilfe, const std::string& vorher) {
    // A line that is gone does not come back by repeating, and an end under way asks nothing:
    // No, without asking.
    if (bLeitungWeg() || !Wiederholung().nachfragen) return 1;
    // Under the question the status line shows the card's state as unknown, not its last answer.
    if (GET_ONLINE()) {
        vKartenzustandUnbekannt();
        vMenueAktualisieren(5);
    }
    const std::string frage = pTextAllg(kWiederholenFrage, sprache);
    const std::string text = vorher.empty() ? frage : vorher + "\n\n" + frage;
    return MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_INFO, 1, "", text.c_str(), hilfe);
}
