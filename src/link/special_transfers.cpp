// Special transfers: scaled values, direct actuation, manual operation, per-solenoid groups,
// valve-specific settings, drive factors and recording parameters.
#include "link/special_transfers.h"

#include <cstring>
#include <vector>

#include "link/comm_errors.h"
#include "link/search.h"
#include "link/transfers.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "state/signals.h"
#include "state/window_codes.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

constexpr int kGruppeB0 = 0xB0;
constexpr int kGruppeBD = 0xBD;
// The transfers treat these two groups apart: a successful 80h write or 81h read leaves the port
// open, and an array parameter contributes just the element of the channel held in 302.
constexpr int kGruppeAufzSchreiben = 0x80;
constexpr int kGruppeAufzLesen = 0x81;
constexpr int kAbbrechenFrage = 17;      // TEXT_ALLG: interrupt the communication?
constexpr int kAbgebrochenMeldung = 18;  // TEXT_ALLG: communication stopped
// Elemente in transfers.cpp accepts the same range: a value of 302 outside 0 to 5 falls back to
// element 0 there, so the two limits have to change together.
constexpr int kMaxKanaele = 6;

// Stands in until a check is set, so that the callers can call the pointer without a null test.
void KeinePruefung() {}
GrenzwertPruefungPFunktion g_grenzwertPruefung = KeinePruefung;

}  // namespace

// With this default VENTILPARAMETER_LESEN ends with -1 before it looks at the link.
int (*pfParameterSendenAuswahl)() = [] { return -1; };

namespace {

const char* const kTitelAnpassen[3] = {"Aktualisieren Parameterwerte", "Adapting parameters",
                                       "Adapter valeurs de paramètres"};
const char* const kTitelAufzSenden[3] = {"Senden Signalaufzeichnungs - Parameter",
                                         "Transimitting signal recording parameters",
                                         "Transmettre paramètres d'enregistrement du signal"};
const char* const kTitelAufzLesen[3] = {"Lesen Signalaufzeichnungs - Parameter",
                                        "Loading signal recording parameters",
                                        "Charger paramètres d'enregistrement du signal"};

// The link's language index follows parameter 61; the text row comes from the one rule.
int SprachZeileSetzen() {
    iSprachIndex = GET_SPRACHE();
    return iSprachIndexZeile();
}

// The class is a text that may name several card types, so the type is searched as a substring of
// it.
bool KlasseHat(int nr, const char* kartentyp) {
    char klasse[8];
    iGetParamKlasse(klasse, nr);
    return std::strstr(klasse, kartentyp) != nullptr;
}

// The question whether to interrupt the communication; true for Yes.
bool AbbrechenFrage() {
    return MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 1, "",
                   pTextAllg(kAbbrechenFrage, SprachZeileSetzen()), -1) == 2;
}

// Updates the progress panel; after a Cancel asks whether to stop and, on Yes, says that the card
// may be programmed incompletely. True: the user stopped the transfer.
bool FortschrittAbgebrochen(int prozent) {
    // A Cancel alone stops nothing: answered with No, the question returns false and the transfer
    // goes on with the next step.
    if (FORTSCHRITT(2, "", prozent, 0) != 1) return false;
    if (!AbbrechenFrage()) return false;
    MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", pTextAllg(kAbgebrochenMeldung, SprachZeileSetzen()), -1);
    return true;
}

// Walks the data-set list: for each parameter that `nimmt` accepts and that exists on the card
// type, runs `schritt`, which returns a transfer result; under the progress panel when asked.
// Returns the first failure, 2 after a confirmed Cancel; every failure switches OFF-Line.
template <typename Nimmt, typename Schritt>
int ListeUebertragen(int progress, Nimmt nimmt, Schritt schritt) {
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);
    if (progress) FORTSCHRITT(1, kTitelAnpassen[SprachZeileSetzen()], 0, 0);
    int ergebnis = 0;
    // The percentage follows the place in the whole list, not the number of values moved, so the
    // panel jumps over the entries that were skipped.
    for (int i = 0; i < ANZAHL_PARAMETER && ergebnis == 0; ++i) {
        const int nr = ParameterNummern[i];
        if (!nimmt(nr) || !KlasseHat(nr, kartentyp)) continue;
        ergebnis = schritt(nr);
        // The Cancel is looked at only after a successful step, so a transfer failure is not
        // replaced by the 2 of a stop.
        if (ergebnis == 0 && progress && FortschrittAbgebrochen(i * 100 / ANZAHL_PARAMETER)) ergebnis = 2;
    }
    if (progress) FORTSCHRITT(3, "", 100, ergebnis);
    // Covers a confirmed Cancel too, and a step that returned 1 before anything was sent, where no
    // transfer has switched OFF-Line.
    if (ergebnis != 0) OFFLINE_SCHALTEN();
    return ergebnis;
}

}  // namespace

void SET_GRENZWERT_PRUEFUNG_P(GrenzwertPruefungPFunktion f) {
    g_grenzwertPruefung = f ? f : KeinePruefung;
}

GrenzwertPruefungPFunktion GET_GRENZWERT_PRUEFUNG_P() {
    return g_grenzwertPruefung;
}

int SKALIERTE_PARAMETER_SENDEN(int kind, int progress) {
    if (!GET_ONLINE()) return -1;
    // Runs before the first value is sent, so that a value the check corrects goes out corrected.
    g_grenzwertPruefung();
    return ListeUebertragen(
        progress, [kind](int nr) { return iParamSkalierungsAbhaengig(nr, kind) != 0; },
        [](int nr) {
            double faktor = 0.0;
            // The rounded value is stored back first because the write takes its value from the
            // data set; card and data set then agree. A parameter with factor kind 0 is sent as
            // stored.
            if (iGetParamFaktorGesamt(&faktor, nr) != 0) {
                double wert = 0.0;
                if (iGetParamWert(nr, 0, nullptr, nullptr, &wert) == 0)
                    iSetParamWert(nr, 0, nullptr, 0, dRundeAufRaster(wert, faktor, 0, 0.0, 0.0));
            }
            int gruppe = 0;
            const int position = iGetParamSchreibBefehl(&gruppe, nr, 0);
            if (position < 1) return 1;
            // A position other than 0 selects the position mode, one value here, and the null
            // lists make the transfer use the program's own parameter lists. Each call opens and
            // closes its own transfer bracket.
            return GRUPPEN_SCHREIBEN(gruppe, 1, position, nullptr, nullptr, 0);
        });
}

// The selector rules of the actuation write. Every write result is passed on: switching the
// actuation off can fail, and the caller must know that the valve may still be driven. The values
// are stored as the rules say whatever a write gave (a failed write has switched OFF-Line, so the
// later writes send nothing).
int GRUPPE_B0_SCHREIBEN(int selector, int value, int on, int numbers[3], int types[3]) {
    int t = 0;
    // The pointers lead into the stored values, and the group write reads its values from that
    // storage. Each value must therefore be set before the write that carries it. All three are
    // checked before the first change, so a missing one leaves the others as they were.
    int* a = static_cast<int*>(piGetParamAdresse(&t, numbers[0], 0));
    int* b = static_cast<int*>(piGetParamAdresse(&t, numbers[1], 0));
    int* c = static_cast<int*>(piGetParamAdresse(&t, numbers[2], 0));
    if (!a || !b || !c) return 1;
    int ergebnis = 0;
    auto schreibe = [&](int count, int first) {
        const int r = GRUPPEN_SCHREIBEN(kGruppeB0, count, first, types, numbers, 3);
        // Keeps the first failure: a later write, refused with -1 because the program is OFF-Line
        // by then, must not hide it.
        if (ergebnis == 0) ergebnis = r;
    };
    if (on == 0) {
        *a = 1;
        *b = 0;
        *c = 0;
        schreibe(3, 0x20);
        return ergebnis;
    }
    // Goes out as a write of its own, ahead of the value, so that 501 is 0 on the card before a
    // solenoid gets its new value.
    if (*a == 1) {
        *a = 0;
        schreibe(1, 0x20);
    }
    switch (selector) {
        case 0:
            *b = value;
            // With value 300 and 503 at 200, 502 becomes 300 and 503 becomes 0, and both go out in
            // one write from 21h. With 503 already 0, position 21h alone is written.
            if (*c != 0) {
                *c = 0;
                schreibe(2, 0x21);
            } else {
                schreibe(1, 0x21);
            }
            break;
        case 1:
            *c = value;
            // The mirror case: the two-value write still begins at 21h, because the cleared 502
            // lies before 503; otherwise only 22h is sent.
            if (*b != 0) {
                *b = 0;
                schreibe(2, 0x21);
            } else {
                schreibe(1, 0x22);
            }
            break;
        case 2:
        case 3:
            *b = value;
            // A 1 in 501 has been cleared above, so this branch takes any other value than 0; 501
            // and 502 then go out together from 20h.
            if (*a != 0) {
                *a = 0;
                schreibe(2, 0x20);
            } else {
                schreibe(1, 0x21);
            }
            break;
        // An unknown selector drives nothing; at most the clearing of 501 has been sent, and its
        // result is returned.
        default:
            break;
    }
    return ergebnis;
}

// The word is a sum of bits: on, fast and direction 2 give 1 + 2 + 8 = 11. Without `on` the other
// arguments are ignored and 0 is sent; a direction other than 1 or 2 adds no bit.
int WERT_BD_SENDEN(int on, int fast, int direction) {
    int wort = 0;
    if (on) {
        wort = 1 + (fast ? 2 : 0);
        if (direction == 1) wort += 4;
        if (direction == 2) wort += 8;
    }
    return WERT_SENDEN(1, &wort, kGruppeBD, 0x20, 1, 1.0);
}

int MAGNETWEISE_UEBERTRAGEN(int direction, int types[], int numbers[]) {
    if (direction != 0 && direction != 1) return -2;
    const int magnete = GET_ANZAHL_MAGNETE();
    int t = 0;
    if (!piGetParamAdresse(&t, 221, 0)) return -2;
    int gruppe = 0;
    const int position = iGetParamSchreibBefehl(&gruppe, 221, 0);
    int lesegruppe = 0;
    iGetParamLeseBefehl(&lesegruppe, 221, 0);
    // The selection of the solenoid goes to the write group in both directions; only the transfer
    // after it changes to the read group.
    const int transfer = direction == 0 ? gruppe : lesegruppe;

    SET_FLAG_79(1);
    int ergebnis = 0;
    // SET_MAGNET refuses a solenoid that the storage does not hold: those take no part.
    for (int k = 0; k < magnete && ergebnis == 0 && SET_MAGNET(k) == 0; ++k) {
        int auswahl = k;
        // The program's own selection was made by SET_MAGNET in the loop condition; this tells the
        // card the same one. If it fails, the group must not be moved, as it could belong to
        // another solenoid.
        ergebnis = WERT_SENDEN(1, &auswahl, gruppe, position, 1, 1.0);
        if (ergebnis != 0) break;
        if (direction == 0) {
            // First position 0 with count 1 means one whole group, not one value.
            ergebnis = GRUPPEN_SCHREIBEN(transfer, 1, 0, types, numbers, ANZAHL_PARAMETER);
        } else {
            ergebnis = GRUPPEN_LESEN(transfer, 1, 0, types, numbers, ANZAHL_PARAMETER);
            if (ergebnis == 0) {
                // After a successful read 223 is filled from the data set: from parameter 4 for
                // the second solenoid while parameter 121 is 3, in the other cases from parameter
                // 2.
                const int quelle = (k == 1 && GET_PARAMETER_121() == 3) ? 4 : 2;
                double totband = 0.0;
                if (iGetParamWert(quelle, 0, nullptr, nullptr, &totband) == 0)
                    iSetParamWert(223, 0, nullptr, 0, totband);
            }
        }
    }
    // The loop is left by `break` and not by `return`, so that the selection and the flag are put
    // back after a failure as well.
    SET_MAGNET(0);
    SET_FLAG_79(0);
    return ergebnis;
}

int VENTILPARAMETER_LESEN(int progress) {
    const int wahl = pfParameterSendenAuswahl();
    // The answer 0 returns before the ON-Line test, so sending everything needs no link at this
    // point. Anything but 0 and 1 counts as cancelled.
    if (wahl != 1) return wahl == 0 ? 0 : -1;
    if (!GET_ONLINE()) return -1;
    return ListeUebertragen(
        progress, [](int nr) { return iParamMagnetAusgang(nr) != 0; },
        [](int nr) { return PARAMETER_LESEN(nr, 0, nullptr); });
}

int ANTRIEB_PARAMETER_LESEN() {
    const bool druck = iGetParamInt(41, 0) == -9 || iGetParamInt(41, 0) == -10;
    // Both ways use this one list, so the factors read ON-Line are the same ones that are computed
    // OFF-Line.
    std::vector<int> faktoren = {526, 528};
    if (GET_WIRKUNGSGRAD_1()) faktoren.push_back(1522);
    if (druck) faktoren.insert(faktoren.end(), {1523, 1524, 1525, 1526});
    if (GET_ONLINE()) {
        int ergebnis = 0;
        for (int nr : faktoren) {
            ergebnis = PARAMETER_LESEN(nr, 0, nullptr);
            if (ergebnis != 0) break;
        }
        return ergebnis;
    }
    // The defaults replace the stored 522 and 523 and must be in place before the factors are
    // computed from them; the limit check comes last, when the new factors are stored.
    for (int nr : {522, 523}) {
        int t = 0;
        if (void* adresse = piGetParamAdresse(&t, nr, 0)) iGetParamDefault(adresse, nr, 0);
    }
    for (int nr : faktoren) dAufloesungsFaktor(nr, 1);
    g_grenzwertPruefung();
    return 0;
}

int AUFZEICHNUNG_PARAMETER_UEBERTRAGEN(int direction) {
    const int sprache = SprachZeileSetzen();
    std::vector<int> nummern;
    std::vector<int> typen;
    for (int i = 0; i < ANZAHL_PARAMETER && ParameterNummern[i] != 0; ++i) {
        char fenster[4];
        iGetParamFenster(fenster, ParameterNummern[i]);
        // Only parameters whose window text contains J take part; numbers and types are appended
        // together because the transfers read both lists by the same index.
        if (!std::strchr(fenster, 'J')) continue;
        nummern.push_back(ParameterNummern[i]);
        typen.push_back(ParameterTypen[i]);
    }
    const int laenge = static_cast<int>(nummern.size());
    FORTSCHRITT(1, direction == 0 ? kTitelAufzSenden[sprache] : kTitelAufzLesen[sprache], 0, 0);
    int kanaele = GET_ANZAHL_AUFZEICHNUNGSKANAELE();
    if (kanaele > kMaxKanaele) kanaele = kMaxKanaele;
    int ergebnis = 0;
    // An empty list must not reach the transfers: they take length 0 as the program's full
    // parameter lists.
    for (int k = 0; k < kanaele && ergebnis == 0 && laenge > 0; ++k) {
        iAktuellerKanal(0, k);
        // The transfers read 302 to pick the array element, so it must hold channel k before the
        // group is moved.
        iSetParamWert(302, 0, nullptr, k, 0.0);
        // The first channel has seven values after 302, the others three. A write includes 302
        // itself and so moves 8 or 4 values.
        const int n = k == 0 ? 7 : 3;
        int gruppe = 0;
        const int position = iGetParamSchreibBefehl(&gruppe, 302, 0);
        int t = 0;
        // A channel without storage of 303 is passed over without an error.
        if (position >= 1 && piGetParamAdresse(&t, 303, k)) {
            if (direction == 0) {
                ergebnis = GRUPPEN_SCHREIBEN(kGruppeAufzSchreiben, n + 1, position, typen.data(),
                                             nummern.data(), laenge);
            } else {
                // Reading starts with a write of one value at the position of 302, and the values
                // are then read from the position after it.
                ergebnis = GRUPPEN_SCHREIBEN(kGruppeAufzSchreiben, 1, position, typen.data(), nummern.data(),
                                             laenge < 2 ? laenge : 2);
                if (ergebnis == 0)
                    ergebnis = GRUPPEN_LESEN_2(kGruppeAufzLesen, n, position + 1, typen.data(),
                                               nummern.data(), laenge);
            }
        }
        if (ergebnis != 0) break;
        // The share is taken of six channels, not of those present: two channels show 16 and 33,
        // and the closing call brings 100.
        if (FORTSCHRITT(2, "", (k + 1) * 100 / kMaxKanaele, 0) == 1 && AbbrechenFrage()) ergebnis = 2;
    }
    FORTSCHRITT(3, "", 100, ergebnis);
    return ergebnis;
}
