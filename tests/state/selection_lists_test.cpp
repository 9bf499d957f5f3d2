// Selection lists: counts, offered positions and stored values for the device states that decide
// them, and the controller-mode text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dict_helpers.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/selection_lists.h"
#include "state_fixture.h"

namespace {

using SelectionLists = StateTest;

// What one list position yields: the text shown and the value that is stored when it is chosen. An
// empty text means that the position exists but is not offered.
struct Wahl {
    std::string text;
    int wert;
    bool operator==(const Wahl&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Wahl& w) {
    return os << "{\"" << w.text << "\", " << w.wert << "}";
}

// Reads one position. Text and value start with markers, so a call that leaves either of them
// unwritten shows up as "unchanged" or 12345 instead of passing as an empty text or a zero. Note
// that the position comes second here but last in vGetParamAuswahl.
Wahl W(int nr, int q, int idx = 0, int klammer = 0) {
    char text[PARAM_EINHEIT_GROESSE] = "unchanged";
    int wert = 12345;
    vGetParamAuswahl(text, &wert, nr, idx, klammer, q);
    return {text, wert};
}

// All positions of a list, as the window engine fills them.
std::vector<Wahl> Liste(int nr, int idx = 0) {
    std::vector<Wahl> r;
    // A number without a list has the count -1, so the loop ends at once and the result is empty.
    for (int q = 0; q < iGetParamAuswahlAnzahl(nr, idx); ++q) r.push_back(W(nr, q, idx));
    return r;
}

// The offered positions only (those with a text), as (text, value).
std::vector<Wahl> Angeboten(int nr, int idx = 0) {
    std::vector<Wahl> r;
    for (const auto& w : Liste(nr, idx))
        if (!w.text.empty()) r.push_back(w);
    return r;
}

// The mode is not an argument: the text follows parameter 41, and its language parameter 61, so a
// test sets both before calling this.
std::string Modustext() {
    char text[PARAM_EINHEIT_GROESSE] = "unchanged";
    iReglermodusText(text, 0);
    return text;
}

TEST_F(SelectionLists, ControllerModeWithoutModeFlags) {
    // A hard stop, because positions up to 14 are read from the list by index below.
    ASSERT_EQ(iGetParamAuswahlAnzahl(41, 0), 15);
    const auto liste = Liste(41);
    const std::vector<Wahl> angeboten = {{"Druck/Mengenventil Steuerung", 3},
                                         {"Druck/Mengenventil Regelung (1-Mag)", 4},
                                         {"Achsposition gesteuert", 6},
                                         {"Geschwindigkeitsregelung (2-Mag)", 7},
                                         {"Achsposition geregelt (2-Mag)", 9}};
    EXPECT_EQ(Angeboten(41), angeboten);
    // These ten and the five offered ones make up the 15 positions. A hidden position of this list
    // still reports its own number as the value.
    for (int q : {0, 1, 2, 5, 8, 10, 11, 12, 13, 14}) EXPECT_EQ(liste[q], (Wahl{"", q})) << q;
}

// Positions 10 to 14 stand for the modes -3, -4, -5, -9 and -10. Each efficiency flag opens one of
// them, SOLLWERTVORGABE opens -5, and PARAMETERSATZ_2 opens -5, -9 and -10 together. Position 10,
// for example, yields 10 while hidden and -3 once WIRKUNGSGRAD_1 is set.
TEST_F(SelectionLists, ControllerModeNegativeModesFollowTheirFlags) {
    struct Fall {
        const char* was;
        std::function<void()> zustand;
        std::vector<Wahl> negativ;  // offered positions 10-14
    };
    const std::vector<Fall> faelle = {
        {"efficiency 1", [] { SET_WIRKUNGSGRAD_1(1); }, {{"Exzentrizitäts Regelung", -3}}},
        {"efficiency 2", [] { SET_WIRKUNGSGRAD_2(1); }, {{"Druck/Geschwindigkeits Regelung", -4}}},
        {"setpoint preset", [] { SET_SOLLWERTVORGABE(1); }, {{"Druckregelung (2-Mag)", -5}}},
        {"second parameter set",
         [] { SET_PARAMETERSATZ_2(1); },
         {{"Druckregelung (2-Mag)", -5}, {"pQ-Regelung (2-Mag)", -9}, {"Ablösende Regelung (2-Mag)", -10}}},
        {"all",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             SET_WIRKUNGSGRAD_2(1);
             SET_PARAMETERSATZ_2(1);
             Int(61, 1);
         },
         {{"Displacement closed loop", -3},
          {"Pressure/speed control", -4},
          {"Pressure control closed loop (2-sol)", -5},
          {"pQ control (2-sol)", -9},
          {"Alternating control (2-sol)", -10}}},
    };
    for (const auto& f : faelle) {
        // Without this reset the flags of earlier rows would pile up and open more modes than the
        // row expects.
        ZustandZuruecksetzen();
        f.zustand();
        std::vector<Wahl> negativ;
        for (int q = 10; q <= 14; ++q) {
            const Wahl w = W(41, q);
            if (w.text.empty())
                EXPECT_EQ(w.wert, q) << f.was << " position " << q;
            else
                negativ.push_back(w);
        }
        EXPECT_EQ(negativ, f.negativ) << f.was;
        // The five modes that need no flag must stay offered beside the negative ones; the second
        // parameter set, for example, gives 5 + 3 = 8.
        EXPECT_EQ(Angeboten(41).size(), 5 + f.negativ.size()) << f.was;
    }
}

TEST_F(SelectionLists, ControllerModeText) {
    // The numbers are modes, not list positions. 10 is a position in the list of 41, where it
    // stands for mode -3, but as a mode it has no text, and neither have 0, 5 and -1.
    const std::vector<std::pair<int, const char*>> faelle = {{3, "Druck/Mengenventil Steuerung"},
                                                             {9, "Achsposition geregelt (2-Mag)"},
                                                             {-3, "Exzentrizitäts Regelung"},
                                                             {-4, "Druck/Geschwindigkeits Regelung"},
                                                             {-5, "Druckregelung (2-Mag)"},
                                                             {-9, "pQ-Regelung (2-Mag)"},
                                                             {-10, "Ablösende Regelung (2-Mag)"},
                                                             {5, ""},
                                                             {0, ""},
                                                             {10, ""},
                                                             {-1, ""}};
    // The text does not depend on the flags that gate the list positions.
    for (const auto& [modus, text] : faelle) {
        Int(41, modus);
        EXPECT_EQ(Modustext(), text) << modus;
    }
    Int(61, 2);
    Int(41, -10);
    EXPECT_EQ(Modustext(), "Régulation alternance (2-bob)");
}

// One expected list length. The index matters because the same number can have different lists per
// index, and -1 stands for a number that has none.
struct Anzahl {
    int nr;
    int idx;
    int erwartet;
};

TEST_F(SelectionLists, CountsByDevice) {
    struct Fall {
        const char* was;
        std::function<void()> zustand;
        std::vector<Anzahl> anzahlen;
    };
    // The state is a function and not a value, so that it can be applied after the reset in the
    // loop below. List 171 shows why the index is needed: with capability 53 its index 0 has 6
    // positions in both families, while in family two with mode -10 index 0 has 3 and index 1 has
    // 10.
    const std::vector<Fall> faelle = {
        {"family one amplifier, one solenoid",
         [] { Kennung('A', 0, 1); },
         {{42, 0, 2},   {53, 0, 10},   {61, 0, 3},  {105, 0, 2},  {121, 0, 4},  {122, 0, 6},   {124, 0, 1},
          {126, 0, 1},  {131, 0, 4},   {132, 0, 2}, {135, 0, 4},  {139, 0, 8},  {140, 0, 1},   {142, 0, 1},
          {201, 0, 13}, {221, 0, 1},   {251, 0, 2}, {601, 0, 23}, {1198, 0, 4}, {10131, 0, 8}, {10153, 0, 6},
          {11, 0, -1},  {9999, 0, -1}, {171, 0, 3}, {171, 1, 3}}},
        {"family one basic controller, capability 53",
         [] {
             Kennung('A', 1, 2);
             SET_FEATURE_53(1);
             SET_FEATURE_49(1);
         },
         {{171, 0, 6}, {171, 1, 4}, {105, 0, 3}, {221, 0, 2}, {251, 0, 4}}},
        {"family two amplifier, capability 53",
         [] {
             SET_VL6_FAMILIE(1);
             Kennung('A', 0, 2);
             SET_FEATURE_53(1);
         },
         {{171, 0, 6}, {171, 2, 4}, {121, 0, 5}, {132, 0, 2}, {140, 0, 2}}},
        {"family two, mode -10",
         [] {
             SET_VL6_FAMILIE(1);
             Kennung('A', 2, 2);
             SET_FEATURE_45(1);
             Int(41, -10);
         },
         {{171, 1, 10}, {171, 0, 3}, {1198, 0, 7}, {132, 0, 8}, {140, 0, 8}}},
        {"family one, mode -9",
         [] {
             Kennung('A', 1, 2);
             Int(41, -9);
         },
         {{171, 1, 3}, {1198, 0, 7}}},
        {"mode -3",
         [] {
             // Mode -3 leaves 131, 132, 139 and 140 with a single position each. In the next row,
             // mode -4 with the second parameter set, 131 has 8.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         {{122, 0, 5}, {126, 0, 2}, {131, 0, 1}, {132, 0, 1}, {139, 0, 1}, {140, 0, 1}}},
        {"mode -4 with second set",
         [] {
             SET_WIRKUNGSGRAD_2(1);
             SET_PARAMETERSATZ_2(1);
             Int(41, -4);
         },
         {{122, 0, 5}, {126, 0, 1}, {131, 0, 8}}},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        f.zustand();
        for (const auto& a : f.anzahlen)
            EXPECT_EQ(iGetParamAuswahlAnzahl(a.nr, a.idx), a.erwartet)
                << f.was << ": " << a.nr << "[" << a.idx << "]";
    }
}

TEST_F(SelectionLists, DigitalOutputSwapsPositionsThreeAndFour) {
    SET_VL6_FAMILIE(1);
    Kennung('A', 0, 2);
    SET_FEATURE_53(1);
    // Position 3 yields the value 4 and position 4 the value 3. Code that stored the position
    // instead of the returned value would mix up "Bereit" and "Magnet A aktiv".
    const std::vector<Wahl> erwartet = {{"Aus", 0},
                                        {"Ein", 1},
                                        {"Fehler", 2},
                                        {"Bereit", 4},
                                        {"Magnet A aktiv", 3},
                                        {"Magnet A nicht aktiv", 5}};
    EXPECT_EQ(Liste(171, 0), erwartet);
}

TEST_F(SelectionLists, FieldbusListsShowNumbers) {
    // The number shown need not be the value stored: choosing "67" in list 209 stores 2, its
    // position. In list 210 text and value agree, but both run one ahead of the position.
    const std::vector<Wahl> l209 = {{"-1", 0}, {"2", 1}, {"67", 2}};
    EXPECT_EQ(Liste(209), l209);
    EXPECT_EQ(Liste(210), (std::vector<Wahl>{{"1", 1}, {"2", 2}}));
    EXPECT_EQ(Liste(1211), (std::vector<Wahl>{{"0", 0}, {"-1", -1}, {"-2", -2}}));
    EXPECT_EQ(Liste(202), (std::vector<Wahl>{{"0", 0}, {"1", 1}}));
    EXPECT_EQ(Angeboten(203), (std::vector<Wahl>{{"0", 0}, {"3", 3}}));
    EXPECT_EQ(Angeboten(206), (std::vector<Wahl>{{"0", 0}, {"2", 2}}));
    Kennung('B', 0, 2);
    EXPECT_EQ(Angeboten(201), (std::vector<Wahl>{{"1", 1}, {"3", 3}}));
    Kennung('B', 2, 2);
    // No mode flags are set here, yet -5, -9 and -10 are offered, so list 201 does not follow the
    // flags that gate the negative modes in list 41.
    EXPECT_EQ(Angeboten(201),
              (std::vector<Wahl>{
                  {"3", 3}, {"4", 4}, {"6", 6}, {"7", 7}, {"9", 9}, {"-5", -5}, {"-9", -9}, {"-10", -10}}));
    EXPECT_EQ(W(201, 0), (Wahl{"", 0}));
    EXPECT_EQ(W(210, 0, 0, 1), (Wahl{"[1]", 1}));
    // Outside the list: the unit lookup's text ("n.a.") and the position as value.
    EXPECT_EQ(W(209, 3), (Wahl{"n.a.", 3}));
}

TEST_F(SelectionLists, OperatingModeBySolenoidsAndValve) {
    struct Fall {
        const char* was;
        std::function<void()> zustand;
        std::vector<int> angeboten;
    };
    // One solenoid allows only mode 0, unless capability 50 and 252 = 1 select the 4/3 valve,
    // which then gives 1 and 2 as two solenoids do. FEATURE_IDENT_BIT2 adds 3, and in family two
    // also 4. The 4/3 valve takes 3 away again, which leaves 1, 2 and 4 in the last row.
    const std::vector<Fall> faelle = {
        {"one solenoid", [] { Kennung('A', 0, 1); }, {0}},
        {"one solenoid, 4/3 valve",
         [] {
             Kennung('A', 0, 1);
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         {1, 2}},
        {"two solenoids", [] { Kennung('A', 0, 2); }, {1, 2}},
        {"two solenoids, ident bit 2",
         [] {
             Kennung('A', 0, 2);
             SET_FEATURE_IDENT_BIT2(1);
         },
         {1, 2, 3}},
        {"two solenoids family two",
         [] {
             SET_VL6_FAMILIE(1);
             Kennung('A', 0, 2);
             SET_FEATURE_IDENT_BIT2(1);
         },
         {1, 2, 3, 4}},
        {"two solenoids, 4/3 valve",
         [] {
             SET_VL6_FAMILIE(1);
             Kennung('A', 0, 2);
             SET_FEATURE_50(1);
             Int(252, 1);
             SET_FEATURE_IDENT_BIT2(1);
         },
         {1, 2, 4}},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        f.zustand();
        std::vector<int> angeboten;
        for (const auto& w : Angeboten(121)) angeboten.push_back(w.wert);
        EXPECT_EQ(angeboten, f.angeboten) << f.was;
    }
}

TEST_F(SelectionLists, SignalTypesOfTheCommandInputs) {
    // Ident characters 0 and 1: a voltage and a current input.
    Kennung('A', 0, 2);
    Int(121, 0);
    EXPECT_EQ(Angeboten(131), (std::vector<Wahl>{{"0...10 VDC", 0}, {"0...20 mA", 2}, {"4...20 mA", 3}}));
    Int(121, 2);  // bipolar: only +/-10 VDC
    EXPECT_EQ(Angeboten(135), (std::vector<Wahl>{{"+/-10 VDC", 1}}));
    Int(121, 9);  // an operating mode outside the table allows nothing
    EXPECT_TRUE(Angeboten(131).empty());
    // A closed-loop controller offers every matching type; +/-10 VDC needs an "M" input.
    SET_REGLER(1);
    // Parameter 121 still holds the 9 that allowed nothing a moment ago, so what is offered from
    // here on comes from the controller rule and not from the operating mode.
    Int(41, 4);
    EXPECT_EQ(Angeboten(131), (std::vector<Wahl>{{"0...10 VDC", 0}, {"0...20 mA", 2}, {"4...20 mA", 3}}));
    SET_GERAETEKENNUNG("M11101014A12100H");
    EXPECT_EQ(Angeboten(131),
              (std::vector<Wahl>{{"0...10 VDC", 0}, {"+/-10 VDC", 1}, {"0...20 mA", 2}, {"4...20 mA", 3}}));
    // No voltage input at all: the voltage types are hidden.
    SET_GERAETEKENNUNG("21110101A12100H");
    EXPECT_EQ(Angeboten(131), (std::vector<Wahl>{{"0...20 mA", 2}, {"4...20 mA", 3}}));
    // Position 7 with the second parameter set in mode -10.
    SET_PARAMETERSATZ_2(1);
    Kennung('A', 2, 2);
    // The second parameter set alone does not open position 7, since 41 still holds 4; mode -10
    // has to come with it.
    EXPECT_EQ(W(131, 7), (Wahl{"", 7}));
    Int(41, -10);
    EXPECT_EQ(W(131, 7), (Wahl{"Profile", 7}));
    EXPECT_EQ(W(131, 5), (Wahl{"", 5}));
}

TEST_F(SelectionLists, EfficiencyModesShowTheCurrentValue) {
    SET_WIRKUNGSGRAD_1(1);
    Int(41, -3);
    Int(131, 3);
    EXPECT_EQ(Liste(131), (std::vector<Wahl>{{"4...20 mA", 3}}));
    SET_PARAMETERSATZ_2(1);
    // The length grows to 8, but each position repeats the current entry, so whichever one is
    // picked the stored value remains 3. List 135 does the same below with its 4 positions.
    EXPECT_EQ(Liste(131), std::vector<Wahl>(8, Wahl{"4...20 mA", 3}));
    SET_WIRKUNGSGRAD_2(1);
    Int(41, -4);
    Int(135, 2);
    EXPECT_EQ(Liste(135), std::vector<Wahl>(4, Wahl{"0...20 mA", 2}));
    Int(142, 1);
    EXPECT_EQ(Liste(142), (std::vector<Wahl>{{"+/-10 VDC", 1}}));
    Int(41, 4);
    EXPECT_EQ(Liste(142), (std::vector<Wahl>{{"", 0}})) << "hidden outside the efficiency modes";
    Int(41, -4);
    // Here the list is not filled with copies: only position 0 carries a text, and the other four
    // are hidden and report their own numbers.
    EXPECT_EQ(Liste(122), (std::vector<Wahl>{{"bar", 0}, {"", 1}, {"", 2}, {"", 3}, {"", 4}}));
}

TEST_F(SelectionLists, UsedInputs) {
    // Signal type 2 may lie on inputs 1 and 3.
    SET_VL6_FAMILIE(1);
    SET_FEATURE_45(1);
    Kennung('A', 2, 2);
    SET_REGLER(1);
    // The input index counts from 0 while the label counts from 1, so inputs 1 and 3 appear as
    // "AnaEin2" and "AnaEin4". A refused assignment would leave the list below without entries,
    // hence the hard stop.
    ASSERT_EQ(SET_ZUORDNUNG(2, 1, '1'), 0);
    ASSERT_EQ(SET_ZUORDNUNG(2, 3, '1'), 0);
    Int(131, 2);
    EXPECT_EQ(Angeboten(132), (std::vector<Wahl>{{"AnaEin2 [mA]", 1}, {"AnaEin4 [mA]", 3}}));
    Int(131, 7);
    EXPECT_EQ(Liste(132), std::vector<Wahl>({{"nicht benutzt", 0},
                                             {"nicht benutzt", 1},
                                             {"nicht benutzt", 2},
                                             {"nicht benutzt", 3},
                                             {"nicht benutzt", 4},
                                             {"nicht benutzt", 5},
                                             {"nicht benutzt", 6},
                                             {"nicht benutzt", 7}}));
    // Lists 10132 and 10147 take their signal type from 10131 and 10146 and use the same
    // assignment as 132 takes from 131; only the language of the labels differs.
    Int(10131, 7);
    Int(61, 1);
    EXPECT_EQ(W(10132, 2), (Wahl{"not used", 2}));
    Int(10131, 2);
    EXPECT_EQ(Angeboten(10132), (std::vector<Wahl>{{"AnaInp2 [mA]", 1}, {"AnaInp4 [mA]", 3}}));
    Int(10146, 2);
    EXPECT_EQ(Angeboten(10147), (std::vector<Wahl>{{"AnaInp2 [mA]", 1}, {"AnaInp4 [mA]", 3}}));
}

TEST_F(SelectionLists, FeedbackInputIsShiftedPastTheCommandInputs) {
    // Family one without capability 45: two inputs of group 2, so position 0 names input position 2.
    SET_GERAETEKENNUNG("0111");
    // The expected value below rests on this count: position 0 of list 140 is shifted by the two
    // command inputs and so names input 2, shown as "AnaEin3".
    ASSERT_EQ(GET_ANZAHL_EINGAENGE(2), 2);
    SET_REGLER(1);
    ASSERT_EQ(SET_ZUORDNUNG(3, 2, '1'), 0);
    Int(139, 3);
    EXPECT_EQ(Liste(140), (std::vector<Wahl>{{"AnaEin3 [mA]", 2}}));
    Int(139, 0);
    // Signal type 0 was not assigned to input 2, so the entry is hidden, but its value is still
    // the shifted one and not the position 0.
    EXPECT_EQ(Liste(140), (std::vector<Wahl>{{"", 2}}));
}

TEST_F(SelectionLists, OtherListRules) {
    Kennung('A', 0, 1);
    EXPECT_EQ(Liste(252), (std::vector<Wahl>{{"", 0}, {"", 1}})) << "no valve choice without capability 50";
    SET_FEATURE_50(1);
    EXPECT_EQ(Liste(252), (std::vector<Wahl>{{"Standard 1-Magnet", 0}, {"4/3-Wege 1-Magnet", 1}}));
    EXPECT_EQ(Angeboten(251).size(), 2u);
    // With the 4/3 valve chosen, 251 keeps its length of two but offers only position 0.
    Int(252, 1);
    EXPECT_EQ(Liste(251), (std::vector<Wahl>{{"Magnet gesperrt", 0}, {"", 1}}));

    // 601: position 18 always hidden; the second solenoid's settings hidden with one solenoid.
    for (int q : {3, 4, 9, 10, 14, 18}) EXPECT_EQ(W(601, q), (Wahl{"", 0})) << q;
    EXPECT_EQ(W(601, 0), (Wahl{"Kein Parameter gewählt", 0}));

    // 1198: open loop hides the controller signals, mode -9 the position signals.
    auto werte = [] {
        // Values alone are enough to see what is hidden, because a hidden position of 1198 yields
        // 0 and not its own number. In {0, 1, 0, 0} positions 2 and 3 are hidden, while the
        // leading 0 is a real value.
        std::vector<int> r;
        for (int q = 0; q < iGetParamAuswahlAnzahl(1198, 0); ++q) r.push_back(W(1198, q).wert);
        return r;
    };
    EXPECT_EQ(werte(), (std::vector<int>{0, 1, 0, 0}));
    SET_REGLER(2);
    Kennung('A', 2, 2);
    Int(41, -9);
    // The list grows from 4 to 7 positions, but 2 and 3 stay at 0 until mode -10 below shows them
    // too.
    EXPECT_EQ(werte(), (std::vector<int>{0, 1, 0, 0, 4, 5, 6}));
    Int(41, -10);
    EXPECT_EQ(werte(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // 10131: four types, Profile only in mode -10.
    std::vector<int> typen;
    for (const auto& w : Angeboten(10131)) typen.push_back(w.wert);
    // Type 7 is among them because 41 still holds the -10 set above.
    EXPECT_EQ(typen, (std::vector<int>{0, 1, 2, 3, 7}));

    // Free units: the label of the unit's own parameter.
    Int(41, 3);
    EXPECT_EQ(W(122, 5), (Wahl{"Eigene Einheit", 5}));
    EXPECT_EQ(W(10153, 5, 0, 1), (Wahl{"[Eigene Einheit]", 5}));
    // 124 has one position: position 1 lies outside and reads the list text there (the text of 125).
    Text(125, "rpm");
    EXPECT_EQ(W(124, 1), (Wahl{"rpm", 1}));
    EXPECT_EQ(W(124, 0), (Wahl{"U/min", 0}));
    // An empty list text is not offered, also in the bracketed form.
    EXPECT_EQ(W(41, 0, 0, 1), (Wahl{"", 0}));
    // Brackets go around a text that exists; the hidden position checked just before stays empty
    // and does not become "[]".
    EXPECT_EQ(W(42, 1, 0, 1), (Wahl{"[invertiert]", 1}));
    // A number without list: the unit and the position.
    EXPECT_EQ(W(11, 4, 0, 1), (Wahl{"[mA]", 4}));
    char text[PARAM_EINHEIT_GROESSE];
    // A caller that wants only the text may pass a null pointer for the value.
    vGetParamAuswahl(text, nullptr, 42, 0, 0, 0);
    EXPECT_STREQ(text, "nicht invertiert");
}

}  // namespace

namespace {

// List 601 has 23 positions. With two solenoids only 18 is hidden, which leaves 22; with one
// solenoid 3, 4, 9, 10 and 14 go as well, which leaves 17. Hidden positions yield 0 here, the
// value of "Kein Parameter gewählt", and not their own number.
TEST_F(SelectionLists, CorrectionParameterChoiceHidesTheSecondSolenoid) {
    Kennung('A', 0, 2);
    EXPECT_EQ(W(601, 3), (Wahl{"Imin B", 3}));
    EXPECT_EQ(W(601, 14), (Wahl{"Betriebsart", 14}));
    EXPECT_EQ(W(601, 18), (Wahl{"", 0}));
    EXPECT_EQ(Angeboten(601).size(), 22u);
    Kennung('A', 0, 1);
    EXPECT_EQ(W(601, 3), (Wahl{"", 0}));
    EXPECT_EQ(W(601, 14), (Wahl{"", 0}));
    EXPECT_EQ(W(601, 2), (Wahl{"Imax A", 2}));
    EXPECT_EQ(Angeboten(601).size(), 17u);
}

}  // namespace
