// Presentation predicates: printed, limit-checked, shown and dimmed for the device states that decide them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dict_helpers.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/presentation.h"
#include "state/program_state.h"
#include "state_fixture.h"

namespace {

using Presentation = StateTest;

// One row for the predicates that depend on number and state alone. The expected value is compared
// exactly, so these predicates must return 0 or 1.
struct Fall {
    const char* was;
    int nr;
    std::function<void()> zustand;
    int erwartet;
};

// Controller card with a closed-loop mode (controller kind 1) or an open-loop mode (kind 0).
void Geregelt() {
    SET_REGLER(1);
    Int(41, 4);
}
// The feedback input (assignment position 2, which exists on controllers) carries the digital sensor.
void DigitalSensor() {
    // The controller flag must come first, since the assignment position used next exists on
    // controllers only.
    SET_REGLER(1);
    // A failing ASSERT leaves just this helper, not the calling test. The test is marked as
    // failed, but its row goes on and may report a second error.
    ASSERT_EQ(SET_ZUORDNUNG_WERT(4, 2), 0);
    // Reads the assignment back, so that the dimming rows do not rest on one that was not taken
    // over.
    ASSERT_EQ(GET_ZUORDNUNG_WERT(2), 2);
}
void Gesteuert() {
    // Sets the same flag as Geregelt and differs in the mode alone, so the two can be called one
    // after the other without a reset between them.
    SET_REGLER(1);
    Int(41, 3);
}

TEST_F(Presentation, UnknownNumbersGetTheDefaults) {
    // Without this capability the limit check answers 1 for the known numbers as well, and the
    // default for unknown ones would prove nothing.
    SET_FEATURE_60(1);
    // Zero and a negative number are asked too: they must reach the defaults like any other
    // unlisted number. The defaults let everything through: printed, checked, shown and not
    // dimmed.
    for (int nr : {9999, 0, -1, 5, 37}) {
        EXPECT_EQ(iParamDruckbar(nr), 1) << nr;
        EXPECT_EQ(iParamGrenzwertPruefbar(nr), 1) << nr;
        EXPECT_EQ(iParamSichtbar(nr, 0, "1"), 1) << nr;
        EXPECT_EQ(iParamGesperrt(nr, 0, "V"), 0) << nr;
    }
}

TEST_F(Presentation, Printed) {
    // Most conditions come as a pair, one state that prints the number and one that does not. The
    // "never" row for 221 sets curve optimisation on purpose: that flag is enough for 224 but must
    // not print 221. With letter D the fieldbus address 583 is printed while 1211 is not, and mode
    // -5 shows that a negative mode alone does not print 48.
    const std::vector<Fall> faelle = {
        {"never", 221, [] { SET_KL_OPTIMIERUNG(1); }, 0},
        {"never", 321, [] {}, 0},
        {"never", 332, [] {}, 0},
        {"never", 539, [] {}, 0},
        {"ident bit 2 clear", 135, [] {}, 0},
        {"ident bit 2 set", 135, [] { SET_FEATURE_IDENT_BIT2(1); }, 1},
        {"one solenoid", 19, [] { Kennung('A', 0, 1); }, 0},
        {"two solenoids", 34, [] { Kennung('A', 0, 2); }, 1},
        {"no controller", 140, [] {}, 0},
        {"controller", 140, [] { SET_REGLER(1); }, 1},
        {"no correction", 211, [] {}, 0},
        {"correction", 211, [] { SET_KENNLINIENKORREKTUR(1); }, 1},
        {"curve optimisation", 224, [] { SET_KL_OPTIMIERUNG(1); }, 1},
        {"card type 1", 1193, [] { Kennung('A', 1, 2); }, 0},
        {"card type 2", 1193, [] { Kennung('A', 2, 2); }, 1},
        {"no fieldbus", 201, [] { Kennung('A', 2, 2); }, 0},
        {"Profibus", 210, [] { Kennung('B', 2, 2); }, 1},
        {"CANopen", 1211, [] { Kennung('C', 2, 2); }, 1},
        {"other fieldbus letter", 1211, [] { Kennung('D', 2, 2); }, 0},
        {"other fieldbus letter for bus address", 583, [] { Kennung('D', 2, 2); }, 1},
        {"no fieldbus for bus address", 584, [] { Kennung('A', 2, 2); }, 0},
        {"bus diagnosis", 586, [] { SET_BUSDIAGNOSE(1); }, 1},
        {"no bus diagnosis", 586, [] {}, 0},
        {"mode -9", 10154, [] { Int(41, -9); }, 1},
        {"mode -10", 48, [] { Int(41, -10); }, 1},
        {"mode -5", 48, [] { Int(41, -5); }, 0},
        {"unlisted", 41, [] {}, 1},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        // The preset makes an empty state mean card type 0, one solenoid and no fieldbus. It must
        // run before the row's state, which may replace it.
        Kennung('A', 0, 1);
        f.zustand();
        EXPECT_EQ(iParamDruckbar(f.nr), f.erwartet) << f.nr << " " << f.was;
    }
}

TEST_F(Presentation, LimitCheckFollowsTheControllerKindOnlyWithCapability60) {
    // The two columns hold for capability 60 only; without it the test expects 1 for each number
    // in both modes.
    struct Zeile {
        int nr;
        int gesteuert;  // controller kind 0
        int geregelt;   // controller kind 1
    };
    // 2, 4, 1181 and 1187 are checked in open loop, 35 and 39 in closed loop. 37 lies between the
    // last two but does not belong to them, and like 41 it is checked in both.
    const std::vector<Zeile> zeilen = {{2, 1, 0},  {4, 1, 0},  {1181, 1, 0}, {1187, 1, 0},
                                       {35, 0, 1}, {39, 0, 1}, {37, 1, 1},   {41, 1, 1}};
    for (const auto& z : zeilen) {
        for (bool feature : {false, true}) {
            ZustandZuruecksetzen();
            SET_FEATURE_60(feature);
            Gesteuert();
            EXPECT_EQ(iParamGrenzwertPruefbar(z.nr), feature ? z.gesteuert : 1) << z.nr;
            // Switches the mode on the same state without a reset, so the answer has to follow
            // parameter 41 at the time of the call.
            Geregelt();
            EXPECT_EQ(iParamGrenzwertPruefbar(z.nr), feature ? z.geregelt : 1) << z.nr;
        }
    }
}

TEST_F(Presentation, Shown) {
    // As in the printing table, the rows mostly come in opposing pairs. Capability 50 alone is
    // enough to show 14 with one solenoid; whether it is dimmed follows a stricter rule, tested
    // further down.
    const std::vector<Fall> faelle = {
        {"never", 221, [] { SET_KL_OPTIMIERUNG(1); }, 0},
        {"never", 321, [] { SET_TEMPERATUR(1); }, 0},
        {"never", 1022, [] { SET_REGLER(1); }, 0},
        {"ident bit 2", 4, [] { SET_FEATURE_IDENT_BIT2(1); }, 1},
        {"no ident bit 2", 4, [] {}, 0},
        {"mode -4", 6,
         [] {
             // Hiding 6 takes the flag and mode -4 together. The next row sets the mode without
             // the flag, and 6 stays visible.
             SET_WIRKUNGSGRAD_2(1);
             Int(41, -4);
         },
         0},
        {"mode -4 without the variant", 6, [] { Int(41, -4); }, 1},
        {"no solenoid", 11, [] { Kennung('A', 0, 0); }, 0},
        {"one solenoid", 12, [] {}, 1},
        {"one solenoid, second solenoid's current", 13, [] {}, 0},
        {"one solenoid with capability 50", 14, [] { SET_FEATURE_50(1); }, 1},
        {"two solenoids", 33, [] { Kennung('A', 0, 2); }, 1},
        {"efficiency 1", 47, [] { SET_WIRKUNGSGRAD_1(1); }, 1},
        {"second parameter set", 48, [] { SET_PARAMETERSATZ_2(1); }, 1},
        {"no efficiency variant", 125, [] {}, 1},
        {"efficiency 2", 127, [] { SET_WIRKUNGSGRAD_2(1); }, 0},
        {"family one", 545, [] {}, 1},
        {"family two", 545, [] { SET_VL6_FAMILIE(1); }, 0},
        {"controller", 1005, [] { SET_REGLER(1); }, 1},
        {"neither controller nor ident bit 2", 1004, [] {}, 0},
        {"fieldbus", 1015, [] { Kennung('C', 0, 1); }, 1},
        {"no fieldbus", 1015, [] {}, 0},
        {"fieldbus, mode -10", 1016,
         [] {
             // 1016 needs a fieldbus and one more condition, either mode -10 or ident bit 2. The
             // rows below take these away in turn: a fieldbus in plain mode 4 hides it, and so
             // does mode -9 without a fieldbus.
             Kennung('B', 2, 2);
             Int(41, -10);
         },
         1},
        {"fieldbus, ident bit 2", 1016,
         [] {
             Kennung('B', 2, 2);
             SET_FEATURE_IDENT_BIT2(1);
         },
         1},
        {"fieldbus, plain mode", 1016,
         [] {
             Kennung('B', 2, 2);
             Int(41, 4);
         },
         0},
        {"no fieldbus, mode -9", 1016, [] { Int(41, -9); }, 0},
        {"no controller", 1017, [] {}, 0},
        {"mode -3", 1030,
         [] {
             // 1030 and 1031 are opposites: the state that shows the first hides the second.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         1},
        {"mode -3", 1031,
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         0},
        {"not mode -3", 1036, [] {}, 1},
        {"mode -9", 1085, [] { Int(41, -9); }, 1},
        {"mode -5", 11040, [] { Int(41, -5); }, 0},
        {"mode -10", 11042, [] { Int(41, -10); }, 1},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        Kennung('A', 0, 1);
        f.zustand();
        // Each row asks for window "A", also for numbers that belong elsewhere, so just the number
        // and the state are under test here.
        EXPECT_EQ(iParamSichtbar(f.nr, 0, "A"), f.erwartet) << f.nr << " " << f.was;
    }
}

// Dimming also depends on the window, so a row names one. The same number can be dimmed in "V" and
// free in "G".
struct SperrFall {
    const char* was;
    int nr;
    const char* fenster;
    std::function<void()> zustand;
    bool gesperrt;
};

TEST_F(Presentation, Dimmed) {
    const std::vector<SperrFall> faelle = {
        {"closed loop", 1, "4", Geregelt, true},
        {"closed loop, mode -9", 121, "L",
         [] {
             // A controller in mode -9 does not dim 121, whereas closed-loop mode 4 dims 1 in the
             // row before.
             SET_REGLER(1);
             Int(41, -9);
         },
         false},
        {"open loop", 133, "4", Gesteuert, false},
        {"closed loop", 2, "1", Geregelt, true},
        {"open loop, mode 3 of 121", 4, "1",
         [] {
             // In open loop 121 decides about 4: the value 3 frees it, and 2 in the next row dims
             // it.
             Gesteuert();
             Int(121, 3);
         },
         false},
        {"open loop, other mode of 121", 4, "1",
         [] {
             Gesteuert();
             Int(121, 2);
         },
         true},
        {"LVDT", 11, "1", [] { SET_LVDT(1); }, true},
        {"two solenoids", 13, "1", [] { Kennung('A', 0, 2); }, false},
        {"one solenoid with F50", 14, "1",
         [] {
             // F50 in these labels means capability 50 together with the value 1 in parameter 252.
             // The next row has the capability alone, and 14 is dimmed although it would be shown.
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         false},
        {"one solenoid, capability 50 but other valve", 14, "1", [] { SET_FEATURE_50(1); }, true},
        {"mode -4", 19, "1", [] { Int(41, -4); }, false},
        {"mode 4", 19, "1", [] { Int(41, 4); }, true},
        {"mode 4", 25, "3", [] { Int(41, 4); }, true},
        {"mode 7", 46, "H", [] { Int(41, 7); }, false},
        {"mode -10 in window V", 31, "V", [] { Int(41, -10); }, true},
        {"mode -10 in window G", 32, "G", [] { Int(41, -10); }, false},
        {"mode -9 in window V", 32, "V", [] { Int(41, -9); }, false},
        {"one solenoid in G", 33, "G", [] {}, true},
        {"one solenoid with F50 in G", 33, "G",
         [] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         false},
        {"F50, mode -10 in V", 33, "V",
         [] {
             // The mode rule of window "V" is stronger than F50: 33 would be free with one
             // solenoid, but mode -10 dims it there. In window "G" the same mode leaves 34 free.
             SET_FEATURE_50(1);
             Int(252, 1);
             Int(41, -10);
         },
         true},
        {"two solenoids in G, mode -10", 34, "G",
         [] {
             Kennung('A', 0, 2);
             Int(41, -10);
         },
         false},
        {"mode -9 in V", 38, "V", [] { Int(41, -9); }, true},
        {"mode -9 in F", 35, "F", [] { Int(41, -9); }, false},
        {"mode 9", 43, "H", [] { Int(41, 9); }, true},
        {"two solenoids, mode 6", 44, "H",
         [] {
             // With two solenoids present, the mode alone decides about 44: 6 dims it and 7 frees
             // it.
             Kennung('A', 0, 2);
             Int(41, 6);
         },
         true},
        {"two solenoids, mode 7", 44, "H",
         [] {
             Kennung('A', 0, 2);
             Int(41, 7);
         },
         false},
        {"F50", 251, "L",
         [] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         true},
        {"mode -3", 47, "H", [] { Int(41, -3); }, false},
        {"mode -10", 108, "2", [] { Int(41, -10); }, false},
        {"mode 4", 11042, "A", [] { Int(41, 4); }, true},
        {"105 reduces", 106, "2", [] { Int(105, 2); }, false},
        {"105 leaves", 107, "2", [] { Int(105, 1); }, true},
        {"mode -9", 122, "4", [] { Int(41, -9); }, true},
        {"free unit chosen", 123, "4", [] { Int(122, 5); }, false},
        {"free unit chosen, mode -9", 123, "4",
         [] {
             // The value 5 in 122 chooses the free unit and opens 123, but mode -9 overrules that
             // choice and dims it again.
             Int(122, 5);
             Int(41, -9);
         },
         true},
        {"free speed unit", 125, "4", [] { Int(124, 1); }, false},
        {"other volume unit", 127, "4", [] { Int(126, 1); }, true},
        {"free second-set unit", 10154, "8", [] { Int(10153, 5); }, false},
        {"other second-set unit", 10154, "8", [] { Int(10153, 4); }, true},
        {"input A unused", 132, "4", [] { Int(131, 7); }, true},
        {"pressure input unused", 10136, "8", [] { Int(10131, 7); }, true},
        {"pressure input used", 10132, "8", [] { Int(10131, 3); }, false},
        {"absolute pressure", 10151, "8", [] { Int(10138, 0); }, true},
        {"differential pressure", 11036, "A", [] { Int(10138, 1); }, false},
        {"digital sensor assigned", 195, "4", [] { DigitalSensor(); }, true},
        {"digital sensor assigned", 1191, "4", [] { DigitalSensor(); }, false},
        {"digital sensor, 139 is 6", 1192, "4",
         [] {
             // With the digital sensor assigned, 139 separates two numbers: the value 6 dims 1192
             // and frees 1195. Without the sensor 1195 is dimmed.
             DigitalSensor();
             Int(139, 6);
         },
         true},
        {"digital sensor, 139 is 6", 1195, "4",
         [] {
             DigitalSensor();
             Int(139, 6);
         },
         false},
        {"no digital sensor", 1195, "4", [] {}, true},
        {"no digital sensor", 1203, "4", [] {}, false},
        {"mode -9 on a controller", 197, "4",
         [] {
             SET_REGLER(1);
             Int(41, -9);
         },
         true},
        {"mode -10 on a controller", 198, "4",
         [] {
             SET_REGLER(1);
             Int(41, -10);
         },
         false},
        {"mode -10 without controller", 199, "4", [] { Int(41, -10); }, true},
        {"mode -10, input A unused", 200, "4",
         [] {
             // The value 7 in 131 marks input A as unused. It dims 200 even on a controller in
             // mode -10.
             SET_REGLER(1);
             Int(41, -10);
             Int(131, 7);
         },
         true},
        {"setpoint preset off", 505, "0", [] { Int(504, 0); }, true},
        {"setpoint preset on", 515, "0", [] { Int(504, 1); }, false},
        {"preset on, closed loop", 507, "0",
         [] {
             // 504 switches the setpoint preset on. With it on, 507 is free in closed loop and
             // dimmed in open loop, while 508 is dimmed in closed-loop mode 4 and free in mode -9.
             Geregelt();
             Int(504, 1);
         },
         false},
        {"preset on, open loop", 507, "0",
         [] {
             Gesteuert();
             Int(504, 1);
         },
         true},
        {"preset on, closed loop", 508, "0",
         [] {
             Geregelt();
             Int(504, 1);
         },
         true},
        {"preset on, mode -9", 508, "0",
         [] {
             SET_REGLER(1);
             Int(41, -9);
             Int(504, 1);
         },
         false},
        {"preset off, open loop", 508, "0", [] { Gesteuert(); }, true},
        {"nothing holds", 1002, "A", [] { Int(131, 2); }, false},
        {"local control", 1002, "A", [] { SET_STEUERBYTE(1, 1); }, true},
        {"status bit on enhanced family two", 1002, "A",
         [] {
             // The status bit 0x80 dims 1002 just when family two and card type 2 come together.
             // The two rows that follow take away one of these each, and 1002 stays free.
             SET_VL6_FAMILIE(1);
             Kennung('A', 2, 2);
             SET_STATUSBYTE(1, 0x80);
         },
         true},
        {"status bit on basic family two", 1002, "A",
         [] {
             SET_VL6_FAMILIE(1);
             Kennung('A', 1, 2);
             SET_STATUSBYTE(1, 0x80);
         },
         false},
        {"status bit on family one", 1002, "A",
         [] {
             Kennung('A', 2, 2);
             SET_STATUSBYTE(1, 0x80);
         },
         false},
        {"fieldbus command source", 1002, "A",
         [] {
             // The value 1 in 210 counts as the command source only if the identification has a
             // fieldbus. With letter A in the next row it has no effect on 1002.
             Kennung('B', 2, 2);
             Int(210, 1);
         },
         true},
        {"210 is 1 without fieldbus", 1002, "A",
         [] {
             Kennung('A', 2, 2);
             Int(210, 1);
         },
         false},
        {"pressure input unused", 11031, "A", [] { Int(10131, 7); }, true},
        {"open loop, 121 not 3", 1004, "A",
         [] {
             Gesteuert();
             Int(121, 1);
         },
         true},
        {"closed loop, local control", 1004, "A",
         [] {
             // Local control dims 1004 but leaves 1005 free in the same closed-loop state, so the
             // two numbers need separate rules.
             Geregelt();
             SET_STEUERBYTE(1, 1);
         },
         true},
        {"closed loop, local control", 1005, "A",
         [] {
             Geregelt();
             SET_STEUERBYTE(1, 1);
         },
         false},
        {"one solenoid", 1009, "A", [] {}, true},
        {"bus command 2", 1015, "A", [] { Int(210, 2); }, true},
        {"status bit only", 1015, "A",
         [] {
             // The status bit that dims 1002 on such a device has no effect on 1015, which answers
             // to the bus command in 210.
             SET_VL6_FAMILIE(1);
             Kennung('B', 2, 2);
             SET_STATUSBYTE(1, 0x80);
         },
         false},
        {"mode -10, 210 is 2", 1016, "A",
         [] {
             // For 1016 the mode decides which parameter counts. In mode -10 it is 210: the value
             // 2 dims it although 121 is 3, and with 210 at 1 it is free although 121 is 1. In
             // mode 4 it is 121: the value 3 frees it although 210 is 2, and 1 dims it.
             Int(41, -10);
             Int(210, 2);
             Int(121, 3);
         },
         true},
        {"mode -10, 121 not 3", 1016, "A",
         [] {
             Int(41, -10);
             Int(210, 1);
             Int(121, 1);
         },
         false},
        {"mode 4, 121 not 3", 1016, "A",
         [] {
             Int(41, 4);
             Int(210, 2);
             Int(121, 3);
         },
         false},
        {"mode 4, 121 is 1", 1016, "A",
         [] {
             Int(41, 4);
             Int(121, 1);
         },
         true},
        {"mode -9 closed loop", 1019, "A",
         [] {
             SET_REGLER(1);
             Int(41, -9);
         },
         true},
        {"mode -10 closed loop", 1022, "A",
         [] {
             SET_REGLER(1);
             Int(41, -10);
         },
         false},
        {"neutral scaling", 1033, "R", [] {}, true},
        {"scaled", 1034, "R", [] { iSetParamWert(1032, 0, nullptr, 0, 5.0); }, false},
    };
    for (const auto& f : faelle) {
        ZustandZuruecksetzen();
        Kennung('A', 0, 1);
        f.zustand();
        // Any result other than 0 counts as dimmed, so the test does not depend on the exact
        // value.
        EXPECT_EQ(iParamGesperrt(f.nr, 0, f.fenster) != 0, f.gesperrt)
            << f.nr << " in " << f.fenster << ": " << f.was;
    }
}

TEST_F(Presentation, CableBreakFollowsTheSignalTypeOfItsInput) {
    // Pairs a cable-break setting with the parameter that holds the signal type of the same input.
    struct Paar {
        int einstellung;
        int signaltyp;
    };
    for (const auto& p :
         std::vector<Paar>{{134, 131}, {138, 135}, {141, 139}, {144, 142}, {10133, 10131}, {10141, 10139}}) {
        // Runs beyond the ordinary values on purpose, starting at -1. The setting is free for type
        // 3 alone, and no reset is needed because each step overwrites the type.
        for (int typ = -1; typ <= 9; ++typ) {
            Int(p.signaltyp, typ);
            EXPECT_EQ(iParamGesperrt(p.einstellung, 0, "4") != 0, typ != 3)
                << p.einstellung << " type " << typ;
        }
    }
    // 10148 depends on two values: it is free when 10146 is 3 and 10138 is 1. The steps below
    // break one condition at a time, and 10138 goes back to 1 before the type changes, so that the
    // last check tests the type alone.
    Int(10146, 3);
    Int(10138, 1);
    EXPECT_EQ(iParamGesperrt(10148, 0, "8"), 0);
    Int(10138, 0);
    EXPECT_NE(iParamGesperrt(10148, 0, "8"), 0) << "absolute sensor dims whatever the signal type";
    Int(10138, 1);
    Int(10146, 2);
    EXPECT_NE(iParamGesperrt(10148, 0, "8"), 0);
}

TEST_F(Presentation, NullWindowCodeIsNoWindowV) {
    // Mode -10 dims 31 in window "V", so a wrong match of the window code would show up here. A
    // null or empty code must count as another window, while "VX" still counts as "V" despite the
    // extra character.
    Int(41, -10);
    EXPECT_EQ(iParamGesperrt(31, 0, nullptr), 0);
    EXPECT_EQ(iParamGesperrt(31, 0, ""), 0);
    EXPECT_NE(iParamGesperrt(31, 0, "VX"), 0);
}

}  // namespace
