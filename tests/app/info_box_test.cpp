// The about box and the start splash: the splash in English and shorter, without the description;
// the about box in the current language, closed by a click, a key or its close box.
#include "app/help_panels.h"
#include "main_window_fixture.h"

namespace {

using InfoBoxTest = HauptfensterTest;

// Both tests read a control's text through this, so a check compares what the panel holds, not the
// arguments passed to vInfoFenster.
std::string Inhalt(int panel, int control) {
    std::string s;
    GetCtrlVal(panel, control, &s);
    return s;
}

TEST_F(InfoBoxTest, SplashIsEnglishAndShorter) {
    // German stays set for the whole test: the about box must follow it, while the splash opened
    // later must still show its English line.
    iSetParamWert(61, 0, nullptr, 0, 0.0);  // German
    vInfoFenster(1, "TERV QMR/VL6", "1.5.1.6", "1.0");
    const int ueber = iInfoPanel();
    ASSERT_GT(ueber, 0);
    // Measured while the about box is open, since the splash is compared with it only after that
    // box has closed.
    int hoeheUeber = 0;
    GetPanelAttribute(ueber, ATTR_HEIGHT, &hoeheUeber);
    EXPECT_NE(Inhalt(ueber, P_INFO_TEXT2).find("Parametrier"), std::string::npos);
    EXPECT_EQ(Inhalt(ueber, P_INFO_TEXT5), "1.5.1.6");
    EXPECT_EQ(Inhalt(ueber, P_INFO_TEXT7), "1.0");
    Grab(ueber, "about_de.png");
    // Mode 2 closes the open box, after which iInfoPanel() gives 0; modes 1 and 0 open the about
    // box and the splash.
    vInfoFenster(2, "", "", "");
    EXPECT_EQ(iInfoPanel(), 0);

    vInfoFenster(0, "TERV QMR/VL6", "1.5.1.6", "1.0");
    const int splash = iInfoPanel();
    ASSERT_GT(splash, 0);
    // Starts at 1, so that a failed attribute read cannot pass for a hidden description.
    int hoeheSplash = 0, sichtbar = 1;
    GetPanelAttribute(splash, ATTR_HEIGHT, &hoeheSplash);
    GetCtrlAttribute(splash, P_INFO_TEXT2, ATTR_VISIBLE, &sichtbar);
    EXPECT_EQ(sichtbar, 0);
    EXPECT_LT(hoeheSplash, hoeheUeber);
    EXPECT_EQ(Inhalt(splash, P_INFO_TEXT3A), "TERV for Linux");
    EXPECT_EQ(Inhalt(splash, P_INFO_TEXT1), "TERV QMR/VL6");
    Grab(splash, "splash.png");
    vInfoFenster(2, "", "", "");
    EXPECT_EQ(iInfoPanel(), 0);
}

TEST_F(InfoBoxTest, AboutBoxClosedByClickKeyOrCloseBox) {
    iSetParamWert(61, 0, nullptr, 1, 0.0);
    // Each round opens a new box and closes it one way: 0 left click, 1 right click, 2 a key, 3
    // the close box.
    for (int art = 0; art < 4; ++art) {
        SCOPED_TRACE(art);
        vInfoFenster(1, "TERV QMR/VL6", "1.5.1.6", "1.0");
        const int panel = iInfoPanel();
        ASSERT_GT(panel, 0);
        if (art == 0) {
            EXPECT_NE(Inhalt(panel, P_INFO_TEXT2).find("Parameterisation"), std::string::npos);
            Grab(panel, "about_en.png");
        }
        if (art == 0) ScriptClick(panel, 0, EVENT_LEFT_CLICK);
        if (art == 1) ScriptClick(panel, 0, EVENT_RIGHT_CLICK);
        if (art == 2) ScriptKey(panel, 0, 'x');
        if (art == 3) ScriptClose(panel);
        // No mode 2 call here: the input alone must have closed the box.
        EXPECT_EQ(iInfoPanel(), 0);
    }
}

}  // namespace
