// Conversion factors, kinds, the normalisation mark, decimals, scaling slopes and resolution factors.
#include "state/factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/frame_values.h"
#include "dict_helpers.h"
#include "state/signals.h"
#include "state_fixture.h"

namespace {

// The fixture gives every device factor its own value on top of the reset state. A test can then
// tell which parameter a factor was taken from by comparing it with RealVon of that number. Tests
// that need a round value overwrite the factor themselves.
class Factors : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        SignaleZuruecksetzen();
        // Distinct device factors, so that a wrong source shows.
        const int nummern[] = {520, 521, 522, 523, 524,  525,  526,  527,  528,  529,  530,  531,  532,
                               533, 534, 535, 536, 1521, 1522, 1523, 1524, 1525, 1526, 1527, 1528, 1529};
        // The values rise in steps of 0.25, so 520 gets 0.75, 522 gets 1.25 and 1529 gets 7.0.
        // Quarters are exact in binary, so no rounding blurs the comparisons.
        double v = 0.5;
        for (int nr : nummern) Real(nr, v += 0.25);
    }
};

// This holds the three results of one factor query: the factor, the kind that the call returns and
// the mark that it leaves behind in cNormierung.
struct Faktor {
    double faktor;
    int art;
    int marke;
};

// The mark is a side effect on a global, so it is copied right after the call, before another
// factor query can replace it. Many tests below call this only to set the mark and drop the
// result.
Faktor FaktorVon(int nr) {
    Faktor f{-1.0, -1, -1};
    f.art = iGetParamFaktor(&f.faktor, nr);
    f.marke = cNormierung;
    return f;
}

TEST_F(Factors, PlainAmplifierFactors) {
    // The real factors are positive, so a negative entry can stand for a parameter number. The row
    // {21, -528, 1, 2} expects the current value of parameter 528, kind 1 and mark 2. Unknown
    // numbers such as 99999 and -3 give factor 1.0 with kind 0.
    struct Case {
        int nr;
        double faktor;  // negative: the value of device factor -faktor
        int art;
        int marke;
    } cases[] = {
        {1, -522, 1, 1},    {21, -528, 1, 2},    {111, -527, 2, 0},    {327, 32768, 3, 0},
        {41, 1.0, 0, 0},    {11, -521, 1, 1},    {91, -532, 1, 0},     {92, -531, 1, 0},
        {185, -528, 1, 2},  {1085, -1526, 1, 2}, {224, -520, 1, 0},    {306, 0.001, 1, 0},
        {351, 0.1, 1, 0},   {1003, -526, 1, 1},  {10003, -1527, 1, 0}, {11037, -1526, 1, 1},
        {35, -526, 1, 1},   {25, -528, 1, 2},    {1021, -528, 1, 1},   {99999, 1.0, 0, 0},
        {-3, 1.0, 0, 0},    {193, -522, 1, 1},   {1201, -522, 1, 1},   {10134, -522, 1, 1},
        {1002, -522, 1, 0}, {1020, -522, 1, 1},  {11031, -522, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nr);
        const Faktor f = FaktorVon(c.nr);
        EXPECT_DOUBLE_EQ(f.faktor, c.faktor < 0 ? RealVon(static_cast<int>(-c.faktor)) : c.faktor);
        EXPECT_EQ(f.art, c.art);
        EXPECT_EQ(f.marke, c.marke);
    }
}

TEST_F(Factors, LevelFactorComesFromTheFrame) {
    dFaktorPegel = 3.5;
    EXPECT_DOUBLE_EQ(FaktorVon(112).faktor, 3.5);
    EXPECT_EQ(cNormierung, 1);
    // This global is not part of the parameter set, so it is put back by hand to keep 3.5 from
    // reaching a later test.
    dFaktorPegel = 0.0;
}

TEST_F(Factors, InputClassesChooseVoltageOrCurrent) {
    // The controller flag has to come first: without it there are only two input positions, and
    // the assignment of input 2 below would be refused.
    SET_REGLER(1);
    ASSERT_EQ(SET_ZUORDNUNG_WERT(2, 0), 0);  // command input A: current
    ASSERT_EQ(SET_ZUORDNUNG_WERT(4, 2), 0);  // feedback: digital sensor
    EXPECT_DOUBLE_EQ(FaktorVon(1).faktor, RealVon(523));
    // Parameter 3 still uses the voltage factor 522, so the current assignment of input 0 does not
    // spread to the other command input.
    EXPECT_DOUBLE_EQ(FaktorVon(3).faktor, RealVon(522));
    EXPECT_DOUBLE_EQ(FaktorVon(197).faktor, RealVon(523));
    EXPECT_DOUBLE_EQ(FaktorVon(1002).faktor, RealVon(523));
    // With the digital sensor 1020 loses its device factor as well as its mark. In the plain table
    // it takes parameter 522 with mark 1.
    EXPECT_DOUBLE_EQ(FaktorVon(1020).faktor, 1.0);
    EXPECT_EQ(cNormierung, 0);
    // Tenfold A: command scaling variant 1 with voltage input type 0.
    SET_FEATURE_46(1);
    // The factor returns to the voltage source although the current assignment of input 0 was not
    // changed, and it is ten times as large: 10 * 1.25 = 12.5.
    EXPECT_DOUBLE_EQ(FaktorVon(1).faktor, 10.0 * RealVon(522));
    EXPECT_DOUBLE_EQ(FaktorVon(191).faktor, 0.0001);
    EXPECT_DOUBLE_EQ(FaktorVon(192).faktor, 0.001);
}

TEST_F(Factors, AnalogOutputFollowsItsSignal) {
    SET_REGLER(1);
    struct Case {
        int signal;
        bool digital;
        int quelle;
        // Signal 2 appears twice because only its mark depends on the sensor: 0 when digital, 1
        // otherwise, both times with the factor from 528. Signal 6 keeps its mark of 1 even with a
        // digital sensor.
        int marke;
    } cases[] = {{0, false, 1527, 0}, {1, false, 526, 1},  {2, true, 528, 0},   {2, false, 528, 1},
                 {3, false, 528, 1},  {4, false, 1523, 1}, {5, false, 1526, 1}, {6, true, 1526, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        ASSERT_EQ(SET_ZUORDNUNG_WERT(c.digital ? 4 : 2, 2), 0);
        Int(1198, c.signal);
        const Faktor f = FaktorVon(1199);
        EXPECT_DOUBLE_EQ(f.faktor, RealVon(c.quelle));
        EXPECT_EQ(f.marke, c.marke);
    }
}

TEST_F(Factors, FactorsFromDecimals) {
    // Setpoint kind 0, unit 0: reference values have 2 decimals.
    EXPECT_DOUBLE_EQ(FaktorVon(196).faktor, 0.01);
    // The factor is a power of ten taken from the decimals, so 2 decimals give 0.01. It is derived
    // instead of read, since 528 itself holds 2.75 in this fixture.
    EXPECT_DOUBLE_EQ(FaktorVon(528).faktor, 0.01);
    EXPECT_DOUBLE_EQ(FaktorVon(1192).faktor, 0.00001);
    EXPECT_DOUBLE_EQ(FaktorVon(526).faktor, 1.0);  // no controller
    Int(122, 3);                                   // unit 3: no decimals
    EXPECT_DOUBLE_EQ(FaktorVon(196).faktor, 1.0);
    Int(122, 99);  // a unit outside the table reads its last column
    EXPECT_DOUBLE_EQ(FaktorVon(196).faktor, 0.01);
}

TEST_F(Factors, TriggerLevelTakesTheFactorOfTheTriggerSignal) {
    // The lookup runs through three steps: 307 names the channel, element 2 of 303 names the
    // signal, and that signal leads to parameter 1001 and its factor in 525.
    Int(303, 13, 2);  // channel 2: supply voltage 1001, factor p525
    Int(307, 2);
    Faktor f = FaktorVon(308);
    EXPECT_DOUBLE_EQ(f.faktor, RealVon(525));
    EXPECT_EQ(f.art, 1);
    Int(307, 9);     // outside 0-5: channel 0
    Int(303, 9, 0);  // solenoid current command 1006: p521, mark 1
    // Parameter 521 happens to hold 1.0 in this fixture, the same as the fallback for a signal
    // that is not offered. The mark of 1 checked below is what confirms the source.
    f = FaktorVon(308);
    EXPECT_DOUBLE_EQ(f.faktor, RealVon(521));
    EXPECT_EQ(f.marke, 1);
    Int(303, 1, 0);  // not offered
    f = FaktorVon(308);
    EXPECT_DOUBLE_EQ(f.faktor, 1.0);
    // A signal that is not offered gives the neutral factor but keeps kind 1, unlike an unknown
    // parameter number, which has kind 0.
    EXPECT_EQ(f.art, 1);
}

// The mark of the factor asked last decides the 32768 scaling of decimals and display factor.
TEST_F(Factors, MarkCouplesFactorWithDecimalsAndDisplayFactor) {
    SET_FEATURE_45(1);
    Real(528, 0.01);
    int d = -1;
    double f = 0;
    // The decimals of 25 are asked twice with nothing changed but the mark: they are 1 after mark
    // 2 and 4 after mark 0. Any factor query placed between these calls would change the outcome.
    FaktorVon(21);  // mark 2
    EXPECT_EQ(iGetParamNachkomma(&d, 25), 1);
    EXPECT_EQ(d, 1);
    FaktorVon(41);  // mark 0
    iGetParamNachkomma(&d, 25);
    EXPECT_EQ(d, 4);

    // The mark left by 41 is 0, yet the result is scaled, so the display factor goes by the mark
    // of the parameter asked for. Here that is 32768 * 1.25 = 40960.
    EXPECT_EQ(iGetParamAnzeigeFaktor(&f, 1), 1);
    EXPECT_DOUBLE_EQ(f, 32768.0 * RealVon(522));
    iGetParamAnzeigeFaktor(&f, 21);
    EXPECT_DOUBLE_EQ(f, 32768.0 * 0.01);
    // Capability 45 is on, so input 2 can be assigned without a controller. The digital sensor
    // then drops the 32768 scaling from parameter 21.
    ASSERT_EQ(SET_ZUORDNUNG_WERT(4, 2), 0);  // digital feedback sensor
    iGetParamAnzeigeFaktor(&f, 21);
    EXPECT_DOUBLE_EQ(f, 0.01);
    EXPECT_EQ(iGetParamAnzeigeFaktor(&f, 111), 1);
    EXPECT_DOUBLE_EQ(f, 10.0);
    EXPECT_EQ(iGetParamAnzeigeFaktor(&f, 327), 3);  // offset kinds are never scaled
    EXPECT_DOUBLE_EQ(f, 32768.0);
}

TEST_F(Factors, TransferSpecialCasesAndTheMark) {
    double f = 0;
    Int(538, 4);
    // The mark is set to 1 on purpose, so that the check after the call for 306 can show that this
    // special case leaves it alone.
    FaktorVon(11);  // mark 1
    EXPECT_EQ(iGetParamFaktorGesamt(&f, 306), 1);
    // The value of 538 counts in thousandths: 4 * 0.001.
    EXPECT_DOUBLE_EQ(f, 0.004);
    EXPECT_EQ(cNormierung, 1);  // left as it was
    EXPECT_EQ(iGetParamFaktorGesamt(&f, 111), 2);
    EXPECT_DOUBLE_EQ(f, 0.0);
    EXPECT_EQ(iGetParamFaktorGesamt(&f, 304), 0);
    EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_EQ(iGetParamFaktorGesamt(&f, 1192), 1);
    EXPECT_DOUBLE_EQ(f, 0.001);
    // Starting from 0 makes the next effect visible, because the special case for 1033 sets the
    // mark to 1 itself, whereas 306 kept it.
    FaktorVon(41);  // mark 0
    EXPECT_EQ(iGetParamFaktorGesamt(&f, 1033), 1);
    EXPECT_DOUBLE_EQ(f, RealVon(1522));
    EXPECT_EQ(cNormierung, 1);
    EXPECT_EQ(iGetParamFaktorGesamt(&f, 1), 1);  // passed on
    EXPECT_DOUBLE_EQ(f, RealVon(522));
}

TEST_F(Factors, PositionDecimals) {
    struct Case {
        double p528;
        // An analog sensor needs fewer decimals the coarser factor 528 is: 0.01 gives 4, 0.1 gives
        // 3, 1.0 gives 2 and 5.0 gives 1. A digital sensor gives 3 for both factors tried. A
        // factor of zero or below, which has no usable logarithm, gives 6.
        bool digital;
        bool f45;
        int erwartet;
    } cases[] = {{0.01, false, false, 4}, {0.1, false, false, 3}, {1.0, false, false, 2},
                 {5.0, false, false, 1},  {0.01, true, false, 3}, {7.0, true, false, 3},
                 {0.01, false, true, 1},  {0.0, false, false, 6}, {-1.0, false, false, 6}};
    SET_REGLER(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p528);
        ASSERT_EQ(SET_ZUORDNUNG_WERT(c.digital ? 4 : 0, 2), 0);
        SET_FEATURE_45(c.f45);
        Real(528, c.p528);
        // The query has to come after the sensor, capability and factor are set, because the
        // decimals depend on the mark it leaves.
        FaktorVon(21);
        int d = -1;
        EXPECT_EQ(iGetParamNachkomma(&d, 21), 1);
        EXPECT_EQ(d, c.erwartet);
    }
}

TEST_F(Factors, PressureDecimalsInTheSecondSet) {
    Geraet(1, 2);
    SET_PARAMETERSATZ_2(1);
    Int(20001, 1);
    Real(1526, 0.001);
    // Asking for 41 clears the mark, so the 5 decimals below come without the 32768 scaling.
    FaktorVon(41);  // no mark
    int d = -1;
    iGetParamNachkomma(&d, 21);
    EXPECT_EQ(d, 5);
    SET_PARAMETERSATZ_2(0);
    iGetParamNachkomma(&d, 511);
    EXPECT_EQ(d, 1);
}

TEST_F(Factors, DecimalsByNumber) {
    struct Case {
        int nr;
        int ergebnis;
        int d;
    } cases[] = {{6, 1, 0},
                 {2, 1, 1},
                 {1, 1, 2},
                 {95, 1, 3},
                 {191, 1, 3},
                 {1020, 1, 2},
                 {1026, 1, 1},
                 {505, 1, 1},
                 {195, 1, 2},
                 {10137, 1, 2},
                 {41, 0, 0},
                 {99999, 0, 0},
                 {91, 1, 2} /* p532 = 0.01 */,
                 {92, 1, 3} /* p531 = 0.001 */};
    // 91 and 92 have no fixed decimals but take them from these two factors, so the fixture values
    // must be replaced by powers of ten.
    Real(532, 0.01);
    Real(531, 0.001);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nr);
        int d = -1;
        EXPECT_EQ(iGetParamNachkomma(&d, c.nr), c.ergebnis);
        // The output is written even when the call returns 0: d starts at -1 and must be 0 for 41
        // and 99999.
        EXPECT_EQ(d, c.d);
    }
}

TEST_F(Factors, DecimalsOfAFactorAreBounded) {
    // A factor below 1 is rounded up to whole decimals: 0.5 needs 1, although its logarithm is
    // only about -0.3. Factors of 1 and above need none. Zero, negative values, NaN and infinity
    // must give 0 too, since converting a logarithm of them to an integer would be undefined.
    struct Case {
        double faktor;
        int d;
    } cases[] = {{0.001, 3},
                 {0.5, 1},
                 {1.0, 0},
                 {20.0, 0},
                 {1e-10, 10},
                 {0.0, 0},
                 {-0.01, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faktor);
        EXPECT_EQ(iNachkommaAusFaktor(c.faktor), c.d);
    }
    // A zero device factor of 91 or 92 still gives an answer.
    Real(532, 0.0);
    int d = -1;
    EXPECT_EQ(iGetParamNachkomma(&d, 91), 1);
    EXPECT_EQ(d, 0);
}

TEST_F(Factors, ProfileColumnDecimals) {
    double schritt = 0.0;
    int d = -1;
    struct Case {
        int nr;
        int d;
        double schritt;
    } cases[] = {{185, 6, 0.001}, {186, 6, 0.01}, {188, 6, 0.01}, {189, 2, 0.01}, {1085, 5, 0.01}};
    for (const auto& c : cases) {
        // The step is cleared for each row, because neighbouring rows expect the same 0.01 and a
        // value left over would hide a missing write.
        schritt = 0.0;
        EXPECT_EQ(iProfilParamNachkomma(&schritt, &d, c.nr), 1) << c.nr;
        EXPECT_EQ(d, c.d) << c.nr;
        EXPECT_DOUBLE_EQ(schritt, c.schritt) << c.nr;
    }
    // For a number that is not a profile column both outputs must keep what the caller put in,
    // hence the recognisable 42.
    d = 42;
    schritt = 0.0;
    EXPECT_EQ(iProfilParamNachkomma(&schritt, &d, 190), 0);
    EXPECT_EQ(d, 42);
    EXPECT_EQ(schritt, 0.0);
}

TEST_F(Factors, MembershipTests) {
    // The second argument selects a group: 195 is found in group 1 but not in 2. With 0 the
    // members of the groups are accepted as well, as 1184 shows, while 1194 is refused even then.
    EXPECT_TRUE(iParamSkalierungsAbhaengig(195, 1));
    EXPECT_FALSE(iParamSkalierungsAbhaengig(195, 2));
    EXPECT_TRUE(iParamSkalierungsAbhaengig(1184, 2));
    EXPECT_TRUE(iParamSkalierungsAbhaengig(1184, 0));
    EXPECT_TRUE(iParamSkalierungsAbhaengig(10152, 0));
    EXPECT_FALSE(iParamSkalierungsAbhaengig(1184, 3));
    EXPECT_FALSE(iParamSkalierungsAbhaengig(1194, 0));
    for (int nr : {2, 4, 11, 14, 111, 112}) EXPECT_TRUE(iParamMagnetAusgang(nr)) << nr;
    for (int nr : {1, 3, 15, 19, 113}) EXPECT_FALSE(iParamMagnetAusgang(nr)) << nr;
}

TEST_F(Factors, ScalingSlope) {
    Real(522, 1.0);  // channel 3 interface values: voltage factor
    Int(10153, 3);   // reference values without decimals: factor 1
    // The slope is the reference span divided by the size of the interface span. For {2, 10, 100,
    // 20} that is (20 - 100) / 8 = -10. Swapped interface values, 10 and 0, still give +10, so
    // only the reference values decide the sign. A zero interface span gives 1.0 instead of a
    // division by zero.
    struct Case {
        double a, b, r1, r2, steigung;
    } cases[] = {{0, 0, 0, 100, 1.0}, {0, 10, 0, 100, 10.0}, {10, 0, 0, 100, 10.0}, {2, 10, 100, 20, -10.0}};
    for (const auto& c : cases) {
        Real(10134, c.a);
        Real(10135, c.b);
        Real(10136, c.r1);
        Real(10137, c.r2);
        EXPECT_DOUBLE_EQ(dSkalierungSteigung(3), c.steigung) << c.a << " " << c.b;
    }
    // Channels outside the known ones also get the neutral slope, so a caller can multiply by it
    // without checking.
    EXPECT_DOUBLE_EQ(dSkalierungSteigung(6), 1.0);
    EXPECT_DOUBLE_EQ(dSkalierungSteigung(-1), 1.0);
}

TEST_F(Factors, ResolutionFactorStoredOnlyWhenAsked) {
    Geraet(1, 2, 2, 'A');
    Int(41, 4);  // a controller mode with setpoint kind 1
    ASSERT_EQ(GET_REGLERART(), 1);
    Real(522, 1.0);
    Real(10134, 0);
    Real(10135, 10);
    Real(10136, 0);
    Real(10137, 100);  // 1000 device units: the factor of 10137 is 0.1
    Real(1523, 7.0);
    // The slope is 1000 / 10 = 100, and 100 times the factor 0.1 gives 10. With 0 as second
    // argument the result is only returned, so 1523 still holds its 7.0; with 1 it is stored as
    // well.
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(1523, 0), 10.0);
    EXPECT_DOUBLE_EQ(RealVon(1523), 7.0);
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(1523, 1), 10.0);
    EXPECT_DOUBLE_EQ(RealVon(1523), 10.0);
    // Other bus and p210 = 1 switch to channel 4, whose span is 0: slope 1.
    Geraet(1, 2, 2, 'B');
    Int(210, 1);
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(1523, 0), 0.1);
    // Numbers that are not derived give 1.0 and store nothing.
    const double vorher = RealVon(520);
    // Parameter 520 holds 0.75 from the fixture, so an unwanted store of the returned 1.0 would be
    // noticed.
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(520, 1), 1.0);
    EXPECT_DOUBLE_EQ(RealVon(520), vorher);
}

TEST_F(Factors, ResolutionBaseValues) {
    Geraet(0, 0);
    // The base value of 526 depends on the family, so the same query is repeated after switching
    // to family two, both times without a controller.
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(526, 0), 0.09765625);
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(528, 0), 0.01);   // 1.0 times the factor of 528 (2 decimals of 196)
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(1524, 0), 0.01);  // family one: 1.0 times the factor of 1524
    Geraet(1, 0);
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(526, 0), 2.9802e-06);
    Geraet(1, 2);
    // Parameter 139 decides which value the resolution of 528 is built from: 6 selects 1195 and 4
    // selects 1192. The 2.0 in 1192 enters as 0.002. Both results are then multiplied by 0.01, the
    // factor of 528 itself.
    Int(139, 6);
    Real(1195, 7000000);
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(528, 0), 0.5 * 0.01);
    Int(139, 4);
    Real(1192, 2.0);
    EXPECT_DOUBLE_EQ(dAufloesungsFaktor(528, 0), 0.002 * 0.01);
}

}  // namespace
