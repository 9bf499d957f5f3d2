// The window builder on hand-made records: the pixel layout of a small window, pages and groups,
// hidden and unplaced records, control kinds, unit texts, choice lists, buttons with their keys and
// help, fixed tab pages, and the modeless hand-over of control events.
#include "ui/window_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/scripted_user.h"
#include "platform/gui/help_viewer.h"
#include "state/program_state.h"
#include "ui/help.h"
#include "ui/modeless.h"
#include "ui/param_windows.h"
#include "ui/window_callbacks.h"

namespace {

// A label whose width in the dialog font is exactly `px` (searched among runs of two letters).
std::string LabelMitBreite(int px) {
    const char paare[][2] = {{'M', 'i'}, {'W', 'l'}, {'n', 'i'}, {'x', '.'}, {'a', 'l'}};
    for (const auto& paar : paare)
        for (int a = 0; a < 30; ++a)
            for (int b = 0; b < 30; ++b) {
                const std::string t = std::string(a, paar[0]) + std::string(b, paar[1]);
                if (GetTextWidth(VAL_DIALOG_FONT, t) == px) return t;
            }
    return {};
}

int Attr(int panel, int ctrl, int attribut) {
    int v = -99999;
    GetCtrlAttribute(panel, ctrl, attribut, &v);
    return v;
}
int PanelAttr(int panel, int attribut) {
    int v = -99999;
    GetPanelAttribute(panel, attribut, &v);
    return v;
}

class WindowBuilder : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        ScriptClearHelpRequests();
        ZustandZuruecksetzen();
        vFensterListeZuruecksetzen();
        iSetLayoutMass(LAYOUT_ALLE, 0);
        e_ = pNewParamEintraege(kAnzahl);
        f_ = pNewFensterFormat(1);
        std::strcpy(f_->sText[0], "Fenster");
        std::strcpy(f_->sOkText, "OK");
        std::strcpy(f_->sAbbrechenText, "Abbrechen");
        std::strcpy(f_->sHilfeText, "Hilfe");
    }
    void TearDown() override {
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
    void Bauen(int hilfe = 5, int art = 0) {
        art_ = art;
        gebaut_ = true;
        ASSERT_EQ(iParamFensterAufbauen(e_, kAnzahl, f_, hilfe, art), 0);
    }
    int Fenster() const { return f_->iPanel[0]; }

    static constexpr int kAnzahl = 12;
    ParamEintrag* e_ = nullptr;
    FensterFormat* f_ = nullptr;
    int art_ = 0;
    bool gebaut_ = false;
};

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
    const int oben[3] = {40, 40, 70}, links[3] = {150, 461, 150}, labelLinks[3] = {30, 341, 30};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e_[i].iPanel, w);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_TOP), oben[i]);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_LEFT), links[i]);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_LABEL_LEFT), labelLinks[i]);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_WIDTH), 100);
        EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_TAB_ORDER_POS), i + 1);
    }
    struct {
        int id;
        int links;
        int taste;
    } knoepfe[] = {{f_->iHilfeButton, 542, VAL_F1_VKEY}, {f_->iAbbrechenButton, 442, VAL_ESC_VKEY},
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
    f_->sAbbrechenText[0] = f_->sHilfeText[0] = '\0';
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
    EXPECT_EQ(PanelAttr(w, ATTR_WIDTH), 124);
    EXPECT_EQ(Attr(w, f_->iOkButton, ATTR_LEFT), 124 - 24 - 76);
    EXPECT_EQ(f_->iHilfeButton, 0);
    EXPECT_EQ(f_->iAbbrechenButton, 0);
}

TEST_F(WindowBuilder, HiddenUnplacedAndReorderedRecords) {
    Eintrag(0, 2);          // third on the page
    Eintrag(1, 0);          // first
    Eintrag(2, 1);          // hidden: counts in its group, takes no cell
    e_[2].bSichtbar = 0;
    Eintrag(3, -1);         // no position: in no list
    Eintrag(4, kAnzahl);    // position not below the count: in no list
    Eintrag(5, 2);          // same position as record 0: after it
    Eintrag(6, 3, 2);       // a tab page without tabs: never built
    f_->iGruppenEintraege[0][0] = 3;
    f_->iGruppenSpalten[0][0] = 1;
    f_->iAnzahlGruppen[0] = 2;
    f_->iGruppenEintraege[0][1] = 1;
    f_->iGruppenSpalten[0][1] = 1;
    Bauen();
    const int w = Fenster();
    const int oben = Attr(w, f_->iGruppenRahmen[0][0], ATTR_TOP) + 20;
    EXPECT_EQ(Attr(w, e_[1].iCtrl, ATTR_TOP), oben);
    EXPECT_EQ(e_[2].iCtrl, 0);
    EXPECT_EQ(e_[2].iPanel, w);  // taken by its group, though hidden
    EXPECT_EQ(Attr(w, e_[0].iCtrl, ATTR_TOP), oben + 30);
    // Record 5 opens the second group.
    EXPECT_EQ(Attr(w, e_[5].iCtrl, ATTR_TOP), Attr(w, f_->iGruppenRahmen[0][1], ATTR_TOP) + 20);
    for (int i : {3, 4, 6}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e_[i].iCtrl, 0);
        EXPECT_EQ(e_[i].iPanel, 0);
    }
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
    EXPECT_EQ(Attr(w, f_->iGruppenRahmen[0][0], ATTR_HEIGHT), 0);
    EXPECT_EQ(Attr(w, f_->iGruppenRahmen[0][1], ATTR_TOP), 40);
    std::string titel;
    GetCtrlVal(w, f_->iGruppenTitel[0][0], &titel);
    EXPECT_EQ(titel, "Leer");
    EXPECT_EQ(Attr(w, f_->iGruppenTitel[0][1], ATTR_TOP), 33);
    EXPECT_EQ(Attr(w, f_->iGruppenTitel[0][1], ATTR_LEFT), 20);
    // The window counts only the group with a shown record: 1 row of 30 + 30, + 20, + 20, + 54.
    EXPECT_EQ(PanelAttr(w, ATTR_HEIGHT), 60 + 20 + 20 + 54);
}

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
    const int stile[8] = {CTRL_NUMERIC, CTRL_NUMERIC, CTRL_RING,      CTRL_STRING,
                          CTRL_LED,     CTRL_CHECK_BOX, CTRL_COMMAND_BUTTON, CTRL_TOGGLE_BUTTON};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Attr(w, e_[i].iCtrl, ATTR_CTRL_STYLE), stile[i]) << i;

    EXPECT_EQ(Attr(w, e_[0].iCtrl, ATTR_DATA_TYPE), VAL_DOUBLE);
    EXPECT_EQ(Attr(w, e_[0].iCtrl, ATTR_PRECISION), 3);
    double schritt = 0;
    GetCtrlAttribute(w, e_[0].iCtrl, ATTR_INCR_VALUE, &schritt);
    EXPECT_DOUBLE_EQ(schritt, 0.25);
    ASSERT_GT(e_[0].iEinheitCtrl, 0);
    const int feldLinks = Attr(w, e_[0].iCtrl, ATTR_LEFT);
    EXPECT_EQ(Attr(w, e_[0].iEinheitCtrl, ATTR_LEFT), feldLinks + 100 + 6);
    EXPECT_EQ(Attr(w, e_[0].iEinheitCtrl, ATTR_TOP), Attr(w, e_[0].iCtrl, ATTR_TOP) + 2);
    EXPECT_EQ(e_[1].iEinheitCtrl, 0);  // "n.a." in any case
    EXPECT_EQ(e_[3].iEinheitCtrl, 0);
    EXPECT_EQ(Attr(w, e_[3].iCtrl, ATTR_MAX_ENTRY_LENGTH), 12);
    EXPECT_EQ(Attr(w, e_[3].iCtrl, ATTR_HEIGHT), 19);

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
    EXPECT_EQ(Attr(w, e_[4].iEinheitCtrl, ATTR_LEFT), feldLinks + 6);
    EXPECT_EQ(Attr(w, e_[6].iCtrl, ATTR_LEFT), 30);
    EXPECT_EQ(Attr(w, e_[6].iCtrl, ATTR_WIDTH), 100);
    EXPECT_EQ(Attr(w, e_[7].iCtrl, ATTR_WIDTH), 76);
    std::string text;
    GetCtrlAttribute(w, e_[7].iCtrl, ATTR_ON_TEXT, &text);
    EXPECT_EQ(text, "EIN");
    EXPECT_EQ(Attr(w, e_[7].iCtrl, ATTR_ON_COLOR), 0xFFCC99);
}

TEST_F(WindowBuilder, CheckBoxLabelsDoNotWidenTheLabelColumn) {
    Eintrag(0, 0, 0, "Kurz");
    Eintrag(1, 1, 0, "Ein sehr langer Text neben einem Kontrollkästchen", CTRL_CHECK_BOX);
    f_->iGruppenEintraege[0][0] = 2;
    f_->iGruppenSpalten[0][0] = 1;
    Bauen();
    EXPECT_EQ(Attr(Fenster(), e_[0].iCtrl, ATTR_LEFT), 30 + iTextBreite("Kurz", VAL_DIALOG_FONT, 0));
}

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
    EXPECT_EQ(PanelAttr(Fenster(), ATTR_HEIGHT), Attr(Fenster(), f_->iTabCtrl, ATTR_HEIGHT) + 94 - 40 + 40);
}

// A panel file with one large fixed page, as the characteristic-curve pages are.
const PanelFileDesc kTabPanels{TAB_PANEL_DATEI, {{TAB_PANEL_KLK_MAGA, "A", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 420, 700, nullptr, {}}}, {}};

TEST_F(WindowBuilder, FixedTabPageSetsTheLeastWindowSize) {
    RegisterPanelFile(&kTabPanels);
    f_->iAnzahlTabs = 2;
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
    EXPECT_EQ(label, "Kennlinie");
    EXPECT_GT(f_->iPanel[2], 0);
    EXPECT_EQ(PanelAttr(f_->iPanel[2], ATTR_WIDTH), 700);
}

TEST_F(WindowBuilder, ModalHelpButtonWithNegativeContextHasNoAction) {
    Eintrag(0, 0);
    f_->iGruppenEintraege[0][0] = 1;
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
    EXPECT_NE(ScriptPopups()[0].text.find("\"/nicht/da/hilfe.chm\""), std::string::npos);
    // Controls of a modal window post nothing to the modeless event slot.
    ScriptCommit(Fenster(), e_[0].iCtrl);
    EXPECT_EQ(iGetEvent(nullptr, nullptr, Fenster()), 0);
}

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
    EXPECT_EQ(iGetEvent(&panel, &control, Fenster()), 0);
    // Help only posts its event; the window's loop shows the help itself.
    ScriptCommit(Fenster(), f_->iHilfeButton);
    ASSERT_EQ(iGetEvent(&panel, &control, Fenster()), 1);
    EXPECT_EQ(control, f_->iHilfeButton);
    EXPECT_TRUE(ScriptPopups().empty());
    ScriptCommit(Fenster(), f_->iOkButton);
    ASSERT_EQ(iGetEvent(&panel, &control, Fenster()), 1);
    EXPECT_EQ(control, f_->iOkButton);
}

TEST_F(WindowBuilder, GroupsAskingForMoreThanThePageHoldsStopAtItsEnd) {
    Eintrag(0, 0);
    f_->iGruppenEintraege[0][0] = 5;
    f_->iAnzahlGruppen[0] = 2;
    f_->iGruppenEintraege[0][1] = 3;
    Bauen();
    EXPECT_GT(e_[0].iCtrl, 0);
    EXPECT_EQ(f_->iSeitenZaehler[0], 1);
}

}  // namespace
