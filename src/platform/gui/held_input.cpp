// The user's input during the waits of the GUI thread (an exchange with the card): it reaches only
// the controls kept live for waits (a progress panel's Cancel); the rest is held back and
// delivered, in the order it came, when the next loop polls for the user after the wait, so that no
// dialog reacts in the middle of an exchange. It goes one commit at a time: a loop of the program
// that takes a commit of it may ask the user first, and the box it opens drops the rest, which the
// user gave without seeing it. The same holds for a window's loop that a callback of the main loop
// runs (a menu pick, a toolbar button, a shortcut) as for one called outside the main loop.
//
// The rule: held input acts on what the user saw when giving it, and on nothing else. A click, key
// or wheel turn goes only to the control (menu item, table cell) that was under the mouse or had
// the keyboard focus then; it acts when, at its turn, that target is enabled and shown, as it was
// then, and shows what the user saw: the program changed none of its value, items, dimming,
// visibility or texts since, or undid what it changed (dimmed it for a moment and enabled it
// again). It is dropped when the program hid it meanwhile, when it is still dimmed or shows
// another value, text or page, when a box came between (the user gave it without seeing the box),
// and when its window no longer takes the user's input as it did (a modal window came over it, or
// it is no longer the active window it was). Whatever its kind (click, key, wheel turn, shortcut,
// mnemonic, menu key), the same rule. This program moves machines: a lost click is safe where a
// misapplied one is not. A close request of the window system (a window's close box) is the one
// exception: it is the user's way out, which a box that came between does not take back; it reaches
// its window once no modal window keeps the user's input from it (a window that went takes none).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/gui_internal.h"
#include "platform/gui/held_input.h"
#include "platform/gui/table_widget.h"

namespace gui {

Control* OwningControl(QObject* object) {
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        const int panel = o->property("terv_panel").toInt();
        const int control = o->property("terv_ctrl").toInt();
        if (panel != 0 && control != 0) return FindControl(panel, control);
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return nullptr;
    }
    return nullptr;
}

namespace {

bool IsMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

QWidget* WidgetOfWindow(QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    // A widget inside a window that has a native window of its own (as a plot's or a panel's
    // client may): the window system gives the input in it to that window.
    for (QWidget* w : QApplication::allWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// The widget that Qt will hand an input event of a window to.
QWidget* InputTarget(QWindow* window, QEvent* event) {
    QWidget* top = WidgetOfWindow(window);
    if (!top) return nullptr;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
        return top->focusWidget() ? top->focusWidget() : top;
    }
    if (IsMouse(event->type()) || event->type() == QEvent::Wheel) {
        if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
        const QPoint at = static_cast<QSinglePointEvent*>(event)->position().toPoint();
        QWidget* child = top->childAt(at);
        return child ? child : top;
    }
    return top;
}

// Whether the modal window `modal` keeps the user's input from `window`: `window` is neither
// `modal` nor one of its own (a window above it that it opened).
bool BlockedBy(QWindow* window, QWindow* modal) {
    for (QWindow* w = window; w != nullptr; w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal) return false;
    return true;
}

// Whether a modal window now keeps the user's input from this window (as Qt judges input that
// arrives from the window system): another window is modal and this one is not part of it.
bool BlockedByModal(QWindow* window) {
    QWindow* modal = QGuiApplication::modalWindow();
    return modal && BlockedBy(window, modal);
}

// What the user sees of a menu item or menu.
struct ItemSeen {
    std::string label;
    bool dimmed = false;
    bool checked = false;
    bool operator==(const ItemSeen&) const = default;
};

ItemSeen SeenOf(const MenuEntry& e) {
    return {e.label, e.dimmed, e.checked};
}

// What the user sees of the parts of a target: its control, the control that its key operates, its
// menu item and that item's menu, the menu item that its key picks.
struct Looks {
    std::optional<ProgramChange::Seen> control, shortcut;
    std::optional<ItemSeen> item, menu, keyItem;
    bool operator==(const Looks&) const = default;
};

// What a piece of held input was given to, as it stood then (or as it stands at its delivery).
struct Aim {
    QPointer<QWidget> widget;  // the widget that takes it
    int panel = 0;             // the control it belongs to (0: none, the widget counts)
    int control = 0;
    int menuBar = 0;  // a menu item: a click in an open menu, a menu item's key
    int item = 0;
    int keyPanel = 0;  // a key: the control that it operates as its shortcut key (0: none)
    int shortcut = 0;
    int keyMenuBar = 0;  // a key: the menu item that it picks (0: none)
    int keyItem = 0;
    CellSeen cell;         // a table: the cell it meets
    unsigned changes = 0;  // the program's changes of the control, item and shortcut's control
    Looks looks;           // what the user sees of them
    bool usable = false;   // all of them enabled and shown

    // The same target, usable both times, showing what the user saw: the program changed none of
    // it, or it undid what it changed (dimmed it for a moment and enabled it again). The user's own
    // input changes nothing here: a second click on a toggle goes after the first.
    bool SameAs(const Aim& now) const {
        if (!usable || !now.usable || !(cell == now.cell)) return false;
        if (changes != now.changes && !(looks == now.looks)) return false;
        if (keyPanel != now.keyPanel || shortcut != now.shortcut) return false;
        if (keyMenuBar != now.keyMenuBar || keyItem != now.keyItem) return false;
        if (menuBar != 0) return menuBar == now.menuBar && item == now.item;
        if (control != 0) return panel == now.panel && control == now.control;
        return widget && widget == now.widget;
    }
};

// One click (a press with its moves and release), key (press and release), wheel turn, touch or
// menu key. Its first event delivered decides for all of its events.
struct Gesture {
    Aim aim;
    QPointer<QWindow> window;    // the window the user gave it to
    bool active = false;         // that window was the active one then
    bool spoiled = false;        // the program hid its widget meanwhile
    bool pressedBefore = false;  // a click or key whose press went to its widget before the wait
    enum class Fate { Open, Deliver, Drop } fate = Fate::Open;

    void GivenTo(QWindow* to) {
        window = to;
        active = to != nullptr && to == QGuiApplication::focusWindow();
    }
    // Whether its window takes the user's input now: shown, with no modal window that keeps the
    // user from it (the window system would give it nothing).
    bool WindowOpen() const { return window && window->isVisible() && !BlockedByModal(window); }
    // Whether its window takes the user's input as it did then: open, and still the active window
    // if it was then (else the window system would give the user's keys to another).
    bool WindowAsThen() const {
        return WindowOpen() && (!active || QGuiApplication::focusWindow() == window);
    }
};

bool Shown(QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}

// The menu item of a layer's menu bar that `action` stands for.
bool FindMenuItem(QAction* action, int* menuBar, int* item) {
    if (!action) return false;
    for (auto& [handle, bar] : MenuBars())
        for (auto& [id, entry] : bar->entries)
            if (!entry.isMenu && !entry.separator && entry.action == action) {
                *menuBar = handle;
                *item = id;
                return true;
            }
    return false;
}

// The panel whose key handling a key for `widget` goes through (the first watched one above it).
int KeyPanel(QWidget* widget) {
    for (QObject* o = widget; o != nullptr; o = o->parent()) {
        if (const int panel = o->property("terv_panel").toInt()) return panel;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
    }
    return 0;
}

// The menu item that a key picks in the window of `target`: the item of its menu bar with this
// key, shown and undimmed.
void MenuKeyItem(QWidget* target, int code, int* menuBar, int* item) {
    Panel* p = FindPanel(KeyPanel(target));
    while (p && p->tabOwnerPanel != 0) p = FindPanel(p->tabOwnerPanel);
    MenuBar* bar = p ? FindMenuBar(p->menuBar) : nullptr;
    if (!bar || code == 0) return;
    for (auto& [id, e] : bar->entries) {
        if (e.isMenu || e.separator || e.shortcut != code || e.dimmed) continue;
        auto menu = bar->entries.find(e.menu);
        if (menu != bar->entries.end() && menu->second.dimmed) continue;
        *menuBar = bar->handle;
        *item = id;
        return;
    }
}

// Fills in the record state of the target: whether it is usable, the program's changes of it and
// what the user sees of it.
void Complete(Aim& a) {
    a.usable = Shown(a.widget) || (a.menuBar != 0 && a.widget.isNull());
    a.changes = 0;
    a.looks = {};
    if (a.control != 0) {
        Control* c = FindControl(a.panel, a.control);
        a.usable = a.usable && c && c->visible && !c->dimmed;
        if (c) {
            a.changes += c->programChanges;
            a.looks.control = ProgramChange::Of(*c);
        }
    }
    if (a.menuBar != 0) {
        MenuBar* bar = FindMenuBar(a.menuBar);
        auto it = bar ? bar->entries.find(a.item) : std::map<int, MenuEntry>::iterator{};
        if (!bar || it == bar->entries.end()) {
            a.usable = false;
        } else {
            const MenuEntry& e = it->second;
            a.usable = a.usable && !e.dimmed && e.action && e.action->isEnabled() && e.action->isVisible();
            a.changes += e.programChanges;
            a.looks.item = SeenOf(e);
            auto menu = bar->entries.find(e.menu);
            if (menu != bar->entries.end()) {
                a.usable = a.usable && !menu->second.dimmed;
                a.changes += menu->second.programChanges;
                a.looks.menu = SeenOf(menu->second);
            }
        }
    }
    if (a.shortcut != 0) {
        Control* c = FindControl(a.keyPanel, a.shortcut);
        a.usable = a.usable && c != nullptr;  // the lookup found it shown and undimmed
        if (c) {
            a.changes += c->programChanges;
            a.looks.shortcut = ProgramChange::Of(*c);
        }
    }
    if (a.keyItem != 0) {
        MenuBar* bar = FindMenuBar(a.keyMenuBar);
        auto it = bar ? bar->entries.find(a.keyItem) : std::map<int, MenuEntry>::iterator{};
        if (bar && it != bar->entries.end()) {
            a.changes += it->second.programChanges;
            a.looks.keyItem = SeenOf(it->second);
        }
    }
}

// The target of a mouse event at `at` (window coordinates) whose widget Qt takes it to.
Aim MouseAim(QWidget* target, QWidget* top, QPointF at) {
    Aim a;
    a.widget = target;
    if (auto* menu = qobject_cast<QMenu*>(target)) {
        const QPoint inMenu = menu->mapFrom(top, at.toPoint());
        if (FindMenuItem(menu->actionAt(inMenu), &a.menuBar, &a.item)) a.widget = menu;
    } else if (Control* c = OwningControl(target)) {
        a.panel = c->panel;
        a.control = c->id;
        a.cell = CellMet(target, top, &at);
    }
    Complete(a);
    return a;
}

// The target of a key that goes to `target` (the widget with the keyboard focus).
// The target's control and cell, for a key or text that goes to the widget with the focus.
void AimAtFocused(Aim& a, QWidget* target) {
    a.widget = target;
    if (Control* c = OwningControl(target)) {
        a.panel = c->panel;
        a.control = c->id;
        a.cell = CellMet(target, nullptr, nullptr);
    }
}

Aim KeyAim(QWidget* target, const QKeyEvent* key) {
    Aim a;
    if (!target) return a;  // where the keys go is not known: they are dropped
    AimAtFocused(a, target);
    const int code = KeyCodeFromQt(key->key(), static_cast<int>(key->modifiers()), key->text());
    Control* acts = ShortcutControl(KeyPanel(target), code, &a.keyPanel);
    if (!acts && code == VAL_ENTER_VKEY && a.control != 0)
        acts = ReturnControl(a.panel, a.control, &a.keyPanel);
    if (acts)
        a.shortcut = acts->id;
    else
        a.keyPanel = 0;
    MenuKeyItem(target, code, &a.keyMenuBar, &a.keyItem);
    Complete(a);
    return a;
}

// The target of text from an input method (an on-screen keyboard, compose and dead keys): the
// widget with the keyboard focus, as for a key without a shortcut of its own.
Aim TextAim(QWidget* target) {
    Aim a;
    if (!target) return a;  // where the text goes is not known: it is dropped
    AimAtFocused(a, target);
    Complete(a);
    return a;
}

// The widget with the keyboard focus in `window`, which takes its keys and input method's text.
QWidget* FocusIn(QWindow* window) {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    QWidget* top = WidgetOfWindow(window);
    return top ? (top->focusWidget() ? top->focusWidget() : top) : nullptr;
}

// The target of a shortcut event (a menu item's key, a button's mnemonic).
Aim ShortcutAim(QObject* receiver) {
    Aim a;
    if (auto* action = qobject_cast<QAction*>(receiver)) {
        FindMenuItem(action, &a.menuBar, &a.item);
    } else if (receiver && receiver->isWidgetType()) {
        a.widget = static_cast<QWidget*>(receiver);
        if (Control* c = OwningControl(receiver)) {
            a.panel = c->panel;
            a.control = c->id;
        }
    }
    if (a.menuBar == 0 && !a.widget) return a;  // nothing known: dropped
    Complete(a);
    return a;
}

// The widget that a click on `target` gives the keyboard focus to, or nullptr when it keeps it
// where it is (as Qt gives the focus on a click).
QWidget* ClickFocus(QWidget* target) {
    for (QWidget* w = target; w != nullptr; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            while (w->focusProxy()) w = w->focusProxy();
            return w;
        }
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool IsTouch(QEvent::Type type) {
    return type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
           type == QEvent::TouchCancel;
}

// An input event held back. Mouse and wheel events share their points with the ones that follow
// (Qt updates a device's points in place), so they are kept as values and built when delivered.
struct HeldEvent {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;     // other events: a copy
    std::shared_ptr<Gesture> gesture;  // nullptr: it acts on nothing (a move without a press)
    QEvent::Type type = QEvent::None;
    QPointF position, scenePosition, globalPosition;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    quint64 timestamp = 0;
    QPoint pixelDelta, angleDelta;  // wheel
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    bool inverted = false;
    const QPointingDevice* device = nullptr;

    static HeldEvent Of(QObject* receiver, const QEvent* e) {
        HeldEvent h;
        h.receiver = receiver;
        h.type = e->type();
        if (IsMouse(h.type) || h.type == QEvent::Wheel) {
            auto* p = static_cast<const QSinglePointEvent*>(e);
            h.position = p->position();
            h.scenePosition = p->scenePosition();
            h.globalPosition = p->globalPosition();
            h.button = p->button();
            h.buttons = p->buttons();
            h.modifiers = p->modifiers();
            h.timestamp = p->timestamp();
            h.device = p->pointingDevice();
            if (h.type == QEvent::Wheel) {
                auto* w = static_cast<const QWheelEvent*>(e);
                h.pixelDelta = w->pixelDelta();
                h.angleDelta = w->angleDelta();
                h.phase = w->phase();
                h.inverted = w->inverted();
            }
        } else {
            h.event.reset(e->clone());
        }
        return h;
    }

    // The event to deliver, at the given time for mouse and wheel events.
    std::unique_ptr<QEvent> Build(quint64 stamp) const {
        if (event) return std::unique_ptr<QEvent>(event->clone());
        std::unique_ptr<QInputEvent> e;
        if (type == QEvent::Wheel)
            e = std::make_unique<QWheelEvent>(position, globalPosition, pixelDelta, angleDelta, buttons,
                                              modifiers, phase, inverted, Qt::MouseEventNotSynthesized,
                                              device);
        else
            e = std::make_unique<QMouseEvent>(type, position, scenePosition, globalPosition, button, buttons,
                                              modifiers, device);
        e->setTimestamp(stamp);
        return e;
    }
};

struct Held {
    std::deque<HeldEvent> events;
    bool holding = false;  // a wait runs and no loop for the user runs inside it
    int waits = 0;         // waits of the GUI thread in progress
    bool replayPosted = false;
    bool replaying = false;
    // The mouse button held down: its press held back, passed on in a wait (a live control) or
    // given outside a wait (its moves and release that come during one are held with it).
    enum class Press { None, Held, Passed, Given } press = Press::None;
    bool keyHeld = false;  // the last key press was held back: so is its release
    // The gestures that the held moves and releases, key releases and touch points belong to.
    std::shared_ptr<Gesture> pressGesture, keyGesture, touchGesture;
    // Where the keys of a window go once the held clicks before them are delivered (a click on a
    // field gives it the focus, a click on a table's cell makes it the active cell); `unknown`
    // after a held Tab to a place not known. `passing`: a held Tab took it to a control that is no
    // field (a list, a check box, a button), where a key would act on what the user could not see
    // the focus on: only Tab and Shift+Tab go on from there, other keys and text for it are dropped.
    struct Focus {
        QPointer<QWindow> window;
        QPointer<QWidget> widget;
        bool unknown = false;
        CellSeen cell;
        bool passing = false;
    };
    std::vector<Focus> focus;
    // Event time for the next mouse event delivered late: never before one delivered already, or
    // Qt's widgets take the late press for a stale one and ignore its click.
    quint64 nextStamp = 0;
    // A delivered gesture queued a commit for a loop of the program: the rest waits until that loop
    // has dealt with it (it may ask the user first) and polls for the user again.
    bool paused = false;
    std::shared_ptr<Gesture> pausedIn;    // the gesture that queued it: its own events still go
    unsigned resumeAfter = 0;             // the poll after which the rest may go
    unsigned polls = 0;                   // the program's polls for the user begun so far
    int polling = 0;                      // the program's polls for the user in progress
    std::shared_ptr<Gesture> delivering;  // the gesture of the held event being delivered
    // The delivery runs from the main loop's idle state (not from a loop or callback of the program).
    bool replayIdle = false;
    // A box or a loop of the program came while the held event was delivered.
    bool boxCame = false;
    // Close requests of the window system (a window's close box, the desktop's close) held during a
    // wait that a box then came over: the user chose a way out, which a box does not take back. Each
    // reaches its window once no modal window keeps the user's input from it.
    std::vector<QPointer<QWindow>> closes;
};

Held& H() {
    static Held held;
    return held;
}

// Tab or Shift+Tab alone, which moves the focus along the tab order.
bool IsTabKey(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The target of a key given to `window`, as it will stand once the held input before it is
// delivered: its widget nullptr when that cannot be known.
Aim HeldKeyAim(QWindow* window, QKeyEvent* key) {
    if (!QWidget::keyboardGrabber())
        for (const Held::Focus& f : H().focus) {
            if (f.window != window) continue;
            Aim a = KeyAim(f.unknown || (f.passing && !IsTabKey(key)) ? nullptr : f.widget.data(), key);
            if (f.cell.serial != 0) a.cell = f.cell;
            return a;
        }
    return KeyAim(InputTarget(window, key), key);
}

Held::Focus& FocusOf(QWindow* window) {
    auto& focus = H().focus;
    for (Held::Focus& f : focus)
        if (f.window == window) return f;
    focus.push_back({window, nullptr, false, {}});
    return focus.back();
}

// The window that a shortcut's target takes the user's keys through: a widget's window, the window
// of a menu item's menu bar.
QWindow* ShortcutWindow(const Aim& a) {
    QWidget* w = a.widget;
    if (a.menuBar != 0)
        if (MenuBar* bar = FindMenuBar(a.menuBar)) w = bar->bar.data();
    return w ? w->window()->windowHandle() : nullptr;
}

// The gesture that a held event begins or belongs to, with its target as it stands now.
std::shared_ptr<Gesture> GestureOf(QObject* receiver, QEvent* event) {
    Held& h = H();
    const QEvent::Type type = event->type();
    auto begin = [](Aim aim, QWindow* window) {
        auto g = std::make_shared<Gesture>();
        g->aim = std::move(aim);
        g->GivenTo(window);
        if (!g->aim.usable) g->fate = Gesture::Fate::Drop;  // dimmed, hidden or not known then
        return g;
    };
    if (type == QEvent::Shortcut) {
        Aim aim = ShortcutAim(receiver);
        QWindow* window = ShortcutWindow(aim);
        return begin(std::move(aim), window);
    }
    if (!receiver->isWindowType()) return nullptr;
    auto* window = static_cast<QWindow*>(receiver);
    QWidget* top = WidgetOfWindow(window);
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel: {
            QWidget* target = InputTarget(window, event);
            const QPointF at = static_cast<QSinglePointEvent*>(event)->position();
            auto g = begin(MouseAim(target, top, at), window);
            if (type == QEvent::Wheel) return g;
            h.pressGesture = g;
            if (g->aim.usable)
                if (QWidget* focus = ClickFocus(target))
                    FocusOf(window) = {window, focus, false, g->aim.cell};
            return g;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return h.press == Held::Press::None && type == QEvent::MouseMove ? nullptr : h.pressGesture;
        case QEvent::ContextMenu: {
            const QPoint at = static_cast<QContextMenuEvent*>(event)->pos();
            QWidget* target = top ? top->childAt(at) : nullptr;
            return begin(MouseAim(target ? target : top, top, at), window);
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            h.keyGesture = begin(HeldKeyAim(window, key), window);
            // Tab moves the focus along an order that only its delivery shows: from a control to
            // the next control that the order gives now (its delivery checks that it goes there),
            // else to a place not known.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                const Aim& von = h.keyGesture->aim;
                const bool umschalt = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                QWidget* ziel =
                    von.usable && IsTabKey(key) ? TabFocusTarget(von.panel, von.control, !umschalt) : nullptr;
                const Control* c = ziel ? OwningControl(ziel) : nullptr;
                FocusOf(window) = {window, ziel, ziel == nullptr, {}, c && !FieldEditor(*c)};
            }
            return h.keyGesture;
        }
        case QEvent::KeyRelease:
            return h.keyGesture;
        case QEvent::InputMethod: {
            // Where the keys go once the held input before it is delivered, as for a key.
            Aim aim = TextAim(FocusIn(window));
            if (!QWidget::keyboardGrabber())
                for (const Held::Focus& f : h.focus)
                    if (f.window == window) {
                        aim = TextAim(f.unknown || f.passing ? nullptr : f.widget.data());
                        if (f.cell.serial != 0) aim.cell = f.cell;
                        break;
                    }
            return begin(std::move(aim), window);
        }
        case QEvent::TouchBegin: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (touch->points().isEmpty() || !top) return nullptr;
            const QPointF at = touch->points().first().position();
            QWidget* target = top->childAt(at.toPoint());
            h.touchGesture = begin(MouseAim(target ? target : top, top, at), window);
            return h.touchGesture;
        }
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return h.touchGesture;
        default:
            return nullptr;
    }
}

// The target that a held event meets now, at its delivery (the event as it will be delivered).
Aim AimNow(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Shortcut) return ShortcutAim(receiver);
    if (!receiver->isWindowType()) return {};
    auto* window = static_cast<QWindow*>(receiver);
    QWidget* top = WidgetOfWindow(window);
    if (!top) return {};
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        return KeyAim(InputTarget(window, event), static_cast<QKeyEvent*>(event));
    if (type == QEvent::InputMethod) return TextAim(FocusIn(window));
    if (IsMouse(type) || type == QEvent::Wheel)
        return MouseAim(InputTarget(window, event), top, static_cast<QSinglePointEvent*>(event)->position());
    QPointF at;
    if (type == QEvent::ContextMenu)
        at = static_cast<QContextMenuEvent*>(event)->pos();
    else if (IsTouch(type) && !static_cast<QTouchEvent*>(event)->points().isEmpty())
        at = static_cast<QTouchEvent*>(event)->points().first().position();
    else
        return {};
    QWidget* target = top->childAt(at.toPoint());
    return MouseAim(target ? target : top, top, at);
}

// The program hid a widget (or a window, panel or tab page around it) while input for it waits: the
// user saw it go.
void Spoil(QObject* widget) {
    for (HeldEvent& e : H().events)
        if (e.gesture && e.gesture->aim.widget == widget) e.gesture->spoiled = true;
}

void Hold(QObject* receiver, QEvent* event) {
    auto& events = H().events;
    HeldEvent held = HeldEvent::Of(receiver, event);
    held.gesture = GestureOf(receiver, event);
    // A run of moves with the same buttons keeps its last place only.
    if (held.type == QEvent::MouseMove && !events.empty() && events.back().receiver == receiver &&
        events.back().type == QEvent::MouseMove && events.back().buttons == held.buttons) {
        events.back() = std::move(held);
        return;
    }
    events.push_back(std::move(held));
}

// Keeps a close request for its window until no modal window blocks it (Held::closes).
void KeepClose(QWindow* window) {
    auto& closes = H().closes;
    if (window && std::find(closes.begin(), closes.end(), window) == closes.end())
        closes.emplace_back(window);
}

// Gives each kept close request to its window once no modal window keeps the user's input from it;
// drops those of a window that went.
void DeliverKeptCloses() {
    auto& closes = H().closes;
    std::erase_if(closes, [](const QPointer<QWindow>& w) { return !w || !w->isVisible(); });
    for (auto it = closes.begin(); it != closes.end();) {
        if (BlockedByModal(*it)) {
            ++it;
            continue;
        }
        const QPointer<QWindow> window = *it;
        closes.erase(it);
        QCloseEvent close;
        QCoreApplication::sendEvent(window, &close);
        it = closes.begin();  // the close's callback may have changed the list
    }
}

// Drops what is held of input that the user gave before a box or a loop of the program came: the
// gestures not yet begun (for which `blocked` is true), and what replayed input queued for the
// program's loops and these have not taken yet. The user gave it without seeing the box: once the
// box is answered, it would act on a window that the box's answer may have changed.
void DropHeldBehind(const std::function<bool(QWindow*)>& blocked) {
    H().paused = false;  // what is left was not given to the windows behind the box
    H().pausedIn.reset();
    if (H().replaying) H().boxCame = true;
    auto& events = H().events;
    for (HeldEvent& e : events)
        if (e.gesture && e.gesture->fate == Gesture::Fate::Open && blocked(e.gesture->window))
            e.gesture->fate = Gesture::Fate::Drop;
    // A close request is kept for its window, out of the order of the rest.
    std::erase_if(events, [&](const HeldEvent& e) {
        if (e.type != QEvent::Close) return false;
        auto* window = static_cast<QWindow*>(e.receiver.data());
        if (!blocked(window)) return false;
        KeepClose(window);
        return true;
    });
    DropReplayedUserEvents();
}

void PostReplay();

// Holds back the user's input while a wait runs. Live controls take theirs at once.
class InputGate : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        Held& h = H();
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide && !h.events.empty()) Spoil(object);
        // A modal box comes: the input given before it to the windows it blocks never acts.
        if (type == QEvent::Show && object->isWidgetType()) {
            auto* shown = static_cast<QWidget*>(object);
            if (shown->isWindow() && shown->isModal()) {
                QWindow* box = shown->windowHandle();
                DropHeldBehind([box](QWindow* window) { return !box || BlockedBy(window, box); });
            }
        }
        // Text from an input method goes to the widget with the focus, not to its window: it is
        // held and judged as a key given to that window is.
        QWindow* textWindow = nullptr;
        if (type == QEvent::InputMethod && object->isWidgetType() && !h.delivering)
            textWindow = static_cast<QWidget*>(object)->window()->windowHandle();
        // Input that comes after a wait, before the held input went out, goes after it: the held
        // input goes first, and new input waits behind what still waits for the program's next poll.
        if (!h.holding && !h.events.empty() &&
            (textWindow || (object->isWindowType() && IsUserInput(object, event))))
            ReplayHeldInput();
        const bool behind = !h.holding && !h.replaying && h.paused && !h.events.empty();
        if (!h.holding && !behind) {
            // A button or key let go after the wait ends what was held of it.
            if (type == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                h.press = Held::Press::None;
                h.pressGesture.reset();
            }
            if (type == QEvent::KeyRelease) h.keyHeld = false;
            // A press outside a wait goes to its widget at once. A user's click or key lasts a
            // tenth of a second: its release may come during a wait that began meanwhile, and is
            // then held and judged with the press's target as it stood at the press.
            if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && object->isWindowType()) {
                auto* window = static_cast<QWindow*>(object);
                auto g = std::make_shared<Gesture>();
                g->aim = type == QEvent::KeyPress
                             ? KeyAim(InputTarget(window, event), static_cast<QKeyEvent*>(event))
                             : MouseAim(InputTarget(window, event), WidgetOfWindow(window),
                                        static_cast<QMouseEvent*>(event)->position());
                g->GivenTo(window);
                g->pressedBefore = true;
                if (type == QEvent::KeyPress) {
                    h.keyGesture = std::move(g);
                } else {
                    h.press = Held::Press::Given;
                    h.pressGesture = std::move(g);
                }
            }
            return false;
        }
        if (type == QEvent::Shortcut) {  // a menu item's key: its command waits as well
            HoldBehind(object, event);
            return true;
        }
        if (textWindow) {
            const Control* c = OwningControl(object);
            if (c && c->liveInWaits && !behind) return false;
            HoldBehind(textWindow, event);
            return true;
        }
        if (!object->isWindowType() || !IsUserInput(object, event)) return false;
        auto* window = static_cast<QWindow*>(object);
        if (type == QEvent::Close) {
            event->ignore();  // the window stays; its panel hears of the close after the wait
            HoldBehind(object, event);
            return true;
        }
        const bool hold = Decide(window, event);
        if (IsMouse(type) || type == QEvent::Wheel) {
            const quint64 stamp = static_cast<QInputEvent*>(event)->timestamp();
            if (!hold) h.nextStamp = std::max(h.nextStamp, stamp + 1);
        }
        if (!hold) return false;
        HoldBehind(object, event);
        return true;
    }

  private:
    // Holds the event back. Outside a wait (behind held input that waits for the program's next
    // poll) the main loop delivers it as well, should no poll come before it.
    static void HoldBehind(QObject* object, QEvent* event) {
        Hold(object, event);
        if (!H().holding) PostReplay();
    }

    // True when the event is to be held back. A press decides for the moves and the release that
    // follow it, a key press for its release.
    static bool Decide(QWindow* window, QEvent* event) {
        Held& h = H();
        const QEvent::Type type = event->type();
        if (IsMouse(type)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            bool hold = true;
            if (type == QEvent::MouseButtonPress || h.press == Held::Press::None) {
                hold = !IsLive(window, event);
                if (type == QEvent::MouseButtonPress)
                    h.press = hold ? Held::Press::Held : Held::Press::Passed;
            } else if (h.press == Held::Press::Given) {
                hold = !IsLive(window, event);
            } else {
                hold = h.press == Held::Press::Held;
            }
            if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
                h.press = Held::Press::None;
            return hold;
        }
        if (type == QEvent::KeyRelease) return h.keyHeld || !IsLive(window, event);
        const bool hold = !IsLive(window, event);
        if (type == QEvent::KeyPress) {
            h.keyHeld = hold;
            if (!hold) h.keyGesture.reset();
        }
        return hold;
    }

    static bool IsLive(QWindow* window, QEvent* event) {
        Control* c = OwningControl(InputTarget(window, event));
        return c && c->liveInWaits;
    }
};

InputGate& Gate() {
    static InputGate* gate = new InputGate;  // lives as long as the program
    return *gate;
}

void PostReplay() {
    Held& h = H();
    if (h.replayPosted || h.events.empty()) return;
    h.replayPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), []() {
        H().replayPosted = false;
        ReplayHeldInput();
    });
}

}  // namespace

// Input of the user, in whatever form it reaches the program: from the window system, or held
// during a wait and given again. A close request of the window system reaches the window (QWindow);
// the program's own closes go to the panels directly.
bool IsUserInput(const QObject* object, const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            return object->isWindowType();
        default:
            return false;
    }
}

void InstallInputGate() {
    QCoreApplication::instance()->installEventFilter(&Gate());
}

HeldDuringWait::HeldDuringWait() : wasHolding_(H().holding) {
    H().holding = true;
    ++H().waits;
}

HeldDuringWait::~HeldDuringWait() {
    --H().waits;
    H().holding = wasHolding_;
    // Not here, in the middle of the caller's work: the next loop that polls for the user (or the
    // event loop the caller returns to) delivers what was held.
    if (H().waits == 0) PostReplay();
}

bool ReplayingHeldInput() {
    return H().replaying;
}

void NestedLoopRuns() {
    // A loop inside the delivery of held input: a replayed click or key opened a dialog.
    if (H().replaying) DropHeldBehind([](QWindow*) { return true; });
}

bool HoldUserInput(bool hold) {
    const bool was = H().holding;
    H().holding = hold;
    return was;
}

UserPoll::UserPoll() : counted_(!H().holding) {
    NestedLoopRuns();
    if (!counted_) return;  // inside a wait no user comes through
    ++H().polls;
    ++H().polling;
}

UserPoll::~UserPoll() {
    if (!counted_) return;
    --H().polling;
    // Should the program go back to the main loop without another poll, the rest goes there.
    if (H().paused) PostReplay();
}

void ModalBoxCame() {
    DropHeldBehind([](QWindow*) { return true; });
}

void HeldInputQueuedCommit() {
    Held& h = H();
    // Delivered from the main loop's idle state, no loop of the program runs that could take the
    // commit: the callbacks that ran were the program's whole answer to it. A window's loop that a
    // menu pick's callback runs is such a loop, though it polls at the main loop's level. A commit in a box
    // or loop that a delivered click opened is the user's answer there: what was held is dropped already.
    if (!h.replaying || h.boxCame || h.replayIdle) return;
    h.paused = true;
    h.pausedIn = h.delivering;
    // A poll in progress takes the commit; else the next poll does.
    h.resumeAfter = h.polls + (h.polling > 0 ? 0 : 1);
}

void ReplayHeldInput() {
    Held& h = H();
    if (h.replaying) return;  // the events delivered now pass the gate
    // Held input goes one commit at a time: once a delivered gesture queued a commit, the rest goes
    // only when the program polls for the user again after the poll that took it (no box came
    // meanwhile: that would have dropped the rest), or from the main loop. A commit that no running
    // loop may take now holds nothing up.
    if (h.paused &&
        (h.polls > h.resumeAfter || MainLoopNow() == MainLoopPlace::Idle || ReplayedEventsOutOfReach())) {
        h.paused = false;
        h.pausedIn.reset();
    }
    struct Replaying {
        Replaying() {
            H().replaying = true;
            H().replayIdle = MainLoopNow() == MainLoopPlace::Idle;
        }
        ~Replaying() {
            H().replaying = false;
            H().delivering.reset();
        }
    } replaying;
    if (h.waits == 0 && !h.holding) DeliverKeptCloses();
    // Inside a wait the input stays held, also for a loop that a timer's callback runs there.
    while (h.waits == 0 && !h.holding && !h.events.empty()) {
        // The gesture that queued the commit ends; the next one waits.
        if (h.paused && (!h.events.front().gesture || h.events.front().gesture != h.pausedIn)) break;
        HeldEvent e = std::move(h.events.front());
        h.events.pop_front();
        h.boxCame = false;
        if (h.events.empty()) h.focus.clear();  // keys that come now go where the focus is
        if (!e.receiver) continue;
        if (e.type == QEvent::Close) {
            auto* window = static_cast<QWindow*>(e.receiver.data());
            // A window that went takes nothing; one that a modal window opened since now keeps
            // from its user takes it once that has gone (the user's way out stays chosen).
            if (window->isVisible() && !BlockedByModal(window)) {
                QCloseEvent close;  // a fresh one: the held one was refused
                QCoreApplication::sendEvent(window, &close);
            } else if (window->isVisible()) {
                KeepClose(window);
            }
            continue;
        }
        if (!e.gesture) continue;  // it acts on nothing the user aimed at
        Gesture& g = *e.gesture;
        // A window that went, or that a modal window opened since now keeps from its user, takes
        // nothing, as the window system would have given it nothing.
        if (g.fate == Gesture::Fate::Deliver && !g.WindowOpen()) continue;
        const quint64 stamp = std::max(e.timestamp, h.nextStamp);
        std::unique_ptr<QEvent> event = e.Build(stamp);
        if (g.fate == Gesture::Fate::Open)
            g.fate = g.WindowAsThen() && !g.spoiled && g.aim.SameAs(AimNow(e.receiver, event.get()))
                         ? Gesture::Fate::Deliver
                         : Gesture::Fate::Drop;
        if (g.fate == Gesture::Fate::Drop) {
            // A click or key whose widget took its press before the wait still ends, without acting:
            // the button is let up (a key), or let go away from the widget (a click), so that it
            // neither takes the click nor stays pressed and holding the mouse.
            if (g.pressedBefore && e.type == QEvent::KeyRelease)
                if (auto* button = qobject_cast<QAbstractButton*>(g.aim.widget.data());
                    button && button->isDown())
                    button->setDown(false);
            if (g.pressedBefore && e.type == QEvent::MouseButtonRelease) {
                const QPointF away(-1e6, -1e6);
                QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, e.button, e.buttons,
                                    e.modifiers, e.device);
                release.setTimestamp(stamp);
                h.nextStamp = stamp;
                QCoreApplication::sendEvent(e.receiver, &release);
            }
            continue;
        }
        if (!e.event) h.nextStamp = stamp;
        QObject* to = e.receiver;
        if (e.type == QEvent::InputMethod) {
            to = FocusIn(static_cast<QWindow*>(e.receiver.data()));
            if (!to) continue;
        }
        h.delivering = e.gesture;
        QCoreApplication::sendEvent(to, event.get());
        h.delivering.reset();
    }
}

ProgramChange::ProgramChange(Control& ctrl) : ctrl_(ctrl), before_(Of(ctrl)) {}

ProgramChange::~ProgramChange() {
    if (!(Of(ctrl_) == before_)) ++ctrl_.programChanges;
}

ProgramChange::Seen ProgramChange::Of(const Control& c) {
    return {c.dimmed, c.visible,   c.mode,   c.index,   c.number,
            c.text,   c.labelText, c.onText, c.offText, c.items};
}

}  // namespace gui

int KeepCtrlLiveDuringWaits(int panel, int control, int live) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    c->liveInWaits = live != 0;
    return 0;
}
