/*
 * Answers the minimum, maximum and default of a parameter element. The three public lookups differ
 * only in the field they hand to Antworten, which finds the table row and takes a fixed cell value
 * or has Regel compute one from device state and other parameters. Klassenbegrenzung then cuts the
 * result to what the device's step size can express, and it is written as int or double by the
 * row's type. Because rules read current state, an answer holds only until that state changes.
 * vSkalierungDefault uses the same path to reset the scaling parameters in place.
 */
#include "state/limits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "state/device_ident.h"
#include "state/factors.h"
#include "state/hooks.h"
#include "state/limits_table.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"

namespace {

// Selects one of the three cells of a table row. Several rules test only for kMin and let both
// other fields share the remaining branch, so a further enumerator would silently be answered
// there.
enum Feld { kMin, kMax, kDef };

// Element 0 of parameter nr as a real and as an integer.
double ParamReal(int nr) {
    // Starts at 0.0 because the read's result is ignored: if the read leaves its output untouched,
    // the rules calculate with 0.
    double wert = 0.0;
    iGetParamWert(nr, 0, nullptr, nullptr, &wert);
    return wert;
}
int ParamInt(int nr) {
    return iGetParamInt(nr, 0);
}

// Character k of the device ident, 0 past its end.
char Kennung(int k) {
    const char* kennung = GET_GERAETEKENNUNG(0);
    // The rules compare single ident characters without checking the length themselves; '\0'
    // matches none of '0', '1' or 'I', so a short ident falls into their other branch.
    if (k < 0 || static_cast<std::size_t>(k) >= std::strlen(kennung)) return '\0';
    return kennung[k];
}

bool Vl6() {
    return GET_VL6_FAMILIE() != 0;
}
bool ModusMinus3() {
    return GET_MODUS_MINUS3() != 0;
}
bool ModusMinus4() {
    return GET_MODUS_MINUS4() != 0;
}
// The signal range of input n: 20 when its assignment value is 1, else 10.
double EingangsBereich(int n) {
    return GET_ZUORDNUNG_WERT(n) == 1 ? 20.0 : 10.0;
}
// The range of the current setpoint kind in the display unit that parameter `einheit` selects.
double SollwertBereichNach(int einheit) {
    return dSollwertBereich(GET_SOLLWERTART(), ParamInt(einheit));
}
// The ident character that follows the inputs (at position GET_ANZAHL_EINGAENGE(2)).
char KennungNachEingaengen() {
    return Kennung(GET_ANZAHL_EINGAENGE(2));
}
// Chooses between the two value sets of Regel14: true without a controller or in operating mode
// -9, which gives 505 the range -100 to 100 instead of 0 to 15000.
bool VerstaerkerArtig() {
    return GET_REGLERART() == 0 || GET_BETRIEBSART() == -9;
}

// Default of parameter 191 by operating mode (row, parameter 121) and command signal type (column,
// parameter 131); the controller row is used while a controller is active.
constexpr double kSkalierungDefault[5][8] = {{10, 10, 5, 6.25, 10, 10, 10, 10},
                                             {20, 20, 10, 12.5, 10, 10, 10, 10},
                                             {10, 10, 10, 10, 10, 10, 10, 10},
                                             {10, 10, 5, 6.25, 10, 10, 10, 10},
                                             {10, 10, 5, 6.25, 10, 10, 10, 10}};
constexpr double kSkalierungDefaultRegler[8] = {10, 10, 5, 6.25, 10, 10, 10, 10};

// Defaults of the 15 elements of parameter 601, below two solenoids and with two.
constexpr int kPositionDefault[2][15] = {{1, 2, 0, 0, 5, 6, 7, 8, 0, 0, 11, 12, 15, 13, 0},
                                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 13, 14}};

// The 25 parameters that the scaling reset sets to their defaults, in this order.
constexpr int kSkalierungsParameter[] = {131, 132, 133, 134, 139, 140, 141, 142, 143,  144,  126,  122, 124,
                                         193, 194, 195, 196, 197, 198, 199, 200, 1201, 1202, 1203, 1204};

// Indexes from the data set into the fixed tables, clamped into them.
int Zeile(int v, int n) {
    // Zeile(9, 5) gives 4 and Zeile(-1, 5) gives 0, so a value outside a table picks its nearest
    // edge.
    return std::clamp(v, 0, n - 1);
}

// ---- Step classes ---------------------------------------------------------------------------------

double Schritt(int klasse) {
    // Classes 2 to 4 share the step of 528; without ADC scaling, 3 uses a quarter and 4 a
    // sixteenth of it, which shrinks the largest expressible value by the same ratio. The steps
    // are read at each call, so changing 526, 528 or 1526 moves the classed limits.
    switch (klasse) {
        case 1:
            return ParamReal(526);
        case 2:
            return ParamReal(528);
        case 3:
            return GET_ADC_SKALIERUNG() ? ParamReal(528) : ParamReal(528) / 4.0;
        case 4:
            return GET_ADC_SKALIERUNG() ? ParamReal(528) : ParamReal(528) / 16.0;
        case 5:
            return ParamReal(1526);
        default:
            return 0.0;
    }
}

// Limits a classed answer to what L steps of the device's resolution can express.
double Klassenbegrenzung(double wert, int klasse) {
    if (klasse <= 0) return wert;
    const double schritt = Schritt(klasse);
    // Only the whole part is compared with the step limit, but a value within the limit is
    // returned with its fraction intact.
    const double ganz = std::trunc(wert);
    const double l = Vl6() ? 999999999.0 : 32767.0;
    // Handled before the division: with a step of 0, a value whose whole part is 0 passes
    // unchanged and any larger one becomes 0.
    if (schritt == 0.0) return ganz == 0.0 || std::isnan(ganz) ? wert : 0.0;  // infinitely many steps
    const double q = ganz / schritt;
    if (std::isnan(q)) return wert;
    // With l = 32767 and a step of 0.25, 15000 would need 60000 steps and is cut to 8191.75; 5000
    // needs 20000 and stays. Cutting the result again changes nothing, since 8191 / 0.25 = 32764
    // is within the limit.
    if (q >= 0 && q > l) return l * schritt;
    if (q < 0 && -q > l) return -l * schritt;
    return wert;
}

// ---- Rules ----------------------------------------------------------------------------------------

double Regel1(int nr, Feld f) {
    // Parameter 1 follows input 0 and parameter 3 input 1. GET_FEATURE_46 says which of the two is
    // widened tenfold, and only while its signal type (131 or 135) is 0: a range of 10 then gives
    // -100 to 100.
    double r = nr == 1 ? EingangsBereich(0) : EingangsBereich(1);
    const bool zehnfach = nr == 1 ? (GET_FEATURE_46() == 1 && ParamInt(131) == 0)
                                  : (GET_FEATURE_46() == 2 && ParamInt(135) == 0);
    if (zehnfach) r *= 10.0;
    return f == kMin ? -r : r;
}

// The first condition that holds decides, so the order of the tests matters: with both
// GET_PARAMETERSATZ_2 and GET_WIRKUNGSGRAD_2 set, the minimum is -10, not -4. Everything after the
// kMin block serves the other two fields alike.
double Regel3(Feld f) {
    if (f == kMin) {
        if (GET_PARAMETERSATZ_2()) return -10;
        if (GET_WIRKUNGSGRAD_2()) return -4;
        if (GET_WIRKUNGSGRAD_1()) return -3;
        return -5;
    }
    if (ModusMinus4()) return -4;
    if (ModusMinus3()) return -3;
    return GET_KARTENTYP() == 0 ? 3 : 6;
}

// Maximum of the windows 21, 23, 97, 98, 103 and 104; sets the class.
double Regel4(int nr, int& klasse) {
    // These fixed values must not be cut to device steps, so the class from the table cell is
    // replaced by 0.
    if (ModusMinus3()) {
        klasse = 0;
        return nr == 21 || nr == 23 ? 3000 : 30000;
    }
    klasse = 2;
    // In parameter set 1, 21 and 23 take the range of setpoint kind 1 in the unit of 10153,
    // whatever kind is currently selected; the other windows stay with the current kind and the
    // unit of 122.
    if ((nr == 21 || nr == 23) && iGetParamSatz() == 1) return dSollwertBereich(1, ParamInt(10153));
    return SollwertBereichNach(122);
}

// The solenoid count decides the span: two give 1 to 4, one gives 0 only, or 1 to 3 with the
// variant, and any other count gives 0. The default with two is 1, except 4 for the VL6 family
// with card type 0.
double Regel5(Feld f) {
    const int magnete = GET_ANZAHL_MAGNETE();
    const bool variante = GET_FEATURE_50() && GET_PARAMETER_252() == 1;
    if (f == kDef) {
        if (magnete == 1) return !Vl6() && variante ? 1 : 0;
        if (magnete == 2) return !Vl6() ? 1 : (GET_KARTENTYP() == 0 ? 4 : 1);
        return 0;
    }
    if (magnete == 1) return variante ? (f == kMin ? 1 : 3) : 0;
    if (magnete == 2) return f == kMin ? 1 : 4;
    return 0;
}

// The tenfold case is the counterpart of Regel1: where the signal range grows by ten, limits and
// default of the scaling shrink by ten, so the maximum 999.999 becomes 99.9999 and a default of 10
// becomes 1.
double Regel6(int nr, Feld f) {
    const bool a = nr == 191;
    const bool zehnfach =
        a ? (GET_FEATURE_46() == 1 && ParamInt(131) == 0) : (GET_FEATURE_46() == 2 && ParamInt(135) == 0);
    const double teiler = zehnfach ? 10.0 : 1.0;
    switch (f) {
        case kMin:
            return zehnfach ? 0.0001 : 0.001;
        case kMax:
            return (Vl6() ? 100.0 : 999.999) / teiler;
        default:
            break;
    }
    const int modus = Zeile(ParamInt(121), 5);
    if (a) {
        const int typ = Zeile(ParamInt(131), 8);
        // With 121 = 1 and 131 = 3 the default is 12.5 without a controller, but 6.25 with one,
        // because the controller row ignores the operating mode.
        return (GET_REGLERART() == 0 ? kSkalierungDefault[modus][typ] : kSkalierungDefaultRegler[typ]) /
               teiler;
    }
    // Column 0 fits because this case requires 135 to be 0. Outside it, 192 always uses row 3, so
    // its default then depends on 135 but not on the operating mode.
    if (zehnfach) return kSkalierungDefault[modus][0] / teiler;
    return kSkalierungDefault[3][Zeile(ParamInt(135), 8)];
}

// 193 and 197 are the lower interface ends, 194 and 198 the upper ones; the first two numbers read
// input 2 and the others input 0. Signal kind 3 raises the lower bound to 4, and kind 1 allows -10
// for the lower ends only, whose default still is 0.
double Regel7(int nr, Feld f) {
    const bool rueckfuehrung = nr == 193 || nr == 194;
    const int t = GET_ANALOGAUSGANG_PARAM(rueckfuehrung ? 2 : 0);
    const double r = EingangsBereich(rueckfuehrung ? 2 : 0);
    const bool unten = nr == 193 || nr == 197;
    if (f == kMax) return r;
    if (unten) {
        if (f == kMin) return t == 1 ? -10 : (t == 3 ? 4 : 0);
        return t == 3 ? 4 : 0;
    }
    if (f == kMin) return t == 3 ? 4 : 0;
    return r;
}

// The fixed span 0 to 6500 applies to 199 and 200 only, while 195 and 196 keep the symmetric
// setpoint range even in that mode. The defaults are 0 for 195 and 199, and 100 or 300 for 196 and
// 200.
double Regel8(int nr, Feld f) {
    const bool befehl = nr == 199 || nr == 200;
    if (f == kDef) {
        if (nr == 195 || nr == 199) return 0;
        return ModusMinus3() || ModusMinus4() ? 300 : 100;
    }
    if (befehl && ModusMinus3()) return f == kMin ? 0 : 6500;
    return f == kMin ? -SollwertBereichNach(122) : SollwertBereichNach(122);
}

// Limits of the analog output range 1199 and 1200 by the output signal (parameter 1198).
double Regel9(Feld f, int& klasse) {
    // Class 2 is the starting assumption; branches that return a fixed 0 or 100 set it back to 0
    // so that these are not cut to steps. Any field other than kMin gets the upper bound, and an
    // unlisted output signal is treated like 1 and 2.
    klasse = 2;
    switch (ParamInt(1198)) {
        case 0:
            klasse = 0;
            return f == kMin ? -100 : 100;
        case 1:
        case 2:
            if (f == kMin) klasse = 0;
            return f == kMin ? 0 : SollwertBereichNach(122);
        case 3:
            return f == kMin ? -SollwertBereichNach(122) : SollwertBereichNach(122);
        case 4:
            klasse = 0;
            return f == kMin ? 0 : 100;
        case 5:
            if (f == kMin) klasse = 0;
            return f == kMin ? 0 : SollwertBereichNach(10153);
        case 6:
            return f == kMin ? -SollwertBereichNach(10153) : SollwertBereichNach(10153);
        default:
            if (f == kMin) klasse = 0;
            return f == kMin ? 0 : SollwertBereichNach(122);
    }
}

double Regel10(int nr, Feld f) {
    // In these two modes each parameter has one permitted value, so the field is not looked at:
    // minimum, maximum and default coincide, for instance 3 for 139.
    if (ModusMinus3() || ModusMinus4()) {
        switch (nr) {
            case 131:
                return 0;
            case 132:
                return 2;
            case 139:
                return 3;
            default:
                return 1;
        }
    }
    const bool vl6 = Vl6();
    switch (nr) {
        case 131: {
            // Operating mode 2 without a controller raises the minimum from 0 to 1 and, unless
            // GET_PARAMETERSATZ_2 is set, lowers the maximum from 3 to 1.
            const bool nurDigital = ParamInt(121) == 2 && GET_REGLERART() == 0;
            if (f == kMin) return nurDigital ? 1 : 0;
            if (f == kMax) return GET_PARAMETERSATZ_2() ? 7 : (nurDigital ? 1 : 3);
            const char erstes = Kennung(0);
            return erstes == '1' || erstes == 'I' ? 2 : (nurDigital ? 1 : 0);
        }
        case 132:
            return f == kMax ? (vl6 ? 3 : 1) : 0;
        case 139:
            // Input 0 may be chosen only with GET_FEATURE_45 or when the ident shows '0' after the
            // inputs; otherwise the choice starts at 2.
            if (f == kMin) return GET_FEATURE_45() || KennungNachEingaengen() == '0' ? 0 : 2;
            if (f == kMax) return GET_ANZAHL_ZUORDNUNGEN();
            if (vl6) return Kennung(1) == '0' ? 0 : 2;
            return KennungNachEingaengen() == '0' ? 0 : 2;
        default:  // 140
            if (f == kMin) return vl6 ? 0 : 2;
            if (f == kMax) {
                if (!vl6) return 2;
                // With the eight inputs of the newer cards the feedback can use any of them: its
                // selection list offers inputs 0 to 7 and the input search moves it among them.
                if (GET_FEATURE_45()) return GET_ANZAHL_EINGAENGE(2) + GET_ANZAHL_EINGAENGE(1) - 1;
                return KennungNachEingaengen() == '0' ? 0 : 3;
            }
            return vl6 ? 1 : GET_ANZAHL_EINGAENGE(2);
    }
}

// Each pair of numbers has its own type parameter and signal, starting from those of 10134 and
// 10135. A type of 3 lifts the minimum to 4, and the upper value is 20 or 10 by the signal type,
// so such a pair can span 4 to 20.
double Regel11(int nr, Feld f) {
    int typParameter = 10131;
    int signal = 3;
    if (nr == 10142 || nr == 10143) {
        typParameter = 10139;
        signal = 4;
    } else if (nr == 10149 || nr == 10150) {
        typParameter = 10146;
        signal = 5;
    }
    if (f == kMin) return ParamInt(typParameter) == 3 ? 4 : 0;
    return GET_SIGNALTYP(signal) == 1 ? 20 : 10;
}

// A point of the selected solenoid's curve; false when it cannot be read.
bool Kurvenpunkt(int nr, int i, double& wert) {
    return iGetParamWert(nr, i, nullptr, nullptr, &wert) == 0;
}

// Limits and default of point idx of the curves 223 and 224; false for an index outside 0-10.
bool Regel12(int nr, int idx, Feld f, double& wert) {
    // Rejected here because the neighbour reads below use idx - 1 and idx + 1; with idx limited to
    // 0 to 10 and both ends answered separately, they stay within the curve.
    if (idx < 0 || idx > 10) return false;
    if (f == kDef) {
        // The even spacing of 10 per point gives way to the point before it: for 223, if point 2
        // is 35, point 3 defaults to 35 instead of 30. The nested call asks for kMin, so it cannot
        // recurse further.
        double minimum = 0.0;
        if (!Regel12(nr, idx, kMin, minimum)) return false;
        wert = std::max(10.0 * idx, minimum);
        return true;
    }
    if (nr == 224) {
        wert = f == kMin ? (idx == 10 ? 99 : 0) : (idx == 0 ? 0 : 100);
        return true;
    }
    if (f == kMin) {
        if (idx == 0) {
            wert = 0;
            return true;
        }
        if (idx == 10) {
            wert = 100;
            return true;
        }
        // For 223 each inner point is bounded by its neighbours, the previous one below and the
        // next one above, which keeps the curve from falling. With neighbours 20 and 40 a point
        // may take 20 to 40. An unreadable neighbour means no answer.
        return Kurvenpunkt(223, idx - 1, wert);
    }
    if (idx == 0) {
        // The first point may go up to 2, or to 4 when a solenoid other than 0 is selected in
        // operating mode 3.
        wert = GET_MAGNET() != 0 && ParamInt(121) == 3 ? ParamReal(4) : ParamReal(2);
        return true;
    }
    if (idx == 10) {
        wert = 100;
        return true;
    }
    double naechster = 0.0;
    if (!Kurvenpunkt(223, idx + 1, naechster)) return false;
    // Capped at 100 so that a next point stored above 100 cannot widen the limit.
    wert = std::min(naechster, 100.0);
    return true;
}

// The field plays no part here: whichever cell refers to this rule gets the same number. The
// derived factors are requested with store 0, so asking for a limit does not overwrite the
// parameter's value.
double Regel13(int nr) {
    const bool vl6 = Vl6();
    const bool f45 = GET_FEATURE_45() != 0;
    switch (nr) {
        case 520:
            return vl6 ? 2.980232e-06 : 0.09765625;
        case 521:
            return vl6 ? (f45 ? 5.729733389e-05 : 1.9) : 1.5;
        case 522:
            return f45 ? 2.98023e-07 : 0.009765625;
        case 523:
            return f45 ? 5.96046e-07 : 0.01953125;
        case 524:
            return 0.05;
        case 525:
            return 0.04;
        case 526:
            return dAufloesungsFaktor(526, 0);
        case 527:
            return 2;
        case 528:
            return dAufloesungsFaktor(528, 0);
        case 529:
        case 530:
            return 0.1;
        case 531:
        case 533:
        case 534:
            return 0.001;
        case 532:
            return 0.01;
        case 535:
        case 1528:
        case 1529:
            return 1;
        case 536:
            return 0.25;
        case 1521:
            return 2.9802e-06;
        case 1522:
            return dAufloesungsFaktor(1522, 0);
        case 1523:
            return dAufloesungsFaktor(526, 0);
        case 1524:
        case 1525:
        case 1526:
            return dAufloesungsFaktor(1522, 0);
        default:  // 1527
            return 2.9802323275873758e-06;
    }
}

// Setpoint presets: the first value when amplifier-like, the second otherwise; sets the class.
double Regel14(int nr, Feld f, int& klasse) {
    const bool v = VerstaerkerArtig();
    // Limits are cut to steps of class 1 by default; the branches returning 0 or a default of 505,
    // 507, 511 or 513 clear the class, while the default 10 of 506 and 512 keeps it.
    klasse = 1;
    switch (nr) {
        case 505:
            if (f == kMin) return v ? -100 : 0;
            if (f == kMax) return v ? 100 : 15000;
            klasse = 0;
            return 0;
        case 506:
            if (f == kMin) return v ? -50 : -7500;
            if (f == kMax) return v ? 50 : 7500;
            return 10;
        case 507:
            if (f == kMax) return v ? 100 : 15000;
            klasse = 0;
            return f == kMin ? 0 : 10;
        case 511:
            if (f == kMin) return 0;
            if (f == kMax) return 15000;
            klasse = 0;
            return 0;
        case 512:
            if (f == kMin) return -7500;
            if (f == kMax) return 7500;
            return 10;
        default:  // 513
            if (f == kMax) return 15000;
            klasse = 0;
            return f == kMin ? 0 : 10;
    }
}

// The rule value of field f of element idx of nr; false when the rule gives no answer.
bool Regel(int nr, int idx, Feld f, double& wert, int& klasse) {
    // klasse arrives with the class of the table cell, and only some rules replace it; wert must
    // be set on every path that returns true. A new number needs both a case here and a table cell
    // that refers to the rule.
    switch (nr) {
        case 1:
        case 3:
            wert = Regel1(nr, f);
            return true;
        case 11:
        case 12:
        case 13:
        case 14:
        case 19:
            if (f == kMax) {
                // All five numbers share the value of 801 as their maximum, so changing 801 moves
                // these limits at once.
                wert = ParamReal(801);
            } else if (nr == 19) {
                double anzeige = 1.0;
                iGetParamAnzeigeFaktor(&anzeige, 19);
                // One display step below 801 or 150, whichever is smaller: with 801 at 200 and a
                // display factor of 0.5 the result is 149.5.
                wert = std::min(ParamReal(801), 150.0) - anzeige;
            } else {
                const bool variante = GET_FEATURE_50() && GET_PARAMETER_252() == 1;
                wert = nr == 11 ? (variante ? 450 : 150) : (variante ? 400 : 700);
            }
            return true;
        case 31:
        case 32:
        case 33:
        case 34:
            wert = Vl6() ? 500 : 51;
            return true;
        case 35:
        case 36:
        case 38:
        case 39:
            wert = Vl6() ? 0 : ParamReal(526);
            return true;
        case 41:
        case 201:
            wert = Regel3(f);
            return true;
        case 21:
        case 23:
        case 97:
        case 98:
        case 103:
        case 104:
            wert = Regel4(nr, klasse);
            return true;
        case 25:
        case 1191:
        case 1193:
            wert = SollwertBereichNach(122);
            return true;
        case 121:
            wert = Regel5(f);
            return true;
        case 251:
            wert = GET_ANZAHL_MAGNETE() == 2 ? 3 : 1;
            return true;
        case 191:
        case 192:
            wert = Regel6(nr, f);
            return true;
        case 105:
            wert = GET_FEATURE_49() ? 2 : 1;
            return true;
        case 193:
        case 194:
        case 197:
        case 198:
            wert = Regel7(nr, f);
            return true;
        case 195:
        case 196:
        case 199:
        case 200:
            wert = Regel8(nr, f);
            return true;
        case 1201:
        case 1202:
            wert = EingangsBereich(3);
            return true;
        case 1204:
            wert = ModusMinus3() ? 30000 : 800;
            return true;
        case 1199:
        case 1200:
            if (f == kDef) {
                int innen = 0;
                // The default of 1199 is its own minimum and that of 1200 its own maximum. The
                // class found by Regel9 is applied here, and class 2 is then passed on, so even
                // the fixed 100 of output signal 0 is checked against the steps of 528.
                wert = Klassenbegrenzung(Regel9(nr == 1199 ? kMin : kMax, innen), innen);
                klasse = 2;
                return true;
            }
            wert = Regel9(f, klasse);
            return true;
        case 131:
        case 132:
        case 139:
        case 140:
            wert = Regel10(nr, f);
            return true;
        case 135:
            wert = Kennung(1) == '1' || Kennung(1) == 'I' ? 2 : 0;
            return true;
        case 10134:
        case 10135:
        case 10142:
        case 10143:
        case 10149:
        case 10150:
            wert = Regel11(nr, f);
            return true;
        case 10136:
        case 10137:
        case 10144:
        case 10145:
        case 10151:
        case 10152:
            wert = SollwertBereichNach(10153);
            return true;
        case 171:
            wert = GET_FEATURE_53() ? 10 : 3;
            return true;
        case 223:
        case 224:
            return Regel12(nr, idx, f, wert);
        case 1181:
        case 1182:
        case 1183:
        case 1184:
        case 1185:
        case 1186:
        case 1187:
            wert = ParamInt(121) == 0 ? 0 : -100;
            return true;
        case 210:
            wert = GET_BUSTYP() == 'A' ? 2 : 1;
            return true;
        case 505:
        case 506:
        case 507:
        case 511:
        case 512:
        case 513:
            wert = Regel14(nr, f, klasse);
            return true;
        case 601:
            // The array has 15 entries and idx comes straight from the caller, so this test must
            // precede the access.
            if (idx < 0 || idx >= 15) return false;
            wert = kPositionDefault[GET_ANZAHL_MAGNETE() >= 2 ? 1 : 0][idx];
            return true;
        case 304:
            // Limits follow the channel's own step: a step of 0.5 gives 0.5 to 32767.5 for 304,
            // and 305 spans 32767 of its steps either way.
            wert = f == kMin ? dKanalSkalaSchritt(idx) : 65535.0 * dKanalSkalaSchritt(idx);
            return true;
        case 305:
            wert = (f == kMin ? -32767.0 : 32767.0) * dKanalOffsetSchritt(idx);
            return true;
        case 306:
            // The span is tied to parameter 538: a value of 1000 gives 1 as the minimum and 10 for
            // the other fields.
            wert = ParamInt(538) * (f == kMin ? 0.001 : 0.01);
            return true;
        default:
            if ((nr >= 520 && nr <= 536) || (nr >= 1521 && nr <= 1529)) {
                wert = Regel13(nr);
                return true;
            }
            return false;
    }
}

// Writes field f of element idx of nr into value; the result as the lookups give it.
signed char Antworten(void* value, int nr, int idx, Feld f) {
    // A result of 0 means no answer: unknown number, a cell without a value, or a rule that
    // declined. The output is then left as it was.
    const GrenzZeile* z = GrenzZeileSuchen(nr);
    if (!z) return 0;
    if (z->typ == WertTyp::Text) {
        if (f != kDef) return z->min.art == GrenzArt::Leer ? 1 : 0;
        if (!z->text) return 0;
        // Copies the text with its terminator; the length is not passed in, so the caller's buffer
        // must hold the longest default text.
        if (value) std::memcpy(value, z->text, std::strlen(z->text) + 1);
        return 1;
    }
    const GrenzZelle& zelle = f == kMin ? z->min : f == kMax ? z->max : z->def;
    double wert = zelle.wert;
    int klasse = zelle.klasse;
    switch (zelle.art) {
        case GrenzArt::Keine:
            return 0;
        case GrenzArt::Leer:
            // Returns 1 without writing, so callers must preset the output: a result of 1 does not
            // prove that a value arrived.
            return 1;
        case GrenzArt::Fest:
            break;
        case GrenzArt::Regel:
            if (!Regel(nr, idx, f, wert, klasse)) return 0;
            break;
    }
    wert = Klassenbegrenzung(wert, klasse);
    // A null pointer asks only whether an answer exists; the rule has already run by then, so its
    // refusal still shows as 0.
    if (!value) return 1;
    // The caller's variable must match the row's type, int or double. The conversion to int drops
    // the fraction toward zero, so 8191.75 is stored as 8191.
    if (z->typ == WertTyp::Ganzzahl)
        *static_cast<int*>(value) = static_cast<int>(wert);
    else
        *static_cast<double*>(value) = wert;
    return 1;
}

}  // namespace

// Rows are the setpoint kinds and columns the units, both clamped: kind 1 with unit 2 gives 1000,
// and kind 7 with unit 9 gives the last entry, 15000.
double dSollwertBereich(int kind, int unit) {
    static constexpr double kBereich[3][6] = {{15000, 360, 100, 100, 100, 15000},
                                              {500, 15000, 1000, 50, 100, 15000},
                                              {500, 15000, 10000, 100, 360, 15000}};
    return kBereich[Zeile(kind, 3)][Zeile(unit, 6)];
}

signed char iGetParamMin(void* value, int nr, int idx) {
    return Antworten(value, nr, idx, kMin);
}

signed char iGetParamMax(void* value, int nr, int idx) {
    return Antworten(value, nr, idx, kMax);
}

signed char iGetParamDefault(void* value, int nr, int idx) {
    return Antworten(value, nr, idx, kDef);
}

// Does nothing unless mode is 1. The notice comes first and its result is ignored, so the reset
// cannot be declined there.
void vSkalierungDefault(int mode) {
    if (mode != 1) return;
    static constexpr const char* kText[3] = {
        "Die Skalierungs-Parameter werden auf Defaultwerte gesetzt!",
        "The scaling parameters will be set to default values!",
        "Les paramètres d'échelle sont assis sur les valeurs par défaut!"};
    const int sprache = GET_SPRACHE();
    pfMeldung(0, 3, 0, "", kText[iSprachZeile(sprache)], 0);
    for (const int nr : kSkalierungsParameter) {
        // Starts at an invalid type so that a lookup that sets none is skipped, as is a number
        // without an address.
        int typ = -1;
        void* adresse = piGetParamAdresse(&typ, nr, 0);
        // The default goes straight into the parameter's storage at element 0. Each rule runs when
        // its turn comes, so it can already see the defaults written for earlier numbers;
        // reordering the list may change results.
        if (adresse && typ >= 1 && typ <= 4) iGetParamDefault(adresse, nr, 0);
    }
}
