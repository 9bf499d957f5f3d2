// Selection and filling of parameter-window records.
#include "ui/entry_selection.h"

#include <cstring>

#include "state/addressing.h"
#include "state/control_kind.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/placement.h"
#include "state/presentation.h"
#include "state/selection_lists.h"
#include "state/text_buffer.h"
#include "state/units.h"
#include "state/window_codes.h"
#include "ui/error_log.h"

namespace {

constexpr int kDigitaleEingaenge = 1010;
constexpr int kDigitaleAusgaenge = 1011;

bool IstFeld(int typ) {
    return typ == PARAM_TYP_INT_FELD || typ == PARAM_TYP_REAL_FELD;
}

// The number of elements of parameter nr with value type typ.
int ElementAnzahl(int nr, int typ) {
    // Decides how many records iParamEintraegeSuchen creates for one parameter. A count of 0
    // creates none, without being treated as an error.
    switch (typ) {
        case PARAM_TYP_TEXT:
            // These two text parameters take their element count from the device table at run
            // time; any other text is a single element.
            if (nr == kDigitaleEingaenge) return GET_TABELLENWERT(0);
            if (nr == kDigitaleAusgaenge) return GET_TABELLENWERT(1);
            return 1;
        case PARAM_TYP_INT_FELD:
            // The size is in bytes and an element is a 4-byte int, so 48 bytes make 12 elements.
            // Real arrays below divide by 8 for double, where 48 bytes make 6.
            return iGetParamGroesse(typ, nr) / 4;
        case PARAM_TYP_REAL_FELD:
            return iGetParamGroesse(typ, nr) / 8;
        default:
            return 1;
    }
}

// Minimum or maximum of element idx into *grenze; a lookup without an answer leaves it.
void Grenze(signed char (*lookup)(void*, int, int), double* grenze, int typ, int nr, int idx) {
    if (typ == PARAM_TYP_INT || typ == PARAM_TYP_INT_FELD) {
        // The lookup writes through a void pointer, so it must be given a variable of the
        // parameter's own type. The int is converted to double only after the lookup has reported
        // success with 1.
        int wert = 0;
        if (lookup(&wert, nr, idx) == 1) *grenze = wert;
    } else if (typ == PARAM_TYP_REAL || typ == PARAM_TYP_REAL_FELD) {
        double wert = *grenze;
        if (lookup(&wert, nr, idx) == 1) *grenze = wert;
    }
    // Texts and empty records have no limits.
}

// Expects iNummer and iTyp to be set already, as iParamEintraegeSuchen leaves them; the type
// decides how the limits are read. idx is the element within the parameter, not the position of
// the record.
void Fuellen(const char* fenster, ParamEintrag& e, int idx) {
    const int nr = e.iNummer;
    e.iFaktorCode = iGetParamFaktor(&e.dFaktor, nr);
    iGetParamNachkomma(&e.iNachkomma, nr);
    iGetParamAnzeigeFaktor(&e.dInkrement, nr);
    e.iRundung = iGetParamFaktorGesamt(&e.dRaster, nr);
    Grenze(iGetParamMin, &e.dMin, e.iTyp, nr, idx);
    Grenze(iGetParamMax, &e.dMax, e.iTyp, nr, idx);
    e.bGesperrt = iParamGesperrt(nr, idx, fenster);
    e.bSichtbar = iParamSichtbar(nr, idx, fenster);
    e.iAuswahlAnzahl = iGetParamAuswahlAnzahl(nr, idx);
    // A count of -1 means there is no list, so the record gets a unit, requested in brackets. With
    // a list the choice texts and their values are stored and the unit is blanked.
    if (e.iAuswahlAnzahl == -1) {
        iGetParamEinheit(e.sEinheit, sizeof e.sEinheit, nr, idx, 1, 0);
    } else {
        // The record holds PARAM_AUSWAHL_MAX choices; the dictionary offers no more.
        for (int q = 0; q < e.iAuswahlAnzahl && q < PARAM_AUSWAHL_MAX; ++q) {
            vGetParamAuswahl(e.sAuswahlText[q], sizeof e.sAuswahlText[q], &e.iAuswahlWert[q], nr, idx, 0, q);
            e.sEinheit[0] = '\0';
        }
    }
    iGetParamName(e.sName, sizeof e.sName, nr, idx, 1);
    e.iPosition = iGetParamPosition(nr, 0, fenster, idx);
    e.iSeite = iGetParamSeite(nr, 0, fenster);
    e.iCtrlStyle = iGetParamCtrlStyle(nr);
    e.iCtrlModus = iGetParamCtrlModus(nr);
    e.iAttr737 = iGetParamAttr737(nr);
    e.iAttr700 = iGetParamAttr700(nr);
    e.iMaxLaenge = iGetParamMaxLaenge(nr);
    e.iSchreibPos = iGetParamSchreibBefehl(&e.iSchreibBefehl, nr, idx);
    e.iLesePos = iGetParamLeseBefehl(&e.iLeseBefehl, nr, idx);
    e.iEinFarbe = iGetParamFarbe(nr, 1);
    e.iAusFarbe = iGetParamFarbe(nr, 0);
}

}  // namespace

// Appends matching records from index start and returns the index after the last one, not the
// number found: start 5 with three matches returns 8, which can serve as the start of a further
// call. A null argument, a negative start or a missing address returns 0, even if records were
// already written.
int iParamEintraegeSuchen(const char* fenster, const char* kartentyp, const char* klasse,
                          ParamEintrag* eintraege, int start, int kapazitaet) {
    if (!fenster || !kartentyp || !klasse || !eintraege || start < 0) return 0;
    int n = start;
    for (int i = 0; ParameterNummern[i] != 0; ++i) {
        const int nr = ParameterNummern[i];
        char codes[8] = {};
        iGetParamFenster(codes, nr);
        // A substring test, so window "8" finds a parameter coded "48".
        if (!std::strstr(codes, fenster)) continue;
        char klassen[PARAM_KLASSE_BYTES] = {};
        iGetParamKlasse(klassen, nr);
        // Card type and class are looked up in the same string. "p012" passes for card type "1"
        // and class "p", while a bare "p" fails for every card digit.
        if (!std::strstr(klassen, kartentyp) || !std::strstr(klassen, klasse)) continue;
        if (n >= kapazitaet) return n;  // the array is full

        // Borrows the next free record to learn the type, which is why the capacity is checked
        // first. n does not advance, so element 0 overwrites it below.
        ParamEintrag& probe = eintraege[n];
        probe.iNummer = nr;
        if (!piGetParamAdresse(&probe.iTyp, nr, 0)) {
            iFehlerLogSchreiben(nr, 0, -1);
            return 0;
        }
        const int anzahl = ElementAnzahl(nr, probe.iTyp);
        for (int k = 0; k < anzahl; ++k) {
            // Checked again per element, so a full array may end in the middle of a parameter.
            if (n >= kapazitaet) return n;
            ParamEintrag& e = eintraege[n];
            e.iNummer = nr;
            TextKopierenBegrenzt(e.sKlasse, sizeof e.sKlasse, klassen);
            e.pWert[0] = piGetParamAdresse(&e.iTyp, nr, k);
            if (!e.pWert[0]) {
                iFehlerLogSchreiben(nr, k, -1);
                return 0;
            }
            ++n;
        }
    }
    return n;
}

// Completes the records from start up to but not including ende. start should be the first record
// of a parameter, because the element index is rebuilt by counting from there. nummern and typen
// may be null; otherwise they are indexed like eintraege and need room up to ende. The result is 0
// in every case.
int iParamEintraegeFuellen(const char* fenster, ParamEintrag* eintraege, int start, int ende, int* nummern,
                           int* typen) {
    if (!eintraege || start < 0) return 0;
    const char* code = fenster ? fenster : "";
    // Element index: an array record continues the index of the record before it while its
    // number is that of the last array record; every other record has index 0.
    int vorigerIndex = 0;
    int letzteFeldNummer = 0;
    bool feldGesehen = false;
    for (int i = start; i < ende; ++i) {
        ParamEintrag& e = eintraege[i];
        int idx = 0;
        if (IstFeld(e.iTyp)) {
            // Three successive records of one array parameter get 0, 1 and 2, and a following
            // array with another number starts at 0 again. feldGesehen keeps the first array
            // record from being compared with the initial 0.
            if (feldGesehen && e.iNummer == letzteFeldNummer) idx = vorigerIndex + 1;
            feldGesehen = true;
            letzteFeldNummer = e.iNummer;
        }
        vorigerIndex = idx;
        Fuellen(code, e, idx);
        if (nummern) nummern[i] = e.iNummer;
        if (typen) typen[i] = e.iTyp;
    }
    return 0;
}
