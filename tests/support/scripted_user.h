// A scripted user for headless runs (tests, QT_QPA_PLATFORM=offscreen): answers popups from a
// queue and records what each showed; clicks, types and presses keys as real Qt input events to the
// controls' widgets (so a test also proves the widget -> signal -> callback path), closes panels and
// picks menu items, either at once or when the next event loop waits (GetUserEvent,
// ProcessSystemEvents), so that a dialog that runs its own loop can be driven; fires timers; grabs
// panels into PNG files. A dialog that waits for the user when the script has nothing left to do
// fails the running test at once and gets no event. Input goes through the window system, as a
// user's: input for a widget that is not on screen (a panel never shown) fails the running test
// and reaches nothing. Test programs only: the program has no part of it.
#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_internal.h"
#include "platform/gui/stand_in.h"
#include "platform/gui/table.h"

// Starts scripting: from now on popups do not show but take the queued answers. A popup without
// a queued answer is recorded as unanswered and returns its cancel result.
void ScriptBegin();
// Ends scripting and forgets answers, actions, records and the loop hook.
void ScriptEnd();
bool ScriptActive();

// Answer of the next popup: the button number (MessagePopup: any; ConfirmPopup: 1 Yes, 0 No;
// GenericMessagePopup: 1 to 3 or 0; PromptPopup and FileSelectPopup: 1 OK, 0 Cancel) and the text
// (the prompt's response or the selected file path).
void ScriptAnswerPopup(int button, std::string_view text = {});
const std::vector<PopupRecord>& ScriptPopups();
int ScriptUnansweredPopups();

// Actions performed one per loop wait, in order. panel 0 means the top popup, else the active panel.
void ScriptQueueAction(std::function<void()> action);
void ScriptQueueCommit(int panel, int control);
void ScriptQueueValue(int panel, int control, int value);
void ScriptQueueValue(int panel, int control, double value);
void ScriptQueueValue(int panel, int control, std::string_view value);
void ScriptQueueKey(int panel, int control, int keyCode);
void ScriptQueueClose(int panel);
int ScriptPendingActions();
// A hook called on every loop wait (after the queued action, if any); empty function clears it.
void ScriptSetLoopHook(std::function<void()> hook);

// Immediate actions as a user would do them. Return 0, or the layer's negative error codes
// (UIE_BAD_STATE for a control that a user cannot operate: dimmed, hidden or display-only).
// Commit: a button, check box, radio button, toggle or lamp is clicked with the mouse; a text or
// numeric field gets the Enter key; other kinds get EVENT_COMMIT directly.
int ScriptCommit(int panel, int control);
// Value change: the user types the value into a text or numeric field and presses Enter, clicks a
// check box, radio button or toggle when it is to change, picks the item of that value from a
// ring's or list box's list; other kinds get the value set, then EVENT_VAL_CHANGED and EVENT_COMMIT.
int ScriptSetValue(int panel, int control, int value);
int ScriptSetValue(int panel, int control, double value);
int ScriptSetValue(int panel, int control, std::string_view value);
// The user types into a text or numeric field: its window becomes the active one (as the window
// system makes the window the user clicks into; the offscreen platform
// activates none by itself, and the focus of an inactive window changes without telling its
// fields), the field's text is selected (Ctrl+A), `text` is typed key by key and the key `keyCode`
// (VAL_TAB_VKEY, VAL_ENTER_VKEY, ...) pressed, as the window system delivers keys. Returns 0, or
// the layer's negative error codes (UIE_BAD_STATE for a control a user cannot operate).
int ScriptRetype(int panel, int control, std::string_view text, int keyCode);
// A mouse click (EVENT_LEFT_CLICK, EVENT_LEFT_DOUBLE_CLICK, EVENT_RIGHT_CLICK,
// EVENT_RIGHT_DOUBLE_CLICK) on the middle of the control's widget; control 0: the panel.
int ScriptClick(int panel, int control, int event);
// Key press (a key code of the layer) on a control's widget (0: on the panel). Returns 1 when a
// callback swallowed it, else 0.
int ScriptKey(int panel, int control, int keyCode);
// The same events, without the script's checks (input that a wait of the GUI thread must hold
// back): a left click on a control's widget. Returns 0 or UIE_BAD_CONTROL.
int ScriptRealClick(int panel, int control);
// One mouse event at a place of a widget (its own coordinates), through the window system, with the
// event time `stamp` (ScriptNextStamp gives times that are never taken for a double click). A
// press for a widget that is not on screen fails the running test.
void ScriptMouseEvent(QWidget* widget, QPointF at, QEvent::Type type, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, quint64 stamp);
quint64 ScriptNextStamp();
// Direct path for tests that need it: the control's callback gets EVENT_COMMIT without any widget.
int ScriptCommitDirect(int panel, int control);
int ScriptFocus(int panel, int control);
// The window's close box, through the window system (UIE_BAD_STATE for a window not on screen).
int ScriptClose(int panel);
// Picks a menu item as a user does: a click on its menu's title in the menu bar, then one on the
// item. UIE_BAD_STATE when the user cannot: the item is dimmed or hidden, a modal popup keeps the
// user from the menu bar (nothing opens), the program holds input back during a wait, or the menu
// bar is not on screen (which also fails the running test).
int ScriptMenuPick(int menuBar, int item);
// Clicks the tab `index` of a tab control, as a user brings its page to the front (UIE_BAD_STATE
// for a tab that is hidden or dimmed).
int ScriptClickTab(int panel, int control, int index);
// Brings the tab page `page` to the front with a click on its tab, when it is a tab page behind
// another; 0 when it is in front (or no tab page) after it.
int ScriptShowTabPage(int page);
// Lets a timer control's interval elapse once: 1 when its callback ran, 0 when the timer is
// suspended, disabled, dimmed, without callback or still inside its previous tick.
int ScriptFireTimer(int panel, int control);
// Presses the left mouse button on a graph at (x0, y0), moves it in `steps` even steps to (x1, y1)
// and releases it there, with the modifier keys held (VAL_MENUKEY_MODIFIER, VAL_UNDERLINE_MODIFIER,
// VAL_SHIFT_MODIFIER), through the same mouse events as a user's. Returns 0, or the layer's errors.
int ScriptGraphDrag(int panel, int control, double x0, double y0, double x1, double y1, int steps,
                    int modifiers);
// Picks an item of a table's pop-up menu as the user would (hidden items and dimmed tables:
// UIE_BAD_STATE).
int ScriptCtrlMenuPick(int panel, int control, int menuItem);
// Types a value into a table cell, with the events of a user's change. UIE_BAD_STATE for a cell in
// indicator mode or a dimmed table.
int ScriptEditTableCell(int panel, int control, TablePoint cell, std::string_view text);
// Clicks the toolbar button at `position` through its widget. UIE_BAD_STATE when the button is not
// shown or dimmed, or the item is a separator.
int ScriptToolbarClick(int toolbar, int position);

// While scripting, help files do not open a viewer: the requests are recorded here.
struct HelpRequest {
    std::string file;
    int command = 0;
    int data = 0;
};
const std::vector<HelpRequest>& ScriptHelpRequests();
void ScriptClearHelpRequests();

// Renders the panel into a PNG file. Returns 0, UIE_BAD_PANEL, UIE_NOT_FOUND when writing fails.
int ScriptGrabPanel(int panel, std::string_view pngPath);

// Grabbed images hold device pixels: the handle API's layout pixels grow with the application font
// (gui::ToQt), and Qt's pixels are twice as many device pixels at QT_SCALE_FACTOR=2.
// A place given in the panel's layout pixels: the device pixel at the middle of its square.
inline int ScriptDevicePixel(double layout, gui::Axis axis) {
    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    return static_cast<int>(std::floor((layout + 0.5) * gui::PixelFactor(axis) * ratio));
}
// A length given in layout pixels (a panel's width) in device pixels.
inline int ScriptDeviceLength(int layout, gui::Axis axis) {
    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    return static_cast<int>(std::lround(gui::ToQt(layout, axis) * ratio));
}
// The colour of a grabbed panel's image at a place given in the panel's layout pixels.
inline QColor ScriptPixelColor(const QImage& image, int x, int y) {
    return image.pixelColor(ScriptDevicePixel(x, gui::Axis::Horizontal),
                            ScriptDevicePixel(y, gui::Axis::Vertical));
}
