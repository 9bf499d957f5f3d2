/*
 * Finds for a parameter number its factor, the kind of that factor and the decimals to show.
 * iGetParamFaktor tries the fixed table, then the trigger level 308, then the choices by device
 * state in Gewaehlt; iGetParamFaktorGesamt replaces some of these answers and
 * iGetParamAnzeigeFaktor adds the 32768 scaling on top. The mark of a factor travels beside the
 * return value in the shared cNormierung, so it has to be used before another lookup overwrites
 * it. Decimals and factors call each other for different numbers. dAufloesungsFaktor computes the
 * device factors that later lookups read back as parameter values.
 */
#include "state/range_table.h"
#include "state/factors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "state/device_ident.h"
#include "state/hooks.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/signals.h"

// Mark of the last factor lookup: 0 leaves the factor as it is, 1 lets the display factor be
// multiplied by 32768, 2 does so unless slot 2 has class 2. Nested lookups overwrite it too.
signed char cNormierung = 0;

namespace {

// Current real value of parameter nr (0.0 without storage).
double P(int nr) {
    double wert = 0.0;
    iGetParamWert(nr, 0, nullptr, nullptr, &wert);
    return wert;
}

int Z(int slot) {
    // Goes through the getter, not the stored table, so in controller mode -3 with
    // GET_WIRKUNGSGRAD_1 slot 2 answers 1 and the other slots 0.
    return GET_ZUORDNUNG_WERT(slot);
}

// Factor of a command input by its signal class: voltage p522, current p523, else 1.0.
double E(int klasse) {
    // Class 2 ends in the default and gives 1.0, a value that needs no conversion by a device
    // factor.
    switch (klasse) {
        case 0:
            return P(522);
        case 1:
            return P(523);
        default:
            return 1.0;
    }
}

bool ZehnfachA() {
    // Tenfold A wants the feature at 1 and tenfold B at 2, so the two cannot hold together.
    return GET_FEATURE_46() == 1 && iGetParamInt(131, 0) == 0;
}
bool ZehnfachB() {
    return GET_FEATURE_46() == 2 && iGetParamInt(135, 0) == 0;
}

// ---- Fixed factors ------------------------------------------------------------------------------

constexpr int kKonstant = 0;  // the factor is `wert`
// Negative so that it cannot collide with a parameter number in the same field.
constexpr int kPegel = -1;    // the factor is the frame's level factor

struct FesterFaktor {
    // A row covers von to bis with both ends included: the row 11 to 14 gives these four numbers
    // the value of parameter 521, mark 1 and kind 1. The field wert counts only when quelle is
    // kKonstant. Rows must stay in ascending order, which the static_assert below the table
    // enforces.
    int von;
    int bis;
    int quelle;  // device-factor parameter whose value is the factor, or kKonstant / kPegel
    double wert;
    std::int8_t marke;
    std::int8_t art;
};

// clang-format off
constexpr FesterFaktor kFesteFaktoren[] = {
    {2, 2, 526, 0, 1, 1},          {4, 4, 526, 0, 1, 1},          {6, 6, kKonstant, 1.0, 0, 1},
    {11, 14, 521, 0, 1, 1},        {19, 19, 521, 0, 1, 1},        {22, 22, 535, 0, 0, 1},
    {24, 24, 535, 0, 0, 1},        {26, 26, 535, 0, 0, 1},        {31, 34, 524, 0, 0, 1},
    {38, 39, 526, 0, 1, 1},        {91, 91, 532, 0, 0, 1},        {92, 92, 531, 0, 0, 1},
    {93, 94, 529, 0, 0, 1},        {95, 96, 533, 0, 0, 1},        {99, 100, 533, 0, 0, 1},
    {101, 102, 530, 0, 0, 1},      {106, 107, 533, 0, 0, 1},      {111, 111, 527, 0, 0, 2},
    {112, 112, kPegel, 0, 1, 1},   {185, 188, 528, 0, 2, 1},      {189, 189, 533, 0, 0, 1},
    {224, 224, 520, 0, 0, 1},      {306, 306, kKonstant, 0.001, 0, 1},
    {321, 321, kKonstant, 1.0, 0, 1},                             {322, 322, 521, 0, 1, 1},
    {323, 326, kKonstant, 1.0, 0, 1},                             {327, 332, kKonstant, 32768.0, 0, 3},
    {351, 351, kKonstant, 0.1, 0, 1},                             {353, 353, 529, 0, 0, 1},
    {354, 354, 533, 0, 0, 1},      {355, 356, kKonstant, 1.0, 0, 1},                {357, 357, 534, 0, 0, 1},
    {358, 358, 530, 0, 0, 1},      {359, 366, kKonstant, 1.0, 0, 1},                {505, 507, 526, 0, 1, 1},
    {508, 508, 524, 0, 0, 1},      {511, 513, 1523, 0, 1, 1},     {801, 801, 521, 0, 1, 1},
    {912, 912, 1528, 0, 0, 1},     {913, 913, 1529, 0, 0, 1},     {1001, 1001, 525, 0, 0, 1},
    {1003, 1003, 526, 0, 1, 1},    {1005, 1005, 526, 0, 1, 1},    {1006, 1009, 521, 0, 1, 1},
    {1015, 1016, kKonstant, 1.0, 0, 1},                           {1023, 1023, 536, 0, 0, 1},
    {1024, 1025, kKonstant, 1.0, 0, 1},                           {1027, 1027, 522, 0, 1, 1},
    {1029, 1029, 1522, 0, 1, 1},   {1030, 1030, 526, 0, 1, 1},    {1031, 1036, kKonstant, 0.1, 0, 1},
    {1085, 1085, 1526, 0, 2, 1},   {1181, 1187, 526, 0, 1, 1},    {1194, 1194, kKonstant, 1.0, 0, 1},
    {1196, 1197, 522, 0, 1, 1},    {10001, 10006, 1527, 0, 0, 1}, {11032, 11032, 1523, 0, 1, 1},
    {11034, 11034, 1524, 0, 1, 1}, {11036, 11036, 1525, 0, 1, 1}, {11037, 11038, 1526, 0, 1, 1},
    {11039, 11039, 1527, 0, 0, 1}, {11043, 11044, 1527, 0, 0, 1},
};
// clang-format on

static_assert(BereicheSortiert(kFesteFaktoren));


// ---- Decimals -------------------------------------------------------------------------------------

enum Nachkomma : std::int8_t {
    // The first four must stay first and in this order, because iGetParamNachkomma takes the
    // number of decimals from the distance to kN0.
    kN0,
    kN1,
    kN2,
    kN3,
    kN191,       // 4 with tenfold A, else 3
    kN192,       // 4 with tenfold B, else 3
    kN1020,      // 0 when Z(2) = 2, else 2
    kN1028,      // 0 when Z(3) = 2, else 2
    kNP,         // position decimals
    kNPD,        // position in set 0, pressure in set 1
    kND,         // pressure decimals
    kNR,         // controller decimals
    kNO,         // analog-output decimals
    kNT,         // scaling decimals table
    kNAusFaktor  // from the parameter's own factor
};

struct NachkommaZeile {
    int von;
    int bis;
    Nachkomma art;
};

// clang-format off
constexpr NachkommaZeile kNachkomma[] = {
    {1, 1, kN2},         {2, 2, kN1},         {3, 3, kN2},         {4, 4, kN1},         {6, 6, kN0},
    {11, 14, kN0},       {19, 19, kN0},       {21, 21, kNPD},      {22, 22, kN0},       {23, 23, kNPD},
    {24, 24, kN0},       {25, 25, kNP},       {26, 26, kN0},       {31, 34, kN2},       {35, 36, kNPD},
    {38, 39, kNP},       {91, 92, kNAusFaktor},                    {93, 94, kN1},       {95, 96, kN3},
    {97, 98, kNPD},      {99, 100, kN3},      {101, 102, kN1},     {103, 104, kNPD},    {106, 107, kN3},
    {111, 112, kN0},     {185, 188, kNP},     {189, 189, kN3},     {191, 191, kN191},   {192, 192, kN192},
    {193, 194, kN3},     {195, 196, kNT},     {197, 198, kN3},     {199, 200, kNT},     {211, 211, kN0},
    {223, 223, kN0},     {224, 224, kN1},     {306, 306, kN3},     {321, 332, kN0},     {351, 351, kN1},
    {353, 353, kN1},     {354, 354, kN3},     {355, 356, kN0},     {357, 357, kN3},     {358, 358, kN1},
    {359, 366, kN0},     {505, 507, kNR},     {508, 508, kN2},     {511, 513, kND},     {801, 801, kN0},
    {912, 913, kN1},     {1001, 1001, kN1},   {1002, 1002, kN2},   {1003, 1003, kNR},   {1004, 1004, kN2},
    {1005, 1005, kN1},   {1006, 1009, kN0},   {1015, 1016, kN0},   {1017, 1017, kNP},   {1020, 1020, kN1020},
    {1021, 1021, kNP},   {1023, 1025, kN0},   {1026, 1026, kNO},   {1027, 1027, kN2},   {1028, 1028, kN1028},
    {1029, 1030, kNP},   {1031, 1036, kN1},   {1085, 1085, kNP},   {1181, 1187, kN1},   {1191, 1191, kNT},
    {1192, 1192, kN3},   {1193, 1193, kNT},   {1194, 1195, kN0},   {1196, 1197, kN2},   {1199, 1200, kNO},
    {1201, 1202, kN3},   {1203, 1204, kNT},   {10134, 10135, kN3}, {10136, 10137, kNT}, {10142, 10143, kN3},
    {10144, 10145, kNT}, {10149, 10150, kN3}, {10151, 10152, kNT}, {11031, 11031, kN2}, {11032, 11032, kND},
    {11033, 11033, kN2}, {11034, 11034, kND}, {11035, 11035, kN2}, {11036, 11038, kND}, {11039, 11039, kN1},
    {11043, 11044, kN1},
};
// clang-format on
static_assert(BereicheSortiert(kNachkomma));

// Decimals of the reference values by setpoint kind (row) and displayed unit (column).
constexpr int kSkalierungsNachkomma[3][6] = {{2, 2, 2, 0, 0, 2}, {1, 1, 1, 1, 0, 2}, {2, 1, 1, 1, 1, 2}};

int Begrenzt(int wert, int unten, int oben) {
    return std::clamp(wert, unten, oben);
}

// Decimals of a resolution f: 1 for f above 1.0, one more for each tenfold up to 6.
int AufloesungsNachkomma(double f) {
    int n = 1;
    // Example: 0.005 becomes 0.05, 0.5 and 5, which gives 4 decimals. Exactly 1.0 still counts as
    // a step and gives 2. The limit of 6 also ends the loop for a factor of 0, which multiplying
    // never raises.
    while (n < 6 && f <= 1.0) {
        f *= 10.0;
        ++n;
    }
    return n;
}

bool Normiert() {
    return cNormierung == 1 || cNormierung == 2;
}

int PositionsNachkomma() {
    // Class 2 on slot 2 has a fixed 3 decimals, whatever the resolution in parameter 528.
    if (Z(2) == 2) return 3;
    double f = P(528);
    // The mark is the one the last factor lookup left, so the decimals depend on what was looked
    // up before. With 528 at 0.00001 the scaled value 0.32768 gives 2 decimals, the unscaled one
    // 6.
    if (GET_FEATURE_45() && Normiert()) f *= 32768.0;
    return AufloesungsNachkomma(f);
}

int DruckNachkomma() {
    // Without the second parameter set the pressure resolution in 1526 is not consulted and one
    // decimal is used.
    if (!GET_PARAMETERSATZ_2()) return 1;
    double g = P(1526);
    if (Normiert()) g *= 32768.0;
    return AufloesungsNachkomma(g);
}

int ReglerNachkomma() {
    // Without a controller, or in mode -9, the values are not positions, so the position
    // resolution does not apply.
    if (GET_REGLERART() == 0 || GET_BETRIEBSART() == -9) return 1;
    return PositionsNachkomma();
}

int AusgangsNachkomma() {
    if (!GET_SOLLWERTVORGABE()) return 1;
    // The signal groups match those that pick the factor of 1026, 1199 and 1200 in Gewaehlt;
    // changing the groups in one place calls for the same change in the other.
    const int signal = iGetParamInt(1198, 0);
    if (signal == 0) return 1;
    if (signal == 1) return ReglerNachkomma();
    if (signal == 2 || signal == 3) return PositionsNachkomma();
    if (signal >= 4 && signal <= 6) return DruckNachkomma();
    return 1;
}

int TabellenNachkomma(int nr) {
    // Each group of scaling parameters has its own unit: parameter 122 by default, 124 for 1203
    // and 1204, 10153 from 10136 on.
    int einheit = GET_SIGNALPARAMETER(0);
    if (nr == 1203 || nr == 1204) einheit = GET_SIGNALPARAMETER(1);
    if (nr >= 10136) einheit = GET_SIGNALPARAMETER(3);
    // Clamping keeps a damaged unit or setpoint kind inside the table: unit 9 reads column 5.
    // Setpoint kind 0 with unit 3 gives 0 decimals, setpoint kind 1 with the same unit gives 1.
    return kSkalierungsNachkomma[Begrenzt(GET_SOLLWERTART(), 0, 2)][Begrenzt(einheit, 0, 5)];
}

// Factor of d decimals: 10 to the power -d, d clamped to 0-5.
double DezimalFaktor(int d) {
    constexpr double kFaktoren[] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001};
    return kFaktoren[Begrenzt(d, 0, 5)];
}

int NachkommaVon(int nr) {
    int d = 0;
    iGetParamNachkomma(&d, nr);
    return d;
}

// ---- Factors chosen by state ----------------------------------------------------------------------

struct Antwort {
    double faktor;
    int marke;
    int art;
};

// The factors that follow the input signal classes, the controller mode, the parameter set, the
// analog-output signal, decimals or the recording channels; false for every other number.
bool Gewaehlt(int nr, Antwort& a) {
    const bool m3 = GET_MODUS_MINUS3() != 0;
    const bool satz1 = iGetParamSatz() == 1;
    // A class 2 signal on slot 2 gets mark 0, which keeps its factor out of the 32768 scaling.
    const int digitalMarke = Z(2) == 2 ? 0 : 1;
    // Cases that set just the factor rely on this start value for mark 0 and kind 1.
    a = {1.0, 0, 1};
    switch (nr) {
        case 1:
            // Class 2 falls to parameter 522 here, whereas 1002 below goes through E and gets 1.0
            // with mark 0.
            a = {ZehnfachA() ? 10.0 * P(522) : (Z(0) == 1 ? P(523) : P(522)), 1, 1};
            return true;
        case 3:
            a = {ZehnfachB() ? 10.0 * P(522) : (Z(1) == 1 ? P(523) : P(522)), 1, 1};
            return true;
        case 1002:
            a.faktor = ZehnfachA() ? 10.0 * P(522) : E(Z(0));
            return true;
        case 1004:
            a.faktor = ZehnfachB() ? 10.0 * P(522) : E(Z(1));
            return true;
        case 191:
            a.faktor = ZehnfachA() ? 0.0001 : 0.001;
            return true;
        case 192:
            a.faktor = ZehnfachB() ? 0.0001 : 0.001;
            return true;
        case 193:
        case 194:
            // The slot differs by scaling group: 193 and 194 follow slot 2, 197 and 198 slot 0,
            // 1201 and 1202 slot 3. The wrong slot would mix voltage and current factors.
            a = {Z(2) == 1 ? P(523) : P(522), 1, 1};
            return true;
        case 197:
        case 198:
            a = {Z(0) == 1 ? P(523) : P(522), 1, 1};
            return true;
        case 1201:
        case 1202:
            a = {Z(3) == 1 ? P(523) : P(522), 1, 1};
            return true;
        case 1020:
            a = {E(Z(2)), digitalMarke, 1};
            return true;
        case 1028:
            a = {E(Z(3)), 1, 1};
            return true;
        case 10134:
        case 10135:
            // Only class 0 takes parameter 522; classes 1 and 2 both take 523. The index 3 to 5
            // names the signal parameter 10131, 10139 or 10146.
            a = {GET_SIGNALTYP(3) == 0 ? P(522) : P(523), 1, 1};
            return true;
        case 10142:
        case 10143:
            a = {GET_SIGNALTYP(4) == 0 ? P(522) : P(523), 1, 1};
            return true;
        case 10149:
        case 10150:
            a = {GET_SIGNALTYP(5) == 0 ? P(522) : P(523), 1, 1};
            return true;
        case 11031:
            a.faktor = E(GET_SIGNALTYP(3));
            return true;
        case 11033:
            a.faktor = E(GET_SIGNALTYP(4));
            return true;
        case 11035:
            a.faktor = E(GET_SIGNALTYP(5));
            return true;
        case 21:
        case 23:
        case 97:
        case 98:
        case 103:
        case 104:
            // Mode -3 is tested first and overrides the parameter set. Otherwise set 1 takes the
            // pressure resolution 1526 and the other set the position resolution 528, both with
            // mark 2.
            if (m3)
                a = {P(526), 1, 1};
            else
                a = {satz1 ? P(1526) : P(528), 2, 1};
            return true;
        case 25:
        case 1017:
            a = m3 ? Antwort{P(526), 1, 1} : Antwort{P(528), 2, 1};
            return true;
        case 35:
        case 36:
            a = {satz1 ? P(1523) : P(526), 1, 1};
            return true;
        case 1021:
            a = {P(528), digitalMarke, 1};
            return true;
        case 1026:
        case 1199:
        case 1200:
            switch (iGetParamInt(1198, 0)) {
                case 0:
                    a = {P(1527), 0, 1};
                    break;
                case 1:
                    a = {P(526), 1, 1};
                    break;
                case 2:
                case 3:
                    a = {P(528), digitalMarke, 1};
                    break;
                case 4:
                    a = {P(1523), 1, 1};
                    break;
                case 5:
                case 6:
                    a = {P(1526), 1, 1};
                    break;
                default:
                    a = {1.0, 0, 0};
                    // An unknown output signal counts as no rule, so iGetParamFaktor answers 1.0
                    // with kind 0.
                    return false;
            }
            return true;
        case 195:
        case 196:
        case 199:
        case 200:
        case 1191:
        case 1193:
        case 1203:
        case 1204:
        case 10136:
        case 10137:
        case 10144:
        case 10145:
        case 10151:
        case 10152:
            // The factor is one unit of the last shown decimal: 2 decimals give 0.01. This does
            // not loop, because the decimals of these numbers come from the scaling table without
            // asking for a factor.
            a.faktor = DezimalFaktor(NachkommaVon(nr));
            return true;
        case 528:
        case 1195:
            // These take the decimals of the reference value 196, so a change of its unit or
            // setpoint kind changes their factor as well.
            a.faktor = DezimalFaktor(NachkommaVon(196));
            return true;
        case 1192:
            // One decimal at 196 gives 0.1 / 1000 = 0.0001.
            a.faktor = DezimalFaktor(NachkommaVon(196)) / 1000.0;
            return true;
        case 526:
            // The own factor of 526 follows the reference value 200 only while a controller works
            // outside mode -9; it does not read the stored value of 526.
            a.faktor = GET_REGLERART() && GET_BETRIEBSART() != -9 ? DezimalFaktor(NachkommaVon(200)) : 1.0;
            return true;
        case 1522:
            a.faktor = DezimalFaktor(NachkommaVon(1204));
            return true;
        case 1523:
            a.faktor = DezimalFaktor(NachkommaVon(10137));
            return true;
        case 1524:
        case 1526:
            a.faktor = DezimalFaktor(NachkommaVon(10145));
            return true;
        case 1525:
            a.faktor = DezimalFaktor(NachkommaVon(10152));
            return true;
        case 304:
            a.faktor = dKanalSkalaSchritt(-1);
            return true;
        case 305:
            a.faktor = dKanalOffsetSchritt(-1);
            return true;
        default:
            return false;
    }
}

// Factor of the trigger level 308: that of the signal on the trigger channel, kind 1.
double TriggerFaktor() {
    int kanal = iGetParamInt(307, 0);
    // A damaged channel number would otherwise be used as the element index of parameter 303.
    if (kanal < 0 || kanal >= ANZAHL_KANAELE) kanal = 0;
    int nr = -1;
    // A channel without a signal parameter gives 1.0, and the mark stays at the 0 set by
    // iGetParamFaktor.
    if (!iGetSignalParam(&nr, GET_REGLERART(), iGetParamInt(303, kanal))) return 1.0;
    double faktor = 1.0;
    iGetParamFaktor(&faktor, nr);
    return faktor;
}

}  // namespace

int iGetParamFaktor(double* factor, int nr) {
    // Cleared before any nested lookup, so that no mark of an earlier parameter reaches this one.
    cNormierung = 0;
    Antwort a{1.0, 0, 0};
    if (const FesterFaktor* f = BereichSuchen(kFesteFaktoren, nr)) {
        a.faktor = f->quelle == kKonstant ? f->wert : f->quelle == kPegel ? pfFaktorPegel() : P(f->quelle);
        a.marke = f->marke;
        a.art = f->art;
    } else if (nr == 308) {
        a.faktor = TriggerFaktor();  // leaves the mark of the signal's parameter
        a.art = 1;
        // Must be read after TriggerFaktor, whose inner lookup sets the mark belonging to the
        // signal's parameter.
        a.marke = cNormierung;
    } else if (!Gewaehlt(nr, a)) {
        // Gewaehlt has already put kind 1 into the answer when it refuses a number, so the answer
        // is rebuilt with kind 0.
        a = {1.0, 0, 0};
    }
    // Set last, because the lookups above may have changed the mark on their way. It is set even
    // when the caller passes null for the factor.
    cNormierung = static_cast<signed char>(a.marke);
    if (factor) *factor = a.faktor;
    return a.art;
}

int iGetParamFaktorGesamt(double* factor, int nr) {
    double f = 1.0;
    int art = 1;
    switch (nr) {
        case 304:
        case 305:
        case 308:
            art = 0;
            break;
        case 306:
            // The step follows parameter 538 instead of the fixed 0.001: a value of 5 gives 0.005.
            f = iGetParamInt(538, 0) * 0.001;
            break;
        case 111:
            f = 0.0;
            art = 2;
            break;
        case 1031:
        case 1032:
        case 1033:
        case 1034:
        case 1035:
        case 1036:
            // Replaces the constant 0.1 of the fixed table and needs its own mark, since
            // iGetParamFaktor is not called on this path.
            f = P(1522);
            cNormierung = 1;
            break;
        case 1192:
            f = 0.001;
            break;
        case 1195:
            break;
        default:
            return iGetParamFaktor(factor, nr);
    }
    if (factor) *factor = f;
    return art;
}

int iGetParamAnzeigeFaktor(double* factor, int nr) {
    // Handled ahead of the general path, which would answer 0.0 with kind 2 for this number.
    if (nr == 111) {
        if (factor) *factor = 10.0;
        return 1;
    }
    double f = 1.0;
    const int art = iGetParamFaktorGesamt(&f, nr);
    // Kind 1 is required, so constants of kind 3 that already are 32768.0 are not scaled again.
    // With mark 1 a factor of 0.001 becomes 32.768; with mark 2 this happens only if slot 2 is not
    // class 2.
    if (GET_FEATURE_45() && art == 1 && (cNormierung == 1 || (cNormierung == 2 && Z(2) != 2))) f *= 32768.0;
    if (factor) *factor = f;
    return art;
}

int iGetParamNachkomma(int* decimals, int nr) {
    // A number outside the table gives 0 decimals and the return value 0, which tells it apart
    // from a listed number with 0 decimals.
    const NachkommaZeile* z = BereichSuchen(kNachkomma, nr);
    int d = 0;
    if (z) {
        switch (z->art) {
            case kN0:
            case kN1:
            case kN2:
            case kN3:
                d = z->art - kN0;
                break;
            case kN191:
                d = ZehnfachA() ? 4 : 3;
                break;
            case kN192:
                d = ZehnfachB() ? 4 : 3;
                break;
            case kN1020:
                d = Z(2) == 2 ? 0 : 2;
                break;
            case kN1028:
                d = Z(3) == 2 ? 0 : 2;
                break;
            case kNP:
                d = PositionsNachkomma();
                break;
            case kNPD:
                d = iGetParamSatz() == 1 ? DruckNachkomma() : PositionsNachkomma();
                break;
            case kND:
                d = DruckNachkomma();
                break;
            case kNR:
                d = ReglerNachkomma();
                break;
            case kNO:
                d = AusgangsNachkomma();
                break;
            case kNT:
                d = TabellenNachkomma(nr);
                break;
            case kNAusFaktor: {
                double f = 1.0;
                // As a side effect this lookup changes cNormierung. It serves 91 and 92, whose
                // factors come from the fixed table, so it does not lead back here.
                iGetParamFaktor(&f, nr);
                d = iNachkommaAusFaktor(f);
                break;
            }
        }
    }
    if (decimals) *decimals = d;
    return z ? 1 : 0;
}

int iNachkommaAusFaktor(double factor) {
    // Below or at 0 (and for NaN) the loop would never reach 1.0.
    if (!(factor > 0.0)) return 0;
    int n = 0;
    // Example: 0.05 becomes 0.5 and 5, giving 2. Exactly 1.0 gives 0 here but 2 in
    // AufloesungsNachkomma, and there is no limit of 6.
    while (factor < 1.0) {
        factor *= 10.0;
        ++n;
    }
    return n;
}

int iProfilParamNachkomma(double* step, int* decimals, int nr) {
    int d = 0;
    double schritt = 0.01;
    switch (nr) {
        case 185:
            d = 6;
            schritt = 0.001;
            break;
        case 186:
        case 187:
        case 188:
            d = 6;
            break;
        case 189:
            d = 2;
            break;
        case 1085:
            d = 5;
            break;
        default:
            // For other numbers both outputs stay untouched, so the caller's own values remain
            // valid.
            return 0;
    }
    // The profile generator rounds target positions to the step and allows half of it as a
    // tolerance; a step left at 0 would make that rounding divide by zero.
    if (step) *step = schritt;
    if (decimals) *decimals = d;
    return 1;
}

int iParamSkalierungsAbhaengig(int nr, int kind) {
    static constexpr int kReferenz[] = {195,   196,   199,   200,   1203,  1204,
                                        10136, 10137, 10144, 10145, 10151, 10152};
    static constexpr int kReferenzEinheiten[] = {
        2,   4,   21,  23,  25,   35,   36,   38,   39,   91,   92,   97,   98,   103,  104,  505,  506,
        507, 511, 512, 513, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1191, 1192, 1193, 1195, 1199, 1200};
    // The two lists share no number, so kind 0 is their plain union. The search is linear and does
    // not need them sorted, unlike the range tables.
    const bool referenz = std::find(std::begin(kReferenz), std::end(kReferenz), nr) != std::end(kReferenz);
    const bool einheiten = std::find(std::begin(kReferenzEinheiten), std::end(kReferenzEinheiten), nr) !=
                           std::end(kReferenzEinheiten);
    switch (kind) {
        case 0:
            return referenz || einheiten;
        case 1:
            return referenz;
        case 2:
            return einheiten;
        default:
            return 0;
    }
}

int iParamMagnetAusgang(int nr) {
    return nr == 2 || nr == 4 || (nr >= 11 && nr <= 14) || nr == 111 || nr == 112;
}

double dSkalierungSteigung(int channel) {
    // Each row holds two input points and then the two reference values belonging to them. Channel
    // 0 is 197 to 200 and channel 1 is 193 to 196, not the ascending order one might expect.
    static constexpr int kKanaele[6][4] = {{197, 198, 199, 200},         {193, 194, 195, 196},
                                           {1201, 1202, 1203, 1204},     {10134, 10135, 10136, 10137},
                                           {10142, 10143, 10144, 10145}, {10149, 10150, 10151, 10152}};
    if (channel < 0 || channel > 5) return 1.0;
    double w[4];
    for (int k = 0; k < 4; ++k) {
        double f = 1.0;
        iGetParamFaktor(&f, kKanaele[channel][k]);
        // Dividing by the parameter's own factor brings the four values to their raw form before
        // the slope is taken. The lookup also overwrites cNormierung.
        w[k] = P(kKanaele[channel][k]) / f;
    }
    // Equal input points have no slope and would divide by zero; 1.0 is the neutral answer.
    if (w[0] == w[1]) return 1.0;
    // Points 0 and 10 with references 0 and 100 give 10. The absolute value means that swapped
    // input points do not turn the sign; only swapped reference values do.
    return (w[3] - w[2]) / std::fabs(w[1] - w[0]);
}

double dAufloesungsFaktor(int nr, int store) {
    const bool vl6 = GET_VL6_FAMILIE() != 0;
    const int karte = GET_KARTENTYP();
    const bool ohneRegler = karte == 0 || GET_REGLERART() == 0;
    const bool busA = GET_BUSTYP() == 'A';
    // Bus letter "A" rules the bus channel out whatever parameter 210 says.
    const bool busKanal = !busA && iGetParamInt(210, 0) == 1;
    double basis = 1.0;
    switch (nr) {
        case 526:
            // Family one chooses the channel by the bus letter, family two by busKanal. Without a
            // controller no slope is taken and a fixed resolution is used.
            if (!vl6)
                basis = ohneRegler ? 0.09765625 : dSkalierungSteigung(busA ? 0 : 1);
            else
                basis = ohneRegler ? 2.9802e-06 : dSkalierungSteigung(busKanal ? 1 : 0);
            break;
        case 528:
            if (karte == 0) {
                basis = 1.0;
            } else if (vl6 && (iGetParamInt(139, 0) == 4 || iGetParamInt(139, 0) == 5)) {
                // With 139 at 4 or 5 the basis comes from 1192, with 6 from 1195, so these values
                // must be up to date before the call. Otherwise the slope of channel 1 applies.
                basis = P(1192) * 0.001;
            } else if (vl6 && iGetParamInt(139, 0) == 6) {
                basis = P(1195) / 14000000.0;
            } else {
                basis = dSkalierungSteigung(1);
            }
            break;
        case 1522:
            basis = !vl6 && (GET_WIRKUNGSGRAD_1() || GET_WIRKUNGSGRAD_2()) ? dSkalierungSteigung(2) : 1.0;
            break;
        case 1523:
            // On family one the basis stays at 1.0, and the result is then just the parameter's
            // own factor.
            if (vl6) basis = ohneRegler ? 2.9802e-06 : dSkalierungSteigung(busKanal ? 4 : 3);
            break;
        case 1524:
        case 1526:
            if (vl6 && karte != 0) basis = dSkalierungSteigung(4);
            break;
        case 1525:
            if (vl6 && karte != 0) basis = dSkalierungSteigung(5);
            break;
        default:
            // Leaves before the store step, so an unlisted number is never written even when store
            // is set.
            return 1.0;
    }
    double eigen = 1.0;
    // The own factor comes from decimals, not from the stored value, so repeated calls do not
    // build up. A basis of 0.5 with 2 decimals gives 0.5 * 0.01 = 0.005.
    iGetParamFaktor(&eigen, nr);
    const double ergebnis = basis * eigen;
    // Once stored, this is the value that P hands to the factor lookups; with store at 0 they keep
    // using the previous one.
    if (store) iSetParamWert(nr, 0, nullptr, 0, ergebnis);
    return ergebnis;
}
