// The file-selection dialog with its path checks and overwrite question.
#include "ui/file_select.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gui/gui.h"
#include "state/device_ident.h"
#include "ui/input.h"
#include "ui/message_box.h"

namespace {

void Warnung(const char* text) {
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", text, 0);
}

// The file can be opened for writing without changing it (neither truncated nor appended to).
bool Beschreibbar(const std::string& pfad) {
    std::FILE* datei = std::fopen(pfad.c_str(), "r+");
    if (!datei) return false;
    std::fclose(datei);
    return true;
}

}  // namespace

int iDateiAuswahl(char* pfad, std::size_t groesse, const char* titel, int art, int speichern, int maxLaenge) {
    if (!pfad || groesse == 0) return 0;
    const int modus = speichern ? VAL_SAVE_BUTTON : VAL_LOAD_BUTTON;
    for (;;) {
        const int sprache = GET_SPRACHE();
        std::string gewaehlt;
        const int r = FileSelectPopup("", "", pDateiMuster(art), titel ? titel : "", modus, &gewaehlt);
        // A popup that cannot be shown would fail again: it ends the dialog like Cancel.
        if (r == VAL_NO_FILE_SELECTED || r < 0) return 0;
        const int pruefung = iDateiPfadPruefen(gewaehlt.c_str(), maxLaenge);
        if (pruefung == 1 || gewaehlt.size() >= groesse) {
            Warnung(pPfadUngueltigText(sprache));
            continue;
        }
        if (pruefung == 2) {
            Warnung(sDateinameZuLangText(maxLaenge, sprache).c_str());
            continue;
        }
        if (r == VAL_EXISTING_FILE_SELECTED) {
            if (speichern) {
                if (MELDUNG(MELDUNG_JA_NEIN, MELDUNG_WARNUNG, 0, "", pUeberschreibenText(sprache), 0) != 2)
                    continue;
                if (!Beschreibbar(gewaehlt)) {
                    Warnung(pSchreibgeschuetztText(sprache));
                    continue;
                }
            }
        } else if (!speichern) {
            continue;  // a new name cannot be loaded
        }
        std::memcpy(pfad, gewaehlt.c_str(), gewaehlt.size() + 1);
        return 1;
    }
}
