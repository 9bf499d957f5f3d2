// The end of widgets discarded while a handler of their own runs: a menu item or a button whose
// callback opens a box, and under that box a timer (the card's status, found lost) rebuilds the
// menu bar or closes the window. What was discarded outlives the box's loop and the handler that
// called the callback, and is freed after it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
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

// What the timer does once, under the box: the loss of the card as the program meets it.
// It acts only while the box is up: a tick before the pick (a busy machine lets one through while
// the window is shown) must not take the bar away before the user reaches it.
std::function<void()> g_underTheBox;
bool g_done = false;
bool g_boxUp = false;

int Loss(int, int, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK || g_done || !g_boxUp || !g_underTheBox) return 0;
    g_done = true;
    g_underTheBox();
    return 0;
}

// The guarded objects as the box's loop returned: whether each was still there.
std::vector<bool> g_aliveAfterBox;
std::vector<QPointer<QObject>> g_guarded;

// A question box with a loop of its own, as the program's message box runs it: polls until the timer
// has acted (the program clock, at most 10 s), then a few more times, and closes.
void AskUnderTheBox() {
    const int box = NewPanel(0, "Frage", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 80, 200);
    NewCtrl(box, CTRL_COMMAND_BUTTON, "__Ja", 40, 20);
    InstallPopup(box);
    g_boxUp = true;
    int p = 0, c = 0;
    const double end = Timer() + 10.0;
    while (!g_done && Timer() < end) GetUserEvent(0, &p, &c);
    for (int i = 0; i < 5; ++i) GetUserEvent(0, &p, &c);
    g_boxUp = false;
    RemovePopup(0);
    DiscardPanel(box);
    g_aliveAfterBox.clear();
    for (const auto& g : g_guarded) g_aliveAfterBox.push_back(!g.isNull());
}

void AskPick(int, int, void*, int) {
    AskUnderTheBox();
}

int AskCommit(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) AskUnderTheBox();
    return 0;
}

class GuiLifetime : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        g_done = false;
        g_boxUp = false;
        g_underTheBox = nullptr;
        g_aliveAfterBox.clear();
        g_guarded.clear();
        main_ = NewPanel(0, "TERV", 20, 20, 200, 320);
        timer_ = NewCtrl(main_, CTRL_TIMER, "", 0, 0);
        InstallCtrlCallback(main_, timer_, Loss, nullptr);
        SetCtrlAttribute(main_, timer_, ATTR_INTERVAL, 0.05);
        DisplayPanel(main_);
    }
    void TearDown() override {
        g_underTheBox = nullptr;
        DiscardPanel(main_);
        ScriptEnd();
    }

    // Polls as the main window's loop does after the handler returned (at most 10 s).
    static bool FreedAfterwards() {
        int p = 0, c = 0;
        const auto gone = [] {
            for (const auto& g : g_guarded)
                if (g) return false;
            return true;
        };
        const double end = Timer() + 10.0;
        while (!gone() && Timer() < end) GetUserEvent(0, &p, &c);
        return gone();
    }

    int main_ = 0;
    int timer_ = 0;
};

// Datei > Beenden by keys or by the mouse; under its question the menu bar is rebuilt, as the main
// window rebuilds it after a lost card. The menu whose handler runs the pick outlives the question.
TEST_F(GuiLifetime, AMenuBarRebuiltUnderAPicksQuestionOutlivesThePick) {
    struct Case {
        const char* name;
        std::function<void(int bar, int item)> pick;
    };
    const std::vector<Case> cases = {
        {"keys",
         [this](int, int) {
             ScriptKey(main_, 0, 'd' | VAL_UNDERLINE_MODIFIER);  // the menu opens
             ScriptKey(main_, 0, 'b');                           // the open menu takes the key
         }},
        {"mouse", [](int bar, int item) { ASSERT_EQ(ScriptMenuPick(bar, item), 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_done = false;
        g_guarded.clear();
        const int bar = NewMenuBar(main_);
        const int menu = NewMenu(bar, "__Datei", -1);
        const int item = NewMenuItem(bar, menu, -1, "__Beenden", AskPick, nullptr);
        g_guarded = {gui::FindMenuBar(bar)->bar.data(), gui::FindMenuBar(bar)->entries[menu].qmenu.data()};
        g_underTheBox = [this, bar]() {
            DiscardMenuBar(bar);
            const int fresh = NewMenuBar(main_);
            NewMenuItem(fresh, NewMenu(fresh, "__Datei", -1), -1, "__Beenden", AskPick, nullptr);
        };
        DisplayPanel(main_);  // shown with its bar laid out
        // The window has the keyboard, as after the user's click into it.
        QWidget* window = gui::FindPanel(main_)->window;
        window->activateWindow();
        ProcessSystemEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), window->windowHandle());
        k.pick(bar, item);
        ASSERT_TRUE(g_done) << "the pick ran its question";
        EXPECT_EQ(g_aliveAfterBox, (std::vector<bool>{true, true})) << "the menu bar and the menu";
        EXPECT_EQ(gui::FindMenuBar(bar), nullptr) << "the handle went at once";
        EXPECT_TRUE(FreedAfterwards());
        DiscardMenuBar(GetPanelMenuBar(main_));
    }
}

// A window with a button: the button's question, and under it the window closed or the button
// discarded (a card lost under a command window's own button). By click or by key.
TEST_F(GuiLifetime, AWindowOrControlDiscardedUnderItsOwnCallbackOutlivesIt) {
    struct Case {
        const char* name;
        bool byKey;
        bool wholeWindow;
    };
    const std::vector<Case> cases = {
        {"click, window closed", false, true},
        {"key, window closed", true, true},
        {"click, button discarded", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_done = false;
        const int window = NewPanel(0, "Ventil", 60, 60, 120, 240);
        const int button = NewCtrl(window, CTRL_COMMAND_BUTTON, "__Start", 20, 20);
        InstallCtrlCallback(window, button, AskCommit, nullptr);
        SetCtrlAttribute(window, button, ATTR_SHORTCUT_KEY, VAL_F1_VKEY + (4 << 8));
        DisplayPanel(window);
        g_guarded = {gui::FindControl(window, button)->widget.data()};
        if (k.wholeWindow) g_guarded.push_back(gui::FindPanel(window)->window.data());
        g_underTheBox = [&]() {
            if (k.wholeWindow)
                DiscardPanel(window);
            else
                DiscardCtrl(window, button);
        };
        if (k.byKey)
            ScriptKey(window, 0, VAL_F1_VKEY + (4 << 8));
        else
            ASSERT_EQ(ScriptCommit(window, button), 0);
        ASSERT_TRUE(g_done) << "the button ran its question";
        EXPECT_EQ(g_aliveAfterBox, std::vector<bool>(g_guarded.size(), true));
        EXPECT_EQ(gui::FindControl(window, button), nullptr) << "the handle went at once";
        EXPECT_TRUE(FreedAfterwards());
        if (gui::FindPanel(window)) DiscardPanel(window);
    }
}

}  // namespace
