// The message box and the progress panel, driven by the scripted user: layouts for their texts,
// each button mode's results, focus flags, Help, the close-all request, the wait notice, and the
// progress panel's cancel and closing hold.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/panel_desc.h"
#include "platform/gui/standard_icons.h"
#include "platform/util/clock.h"
#include "state/parameters.h"
#include "state/program_state.h"
#include "support/native_check.h"
#include "support/scripted_user.h"

namespace {

// What a box showed, read while it was open.
struct Box {
    int panel = 0;
    int height = 0, width = 0;
    std::string title;
    bool visible[3] = {};
    int left[3] = {};
    int top[3] = {};
    std::string label[3];
    int active = 0;
    int icon = -1;
    int pictureVisible = -1;
    int textTop = 0, textLeft = 0, textWidth = 0, textHeight = 0;
    int escDimmed = -1;
};

constexpr int kButtons[3] = {TASTE_JA, TASTE_NEIN, TASTE_ABBR};

Box Read(int panel) {
    Box b;
    b.panel = panel;
    GetPanelAttribute(panel, ATTR_HEIGHT, &b.height);
    GetPanelAttribute(panel, ATTR_WIDTH, &b.width);
    GetPanelAttribute(panel, ATTR_TITLE, &b.title);
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        GetCtrlAttribute(panel, kButtons[i], ATTR_VISIBLE, &v);
        b.visible[i] = v != 0;
        GetCtrlAttribute(panel, kButtons[i], ATTR_LEFT, &b.left[i]);
        GetCtrlAttribute(panel, kButtons[i], ATTR_TOP, &b.top[i]);
        GetCtrlAttribute(panel, kButtons[i], ATTR_LABEL_TEXT, &b.label[i]);
    }
    b.active = GetActiveCtrl(panel);
    b.icon = GetStandardIcon(panel, PICTURE);
    GetCtrlAttribute(panel, PICTURE, ATTR_VISIBLE, &b.pictureVisible);
    GetCtrlAttribute(panel, TEXTMSG, ATTR_TOP, &b.textTop);
    GetCtrlAttribute(panel, TEXTMSG, ATTR_LEFT, &b.textLeft);
    GetCtrlAttribute(panel, TEXTMSG, ATTR_WIDTH, &b.textWidth);
    GetCtrlAttribute(panel, TEXTMSG, ATTR_HEIGHT, &b.textHeight);
    GetCtrlAttribute(panel, TASTE_ESC, ATTR_DIMMED, &b.escDimmed);
    return b;
}

std::string Lines(int n, const std::string& line = "Zeile") {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + line;
    return text;
}

void SetLanguage(int language) {
    ASSERT_EQ(iSetParamWert(61, 0, nullptr, language, 0.0), 0);
}

class MessageBox : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        SET_DIALOGE_SCHLIESSEN(0);
        SetLanguage(0);
    }
    void TearDown() override {
        SetClientSideDecorations(-1);
        SET_DIALOGE_SCHLIESSEN(0);
        SetWaitCursor(0);
        ScriptEnd();
    }
    // Shows a box whose first loop pass records what it shows and then performs `answer`.
    int Show(int mode, int icon, int escape, const char* title, const std::string& text, int help,
             std::function<void()> answer) {
        box_ = Box{};
        ScriptQueueAction([this]() { box_ = Read(iMeldungPanel()); });
        ScriptQueueAction(std::move(answer));
        return MELDUNG(mode, icon, escape, title, text.c_str(), help);
    }
    Box box_;
};

std::function<void()> Press(int control) {
    return [control]() { ScriptCommit(0, control); };
}
std::function<void()> Escape() {
    return []() { ScriptKey(0, 0, VAL_ESC_VKEY); };
}
std::function<void()> CloseAll() {
    return []() { SET_DIALOGE_SCHLIESSEN(1); };
}
std::function<void()> CloseBox() {
    return []() { ScriptClose(0); };
}
// Two steps: the first is ignored by the box, the second ends it.
std::function<void()> Then(std::function<void()> first, std::function<void()> second) {
    return [=]() {
        first();
        ScriptQueueAction(second);
    };
}

TEST_F(MessageBox, LayoutGrowsWithTheLinesAndRefusesAnEleventh) {
    struct Case {
        int lines;
        int height, buttonTop;
        int textTop, textHeight;
    };
    // Without an icon the text is placed by line count; from the fourth line on, the panel grows
    // by 15 per line and the buttons move down with it.
    const Case cases[] = {
        {1, 120, 82, 34, 27}, {2, 120, 82, 22, 41}, {3, 120, 82, 13, 55}, {10, 225, 187, 13, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(Show(MELDUNG_JA_NEIN, MELDUNG_OHNE_SYMBOL, 1, "", Lines(c.lines), -1, Press(TASTE_JA)), 2);
        EXPECT_EQ(box_.height, c.height);
        EXPECT_EQ(box_.width, 266);  // the two-button row
        EXPECT_EQ(box_.top[0], c.buttonTop);
        EXPECT_EQ(box_.top[1], c.buttonTop);
        EXPECT_EQ(box_.textTop, c.textTop);
        EXPECT_EQ(box_.textHeight, c.textHeight);
        EXPECT_EQ(box_.textLeft, 20);
        EXPECT_EQ(box_.textWidth, 266 - 40);
        EXPECT_EQ(box_.pictureVisible, 0);
    }
    ScriptQueueCommit(0, TASTE_JA);
    EXPECT_EQ(MELDUNG(MELDUNG_JA_NEIN, 1, 1, "", Lines(11).c_str(), -1), -1);
    EXPECT_EQ(iMeldungPanel(), 0);
    EXPECT_EQ(ScriptPendingActions(), 1);  // nothing was shown to take the answer
}

TEST_F(MessageBox, WithAnIconTheTextSitsHigherForFewLines) {
    struct Case {
        int lines, textTop;
    };
    for (const Case& c : {Case{1, 34}, Case{2, 25}, Case{3, 16}}) {
        SCOPED_TRACE(c.lines);
        Show(MELDUNG_OK, MELDUNG_WARNUNG, 1, "", Lines(c.lines), -1, Press(TASTE_NEIN));
        EXPECT_EQ(box_.textTop, c.textTop);
        EXPECT_EQ(box_.textLeft, 60);
        EXPECT_EQ(box_.pictureVisible, 1);
    }
}

TEST_F(MessageBox, ButtonRowsAreCentredInThePanel) {
    struct Case {
        int mode;
        int width;
        bool visible[3];
        int left[3];
    };
    const Case cases[] = {
        {MELDUNG_OK, 160, {false, true, false}, {0, 35, 0}},
        {MELDUNG_OK_ABBRECHEN, 266, {true, true, false}, {35, 141, 0}},
        {MELDUNG_OK_HILFE, 266, {true, true, false}, {35, 141, 0}},
        {MELDUNG_JA_NEIN_ABBRECHEN, 372, {true, true, true}, {35, 141, 247}},
        {6, 372, {true, true, true}, {35, 141, 247}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Show(c.mode, MELDUNG_OHNE_SYMBOL, 1, "", "Kurz", -1, Escape());
        EXPECT_EQ(box_.width, c.width);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(box_.visible[i], c.visible[i]) << i;
            if (c.visible[i]) {
                EXPECT_EQ(box_.left[i], c.left[i]) << i;
            }
        }
    }
}

TEST_F(MessageBox, WideTextAndLongTitleWidenThePanelUpToItsLimit) {
    const std::string wide(300, 'W');
    for (int icon : {MELDUNG_OHNE_SYMBOL, MELDUNG_FEHLER}) {
        SCOPED_TRACE(icon);
        Show(MELDUNG_OK, icon, 1, "", wide, -1, Press(TASTE_NEIN));
        // The box takes its greatest width; a line that cannot break then widens it further, so that
        // nothing is cut, but never past the screen's area.
        int screenHeight = 0, screenWidth = 0;
        ASSERT_EQ(GetScreenSize(&screenHeight, &screenWidth), 0);
        EXPECT_GE(box_.width, 720);
        EXPECT_LE(box_.width, screenWidth + 1);  // a pixel of rounding from device pixels
    }
    // An empty title adds no width although the default title shows; a long one widens the box.
    Show(MELDUNG_OK, MELDUNG_OHNE_SYMBOL, 1, "", "x", -1, Press(TASTE_NEIN));
    EXPECT_EQ(box_.width, 160);
    const std::string longTitle(55, 'M');
    Show(MELDUNG_OK, MELDUNG_OHNE_SYMBOL, 1, longTitle.c_str(), "x", -1, Press(TASTE_NEIN));
    EXPECT_GT(box_.width, 160);
    EXPECT_EQ(box_.title, longTitle);
    // A title beyond 55 characters is cut.
    Show(MELDUNG_OK, MELDUNG_OHNE_SYMBOL, 1, (longTitle + "XYZ").c_str(), "x", -1, Press(TASTE_NEIN));
    EXPECT_EQ(box_.title, longTitle);
}

// Where the program draws the title bar itself (Wayland without the compositor's decorations), a
// narrow box is as wide as its title needs, its button still centred; where the window system
// draws it, the width is the box's own.
TEST_F(MessageBox, NarrowBoxIsAsWideAsItsTitleWhereTheProgramDrawsTheTitleBar) {
    struct Case {
        const char* title;  // "" for the default title of the icon
        int ownWidth;       // the box's width where the window system draws the title bar; 0 unknown
    } cases[] = {{"", 160}, {"Ein recht langer Titel", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        SetClientSideDecorations(0);
        Show(MELDUNG_OK, MELDUNG_INFO, 1, c.title, "x", -1, Press(TASTE_NEIN));
        const Box own = box_;
        if (c.ownWidth) {
            EXPECT_EQ(own.width, c.ownWidth);
        }
        EXPECT_EQ(GetTitleBarWidth(own.title), 0);
        SetClientSideDecorations(1);
        const int need = GetTitleBarWidth(own.title);
        EXPECT_GT(need, own.width);  // each title here is wider in its title bar than the box
        Show(MELDUNG_OK, MELDUNG_INFO, 1, c.title, "x", -1, Press(TASTE_NEIN));
        EXPECT_EQ(box_.width, need);
        EXPECT_EQ(box_.left[1], (box_.width - 90) / 2);  // the button stays in the middle
    }
}

TEST_F(MessageBox, EachButtonModeAnswersAsItsTableSays) {
    struct Case {
        const char* name;
        int mode;
        std::function<void()> answer;
        int result;
    };
    const Case cases[] = {
        {"OK alone", MELDUNG_OK, Press(TASTE_NEIN), 2},
        {"OK alone, Escape", MELDUNG_OK, Escape(), 0},
        {"OK alone, close all", MELDUNG_OK, CloseAll(), 0},
        {"OK/Cancel OK", MELDUNG_OK_ABBRECHEN, Press(TASTE_JA), 2},
        {"OK/Cancel Cancel", MELDUNG_OK_ABBRECHEN, Press(TASTE_NEIN), 0},
        {"OK/Cancel Escape", MELDUNG_OK_ABBRECHEN, Escape(), 0},
        {"Yes/No Yes", MELDUNG_JA_NEIN, Press(TASTE_JA), 2},
        {"Yes/No No", MELDUNG_JA_NEIN, Press(TASTE_NEIN), 1},
        {"Yes/No Escape", MELDUNG_JA_NEIN, Escape(), 1},
        {"Yes/No close all", MELDUNG_JA_NEIN, CloseAll(), 1},
        {"Yes/No close box", MELDUNG_JA_NEIN, CloseBox(), 1},
        {"Yes/No/Cancel Yes", MELDUNG_JA_NEIN_ABBRECHEN, Press(TASTE_JA), 2},
        {"Yes/No/Cancel No", MELDUNG_JA_NEIN_ABBRECHEN, Press(TASTE_NEIN), 1},
        {"Yes/No/Cancel Cancel", MELDUNG_JA_NEIN_ABBRECHEN, Press(TASTE_ABBR), 0},
        {"Yes/No/Cancel Escape", MELDUNG_JA_NEIN_ABBRECHEN, Escape(), 0},
        {"OK/Help: Help stays, then OK", MELDUNG_OK_HILFE, Then(Press(TASTE_NEIN), Press(TASTE_JA)), 2},
        {"OK/Help Escape", MELDUNG_OK_HILFE, Escape(), 0},
        {"Yes/No/Help: Help stays, then No", MELDUNG_JA_NEIN_HILFE,
         Then(Press(TASTE_ABBR), Press(TASTE_NEIN)), 1},
        {"Yes/No/Help close all", MELDUNG_JA_NEIN_HILFE, CloseAll(), 0},
        {"mode 6 Escape", 6, Escape(), 1},
        {"hidden third button does nothing", MELDUNG_JA_NEIN, Then(Press(TASTE_ABBR), Press(TASTE_JA)), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SET_DIALOGE_SCHLIESSEN(0);
        EXPECT_EQ(Show(c.mode, MELDUNG_FRAGE, 1, "", "Frage?", -1, c.answer), c.result);
        EXPECT_EQ(iMeldungPanel(), 0);
        EXPECT_EQ(ScriptPendingActions(), 0);
    }
}

TEST_F(MessageBox, ButtonLabelsFollowModeAndLanguage) {
    struct Case {
        int language, mode;
        const char* labels[3];
    };
    const Case cases[] = {
        {0, MELDUNG_JA_NEIN_ABBRECHEN, {"__Ja", "__Nein", "__Abbrechen"}},
        {1, MELDUNG_JA_NEIN_HILFE, {"__Yes", "__No", "__Help"}},
        {2, MELDUNG_OK_ABBRECHEN, {"__OK", "__Annuler", nullptr}},
        {1, MELDUNG_OK_HILFE, {"__OK", "__Help", nullptr}},
        {2, MELDUNG_OK, {nullptr, "__OK", nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetLanguage(c.language);
        Show(c.mode, MELDUNG_FRAGE, 1, "", "?", -1, Escape());
        for (int i = 0; i < 3; ++i)
            if (c.labels[i]) {
                EXPECT_EQ(box_.label[i], c.labels[i]) << i;
            }
    }
}

TEST_F(MessageBox, InformationBoxWithoutEscape) {
    SetLanguage(1);
    // Escape is dimmed: the key does nothing, OK ends the box.
    EXPECT_EQ(Show(MELDUNG_OK, MELDUNG_INFO, 0, "", "Two\nlines", -1, Then(Escape(), Press(TASTE_NEIN))), 2);
    EXPECT_EQ(box_.title, " TERV Confirm");
    EXPECT_EQ(box_.icon, STANDARD_ICON_INFORMATION);
    EXPECT_EQ(box_.escDimmed, 1);
    // The close box acts as the escape control, so it does nothing either where the question's Yes
    // is the default (a question with the default No takes Escape and the close box as No).
    EXPECT_EQ(Show(MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, MELDUNG_INFO, 0, "", "?", -1,
                   Then(CloseBox(), Press(TASTE_JA))),
              2);
}

// A box over the main window is a window of its own, and neither window has a native child.
TEST_F(MessageBox, OnlyTheWindowsAreNative) {
    static int haupt = 0;
    haupt = NewPanel(0, "Haupt", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 300, 400);
    ASSERT_GT(haupt, 0);
    DisplayPanel(haupt);
    int (*vorher)() = pfHauptPanel;
    pfHauptPanel = []() { return haupt; };
    Show(MELDUNG_JA_NEIN, MELDUNG_FRAGE, 1, "", "?", -1, []() {
        ExpectOnlyWindowsNative("a question over the main window");
        ScriptCommit(0, TASTE_NEIN);
    });
    pfHauptPanel = vorher;
    DiscardPanel(haupt);
}

TEST_F(MessageBox, IconKindsChooseIconAndDefaultTitle) {
    struct Case {
        int kind, language;
        int icon;
        const char* title;
    };
    const Case cases[] = {
        {0, 0, STANDARD_ICON_NONE, " TERV Mitteilung"},
        {1, 1, STANDARD_ICON_QUESTION, " TERV Message"},
        {2, 2, STANDARD_ICON_NONE, " TERV Information"},
        {3, 0, STANDARD_ICON_INFORMATION, " TERV Bestätigung"},
        {3, 2, STANDARD_ICON_INFORMATION, " TERV Confirmation"},
        {4, 0, STANDARD_ICON_WARNING, " TERV Mitteilung"},
        {5, 0, STANDARD_ICON_ERROR, " Fehler"},
        {5, 2, STANDARD_ICON_ERROR, " Erreur"},
        {17, 0, STANDARD_ICON_QUESTION, " TERV Mitteilung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.language);
        SetLanguage(c.language);
        Show(MELDUNG_OK, c.kind, 1, "", "Text", -1, Escape());
        EXPECT_EQ(box_.icon, c.icon);
        EXPECT_EQ(box_.pictureVisible, c.icon == STANDARD_ICON_NONE ? 0 : 1);
        EXPECT_EQ(box_.title, c.title);
    }
    Show(MELDUNG_OK, MELDUNG_FEHLER, 1, "Eigener Titel", "Text", -1, Escape());
    EXPECT_EQ(box_.title, "Eigener Titel");
}

TEST_F(MessageBox, FocusFlagsPickAShownButton) {
    struct Case {
        int mode;
        int active;
    };
    const Case cases[] = {
        {0x40000002, TASTE_NEIN},
        {0x40000005, TASTE_NEIN},
        {static_cast<int>(0x80000003u), TASTE_JA},
        {0x20000003, TASTE_ABBR},
        {static_cast<int>(0xC0000003u), TASTE_JA},    // the first flag wins
        {static_cast<int>(0x80000000u), TASTE_NEIN},  // mode 0: its OK button
        // Without a flag, or with one for a button the mode does not show, No (Cancel) has the
        // focus, or the first shown button where there is none; the Yes default gives it the first.
        {MELDUNG_JA_NEIN, TASTE_NEIN},
        {0x20000002, TASTE_NEIN},  // no third button in Yes/No
        {MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, TASTE_JA},
        {MELDUNG_OK_HILFE, TASTE_JA},
        {MELDUNG_OK, TASTE_NEIN},
        {0x40000000, TASTE_NEIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mode);
        Show(c.mode, MELDUNG_FRAGE, 1, "", "?", -1, Escape());
        EXPECT_EQ(box_.active, c.active);
    }
}

// Return is pressed on the widget that has the keyboard focus in the box's window.
std::function<void()> ReturnKey() {
    return []() {
        gui::Panel* p = gui::FindPanel(iMeldungPanel());
        ASSERT_TRUE(p && p->window);
        QWidget* fokus = p->window->focusWidget();
        ASSERT_NE(fokus, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(fokus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(fokus, &release);
    };
}

// Return answers with the button that has the focus: with the Yes default the first shown one (OK,
// Yes), with a flag the flagged one.
TEST_F(MessageBox, ReturnPressesTheFocusedButton) {
    struct Case {
        int mode;
        int result;
    };
    const Case cases[] = {
        {MELDUNG_OK, 2}, {MELDUNG_JA_NEIN | MELDUNG_JA_VORGABE, 2},
        {0x40000002, 1}, {MELDUNG_OK_ABBRECHEN | MELDUNG_JA_VORGABE, 2},
        {0x20000003, 0}, {static_cast<int>(0x80000002u), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mode);
        // Should Return leave the box open, the next pass says so and closes it.
        const auto pressThenGuard = Then(ReturnKey(), []() {
            ADD_FAILURE() << "Return left the box open";
            SET_DIALOGE_SCHLIESSEN(1);
        });
        const int result =
            Show(c.mode, MELDUNG_FRAGE, 1, "", "Einstellbereich: 0.00 - 51.00", -1, pressThenGuard);
        SET_DIALOGE_SCHLIESSEN(0);
        EXPECT_EQ(result, c.result);
        // The guard is left over when Return ended the box at once.
        ScriptEnd();
        ScriptBegin();
    }
}

// Every question defaults to No: No (Cancel beside OK) has the focus, and Return, Escape and the
// close box answer it (Cancel where the box shows one), also when the caller gave no Escape. Yes
// still answers Yes; modes without a No keep their first button. A caller that says Yes is the
// default gets the first button focused and Escape as it asked.
TEST_F(MessageBox, EveryQuestionDefaultsToNoUnlessItsCallerSaysYes) {
    struct Case {
        const char* name;
        int mode;
        std::function<void()> input;
        int active;
        int result;
    };
    const int ja = MELDUNG_JA_VORGABE;
    const Case cases[] = {
        {"Yes/No Return", MELDUNG_JA_NEIN, ReturnKey(), TASTE_NEIN, 1},
        {"Yes/No Escape", MELDUNG_JA_NEIN, Escape(), TASTE_NEIN, 1},
        {"Yes/No close box", MELDUNG_JA_NEIN, CloseBox(), TASTE_NEIN, 1},
        {"Yes/No Yes", MELDUNG_JA_NEIN, Press(TASTE_JA), TASTE_NEIN, 2},
        {"OK/Cancel Return", MELDUNG_OK_ABBRECHEN, ReturnKey(), TASTE_NEIN, 0},
        {"OK/Cancel close box", MELDUNG_OK_ABBRECHEN, CloseBox(), TASTE_NEIN, 0},
        {"Yes/No/Help Escape", MELDUNG_JA_NEIN_HILFE, Escape(), TASTE_NEIN, 1},
        {"Yes/No/Cancel Return", MELDUNG_JA_NEIN_ABBRECHEN, ReturnKey(), TASTE_NEIN, 1},
        {"Yes/No/Cancel Escape: Cancel", MELDUNG_JA_NEIN_ABBRECHEN, Escape(), TASTE_NEIN, 0},
        // OK/Help has no No: its OK keeps the focus and Escape stays as the caller said.
        {"OK/Help Return", MELDUNG_OK_HILFE, ReturnKey(), TASTE_JA, 2},
        {"Yes default: Return", MELDUNG_JA_NEIN | ja, ReturnKey(), TASTE_JA, 2},
        {"Yes default: OK/Cancel Return", MELDUNG_OK_ABBRECHEN | ja, ReturnKey(), TASTE_JA, 2},
        {"Yes default: Yes/No/Cancel Return", MELDUNG_JA_NEIN_ABBRECHEN | ja, ReturnKey(), TASTE_JA, 2},
        // Without the caller's Escape the key does nothing there; No ends the box.
        {"Yes default: Escape as the caller said", MELDUNG_JA_NEIN | ja, Then(Escape(), Press(TASTE_NEIN)),
         TASTE_JA, 1},
        {"a focus flag is the caller's choice", MELDUNG_JA_NEIN | MELDUNG_FOKUS_ERSTER, ReturnKey(), TASTE_JA,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inputThenGuard = Then(c.input, []() {
            ADD_FAILURE() << "the input left the box open";
            SET_DIALOGE_SCHLIESSEN(1);
        });
        const int result = Show(c.mode, MELDUNG_WARNUNG, 0, "", "Weiterfahren?", -1, inputThenGuard);
        SET_DIALOGE_SCHLIESSEN(0);
        EXPECT_EQ(box_.active, c.active);
        EXPECT_EQ(result, c.result);
        ScriptEnd();
        ScriptBegin();
    }
}

std::vector<int> g_helpTopics;

int FakeHelp(int, int, int event, void* data, int, int) {
    if (event == EVENT_COMMIT && data) g_helpTopics.push_back(*static_cast<int*>(data));
    return 0;
}

TEST_F(MessageBox, HelpOpensItsTopicAndLeavesTheBoxOpen) {
    g_helpTopics.clear();
    RegisterCtrlCallback("showHelp", FakeHelp);
    auto help = [](int key) { return [key]() { ScriptKey(0, 0, key); }; };
    EXPECT_EQ(Show(MELDUNG_OK_HILFE, MELDUNG_FRAGE, 1, "", "?", 7720,
                   Then(Press(TASTE_NEIN), Then(help(VAL_F1_VKEY), Press(TASTE_JA)))),
              2);
    EXPECT_EQ(g_helpTopics, (std::vector<int>{7720, 7720}));
    // The Help of the Yes/No/Help box is the third button.
    EXPECT_EQ(Show(MELDUNG_JA_NEIN_HILFE, MELDUNG_FRAGE, 1, "", "?", 0, Then(Press(TASTE_ABBR), Escape())),
              1);
    EXPECT_EQ(g_helpTopics, (std::vector<int>{7720, 7720, 0}));
    // A negative id shows the button without an action.
    EXPECT_EQ(Show(MELDUNG_OK_HILFE, MELDUNG_FRAGE, 1, "", "?", -1,
                   Then(Press(TASTE_NEIN), Then(help(VAL_F1_VKEY), Press(TASTE_JA)))),
              2);
    EXPECT_EQ(g_helpTopics.size(), 3u);
    RegisterCtrlCallback("showHelp", nullptr);
}

TEST_F(MessageBox, WaitNoticeStaysUntilModeMinusTwo) {
    EXPECT_EQ(MELDUNG(MELDUNG_WARTEN_ZEIGEN, MELDUNG_OHNE_SYMBOL, 0, "", "Bitte warten...", -1), 0);
    const int panel = iMeldungPanel();
    ASSERT_GT(panel, 0);
    const Box b = Read(panel);
    EXPECT_EQ(b.height, 90);
    EXPECT_EQ(b.width, 160);
    for (bool v : b.visible) EXPECT_FALSE(v);
    EXPECT_EQ(MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, 0, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(iMeldungPanel(), 0);
    int h = 0;
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_HEIGHT, &h), UIE_BAD_PANEL);
    // Closing again is harmless.
    EXPECT_EQ(MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, 0, 0, nullptr, nullptr, 0), 0);
    // A second notice replaces the first instead of leaving it on screen for good.
    MELDUNG(MELDUNG_WARTEN_ZEIGEN, 0, 0, "", "Eins", -1);
    const int erste = iMeldungPanel();
    MELDUNG(MELDUNG_WARTEN_ZEIGEN, 0, 0, "", "Zwei", -1);
    EXPECT_EQ(GetPanelAttribute(erste, ATTR_HEIGHT, &h), UIE_BAD_PANEL);
    MELDUNG(MELDUNG_WARTEN_SCHLIESSEN, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(iMeldungPanel(), 0);
}

TEST_F(MessageBox, WaitCursorIsOffWhileTheBoxWaits) {
    SetWaitCursor(1);
    int during = -1;
    Show(MELDUNG_OK, MELDUNG_INFO, 1, "", "x", -1, [&during]() {
        during = GetWaitCursorState();
        ScriptCommit(0, TASTE_NEIN);
    });
    EXPECT_EQ(during, 0);
    EXPECT_EQ(GetWaitCursorState(), 1);
}

class Progress : public MessageBox {
  protected:
    void SetUp() override {
        MessageBox::SetUp();
        SetClockSpeed(10.0);
    }
    void TearDown() override {
        FORTSCHRITT(3, "", 0, 1);
        SetClockSpeed(1.0);
        MessageBox::TearDown();
    }
    static int Shown() {
        int v = -1;
        GetCtrlVal(iFortschrittPanel(), PROZENT, &v);
        return v;
    }
};

TEST_F(Progress, CancelHalfwayIsReportedOnceAndKeepsTheIndicator) {
    SetLanguage(1);
    EXPECT_EQ(FORTSCHRITT(1, "Reading the device", 0, 0), 0);
    const int panel = iFortschrittPanel();
    ASSERT_GT(panel, 0);
    std::string title, caption, cancel;
    GetPanelAttribute(panel, ATTR_TITLE, &title);
    GetCtrlAttribute(panel, PROZENT, ATTR_LABEL_TEXT, &caption);
    GetCtrlAttribute(panel, ABBR, ATTR_LABEL_TEXT, &cancel);
    EXPECT_EQ(title, " TERV Message");
    EXPECT_EQ(caption, "Reading the device");
    EXPECT_EQ(cancel, "__Cancel");
    EXPECT_EQ(GetActiveCtrl(panel), ABBR);
    EXPECT_EQ(Shown(), 0);

    EXPECT_EQ(FORTSCHRITT(2, "", 20, 0), 0);
    EXPECT_EQ(Shown(), 20);
    ScriptCommit(panel, ABBR);  // the user presses Cancel between two reports
    EXPECT_EQ(FORTSCHRITT(2, "", 40, 0), 1);
    EXPECT_EQ(Shown(), 20);
    EXPECT_EQ(FORTSCHRITT(2, "", 40, 0), 0);
    EXPECT_EQ(Shown(), 40);

    // A failed transfer closes at once, without the half second that a success holds. The clock
    // runs slow for this, so that half second is five real ones and a loaded machine stays below.
    SetClockSpeed(0.1);
    const long holds = lFortschrittHalteAnzahl();
    const double start = Timer();
    EXPECT_EQ(FORTSCHRITT(3, "", 0, 1), 0);
    EXPECT_LT(Timer() - start, 0.5);
    EXPECT_EQ(lFortschrittHalteAnzahl(), holds);
    SetClockSpeed(10.0);
    EXPECT_EQ(iFortschrittPanel(), 0);
    int h = 0;
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_HEIGHT, &h), UIE_BAD_PANEL);
}

TEST_F(Progress, SuccessHoldsAHundredPercentForHalfASecond) {
    SetWaitCursor(1);
    FORTSCHRITT(1, "Senden", 0, 0);
    EXPECT_EQ(GetWaitCursorState(), 0);
    SetWaitCursor(1);  // the transfer switched it on again between two reports
    FORTSCHRITT(2, "", 70, 0);
    EXPECT_EQ(GetWaitCursorState(), 0);
    SetWaitCursor(1);
    int shownWhileHeld = -1;
    ScriptQueueAction([&shownWhileHeld]() { shownWhileHeld = Shown(); });
    const long holds = lFortschrittHalteAnzahl();
    const double start = Timer();
    EXPECT_EQ(FORTSCHRITT(3, "", 0, 0), 0);
    EXPECT_GE(Timer() - start, 0.5);
    EXPECT_EQ(lFortschrittHalteAnzahl(), holds + 1);  // counted, so benchmarks can leave it out
    EXPECT_EQ(shownWhileHeld, 100);
    EXPECT_EQ(iFortschrittPanel(), 0);
    EXPECT_EQ(GetWaitCursorState(), 1);  // on when the closing call began: on again
}

TEST_F(Progress, ReportsWithoutAnOpenPanelDoNothing) {
    EXPECT_EQ(FORTSCHRITT(2, "", 50, 0), 0);
    EXPECT_EQ(FORTSCHRITT(3, "", 0, 0), 0);
    // A second opening replaces the first panel instead of leaving it on screen.
    FORTSCHRITT(1, "A", 0, 0);
    const int first = iFortschrittPanel();
    FORTSCHRITT(1, "B", 0, 0);
    int h = 0;
    EXPECT_EQ(GetPanelAttribute(first, ATTR_HEIGHT, &h), UIE_BAD_PANEL);
    EXPECT_NE(iFortschrittPanel(), 0);
}

}  // namespace

namespace {

// The program's end closes a box unseen: a notice (OK, OK and Help) says its text on standard error,
// one line each, its line breaks folded; a question that the end answers as its close box does,
// and a box that a close-all request (not the end) closes, say nothing there.
TEST_F(MessageBox, ANoticeThatTheEndClosesGoesToStandardError) {
    struct Fall {
        const char* name;
        int mode;
        bool ende;  // the program ends (else only the close-all request)
        bool gesagt;  // the text on standard error
    } faelle[] = {
        {"OK while the program ends", MELDUNG_OK, true, true},
        {"OK and Help while the program ends", MELDUNG_OK_HILFE, true, true},
        {"Yes and No while the program ends", MELDUNG_JA_NEIN, true, false},
        {"OK closed by the close-all request", MELDUNG_OK, false, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.ende) SET_PROGRAMM_ENDET(1);
        SET_DIALOGE_SCHLIESSEN(f.ende ? 0 : 1);
        testing::internal::CaptureStderr();
        MELDUNG(f.mode, MELDUNG_WARNUNG, 1, "", "The direct actuation\nwas not switched off.", -1);
        const std::string gesagt = testing::internal::GetCapturedStderr();
        SET_PROGRAMM_ENDET(0);
        SET_DIALOGE_SCHLIESSEN(0);
        EXPECT_EQ(gesagt, f.gesagt ? "terv: The direct actuation was not switched off.\n" : "");
    }
}

}  // namespace
