// The scripted user: popup answers, queued actions performed when a loop waits, immediate actions.
#include "platform/gui/scripted_user.h"

#include <QFileInfo>
#include <QPixmap>
#include <QWidget>
#include <deque>

#include "platform/gui/gui_internal.h"

namespace {

struct Answer {
    int button;
    std::string text;
};

// State shared by two sides: the Script functions fill the answers and actions, and the gui layer
// takes them through ScriptTakePopupAnswer and ScriptOnLoopWait. Both queues are first in, first
// out.
struct Script {
    bool active = false;
    std::deque<Answer> answers;
    std::vector<PopupRecord> popups;
    int unanswered = 0;
    std::deque<std::function<void()>> actions;
    std::function<void()> hook;
    // True while the hook runs. A loop that the hook starts still performs queued actions, but
    // does not enter the hook again.
    bool inWait = false;
};

Script& S() {
    static Script script;
    return script;
}

// Panel 0 stands for the top popup, else the active panel.
int Resolve(int panel) {
    if (panel != 0) return panel;
    if (!gui::PopupStack().empty()) return gui::PopupStack().back();
    return GetActivePanel();
}

int CheckControl(int panel, int control) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    if (!gui::FindControl(panel, control)) return UIE_BAD_CONTROL;
    return 0;
}

template <typename T>
int SetAndCommit(int panel, int control, T value) {
    // Resolved once, so that the value and both events go to the same panel even if a callback
    // opens or closes a popup.
    panel = Resolve(panel);
    if (int r = CheckControl(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    if (c->dimmed || c->mode == 0) return UIE_BAD_STATE;  // a user cannot change it
    if (int r = SetCtrlVal(panel, control, value)) return r;
    // A nonzero result ends the sequence without the commit and still counts as success. The
    // callback may have removed the control, so only the handles are used from here on, not c.
    if (gui::DispatchCtrlEvent(panel, control, EVENT_VAL_CHANGED, 0, 0) != 0) return 0;
    gui::DispatchCtrlEvent(panel, control, EVENT_COMMIT, 0, 0);
    return 0;
}

}  // namespace

void ScriptBegin() {
    // Drops what an earlier script left, so answers, actions and the hook have to be set after
    // this call.
    ScriptEnd();
    S().active = true;
}

// Also clears the popup records and the unanswered count, so read them before. inWait stays as it
// is: a hook that ends the script is still running, and ScriptOnLoopWait resets the flag once it
// returns.
void ScriptEnd() {
    Script& s = S();
    s.active = false;
    s.answers.clear();
    s.popups.clear();
    s.unanswered = 0;
    s.actions.clear();
    s.hook = nullptr;
    gui::ClearUserEvents();
}

bool ScriptActive() {
    return S().active;
}

void ScriptAnswerPopup(int button, std::string_view text) {
    S().answers.push_back({button, std::string(text)});
}
const std::vector<PopupRecord>& ScriptPopups() {
    // The live list, not a copy: a later popup adds to it and ScriptEnd empties it.
    return S().popups;
}
int ScriptUnansweredPopups() {
    return S().unanswered;
}

void ScriptQueueAction(std::function<void()> action) {
    S().actions.push_back(std::move(action));
}
void ScriptQueueCommit(int panel, int control) {
    // Panel 0 is resolved when the action runs, so it means the popup on top at that moment, not
    // at queueing.
    ScriptQueueAction([=]() { ScriptCommit(panel, control); });
}
void ScriptQueueValue(int panel, int control, int value) {
    ScriptQueueAction([=]() { ScriptSetValue(panel, control, value); });
}
void ScriptQueueValue(int panel, int control, double value) {
    ScriptQueueAction([=]() { ScriptSetValue(panel, control, value); });
}
void ScriptQueueValue(int panel, int control, std::string_view value) {
    // The action runs later, when the caller's characters may be gone, so it keeps its own copy.
    std::string text(value);
    ScriptQueueAction([=]() { ScriptSetValue(panel, control, std::string_view(text)); });
}
void ScriptQueueKey(int panel, int control, int keyCode) {
    ScriptQueueAction([=]() { ScriptKey(panel, control, keyCode); });
}
void ScriptQueueClose(int panel) {
    ScriptQueueAction([=]() { ScriptClose(panel); });
}
int ScriptPendingActions() {
    // An action already running has left the queue and is not counted.
    return static_cast<int>(S().actions.size());
}
void ScriptSetLoopHook(std::function<void()> hook) {
    S().hook = std::move(hook);
}

int ScriptCommit(int panel, int control) {
    panel = Resolve(panel);
    if (int r = CheckControl(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    if (c->dimmed || !c->visible) return UIE_BAD_STATE;
    gui::DispatchCtrlEvent(panel, control, EVENT_COMMIT, 0, 0);
    return 0;
}

int ScriptSetValue(int panel, int control, int value) {
    return SetAndCommit(panel, control, value);
}
int ScriptSetValue(int panel, int control, double value) {
    return SetAndCommit(panel, control, value);
}
int ScriptSetValue(int panel, int control, std::string_view value) {
    return SetAndCommit(panel, control, value);
}

int ScriptClick(int panel, int control, int event) {
    panel = Resolve(panel);
    if (event != EVENT_LEFT_CLICK && event != EVENT_LEFT_DOUBLE_CLICK && event != EVENT_RIGHT_CLICK &&
        event != EVENT_RIGHT_DOUBLE_CLICK)
        return UIE_BAD_VALUE;
    // Control 0 addresses the panel itself.
    if (control == 0) {
        if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
        gui::DispatchPanelEvent(panel, event, 0, 0);
        return 0;
    }
    if (int r = CheckControl(panel, control)) return r;
    gui::DispatchCtrlEvent(panel, control, event, 0, 0);
    return 0;
}

int ScriptKey(int panel, int control, int keyCode) {
    panel = Resolve(panel);
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    if (control != 0 && !gui::FindControl(panel, control)) return UIE_BAD_CONTROL;
    // With valid handles the result is whatever DeliverKey returns; control 0 is passed on as it
    // is.
    return gui::DeliverKey(panel, control, keyCode, nullptr);
}

int ScriptFocus(int panel, int control) {
    panel = Resolve(panel);
    if (int r = CheckControl(panel, control)) return r;
    gui::Panel* p = gui::FindPanel(panel);
    const int old = p->activeCtrl;
    if (old == control) return 0;
    if (old && gui::FindControl(panel, old)) gui::DispatchCtrlEvent(panel, old, EVENT_LOST_FOCUS, 0, 0);
    // The callback for the lost focus may have discarded the panel or the control, so both are
    // looked up again; if either is gone, the move ends quietly with 0.
    if ((p = gui::FindPanel(panel)) == nullptr || !gui::FindControl(panel, control)) return 0;
    // Set before the event, so that a callback asking for the active control finds the new one.
    p->activeCtrl = control;
    gui::DispatchCtrlEvent(panel, control, EVENT_GOT_FOCUS, 0, 0);
    return 0;
}

int ScriptClose(int panel) {
    panel = Resolve(panel);
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::DispatchPanelEvent(panel, EVENT_CLOSE, 0, 0);
    return 0;
}

int ScriptMenuPick(int menuBar, int item) {
    gui::MenuBar* bar = gui::FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || it->second.isMenu || it->second.separator) return UIE_BAD_MENU_ITEM;
    if (it->second.dimmed) return UIE_BAD_STATE;
    gui::DispatchMenuPick(menuBar, item);
    return 0;
}

// Returns 1 if a tick ran and 0 if the timer's state holds it back. Panel 0 is not resolved here.
int ScriptFireTimer(int panel, int control) {
    if (int r = CheckControl(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    if (c->style != CTRL_TIMER) return UIE_BAD_CONTROL;
    // inTick keeps a timer callback that runs a loop from being entered a second time.
    if (gui::TimersSuspended() || !c->enabled || c->dimmed || !c->callback || c->inTick) return 0;
    gui::RunTick(panel, control);
    return 1;
}

int ScriptGrabPanel(int panel, std::string_view pngPath) {
    gui::Panel* p = gui::FindPanel(panel);
    if (!p || !p->window) return UIE_BAD_PANEL;
    QPixmap pixmap = p->window->grab();
    return pixmap.save(gui::ToQString(pngPath), "PNG") ? 0 : UIE_NOT_FOUND;
}

namespace gui {

// Returns false, with the outputs untouched, when no script is active. With one answer {2, "x"}
// queued and two popups, the first gets 2 and "x", the second gets 0 and an empty text; two
// records are kept and unanswered is 1.
bool ScriptTakePopupAnswer(PopupRecord record, int* button, std::string* text) {
    Script& s = S();
    if (!s.active) return false;
    s.popups.push_back(std::move(record));
    if (s.answers.empty()) {
        ++s.unanswered;
        *button = 0;
        if (text) text->clear();
        return true;
    }
    *button = s.answers.front().button;
    if (text) *text = s.answers.front().text;
    s.answers.pop_front();
    return true;
}

// Performs at most one action per call, so three queued actions take three waits, some of them
// perhaps in nested loops. The result tells only whether an action ran; the hook does not count.
bool ScriptOnLoopWait() {
    Script& s = S();
    if (!s.active) return false;
    // An action may run a loop of its own (a dialog that opens a message box): that loop takes the
    // next actions, so an action is popped before it runs.
    bool ran = false;
    if (!s.actions.empty()) {
        auto action = std::move(s.actions.front());
        s.actions.pop_front();
        action();
        ran = true;
    }
    // Tested after the action, which may have ended the script or set another hook. The hook runs
    // even when no action was queued.
    if (s.hook && !s.inWait) {
        s.inWait = true;
        auto hook = s.hook;  // the hook may replace itself
        hook();
        S().inWait = false;
    }
    return ran;
}

}  // namespace gui
