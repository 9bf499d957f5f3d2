// Units and list texts: fixed units in both forms, the units that follow the controlled quantity,
// the state-dependent texts, and every list text in German, English and French.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dict_helpers.h"
#include "state/device_ident.h"
#include "state/list_texts.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "state/units.h"
#include "state_fixture.h"

namespace {

using Units = StateTest;

// The buffer is filled with 'x' and holds no terminator beforehand, so the lookup has to write the
// whole text including its end. Mind the order of the arguments: q is the position in a list text,
// klammer asks for brackets, and idx comes last here although iGetParamEinheit takes it right
// after the number.
std::string E(int nr, int q = 0, int klammer = 0, int idx = 0) {
    char text[PARAM_EINHEIT_GROESSE];
    std::memset(text, 'x', sizeof text);
    iGetParamEinheit(text, nr, idx, klammer, q);
    return text;
}

// Parameter 61 picks the language: 0 German, 1 English, 2 French. A reset puts it back to German,
// so this call has to come after ZustandZuruecksetzen.
void Sprache(int s) {
    Int(61, s);
}

struct Form {
    int nr;
    const char* einfach;
    const char* klammer;
};

// Brackets go around a real unit only. A blank, "n.a.", the empty unit of 1010 and the numbers of
// 583 to 586 stay as they are, and 306 is bracketed in both forms. An empty text parameter such as
// 641 does become "[]".
TEST_F(Units, FixedUnitsInBothForms) {
    Text(641, "");
    // For 583, 584 and 586 the lookup gives a number as text: 12 and 3 as set here, and 0 for 584,
    // which is left at its start value.
    Int(583, 12);
    Int(586, 3);
    const std::vector<Form> faelle = {{1001, "V", "[V]"},
                                      {2, "%", "[%]"},
                                      {10003, "%", "[%]"},
                                      {11044, "%", "[%]"},
                                      {11, "mA", "[mA]"},
                                      {801, "mA", "[mA]"},
                                      {106, "s", "[s]"},
                                      {508, "s", "[s]"},
                                      {26, "ms", "[ms]"},
                                      {111, "Hz", "[Hz]"},
                                      {211, "Inc", "[Inc]"},
                                      {366, "Inc", "[Inc]"},
                                      {1023, "°C", "[°C]"},
                                      {322, "mA/°C", "[mA/°C]"},
                                      {91, " ", " "},
                                      {1194, " ", " "},
                                      {330, " ", " "},
                                      {502, "n.a.", "n.a."},
                                      {1022, "n.a.", "n.a."},
                                      {205, "n.a.", "n.a."},
                                      {1211, "n.a.", "n.a."},
                                      {20001, "n.a.", "n.a."},
                                      {9999, "n.a.", "n.a."},
                                      {0, "n.a.", "n.a."},
                                      {-5, "n.a.", "n.a."},
                                      {1010, "", ""},
                                      {1011, "", ""},
                                      {583, "12", "12"},
                                      {584, "0", "0"},
                                      {586, "3", "3"},
                                      {641, "", "[]"},
                                      {306, "[ms]", "[ms]"},
                                      {123, "Eigene Einheit", "[Eigene Einheit]"},
                                      {10154, "Eigene Einheit", "[Eigene Einheit]"}};
    for (const auto& f : faelle) {
        EXPECT_EQ(E(f.nr, 0, 0), f.einfach) << f.nr;
        EXPECT_EQ(E(f.nr, 0, 1), f.klammer) << f.nr;
    }
    // A free unit that nobody has entered shows a default text in the current language. An entered
    // text, as in 645, is shown unchanged.
    Sprache(1);
    EXPECT_EQ(E(125), "Free unit");
    Sprache(2);
    EXPECT_EQ(E(127, 0, 1), "[Unité propre]");
    Text(645, "Kunde Müller");
    EXPECT_EQ(E(645, 0, 1), "[Kunde Müller]");
}

// zustand runs on a freshly reset program, so it holds just what differs from the start state. was
// appears only in the message of a failed row.
struct Zustandsfall {
    const char* was;
    std::function<void()> zustand;
    int nr;
    const char* erwartet;
};

// Each row is read at position 0, index 0 and without brackets. The reset keeps the modes and free
// texts of one row from reaching the next, so rows can be moved or removed on their own. An ASSERT
// inside a lambda ends only that lambda; the comparison after it still runs.
void Reihe(const std::vector<Zustandsfall>& faelle) {
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        f.zustand();
        EXPECT_EQ(E(f.nr), f.erwartet) << f.nr << ": " << f.was;
    }
}

// Builds a device that has a second parameter set, in one of the pQ modes -9 or -10. The first set
// stays active: a row that wants the second one calls piSetParamSatz(1) itself.
void PqGeraet(int modus) {
    SET_REGLER(2);
    SET_PARAMETERSATZ_2(1);
    Kennung('A', 2, 2);
    Int(41, modus);
}

// The unit comes from a selection parameter, and mode 41 decides how it is read. For 122, mode 3
// counts bar, psi, kN, MPa, mode 6 counts mm, Grad, Zoll, and mode 7 starts with l/min and mm/s; 5
// is the free text of 123. Mode -3 reads 126 instead, and an active second set reads 10153. Rates
// add an ending such as "/s", "/s2" or "/Inc" to the result.
TEST_F(Units, ControlledQuantity) {
    Reihe({
        {"pressure kind, psi",
         [] {
             Int(41, 3);
             Int(122, 1);
         },
         21, "psi"},
        {"pressure kind, free unit",
         [] {
             Int(41, 3);
             Int(122, 5);
             Text(123, "hPa");
         },
         21, "hPa"},
        {"second set active, MPa",
         [] {
             // With the second set active, 21 reads 10153, where 3 is MPa. The next row leaves out
             // piSetParamSatz(1): the same 10153 is then ignored, and 122 at 0 gives mm.
             PqGeraet(-10);
             piSetParamSatz(1);
             Int(10153, 3);
         },
         21, "MPa"},
        {"second set not active",
         [] {
             PqGeraet(-10);
             Int(122, 0);
             Int(10153, 3);
         },
         97, "mm"},
        {"second set free unit",
         [] {
             // The second set has a free text of its own in 10154, apart from the 123 of the first
             // set.
             PqGeraet(-9);
             piSetParamSatz(1);
             Int(10153, 5);
             Text(10154, "Pa");
         },
         104, "Pa"},
        {"mode -3, inch3",
         [] {
             // In mode -3 the value 1 of 126 is inch3, and in the next row 2 stands for the free
             // text of 127. 122 plays no part for 21 and 23 here.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(126, 1);
         },
         21, "inch3"},
        {"mode -3, free volume",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(126, 2);
             Text(127, "gal");
         },
         23, "gal"},
        {"flow kind, speed unit",
         [] {
             // In mode 7 selection 1 is mm/s, and 35 adds another "/s" to it, which gives mm/s/s.
             Int(41, 7);
             Int(122, 1);
         },
         35, "mm/s/s"},
        {"position kind, Grad",
         [] {
             // The same selection 1 that is psi in mode 3 is Grad in mode 6, and 186 adds "/s". In
             // the next row 2 is Zoll and 187 adds "/s2".
             Int(41, 6);
             Int(122, 1);
         },
         186, "Grad/s"},
        {"position kind, inch",
         [] {
             Int(41, 6);
             Int(122, 2);
         },
         187, "Zoll/s2"},
        {"kind 0, selection 3 is empty",
         [] {
             // Mode 6 names only three units, so 3 gives an empty text where mode 3 would give
             // MPa. A selection without a unit is thus empty and not "n.a.", and the two rows
             // after this one expect the same for 9 and -1.
             Int(41, 6);
             Int(122, 3);
         },
         21, ""},
        {"selection out of range",
         [] {
             Int(41, 3);
             Int(122, 9);
         },
         21, ""},
        {"selection negative",
         [] {
             Int(41, 3);
             Int(122, -1);
         },
         185, ""},
        {"1035 ignores the second set",
         [] {
             // 1035 stays with 122 although the second set is active: 0 gives mm, while 21 would
             // read the MPa of 10153 in this state.
             PqGeraet(-10);
             piSetParamSatz(1);
             Int(10153, 3);
             Int(122, 0);
         },
         1035, "mm"},
        {"1035 ignores mode -3",
         [] {
             // Here too 122 decides and 126 is ignored. Selection 2 reads kN and not Zoll, so in
             // mode -3 the list of 122 is the one for pressure.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(126, 1);
             Int(122, 2);
         },
         1035, "kN"},
        {"25 in mode -3",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(126, 0);
         },
         25, "cm3"},
        {"25 with the second set is K",
         [] {
             // 25 follows mode -3 but not the second set. In the row before, 126 at 0 gave cm3;
             // here 122 at 2 gives Zoll although 10153 asks for MPa.
             PqGeraet(-10);
             piSetParamSatz(1);
             Int(10153, 3);
             Int(122, 2);
         },
         25, "Zoll"},
        {"1195",
         [] {
             // 122 at 0 is l/min in mode 7, and 1195 adds "/s". In the next row the same 0 is bar
             // in mode 3, and 1192 adds "/Inc".
             Int(41, 7);
             Int(122, 0);
         },
         1195, "l/min/s"},
        {"1192",
         [] {
             Int(41, 3);
             Int(122, 0);
         },
         1192, "bar/Inc"},
        {"second set units", [] { Int(10153, 2); }, 11036, "kN"},
        {"second set units per second", [] { Int(10153, 1); }, 513, "psi/s"},
        {"second set selection 4 empty", [] { Int(10153, 4); }, 1085, ""},
        {"volume", [] { Int(126, 0); }, 1030, "cm3"},
        {"speed", [] { Int(124, 0); }, 1029, "U/min"},
        {"torque",
         [] {
             // In mode -3, 1203 reads selection 0 of 124 as Nm instead of U/min, and for 1204
             // selection 1 is the free text of 125. 1031 further down keeps U/min in the same
             // mode.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(124, 0);
         },
         1203, "Nm"},
        {"free torque unit",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(124, 1);
             Text(125, "lbft");
         },
         1204, "lbft"},
        {"1031 ignores mode -3",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(124, 0);
         },
         1031, "U/min"},
        {"1003 open loop",
         [] {
             // 1003 depends on the loop: mode 3 is open loop and gives %, while mode 4 in the next
             // row closes the loop on the same quantity and gives the kN chosen in 122. A pQ mode
             // gives % again, and mode -3 goes by 126.
             SET_REGLER(1);
             Int(41, 3);
         },
         1003, "%"},
        {"1003 closed loop",
         [] {
             SET_REGLER(1);
             Int(41, 4);
             Int(122, 2);
         },
         1003, "kN"},
        {"1003 pQ", [] { PqGeraet(-9); }, 1003, "%"},
        {"1003 mode -3",
         [] {
             SET_REGLER(1);
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Int(126, 1);
         },
         1003, "inch3"},
        {"505 without preset",
         [] {
             // Without SET_SOLLWERTVORGABE, 505 stays at % even in closed loop. With it, 505 and
             // 506 behave like 1003 in the two rows below: psi from 122 in mode 4, and % in mode
             // -9.
             SET_REGLER(1);
             Int(41, 4);
         },
         505, "%"},
        {"505 with preset, closed loop",
         [] {
             SET_SOLLWERTVORGABE(1);
             SET_REGLER(1);
             Int(41, 4);
             Int(122, 1);
         },
         506, "psi"},
        {"505 with preset, pQ",
         [] {
             SET_SOLLWERTVORGABE(1);
             PqGeraet(-9);
         },
         505, "%"},
    });
}

// 1198 picks the signal on the analog output, and 1026, 1199 and 1200 take over the unit of that
// signal. This needs SET_SOLLWERTVORGABE; the first row leaves it out and gets % although signal 2
// is chosen.
TEST_F(Units, AnalogOutputFollowsItsSignal) {
    Reihe({
        {"no preset", [] { Int(1198, 2); }, 1026, "%"},
        {"signal 0",
         [] {
             SET_SOLLWERTVORGABE(1);
             Int(1198, 0);
         },
         1199, "%"},
        {"signal 1 open loop",
         [] {
             // Signal 1 is the command value and depends on the loop as 1003 does: % in the open
             // loop of mode 3, bar in the closed loop of mode 4, and % in a pQ mode.
             SET_SOLLWERTVORGABE(1);
             Int(1198, 1);
             Int(41, 3);
         },
         1200, "%"},
        {"signal 1 closed loop",
         [] {
             SET_SOLLWERTVORGABE(1);
             SET_REGLER(1);
             Int(1198, 1);
             Int(41, 3 + 1);
             Int(122, 0);
         },
         1200, "bar"},
        {"signal 1 pQ",
         [] {
             SET_SOLLWERTVORGABE(1);
             PqGeraet(-9);
             Int(1198, 1);
         },
         1026, "%"},
        {"signal 3",
         [] {
             // Signal 3 is the control deviation, so it has the unit of the controlled quantity
             // even without a controller set: mode 7 with 122 at 0 is l/min.
             SET_SOLLWERTVORGABE(1);
             Int(41, 7);
             Int(1198, 3);
             Int(122, 0);
         },
         1026, "l/min"},
        {"signal 6",
         [] {
             // Signal 6 reads its unit from 10153, where 1 is psi, although no second set is
             // active in this row.
             SET_SOLLWERTVORGABE(1);
             Int(1198, 6);
             Int(10153, 1);
         },
         1199, "psi"},
        {"signal 7",
         [] {
             // 1198 has no signal 7, so the unit is empty rather than %, and the same goes for -1
             // in the next row.
             SET_SOLLWERTVORGABE(1);
             Int(1198, 7);
         },
         1026, ""},
        {"signal -1",
         [] {
             SET_SOLLWERTVORGABE(1);
             Int(1198, -1);
         },
         1026, ""},
    });
}

// SET_FEATURE_46 turns one analog input into a PWM input: 1 the first, whose type is in 131, and 2
// the second, whose type is in 135. The type has to be 0 for it to show; with type 2, 1002 stays
// at V.
TEST_F(Units, InputsAndScaling) {
    Reihe({
        {"191 type 0", [] { Int(131, 0); }, 191, "%/V"},
        {"191 type 0, PWM 1",
         [] {
             // The blanks are part of the expected text. 191 has them around the slash when its
             // own input is the PWM one (variant 1) and lacks them under variant 2; for 192 it is
             // the other way round.
             SET_FEATURE_46(1);
             Int(131, 0);
         },
         191, "% / %PW"},
        {"191 type 0, PWM 2",
         [] {
             SET_FEATURE_46(2);
             Int(131, 0);
         },
         191, "%/%PW"},
        {"191 type 4", [] { Int(131, 4); }, 191, "%/"},
        {"191 type 3", [] { Int(131, 3); }, 191, "%/mA"},
        {"191 type out of range", [] { Int(131, 12); }, 191, "%/"},
        {"192 type 0, PWM 2",
         [] {
             SET_FEATURE_46(2);
             Int(135, 0);
         },
         192, "% / %PW"},
        {"192 type 0, PWM 1",
         [] {
             SET_FEATURE_46(1);
             Int(135, 0);
         },
         192, "%/%PW"},
        {"1 PWM",
         [] {
             SET_FEATURE_46(1);
             Int(131, 0);
         },
         1, "%PW"},
        {"1002 PWM but other type",
         [] {
             SET_FEATURE_46(1);
             Int(131, 2);
         },
         1002, "V"},
        {"3 PWM",
         [] {
             SET_FEATURE_46(2);
             Int(135, 0);
         },
         3, "%PW"},
        {"1004 current input", [] { ASSERT_EQ(SET_ZUORDNUNG_WERT(2, 1), 0); }, 1004, "mA"},
        {"197 voltage", [] {}, 197, "V"},
        {"mode -3, position 2 is a current input",
         [] {
             // The row sets no input type: mode -3 is enough for position 2 to count as a current
             // input, so 193 reads mA. The next row shows that position 3 stays at V in the same
             // state.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         193, "mA"},
        {"mode -3, position 3 is a voltage input",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         1202, "V"},
        {"pressure input 0 current", [] { Int(10131, 3); }, 10134, "mA"},
        {"pressure input 1 voltage", [] { Int(10139, 1); }, 10143, "V"},
        {"pressure input 2 current", [] { Int(10146, 2); }, 10150, "mA"},
        {"signal type current", [] { Int(10131, 2); }, 11031, "mA"},
        {"signal type encoder", [] { Int(10139, 5); }, 11033, "Inc"},
        {"signal type voltage", [] { Int(10146, 7); }, 11035, "V"},
    });
}

// 307 shows channels counted from 1, so a stored 0 reads "1" and 4 reads "5". Invalid values are
// told in two ways: an unknown edge in 309 gives an empty text, while a channel out of range in
// 302 or 307 makes 304 or 308 say "n.a.".
TEST_F(Units, RecordingTexts) {
    Reihe({
        {"trigger channel 0", [] { Int(307, 0); }, 307, "1"},
        {"trigger channel 4", [] { Int(307, 4); }, 307, "5"},
        {"falling edge", [] { Int(309, 0); }, 309, "negativ"},
        {"rising edge, French",
         [] {
             Int(309, 1);
             Sprache(2);
         },
         309, "positif"},
        {"falling edge, French",
         [] {
             Int(309, 0);
             Sprache(2);
         },
         309, "négative"},
        {"edge out of range", [] { Int(309, 2); }, 309, ""},
        {"channel out of range", [] { Int(302, 6); }, 304, "n.a."},
        {"trigger channel out of range", [] { Int(307, -1); }, 308, "n.a."},
    });
    // The last row left 307 at -1. After the reset it is 0 again, which reads "[1]" in brackets.
    ZustandZuruecksetzen();
    EXPECT_EQ(E(307, 0, 1), "[1]");
}

// Unlike the tests built on Reihe, these steps share one state without a reset between them. Their
// order matters: feature 46, the language and the ident stay in force until a later line sets them
// again.
TEST_F(Units, StateDependentTexts) {
    SET_GERAETEKENNUNG("0110010149A02100H");
    EXPECT_EQ(E(131, 0), "0...10 VDC");
    EXPECT_EQ(E(132, 0), "AnaEin1 [V]");
    // Variant 1 changes three things at once: the voltage entry in the list of input types, the
    // name of the first input, and the unit of 1.
    SET_FEATURE_46(1);
    EXPECT_EQ(E(10131, 0), "0...100% PWM");
    EXPECT_EQ(E(132, 0), "AnaEin1 [PWM]");
    EXPECT_EQ(E(1, 0), "%PW");
    EXPECT_EQ(E(3, 0), "V") << "the second input follows variant 2 only";
    SET_FEATURE_46(2);
    Sprache(2);
    EXPECT_EQ(E(136, 0), "EntrAna2 [PWM]");
    // Back at 0 the plain voltage texts return. The texts are worked out from the current state at
    // each call, so switching the feature leaves no trace.
    SET_FEATURE_46(0);
    Sprache(0);
    EXPECT_EQ(E(132, 0), "AnaEin1 [V]");
    EXPECT_EQ(E(139, 0), "0...10 VDC");
    EXPECT_EQ(E(191), "%/V");

    // The last argument of Kennung shows up in the text of 252: 1 gives "Standard 1-Magnet", and 2
    // gives the form with two solenoids.
    Kennung('A', 0, 1);
    EXPECT_EQ(E(252, 0), "Standard 1-Magnet");
    Kennung('A', 0, 2);
    Sprache(1);
    EXPECT_EQ(E(252, 0, 1), "[Standard 2-solenoid]");
    Sprache(0);
    EXPECT_EQ(E(251, 0), "Magnet A+B gesperrt");
    EXPECT_EQ(E(46, 0), "aus");
    // 251 and 46 need both conditions, feature 50 and 252 at 1, before their texts change. This
    // step sets only the first, so 251 still names both solenoids until Int(252, 1) follows.
    SET_FEATURE_50(1);
    EXPECT_EQ(E(251, 0), "Magnet A+B gesperrt") << "needs the valve type 1 as well";
    EXPECT_EQ(E(121, 3), "Sollwert unipolar einzeln") << "121 follows the capability alone";
    Int(252, 1);
    EXPECT_EQ(E(251, 0), "Magnet gesperrt");
    EXPECT_EQ(E(46, 1), "geregelt");
    EXPECT_EQ(E(222, 1), "ein") << "222 keeps its texts in every state";
}

TEST_F(Units, AnalogInputNamesFollowTheIdent) {
    // Characters 0-7: voltage, current (I read as 1), digital sensor, unknown, mapped M and U only
    // in characters 0-3.
    SET_GERAETEKENNUNG("0I2X0012");
    const std::vector<const char*> erwartet = {"AnaEin1 [V]", "AnaEin2 [mA]", "", "",
                                               "AnaEin5 [V]", "AnaEin6 [V]",  "", "DigSens [X4]"};
    for (int q = 0; q < 8; ++q) EXPECT_EQ(E(140, q), erwartet[q]) << q;
    // M and U at positions 0 and 1 both read as voltage. Position 6 now holds a 2 and names the
    // sensor at X3. Positions 8 and -1 lie outside the ident and give an empty text.
    SET_GERAETEKENNUNG("MU220122");
    EXPECT_EQ(E(143, 0), "AnaEin1 [V]");
    EXPECT_EQ(E(143, 1), "AnaEin2 [V]");
    EXPECT_EQ(E(143, 5), "AnaEin6 [mA]");
    EXPECT_EQ(E(143, 6), "DigSens [X3]");
    EXPECT_EQ(E(143, 8), "");
    EXPECT_EQ(E(143, -1), "");
    SET_GERAETEKENNUNG("01");
    EXPECT_EQ(E(10147, 1), "AnaEin2 [mA]");
    EXPECT_EQ(E(10147, 2), "") << "past the end of the ident";
}

struct Liste {
    int nr;
    int q;
    const char* de;
    const char* en;
    const char* fr;
};

// The table runs on one state, a device with two solenoids and no feature set, and only the
// language changes between passes. Mode 41 is never set, so 122 counts mm, Grad, Zoll here. Texts
// that need another state are in the next test.
TEST_F(Units, ListTextsInThreeLanguages) {
    Kennung('A', 0, 2);
    // Rows with empty texts mark positions without an entry. They can lie inside a list: 41 has
    // none at 0, 5 and 8 although 9 to 14 are named. The comparison is exact, so the two blanks in
    // "Sollwert bipolar  (2-Mag)" count.
    const std::vector<Liste> listen = {
        {41, 0, "", "", ""},
        {41, 3, "Druck/Mengenventil Steuerung", "Pressure/flow valve open loop",
         "Valve pression/débit boucle ouvert"},
        {41, 4, "Druck/Mengenventil Regelung (1-Mag)", "Pressure/flow valve closed loop (1-sol)",
         "Valve pression/débit boucle fermé (1-bob)"},
        {41, 5, "", "", ""},
        {41, 6, "Achsposition gesteuert", "Position open loop", "Position boucle ouvert"},
        {41, 7, "Geschwindigkeitsregelung (2-Mag)", "Speed control closed loop (2-sol)",
         "Régulation de vitesse boucle fermé (2-bob)"},
        {41, 8, "", "", ""},
        {41, 9, "Achsposition geregelt (2-Mag)", "Position closed loop (2-sol)",
         "Position boucle fermé (2-bob)"},
        {41, 10, "Exzentrizitäts Regelung", "Displacement closed loop", "Déplacement boucle fermé"},
        {41, 11, "Druck/Geschwindigkeits Regelung", "Pressure/speed control", "Contrôle pression/vitesse"},
        {41, 12, "Druckregelung (2-Mag)", "Pressure control closed loop (2-sol)",
         "Régulation de pression boucle fermé (2-bob)"},
        {41, 13, "pQ-Regelung (2-Mag)", "pQ control (2-sol)", "Régulation pQ (2-bob)"},
        {41, 14, "Ablösende Regelung (2-Mag)", "Alternating control (2-sol)",
         "Régulation alternance (2-bob)"},
        {41, 15, "", "", ""},
        {42, 0, "nicht invertiert", "not invert", "pas invers"},
        {42, 1, "invertiert", "invert", "invers"},
        {43, 0, "Strom nicht invertiert", "Current not inverted", "Courant pas invers"},
        {44, 1, "Strom invertiert", "Current inverted", "Courant invers"},
        {45, 0, "nein", "no", "non"},
        {10148, 1, "ja", "yes", "oui"},
        {137, 2, "", "", ""},
        {46, 0, "aus", "off", "hors service"},
        {46, 1, "ein", "on", "en service"},
        {47, 0, "Motor", "Motor", "Moteur"},
        {47, 1, "Pumpe", "Pump", "Pompe"},
        {53, 0, "", "", ""},
        {53, 9, "COM9", "COM9", "COM9"},
        {53, 10, "COM10", "COM10", "COM10"},
        {53, 11, "", "", ""},
        {61, 0, "Deutsch", "Deutsch", "Deutsch"},
        {61, 1, "English", "English", "English"},
        {61, 2, "Français", "Français", "Français"},
        {105, 0, "auf 0 setzen", "set to 0", "mettre à 0"},
        {108, 1, "unverändert lassen", "leave value", "valeur inchangé"},
        {352, 2, "reduzieren", "reduce", "réduire"},
        {121, 0, "Sollwert unipolar (1-Mag)", "Command unipolar (1-sol)", "Consigne unipolaire (1-bob"},
        {121, 1, "Sollwert unipolar (2-Mag)", "Command unipolar (2-sol)", "Consigne unipolaire (2-bob)"},
        {121, 2, "Sollwert bipolar  (2-Mag)", "Command bipolar  (2-sol)", "Consigne bipolar  (2-bob)"},
        {121, 3, "Sollwert unipolar (2-Mag einzeln)", "Command unipolar (2-sol single)",
         "Consigne unipolaire (2-bob seule)"},
        {121, 4, "Sollwert unipolar (2-Mag mit DigEin)", "Command unipolar (2-sol with DigInp)",
         "Consigne unipolaire (2-bob avec EntrDig)"},
        {122, 0, "mm", "mm", "mm"},
        {122, 1, "Grad", "Deg", "Deg"},
        {122, 2, "Zoll", "Inch", "Pouce"},
        {122, 3, "", "", ""},
        {124, 0, "U/min", "r/min", "r/min"},
        {126, 1, "Grad", "Deg", "Deg"},
        {10153, 0, "bar", "bar", "bar"},
        {10153, 3, "MPa", "MPa", "MPa"},
        {10153, 4, "", "", ""},
        {131, 0, "0...10 VDC", "0...10 VDC", "0...10 VDC"},
        {135, 1, "+/-10 VDC", "+/-10 VDC", "+/-10 VDC"},
        {139, 2, "0...20 mA", "0...20 mA", "0...20 mA"},
        {142, 3, "4...20 mA", "4...20 mA", "4...20 mA"},
        {10131, 4, "SSI-Gray", "SSI-Gray", "SSI-Gray"},
        {10139, 5, "SSI-Binary", "SSI-Binary", "SSI-Binary"},
        {10146, 6, "Start/Stop", "Start/Stop", "Start/Stop"},
        {131, 7, "Profile", "Profile", "Profile"},
        {131, 8, "", "", ""},
        {132, 0, "AnaEin1 [V]", "AnaInp1 [V]", "EntrAna1 [V]"},
        {221, 0, "A", "A", "A"},
        {221, 1, "B", "B", "B"},
        {221, 2, "", "", ""},
        {251, 0, "Magnet A+B gesperrt", "Solenoid A+B off", "Bobine A+B hors servie"},
        {251, 1, "Magnet A bestromt", "Solenoid A on", "Bobine A en service"},
        {251, 2, "Magnet B bestromt", "Solenoid B on", "Bobine B en service"},
        {251, 3, "Magnet A+B bestromt", "Soelnoid A+B on", "Bobine A+B en service"},
        {252, 0, "Standard 2-Magnet", "Standard 2-solenoid", "Standard 2-bobine"},
        {252, 1, "4/3-Wege 1-Magnet", "4/3-way 1-solenoid", "4/3-voies 1-bobine"},
        {601, 0, "Kein Parameter gewählt", "No parameter selected", "Aucun paramètre sélectionné"},
        {1086, 0, "Soll = Ziel", "Command  = Target", "Consigne = But"},
        {1087, 1, "Ist  = Ziel", "Feedback = Target", "Réelle   = But"},
        {10138, 0, "Absolutes Signal (1 Sensor)", "Absolute signal (1 sensor)", "Signal absolue (1 capteur)"},
        {10138, 1, "Differenzdruck   (2 Sensoren)", "Differential pressure (2 sensors)",
         "Pression différentielle (2 capteurs)"},
    };
    for (int sprache = 0; sprache < 3; ++sprache) {
        Sprache(sprache);
        for (const auto& l : listen) {
            const char* erwartet = sprache == 0 ? l.de : sprache == 1 ? l.en : l.fr;
            EXPECT_EQ(E(l.nr, l.q), erwartet) << l.nr << " position " << l.q << " language " << sprache;
        }
    }
    // Bracketed, an empty list text gives "[]".
    EXPECT_EQ(E(42, 1, 1), "[invers]");
    EXPECT_EQ(E(41, 0, 1), "[]");
    // A language index outside 0-2 (from a file) reads German.
    Sprache(7);
    EXPECT_EQ(E(42, 1), "invertiert");
}

// Each set-up switches a list to its other texts. 222 is the counter-check: it must keep "aus" in
// the very state that turns the "aus" of 46 into "in Mittelstellung".
TEST_F(Units, ListsWithAlternativeTextsInThreeLanguages) {
    struct Fall {
        std::function<void()> zustand;
        Liste liste;
    };
    const std::vector<Fall> faelle = {
        {[] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         {46, 0, "in Mittelstellung", "in center position", "Centre de position"}},
        {[] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         {46, 1, "geregelt", "controlled", "contrôlé"}},
        {[] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         {222, 0, "aus", "off", "hors service"}},
        {[] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         {251, 0, "Magnet gesperrt", "Solenoid off", "Bobine hors servie"}},
        {[] { SET_FEATURE_50(1); }, {121, 0, "Sollwert unipolar", "Command unipolar", "Consigne unipolaire"}},
        {[] { SET_FEATURE_50(1); }, {121, 1, "Sollwert unipolar", "Command unipolar", "Consigne unipolaire"}},
        {[] { SET_FEATURE_50(1); }, {121, 2, "Sollwert bipolar", "Command bipolar", "Consigne bipolaire"}},
        {[] { SET_FEATURE_50(1); },
         {121, 3, "Sollwert unipolar einzeln", "Command unipolar single)", "Consigne unipolaire seule)"}},
        {[] { SET_FEATURE_50(1); },
         {121, 4, "Sollwert unipolar mit DigEin2", "Command unipolar with DigInp2",
          "Consigne unipolaire avec EntrDig2"}},
        {[] { Int(41, 3); }, {122, 3, "MPa", "MPa", "MPa"}},
        {[] { Int(41, 7); }, {122, 3, "Zoll/s", "Inch/s", "Pouce/s"}},
        {[] { Int(41, 7); }, {122, 4, "Grad/s", "Deg/s", "Deg/s"}},
        {[] { Int(41, 7); }, {126, 2, "1/Min", "1/Min", "1/Min"}},
        {[] {
             // In mode 7 the list of 122 goes further than in mode 6: 3 is Zoll/s, 4 is Grad/s,
             // and 5 shows the free text of 123. An entered text is not translated, so Hz is
             // expected in each language.
             Int(41, 7);
             Text(123, "Hz");
         },
         {122, 5, "Hz", "Hz", "Hz"}},
        {[] {
             // Mode -3 gives 126 and 124 other lists. Position 0 of 126 is cm3, and in the next
             // row position 0 of 124 changes from U/min to Nm.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         {126, 0, "cm3", "cm3", "cm3"}},
        {[] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         {124, 0, "Nm", "Nm", "Nm"}},
        {[] { Text(125, "rpm"); }, {124, 1, "rpm", "rpm", "rpm"}},
        {[] {
             // The ident holds a single 0, a voltage input at position 0, which the PWM feature
             // can then change. Variant 2 calls it AnaEin2 and variant 1 further down calls it
             // AnaEin1, so the number follows the variant and not the position.
             SET_FEATURE_46(2);
             SET_GERAETEKENNUNG("0");
         },
         {132, 0, "AnaEin2 [PWM]", "AnaInp2 [PWM]", "EntrAna2 [PWM]"}},
        {[] {
             SET_FEATURE_46(1);
             SET_GERAETEKENNUNG("0");
         },
         {10132, 0, "AnaEin1 [PWM]", "AnaInp1 [PWM]", "EntrAna1 [PWM]"}},
        {[] { SET_GERAETEKENNUNG("01"); }, {10140, 1, "AnaEin2 [mA]", "AnaInp2 [mA]", "EntrAna2 [mA]"}},
    };
    for (const auto& f : faelle) {
        for (int sprache = 0; sprache < 3; ++sprache) {
            // The reset has to come first, as it would otherwise undo the language. It is repeated
            // for each language, so the set-up always runs from the start state.
            ZustandZuruecksetzen();
            Sprache(sprache);
            f.zustand();
            const auto& l = f.liste;
            const char* erwartet = sprache == 0 ? l.de : sprache == 1 ? l.en : l.fr;
            EXPECT_EQ(E(l.nr, l.q), erwartet) << l.nr << " position " << l.q << " language " << sprache;
        }
    }
}

// idx picks the entry of 151 or 171, and q is the position in that entry's list. 171 has a
// different list for each idx from 0 to 3, so both numbers are needed to find a text.
struct Funktion {
    int nr;
    int idx;
    int q;
    const char* de;
    const char* en;
    const char* fr;
};

// The preset text separates two cases that would otherwise look alike. For a number the function
// does not handle, the buffer stays "unchanged" and the result is 0; for a handled number without
// a text at that position, the buffer becomes empty and the result is 1.
std::string Dig(int nr, int idx, int q, int klammer, int* ergebnis) {
    char text[DIG_TEXT_GROESSE] = "unchanged";
    *ergebnis = iDigEinAusText(text, nr, idx, klammer, q);
    return text;
}

TEST_F(Units, DigitalFunctionTexts) {
    struct Fall {
        std::function<void()> zustand;
        Funktion f;
    };
    // The three devices differ in what 171 offers. The amplifier names its solenoids at position 4
    // of idx 0 and position 2 of idx 1. The controller in closed loop mode 4 has target windows
    // there instead. The pQ device in mode -10 splits idx 1 into windows for position and pressure
    // and goes on up to position 9.
    const auto verstaerker = [] { Kennung('A', 0, 2); };
    const auto regler = [] {
        SET_REGLER(1);
        Kennung('A', 1, 2);
        Int(41, 4);
    };
    const auto pq = [] {
        SET_REGLER(1);
        Kennung('A', 2, 2);
        Int(41, -10);
    };
    // From position 2 on, the texts of 171 come in pairs, a condition and then its opposite: 4 is
    // "Magnet A aktiv" and 5 is "Magnet A nicht aktiv". A list ends after a full pair, so the
    // first empty position is 6 for idx 0, and for idx 1 it is 4 on the amplifier but 10 in the pQ
    // mode.
    const std::vector<Fall> faelle = {
        {verstaerker, {151, 0, 0, "Aus", "Off", "Hors service"}},
        {verstaerker, {151, 7, 1, "Ein", "On", "En service"}},
        {verstaerker, {151, 3, 2, "Extern", "External", "Externe"}},
        {verstaerker, {151, 3, 3, "", "", ""}},
        {verstaerker, {171, 0, 0, "Aus", "Off", "Pas active"}},
        {verstaerker, {171, 3, 1, "Ein", "On", "Active"}},
        {verstaerker, {171, 0, 2, "Fehler", "Error", "Erreur"}},
        {verstaerker, {171, 0, 3, "Bereit", "Ready", "Prêt"}},
        {verstaerker, {171, 0, 4, "Magnet A aktiv", "Solenoid A active", "Bobine A active"}},
        {verstaerker, {171, 0, 5, "Magnet A nicht aktiv", "Solenoid A not active", "Bobine A pas active"}},
        {verstaerker, {171, 0, 6, "", "", ""}},
        {regler, {171, 0, 4, "Innerhalb Ziel Fenster", "Inside target window", "En fenêtre de but"}},
        {regler, {171, 0, 5, "Ausserhalb Ziel Fenster", "Outside target window", "Hors fenêtre de but"}},
        {verstaerker, {171, 1, 2, "Magnet B aktiv", "Solenoid B active", "Bobine B active"}},
        {verstaerker, {171, 1, 3, "Magnet B nicht aktiv", "Solenoid B not active", "Bobine B pas active"}},
        {verstaerker, {171, 1, 4, "", "", ""}},
        {regler,
         {171, 1, 2, "Innerhalb Ziel Fenster / Seq Ende", "Inside target window / End of seq",
          "En fenêtre de but / Fin seq"}},
        {regler,
         {171, 1, 3, "Ausserhalb Ziel Fenster / Seq läuft", "Outside target window / Run of seq",
          "Hors fenêtre de but / Court seq"}},
        {pq,
         {171, 1, 2, "Innerhalb Ziel Fenster Position / Seq Ende",
          "Inside target window position / End of seq", "En fenêtre de but position / Fin seq"}},
        {pq,
         {171, 1, 3, "Ausserhalb Ziel Fenster Position / Seq läuft",
          "Outside target window position / Run of seq", "Hors fenêtre de but position / Court seq"}},
        {pq,
         {171, 1, 4, "Innerhalb Ziel Fenster Druck", "Inside target window pressure",
          "En fenêtre de but de pression"}},
        {pq,
         {171, 1, 5, "Ausserhalb Ziel Fenster Druck", "Outside target window pressure",
          "Hors fenêtre de but de pression"}},
        {pq,
         {171, 1, 6, "Innerhalb Ziel Fenster Position oder Druck",
          "Inside target window position or pressure", "En fenêtre de but de position ou pression"}},
        {pq,
         {171, 1, 7, "Ausserhalb Ziel Fenster Position oder Druck",
          "Outside target window position or pressure", "Hors fenêtre de but de position ou pression"}},
        {pq,
         {171, 1, 8, "Innerhalb Ziel Fenster Position und Druck",
          "Inside target window position and pressure", "En fenêtre de but de position et pression"}},
        {pq,
         {171, 1, 9, "Ausserhalb Ziel Fenster Position und Druck",
          "Outside target window position and pressure", "Hors fenêtre de but de position et pression"}},
        {pq, {171, 1, 10, "", "", ""}},
        {verstaerker, {171, 2, 2, "Schleppfehler", "Trailing error", "Erreur de traînage"}},
        {verstaerker, {171, 2, 3, "Kein Schleppfehler", "No trailing error", "Pas d'erreur de traînage"}},
        {verstaerker, {171, 3, 2, "Profil Ende erreicht", "Profile end reached", "Fin de profile atteint"}},
        {verstaerker,
         {171, 3, 3, "Profil Ende nicht erreicht", "Profile end not reached", "Fin de profile pas atteint"}},
        {verstaerker, {171, 5, 0, "", "", ""}},
        {verstaerker, {171, -1, 1, "", "", ""}},
    };
    for (const auto& fall : faelle) {
        for (int sprache = 0; sprache < 3; ++sprache) {
            ZustandZuruecksetzen();
            Sprache(sprache);
            fall.zustand();
            const auto& f = fall.f;
            const std::string erwartet = sprache == 0 ? f.de : sprache == 1 ? f.en : f.fr;
            int ergebnis = 0;
            EXPECT_EQ(Dig(f.nr, f.idx, f.q, 0, &ergebnis), erwartet) << f.nr << "[" << f.idx << "] " << f.q;
            // The result is 1 for an empty text as well. 151 has nothing at position 3 but is
            // still handled, and its bracketed form is "[]".
            EXPECT_EQ(ergebnis, 1);
            EXPECT_EQ(Dig(f.nr, f.idx, f.q, 1, &ergebnis), "[" + erwartet + "]");
            // The unit lookup carries one pair of brackets.
            EXPECT_EQ(E(f.nr, f.q, 0, f.idx), erwartet);
            EXPECT_EQ(E(f.nr, f.q, 1, f.idx), "[" + erwartet + "]");
        }
    }
    int ergebnis = -1;
    // 172 and 41 are not handled here: the result is 0 and the buffer is left alone. 41 does have
    // list texts, but they are found through the unit lookup only.
    EXPECT_EQ(Dig(172, 0, 0, 0, &ergebnis), "unchanged");
    EXPECT_EQ(ergebnis, 0);
    EXPECT_EQ(Dig(41, 0, 3, 1, &ergebnis), "unchanged");
    EXPECT_EQ(ergebnis, 0);
}

// The size counts the terminator. "mettre " takes 7 bytes and the à takes 2 in UTF-8, so 8 bytes
// hold the text just up to the blank, and 10 are the least that also hold the à. A cut between its
// two bytes would leave an invalid character at the end.
TEST_F(Units, SizedLookupCutsAtACharacterBoundary) {
    Sprache(2);
    char text[8];
    iGetParamEinheit(text, sizeof text, 105, 0, 0, 0);  // "mettre à 0"
    EXPECT_STREQ(text, "mettre ");
    char zehn[10];
    iGetParamEinheit(zehn, sizeof zehn, 105, 0, 0, 0);
    EXPECT_STREQ(zehn, "mettre \xC3\xA0");
    char eins[1] = {'x'};
    // One byte has room for the terminator alone, so the 'x' must give way to an empty text.
    iGetParamEinheit(eins, 1, 2, 0, 0, 0);
    EXPECT_EQ(eins[0], '\0');
    // There is nothing to compare for a null buffer; the test passes if the call returns.
    iGetParamEinheit(nullptr, 10, 2, 0, 0, 0);
}

}  // namespace

namespace {

// The texts of these two lists are names rather than values or units. Each list is also read where
// it has nothing to offer: 601 still has "DigAus 2" at 22 but is empty at 23, and 1198 is empty at
// 7.
TEST_F(Units, ListTextsThatAreParameterNames) {
    const std::vector<Liste> listen = {
        {1198, 0, "Stellgrösse", "Control value", "Valeur de contrôle"},
        {1198, 1, "Sollwert", "Command value", "Valeur de consigne"},
        {1198, 2, "Istwert", "Feedback value", "Valeur réelle"},
        {1198, 3, "Regeldifferenz", "Control deviation", "Différence de régualtion"},
        {1198, 7, "", "", ""},
        {601, 1, "Imin A", "Imin A", "Imin A"},
        {601, 3, "Imin B", "Imin B", "Imin B"},
        {601, 7, "Rampe A auf", "Ramp A up", "Rampe A mont."},
        {601, 14, "Betriebsart", "Mode of operation", "Genre de service"},
        {601, 19, "DigEin 1", "DigInp 1", "EntDig 1"},
        {601, 20, "DigEin 2", "DigInp 2", "EntDig 2"},
        {601, 22, "DigAus 2", "DigOut 2", "SortDig 2"},
        {601, 23, "", "", ""},
    };
    for (int sprache = 0; sprache < 3; ++sprache) {
        Sprache(sprache);
        for (const auto& l : listen) {
            const char* erwartet = sprache == 0 ? l.de : sprache == 1 ? l.en : l.fr;
            EXPECT_EQ(E(l.nr, l.q), erwartet) << l.nr << " position " << l.q << " language " << sprache;
        }
    }
}

// The name of 1026 is put together from a fixed word and the text that 1198 selects, both in the
// current language: 1198 at 0 gives "Signal (Stellgrösse)". A value without a text, such as 9,
// leaves the parentheses empty, and the lookup still returns 1. The first two checks show the same
// name for both values of the last argument.
TEST_F(Units, NameOfTheAnalogOutputValueHoldsItsSignal) {
    auto name = [](int fenster) {
        char text[PARAM_NAME_GROESSE] = "";
        EXPECT_EQ(iGetParamName(text, 1026, 0, fenster), 1);
        return std::string(text);
    };
    Int(1198, 0);
    EXPECT_EQ(name(0), "Signal (Stellgrösse)");
    EXPECT_EQ(name(1), "Signal (Stellgrösse)");
    Sprache(2);
    Int(1198, 3);
    EXPECT_EQ(name(0), "Signale (Différence de régualtion)");
    Sprache(1);
    Int(1198, 9);
    EXPECT_EQ(name(0), "Signal ()");
}

}  // namespace

namespace {

// The unit is found in steps: 302 gives the current channel, 303 at that index its signal, the
// signal its parameter, and the parameter its unit. With 302 at 0 this leads over signal 13 and
// 1001 to "[V]". 308 starts from 307 instead, where 2 leads over signal 9 and 1006 to "[mA]".
TEST_F(Units, RecordingChannelsShowTheirSignal) {
    // Family one amplifier: signal 13 is 1001 (V), signal 9 is 1006 (mA), signal 6 a controller signal.
    Kennung('A', 0, 1);
    Int(303, 13, 0);
    Int(303, 9, 2);
    // Signals 6 and 77 have no unit to show on this device, which appears only when the unit of
    // their channel is read.
    Int(303, 6, 5);
    Int(303, 77, 4);
    Int(302, 0);
    EXPECT_EQ(E(304), "[V]");
    EXPECT_EQ(E(305, 0, 1), "[V]") << "already bracketed";
    Int(302, 5);
    EXPECT_EQ(E(304), "n.a.") << "a signal the device does not offer";
    Int(302, 4);
    EXPECT_EQ(E(305), "n.a.") << "a signal number outside the table";
    Int(307, 2);
    EXPECT_EQ(E(308), "[mA]");
    EXPECT_EQ(E(307), "3");
    // The channel label names the signal's parameter.
    Int(302, 0);
    char name[PARAM_NAME_GROESSE] = "";
    ASSERT_EQ(iGetParamName(name, 1001, 0, 0), 1);
    // An empty name would let the comparison below pass without a name having been found.
    ASSERT_NE(name[0], '\0');
    EXPECT_EQ(E(303), name);
    // 303 gets its brackets only on request, unlike 304 and 305, which carry them in both forms.
    EXPECT_EQ(E(303, 0, 1), "[" + std::string(name) + "]");
}

}  // namespace
