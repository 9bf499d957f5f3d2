// Parameter windows around the builder: showing and refreshing values by class, choice lists and
// units, dimming, decimals and increments, the layout metrics, the note line and closing.
#include "ui/param_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gui/gui.h"
#include "support/scripted_user.h"
#include "ui/modeless.h"

namespace {

// A window as the builder leaves it: four entries with their controls, over values of its own.
class ParamWindows : public ::testing::Test {
  protected:
    // The window list and the layout metrics outlive a single test, so both are reset before
    // anything is built. The panel has to exist before Eintrag is called, which creates its
    // controls on it.
    void SetUp() override {
        ScriptBegin();
        vFensterListeZuruecksetzen();
        iSetLayoutMass(LAYOUT_ALLE, 0);
        e_ = pNewParamEintraege(kAnzahl);
        f_ = pNewFensterFormat(1);
        panel_ = NewPanel(0, "Parameter", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 400);
        f_->iPanel[0] = panel_;
        Eintrag(0, PARAM_TYP_REAL, "p012", &real_, CTRL_NUMERIC);
        SetCtrlAttribute(panel_, e_[0].iCtrl, ATTR_DATA_TYPE, VAL_DOUBLE);
        e_[0].iEinheitCtrl = NewCtrl(panel_, CTRL_TEXT_MSG, "", 20, 200);
        std::strcpy(e_[0].sEinheit, "[s]");
        e_[0].iNachkomma = 3;
        e_[0].dInkrement = 0.5;
        Eintrag(1, PARAM_TYP_INT, "i2", &ident_, CTRL_NUMERIC);
        Eintrag(2, PARAM_TYP_INT, "p2", &wahl_, CTRL_RING);
        // Three choices, of which number 1 keeps its empty text. Number 2 carries the value 5, the
        // same as wahl_, so the ring can show it.
        e_[2].iAuswahlAnzahl = 3;
        std::strcpy(e_[2].sAuswahlText[0], "Aus");
        std::strcpy(e_[2].sAuswahlText[2], "Ein");
        e_[2].iAuswahlWert[2] = 5;
        Eintrag(3, PARAM_TYP_TEXT, "p2", text_, CTRL_STRING);
    }
    void TearDown() override {
        // Closing comes before freeing because it still works on the records and the window
        // format. Tests that have closed the window themselves come through here a second time,
        // with records already reset and panel number 0.
        if (e_) iParamFensterSchliessen(e_, kAnzahl, f_, 0);
        iFreeParamEintraege(e_);
        iFreeFensterFormat(f_);
        iSetLayoutMass(LAYOUT_ALLE, 0);
        vFensterListeZuruecksetzen();
        ScriptEnd();
    }
    // Fills record i and creates its control, 40 pixels below the previous one: record 2 sits at
    // 20 + 80 = 100. The record stores the address of the value, so the fixture's members must
    // outlive it.
    void Eintrag(int i, int typ, const char* klasse, void* wert, int style) {
        e_[i].iTyp = typ;
        std::strcpy(e_[i].sKlasse, klasse);
        e_[i].pWert[0] = wert;
        e_[i].iPanel = panel_;
        e_[i].iCtrl = NewCtrl(panel_, style, "", 20 + 40 * i, 20);
    }
    int Int(int c) const {
        // Starts at -1 so that a read that fails does not pass for a shown 0.
        int v = -1;
        GetCtrlVal(panel_, c, &v);
        return v;
    }
    double Real(int c) const {
        double v = -1;
        GetCtrlVal(panel_, c, &v);
        return v;
    }
    static constexpr int kAnzahl = 4;
    ParamEintrag* e_ = nullptr;
    FensterFormat* f_ = nullptr;
    int panel_ = 0;
    double real_ = 2.25;
    int ident_ = 77;
    int wahl_ = 5;
    char text_[128] = "Zylinder";
};

TEST_F(ParamWindows, RefreshShowsOnlyTheClassKeyButDimsAndSetsModeForAll) {
    e_[1].bGesperrt = 1;
    e_[1].iCtrlModus = 0;
    // After the class key come the flag for refilling lists and units, the value slot, and the
    // flag that shows dimmed reals as zero. The key "p" takes in both "p012" and "p2" but not
    // "i2".
    iParamFensterAnzeigen(e_, kAnzahl, "p", 1, 0, 0);
    EXPECT_DOUBLE_EQ(Real(e_[0].iCtrl), 2.25);
    EXPECT_EQ(Int(e_[1].iCtrl), 0);  // class "i": untouched
    EXPECT_EQ(Int(e_[2].iCtrl), 5);
    std::string text;
    GetCtrlVal(panel_, e_[3].iCtrl, &text);
    EXPECT_EQ(text, "Zylinder");
    int dimmed = -1, mode = -1;
    GetCtrlAttribute(panel_, e_[1].iCtrl, ATTR_DIMMED, &dimmed);
    GetCtrlAttribute(panel_, e_[1].iCtrl, ATTR_CTRL_MODE, &mode);
    // Record 1 was passed over for its value, yet its dimming and control mode were still applied.
    EXPECT_EQ(dimmed, 1);
    EXPECT_EQ(mode, 0);
    iParamFensterAnzeigen(e_, kAnzahl, "i", 0, 0, 0);
    EXPECT_EQ(Int(e_[1].iCtrl), 77);
}

TEST_F(ParamWindows, RefillingListsLeavesOutEmptyChoicesAndKeepsTheirValues) {
    iParamFensterAnzeigen(e_, kAnzahl, "p", 1, 0, 0);
    int anzahl = 0;
    GetNumListItems(panel_, e_[2].iCtrl, &anzahl);
    // Choice 1 has no text, so three choices give two items. List index 1 is therefore choice 2,
    // and its value 5 must come with it.
    ASSERT_EQ(anzahl, 2);
    std::string label;
    int wert = -1;
    GetLabelFromIndex(panel_, e_[2].iCtrl, 1, &label);
    GetValueFromIndex(panel_, e_[2].iCtrl, 1, &wert);
    EXPECT_EQ(label, "Ein");
    EXPECT_EQ(wert, 5);
    std::string einheit;
    GetCtrlVal(panel_, e_[0].iEinheitCtrl, &einheit);
    EXPECT_EQ(einheit, "[s]");
    // Without refilling, the items stay as they are.
    std::strcpy(e_[2].sAuswahlText[1], "Halb");
    // Choice 1 now has a text, so a refill would give three items; a count of 2 proves that the
    // list was left alone.
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, 0, 0);
    GetNumListItems(panel_, e_[2].iCtrl, &anzahl);
    EXPECT_EQ(anzahl, 2);
}

TEST_F(ParamWindows, DimmedRealShowsZeroOnlyWhenAsked) {
    e_[0].bGesperrt = 1;
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, 0, 1);
    EXPECT_EQ(Real(e_[0].iCtrl), 0.0);
    // The zero was only on the screen: without the flag the same dimmed control shows 2.25 again,
    // taken from the data set.
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, 0, 0);
    EXPECT_DOUBLE_EQ(Real(e_[0].iCtrl), 2.25);
    int dimmed = 0;
    // The unit text is a control of its own and has to be dimmed along with its entry.
    GetCtrlAttribute(panel_, e_[0].iEinheitCtrl, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_EQ(real_, 2.25);  // showing never writes the data set
}

TEST_F(ParamWindows, RealsTakeDecimalsAndANonZeroIncrement) {
    // The control gets an increment of its own first. A record increment of 0.0 must leave that
    // 0.25 in place, while 0.5 further down replaces it.
    SetCtrlAttribute(panel_, e_[0].iCtrl, ATTR_INCR_VALUE, 0.25);
    e_[0].dInkrement = 0.0;
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, 0, 0);
    double inkrement = 0;
    int dezimalen = 0;
    GetCtrlAttribute(panel_, e_[0].iCtrl, ATTR_INCR_VALUE, &inkrement);
    GetCtrlAttribute(panel_, e_[0].iCtrl, ATTR_PRECISION, &dezimalen);
    EXPECT_EQ(inkrement, 0.25);
    EXPECT_EQ(dezimalen, 3);
    e_[0].dInkrement = 0.5;
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, 0, 0);
    GetCtrlAttribute(panel_, e_[0].iCtrl, ATTR_INCR_VALUE, &inkrement);
    EXPECT_EQ(inkrement, 0.5);
}

TEST_F(ParamWindows, LongTextsAreShownCutAndOtherSlotsAreIgnored) {
    // 80 characters fit into text_ with its 128 bytes, but the window shows just the first 63.
    std::string lang(80, 'x');
    std::strcpy(text_, lang.c_str());
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, 0, 0);
    std::string text;
    GetCtrlVal(panel_, e_[3].iCtrl, &text);
    EXPECT_EQ(text, std::string(63, 'x'));
    // A value that differs from real_ is put in by hand. Had the call with PARAM_WERT_SLOTS as its
    // slot written anything, 2.25 would stand here instead of 1.0.
    SetCtrlVal(panel_, e_[0].iCtrl, 1.0);
    iParamFensterAnzeigen(e_, kAnzahl, "p", 0, PARAM_WERT_SLOTS, 0);
    EXPECT_EQ(Real(e_[0].iCtrl), 1.0);
}

TEST_F(ParamWindows, LayoutMetricsRefuseBadIndicesAndNegativeValues) {
    struct Fall {
        int index, wert, ergebnis;
    };
    // Indices 1 to 4 are accepted with values from 0 upwards; anything else answers 1. The refused
    // -1 leaves metric 2 at its default of 6.
    const Fall faelle[] = {{1, 150, 0}, {2, -1, 1}, {5, 10, 1}, {0, 10, 1}, {3, 0, 0}, {4, 23, 0}};
    for (const Fall& f : faelle) EXPECT_EQ(iSetLayoutMass(f.index, f.wert), f.ergebnis) << f.index;
    EXPECT_EQ(iGetLayoutMass(1), 150);
    EXPECT_EQ(iGetLayoutMass(2), 6);
    EXPECT_EQ(iGetLayoutMass(3), 0);
    EXPECT_EQ(iGetLayoutMass(4), 23);
    // LAYOUT_ALLE restores the four defaults and ignores the value passed with it, here 999.
    EXPECT_EQ(iSetLayoutMass(LAYOUT_ALLE, 999), 0);
    const int standard[4] = {100, 6, 45, 30};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(iGetLayoutMass(i), standard[i - 1]);
}

TEST_F(ParamWindows, NoteLineSitsTenPixelsLowerWithTabPages) {
    int oben = 0;
    int c = iFensterTextHinzufuegen(f_, "Hinweis");
    ASSERT_GT(c, 0);
    GetCtrlAttribute(panel_, c, ATTR_TOP, &oben);
    // Measured from the panel height of 300: the line starts at 235, and at 245 once the format
    // has tab pages.
    EXPECT_EQ(oben, 300 - 65);
    f_->iAnzahlTabs = 2;
    c = iFensterTextHinzufuegen(f_, "Hinweis");
    GetCtrlAttribute(panel_, c, ATTR_TOP, &oben);
    EXPECT_EQ(oben, 300 - 55);
    std::string text;
    GetCtrlVal(panel_, c, &text);
    EXPECT_EQ(text, "Hinweis");
}

TEST_F(ParamWindows, ClosingAModelessWindowUnregistersItAndResetsTheRecords) {
    DisplayPanel(panel_);
    iFensterAnmelden(FENSTER_ISTWERTE, panel_);
    // Set to show that closing resets the records as vParamEintragReset does, which keeps the lamp
    // colours.
    e_[0].iEinFarbe = 0x00FF00;
    std::strcpy(f_->sText[0], "Istwerte");
    EXPECT_EQ(iParamFensterSchliessen(e_, kAnzahl, f_, FENSTER_ISTWERTE), 0);
    EXPECT_EQ(iFensterAnzahl(), 0);
    EXPECT_EQ(iAnalyseFensterOffen(), 0);
    int h = 0;
    // The panel number is no longer valid, so closing has discarded the panel and not merely
    // hidden it.
    EXPECT_EQ(GetPanelAttribute(panel_, ATTR_HEIGHT, &h), UIE_BAD_PANEL);
    EXPECT_EQ(e_[0].iTyp, -1);
    EXPECT_EQ(e_[0].pWert[0], nullptr);
    EXPECT_EQ(e_[0].iEinFarbe, 0x00FF00);
    EXPECT_EQ(f_->iPanel[0], 0);
    EXPECT_STREQ(f_->sText[0], "");
}

TEST_F(ParamWindows, ClosingAModalWindowTakesThePopupDown) {
    InstallPopup(panel_);
    iFensterAnmelden(FENSTER_DIREKTANSTEUERUNG, 999);  // another window stays registered
    // Kind 0 stands for a window that is not in the modeless list: the popup is removed and the
    // list stays as it was.
    EXPECT_EQ(iParamFensterSchliessen(e_, kAnzahl, f_, 0), 0);
    EXPECT_EQ(RemovePopup(0), UIE_BAD_STATE);  // no popup left
    int h = 0;
    EXPECT_EQ(GetPanelAttribute(panel_, ATTR_HEIGHT, &h), UIE_BAD_PANEL);
    EXPECT_EQ(iFensterAnzahl(), 1);
}

}  // namespace
