// Allocation, defaults and copy of the parameter-window records.
#include "ui/param_entry.h"

#include <new>

// Defaults are laid down in two steps: the whole record is zeroed, then the fields whose neutral
// value is not 0 are set. Allocation and reset both go through here, so a new field with a default
// other than 0 needs its line only in this function.
void vParamEintragDefault(ParamEintrag* e) {
    if (!e) return;
    *e = ParamEintrag{};  // every number 0, every pointer null, every text empty
    e->iTyp = PARAM_TYP_LEER;
    e->dInkrement = 1.0;
    e->dRaster = 1.0;
    e->iRundung = 1;
    e->bSichtbar = 1;
    e->iAuswahlAnzahl = -1;
    for (int q = 0; q < PARAM_AUSWAHL_MAX; ++q) e->iAuswahlWert[q] = q;
    e->iPosition = -1;
    e->iCtrlStyle = -1;
    e->iCtrlModus = 1;
    e->iAttr737 = 1;
    e->iAttr700 = 16;
    e->iFaktorCode = 1;
    e->dFaktor = 1.0;
}

void vParamEintragReset(ParamEintrag* e) {
    if (!e) return;
    // These four values must be saved first, because the default call overwrites the whole record.
    const int ein = e->iEinFarbe, aus = e->iAusFarbe, code = e->iFaktorCode;
    const double faktor = e->dFaktor;
    vParamEintragDefault(e);
    e->iEinFarbe = ein;
    e->iAusFarbe = aus;
    e->iFaktorCode = code;
    e->dFaktor = faktor;
}

ParamEintrag* pNewParamEintraege(int anzahl) {
    if (anzahl <= 0) return nullptr;
    auto* eintraege = new (std::nothrow) ParamEintrag[static_cast<unsigned>(anzahl)];
    if (!eintraege) return nullptr;
    // new leaves the plain fields of the records uninitialised, so each one needs the defaults
    // before it is read.
    for (int i = 0; i < anzahl; ++i) vParamEintragDefault(&eintraege[i]);
    return eintraege;
}

int iFreeParamEintraege(ParamEintrag* eintraege) {
    delete[] eintraege;
    return 0;
}

int iParamEintragKopieren(ParamEintrag* eintraege, int von, int nach) {
    // Equality is tested first, so -1 and -1 give 1, not 2.
    if (von == nach) return 1;
    if (von < 0) return 2;
    if (nach < 0) return 3;
    if (!eintraege) return 4;
    // The value pointers and control ids are copied as they are: afterwards both records refer to
    // the same values and the same control.
    eintraege[nach] = eintraege[von];
    return 0;
}
