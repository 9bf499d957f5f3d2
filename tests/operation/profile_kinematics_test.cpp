// The kinematics of a profile: segment shapes, transition speeds, durations, the time axis, the
// driver over small profiles, and the duration fitting.
#include <cmath>

#include "profile_fixture.h"

namespace {

// Checks the arithmetic behind a profile, from single segments up to whole curves. The
// ProfilSegment tests call the functions directly with small arrays X (positions) and Y (speeds),
// whose outer points are given and whose inner points the functions fill in; accelerations go in
// and out by pointer. The ProfilKurveTest cases build a list with ProfilBauen and let
// iProfilKurveBerechnen run over it. In the curve each sequence after the start adds four points,
// so sequence s ends at point 4 * s.
TEST(ProfilSegment, ShapesOfTheSegmentCases) {
    struct Fall {
        const char* name;
        double x0, x3, y0, y3, v, a, d;
        int code;
        double x1, x2, y1, y2;  // expected inner points
        double aNach, dNach;    // accelerations afterwards
    };
    // Peak speed of the triangles: half of the 80 travelled at acceleration 1 gives sqrt(2 * 1 *
    // 40), below the wanted speed of 10.
    const double w80 = std::sqrt(80.0);
    // In the trapezoid each ramp needs 10^2 / (2 * 1) = 50, so a travel of 100 just reaches the
    // speed and both inner points meet at 50. With deceleration 0 the acceleration is recomputed
    // to 5^2 / (2 * 100) = 0.125; the code tells whether that is smaller (3) or larger (2) than
    // the given one.
    const Fall faelle[] = {
        {"trapezoid", 0, 100, 0, 0, 10, 1, -1, 0, 50, 50, 10, 10, 1, -1},
        {"triangle below the speed", 0, 80, 0, 0, 10, 1, -1, 1, 40, 40, w80, w80, 1, -1},
        {"equal positions", 30, 30, 0, 0, 10, 1, -1, 6, 30, 30, 0, 0, 0, 0},
        {"ramp, deceleration 0, smaller", 0, 100, 0, 5, 10, 1, 0, 3, 0, 100, 0, 5, 0.125, 0},
        {"ramp, deceleration 0, larger", 0, 100, 0, 5, 10, 0.01, 0, 2, 0, 100, 0, 5, 0.125, 0},
        {"backwards trapezoid", 100, 0, 0, 0, 10, 1, -1, 0, 50, 50, -10, -10, 1, -1},
        {"backwards triangle", 100, 20, 0, 0, 10, 1, -1, 1, 60, 60, -w80, -w80, 1, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        double X[4] = {f.x0, 0, 0, f.x3};
        double Y[4] = {f.y0, 0, 0, f.y3};
        double a = f.a;
        double d = f.d;
        EXPECT_EQ(iSegmentKinematik(X, Y, f.v, &a, &d), f.code);
        EXPECT_NEAR(X[1], f.x1, 1e-9);
        EXPECT_NEAR(X[2], f.x2, 1e-9);
        EXPECT_NEAR(X[3], f.x3, 1e-9);
        EXPECT_NEAR(Y[1], f.y1, 1e-9);
        EXPECT_NEAR(Y[2], f.y2, 1e-9);
        EXPECT_NEAR(a, f.aNach, 1e-9);
        EXPECT_NEAR(d, f.dNach, 1e-9);
    }
}

TEST(ProfilSegment, TransitionPositionAndTriangleReportDegenerateCases) {
    double a = 500;
    double x = 0;
    // From position 10 the change of speed from 0 to 100 takes 100^2 / (2 * 500) = 10, so it ends
    // at 20.
    EXPECT_EQ(iUebergangsPosition(&a, 10, &x, 0, 100), 0);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_EQ(iUebergangsPosition(&a, 10, &x, 100, 0), 0);
    // Slowing down turns the sign of the acceleration in the caller's variable.
    EXPECT_DOUBLE_EQ(a, -500);
    EXPECT_DOUBLE_EQ(x, 20);
    a = 0;
    // Without acceleration the speed can't change: the call reports 1 and gives back the start
    // position.
    EXPECT_EQ(iUebergangsPosition(&a, 7, &x, 0, 5), 1);
    EXPECT_DOUBLE_EQ(x, 7);
    EXPECT_EQ(iUebergangsPosition(&a, 8, &x, 5, 5), 0);
    EXPECT_DOUBLE_EQ(x, 8);

    struct Fall {
        double x3, y0, a, d;
        int ergebnis;
    };
    // In the last case 100^2 + 20x = 20 * (100 - x) gives x = -200, before the start. In the one
    // before it, the squared peak speed would be 2 * 10 * -50, which has no real root.
    const Fall faelle[] = {
        {100, 0, 10, -10, 0},    // meets at 50 with peak sqrt(1000)
        {100, 0, 0, -10, 4},     // no acceleration
        {100, 0, 10, 10, 2},     // parallel parabolas
        {-100, 0, 10, -10, 3},   // no real peak
        {100, 100, 10, -10, 1},  // meeting point before the start
    };
    for (const Fall& f : faelle) {
        // The inner points start at -1, so that a failing call which wrote something would be
        // noticed.
        double X[4] = {0, -1, -1, f.x3};
        double Y[4] = {f.y0, -1, -1, 0};
        EXPECT_EQ(iDreieckProfil(X, Y, f.a, f.d), f.ergebnis) << f.x3 << " " << f.a << " " << f.d;
        if (f.ergebnis == 0) {
            EXPECT_DOUBLE_EQ(X[1], 50);
            EXPECT_NEAR(Y[1], std::sqrt(1000.0), 1e-9);
        } else {
            EXPECT_EQ(X[1], -1);  // nothing written
        }
    }
}

TEST(ProfilSegment, DurationOfATravelAndOfATravelAtNoSpeed) {
    double X[5] = {0, 50, 50, 100, 100};
    double Y[5] = {0, 10, 10, 0, 0};
    // Y goes in as speeds and comes back as times counted from the start time 5; the speeds are
    // lost. Each ramp takes 10 / 1 = 10.
    EXPECT_NEAR(dSegmentDauer(Y, X, 1, -1, 5, 1), 20, 1e-9);
    EXPECT_DOUBLE_EQ(Y[0], 5);  // times written
    EXPECT_DOUBLE_EQ(Y[1], 15);
    EXPECT_DOUBLE_EQ(Y[3], 25);
    double Xs[5] = {0, 0, 100, 100, 100};
    double Ys[5] = {0, 0, 0, 0, 0};
    // At speed 0 the duration is a very large but finite number.
    EXPECT_NEAR(dSegmentDauer(Ys, Xs, 1, -1, 0, 0), 3e7, 1.0);
}

TEST(ProfilSegment, TransitionSpeedEndsAtStopsReversalsAndTheProfileEnd) {
    SequenzDaten ende{};
    // A node that points to itself marks the end of a list.
    ende.next = &ende;
    SequenzDaten weiter{200, 0, 20, 1, 1, 0, 0, 0, 0, &ende};
    SequenzDaten zurueck{0, 0, 20, 1, 1, 0, 0, 0, 0, &ende};
    SequenzDaten knoten{100, 0, 10, 1, 1, 0, 0, 0, 0, &weiter};
    EXPECT_EQ(dUebergangsGeschwindigkeit(&knoten, 100, 1), 20);  // next speed
    // The deceleration stays 0 from here on, so the zeros expected below hold even where the node
    // would otherwise keep its own speed.
    knoten.dVerzoegerung = 0;
    EXPECT_EQ(dUebergangsGeschwindigkeit(&knoten, 100, 1), 10);  // own speed when it does not decelerate
    knoten.dStopzeit = 0.5;
    EXPECT_EQ(dUebergangsGeschwindigkeit(&knoten, 100, 1), 0);
    // Cleared first, or the stop would hide whether the reversal is recognised.
    knoten.dStopzeit = 0;
    knoten.next = &zurueck;
    EXPECT_EQ(dUebergangsGeschwindigkeit(&knoten, 100, 1), 0);  // reversal
    knoten.next = &ende;
    EXPECT_EQ(dUebergangsGeschwindigkeit(&knoten, 100, 1), 0);
}

TEST(ProfilSegment, DurationFittingRaisesTheAccelerationWhenTheSpeedIsReached) {
    double X[4] = {0, 0, 0, 100};
    double v = 10, a = 1, d = -1;
    EXPECT_EQ(iDauerAnpassen(20, 0, 0, X, &v, &a, &d), 0);  // already met
    EXPECT_EQ(a, 1);
    // At speed 10 the travel of 100 takes 10 + 10 / a, so 15 needs a = 2. v, a and d are changed
    // in place.
    EXPECT_EQ(iDauerAnpassen(15, 0, 0, X, &v, &a, &d), 0);
    EXPECT_DOUBLE_EQ(v, 10);
    EXPECT_NEAR(a, 2, 1e-9);
    EXPECT_NEAR(d, -2, 1e-9);
}

class ProfilKurveTest : public ProfilPanelTest {};

TEST_F(ProfilKurveTest, SmallProfiles) {
    struct Fall {
        const char* name;
        std::vector<Seq> seqs;
        int anzahl;  // point count
    };
    std::vector<Seq> fuenfzig = Kette(49);
    const Fall faelle[] = {
        {"empty", {}, 0},
        {"start only", {{5}}, 1},
        {"cut by a speed of 0", {{0}, {100}, {200, 0}, {300}}, 5},
        {"fifty sequences", fuenfzig, 4 * 49 + 1},
    };
    // The fifty sequences have to stay the last case, because the checks after the loop read the
    // curve it leaves in kurve.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ProfilBauen(0, f.seqs);
        EXPECT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr), 0);
        EXPECT_EQ(kurve.iPunktAnzahl, f.anzahl);
    }
    // The last of the fifty ends at 490 at rest.
    EXPECT_DOUBLE_EQ(kurve.dX[4 * 49], 490);
    EXPECT_DOUBLE_EQ(kurve.dY[4 * 49], 0);
    EXPECT_EQ(iProfilKurveBerechnen(&kurve, 1, 0, nullptr), 1);
    EXPECT_EQ(iProfilKurveBerechnen(&kurve, 3, 0, nullptr), -1);
}

TEST_F(ProfilKurveTest, StopsInBothDirectionsSetSignsAndBlocks) {
    ProfilBauen(0, {{0}, {100, 10, 1, 1, 2}, {0, 10, 1, 1, 1}, {50}, {80}});
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr), 0);
    EXPECT_EQ(kurve.iPunktAnzahl, 17);
    EXPECT_EQ(kurve.dStopzeit[1], -2);  // the travel after it goes backwards
    EXPECT_EQ(kurve.dStopzeit[2], 1);
    EXPECT_EQ(kurve.dStopzeit[3], 0);
    EXPECT_EQ(kurve.iBlockStart[1], 0);
    // A sequence that follows a stop opens a block under its own number. The start has no stop, so
    // sequence 1 belongs to block 0; the stops of 1 and 2 open blocks 2 and 3.
    EXPECT_EQ(kurve.iBlockStart[2], 2);
    EXPECT_EQ(kurve.iBlockStart[3], 3);
    EXPECT_EQ(kurve.iBlockStart[4], 3);  // 50 to 80 without a stop between
    EXPECT_LT(kurve.dY[6], 0);           // backwards at negative speed
    EXPECT_GT(kurve.dY[4 * 3], 0);       // no stop at 50: it travels on
}

TEST_F(ProfilKurveTest, TimeAxisCountsTravelsAndStops) {
    ProfilBauen(0, {{0, 10, 1, 1, 1}, {100, 10, 1, 1, 2}, {0}});
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_WEG_ZEIT, 0, nullptr), 0);
    EXPECT_EQ(kurve.iPunktAnzahl, 9);
    EXPECT_DOUBLE_EQ(kurve.dY[0], 0);
    EXPECT_DOUBLE_EQ(kurve.dY[1], 1);  // waits the first stop time
    EXPECT_NEAR(kurve.dFahrzeit[1], 20, 1e-9);
    EXPECT_NEAR(kurve.dY[4], 21, 1e-9);
    EXPECT_NEAR(kurve.dY[5], 23, 1e-9);  // the stop is a horizontal piece
    EXPECT_NEAR(kurve.dY[8], 43, 1e-9);
    // The last sequence has no stop time, so the point after its end carries the same time.
    EXPECT_NEAR(kurve.dY[9], 43, 1e-9);
    EXPECT_DOUBLE_EQ(kurve.dX[5], 100);
}

TEST_F(ProfilKurveTest, ANewComputationLeavesNothingOfTheLastProfile) {
    ProfilBauen(0, {{0, 10, 1, 1, 1}, {100}, {200}, {300, 10, 1, 1, 1}, {400}, {500}});
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr), 0);
    // The value differs from the index, so a left-over entry would be noticed below.
    EXPECT_EQ(kurve.iBlockStart[5], 4);
    ProfilBauen(0, {{0}, {100}});
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr), 0);
    EXPECT_EQ(kurve.iPunktAnzahl, 5);
    // The new profile uses sequences 0 and 1 only; an unused entry has its own index as block
    // start.
    for (int j = 2; j < PROFIL_SEQ_TABELLE; ++j) {
        EXPECT_EQ(kurve.iBlockStart[j], j) << j;
        EXPECT_EQ(kurve.dEffBeschl[j], 0) << j;
        EXPECT_EQ(kurve.dStopzeit[j], 0) << j;
    }
}

}  // namespace
