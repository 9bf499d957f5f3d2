// The limit check and the correction list.
#include "ui_link/limit_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/search.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/table.h"
#include "platform/util/charset.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/presentation.h"
#include "state/program_state.h"
#include "state/units.h"
#include "state/window_codes.h"
#include "ui/help.h"
#include "ui/list_window.h"
#include "ui/message_box.h"
#include "ui/tables.h"
#include "ui/texts.h"
#include "ui_link/plausibility.h"

std::vector<GrenzwertEintrag> GrenzwertListe;
int iGrenzwertAnzahl = 0;

namespace {

constexpr std::size_t kNameZeichen = 100;
constexpr std::size_t kWertZeichen = 30;
constexpr std::size_t kDefaultZeichen = 53;

// ---- texts ----

const TextZeile kTitel = {" Grenzwertfehler", " Limiting error", " Erreur valeur limite", nullptr};
const TextZeile kKopf = {"Folgende Parameter wurden auf den Default Wert gesetzt:",
                         "The following parameters are set to default value:",
                         "Les paramètres suivants sont mis à valeur default:", nullptr};
const TextZeile kSpalten[5] = {
    {"Parameter", "Parameter", "Paramètre", nullptr},
    {"Aktueller Wert", "Current Value", "Valeur actuelle", nullptr},
    {"Min. Wert", "Min. Value", "Valeur min.", nullptr},
    {"Max. Wert", "Max. Value", "Valeur max.", nullptr},
    {"Default Wert", "Default value", "Valeur default", nullptr},
};
const TextZeile kAktualisieren = {
    "Sollen die geänderten Parameter auf der\nangeschlossenen Morvelan-Elektronik aktualisiert werden?",
    "Do you want to update the changed\nparameter on the connected Morvelan-Electronic?",
    "Voulez-vous actualiser les paramètres\nchangés sur la Morvelan-éléctronique connectée?", nullptr};
const TextZeile kFortschritt = {"Aktualisieren Parameterwerte", "Adapting parameters",
                                "Adapter valeurs de paramètres", nullptr};

const char* Text(const TextZeile& zeile) {
    return pTextWahl(&zeile, GET_SPRACHE());
}

// ---- row texts ----

std::string Ganz(int v) {
    return std::to_string(v);
}

// A real as plain decimal text without trailing zeros; a value too large for the field in the
// exponent form; a value not a number as "NaN".
std::string Reell(double x) {
    if (std::isnan(x)) return "NaN";
    char t[400];
    std::snprintf(t, sizeof t, "%f", x);
    std::string s = t;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    if (s.size() > kWertZeichen) {
        std::snprintf(t, sizeof t, "%.6g", x);
        s = t;
    }
    return s;
}

// The limits of an element as texts ("" for a limit it does not have).
struct Grenzen {
    bool hatMin = false, hatMax = false;
    int iMin = 0, iMax = 0;
    double dMin = 0.0, dMax = 0.0;
};

void ZeileAnhaengen(int nr, int e, const std::string& akt, const std::string& min, const std::string& max,
                    const std::string& def) {
    GrenzwertEintrag z;
    z.iParamNummer = nr;
    z.iElement = e;
    z.sParamName = sGrenzwertName(nr, e);
    z.sAktWert = Utf8Cut(akt, kWertZeichen);
    z.sMinWert = Utf8Cut(min, kWertZeichen);
    z.sMaxWert = Utf8Cut(max, kWertZeichen);
    z.sDefaultWert = Utf8Cut(def, kDefaultZeichen);
    GrenzwertListe.push_back(std::move(z));
    iGrenzwertAnzahl = static_cast<int>(GrenzwertListe.size());
}

// An integer with the unit or list text of that value in square brackets.
std::string GanzMitEinheit(int nr, int e, int wert) {
    char einheit[PARAM_EINHEIT_GROESSE];
    iGetParamEinheit(einheit, sizeof einheit, nr, e, 0, wert);
    return Ganz(wert) + " [" + einheit + "]";
}

// Sets an integer element to its default and lists it.
void GanzKorrigieren(int nr, int e, int* wert, const Grenzen& g) {
    const int alt = *wert;
    iGetParamDefault(wert, nr, e);
    ZeileAnhaengen(nr, e, Ganz(alt), g.hatMin ? Ganz(g.iMin) : "", g.hatMax ? Ganz(g.iMax) : "",
                   GanzMitEinheit(nr, e, *wert));
}

void ReellKorrigieren(int nr, int e, double* wert, const Grenzen& g) {
    const double alt = *wert;
    iGetParamDefault(wert, nr, e);
    ZeileAnhaengen(nr, e, Reell(alt), g.hatMin ? Reell(g.dMin) : "", g.hatMax ? Reell(g.dMax) : "",
                   Reell(*wert));
}

// Tests one element; returns the kind of the last row it gave (0 none).
int GanzPruefen(int nr, int e, int* wert) {
    Grenzen g;
    g.hatMin = iGetParamMin(&g.iMin, nr, e) != 0;
    g.hatMax = iGetParamMax(&g.iMax, nr, e) != 0;
    int art = 0;
    if (g.hatMin && *wert < g.iMin) {
        GanzKorrigieren(nr, e, wert, g);
        art = 1;
    }
    if (g.hatMax && *wert > g.iMax) {
        GanzKorrigieren(nr, e, wert, g);
        art = 2;
    }
    return art;
}

double Anzeigeschritt(int nr) {
    double f = 0.0;
    iGetParamAnzeigeFaktor(&f, nr);
    return f;
}

int ReellPruefen(int nr, int e, double* wert) {
    Grenzen g;
    g.hatMin = iGetParamMin(&g.dMin, nr, e) != 0;
    g.hatMax = iGetParamMax(&g.dMax, nr, e) != 0;
    int art = 0;
    // A value that is not a number lies outside every limit: it is corrected as below the minimum
    // (or, without one, as above the maximum).
    if (g.hatMin && (std::isnan(*wert) || *wert < g.dMin - Anzeigeschritt(nr))) {
        ReellKorrigieren(nr, e, wert, g);
        art = 1;
    }
    if (g.hatMax && (std::isnan(*wert) || *wert > g.dMax + Anzeigeschritt(nr))) {
        ReellKorrigieren(nr, e, wert, g);
        art = 2;
    }
    return art;
}

// ---- the dialog ----

// The list on standard error, for a run without any display.
void ListeAusgeben(int anzahl) {
    std::fprintf(stderr, "%s\n%s\n", Text(kTitel), Text(kKopf));
    for (int i = 0; i < anzahl; ++i) {
        const auto& z = GrenzwertListe[static_cast<std::size_t>(i)];
        std::fprintf(stderr, "%s: %s (%s .. %s) -> %s\n", z.sParamName.c_str(), z.sAktWert.c_str(),
                     z.sMinWert.c_str(), z.sMaxWert.c_str(), z.sDefaultWert.c_str());
    }
}

// Shows the list modally until OK, the close box or the close-all request. False when no panel
// could be shown at all.
bool ListeZeigen(int anzahl) {
    static constexpr int kSpaltenBreiten[5] = {190, 90, 90, 90, 120};
    ListenFenster f;
    f.titel = Text(kTitel);
    f.kopf = Text(kKopf);
    for (int c = 0; c < 5; ++c) f.spalten.push_back({Text(kSpalten[c]), kSpaltenBreiten[c], c == 0});
    for (int i = 0; i < anzahl; ++i) {
        const auto& z = GrenzwertListe[static_cast<std::size_t>(i)];
        f.zeilen.push_back({z.sParamName, z.sAktWert, z.sMinWert, z.sMaxWert, z.sDefaultWert});
    }
    // The table holds at least the rows of a data set.
    f.mindestZeilen = ANZAHL_PARAMETER;
    f.hilfeKontext = GET_VL6_FAMILIE() ? 91000 : 100;
    return bListenFensterZeigen(f);
}

// Writes the rows to the card and keeps them. Returns 1 when everything went through, else 0.
int Senden(int anzahl) {
    FORTSCHRITT(1, Text(kFortschritt), 0, 0);
    int ergebnis = 0;
    for (int i = 0; i < anzahl; ++i) {
        const auto& z = GrenzwertListe[static_cast<std::size_t>(i)];
        if (PARAMETER_SCHREIBEN(z.iParamNummer, z.iElement, nullptr) != 0) {
            OFFLINE_SCHALTEN();
            ergebnis = 0;
            break;
        }
        // A row whose write went through counts as done, whether or not the user was asked.
        ergebnis = 1;
        if (FORTSCHRITT(2, "", i * 100 / anzahl, 0) == 1) {
            const int sprache = GET_SPRACHE();
            if (MELDUNG(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_FRAGE, 0, "", pTextAllg(17, sprache),
                        0) == 2) {
                MELDUNG(MELDUNG_OK, MELDUNG_WARNUNG, 0, "", pTextAllg(18, sprache), 0);
                ergebnis = 0;
                break;
            }
        }
    }
    // A keep that failed leaves the card without the corrections (KARTE_BEFEHL has told the user).
    if (ergebnis == 1 && KARTE_BEFEHL(0xA4) != 0) ergebnis = 0;
    FORTSCHRITT(3, "", 0, ergebnis == 0 ? 1 : 0);
    return ergebnis;
}

}  // namespace

signed char iGrenzwertPruefung(const char* klasse, int gruppe) {
    GrenzwertListe.clear();
    iGrenzwertAnzahl = 0;
    int ergebnis = 0;
    char kartentyp[4];
    KARTENTYP_TEXT(kartentyp);
    for (int k = 0; k < ANZAHL_PARAMETER && ParameterNummern[k] != 0 && klasse; ++k) {
        const int nr = ParameterNummern[k];
        if (!iParamGrenzwertPruefbar(nr)) continue;
        char klassen[8] = {};
        iGetParamKlasse(klassen, nr);
        if (!std::strstr(klassen, klasse) || !std::strstr(klassen, kartentyp)) continue;
        if (gruppe != 0) {
            int g = 0;
            iGetParamLeseBefehl(&g, nr, 0);
            if (g != gruppe) continue;
        }
        const int typ = ParameterTypen[k];
        const bool ganz = typ == 1 || typ == 3;
        if (!ganz && typ != 2 && typ != 4) continue;
        const int elemente = iGetParamGroesse(typ, nr) / (ganz ? 4 : 8);
        for (int e = 0; e < elemente; ++e) {
            int t = -1;
            void* adresse = piGetParamAdresse(&t, nr, e);
            if (!adresse) continue;
            const int art = ganz ? GanzPruefen(nr, e, static_cast<int*>(adresse))
                                 : ReellPruefen(nr, e, static_cast<double*>(adresse));
            if (art != 0) ergebnis = art;
        }
    }
    SET_ZUORDNUNG_WERT(iGetParamInt(131, 0), 0);
    SET_ZUORDNUNG_WERT(iGetParamInt(135, 0), 1);
    SET_ZUORDNUNG_WERT(iGetParamInt(139, 0), 2);
    iSignalTypAnpassen(0);
    return static_cast<signed char>(ergebnis);
}

signed char iGrenzwertMeldung(int modus) {
    const int anzahl = std::min(iGrenzwertAnzahl, static_cast<int>(GrenzwertListe.size()));
    if (anzahl <= 0) return 1;
    const bool warteCursor = GetWaitCursorState() != 0;
    if (warteCursor) SetWaitCursor(0);
    const bool gezeigt = ListeZeigen(anzahl);
    if (!gezeigt) ListeAusgeben(anzahl);
    if (warteCursor) SetWaitCursor(1);
    if (modus == 1) {
        if (!gezeigt) return 0;
        if (MELDUNG(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 1, "", Text(kAktualisieren), 0) != 2) return 0;
        modus = 2;
    }
    if (modus != 2) return 0;
    return static_cast<signed char>(Senden(anzahl));
}

std::string sGrenzwertName(int nr, int e) {
    std::string name(PARAM_NAME_GROESSE, '\0');
    iGetParamName(name.data(), name.size(), nr, e, 0);
    name.resize(std::strlen(name.c_str()));
    return Utf8Cut(name, kNameZeichen);
}

std::string sGrenzwertDefaultText(int nr, int e) {
    int typ = -1;
    const void* adresse = piGetParamAdresse(&typ, nr, e);
    if (!adresse) return "";
    switch (typ) {
        case 0: {
            char text[PARAM_TEXT_MAX_BYTES] = "";
            iGetParamText(nr, 0, text, sizeof text);
            return Utf8Cut(text, kDefaultZeichen);
        }
        case 1:
        case 3:
            return Utf8Cut(GanzMitEinheit(nr, e, *static_cast<const int*>(adresse)), kDefaultZeichen);
        default:
            return Utf8Cut(Reell(*static_cast<const double*>(adresse)), kDefaultZeichen);
    }
}
