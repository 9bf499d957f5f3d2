/*
 * Decides four yes/no questions about a parameter: whether it is printed, checked against its
 * limits, shown, and dimmed. Each public function looks the number up in a range table of its own
 * and evaluates the rule found there against the device capabilities and the current parameter
 * values. A number without a rule gets the permissive answer: printed, checked, shown and not
 * dimmed. The four answers are independent, so a parameter can have a dimming rule although it is
 * never shown, as 1022 does. Nothing is stored, so after a change to a parameter such as 41, 121
 * or 504 the caller has to ask again.
 */
#include "state/presentation.h"

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/range_table.h"

namespace {

// A cable-break detection setting is dimmed unless its input's signal type is 3 (4...20 mA).
constexpr unsigned char KabelbruchGesperrt[8] = {1, 1, 1, 0, 1, 1, 1, 1};

// Reads element 0. A refused read gives 0, which the rules below then treat like a stored 0.
int P(int nr) {
    return iGetParamInt(nr, 0);
}
// The raw value of parameter 41, which lets the rules tell -9 from -10; Modus910() covers the two
// together.
int Modus() {
    return P(41);
}
int Reglerart() {
    return GET_REGLERART();
}
int Magnete() {
    return GET_ANZAHL_MAGNETE();
}
bool BusBC() {
    return GET_BUSTYP() == 'B' || GET_BUSTYP() == 'C';
}
// F50: the capability is set and the valve type (parameter 252) is the one-solenoid 4/3 valve.
bool F50() {
    // Depends on a parameter as well as on the capability, so the answer can change while the
    // device stays the same.
    return GET_FEATURE_50() && GET_PARAMETER_252() == 1;
}
bool EinMagnetOhneF50() {
    // True for a device without solenoids too, since the test is for fewer than two. F50 lifts the
    // restriction because such a valve uses the settings of the second solenoid with one solenoid
    // fitted.
    return Magnete() < 2 && !F50();
}
// Status byte 1 bit 80h of a family-two enhanced controller: the device is in local operation.
bool Statusbit() {
    // All three parts must hold: the same bit on another family or card type is ignored.
    return (GET_STATUSBYTE(1) & 0x80) && GET_VL6_FAMILIE() == 1 && GET_KARTENTYP() == 2;
}
bool Lokal() {
    // Used where either sign of local operation counts. The bus setpoint rules ask
    // GET_LOCAL_CONTROL() alone, so the status bit does not affect 1015 and 1016.
    return GET_LOCAL_CONTROL() || Statusbit();
}
// The signal type comes from the data set (a file or the device may hold anything): a value outside
// the table counts as not 4...20 mA.
bool Kabelbruch(int signaltyp) {
    // The range tests have to precede the table access, which they guard by short-circuit. Type 3
    // gives false (setting free), types 0-2 and 4-7 give true, and so do -1 or 8 without the table
    // being read.
    return signaltyp < 0 || signaltyp > 7 || KabelbruchGesperrt[signaltyp];
}
bool Z2Digital() {
    return GET_ZUORDNUNG_WERT(2) == 2;
}

// One entry of a rule table, with both ends included. The rule type is a template parameter so
// that the four tables share one layout, while a rule of one table cannot be handed to the
// evaluation of another.
template <typename Regel>
struct Bereich {
    int von;
    int bis;
    Regel regel;
};

// ---- Printed ----

enum class Druck {
    kNie,
    kIdentBit2,
    kZweiMagnete,
    kRegler,
    kKennlinienkorrektur,
    kKlOptimierung,
    kKartentyp2,
    kBusBC,
    kBusNichtA,
    kBusdiagnose,
    kModus910
};

// Lists only numbers whose printing is restricted. Kept in numeric order, like the other tables
// here, and checked for it at build time.
constexpr Bereich<Druck> kDruck[] = {
    {3, 4, Druck::kIdentBit2},        {13, 14, Druck::kZweiMagnete},
    {19, 19, Druck::kZweiMagnete},    {33, 34, Druck::kZweiMagnete},
    {48, 48, Druck::kModus910},       {135, 138, Druck::kIdentBit2},
    {139, 141, Druck::kRegler},       {192, 192, Druck::kIdentBit2},
    {201, 210, Druck::kBusBC},        {211, 211, Druck::kKennlinienkorrektur},
    {221, 221, Druck::kNie},          {222, 224, Druck::kKlOptimierung},
    {321, 332, Druck::kNie},          {538, 540, Druck::kNie},
    {583, 584, Druck::kBusNichtA},    {586, 586, Druck::kBusdiagnose},
    {1191, 1195, Druck::kKartentyp2}, {1211, 1211, Druck::kBusBC},
    {10131, 10154, Druck::kModus910}};
static_assert(BereicheSortiert(kDruck));

// Answers for one printing rule; true means the parameter goes into the printout.
bool Gedruckt(Druck regel) {
    switch (regel) {
        case Druck::kNie:
            return false;
        case Druck::kIdentBit2:
            return GET_FEATURE_IDENT_BIT2() == 1;
        case Druck::kZweiMagnete:
            // Stricter than the display rule for 13, 14, 19, 33 and 34, which accepts capability
            // 50 as well. With that capability and one solenoid these parameters are shown but not
            // printed.
            return Magnete() >= 2;
        case Druck::kRegler:
            return GET_REGLER() != 0;
        case Druck::kKennlinienkorrektur:
            return GET_KENNLINIENKORREKTUR() == 1;
        case Druck::kKlOptimierung:
            return GET_KL_OPTIMIERUNG() == 1;
        case Druck::kKartentyp2:
            return GET_KARTENTYP() == 2;
        case Druck::kBusBC:
            return BusBC();
        case Druck::kBusNichtA:
            return GET_BUSTYP() != 'A';
        case Druck::kBusdiagnose:
            return GET_BUSDIAGNOSE() != 0;
        case Druck::kModus910:
            return Modus910();
    }
    // Reached only for a value outside the enumeration; it agrees with the answer for a number
    // without a rule.
    return true;
}

// ---- Limit check ----

enum class Pruef { kReglerart0, kReglerart1 };

// Consulted only with capability 60. The rule names the control type under which the limits of the
// range apply.
constexpr Bereich<Pruef> kPruef[] = {{2, 2, Pruef::kReglerart0},
                                     {4, 4, Pruef::kReglerart0},
                                     {35, 36, Pruef::kReglerart1},
                                     {38, 39, Pruef::kReglerart1},
                                     {1181, 1187, Pruef::kReglerart0}};
static_assert(BereicheSortiert(kPruef));

// ---- Shown ----

enum class Sicht {
    kNie,
    kIdentBit2,
    kNichtMinus4,
    kMagnet,
    kF50OderZweiMagnete,
    kWirkungsgrad1,
    kParametersatz2,
    kKeinWirkungsgrad,
    kNichtVl6,
    kReglerOderIdentBit2,
    kBusBC,
    kBusSollwert2,
    kRegler,
    kMinus3,
    kNichtMinus3,
    kModus910
};

// 221 and 321 are never shown and, by kDruck, never printed either. Hiding goes by device
// capabilities and modes, whereas settings that depend on the value of another parameter are
// mostly left visible and dimmed through kSperre.
constexpr Bereich<Sicht> kSicht[] = {{4, 4, Sicht::kIdentBit2},
                                     {6, 6, Sicht::kNichtMinus4},
                                     {11, 12, Sicht::kMagnet},
                                     {13, 14, Sicht::kF50OderZweiMagnete},
                                     {19, 19, Sicht::kF50OderZweiMagnete},
                                     {33, 34, Sicht::kF50OderZweiMagnete},
                                     {47, 47, Sicht::kWirkungsgrad1},
                                     {48, 48, Sicht::kParametersatz2},
                                     {123, 123, Sicht::kKeinWirkungsgrad},
                                     {125, 125, Sicht::kKeinWirkungsgrad},
                                     {127, 127, Sicht::kKeinWirkungsgrad},
                                     {221, 221, Sicht::kNie},
                                     {321, 321, Sicht::kNie},
                                     {545, 545, Sicht::kNichtVl6},
                                     {1004, 1005, Sicht::kReglerOderIdentBit2},
                                     {1015, 1015, Sicht::kBusBC},
                                     {1016, 1016, Sicht::kBusSollwert2},
                                     {1017, 1017, Sicht::kRegler},
                                     {1022, 1022, Sicht::kNie},
                                     {1030, 1030, Sicht::kMinus3},
                                     {1031, 1036, Sicht::kNichtMinus3},
                                     {1085, 1085, Sicht::kModus910},
                                     {11040, 11042, Sicht::kModus910}};
static_assert(BereicheSortiert(kSicht));

// Answers for one display rule; true means the parameter is shown.
bool Sichtbar(Sicht regel) {
    switch (regel) {
        case Sicht::kNie:
            return false;
        case Sicht::kIdentBit2:
            return GET_FEATURE_IDENT_BIT2() != 0;
        case Sicht::kNichtMinus4:
            return GET_MODUS_MINUS4() == 0;
        case Sicht::kMagnet:
            return Magnete() >= 1;
        case Sicht::kF50OderZweiMagnete:
            // Capability 50 is enough here, without the valve type that F50() also requires. With
            // one solenoid and no LVDT, 13 and 14 are thus shown for every value of 252, dimmed
            // unless 252 is 1.
            return GET_FEATURE_50() || Magnete() >= 2;
        case Sicht::kWirkungsgrad1:
            return GET_WIRKUNGSGRAD_1() != 0;
        case Sicht::kParametersatz2:
            return GET_PARAMETERSATZ_2() != 0;
        case Sicht::kKeinWirkungsgrad:
            // Both efficiency flags must be clear, so either variant hides 123, 125 and 127.
            return !GET_WIRKUNGSGRAD_1() && !GET_WIRKUNGSGRAD_2();
        case Sicht::kNichtVl6:
            return GET_VL6_FAMILIE() != 1;
        case Sicht::kReglerOderIdentBit2:
            return GET_REGLER() || GET_FEATURE_IDENT_BIT2();
        case Sicht::kBusBC:
            return BusBC();
        case Sicht::kBusSollwert2:
            // A bus of type B or C is required in each case; beyond that, modes -9/-10 or ident
            // bit 2 will do.
            return BusBC() && (Modus910() || GET_FEATURE_IDENT_BIT2());
        case Sicht::kRegler:
            return GET_REGLER() != 0;
        case Sicht::kMinus3:
            return GET_MODUS_MINUS3() == 1;
        case Sicht::kNichtMinus3:
            // The counterpart of kMinus3: with the flag at 1 parameter 1030 is shown, with 0 it
            // gives way to 1031-1036.
            return GET_MODUS_MINUS3() == 0;
        case Sicht::kModus910:
            return Modus910();
    }
    return true;
}

// ---- Dimmed ----

enum class Sperre {
    kReglerGeregeltOhnePq,      // 1, 121, 133, 191
    kReglerart1,                // 2
    kSollwert2,                 // 4
    kLvdt,                      // 11, 12
    kLvdtOderEinMagnet,         // 13, 14
    kNichtMinus3Minus4,         // 19
    kRampeModus,                // 25, 26, 46
    kVorgabeAbloesend,          // 31, 32
    kZweiterMagnetVorgabe,      // 33, 34
    kVorgabePq,                 // 35, 36, 38, 39
    kEinMagnet,                 // 42
    kModus6Oder9,               // 43
    kModus6Oder9EinMagnet,      // 44
    kF50,                       // 45, 251
    kNichtMinus3,               // 47
    kNichtModus910,             // 48, 108, 11042
    kReduzierung,               // 106, 107
    kPq,                        // 122
    kEigeneEinheit,             // 123
    kEigeneDrehzahl,            // 125
    kEigenesVolumen,            // 127
    kEigeneEinheitSatz2,        // 10154
    kEingangAUnbenutzt,         // 132
    kEingang0Unbenutzt,         // 10132, 10134-10137
    kKabelbruch131,             // 134
    kKabelbruch135,             // 138
    kKabelbruch139,             // 141
    kKabelbruch142,             // 144
    kKabelbruch10131,           // 10133
    kKabelbruch10139,           // 10141
    kKabelbruch10146,           // 10148
    kKeinDifferenzdruck,        // 10146, 10147, 10149-10152, 11035, 11036
    kZ2Digital,                 // 193-196, 1201-1204
    kZ2NichtDigital,            // 1191, 1193
    kZ2NichtDigitalOder6,       // 1192, 1194
    kZ2NichtDigitalOderNicht6,  // 1195
    kRueckfuehrung,             // 197-200
    kOhneVorgabe,               // 505, 506, 509-515
    kVorgabeGeregelt,           // 507
    kVorgabeGesteuert,          // 508
    kAnalogSollwert,            // 1002
    kAnalogSollwertDruck,       // 11031
    kSollwert2Anzeige,          // 1004
    kSollwert2Wert,             // 1005
    kZweiterMagnet,             // 1007, 1009
    kBusSollwert,               // 1015
    kBusSollwert2,              // 1016
    kGesteuertOderPq,           // 1017-1021
    kGesteuert,                 // 1022
    kSkalierungNeutral          // 1033, 1034
};

// A rule may serve several separate ranges, such as kReglerGeregeltOhnePq for 1, 121, 133 and 191.
// The numbers noted beside the enumerators repeat this table and have to be changed along with it.
constexpr Bereich<Sperre> kSperre[] = {{1, 1, Sperre::kReglerGeregeltOhnePq},
                                       {2, 2, Sperre::kReglerart1},
                                       {4, 4, Sperre::kSollwert2},
                                       {11, 12, Sperre::kLvdt},
                                       {13, 14, Sperre::kLvdtOderEinMagnet},
                                       {19, 19, Sperre::kNichtMinus3Minus4},
                                       {25, 26, Sperre::kRampeModus},
                                       {31, 32, Sperre::kVorgabeAbloesend},
                                       {33, 34, Sperre::kZweiterMagnetVorgabe},
                                       {35, 36, Sperre::kVorgabePq},
                                       {38, 39, Sperre::kVorgabePq},
                                       {42, 42, Sperre::kEinMagnet},
                                       {43, 43, Sperre::kModus6Oder9},
                                       {44, 44, Sperre::kModus6Oder9EinMagnet},
                                       {45, 45, Sperre::kF50},
                                       {46, 46, Sperre::kRampeModus},
                                       {47, 47, Sperre::kNichtMinus3},
                                       {48, 48, Sperre::kNichtModus910},
                                       {106, 107, Sperre::kReduzierung},
                                       {108, 108, Sperre::kNichtModus910},
                                       {121, 121, Sperre::kReglerGeregeltOhnePq},
                                       {122, 122, Sperre::kPq},
                                       {123, 123, Sperre::kEigeneEinheit},
                                       {125, 125, Sperre::kEigeneDrehzahl},
                                       {127, 127, Sperre::kEigenesVolumen},
                                       {132, 132, Sperre::kEingangAUnbenutzt},
                                       {133, 133, Sperre::kReglerGeregeltOhnePq},
                                       {134, 134, Sperre::kKabelbruch131},
                                       {138, 138, Sperre::kKabelbruch135},
                                       {141, 141, Sperre::kKabelbruch139},
                                       {144, 144, Sperre::kKabelbruch142},
                                       {191, 191, Sperre::kReglerGeregeltOhnePq},
                                       {193, 196, Sperre::kZ2Digital},
                                       {197, 200, Sperre::kRueckfuehrung},
                                       {251, 251, Sperre::kF50},
                                       {505, 506, Sperre::kOhneVorgabe},
                                       {507, 507, Sperre::kVorgabeGeregelt},
                                       {508, 508, Sperre::kVorgabeGesteuert},
                                       {509, 515, Sperre::kOhneVorgabe},
                                       {1002, 1002, Sperre::kAnalogSollwert},
                                       {1004, 1004, Sperre::kSollwert2Anzeige},
                                       {1005, 1005, Sperre::kSollwert2Wert},
                                       {1007, 1007, Sperre::kZweiterMagnet},
                                       {1009, 1009, Sperre::kZweiterMagnet},
                                       {1015, 1015, Sperre::kBusSollwert},
                                       {1016, 1016, Sperre::kBusSollwert2},
                                       {1017, 1021, Sperre::kGesteuertOderPq},
                                       {1022, 1022, Sperre::kGesteuert},
                                       {1033, 1034, Sperre::kSkalierungNeutral},
                                       {1191, 1191, Sperre::kZ2NichtDigital},
                                       {1192, 1192, Sperre::kZ2NichtDigitalOder6},
                                       {1193, 1193, Sperre::kZ2NichtDigital},
                                       {1194, 1194, Sperre::kZ2NichtDigitalOder6},
                                       {1195, 1195, Sperre::kZ2NichtDigitalOderNicht6},
                                       {1201, 1204, Sperre::kZ2Digital},
                                       {10132, 10132, Sperre::kEingang0Unbenutzt},
                                       {10133, 10133, Sperre::kKabelbruch10131},
                                       {10134, 10137, Sperre::kEingang0Unbenutzt},
                                       {10141, 10141, Sperre::kKabelbruch10139},
                                       {10146, 10147, Sperre::kKeinDifferenzdruck},
                                       {10148, 10148, Sperre::kKabelbruch10146},
                                       {10149, 10152, Sperre::kKeinDifferenzdruck},
                                       {10154, 10154, Sperre::kEigeneEinheitSatz2},
                                       {11031, 11031, Sperre::kAnalogSollwertDruck},
                                       {11035, 11036, Sperre::kKeinDifferenzdruck},
                                       {11042, 11042, Sperre::kNichtModus910}};
static_assert(BereicheSortiert(kSperre));

// Evaluates one dimming rule; true means dimmed, the opposite sense to Gedruckt and Sichtbar.
// fensterV is set for window "V" and matters only to the three rules for setpoint presets in that
// window.
bool Gesperrt(Sperre regel, bool fensterV) {
    const int m = Modus();
    switch (regel) {
        case Sperre::kReglerGeregeltOhnePq:
            // Mode -9 is exempt: with a controller and control type 1 these parameters are dimmed
            // in every other mode.
            return GET_REGLER() && Reglerart() == 1 && m != -9;
        case Sperre::kReglerart1:
            return Reglerart() == 1;
        case Sperre::kSollwert2:
            // Free only when both hold: the control type is not 1 and parameter 121 has the value
            // 3.
            return Reglerart() == 1 || P(121) != 3;
        case Sperre::kLvdt:
            return GET_LVDT() != 0;
        case Sperre::kLvdtOderEinMagnet:
            return GET_LVDT() || EinMagnetOhneF50();
        case Sperre::kNichtMinus3Minus4:
            return m != -3 && m != -4;
        case Sperre::kRampeModus:
            return m == -3 || m == -4 || m == -9 || m == 4;
        case Sperre::kVorgabeAbloesend:
            // Mode -10 dims 31 and 32 in window "V" only, while kVorgabePq does the same to 35,
            // 36, 38 and 39 in mode -9. In other windows neither rule dims anything.
            return fensterV && m == -10;
        case Sperre::kZweiterMagnetVorgabe:
            // The solenoid condition holds in every window; only the mode condition is tied to
            // window "V".
            return EinMagnetOhneF50() || (fensterV && m == -10);
        case Sperre::kVorgabePq:
            return fensterV && m == -9;
        case Sperre::kEinMagnet:
            return EinMagnetOhneF50();
        case Sperre::kModus6Oder9:
            return m == 6 || m == 9;
        case Sperre::kModus6Oder9EinMagnet:
            // Asks for the solenoid count directly, so F50 does not free 44 as it frees 42.
            return Magnete() < 2 || m == 6 || m == 9;
        case Sperre::kF50:
            // Works the other way round from the solenoid rules: F50 dims 45 and 251 instead of
            // freeing them.
            return F50();
        case Sperre::kNichtMinus3:
            return m != -3;
        case Sperre::kNichtModus910:
            return m != -9 && m != -10;
        case Sperre::kReduzierung:
            // The value of the active parameter set, as the window that edits 105 shows it.
            return P(105) != 2;
        case Sperre::kPq:
            return m == -9;
        case Sperre::kEigeneEinheit:
            // Parameter 123 is free only while 122 is 5. Mode -9 dims it regardless, as kPq dims
            // 122 itself in that mode.
            return P(122) != 5 || m == -9;
        case Sperre::kEigeneDrehzahl:
            return P(124) != 1;
        case Sperre::kEigenesVolumen:
            return P(126) != 2;
        case Sperre::kEigeneEinheitSatz2:
            return P(10153) != 5;
        case Sperre::kEingangAUnbenutzt:
            // Value 7 dims 132. It dims 134 as well, through kKabelbruch131, because only value 3
            // frees a cable-break setting.
            return P(131) == 7;
        case Sperre::kEingang0Unbenutzt:
            return P(10131) == 7;
        case Sperre::kKabelbruch131:
            return Kabelbruch(P(131));
        case Sperre::kKabelbruch135:
            return Kabelbruch(P(135));
        case Sperre::kKabelbruch139:
            return Kabelbruch(P(139));
        case Sperre::kKabelbruch142:
            return Kabelbruch(P(142));
        case Sperre::kKabelbruch10131:
            return Kabelbruch(P(10131));
        case Sperre::kKabelbruch10139:
            return Kabelbruch(P(10139));
        case Sperre::kKabelbruch10146:
            // Two conditions have to be met to free 10148: signal type 3 in 10146 and the value 1
            // in 10138. The neighbours of 10148 need only the second.
            return Kabelbruch(P(10146)) || P(10138) != 1;
        case Sperre::kKeinDifferenzdruck:
            return P(10138) != 1;
        case Sperre::kZ2Digital:
            // Opposite of kZ2NichtDigital: 193-196 and 1201-1204 are dimmed exactly when 1191 and
            // 1193 are free.
            return Z2Digital();
        case Sperre::kZ2NichtDigital:
            return !Z2Digital();
        case Sperre::kZ2NichtDigitalOder6:
            // Together with the next rule this splits the digital settings by parameter 139: with
            // value 6, 1195 is free and 1192 and 1194 are dimmed; with any other value it is the
            // reverse. Without a digital assignment all three are dimmed.
            return !Z2Digital() || P(139) == 6;
        case Sperre::kZ2NichtDigitalOderNicht6:
            return !Z2Digital() || P(139) != 6;
        case Sperre::kRueckfuehrung:
            // One reason is enough: control type 0, mode -9 or the value 7 in 131.
            return Reglerart() == 0 || m == -9 || P(131) == 7;
        case Sperre::kOhneVorgabe:
            return P(504) == 0;
        case Sperre::kVorgabeGeregelt:
            // Forms a pair with the next rule. While 504 is not 0, control type 1 frees 507 and
            // dims 508, and control type 0 does the opposite.
            return Reglerart() == 0 || m == -9 || P(504) == 0;
        case Sperre::kVorgabeGesteuert:
            // Mode -9 overrides control type 1 here, so in that mode 508 is the free one of the
            // pair, provided 504 is not 0.
            if (Reglerart() == 1 && m != -9) return true;
            return P(504) == 0;
        case Sperre::kAnalogSollwert:
            // The value of 210 counts only with a bus type other than A; with type A a stored 1
            // has no effect on 1002. The next rule is the same for 11031, with 10131 in place of
            // 131.
            return Lokal() || P(131) == 7 || (GET_BUSTYP() != 'A' && P(210) == 1);
        case Sperre::kAnalogSollwertDruck:
            return Lokal() || P(10131) == 7 || (GET_BUSTYP() != 'A' && P(210) == 1);
        case Sperre::kSollwert2Anzeige:
            // Local operation dims 1004 in any case. The rule for 1005 below leaves that part out,
            // so 1005 can stay undimmed while 1004 is dimmed.
            return Lokal() || (Reglerart() == 0 && P(121) != 3);
        case Sperre::kSollwert2Wert:
            return Reglerart() == 0 && P(121) != 3;
        case Sperre::kZweiterMagnet:
            return Magnete() < 2;
        case Sperre::kBusSollwert:
            // Counterpart of kAnalogSollwert: the value 2 in 210 dims the bus setpoint 1015,
            // whereas the value 1 can dim 1002.
            return GET_LOCAL_CONTROL() || P(210) == 2;
        case Sperre::kBusSollwert2:
            if (GET_LOCAL_CONTROL()) return true;
            // The deciding parameter depends on the mode: in -9/-10 the value of 210, otherwise
            // that of 121, where 3 frees 1016.
            return Modus910() ? P(210) == 2 : P(121) != 3;
        case Sperre::kGesteuertOderPq:
            // Differs from kGesteuert below in mode -9, which dims 1017-1021 even with control
            // type 1.
            return Reglerart() == 0 || m == -9;
        case Sperre::kGesteuert:
            return Reglerart() == 0;
        case Sperre::kSkalierungNeutral:
            return GET_SKALIERUNG_NEUTRAL() == 1;
    }
    // Reached only for a value outside the enumeration; not dimmed, as for a number without a
    // rule.
    return false;
}

}  // namespace

// A null result means that no rule names the number. It is tested first, so b is not followed when
// null, and the condition as a whole chooses between 1 and 0.
unsigned char iParamDruckbar(int nr) {
    const auto* b = BereichSuchen(kDruck, nr);
    return !b || Gedruckt(b->regel) ? 1 : 0;
}

unsigned char iParamGrenzwertPruefbar(int nr) {
    // Without capability 60 the control type plays no part and the limits are checked for every
    // number.
    if (!GET_FEATURE_60()) return 1;
    const auto* b = BereichSuchen(kPruef, nr);
    if (!b) return 1;
    // Compares the control type with the one the rule names. With control type 1, 35 gives 1 and 2
    // gives 0; a type other than 0 and 1 gives 0 for both groups.
    return Reglerart() == (b->regel == Pruef::kReglerart0 ? 0 : 1) ? 1 : 0;
}

// Element index and window code are unnamed because no rule uses them: all elements of an array
// are shown or hidden together, in every window.
unsigned char iParamSichtbar(int nr, int /*idx*/, const char* /*fenster*/) {
    const auto* b = BereichSuchen(kSicht, nr);
    return !b || Sichtbar(b->regel) ? 1 : 0;
}

// The index is ignored, so an array is dimmed as a whole. The window code can change the answer
// only for 31-36, 38 and 39.
unsigned char iParamGesperrt(int nr, int /*idx*/, const char* fenster) {
    const auto* b = BereichSuchen(kSperre, nr);
    if (!b) return 0;
    // A null or empty code counts as a window other than "V", which leaves the conditions tied to
    // that window out of play.
    const bool fensterV = fenster && fenster[0] == 'V';
    return Gesperrt(b->regel, fensterV) ? 1 : 0;
}
