// Controls that move the machine (ATTR_MOVES_MACHINE): the window that holds them opens with the
// keyboard focus on a control that moves nothing, the program never leaves the focus on one, keys
// operate one only where the user put the focus, and the focus mark always shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"

namespace {

int g_commits = 0;
int CountCommits(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) ++g_commits;
    return 0;
}

// A window as the motion windows are: two direction toggles that move the axis, then Close.
class MotionFocus : public ::testing::Test {
  public:
    void SetUp() override {
        ScriptBegin();
        Make();
    }
    // A new window of its own (the window system activates a window when it is first shown).
    void Make() {
        g_commits = 0;
        panel_ = NewPanel(0, "Handbetrieb", 10, 10, 200, 300);
        vor_ = NewCtrl(panel_, CTRL_TOGGLE_BUTTON, "Vorwärts", 20, 20);
        rueck_ = NewCtrl(panel_, CTRL_TOGGLE_BUTTON, "Rückwärts", 60, 20);
        close_ = NewCtrl(panel_, CTRL_COMMAND_BUTTON, "Schliessen", 120, 20);
        for (int c : {vor_, rueck_}) {
            EXPECT_EQ(SetCtrlAttribute(panel_, c, ATTR_MOVES_MACHINE, 1), 0);
            InstallCtrlCallback(panel_, c, CountCommits, nullptr);
        }
    }
    void TearDown() override {
        DiscardPanel(panel_);
        ScriptEnd();
    }
    QWidget* Widget(int control) const { return gui::FindControl(panel_, control)->widget; }
    QWidget* Focus() const { return gui::FindPanel(panel_)->window->focusWidget(); }
    int Value(int control) const {
        int v = -1;
        GetCtrlVal(panel_, control, &v);
        return v;
    }
    // A key through the window system to whatever has the window's keyboard focus.
    void Key(int key) {
        ScriptKey(panel_, 0, key);
        ProcessSystemEvents();
    }
    // Shows the window; the window system makes it the active one.
    void Show() {
        DisplayPanel(panel_);
        ProcessSystemEvents();
    }

    int panel_ = 0, vor_ = 0, rueck_ = 0, close_ = 0;
};

TEST_F(MotionFocus, TheWindowOpensWithTheFocusOnAControlThatMovesNothing) {
    int flag = -1;
    EXPECT_EQ(GetCtrlAttribute(panel_, vor_, ATTR_MOVES_MACHINE, &flag), 0);
    EXPECT_EQ(flag, 1);
    GetCtrlAttribute(panel_, close_, ATTR_MOVES_MACHINE, &flag);
    EXPECT_EQ(flag, 0);

    Show();
    EXPECT_EQ(GetActiveCtrl(panel_), close_);
    EXPECT_EQ(Focus(), Widget(close_));
    Key(' ');  // Space operates Close, and no toggle
    EXPECT_EQ(g_commits, 0);
    EXPECT_EQ(Value(vor_), 0);

    // Shown again while it is on screen (brought to the front): the user's focus stays.
    EXPECT_EQ(ScriptCommit(panel_, vor_), 0);
    EXPECT_EQ(GetActiveCtrl(panel_), vor_);
    Show();
    EXPECT_EQ(Focus(), Widget(vor_));

    // Opened again with a toggle as its active control: Close again.
    HidePanel(panel_);
    SetActiveCtrl(panel_, rueck_);
    Show();
    EXPECT_EQ(GetActiveCtrl(panel_), close_);
    EXPECT_EQ(Focus(), Widget(close_));
}

// A control marked while it holds a focus that the program gave it (a window built first and marked
// afterwards) loses that focus to one that moves nothing.
TEST_F(MotionFocus, MarkingTheFocusedControlMovesTheFocusOff) {
    const int feld = NewCtrl(panel_, CTRL_NUMERIC, "Sollwert", 160, 20);
    SetCtrlAttribute(panel_, feld, ATTR_TAB_ORDER_POS, 0);
    Show();
    SetActiveCtrl(panel_, feld);
    ASSERT_EQ(Focus(), Widget(feld));
    EXPECT_EQ(SetCtrlAttribute(panel_, feld, ATTR_MOVES_MACHINE, 1), 0);
    EXPECT_EQ(GetActiveCtrl(panel_), close_);
    EXPECT_EQ(Focus(), Widget(close_));
}

// Space and Return operate a control that moves the machine only where the user put the focus: a
// click or Tab; never where the program or the window system left it.
TEST_F(MotionFocus, KeysOperateAMotionControlOnlyWhereTheUserPutTheFocus) {
    struct Case {
        const char* name;
        std::function<void(MotionFocus&)> focus;  // puts the focus on the forward toggle
        int key;
        int value;  // of the forward toggle after the key
    };
    const Case cases[] = {
        {"the program's SetActiveCtrl, Space", [](MotionFocus& t) { SetActiveCtrl(t.panel_, t.vor_); }, ' ',
         0},
        {"the program's SetActiveCtrl, Return", [](MotionFocus& t) { SetActiveCtrl(t.panel_, t.vor_); },
         VAL_ENTER_VKEY, 0},
        // Qt moves the focus on when the focused Close is dimmed: the window system's, not the user's.
        {"Close dimmed under the focus",
         [](MotionFocus& t) {
             SetActiveCtrl(t.panel_, t.close_);
             SetCtrlAttribute(t.panel_, t.close_, ATTR_DIMMED, 1);
         },
         ' ', 0},
        // Two clicks leave the toggle as it was, with the user's focus on it.
        {"the user's click",
         [](MotionFocus& t) {
             ScriptCommit(t.panel_, t.vor_);
             ScriptCommit(t.panel_, t.vor_);
         },
         ' ', 1},
        {"the user's Tab from Close", [](MotionFocus& t) { t.Key(VAL_TAB_VKEY); }, ' ', 1},
        // Qt sends no focus event for a click into the control that holds the focus already.
        {"the user's click into the toggle that holds the program's focus",
         [](MotionFocus& t) {
             SetActiveCtrl(t.panel_, t.vor_);
             ScriptCommit(t.panel_, t.vor_);
             ScriptCommit(t.panel_, t.vor_);
         },
         ' ', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardPanel(panel_);
        Make();
        Show();
        ASSERT_EQ(Focus(), Widget(close_));
        c.focus(*this);
        ASSERT_EQ(Focus(), Widget(vor_));
        ASSERT_EQ(Value(vor_), 0);
        g_commits = 0;
        Key(c.key);
        EXPECT_EQ(Value(vor_), c.value);
        EXPECT_EQ(g_commits, c.value);
    }
}

// A field that moves the machine, whose entry the program refused (its range check), takes the
// user's next keys: the focus that the refusal gives back is the user's, who typed there and was
// told why. Given back while another window was active, it is still the user's once the window
// system activates the field's window again. A focus that the program gives the field otherwise
// operates nothing, also after a refusal that the user left by Tab.
TEST_F(MotionFocus, TheFieldWhoseEntryWasRefusedTakesTheUsersNextKeys) {
    struct Case {
        const char* name;
        std::function<void(MotionFocus&, int feld)> then;  // after the entry and the Tab that left it
        bool takes;                                          // the next keys go into the field
    };
    const Case cases[] = {
        {"refused", [](MotionFocus& t, int feld) { RefuseCtrlEntry(t.panel_, feld); }, true},
        {"refused while another window was active",
         [](MotionFocus& t, int feld) {
             const int andere = NewPanel(0, "Hauptfenster", 300, 10, 100, 100);
             NewCtrl(andere, CTRL_NUMERIC, "Wert", 20, 20);
             DisplayPanel(andere);
             ProcessSystemEvents();
             RefuseCtrlEntry(t.panel_, feld);
             ProcessSystemEvents();
             gui::FindPanel(t.panel_)->window->activateWindow();
             ProcessSystemEvents();
             DiscardPanel(andere);
         },
         true},
        {"the program's focus, no refusal", [](MotionFocus& t, int feld) { SetActiveCtrl(t.panel_, feld); },
         false},
        {"refused, left by Tab, the program's focus back",
         [](MotionFocus& t, int feld) {
             RefuseCtrlEntry(t.panel_, feld);
             t.Key(VAL_TAB_VKEY);
             SetActiveCtrl(t.panel_, feld);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardPanel(panel_);
        Make();
        const int feld = NewCtrl(panel_, CTRL_NUMERIC, "Sollwert", 160, 20);
        SetCtrlAttribute(panel_, feld, ATTR_MAX_VALUE, 100.0);
        SetCtrlAttribute(panel_, feld, ATTR_MOVES_MACHINE, 1);
        Show();
        ASSERT_EQ(Focus(), Widget(close_));
        Key(VAL_TAB_VKEY);  // the user's Tab: Close is the last of the tab order
        ASSERT_EQ(Focus(), Widget(feld));
        for (int k : {int{'1'}, int{'5'}, int{'0'}, VAL_TAB_VKEY}) Key(k);
        ASSERT_NE(Focus(), Widget(feld));
        c.then(*this, feld);
        ASSERT_EQ(Focus(), Widget(feld));
        const QLineEdit* edit = gui::FieldEditor(*gui::FindControl(panel_, feld));
        const std::string vorher = edit->text().toStdString();
        Key('3');
        Key('5');
        EXPECT_EQ(edit->text().toStdString(), c.takes ? "35" : vorher);
    }
}

// The focus mark shows from the start, before the keyboard has moved the focus: a direction toggle
// with the focus looks other than the same toggle without it.
TEST_F(MotionFocus, TheFocusMarkAlwaysShows) {
    Show();
    SetActiveCtrl(panel_, vor_);
    ASSERT_EQ(Focus(), Widget(vor_));
    const QImage mitFokus = Widget(vor_)->grab().toImage();
    SetActiveCtrl(panel_, close_);
    ASSERT_EQ(Focus(), Widget(close_));
    const QImage ohneFokus = Widget(vor_)->grab().toImage();
    EXPECT_NE(mitFokus, ohneFokus);
}

}  // namespace
