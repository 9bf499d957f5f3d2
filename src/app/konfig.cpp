#include "app/konfig.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "app/defaults.h"
#include "app/ident.h"
#include "platform/util/charset.h"
#include "platform/util/files.h"
#include "state/device_ident.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui_link/plausibility.h"

namespace {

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

// The file holds six short lines; anything far larger is no configuration file.
constexpr std::size_t kKonfigMaxGroesse = 64 * 1024;
// The ident the file holds: as read at start-up, or as written last.
std::string g_kennungDatei;

struct DateiZu {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int KONFIG_LESEN() {
    KonfigWerte werte;
    bool gelesen = false;
    const std::string pfad = SettingsFilePath(KONFIG_DATEI);
    // A file that cannot be read, or is no regular file of a configuration file's size (a folder,
    // a FIFO, a device), counts as a missing file.
    std::string bytes;
    if (!pfad.empty() && ReadRegularFile(pfad, kKonfigMaxGroesse, bytes) == ReadFileResult::Ok)
        gelesen = KonfigZerlegen(bytes, werte);

    if (!gelesen) {
        SET_SPRACHE(0);
        SET_COMPORT(2);
        SET_GERAETEKENNUNG(pStandardKennung(0, 0));
        g_kennungDatei.clear();
        SET_REGLER(0);
        SET_USB(0);
        SET_VL6_FAMILIE(0);
        vFirmwareTexteSetzen();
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
    g_kennungDatei = werte.kennung;
    if (Passt(werte.regler, 0, 2)) SET_REGLER(static_cast<int>(werte.regler));
    if (Passt(werte.usb, 0, 1)) SET_USB(static_cast<int>(werte.usb));
    if (Passt(werte.familie, 0, 1)) SET_VL6_FAMILIE(static_cast<int>(werte.familie));
    // No parameter has a value yet: without a firmware text every capability that follows the
    // version would stay clear, and the defaults computed next (the scaling factors among them)
    // would be those of no card at all.
    vFirmwareTexteSetzen();
    KENNUNG_AUSWERTEN("-1", -1, 0);
    return 1;
}

int KONFIG_SCHREIBEN() {
    // Only a card's ident (read from a card or a file) is kept: the placeholder that demo's
    // exchanges answer without a card would make the next start with a real card begin from a
    // wrong ident, so the file's ident stays.
    std::string kennung = iKennungPruefen(GET_GERAETEKENNUNG(0)) == 0 ? sKennungDateiform() : g_kennungDatei;
    if (kennung.empty()) kennung = pStandardKennung(GET_VL6_FAMILIE(), 0);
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
    if (!pfad.empty() && WriteFileAtomic(pfad, inhalt, &grund)) {
        g_kennungDatei = kennung;
        return 0;
    }
    if (pfad.empty()) pfad = KONFIG_DATEI;
    char text[4096 * 2 + 512];
    std::snprintf(text, sizeof text, kSchreibFehler[iSprachZeile(GET_SPRACHE())], pfad.c_str(),
                  grund.c_str());
    MELDUNG(MELDUNG_OK, MELDUNG_FEHLER, 1, "", text, -1);
    return 1;
}
