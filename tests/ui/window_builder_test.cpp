// The window builder on hand-made records: the pixel layout of a small window, pages and groups,
// hidden and unplaced records, control kinds, unit texts, choice lists, buttons with their keys and
// help, fixed tab pages, and the modeless hand-over of control events.
#include "ui/window_builder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/charset.h"
#include "state/device_ident.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/scripted_user.h"
#include "ui/entry_selection.h"
#include "ui/help.h"
#include "ui/modeless.h"
#include "ui/param_windows.h"
#include "ui/window_callbacks.h"

namespace {

// A label whose width in the dialog font is exactly `px` (searched among runs of two letters).
std::string LabelMitBreite(int px) {
    // A wide and a narrow letter in each pair let the runs of 0 to 29 letters reach many different
    // widths. Which one fits depends on the installed font, so the label is searched and not
    // written down.
    const char paare[][2] = {{'M', 'i'}, {'W', 'l'}, {'n', 'i'}, {'x', '.'}, {'a', 'l'}};
    for (const auto& paar : paare)
        for (int a = 0; a < 30; ++a)
            for (int b = 0; b < 30; ++b) {
                const std::string t = std::string(a, paar[0]) + std::string(b, paar[1]);
                if (GetTextWidth(VAL_DIALOG_FONT, t) == px) return t;
            }
    // An empty text means that no combination fits; the caller has to check for it before using
    // the label.
    return {};
}

int Attr(int panel, int ctrl, int attribut) {
    // The value survives if the attribute cannot be read, so a failed read shows up as a mismatch
    // with the expected number.
    int v = -99999;
    GetCtrlAttribute(panel, ctrl, attribut, &v);
    return v;
}
int PanelAttr(int panel, int attribut) {
    int v = -99999;
    GetPanelAttribute(panel, attribut, &v);
    return v;
}

// Each test fills some of the twelve records with Eintrag, sets the groups in the format, calls
// Bauen and then reads the finished controls back through their attributes. Records a test leaves
// alone take no place on a page. The program state, the window list and the layout measures are
// global, so they are reset before and after each test.
class WindowBuilder : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        ScriptClearHelpRequests();
        ZustandZuruecksetzen();
        vFensterListeZuruecksetzen();
        // LAYOUT_ALLE with 0 puts the standard measures back; it does not set them to zero. With a
        // single measure the 0 is taken literally, as the test with only an OK button uses it.
        iSetLayoutMass(LAYOUT_ALLE, 0);
        e_ = pNewParamEintraege(kAnzahl);
        f_ = pNewFensterFormat(1);
        std::strcpy(f_->sText[0], "Fenster");
        std::strcpy(f_->sOkText, "OK");
        std::strcpy(f_->sAbbrechenText, "Abbrechen");
        std::strcpy(f_->sHilfeText, "Hilfe");
    }
    void TearDown() override {
        // The window is closed before the records and the format are freed, because closing still
        // works on both. It needs the same kind the window was built with.
        if (gebaut_) iParamFensterSchliessen(e_, kAnzahl, f_, art_);
        iFreeParamEintraege(e_);
        iFreeFensterFormat(f_);
        vSetHilfeDateien("", "");
        iSetLayoutMass(LAYOUT_ALLE, 0);
        vFensterListeZuruecksetzen();
        ScriptEnd();
    }
    // Record i: a shown numeric field at sort position `pos` on page `seite`.
    void Eintrag(int i, int pos, int seite = 0, const char* name = "Wert", int stil = CTRL_NUMERIC) {
        e_[i].iTyp = PARAM_TYP_INT;
        e_[i].iPosition = pos;
        e_[i].iSeite = seite;
        e_[i].iCtrlStyle = stil;
        std::strcpy(e_[i].sName, name);
    }
    // Kind 0 builds a modal window, a window constant such as FENSTER_SOLLWERTVORGABE a modeless
    // one.
    void Bauen(int hilfe = 5, int art = 0) {
        art_ = art;
        // Set before the build is checked, so that TearDown also closes a window whose build
        // reported an error. The assertion leaves just this helper, and the test itself runs on.
        gebaut_ = true;
        ASSERT_EQ(iParamFensterAufbauen(e_, kAnzahl, f_, hilfe, art), 0);
    }
    // Panel 0 is the window itself; tab pages have their panels from index 1 on.
    int Fenster() const { return f_->iPanel[0]; }

    // Also the limit for positions: a record with position 12 or more is in no list.
    static constexpr int kAnzahl = 12;
    ParamEintrag* e_ = nullptr;
    FensterFormat* f_ = nullptr;
    int art_ = 0;
    bool gebaut_ = false;
};

// The records fill the group row by row: two columns put records 0 and 1 at top 40 and record 2 at
// top 70. The frame is 2 rows * 30 + 30 = 90 high, and the window adds 20 + 20 + 54 to reach 184.
TEST_F(WindowBuilder, SmallWindowIsLaidOutToThePixel) {
    const std::string label = LabelMitBreite(90);  // 120 with the label margin
    ASSERT_FALSE(label.empty());
    for (int i = 0; i < 3; ++i) Eintrag(i, i, 0, label.c_str());
    f_->iGruppenEintraege[0][0] = 3;
    f_->iGruppenSpalten[0][0] = 2;
    Bauen();

    const int w = Fenster();
    EXPECT_EQ(PanelAttr(w, ATTR_HEIGHT), 184);
    EXPECT_EQ(PanelAttr(w, ATTR_WIDTH), 642);
    const int rahmen = f_->iGruppenRahmen[0][0];
    EXPECT_EQ(Attr(w, rahmen, ATTR_TOP), 20);
    EXPECT_EQ(Attr(w, rahmen, ATTR_LEFT), 10);
    EXPECT_EQ(Attr(w, rahmen, ATTR_WIDTH), 622);
    EXPECT_EQ(Attr(w, rahmen, ATTR_HEIGHT), 90);
    // The fields start at 30 + 120 = 150. A column is 311 wide, half of the frame's 622, so the
    // second one has its field at 150 + 311 = 461 and its label at 30 + 311 = 341.
    const int oben[3] = {40, 40, 70}, links[3] = {150, 461, 150}, labelLinks[3] = {30, 341, 30};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e_[i].iPanel, w);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_TOP), oben[i]);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_LEFT), links[i]);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_LABEL_LEFT), labelLinks[i]);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_WIDTH), 100);
        // The tab order follows the positions on the page and starts at 1.
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_TAB_ORDER_POS), i + 1);
    }
    // The buttons are placed from the right edge: 642 - 24 - 76 = 542 for help, then 100 further
    // left for each next one. OK has no shortcut key here.
    struct {
        int id;
        int links;
        int taste;
    } knoepfe[] = {{f_->iHilfeButton, 542, VAL_F1_VKEY},
                   {f_->iAbbrechenButton, 442, VAL_ESC_VKEY},
                   {f_->iOkButton, 342, 0}};
    for (const auto& k : knoepfe) {
        EXPECT_EQ(Attr(w, k.id, ATTR_TOP), 145);
        EXPECT_EQ(Attr(w, k.id, ATTR_LEFT), k.links);
        EXPECT_EQ(Attr(w, k.id, ATTR_WIDTH), 76);
        EXPECT_EQ(Attr(w, k.id, ATTR_HEIGHT), 24);
        EXPECT_EQ(Attr(w, k.id, ATTR_SHORTCUT_KEY), k.taste);
    }
    EXPECT_EQ(f_->iSeitenZaehler[0], 3);
    EXPECT_EQ(iHilfeKontext, 5);
}

TEST_F(WindowBuilder, OnlyOkButtonKeepsGroupsAtTheButtonRowWidth) {
    // A button with an empty text is not created, and its control number stays 0.
    f_->sAbbrechenText[0] = f_->sHilfeText[0] = '\0';
    // Without the width for value and unit the column becomes narrower than the button row, which
    // then decides the frame's width.
    iSetLayoutMass(LAYOUT_WERT_BREITE, 0);
    iSetLayoutMass(LAYOUT_EINHEIT_ABSTAND, 0);
    iSetLayoutMass(LAYOUT_EINHEIT_BREITE, 0);
    Eintrag(0, 0, 0, "");
    f_->iGruppenEintraege[0][0] = 1;
    f_->iGruppenSpalten[0][0] = 1;
    Bauen();
    const int w = Fenster();
    // Column 30 + 40 is below the 104 of a one-button row.
    EXPECT_EQ(Attr(w, f_->iGruppenRahmen[0][0], ATTR_WIDTH), 104);
    // The frame's 104 and a margin of 10 on either side.
    EXPECT_EQ(PanelAttr(w, ATTR_WIDTH), 124);
    EXPECT_EQ(Attr(w, f_->iOkButton, ATTR_LEFT), 124 - 24 - 76);
    EXPECT_EQ(f_->iHilfeButton, 0);
    EXPECT_EQ(f_->iAbbrechenButton, 0);
}

// Sorted by position, the page lists records 1, 2, 0 and 5. The first group takes three of them,
// including the hidden one, and the second group takes record 5.
TEST_F(WindowBuilder, HiddenUnplacedAndReorderedRecords) {
    Eintrag(0, 2);  // third on the page
    Eintrag(1, 0);  // first
    Eintrag(2, 1);  // hidden: counts in its group, takes no cell
    e_[2].bSichtbar = 0;
    Eintrag(3, -1);       // no position: in no list
    Eintrag(4, kAnzahl);  // position not below the count: in no list
    Eintrag(5, 2);        // same position as record 0: after it
    Eintrag(6, 3, 2);     // a tab page without tabs: never built
    f_->iGruppenEintraege[0][0] = 3;
    f_->iGruppenSpalten[0][0] = 1;
    f_->iAnzahlGruppen[0] = 2;
    f_->iGruppenEintraege[0][1] = 1;
    f_->iGruppenSpalten[0][1] = 1;
    Bauen();
    const int w = Fenster();
    // The first row of a group lies 20 below the top of its frame.
    const int oben = Attr(w, f_->iGruppenRahmen[0][0], ATTR_TOP) + 20;
    EXPECT_EQ(Attr(w, e_[1].iCtrl, ATTR_TOP), oben);
    EXPECT_EQ(e_[2].iCtrl, 0);
    EXPECT_EQ(e_[2].iPanel, w);  // taken by its group, though hidden
    // One row below record 1: the hidden record between them leaves no gap.
    EXPECT_EQ(Attr(w, e_[0].iCtrl, ATTR_TOP), oben + 30);
    // Record 5 opens the second group.
    EXPECT_EQ(Attr(w, e_[5].iCtrl, ATTR_TOP), Attr(w, f_->iGruppenRahmen[0][1], ATTR_TOP) + 20);
    for (int i : {3, 4, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e_[i].iCtrl, 0);
        EXPECT_EQ(e_[i].iPanel, 0);
    }
    // Records 1, 0 and 5. The counter leaves out the hidden record 2, although its group has used
    // it up.
    EXPECT_EQ(f_->iSeitenZaehler[0], 3);
}

TEST_F(WindowBuilder, GroupWithoutShownRecordsKeepsCaptionAndMovesTheNextFrameDown) {
    Eintrag(0, 0);
    e_[0].bSichtbar = 0;
    Eintrag(1, 1);
    f_->iAnzahlGruppen[0] = 2;
    f_->iGruppenEintraege[0][0] = 1;
    f_->iGruppenEintraege[0][1] = 1;
    f_->iGruppenSpalten[0][1] = 1;
    std::strcpy(f_->sGruppenText[0][0], "Leer");
    std::strcpy(f_->sGruppenText[0][1], "Voll");
    Bauen();
    const int w = Fenster();
    // With no shown record the frame has no height, but the distance of 20 to the next frame
    // remains: the first starts at 20, the second at 20 + 0 + 20 = 40.
    EXPECT_EQ(Attr(w, f_->iGruppenRahmen[0][0], ATTR_HEIGHT), 0);
    EXPECT_EQ(Attr(w, f_->iGruppenRahmen[0][1], ATTR_TOP), 40);
    std::string titel;
    GetCtrlVal(w, f_->iGruppenTitel[0][0], &titel);
    EXPECT_EQ(titel, "Leer");
    // A caption sits 7 above the top of its frame, 40 - 7 = 33, and 10 to the right of its left
    // edge.
    EXPECT_EQ(Attr(w, f_->iGruppenTitel[0][1], ATTR_TOP), 33);
    EXPECT_EQ(Attr(w, f_->iGruppenTitel[0][1], ATTR_LEFT), 20);
    // The window counts only the group with a shown record: 1 row of 30 + 30, + 20, + 20, + 54.
    EXPECT_EQ(PanelAttr(w, ATTR_HEIGHT), 60 + 20 + 20 + 54);
}

// One group holds a record of each control kind, so that the rules for size, label side, unit and
// choice list can be compared within a single column.
TEST_F(WindowBuilder, ControlKindsUnitsAndChoices) {
    Eintrag(0, 0, 0, "Zeit");
    e_[0].iTyp = PARAM_TYP_REAL;
    e_[0].iNachkomma = 3;
    e_[0].dInkrement = 0.25;
    std::strcpy(e_[0].sEinheit, "[s]");
    Eintrag(1, 1, 0, "Faktor");
    e_[1].iTyp = PARAM_TYP_REAL_FELD;
    e_[1].dInkrement = 0.0;  // keeps the control's own step
    std::strcpy(e_[1].sEinheit, "N.A.");
    Eintrag(2, 2, 0, "Modus", CTRL_RING);
    // Four slots are announced, but slot 1 has no text and is skipped, which leaves three entries
    // below. Their values come from the records' slots and not from the index in the list: 0, 7
    // and 9.
    e_[2].iAuswahlAnzahl = 4;
    std::strcpy(e_[2].sAuswahlText[0], "Aus");
    std::strcpy(e_[2].sAuswahlText[2], "Ein");
    e_[2].iAuswahlWert[2] = 7;
    std::strcpy(e_[2].sAuswahlText[3], "Auto");
    e_[2].iAuswahlWert[3] = 9;
    Eintrag(3, 3, 0, "Name", CTRL_STRING);
    e_[3].iTyp = PARAM_TYP_TEXT;
    e_[3].iMaxLaenge = 12;
    std::strcpy(e_[3].sEinheit, "[x]");  // a text field never has a unit
    Eintrag(4, 4, 0, "Eingang", CTRL_LED);
    e_[4].iEinFarbe = VAL_GREEN;
    e_[4].iAusFarbe = -1;
    std::strcpy(e_[4].sEinheit, "[-]");
    Eintrag(5, 5, 0, "Freigabe", CTRL_CHECK_BOX);
    Eintrag(6, 6, 0, "Start", CTRL_COMMAND_BUTTON);
    Eintrag(7, 7, 0, "Magnet", CTRL_TOGGLE_BUTTON);
    std::strcpy(e_[7].sEinText, "EIN");
    std::strcpy(e_[7].sAusText, "AUS");
    f_->iGruppenEintraege[0][0] = 8;
    f_->iGruppenSpalten[0][0] = 1;
    Bauen();
    const int w = Fenster();
    const int stile[8] = {CTRL_NUMERIC, CTRL_NUMERIC,   CTRL_RING,           CTRL_STRING,
                          CTRL_LED,     CTRL_CHECK_BOX, CTRL_COMMAND_BUTTON, CTRL_TOGGLE_BUTTON};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_CTRL_STYLE), stile[i]) << i;

    EXPECT_EQ(Attr(w, e_[0].iCtrl, ATTR_DATA_TYPE), VAL_DOUBLE);
    EXPECT_EQ(Attr(w, e_[0].iCtrl, ATTR_PRECISION), 3);
    double schritt = 0;
    GetCtrlAttribute(w, e_[0].iCtrl, ATTR_INCR_VALUE, &schritt);
    EXPECT_DOUBLE_EQ(schritt, 0.25);
    ASSERT_GT(e_[0].iEinheitCtrl, 0);
    const int feldLinks = Attr(w, e_[0].iCtrl, ATTR_LEFT);
    // The unit stands 6 to the right of the 100 wide field and 2 lower than its top.
    EXPECT_EQ(Attr(w, e_[0].iEinheitCtrl, ATTR_LEFT), feldLinks + 100 + 6);
    EXPECT_EQ(Attr(w, e_[0].iEinheitCtrl, ATTR_TOP), Attr(w, e_[0].iCtrl, ATTR_TOP) + 2);
    EXPECT_EQ(e_[1].iEinheitCtrl, 0);  // "n.a." in any case
    EXPECT_EQ(e_[3].iEinheitCtrl, 0);
    EXPECT_EQ(Attr(w, e_[3].iCtrl, ATTR_MAX_ENTRY_LENGTH), 12);
    // The layout's 19 pixels, or more where the field's font needs more.
    EXPECT_GE(Attr(w, e_[3].iCtrl, ATTR_HEIGHT), 19);
    const QWidget* feld = gui::FindControl(w, e_[3].iCtrl)->widget;
    // The widget must be at least as high as Qt needs for its font, or the text would be clipped.
    EXPECT_GE(feld->height(), feld->minimumSizeHint().height());

    int n = 0;
    GetNumListItems(w, e_[2].iCtrl, &n);
    ASSERT_EQ(n, 3);
    const int werte[3] = {0, 7, 9};
    for (int k = 0; k < 3; ++k) {
        int v = -1;
        GetValueFromIndex(w, e_[2].iCtrl, k, &v);
        EXPECT_EQ(v, werte[k]);
    }
    // Lamp and check box: 15 x 15 at the cell's left, label to the right, unit after the label column.
    for (int i : {4, 5}) {
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_LEFT), 30);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_WIDTH), 15);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_LABEL_LEFT), 30 + 15 + 6);
    }
    EXPECT_EQ(Attr(w, e_[4].iCtrl, ATTR_ON_COLOR), VAL_GREEN);
    ASSERT_GT(e_[4].iEinheitCtrl, 0);
    // The label of a lamp fills the label column, so its unit starts where the fields of the other
    // rows begin, plus the gap of 6, and not behind a field.
    EXPECT_EQ(Attr(w, e_[4].iEinheitCtrl, ATTR_LEFT), feldLinks + 6);
    EXPECT_EQ(Attr(w, e_[6].iCtrl, ATTR_LEFT), 30);
    EXPECT_EQ(Attr(w, e_[6].iCtrl, ATTR_WIDTH), 100);
    EXPECT_EQ(Attr(w, e_[7].iCtrl, ATTR_WIDTH), 76);
    std::string text;
    GetCtrlAttribute(w, e_[7].iCtrl, ATTR_ON_TEXT, &text);
    EXPECT_EQ(text, "EIN");
    // The record gives no colour for the pressed state, so the button shows the builder's own.
    EXPECT_EQ(Attr(w, e_[7].iCtrl, ATTR_ON_COLOR), 0xFFCC99);
}

// A check box has its label on the right, where it takes no room from the label column. The column
// is therefore sized by "Kurz" alone, however long the other text is.
TEST_F(WindowBuilder, CheckBoxLabelsDoNotWidenTheLabelColumn) {
    Eintrag(0, 0, 0, "Kurz");
    Eintrag(1, 1, 0, "Ein sehr langer Text neben einem Kontrollkästchen", CTRL_CHECK_BOX);
    f_->iGruppenEintraege[0][0] = 2;
    f_->iGruppenSpalten[0][0] = 1;
    Bauen();
    EXPECT_EQ(Attr(Fenster(), e_[0].iCtrl, ATTR_LEFT), 30 + iTextBreite("Kurz", VAL_DIALOG_FONT, 0));
}

// With tab pages the window panel carries just the tab control, and the records go to pages 1 and
// 2. On page 1 record 1 has the lower position and comes before record 0, so it gets the focus
// when the window opens.
TEST_F(WindowBuilder, TabPagesHoldTheirRecordsAndTheFirstControlIsActive) {
    f_->iAnzahlTabs = 2;
    std::strcpy(f_->sText[1], "Eins");
    std::strcpy(f_->sText[2], "Zwei");
    f_->iAnzahlGruppen[0] = 0;
    for (int p = 1; p <= 2; ++p) {
        f_->iGruppenEintraege[p][0] = 2;
        f_->iGruppenSpalten[p][0] = 1;
    }
    Eintrag(0, 1, 1);
    Eintrag(1, 0, 1);
    Eintrag(2, 0, 2);
    Eintrag(3, 0, 0);  // page 0 has no groups with tab pages
    Eintrag(4, 0, 9);  // an unknown page counts as page 0
    Bauen();
    ASSERT_GT(f_->iTabCtrl, 0);
    int seiten = 0;
    GetNumTabPages(Fenster(), f_->iTabCtrl, &seiten);
    EXPECT_EQ(seiten, 2);
    std::string label;
    // GetTabPageAttribute counts the pages from 0, the format from 1: page index 1 shows the text
    // of sText[2].
    GetTabPageAttribute(Fenster(), f_->iTabCtrl, 1, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "Zwei");
    EXPECT_EQ(e_[0].iPanel, f_->iPanel[1]);
    EXPECT_EQ(e_[2].iPanel, f_->iPanel[2]);
    EXPECT_EQ(e_[3].iCtrl, 0);
    EXPECT_EQ(e_[4].iCtrl, 0);
    EXPECT_EQ(f_->iSeitenZaehler[1], 2);
    EXPECT_EQ(f_->iSeitenZaehler[2], 1);
    EXPECT_EQ(GetActiveCtrl(f_->iPanel[1]), e_[1].iCtrl);
    EXPECT_EQ(GetActivePanel(), f_->iPanel[1]);
    // Tab control at (10, 10), as wide as the content, window 20 wider.
    EXPECT_EQ(Attr(Fenster(), f_->iTabCtrl, ATTR_TOP), 10);
    EXPECT_EQ(PanelAttr(Fenster(), ATTR_WIDTH), Attr(Fenster(), f_->iTabCtrl, ATTR_WIDTH) + 20);
    // The sum comes to 94 more than the height of the tab control, room for the margins and the
    // button row.
    EXPECT_EQ(PanelAttr(Fenster(), ATTR_HEIGHT), Attr(Fenster(), f_->iTabCtrl, ATTR_HEIGHT) + 94 - 40 + 40);
}

// A panel file with one large fixed page, as the characteristic-curve pages are.
const PanelFileDesc kTabPanels{
    TAB_PANEL_DATEI,
    {{TAB_PANEL_KLK_MAGA, "A", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 420, 700, nullptr, {}}},
    {}};

// Page 1 is built from a single small record and page 2 is a ready panel of 700 by 420. The larger
// page decides the size: 700 + 20 wide, and 420 + 40 for the tab control + 94 = 554 high.
TEST_F(WindowBuilder, FixedTabPageSetsTheLeastWindowSize) {
    // The builder loads the fixed page by its file and number, so the description has to be
    // registered before Bauen.
    RegisterPanelFile(&kTabPanels);
    f_->iAnzahlTabs = 2;
    // This index counts the tabs from 0, while sText and iPanel count pages from 1 and keep 0 for
    // the window. The entry belongs to sText[2] and iPanel[2].
    f_->iTabPanelRes[1] = TAB_PANEL_KLK_MAGA;
    std::strcpy(f_->sText[2], "Kennlinie");
    f_->iAnzahlGruppen[0] = 0;
    f_->iGruppenEintraege[1][0] = 1;
    Eintrag(0, 0, 1);
    Bauen();
    EXPECT_EQ(PanelAttr(Fenster(), ATTR_WIDTH), 700 + 20);
    EXPECT_EQ(PanelAttr(Fenster(), ATTR_HEIGHT), 420 + 40 + 94);
    std::string label;
    GetTabPageAttribute(Fenster(), f_->iTabCtrl, 1, ATTR_LABEL_TEXT, &label);
    // The caption comes from the format; the title "A" of the panel is not used.
    EXPECT_EQ(label, "Kennlinie");
    EXPECT_GT(f_->iPanel[2], 0);
    EXPECT_EQ(PanelAttr(f_->iPanel[2], ATTR_WIDTH), 700);
}

TEST_F(WindowBuilder, ModalHelpButtonWithNegativeContextHasNoAction) {
    Eintrag(0, 0);
    f_->iGruppenEintraege[0][0] = 1;
    // The file does not exist, so an attempt to show help ends in a message box that the script
    // records. No message therefore means that no help was requested, even though a file is set.
    vSetHilfeDateien("/nicht/da/hilfe.chm", "");
    Bauen(-1);
    ASSERT_GT(f_->iHilfeButton, 0);
    EXPECT_EQ(ScriptCommit(Fenster(), f_->iHilfeButton), 0);
    EXPECT_TRUE(ScriptPopups().empty());
}

TEST_F(WindowBuilder, ModalHelpButtonShowsTheContextOfTheWindow) {
    Eintrag(0, 0);
    f_->iGruppenEintraege[0][0] = 1;
    vSetHilfeDateien("/nicht/da/hilfe.chm", "");
    Bauen(42);
    EXPECT_EQ(ScriptCommit(Fenster(), f_->iHilfeButton), 0);
    ASSERT_EQ(ScriptPopups().size(), 1u);
    // The message names the file that could not be shown, which proves that the button reached the
    // help viewer call.
    EXPECT_NE(ScriptPopups()[0].text.find("\"/nicht/da/hilfe.chm\""), std::string::npos);
    // Controls of a modal window post nothing to the modeless event slot.
    ScriptCommit(Fenster(), e_[0].iCtrl);
    // The result 0 means that no event is waiting. Both output pointers may be null when just the
    // result matters.
    EXPECT_EQ(iGetEvent(nullptr, nullptr, Fenster()), 0);
}

// A modeless window does not act on its buttons itself. A commit leaves an event with panel and
// control, and the loop of the window fetches it with iGetEvent. Building also enters the window
// in the list of open windows, where it takes slot 0.
TEST_F(WindowBuilder, ModelessWindowRegistersAndHandsEventsToItsLoop) {
    Eintrag(0, 0);
    Eintrag(1, 1, 0, "Lampe", CTRL_LED);
    f_->iGruppenEintraege[0][0] = 2;
    vSetHilfeDateien("/nicht/da/hilfe.chm", "");
    Bauen(7, FENSTER_SOLLWERTVORGABE);
    EXPECT_EQ(iFensterAnzahl(), 1);
    EXPECT_EQ(iFensterSlotPanel(0), Fenster());
    EXPECT_EQ(iBefehlFensterOffen(), 1);

    int panel = 0, control = 0;
    ScriptCommit(Fenster(), e_[0].iCtrl);
    ASSERT_EQ(iGetEvent(&panel, &control, Fenster()), 1);
    EXPECT_EQ(control, e_[0].iCtrl);
    ScriptCommit(Fenster(), e_[1].iCtrl);  // a lamp has no callback
    // This also shows that fetching an event removes it: the commit of record 0 is not reported a
    // second time.
    EXPECT_EQ(iGetEvent(&panel, &control, Fenster()), 0);
    // Help only posts its event; the window's loop shows the help itself.
    ScriptCommit(Fenster(), f_->iHilfeButton);
    ASSERT_EQ(iGetEvent(&panel, &control, Fenster()), 1);
    EXPECT_EQ(control, f_->iHilfeButton);
    // The same missing help file would open a message box in a modal window; here it must not.
    EXPECT_TRUE(ScriptPopups().empty());
    ScriptCommit(Fenster(), f_->iOkButton);
    ASSERT_EQ(iGetEvent(&panel, &control, Fenster()), 1);
    EXPECT_EQ(control, f_->iOkButton);
}

// The groups ask for 5 and 3 records, but the page lists one. The first group takes it, the second
// finds nothing left, and neither may read past the end of the list.
TEST_F(WindowBuilder, GroupsAskingForMoreThanThePageHoldsStopAtItsEnd) {
    Eintrag(0, 0);
    f_->iGruppenEintraege[0][0] = 5;
    f_->iAnzahlGruppen[0] = 2;
    f_->iGruppenEintraege[0][1] = 3;
    Bauen();
    EXPECT_GT(e_[0].iCtrl, 0);
    EXPECT_EQ(f_->iSeitenZaehler[0], 1);
}

// ---------------- Every window of the program, built from the dictionary ----------------

// The windows and the class letters of their selections, as the dialogs make them.
struct Fenster {
    const char* code;
    const char* klassen;
};
// The index of an entry decides which half of the tests builds it, so an insertion moves the
// windows behind it to the other half.
const Fenster kFenster[] = {
    {"1", "vsp"}, {"2", "p"}, {"3", "p"}, {"G", "p"}, {"U", "p"}, {"R", "p"}, {"F", "p"},
    {"V", "p"},   {"H", "p"}, {"L", "p"}, {"4", "p"}, {"8", "p"}, {"Q", "p"}, {"W", "p"},
    {"5", "p"},   {"M", "p"}, {"O", "p"}, {"E", "p"}, {"0", "p"}, {"T", "e"}, {"S", "e"},
    {"6", "t"},   {"7", "l"}, {"K", "l"}, {"B", "i"}, {"D", "m"}, {"A", "v"},
};

// The name becomes part of the test name and has to be unique among the devices.
struct Geraet {
    const char* name;
    int familieZwei;
    int kartentyp;
    int modus;  // parameter 41
};
const Geraet kGeraete[] = {
    {"QmrAmplifier", 0, 0, 0}, {"QmrBasicController", 0, 1, 1}, {"QmrController", 0, 2, 4},
    {"Vl6Amplifier", 1, 0, 0}, {"Vl6BasicController", 1, 1, 3}, {"Vl6Controller", 1, 2, 7},
    {"Vl6Mode-3", 1, 2, -3},   {"Vl6Mode-4", 1, 2, -4},         {"Vl6Mode-9", 1, 1, -9},
    {"Vl6Mode-10", 1, 2, -10}, {"QmrMode-9", 0, 2, -9},
};

// The card type goes into the identification as a digit and into the controller setting as a
// number, and the two must agree. It has to be a single digit, since it replaces one character of
// the text.
void GeraetEinstellen(const Geraet& g) {
    char ident[] = "011101014A02100H";
    ident[10] = static_cast<char>('0' + g.kartentyp);
    SET_GERAETEKENNUNG(ident);
    SET_REGLER(g.kartentyp);
    SET_VL6_FAMILIE(g.familieZwei);
    iSetParamWert(41, 0, nullptr, g.modus, 0.0);
}

bool IstZahl(int typ) {
    return typ == PARAM_TYP_INT || typ == PARAM_TYP_INT_FELD || typ == PARAM_TYP_REAL ||
           typ == PARAM_TYP_REAL_FELD;
}

// One window as a dialog opens it: records selected and filled, layout, build, values shown.
class DialogFenster {
  public:
    // Capacity for the records of all selections of a window together, and for the two lists
    // filled along with them.
    static constexpr int kPlatz = 600;
    explicit DialogFenster(const Fenster& fenster) : fenster_(fenster) {
        e_ = pNewParamEintraege(kPlatz);
        f_ = pNewFensterFormat(1);
        // KARTENTYP_TEXT gets nothing but this buffer, so its text comes from the global device
        // state.
        char typ[4] = {};
        KARTENTYP_TEXT(typ);
        int start = 0;
        for (const char* k = fenster.klassen; *k; ++k) {
            const char klasse[2] = {*k, '\0'};
            // The search writes from start on and returns the index behind its last record.
            // Filling covers just this new run, and the next letter continues at its end, so
            // earlier selections are kept.
            const int ende = iParamEintraegeSuchen(fenster.code, typ, klasse, e_, start, kPlatz);
            iParamEintraegeFuellen(fenster.code, e_, start, ende, nummern_, typen_);
            start = ende;
        }
        anzahl_ = start;
    }
    ~DialogFenster() {
        // Closing is skipped when Bauen was not reached or gave up at the layout, but the records
        // and the format are freed in either case.
        if (gebaut_) iParamFensterSchliessen(e_, anzahl_, f_, 0);
        iFreeParamEintraege(e_);
        iFreeFensterFormat(f_);
    }
    int Bauen() {
        // Without a layout nothing is built, and the code goes to the caller before gebaut_ is
        // set.
        if (int r = iGetFensterFormat(fenster_.code, f_); r != 0) return r;
        iParamFensterAufbauen(e_, anzahl_, f_, 0, 0);
        gebaut_ = true;
        // The values come last, because the records get their panel and control numbers during the
        // build.
        iParamFensterAnzeigen(e_, anzahl_, "", 1, 0, 0);
        return 0;
    }
    ParamEintrag* e_ = nullptr;
    FensterFormat* f_ = nullptr;
    int anzahl_ = 0;

  private:
    // A reference, so the entry passed to the constructor has to outlive this object.
    const Fenster& fenster_;
    int nummern_[kPlatz] = {};
    int typen_[kPlatz] = {};
    bool gebaut_ = false;
};

// Each device state in two halves of the windows (every other one), so that each entry stays short.
class EveryWindow : public ::testing::TestWithParam<std::tuple<Geraet, int>> {
  protected:
    void SetUp() override {
        ScriptBegin();
        ZustandZuruecksetzen();
        vFensterListeZuruecksetzen();
        iSetLayoutMass(LAYOUT_ALLE, 0);
        // The device is set after the reset, since it is part of the state the records are
        // selected from.
        GeraetEinstellen(std::get<0>(GetParam()));
    }
    static bool InDieserHaelfte(size_t fenster) {
        return static_cast<int>(fenster % 2) == std::get<1>(GetParam());
    }
    void TearDown() override {
        vFensterListeZuruecksetzen();
        ScriptEnd();
    }
};

// Every record that the layout places on a built page has a control of its kind, with the value
// of the data set and the record's dimming; no other record has one.
TEST_P(EveryWindow, BuildsWithControlsMatchingItsRecords) {
    for (size_t nr = 0; nr < std::size(kFenster); ++nr) {
        if (!InDieserHaelfte(nr)) continue;
        const Fenster& fenster = kFenster[nr];
        SCOPED_TRACE(fenster.code);
        DialogFenster d(fenster);
        ASSERT_EQ(d.Bauen(), 0);
        const FensterFormat& f = *d.f_;
        ASSERT_GT(f.iPanel[0], 0);
        int controls = 0, gezaehlt = 0;
        // Index 0 is the window itself, 1 to 5 are the tab pages.
        int gelistet[6] = {}, genommen[6] = {}, ausgelassen[6] = {};
        for (int i = 0; i < d.anzahl_; ++i) {
            const ParamEintrag& e = d.e_[i];
            // Hidden records are counted too, because the groups use them up like shown ones.
            if (e.iPosition >= 0 && e.iPosition < d.anzahl_)
                ++gelistet[e.iSeite >= 1 && e.iSeite <= 5 ? e.iSeite : 0];
        }
        for (int p = 0; p <= f.iAnzahlTabs; ++p)
            for (int g = 0; g < f.iAnzahlGruppen[p]; ++g) genommen[p] += f.iGruppenEintraege[p][g];
        for (int p = 0; p <= f.iAnzahlTabs; ++p) gezaehlt += f.iSeitenZaehler[p];
        for (int i = 0; i < d.anzahl_; ++i) {
            const ParamEintrag& e = d.e_[i];
            SCOPED_TRACE(e.iNummer);
            if (IstZahl(e.iTyp)) {
                // Checked before the placement, so the limits of hidden and unplaced records are
                // covered as well.
                EXPECT_LE(e.dMin, e.dMax);
            }
            const int seite = e.iSeite >= 1 && e.iSeite <= 5 ? e.iSeite : 0;
            // Without tabs only page 0 is built. With tabs page 0 is left out, and so are pages
            // beyond the number of tabs.
            const bool gebaut = f.iAnzahlTabs == 0 ? seite == 0 : seite >= 1 && seite <= f.iAnzahlTabs;
            const bool platziert = e.iPosition >= 0 && e.iPosition < d.anzahl_ && e.bSichtbar != 0 && gebaut;
            if (!platziert) {
                // A record that is hidden, has no valid position or belongs to a page that is not
                // built must not have a control.
                EXPECT_EQ(e.iCtrl, 0);
                continue;
            }
            if (e.iCtrl == 0) {
                // Only a page whose groups take fewer records than it lists leaves records out.
                ++ausgelassen[seite];
                continue;
            }
            ++controls;
            EXPECT_EQ(e.iPanel, f.iPanel[f.iAnzahlTabs == 0 ? 0 : seite]);
            int stil = 0;
            GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_CTRL_STYLE, &stil);
            EXPECT_EQ(stil, e.iCtrlStyle);
            int gesperrt = -1;
            GetCtrlAttribute(e.iPanel, e.iCtrl, ATTR_DIMMED, &gesperrt);
            EXPECT_EQ(gesperrt, e.bGesperrt != 0 ? 1 : 0);
            // The value is compared just for plain entry fields, whose content has the type of the
            // record's data.
            if (stil != CTRL_NUMERIC && stil != CTRL_STRING) continue;
            if (e.iTyp == PARAM_TYP_INT || e.iTyp == PARAM_TYP_INT_FELD) {
                int v = 0;
                GetCtrlVal(e.iPanel, e.iCtrl, &v);
                EXPECT_EQ(v, *static_cast<const int*>(e.pWert[0]));
            } else if (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) {
                double v = 0;
                GetCtrlVal(e.iPanel, e.iCtrl, &v);
                EXPECT_DOUBLE_EQ(v, *static_cast<const double*>(e.pWert[0]));
            } else if (e.iTyp == PARAM_TYP_TEXT) {
                std::string v;
                GetCtrlVal(e.iPanel, e.iCtrl, &v);
                // The expected text gets the same cut to 63 that the field applies, without
                // splitting a character.
                EXPECT_EQ(v, Utf8Cut(static_cast<const char*>(e.pWert[0]), 63));
            }
        }
        // The counters the builder keeps per page must add up to the controls found here.
        EXPECT_EQ(controls, gezaehlt);
        // If a page lists 10 records and its groups take 8, up to 2 may lack a control. If the
        // groups take as many as are listed or more, none may.
        for (int p = 0; p < 6; ++p)
            EXPECT_LE(ausgelassen[p], std::max(gelistet[p] - genommen[p], 0)) << "page " << p;
    }
}

// Eleven devices and two halves give 22 tests. Test names allow just letters, digits and
// underscores, so "Vl6Mode-3" becomes "Vl6Modem3_EvenWindows".
INSTANTIATE_TEST_SUITE_P(DeviceStates, EveryWindow,
                         ::testing::Combine(::testing::ValuesIn(kGeraete), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<Geraet, int>>& info) {
                             std::string n = std::get<0>(info.param).name;
                             for (char& c : n)
                                 if (c == '-') c = 'm';
                             return n + (std::get<1>(info.param) == 0 ? "_EvenWindows" : "_OddWindows");
                         });

// Three windows as the user sees them, for a look by eye.
TEST(WindowPictures, GrabbedIntoTheTestOutput) {
    const char* ausgabe = std::getenv("TERV_TEST_OUTPUT");
    // The pictures are made only when an output folder is given; an ordinary run skips the test.
    if (!ausgabe) GTEST_SKIP() << "TERV_TEST_OUTPUT not set";
    std::filesystem::create_directories(ausgabe);
    ScriptBegin();
    ZustandZuruecksetzen();
    vFensterListeZuruecksetzen();
    iSetLayoutMass(LAYOUT_ALLE, 0);
    // The name is needed just for test names and stays empty here.
    GeraetEinstellen({"", 1, 2, 4});
    const Fenster fenster[] = {{"2", "p"}, {"B", "i"}, {"A", "v"}};
    for (const Fenster& f : fenster) {
        DialogFenster d(f);
        ASSERT_EQ(d.Bauen(), 0);
        const int fenster = d.f_->iPanel[0];
        const std::string pfad = std::string(ausgabe) + "/window_" + f.code + ".png";
        ASSERT_EQ(ScriptGrabPanel(fenster, pfad), 0);
        const QImage bild(QString::fromStdString(pfad));
        ASSERT_FALSE(bild.isNull());
        int breite = 0, hoehe = 0;
        GetPanelAttribute(fenster, ATTR_WIDTH, &breite);
        GetPanelAttribute(fenster, ATTR_HEIGHT, &hoehe);
        // Panel sizes are in layout units, the picture is in device pixels. The lengths are
        // converted so that the check also holds on a scaled display.
        EXPECT_EQ(bild.width(), ScriptDeviceLength(breite, gui::Axis::Horizontal)) << f.code;
        EXPECT_EQ(bild.height(), ScriptDeviceLength(hoehe, gui::Axis::Vertical)) << f.code;

        // The first control is drawn on its page.
        const ParamEintrag* e = nullptr;
        // The search stops at the first visible record that has a control. It may lie on a tab
        // page, so that page is grabbed separately below.
        for (int i = 0; i < d.anzahl_ && !e; ++i)
            if (d.e_[i].bSichtbar && d.e_[i].iCtrl > 0) e = &d.e_[i];
        ASSERT_NE(e, nullptr) << f.code;
        const std::string seitePfad = std::string(ausgabe) + "/window_" + f.code + "_page.png";
        ASSERT_EQ(ScriptGrabPanel(e->iPanel, seitePfad), 0);
        // The page picture is fully loaded here, so its file can be deleted at once and just the
        // window pictures stay in the folder.
        const QImage seite = QImage(QString::fromStdString(seitePfad)).convertToFormat(QImage::Format_RGB32);
        std::filesystem::remove(seitePfad);
        int links = 0, oben = 0, w = 0, h = 0;
        GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_LEFT, &links);
        GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_TOP, &oben);
        GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_WIDTH, &w);
        GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_HEIGHT, &h);
        ASSERT_GT(w * h, 0) << f.code;
        // The corner lies outside the frames, which start at 10, so this pixel shows the bare
        // ground of the page.
        const QColor hintergrund = ScriptPixelColor(seite, 1, 1);
        int anders = 0;
        // The loop runs in layout units and converts each point to a device pixel; points outside
        // the picture are skipped and do not count as drawn.
        for (int y = oben; y < oben + h; ++y)
            for (int x = links; x < links + w; ++x)
                if (seite.valid(ScriptDevicePixel(x, gui::Axis::Horizontal),
                                ScriptDevicePixel(y, gui::Axis::Vertical)) &&
                    ScriptPixelColor(seite, x, y) != hintergrund)
                    ++anders;
        // An entry field has its white ground; a field that only shows a value stands on the page's
        // ground, with its frame and its text drawn.
        int modus = 1;
        GetCtrlAttribute(e->iPanel, e->iCtrl, ATTR_CTRL_MODE, &modus);
        // For a field of 100 by 19, an entry field needs more than 475 differing pixels, and a
        // field that only shows a value more than 119.
        EXPECT_GT(anders, modus != 0 ? w * h / 4 : w + h) << f.code << ": parameter " << e->iNummer;
    }
    vFensterListeZuruecksetzen();
    ScriptEnd();
}

}  // namespace
