// The entry of the fields into which the user types a value, in one place: the keyboard focus that
// selects a field's text, what becomes of the text the user typed (committed, dropped, or left
// waiting), and the return of a refused entry.
//
// Selection: whenever such a field gets the focus other than by the user's click (its window's
// opening, Tab, the focus that comes back when a box closes, whatever reason Qt gives for it, the
// program's choice after a commit), its whole text is selected, so that what the user types replaces
// the value instead of joining it. A window opens on such a field; where it has none, where the
// program put its focus, and never on a control that moves the machine.
//
// The typed text's fate follows what the user means. Tab, Shift+Tab, Return, a click into another
// control of the window and OK commit it, once, as typed. The window's Cancel (a click, its key), the
// Escape key and the close box drop it: the field shows its value again and nothing is committed,
// so nothing reaches the card and no range box comes; so does a button that ends a motion
// (ATTR_CANCELS_ENTRY). Another window taking the activation, or a popup, neither commits nor drops
// it: the text waits in its field until the user comes back. Qt commits a field whenever the focus
// leaves it, a click on Cancel included; the layer decides instead, when the focus leaves.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/gui/gui_internal.h"
#include "platform/gui/widgets.h"

namespace gui {
namespace {

// Whether the user can reach the control's widget by Tab in its window now: shown, enabled and
// taking the focus by the keyboard.
bool Reachable(const Control& c) {
    QWidget* w = c.widget;
    if (!w || c.dimmed || !c.visible) return false;
    while (w->focusProxy()) w = w->focusProxy();
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// Whether a typed key leaves the control as it is: a tab control, a field that only shows its value.
// Lists, rings, check boxes, switches, slides, tables and graphs change with a key, and a button
// pushes with Space or Enter.
bool TypingLeaves(const Control& c) {
    switch (c.style) {
        case CTRL_TAB:
            return true;
        case CTRL_NUMERIC:
        case CTRL_STRING:
        case CTRL_TEXT_BOX:
            return c.mode == 0 || (FieldEditor(c) && FieldEditor(c)->isReadOnly());
        default:
            return false;
    }
}

// Whether a typed digit or letter changes the control's value at once, and with it the card's: a
// ring or list picks the item it begins, a check box or switch turns with Space.
bool KeyChangesAtOnce(const Control& c) {
    switch (c.style) {
        case CTRL_RING:
        case CTRL_LIST_BOX:
        case CTRL_CHECK_BOX:
        case CTRL_BINARY_SWITCH:
            return c.mode != 0;
        default:
            return false;
    }
}

// The controls of a window in the order Tab goes through them, each once.
std::vector<Control*> TabOrder(QWidget* top) {
    std::vector<Control*> order;
    if (!top) return order;
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (w->window() != top) continue;
        Control* c = OwningControl(w);
        if (c && std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    }
    return order;
}

}  // namespace

bool TakesTypedValue(const Control& c) {
    const QLineEdit* edit = FieldEditor(c);
    return edit && c.mode != 0 && !edit->isReadOnly() && Reachable(c);
}

Control* OpeningFocus(Panel& p) {
    Control* active = FindControl(p.handle, p.activeCtrl);
    // The program's choice stands where it is a field to type into.
    if (active && TakesTypedValue(*active) && !MovesMachine(*active)) return active;
    const std::vector<Control*> order = TabOrder(p.window ? p.window->window() : nullptr);
    for (Control* c : order)
        if (TakesTypedValue(*c) && !MovesMachine(*c)) return c;
    // A window without such a field (a question, a choice) opens where the program put its focus,
    // else on a control that a typed key leaves as it is, else on its first control: never on one
    // that moves the machine. A button is no such control: Space or Enter pushes it.
    if (active && Reachable(*active) && !MovesMachine(*active)) return active;
    for (Control* c : order)
        if (Reachable(*c) && TypingLeaves(*c) && !MovesMachine(*c)) return c;
    for (Control* c : order)
        if (Reachable(*c) && !MovesMachine(*c)) return c;
    return nullptr;
}

// A window that opened and has had no key, click or changed value of the user since.
constexpr const char* kUntouched = "terv_untouched";

void MarkOpened(QWidget* window, bool opened) {
    if (!window) return;
    window->setProperty(kUntouched, opened);
    // A key or click in a popup of a window (a ring's list) is one given to that window.
    for (QWidget* w = window; !opened && w->windowType() == Qt::Popup && w->parentWidget();) {
        w = w->parentWidget()->window();
        w->setProperty(kUntouched, false);
    }
}

Control* ProgramFocusChoice(Control& c) {
    QWidget* window = c.widget ? c.widget->window() : nullptr;
    if (!window || !window->property(kUntouched).toBool()) return &c;
    // A control that moves the machine takes keys only where the user put the focus (events.cpp).
    if (!KeyChangesAtOnce(c) || MovesMachine(c)) return &c;
    Panel* p = FindPanel(c.panel);
    Control* choice = p ? OpeningFocus(*p) : nullptr;
    return choice && TakesTypedValue(*choice) ? choice : &c;
}

void FocusForTyping(Control& c) {
    if (!c.widget) return;
    if (Panel* p = FindPanel(c.panel)) p->activeCtrl = c.id;
    c.widget->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = FieldEditor(c); edit && TakesTypedValue(c)) edit->selectAll();
}

namespace {
// The field whose refused entry took the focus back (RefuseCtrlEntry), until a field gets the focus.
QPointer<QWidget> g_refusedField;
}  // namespace

bool RefusedFieldTakesFocus(const Control& c) {
    if (!g_refusedField || !c.widget) return false;
    const bool back = g_refusedField == c.widget;
    // Another field of its window that gets the focus ends the return; a field of another window
    // (the window system's choice while the box goes) does not.
    if (back || g_refusedField->window() == c.widget->window()) g_refusedField = nullptr;
    return back;
}

void FocusCameTo(Control& c, Qt::FocusReason reason, bool typedSince) {
    c.focusByClick = reason == Qt::MouseFocusReason;
    // A click places the cursor where the user clicked; a field the user typed into keeps the text.
    if (c.focusByClick || typedSince || !TakesTypedValue(c)) return;
    FieldEditor(c)->selectAll();
}

void SelectFocusedAfterCommit() {
    QWidget* fokus = QApplication::focusWidget();
    Control* c = fokus ? OwningControl(fokus) : nullptr;
    if (!c || c->focusByClick || !TakesTypedValue(*c)) return;
    QLineEdit* edit = FieldEditor(*c);
    if (edit->isModified() || edit->hasSelectedText()) return;  // the user typed on meanwhile
    edit->selectAll();
}

bool CancelsEntry(const Control& c) {
    if (c.style != CTRL_COMMAND_BUTTON && c.style != CTRL_FLAT_BUTTON) return false;
    const auto it = c.kept.find(ATTR_CANCELS_ENTRY);
    if (it != c.kept.end()) return it->second != 0;
    return c.shortcut == VAL_ESC_VKEY;  // the window's Cancel
}

namespace {

// The field of `window` that holds the keyboard focus, nullptr when the focus is elsewhere.
Control* FocusedField(QWidget* window) {
    QWidget* fokus = QApplication::focusWidget();
    if (!fokus || !window || fokus->window() != window) return nullptr;
    Control* c = OwningControl(fokus);
    return c && FieldEditor(*c) ? c : nullptr;
}

}  // namespace

void DropFieldEntry(Control& c) {
    QLineEdit* edit = FieldEditor(c);
    if (!edit) return;
    if (c.style == CTRL_STRING) c.text = c.committed;
    edit->setModified(false);  // the field shows its value again
    SyncWidget(c);
}

void DropFocusedEntry(QWidget* window) {
    if (Control* c = FocusedField(window)) DropFieldEntry(*c);
}

void EndFieldEntry(QWidget* window, const Control* by) {
    Control* c = FocusedField(window);
    if (!c) return;
    if (by && CancelsEntry(*by)) {
        DropFieldEntry(*c);
        return;
    }
    // A numeric field commits the text the user typed into it since it got the focus (or since the
    // user came back to its window) as the focus leaving it by Tab would.
    if (c->style != CTRL_NUMERIC || !c->widget) return;
    auto* field = static_cast<NumericField*>(c->widget.data());
    if (field->editor()->isModified()) emit field->editingFinished();
}

bool FieldLeft(Control& c, QObject* object, QEvent* event) {
    if (!FieldEditor(c) || !object->isWidgetType()) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    QWidget* to = QApplication::focusWidget();
    QWidget* window = c.widget ? c.widget->window() : nullptr;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !to || !window ||
        to->window() != window) {
        // The field hears of the focus going, without the commit that Qt makes of it: the text waits.
        QSignalBlocker quiet(object);
        static_cast<QObject*>(object)->event(event);
        return true;
    }
    // A click on the window's Cancel, or its key, takes the focus to it first.
    const Control* target = OwningControl(to);
    if ((reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) && target &&
        CancelsEntry(*target))
        DropFieldEntry(c);
    return false;
}

}  // namespace gui

int FocusCtrlForTyping(int panel, int control) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c || !c->widget) return UIE_BAD_CONTROL;
    gui::FocusForTyping(*c);
    return 0;
}

int RefuseCtrlEntry(int panel, int control) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    RevertCtrlEntry(panel, control);  // a field that is no numeric one keeps what it shows
    gui::g_refusedField = c->widget;
    SetActivePanel(panel);
    SetActiveCtrl(panel, control);
    return 0;
}
