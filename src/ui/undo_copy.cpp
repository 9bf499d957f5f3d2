// Saving and restoring the values of a parameter window's entries.
#include "ui/undo_copy.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "state/text_buffer.h"

namespace {

// Entries of these classes take part: stored parameters, identification texts, program settings
// and interface settings.
bool NimmtTeil(const ParamEintrag& e) {
    // The length is bounded by the array, so a class text that fills it without a terminator is
    // still read correctly.
    const std::string_view klasse(e.sKlasse, strnlen(e.sKlasse, sizeof e.sKlasse));
    // One matching letter anywhere in the class is enough; an empty class matches none and leaves
    // the entry out.
    return klasse.find_first_of("pilt") != std::string_view::npos;
}

// Limits the loops to rows that WerteCache has. Null entries or a bad slot give 0, a negative
// count becomes 0, and entries from index WERTECACHE_ZEILEN on are ignored.
int Anzahl(const ParamEintrag* eintraege, int anzahl, int slot) {
    if (!eintraege || slot < 0 || slot >= PARAM_WERT_SLOTS) return 0;
    return std::clamp(anzahl, 0, WERTECACHE_ZEILEN);
}

}  // namespace

// Entry i goes to cache row i, and skipped entries leave their row as it was. Restoring therefore
// needs the same entries in the same order and the same slot.
void iWerteSichern(ParamEintrag* eintraege, int anzahl, int slot) {
    const int n = Anzahl(eintraege, anzahl, slot);
    for (int i = 0; i < n; ++i) {
        const ParamEintrag& e = eintraege[i];
        const void* wert = e.pWert[slot];
        if (!wert || !NimmtTeil(e)) continue;
        WerteCacheZeile& zeile = WerteCache[i];
        switch (e.iTyp) {
            case PARAM_TYP_TEXT:
                TextKopierenBegrenzt(zeile.sText, sizeof zeile.sText, static_cast<const char*>(wert),
                                     WERTECACHE_TEXT - 1);
                break;
            case PARAM_TYP_INT:
            case PARAM_TYP_INT_FELD:
                zeile.iWert[slot] = *static_cast<const int*>(wert);
                break;
            case PARAM_TYP_REAL:
            case PARAM_TYP_REAL_FELD:
                zeile.dWert[slot] = *static_cast<const double*>(wert);
                // Both fields start out equal after a save.
                zeile.dLetzterWert[slot] = zeile.dWert[slot];
                break;
            default:
                // Leaves the loop pass early, so an unknown type does not change the row's control
                // id either.
                continue;
        }
        zeile.iControl = e.iCtrl;
    }
}

// Expects an earlier iWerteSichern for the same entries and slot, since it writes back whatever
// the cache rows hold. The cache itself stays unchanged, so restoring can be repeated.
void iWerteZuruecksetzen(ParamEintrag* eintraege, int anzahl, int slot) {
    const int n = Anzahl(eintraege, anzahl, slot);
    for (int i = 0; i < n; ++i) {
        const ParamEintrag& e = eintraege[i];
        void* wert = e.pWert[slot];
        if (!wert || !NimmtTeil(e)) continue;
        const WerteCacheZeile& zeile = WerteCache[i];
        switch (e.iTyp) {
            case PARAM_TYP_TEXT: {
                // The saved text came out of this same value, so it fits where it came from.
                const std::size_t laenge = strnlen(zeile.sText, sizeof zeile.sText - 1);
                // Copies just the text's bytes and then the terminator, not the full cache field,
                // because the target may be smaller than that field.
                std::memcpy(wert, zeile.sText, laenge);
                static_cast<char*>(wert)[laenge] = '\0';
                break;
            }
            case PARAM_TYP_INT:
            case PARAM_TYP_INT_FELD:
                *static_cast<int*>(wert) = zeile.iWert[slot];
                break;
            case PARAM_TYP_REAL:
            case PARAM_TYP_REAL_FELD:
                *static_cast<double*>(wert) = zeile.dWert[slot];
                break;
            default:
                break;
        }
    }
}
