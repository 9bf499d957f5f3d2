// The user's input as the window system brings it: modal popups that release the windows below,
// input that comes during a wait of the GUI thread, a close during a wait, keys with Alt or Ctrl in
// a numeric field.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"
#include "support/menu_pick_window.h"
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

// A close given during a wait is the user's way out: a box that comes after the wait (the program's
// answer to what it waited for) does not take it back. It reaches the panel once the box has gone,
// not under it; a window that went meanwhile takes none.
TEST_F(GuiInput, ACloseDuringAWaitOutlivesABoxThatComesAfterIt) {
    for (const bool fort : {false, true}) {
        SCOPED_TRACE(fort ? "the window went" : "the window stays");
        g_closes = 0;
        const int fenster = NewPanel(0, "Handbetrieb", 40, 40, 120, 200);
        InstallPanelCallback(fenster, CountCloses, nullptr);
        DisplayPanel(fenster);
        DuringWait d;
        d.act = [&]() { ScriptClose(fenster); };
        const int timer = StartTimer(main_, &d);
        DelayUntilDone(d);
        DiscardCtrl(main_, timer);
        const int box = NewPanel(0, "Übertragungsfehler", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 160);
        InstallPopup(box);
        ProcessSystemEvents();
        ProcessSystemEvents();
        EXPECT_EQ(g_closes, 0) << "the close reaches no window under the box";
        RemovePopup(0);
        DiscardPanel(box);
        if (fort) HidePanel(fenster);
        ProcessSystemEvents();
        ProcessSystemEvents();
        EXPECT_EQ(g_closes, fort ? 0 : 1);
        DiscardPanel(fenster);
    }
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

namespace {

// A window of the held-input cases: Start, a toggle (at 1), the fields A (with the focus) and B, and
// OK, which the Enter key operates.
struct Sheet {
    int panel = 0, start = 0, toggle = 0, a = 0, b = 0, ok = 0;
};
std::vector<int> g_acted;  // the controls that took a commit, in order
int LogCommit(int, int control, int event, void*, int, int) {
    if (event == EVENT_COMMIT) g_acted.push_back(control);
    return 0;
}

Sheet NewSheet() {
    Sheet s;
    s.panel = NewPanel(0, "Fahrt", 40, 40, 200, 320);
    s.start = NewCtrl(s.panel, CTRL_COMMAND_BUTTON, "Start", 20, 20);
    s.toggle = NewCtrl(s.panel, CTRL_TOGGLE_BUTTON, "Pause", 20, 160);
    s.a = NewCtrl(s.panel, CTRL_STRING, "A", 80, 20);
    s.b = NewCtrl(s.panel, CTRL_STRING, "B", 80, 160);
    s.ok = NewCtrl(s.panel, CTRL_COMMAND_BUTTON, "OK", 150, 20);
    SetCtrlAttribute(s.panel, s.ok, ATTR_SHORTCUT_KEY, VAL_ENTER_VKEY);
    for (int c : {s.start, s.toggle, s.a, s.b, s.ok}) InstallCtrlCallback(s.panel, c, LogCommit, nullptr);
    SetCtrlVal(s.panel, s.toggle, 1);
    DisplayPanel(s.panel);
    SetActiveCtrl(s.panel, s.a);
    return s;
}

std::string Text(int panel, int control) {
    std::string text;
    GetCtrlVal(panel, control, &text);
    return text;
}

// Where a window's loop runs: as the program runs it, inside the callback of a menu pick in the
// main loop; or outside any main loop, as the program's start runs its loops before its main loop
// begins.
struct LoopPlace {
    const char* name;
    bool fromMenu;
};
const LoopPlace kLoopPlaces[] = {{"a window opened from a menu pick inside the main loop", true},
                                 {"a window called outside any main loop", false}};

void RunWindowAt(const LoopPlace& place, const std::function<void()>& window) {
    if (place.fromMenu)
        RunFromMenuPick(window);
    else
        window();
}

// Every poll the window's loop makes after the wait until no event is left.
void PollAll() {
    int p = 0, c = 0;
    for (int i = 0; i < 20 && GetUserEvent(0, &p, &c) != 0; ++i) {
    }
}

}  // namespace

// A click or key given while the program waits is delivered after the wait only to the control it
// was given to, when that was enabled and shown then and still is and shows what the user saw (the
// program changed none of its value, dimming or visibility, or undid what it changed); everything
// else is dropped. The same for a window that a menu pick opens inside the main loop.
TEST_F(GuiInput, HeldInputActsOnlyOnTheControlAsTheUserSawIt) {
    struct Case {
        const char* name;
        std::function<void(const Sheet&)> before;  // the program, before the wait
        std::function<void(const Sheet&)> during;  // the user, then the program, during the wait
        std::function<void(const Sheet&)> after;   // the program, after the wait, before its poll
        std::vector<int Sheet::*> acted;           // the controls that take a commit
        int toggle;                                // the toggle's value at the end
        std::string a, b;                          // the fields' texts at the end
    };
    auto none = [](const Sheet&) {};
    auto dim = [](int Sheet::*c, int on) {
        return [c, on](const Sheet& s) { SetCtrlAttribute(s.panel, s.*c, ATTR_DIMMED, on); };
    };
    auto click = [](int Sheet::*c) { return [c](const Sheet& s) { ScriptRealClick(s.panel, s.*c); }; };
    // Text that an input method (an on-screen keyboard, compose, dead keys) commits: Qt hands it
    // to the widget with the keyboard focus.
    auto commit = [](const char* text) {
        return [text](const Sheet& s) {
            QWidget* fokus = gui::FindPanel(s.panel)->window->window()->focusWidget();
            ASSERT_NE(fokus, nullptr);
            QInputMethodEvent e;
            e.setCommitString(QString::fromUtf8(text));
            QCoreApplication::sendEvent(fokus, &e);
        };
    };
    auto type12 = [](const Sheet& s) {
        ScriptKey(s.panel, s.a, '1');
        ScriptKey(s.panel, s.a, '2');
    };
    const std::vector<Case> cases = {
        {"Start as it was", none, click(&Sheet::start), none, {&Sheet::start}, 1, "", ""},
        {"a dimmed Start undimmed after the wait",
         dim(&Sheet::start, 1),
         click(&Sheet::start),
         dim(&Sheet::start, 0),
         {},
         1,
         "",
         ""},
        {"Start dimmed and enabled again during the wait: as the user saw it",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.start);
             SetCtrlAttribute(s.panel, s.start, ATTR_DIMMED, 1);
             SetCtrlAttribute(s.panel, s.start, ATTR_DIMMED, 0);
         },
         none,
         {&Sheet::start},
         1,
         "",
         ""},
        {"Start dimmed during the wait and still dimmed",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.start);
             SetCtrlAttribute(s.panel, s.start, ATTR_DIMMED, 1);
         },
         none,
         {},
         1,
         "",
         ""},
        {"Start hidden and shown again during the wait",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.start);
             SetCtrlAttribute(s.panel, s.start, ATTR_VISIBLE, 0);
             SetCtrlAttribute(s.panel, s.start, ATTR_VISIBLE, 1);
         },
         none,
         {},
         1,
         "",
         ""},
        {"the window dimmed and enabled again during the wait: as the user saw it",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.start);
             SetPanelAttribute(s.panel, ATTR_DIMMED, 1);
             SetPanelAttribute(s.panel, ATTR_DIMMED, 0);
         },
         none,
         {&Sheet::start},
         1,
         "",
         ""},
        {"the toggle moved under the click",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.start);
             SetCtrlAttribute(s.panel, s.start, ATTR_LEFT, 240);
             SetCtrlAttribute(s.panel, s.toggle, ATTR_LEFT, 20);
         },
         none,
         {},
         1,
         "",
         ""},
        {"the toggle as it was", none, click(&Sheet::toggle), none, {&Sheet::toggle}, 0, "", ""},
        {"the toggle set to 0 by the program during the wait",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.toggle);
             SetCtrlVal(s.panel, s.toggle, 0);
         },
         none,
         {},
         0,
         "",
         ""},
        {"the toggle set to 0 by the program after the wait",
         none,
         click(&Sheet::toggle),
         [](const Sheet& s) { SetCtrlVal(s.panel, s.toggle, 0); },
         {},
         0,
         "",
         ""},
        {"the toggle written with its own value",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.toggle);
             SetCtrlVal(s.panel, s.toggle, 1);
         },
         none,
         {&Sheet::toggle},
         0,
         "",
         ""},
        {"keys into the field as it was", none, type12, none, {}, 1, "12", ""},
        {"keys into a field that the program rewrote",
         none,
         [&](const Sheet& s) {
             type12(s);
             SetCtrlVal(s.panel, s.a, "x");
         },
         none,
         {},
         1,
         "x",
         ""},
        {"keys after the program moved the focus",
         none,
         [&](const Sheet& s) {
             type12(s);
             SetActiveCtrl(s.panel, s.b);
         },
         none,
         {},
         1,
         "",
         ""},
        {"keys after a click on the other field go to that field",
         none,
         [](const Sheet& s) {
             ScriptRealClick(s.panel, s.b);
             ScriptKey(s.panel, 0, '5');
         },
         none,
         {},
         1,
         "",
         "5"},
        {"keys after a Tab go to the field that Tab moves to",
         none,
         [](const Sheet& s) {
             ScriptKey(s.panel, 0, VAL_TAB_VKEY);
             ScriptKey(s.panel, 0, '5');
         },
         none,
         {},
         1,
         "",
         "5"},
        // The tab order: Start, Pause, A, B, OK. Tabs held past the buttons reach the field they
        // move to; a key at a button that held Tabs moved to acts on nothing the user saw focused.
        {"keys after Tabs past the buttons go to the field that the Tabs move to",
         none,
         [](const Sheet& s) {
             for (int i = 0; i < 5; ++i) ScriptKey(s.panel, 0, VAL_TAB_VKEY);
             ScriptKey(s.panel, 0, '5');
         },
         none,
         {},
         1,
         "5",
         ""},
        {"Space at a toggle that held Tabs moved to is dropped",
         none,
         [](const Sheet& s) {
             for (int i = 0; i < 4; ++i) ScriptKey(s.panel, 0, VAL_TAB_VKEY);
             ScriptKey(s.panel, 0, ' ');
             ScriptKey(s.panel, 0, VAL_TAB_VKEY);
             ScriptKey(s.panel, 0, '5');
         },
         none,
         {},
         1,
         "5",
         ""},
        {"a committed text of an input method into the field as it was",
         none,
         commit("12"),
         none,
         {},
         1,
         "12",
         ""},
        {"a committed text of an input method into a field that the program rewrote",
         none,
         [&](const Sheet& s) {
             commit("12")(s);
             SetCtrlVal(s.panel, s.a, "x");
         },
         none,
         {},
         1,
         "x",
         ""},
        {"a committed text of an input method after a Tab goes to the field that Tab moves to",
         none,
         [&](const Sheet& s) {
             ScriptKey(s.panel, 0, VAL_TAB_VKEY);
             commit("5")(s);
         },
         none,
         {},
         1,
         "",
         "5"},
        {"Enter with OK shown",
         none,
         [](const Sheet& s) { ScriptKey(s.panel, 0, VAL_ENTER_VKEY); },
         none,
         {&Sheet::ok},
         1,
         "",
         ""},
        {"Enter while OK was dimmed, undimmed after the wait",
         dim(&Sheet::ok, 1),
         [](const Sheet& s) { ScriptKey(s.panel, 0, VAL_ENTER_VKEY); },
         dim(&Sheet::ok, 0),
         {},
         1,
         "",
         ""},
    };
    for (const LoopPlace& place : kLoopPlaces)
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(place.name) + ": " + k.name);
            RunWindowAt(place, [&]() {
                const Sheet s = NewSheet();
                g_acted.clear();
                k.before(s);
                DuringWait d;
                d.act = [&]() { k.during(s); };
                StartTimer(s.panel, &d);
                DelayUntilDone(d);
                EXPECT_TRUE(g_acted.empty()) << "nothing acts in the middle of the wait";
                k.after(s);
                PollAll();
                std::vector<int> acted;
                for (int Sheet::*c : k.acted) acted.push_back(s.*c);
                EXPECT_EQ(g_acted, acted);
                int toggle = -1;
                GetCtrlVal(s.panel, s.toggle, &toggle);
                EXPECT_EQ(toggle, k.toggle);
                EXPECT_EQ(Text(s.panel, s.a), k.a);
                EXPECT_EQ(Text(s.panel, s.b), k.b);
                DiscardPanel(s.panel);
            });
        }
}

namespace {

// What comes after two clicks held during a wait: nothing, or a box that the first one's commit,
// delivered after the wait, opens (from the window's loop that took it, from its callback, a window
// with a loop of its own from its callback, a question that the scripted user answers from the
// window's loop), or a box that the program opens after the wait; or no box, but the second click's
// target dimmed by the first one's handling for a moment and enabled again.
enum class Opens {
    Nothing,
    BoxFromTheLoop,
    BoxFromItsCallback,
    LoopFromItsCallback,
    QuestionFromTheLoop,
    BoxAfterTheWait,
    ToggleDimmedForAMoment  // the window's loop dims the toggle around an exchange for Start
};
Opens g_opens = Opens::BoxFromTheLoop;
int g_boxes = 0;

// A box with a loop of its own, modal or a window beside the others, answered after a few polls.
void OpenBox(bool modal) {
    ++g_boxes;
    const int box = NewPanel(0, "Warnung", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 160);
    NewCtrl(box, CTRL_COMMAND_BUTTON, "OK", 20, 20);
    if (modal)
        InstallPopup(box);
    else
        DisplayPanel(box);
    int p = 0, c = 0;
    for (int i = 0; i < 5; ++i) GetUserEvent(0, &p, &c);
    DiscardPanel(box);
    // The program goes on with the card after the answer: meanwhile the window below is the active
    // one again.
    Delay(0.1);
}

int StartOpens(int panel, int control, int event, void* data, int d1, int d2) {
    LogCommit(panel, control, event, data, d1, d2);
    if (event == EVENT_COMMIT &&
        (g_opens == Opens::BoxFromItsCallback || g_opens == Opens::LoopFromItsCallback))
        OpenBox(g_opens == Opens::BoxFromItsCallback);
    return 0;
}

// The two clicks on Start and the toggle, held during a wait, and the window's loop after it, that
// opens what `opens` says: the held clicks of `heldActs` act. Then the user's next click.
void TwoHeldClicks(Opens opens, const std::vector<int Sheet::*>& heldActs) {
    const bool box = opens != Opens::Nothing && opens != Opens::ToggleDimmedForAMoment;
    const Sheet s = NewSheet();
    InstallCtrlCallback(s.panel, s.start, StartOpens, nullptr);
    g_opens = opens;
    g_boxes = 0;
    g_acted.clear();
    DuringWait d;
    d.act = [&]() {
        ScriptRealClick(s.panel, s.start);
        ScriptRealClick(s.panel, s.toggle);
    };
    StartTimer(s.panel, &d);
    DelayUntilDone(d);
    ASSERT_TRUE(g_acted.empty()) << "nothing acts in the middle of the wait";
    if (opens == Opens::BoxAfterTheWait) OpenBox(true);
    // The window's loop after the wait: what it takes, and the box it opens for Start.
    std::vector<int> taken;
    int p = 0, c = 0;
    for (int i = 0; i < 20 && GetUserEvent(0, &p, &c) != 0; ++i) {
        taken.push_back(c);
        if (c == s.start && opens == Opens::BoxFromTheLoop) OpenBox(true);
        if (c == s.start && opens == Opens::ToggleDimmedForAMoment) {
            SetCtrlAttribute(s.panel, s.toggle, ATTR_DIMMED, 1);
            Delay(0.1);  // an exchange with the card
            SetCtrlAttribute(s.panel, s.toggle, ATTR_DIMMED, 0);
        }
        if (c == s.start && opens == Opens::QuestionFromTheLoop) {
            ++g_boxes;
            ScriptAnswerPopup(0);  // No
            EXPECT_EQ(ConfirmPopup("Warnung", "Weiter?"), 0);
        }
    }
    std::vector<int> held;
    for (int Sheet::*h : heldActs) held.push_back(s.*h);
    EXPECT_EQ(g_boxes, box ? 1 : 0);
    EXPECT_EQ(taken, held) << "what the window's loop took";
    EXPECT_EQ(g_acted, held) << "what the callbacks heard";
    int toggle = -1;
    GetCtrlVal(s.panel, s.toggle, &toggle);
    EXPECT_EQ(toggle, box ? 1 : 0);

    // The user's next click, after the box was answered, acts.
    g_opens = Opens::Nothing;
    g_acted.clear();
    ScriptRealClick(s.panel, s.toggle);
    taken.clear();
    for (int i = 0; i < 20 && GetUserEvent(0, &p, &c) != 0; ++i) taken.push_back(c);
    EXPECT_EQ(taken, std::vector<int>{s.toggle});
    EXPECT_EQ(g_acted, std::vector<int>{s.toggle});
    DiscardPanel(s.panel);
}

}  // namespace

// Two clicks held during a wait, Start and then the toggle. Where a box comes after them, whoever
// opens it, the toggle's click was given before the user saw that box: it acts on nothing, neither
// on the toggle's look and callback nor in the window's loop, also once the box is answered; a
// click on the toggle after the answer acts. Without a box both act, in their order, also where
// Start's handling dimmed the toggle for a moment: it is as the user saw it when its turn comes.
// The same for a window that a menu pick opens inside the main loop.
TEST_F(GuiInput, HeldInputBehindABoxThatEarlierHeldInputOpenedIsDropped) {
    struct Case {
        const char* name;
        Opens opens;
        std::vector<int Sheet::*> held;  // the controls that take a commit of the held clicks
    };
    const std::vector<Case> cases = {
        {"no box", Opens::Nothing, {&Sheet::start, &Sheet::toggle}},
        {"target dimmed and enabled again by the first commit's handling: the second click acts",
         Opens::ToggleDimmedForAMoment,
         {&Sheet::start, &Sheet::toggle}},
        {"a modal box from the window's loop", Opens::BoxFromTheLoop, {&Sheet::start}},
        {"a modal box from Start's callback", Opens::BoxFromItsCallback, {&Sheet::start}},
        {"a window with its loop from Start's callback", Opens::LoopFromItsCallback, {&Sheet::start}},
        {"a question answered by the scripted user from the window's loop",
         Opens::QuestionFromTheLoop,
         {&Sheet::start}},
        {"a modal box from the program after the wait", Opens::BoxAfterTheWait, {}},
    };
    for (const LoopPlace& place : kLoopPlaces)
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(place.name) + ": " + k.name);
            RunWindowAt(place, [&]() { TwoHeldClicks(k.opens, k.held); });
        }
}

namespace {

int g_picks = 0;
void CountPick(int, int, void*, int) {
    ++g_picks;
}

}  // namespace

// A menu item picked while the program waits (with its key, or with a click in the open menu) is
// picked after the wait only when it shows what the user saw: not dimmed, renamed or checked.
TEST_F(GuiInput, AMenuPickHeldDuringAWaitActsOnlyOnTheItemAsTheUserSawIt) {
    const int window = NewPanel(0, "Hauptfenster", 40, 40, 150, 300);
    const int bar = NewMenuBar(window);
    const int menu = NewMenu(bar, "__Datei", -1);
    const int item = NewMenuItem(bar, menu, -1, "Senden", CountPick, nullptr);
    SetMenuBarAttribute(bar, item, ATTR_ITEM_SHORTCUT, 's' | VAL_MENUKEY_MODIFIER);
    DisplayPanel(window);
    gui::MenuBar* record = gui::FindMenuBar(bar);
    QMenuBar* qbar = record->bar;
    QMenu* qmenu = record->entries.at(menu).qmenu;
    QAction* action = record->entries.at(item).action;
    auto set = [&](int attribute, int value) { SetMenuBarAttribute(bar, item, attribute, value); };
    // The user opens the menu before the wait and clicks the item during it.
    auto openMenu = [&]() {
        const QPointF title = QRectF(qbar->actionGeometry(qmenu->menuAction())).center();
        const quint64 stamp = ScriptNextStamp();
        ScriptMouseEvent(qbar, title, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier, stamp);
        ScriptMouseEvent(qbar, title, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier, stamp);
        ASSERT_TRUE(qmenu->isVisible());
    };
    auto clickItem = [&]() {
        const QPointF at = QRectF(qmenu->actionGeometry(action)).center();
        const quint64 stamp = ScriptNextStamp();
        ScriptMouseEvent(qmenu, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                         stamp);
        ScriptMouseEvent(qmenu, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                         stamp);
    };
    auto key = [&]() { ScriptKey(window, 0, 's' | VAL_MENUKEY_MODIFIER); };
    struct Case {
        const char* name;
        bool open;                     // the menu is open before the wait
        std::function<void()> before;  // the program, before the wait
        std::function<void()> during;  // the user, then the program, during the wait
        std::function<void()> after;   // the program, after the wait
        int picks;
    };
    auto none = []() {};
    const std::vector<Case> cases = {
        {"its key, the item as it was", false, none, key, none, 1},
        {"its key while the item was dimmed, undimmed after the wait", false,
         [&]() { set(ATTR_ITEM_DIMMED, 1); }, key, [&]() { set(ATTR_ITEM_DIMMED, 0); }, 0},
        {"its key, the item dimmed and enabled again during the wait: as the user saw it", false, none,
         [&]() {
             key();
             set(ATTR_ITEM_DIMMED, 1);
             set(ATTR_ITEM_DIMMED, 0);
         },
         none, 1},
        {"a click in the open menu, the item as it was", true, none, clickItem, none, 1},
        {"a click in the open menu, the item checked during the wait", true, none,
         [&]() {
             clickItem();
             set(ATTR_ITEM_CHECKED, 1);
         },
         none, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        set(ATTR_ITEM_CHECKED, 0);
        g_picks = 0;
        k.before();
        if (k.open) openMenu();
        DuringWait d;
        d.act = [&]() { k.during(); };
        StartTimer(window, &d);
        DelayUntilDone(d);
        EXPECT_EQ(g_picks, 0) << "nothing is picked in the middle of the wait";
        k.after();
        PollAll();
        EXPECT_EQ(g_picks, k.picks);
        qmenu->hide();
        PollAll();
    }
    DiscardPanel(window);
}

namespace {

// A window that names OK as its Return control: a numeric field (0 to 100, checked by the window's
// loop as a parameter window checks it), a text field, a ring, a check box, a text box, a Cancel
// button and OK.
struct Entry {
    int panel = 0, number = 0, text = 0, ring = 0, check = 0, box = 0, cancel = 0, ok = 0;
};

Entry NewEntry(bool namesOk) {
    Entry e;
    e.panel = NewPanel(0, "Sprachwahl", 40, 40, 260, 360);
    e.number = NewCtrl(e.panel, CTRL_NUMERIC, "Imin A", 20, 120);
    SetCtrlAttribute(e.panel, e.number, ATTR_DATA_TYPE, VAL_DOUBLE);
    SetCtrlVal(e.panel, e.number, 10.0);
    e.text = NewCtrl(e.panel, CTRL_STRING, "Name", 50, 120);
    e.ring = NewCtrl(e.panel, CTRL_RING, "Sprache", 80, 120);
    InsertListItem(e.panel, e.ring, -1, "Deutsch", 0);
    InsertListItem(e.panel, e.ring, -1, "English", 1);
    e.check = NewCtrl(e.panel, CTRL_CHECK_BOX, "aktiv", 110, 120);
    e.box = NewCtrl(e.panel, CTRL_TEXT_BOX, "Notiz", 130, 120);
    SetCtrlAttribute(e.panel, e.box, ATTR_HEIGHT, 60);
    e.cancel = NewCtrl(e.panel, CTRL_COMMAND_BUTTON, "Abbrechen", 220, 150);
    SetCtrlAttribute(e.panel, e.cancel, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
    e.ok = NewCtrl(e.panel, CTRL_COMMAND_BUTTON, "OK", 220, 250);
    if (namesOk) {
        EXPECT_EQ(SetPanelAttribute(e.panel, ATTR_DEFAULT_CTRL, e.ok), 0);
    }
    for (int c : {e.number, e.text, e.ring, e.check, e.box, e.cancel, e.ok})
        InstallCtrlCallback(e.panel, c, LogCommit, nullptr);
    InstallPopup(e.panel);
    return e;
}

// The window's loop until it has nothing more: each control whose commit it takes, in order. A
// commit of the numeric field is checked as a parameter window does: text that was no number or a
// value out of 0 to 100 brings the range message (a popup with a loop of its own) and the value
// put back into range.
std::vector<int> RunLoop(const Entry& e) {
    std::vector<int> taken;
    int p = 0, c = 0;
    for (int i = 0; i < 20; ++i) {
        const int event = GetUserEvent(0, &p, &c);
        if (event == 0) {
            // A second empty poll: the loop really has nothing more.
            if (GetUserEvent(0, &p, &c) == 0) break;
            taken.push_back(c);
            continue;
        }
        taken.push_back(c);
        if (p != e.panel || c != e.number) continue;
        double v = 0.0;
        GetCtrlVal(e.panel, e.number, &v);
        if (TakeRefusedCtrlEntry(e.panel, e.number) == 1 || v < 0.0 || v > 100.0) {
            const int message = NewPanel(0, "Einstellbereich", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 160);
            NewCtrl(message, CTRL_COMMAND_BUTTON, "OK", 40, 40);
            InstallPopup(message);
            GetUserEvent(0, &p, &c);
            RemovePopup(0);
            DiscardPanel(message);
            SetCtrlVal(e.panel, e.number, std::clamp(v, 0.0, 100.0));
        }
    }
    return taken;
}

}  // namespace

// Return in a field of a window that names a Return control (its OK): the field takes the key first
// (its commit, checked by the window), then OK acts as a click would, only when the entry was taken
// as typed and OK can be clicked. Return on a button, in a multi-line text box or in a window that
// names no Return control does what it did before.
TEST_F(GuiInput, ReturnInAFieldOperatesTheWindowsReturnControlAfterTheFieldTookIt) {
    struct Case {
        const char* name;
        bool namesOk;
        std::function<void(const Entry&)> before;  // the program, before the user's input
        std::function<void(const Entry&)> user;
        std::vector<int Entry::*> taken;  // the commits the window's loop takes, in order
    };
    auto none = [](const Entry&) {};
    auto typed = [](const char* text) {
        return [text](const Entry& e) { ScriptSetValue(e.panel, e.number, std::string_view(text)); };
    };
    auto returnIn = [](int Entry::*c) {
        return [c](const Entry& e) { ScriptKey(e.panel, e.*c, VAL_ENTER_VKEY); };
    };
    // The user's input given while the program waits (held back until the wait ends).
    auto duringWait = [](std::function<void(const Entry&)> act) {
        return [act](const Entry& e) {
            DuringWait d;
            d.act = [&]() { act(e); };
            const int timer = StartTimer(e.panel, &d);
            DelayUntilDone(d);
            DiscardCtrl(e.panel, timer);
        };
    };
    const std::vector<Case> cases = {
        {"a new value in range", true, none, typed("42"), {&Entry::number, &Entry::ok}},
        {"the value as it was", true, none, returnIn(&Entry::number), {&Entry::ok}},
        {"a value out of range", true, none, typed("250"), {&Entry::number}},
        {"text that is no number", true, none, typed("abc"), {&Entry::number}},
        {"a text field",
         true,
         none,
         [](const Entry& e) { ScriptSetValue(e.panel, e.text, std::string_view("Presse 3")); },
         {&Entry::text, &Entry::ok}},
        {"a closed ring", true, none, returnIn(&Entry::ring), {&Entry::ok}},
        {"a check box", true, none, returnIn(&Entry::check), {&Entry::ok}},
        {"a multi-line text box", true, none, returnIn(&Entry::box), {}},
        {"the focused Cancel", true, none, returnIn(&Entry::cancel), {&Entry::cancel}},
        {"OK dimmed",
         true,
         [](const Entry& e) { SetCtrlAttribute(e.panel, e.ok, ATTR_DIMMED, 1); },
         typed("42"),
         {&Entry::number}},
        {"OK hidden",
         true,
         [](const Entry& e) { SetCtrlAttribute(e.panel, e.ok, ATTR_VISIBLE, 0); },
         returnIn(&Entry::ring),
         {}},
        {"a window without Return control", false, none, typed("42"), {&Entry::number}},
        {"a click on Cancel before the loop took the entry",
         true,
         none,
         [](const Entry& e) {
             ScriptSetValue(e.panel, e.number, std::string_view("42"));
             ScriptRealClick(e.panel, e.cancel);
         },
         {&Entry::number, &Entry::cancel}},
        {"Return in the ring during a wait", true, none, duringWait(returnIn(&Entry::ring)), {&Entry::ok}},
        {"Return in the ring during a wait, OK dimmed and enabled again in it: as the user saw it",
         true,
         none,
         duringWait([](const Entry& e) {
             ScriptKey(e.panel, e.ring, VAL_ENTER_VKEY);
             SetCtrlAttribute(e.panel, e.ok, ATTR_DIMMED, 1);
             SetCtrlAttribute(e.panel, e.ok, ATTR_DIMMED, 0);
         }),
         {&Entry::ok}},
        {"Return in the ring during a wait, OK dimmed in it and still dimmed",
         true,
         none,
         duringWait([](const Entry& e) {
             ScriptKey(e.panel, e.ring, VAL_ENTER_VKEY);
             SetCtrlAttribute(e.panel, e.ok, ATTR_DIMMED, 1);
         }),
         {}},
        {"OK dimmed by the window when it took the entry",
         true,
         none,
         [](const Entry& e) {
             ScriptSetValue(e.panel, e.number, std::string_view("42"));
             int p = 0, c = 0;
             ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
             SetCtrlAttribute(e.panel, e.ok, ATTR_DIMMED, 1);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Entry e = NewEntry(k.namesOk);
        k.before(e);
        g_acted.clear();
        k.user(e);
        const std::vector<int> taken = RunLoop(e);
        std::vector<int> expected;
        for (int Entry::*c : k.taken) expected.push_back(e.*c);
        EXPECT_EQ(taken, expected);
        const bool okActed = std::find(g_acted.begin(), g_acted.end(), e.ok) != g_acted.end();
        EXPECT_EQ(okActed, std::find(k.taken.begin(), k.taken.end(), &Entry::ok) != k.taken.end())
            << "OK's callback and the loop agree";
        RemovePopup(0);
        DiscardPanel(e.panel);
    }
}

// Return in an open drop-down list only closes the list (and takes its row); the next Return,
// on the closed ring, operates the window's Return control.
TEST_F(GuiInput, ReturnInAnOpenListOnlyClosesTheList) {
    const Entry e = NewEntry(true);
    SetActiveCtrl(e.panel, e.ring);
    auto* combo = qobject_cast<QComboBox*>(gui::FindControl(e.panel, e.ring)->widget.data());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    ScriptKey(e.panel, e.ring, VAL_ENTER_VKEY);
    EXPECT_FALSE(combo->view()->isVisible());
    for (int c : RunLoop(e)) EXPECT_NE(c, e.ok) << "the list's Return reached OK";
    ScriptKey(e.panel, e.ring, VAL_ENTER_VKEY);
    EXPECT_EQ(RunLoop(e), std::vector<int>{e.ok});
    RemovePopup(0);
    DiscardPanel(e.panel);
}

// A window with tab pages names OK, which stands on the window: Return in a field of a page
// operates it; a Return control that does not exist on the panel is refused.
TEST_F(GuiInput, ReturnInAFieldOfATabPageOperatesTheWindowsReturnControl) {
    const int window = NewPanel(0, "Digitale E/A setzen", 40, 40, 240, 360);
    const int tabs = NewCtrl(window, CTRL_TAB, "", 10, 10);
    SetCtrlAttribute(window, tabs, ATTR_HEIGHT, 150);
    InsertTabPage(window, tabs, -1, "Digitale Eingänge");
    int page = 0;
    GetPanelHandleFromTabPage(window, tabs, 0, &page);
    const int ring = NewCtrl(page, CTRL_RING, "Eingang 1", 20, 100);
    InsertListItem(page, ring, -1, "aus", 0);
    InsertListItem(page, ring, -1, "Freigabe", 1);
    const int ok = NewCtrl(window, CTRL_COMMAND_BUTTON, "OK", 200, 250);
    EXPECT_EQ(SetPanelAttribute(window, ATTR_DEFAULT_CTRL, 999), UIE_BAD_CONTROL);
    ASSERT_EQ(SetPanelAttribute(window, ATTR_DEFAULT_CTRL, ok), 0);
    int named = 0;
    GetPanelAttribute(window, ATTR_DEFAULT_CTRL, &named);
    EXPECT_EQ(named, ok);
    GetPanelAttribute(page, ATTR_DEFAULT_CTRL, &named);
    EXPECT_EQ(named, 0) << "a panel names none until it is told";
    InstallPopup(window);
    ScriptKey(page, ring, VAL_ENTER_VKEY);
    int p = 0, c = 0;
    ASSERT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(p, window);
    EXPECT_EQ(c, ok);
    RemovePopup(0);
    DiscardPanel(window);
}

namespace {

// A profile window of the cases below: "S__tart" (Alt+T), "Weiter" (F5), the menu item Datei >
// Senden (Ctrl+S) and a table of three rows of two text cells, with the keyboard on the table.
struct Profile {
    int panel = 0, start = 0, next = 0, table = 0, bar = 0, item = 0;
};
std::vector<TablePoint> g_cellClicks;  // the active cell at each click on the table
int LogTable(int panel, int control, int event, void*, int, int) {
    if (event == EVENT_LEFT_CLICK) {
        TablePoint at;
        GetActiveTableCell(panel, control, &at);
        g_cellClicks.push_back(at);
    }
    if (event == EVENT_COMMIT) g_acted.push_back(control);
    return 0;
}

Profile NewProfile() {
    Profile p;
    p.panel = NewPanel(0, "Profil", 40, 40, 260, 360);
    p.bar = NewMenuBar(p.panel);
    const int menu = NewMenu(p.bar, "__Datei", -1);
    p.item = NewMenuItem(p.bar, menu, -1, "Senden", CountPick, nullptr);
    SetMenuBarAttribute(p.bar, p.item, ATTR_ITEM_SHORTCUT, 's' | VAL_MENUKEY_MODIFIER);
    p.start = NewCtrl(p.panel, CTRL_COMMAND_BUTTON, "S__tart", 200, 20);
    p.next = NewCtrl(p.panel, CTRL_COMMAND_BUTTON, "Weiter", 200, 120);
    SetCtrlAttribute(p.panel, p.next, ATTR_SHORTCUT_KEY, VAL_F1_VKEY + (4 << 8));
    for (int c : {p.start, p.next}) InstallCtrlCallback(p.panel, c, LogCommit, nullptr);
    p.table = NewCtrl(p.panel, CTRL_TABLE, "", 20, 20);
    SetCtrlAttribute(p.panel, p.table, ATTR_WIDTH, 300);
    SetCtrlAttribute(p.panel, p.table, ATTR_HEIGHT, 160);
    InsertTableColumns(p.panel, p.table, -1, 2, VAL_CELL_STRING);
    InsertTableRows(p.panel, p.table, -1, 3);
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 2; ++column)
            SetTableCellVal(p.panel, p.table, TablePoint{column, row},
                            std::to_string(column) + "/" + std::to_string(row));
    InstallCtrlCallback(p.panel, p.table, LogTable, nullptr);
    DisplayPanel(p.panel);
    SetActiveCtrl(p.panel, p.table);
    return p;
}

// A click on a cell of the table, through the window system.
void ClickCell(const Profile& p, TablePoint cell) {
    auto* t = static_cast<QAbstractItemView*>(gui::FindControl(p.panel, p.table)->widget.data());
    const QPointF at = QRectF(t->visualRect(t->model()->index(cell.y - 1, cell.x - 1))).center();
    const quint64 stamp = ScriptNextStamp();
    ScriptMouseEvent(t->viewport(), at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier, stamp);
    ScriptMouseEvent(t->viewport(), at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier, stamp);
}

// "7" and Enter typed into the table's active cell.
void TypeIntoCell(const Profile& p) {
    ScriptKey(p.panel, 0, '7');
    ScriptKey(p.panel, 0, VAL_ENTER_VKEY);
}

std::string CellText(const Profile& p, TablePoint cell) {
    std::string text;
    GetTableCellVal(p.panel, p.table, cell, &text);
    return text;
}

// Polls the window's loop until `done`, at most `bound` seconds of the program clock.
bool PollUntil(const std::function<bool()>& done, double bound) {
    const double end = Timer() + bound;
    int panel = 0, control = 0;
    while (!done() && Timer() < end) GetUserEvent(0, &panel, &control);
    return done();
}

}  // namespace

// Input of every kind held during a wait acts after it only while its window takes the user's
// input as it did then: never behind a modal box that came over the window after the wait (inside
// the box's loop, nor once the box is gone), nor in a window that is no longer the active one.
TEST_F(GuiInput, HeldInputOfEveryKindActsOnlyWhileItsWindowTakesTheUsersInput) {
    const TablePoint cell{2, 2};
    struct Kind {
        const char* name;
        std::function<void(const Profile&)> before;  // the user, before the wait
        std::function<void(const Profile&)> during;  // the user, during the wait
        std::function<bool(const Profile&)> acted;
    };
    auto none = [](const Profile&) {};
    const std::vector<Kind> kinds = {
        {"a button's mnemonic", none,
         [](const Profile& p) { ScriptKey(p.panel, 0, 't' | VAL_UNDERLINE_MODIFIER); },
         [](const Profile& p) { return g_acted == std::vector<int>{p.start}; }},
        {"a control's shortcut key", none,
         [](const Profile& p) { ScriptKey(p.panel, 0, VAL_F1_VKEY + (4 << 8)); },
         [](const Profile& p) { return g_acted == std::vector<int>{p.next}; }},
        {"a menu item's key", none,
         [](const Profile& p) { ScriptKey(p.panel, 0, 's' | VAL_MENUKEY_MODIFIER); },
         [](const Profile&) { return g_picks == 1; }},
        {"a click on a cell", none, [&](const Profile& p) { ClickCell(p, cell); },
         [&](const Profile&) {
             return g_cellClicks.size() == 1 && g_cellClicks[0].x == 2 && g_cellClicks[0].y == 2;
         }},
        {"typing into a cell", [&](const Profile& p) { SetActiveTableCell(p.panel, p.table, cell); },
         TypeIntoCell,
         [&](const Profile& p) { return g_acted == std::vector<int>{p.table} && CellText(p, cell) == "7"; }},
    };
    struct Situation {
        const char* name;
        bool acts;
        std::function<int()> during;  // the program, after the user, during the wait: a window it showed
        bool box;                     // the program shows a modal box after the wait
    };
    const std::vector<Situation> situations = {
        {"the window as it was", true, []() { return 0; }, false},
        {"a modal box after the wait", false, []() { return 0; }, true},
        {"another window made active during the wait", false,
         []() {
             const int other = NewPanel(0, "Info", 60, 300, 80, 160);
             DisplayPanel(other);
             QWidget* window = gui::FindPanel(other)->window;
             window->activateWindow();
             // The window system answers the request with an event of its own, taken in with a
             // later pass of the loop: the wait may end first when its end and this timer come due
             // in one pass (a busy machine). The window is the active one once that event came,
             // still inside the wait, as the situation says.
             const double end = Timer() + 10.0;
             while (QGuiApplication::focusWindow() != window->windowHandle() && Timer() < end)
                 QCoreApplication::processEvents();
             return other;
         },
         false},
    };
    for (const Situation& s : situations) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + ", " + s.name);
            const Profile p = NewProfile();
            g_acted.clear();
            g_picks = 0;
            g_cellClicks.clear();
            k.before(p);
            int other = 0;
            DuringWait d;
            d.act = [&]() {
                k.during(p);
                other = s.during();
            };
            StartTimer(p.panel, &d);
            DelayUntilDone(d);
            EXPECT_FALSE(k.acted(p)) << "nothing acts in the middle of the wait";
            if (other != 0) {
                ASSERT_EQ(QGuiApplication::focusWindow(), gui::FindPanel(other)->window->windowHandle());
            }
            int box = 0;
            if (s.box) {
                box = NewPanel(0, "Warnung", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 160);
                InstallPopup(box);
            }
            if (s.acts) {
                EXPECT_TRUE(PollUntil([&]() { return k.acted(p); }, 10.0));
            } else {
                PollUntil([&]() { return k.acted(p); }, 0.5);
                if (box != 0) {
                    DiscardPanel(box);
                    PollUntil([&]() { return k.acted(p); }, 0.5);
                }
                EXPECT_FALSE(k.acted(p));
                EXPECT_TRUE(g_acted.empty() && g_picks == 0 && g_cellClicks.empty())
                    << "nothing else acts either";
            }
            if (other != 0) DiscardPanel(other);
            DiscardPanel(p.panel);
        }
    }
}

// A click or typing held for a cell of a table acts after the wait only on that cell as the user
// saw it: not when the program rewrote, dimmed or undimmed it meanwhile, nor when rows inserted or
// removed before it moved it (the click would meet another cell, the keys the cell in another row).
TEST_F(GuiInput, HeldInputForATableCellActsOnlyOnTheCellAsTheUserSawIt) {
    const TablePoint cell{2, 2};
    struct Change {
        const char* name;
        std::function<void(const Profile&)> program;  // during the wait, after the user
        bool acts;
    };
    const std::vector<Change> changes = {
        {"none", [](const Profile&) {}, true},
        {"the cell rewritten", [&](const Profile& p) { SetTableCellVal(p.panel, p.table, cell, "neu"); },
         false},
        {"the cell dimmed and undimmed",
         [&](const Profile& p) {
             SetTableCellAttribute(p.panel, p.table, cell, ATTR_CELL_MODE, VAL_CELL_INDICATOR);
             SetTableCellAttribute(p.panel, p.table, cell, ATTR_CELL_MODE, VAL_CELL_HOT);
         },
         false},
        {"a row inserted before it", [](const Profile& p) { InsertTableRows(p.panel, p.table, 1, 1); },
         false},
        {"a row removed before it", [](const Profile& p) { DeleteTableRows(p.panel, p.table, 1, 1); }, false},
        {"a row appended after it", [](const Profile& p) { InsertTableRows(p.panel, p.table, -1, 1); }, true},
        {"another cell rewritten",
         [](const Profile& p) {
             SetTableCellVal(p.panel, p.table, TablePoint{1, 3}, "neu");
         },
         true},
        {"the cell written with its own text",
         [&](const Profile& p) { SetTableCellVal(p.panel, p.table, cell, "2/2"); }, true},
    };
    // What the user does during the wait: a click on the cell, typing into the active cell, or both
    // (the keys then go to the cell the click made the active one).
    struct Input {
        const char* name;
        bool click, typing;
    };
    const Input inputs[] = {
        {"a click", true, false}, {"typing", false, true}, {"a click, then typing", true, true}};
    for (const Input& in : inputs) {
        for (const Change& k : changes) {
            SCOPED_TRACE(std::string(in.name) + ", " + k.name);
            const Profile p = NewProfile();
            g_acted.clear();
            g_cellClicks.clear();
            SetActiveTableCell(p.panel, p.table, in.click ? TablePoint{1, 1} : cell);
            DuringWait d;
            d.act = [&]() {
                if (in.click) ClickCell(p, cell);
                if (in.typing) TypeIntoCell(p);
                k.program(p);
            };
            StartTimer(p.panel, &d);
            DelayUntilDone(d);
            std::vector<std::string> before;  // the table's texts after the wait
            int rows = 0;
            GetNumTableRows(p.panel, p.table, &rows);
            for (int row = 1; row <= rows; ++row)
                for (int column = 1; column <= 2; ++column)
                    before.push_back(CellText(p, TablePoint{column, row}));
            PollAll();
            std::vector<std::string> after;
            for (int row = 1; row <= rows; ++row)
                for (int column = 1; column <= 2; ++column)
                    after.push_back(CellText(p, TablePoint{column, row}));
            const bool clicked = k.acts && in.click, typed = k.acts && in.typing;
            EXPECT_EQ(g_cellClicks.size(), clicked ? 1u : 0u);
            if (clicked && g_cellClicks.size() == 1) {
                EXPECT_TRUE(g_cellClicks[0].x == cell.x && g_cellClicks[0].y == cell.y);
            }
            EXPECT_EQ(g_acted, typed ? std::vector<int>{p.table} : std::vector<int>{});
            if (typed) before[2 * (cell.y - 1) + (cell.x - 1)] = "7";
            EXPECT_EQ(after, before);
            DiscardPanel(p.panel);
        }
    }
}
