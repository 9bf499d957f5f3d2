/*
 * Fills the data set with default values and builds a new data set on top of that. Defaults are
 * applied in repeated passes over the parameter list until a pass changes nothing, since one
 * default can depend on another parameter. A new data set first settles what happens to unsaved
 * changes, then the card type, and only then resets the values, because the defaults are to match
 * the chosen card. Saving, fieldbus lists and the limit check are reached through replaceable
 * function pointers that have a built-in stand-by function.
 */
#include "app/defaults.h"

#include <cstring>
#include <string>

#include "app/frame_values.h"
#include "app/ident.h"
#include "link/fieldbus_lists.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/limits.h"
#include "state/parameters.h"
#include "state/profiles.h"
#include "state/program_state.h"
#include "state/setters.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/texts.h"
#include "ui_link/choice_dialogs.h"
#include "ui_link/plausibility.h"

namespace {

// Upper bound for the passes, so that defaults which keep changing one another cannot loop
// forever; normally a pass without a change ends the loop earlier.
constexpr int kDurchlaeufe = 4;
// The row is the card type, the column the family.
constexpr const char* kTypTexte[3][2] = {{"PX830", "VL630"}, {"PX830", "VL633"}, {"PX830", "VL636"}};

// The result 0 means not saved, so a new data set stops here if the user wants to save first.
int NichtGespeichert(int, char*, int, const char*, const char*) {
    return 0;
}
ParameterSpeichernFunktion gSpeichern = NichtGespeichert;

void BusTabellenFreigeben() {
    for (auto& satz : FeldbusListen) {
        satz.liste92 = {};
        satz.liste93 = {};
        satz.liste94 = {};
    }
}
BusTabellenInitFunktion gBusTabellenInit = BusTabellenFreigeben;

signed char OhneGrenzwertPruefung(const char*, int) {
    return 0;
}
GrenzwertPruefungFunktion gGrenzwertPruefung = OhneGrenzwertPruefung;

// Every element of one parameter, in the selected set and solenoid row, to its default. Returns true
// when a value changed.
bool ElementeSetzen(int nr, int typ) {
    // Old and new text are both read back through iGetParamText. A default that is stored in
    // altered form, for instance shortened, therefore does not count as a change in every pass.
    if (typ == 0) {
        char text[PARAM_TEXT_MAX_BYTES] = "";
        char vorher[PARAM_TEXT_MAX_BYTES] = "";
        if (!iGetParamDefault(text, nr, 0)) return false;
        iGetParamText(nr, 0, vorher, sizeof vorher);
        iSetParamWert(nr, 0, text, 0, 0.0);
        iGetParamText(nr, 0, text, sizeof text);
        return std::strcmp(text, vorher) != 0;
    }
    bool geaendert = false;
    // Bytes per element: types 1 and 3 use four, the other numeric types eight. A parameter of 40
    // bytes thus has ten or five elements.
    const int breite = (typ == 1 || typ == 3) ? 4 : 8;
    const int elemente = iGetParamGroesse(typ, nr) / breite;
    for (int e = 0; e < elemente; ++e) {
        int t = -1;
        void* adresse = piGetParamAdresse(&t, nr, e);
        // An element without storage or of another type is skipped, because the width used for
        // copying would not be right for it.
        if (!adresse || t != typ) continue;
        unsigned char vorher[8];
        std::memcpy(vorher, adresse, static_cast<std::size_t>(breite));
        iGetParamDefault(adresse, nr, e);
        // Compares the raw bytes, so one comparison serves integers and floating-point values
        // alike.
        geaendert = geaendert || std::memcmp(vorher, adresse, static_cast<std::size_t>(breite)) != 0;
    }
    return geaendert;
}

// One pass over the data set in list order. Returns true when a value changed.
bool StandardDurchlauf() {
    bool geaendert = false;
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        const int typ = ParameterTypen[i];
        if (typ == 0) {
            // The call stands left of the || on purpose: the other way round, the first change
            // would keep all later parameters from being set.
            geaendert = ElementeSetzen(nr, 0) || geaendert;
            continue;
        }
        int art = 0;
        const int saetze = iGetParamSatzAnzahl(nr, &art);
        for (int s = 0; s < saetze; ++s) {
            // Only kind 1 has a value per parameter set; for other kinds set 0 stays selected. The
            // selection is left standing, and PARAMETER_INITIALISIEREN returns to set 0
            // afterwards.
            piSetParamSatz(art == 1 ? s : 0);
            geaendert = ElementeSetzen(nr, typ) || geaendert;
            // These two also have a second solenoid row, which is selected for one more round and
            // then deselected, so the following parameters use row 0 again.
            if (nr == 223 || nr == 224) {
                SET_MAGNET(1);
                geaendert = ElementeSetzen(nr, typ) || geaendert;
                SET_MAGNET(0);
            }
        }
    }
    return geaendert;
}

// Reads a numeric parameter as double, taking the integer or the real result according to its
// type; a failed read gives 0.0.
double Wert(int nr) {
    char text[PARAM_TEXT_MAX_BYTES];
    int ganz = 0;
    double real = 0.0;
    int typ = -1;
    piGetParamAdresse(&typ, nr, 0);
    if (iGetParamWert(nr, 0, text, &ganz, &real) != 0) return 0.0;
    return (typ == 1 || typ == 3) ? ganz : real;
}

}  // namespace

const char* pKartenTypText(int family, int cardType) {
    // Family 1 with card type 2 gives "VL636"; a card type of 7 falls back to row 0.
    return kTypTexte[cardType >= 0 && cardType <= 2 ? cardType : 0][family == 1 ? 1 : 0];
}

void vSetParameterSpeichern(ParameterSpeichernFunktion funktion) {
    // Null brings back the stand-by function, so the pointer can be called without a test.
    gSpeichern = funktion ? funktion : NichtGespeichert;
}

void vSetBusTabellenInit(BusTabellenInitFunktion funktion) {
    gBusTabellenInit = funktion ? funktion : BusTabellenFreigeben;
}

void vSetGrenzwertPruefung(GrenzwertPruefungFunktion funktion) {
    gGrenzwertPruefung = funktion ? funktion : OhneGrenzwertPruefung;
}

void vFirmwareTexteSetzen() {
    iSetParamWert(542, 0, pFirmwareMaximum(GET_VL6_FAMILIE()), 0, 0.0);
    iSetParamWert(543, 0, "1.0", 0, 0.0);
}

void vFaktorPegelSetzen() {
    dFaktorPegel = 2.0 * Wert(521);
}

void PARAMETER_INITIALISIEREN(int mode) {
    if (mode == 0) SET_FEATURE_SKALIERUNG(1);

    // Some defaults follow parameters that come later in the list (the analog output range follows
    // the output signal): further passes give each the default that goes with the others' defaults.
    for (int durchlauf = 0; durchlauf < kDurchlaeufe; ++durchlauf)
        if (!StandardDurchlauf()) break;

    iEingangZuordnungPruefen(0, 0, 0);
    iEingangZuordnungPruefen(0, 0, 1);
    // The third assignment is checked only when a controller type is set.
    if (GET_REGLERART() != 0) iEingangZuordnungPruefen(0, 0, 2);

    if (mode == 0 || mode == 2) vFirmwareTexteSetzen();
    // Must follow the passes, since it is computed from parameter 521.
    vFaktorPegelSetzen();
    gBusTabellenInit();
    piSetParamSatz(0);
    iSetParamWert(901, 0, nullptr, 0, 0.0);
    iSetParamWert(902, 0, nullptr, 0, 0.0);
}

int NEUER_DATENSATZ(int ask, int choose) {
    // Kept because the choice below may switch the family before the old one is needed.
    const int familieVorher = GET_VL6_FAMILIE();

    if (GET_DATEN_GEAENDERT() && ask != 0) {
        const std::string frage = Utf8Cut(pTextAllg(GET_DATEI_ZUGEORDNET() ? 13 : 12, GET_SPRACHE()), 79);
        const int antwort =
            MELDUNG((ask == 1 ? MELDUNG_JA_NEIN : MELDUNG_JA_NEIN_ABBRECHEN) | MELDUNG_JA_VORGABE,
                    MELDUNG_FRAGE, 1, "", frage.c_str(), -1);
        // 0 abandons the new data set, 1 goes on without saving, and other answers save first. A
        // failed save returns before anything has been reset.
        if (antwort == 0) return 0;
        if (antwort == 1) {
            SET_DATEN_GEAENDERT(0);
        } else {
            char name[PARAM_TEXT_MAX_BYTES] = "";
            iGetParamText(643, 0, name, sizeof name);
            if (!gSpeichern(1, name, 25, GET_PROGRAMMTITEL(), "1.5.1.6")) return 0;
        }
    }

    int wahl = 0;
    if (choose == 1) {
        const int kartentyp = GET_KARTENTYP() <= 2 ? GET_KARTENTYP() : 0;
        // Position 11 of the standard ident is the preset for the solenoid choice, and the dialog
        // can change it through the pointer.
        char magnete = pStandardKennung(GET_VL6_FAMILIE(), kartentyp)[11];
        wahl = KARTENTYP_AUSWAHL(kartentyp, &magnete);
        if (wahl == -2) {
            SET_VL6_FAMILIE(1);
            char code[3 * KENNUNG_ZEICHEN + 1];
            const int jetzt = GET_KARTENTYP() <= 2 ? GET_KARTENTYP() : 0;
            // The device's own ident is the starting point only if the family was already 1;
            // otherwise it would describe a card of the other family, and the standard ident is
            // used.
            TEXT_KOPIEREN(code, familieVorher == 1 ? GET_GERAETEKENNUNG(0) : pStandardKennung(1, jetzt));
            const int modell = OFFLINE_KARTENTYP_WAHL(code);
            if (modell != -1) KENNUNG_AUSWERTEN(pKartenTypText(1, modell), -1, 0);
        } else if (wahl >= 0 && wahl <= 2) {
            const int familie = GET_VL6_FAMILIE();
            iStandardKennungMagnete(familie, wahl, magnete);
            SET_GERAETEKENNUNG(pStandardKennung(familie, wahl));
            KENNUNG_AUSWERTEN(pKartenTypText(familie, wahl), 1, 0);
        }
    }

    iSetParamWert(643, 0, "noname", 0, 0.0);
    iLoescheAlleProfile();
    SET_DATEI_ZUGEORDNET(0);
    PARAMETER_INITIALISIEREN(0);
    // Runs after the defaults, so that it judges the new values and not the old ones.
    gGrenzwertPruefung("p", 0);
    vMenueAktualisieren(1);
    // Left out only when the card choice returned -1. Without a choice wahl is still 0, so the
    // ident is evaluated.
    if (wahl != -1) KENNUNG_AUSWERTEN("-1", -1, 0);
    return 1;
}
