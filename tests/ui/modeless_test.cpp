// The modeless-window list: slots filled, freed and reused, the flags the menu rules ask, and the
// single pending event keyed by panel.
#include "ui/modeless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_menue;

void MenueMerken(int neu) {
    g_menue.push_back(neu);
}

class Modeless : public ::testing::Test {
  protected:
    void SetUp() override {
        vFensterListeZuruecksetzen();
        g_menue.clear();
        vSetMenueAktualisieren(MenueMerken);
    }
    void TearDown() override {
        vSetMenueAktualisieren(nullptr);
        vFensterListeZuruecksetzen();
    }
};

TEST_F(Modeless, OnlyTheFiveWindowKindsAreModeless) {
    for (int art : {32, 33, 34, 39, 40}) EXPECT_EQ(iModalloserFenstertyp(art), 1) << art;
    for (int art : {0, 1, 31, 35, 38, 41, -32}) EXPECT_EQ(iModalloserFenstertyp(art), 0) << art;
}

TEST_F(Modeless, SlotsAreFilledFreedAndReusedWithTheirFlags) {
    EXPECT_EQ(iFensterAnmelden(32, 101), 0);
    EXPECT_EQ(iFensterAnmelden(40, 102), 1);
    EXPECT_EQ(iMehrereFenster(), 1);
    EXPECT_EQ(iBefehlFensterOffen(), 1);
    EXPECT_EQ(iAnalyseFensterOffen(), 1);

    EXPECT_EQ(iFensterAbmelden(40), 0);
    EXPECT_EQ(iFensterAnzahl(), 1);
    EXPECT_EQ(iMehrereFenster(), 0);
    EXPECT_EQ(iAnalyseFensterOffen(), 0);
    EXPECT_EQ(iBefehlFensterOffen(), 1);
    EXPECT_EQ(iFensterSlotArt(1), 0);

    // The live-data window takes the slot its first opening left free; the command window stays.
    EXPECT_EQ(iFensterAnmelden(40, 103), 1);
    EXPECT_EQ(iFensterSlotPanel(1), 103);
    EXPECT_EQ(iFensterSlotArt(0), 32);
    EXPECT_EQ(iFensterSlotPanel(0), 101);

    iFensterAbmelden(32);
    EXPECT_EQ(iBefehlFensterOffen(), 0);
    EXPECT_EQ(iAnalyseFensterOffen(), 1);
    EXPECT_EQ(iFensterAnzahl(), 1);

    // The recording window sets the analysis flag to 2 in the freed first slot.
    EXPECT_EQ(iFensterAnmelden(39, 104), 0);
    EXPECT_EQ(iAnalyseFensterOffen(), 2);
    // Every registration and unregistration refreshed the menu bar, never rebuilt it.
    EXPECT_EQ(g_menue, std::vector<int>(6, 0));
}

TEST_F(Modeless, UnregisteringAnUnknownKindChangesOnlyTheEventAndTheMenu) {
    iFensterAnmelden(33, 201);
    vSetEvent(201, 7);
    iFensterAbmelden(34);  // not registered
    EXPECT_EQ(iFensterAnzahl(), 1);
    EXPECT_EQ(iBefehlFensterOffen(), 1);
    EXPECT_EQ(iGetEvent(nullptr, nullptr, 201), 0);  // fewer than two windows: the event went
    iFensterAbmelden(33);
    iFensterAbmelden(33);
    EXPECT_EQ(iFensterAnzahl(), 0);  // never below 0
}

TEST_F(Modeless, AFourthWindowIsNotListed) {
    iFensterAnmelden(32, 1);
    iFensterAnmelden(39, 2);
    iFensterAnmelden(34, 3);
    EXPECT_EQ(iFensterAnmelden(40, 4), -1);
    EXPECT_EQ(iFensterAnzahl(), 3);
    EXPECT_EQ(iAnalyseFensterOffen(), 2);
}

TEST_F(Modeless, PendingEventBelongsToOnePanelAndTheNewestWins) {
    iFensterAnmelden(40, 301);
    iFensterAnmelden(39, 302);
    // Two value changes in the live-data window before its loop asks: only the second counts.
    vSetEvent(301, 5);
    vSetEvent(301, 6);
    int panel = 0, control = 0;
    // The recording window asks first and leaves the event alone.
    EXPECT_EQ(iGetEvent(&panel, &control, 302), 0);
    EXPECT_EQ(panel, 0);
    EXPECT_EQ(iGetEvent(&panel, &control, 301), 1);
    EXPECT_EQ(panel, 301);
    EXPECT_EQ(control, 6);
    EXPECT_EQ(iGetEvent(&panel, &control, 301), 0);  // taken

    // A registration clears a pending event; so does an unregistration that leaves one window.
    vSetEvent(301, 8);
    iFensterAnmelden(32, 303);
    EXPECT_EQ(iGetEvent(nullptr, nullptr, 301), 0);
    vSetEvent(302, 9);
    iFensterAbmelden(32);  // two remain: the event stays
    EXPECT_EQ(iGetEvent(nullptr, nullptr, 302), 1);
    vSetEvent(302, 9);
    iFensterAbmelden(40);  // one remains: the event goes
    EXPECT_EQ(iGetEvent(nullptr, nullptr, 302), 0);
}

}  // namespace
