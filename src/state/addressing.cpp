/*
 * Turns a parameter number into a command group and position byte, and a command group into its
 * value count and its availability on the connected device. A lookup finds the row of the number
 * in kAdressen, takes the group for the wanted direction and lets the row's rule work out the
 * position. Counts and availability come from two separate switches over the group, so a change to
 * the table has to be checked against both. The device state is asked afresh through the GET_
 * calls and no result is kept here, so the same number can give another answer once that state
 * changes.
 */
#include "state/range_table.h"
#include "state/addressing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/window_codes.h"

namespace {

// How the position of a parameter follows from its entry.
enum Regel : std::uint8_t {
    kLauf,         // position + (nr - first number of the entry)
    kFeld,         // position + element index
    kEffNichts,    // efficiency variant: as kLauf; otherwise no group at all
    kEffMinus1,    // efficiency variant: as kLauf; otherwise the groups with position -1
    kEffNull,      // efficiency variant: as kLauf; otherwise the groups with position 0
    kVerschoben,   // as kLauf, one later with capability 43
    kFamilieEins,  // family one: position; family two: -1
    kFamilieZwei,  // family two: position; family one: -1
    k252,          // 36h on family one, 32h on family two
    kNurSchreiben  // the read lookup gives the read group with -1 (914)
};

// One row serves the numbers von to bis, both included, in both directions: position and rule are
// shared and the groups differ. Different rows may lead to the same group and position, as 585 and
// 586 do at 24h, so a position cannot be traced back to a single number.
struct Adressbereich {
    int von;
    int bis;
    std::uint8_t lesen;      // read group, 0 none
    std::uint8_t schreiben;  // write group, 0 none
    std::uint8_t position;   // position of the first number (or element 0)
    Regel regel;
};

// Sorted by number. Parameters without an entry have no group.
constexpr Adressbereich kAdressen[] = {{1, 4, 0xD2, 0xC2, 0x20, kLauf},
                                       {6, 6, 0xD2, 0xC2, 0x25, kLauf},
                                       {11, 14, 0xD0, 0xC0, 0x20, kLauf},
                                       {19, 19, 0xD0, 0xC0, 0x24, kLauf},
                                       {21, 26, 0xD3, 0xC3, 0x20, kLauf},
                                       {31, 36, 0xD1, 0xC1, 0x20, kLauf},
                                       {38, 38, 0xD1, 0xC1, 0x27, kLauf},
                                       {39, 39, 0xD1, 0xC1, 0x28, kLauf},
                                       {41, 48, 0xDB, 0xCB, 0x20, kLauf},
                                       {91, 104, 0xDA, 0xCA, 0x20, kVerschoben},
                                       {105, 105, 0xDA, 0xCA, 0x20, kLauf},
                                       {106, 108, 0xDA, 0xCA, 0x2F, kVerschoben},
                                       {111, 112, 0xD4, 0xC4, 0x20, kLauf},
                                       {121, 121, 0xD5, 0xC5, 0x20, kLauf},
                                       {122, 122, 0xD5, 0xC5, 0x2C, kLauf},
                                       {123, 123, 0xDC, 0xCC, 0x20, kLauf},
                                       {124, 124, 0xD5, 0xC5, 0x34, kEffMinus1},
                                       {125, 125, 0xDC, 0xCC, 0x21, kLauf},
                                       {126, 126, 0xD5, 0xC5, 0x35, kEffMinus1},
                                       {127, 127, 0xDC, 0xCC, 0x22, kLauf},
                                       {131, 141, 0xD5, 0xC5, 0x21, kLauf},
                                       {142, 144, 0xD5, 0xC5, 0x31, kEffMinus1},
                                       {151, 151, 0xD6, 0xC6, 0x20, kFeld},
                                       {171, 171, 0xD7, 0xC7, 0x20, kFeld},
                                       {181, 190, 0xDF, 0xCF, 0x20, kLauf},
                                       {191, 200, 0xD8, 0xC8, 0x20, kLauf},
                                       {201, 201, 0xD5, 0xC5, 0x2D, kLauf},
                                       {202, 202, 0xD5, 0xC5, 0x2E, kLauf},
                                       {203, 203, 0xD1, 0xC1, 0x26, kLauf},
                                       {204, 204, 0xD2, 0xC2, 0x24, kLauf},
                                       {205, 205, 0xD4, 0xC4, 0x22, kLauf},
                                       {206, 207, 0xD3, 0xC3, 0x26, kLauf},
                                       {208, 208, 0xDA, 0xCA, 0x2E, kVerschoben},
                                       {209, 209, 0xD5, 0xC5, 0x30, kFamilieEins},
                                       {210, 210, 0xD5, 0xC5, 0x30, kFamilieZwei},
                                       {211, 211, 0xD9, 0xC9, 0x20, kFeld},
                                       {221, 222, 0xD9, 0xC9, 0x20, kLauf},
                                       {223, 223, 0xD9, 0xC9, 0x22, kFeld},
                                       {224, 224, 0xD9, 0xC9, 0x2D, kFeld},
                                       {251, 251, 0xD5, 0xC5, 0x2F, kLauf},
                                       {252, 252, 0xD5, 0xC5, 0x36, k252},
                                       {301, 309, 0x81, 0x80, 0x20, kLauf},
                                       {321, 321, 0xDD, 0xCD, 0x23, kLauf},
                                       {322, 324, 0xDD, 0xCD, 0x20, kLauf},
                                       {325, 326, 0xDD, 0xCD, 0x2A, kLauf},
                                       {327, 332, 0xDD, 0xCD, 0x24, kLauf},
                                       {351, 366, 0xDE, 0xCE, 0x20, kLauf},
                                       {501, 503, 0x00, 0xB0, 0x20, kLauf},
                                       {504, 508, 0x85, 0x84, 0x20, kLauf},
                                       {511, 513, 0x85, 0x84, 0x25, kLauf},
                                       {520, 520, 0xB1, 0x00, 0x33, kLauf},
                                       {521, 535, 0xB1, 0x00, 0x20, kLauf},
                                       {536, 536, 0xB1, 0x00, 0x32, kLauf},
                                       {538, 540, 0xB1, 0x00, 0x2F, kLauf},
                                       {541, 547, 0xB2, 0xBB, 0x20, kLauf},
                                       {561, 563, 0xB5, 0xB6, 0x20, kLauf},
                                       {581, 584, 0xB7, 0xBA, 0x20, kLauf},
                                       {585, 585, 0xB7, 0xBA, 0x24, kLauf},
                                       {586, 586, 0xB7, 0xBA, 0x24, kLauf},
                                       {601, 601, 0x89, 0x88, 0x20, kFeld},
                                       {701, 701, 0x00, 0x82, 0x20, kLauf},
                                       {801, 801, 0xB3, 0xBC, 0x20, kLauf},
                                       {901, 902, 0x00, 0x8A, 0x20, kLauf},
                                       {911, 913, 0x8C, 0x8B, 0x20, kLauf},
                                       {914, 914, 0x8C, 0x8B, 0x23, kNurSchreiben},
                                       {1001, 1003, 0xE0, 0x00, 0x20, kLauf},
                                       {1004, 1005, 0xE0, 0x00, 0x2C, kLauf},
                                       {1006, 1011, 0xE0, 0x00, 0x23, kLauf},
                                       {1012, 1012, 0xE0, 0x00, 0x29, kLauf},
                                       {1013, 1013, 0xE0, 0x00, 0x29, kLauf},
                                       {1014, 1014, 0xE0, 0x00, 0x2B, kLauf},
                                       {1015, 1019, 0xE0, 0x00, 0x2E, kLauf},
                                       {1020, 1021, 0xE0, 0x00, 0x34, kLauf},
                                       {1022, 1022, 0xE0, 0x00, 0x33, kLauf},
                                       {1023, 1025, 0xE0, 0x00, 0x38, kLauf},
                                       {1026, 1027, 0xE0, 0x00, 0x3B, kLauf},
                                       {1028, 1029, 0xE0, 0x00, 0x3B, kLauf},
                                       {1030, 1030, 0xE0, 0x00, 0x3D, kLauf},
                                       {1031, 1036, 0xD1, 0xC1, 0x27, kEffNichts},
                                       {1085, 1087, 0xDF, 0xCF, 0x2B, kLauf},
                                       {1181, 1187, 0xDD, 0xCD, 0x20, kLauf},
                                       {1191, 1197, 0xD8, 0xC8, 0x2A, kLauf},
                                       {1198, 1200, 0xD8, 0xC8, 0x3D, kLauf},
                                       {1201, 1204, 0xD8, 0xC8, 0x2A, kEffNull},
                                       {1211, 1211, 0xD5, 0xC5, 0x31, kLauf},
                                       {1521, 1521, 0xB1, 0x00, 0x34, kLauf},
                                       {1522, 1522, 0xB1, 0x00, 0x34, kLauf},
                                       {1523, 1529, 0xB1, 0x00, 0x35, kLauf},
                                       {10131, 10133, 0xD5, 0xC5, 0x33, kLauf},
                                       {10134, 10137, 0xD8, 0xC8, 0x31, kLauf},
                                       {10138, 10138, 0xD5, 0xC5, 0x36, kLauf},
                                       {10139, 10141, 0xD5, 0xC5, 0x37, kLauf},
                                       {10142, 10145, 0xD8, 0xC8, 0x35, kLauf},
                                       {10146, 10148, 0xD5, 0xC5, 0x3A, kLauf},
                                       {10149, 10152, 0xD8, 0xC8, 0x39, kLauf},
                                       {10153, 10153, 0xD5, 0xC5, 0x3D, kLauf},
                                       {10154, 10154, 0xDC, 0xCC, 0x21, kLauf},
                                       {11031, 11031, 0xE0, 0x00, 0x3D, kLauf},
                                       {11032, 11044, 0xE0, 0x00, 0x3E, kLauf},
                                       {20001, 20001, 0x00, 0x83, 0x20, kLauf}};

// The build stops when the check rejects the table, so a new row has to go in at its place by
// number and not at the end.
static_assert(BereicheSortiert(kAdressen));

// Gives null for a number that no row covers; Nachschlagen turns that into group 0 and position
// -1.
const Adressbereich* Suchen(int nr) { return BereichSuchen(kAdressen, nr); }

// Either of the two flags is enough. The answer decides positions as well as value counts, so
// Position and Anzahl have to use this same test to stay in step.
bool Wirkungsgrad() {
    return GET_WIRKUNGSGRAD_1() || GET_WIRKUNGSGRAD_2();
}

// Group and position of nr in the direction whose group the entry holds in `gruppe`.
int Position(const Adressbereich& a, std::uint8_t gruppeDerRichtung, bool lesen, int* group, int nr,
             int idx) {
    *group = gruppeDerRichtung;
    // Leaves before the rule is applied, because a rule would still produce a position. Reading
    // 501 ends here with group 0 and -1, where kLauf alone would have given 20h.
    if (gruppeDerRichtung == 0) return -1;
    // The offset runs from the first number of the row: 13 lies in the row 11 to 14 that starts at
    // 20h, so it gets 20h + 2 = 22h.
    const int lauf = a.position + (nr - a.von);
    switch (a.regel) {
        case kLauf:
            return lauf;
        case kFeld:
            // Here the element index moves the position and the number does not: element 3 of 151
            // gives 23h. The cast keeps the result in a signed byte, so from base 20h the indexes
            // up to 95 stay positive, while 96 gives 80h, which turns into -128 and counts as not
            // transferred.
            return static_cast<signed char>(a.position + idx);
        case kEffNichts:
            // With the efficiency variant, 1031 to 1036 take 27h to 2Ch in the same groups in
            // which 38 and 39 have 27h and 28h. Without it the group is cleared again, since it
            // was already stored above, and the caller sees the same answer as for an unknown
            // number.
            if (Wirkungsgrad()) return lauf;
            *group = 0;
            return -1;
        case kEffMinus1:
            // The group stays set even when the position is -1, so a caller must test the position
            // and not just the group to learn whether the value is transferred.
            return Wirkungsgrad() ? lauf : -1;
        case kEffNull:
            return Wirkungsgrad() ? lauf : 0;
        case kVerschoben:
            // With capability 43 the values move up by one: 91 goes from 20h to 21h and 108 from
            // 31h to 32h. Number 105 has the fixed rule kLauf at 20h and takes the position that
            // the shift leaves free.
            return lauf + (GET_FEATURE_43() ? 1 : 0);
        case kFamilieEins:
            // Numbers 209 and 210 share position 30h and have opposite rules, so on a given device
            // exactly one of them is transferred.
            return GET_VL6_FAMILIE() ? -1 : lauf;
        case kFamilieZwei:
            return GET_VL6_FAMILIE() ? lauf : -1;
        case k252:
            // Both positions are fixed here, so changing the position in the row of 252 has no
            // effect.
            return GET_VL6_FAMILIE() ? 0x32 : 0x36;
        case kNurSchreiben:
            // The read group 8Ch carries three values and the write group 8Bh four. Number 914 is
            // the fourth, at 23h, and therefore has a position for writing only.
            return lesen ? -1 : lauf;
    }
    // Every rule above returns by itself; this covers a value outside the enumeration and keeps
    // the function from ending without a result.
    return -1;
}

// Works on a local group so that callers may pass null when they need just the position. The
// direction chooses the group column and is also handed on, because kNurSchreiben depends on it.
int Nachschlagen(int* group, int nr, int idx, bool lesen) {
    int gruppe = 0;
    const Adressbereich* a = Suchen(nr);
    const int position = a ? Position(*a, lesen ? a->lesen : a->schreiben, lesen, &gruppe, nr, idx) : -1;
    if (group) *group = gruppe;
    return position;
}

// Process values of the cyclic read: entries shown in the live-data window that exist as process
// values on the connected card type.
int ProzesswertAnzahl() {
    // The buffers hold at most three characters here and below, seven for the class, plus the
    // terminating zero that strchr and strstr rely on.
    char digit[4];
    KARTENTYP_TEXT(digit);
    int anzahl = 0;
    // The list of numbers ends with a 0, so 0 cannot be used as a parameter number in it.
    for (int i = 0; ParameterNummern[i] != 0; ++i) {
        char fenster[4];
        char klasse[8];
        iGetParamFenster(fenster, ParameterNummern[i]);
        if (!std::strchr(fenster, 'A')) continue;
        iGetParamKlasse(klasse, ParameterNummern[i]);
        // Both marks are required: with the digit text "2", a class "2v" is counted, while "2" or
        // "1v" is not.
        if (std::strstr(klasse, digit) && std::strchr(klasse, 'v')) ++anzahl;
    }
    return anzahl;
}

// Value count of a group, or -1 for a group the table does not know.
int Anzahl(int gruppe) {
    // Fetched once for the whole switch, though many groups do not use them. A count of 0 means a
    // known group without values on this device, which is different from -1.
    const bool regler = GET_REGLER();
    const bool eff = Wirkungsgrad();
    const bool bit2 = GET_FEATURE_IDENT_BIT2();
    switch (gruppe) {
        case 0x80:
        case 0x81:
            return GET_SIGNALAUFZEICHNUNG() ? 9 : 0;
        case 0x82:
        case 0x83:
            return 1;
        case 0x84:
        case 0x85:
            if (!GET_VL6_FAMILIE()) return 0;
            // The parameters 504 to 508 fill 20h to 24h, which makes five; 511 to 513 add 25h to
            // 27h and bring it to eight.
            return GET_PARAMETERSATZ_2() ? 8 : 5;
        case 0x88:
        case 0x89:
            return regler ? 0 : 15;
        case 0x8B:
            return 4;
        case 0x8C:
            return 3;
        case 0xB0:
            return 3;
        case 0xB1:
            // The rows of this group fill 20h to 3Bh without a gap, which is 28 positions. Numbers
            // 1521 and 1522 share 34h and count once.
            return 28;
        case 0xB2:
        case 0xBB:
            return 7;
        case 0xB3:
        case 0xBC:
            return 1;
        case 0xB5:
        case 0xB6:
            return 3;
        case 0xB7:
        case 0xBA:
            return GET_BUSDIAGNOSE() ? 6 : 5;
        case 0xC0:
        case 0xD0:
            // The fifth value is 19 at 24h, behind 11 to 14 at 20h to 23h. It needs both flags.
            return regler && eff ? 5 : 4;
        case 0xC1:
        case 0xD1:
            if (!regler) return 4;
            // The base of six is 31 to 36. Card type 2 adds 26h to 28h (203, 38 and 39) for nine
            // values; the efficiency variant adds 26h to 2Ch (203 and 1031 to 1036) for thirteen.
            return 6 + (GET_KARTENTYP() == 2 ? 3 : 0) + (eff ? 7 : 0);
        case 0xC2:
        case 0xD2:
            if (!regler) return bit2 ? 7 : 5;
            // The base of six covers 20h to 25h: 1 to 4, then 204, then 6. The two additions are
            // independent, so the count is 6, 8, 10 or 12.
            return 6 + (bit2 ? 2 : 0) + (eff ? 4 : 0);
        case 0xC3:
        case 0xD3:
            return regler ? 8 : 0;
        case 0xC4:
        case 0xD4:
            return 3;
        case 0xC5:
        case 0xD5:
            return 34;
        case 0xC6:
        case 0xD6:
            // The length comes from the device's table value, since the elements of 151 are
            // addressed by index and have no numbers of their own. The same holds for 171 below.
            return GET_TABELLENWERT(0);
        case 0xC7:
        case 0xD7:
            return GET_TABELLENWERT(1);
        case 0xC8:
        case 0xD8:
            // The 32 values are the positions 20h to 3Fh, put together from 191 to 200, 1191 to
            // 1200 and the three blocks of four from 10134, 10142 and 10149.
            if (regler) return 32;
            return bit2 ? 2 : 1;
        case 0xC9:
        case 0xD9:
            // Optimization takes precedence when both features are present. Its 24 values are 221
            // and 222, eleven elements of 223 from 22h and eleven of 224 from 2Dh; the correction
            // alone has the ten of the other branch.
            if (GET_KL_OPTIMIERUNG()) return 24;
            return GET_KENNLINIENKORREKTUR() ? 10 : 0;
        case 0xCA:
        case 0xDA:
            // Nineteen values reach from 20h to 32h, the layout with capability 43, where 105
            // stands in front of the shifted numbers.
            return regler ? 19 : 0;
        case 0xCB:
        case 0xDB:
            if (!regler) return 0;
            return eff && GET_FEATURE_51() ? 9 : 8;
        case 0xCC:
        case 0xDC:
            if (!regler) return 0;
            // One value for 123, one more with the second parameter set and two with the
            // efficiency variant, so between 1 and 4.
            return 1 + (GET_PARAMETERSATZ_2() ? 1 : 0) + (eff ? 2 : 0);
        case 0xCD:
        case 0xDD: {
            const bool aktiv = GET_UEBERTRAGUNG_AKTIV();
            const bool zwei = GET_UEBERTRAGUNG_2();
            // The parts add up: three values when only the first flag is set, nine when only the
            // second is, twelve with both. Without temperature, or with neither flag, the next
            // line decides.
            if (GET_TEMPERATUR() && (aktiv || zwei)) return aktiv && zwei ? 12 : aktiv ? 3 : 9;
            return regler ? 0 : 7;
        }
        case 0xCE:
        case 0xDE:
            return GET_LVDT() ? 16 : 0;
        case 0xCF:
        case 0xDF:
            if (!regler) return 0;
            return GET_FEATURE_59() ? 14 : 12;
        case 0xE0:
            // Walks the whole parameter list on every call, so a caller that needs the count
            // repeatedly does better to keep it.
            return ProzesswertAnzahl();
        default:
            return -1;
    }
}

}  // namespace

int iGetParamLeseBefehl(int* group, int nr, int idx) {
    return Nachschlagen(group, nr, idx, true);
}

int iGetParamSchreibBefehl(int* group, int nr, int idx) {
    return Nachschlagen(group, nr, idx, false);
}

// The low byte is masked so that a group held in a signed char still matches: B1h arrives as -79
// and becomes B1h again. Null is allowed for the count when the caller only asks whether the group
// is known.
int iBefehlWertAnzahl(signed char* count, int group) {
    const int anzahl = Anzahl(group & 0xFF);
    // The unknown marker -1 is turned into 0 here, so only the return value tells an unknown group
    // from an empty one. The signed byte carries counts up to 127.
    if (count) *count = static_cast<signed char>(anzahl < 0 ? 0 : anzahl);
    return anzahl < 0 ? 0 : 1;
}

// Answers separately from the count: CEh has 16 values with LVDT and is still reported as not
// available. A caller that needs both facts has to ask both functions.
int iBefehlVerfuegbar(int group) {
    const bool regler = GET_REGLER();
    switch (group & 0xFF) {
        case 0xC0:
            // Only the write group depends on LVDT; the matching read group D0h falls to the
            // default and stays available.
            return GET_LVDT() ? 0 : 1;
        case 0xC3:
        case 0xD3:
        case 0xCA:
        case 0xDA:
        case 0xCB:
        case 0xDB:
        case 0xCC:
        case 0xDC:
            return regler ? 1 : 0;
        case 0xC9:
        case 0xD9:
            // With optimization present flag 79 decides alone and the correction is not asked, in
            // the same order of precedence as in Anzahl.
            if (GET_KL_OPTIMIERUNG()) return GET_FLAG_79() ? 1 : 0;
            return GET_KENNLINIENKORREKTUR() ? 1 : 0;
        case 0xCD:
        case 0xDD:
            // Each family has its own condition: the profile generator on family two, temperature
            // on the other.
            return (GET_VL6_FAMILIE() ? GET_PROFILGENERATOR() : GET_TEMPERATUR()) ? 1 : 0;
        case 0xCE:
            return 0;
        case 0xDE:
            return GET_LVDT() ? 1 : 0;
        default:
            // An unknown group also ends here with 1, so availability is no proof that a group
            // exists; the result of iBefehlWertAnzahl is.
            return 1;
    }
}
