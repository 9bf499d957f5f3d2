/*
 * Brings dependent parameters back within their limits after an edit and decides when the
 * reference-scaling values go to the card again. bSkalierungAnpassen walks the rule table of the
 * given window, and each row whose changed parameter and condition match sends its dependents
 * through Pruefen, which corrects the stored value in place and writes it. vSkalierungNeuSenden
 * works from separate number lists and from a flag that the caller keeps between edits. The tables
 * are constant; the values themselves live in the shared parameter store.
 */
#include "dialogs/scaling_adaptation.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "dialogs/konfig_frame.h"
#include "link/special_transfers.h"
#include "link/transfers.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/texts.h"

namespace {

constexpr TextZeile kAnfang = {"Der Parameter '", "The parameter '", "Le paramètre '", ""};
constexpr TextZeile kEnde = {"' wird angepasst!", "' will be adapted!", "' sera adapté!", ""};

enum class Pruefung { Max, MinDannMax };

// The list only refers to its numbers; the tables at namespace scope keep them alive for the whole
// run.
struct Regel {
    int geaendert;
    bool (*bedingung)(bool abloesend);
    Pruefung pruefung;
    std::initializer_list<int> abhaengige;
};

// The conditions share one signature so that a table row can hold any of them; only Abloesend
// looks at the argument.
bool Immer(bool) {
    return true;
}
bool OhneModusMinus3(bool) {
    return GET_MODUS_MINUS3() == 0;
}
bool Geregelt(bool) {
    return GET_REGLERART() != 0;
}
bool Abloesend(bool abloesend) {
    return abloesend;
}
bool ZweiSensoren(bool) {
    return iGetParamInt(10138, 0) == 1;
}

// Rows in the order they are tested; a row of the same changed parameter follows its first.
const Regel kStandard[] = {
    {122, OhneModusMinus3, Pruefung::Max, {199, 200, 195, 196, 1193}},
    {131, Geregelt, Pruefung::MinDannMax, {197, 198}},
    {139, Immer, Pruefung::MinDannMax, {193, 194}},
    {142, Immer, Pruefung::MinDannMax, {1201, 1202}},
};
// Two rows for 10153 add up: with 10138 at 1 its change checks 10136, 10137, 10144, 10145 and then
// 10151, 10152; otherwise only the first four.
const Regel kPq[] = {
    {122, Immer, Pruefung::Max, {199, 200, 195, 196, 1193}},
    {10153, Immer, Pruefung::Max, {10136, 10137, 10144, 10145}},
    {10153, ZweiSensoren, Pruefung::Max, {10151, 10152}},
    {131, Abloesend, Pruefung::MinDannMax, {197, 198}},
    {10131, Immer, Pruefung::MinDannMax, {10134, 10135}},
    {139, Immer, Pruefung::MinDannMax, {193, 194}},
    {10139, Immer, Pruefung::MinDannMax, {10142, 10143}},
    {10146, ZweiSensoren, Pruefung::MinDannMax, {10149, 10150}},
};

// Parameters whose edit re-sends the reference-scaling values.
constexpr int kNeuSendenStandard[] = {193,  194,  195,  196,  197,  198,  199, 200, 1191, 1192,
                                      1193, 1195, 1201, 1202, 1203, 1204, 131, 135, 139,  126};
// Holds 122, which the standard list lacks: there an edit of 122 re-sends only when
// referenzGeaendert is already set.
constexpr int kNeuSendenPq[] = {122,   131,   139,   193,   194,   195,   196,   197,   198,   199,
                                200,   1193,  10131, 10134, 10135, 10136, 10137, 10139, 10142, 10143,
                                10144, 10145, 10146, 10149, 10150, 10151, 10152, 10153};

// One check of dependent parameter `nr` against its maximum (`max`) or minimum; true when adapted.
bool Pruefen(int nr, bool max) {
    int typ = -1;
    auto* wert = static_cast<double*>(piGetParamAdresse(&typ, nr, 0));
    // The type check must come before any access, as the address is read and written as a double.
    if (!wert || typ != PARAM_TYP_REAL) return false;
    double minimum = 0.0, maximum = 0.0;
    iGetParamMin(&minimum, nr, 0);
    iGetParamMax(&maximum, nr, 0);
    const double grenze = max ? maximum : minimum;
    // A value equal to its limit stays: with a maximum of 10.0, 10.0 is left alone and 12.0 is
    // adapted.
    if (max ? !(*wert > grenze) : !(*wert < grenze)) return false;
    char name[PARAM_NAME_GROESSE] = "";
    iGetParamName(name, sizeof name, nr, 0, 0);
    const std::string text = std::string(pKonfigText(kAnfang)) + name + pKonfigText(kEnde);
    MELDUNG(MELDUNG_OK, MELDUNG_INFO, 0, "", text.c_str(), 0);
    double schritt = 0.0;
    iGetParamAnzeigeFaktor(&schritt, nr);
    *wert = dRundeAufRaster(grenze, schritt, 1, minimum, maximum);
    PARAMETER_SCHREIBEN(nr, 0, nullptr);  // its own messages; the result is not looked at
    return true;
}

}  // namespace

bool bSkalierungAnpassen(SkalierungsFenster fenster, int geaendert, const int* nummern, int anzahl,
                         bool abloesend) {
    const auto imFenster = [&](int nr) {
        return std::find(nummern, nummern + anzahl, nr) != nummern + anzahl;
    };
    bool angepasst = false;
    const auto pruefeZeile = [&](const Regel& r) {
        if (r.geaendert != geaendert || !r.bedingung(abloesend)) return;
        // The minimum pass covers the whole row before the maximum pass starts, so a value raised
        // to its minimum is still tested against its maximum.
        if (r.pruefung == Pruefung::MinDannMax)
            for (int nr : r.abhaengige)
                if (imFenster(nr)) angepasst = Pruefen(nr, false) || angepasst;
        // Pruefen stands left of the || so that it still runs once angepasst is true; swapped, the
        // dependents after the first adapted one would be skipped.
        for (int nr : r.abhaengige)
            if (imFenster(nr)) angepasst = Pruefen(nr, true) || angepasst;
    };
    if (fenster == SkalierungsFenster::Pq)
        for (const Regel& r : kPq) pruefeZeile(r);
    else
        for (const Regel& r : kStandard) pruefeZeile(r);
    return angepasst;
}

bool bSkalierungNeuSendenFlag(SkalierungsFenster fenster, int nr) {
    if (fenster == SkalierungsFenster::Pq)
        return std::ranges::find(kNeuSendenPq, nr) != std::end(kNeuSendenPq);
    return std::ranges::find(kNeuSendenStandard, nr) != std::end(kNeuSendenStandard);
}

void vSkalierungNeuSenden(SkalierungsFenster fenster, bool modus, int nr, bool& referenzGeaendert) {
    // The flag latches: after an edit of 131 has set it, a later edit of 140, which is in neither
    // list, re-sends as well while modus holds.
    if (!modus || !(referenzGeaendert || bSkalierungNeuSendenFlag(fenster, nr))) return;
    SKALIERTE_PARAMETER_SENDEN(1, 0);
    ANTRIEB_PARAMETER_LESEN();
    referenzGeaendert = true;
}
