#include "app/konfig.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/ident.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui_link/plausibility.h"

namespace {

constexpr std::size_t kZeichenJeZeile = 19;
constexpr std::size_t kZeilen = 6;

// Collects the lines of the file byte by byte: the first 19 characters of each of the first six
// lines; a CR before the LF ends the line too.
class Zeilenleser {
  public:
    // False once six lines are complete (the rest of the file is not needed).
    bool Weiter() const { return zeilen_.size() < kZeilen; }

    void Byte(unsigned char c) {
        if (!Weiter()) return;
        if (c == '\n') {
            Abschliessen();
            return;
        }
        offen_ = true;
        ++laenge_;
        if (aktuell_.size() <= kZeichenJeZeile) aktuell_ += static_cast<char>(c);
    }

    std::vector<std::string> Ende() {
        if (offen_ && Weiter()) Abschliessen();
        return std::move(zeilen_);
    }

  private:
    void Abschliessen() {
        if (laenge_ <= kZeichenJeZeile + 1 && !aktuell_.empty() && aktuell_.back() == '\r')
            aktuell_.pop_back();
        if (aktuell_.size() > kZeichenJeZeile) aktuell_.resize(kZeichenJeZeile);
        zeilen_.push_back(std::move(aktuell_));
        aktuell_.clear();
        laenge_ = 0;
        offen_ = false;
    }

    std::vector<std::string> zeilen_;
    std::string aktuell_;
    std::size_t laenge_ = 0;
    bool offen_ = false;
};

// The decimal number at the start of a line (blanks before it allowed), 0 without one. The value is
// held up to far beyond 32 bits, so that a huge number stays huge and is refused by its setter.
std::int64_t Zahl(const std::string& zeile) {
    std::size_t i = 0;
    while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == '\t')) ++i;
    bool negativ = false;
    if (i < zeile.size() && (zeile[i] == '-' || zeile[i] == '+')) negativ = zeile[i++] == '-';
    std::int64_t wert = 0;
    constexpr std::int64_t kGrenze = std::int64_t{1} << 40;
    for (; i < zeile.size() && zeile[i] >= '0' && zeile[i] <= '9'; ++i) {
        if (wert < kGrenze) wert = wert * 10 + (zeile[i] - '0');
    }
    return negativ ? -wert : wert;
}

// The first word of a line (blanks before it skipped), converted from Windows-1252.
std::string Wort(const std::string& zeile) {
    std::size_t a = 0;
    while (a < zeile.size() && std::isspace(static_cast<unsigned char>(zeile[a]))) ++a;
    std::size_t e = a;
    while (e < zeile.size() && zeile[e] != '\0' && !std::isspace(static_cast<unsigned char>(zeile[e]))) ++e;
    return Cp1252ToUtf8(zeile.substr(a, e - a));
}

bool Zerlegen(std::vector<std::string> zeilen, KonfigWerte& werte) {
    if (zeilen.size() < 4) return false;
    zeilen.resize(kZeilen);
    werte.sprache = Zahl(zeilen[0]);
    werte.comport = Zahl(zeilen[1]);
    werte.kennung = Wort(zeilen[2]);
    werte.regler = Zahl(zeilen[3]);
    werte.usb = Zahl(zeilen[4]);
    werte.familie = Zahl(zeilen[5]);
    return true;
}

// A value for a setter that takes an int: one outside the int range is never passed on.
bool Passt(std::int64_t wert, std::int64_t min, std::int64_t max) {
    return wert >= min && wert <= max;
}

using T3 = const char* const[3];
T3 kEinrichtFehler = {
    "Fehler bei der Initialisation\nBitte überprüfen Sie die Schnittstelle und die Sprache",
    "Setup Error. Please verify\nthe communication parameters and the language",
    "Erreur d'initialisation. Veuillez vérifier\nles paramètres de communication et la langue"};
T3 kSchreibFehler = {
    "Die Konfigurationsdatei\n%s\nkonnte nicht geschrieben werden:\n%s\nEine vorhandene Datei "
    "bleibt unverändert.",
    "The configuration file\n%s\ncould not be written:\n%s\nAn existing file is left "
    "unchanged.",
    "Le fichier de configuration\n%s\nn'a pas pu être écrit:\n%s\nUn fichier existant reste "
    "inchangé."};

struct DateiZu {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool KonfigZerlegen(std::string_view bytes, KonfigWerte& werte) {
    Zeilenleser leser;
    for (std::size_t i = 0; i < bytes.size() && leser.Weiter(); ++i)
        leser.Byte(static_cast<unsigned char>(bytes[i]));
    return Zerlegen(leser.Ende(), werte);
}

int KONFIG_LESEN() {
    KonfigWerte werte;
    bool gelesen = false;
    const std::string pfad = SettingsFilePath(KONFIG_DATEI);
    if (!pfad.empty()) {
        std::unique_ptr<std::FILE, DateiZu> datei(std::fopen(pfad.c_str(), "rb"));
        if (datei) {
            Zeilenleser leser;
            int c;
            while (leser.Weiter() && (c = std::fgetc(datei.get())) != EOF)
                leser.Byte(static_cast<unsigned char>(c));
            // A read error (a folder in place of the file) counts as a missing file.
            if (!std::ferror(datei.get())) gelesen = Zerlegen(leser.Ende(), werte);
        }
    }

    if (!gelesen) {
        SET_SPRACHE(0);
        SET_COMPORT(2);
        SET_GERAETEKENNUNG(pStandardKennung(0, 0));
        SET_REGLER(0);
        SET_USB(0);
        SET_VL6_FAMILIE(0);
        KENNUNG_AUSWERTEN("-1", 1, 0);
        MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", kEinrichtFehler[0], -1);
        return 0;
    }

    // The family first: the ident check uses the family's card-type mask.
    if (Passt(werte.familie, 0, 1)) SET_VL6_FAMILIE(static_cast<int>(werte.familie));
    if (iKennungPruefen(werte.kennung.c_str()) != 0) werte.kennung = pStandardKennung(GET_VL6_FAMILIE(), 0);

    if (Passt(werte.sprache, INT_MIN, INT_MAX)) SET_SPRACHE(static_cast<int>(werte.sprache));
    if (Passt(werte.comport, INT_MIN, INT_MAX)) SET_COMPORT(static_cast<int>(werte.comport));
    SET_GERAETEKENNUNG(werte.kennung.c_str());
    if (Passt(werte.regler, 0, 2)) SET_REGLER(static_cast<int>(werte.regler));
    if (Passt(werte.usb, 0, 1)) SET_USB(static_cast<int>(werte.usb));
    if (Passt(werte.familie, 0, 1)) SET_VL6_FAMILIE(static_cast<int>(werte.familie));
    KENNUNG_AUSWERTEN("-1", -1, 0);
    return 1;
}

int KONFIG_SCHREIBEN() {
    std::string kennung = GET_GERAETEKENNUNG(0);
    const int art = GET_FEATURE_46();
    if ((art == 1 || art == 2) && kennung.size() >= static_cast<std::size_t>(art)) kennung[art - 1] = '3';
    std::string kennungBytes;
    Utf8ToCp1252(kennung, kennungBytes);

    std::string inhalt;
    for (const std::string& zeile :
         {std::to_string(GET_SPRACHE()), std::to_string(GET_COMPORT()), kennungBytes,
          std::to_string(GET_REGLER()), std::to_string(GET_USB()), std::to_string(GET_VL6_FAMILIE())}) {
        inhalt += zeile;
        inhalt += "\r\n";
    }

    std::string grund;
    std::string pfad = SettingsFilePath(KONFIG_DATEI, &grund);
    if (!pfad.empty() && WriteFileAtomic(pfad, inhalt, &grund)) return 0;
    if (pfad.empty()) pfad = KONFIG_DATEI;
    char text[4096 * 2 + 512];
    std::snprintf(text, sizeof text, kSchreibFehler[iSprachZeile(GET_SPRACHE())], pfad.c_str(),
                  grund.c_str());
    MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", text, -1);
    return 1;
}
