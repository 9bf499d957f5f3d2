// The main window's toolbar on a test panel that carries the main menu bar: the build, the pair of
// ON-Line and OFF-Line buttons, shown and dimmed buttons following their menu items, the tips, the
// in-place relabelling, and the error popup that a failure shows once.
#include "ui/main_toolbar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gui/gui.h"
#include "support/scripted_user.h"
#include "platform/gui/toolbar.h"
#include "platform/util/files.h"
#include "ui/main_file.h"

namespace {

// What the main window passes: the menu items of the ten buttons, 0 for positions 12 and 13.
const ToolbarArgumente kMenuPunkte{3, 4, 5, 7, 10, 18, 56, 0, 0, 57, 59, 63};
const ToolbarArgumente kAlleDa{1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1};

class MainToolbar : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        vToolbarVergessen();
        iMainDateiRegistrieren();
        panel_ = NewPanel(0, "Toolbar", 10, 10, 400, 900);
        ASSERT_GT(panel_, 0);
        bar_ = LoadMenuBar(panel_, MAIN_DATEI, MENU);
        ASSERT_GT(bar_, 0);
        DisplayPanel(panel_);
    }
    void TearDown() override {
        TOOLBAR_LOESCHEN();
        vToolbarVergessen();
        DiscardPanel(panel_);
        ScriptEnd();
    }

    struct Knopf {
        int gezeigt = 0;
        int gesperrt = 0;
        std::string tip;
    };
    Knopf Zustand(int position) {
        Knopf k;
        EXPECT_EQ(Toolbar_GetItemState(iToolbarHandle(), position, &k.gezeigt, &k.gesperrt, &k.tip), 0)
            << position;
        return k;
    }

    int panel_ = 0;
    int bar_ = 0;
};

TEST_F(MainToolbar, BuildingTwiceLeavesOneToolbarOfSeventeenItems) {
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    const int erste = iToolbarHandle();
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    int anzahl = 0;
    EXPECT_NE(Toolbar_GetNumItems(erste, &anzahl), 0);  // the first one is gone
    ASSERT_EQ(Toolbar_GetNumItems(iToolbarHandle(), &anzahl), 0);
    EXPECT_EQ(anzahl, 17);
    int gezeigt = 1;
    Toolbar_IsDisplayed(iToolbarHandle(), &gezeigt);
    EXPECT_EQ(gezeigt, 0);  // hidden until the first refresh
    EXPECT_EQ(ToolbarTabelle[17].iMenuPunkt, TOOLBAR_ENDE);
    for (int i : {4, 7, 9, 15}) EXPECT_EQ(ToolbarTabelle[i].iMenuPunkt, TOOLBAR_TRENNER) << i;
    EXPECT_EQ(ToolbarTabelle[5].iMenuPunkt, 10);
    EXPECT_EQ(ToolbarTabelle[6].iMenuPunkt, 10);
    EXPECT_STREQ(ToolbarTabelle[5].sIcon, "on.ico");
    EXPECT_STREQ(ToolbarTabelle[16].sIcon, "help.ico");
}

TEST_F(MainToolbar, OnOffPairFollowsTheStateAndItsFlag) {
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, kAlleDa), 0);
    EXPECT_EQ(Zustand(6).gezeigt, 1);
    EXPECT_EQ(Zustand(7).gezeigt, 0);
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(1, kAlleDa), 0);
    EXPECT_EQ(Zustand(6).gezeigt, 0);
    EXPECT_EQ(Zustand(7).gezeigt, 1);
    ToolbarArgumente ohnePaar = kAlleDa;
    ohnePaar[4] = 0;
    for (int online : {0, 1}) {
        ASSERT_EQ(TOOLBAR_AKTUALISIEREN(online, ohnePaar), 0);
        EXPECT_EQ(Zustand(6).gezeigt, 0);
        EXPECT_EQ(Zustand(7).gezeigt, 0);
    }
}

TEST_F(MainToolbar, ButtonsFollowTheirMenuItems) {
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    // The profile generator does not exist for this device; Speichern is dimmed.
    SetMenuBarAttribute(bar_, 5, ATTR_ITEM_DIMMED, 1);
    ToolbarArgumente da = kAlleDa;
    da[5] = 0;
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, da), 0);
    int gezeigt = 0;
    Toolbar_IsDisplayed(iToolbarHandle(), &gezeigt);
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(Zustand(3).gesperrt, 1);
    EXPECT_EQ(Zustand(3).gezeigt, 1);
    EXPECT_EQ(Zustand(2).gesperrt, 0);
    EXPECT_EQ(Zustand(9).gezeigt, 0);
    for (int p : {12, 13}) EXPECT_EQ(Zustand(p).gezeigt, 0) << p;
    for (int p : {5, 8, 10, 16}) EXPECT_EQ(Zustand(p).gezeigt, 1) << p;
    for (int p : {1, 2, 4, 11, 14, 15, 17}) EXPECT_EQ(Zustand(p).gezeigt, 1) << p;

    // Undimmed again at the next refresh; a dimmed button cannot be clicked.
    EXPECT_EQ(ScriptToolbarClick(iToolbarHandle(), 3), UIE_BAD_STATE);
    SetMenuBarAttribute(bar_, 5, ATTR_ITEM_DIMMED, 0);
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, da), 0);
    EXPECT_EQ(Zustand(3).gesperrt, 0);
}

TEST_F(MainToolbar, ButtonPicksItsMenuItem) {
    static int gewaehlt = 0;
    InstallMenuCallback(
        bar_, 4, [](int, int item, void*, int) { gewaehlt = item; }, nullptr);
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, kAlleDa), 0);
    gewaehlt = 0;
    ASSERT_EQ(ScriptToolbarClick(iToolbarHandle(), 2), 0);
    EXPECT_EQ(gewaehlt, 4);
}

TEST_F(MainToolbar, TipsComeFromTheLabels) {
    const std::string vierzig = "__Ein sehr langer Menuepunkt mit Text..xy";  // 41 characters
    struct Fall {
        int id;
        const char* label;
        int position;
        std::string tip;
    };
    const Fall faelle[] = {
        {4, "__Laden...", 2, "Laden"},
        {3, "Neu", 1, "Neu"},
        {5, "__Spei__chern", 3, "Spei__chern"},
        {7, "D__rucken...", 4, "Drucken"},
        {10, "__On Line gehen... ", 6, "On Line gehen "},
        {18, "Ä__b...c...", 9, "Äbc..."},
        {56, vierzig.c_str(), 11, "Ein sehr langer Menuepunkt mi"},
    };
    for (const Fall& f : faelle) SetMenuBarAttribute(bar_, f.id, ATTR_ITEM_NAME, f.label);
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    for (const Fall& f : faelle) EXPECT_EQ(Zustand(f.position).tip, f.tip) << f.label;
    EXPECT_EQ(Zustand(7).tip, "On Line gehen ");
    EXPECT_EQ(Zustand(12).tip, "");  // a button without menu item

    // Relabelled in place after a change of language; the toolbar stays hidden.
    SetMenuBarAttribute(bar_, 4, ATTR_ITEM_NAME, "__Open...");
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, kAlleDa), 0);
    ASSERT_EQ(TOOLBAR_BESCHRIFTEN(), 0);
    int anzahl = 0;
    Toolbar_GetNumItems(iToolbarHandle(), &anzahl);
    EXPECT_EQ(anzahl, 17);
    EXPECT_EQ(Zustand(2).tip, "Open");
    EXPECT_EQ(Zustand(1).tip, "Neu");
    int gezeigt = 1;
    Toolbar_IsDisplayed(iToolbarHandle(), &gezeigt);
    EXPECT_EQ(gezeigt, 0);
}

TEST_F(MainToolbar, WithoutToolbarRefreshesAnswerOneAndTheErrorShowsOnce) {
    EXPECT_EQ(TOOLBAR_BESCHRIFTEN(), 1);
    EXPECT_EQ(TOOLBAR_LOESCHEN(), 0);
    for (int i = 0; i < 5; ++i) {
        const int r = TOOLBAR_AKTUALISIEREN(0, kAlleDa);
        EXPECT_EQ(r, 1);
        TOOLBAR_FEHLER(r);  // as the menu refresh does at every status-timer tick
    }
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_EQ(ScriptPopups()[0].title, " Interner Toolbar Fehler");
    EXPECT_EQ(ScriptPopups()[0].text,
              "Fehler 1\n\nToolbar wurde noch nicht Initialisiert!\nBitte zuerst die Funktion 'InitToolbar' "
              "aufrufen!");

    // A success, then a new failure: shown again, once.
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, kAlleDa), 0);
    EXPECT_EQ(TOOLBAR_LOESCHEN(), 0);
    EXPECT_EQ(iToolbarHandle(), 0);
    for (int i = 0; i < 3; ++i) TOOLBAR_FEHLER(TOOLBAR_AKTUALISIEREN(1, kAlleDa));
    EXPECT_EQ(ScriptPopups().size(), 2u);
}

TEST_F(MainToolbar, FailedBuildLeavesNoToolbarAndIsReportedOnce) {
    // A panel that is gone: the creation fails with the layer's code, no toolbar remains.
    ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
    const int weg = NewPanel(0, "weg", 10, 10, 100, 100);
    DiscardPanel(weg);
    const int r = TOOLBAR_ERSTELLEN(weg, kMenuPunkte);
    EXPECT_LT(r, 0);
    EXPECT_EQ(iToolbarHandle(), 0);
    TOOLBAR_FEHLER(r);
    for (int i = 0; i < 3; ++i) TOOLBAR_FEHLER(TOOLBAR_AKTUALISIEREN(0, kAlleDa));
    ASSERT_EQ(ScriptPopups().size(), 1u);
    EXPECT_EQ(ScriptPopups()[0].text, "Fehler " + std::to_string(r) + "\n\n" + UiErrorText(r));

    // A menu item the bar does not have: the build stops at that insertion, the items before stay.
    ToolbarArgumente falsch = kMenuPunkte;
    falsch[2] = 99;
    const int e = TOOLBAR_ERSTELLEN(panel_, falsch);
    EXPECT_EQ(e, UIE_BAD_MENU_ITEM);
    int anzahl = 0;
    ASSERT_EQ(Toolbar_GetNumItems(iToolbarHandle(), &anzahl), 0);
    EXPECT_EQ(anzahl, 2);
}

TEST_F(MainToolbar, ErrorTextsOfTheFirstCodes) {
    TOOLBAR_FEHLER(0);
    TOOLBAR_FEHLER(2);
    ASSERT_EQ(ScriptPopups().size(), 2u);
    EXPECT_EQ(ScriptPopups()[0].text, "Fehler 0\n\nEs ist kein Toolbar Fehler vorhanden!");
    EXPECT_EQ(ScriptPopups()[1].text,
              "Fehler 2\n\nToolbar wurde schon Initialisiert!\nBitte zuerst die Funktion 'DeleteToolbar' "
              "aufrufen!");
}

// The main window's bar with its icons, as a user sees it, in German and English.
TEST_F(MainToolbar, PicturesInGermanAndEnglish) {
    const char* ausgabe = std::getenv("TERV_TEST_OUTPUT");
    // The test program lies in <build>/tests; the icons in resources/icons of the source tree.
    const std::string icons = JoinPath(ProgramDirectory(), "../../resources/icons");
    if (!ausgabe || !std::filesystem::exists(icons + "/help.ico"))
        GTEST_SKIP() << "no output folder or icons";
    std::filesystem::create_directories(ausgabe);
    SetProgramDirectory(icons);
    struct Sprache {
        const char* name;
        const char* texte[10];
    };
    const int ids[10] = {3, 4, 5, 7, 10, 18, 56, 57, 59, 63};
    const Sprache sprachen[] = {
        {"de",
         {"__Neu", "__Laden...", "__Speichern", "D__rucken...", "__On Line gehen... ", "__Generator",
          "Da__ten", "__Signalaufzeichnung", "__Diagnose", "__Inhalt"}},
        {"en",
         {"__New", "__Open...", "__Save", "__Print...", "Activate __On Line... ", "__Generator", " __Values",
          "__Signal recording", "__Diagnostics", "__Contents"}},
    };
    for (const Sprache& s : sprachen) {
        for (int i = 0; i < 10; ++i) SetMenuBarAttribute(bar_, ids[i], ATTR_ITEM_NAME, s.texte[i]);
        SetMenuBarAttribute(bar_, 7, ATTR_ITEM_DIMMED, 1);
        ASSERT_EQ(TOOLBAR_ERSTELLEN(panel_, kMenuPunkte), 0);
        ASSERT_EQ(TOOLBAR_AKTUALISIEREN(0, kAlleDa), 0);
        EXPECT_EQ(ScriptGrabPanel(panel_, std::string(ausgabe) + "/main_toolbar_" + s.name + ".png"), 0);
    }
    SetProgramDirectory("");
}

}  // namespace
