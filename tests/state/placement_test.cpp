// Tab page and sort position of the parameters in the windows built at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dict_helpers.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/placement.h"
#include "state/presentation.h"
#include "state/program_state.h"
#include "state/window_codes.h"
#include "state_fixture.h"

namespace {

using Placement = StateTest;

// The page lookup takes no element index, unlike Pos below, so one page stands for every element
// of a table parameter in the given window.
int Seite(int nr, const char* fenster) {
    return iGetParamSeite(nr, 0, fenster);
}
// The index picks one element of a table parameter and stays 0 for single values. A result of -1
// means that the number has no place in that window.
int Pos(int nr, const char* fenster, int idx = 0) {
    return iGetParamPosition(nr, 0, fenster, idx);
}

// Enhanced controller of family two with the second parameter set.
void ZweiSaetze(int modus) {
    // The callers choose the mode through parameter 41, and -10 and -9 lead to different pages.
    // The order matters to callers too: a test that needs another identification has to call
    // Kennung again afterwards, because this helper sets its own.
    SET_VL6_FAMILIE(1);
    SET_REGLER(2);
    SET_PARAMETERSATZ_2(1);
    // The letter A stands for a device without fieldbus. The first 2 is the card type, the second
    // the number of solenoids.
    Kennung('A', 2, 2);
    Int(41, modus);
}

// The numbers of a window in the order the engine lists them on one page: ascending position,
// equal positions in the order given.
std::vector<int> Reihenfolge(const std::vector<int>& nummern, const char* fenster, int seite) {
    // Works out the order from the engine's own answers. Entries on another page or at -1 drop
    // out, so an expected list also proves which of the given numbers have no place there.
    std::vector<std::pair<int, int>> plaetze;
    for (int nr : nummern)
        if (Seite(nr, fenster) == seite && Pos(nr, fenster) >= 0) plaetze.emplace_back(Pos(nr, fenster), nr);
    // The sort must be stable and compare the position alone. Comparing whole pairs would order
    // equal positions by number: 11031 would then come before 11039 when they share a place,
    // although kLive lists 11039 first.
    std::stable_sort(plaetze.begin(), plaetze.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> r;
    for (const auto& p : plaetze) r.push_back(p.second);
    return r;
}

// An unknown number gets page 0, which is also a real page, so the page alone cannot tell whether
// a number is placed. The position -1 does.
TEST_F(Placement, UnknownNumbersAndWindowCodeTests) {
    EXPECT_EQ(Seite(9999, "1"), 0);
    EXPECT_EQ(Pos(9999, "1"), -1);
    // 91 has its place in window "2", at position 1. Another window or a null code must give -1
    // instead of that position.
    EXPECT_EQ(Pos(91, "3"), -1);
    EXPECT_EQ(Pos(91, "2"), 1);
    EXPECT_EQ(Pos(91, nullptr), -1);
    // The position belongs to the pair of number and window: 35 opens window "F" at 0 but stands
    // at 4 in "V", behind 31 to 34.
    EXPECT_EQ(Pos(35, "F"), 0);
    EXPECT_EQ(Pos(35, "V"), 4);
    EXPECT_EQ(Pos(39, "V"), 7);
    EXPECT_EQ(Pos(31, "V"), 0);
    EXPECT_EQ(Pos(541, "D"), 0);
    EXPECT_EQ(Pos(541, "B"), 5);
    // Samples from the ranges in NieGesetzt, asked here for window "1". 321 is not in that list;
    // the whole-list check passes over it because iParamSichtbar hides it.
    for (int nr : {501, 502, 503, 511, 515, 1012, 1013, 1014, 181,  190,  301,   309, 520,
                   540, 581, 586, 701, 901, 914,  1085, 1087, 1521, 1529, 20001, 321})
        EXPECT_EQ(Pos(nr, "1"), -1) << nr;
}

// The page depends on two things together, the mode in parameter 41 and the parameter set chosen
// at the moment of the query.
TEST_F(Placement, SecondParameterSetPages) {
    ZweiSaetze(-10);
    piSetParamSatz(1);
    // Window "2" counts its set pages from 1: the first set is on page 1 and the second on page 2.
    // In window "3" the second set is on page 1.
    for (int nr : {21, 24, 91, 100, 108}) EXPECT_EQ(Seite(nr, "2"), 2) << nr;
    for (int nr : {25, 26}) EXPECT_EQ(Seite(nr, "3"), 1) << nr;
    piSetParamSatz(0);
    for (int nr : {21, 91, 108}) EXPECT_EQ(Seite(nr, "2"), 1) << nr;
    // Mode -9 has no page per set, so the numbers fall back to page 0 although the second set is
    // chosen.
    Int(41, -9);
    piSetParamSatz(1);
    for (int nr : {21, 24, 25, 26, 91, 108}) EXPECT_EQ(Seite(nr, "2"), 0) << nr;
    // A set number that a file put out of range is no page of its own.
    Int(41, -10);
    // Writes 7 straight into 20001, where the set number is kept, instead of going through
    // piSetParamSatz. The page must still come out as 1, the page of the second set, and not as 7.
    iSetParamWert(20001, 0, nullptr, 7, 0.0);
    EXPECT_EQ(Seite(21, "3"), 1);
}

TEST_F(Placement, PagesByMode) {
    // A row names just what differs from the state set before it, which is card type 0 with one
    // solenoid and no fieldbus. The pages in the map are those of window "4".
    struct Fall {
        const char* was;
        std::function<void()> zustand;
        std::map<int, int> seiten;  // number -> page
    };
    // The first row is the baseline for the others. On a controller, for example, 1 moves from
    // page 0 to page 1 while 3 stays on page 2; in mode -9, 3 goes to page 0.
    const std::vector<Fall> faelle = {
        {"amplifier",
         [] {},
         {{1, 0},
          {3, 2},
          {139, 3},
          {1193, 3},
          {124, 0},
          {126, 0},
          {122, 4},
          {10131, 0},
          {10153, 0},
          {151, 1},
          {171, 2},
          {1010, 2},
          {1005, 1},
          {351, 1},
          {366, 2},
          {2, 0},
          {1021, 1},
          {1012, 0}}},
        {"curve optimisation", [] { SET_KL_OPTIMIERUNG(1); }, {{2, 1}, {221, 1}, {111, 1}, {19, 1}}},
        {"controller", [] { SET_REGLER(1); }, {{1, 1}, {133, 1}, {200, 1}, {3, 2}}},
        {"ident bit 2", [] { SET_FEATURE_IDENT_BIT2(1); }, {{131, 1}, {192, 2}}},
        {"mode -9",
         [] { ZweiSaetze(-9); },
         {{1, 1},
          {3, 0},
          {135, 0},
          {139, 2},
          {196, 2},
          {1195, 2},
          {122, 5},
          {10137, 3},
          {10152, 4},
          {10154, 5},
          {31, 1},
          {39, 1},
          {25, 0}}},
        {"mode -3",
         [] {
             SET_REGLER(1);
             // The variant flag is set along with mode -3. The presentation tests show for mode -4
             // that a mode number without its flag does not count as the variant for number 6.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         {{1191, 0}, {124, 4}, {144, 4}, {1204, 4}, {126, 1}, {127, 1}, {122, 3}, {123, 3}}},
        {"mode -4 without controller",
         [] {
             // The same kind of variant without a controller: 126 stays on page 0 here, while the
             // controller row above has it on page 1.
             SET_WIRKUNGSGRAD_2(1);
             Int(41, -4);
         },
         {{126, 0}, {125, 4}}},
    };
    for (const auto& f : faelle) {
        // The rows share one device state, so flags of the row before would leak into this one
        // without the reset. The identification comes next and the row's own state last, because a
        // row may replace the identification, as ZweiSaetze does.
        ZustandZuruecksetzen();
        Kennung('A', 0, 1);
        f.zustand();
        for (const auto& [nr, seite] : f.seiten) EXPECT_EQ(Seite(nr, "4"), seite) << nr << " " << f.was;
    }
    // 1021 is an entry of two windows. In "1" its page follows the curve optimisation flag and
    // changes back as soon as the flag is cleared, so the page must be worked out at each query.
    // In "A" it is on page 1 even with the flag clear.
    ZustandZuruecksetzen();
    SET_KL_OPTIMIERUNG(1);
    EXPECT_EQ(Seite(1021, "1"), 1);
    SET_KL_OPTIMIERUNG(0);
    EXPECT_EQ(Seite(1021, "1"), 0);
    EXPECT_EQ(Seite(1021, "A"), 1);
}

// The order on the page must be the same in five device states, although the numbers behind it
// differ. The checks after the loop look at the numbers themselves.
TEST_F(Placement, ValveWindowOrder) {
    const std::vector<int> eintraege = {1021, 2,  4,   11,  12,  13,
                                        14,   19, 111, 112, 221, 222};  // data-set order
    const std::vector<int> erwartet = {1021, 11, 12, 13, 14, 19, 111, 112, 2, 4, 221, 222};
    struct Fall {
        bool regler, bit2, wirkungsgrad;
    };
    for (const Fall& f : {Fall{false, false, false}, Fall{true, false, false}, Fall{true, true, false},
                          Fall{true, false, true}, Fall{true, true, true}}) {
        ZustandZuruecksetzen();
        SET_REGLER(f.regler);
        SET_FEATURE_IDENT_BIT2(f.bit2);
        if (f.wirkungsgrad) {
            SET_WIRKUNGSGRAD_1(1);
            Int(41, -3);
        }
        EXPECT_EQ(Reihenfolge(eintraege, "1", 0), erwartet) << f.regler << f.bit2 << f.wirkungsgrad;
    }
    ZustandZuruecksetzen();
    // Without a controller these pairs hold equal numbers, and the entry list decides: 19 stands
    // before 111 and 4 before 221 in it.
    EXPECT_EQ(Pos(19, "1"), Pos(111, "1"));
    EXPECT_EQ(Pos(4, "1"), Pos(221, "1"));
    SET_REGLER(1);
    // 19 is the sixth entry of the expected order, index 5, yet holds position 6. At least one
    // number below it is therefore unused by these entries, and comparing orders alone would not
    // show that.
    EXPECT_EQ(Pos(19, "1"), 6);
    EXPECT_EQ(Pos(1021, "1"), 0);
}

TEST_F(Placement, FixedWindowOrders) {
    // No row carries a state, since these orders are checked on the fixture's state as it stands.
    // The loop therefore needs no reset.
    struct Fall {
        const char* fenster;
        int seite;
        std::vector<int> eintraege;  // data-set order
        std::vector<int> erwartet;
    };
    // The entry list and the window often disagree: window "6" takes 51, 54, 52, 55 in turn from
    // two groups of three, and page 2 of "O" takes the odd numbers before the even ones. 53 and 56
    // may share a place, in which case the list order puts 53 first.
    const std::vector<Fall> faelle = {
        {"0", 0, {504, 505, 506, 507, 508, 509, 510}, {504, 505, 507, 508, 506, 509, 510}},
        {"6", 0, {51, 52, 53, 54, 55, 56}, {51, 54, 52, 55, 53, 56}},
        {"6", 0, {81, 82, 83, 84, 85, 86}, {81, 82, 83, 84, 85, 86}},
        {"B", 0, {541, 542, 543, 544, 545, 546, 547}, {545, 546, 547, 542, 543, 541, 544}},
        {"D", 0, {545, 561, 562, 563}, {545, 562, 563, 561}},
        {"D", 0, {541, 561, 562, 563}, {541, 562, 563, 561}},
        {"H", 0, {41, 42, 43, 44, 45, 46, 48}, {41, 43, 44, 42, 46, 45, 48}},
        {"O", 1, {351, 352, 353, 354, 355, 356, 357, 358}, {351, 352, 353, 354, 355, 356, 357, 358}},
        {"O", 2, {359, 360, 361, 362, 363, 364, 365, 366}, {359, 361, 363, 365, 360, 362, 364, 366}},
        {"R", 0, {6, 1031, 1032, 1033, 1034, 1035, 1036}, {6, 1031, 1032, 1033, 1034, 1035, 1036}},
        {"S", 0, {327, 328, 329, 330, 331, 332, 325, 326}, {325, 326, 327, 330, 328, 331, 329, 332}},
        {"F", 0, {35, 36, 38, 39}, {35, 36, 38, 39}},
        {"V", 0, {31, 32, 33, 34, 35, 36, 38, 39}, {31, 32, 33, 34, 35, 36, 38, 39}},
        {"3", 0, {21, 22, 23, 24, 25, 26}, {21, 22, 23, 24, 25, 26}},
        {"C", 0, {641, 642, 643, 644, 645, 646, 647, 648}, {641, 642, 643, 644, 645, 646, 647, 648}},
        {"U", 0, {1181, 1182, 1183, 1184, 1185, 1186, 1187}, {1181, 1182, 1183, 1184, 1185, 1186, 1187}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Reihenfolge(f.eintraege, f.fenster, f.seite), f.erwartet) << f.fenster;
    // With this capability 47 goes in directly behind 41, and the other entries keep their order
    // from the row above.
    SET_FEATURE_51(1);
    EXPECT_EQ(Reihenfolge({41, 42, 43, 44, 45, 46, 47, 48}, "H", 0),
              (std::vector<int>{41, 47, 43, 44, 42, 46, 45, 48}));
    // Without the setpoint preset only 1196 and 1197 are entries of "Q", at 0 and 1.
    EXPECT_EQ(Reihenfolge({1196, 1197}, "Q", 0), (std::vector<int>{1196, 1197}));
    // 1198 is last in the list but first in the window. Its number must be truly lower than that
    // of 1196, since a tie would have kept it behind, so 1196 is no longer at 0.
    SET_SOLLWERTVORGABE(1);
    EXPECT_EQ(Reihenfolge({1196, 1197, 1199, 1200, 1198}, "Q", 0),
              (std::vector<int>{1198, 1196, 1197, 1199, 1200}));
}

TEST_F(Placement, ControllerWindowRows) {
    // 105 stands behind 108 here although it comes before it in the window. If the two ever got
    // the same number, the order would come out wrong and the test would notice.
    const std::vector<int> alle = {91,  92,  93,  94,  95,  96,  97,  98,  99,
                                   100, 101, 102, 103, 104, 106, 107, 108, 105};
    struct Fall {
        // The second set adds 108. Capability 43 adds 103, 104 and 105, and with 49 as well 106
        // and 107 come in.
        bool f43, f49, satz2;
        std::vector<int> erwartet;
    };
    // Capabilities do more than append entries. With 43 alone, 103 follows 97; with 49 and the
    // second set as well, it moves up to directly behind 93, and 106 takes the place behind 97.
    // The same happens to 104 and 107 in the second group.
    const std::vector<Fall> faelle = {
        {false, false, false, {91, 92, 93, 95, 97, 99, 101, 94, 96, 98, 100, 102}},
        {false, false, true, {91, 92, 108, 93, 95, 97, 99, 101, 94, 96, 98, 100, 102}},
        {true, false, false, {91, 92, 105, 93, 95, 97, 103, 99, 101, 94, 96, 98, 104, 100, 102}},
        {true, true, true, {91, 92, 105, 108, 93, 103, 95, 97, 106, 99, 101, 94, 104, 96, 98, 107, 100, 102}},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        SET_FEATURE_43(f.f43);
        SET_FEATURE_49(f.f49);
        SET_PARAMETERSATZ_2(f.satz2);
        EXPECT_EQ(Reihenfolge(alle, "2", 0), f.erwartet) << f.f43 << f.f49 << f.satz2;
        // Numbered 1, 2, 3 ... with position 0 left free.
        for (std::size_t i = 0; i < f.erwartet.size(); ++i)
            EXPECT_EQ(Pos(f.erwartet[i], "2"), static_cast<int>(i) + 1);
    }
}

// The live-data entries in data-set order.
const std::vector<int> kLive = {1001,  1002,  1003,  1006,  1007,  1008,  1009,  1010,  1011,  1012,  1013,
                                1014,  1004,  1005,  1015,  1016,  1017,  1018,  1019,  1022,  1021,  1020,
                                1026,  1027,  11039, 1023,  1024,  1025,  1028,  1029,  1030,  11031, 11032,
                                11033, 11034, 11035, 11036, 11037, 11038, 11040, 11041, 11042, 11043, 11044};

TEST_F(Placement, LiveDataRows) {
    // The letter in the label names a row of the live-data table and S is the setpoint preset
    // flag. Entries of kLive that are missing from the expected list must have no place on page 1.
    struct Fall {
        const char* zeile;
        std::function<void()> zustand;
        std::vector<int> erwartet;  // page 1
    };
    // With S clear 11039 shares the number of 1006 and follows it through the list order; with S
    // set it has a lower number and goes ahead. 1026 and 1027 appear just in the rows with card
    // type 2.
    const std::vector<Fall> faelle = {
        {"a, S clear", [] {}, {1002, 1003, 1001, 1006, 11039, 1007, 1008, 1009}},
        {"a, S set", [] { SET_SOLLWERTVORGABE(1); }, {1002, 1003, 1001, 11039, 1006, 1007, 1008, 1009}},
        {"a, bus, ident bit 2, LVDT",
         [] {
             // Taken together these settings put 1015 and 1016 at the front and bring in 1004,
             // 1005, 1024 and 1025, while 11039 loses its place.
             Kennung('B', 0, 1);
             SET_FEATURE_IDENT_BIT2(1);
             SET_LVDT(1);
         },
         {1015, 1016, 1002, 1003, 1004, 1005, 1024, 1025, 1001, 1006, 1007, 1008, 1009}},
        {"b", [] { ZweiSaetze(-10); }, {1001,  1002,  1003,  1020,  1021,  1017,  11031, 11032, 11033, 11034,
                                        11035, 11036, 11038, 11037, 11043, 11039, 11044, 1006,  1007,  1008,
                                        1009,  1026,  1027,  1018,  1019,  1022,  11040, 11041, 11042}},
        {"c, S clear",
         [] {
             ZweiSaetze(-9);
             // Has to follow ZweiSaetze, which would otherwise put the letter back to A and take
             // the fieldbus away.
             Kennung('B', 2, 2);
         },
         {1001,  1015,  1016, 1002, 1003, 1020, 1021, 1017, 11039, 11031, 11032, 11033, 11034, 11035, 11036,
          11038, 11037, 1006, 1007, 1008, 1009, 1026, 1027, 1018,  1019,  1022,  11040, 11041, 11042}},
        {"d",
         [] {
             SET_REGLER(1);
             Kennung('A', 1, 2);
             SET_WIRKUNGSGRAD_1(1);
             SET_TEMPERATUR(1);
             Int(41, -3);
         },
         {1002, 1003, 1020, 1021, 1028, 1029, 1030, 1017, 1001, 1023, 1006, 1007, 1008, 1009, 1018, 1019,
          1022}},
        {"e, card type 2, temperature",
         [] {
             SET_REGLER(1);
             Kennung('C', 2, 2);
             SET_TEMPERATUR(1);
             Int(41, 4);
         },
         {1015, 1002, 1003, 1020, 1021, 1001, 1017, 1023, 1006, 1007, 1008, 1009, 1026, 1027, 1018, 1019,
          1022}},
        {"e, card type 1, S set",
         [] {
             SET_REGLER(1);
             Kennung('A', 1, 2);
             SET_SOLLWERTVORGABE(1);
             Int(41, 4);
         },
         {1002, 1003, 1020, 1021, 1001, 1017, 11039, 1006, 1007, 1008, 1009, 1018, 1019, 1022}},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        Kennung('A', 0, 1);
        f.zustand();
        EXPECT_EQ(Reihenfolge(kLive, "A", 1), f.erwartet) << f.zeile;
        // Page 2 must hold the same two entries in each state, whichever row governs page 1.
        EXPECT_EQ(Reihenfolge(kLive, "A", 2), (std::vector<int>{1010, 1011})) << f.zeile;
    }
    ZustandZuruecksetzen();
    EXPECT_EQ(Pos(11039, "A"), Pos(1006, "A")) << "S clear: shared number";
    ZweiSaetze(-10);
    // The expected list for this state has 29 entries and ends with 11042. Numbered from 0 without
    // gaps, the last one is at 28.
    EXPECT_EQ(Pos(11042, "A"), 28);
}

TEST_F(Placement, FieldbusWindowRows) {
    // 201 and 202 stand behind 205 in the list but lead the window in each row, so their order
    // cannot come from the list.
    const std::vector<int> eintraege = {203, 204, 205, 201, 202, 206, 207, 208, 209, 210, 1211};
    struct Fall {
        int familie, karte;
        std::vector<int> erwartet;
    };
    // Card types 1 and 2 add 206 to 208. Family two brings in 210 behind 202, and 209 appears for
    // family one with card type 1.
    const std::vector<Fall> faelle = {
        {0, 0, {201, 202, 203, 204, 205}},
        {0, 1, {201, 202, 203, 204, 205, 209, 206, 207, 208}},
        {1, 0, {201, 202, 210, 203, 204, 205}},
        {1, 2, {201, 202, 210, 1211, 203, 204, 205, 206, 207, 208}},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        SET_VL6_FAMILIE(f.familie);
        Kennung('B', f.karte, 2);
        const auto r = Reihenfolge(eintraege, "E", 0);
        EXPECT_EQ(r, f.erwartet) << f.familie << f.karte;
        // This window is numbered from 0 without gaps, unlike window "2", which starts at 1.
        for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(Pos(r[i], "E"), static_cast<int>(i));
    }
}

TEST_F(Placement, ElementPositions) {
    for (int i = 0; i <= 10; ++i) {
        // The two tables alternate like the columns of a grid. Element 3 of 223 is at 6 and
        // element 3 of 224 at 7; the last pair, element 10, is at 20 and 21.
        EXPECT_EQ(Pos(223, "P", i), 2 * i);
        EXPECT_EQ(Pos(224, "P", i), 2 * i + 1);
    }
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(Pos(211, "M", i), i);
    // The elements of 151 and 601 all answer 0. Geteilt has to allow this, or the whole-list check
    // would report them as collisions.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Pos(151, "5", i), 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Pos(601, "W", i), 0);
    // An index just past the end, below zero or far too large must give -1, not a number worked
    // out by the formula.
    EXPECT_EQ(Pos(223, "P", 11), -1);
    EXPECT_EQ(Pos(224, "P", -1), -1);
    EXPECT_EQ(Pos(211, "M", 10), -1);
    EXPECT_EQ(Pos(211, "M", 200), -1);
}

// ---- Whole-list check ----

// Element count of a parameter's entries in a window.
int Elemente(int nr) {
    switch (nr) {
        case 151:
            // In family two the table length comes from the device state, so this must be asked
            // after the state is set up. A length of 0 yields no entries at all; family one counts
            // as a single value.
            return GET_VL6_FAMILIE() ? GET_TABELLENWERT(0) : 1;
        case 171:
            return GET_VL6_FAMILIE() ? GET_TABELLENWERT(1) : 1;
        case 211:
            // These fixed counts must match the index ranges in ElementPositions. A count too high
            // would ask for an element at -1 and fail the check.
            return 10;
        case 223:
        case 224:
            return 11;
        case 601:
            return 15;
        case 303:
        case 304:
        case 305:
            return 6;
        default:
            return 1;
    }
}

// Parameters that the window engine never places: their windows are panels of their own, or they
// are hidden values of a window.
bool NieGesetzt(int nr) {
    // The list works in both directions: a shown number in it must have position -1, and one
    // outside it needs a real place unless the device state excuses it. A parameter that gains a
    // place must therefore leave this list.
    return (nr >= 501 && nr <= 503) || (nr >= 511 && nr <= 515) || (nr >= 1012 && nr <= 1014) ||
           (nr >= 181 && nr <= 190) || (nr >= 301 && nr <= 309) || (nr >= 520 && nr <= 540) ||
           (nr >= 581 && nr <= 586) || nr == 701 || nr == 901 || nr == 902 || (nr >= 911 && nr <= 914) ||
           (nr >= 1085 && nr <= 1087) || (nr >= 1521 && nr <= 1529) || nr == 20001;
}

struct Eintrag {
    int nr;
    int idx;
};

// Places that two entries may share: the engine orders them by the entry list.
bool Geteilt(const Eintrag& a, const Eintrag& b) {
    // Elements of one parameter may lie on top of each other just for these three tables. Those of
    // 211, 223 and 224 need a place each.
    if (a.nr == b.nr) return a.nr == 151 || a.nr == 171 || a.nr == 601;
    // Pairs are stored with the smaller number first, and the lookup sorts its two numbers the
    // same way, so 111 meeting 19 finds {19, 111}. A pair entered the other way round would never
    // match.
    const std::set<std::pair<int, int>> paare = {
        {19, 111}, {4, 221}, {53, 56}, {1006, 11039}, {11031, 11039}};
    return paare.count({std::min(a.nr, b.nr), std::max(a.nr, b.nr)}) > 0;
}

// `ohnePlatz`: entries that the row of their window leaves out for this device (they get -1).
void AllePlaetzePruefen(const std::string& geraet, const std::set<int>& ohnePlatz) {
    // The card type becomes a digit character because the class of a parameter is a string
    // searched with strchr below. This works for the types 0 to 9.
    const char karte = static_cast<char>('0' + GET_KARTENTYP());
    const int modus = iGetParamInt(41, 0);
    // The windows to check are gathered from the parameters' own codes, so a new window joins the
    // check by itself. A parameter may have two codes, and '?' is not taken as a window.
    std::set<char> codes;
    for (int i = 0; ParameterNummern[i]; ++i) {
        char f[3];
        iGetParamFenster(f, ParameterNummern[i]);
        for (const char* c = f; *c; ++c)
            if (*c != '?') codes.insert(*c);
    }
    for (char code : codes) {
        // The pressure scaling window exists only in the pQ modes.
        if (code == '8' && modus != -9 && modus != -10) continue;
        const char fenster[2] = {code, '\0'};
        std::vector<Eintrag> eintraege;
        for (int i = 0; ParameterNummern[i]; ++i) {
            const int nr = ParameterNummern[i];
            char f[3], k[6];
            iGetParamFenster(f, nr);
            iGetParamKlasse(k, nr);
            if (!std::strchr(f, code) || !std::strchr(k, karte)) continue;
            for (int e = 0; e < Elemente(nr); ++e) eintraege.push_back({nr, e});
        }
        // Window "2" adds a check box per set at position 0.
        const int anzahl = static_cast<int>(eintraege.size()) + (code == '2' ? 2 : 0);
        // Keyed by page and position together, because the same position on two pages is no
        // collision.
        std::map<std::pair<int, int>, Eintrag> belegt;
        for (const auto& e : eintraege) {
            if (!iParamSichtbar(e.nr, e.idx, fenster)) continue;
            const int seite = iGetParamSeite(e.nr, 0, fenster);
            const int pos = iGetParamPosition(e.nr, 0, fenster, e.idx);
            std::ostringstream wo;
            wo << geraet << ": " << e.nr << "[" << e.idx << "] in window " << code;
            // These entries are left out before the place is recorded, so they never count as
            // holders of one.
            if (NieGesetzt(e.nr) || ohnePlatz.count(e.nr)) {
                EXPECT_EQ(pos, -1) << wo.str();
                continue;
            }
            EXPECT_LE(seite, 5) << wo.str();
            EXPECT_GE(pos, 0) << wo.str();
            EXPECT_LT(pos, anzahl) << wo.str();
            // On a collision emplace keeps the first holder and returns it, so each later entry is
            // compared with the one that came first.
            const auto [it, neu] = belegt.emplace(std::make_pair(seite, pos), e);
            if (!neu) {
                EXPECT_TRUE(Geteilt(it->second, e)) << wo.str() << " shares page " << seite << " position "
                                                    << pos << " with " << it->second.nr;
            }
        }
    }
}

TEST_F(Placement, EveryShownParameterOfEveryWindowHasAPlace) {
    // The set of excused numbers is empty by default, so a device that places everything it shows
    // can leave it out.
    struct Geraetezustand {
        const char* name;
        std::function<void()> setzen;
        std::set<int> ohnePlatz = {};
    };
    const std::vector<Geraetezustand> geraete = {
        {"amplifier family one", [] { Kennung('A', 0, 1); }},
        {"amplifier family two with fieldbus",
         [] {
             SET_VL6_FAMILIE(1);
             SET_USB(1);
             Kennung('B', 0, 2);
             SET_FEATURE_40(1);
             SET_FEATURE_IDENT_BIT2(1);
             SET_SOLLWERTVORGABE(1);
         }},
        {"basic controller",
         [] {
             SET_REGLER(1);
             Kennung('B', 1, 2);
             SET_FEATURE_40(1);
             SET_FEATURE_43(1);
             SET_KL_OPTIMIERUNG(1);
             SET_KENNLINIENKORREKTUR(1);
             SET_FEATURE_51(1);
             SET_TEMPERATUR(1);
             Int(41, 4);
         }},
        {"controller in mode -3",
         [] {
             SET_REGLER(1);
             Kennung('A', 1, 2);
             SET_WIRKUNGSGRAD_1(1);
             SET_TEMPERATUR(1);
             Int(41, -3);
         }},
        {"controller in mode -4 with LVDT",
         [] {
             SET_REGLER(1);
             Kennung('A', 2, 2);
             SET_WIRKUNGSGRAD_2(1);
             SET_LVDT(1);
             SET_FEATURE_IDENT_BIT2(1);
             Int(41, -4);
         },
         {1004, 1005, 1028, 1029}},  // live-data row e has neither the second command nor speed/torque
        {"enhanced controller in mode -10",
         [] {
             ZweiSaetze(-10);
             // Replaces the letter A that ZweiSaetze set, which gives this device its fieldbus.
             Kennung('C', 2, 2);
             SET_FEATURE_40(1);
             SET_FEATURE_49(1);
             SET_FEATURE_43(1);
             SET_SOLLWERTVORGABE(1);
             SET_PROFILGENERATOR(1);
             // Choosing the second set moves the entries of window "2" to their own page, so that
             // layout is checked too.
             piSetParamSatz(1);
         },
         {11043, 11044, 209}},  // live-data row c (with fieldbus); 209 is a family-one value
        {"enhanced controller in mode -9",
         [] {
             ZweiSaetze(-9);
             SET_SIGNALAUFZEICHNUNG(1);
             SET_FEATURE_57(1);
         }},
    };
    // No identification is preset here, unlike in the tables above, so each state sets its own,
    // directly or through ZweiSaetze. The check reads card type and mode from the state and must
    // come last.
    for (const auto& g : geraete) {
        ZustandZuruecksetzen();
        g.setzen();
        AllePlaetzePruefen(g.name, g.ohnePlatz);
    }
}

}  // namespace
