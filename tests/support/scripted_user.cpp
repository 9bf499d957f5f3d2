// The scripted user: popup answers, queued actions performed when a loop waits, immediate actions.
#include "support/scripted_user.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>
#include <charconv>
#include <deque>

#include "platform/gui/gui_internal.h"

// The window system's entry points for input, as QTest's window functions use them (Qt GUI).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

struct Answer {
    int button;
    std::string text;
};

struct Script {
    bool active = false;
    std::deque<Answer> answers;
    std::vector<PopupRecord> popups;
    int unanswered = 0;
    std::deque<std::function<void()>> actions;
    std::function<void()> hook;
    bool inWait = false;
    int hookTop = 0;  // the top popup when the running hook began
};

Script& S() {
    static Script script;
    return script;
}

bool AnswerPopup(PopupRecord record, int* button, std::string* text);
bool OnLoopWait();
bool RanDry(long long idleMs);
bool OpenHelp(const std::string& file, int command, int data);
const UserStandIn kStandIn{&AnswerPopup, &OnLoopWait, &RanDry, &OpenHelp};

std::vector<HelpRequest>& HelpRequests() {
    static std::vector<HelpRequest> requests;
    return requests;
}

// Real milliseconds a waiting dialog may go without an event while the script has nothing left
// to do before the test fails (timers and callbacks of the code under test run meanwhile).
constexpr long long kDryMs = 2000;

}  // namespace

quint64 ScriptNextStamp() {
    static quint64 stamp = 0;
    return stamp += 1000;  // far apart: never taken for a double click
}

namespace {

// ---- Real input events ----
// Clicks and keys go through the window system's path (the one QTest's window functions use), so
// Qt's modal blocking, focus and routing apply as they do for a user; a wait of the GUI thread
// holds them back as it holds back a user's.

quint64 NextStamp() {
    return ScriptNextStamp();
}

// The window of a widget that is on screen, or nullptr.
QWindow* ShownWindowOf(QWidget* w) {
    if (!w || !w->isVisible()) return nullptr;
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    return handle && handle->isVisible() ? handle : nullptr;
}

// Input for a widget that is not on screen (a panel never shown or hidden, a hidden control): a
// user cannot give it, so the test that asks for it is wrong and fails here; nothing is sent.
void NotOnScreen(QWidget* w, const char* what) {
    std::string title;
    if (w && w->window()) title = w->window()->windowTitle().toStdString();
    ADD_FAILURE() << "The scripted user cannot give " << what << " to a widget that is not on screen (window \""
                  << title << "\"): show the panel first";
}

void OutOfView(QWidget* w, QWidget* clip) {
    std::string title;
    if (w && w->window()) title = w->window()->windowTitle().toStdString();
    ADD_FAILURE() << "The scripted user cannot click a " << w->metaObject()->className()
                  << " that lies outside the view of its " << clip->metaObject()->className() << " (window \""
                  << title << "\", " << clip->width() << " x " << clip->height()
                  << "): it is scrolled away or beyond the window's edge";
}

}  // namespace

void ScriptMouseEvent(QWidget* w, QPointF at, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods, quint64 stamp) {
    if (!w) return;
    QWindow* window = ShownWindowOf(w);
    if (!window) {
        // A release or move after the press took its window away reaches nothing, as a user's.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) NotOnScreen(w, "a click");
        return;
    }
    // A press where the user cannot see the widget (scrolled out of its panel's view, or beyond
    // its window's edge) would reach whatever lies there instead: the step cannot be taken.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        QPointF p = at;
        for (QWidget* o = w; o != nullptr; o = o->parentWidget()) {
            if (!QRectF(o->rect()).contains(p)) {
                OutOfView(w, o);
                return;
            }
            if (o->isWindow()) break;
            p = o->mapToParent(p);
        }
    }
    const QPointF local = w->mapTo(w->window(), at);
    qt_handleMouseEvent(window, local, window->mapToGlobal(local.toPoint()), buttons, button, type, mods,
                        static_cast<int>(stamp));
}

namespace {

void SendMouseAt(QWidget* w, QPointF at, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers mods, quint64 stamp) {
    ScriptMouseEvent(w, at, type, button, buttons, mods, stamp);
}

// A press and release of the button in the middle of the widget (twice for a double click); on a
// table or list, on its current cell.
void Click(QWidget* widget, Qt::MouseButton button, bool twice) {
    QPointer<QWidget> w(widget);
    if (!w) return;
    QPointF at(w->width() / 2.0, w->height() / 2.0);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->currentIndex().isValid()) {
        const QRect cell = view->visualRect(view->currentIndex());
        if (!cell.isEmpty()) {
            w = view->viewport();
            at = QRectF(cell).center();
        }
    }
    const quint64 stamp = NextStamp();
    SendMouseAt(w, at, QEvent::MouseButtonPress, button, button, Qt::NoModifier, stamp);
    SendMouseAt(w, at, QEvent::MouseButtonRelease, button, Qt::NoButton, Qt::NoModifier, stamp);
    if (twice && w) {
        // The window system makes the second press a double click.
        SendMouseAt(w, at, QEvent::MouseButtonPress, button, button, Qt::NoModifier, stamp + 1);
        SendMouseAt(w, at, QEvent::MouseButtonRelease, button, Qt::NoButton, Qt::NoModifier, stamp + 1);
    }
}

// The Qt key, modifiers and text of one of the layer's key codes, as the desktop's keyboard gives
// them (a letter with Alt keeps its text, one with Ctrl carries its control character).
void QtKey(int code, int* key, Qt::KeyboardModifiers* mods, QString* text) {
    *mods = Qt::NoModifier;
    if (code & VAL_MENUKEY_MODIFIER) *mods |= Qt::ControlModifier;
    if (code & VAL_UNDERLINE_MODIFIER) *mods |= Qt::AltModifier;
    if (code & VAL_SHIFT_MODIFIER) *mods |= Qt::ShiftModifier;
    text->clear();
    const int vkey = code & VAL_VKEY_MASK;
    static const std::pair<int, int> kVkeys[] = {
        {VAL_BACKSPACE_VKEY, Qt::Key_Backspace}, {VAL_TAB_VKEY, Qt::Key_Tab},
        {VAL_ESC_VKEY, Qt::Key_Escape},          {VAL_INSERT_VKEY, Qt::Key_Insert},
        {VAL_ENTER_VKEY, Qt::Key_Return},        {VAL_DELETE_VKEY, Qt::Key_Delete},
        {VAL_HOME_VKEY, Qt::Key_Home},           {VAL_END_VKEY, Qt::Key_End},
        {VAL_PAGE_UP_VKEY, Qt::Key_PageUp},      {VAL_PAGE_DOWN_VKEY, Qt::Key_PageDown},
        {VAL_LEFT_ARROW_VKEY, Qt::Key_Left},     {VAL_RIGHT_ARROW_VKEY, Qt::Key_Right},
        {VAL_UP_ARROW_VKEY, Qt::Key_Up},         {VAL_DOWN_ARROW_VKEY, Qt::Key_Down},
    };
    if (vkey != 0) {
        *key = 0;
        for (auto [v, k] : kVkeys)
            if (v == vkey) *key = k;
        if (vkey >= VAL_F1_VKEY && vkey <= VAL_F1_VKEY + (11 << 8))
            *key = Qt::Key_F1 + ((vkey - VAL_F1_VKEY) >> 8);
        if (*key == Qt::Key_Return) *text = "\r";
        if (*key == Qt::Key_Escape) *text = QString(QChar(0x1B));
        return;
    }
    const QChar ch(code & VAL_ASCII_KEY_MASK);
    *key = ch.isLetter() && ch.unicode() < 0x80 ? ch.toUpper().unicode() : ch.unicode();
    if (*mods & Qt::ControlModifier) {
        if (ch.isLetter() && ch.unicode() < 0x80) *text = QString(QChar(ch.toUpper().unicode() & 0x1F));
    } else {
        *text = QString(ch);
    }
}

// A key press and release on a widget. On screen the key goes to the widget's window, where Qt
// hands it to the window's focus widget: the widget takes the focus first, as the user's Tab or
// click gives it (a widget that takes no focus leaves it where it is).
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    if (!w) return;
    QWindow* window = ShownWindowOf(w);
    if (!window) return NotOnScreen(w, "a key");
    QPointer<QWindow> handle(window);
    // The user puts the focus on the widget first, as with a click into it. Where the offscreen
    // platform left the window inactive no focus event tells the layer that the focus is the user's.
    if (w->focusPolicy() != Qt::NoFocus && w->window()->focusWidget() != w && !w->isAncestorOf(w->window()->focusWidget())) {
        w->setFocus(Qt::MouseFocusReason);
        if (gui::Control* c = gui::FindControl(w->property("terv_panel").toInt(), w->property("terv_ctrl").toInt()))
            c->userFocus = true;
    }
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, mods, text);
    if (handle) qt_handleKeyEvent(handle, QEvent::KeyRelease, key, mods, text);
}

// Types a text character by character, as the keyboard delivers it.
void Type(QWidget* w, const QString& text) {
    QPointer<QWidget> guard(w);
    for (QChar ch : text) {
        if (!guard) return;
        const int key = ch.isLetterOrNumber() && ch.unicode() < 0x80 ? ch.toUpper().unicode() : 0;
        SendKey(guard, key, Qt::NoModifier, QString(ch));
    }
}

// Selects the whole text of a field, types the new text and presses Enter.
void Retype(QWidget* w, const QString& text) {
    QPointer<QWidget> guard(w);
    SendKey(guard, Qt::Key_A, Qt::ControlModifier, QString());
    Type(guard, text);
    SendKey(guard, Qt::Key_Return, Qt::NoModifier, "\r");
}

QString NumberText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

// Picks the row of a drop-down list as a user does: opens the list, moves to the row, Enter.
void PickFromDropDown(QComboBox* combo, int row) {
    QPointer<QComboBox> guard(combo);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    if (!guard || !view) return;
    int at = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    QPointer<QAbstractItemView> v(view);
    while (v && at != row) {
        SendKey(v, at < row ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier, QString());
        const int now = v && v->currentIndex().isValid() ? v->currentIndex().row() : at;
        if (now == at) break;  // the row cannot be reached
        at = now;
    }
    if (v) SendKey(v, Qt::Key_Return, Qt::NoModifier, "\r");
    if (guard) guard->hidePopup();
}

bool IsClickKind(int style) {
    return style == CTRL_COMMAND_BUTTON || style == CTRL_FLAT_BUTTON || style == CTRL_CHECK_BOX ||
           style == CTRL_TOGGLE_BUTTON || style == CTRL_BINARY_SWITCH || style == CTRL_LED ||
           style == CTRL_RADIO_BUTTON;
}
bool IsBinaryKind(int style) {
    return style == CTRL_CHECK_BOX || style == CTRL_TOGGLE_BUTTON || style == CTRL_BINARY_SWITCH ||
           style == CTRL_LED || style == CTRL_RADIO_BUTTON;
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
int SetDirect(int panel, int control, T value) {
    if (int r = SetCtrlVal(panel, control, value)) return r;
    if (gui::DispatchCtrlEvent(panel, control, EVENT_VAL_CHANGED, 0, 0) != 0) return 0;
    gui::DispatchCtrlEvent(panel, control, EVENT_COMMIT, 0, 0);
    return 0;
}

// A control that a user can operate, or the error that says why not.
int Operable(int panel, int control) {
    if (int r = CheckControl(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    if (c->dimmed || c->mode == 0 || !c->visible) return UIE_BAD_STATE;
    return 0;
}

int SetNumber(int panel, int control, double value) {
    panel = Resolve(panel);
    if (int r = Operable(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    QWidget* w = c->widget;
    if (c->style == CTRL_NUMERIC && c->dataType != VAL_STRING && w) {
        Retype(w, NumberText(value));
        return 0;
    }
    if (IsBinaryKind(c->style) && w) {
        if ((value != 0) != (c->number != 0)) Click(w, Qt::LeftButton, false);
        return 0;
    }
    if (c->style == CTRL_RING || c->style == CTRL_LIST_BOX) {
        auto it = std::find_if(c->items.begin(), c->items.end(),
                               [&](const gui::ListItem& item) { return item.value == value; });
        if (it == c->items.end()) return UIE_BAD_VALUE;
        const int row = static_cast<int>(it - c->items.begin());
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            PickFromDropDown(combo, row);
            return 0;
        }
        if (auto* list = qobject_cast<QListWidget*>(w); list && list->item(row)) {
            list->scrollToItem(list->item(row));
            QWidget* port = list->viewport();
            const QPointF at = list->visualItemRect(list->item(row)).center();
            QPointer<QWidget> guard(port);
            const quint64 stamp = NextStamp();
            SendMouseAt(guard, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, stamp);
            SendMouseAt(guard, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                        stamp);
            return 0;
        }
    }
    if (c->dataType == VAL_INTEGER || !(c->style == CTRL_NUMERIC || c->style == CTRL_NUMERIC_SLIDE))
        return SetDirect(panel, control, static_cast<int>(value));
    return SetDirect(panel, control, value);
}

}  // namespace

void ScriptBegin() {
    ScriptEnd();
    S().active = true;
    SetUserStandIn(&kStandIn);
}

void ScriptEnd() {
    Script& s = S();
    s.active = false;
    s.answers.clear();
    s.popups.clear();
    s.unanswered = 0;
    s.actions.clear();
    s.hook = nullptr;
    SetUserStandIn(nullptr);
    gui::ClearUserEvents();
}

bool ScriptActive() {
    return S().active;
}

void ScriptAnswerPopup(int button, std::string_view text) {
    S().answers.push_back({button, std::string(text)});
}
const std::vector<PopupRecord>& ScriptPopups() {
    return S().popups;
}
int ScriptUnansweredPopups() {
    return S().unanswered;
}

void ScriptQueueAction(std::function<void()> action) {
    S().actions.push_back(std::move(action));
}
void ScriptQueueCommit(int panel, int control) {
    ScriptQueueAction([=]() { ScriptCommit(panel, control); });
}
void ScriptQueueValue(int panel, int control, int value) {
    ScriptQueueAction([=]() { ScriptSetValue(panel, control, value); });
}
void ScriptQueueValue(int panel, int control, double value) {
    ScriptQueueAction([=]() { ScriptSetValue(panel, control, value); });
}
void ScriptQueueValue(int panel, int control, std::string_view value) {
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
    if (IsClickKind(c->style) && c->widget) {
        if (c->mode == 0 && c->style != CTRL_COMMAND_BUTTON) return UIE_BAD_STATE;
        Click(c->widget, Qt::LeftButton, false);
        return 0;
    }
    if (c->style == CTRL_STRING && c->widget && c->mode != 0) {
        SendKey(c->widget, Qt::Key_Return, Qt::NoModifier, "\r");
        return 0;
    }
    gui::DispatchCtrlEvent(panel, control, EVENT_COMMIT, 0, 0);
    return 0;
}

int ScriptCommitDirect(int panel, int control) {
    panel = Resolve(panel);
    if (int r = CheckControl(panel, control)) return r;
    gui::DispatchCtrlEvent(panel, control, EVENT_COMMIT, 0, 0);
    return 0;
}

int ScriptSetValue(int panel, int control, int value) {
    return SetNumber(panel, control, value);
}
int ScriptSetValue(int panel, int control, double value) {
    return SetNumber(panel, control, value);
}
int ScriptSetValue(int panel, int control, std::string_view value) {
    panel = Resolve(panel);
    if (int r = Operable(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    // A numeric field of a number takes the text as typed ("1,5", or text that is no number).
    if ((c->style == CTRL_STRING || c->style == CTRL_NUMERIC) && c->widget) {
        Retype(c->widget, gui::ToQString(value));
        return 0;
    }
    return SetDirect(panel, control, value);
}

int ScriptClick(int panel, int control, int event) {
    panel = Resolve(panel);
    if (event != EVENT_LEFT_CLICK && event != EVENT_LEFT_DOUBLE_CLICK && event != EVENT_RIGHT_CLICK &&
        event != EVENT_RIGHT_DOUBLE_CLICK)
        return UIE_BAD_VALUE;
    const Qt::MouseButton button =
        event == EVENT_RIGHT_CLICK || event == EVENT_RIGHT_DOUBLE_CLICK ? Qt::RightButton : Qt::LeftButton;
    const bool twice = event == EVENT_LEFT_DOUBLE_CLICK || event == EVENT_RIGHT_DOUBLE_CLICK;
    QWidget* target = nullptr;
    if (control == 0) {
        gui::Panel* p = gui::FindPanel(panel);
        if (!p) return UIE_BAD_PANEL;
        target = p->client;
    } else {
        if (int r = CheckControl(panel, control)) return r;
        target = gui::FindControl(panel, control)->widget;
    }
    if (!target) return UIE_BAD_CONTROL;
    Click(target, button, twice);
    return 0;
}

int ScriptRealClick(int panel, int control) {
    gui::Control* c = gui::FindControl(panel, control);
    if (!c || !c->widget) return UIE_BAD_CONTROL;
    Click(c->widget, Qt::LeftButton, false);
    return 0;
}

int ScriptKey(int panel, int control, int keyCode) {
    panel = Resolve(panel);
    gui::Panel* p = gui::FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    QWidget* target = p->client;
    if (control != 0) {
        gui::Control* c = gui::FindControl(panel, control);
        if (!c) return UIE_BAD_CONTROL;
        if (c->widget) target = c->widget;
    }
    if (!target) return UIE_BAD_PANEL;
    int key = 0;
    Qt::KeyboardModifiers mods;
    QString text;
    QtKey(keyCode, &key, &mods, &text);
    SendKey(target, key, mods, text);
    return gui::LastKeyResult();
}

int ScriptRetype(int panel, int control, std::string_view text, int keyCode) {
    panel = Resolve(panel);
    if (int r = Operable(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c->widget || (c->style != CTRL_STRING && c->style != CTRL_NUMERIC)) return UIE_BAD_CONTROL;
    if (QWidget* window = c->widget->window(); window && !window->isActiveWindow()) {
        window->activateWindow();
        ProcessSystemEvents();
    }
    QPointer<QWidget> guard(c->widget.data());
    SendKey(guard, Qt::Key_A, Qt::ControlModifier, QString());
    Type(guard, gui::ToQString(text));
    if (!guard) return 0;
    int key = 0;
    Qt::KeyboardModifiers mods;
    QString keyText;
    QtKey(keyCode, &key, &mods, &keyText);
    SendKey(guard, key, mods, keyText);
    return 0;
}

int ScriptFocus(int panel, int control) {
    panel = Resolve(panel);
    if (int r = CheckControl(panel, control)) return r;
    gui::Panel* p = gui::FindPanel(panel);
    const int old = p->activeCtrl;
    if (old == control) return 0;
    if (old && gui::FindControl(panel, old)) gui::DispatchCtrlEvent(panel, old, EVENT_LOST_FOCUS, 0, 0);
    if ((p = gui::FindPanel(panel)) == nullptr || !gui::FindControl(panel, control)) return 0;
    p->activeCtrl = control;
    gui::DispatchCtrlEvent(panel, control, EVENT_GOT_FOCUS, 0, 0);
    return 0;
}

int ScriptClose(int panel) {
    panel = Resolve(panel);
    gui::Panel* p = gui::FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    if (!p->window || p->tabOwnerPanel != 0) {
        gui::DispatchPanelEvent(panel, EVENT_CLOSE, 0, 0);
        return 0;
    }
    QWindow* window = ShownWindowOf(p->window);
    if (!window) {
        NotOnScreen(p->window, "a close");
        return UIE_BAD_STATE;
    }
    window->close();  // the window's close box, through the window system
    return 0;
}

int ScriptMenuPick(int menuBar, int item) {
    gui::MenuBar* bar = gui::FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || it->second.isMenu || it->second.separator) return UIE_BAD_MENU_ITEM;
    if (it->second.dimmed) return UIE_BAD_STATE;
    auto owner = bar->entries.find(it->second.menu);
    QPointer<QMenuBar> qbar(bar->bar.data());
    QPointer<QMenu> menu(owner != bar->entries.end() ? owner->second.qmenu.data() : nullptr);
    QPointer<QAction> action(it->second.action.data());
    if (!qbar || !menu || !action) return UIE_BAD_MENU_ITEM;
    if (!ShownWindowOf(qbar)) {
        NotOnScreen(qbar, "a menu pick");
        return UIE_BAD_STATE;
    }
    // While the program waits (a card exchange) it holds the user's clicks back and opens the menu
    // only after the wait: the scripted user picks nothing then.
    const bool holding = gui::HoldUserInput(true);
    gui::HoldUserInput(holding);
    if (holding) return UIE_BAD_STATE;
    // A click on the menu's title opens it, unless a modal window keeps the user from the menu bar
    // (then nothing opens, as for a user).
    const QRect title = qbar->actionGeometry(menu->menuAction());
    if (title.isEmpty()) return UIE_BAD_STATE;  // the menu is not shown in the bar
    quint64 stamp = NextStamp();
    SendMouseAt(qbar, QRectF(title).center(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier, stamp);
    if (qbar)
        SendMouseAt(qbar, QRectF(title).center(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier, stamp);
    if (!menu || !menu->isVisible() || !action) return UIE_BAD_STATE;
    const QRect place = menu->actionGeometry(action);
    if (place.isEmpty() || !action->isVisible()) {
        // The item is not in the menu: the user leaves the menu with Escape.
        SendKey(menu, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
        return UIE_BAD_STATE;
    }
    // A click on the item: the menu closes and the item's command runs.
    stamp = NextStamp();
    SendMouseAt(menu, QRectF(place).center(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier, stamp);
    if (menu && menu->isVisible())
        SendMouseAt(menu, QRectF(place).center(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier, stamp);
    return 0;
}

int ScriptClickTab(int panel, int control, int index) {
    if (int r = CheckControl(panel, control)) return r;
    auto* tabs = qobject_cast<QTabWidget*>(gui::FindControl(panel, control)->widget.data());
    if (!tabs) return UIE_BAD_CONTROL;
    QTabBar* bar = tabs->tabBar();
    if (index < 0 || index >= bar->count()) return UIE_BAD_VALUE;
    if (!bar->isTabVisible(index) || !bar->isTabEnabled(index)) return UIE_BAD_STATE;
    const QPointF at = QRectF(bar->tabRect(index)).center();
    const quint64 stamp = NextStamp();
    SendMouseAt(bar, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, stamp);
    SendMouseAt(bar, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, stamp);
    return 0;
}

int ScriptShowTabPage(int page) {
    gui::Panel* p = gui::FindPanel(page);
    if (!p) return UIE_BAD_PANEL;
    if (p->tabOwnerPanel == 0) return 0;  // not a tab page
    int count = 0;
    GetNumTabPages(p->tabOwnerPanel, p->tabOwnerCtrl, &count);
    for (int i = 0; i < count; ++i) {
        int handle = 0;
        if (GetPanelHandleFromTabPage(p->tabOwnerPanel, p->tabOwnerCtrl, i, &handle) != 0 || handle != page) continue;
        int active = -1;
        GetActiveTabPage(p->tabOwnerPanel, p->tabOwnerCtrl, &active);
        return active == i ? 0 : ScriptClickTab(p->tabOwnerPanel, p->tabOwnerCtrl, i);
    }
    return UIE_BAD_PANEL;
}

int ScriptFireTimer(int panel, int control) {
    if (int r = CheckControl(panel, control)) return r;
    gui::Control* c = gui::FindControl(panel, control);
    if (c->style != CTRL_TIMER) return UIE_BAD_CONTROL;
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

namespace {

bool AnswerPopup(PopupRecord record, int* button, std::string* text) {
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

bool OnLoopWait() {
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
    // The hook runs once at a time, except for a popup that opened inside it (a message box that a
    // click of the hook's step brought up): the hook answers that one too, as a user would.
    const int top = gui::PopupStack().empty() ? 0 : gui::PopupStack().back();
    if (s.hook && (!s.inWait || top != s.hookTop)) {
        const bool wasIn = s.inWait;
        const int wasTop = s.hookTop;
        s.inWait = true;
        s.hookTop = top;
        auto hook = s.hook;  // the hook may replace itself
        hook();
        S().inWait = wasIn;
        S().hookTop = wasTop;
    }
    return ran;
}

bool RanDry(long long idleMs) {
    Script& s = S();
    if (!s.active || !s.actions.empty() || idleMs < kDryMs) return false;
    std::string title;
    if (!gui::PopupStack().empty()) GetPanelAttribute(gui::PopupStack().back(), ATTR_TITLE, &title);
    ADD_FAILURE() << "A loop waited for the user, but the script had nothing left to do (top popup: \""
                  << title << "\")";
    return true;
}

bool OpenHelp(const std::string& file, int command, int data) {
    HelpRequests().push_back({file, command, data});
    return true;
}

}  // namespace

const std::vector<HelpRequest>& ScriptHelpRequests() {
    return HelpRequests();
}

void ScriptClearHelpRequests() {
    HelpRequests().clear();
}
