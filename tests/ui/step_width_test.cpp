// The dither frequencies the device can realise.
#include "ui/step_width.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/gui/gui.h"
#include "platform/gui/gui_constants.h"
#include "state/parameters.h"
#include "state/program_state.h"

namespace {

class StepWidth : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        panel_ = NewPanel(0, "frequency", 0, 0, 100, 200);
        ASSERT_GT(panel_, 0);
        control_ = NewCtrl(panel_, CTRL_NUMERIC, "f", 10, 10);
        ASSERT_GT(control_, 0);
        ASSERT_EQ(SetCtrlAttribute(panel_, control_, ATTR_DATA_TYPE, VAL_DOUBLE), 0);
        ASSERT_EQ(SetCtrlAttribute(panel_, control_, ATTR_INCR_VALUE, 1.0), 0);
    }
    void TearDown() override { DiscardPanel(panel_); }
    double Inkrement() const {
        double d = -1.0;
        GetCtrlAttribute(panel_, control_, ATTR_INCR_VALUE, &d);
        return d;
    }
    int panel_ = 0;
    int control_ = 0;
    static void Basis(double b) { iSetParamWert(527, 0, nullptr, 0, b); }
};

TEST_F(StepWidth, WorkedValues) {
    struct Case {
        double basis;
        double f;
        double ergebnis;
        int inkrement;
    } cases[] = {
        {1, 333, 330, 250},   // period 3, 333.3 down to a multiple of 5
        {1, 15, 14, 2},       // period 66, 15.15 down to an even number
        {1, 19.5, 18, 2},     // period 51: 19.6 down to 18
        {1, 19.9, 20, 2},     // period 50: exactly 20, a multiple of 5
        {1, 21, 20, 5},       // period 47, 21.2 down to 20
        {2, 97, 100, 20},     // period 10
        {2, 43, 45, 5},       // period 23 cut to 22
        {3, 100, 110, 25},    // period 10 cut to 9: 111.1 down to 110
        {5, 333, 200, 85},    // period 3 is below the base: one base, 5
        {1, 1000, 500, 250},  // period 1: 1000, clamped to the maximum
        {1, 1, 2, 2},         // period 1000: 1, down to 0, raised to the minimum
        {1, 2.5, 2, 2},       // period 400: 2.5 down to 2
        {2.9, 100, 100, 20},  // the base is the whole part of the factor
        {7, 10, 10, 2},       // period 100 cut to 98: 10.2 down to 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.basis << " f " << c.f);
        Basis(c.basis);
        EXPECT_DOUBLE_EQ(iSchrittweite(c.f, 1, panel_, control_, ATTR_INCR_VALUE), c.ergebnis);
        EXPECT_DOUBLE_EQ(Inkrement(), c.inkrement);
    }
}

TEST_F(StepWidth, WithoutTheFlagNoControlIsTouched) {
    Basis(1);
    EXPECT_DOUBLE_EQ(iSchrittweite(333, 0, panel_, control_, ATTR_INCR_VALUE), 330);
    EXPECT_DOUBLE_EQ(Inkrement(), 1.0);
}

// A frequency of 0 or below, or a time base below 1, must not divide by zero or loop.
TEST_F(StepWidth, NoPeriodGivesTheMinimum) {
    Basis(2);
    for (double f :
         {0.0, -50.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_DOUBLE_EQ(iSchrittweite(f, 0, 0, 0, 0), 2) << f;
    }
    EXPECT_DOUBLE_EQ(iSchrittweite(1e-12, 0, 0, 0, 0), 2);
    Basis(0);
    EXPECT_DOUBLE_EQ(iSchrittweite(333, 0, 0, 0, 0), 330);
    Basis(-4);
    EXPECT_DOUBLE_EQ(iSchrittweite(15, 0, 0, 0, 0), 14);
}

TEST_F(StepWidth, DitherDataFromTheDictionary) {
    struct Case {
        double faktor;
        int einheit;
    } cases[] = {{2.0, 2},        {2.9, 2},  {0.5, 1},
                 {0.0, 1},        {-3.0, 1}, {std::numeric_limits<double>::quiet_NaN(), 1},
                 {1e300, INT_MAX}};
    for (const auto& c : cases) {
        Basis(c.faktor);
        const DitherDaten d = DitherDatenLesen();
        EXPECT_EQ(d.iPeriodenEinheit, c.einheit) << c.faktor;
        EXPECT_DOUBLE_EQ(d.dMin, 2.0);
        EXPECT_DOUBLE_EQ(d.dMax, 500.0);
    }
}

}  // namespace
