// Events and loops: modal dialogs run by a scripted user, callbacks, keys, timers in loops.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/panel_desc.h"
#include "platform/util/clock.h"
#include "support/scripted_user.h"

Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

std::vector<std::string> g_log;

int LogCallback(int, int control, int event, void*, int data1, int) {
    g_log.push_back(std::to_string(control) + ":" + std::to_string(event) + ":" + std::to_string(data1));
    return 0;
}

int SwallowCommit(int, int, int event, void*, int, int) {
    return event == EVENT_COMMIT ? 1 : 0;
}

// A dialog as the windows of the program run it: a modal popup with a numeric field, OK and
// Cancel, and a loop that takes user events until OK or Cancel. Returns 1 OK (value read), 0 Cancel.
int RunDialog(int* value) {
    int panel = NewPanel(0, "Dialog", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 120, 240);
    int field = NewCtrl(panel, CTRL_NUMERIC, "Wert", 20, 80);
    int ok = NewCtrl(panel, CTRL_COMMAND_BUTTON, "__OK", 80, 40);
    int cancel = NewCtrl(panel, CTRL_COMMAND_BUTTON, "__Abbrechen", 80, 140);
    SetCtrlAttribute(panel, cancel, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
    SetCtrlVal(panel, field, *value);
    InstallPopup(panel);
    int result = -1;
    while (result < 0) {
        int p = 0, c = 0;
        const int event = GetUserEvent(1, &p, &c);
        if (event == 0) break;  // the script ran dry: the dialog was not ended
        if (event != EVENT_COMMIT || p != panel) continue;
        if (c == ok) {
            GetCtrlVal(panel, field, value);
            result = 1;
        } else if (c == cancel) {
            result = 0;
        }
    }
    RemovePopup(0);
    DiscardPanel(panel);
    return result;
}

class GuiLoops : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        g_log.clear();
    }
    void TearDown() override { ScriptEnd(); }
};

// Ids inside RunDialog: the field is 2, OK 3, Cancel 4 (ids count from 2 in a new panel).
constexpr int kField = 2, kOk = 3, kCancel = 4;

TEST_F(GuiLoops, ModalDialogEndsWithOkAndTheValueTheUserTyped) {
    ScriptQueueValue(0, kField, 17);
    ScriptQueueCommit(0, kOk);
    int value = 5;
    EXPECT_EQ(RunDialog(&value), 1);
    EXPECT_EQ(value, 17);
    EXPECT_EQ(ScriptPendingActions(), 0);
}

TEST_F(GuiLoops, ModalDialogEndsWithCancelByButtonOrEscape) {
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const std::vector<Case> cases = {
        {"button", []() { ScriptQueueCommit(0, kCancel); }},
        {"escape key", []() { ScriptQueueKey(0, kField, VAL_ESC_VKEY); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ScriptQueueValue(0, kField, 99);
        tc.cancel();
        int value = 5;
        EXPECT_EQ(RunDialog(&value), 0);
        EXPECT_EQ(value, 5);
    }
}

TEST_F(GuiLoops, CallbackSeesEventsInOrderAndASwallowedCommitNeverReachesTheLoop) {
    int panel = NewPanel(0, "cb", 0, 0, 100, 100);
    int a = NewCtrl(panel, CTRL_NUMERIC, "a", 10, 10);
    int b = NewCtrl(panel, CTRL_COMMAND_BUTTON, "b", 40, 10);
    InstallCtrlCallback(panel, a, LogCallback, nullptr);
    InstallCtrlCallback(panel, b, SwallowCommit, nullptr);
    DisplayPanel(panel);
    ASSERT_EQ(ScriptSetValue(panel, a, 3), 0);
    ASSERT_EQ(ScriptCommit(panel, b), 0);
    // Typed: Ctrl+A selects the old text, "3", Enter; then the change and the commit.
    EXPECT_EQ(g_log, (std::vector<std::string>{"2:7:" + std::to_string('a' | VAL_MENUKEY_MODIFIER), "2:7:51",
                                               "2:7:" + std::to_string(VAL_ENTER_VKEY), "2:2:0", "2:1:0"}));
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, a);
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);  // b's commit was swallowed
    DiscardPanel(panel);
}

TEST_F(GuiLoops, EventsOfADiscardedPanelAreDropped) {
    int panel = NewPanel(0, "gone", 0, 0, 100, 100);
    int b = NewCtrl(panel, CTRL_COMMAND_BUTTON, "b", 10, 10);
    DisplayPanel(panel);
    ScriptCommit(panel, b);
    DiscardPanel(panel);
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
}

int ReplaceWithStar(int, int, int event, void*, int key, int token) {
    if (event != EVENT_KEYPRESS) return 0;
    if ((key & VAL_VKEY_MASK) == VAL_BACKSPACE_VKEY) return 1;  // swallowed
    if (key & VAL_ASCII_KEY_MASK) SetKeyPressEventKey(token, '*');
    return 0;
}

int g_shortcutHits = 0;
int CountCommit(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) ++g_shortcutHits;
    return 0;
}

TEST_F(GuiLoops, KeyCallbacksSwallowOrReplaceKeysAndShortcutsCommit) {
    int panel = NewPanel(0, "keys", 0, 0, 100, 200);
    int entry = NewCtrl(panel, CTRL_STRING, "e", 10, 10);
    int hidden = NewCtrl(panel, CTRL_FLAT_BUTTON, "", -15, -15);
    InstallCtrlCallback(panel, entry, ReplaceWithStar, nullptr);
    InstallCtrlCallback(panel, hidden, CountCommit, nullptr);
    const int combo = VAL_MENUKEY_MODIFIER | VAL_UNDERLINE_MODIFIER | VAL_DOWN_ARROW_VKEY;
    SetCtrlAttribute(panel, hidden, ATTR_SHORTCUT_KEY, combo);
    SetCtrlAttribute(panel, hidden, ATTR_BACKCOLOR, VAL_TRANSPARENT);
    DisplayPanel(panel);
    g_shortcutHits = 0;
    EXPECT_EQ(ScriptKey(panel, entry, VAL_BACKSPACE_VKEY), 1);
    EXPECT_EQ(ScriptKey(panel, entry, 'a'), 0);
    EXPECT_EQ(ScriptKey(panel, entry, combo), 1);  // taken by the shortcut
    EXPECT_EQ(g_shortcutHits, 1);
    SetCtrlAttribute(panel, hidden, ATTR_DIMMED, 1);  // a dimmed control answers no shortcut
    EXPECT_EQ(ScriptKey(panel, entry, combo), 0);
    EXPECT_EQ(g_shortcutHits, 1);
    EXPECT_EQ(SetKeyPressEventKey(12345, 'x'), UIE_BAD_STATE);  // outside a key callback
    DiscardPanel(panel);
}

int g_ticks = 0;
int CountTicks(int, int, int event, void*, int, int) {
    if (event == EVENT_TIMER_TICK) ++g_ticks;
    return 0;
}

TEST_F(GuiLoops, TimerFiresInsideAModalLoopAndNotWhileSuspended) {
    int main = NewPanel(0, "main", 0, 0, 100, 100);
    int timer = NewCtrl(main, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(main, timer, CountTicks, nullptr);
    SetCtrlAttribute(main, timer, ATTR_INTERVAL, 0.01);
    g_ticks = 0;
    // The user presses OK only after the timer has ticked three times.
    ScriptSetLoopHook([]() {
        if (g_ticks >= 3) {
            ScriptSetLoopHook({});
            ScriptQueueCommit(0, kOk);
        }
    });
    int value = 1;
    EXPECT_EQ(RunDialog(&value), 1);
    EXPECT_GE(g_ticks, 3);

    SuspendTimerCallbacks();
    const int before = g_ticks;
    const double end = Timer() + 0.1;
    while (Timer() < end) ProcessSystemEvents();
    EXPECT_EQ(ScriptFireTimer(main, timer), 0);
    EXPECT_EQ(g_ticks, before);
    ResumeTimerCallbacks();
    SetCtrlAttribute(main, timer, ATTR_INTERVAL, 1000.0);  // no tick of its own from here on
    ASSERT_EQ(ScriptFireTimer(main, timer), 1);
    EXPECT_EQ(g_ticks, before + 1);
    SetCtrlAttribute(main, timer, ATTR_ENABLED, 0);
    EXPECT_EQ(ScriptFireTimer(main, timer), 0);
    EXPECT_EQ(g_ticks, before + 1);
    EXPECT_EQ(ScriptFireTimer(main, 9999), UIE_BAD_CONTROL);
    DiscardPanel(main);
}

int g_nested = 0;
int g_maxNested = 0;
int NestedTick(int, int, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) return 0;
    ++g_nested;
    g_maxNested = std::max(g_maxNested, g_nested);
    const double end = Timer() + 0.05;  // a tick that runs a loop of its own, as a message box does
    while (Timer() < end) ProcessSystemEvents();
    --g_nested;
    return 0;
}

TEST_F(GuiLoops, ATimerCallbackIsNeverReenteredByItsOwnTicks) {
    int main = NewPanel(0, "main", 0, 0, 100, 100);
    int timer = NewCtrl(main, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(main, timer, NestedTick, nullptr);
    SetCtrlAttribute(main, timer, ATTR_INTERVAL, 0.005);
    g_maxNested = 0;
    // Ticks for 0.2 s, and on a loaded machine on until the first one came (seconds at most).
    const double end = Timer() + 0.2, limit = Timer() + 10.0;
    while ((Timer() < end || g_maxNested == 0) && Timer() < limit) ProcessSystemEvents();
    EXPECT_EQ(g_maxNested, 1);
    DiscardPanel(main);
}

int g_closes = 0;
int PanelCb(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) ++g_closes;
    return 0;
}

TEST_F(GuiLoops, CloseGoesToThePanelCallbackAndTheLayerKeepsThePanel) {
    int panel = NewPanel(0, "close", 0, 0, 100, 100);
    InstallPanelCallback(panel, PanelCb, nullptr);
    DisplayPanel(panel);
    g_closes = 0;
    ScriptQueueClose(panel);
    ProcessSystemEvents();
    EXPECT_EQ(g_closes, 1);
    int visible = 0;
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    DiscardPanel(panel);
}

// A window whose loop polls without waiting, as message boxes and progress panels do; its OK button
// opens a modal dialog with a loop of its own before the window ends.
TEST_F(GuiLoops, NestedLoopsTakeTheNextScriptedActionsInTurn) {
    int outer = NewPanel(0, "outer", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 200);
    int ok = NewCtrl(outer, CTRL_COMMAND_BUTTON, "OK", 40, 40);
    InstallPopup(outer);
    ScriptQueueCommit(0, ok);        // the top popup is the outer window now
    ScriptQueueValue(0, kField, 8);  // then the inner dialog is on top
    ScriptQueueCommit(0, kOk);
    int inner = 0;
    bool done = false;
    for (int polls = 0; !done && polls < 100000; ++polls) {
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == outer && c == ok) {
            EXPECT_EQ(RunDialog(&inner), 1);
            done = true;
        }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(inner, 8);
    RemovePopup(0);
    DiscardPanel(outer);
}

std::vector<int> g_panelEvents;
int RecordPanelEvents(int, int event, void*, int, int) {
    g_panelEvents.push_back(event);
    return event == EVENT_KEYPRESS ? 1 : 0;
}

TEST_F(GuiLoops, PanelCallbackReceivesClicksKeysAndItsDiscard) {
    int panel = NewPanel(0, "events", 0, 0, 100, 100);
    int field = NewCtrl(panel, CTRL_NUMERIC, "n", 10, 10);
    InstallPanelCallback(panel, RecordPanelEvents, nullptr);
    DisplayPanel(panel);
    g_panelEvents.clear();
    ScriptClick(panel, 0, EVENT_LEFT_CLICK);
    ScriptClick(panel, 0, EVENT_LEFT_DOUBLE_CLICK);
    ScriptClick(panel, 0, EVENT_RIGHT_CLICK);
    EXPECT_EQ(ScriptClick(panel, 0, EVENT_COMMIT), UIE_BAD_VALUE);
    // A key that the control's callback lets pass reaches the panel, which swallows it here.
    EXPECT_EQ(ScriptKey(panel, field, 'x'), 1);
    DiscardPanel(panel);
    // A double click begins with a single click, as the mouse delivers it.
    EXPECT_EQ(g_panelEvents, (std::vector<int>{EVENT_LEFT_CLICK, EVENT_LEFT_CLICK, EVENT_LEFT_DOUBLE_CLICK,
                                               EVENT_RIGHT_CLICK, EVENT_KEYPRESS, EVENT_DISCARD}));
}

TEST_F(GuiLoops, PopupStackAndActivePanel) {
    int a = NewPanel(0, "a", 0, 0, 50, 50);
    int b = NewPanel(0, "b", 0, 0, 50, 50);
    ASSERT_EQ(InstallPopup(a), 0);
    ASSERT_EQ(InstallPopup(b), 0);
    EXPECT_EQ(InstallPopup(b), UIE_BAD_STATE);
    EXPECT_EQ(GetActivePanel(), b);
    ASSERT_EQ(RemovePopup(0), 0);
    EXPECT_EQ(GetActivePanel(), a);
    ASSERT_EQ(RemovePopup(1), 0);
    EXPECT_EQ(RemovePopup(0), UIE_BAD_STATE);
    DiscardPanel(a);
    DiscardPanel(b);
}

TEST_F(GuiLoops, PollingWithoutWaitLeavesTheOutputsAloneWhenNothingIsPending) {
    int p = -1, c = -1;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
    EXPECT_EQ(p, -1);
    EXPECT_EQ(c, -1);
}

}  // namespace

namespace {

struct WaitClicks {
    int panel = 0, plain = 0, live = 0;
    int ticks = 0;
};
int g_commits[2] = {0, 0};
int CountPlain(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) ++g_commits[0];
    return 0;
}
int CountLive(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) ++g_commits[1];
    return 0;
}
// A timer that clicks both buttons while the program waits.
int ClickDuringWait(int, int, int event, void* data, int, int) {
    auto* w = static_cast<WaitClicks*>(data);
    if (event != EVENT_TIMER_TICK || w->ticks++ > 0) return 0;
    ScriptRealClick(w->panel, w->plain);
    ScriptRealClick(w->panel, w->live);
    return 0;
}

}  // namespace

TEST_F(GuiLoops, AWaitRunsTimersAndLiveControlsAndHoldsTheRestOfTheInputBack) {
    SetClockSpeed(1);
    WaitClicks w;
    w.panel = NewPanel(0, "Progress", 0, 0, 100, 200);
    w.plain = NewCtrl(w.panel, CTRL_COMMAND_BUTTON, "Other", 10, 10);
    w.live = NewCtrl(w.panel, CTRL_COMMAND_BUTTON, "Cancel", 50, 10);
    const int timer = NewCtrl(w.panel, CTRL_TIMER, "", 0, 0);
    InstallCtrlCallback(w.panel, w.plain, CountPlain, nullptr);
    InstallCtrlCallback(w.panel, w.live, CountLive, nullptr);
    ASSERT_EQ(KeepCtrlLiveDuringWaits(w.panel, w.live, 1), 0);
    SetCtrlAttribute(w.panel, timer, ATTR_INTERVAL, 0.05);
    InstallCtrlCallback(w.panel, timer, ClickDuringWait, &w);
    DisplayPanel(w.panel);
    g_commits[0] = g_commits[1] = 0;
    // Waits of 50 ms until the timer has fired and the live control has taken its click (on a busy
    // machine that may take more than one wait).
    for (const double ende = Timer() + 20.0; (w.ticks < 1 || g_commits[1] < 1) && Timer() < ende;)
        Delay(0.05);
    EXPECT_GE(w.ticks, 1) << "the timer fired during the wait";
    EXPECT_EQ(g_commits[1], 1) << "the live control took its click";
    EXPECT_EQ(g_commits[0], 0) << "the other control never saw its click";
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, w.live);
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT) << "held-back input comes at the next poll";
    EXPECT_EQ(c, w.plain);
    EXPECT_EQ(g_commits[0], 1);
    EXPECT_EQ(KeepCtrlLiveDuringWaits(w.panel, 999, 1), UIE_BAD_CONTROL);
    DiscardPanel(w.panel);
}

namespace {

bool g_inWartezeit = false;  // the test's wait runs
int g_endeAnfragen = 0;      // calls of the end request
bool g_endeInWartezeit = false;

void EndeAngefragt() {
    ++g_endeAnfragen;
    g_endeInWartezeit = g_endeInWartezeit || g_inWartezeit;
}

}  // namespace

// SIGTERM asks the program to end: its callback runs once on the GUI thread, never inside the
// wait during which the signal came, but at the next poll after it.
TEST_F(GuiLoops, ASignalToEndComesAfterTheWaitItCameIn) {
    SetClockSpeed(1);
    g_endeAnfragen = 0;
    g_endeInWartezeit = false;
    ASSERT_EQ(InstallQuitRequestCallback(EndeAngefragt), 0);
    QTimer::singleShot(10, []() { ::kill(::getpid(), SIGTERM); });
    g_inWartezeit = true;
    Delay(0.3);
    g_inWartezeit = false;
    for (const double ende = Timer() + 20.0; g_endeAnfragen == 0 && Timer() < ende;) {
        int p = 0, c = 0;
        GetUserEvent(0, &p, &c);
    }
    EXPECT_EQ(g_endeAnfragen, 1);
    EXPECT_FALSE(g_endeInWartezeit) << "the request came in the middle of the wait";
    EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
}

namespace {

std::vector<std::string> g_ende;  // what the end did, in order

// A window's close box: its loop ends (the window records it and goes).
int EndeSchliesst(int panel, int event, void* name, int, int) {
    if (event != EVENT_CLOSE) return 0;
    g_ende.push_back(static_cast<const char*>(name));
    HidePanel(panel);
    return 1;
}

void EndeRueckruf() {
    g_ende.push_back(gui::PopupStack().empty() ? "callback" : "callback inside a dialog");
    QuitUserInterface(0);
}

// Polls as a dialog's loop does until `fertig` holds (10 s of the program clock at most).
void PollenBis(const std::function<bool()>& fertig) {
    for (const double ende = Timer() + 10.0; !fertig() && Timer() < ende;) {
        int p = 0, c = 0;
        GetUserEvent(0, &p, &c);
    }
}

}  // namespace

// A request to end closes the windows opened since the callback was installed, the one on top
// first, as their close boxes do, and only then calls back; from the request on a click acts on
// nothing and a popup returns at once with its close box's answer, consulting nobody.
TEST_F(GuiLoops, AnEndRequestClosesTheWindowsTopFirstAndDropsInput) {
    SetClockSpeed(1);
    g_ende.clear();
    const int vorher = NewPanel(0, "Main", 0, 0, 100, 200);  // on screen at the installation
    InstallPanelCallback(vorher, EndeSchliesst, const_cast<char*>("main"));
    DisplayPanel(vorher);
    ASSERT_EQ(InstallQuitRequestCallback(EndeRueckruf), 0);
    const int fenster = NewPanel(0, "Window", 0, 0, 100, 200);
    const int knopf = NewCtrl(fenster, CTRL_COMMAND_BUTTON, "Start", 40, 20);
    InstallCtrlCallback(fenster, knopf, LogCallback, nullptr);
    InstallPanelCallback(fenster, EndeSchliesst, const_cast<char*>("window"));
    DisplayPanel(fenster);
    const int box = NewPanel(0, "Box", 0, 0, 100, 200);
    InstallPanelCallback(box, EndeSchliesst, const_cast<char*>("box"));
    InstallPopup(box);
    EXPECT_EQ(UserInterfaceEnding(), 0);
    ::kill(::getpid(), SIGTERM);
    PollenBis([] { return g_ende.size() >= 3; });
    EXPECT_EQ(g_ende, (std::vector<std::string>{"box", "window", "callback"}));
    EXPECT_EQ(UserInterfaceEnding(), 1);

    DisplayPanel(fenster);
    ProcessSystemEvents();
    g_log.clear();  // the focus that the showing gave
    EXPECT_EQ(ScriptRealClick(fenster, knopf), 0);
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(0, &p, &c), 0);
    EXPECT_EQ(g_log, std::vector<std::string>{});
    ScriptAnswerPopup(1);  // Yes, were it asked
    EXPECT_EQ(ConfirmPopup("End", "Go on?"), 0);
    EXPECT_EQ(GenericMessagePopup("End", "Which?", "One", "Two", ""), VAL_NO_BUTTON);
    std::string pfad;
    EXPECT_EQ(FileSelectPopup("", "a.par", "*.par", "Save", VAL_SAVE_BUTTON, &pfad), VAL_NO_FILE_SELECTED);
    EXPECT_TRUE(ScriptPopups().empty());

    EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
    EXPECT_EQ(UserInterfaceEnding(), 0);
    for (int panel : {box, fenster, vorher}) DiscardPanel(panel);
}

// Inside a dialog's loop in the main loop: the dialog ends by its own path first, the callback
// runs once the program is back in its main loop. A loop that ignores its close has the callback
// run inside it once the bound has passed.
TEST_F(GuiLoops, AnEndRequestCallsBackInTheMainLoopOrAfterABound) {
    SetClockSpeed(1);
    for (const bool hoert : {true, false}) {
        SCOPED_TRACE(hoert ? "the dialog closes" : "the dialog ignores its close");
        g_ende.clear();
        ASSERT_EQ(InstallQuitRequestCallback(EndeRueckruf), 0);
        static bool s_hoert;
        s_hoert = hoert;
        QTimer::singleShot(0, [] {
            const int dialog = NewPanel(0, "Dialog", 0, 0, 100, 200);
            if (s_hoert) InstallPanelCallback(dialog, EndeSchliesst, const_cast<char*>("dialog"));
            InstallPopup(dialog);
            ::kill(::getpid(), SIGTERM);
            PollenBis([dialog] {
                int sichtbar = 0;
                GetPanelAttribute(dialog, ATTR_VISIBLE, &sichtbar);
                return !sichtbar || !g_ende.empty();
            });
            g_ende.push_back("dialog ended");
            if (!gui::PopupStack().empty()) RemovePopup(0);
            DiscardPanel(dialog);
        });
        EXPECT_EQ(RunUserInterface(), 0);
        if (hoert) {
            EXPECT_EQ(g_ende, (std::vector<std::string>{"dialog", "dialog ended", "callback"}));
        } else {
            EXPECT_EQ(g_ende, (std::vector<std::string>{"callback inside a dialog", "dialog ended"}));
        }
        EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
    }
}

// The window system's request to quit the application (the session's end) is the same orderly end
// as a signal: the dialog ends by its own path, then the callback.
TEST_F(GuiLoops, TheWindowSystemsQuitIsTheOrderlyEnd) {
    SetClockSpeed(1);
    g_ende.clear();
    ASSERT_EQ(InstallQuitRequestCallback(EndeRueckruf), 0);
    QTimer::singleShot(0, [] {
        const int dialog = NewPanel(0, "Dialog", 0, 0, 100, 200);
        InstallPanelCallback(dialog, EndeSchliesst, const_cast<char*>("dialog"));
        InstallPopup(dialog);
        // As the window system's request comes: in a pass of the dialog's loop.
        QTimer::singleShot(10, [] {
            QEvent beenden(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &beenden);
        });
        PollenBis([dialog] {
            int sichtbar = 0;
            GetPanelAttribute(dialog, ATTR_VISIBLE, &sichtbar);
            return !sichtbar;
        });
        g_ende.push_back("dialog ended");
        if (!gui::PopupStack().empty()) RemovePopup(0);
        DiscardPanel(dialog);
    });
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_EQ(g_ende, (std::vector<std::string>{"dialog", "dialog ended", "callback"}));
    EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
}

// A loop that ignores its close and goes on after the callback has run inside it: the process ends
// there with the program's verdict (the card given back: 0; the card may still be held: its code),
// the callback's work done; never while the callback still waits (its release of the card).
TEST_F(GuiLoops, AnEndThatALoopHoldsUpEndsTheProcessWithTheVerdict) {
    GTEST_FLAG_SET(death_test_style, "fast");
    static int s_urteil;
    for (const int urteil : {0, 7}) {
        SCOPED_TRACE(urteil);
        s_urteil = urteil;
        EXPECT_EXIT(
            {
                SetClockSpeed(1);
                SetQuitFallbackHook(nullptr);  // the forced end itself is under test
                SetQuitRequestHooks(nullptr, [] {
                    std::fprintf(stderr, "verdict\n");
                    return s_urteil;
                });
                InstallQuitRequestCallback([] {
                    std::fprintf(stderr, "callback\n");
                    Delay(1.5);  // longer than the time the end allows after the callback
                    std::fprintf(stderr, "released\n");
                    QuitUserInterface(0);
                });
                QTimer::singleShot(0, [] {
                    InstallPopup(NewPanel(0, "Dialog", 0, 0, 100, 200));
                    ::kill(::getpid(), SIGTERM);
                    for (;;) {
                        int p = 0, c = 0;
                        GetUserEvent(0, &p, &c);
                    }
                });
                RunUserInterface();
                std::_Exit(3);
            },
            ::testing::ExitedWithCode(urteil), "callback\n.*released\n.*a window did not close at the end.*verdict\n");
    }
}

// From the first signal on, a second one of another kind ends the process at once: the end that
// the first asked for may hang.
TEST_F(GuiLoops, ASecondSignalOfAnotherKindEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "fast");
    static int s_zweites;
    for (const auto& [erstes, zweites] : {std::pair{SIGTERM, SIGINT}, std::pair{SIGHUP, SIGTERM},
                                          std::pair{SIGINT, SIGHUP}}) {
        SCOPED_TRACE(std::to_string(erstes) + " then " + std::to_string(zweites));
        s_zweites = zweites;
        EXPECT_EXIT(
            {
                SetClockSpeed(1);
                // A callback that never ends the main loop: only the second signal ends the process.
                InstallQuitRequestCallback([] {});
                ::kill(::getpid(), erstes);
                PollenBis([] { return UserInterfaceEnding() != 0; });
                ::kill(::getpid(), s_zweites);
                PollenBis([] { return false; });
                std::_Exit(3);
            },
            ::testing::KilledBySignal(zweites), "");
    }
}

// A task that must not be cut short holds the end until it has ended, and says so.
TEST_F(GuiLoops, AnEndRequestWaitsForADeferringTask) {
    SetClockSpeed(1);
    g_ende.clear();
    ASSERT_EQ(InstallQuitRequestCallback(EndeRueckruf), 0);
    DeferQuitRequest("the task");
    testing::internal::CaptureStderr();
    ::kill(::getpid(), SIGTERM);
    const double ende = Timer() + 2.0;  // longer than the bound of a loop that ignores its close
    PollenBis([ende] { return !g_ende.empty() || Timer() >= ende; });
    const std::string gesagt = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_ende, std::vector<std::string>{});
    EXPECT_EQ(UserInterfaceEnding(), 1);
    EXPECT_NE(gesagt.find("terv: the program ends once the task has finished"), std::string::npos) << gesagt;
    DeferQuitRequest("");
    PollenBis([] { return !g_ende.empty(); });
    EXPECT_EQ(g_ende, std::vector<std::string>{"callback"});
    EXPECT_EQ(InstallQuitRequestCallback(nullptr), 0);
}

// A click given during a wait in a part of the window that has a native window of its own (the
// window system gives it to that window, not to the panel's) is held and comes at the next poll,
// as in the rest of the window.
TEST_F(GuiLoops, AClickHeldInANativePartOfAWindowComesAfterTheWait) {
    SetClockSpeed(1);
    const int panel = NewPanel(0, "Recording", 0, 0, 100, 200);
    const int button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Start", 40, 20);
    DisplayPanel(panel);
    gui::Panel* p = gui::FindPanel(panel);
    gui::Control* c = gui::FindControl(panel, button);
    ASSERT_TRUE(p && p->client && c && c->widget);
    p->client->winId();  // a native window of its own
    QWindow* fenster = p->client->windowHandle();
    ASSERT_NE(fenster, nullptr);
    ASSERT_NE(fenster, p->client->window()->windowHandle());
    const QPointF an =
        c->widget->mapTo(p->client, QPointF(c->widget->width() / 2.0, c->widget->height() / 2.0));
    bool gegeben = false;
    QTimer::singleShot(10, [&]() {
        qt_handleMouseEvent(fenster, an, fenster->mapToGlobal(an.toPoint()), Qt::LeftButton, Qt::LeftButton,
                            QEvent::MouseButtonPress, Qt::NoModifier, 900000);
        qt_handleMouseEvent(fenster, an, fenster->mapToGlobal(an.toPoint()), Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, 900001);
        gegeben = true;
    });
    for (const double ende = Timer() + 20.0; !gegeben && Timer() < ende;) Delay(0.05);
    ASSERT_TRUE(gegeben) << "the click came during a wait";
    int pp = 0, cc = 0;
    int event = 0;
    for (const double ende = Timer() + 10.0; event != EVENT_COMMIT && Timer() < ende;)
        event = GetUserEvent(0, &pp, &cc);
    EXPECT_EQ(event, EVENT_COMMIT) << "the held click reached its button";
    EXPECT_EQ(cc, button);
    DiscardPanel(panel);
}

// A click or a space key on a button whose press came between two waits and whose release came
// during the next one (a user's click or key lasts a tenth of a second, a loop's wait some
// milliseconds): the release is held and judged with the press. The button takes it after the wait,
// unless the program changed the button meanwhile; either way the button is up again (a release
// dropped alone left it down and the click lost).
TEST_F(GuiLoops, APressBeforeAWaitAndItsReleaseDuringItEndAfterTheWait) {
    SetClockSpeed(1);
    for (const bool taste : {false, true})
        for (const bool geaendert : {false, true}) {
            SCOPED_TRACE(
                std::string(taste ? "space key" : "click") +
                (geaendert ? ", the program relabels the button during the wait" : ", the button unchanged"));
            const int panel = NewPanel(0, "Recording", 0, 0, 100, 200);
            const int button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Start", 40, 20);
            DisplayPanel(panel);
            gui::Panel* p = gui::FindPanel(panel);
            gui::Control* c = gui::FindControl(panel, button);
            ASSERT_TRUE(p && p->window && c && c->widget);
            auto* knopf = qobject_cast<QAbstractButton*>(c->widget.data());
            ASSERT_NE(knopf, nullptr);
            QWindow* fenster = p->window->windowHandle();
            ASSERT_NE(fenster, nullptr);
            const QPointF an =
                c->widget->mapTo(p->window, QPointF(c->widget->width() / 2.0, c->widget->height() / 2.0));
            const QPoint global = fenster->mapToGlobal(an.toPoint());
            const auto geben = [&](QEvent::Type art) {
                if (taste) {
                    qt_handleKeyEvent(fenster, art, Qt::Key_Space, Qt::NoModifier, " ");
                } else {
                    const bool druck = art == QEvent::KeyPress;
                    qt_handleMouseEvent(fenster, an, global, druck ? Qt::LeftButton : Qt::NoButton,
                                        Qt::LeftButton,
                                        druck ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                                        Qt::NoModifier, 910000 + 1000 * geaendert + (druck ? 0 : 100));
                }
            };
            if (taste) {
                p->window->activateWindow();
                knopf->setFocus();
            }
            geben(QEvent::KeyPress);
            int pp = 0, cc = 0;
            EXPECT_EQ(GetUserEvent(0, &pp, &cc), 0) << "a press alone commits nothing";
            ASSERT_TRUE(knopf->isDown()) << "the press went to the button outside the wait";
            bool losgelassen = false;
            QTimer::singleShot(10, [&]() {
                if (geaendert) SetCtrlAttribute(panel, button, ATTR_LABEL_TEXT, "Stop");
                geben(QEvent::KeyRelease);
                losgelassen = true;
            });
            for (const double ende = Timer() + 20.0; !losgelassen && Timer() < ende;) Delay(0.05);
            ASSERT_TRUE(losgelassen) << "the release came during a wait";
            int event = 0;
            if (geaendert) {
                // What must not come: polled for a short while.
                for (const double ende = Timer() + 0.3; event == 0 && Timer() < ende;)
                    event = GetUserEvent(0, &pp, &cc);
                EXPECT_EQ(event, 0) << "the changed button took nothing";
            } else {
                for (const double ende = Timer() + 10.0; event != EVENT_COMMIT && Timer() < ende;)
                    event = GetUserEvent(0, &pp, &cc);
                EXPECT_EQ(event, EVENT_COMMIT) << "the button took it after the wait";
                EXPECT_EQ(cc, button);
            }
            EXPECT_FALSE(knopf->isDown()) << "the button is up again";
            DiscardPanel(panel);
        }
}

void WaitForOneEvent() {
    int p = 0, c = 0;
    EXPECT_EQ(GetUserEvent(1, &p, &c), 0);
}

TEST_F(GuiLoops, ADialogWhoseScriptRunsDryFailsTheTestAtOnce) {
    const int panel = NewPanel(0, "Waiting", 0, 0, 100, 200);
    InstallPopup(panel);
    EXPECT_NONFATAL_FAILURE(WaitForOneEvent(), "nothing left to do");
    DiscardPanel(panel);
}

TEST_F(GuiLoops, WidgetsOfDiscardedPanelsAreFreedWhileADialogPolls) {
    int p = 0, c = 0;
    GetUserEvent(0, &p, &c);
    const auto before = QApplication::allWidgets().size();
    for (int i = 0; i < 200; ++i) {
        const int panel = NewPanel(0, "cycle", 0, 0, 50, 50);
        NewCtrl(panel, CTRL_NUMERIC, "n", 5, 5);
        NewCtrl(panel, CTRL_COMMAND_BUTTON, "b", 25, 5);
        DisplayPanel(panel);
        DiscardPanel(panel);
        GetUserEvent(0, &p, &c);
    }
    EXPECT_LE(QApplication::allWidgets().size(), before + 20);
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// When the event that is to end an idle sleep came.
struct WakeSource {
    SteadyClock::time_point at;
    bool came = false;
    void Came() {
        if (came) return;
        at = SteadyClock::now();
        came = true;
    }
};
WakeSource g_source;

int TickCame(int, int, int event, void*, int, int) {
    if (event == EVENT_TIMER_TICK) g_source.Came();
    return 0;
}
int CloseCame(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) g_source.Came();
    return 0;
}

// The real idle path of a poll: no scripted user, whose loops sleep 1 ms only.
class GuiIdleSleep : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptEnd();
        SetClockSpeed(1);
        g_source = {};
    }
    void TearDown() override { ScriptEnd(); }
};

}  // namespace

// A dialog that polls without waiting sleeps in the event loop between its polls, at most half a
// second. A timer control's tick, a callback and a user event each end that sleep at once: the poll
// returns well before the half second is over (counted from the event, so that a machine that is
// slow to fire it does not matter).
TEST_F(GuiIdleSleep, ATimerTickACallbackAndAUserEventEachEndTheSleep) {
    struct Case {
        const char* name;
        std::function<void(int panel, int button)> arm;  // makes the event come in about 30 ms
        int event;                                       // what the poll then returns
    };
    const std::vector<Case> cases = {
        {"a timer tick",
         [](int panel, int) {
             const int timer = NewCtrl(panel, CTRL_TIMER, "", 0, 0);
             InstallCtrlCallback(panel, timer, TickCame, nullptr);
             SetCtrlAttribute(panel, timer, ATTR_INTERVAL, 0.03);
         },
         0},
        {"a callback (the window's close box)",
         [](int panel, int) {
             InstallPanelCallback(panel, CloseCame, nullptr);
             QTimer::singleShot(30, [panel]() { ScriptClose(panel); });
         },
         0},
        {"a user event (a click on a button)",
         [](int panel, int button) {
             QTimer::singleShot(30, [panel, button]() {
                 g_source.Came();
                 ScriptRealClick(panel, button);
             });
         },
         EVENT_COMMIT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_source = {};
        const int panel = NewPanel(0, "Idle", 40, 40, 100, 200);
        const int button = NewCtrl(panel, CTRL_COMMAND_BUTTON, "Start", 20, 20);
        DisplayPanel(panel);
        int p = 0, c = 0;
        while (GetUserEvent(0, &p, &c) != 0) {
        }
        k.arm(panel, button);
        const auto bound = SteadyClock::now() + std::chrono::seconds(10);
        int event = 0;
        while (!g_source.came && SteadyClock::now() < bound) event = GetUserEvent(0, &p, &c);
        const auto returned = SteadyClock::now();
        ASSERT_TRUE(g_source.came);
        EXPECT_EQ(event, k.event);
        EXPECT_LT(returned - g_source.at, std::chrono::milliseconds(200))
            << "the poll slept on after the event until the sleep's bound";
        DiscardPanel(panel);
    }
}
