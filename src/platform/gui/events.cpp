// Events and loops: the window-system events turned into callback events, the user-event queue
// read by GetUserEvent, and the main loop.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/gui/gui_internal.h"
#include "platform/gui/stand_in.h"
#include "platform/util/clock.h"

namespace gui {
namespace {

// Turns focus, mouse, key, close and resize events of watched widgets into callback events.
class EventWatcher : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override;
};

EventWatcher& Watcher() {
    static EventWatcher* watcher = new EventWatcher;  // lives as long as the program
    return *watcher;
}

bool g_replacingKey = false;
int g_lastKeyResult = 0;

// Set while a Tab key of the user is delivered: the focus that it moves is the user's. Qt moves
// the focus with the same reason when the focused control is dimmed or hidden.
bool g_tabKey = false;

// Whether a focus that came for `reason` was given by the user; `before` is what the control had
// (a window that is activated again gives the focus back where it was).
bool UserFocus(Qt::FocusReason reason, bool before) {
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            return true;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            return g_tabKey;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            return before;
        default:
            return false;
    }
}

// A key that operates the control it goes to (Space, Return, arrows, typing); not Tab, Escape, the
// function keys nor a combination with Ctrl, Alt or Meta.
bool OperatingKey(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int k = key.key();
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape) return false;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35) return false;
    return k != Qt::Key_Shift && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Meta;
}

// A key that an open drop-down list took (Escape closes it, Return picks an item): its time stamp
// and key. On Wayland the window keeps the keyboard, the list closes while Qt checks the key for
// shortcuts, and the press itself then goes to the ring: there it must not act a second time on
// the panel (Escape would operate the window's Cancel).
struct ListKey {
    quint64 stamp = 0;
    int key = 0;
    bool taken = false;
};
ListKey g_listKey;

class ListKeyWatcher : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* list = qobject_cast<QWidget*>(object);
        if (!list || !list->isVisible()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        g_listKey = {key->timestamp(), key->key(), true};
        return false;
    }
};

ListKeyWatcher& ListWatcher() {
    static ListKeyWatcher* watcher = new ListKeyWatcher;  // lives as long as the program
    return *watcher;
}

// Whether a key press that reached a control is one that an open drop-down list took already.
bool TakenByList(const QKeyEvent& key) {
    if (!g_listKey.taken) return false;
    const bool same = key.timestamp() == g_listKey.stamp && key.key() == g_listKey.key;
    g_listKey.taken = false;
    return same;
}

// The key event delivered last, to recognise it when Qt passes it on to a parent widget.
struct LastKey {
    const QEvent* event = nullptr;
    int code = 0;
    QPointer<QObject> receiver;
};
LastKey g_lastKey;

struct LastClick {
    QPointF global;
    int code = 0;
    QPointer<QObject> receiver;
    quint64 time = 0;
};
LastClick g_lastClick;

bool IsStrictAncestor(const QObject* candidate, const QObject* of) {
    if (!of) return false;
    for (const QObject* o = of->parent(); o != nullptr; o = o->parent())
        if (o == candidate) return true;
    return false;
}

int PanelOf(QObject* o) {
    return o->property("terv_panel").toInt();
}
int CtrlOf(QObject* o) {
    return o->property("terv_ctrl").toInt();
}

// A key with Alt or Ctrl that carries a text and goes to a field that would insert it.
bool TypesIntoField(QObject* object, const QKeyEvent& key) {
    if (!(key.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) || key.text().isEmpty()) return false;
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QAbstractSpinBox*>(object);
}

// The events the watcher turns into callback events; every other one (paints, timers, layout)
// passes without a look at the object's properties.
bool Watched(QEvent::Type type) {
    switch (type) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Close:
        case QEvent::Resize:
        case QEvent::Move:
            return true;
        default:
            return false;
    }
}

bool EventWatcher::eventFilter(QObject* object, QEvent* event) {
    if (!Watched(event->type())) return false;
    const int panel = PanelOf(object);
    if (panel == 0 || !FindPanel(panel)) return false;
    const int control = CtrlOf(object);
    switch (event->type()) {
        case QEvent::FocusIn:
            if (control) {
                if (Panel* p = FindPanel(panel)) p->activeCtrl = control;
                if (Control* c = FindControl(panel, control)) {
                    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                    c->userFocus = RefusedFieldTakesFocus(*c) || UserFocus(reason, c->userFocus);
                    QLineEdit* edit = FieldEditor(*c);
                    const bool typedSince = edit && edit->isModified();
                    // What the user types from here on is new to the program (SelectForTyping);
                    // text that waited while another window or a popup had the user is still the
                    // user's, to be committed or dropped as the user leaves the field.
                    if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                        edit->setModified(false);
                    FocusCameTo(*c, reason, typedSince);
                }
                DispatchCtrlEvent(panel, control, EVENT_GOT_FOCUS, 0, 0);
            }
            return false;
        case QEvent::FocusOut:
            if (control) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (Control* c = FindControl(panel, control);
                    c && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    c->userFocus = false;
                // What the user typed into a field is committed, dropped or left waiting as the
                // focus goes (typing_focus.cpp).
                bool handed = false;
                if (Control* c = FindControl(panel, control)) handed = FieldLeft(*c, object, event);
                DispatchCtrlEvent(panel, control, EVENT_LOST_FOCUS, 0, 0);
                return handed;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (object->isWidgetType()) MarkOpened(static_cast<QWidget*>(object)->window(), false);
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool dbl = event->type() == QEvent::MouseButtonDblClick;
            int ev = mouse->button() == Qt::RightButton ? (dbl ? EVENT_RIGHT_DOUBLE_CLICK : EVENT_RIGHT_CLICK)
                                                        : (dbl ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK);
            // A click that the control under the mouse did not take travels on to its parents:
            // it was delivered once already.
            // Qt hands the parent a copy: the same press has the same time and screen place (up to
            // the rounding of a place between two pixels).
            const QPointF global = mouse->globalPosition();
            const bool same = (global - g_lastClick.global).manhattanLength() < 2.0 &&
                              mouse->timestamp() == g_lastClick.time;
            if (same && ev == g_lastClick.code && IsStrictAncestor(object, g_lastClick.receiver))
                return false;
            g_lastClick = {global, ev, object, mouse->timestamp()};
            ForgetReturnPress();
            // A click into a control that holds the focus already puts the user's focus there as
            // well: Qt sends no focus event for it.
            if (Control* c = control ? FindControl(panel, control) : nullptr; c && c->widget) {
                const QWidget* fokus = QApplication::focusWidget();
                if (fokus && (fokus == c->widget || c->widget->isAncestorOf(fokus))) {
                    c->userFocus = true;
                    c->focusByClick = true;
                }
            }
            const int y = FromQt(static_cast<int>(mouse->position().y()), Axis::Vertical);
            const int x = FromQt(static_cast<int>(mouse->position().x()), Axis::Horizontal);
            int swallowed =
                control ? DispatchCtrlEvent(panel, control, ev, y, x) : DispatchPanelEvent(panel, ev, y, x);
            return swallowed != 0;
        }
        case QEvent::KeyPress: {
            if (g_replacingKey) return false;
            if (object->isWidgetType()) MarkOpened(static_cast<QWidget*>(object)->window(), false);
            auto* key = static_cast<QKeyEvent*>(event);
            if (TakenByList(*key)) return true;
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                g_tabKey = true;  // until this key has been delivered
                QTimer::singleShot(0, []() { g_tabKey = false; });
            }
            // A control that moves the machine takes keys only where the user put the focus: a
            // focus that the program or the window system left there operates nothing.
            if (const Control* c = control ? FindControl(panel, control) : nullptr;
                c && MovesMachine(*c) && !c->userFocus && OperatingKey(*key))
                return true;
            int code = KeyCodeFromQt(key->key(), static_cast<int>(key->modifiers()), key->text());
            if (code == 0) return false;
            // A key that the first widget did not take travels on to its parents (a spin box, the
            // panel): it was delivered once already.
            if (event == g_lastKey.event && code == g_lastKey.code &&
                IsStrictAncestor(object, g_lastKey.receiver))
                return false;
            g_lastKey = {event, code, object};
            ForgetReturnPress();
            // Escape cancels: what the user typed into the focused field is dropped before the window
            // hears of the key.
            if (code == VAL_ESC_VKEY && object->isWidgetType())
                DropFocusedEntry(static_cast<QWidget*>(object)->window());
            int finalKey = code;
            QPointer<QObject> guard(object);
            g_lastKeyResult = DeliverKey(panel, control, code, &finalKey);
            if (g_lastKeyResult != 0) return true;
            if (code == VAL_ENTER_VKEY && finalKey == code && guard &&
                ReturnControl(panel, control, nullptr)) {
                // Return in a field of a window that names a Return control: the field takes the key
                // first (its commit), then the Return control acts as a click would.
                const Control* field = FindControl(panel, control);
                const unsigned changes = field->programChanges, refusals = field->refusals;
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                                key->isAutoRepeat(), static_cast<quint16>(key->count()));
                g_replacingKey = true;
                QCoreApplication::sendEvent(object, &again);
                g_replacingKey = false;
                PressReturnControl(panel, control, changes, refusals);
                return true;
            }
            if (finalKey != code && guard) {
                // A callback replaced the key: type the replacement instead.
                const int ch = finalKey & VAL_ASCII_KEY_MASK;
                if (ch == 0) return true;
                QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
                g_replacingKey = true;
                QCoreApplication::sendEvent(object, &replaced);
                g_replacingKey = false;
                return true;
            }
            if (guard && TypesIntoField(object, *key)) {
                // A letter with Alt or Ctrl is a command (a mnemonic, a shortcut), never text: the
                // field gets the key without its text, so its own editing keys still work.
                QKeyEvent bare(QEvent::KeyPress, key->key(), key->modifiers(), QString(), key->isAutoRepeat(),
                               static_cast<quint16>(key->count()));
                g_replacingKey = true;
                QCoreApplication::sendEvent(object, &bare);
                g_replacingKey = false;
                event->setAccepted(bare.isAccepted());
                return true;
            }
            return false;
        }
        case QEvent::Close:
            if (control == 0) {
                event->ignore();  // the panel's owner decides what a close means
                DeliverClose(panel);
                return true;
            }
            return false;
        case QEvent::Resize:
            if (control == 0 && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow() &&
                static_cast<QWidget*>(object)->isVisible()) {
                Panel* p = FindPanel(panel);
                auto* r = static_cast<QResizeEvent*>(event);
                if (p && p->window == object) {
                    // The menu bar stands above the client area (or its scroll area).
                    const int bar = p->scroller ? p->scroller->y() : (p->client ? p->client->y() : 0);
                    const QSize client(r->size().width(), r->size().height() - bar);
                    if (client != p->shownClient) {  // not the size the layer gave it
                        p->shownClient = client;
                        p->height = FromQt(client.height(), Axis::Vertical);
                        p->width = FromQt(client.width(), Axis::Horizontal);
                        FitPanelClient(*p);  // the menu bar and the client follow the window
                        DispatchPanelEvent(panel, EVENT_PANEL_SIZE, 0, 0);
                    }
                }
            }
            return false;
        case QEvent::Move:
            if (control == 0 && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow() &&
                static_cast<QWidget*>(object)->isVisible()) {
                Panel* p = FindPanel(panel);
                if (p && p->window == object) {
                    const int top = p->top, left = p->left;
                    TrackPanelPlace(*p);  // the user moved the window
                    if (p->top != top || p->left != left) DispatchPanelEvent(panel, EVENT_PANEL_MOVE, 0, 0);
                }
            }
            return false;
        default:
            return false;
    }
}

struct MainLoop {
    QEventLoop* loop = nullptr;
    int code = 0;
    int level = 0;  // the thread's loop level inside it
};
MainLoop g_main;

// The last poll without waiting that found nothing: when (real time; invalid after an event), and
// the bytes the GUI thread had moved on a line by then.
struct EmptyPoll {
    QElapsedTimer at;
    unsigned long traffic = 0;
};
EmptyPoll& LastEmptyPoll() {
    static EmptyPoll last;
    return last;
}

// A caller that polls again within this time, and moved no byte on a line since, did no work of its
// own in between: it only waits for the user, and its poll may sleep. A card that answers at once
// takes less than this for an exchange: a progress bar polled after every value read is no idle
// loop.
constexpr qint64 kBusyPollNs = 1'000'000;
// The longest such sleep, in program seconds. What a waiting dialog reacts to ends the sleep
// early: the user's input, every callback and every tick of a timer control (its next due tick
// is the longest a timer-driven loop sleeps); the bound only serves a loop that also watches the
// program clock (a time bound) or a flag that another thread sets, which still looks this often.
// Each wake-up of an idle process costs about as much as the work of a pass, so the bound is long.
constexpr double kIdleSlice = 0.5;

// A stand-in user acts only when a loop polls (its steps wait for the dialog's state, not for an
// event), so under one the sleep stays short.
int IdleSliceMs() {
    if (StandInActive()) return 1;
    return std::clamp(ClockToRealMs(kIdleSlice), 1, 500);
}

// One pass of the event loop in a loop of its own, so that widgets of panels discarded by the
// caller are freed while a dialog polls (once no handler of the layer is on the stack), as they are
// in the main loop. A loop that runs inside the delivery of held input ends that delivery.
void RunLoopOnce() {
    NestedLoopRuns();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// The loop of the poll that sleeps now, ended by anything the layer hands to the program.
QEventLoop* g_sleeping = nullptr;

// Sleeps in the event loop until the layer hands the program something (a callback, a user event,
// a timer control's tick) or at most maxMs; what comes meanwhile (repaints, Qt's own timers) runs
// without waking the caller.
void SleepUntilEvent(int maxMs) {
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    wake.start(maxMs);
    QEventLoop* outer = g_sleeping;
    g_sleeping = &loop;
    loop.exec();
    g_sleeping = outer;
}

// The user's input comes through while a loop waits for it, also inside a wait of the GUI thread
// (a timer's callback that shows a message box); what a wait held back comes first.
class UserLoop {
  public:
    UserLoop() : held_(HoldUserInput(false)) { ReplayHeldInput(); }
    ~UserLoop() { HoldUserInput(held_); }
    UserLoop(const UserLoop&) = delete;
    UserLoop& operator=(const UserLoop&) = delete;

  private:
    bool held_;
    UserPoll poll_;  // begun once the input comes through
};

void FlushDeferredDeletes() {
    FreeRetired();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

MainLoopPlace MainLoopNow() {
    if (!g_main.loop) return MainLoopPlace::None;
    // A callback that the main loop runs (a menu pick) runs at the main loop's own level, and so does
    // the loop of the window it opens where that loop polls: only a handler on the stack tells it
    // from the main loop's idle state.
    return QThread::currentThread()->loopLevel() == g_main.level && !HandlerRuns() ? MainLoopPlace::Idle
                                                                                   : MainLoopPlace::Nested;
}

void WakeIdleSleep() {
    if (g_sleeping) g_sleeping->quit();
}

int LastKeyResult() {
    return g_lastKeyResult;
}

void WatchWidget(QWidget* widget, int panel, int control) {
    widget->setProperty("terv_panel", panel);
    widget->setProperty("terv_ctrl", control);
    widget->installEventFilter(&Watcher());
    // Compound widgets (spin boxes, combo boxes) take keys and focus in an inner editor.
    for (QLineEdit* inner : widget->findChildren<QLineEdit*>()) {
        inner->setProperty("terv_panel", panel);
        inner->setProperty("terv_ctrl", control);
        inner->installEventFilter(&Watcher());
    }
    // A ring's drop-down list: the keys it takes (its own filter, installed with the list, comes
    // after this one).
    if (auto* ring = qobject_cast<QComboBox*>(widget)) ring->view()->installEventFilter(&ListWatcher());
}

int KeyCodeFromQt(int qtKey, int modifiers, const QString& text) {
    int code = 0;
    switch (qtKey) {
        case Qt::Key_Backspace:
            code = VAL_BACKSPACE_VKEY;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            code = VAL_TAB_VKEY;
            break;
        case Qt::Key_Escape:
            code = VAL_ESC_VKEY;
            break;
        case Qt::Key_Insert:
            code = VAL_INSERT_VKEY;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            code = VAL_ENTER_VKEY;
            break;
        case Qt::Key_Delete:
            code = VAL_DELETE_VKEY;
            break;
        case Qt::Key_Home:
            code = VAL_HOME_VKEY;
            break;
        case Qt::Key_End:
            code = VAL_END_VKEY;
            break;
        case Qt::Key_PageUp:
            code = VAL_PAGE_UP_VKEY;
            break;
        case Qt::Key_PageDown:
            code = VAL_PAGE_DOWN_VKEY;
            break;
        case Qt::Key_Left:
            code = VAL_LEFT_ARROW_VKEY;
            break;
        case Qt::Key_Right:
            code = VAL_RIGHT_ARROW_VKEY;
            break;
        case Qt::Key_Up:
            code = VAL_UP_ARROW_VKEY;
            break;
        case Qt::Key_Down:
            code = VAL_DOWN_ARROW_VKEY;
            break;
        default:
            if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
                code = VAL_F1_VKEY + ((qtKey - Qt::Key_F1) << 8);
            } else if (qtKey >= 0x20 && qtKey < 0x7F &&
                       (modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
                code = QChar(qtKey).toLower().toLatin1();
            } else if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x100) {
                code = text[0].unicode();
            }
    }
    if (code == 0) return 0;
    if (modifiers & Qt::ControlModifier) code |= VAL_MENUKEY_MODIFIER;
    if (modifiers & Qt::AltModifier) code |= VAL_UNDERLINE_MODIFIER;
    if ((modifiers & Qt::ShiftModifier) && (code & VAL_VKEY_MASK)) code |= VAL_SHIFT_MODIFIER;
    return code;
}

}  // namespace gui

using namespace gui;

// A poll without waiting returns at once, unless the caller polled again just after a poll that
// found nothing: then it did nothing else in between, and the poll sleeps in the event loop until
// the layer hands the program something (at most kIdleSlice), so that a dialog that waits for its
// user costs no processor time while timers, repaints and callbacks keep their pace. A poll after real work
// between calls (a card exchange, however fast the card answered, or a Delay) returns at once. Under a
// stand-in user a waiting call with nothing left to do returns 0 when the stand-in says it ran dry.
int GetUserEvent(int wait, int* panel, int* control) {
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    // The program is back for the user after the commit it took last: the field with the focus has
    // its text selected before any key held meanwhile reaches it.
    static bool afterCommit = false;
    if (std::exchange(afterCommit, false)) SelectFocusedAfterCommit();
    UserLoop userLoop;
    int p = 0, c = 0, event = 0;
    QElapsedTimer idle;
    for (;;) {
        TakeHeldQuitStep();
        const bool acted = StandInLoopWait();
        ReplayHeldInput();
        RunLoopOnce();
        ResolveReturnPress();
        if (TakeUserEvent(&event, &p, &c)) break;
        if (!wait) {
            EmptyPoll& last = LastEmptyPoll();
            if (!acted && last.at.isValid() && last.at.nsecsElapsed() < kBusyPollNs &&
                last.traffic == LineTraffic()) {
                SleepUntilEvent(IdleSliceMs());
                if (TakeUserEvent(&event, &p, &c)) break;
            }
            last.at.start();
            last.traffic = LineTraffic();
            return 0;
        }
        if (acted) {
            idle.invalidate();
            continue;
        }
        if (!idle.isValid()) idle.start();
        if (StandInActive() && StandInRanDry(idle.elapsed())) return 0;
        // While the program ends no user comes: the caller looks at what the end closed.
        if (UserInterfaceEnding()) return 0;
        SleepUntilEvent(StandInActive() ? 10 : 1000);
    }
    LastEmptyPoll().at.invalidate();
    afterCommit = event == EVENT_COMMIT;
    if (panel) *panel = p;
    if (control) *control = c;
    return event;
}

// Inside a wait of the GUI thread the user's input stays held back here: this only keeps the
// windows alive.
int ProcessSystemEvents() {
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    UserPoll poll;
    StandInLoopWait();
    ReplayHeldInput();
    RunLoopOnce();
    return 0;
}

int RunUserInterface() {
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    QEventLoop loop;
    MainLoop saved = g_main;
    g_main.loop = &loop;
    g_main.code = 0;
    g_main.level = QThread::currentThread()->loopLevel() + 1;
    // The scripted user acts while the main loop idles, as in any other loop; inside a loop that a
    // callback of the main loop runs, that loop's own polls give it its turns.
    QTimer scriptTick;
    QObject::connect(&scriptTick, &QTimer::timeout, &scriptTick, []() {
        if (MainLoopNow() == MainLoopPlace::Idle) StandInLoopWait();
    });
    if (StandInActive()) scriptTick.start(1);
    // Windows close only when their owners say so; hiding the last one must not end the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    loop.exec();
    int code = g_main.code;
    g_main = saved;
    FlushDeferredDeletes();
    return code;
}

int QuitUserInterface(int code) {
    if (!g_main.loop) return UIE_BAD_STATE;
    g_main.code = code;
    g_main.loop->quit();
    return 0;
}
