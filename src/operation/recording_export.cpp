/*
 * Turns a recording held in memory into a text file chosen by the user. vExportAufzeichnung drives
 * the steps in order: number format, file selection, column names read from the controls, text
 * building, write check, conversion to Windows-1252 and writing. The selection loops until it has
 * a usable path or ends without one, and the text builder works on UTF-8 strings alone, so neither
 * touches the target file. The enabled channels are packed into slots without gaps, and names,
 * unit labels, offsets, factors and the sample buffer all have to follow that same slot order. The
 * number format lives in a global and so carries over to the next export.
 */
#include "operation/recording_export.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/initialisation.h"
#include "operation/choice_popup.h"
#include "operation/recording_data.h"
#include "platform/gui/gui.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "ui/message_box.h"
#include "ui/texts.h"

int iExportZahlenformat = 0;

namespace {

using T3 = const char* const[4];

// Each text table holds German, English and French in this order and a null fourth entry;
// pTextWahl picks the entry with the value of GET_SPRACHE.
T3 kSoftware = {"Software", "Software", "Logiciel", nullptr};
T3 kVersion = {"Version", "Version", "Version", nullptr};
T3 kKartentyp = {"Kartentyp", "Card type", "Type de carte", nullptr};
T3 kSwVersion = {"SW-Version", "SW-Version", "SW-Version", nullptr};
T3 kFwVersion = {"FW-Version", "FW-Version", "FW-Version", nullptr};
T3 kDatum = {"Datum Aufzeichnung [TT-MM-JJ]", "Recording date [dd-mm-yy]", "Date d'enregistrement [jj-mm-aa]",
             nullptr};
T3 kStartzeit = {"Startzeit [hh:mm:ss]", "Starting time [hh:mm:ss]", "Heure de démarrage [hh:mm:ss]",
                 nullptr};
T3 kZeit = {"Zeit [s]", "Time [s]", "Temps [s]", nullptr};

T3 kWahlTitel = {"Bitte wählen Sie...", "Please choose...", "Veuillez choisir...", nullptr};
T3 kWahlText = {"Zahlenformat für Export", "Number format for export", "Format nombre pour exportation",
                nullptr};
T3 kPunkt = {"Dezimalpunkt [13.564]", "Decimal point [13.564]", "Point décimal [13.564]", nullptr};
T3 kKomma = {"Dezimalkomma [13,564]", "Decimal comma [13,564]", "Virgule décimale [13,564]", nullptr};
T3 kDateiTitel = {"Aufzeichnungsdaten speichern unter...", "Save Recording Data as...",
                  "Sauvegarder les données d'enregistrement sous...", nullptr};
T3 kSchreibgeschuetzt = {"Die Datei ist wahrscheinlich schreibgeschützt !",
                         "File is likely write protected !", "Le fichier est apparemment protégé !", nullptr};
T3 kSchreibfehler = {
    "Die Aufzeichnungsdaten konnten nicht geschrieben werden:", "The recording data could not be written:",
    "Les données d'enregistrement n'ont pas pu être écrites:", nullptr};
T3 kUeberschreiben = {"Soll die existierende Datei überschrieben werden?",
                      "Would you like to overwrite the existing file?",
                      "Voulez-vous remplacer le fichier existant?", nullptr};
T3 kNichtGefunden = {"Datei nicht gefunden", "File not found", "Fichier non trouvé", nullptr};
T3 kUngueltig = {"Pfad oder Dateiname ungültig", "Path or Filename not valid",
                 "Chemin ou fichier non valable", nullptr};
// The message is put together from three pieces: this text, EXPORT_MAX_NAME and kZeichen, giving
// "Filename too long", then "(max. 24 characters)" on a second line.
T3 kZuLang = {"Dateiname zu lang\n(max. ", "Filename too long\n(max. ", "Nom du fichier trop long\n(max. ",
              nullptr};
T3 kZeichen = {" Zeichen)", " characters)", " caractères)", nullptr};
T3 kAuswahlFehler = {"Die Dateiauswahl ist fehlgeschlagen !", "The file selection failed !",
                     "La sélection du fichier a échoué !", nullptr};

void Mitteilung(const std::string& text) {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, pTextAllg(14, GET_SPRACHE()), text.c_str(), 0);
}

// The result of the read is not looked at; the buffer starts empty, so a read that writes nothing
// gives an empty text.
std::string ParamText(int nr) {
    char text[PARAM_TEXT_MAX_BYTES] = "";
    iGetParamText(nr, 0, text, sizeof text);
    return text;
}

// The part of `text` at the 1-based characters von..bis, as far as the text reaches.
std::string Teil(const std::string& text, std::size_t von, std::size_t bis) {
    // substr throws for a start beyond the end, and the length below is unsigned and would wrap,
    // so a text that ends before `von` leaves here. For "31-1" and 4 to 5 the size 4 passes and
    // one character, "1", is returned.
    if (text.size() < von) return "";
    return text.substr(von - 1, std::min(text.size(), bis) - (von - 1));
}

// A number as "%f" writes it with `dezimalen` decimals; with the comma its first "." becomes ",".
std::string Zahl(double wert, int dezimalen, int komma) {
    char text[64];
    // snprintf cuts the number to the 63 characters that fit. With 3 decimals and the comma,
    // 13.564 becomes "13,564".
    std::snprintf(text, sizeof text, "%.*f", dezimalen, wert);
    std::string s = text;
    if (komma) {
        const auto p = s.find('.');
        if (p != std::string::npos) s[p] = ',';
    }
    return s;
}

int StandardPopup(const std::string& verzeichnis, const char* muster, const char* titel, std::string* pfad) {
    return FileSelectPopup(verzeichnis, "", muster, titel, VAL_SAVE_BUTTON, pfad);
}

// The target cannot take the file: an existing file that cannot be opened for writing, or a folder
// in which no file can be made.
bool Schreibgeschuetzt(const std::string& pfad) {
    if (access(pfad.c_str(), F_OK) == 0) return access(pfad.c_str(), W_OK) != 0;
    // A new file needs a writable folder instead: "." for a path without a slash, "/" for a file
    // directly under the root, otherwise all before the last slash.
    const auto schnitt = pfad.find_last_of('/');
    const std::string ordner = schnitt == std::string::npos ? "."
                               : schnitt == 0               ? "/"
                                                            : pfad.substr(0, schnitt);
    return access(ordner.c_str(), W_OK) != 0;
}

}  // namespace

// A function put here must keep to the popup's results, since iExportDateiWahl takes a negative
// value as a failure, 0 as a cancel, and reads the path only for the two VAL_ selection codes.
int (*pfExportDateiPopup)(const std::string& verzeichnis, const char* muster, const char* titel,
                          std::string* pfad) = StandardPopup;

void vDatumUmstellen(std::string& aus, const char* datum) {
    // A null date counts as empty. "31-12-2024" gives "12-31-2024"; both hyphens are written
    // whatever the input holds, and sExportInhalt relies on finding them.
    const std::string d = datum ? datum : "";
    aus = Teil(d, 4, 5) + "-" + Teil(d, 1, 2) + "-" + Teil(d, 7, 10);
}

std::string sExportKanalName(const std::string& text) {
    const auto klammer = text.find('[');
    if (klammer == std::string::npos || klammer == 0) return text;
    // The character before the bracket goes too, whatever it is: "Speed [rpm]" has its bracket at
    // 6 and keeps 5 characters, "Speed".
    return text.substr(0, klammer - 1);
}

std::string sExportInhalt(const std::string* namen, const std::string* labels, const double* slotOffset,
                          int kanaele, int komma) {
    const int sprache = GET_SPRACHE();
    // Every line after the first puts this break in front of itself, which is why the text ends
    // without one.
    const char* nl = "\r\n";
    std::string s;
    s += std::string(pTextWahl(&kSoftware, sprache)) + ": TERV QMR/VL6";
    s += nl + std::string(pTextWahl(&kVersion, sprache)) + ": " + SOFTWARE_VERSION;
    s += nl + std::string(pTextWahl(&kKartentyp, sprache)) + ": " + ParamText(541);
    s += nl + std::string(pTextWahl(&kSwVersion, sprache)) + ": " + ParamText(542);
    s += nl + std::string(pTextWahl(&kFwVersion, sprache)) + ": " + ParamText(543);
    // The stored date goes through the month-first form and back to day first.
    std::string mdy;
    vDatumUmstellen(mdy, AufzeichnungsDatum);
    // For "12-31-2024" the hyphens are at 2 and 5, so the pieces are "31", "12" and "2024". An
    // empty date, "--", comes out as "--" again.
    const auto strich1 = mdy.find('-'), strich2 = mdy.find('-', strich1 + 1);
    s += nl + std::string(pTextWahl(&kDatum, sprache)) + ": " +
         mdy.substr(strich1 + 1, strich2 - strich1 - 1) + "-" + mdy.substr(0, strich1) + "-" +
         mdy.substr(strich2 + 1);
    s += nl + std::string(pTextWahl(&kStartzeit, sprache)) + ": " + AufzeichnungsStartzeit;
    s += nl + std::string(pTextWahl(&kZeit, sprache));

    // The factor back from chart units of each enabled channel, in slot order.
    std::vector<double> faktor;
    int spalte = 0;
    // c counts channels and spalte counts slots: with only channels 0 and 2 enabled, channel 2
    // uses names and labels at index 1. The loop stops after `kanaele` enabled channels, so the
    // caller's arrays need no more entries than that.
    for (int c = 0; c < AUFZ_KANAELE && static_cast<int>(faktor.size()) < kanaele; ++c) {
        if (!KanalAktiv[c]) continue;
        s += "\t" + namen[spalte] + " " + labels[spalte];
        ++spalte;
        faktor.push_back(3.0 * dAufzKanalSkala(c));
    }
    const int slots = static_cast<int>(faktor.size());

    double takt = 0.0;
    iGetParamWert(306, 0, nullptr, nullptr, &takt);
    const int kapazitaet = iAufzKapazitaet();
    // The exit is tested after a row is written, so 100 drawn samples give rows 0 to 99, and a
    // count of 0 or 1 gives row 0.
    const int letzte = std::max(0, iSigAufzGezeichnet - 1);
    // The capacity limits the rows whatever the drawn count says, and without a buffer the text
    // ends after the column header.
    for (int k = 0; k < kapazitaet && SigAufzPuffer; ++k) {
        // The time is multiplied out for each row rather than summed up, so rounding does not
        // build up: row 3 at 0.25 s is 0.750. In the buffer a sample takes AUFZ_KANAELE places
        // even when fewer slots are used. A stored 2.5 with offset 0.5 and scale 10 gives 2.0 × 30
        // = 60.
        s += nl + Zahl(k * takt, 3, komma);
        for (int j = 0; j < slots; ++j)
            s += "\t" + Zahl((SigAufzPuffer[k * AUFZ_KANAELE + j] - slotOffset[j]) * faktor[j], 6, komma);
        if (k >= letzte) break;
    }
    return s;
}

int iExportDateiWahl(std::string& verzeichnis, std::string& datei, std::string& voll, const char* muster,
                     const char* musterListe, const char* titel, int fragen, int verzeichnisHalten) {
    (void)musterListe;  // the popup offers the one pattern
    const int warten = GetWaitCursorState();
    SetWaitCursor(0);
    const std::string dateiKopie = datei, verzeichnisKopie = verzeichnis;
    int ergebnis = 0;
    for (;;) {
        const int sprache = GET_SPRACHE();
        std::string pfad;
        int r = pfExportDateiPopup(verzeichnis, muster, titel, &pfad);
        if (r < 0) {
            // A popup that fails would fail again: end rather than show it without end.
            Mitteilung(pTextWahl(&kAuswahlFehler, sprache));
            r = 0;
        }
        if (r == VAL_EXISTING_FILE_SELECTED || r == VAL_NEW_FILE_SELECTED) {
            const auto schnitt = pfad.find_last_of('/');
            // A file directly under the root is refused as well, because its folder would be cut
            // to an empty text. The results 3 and 4 are this function's own and must stay
            // different from the popup's codes.
            if (schnitt == std::string::npos || schnitt == 0) {
                r = 3;
            } else {
                // These are set before the name is checked, so after a refused name the popup
                // opens again in the folder just picked.
                voll = pfad;
                datei = pfad.substr(schnitt + 1);
                verzeichnis = pfad.substr(0, schnitt);
                // The length counts characters, not bytes, so an umlaut is one. A name of 24
                // characters passes and one of 25 is refused; a path ending in a slash has no name
                // and counts as invalid.
                if (Utf8Length(datei) > static_cast<std::size_t>(EXPORT_MAX_NAME) || datei.empty())
                    r = datei.empty() ? 3 : 4;
            }
        }
        if (r == 0) {
            ergebnis = 0;
            break;
        }
        if (r == VAL_EXISTING_FILE_SELECTED) {
            // An answer of 1 rejects the overwriting and brings the popup back.
            if (fragen && MELDUNG(MELDUNG_JA_NEIN, MELDUNG_WARNUNG, 0, pTextAllg(14, sprache),
                                  pTextWahl(&kUeberschreiben, sprache), 0) == 1)
                continue;
            ergebnis = 1;
            break;
        }
        if (r == VAL_NEW_FILE_SELECTED) {
            if (fragen) {
                ergebnis = 2;
                break;
            }
            Mitteilung(pTextWahl(&kNichtGefunden, sprache));
            continue;
        }
        if (r == 3) {
            Mitteilung(pTextWahl(&kUngueltig, sprache));
            continue;
        }
        Mitteilung(std::string(pTextWahl(&kZuLang, sprache)) + std::to_string(EXPORT_MAX_NAME) +
                   pTextWahl(&kZeichen, sprache));
    }
    // `voll` is not put back and can still hold a refused path, so callers must go by the result
    // before using it.
    if (ergebnis == 0) {
        datei = dateiKopie;
        if (verzeichnisHalten) verzeichnis = verzeichnisKopie;
    }
    SetWaitCursor(warten);
    return ergebnis;
}

void vExportAufzeichnung(int panel, const int namen[6], int zuordPanel, const int skalen[6],
                         const double* slotOffset, int kanaele) {
    const int sprache = GET_SPRACHE();
    std::string verzeichnis = GET_PROJEKTVERZEICHNIS();
    std::string datei = "*.*";
    std::string voll = JoinPath(verzeichnis, datei);

    // The popup receives this variable as its selection, so a stray value is set to 0 first.
    if (iExportZahlenformat != 1) iExportZahlenformat = 0;
    const char* labels[2] = {pTextWahl(&kPunkt, sprache), pTextWahl(&kKomma, sprache)};
    const int werte[2] = {0, 1};
    if (iAuswahlPopup(&iExportZahlenformat, 1, 0, pTextWahl(&kWahlTitel, sprache),
                      pTextWahl(&kWahlText, sprache), "11", labels, werte, 2, sprache) < 0)
        return;

    if (iExportDateiWahl(verzeichnis, datei, voll, "*.txt", "*.txt", pTextWahl(&kDateiTitel, sprache), 1,
                         0) == 0)
        return;

    const int warten = GetWaitCursorState();
    SetWaitCursor(1);
    std::string spaltenNamen[AUFZ_KANAELE], spaltenLabels[AUFZ_KANAELE];
    int spalte = 0;
    // Names and labels are packed by slot here in the same channel order that sExportInhalt walks
    // through.
    for (int c = 0; c < AUFZ_KANAELE; ++c) {
        if (!KanalAktiv[c]) continue;
        std::string text;
        GetCtrlVal(panel, namen[c], &text);
        spaltenNamen[spalte] = sExportKanalName(text);
        GetCtrlAttribute(zuordPanel, skalen[c], ATTR_LABEL_TEXT, &spaltenLabels[spalte]);
        ++spalte;
    }
    // The smaller count keeps the text builder within both the names filled above and the offsets
    // the caller vouches for.
    const std::string inhalt = sExportInhalt(spaltenNamen, spaltenLabels, slotOffset,
                                             std::min(kanaele, spalte), iExportZahlenformat);
    std::string bytes, fehler;
    if (Schreibgeschuetzt(voll)) {
        SetWaitCursor(warten);
        Mitteilung(pTextWahl(&kSchreibgeschuetzt, sprache));
        return;
    }
    // A text that cannot be converted sets `fehler`, which keeps the write from being tried and
    // names the encoding in the message.
    if (!Utf8ToCp1252(inhalt, bytes)) fehler = "Windows-1252";
    const bool geschrieben = fehler.empty() && WriteFileAtomic(voll, bytes, &fehler);
    // The cursor goes back to its earlier state before the message box opens.
    SetWaitCursor(warten);
    if (!geschrieben) Mitteilung(std::string(pTextWahl(&kSchreibfehler, sprache)) + "\n" + fehler);
}
