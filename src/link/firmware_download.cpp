// Firmware download: the file check, the restart request, the loader's prompt, the hex download
// mode, the records with their acknowledgements and the start of the new firmware.
#include "link/firmware_download.h"

#include <cstdio>

#include "link/comm_errors.h"
#include "link/download_file.h"
#include "link/transport.h"
#include "platform/gui/gui.h"
#include "platform/serial/rs232.h"
#include "platform/serial/usb_bridge.h"
#include "platform/util/clock.h"
#include "platform/util/files.h"
#include "state/program_state.h"
#include "ui/message_box.h"

namespace {

constexpr int kMaxZeile = 510;    // a line, its CR and a NUL fit the loader's 512 bytes
constexpr int kMaxAntwort = 500;  // a read takes at most this many characters
// A firmware file of S-records for the whole 24-bit address space stays well below this.
constexpr std::size_t kMaxDateiGroesse = 64 * 1024 * 1024;
constexpr char kEsc = 0x1B;
constexpr int kAck = 0x06;

const char* const kNeustart[3] = {"Bitte Gerät Aus- und Wiedereinschalten",
                                  "Please switch off and on again the card",
                                  "Veuillez s.v.p. mettre hors et en service la carte"};
const char* const kGestartet[3] = {
    "Programm Download gestartet...\nGerät nicht ausschalten während Update durchgeführt wird!",
    "Program download started...\nDont't switch off the device while update is running!",
    "Program download commencé...\nNe mettez pas hors service la carte tandis l'update est active!"};
const char* const kOk[3] = {"Programm Download OK", "Program download OK", "Program download OK"};
const char* const kNichtOk[3] = {"Programm Download nicht OK", "Program download not OK",
                                 "Program download ne pas OK"};
const char* const kKeinSatz[3] = {"Es wurde kein Datensatz gesendet.", "No record was sent.",
                                  "Aucun enregistrement n'a été envoyé."};
const char* const kVerbindungWeg[3] = {
    "Die Verbindung zur Karte brach ab, bevor sie neu startete.\nDie Karte wurde nicht verändert.",
    "The connection to the card was lost before the card restarted.\nThe card was not changed.",
    "La connexion avec la carte a été perdue avant son redémarrage.\nLa carte n'a pas été modifiée."};
const char* const kSatzOffen[3] = {"Datensatz %d von %d wurde nicht bestätigt.",
                                   "Record %d of %d was not acknowledged.",
                                   "L'enregistrement %d de %d n'a pas été confirmé."};
const char* const kStartOffen[3] = {"Der Start der neuen Firmware wurde nicht bestätigt.",
                                    "The start of the new firmware was not confirmed.",
                                    "Le démarrage du nouveau firmware n'a pas été confirmé."};
const char* const kWasTun[3] = {
    "Die Karte bleibt ohne vollständige Firmware in ihrem Boot-Loader.\n"
    "Starten Sie den Download mit derselben Datei erneut und schalten Sie\n"
    "die Karte aus und wieder ein, wenn Sie dazu aufgefordert werden.",
    "The card stays in its boot loader without complete firmware.\n"
    "Run the download again with the same file, and switch the card\n"
    "off and on when asked.",
    "La carte reste dans son boot loader sans firmware complet.\n"
    "Relancez le téléchargement avec le même fichier et mettez la carte\n"
    "hors et en service lorsque cela vous est demandé."};
const char* const kUnlesbar[3] = {"Die Datei %s kann nicht gelesen werden.", "The file %s cannot be read.",
                                  "Le fichier %s ne peut pas être lu."};
const char* const kLeer[3] = {"Die Datei %s ist leer.", "The file %s is empty.", "Le fichier %s est vide."};
const char* const kBeschaedigt[3] = {
    "Die Datei %s ist beschädigt (Zeile %d: %s).\nDie Karte wurde nicht verändert.",
    "The file %s is damaged (line %d: %s).\nThe card was not changed.",
    "Le fichier %s est endommagé (ligne %d: %s).\nLa carte n'a pas été modifiée."};
const char* const kFehlerText[6][3] = {
    {"", "", ""},
    {"kein S-Record", "not an S-record", "pas un S-record"},
    {"Länge falsch", "wrong length", "longueur fausse"},
    {"Prüfsumme falsch", "wrong checksum", "somme de contrôle fausse"},
    {"länger als 510 Zeichen", "longer than 510 characters", "plus de 510 caractères"},
    {"kein S8-Endrecord", "no S8 end record", "pas d'enregistrement final S8"},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

FirmwareFehler SatzPruefen(const std::string& z) {
    if (z.size() > static_cast<size_t>(kMaxZeile)) return FirmwareFehler::ZuLang;
    if (z.size() < 4 || z[0] != 'S' || z[1] < '0' || z[1] > '9') return FirmwareFehler::KeinSatz;
    std::vector<int> bytes;
    for (size_t i = 2; i + 1 < z.size(); i += 2) {
        const int h = Hex(z[i]), l = Hex(z[i + 1]);
        if (h < 0 || l < 0) return FirmwareFehler::KeinSatz;
        bytes.push_back(h * 16 + l);
    }
    if (z.size() % 2 != 0 || bytes.empty() || bytes[0] != static_cast<int>(bytes.size()) - 1)
        return FirmwareFehler::Laenge;
    int summe = 0;
    for (int b : bytes) summe += b;
    return (summe & 0xFF) == 0xFF ? FirmwareFehler::Keiner : FirmwareFehler::Pruefsumme;
}

// A link error ends every wait at once; a read that timed out does not.
bool Verbindungsfehler(int status) {
    if (GET_USB()) return status != SI_SUCCESS && status != SI_READ_TIMED_OUT;
    return status < 0 && status != kRs232Timeout;
}

enum class Gelesen { Text, Nichts, Fehler };

// One read of a text up to `ende` (the terminator included).
Gelesen TextLesen(int ende, std::string& text) {
    SER_STATUS_SETZEN(0);
    char puffer[kMaxAntwort + 2] = {};
    int status = 0;
    const int n = SER_LESE_TERM(puffer, &status, ende, kMaxAntwort, 0);
    if (Verbindungsfehler(status) || (n < 0 && Verbindungsfehler(n))) return Gelesen::Fehler;
    // A read that timed out did not reach its terminator, whatever it gathered.
    if (n <= 0 || status != 0) return Gelesen::Nichts;
    text.assign(puffer, static_cast<size_t>(n));
    return Gelesen::Text;
}

// Lets the window system run for `seconds` of program time.
void Warten(double seconds) {
    const double ende = Timer() + seconds;
    while (Timer() < ende) {
        ProcessSystemEvents();
        Delay(0.01);
    }
}

class Ablauf {
  public:
    Ablauf(const std::vector<std::string>& saetze, size_t dateiGroesse, int sprache)
        : saetze_(saetze), groesse_(dateiGroesse), s_(sprache) {}

    int Ausfuehren() {
        int ergebnis = SER_SCHNITTSTELLE(4);
        // Why the port did not open, taken while it is the reason of the last open.
        if (ergebnis != 0) portFehler_ = SchnittstelleOeffnenText(s_);
        if (ergebnis == 0) ergebnis = Neustart();
        if (ergebnis == 0) {
            // A card left half-programmed does not start: a request to end the program waits.
            DeferQuitRequest("the firmware download");
            FORTSCHRITT(1, kGestartet[s_], 0, 0);
            fortschritt_ = true;
            ergebnis = Senden();
            DeferQuitRequest("");
        }
        SER_SCHNITTSTELLE(0);
        if (fortschritt_) FORTSCHRITT(3, "", 100, ergebnis);
        return ergebnis;
    }

    // The failure text: how far it got and, once the card is in its loader, what to do.
    std::string Fehlertext() const {
        std::string t = kNichtOk[s_];
        if (!portFehler_.empty()) return t + "\n\n" + portFehler_;
        if (verbindungWeg_) return t + "\n\n" + kVerbindungWeg[s_];
        if (!imLoader_) return t;
        char wo[160];
        if (bestaetigt_ == 0 && !gesendet_)
            std::snprintf(wo, sizeof wo, "%s", kKeinSatz[s_]);
        else if (bestaetigt_ < static_cast<int>(saetze_.size()))
            std::snprintf(wo, sizeof wo, kSatzOffen[s_], bestaetigt_ + 1, static_cast<int>(saetze_.size()));
        else
            std::snprintf(wo, sizeof wo, "%s", kStartOffen[s_]);
        return t + "\n\n" + wo + "\n" + kWasTun[s_];
    }

  private:
    // Restart request: until the loader's first line or ABBR.
    int Neustart() {
        iDownloadDateiRegistrieren();
        const int panel = LoadPanel(pfHauptPanel(), DOWNLOAD_DATEI, DWL_MSG);
        if (panel <= 0) return 1;
        SetCtrlVal(panel, DWL_MSG_TEXTMSG, kNeustart[s_]);
        SetCtrlAttribute(panel, DWL_MSG_ABBR, ATTR_LABEL_TEXT,
                         s_ == 0   ? "__Abbrechen"
                         : s_ == 1 ? "__Cancel"
                                   : "__Annuler");
        InstallPopup(panel);
        int ergebnis = 0;
        for (;;) {
            std::string zeile;
            const Gelesen g = TextLesen('\n', zeile);
            if (g == Gelesen::Fehler) {
                verbindungWeg_ = true;
                ergebnis = 1;
                break;
            }
            if (g == Gelesen::Text && NeustartZeile(zeile)) {
                imLoader_ = true;
                break;
            }
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel && c == DWL_MSG_ABBR) {
                ergebnis = 4;
                break;
            }
        }
        DiscardPanel(panel);
        return ergebnis;
    }

    // Reads texts up to `ende` until `passt` takes one, showing `prozent` after each attempt.
    // 0, 1 for Cancel or a link error.
    template <typename Passt>
    int WartenAuf(int ende, Passt passt, int prozent) {
        for (;;) {
            std::string text;
            const Gelesen g = TextLesen(ende, text);
            if (g == Gelesen::Fehler) return 1;
            if (FORTSCHRITT(2, "", prozent, 0) == 1) return 1;
            if (g == Gelesen::Text && passt(text)) return 0;
        }
    }

    int Prompt(int prozent) {
        const char esc = kEsc;
        SER_SCHREIBE_STRING(&esc, 1, nullptr);
        int r = WartenAuf('>', LoaderPrompt, prozent);
        if (r != 0) return r;
        SER_SCHREIBE_STRING("\r", 1, nullptr);
        return WartenAuf('>', LoaderPrompt, prozent);
    }

    // The acknowledgement of one record: 0 at 06h; 1 at the time bound, Cancel or a link error.
    int Quittung(int prozent) {
        const double frist = Timer() + FIRMWARE_QUITTUNG_FRIST;
        while (Timer() < frist) {
            SER_STATUS_SETZEN(0);
            const int b = SER_LESE_BYTE();
            const int status = SER_STATUS();
            if (Verbindungsfehler(status)) return 1;
            if (status == 0 && b == kAck) return 0;
            if (FORTSCHRITT(2, "", prozent, 0) == 1) return 1;
        }
        return 1;
    }

    int Senden() {
        // The loader's two lines.
        for (int i = 0; i < 2; ++i) {
            const int r = WartenAuf(
                '\n', [](const std::string&) { return true; }, 1);
            if (r != 0) return r;
        }
        int r = Prompt(2);
        if (r != 0) return r;
        SER_SCHREIBE_STRING("HEXDWL\r", 7, nullptr);
        Warten(1.0);
        r = WartenAuf('L', HexdwlEcho, 2);
        if (r != 0) return r;
        SER_SCHNITTSTELLE(3);

        size_t versatz = 0;
        int gezeigt = 2;
        for (const auto& satz : saetze_) {
            const std::string zeile = satz + '\r';
            gesendet_ = true;
            SER_SCHREIBE_STRING(zeile.data(), static_cast<int>(zeile.size()), nullptr);
            if (Quittung(gezeigt) != 0) return 1;
            ++bestaetigt_;
            versatz += satz.size() + 1;
            const int p = static_cast<int>(versatz * 100 / (groesse_ ? groesse_ : 1));
            if (p > gezeigt) {
                gezeigt = p < 98 ? p : 98;
                if (FORTSCHRITT(2, "", gezeigt, 0) == 1) return 1;
            }
        }
        r = Prompt(99);
        if (r != 0) return r;
        SER_SCHREIBE_STRING("GO\r", 3, nullptr);
        Warten(1.0);
        r = WartenAuf('O', GoEcho, 99);
        if (r != 0) return r;
        SER_SCHNITTSTELLE(3);
        return 0;
    }

    const std::vector<std::string>& saetze_;
    size_t groesse_;
    int s_;
    bool fortschritt_ = false;
    bool imLoader_ = false;
    bool verbindungWeg_ = false;  // the link failed while the restart request waited
    std::string portFehler_;      // the port did not open: which port, and why
    bool gesendet_ = false;
    int bestaetigt_ = 0;
};

void Melden(const std::string& text, int symbol = MELDUNG_INFO) {
    MELDUNG(MELDUNG_OK, symbol, 1, "", text.c_str(), -1);
}

}  // namespace

FirmwareFehler FirmwareDateiPruefen(const std::string& text, std::vector<std::string>& records, int& line) {
    records.clear();
    line = 0;
    bool ende = false;
    size_t anfang = 0;
    while (anfang < text.size()) {
        size_t lf = text.find('\n', anfang);
        std::string z = text.substr(anfang, lf == std::string::npos ? std::string::npos : lf - anfang);
        anfang = lf == std::string::npos ? text.size() : lf + 1;
        if (!z.empty() && z.back() == '\r') z.pop_back();
        ++line;
        const FirmwareFehler f = SatzPruefen(z);
        if (f != FirmwareFehler::Keiner) return f;
        records.push_back(z);
        // The loader takes the file up to its S8 record; what follows is not sent.
        ende = z[1] == '8';
        if (ende) break;
    }
    if (!ende) {
        ++line;
        return FirmwareFehler::KeinEnde;
    }
    line = 0;
    return FirmwareFehler::Keiner;
}

bool NeustartZeile(const std::string& r) {
    return r.size() >= 2 && r[r.size() - 2] == '\r' && r.back() == '\n';
}

bool LoaderPrompt(const std::string& r) {
    return r.size() >= 3 && r.compare(r.size() - 3, 3, "\n\r>") == 0;
}

bool HexdwlEcho(const std::string& r) {
    return r == "HEXDWL";
}

bool GoEcho(const std::string& r) {
    return r.size() >= 2 && r.compare(r.size() - 2, 2, "GO") == 0;
}

int SOFTWARE_DOWNLOAD(char /* flag */, const char* fileName, int language) {
    const int s = language >= 0 && language <= 2 ? language : 0;
    if (!fileName || !*fileName) return 2;
    auto mitDatei = [fileName](const char* muster) {
        char t[1200];
        std::snprintf(t, sizeof t, muster, fileName);
        return std::string(t);
    };
    // Only a regular file of a firmware's size is read: a folder, a FIFO or a device is refused
    // before a byte is taken from it.
    std::string text;
    if (ReadRegularFile(fileName, kMaxDateiGroesse, text) != ReadFileResult::Ok) {
        Melden(mitDatei(kUnlesbar[s]));
        return 2;
    }
    if (text.empty()) {
        Melden(mitDatei(kLeer[s]));
        return 1;
    }
    std::vector<std::string> saetze;
    int zeile = 0;
    const FirmwareFehler f = FirmwareDateiPruefen(text, saetze, zeile);
    if (f != FirmwareFehler::Keiner) {
        char t[1400];
        std::snprintf(t, sizeof t, kBeschaedigt[s], fileName, zeile, kFehlerText[static_cast<int>(f)][s]);
        Melden(t);
        return 2;
    }
    Ablauf ablauf(saetze, text.size(), s);
    const int ergebnis = ablauf.Ausfuehren();
    // A download that failed shows the error icon; the user's own Cancel at the restart request
    // (nothing was sent) and success show the information icon.
    if (ergebnis == 0)
        Melden(kOk[s]);
    else
        Melden(ablauf.Fehlertext(), ergebnis == 4 ? MELDUNG_INFO : MELDUNG_FEHLER);
    return ergebnis;
}
