// Parameter names: picks the row of the name tables for the device state, numbers array elements,
// composes the name of the analog output value (1026) and appends the axis of the two-axis
// controller modes.
#include "state/names.h"

#include <cstring>
#include <string>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/units.h"

namespace {

// The solenoid texts that the characteristic-optimisation values carry, by selected solenoid.
const char* const kMagnetTexte[4][3] = {
    {"Magnet A", "Solenoid A", "Bobine A"},
    {"Magnet B", "Solenoid B", "Bobine B"},
    {"Magnet C", "Solenoid C", "Bobine C"},
    {"Magnet D", "Solenoid D", "Bobine D"},
};

// The axis suffixes of the controller modes -9 and -10.
const char* const kPositionSuffix = " (Position)";
const char* const kDruckSuffix[3] = {" (Druck)", " (Pressure)", " (Pression)"};

NamenZustand ZustandLesen(bool fenster) {
    NamenZustand z;
    z.fenster = fenster;
    z.regler = GET_REGLER() != 0;
    z.modus = iGetParamInt(41, 0);
    z.vl6 = GET_VL6_FAMILIE() != 0;
    z.identBit2 = GET_FEATURE_IDENT_BIT2() != 0;
    z.feature46 = GET_FEATURE_46();
    z.signaltypA = iGetParamInt(131, 0);
    z.signaltypB = iGetParamInt(135, 0);
    z.feature50 = GET_FEATURE_50() != 0;
    z.modusMinus3 = GET_MODUS_MINUS3() != 0;
    z.modusMinus4 = GET_MODUS_MINUS4() != 0;
    z.sollwertart = GET_SOLLWERTART();
    z.sensortyp = iGetParamInt(10138, 0);
    return z;
}

// Appends the element number of the numbered names: idx + 1 in decimal (a hexadecimal digit for
// the positions of 601), for the indexes that carry one; 223 and 224 also name the solenoid.
void Nummerieren(std::string& name, int nr, int idx, int sprache) {
    const long long nummer = static_cast<long long>(idx) + 1;  // no overflow at the int limits
    auto dezimal = [&] { name += ' ' + std::to_string(nummer); };
    switch (nr) {
        case 151:
            if (idx >= 0 && idx <= 7) dezimal();
            break;
        case 171:
            if (idx >= 0 && idx <= 3) dezimal();
            break;
        case 211:
            if (idx >= 0 && idx <= 9) dezimal();
            break;
        case 223:
        case 224:
            if (idx >= 0 && idx <= 10) {
                dezimal();
                // Parameter 221 holds 0 or 1 in a valid data set; another value names no solenoid.
                int magnet = GET_MAGNET();
                if (magnet >= 0 && magnet <= 3) (name += ' ') += kMagnetTexte[magnet][sprache];
            }
            break;
        case 302:
            dezimal();
            break;
        case 601:
            if (idx >= 0 && idx <= 14) (name += ' ') += "123456789ABCDEF"[idx];
            break;
        default:
            break;
    }
}

// The one-set parameters of the position axis and of the pressure axis in modes -9 and -10.
bool IstPositionsParameter(int nr) {
    return (nr >= 131 && nr <= 134) || (nr >= 139 && nr <= 141) || (nr >= 193 && nr <= 200) || nr == 1002 ||
           nr == 1003 || nr == 1017 || nr == 1020 || nr == 1021;
}
bool IstDruckParameter(int nr) {
    return nr >= 11031 && nr <= 11038;
}

// The axis suffix of a full name in the modes -9 and -10 while the second parameter set exists:
// by the active set for the two-set parameters, by the axis for the others; else nothing.
const char* Suffix(int nr, int sprache, bool fenster, int modus) {
    if (fenster || GET_PARAMETERSATZ_2() == 0 || !IstModus910(modus)) return "";
    int zweiter = 0;
    if (iGetParamSatzAnzahl(nr, &zweiter) == 2) {
        return iGetParamSatz() >= 1 ? kDruckSuffix[sprache] : kPositionSuffix;
    }
    if (IstPositionsParameter(nr)) return kPositionSuffix;
    if (IstDruckParameter(nr)) return kDruckSuffix[sprache];
    return "";
}

// The list text of parameter 1198 (the signal on the analog output) for its current value, which
// the name of 1026 shows in parentheses.
std::string ListenTextAnalogausgang() {
    char text[PARAM_EINHEIT_GROESSE] = "";
    iGetParamEinheit(text, sizeof text, 1198, 0, 0, iGetParamInt(1198, 0));
    return text;
}

// Copies `name` into the caller's buffer of `size` bytes, cut at a character boundary to fit.
void Schreiben(char* text, std::size_t size, const std::string& name) {
    if (text == nullptr || size == 0) return;
    std::size_t laenge = name.size();
    if (laenge > size - 1) {
        laenge = size - 1;
        while (laenge > 0 && (static_cast<unsigned char>(name[laenge]) & 0xC0) == 0x80) --laenge;
    }
    std::memcpy(text, name.data(), laenge);
    text[laenge] = '\0';
}

}  // namespace

bool NamenFallTrifft(NamenFall fall, const NamenZustand& z) {
    const bool m910 = IstModus910(z.modus);
    const bool pwmA = z.feature46 == 1 && z.signaltypA == 0;
    const bool pwmB = z.feature46 == 2 && z.signaltypB == 0;
    switch (fall) {
        case NamenFall::Immer:
        case NamenFall::Nummeriert:
        case NamenFall::Ergebnis0:
            return true;
        case NamenFall::Voll:
            return !z.fenster;
        case NamenFall::Label:
            return z.fenster;
        case NamenFall::ReglerAus:
            return !z.regler;
        case NamenFall::ReglerEin:
            return z.regler;
        case NamenFall::VollReglerAus:
            return !z.fenster && !z.regler;
        case NamenFall::VollReglerEin:
            return !z.fenster && z.regler;
        case NamenFall::Modus910:
            return m910;
        case NamenFall::AndereModi:
            return !m910;
        case NamenFall::AndereModiBit2Aus:
            return !m910 && !z.identBit2;
        case NamenFall::AndereModiBit2Ein:
            return !m910 && z.identBit2;
        case NamenFall::VollOderLabelAndereModi:
            return !z.fenster || !m910;
        case NamenFall::LabelModus910:
            return z.fenster && m910;
        case NamenFall::FamilieQmr:
            return !z.vl6;
        case NamenFall::FamilieVl6:
            return z.vl6;
        case NamenFall::Bit2Aus:
            return !z.identBit2;
        case NamenFall::Bit2Ein:
            return z.identBit2;
        case NamenFall::PwmEingangA:
            return pwmA;
        case NamenFall::PwmEingangB:
            return pwmB;
        case NamenFall::KeinPwmEingangB:
            return !pwmB;
        case NamenFall::KeinPwmEingangABit2Aus:
            return !pwmA && !z.identBit2;
        case NamenFall::KeinPwmEingangABit2Ein:
            return !pwmA && z.identBit2;
        case NamenFall::Feature50Aus:
            return !z.feature50;
        case NamenFall::Feature50Ein:
            return z.feature50;
        case NamenFall::Minus3Minus4Aus:
            return !z.modusMinus3 && !z.modusMinus4;
        case NamenFall::Minus3OderMinus4:
            return z.modusMinus3 || z.modusMinus4;
        case NamenFall::Minus3Aus:
            return !z.modusMinus3;
        case NamenFall::Minus3Ein:
            return z.modusMinus3;
        case NamenFall::Sollwertart0:
            return z.sollwertart != 1 && z.sollwertart != 2;
        case NamenFall::Sollwertart1:
            return z.sollwertart == 1;
        case NamenFall::Sollwertart2:
            return z.sollwertart == 2;
        case NamenFall::Sensortyp0:
            return z.sensortyp != 1;
        case NamenFall::Sensortyp1:
            return z.sensortyp == 1;
    }
    return false;
}

const NamenZeile* NamenZeileWaehlen(int nr, const NamenZustand& z) {
    auto zeilen = NamenZeilen(nr);
    for (const NamenZeile& zeile : zeilen) {
        if (NamenFallTrifft(zeile.fall, z)) return &zeile;
    }
    return zeilen.empty() ? nullptr : &zeilen.front();
}

int iGetParamName(char* text, std::size_t size, int nr, int idx, int bFenster) {
    const int sprache = Sprache();
    const bool fenster = bFenster != 0;
    std::string name;
    int ergebnis = 1;
    int modus = 0;
    if (nr == 1026) {
        // The value on the analog output: the label of its signal selection and the signal chosen.
        char label[PARAM_NAME_GROESSE] = "";
        iGetParamName(label, sizeof label, 1198, 0, 1);
        name = std::string(label) + " (" + ListenTextAnalogausgang() + ")";
        modus = iGetParamInt(41, 0);
    } else {
        const NamenZustand z = ZustandLesen(fenster);
        const NamenZeile* zeile = NamenZeileWaehlen(nr, z);
        if (zeile == nullptr) return 0;
        name = zeile->text[sprache];
        if (zeile->fall == NamenFall::Nummeriert) Nummerieren(name, nr, idx, sprache);
        if (zeile->fall == NamenFall::Ergebnis0) ergebnis = 0;
        modus = z.modus;
    }
    name += Suffix(nr, sprache, fenster, modus);
    Schreiben(text, size, name);
    return ergebnis;
}

int iGetParamName(char* text, int nr, int idx, int bFenster) {
    return iGetParamName(text, PARAM_NAME_GROESSE, nr, idx, bFenster);
}
