// The profile diagram: axis scaling, distances, the redraw of only what a new current sequence
// changes, and one grabbed diagram of each type.
#include <algorithm>

#include "operation/profile_generator.h"
#include "profile_fixture.h"

namespace {

// Checks how the profile diagram is scaled, hit by a click and redrawn. The first tests feed plain
// arrays to the scaling and distance functions; the others use the loaded panel of
// ProfilPanelTest. There ProfilBauen fills the profile list, parameter 183 chooses the current
// sequence, and iProfilKurveBerechnen writes points and plot handles into kurve, which the tests
// compare with the graph. Parameter 183 has to be set before the computation, because the marking
// of the current sequence is drawn from it.
TEST(ProfilAchse, ScalingWidensAndRoundsOutward) {
    struct Fall {
        std::vector<double> werte;
        double min, max;
    };
    // The first case fits a margin of a tenth of the span: 47 gives 4.7, so -4.7 and 51.7, rounded
    // outward to -5 and 52.
    const Fall faelle[] = {
        {{0, 12, 47}, -5, 52},
        {{3.33, 3.33, 3.33}, 3.2, 3.5},  // all equal: a margin of 0.1
        {{-0.2, 0.3}, -0.25, 0.35},      // a margin of 0.05 rounds to hundredths
        {{0, 4000}, -500, 4500},
    };
    for (const Fall& f : faelle) {
        double mn = 0, mx = 0;
        // The second argument is the index of the last value, not the number of values.
        vAchseSkalieren(f.werte.data(), static_cast<int>(f.werte.size()) - 1, &mn, &mx);
        EXPECT_NEAR(mn, f.min, 1e-9) << f.werte.back();
        EXPECT_NEAR(mx, f.max, 1e-9) << f.werte.back();
    }
}

TEST(ProfilAbstand, PointToSegment) {
    const double eins[5] = {1, 1, 1, 1, 1};
    const double xs[2] = {0, 10};
    const double ys[2] = {0, 0};
    // The results are squared distances: the point lies 3 above the segment, so 9.
    EXPECT_DOUBLE_EQ(dAbstandPunktStrecke(xs, ys, 5, 3, eins, 1), 9);    // foot inside
    EXPECT_DOUBLE_EQ(dAbstandPunktStrecke(xs, ys, 13, 4, eins, 1), 25);  // beyond the end
    EXPECT_DOUBLE_EQ(dAbstandPunktStrecke(xs, ys, -3, 0, eins, 1), 9);   // before the start
    const double punkt[2] = {2, 2};
    EXPECT_DOUBLE_EQ(dAbstandPunktStrecke(punkt, ys, 2, 3, eins, 1), 9);  // a segment of no length
    const double skaliert[5] = {2, 3, 1, 1, 0.5};
    // Elements 0 and 4 multiply on one axis, (2 * 0.5)^2 = 1, and element 1 scales the other, 3^2
    // = 9, together 10.
    EXPECT_DOUBLE_EQ(dAbstandQuadrat(0, 0, 1, 1, skaliert), 1 * 4 * 0.25 + 9);
}

class ProfilDiagrammTest : public ProfilPanelTest {};

TEST_F(ProfilDiagrammTest, ANewCurrentSequenceInTheBlockReplotsOnlyItsItems) {
    ProfilBauen(0, Kette(6, 1.0));  // a stop at the start: every item in block 1
    iSetParamWert(183, 0, nullptr, 3, 0.0);
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr), 0);
    // The handles are copied because the next computation overwrites them in kurve; a changed
    // handle shows that the item was plotted anew.
    const std::vector<int> vorher(kurve.iElemente, kurve.iElemente + PROFIL_ELEMENT_PLOTS);
    const std::vector<int> marke(kurve.iMarke, kurve.iMarke + PROFIL_MARKE_PLOTS);
    iSetParamWert(183, 0, nullptr, 5, 0.0);
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 1, nullptr), 0);
    std::vector<int> neu;
    for (int i = 0; i < PROFIL_ELEMENT_PLOTS; ++i)
        if (kurve.iElemente[i] != vorher[static_cast<std::size_t>(i)]) neu.push_back(i);
    // Entry 2 * s belongs to the end slot of sequence s, so going from 3 to 5 replaces entries 6
    // and 10.
    EXPECT_EQ(neu, (std::vector<int>{6, 10}));
    EXPECT_TRUE(std::equal(marke.begin(), marke.end(), kurve.iMarke));
    int plots = 0;
    GetNumGraphPlots(iProfilPanel, pgen::GRAPH, &plots);
    // Counted after the second call, so old plots left behind would show: two of them would make
    // 20 instead of 18.
    EXPECT_EQ(plots, 6 + 1 + 9 + 2);  // six polylines, the start point, the marker, the start cross
}

TEST_F(ProfilDiagrammTest, EndSlotShownAsSquareAndStopCrossesByDirection) {
    ProfilBauen(0, {{0}, {100, 10, 1, 1, 2}, {0, 10, 1, 1, 0}});
    iSetParamWert(183, 0, nullptr, 3, 0.0);  // the end slot
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 0, nullptr), 0);
    const int ende = kurve.iElemente[2 * 3];
    ASSERT_GT(ende, 0);
    int stil = -1;
    GetPlotAttribute(iProfilPanel, pgen::GRAPH, ende, ATTR_TRACE_POINT_STYLE, &stil);
    EXPECT_EQ(stil, VAL_SOLID_SQUARE);
    EXPECT_GT(kurve.iKreuze[2], 0);  // item 1 stops
    EXPECT_EQ(kurve.iKreuze[0], 0);  // no stop at the start, no cross
    iSetParamWert(183, 0, nullptr, 1, 0.0);
    ASSERT_EQ(iProfilKurveBerechnen(&kurve, DIAGRAMM_GESCHW_WEG, 1, nullptr), 0);
    // The handle is read from kurve again, since the redraw may have replaced the plot.
    GetPlotAttribute(iProfilPanel, pgen::GRAPH, kurve.iElemente[2 * 3], ATTR_TRACE_POINT_STYLE, &stil);
    EXPECT_EQ(stil, VAL_NO_POINT);
}

TEST_F(ProfilDiagrammTest, AClickIsMeasuredOnlyAgainstComputedPoints) {
    // One sequence: points 0 to 5; point 6 is left over from a longer profile.
    const double x[7] = {0, 0, 50, 50, 100, 100, 500};
    const double y[7] = {0, 0, 10, 10, 0, 0, 5};
    std::copy(x, x + 7, kurve.dX);
    std::copy(y, y + 7, kurve.dY);
    kurve.iPunktAnzahl = 5;
    SetAxisRange(iProfilPanel, pgen::GRAPH, VAL_MANUAL, 0, 600, VAL_MANUAL, -1, 20);
    // This point lies exactly on the line from (100, 0) to the left-over point (500, 5), so using
    // point 6 would give distance 0 and a wrong hit.
    SetGraphCursor(iProfilPanel, pgen::GRAPH, 1, 300, 2.5);
    EXPECT_EQ(
        iSequenzAusGrafik(DIAGRAMM_GESCHW_WEG, kurve.dX, kurve.dY, kurve.dSkalierung, kurve.iPunktAnzahl), 2);
    SetGraphCursor(iProfilPanel, pgen::GRAPH, 1, 0, 0);
    EXPECT_EQ(
        iSequenzAusGrafik(DIAGRAMM_GESCHW_WEG, kurve.dX, kurve.dY, kurve.dSkalierung, kurve.iPunktAnzahl), 1);
    EXPECT_EQ(iSequenzAusGrafik(DIAGRAMM_GESCHW_WEG, kurve.dX, kurve.dY, kurve.dSkalierung, 0), -1);
}

TEST_F(ProfilDiagrammTest, OneDiagramOfEachTypeGrabbed) {
    for (int sprache : {0, 1}) {
        iSetParamWert(61, 0, nullptr, sprache, 0.0);
        ProfilBauen(0, {{0, 10, 1, 1, 1}, {60, 10, 2, 2, 0}, {100, 5, 1, 1, 1.5}, {20, 8, 1, 1, 0}, {50}});
        iSetParamWert(183, 0, nullptr, 2, 0.0);
        int n = 2;
        SequenzEdit = *pGetSequenz(0, &n);
        pProfilKopf = ProfilListen[0];
        for (int typ : {DIAGRAMM_GESCHW_WEG, DIAGRAMM_WEG_ZEIT}) {
            PROFGEN_BESCHR(typ, 0);
            PROFGEN_BESCHR(typ, 7);
            ASSERT_EQ(iProfilKurveBerechnen(&kurve, typ, 0, nullptr), 0);
            EXPECT_EQ(Farbe(pgen::GRAPH, ATTR_PLOT_BGCOLOR), typ == 0 ? FARBE_CYAN : FARBE_GRUEN);
            // Type and language are both in the name, so the four grabs do not overwrite each
            // other.
            Grab(iProfilPanel,
                 std::string("profile_diagram_") + (typ == 0 ? "speed" : "time") + (sprache ? "_en" : "_de"));
        }
    }
}

}  // namespace
