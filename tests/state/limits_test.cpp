// Limits and defaults: a whole new data set per device, chosen parameters in chosen states, the
// step-class limit, the curves, text defaults and the scaling reset.
#include "state/limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dict_helpers.h"
#include "state/factors.h"
#include "state/hooks.h"
#include "state/limits_table.h"
#include "state/signals.h"
#include "state_fixture.h"
#include "support/box_answers.h"
#include "ui/message_box.h"

namespace {

// Checks the minimum, maximum and default that the limits code gives for each parameter number
// against written expectations, because those answers change with the device state. That state is
// global, so the table tests reset it, refill the parameter types, set a base ident and only then
// apply the setters of the case before they query. Two walkers over the parameter list write the
// defaults and collect the elements outside their limits, while a comparer reads the three answers
// of one element as doubles. The last tests cover the scaling reset, first with a recording
// function in the message hook and then with the real message box.
class Limits : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        SignaleZuruecksetzen();
        ParameterTypenFuellen();
    }
};

// Elements in use of parameter nr of type `typ`.
int Elemente(int typ, int nr) {
    // The size is in bytes: codes 1 and 3 are integers of 4 bytes, the other numeric codes are
    // reals of 8. A real parameter of 88 bytes therefore has 11 elements. Text counts as one
    // element whatever its length.
    const int groesse = iGetParamGroesse(typ, nr);
    if (typ == 0) return 1;
    return groesse / (typ == 1 || typ == 3 ? 4 : 8);
}

// Sets every element of every parameter of the data set to its default, in list order, as a new
// data set does.
void AlleDefaults() {
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        int typ = -1;
        // The call also fills in the type code, which Elemente needs below. A number without
        // storage is skipped.
        if (!piGetParamAdresse(&typ, nr, 0)) continue;
        // The default is written straight into the data set and the return value is ignored, so an
        // element without a default keeps the value it had. Defaults computed later in the walk
        // already see the ones written earlier.
        for (int idx = 0; idx < Elemente(typ, nr); ++idx)
            if (void* a = piGetParamAdresse(&typ, nr, idx)) iGetParamDefault(a, nr, idx);
    }
}

// The pointer must lead to storage that matches the type code, and text (code 0) must not get
// here, since it would be read as a double.
double Zahl(int typ, const void* p) {
    return typ == 1 || typ == 3 ? *static_cast<const int*>(p) : *static_cast<const double*>(p);
}

// "nr[idx]" of every element whose value lies outside its limits.
std::set<std::string> Ausserhalb() {
    std::set<std::string> aus;
    for (int i = 0; i < ANZAHL_PARAMETER; ++i) {
        const int nr = ParameterNummern[i];
        int typ = -1;
        // Text has no numeric order, so it is left out along with numbers that have no storage.
        if (!piGetParamAdresse(&typ, nr, 0) || typ == 0) continue;
        for (int idx = 0; idx < Elemente(typ, nr); ++idx) {
            const void* a = piGetParamAdresse(&typ, nr, idx);
            // Eight aligned bytes hold either an int or a double, so one pair of buffers serves
            // both value types.
            alignas(double) unsigned char mn[8], mx[8];
            // An element that lacks a minimum or a maximum cannot be judged and is not reported.
            if (!a || !iGetParamMin(mn, nr, idx) || !iGetParamMax(mx, nr, idx)) continue;
            const double w = Zahl(typ, a);
            // A value equal to a limit counts as inside. A reversed range catches its own default:
            // 914 has minimum 0 and maximum -1, so its default 0 lies above the maximum and
            // appears in each expected set.
            if (w < Zahl(typ, mn) || w > Zahl(typ, mx))
                aus.insert(std::to_string(nr) + "[" + std::to_string(idx) + "]");
        }
    }
    return aus;
}

TEST_F(Limits, NewDataSetLiesWithinItsLimits) {
    struct Case {
        int familie, karte;
        const char* kennung;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they work
        // only through the global setters.
        void (*zustand)();
        std::set<std::string> ausserhalb;  // defaults the dictionary itself places outside
    } cases[] = {
        {0, 0, "011101014A02100H", [] {}, {"914[0]"}},
        {0, 1, "011101014A12100H", [] {}, {"914[0]"}},
        {0, 2, "011101014A22100H", [] {}, {"914[0]"}},
        // Family two whose ident has "0" at position 0: the feedback input count 140 has the
        // maximum 0 and the default 1.
        {1, 0, "011101014A02100H", [] {}, {"914[0]", "140[0]"}},
        {1, 1, "011101014A12100H", [] {}, {"914[0]", "140[0]"}},
        {1, 2, "011101014A22100H", [] {}, {"914[0]", "140[0]"}},
        {1, 2, "111101014A22100H", [] {}, {"914[0]"}},
        {1,
         2,
         "111101014B22100H",
         [] {
             SET_PARAMETERSATZ_2(1);
             SET_FEATURE_45(1);
         },
         {"914[0]"}},
        {0,
         1,
         "011101014C11100H",
         [] {
             SET_FEATURE_46(1);
             SET_FEATURE_50(1);
         },
         {"914[0]"}},
        // One solenoid with the variant: the defaults set 252 to 0, which leaves the mode range 0-0.
        {1,
         0,
         "111101014A01100H",
         [] {
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         {"914[0]"}},
        // Feedback assignment on family two: ident position 0 not "0", position 1 "0".
        {1, 0, "101101014A02100H", [] {}, {"914[0]", "139[0]"}},
        // Family one with 45: the feedback input count is 0, below the minimum 2 of 140; and the
        // level default 150 less the display factor of 19 (32768 x 1.5) falls below 0.
        {0, 1, "011101014A12100H", [] { SET_FEATURE_45(1); }, {"914[0]", "140[0]", "19[0]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.familie << " card " << c.karte << " " << c.kennung);
        // Cases share the global state, so without this reset a feature set by one row would still
        // apply in the next.
        ZustandZuruecksetzen();
        ParameterTypenFuellen();
        SET_GERAETEKENNUNG(c.kennung);
        SET_VL6_FAMILIE(c.familie);
        SET_REGLER(c.karte);
        // Runs after ident, family and card so that a row's extra settings come on top of them,
        // and before the defaults are written because those depend on the state.
        c.zustand();
        Int(53, 1);  // the COM port comes from the configuration file, not from the defaults
        AlleDefaults();
        AlleDefaults();  // a second pass sees the defaults that depend on later parameters
        // The whole set is compared, so the test fails on a new element outside its limits and
        // also when a listed one has moved inside.
        EXPECT_EQ(Ausserhalb(), c.ausserhalb);
        EXPECT_EQ(LogEntries(), 0);
    }
}

TEST_F(Limits, DefaultsLeaveComPortAndLanguage) {
    Int(53, 4);
    Int(61, 2);
    AlleDefaults();
    EXPECT_EQ(iGetParamInt(53, 0), 4);
    EXPECT_EQ(iGetParamInt(61, 0), 2);
    int v = 77;
    // Having no default means two things: the return value is 0 and the caller's buffer is not
    // touched, which the 77 shows. AlleDefaults relies on the second, as it passes the live
    // storage.
    EXPECT_EQ(iGetParamDefault(&v, 53, 0), 0);
    EXPECT_EQ(v, 77);
}

// Every row's value type matches the storage's type code.
TEST_F(Limits, TableTypesMatchTheDataSet) {
    int n = 0;
    const GrenzZeile* z = GrenzZeilen(&n);
    for (int i = 0; i < n; ++i) {
        // Rows of this kind fix no value type, so there is nothing to compare.
        if (z[i].typ == WertTyp::Beliebig) continue;
        // A row covers the numbers from von to bis with both ends included, and each of them must
        // exist in the parameter list.
        for (int nr = z[i].von; nr <= z[i].bis; ++nr) {
            SCOPED_TRACE(nr);
            const int pos = iParamListenPosition(nr);
            // Fatal on purpose: the position is the index into ParameterTypen on the next line,
            // and a negative one would read before the array.
            ASSERT_GE(pos, 0);
            const int typ = ParameterTypen[pos];
            const WertTyp erwartet = typ == 0                 ? WertTyp::Text
                                     : (typ == 1 || typ == 3) ? WertTyp::Ganzzahl
                                                              : WertTyp::Real;
            EXPECT_EQ(z[i].typ, erwartet);
        }
    }
    // Every number of the data set has a row.
    for (int i = 0; i < ANZAHL_PARAMETER; ++i)
        EXPECT_NE(GrenzZeileSuchen(ParameterNummern[i]), nullptr) << ParameterNummern[i];
}

// Integers are held as doubles too, so that one expectation table can mix both value types. An int
// fits into a double exactly.
struct Grenzen {
    double min, max, def;
};

// Minimum, maximum and default of a numeric element; NaN for no answer.
Grenzen GrenzenVon(int nr, int idx = 0) {
    const int pos = iParamListenPosition(nr);
    // An unknown number has a negative position and is then queried as a real; 99999 takes this
    // path and ends as three NaN.
    const bool ganz = pos >= 0 && (ParameterTypen[pos] == 1 || ParameterTypen[pos] == 3);
    // The three query functions share one signature, so the same lambda serves all of them. The
    // buffer type has to match the stored type, because the function receives only a void pointer.
    auto lesen = [&](signed char (*f)(void*, int, int)) {
        if (ganz) {
            int v = 0;
            return f(&v, nr, idx) ? double(v) : NAN;
        }
        double v = 0;
        return f(&v, nr, idx) ? v : NAN;
    };
    return {lesen(iGetParamMin), lesen(iGetParamMax), lesen(iGetParamDefault)};
}

void ErwarteGrenzen(int nr, int idx, Grenzen e) {
    const Grenzen g = GrenzenVon(nr, idx);
    SCOPED_TRACE(testing::Message() << nr << "[" << idx << "]");
    // NaN never compares equal, so "no answer" on both sides needs its own test; NaN on one side
    // alone fails. The tolerance grows with the expected value: 15000 allows 0.000015, while
    // anything up to 1 allows a fixed 1e-9.
    auto gleich = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(b));
    };
    EXPECT_TRUE(gleich(g.min, e.min)) << "min " << g.min << " expected " << e.min;
    EXPECT_TRUE(gleich(g.max, e.max)) << "max " << g.max << " expected " << e.max;
    EXPECT_TRUE(gleich(g.def, e.def)) << "default " << g.def << " expected " << e.def;
}

TEST_F(Limits, ChosenParametersInChosenStates) {
    struct Case {
        const char* zustand;
        void (*setzen)();
        int nr, idx;
        Grenzen erwartet;
    } cases[] = {
        {"plain", [] {}, 914, 0, {0, -1, 0}},
        {"plain", [] {}, 1, 0, {-10, 10, 0}},
        {"input B current",
         [] {
             // The next row uses the same state for parameter 1, which must stay at -10 to 10:
             // only 3 widens to 20.
             SET_REGLER(1);
             SET_ZUORDNUNG_WERT(2, 1);
         },
         3,
         0,
         {-20, 20, 0}},
        {"input B current",
         [] {
             SET_REGLER(1);
             SET_ZUORDNUNG_WERT(2, 1);
         },
         1,
         0,
         {-10, 10, 0}},
        {"tenfold A", [] { SET_FEATURE_46(1); }, 1, 0, {-100, 100, 0}},
        {"tenfold A", [] { SET_FEATURE_46(1); }, 3, 0, {-10, 10, 0}},
        {"plain", [] {}, 41, 0, {-5, 9, 3}},
        {"card 1", [] { Geraet(0, 1); }, 41, 0, {-5, 9, 6}},
        {"mode -3 available and chosen",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         201,
         0,
         {-3, 9, -3}},
        {"second set",
         [] {
             SET_PARAMETERSATZ_2(1);
             SET_WIRKUNGSGRAD_2(1);
             // The expected default is the mode just chosen, not the 3 or 6 that the plain rows
             // expect for 41.
             Int(41, -4);
         },
         41,
         0,
         {-10, 9, -4}},
        {"one solenoid", [] { Geraet(0, 0, 1); }, 121, 0, {0, 0, 0}},
        {"one solenoid, variant",
         [] {
             Geraet(0, 0, 1);
             SET_FEATURE_50(1);
             // With the variant active the range becomes 1 to 3; the row before, with one solenoid
             // alone, allows nothing but 0.
             Int(252, 1);
         },
         121,
         0,
         {1, 3, 1}},
        {"two solenoids", [] { Geraet(0, 0, 2); }, 121, 0, {1, 4, 1}},
        // The default below the minimum, as the dictionary has it.
        {"family two, one solenoid, variant",
         [] {
             Geraet(1, 0, 1);
             SET_FEATURE_50(1);
             Int(252, 1);
         },
         121,
         0,
         {1, 3, 0}},
        {"two solenoids family two", [] { Geraet(1, 0, 2); }, 121, 0, {1, 4, 4}},
        {"two solenoids family two card 1", [] { Geraet(1, 1, 2); }, 121, 0, {1, 4, 1}},
        {"no solenoid", [] { Geraet(0, 0, 0); }, 121, 0, {0, 0, 0}},
        {"two solenoids", [] { Geraet(0, 0, 2); }, 251, 0, {0, 3, 0}},
        {"mode 1, signal 3",
         [] {
             Int(121, 1);
             Int(131, 3);
         },
         191,
         0,
         {0.001, 999.999, 12.5}},
        {"controller, signal 3",
         [] {
             Geraet(0, 1);
             Int(41, 4);
             // Same mode and signal as the row above, yet with the controller active the default
             // is half as large, 6.25 instead of 12.5.
             Int(121, 1);
             Int(131, 3);
         },
         191,
         0,
         {0.001, 999.999, 6.25}},
        {"tenfold A, mode 1",
         [] {
             // The limits of 191 shrink to a tenth, from 0.001 and 999.999 to 0.0001 and 99.9999.
             // Value 2 of the same feature does this for 192 further down.
             SET_FEATURE_46(1);
             Int(121, 1);
         },
         191,
         0,
         {0.0001, 99.9999, 2}},
        {"family two, signal 2",
         [] {
             Geraet(1, 0);
             Int(135, 2);
         },
         192,
         0,
         {0.001, 100, 5}},
        {"tenfold B, mode 1",
         [] {
             SET_FEATURE_46(2);
             Int(121, 1);
         },
         192,
         0,
         {0.0001, 99.9999, 2}},
        {"feedback type 3", [] { Int(139, 3); }, 193, 0, {4, 10, 4}},
        {"command type 1", [] { Int(131, 1); }, 197, 0, {-10, 10, 0}},
        {"command type 3", [] { Int(131, 3); }, 198, 0, {4, 10, 10}},
        {"plain", [] {}, 196, 0, {-15000, 15000, 100}},
        {"mode -3",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         200,
         0,
         {0, 6500, 300}},
        {"mode -3",
         [] {
             // In this mode 196 narrows from the plain 15000 on either side to 500, and its
             // default rises from 100 to 300.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         196,
         0,
         {-500, 500, 300}},
        {"mode -3",
         [] {
             // Minimum and maximum coincide, so the mode leaves 131 no choice but 0. Mode -4 below
             // pins 139 to 3 in the same way.
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
         },
         131,
         0,
         {0, 0, 0}},
        {"mode -4",
         [] {
             SET_WIRKUNGSGRAD_2(1);
             Int(41, -4);
         },
         139,
         0,
         {3, 3, 3}},
        {"mode 2 without controller", [] { Int(121, 2); }, 131, 0, {1, 1, 1}},
        {"ident starts with I", [] { SET_GERAETEKENNUNG("I11101014A02100H"); }, 131, 0, {0, 3, 2}},
        {"family two", [] { Geraet(1, 0); }, 132, 0, {0, 3, 0}},
        {"family one", [] {}, 140, 0, {2, 2, 2}},
        {"family two", [] { Geraet(1, 0); }, 140, 0, {0, 0, 1}},
        // With the eight inputs of 45 the feedback may use any of them (its selection list offers
        // inputs 0 to 7), and the default input 1 lies within.
        {"family two, 45",
         [] {
             Geraet(1, 0);
             SET_FEATURE_45(1);
         },
         140,
         0,
         {0, 7, 1}},
        {"family two, 45",
         [] {
             Geraet(1, 0);
             SET_FEATURE_45(1);
         },
         139,
         0,
         {0, 8, 2}},
        {"pressure type 3", [] { Int(10131, 3); }, 10134, 0, {4, 20, 0}},
        {"pressure type 0", [] {}, 10143, 0, {0, 10, 20}},
        {"output 0",
         [] {
             Int(1198, 0);
             // With a step of 1 the class limit is 32767 and cuts nothing here. With a step of 0
             // the default would become 0 instead of -100, as StepOfZeroKeepsOnlyZeroAnswers
             // shows.
             Real(528, 1.0);
         },
         1199,
         0,
         {-100, 100, -100}},
        {"output 0",
         [] {
             Int(1198, 0);
             Real(528, 1.0);
         },
         1200,
         0,
         {-100, 100, 100}},
        {"output 5",
         [] {
             Int(1198, 5);
             Int(10153, 2);
             Real(528, 1.0);
         },
         1199,
         0,
         {0, 100, 0}},
        {"output 6",
         [] {
             Int(1198, 6);
             Int(10153, 2);
             Real(528, 1.0);
         },
         1200,
         0,
         {-100, 100, 100}},
        {"setpoint kind 2, unit 4",
         [] {
             Int(41, 7);
             // Unit 4 brings its own maximum of 360 in place of the general 15000.
             Int(122, 4);
             Real(528, 1.0);
         },
         25,
         0,
         {0, 360, 10}},
        {"unit outside the table",
         [] {
             // A unit above the table must fall back to 15000 and not index past its end; the row
             // with -7 checks the same at the lower end.
             Int(122, 99);
             Real(528, 1.0);
         },
         25,
         0,
         {0, 15000, 10}},
        {"unit below the table",
         [] {
             Int(122, -7);
             Real(528, 1.0);
         },
         1191,
         0,
         {0, 15000, 0}},
        {"second set",
         [] {
             Geraet(1, 2);
             SET_PARAMETERSATZ_2(1);
             Int(20001, 1);
             Int(10153, 2);
             Real(528, 1.0);
         },
         21,
         0,
         {0, 1000, 10}},
        {"mode -3",
         [] {
             SET_WIRKUNGSGRAD_1(1);
             Int(41, -3);
             Real(528, 1.0);
         },
         97,
         0,
         {0, 30000, 5}},
        {"current variant",
         [] {
             SET_FEATURE_50(1);
             Int(252, 1);
             Real(801, 2000);
         },
         11,
         0,
         {0, 2000, 450}},
        {"plain", [] { Real(801, 2000); }, 14, 0, {0, 2000, 700}},
        {"level 100",
         [] {
             // The maximum follows 801, and the default is that 100 less the 1.5 in 521, which
             // gives 98.5.
             Real(801, 100);
             Real(521, 1.5);
         },
         19,
         0,
         {0, 100, 98.5}},
        {"family two",
         [] {
             Geraet(1, 0);
             Real(526, 0.5);
         },
         35,
         0,
         {0, 15000, 1000}},
        {"family one", [] { Real(526, 0.5); }, 38, 0, {0.5, 15000, 100}},
        {"family one, fine resolution", [] { Real(526, 0.25); }, 38, 0, {0.25, 8191.75, 100}},
        {"family one", [] {}, 31, 0, {0, 51, 0}},
        {"mode 0", [] { Real(526, 1); }, 1183, 0, {0, 100, 0}},
        {"mode 1",
         [] {
             // Mode 1 makes the range of 1183 signed; in mode 0, the row above, it starts at 0.
             Int(121, 1);
             Real(526, 1);
         },
         1183,
         0,
         {-100, 100, 0}},
        {"amplifier", [] { Real(526, 1); }, 506, 0, {-50, 50, 10}},
        {"controller",
         [] {
             Geraet(0, 1);
             Int(41, 4);
             Real(526, 1);
         },
         505,
         0,
         {0, 15000, 0}},
        {"pQ counts as amplifier",
         [] {
             Geraet(1, 2);
             Int(41, -9);
             Real(526, 1);
         },
         507,
         0,
         {0, 100, 10}},
        {"bus A", [] {}, 210, 0, {1, 2, 2}},
        {"bus B", [] { Geraet(0, 0, 2, 'B'); }, 210, 0, {1, 2, 1}},
        {"ident position 1 is 1", [] {}, 135, 0, {0, 3, 2}},
        {"two solenoids", [] { Geraet(0, 0, 2); }, 601, 2, {0, 22, 3}},
        {"one solenoid", [] { Geraet(0, 0, 1); }, 601, 2, {0, 22, 0}},
        {"one solenoid", [] { Geraet(0, 0, 1); }, 601, 14, {0, 22, 0}},
        {"two solenoids", [] { Geraet(0, 0, 2); }, 601, 14, {0, 22, 14}},
        {"sample time 4", [] { Int(538, 4); }, 306, 0, {0.004, 60, 0.04}},
        {"capabilities",
         [] {
             SET_FEATURE_49(1);
             SET_FEATURE_53(1);
         },
         105,
         0,
         {0, 2, 1}},
        {"capabilities",
         [] {
             SET_FEATURE_49(1);
             SET_FEATURE_53(1);
         },
         171,
         3,
         {0, 10, 2}},
        {"family two, 45",
         [] {
             Geraet(1, 0);
             SET_FEATURE_45(1);
         },
         521,
         0,
         {1e-10, 10000, 5.729733389e-05}},
        {"family two", [] { Geraet(1, 0); }, 520, 0, {1e-10, 10000, 2.980232e-06}},
        {"plain", [] {}, 527, 0, {1e-10, 10000, 2}},
        {"plain", [] {}, 20001, 0, {NAN, NAN, 0}},
        {"plain", [] {}, 1010, 0, {NAN, NAN, NAN}},
        {"plain", [] {}, 10003, 0, {NAN, NAN, NAN}},
        {"plain", [] {}, 99999, 0, {NAN, NAN, NAN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zustand);
        ZustandZuruecksetzen();
        ParameterTypenFuellen();
        SET_GERAETEKENNUNG("011101014A02100H");
        c.setzen();
        ErwarteGrenzen(c.nr, c.idx, c.erwartet);
    }
}

TEST_F(Limits, StepClassLimit) {
    Real(526, 0.001);
    // Family one: at most 32767 steps.
    ErwarteGrenzen(2, 0, {0, 32.767, 0});
    // The maximum 15000 and the default 1000 are both cut to 32767 x 0.001 = 32.767, and the
    // minimum is one step.
    ErwarteGrenzen(35, 0, {0.001, 32.767, 32.767});
    // Family two: 999999999 steps.
    Geraet(1, 0);
    // Here the limit is 999999999 x 0.001, about a million, so 15000 and 1000 pass uncut. The
    // minimum is 0 instead of one step.
    ErwarteGrenzen(35, 0, {0, 15000, 1000});
    // Back to family one, because the figures below count on 32767 steps.
    Geraet(0, 0);
    // A step of 0: every classed answer with a whole part becomes 0.
    Real(528, 0.0);
    ErwarteGrenzen(185, 0, {0, 0, 0});
    // The ADC classes divide the step unless the ADC scaling is set.
    Real(528, 0.01);
    // The step 0.01 gives 327.67 undivided for 185, a quarter of it (81.9175) for 186 and a
    // sixteenth (20.479375) for 187.
    ErwarteGrenzen(185, 0, {0, 327.67, 0});
    ErwarteGrenzen(186, 0, {0, 81.9175, 0});
    ErwarteGrenzen(187, 0, {0, 20.479375, 0});
    SET_ADC_SKALIERUNG(1);
    // With the scaling set, 187 loses its divisor of 16 and reaches the full 327.67.
    ErwarteGrenzen(187, 0, {0, 327.67, 0});
    Real(1526, 0.1);
    // 1085 takes its step from 1526 and not from 528: 32767 x 0.1 = 3276.7.
    ErwarteGrenzen(1085, 0, {0, 3276.7, 0});
    // Negative answers are bounded the same way.
    Real(526, 0.001);
    // The limit works on the magnitude, so the minimum becomes -32.767; the default 10 lies inside
    // and stays.
    ErwarteGrenzen(512, 0, {-32.767, 32.767, 10});
}

TEST_F(Limits, StepOfZeroKeepsOnlyZeroAnswers) {
    // The device factor 528 not yet known: S (15000) is limited to 0 on both sides.
    Real(528, 0.0);
    Int(1198, 3);
    ErwarteGrenzen(1199, 0, {0, 0, 0});
    ErwarteGrenzen(1200, 0, {0, 0, 0});
    Int(1198, 0);  // unclassed limits stay, the classed default becomes 0
    ErwarteGrenzen(1199, 0, {-100, 100, 0});
}

TEST_F(Limits, CommandCurvePoints) {
    Real(2, 40);
    Int(221, 0);
    // A straight line from 0 to 100 in steps of 10, so each point equals its default and the
    // neighbours' values are easy to spot in the limits.
    for (int i = 0; i <= 10; ++i) Real(223, 10.0 * i, i);
    // Point 0 has no left neighbour and its maximum is the 40 in parameter 2, not the 10 of point
    // 1.
    ErwarteGrenzen(223, 0, {0, 40, 0});
    ErwarteGrenzen(223, 1, {0, 20, 10});
    // The last point is fixed at 100; the 90 of point 9 does not serve as its minimum.
    ErwarteGrenzen(223, 10, {100, 100, 100});
    Real(223, 5, 0);   // raising point 0 raises the minimum of point 1
    Real(223, 15, 2);  // lowering point 2 lowers the maximum of point 1
    ErwarteGrenzen(223, 1, {5, 15, 10});
    Real(223, 30, 4);
    // Bounded by point 4, now 30, and point 6, still 60.
    ErwarteGrenzen(223, 5, {30, 60, 50});
    Real(223, 70, 4);
    // Point 4 at 70 lies above point 6 at 60, so the minimum exceeds the maximum. The default 50
    // is raised to 70, although that is beyond the maximum.
    ErwarteGrenzen(223, 5, {70, 60, 70});  // the default is never below the minimum
    Real(223, 150, 10);
    // The neighbour on the right holds 150, but the maximum stops at 100.
    ErwarteGrenzen(223, 9, {80, 100, 90});
    // Solenoid B in mode 3: the maximum of point 0 is the value of parameter 4.
    Real(4, 60);
    Int(221, 1);
    Int(121, 3);
    ErwarteGrenzen(223, 0, {0, 60, 0});
    Int(121, 2);
    ErwarteGrenzen(223, 0, {0, 40, 0});
    // 224 follows rules of its own: point 0 allows only 0, a point in the middle 0 to 100, and the
    // last one 99 to 100.
    ErwarteGrenzen(224, 0, {0, 0, 0});
    ErwarteGrenzen(224, 5, {0, 100, 50});
    ErwarteGrenzen(224, 10, {99, 100, 100});
    // Indexes outside the curve have no answer.
    ErwarteGrenzen(223, 11, {NAN, NAN, NAN});
    ErwarteGrenzen(224, -1, {NAN, NAN, NAN});
    // Asking for an index outside the curve is answered with "none" and leaves no log entry.
    EXPECT_EQ(LogEntries(), 0);
}

TEST_F(Limits, RecordingChannels) {
    SET_WIRKUNGSGRAD_1(1);
    Int(41, -3);
    // Only channel 2 is given signal 23; channel 1 stays as the reset left it and serves as the
    // comparison.
    Int(303, 23, 2);
    ErwarteGrenzen(304, 2, {0.1, 6553.5, 10});
    ErwarteGrenzen(305, 2, {-32767, 32767, 0});
    // Channel 1 is ten times finer than channel 2: 65535 x 0.01 = 655.35 against 65535 x 0.1 =
    // 6553.5. The offsets in 305 scale the same way, while the default 10 is common to both.
    ErwarteGrenzen(304, 1, {0.01, 655.35, 10});
    ErwarteGrenzen(305, 1, {-3276.7, 3276.7, 0});
}

TEST_F(Limits, Texts) {
    char text[64] = "unchanged";
    // For some texts a limit query reports success yet writes nothing, so the return value alone
    // does not mean that the buffer was filled. 644 and 51 report 0 instead.
    EXPECT_EQ(iGetParamMin(text, 641, 0), 1);
    EXPECT_EQ(iGetParamMax(text, 643, 0), 1);
    EXPECT_STREQ(text, "unchanged");
    EXPECT_EQ(iGetParamMin(text, 644, 0), 0);
    EXPECT_EQ(iGetParamMax(text, 51, 0), 0);
    struct Case {
        int nr;
        const char* def;
    } cases[] = {{641, ""},      {643, "noname"}, {645, ""},    {123, " "}, {10154, " "},
                 {51, "RS 232"}, {52, "9600"},    {54, "none"}, {56, "1"},  {701, "clear"}};
    for (const auto& c : cases) {
        EXPECT_EQ(iGetParamDefault(text, c.nr, 0), 1) << c.nr;
        EXPECT_STREQ(text, c.def);
    }
    // The loop has left "clear" in the buffer, so the marker is needed again to see that 541
    // writes nothing.
    std::strcpy(text, "unchanged");
    EXPECT_EQ(iGetParamDefault(text, 541, 0), 0);
    EXPECT_STREQ(text, "unchanged");
}

// Title and text are std::string copies, so a recorded message stays valid after the caller's
// pointers are gone.
struct Meldung {
    int buttons, icon, flag, help;
    std::string title, text;
};
// Global because the hook is a bare function pointer and has no other way to reach a test's data.
std::vector<Meldung> gMeldungen;
int MeldungMerken(int buttons, int icon, int flag, const char* title, const char* text, int help) {
    gMeldungen.push_back({buttons, icon, flag, help, title, text});
    return 2;
}

TEST_F(Limits, ScalingReset) {
    // The list outlives a single test run within the process, and the checks below count from
    // zero.
    gMeldungen.clear();
    const MeldungFunktion vorher = pfMeldung;
    pfMeldung = MeldungMerken;
    const int nummern[] = {131, 132, 133, 134, 139, 140, 141, 142, 143,  144,  126,  122, 124,
                           193, 194, 195, 196, 197, 198, 199, 200, 1201, 1202, 1203, 1204};
    // Hands over an integer 5 and a real 5.5 together, so one loop can fill numbers of both value
    // types.
    for (int nr : nummern) iSetParamWert(nr, 0, nullptr, 5, 5.5);
    Real(1192, 7.0);  // not a scaling parameter
    vSkalierungDefault(0);
    // Adding both readings spares a look at the type: a nonzero sum shows that the call with 0 did
    // not clear the number.
    for (int nr : nummern) EXPECT_NE(iGetParamInt(nr, 0) + RealVon(nr), 0.0) << nr;
    EXPECT_TRUE(gMeldungen.empty());

    SET_ONLINE(1);
    Int(61, 2);
    vSkalierungDefault(1);
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(gMeldungen.size(), 1u);
    EXPECT_EQ(gMeldungen[0].buttons, 0);
    EXPECT_EQ(gMeldungen[0].icon, 3);
    EXPECT_EQ(gMeldungen[0].title, "");
    EXPECT_EQ(gMeldungen[0].help, 0);
    EXPECT_EQ(gMeldungen[0].text, "Les paramètres d'échelle sont assis sur les valeurs par défaut!");
    for (int nr : nummern) {
        int pos = iParamListenPosition(nr);
        const bool ganz = ParameterTypen[pos] == 1;
        // The expected default is asked for after the reset, in the state it left behind. Defaults
        // that depend on other scaling parameters must therefore already fit the final values of
        // those.
        const Grenzen g = GrenzenVon(nr);
        EXPECT_EQ(ganz ? iGetParamInt(nr, 0) : RealVon(nr), g.def) << nr;
    }
    EXPECT_DOUBLE_EQ(RealVon(1192), 7.0);

    Int(61, 0);
    vSkalierungDefault(1);
    EXPECT_EQ(gMeldungen.back().text, "Die Skalierungs-Parameter werden auf Defaultwerte gesetzt!");
    Int(61, 9);  // a language outside the table
    vSkalierungDefault(1);
    EXPECT_EQ(gMeldungen.back().text, "Die Skalierungs-Parameter werden auf Defaultwerte gesetzt!");
    // The hook is global too, and the next test expects it to point at the real message box.
    pfMeldung = vorher;
}

TEST_F(Limits, ScalingResetShowsTheMessageBox) {
    // Fatal, because the prepared answer below is meant for the real box and is of no use if the
    // hook leads elsewhere.
    ASSERT_EQ(pfMeldung, &MELDUNG) << "start-up points the hook at the message box";
    BoxWaechter boxen;
    // The answer has to be ready before the call, since the box opens inside vSkalierungDefault.
    boxen.AntwortOk();
    SET_ONLINE(1);
    Int(61, 1);
    vSkalierungDefault(1);
    ASSERT_EQ(boxen.Meldungen().size(), 1u);
    EXPECT_EQ(boxen.Meldungen()[0].text, "The scaling parameters will be set to default values!");
    // No prepared answer is left over, so the box really consumed the OK.
    EXPECT_EQ(boxen.OffeneAntworten(), 0);
}

}  // namespace
