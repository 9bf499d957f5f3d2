// Handle tables and event dispatch: callbacks, the user-event queue and key delivery.
#include <QApplication>
#include <QWidget>
#include <deque>

#include <algorithm>

#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

struct UserEvent {
    int event;
    int panel;
    int control;
    bool replayed;  // queued by input that a wait held back, as it was delivered after the wait
};

std::deque<UserEvent>& Queue() {
    static std::deque<UserEvent> queue;
    return queue;
}

// A generous bound: a queue nobody reads (no loop running) must not grow without end.
constexpr std::size_t kMaxQueuedEvents = 256;

// The Return control that waits for the window's loop to take the commit of the field in which
// Return was pressed (PressReturnControl).
struct ReturnPress {
    bool waiting = false;
    bool taken = false;  // the loop took the field's commit
    int panel = 0;       // the field
    int field = 0;
    int owner = 0;  // the Return control
    int target = 0;
    unsigned fieldChanges = 0;
    unsigned targetChanges = 0;
    int popup = 0;  // the popup on top when Return came (0: none)
};
ReturnPress g_returnPress;

int TopPopup() {
    return PopupStack().empty() ? 0 : PopupStack().back();
}

// The kinds in which Return ends an entry (a field) rather than acting itself (a button) or
// typing (a text box).
bool IsField(int style) {
    switch (style) {
        case CTRL_NUMERIC:
        case CTRL_STRING:
        case CTRL_RING:
        case CTRL_CHECK_BOX:
        case CTRL_RADIO_BUTTON:
        case CTRL_LIST_BOX:
        case CTRL_NUMERIC_SLIDE:
            return true;
        default:
            return false;
    }
}

bool CommitQueued(int panel, int control) {
    const auto& queue = Queue();
    return std::any_of(queue.begin(), queue.end(), [&](const UserEvent& e) {
        return e.event == EVENT_COMMIT && e.panel == panel && e.control == control;
    });
}

// Key currently being delivered to a key-press callback, for SetKeyPressEventKey.
int* g_pendingKey = nullptr;
int g_pendingKeyToken = 0;

}  // namespace

std::map<int, std::unique_ptr<Panel>>& Panels() {
    static std::map<int, std::unique_ptr<Panel>> panels;
    return panels;
}

std::map<int, std::unique_ptr<MenuBar>>& MenuBars() {
    static std::map<int, std::unique_ptr<MenuBar>> bars;
    return bars;
}

std::vector<int>& PopupStack() {
    static std::vector<int> stack;
    return stack;
}

int NewHandle() {
    static int next = 1;
    return next++;
}

bool HaveApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

Panel* FindPanel(int handle) {
    auto it = Panels().find(handle);
    return it == Panels().end() ? nullptr : it->second.get();
}

Control* FindControl(int panel, int control) {
    Panel* p = FindPanel(panel);
    if (!p) return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

MenuBar* FindMenuBar(int handle) {
    auto it = MenuBars().find(handle);
    return it == MenuBars().end() ? nullptr : it->second.get();
}

void QueueUserEvent(int event, int panel, int control) {
    WakeIdleSleep();
    auto& queue = Queue();
    if (queue.size() >= kMaxQueuedEvents) queue.pop_front();
    const bool replayed = ReplayingHeldInput();
    queue.push_back({event, panel, control, replayed});
    if (replayed) HeldInputQueuedCommit();
}

void DropReplayedUserEvents() {
    std::erase_if(Queue(), [](const UserEvent& e) { return e.replayed; });
}

void DropUserEventsOf(int panel) {
    if (g_returnPress.waiting && (g_returnPress.panel == panel || g_returnPress.owner == panel))
        ForgetReturnPress();
    auto& queue = Queue();
    std::erase_if(queue, [panel](const UserEvent& e) { return e.panel == panel; });
}

// Whether a loop may take an event of this panel now. While a popup is up, only the popup and the
// panels inside it count: an event of a panel below it came before the popup did (a modal popup
// lets no input reach those panels), and it stays queued for the loop of its own window instead of
// being taken and thrown away by the popup's loop.
bool TakenNow(int panel) {
    const auto& stack = PopupStack();
    if (stack.empty() || !FindPanel(panel)) return true;
    for (int p = panel; p != 0;) {
        if (p == stack.back()) return true;
        Panel* record = FindPanel(p);
        p = record ? record->parent : 0;
    }
    return false;
}

bool ReplayedEventsOutOfReach() {
    bool waiting = false;
    for (const UserEvent& e : Queue()) {
        if (!e.replayed) continue;
        if (TakenNow(e.panel)) return false;
        waiting = true;
    }
    return waiting;
}

bool TakeUserEvent(int* event, int* panel, int* control) {
    auto& queue = Queue();
    auto it = std::find_if(queue.begin(), queue.end(), [](const UserEvent& e) { return TakenNow(e.panel); });
    if (it == queue.end()) return false;
    UserEvent e = *it;
    queue.erase(it);
    ReturnPress& r = g_returnPress;
    if (r.waiting && e.event == EVENT_COMMIT && e.panel == r.panel && e.control == r.field &&
        !CommitQueued(r.panel, r.field))
        r.taken = true;
    *event = e.event;
    *panel = e.panel;
    *control = e.control;
    return true;
}

void ClearUserEvents() {
    Queue().clear();
}

int DispatchCtrlEvent(int panel, int control, int event, int data1, int data2) {
    WakeIdleSleep();
    HandlerScope scope;
    Control* c = FindControl(panel, control);
    if (!c) return 0;
    // A display-only control sends no commits; dimmed controls send nothing.
    if (c->dimmed && event != EVENT_TIMER_TICK) return 0;
    if (event == EVENT_COMMIT && c->mode == 0) return 0;
    // A value the user changed (a pick from a ring's list, a click, a key) touches its window: the
    // program's focus goes where it puts it from now on (ProgramFocusChoice).
    if ((event == EVENT_COMMIT || event == EVENT_VAL_CHANGED) && c->widget)
        MarkOpened(c->widget->window(), false);
    int result = 0;
    if (c->callback) {
        CtrlCallbackPtr cb = c->callback;
        void* data = c->callbackData;
        result = cb(panel, control, event, data, data1, data2);
    }
    if (event == EVENT_COMMIT && result == 0 && FindControl(panel, control))
        QueueUserEvent(EVENT_COMMIT, panel, control);
    // A commit that the callback dealt with itself (not left for a loop of the program).
    if (event == EVENT_COMMIT && result != 0) SelectFocusedAfterCommit();
    return result;
}

int DispatchPanelEvent(int panel, int event, int data1, int data2) {
    WakeIdleSleep();
    HandlerScope scope;
    Panel* p = FindPanel(panel);
    if (!p || !p->callback) return 0;
    PanelCallbackPtr cb = p->callback;
    return cb(panel, event, p->callbackData, data1, data2);
}

void DispatchMenuPick(int menuBar, int item) {
    WakeIdleSleep();
    ForgetReturnPress();
    HandlerScope scope;
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || it->second.isMenu || it->second.separator || it->second.dimmed) return;
    if (it->second.callback) {
        MenuCallbackPtr cb = it->second.callback;
        cb(menuBar, item, it->second.callbackData, bar->panel);
    } else {
        QueueUserEvent(EVENT_MENU_ITEM, menuBar, item);
    }
}

int DeliverKey(int panel, int control, int key, int* finalKey) {
    HandlerScope scope;
    static int tokenCounter = 0;
    int current = key;
    int swallowed = 0;
    int* savedKey = g_pendingKey;
    int savedToken = g_pendingKeyToken;
    g_pendingKey = &current;
    g_pendingKeyToken = ++tokenCounter & 0x3FFFFFFF;
    if (g_pendingKeyToken == 0) g_pendingKeyToken = 1;
    int token = g_pendingKeyToken;
    if (control != 0 && FindControl(panel, control)) {
        Control* c = FindControl(panel, control);
        if (c->callback && !c->dimmed)
            swallowed = c->callback(panel, control, EVENT_KEYPRESS, c->callbackData, current, token);
    }
    if (!swallowed && FindPanel(panel)) swallowed = DispatchPanelEvent(panel, EVENT_KEYPRESS, current, token);
    g_pendingKey = savedKey;
    g_pendingKeyToken = savedToken;
    if (finalKey) *finalKey = current;
    if (swallowed) return 1;
    return CommitShortcut(panel, current);
}

Control* ShortcutControl(int panel, int key, int* owner) {
    // The first visible, undimmed control with this key; a tab page passes the key on to the panel
    // that holds its tab control (OK, Cancel and Help live there).
    if (key == 0) return nullptr;
    for (Panel* p = FindPanel(panel); p != nullptr; p = FindPanel(p->tabOwnerPanel)) {
        for (auto& [id, c] : p->controls) {
            if (c->shortcut == key && c->visible && !c->dimmed) {
                if (owner) *owner = p->handle;
                return c.get();
            }
        }
    }
    return nullptr;
}

int CommitShortcut(int panel, int key) {
    int owner = 0;
    Control* c = ShortcutControl(panel, key, &owner);
    if (!c) return 0;
    // The window's Cancel by its key: what the user typed into the focused field goes with it.
    if (CancelsEntry(*c) && c->widget) DropFocusedEntry(c->widget->window());
    DispatchCtrlEvent(owner, c->id, EVENT_COMMIT, 0, 0);
    return 1;
}

Control* ReturnControl(int panel, int control, int* owner) {
    Control* field = FindControl(panel, control);
    if (!field || !IsField(field->style)) return nullptr;
    for (Panel* p = FindPanel(panel); p != nullptr; p = FindPanel(p->tabOwnerPanel)) {
        auto named = p->kept.find(ATTR_DEFAULT_CTRL);
        if (named == p->kept.end() || named->second == 0) continue;
        auto it = p->controls.find(named->second);
        if (it == p->controls.end()) return nullptr;
        Control* target = it->second.get();
        QWidget* w = target->widget;
        if (!target->visible || target->dimmed || !w || !w->isVisible() || !w->isEnabled()) return nullptr;
        if (owner) *owner = p->handle;
        return target;
    }
    return nullptr;
}

void PressReturnControl(int panel, int control, unsigned fieldChanges, unsigned refusals) {
    ForgetReturnPress();
    Control* field = FindControl(panel, control);
    // A text that was no number, or a value the program put back while the field took the key,
    // is a refused entry: the user sees it before anything else happens.
    if (!field || field->refusals != refusals || field->programChanges != fieldChanges) return;
    int owner = 0;
    Control* target = ReturnControl(panel, control, &owner);
    if (!target || !TakenNow(owner)) return;
    if (CommitQueued(panel, control)) {
        // The window checks the entry in its loop first (a range message, a value put back).
        ReturnPress& r = g_returnPress;
        r.waiting = true;
        r.panel = panel;
        r.field = control;
        r.owner = owner;
        r.target = target->id;
        r.fieldChanges = field->programChanges;
        r.targetChanges = target->programChanges;
        r.popup = TopPopup();
        return;
    }
    DispatchCtrlEvent(owner, target->id, EVENT_COMMIT, 0, 0);
}

void ResolveReturnPress() {
    const ReturnPress r = g_returnPress;
    if (!r.waiting) return;
    if (!r.taken) {
        if (!CommitQueued(r.panel, r.field)) ForgetReturnPress();  // the commit went untaken
        return;
    }
    ForgetReturnPress();
    // The loop has dealt with the entry: a popup over the window (a range message in its loop), a
    // value put back, or a Return control changed meanwhile leave Return at the field.
    Control* field = FindControl(r.panel, r.field);
    if (!field || field->programChanges != r.fieldChanges) return;
    int owner = 0;
    Control* target = ReturnControl(r.panel, r.field, &owner);
    if (!target || owner != r.owner || target->id != r.target || target->programChanges != r.targetChanges)
        return;
    if (TopPopup() != r.popup || !TakenNow(owner)) return;
    DispatchCtrlEvent(owner, target->id, EVENT_COMMIT, 0, 0);
}

void ForgetReturnPress() {
    g_returnPress = ReturnPress{};
}

void DeliverClose(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return;
    // The close box cancels: what the user typed into the window's focused field is dropped.
    if (p->window) DropFocusedEntry(p->window->window());
    // A panel with a callback decides what its close box means. One without could never hear it:
    // there the close box operates the control the Escape key operates (the window's Cancel, or OK
    // where that is the one way out), as a user expects of a close box.
    if (p->callback)
        DispatchPanelEvent(panel, EVENT_CLOSE, 0, 0);
    else
        CommitShortcut(panel, VAL_ESC_VKEY);
}

int SetPendingKey(int token, int key) {
    if (!g_pendingKey || token != g_pendingKeyToken) return UIE_BAD_STATE;
    *g_pendingKey = key;
    return 0;
}

}  // namespace gui

// When the application starts, waits on its thread begin to run its event loop.
static void StartGuiWaits() {
    gui::InstallGuiWaits();
}
Q_COREAPP_STARTUP_FUNCTION(StartGuiWaits)

int SetKeyPressEventKey(int eventData2, int keyCode) {
    return gui::SetPendingKey(eventData2, keyCode);
}
