// The rescale of a characteristic curve when its start value changes, on the curve records alone
// (no window): the worked examples, a second change in a row, an old start of 100 and points out of
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/curve_editor.h"

namespace {

class StartSetzen : public ::testing::Test {
  protected:
    void SetUp() override {
        TearDown();
        std::fill(std::begin(werte_), std::end(werte_), 0.0);
        kurve_ = pNewParamEintraege(44);
        for (int s = 0; s < 44; ++s) {
            kurve_[s].iTyp = PARAM_TYP_REAL_FELD;
            kurve_[s].pWert[0] = &werte_[s];
            kurve_[s].dMin = 0.0;
            kurve_[s].dMax = 100.0;
        }
    }
    void TearDown() override {
        iFreeParamEintraege(kurve_);
        kurve_ = nullptr;
        vKennlinienZuruecksetzen();
    }
    // Command values of solenoid m in the curve arrays and the records.
    void Punkte(int m, const std::vector<double>& x) {
        for (int i = 0; i < 11; ++i) {
            KennlinienDaten.dX[m][i] = x[static_cast<std::size_t>(i)];
            werte_[22 * m + i] = x[static_cast<std::size_t>(i)];
        }
    }
    std::vector<double> Ergebnis(int m) const {
        return std::vector<double>(KennlinienDaten.dX[m], KennlinienDaten.dX[m] + 11);
    }

    ParamEintrag* kurve_ = nullptr;
    double werte_[44] = {};
};

TEST_F(StartSetzen, RescalesFromTheBackup) {
    struct Fall {
        const char* was;
        std::vector<double> punkte;
        double start;
        std::vector<double> erwartet;
        double minimumPunkt2;
    };
    const Fall faelle[] = {
        {"backup 10..100 by 9, start 20",
         {10, 19, 28, 37, 46, 55, 64, 73, 82, 91, 100},
         20,
         {20, 28, 36, 44, 52, 60, 68, 76, 84, 92, 100},
         20},
        {"backup 0..100 by 10, start 5.5: point 2 at least 6",
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
         5.5,
         {5.5, 15, 24, 34, 43, 53, 62, 72, 81, 91, 100},
         6},
        // No span to rescale: the points stay, each at least the new start, and nothing is NaN.
        {"old start 100",
         {100, 10, 30, 40, 50, 60, 70, 80, 90, 95, 100},
         35,
         {35, 35, 35, 40, 50, 60, 70, 80, 90, 95, 100},
         35},
        // Out of order from a file: rescaled as they stand, nothing reordered.
        {"points out of order",
         {0, 30, 20, 40, 50, 60, 70, 80, 90, 95, 100},
         10,
         {10, 37, 29, 46, 55, 64, 73, 82, 91, 96, 100},
         10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        SetUp();
        Punkte(0, f.punkte);
        EXPECT_EQ(iKennlinienStartSetzen(f.start, kurve_, 0, 0, 1), 1);
        const auto x = Ergebnis(0);
        for (int i = 0; i < 11; ++i) {
            EXPECT_FALSE(std::isnan(x[static_cast<std::size_t>(i)])) << i;
            EXPECT_NEAR(x[static_cast<std::size_t>(i)], f.erwartet[static_cast<std::size_t>(i)], 1e-9) << i;
            EXPECT_NEAR(werte_[i], f.erwartet[static_cast<std::size_t>(i)], 1e-9) << "record " << i;
        }
        EXPECT_EQ(kurve_[1].dMin, f.minimumPunkt2);
        // Each point bounds its neighbours.
        for (int i = 2; i <= 10; ++i) EXPECT_EQ(kurve_[i].dMin, x[static_cast<std::size_t>(i - 1)]) << i;
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(kurve_[i].dMax, x[static_cast<std::size_t>(i + 1)]) << i;
        // Solenoid B is left alone.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(werte_[22 + i], 0.0);
    }
}

TEST_F(StartSetzen, SecondChangeEqualsOneChangeAndAnUnchangedStartRescalesNothing) {
    const std::vector<double> punkte = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    Punkte(1, punkte);
    ASSERT_EQ(iKennlinienStartSetzen(0.0, kurve_, 1, 1, 1), 0);  // the backup only
    EXPECT_EQ(Ergebnis(1), punkte);
    EXPECT_EQ(iKennlinienStartSetzen(12.0, kurve_, 1, 0, 0), 1);
    EXPECT_EQ(iKennlinienStartSetzen(30.0, kurve_, 1, 0, 0), 1);
    const auto zweimal = Ergebnis(1);
    SetUp();
    Punkte(1, punkte);
    iKennlinienStartSetzen(0.0, kurve_, 1, 0, 1);
    iKennlinienStartSetzen(30.0, kurve_, 1, 0, 0);
    EXPECT_EQ(Ergebnis(1), zweimal);
    EXPECT_EQ(iKennlinienStartSetzen(30.0, kurve_, 1, 0, 0), 0);
}

}  // namespace
