// The parameter report: its print dialog, the walk over the data set and the alignment of a line.
#include "app/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialog_wait.h"
#include "app/frame_values.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/printing.h"
#include "platform/util/charset.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/presentation.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "state/selection_lists.h"
#include "state/setters.h"
#include "state/units.h"
#include "state/window_codes.h"
#include "ui/file_select.h"
#include "ui/message_box.h"
#include "ui/texts.h"
#include "ui/utilities.h"

namespace {

constexpr const char* kFileio = "fileio.uir";
constexpr int kAufzeichnungGruppe = 128;
constexpr int kAufzeichnungKanaeleMax = 6;
constexpr int kDruckAttrKeineSchrift = 1325;

// ---------------- Panels ----------------

PanelDesc Drucken() {
    return PanelDesc{
        P_DRUCKEN,
        "Drucken",
        VAL_AUTO_CENTER,
        VAL_AUTO_CENTER,
        110,
        300,
        nullptr,
        {
            CtrlDesc{
                P_DRUCKEN_UMLEITEN, CTRL_CHECK_BOX, "Ausdruck in Datei", 20, 30, -1, -1, nullptr, {}, {}, {}},
            CtrlDesc{
                P_DRUCKEN_DRUCKEN, CTRL_COMMAND_BUTTON, "__Drucken", 65, 40, 26, 100, nullptr, {}, {}, {}},
            CtrlDesc{P_DRUCKEN_ABBR,
                     CTRL_COMMAND_BUTTON,
                     "__Abbrechen",
                     65,
                     160,
                     26,
                     100,
                     nullptr,
                     {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                     {},
                     {}},
        }};
}

PanelDesc Ausgabe() {
    return PanelDesc{P_OUTPUT,
                     "Drucken_Terv_Dummy_Fenster",
                     VAL_AUTO_CENTER,
                     VAL_AUTO_CENTER,
                     60,
                     200,
                     nullptr,
                     {CtrlDesc{P_OUTPUT_OUTP_TXT, CTRL_TEXT_BOX, "", 5, 5, 40, 180, nullptr, {}, {}, {}}}};
}

// "fileio.uir" holds other panels too (the data-set info): the print panels join whatever
// description of the file is registered, so that one description serves both.
const PanelFileDesc* g_gemeinsam = nullptr;

bool HatPanel(const PanelFileDesc* datei, int id) {
    if (!datei) return false;
    for (const PanelDesc& p : datei->panels)
        if (p.id == id) return true;
    return false;
}

// ---------------- Texts ----------------

constexpr TextZeile kTitel = {" Drucken", " Print", " Imprimer", ""};
constexpr TextZeile kUmleiten = {"Ausdruck in Datei", "Print to file", "Imprimer dans un fichier", ""};
constexpr TextZeile kDrucken = {"__Drucken", "__Printing", "__Imprimer", ""};
constexpr TextZeile kAbbrechen = {"__Abbrechen", "__Cancel", "__Annuler", ""};
// The message of a report cut short: the text, the file's name, the end.
constexpr TextZeile kSchreibFehler = {"Der Bericht konnte nicht vollständig in die Datei\n",
                                      "The report could not be written completely to the file\n",
                                      "Le rapport n'a pas pu être écrit complètement dans le fichier\n", ""};
constexpr TextZeile kSchreibFehlerEnde = {"\ngeschrieben werden!", "", "", ""};
// The message of a file that cannot be opened for the report: the text, then the file's name and
// the system's reason on lines of their own.
constexpr TextZeile kNichtGeoeffnet = {
    "Der Bericht konnte nicht in die Datei geschrieben werden:",
    "The report could not be written to the file:", "Le rapport n'a pas pu être écrit dans le fichier:", ""};

// The system's reason of the first line that could not be written since the last reset; 0 none.
int g_schreibFehler = 0;

// ---------------- Output ----------------

std::size_t Zeichen(const std::string& s) {
    return Utf8Length(s);
}

// The first ":" among all characters but the last, as a byte offset; npos when there is none.
std::size_t Trenner(const std::string& zeile) {
    const std::size_t n = Zeichen(zeile);
    if (n < 2) return std::string::npos;
    const std::string ohneLetztes = Utf8Cut(zeile, n - 1);
    return ohneLetztes.find(':');
}

int Schreiben(int fd, const std::string& utf8) {
    std::string bytes;
    if (!Utf8ToCp1252(utf8, bytes)) {
        // A character the file's character set cannot hold (not from the dictionary): its place
        // is kept with a question mark.
        bytes.clear();
        for (std::size_t i = 0; i < utf8.size();) {
            std::size_t n = 1;
            while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
            std::string eins;
            bytes += Utf8ToCp1252(utf8.substr(i, n), eins) ? eins : std::string("?");
            i += n;
        }
    }
    bytes += "\r\n";
    std::size_t geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t r = ::write(fd, bytes.data() + geschrieben, bytes.size() - geschrieben);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (g_schreibFehler == 0) g_schreibFehler = r < 0 ? errno : EIO;
            return -1;
        }
        geschrieben += static_cast<std::size_t>(r);
    }
    return 0;
}

// ---------------- Report lines ----------------

struct Bericht {
    int file = -1;
    int toFile = 0;
    int ergebnis = 0;
    bool fehler = false;  // a line could not be written

    void Zeile(const std::string& text) {
        std::vector<char> puffer(text.begin(), text.end());
        puffer.push_back('\0');
        ergebnis = iDruckZeile(puffer.data(), file, toFile);
        if (ergebnis != 0) fehler = true;
    }
};

std::string Name(int nr, int idx) {
    char text[PARAM_NAME_GROESSE] = "";
    iGetParamName(text, sizeof text, nr, idx, 0);
    return text;
}

std::string Einheit(int nr, int idx, int klammer, int q) {
    char text[PARAM_EINHEIT_GROESSE] = "";
    iGetParamEinheit(text, sizeof text, nr, idx, klammer, q);
    return text;
}

// The value of 171 is mapped before its text is looked up (3 and 4 change places); a value
// outside 0 to 5 has no mapping and keeps its value.
int Abbildung171(int wert) {
    static const int kAbbildung[6] = {0, 1, 2, 4, 3, 5};
    return wert >= 0 && wert <= 5 ? kAbbildung[wert] : wert;
}

std::string GanzText(int nr, int idx, int wert) {
    if (nr == 41) {
        char text[PARAM_EINHEIT_GROESSE] = "";
        iReglermodusText(text, sizeof text, idx);
        return text;
    }
    if (nr == 171) wert = Abbildung171(wert);
    if (iGetParamAuswahlAnzahl(nr, idx) >= 0) return Einheit(nr, idx, 0, wert);
    return std::to_string(wert);
}

std::string RealText(double wert, int nachkomma) {
    if (nachkomma < 0 || nachkomma > 3) nachkomma = 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", nachkomma, wert);
    return text;
}

// The decimals read the normalisation mark of the factor asked last: the parameter's own factor is
// asked first, as the parameter windows do, so the report does not depend on what ran before it.
int Nachkomma(int nr) {
    iGetParamFaktor(nullptr, nr);
    int d = 2;
    iGetParamNachkomma(&d, nr);
    return d;
}

int Breite(int typ) {
    return typ == 1 || typ == 3 ? static_cast<int>(sizeof(int)) : static_cast<int>(sizeof(double));
}

int Elemente(int typ, int nr) {
    if (typ == 0) return iGetParamGroesse(typ, nr) > 0 ? 1 : 0;
    return iGetParamGroesse(typ, nr) / Breite(typ);
}

// The line of one element; "" when the element has no value.
std::string ElementZeile(int nr, int idx) {
    int typ = -1;
    void* wert = piGetParamAdresse(&typ, nr, idx);
    if (!wert) return {};
    switch (typ) {
        case 0: {
            char text[PARAM_TEXT_MAX_BYTES] = "";
            iGetParamText(nr, 0, text, sizeof text);
            return Name(nr, idx) + " : " + text;
        }
        case 1:
        case 3:
            return Name(nr, idx) + ": " + GanzText(nr, idx, *static_cast<int*>(wert));
        case 2:
        case 4:
            return Name(nr, idx) + " " + Einheit(nr, idx, 1, 0) + ": " +
                   RealText(*static_cast<double*>(wert), Nachkomma(nr));
        default:
            return {};
    }
}

bool Aufzeichnung(int nr) {
    int gruppe = 0;
    iGetParamSchreibBefehl(&gruppe, nr, 0);
    return gruppe == kAufzeichnungGruppe;
}

// Prints one element, with the parameter sets as the controller mode asks.
void Element(Bericht& b, int nr, int idx, int modus) {
    const bool zweiSaetze = GET_PARAMETERSATZ_2() != 0;
    if (zweiSaetze) piSetParamSatz(modus == -9 ? 1 : 0);
    const std::string zeile = ElementZeile(nr, idx);
    if (zeile.empty()) return;
    b.Zeile(zeile);
    int zweiter = 0;
    if (zweiSaetze && modus == -10 && iGetParamSatzAnzahl(nr, &zweiter) > 1) {
        piSetParamSatz(1);
        b.Zeile(ElementZeile(nr, idx));
        piSetParamSatz(0);
    }
}

void AlleElemente(Bericht& b, int nr, int typ, int modus) {
    const int n = Elemente(typ, nr);
    for (int e = 0; e < n; ++e) Element(b, nr, e, modus);
}

bool Gedruckt(int nr, const char* kartentyp) {
    char klasse[8] = "";
    iGetParamKlasse(klasse, nr);
    return std::strchr(klasse, 'p') && std::strstr(klasse, kartentyp) && iParamDruckbar(nr);
}

// The recording block of 302 to 309 once per channel (at least one, at most the six elements the
// channel arrays hold): 302 shows the channel, 303 to 305 their element of it, 306 to 309 stand in
// the first block only.
void AufzeichnungsBloecke(Bericht& b, const char* kartentyp, int modus) {
    const int kanaele = std::clamp(GET_ANZAHL_AUFZEICHNUNGSKANAELE(), 1, kAufzeichnungKanaeleMax);
    for (int k = 0; k < kanaele; ++k) {
        for (int i = 0; ParameterNummern[i] != 0; ++i) {
            const int nr = ParameterNummern[i];
            if (nr < 302 || nr > 309 || !Aufzeichnung(nr) || !Gedruckt(nr, kartentyp)) continue;
            const int typ = ParameterTypen[i];
            if (nr == 302) {
                // The channel's number is in its label, so that the blocks can be told apart.
                b.Zeile(Name(nr, k) + ": " + Einheit(nr, 0, 0, k));
            } else if (nr <= 305) {
                if (k < Elemente(typ, nr)) Element(b, nr, k, modus);
            } else if (k == 0) {
                AlleElemente(b, nr, typ, modus);
            }
        }
    }
}

std::string Wert1086(int wert) {
    return Einheit(1086, 0, 0, wert);
}

void Profile(Bericht& b) {
    for (int p = 0; p < PROFIL_ANZAHL; ++p) {
        int anzahl = 0;
        int position = 0;
        const SequenzDaten* s = pGetSequenz(p, &position);
        for (const SequenzDaten* x = s; x && x->next != x; x = x->next) ++anzahl;
        if (anzahl == 0) continue;
        b.Zeile("");
        b.Zeile(Name(182, 0) + ": " + std::to_string(p + 1));
        b.Zeile(Name(1087, 0) + ": " + Einheit(1087, 0, 0, s->iProfilEnde));
        int nummer = 1;
        for (const SequenzDaten* x = s; x && x->next != x; x = x->next, ++nummer) {
            b.Zeile(Name(183, 0) + ": " + std::to_string(nummer));
            const struct {
                int nr;
                double wert;
            } reals[] = {{185, x->dZielPosition},
                         {186, x->dGeschwindigkeit},
                         {187, x->dBeschleunigung},
                         {188, x->dVerzoegerung},
                         {189, x->dStopzeit}};
            for (const auto& r : reals)
                b.Zeile(Name(r.nr, 0) + " " + Einheit(r.nr, 0, 1, 0) + ": " + RealText(r.wert, 3));
            b.Zeile(Name(190, 0) + ": " + std::to_string(x->iSequenzAusgang));
            b.Zeile(Name(1086, 0) + ": " + Wert1086(x->iSequenzEnde));
        }
    }
}

}  // namespace

int iDruckPanelsRegistrieren() {
    const PanelFileDesc* da = FindPanelFile(kFileio);
    if (HatPanel(da, P_DRUCKEN)) return 0;
    // A new description that holds the registered one's panels and the print panels; the old
    // description stays alive (the registry keeps pointers), the new one lives for the program.
    auto* neu = new PanelFileDesc{kFileio, {}, {}};
    if (da) {
        neu->panels = da->panels;
        neu->menuBars = da->menuBars;
    }
    neu->panels.push_back(Drucken());
    neu->panels.push_back(Ausgabe());
    g_gemeinsam = neu;
    RegisterPanelFile(neu);
    return 0;
}

std::string sDruckZeile(const std::string& eingabe, int toFile) {
    const std::string zeile = Utf8Cut(eingabe, DRUCK_ZEILE_MAX);
    const std::size_t t = Trenner(zeile);
    const std::string label = t == std::string::npos ? zeile : zeile.substr(0, t);
    const std::string wert = t == std::string::npos ? std::string() : zeile.substr(t);
    const int breite = toFile ? DRUCK_BREITE_DATEI : DRUCK_BREITE_DRUCKER;
    const int labelZeichen = static_cast<int>(Zeichen(label));
    const int wertZeichen = static_cast<int>(Zeichen(wert));
    // The ":" stands in column 55, or further left so that the line ends at the width; never left
    // of the line's start, and a label that reaches the column is not padded.
    int spalte = std::min(DRUCK_SPALTE - 1, breite - wertZeichen);
    spalte = std::max(spalte, 0);
    char blanks[81];
    std::string aus = label + pLeerzeichen(blanks, std::max(0, spalte - labelZeichen)) + wert;
    if (toFile) return aus;
    return std::string(DRUCK_RAND, ' ') + Utf8Cut(aus, DRUCK_DRUCKER_MAX);
}

int iDruckZeile(char* line, int file, int toFile) {
    if (!line) return -1;
    const std::string gekuerzt = Utf8Cut(line, DRUCK_ZEILE_MAX);
    std::memcpy(line, gekuerzt.c_str(), gekuerzt.size() + 1);
    const std::string aus = sDruckZeile(gekuerzt, toFile);
    if (toFile) return Schreiben(file, aus);
    return PrintTextBuffer(aus, "");
}

int iParameterReport(int file, int toFile, const char* title, const char* version, const char* cardDigit) {
    if (toFile == 1 && file == -1) return -1;
    if (!toFile) {
        SetPrintAttribute(kDruckAttrKeineSchrift, "");
        SetPrintAttribute(ATTR_PRINT_CHARS_PER_LINE, -1);
        SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 0);
    }
    const int satzVorher = iGetParamSatz();
    const int magnetVorher = iGetParamInt(221, 0);
    const int cursor = GetWaitCursorState();
    SetWaitCursor(1);
    Bericht b;
    b.file = file;
    b.toFile = toFile;
    b.Zeile(std::string(title ? title : "") + "  Version " + (version ? version : ""));
    b.Zeile("");
    const char* kartentyp = cardDigit ? cardDigit : "";
    const int modus = iGetParamInt(41, 0);
    for (int i = 0; ParameterNummern[i] != 0; ++i) {
        const int nr = ParameterNummern[i];
        const int typ = ParameterTypen[i];
        if (!Gedruckt(nr, kartentyp) || iGetParamGroesse(typ, nr) <= 0) continue;
        if (nr >= 301 && nr <= 309 && Aufzeichnung(nr)) {
            if (nr == 302) AufzeichnungsBloecke(b, kartentyp, modus);
            continue;
        }
        if (nr == 223 || nr == 224) {
            for (int m = 0; m < std::max(1, GET_ANZAHL_MAGNETE()); ++m) {
                SET_MAGNET(m);
                AlleElemente(b, nr, typ, modus);
            }
            iSetParamWert(221, 0, nullptr, magnetVorher, 0.0);
            continue;
        }
        AlleElemente(b, nr, typ, modus);
    }
    if (GET_KARTENTYP() == 2) Profile(b);
    SetWaitCursor(cursor > 0 ? 1 : 0);
    if (!toFile) {
        SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 1);
        SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 0);
    }
    piSetParamSatz(satzVorher);
    return b.fehler && b.ergebnis == 0 ? -1 : b.ergebnis;
}

int iDrucken(int nameLimit, const char* title, const char* version) {
    char kartentyp[4] = "";
    KARTENTYP_TEXT(kartentyp);
    iDruckPanelsRegistrieren();
    const int dialog = LoadPanel(iHauptPanel, kFileio, P_DRUCKEN);
    const int ausgabe = LoadPanel(iHauptPanel, kFileio, P_OUTPUT);
    if (dialog < 0 || ausgabe < 0) {
        if (dialog > 0) DiscardPanel(dialog);
        if (ausgabe > 0) DiscardPanel(ausgabe);
        return 0;
    }
    const int sprache = Sprache();
    SetPanelAttribute(dialog, ATTR_TITLE, pTextWahl(&kTitel, sprache));
    SetCtrlAttribute(dialog, P_DRUCKEN_UMLEITEN, ATTR_LABEL_TEXT, pTextWahl(&kUmleiten, sprache));
    SetCtrlAttribute(dialog, P_DRUCKEN_DRUCKEN, ATTR_LABEL_TEXT, pTextWahl(&kDrucken, sprache));
    SetCtrlAttribute(dialog, P_DRUCKEN_ABBR, ATTR_LABEL_TEXT, pTextWahl(&kAbbrechen, sprache));
    SetCtrlVal(dialog, P_DRUCKEN_UMLEITEN, 0);
    SetActiveCtrl(dialog, P_DRUCKEN_DRUCKEN);
    vSchliessenMelden(dialog);
    InstallPopup(dialog);
    // Only the print button, Cancel and the panel's close end the wait: ticking the check box is
    // no answer.
    int c = 0;
    do {
        c = iPanelWarten(dialog);
    } while (c != 0 && c != P_DRUCKEN_DRUCKEN && c != P_DRUCKEN_ABBR);
    const bool drucken = c == P_DRUCKEN_DRUCKEN;
    int ergebnis = 0;
    if (drucken) {
        int inDatei = 0;
        GetCtrlVal(dialog, P_DRUCKEN_UMLEITEN, &inDatei);
        const int cursor = GetWaitCursorState();
        SetWaitCursor(1);
        if (inDatei) {
            char pfad[1024] = "";
            if (iDateiAuswahl(pfad, sizeof pfad, pTextWahl(&kTitel, sprache), 1, 1, nameLimit)) {
                // Without waiting: a FIFO that nobody reads is refused (ENXIO) instead of holding
                // the program, and a full pipe fails a line instead of blocking it.
                const int fd = ::open(pfad, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
                if (fd < 0) {
                    // Nothing is written; the user hears which file and why.
                    const std::string text = std::string(pTextWahl(&kNichtGeoeffnet, sprache)) + "\n" + pfad +
                                             "\n" + std::strerror(errno);
                    MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", text.c_str(), -1);
                } else {
                    g_schreibFehler = 0;
                    int r = iParameterReport(fd, 1, title, version, kartentyp);
                    if (::close(fd) != 0) {
                        if (g_schreibFehler == 0) g_schreibFehler = errno;
                        r = -1;
                    }
                    ergebnis = 1;
                    if (r != 0) {
                        // A report cut short (a full disk) is not a success.
                        std::string text = std::string(pTextWahl(&kSchreibFehler, sprache)) + pfad +
                                           pTextWahl(&kSchreibFehlerEnde, sprache);
                        if (g_schreibFehler != 0) text += std::string("\n") + std::strerror(g_schreibFehler);
                        MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", text.c_str(), -1);
                        ergebnis = 0;
                    }
                }
            }
        } else {
            SetPrintAttribute(ATTR_PRINT_ORIENTATION, 0);
            SetPrintAttribute(ATTR_PRINT_CHARS_PER_LINE, -1);
            SetPrintAttribute(ATTR_PRINT_TAB_INTERVAL, 15);
            SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 0);
            if (PrintCtrl(ausgabe, P_OUTPUT_OUTP_TXT, "", 1, 1) == 0) {
                iParameterReport(-1, 0, title, version, kartentyp);
                ergebnis = 1;
            }
            SetPrintAttribute(ATTR_PRINT_EJECT_AFTER, 1);
        }
        SetWaitCursor(cursor > 0 ? 1 : 0);
    }
    RemovePopup(0);
    DiscardPanel(dialog);
    DiscardPanel(ausgabe);
    return ergebnis;
}
