// The dither frequencies the device can realise.
#include "ui/step_width.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "state/parameters.h"
#include "state/program_state.h"

namespace {

struct Attribut {
    int panel, control, attribute, value;
};
std::vector<Attribut> gGesetzt;
int Merken(int panel, int control, int attribute, int value) {
    gGesetzt.push_back({panel, control, attribute, value});
    return 0;
}

class StepWidth : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        gGesetzt.clear();
        pfSchrittweiteAttribut = Merken;
    }
    void TearDown() override { pfSchrittweiteAttribut = nullptr; }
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
        gGesetzt.clear();
        EXPECT_DOUBLE_EQ(iSchrittweite(c.f, 1, 3, 4, 5), c.ergebnis);
        ASSERT_EQ(gGesetzt.size(), 1u);
        EXPECT_EQ(gGesetzt[0].panel, 3);
        EXPECT_EQ(gGesetzt[0].control, 4);
        EXPECT_EQ(gGesetzt[0].attribute, 5);
        EXPECT_EQ(gGesetzt[0].value, c.inkrement);
    }
}

TEST_F(StepWidth, WithoutTheFlagNoControlIsTouched) {
    Basis(1);
    EXPECT_DOUBLE_EQ(iSchrittweite(333, 0, 3, 4, 5), 330);
    EXPECT_TRUE(gGesetzt.empty());
}

TEST_F(StepWidth, IncrementsByPeriod) {
    struct Case {
        double zaehler;
        int inkrement;
    } cases[] = {{0, 250}, {3, 250}, {4, 85},  {5, 85},  {6, 45}, {7, 45}, {8, 25}, {9, 25},
                 {10, 20}, {11, 20}, {12, 10}, {15, 10}, {16, 5}, {49, 5}, {50, 2}, {1e9, 2}};
    for (const auto& c : cases) EXPECT_EQ(iSchrittweiteInkrement(c.zaehler), c.inkrement) << c.zaehler;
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

}  // namespace
