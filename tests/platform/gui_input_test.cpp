// The user's input as the window system brings it: modal popups that release the windows below,
// input that comes during a wait of the GUI thread, a close during a wait, keys with Alt or Ctrl in
// a numeric field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"
#include "support/scripted_user.h"

namespace {

int g_commits = 0;
int CountCommits(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) ++g_commits;
    return 0;
}

int g_closes = 0;
int CountCloses(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) ++g_closes;
    return 0;
}

class GuiInput : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        g_commits = 0;
        g_closes = 0;
        main_ = NewPanel(0, "Main", 10, 10, 200, 300);
        button_ = NewCtrl(main_, CTRL_COMMAND_BUTTON, "Menu", 20, 20);
        InstallCtrlCallback(main_, button_, CountCommits, nullptr);
        DisplayPanel(main_);
    }
    void TearDown() override {
        DiscardPanel(main_);
        ScriptEnd();
    }
    QWidget* MainWindow() const { return gui::FindPanel(main_)->window; }

    int main_ = 0;
    int button_ = 0;
};

// Every way a popup ends gives the windows it blocked back to the user's mouse and keyboard.
TEST_F(GuiInput, AfterAPopupEndsTheMainWindowTakesClicksAndTheKeyboard) {
    struct Case {
        const char* name;
        std::function<void(int)> end;
    };
    const std::vector<Case> cases = {
        {"RemovePopup", [](int) { RemovePopup(0); }},
        {"HidePanel", [](int popup) { HidePanel(popup); }},
        {"DiscardPanel", [](int popup) { DiscardPanel(popup); }},
        {"RemovePopup then DiscardPanel",
         [](int popup) {
             RemovePopup(0);
             DiscardPanel(popup);
         }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int popup = NewPanel(0, "Einstellbereich", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 160);
        InstallPopup(popup);
        g_commits = 0;
        ASSERT_EQ(ScriptCommit(main_, button_), 0);
        EXPECT_EQ(g_commits, 0) << "the modal popup keeps the click from the main window";
        tc.end(popup);
        ProcessSystemEvents();
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        ASSERT_EQ(ScriptCommit(main_, button_), 0);
        EXPECT_EQ(g_commits, 1) << "the main window takes the click again";
        EXPECT_EQ(QGuiApplication::focusWindow(), MainWindow()->windowHandle())
            << "the keyboard goes to the window now on top";
        if (gui::FindPanel(popup)) DiscardPanel(popup);
    }
}

// A timer that acts as the user while the program waits.
struct DuringWait {
    std::function<void()> act;
    bool done = false;
};
int ActOnce(int, int, int event, void* data, int, int) {
    auto* d = static_cast<DuringWait*>(data);
    if (event != EVENT_TIMER_TICK || d->done) return 0;
    d->done = true;
    d->act();
    return 0;
}

int StartTimer(int panel, DuringWait* d) {
    const int timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(panel, timer, ActOnce, d);
    SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 0.02);
    return timer;
}

// Waits (program time) until the timer has acted; the wait itself is the program's Delay.
void DelayUntilDone(const DuringWait& d) {
    const double end = Timer() + 30.0;
    while (!d.done && Timer() < end) Delay(0.05);
    ASSERT_TRUE(d.done);
}

TEST_F(GuiInput, ClicksAndKeysDuringADelayAreDeliveredAfterItInTheirOrder) {
    const int field = NewCtrl(main_, CTRL_STRING, "Text", 60, 20);
    InstallCtrlCallback(main_, field, CountCommits, nullptr);
    DuringWait d;
    d.act = [&]() {
        ScriptKey(main_, field, 'a');
        ScriptKey(main_, field, 'b');
        ScriptKey(main_, field, VAL_ENTER_VKEY);
        ScriptClick(main_, button_, EVENT_LEFT_CLICK);
    };
    StartTimer(main_, &d);
    DelayUntilDone(d);
    EXPECT_EQ(g_commits, 0) << "nothing reacts in the middle of the wait";
    std::string text;
    GetCtrlVal(main_, field, &text);
    EXPECT_EQ(text, "");
    int p = 0, c = 0;
    ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, field);
    ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, button_);
    GetCtrlVal(main_, field, &text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(g_commits, 2);
}

TEST_F(GuiInput, ACloseDuringAWaitLeavesTheWindowShownAndReachesThePanelAfterIt) {
    InstallPanelCallback(main_, CountCloses, nullptr);
    DuringWait d;
    d.act = [&]() { ScriptClose(main_); };
    StartTimer(main_, &d);
    DelayUntilDone(d);
    EXPECT_TRUE(MainWindow()->isVisible()) << "Qt did not hide the window whose loop runs on";
    EXPECT_EQ(g_closes, 0);
    ProcessSystemEvents();
    EXPECT_EQ(g_closes, 1);
    EXPECT_TRUE(MainWindow()->isVisible());
}

// A click given before a popup came (the program showed a message in answer to an earlier event)
// is not taken by the popup's loop: it waits for the loop of its own window after the popup.
TEST_F(GuiInput, AClickGivenBeforeAPopupCameWaitsForItsOwnWindow) {
    ASSERT_EQ(ScriptCommit(main_, button_), 0);
    const int popup = NewPanel(0, "Einstellbereich", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 160);
    const int ok = NewCtrl(popup, CTRL_COMMAND_BUTTON, "OK", 20, 20);
    InstallPopup(popup);
    ASSERT_EQ(ScriptCommit(popup, ok), 0);
    int p = 0, c = 0;
    ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(p, popup) << "the popup's loop sees only its own events";
    EXPECT_EQ(c, ok);
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
    RemovePopup(0);
    DiscardPanel(popup);
    ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT) << "the earlier click was kept";
    EXPECT_EQ(p, main_);
    EXPECT_EQ(c, button_);
}

TEST_F(GuiInput, AltOrCtrlWithALetterTypesNothingIntoAField) {
    struct Case {
        const char* name;
        int style;
        int key;
    };
    const std::vector<Case> cases = {
        {"Alt+J numeric", CTRL_NUMERIC, 'j' | VAL_UNDERLINE_MODIFIER},
        {"Ctrl+Q numeric", CTRL_NUMERIC, 'q' | VAL_MENUKEY_MODIFIER},
        {"Alt+X text", CTRL_STRING, 'x' | VAL_UNDERLINE_MODIFIER},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int field = NewCtrl(main_, tc.style, "Imin A", 60, 20);
        QWidget* w = gui::FindControl(main_, field)->widget;
        auto text = [w]() {
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
            return qobject_cast<QLineEdit*>(w)->text();
        };
        const QString before = text();
        ScriptKey(main_, field, tc.key);
        EXPECT_EQ(text(), before);
        ScriptKey(main_, field, '7');
        EXPECT_TRUE(text().contains('7')) << "a plain key still types";
        DiscardCtrl(main_, field);
    }
}

}  // namespace

// The window's close box: a panel with a callback hears EVENT_CLOSE and decides; a panel without
// one has its Escape control operated (Cancel, or OK where it is the one way out), so the close box
// of such a window is never dead.
TEST_F(GuiInput, TheCloseBoxOfAWindowWithoutCallbackOperatesItsEscapeControl) {
    struct Case {
        const char* name;
        bool cancel;        // the window has a Cancel button with the Escape key
        bool callback;      // the panel has a callback of its own
        bool cancelDimmed;  // Cancel is dimmed
        int expected;       // 0 no commit, 1 OK, 2 Cancel
    };
    const std::vector<Case> cases = {
        {"OK and Cancel", true, false, false, 2},
        {"OK alone", false, false, false, 1},
        {"own callback", true, true, false, 0},
        {"Cancel dimmed", true, false, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_closes = 0;
        const int dialog = NewPanel(0, "Rampen", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 120, 220);
        const int ok = NewCtrl(dialog, CTRL_COMMAND_BUTTON, "OK", 80, 20);
        int cancel = 0;
        if (k.cancel) {
            cancel = NewCtrl(dialog, CTRL_COMMAND_BUTTON, "Abbrechen", 80, 120);
            SetCtrlAttribute(dialog, cancel, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
            if (k.cancelDimmed) SetCtrlAttribute(dialog, cancel, ATTR_DIMMED, 1);
        } else {
            SetCtrlAttribute(dialog, ok, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
        }
        if (k.callback) InstallPanelCallback(dialog, CountCloses, nullptr);
        InstallPopup(dialog);
        ASSERT_EQ(ScriptClose(dialog), 0);
        int p = 0, c = 0;
        const int event = GetUserEvent(0, &p, &c);
        if (k.expected == 0) {
            EXPECT_EQ(event, 0);
        } else {
            ASSERT_EQ(event, EVENT_COMMIT);
            EXPECT_EQ(p, dialog);
            EXPECT_EQ(c, k.expected == 1 ? ok : cancel);
        }
        EXPECT_EQ(g_closes, k.callback ? 1 : 0);
        RemovePopup(0);
        DiscardPanel(dialog);
    }
}

// Escape in an open drop-down list closes the list alone: the window's Escape control (its Cancel)
// stays untouched, and the next Escape operates it. The key goes to the window, as Wayland hands it
// over (the window keeps the keyboard while the list is open).
TEST_F(GuiInput, EscapeInAnOpenDropDownListClosesOnlyTheList) {
    const int dialog = NewPanel(0, "Ventile", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 120, 260);
    const int ring = NewCtrl(dialog, CTRL_RING, "Kennlinie", 20, 100);
    InsertListItem(dialog, ring, -1, "aus", 0);
    InsertListItem(dialog, ring, -1, "ein", 1);
    const int cancel = NewCtrl(dialog, CTRL_COMMAND_BUTTON, "Abbrechen", 80, 150);
    SetCtrlAttribute(dialog, cancel, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
    InstallPopup(dialog);
    SetActiveCtrl(dialog, ring);
    auto* combo = qobject_cast<QComboBox*>(gui::FindControl(dialog, ring)->widget.data());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());

    ScriptKey(dialog, ring, VAL_ESC_VKEY);
    EXPECT_FALSE(combo->view()->isVisible());
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0) << "the Escape of the list reached control " << c;
    int value = -1;
    GetCtrlVal(dialog, ring, &value);
    EXPECT_EQ(value, 0);

    ScriptKey(dialog, ring, VAL_ESC_VKEY);
    ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(p, dialog);
    EXPECT_EQ(c, cancel);
    RemovePopup(0);
    DiscardPanel(dialog);
}
