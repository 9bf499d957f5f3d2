// Range-limited setters and the scaling-capability setter.
#include "state/setters.h"

#include <gtest/gtest.h>

#include "dict_helpers.h"
#include "state_fixture.h"

namespace {

using Setters = StateTest;

TEST_F(Setters, RangeLimitedSetters) {
    Geraet(0, 0, 2);
    // Each row names the setter, the parameter it writes, the value and the expected result: 0 for
    // stored, 1 for refused. The limits of 121 hold for the two solenoids set above, where 1 to 4
    // are taken and 0 is refused.
    struct Case {
        int (*setter)(int);
        int nr;
        int wert;
        int ergebnis;
    } cases[] = {
        // COM port 1-10 and language 0-2 index text tables: refused on both sides.
        {SET_COMPORT, 53, 10, 0},       {SET_COMPORT, 53, 1, 0},        {SET_COMPORT, 53, 11, 1},
        {SET_COMPORT, 53, 0, 1},        {SET_COMPORT, 53, -3, 1},       {SET_SPRACHE, 61, 1, 0},
        {SET_SPRACHE, 61, 2, 0},        {SET_SPRACHE, 61, 3, 1},        {SET_SPRACHE, 61, -1, 1},
        {SET_MAGNET, 221, 1, 0},        {SET_MAGNET, 221, 2, 1},        {SET_MAGNET, 221, -1, 1},
        {SET_PARAMETER_121, 121, 4, 0}, {SET_PARAMETER_121, 121, 0, 1}, {SET_PARAMETER_121, 121, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nr << " := " << c.wert);
        // 7777 lies outside every range tested, so a refused call can be told from one that stored
        // a limited value.
        Int(c.nr, 7777);
        EXPECT_EQ(c.setter(c.wert), c.ergebnis);
        EXPECT_EQ(iGetParamInt(c.nr, 0), c.ergebnis == 0 ? c.wert : 7777);
    }
}

// With one solenoid 0 is the valid mode and 1 is refused, the reverse of the two-solenoid case.
// Capability 50 together with 252 = 1 opens the higher modes again.
TEST_F(Setters, OperatingModeFollowsTheSolenoidCount) {
    Geraet(0, 0, 1);
    EXPECT_EQ(SET_PARAMETER_121(1), 1);
    EXPECT_EQ(SET_PARAMETER_121(0), 0);
    SET_FEATURE_50(1);
    Int(252, 1);
    EXPECT_EQ(SET_PARAMETER_121(3), 0);
    EXPECT_EQ(GET_PARAMETER_121(), 3);
}

TEST_F(Setters, ScalingCapabilityRescalesTheDitherFrequency) {
    // The frequency is turned into a whole period in ms, cut to a multiple of the base, and turned
    // back. 43 gives 1000 / 43 = 23, cut to 22, and 1000 / 22 = 45.
    struct Case {
        double vorher;
        double nachher;
    } cases[] = {
        {100, 100},  // period 10 on the base 2
        {43, 45},    // period 23 cut to 22
        {333, 500},  // period 3 cut to 2, the maximum
        {1, 2},      // 1000 ms, below 20 an even number: 0, raised to the minimum
        {0, 2},      // no frequency: the minimum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vorher);
        SET_FEATURE_SKALIERUNG(0);
        // Written after the call with 0, because that call sets 527 to 2.0 itself; the 9.0 then
        // shows whether the call with 1 writes it again.
        Real(527, 9.0);
        Real(111, c.vorher);
        SET_FEATURE_SKALIERUNG(1);
        EXPECT_EQ(GET_FEATURE_SKALIERUNG(), 1);
        EXPECT_DOUBLE_EQ(RealVon(527), 2.0);
        EXPECT_DOUBLE_EQ(RealVon(111), c.nachher);
    }
}

TEST_F(Setters, ScalingCapabilityIgnoresOtherValues) {
    SET_FEATURE_SKALIERUNG(1);
    Real(527, 9.0);
    // 97 would become 100 if it were rescaled (period 10), so an unwanted recalculation cannot go
    // unnoticed.
    Real(111, 97);
    for (int wert : {7, -1, 2}) {
        SET_FEATURE_SKALIERUNG(wert);
        EXPECT_EQ(GET_FEATURE_SKALIERUNG(), 1);
        EXPECT_DOUBLE_EQ(RealVon(527), 9.0);
        EXPECT_DOUBLE_EQ(RealVon(111), 97);
    }
    SET_FEATURE_SKALIERUNG(0x100);  // low byte 0
    EXPECT_EQ(GET_FEATURE_SKALIERUNG(), 0);
    EXPECT_DOUBLE_EQ(RealVon(527), 2.0);
}

TEST_F(Setters, ListTexts) {
    EXPECT_STREQ(COMPORT_NAME(3), "COM3");
    EXPECT_STREQ(COMPORT_NAME(10), "COM10");
    EXPECT_STREQ(COMPORT_NAME(0), "");
    EXPECT_STREQ(COMPORT_NAME(11), "");
    EXPECT_STREQ(COMPORT_NAME(-2), "");
    // Held until the end of the test to show that later calls of SIGNALPARAMETER_TEXT do not
    // overwrite it.
    const char* port = COMPORT_NAME(1);

    Int(61, 0);
    Int(124, 0);
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(1), "U/min");
    Int(61, 1);
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(1), "r/min");
    iSetParamWert(125, 0, "l/s", 0, 0.0);
    Int(124, 1);  // the user's own unit
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(1), "l/s");
    iSetParamWert(123, 0, "bar", 0, 0.0);
    // Value 5 of 122 selects the user's own unit, whose text is in 123, just as value 1 of 124
    // leads to the text in 125.
    Int(122, 5);
    Int(126, 0);
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(0), "bar");
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(7), "bar");  // any other kind reads 122
    Int(126, 5);
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(2), "bar");
    Int(122, 40);  // outside the list
    EXPECT_STREQ(SIGNALPARAMETER_TEXT(0), "");
    EXPECT_STREQ(port, "COM1");  // the other getter keeps its own buffer
}

}  // namespace
