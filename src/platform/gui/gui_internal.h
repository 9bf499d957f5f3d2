// Inner records of the panel layer: what a handle or an id stands for. Only src/platform/gui uses
// this header.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/gui.h"

class QWidget;
class QLabel;
class QTimer;
class QMenuBar;
class QMenu;
class QAction;
class QTabWidget;
class QScrollArea;
class QAbstractButton;
class QLineEdit;
class QObject;
class QEvent;

namespace gui {

struct ListItem {
    std::string label;
    int value = 0;
    bool checked = false;  // list box: the line's check mark
    bool operator==(const ListItem&) const = default;
};

struct Control {
    int id = 0;
    int panel = 0;
    int style = 0;
    // Place and size as the handle API gives them (layout pixels, see ToQt); the widget may be
    // larger where its text needs more.
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    QPointer<QWidget> widget;  // nullptr for a timer
    QPointer<QLabel> label;
    QTimer* timer = nullptr;  // owned by the widget tree (parent: panel widget)
    std::string labelText;
    bool labelVisible = true;
    bool labelTopAuto = true;
    bool labelLeftAuto = true;
    int labelTop = 0;
    int labelLeft = 0;
    int labelJustify = VAL_LEFT_JUSTIFIED;
    int labelColor = VAL_BLACK;
    bool labelBold = false;
    // value
    int dataType = VAL_INTEGER;
    double number = 0.0;
    std::string text;
    std::string committed;  // text entry: the text at the last commit
    double minValue = 0.0;
    double maxValue = 0.0;
    double increment = 1.0;
    int precision = 2;
    int mode = 1;
    std::vector<ListItem> items;
    int index = -1;
    std::string onText;
    std::string offText;
    int onColor = VAL_GREEN;
    int offColor = VAL_DK_GRAY;
    int fillColor = VAL_BLUE;
    int textColor = VAL_BLACK;
    int backColor = VAL_NO_COLOR;
    int textBgColor = VAL_NO_COLOR;
    int justify = VAL_LEFT_JUSTIFIED;
    int showArrows = 1;
    int maxLength = -1;
    int tabPos = 0;
    int shortcut = 0;
    double interval = 1.0;
    bool enabled = true;
    bool dimmed = false;
    bool sizeToText = true;  // text message follows its text's size
    bool visible = true;
    std::string font = VAL_DIALOG_FONT;
    std::string imagePath;
    std::map<int, int> kept;        // attributes stored for the caller without visible effect
    std::vector<int> pages;         // tab control: panel handle of each page
    std::vector<int> columnStarts;  // list box: where the second, third ... column begins
    std::vector<int> columnLines;   // list box: vertical lines between columns
    bool checkMode = false;         // list box: rows show their check marks
    int radioGroup = 0;             // radio button: exclusive with the panel's others of this group
    CtrlCallbackPtr callback = nullptr;
    void* callbackData = nullptr;
    bool inTick = false;
    bool liveInWaits = false;   // takes the user's input also while the GUI thread waits
    bool userFocus = false;     // the user moved the keyboard focus here (a click, Tab, a shortcut)
    bool focusByClick = false;  // the user's click put the focus (and the cursor) here
    bool syncing = false;       // set while the layer writes the widget (no events then)
    bool entryRefused = false;  // numeric: the user's last text was no number (TakeRefusedCtrlEntry)
    std::string refusedText;    // numeric: that text
    unsigned refusals = 0;      // numeric: how often the user's text was no number
    // numeric: the value the program last gave the field, kept once the user changes it, so that a
    // refused entry can show again what the program holds (RevertCtrlEntry)
    bool userNumber = false;
    double programNumber = 0.0;
    // Changes by the program of what the user sees of the control and what input does to it (its
    // value, items, dimming, visibility, mode, texts): input held back during a wait that was given
    // to it before a change acts only when the control shows again what the user saw then
    // (held_input.cpp). Counted by ProgramChange.
    unsigned programChanges = 0;
};

// Counts a change by the program of a control's value, items, dimming, visibility, mode or texts:
// made before a write of the program, it compares them when it goes. A write that leaves them as
// they were is no change.
class ProgramChange {
  public:
    explicit ProgramChange(Control& ctrl);
    ~ProgramChange();
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

    // What the user sees of a control and what input does to it.
    struct Seen {
        bool dimmed, visible;
        int mode, index;
        double number;
        std::string text, label, onText, offText;
        std::vector<ListItem> items;
        bool operator==(const Seen&) const = default;
    };
    static Seen Of(const Control& c);

  private:
    Control& ctrl_;
    Seen before_;
};

struct Panel {
    int handle = 0;
    int parent = 0;
    int tabOwnerPanel = 0;  // a tab page: the panel and control of its tab control
    int tabOwnerCtrl = 0;
    QPointer<QWidget> window;        // top-level window, or the page widget of a tab page
    QPointer<QWidget> client;        // area that holds the controls
    QPointer<QScrollArea> scroller;  // holds the client when the panel scrolls
    bool fitScroller = false;        // the scroller came because the panel is larger than the screen
    std::string title;
    // Place and size in layout pixels (see ToQt); the window may be larger where controls grew.
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    QSize shownClient;  // the client size the layer gave the window last (Qt pixels)
    QPoint shownAt;     // where the layer put the window last (Qt pixels)
    // The window was put by an estimate of its frame, as the window manager had not framed it yet:
    // once the frame is known, the place where the frame really landed is the window's place.
    bool placedByEstimate = false;
    bool visible = false;
    bool popup = false;
    int backColor = VAL_NO_COLOR;
    int activeCtrl = 0;
    int nextCtrlId = 2;
    int menuBar = 0;
    std::map<int, int> kept;
    std::map<int, std::unique_ptr<Control>> controls;
    PanelCallbackPtr callback = nullptr;
    void* callbackData = nullptr;
};

struct MenuEntry {
    int id = 0;
    int menu = 0;  // owning menu id, 0 for a menu of the bar
    bool isMenu = false;
    bool separator = false;
    std::string label;
    bool dimmed = false;
    bool checked = false;
    int shortcut = 0;
    QPointer<QMenu> qmenu;     // for a menu
    QPointer<QAction> action;  // for an item (and the menu's action in the bar)
    MenuCallbackPtr callback = nullptr;
    void* callbackData = nullptr;
    unsigned programChanges = 0;  // changes of its label, dimming or check mark (see Control)
};

struct MenuBar {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    int nextId = 2;
    std::map<int, MenuEntry> entries;
};

// Layout pixels: places and sizes of the handle API (controls, panels, the screen, text widths,
// mouse places, table rows and columns, list columns, toolbars) count in the pixels of the dialog
// font the layouts were drawn for: an average character 6 pixels wide, a line 13 pixels high. The
// layer turns them into Qt's pixels here, and only here, by the application font's metrics against
// that font, so that layouts grow with a larger font; they never shrink below their drawn size.
enum class Axis { Horizontal, Vertical };
constexpr double kLayoutCharWidth = 6.0;
constexpr double kLayoutLineHeight = 13.0;
double PixelFactor(Axis axis);  // Qt pixels per layout pixel, 1 or more
int ToQt(int layout, Axis axis);
// Qt pixels back to layout pixels: to the nearest, or (`up`) so that ToQt of the result is not
// less (a width that must hold a text).
int FromQt(int qt, Axis axis, bool up = false);
QRect ToQt(int top, int left, int height, int width);
// A size read back through the handle API: the layout size that was set (from `start`), unless the
// widget grew beyond it (then its Qt size in layout pixels).
int SizeFromQt(int start, int size, int qt, Axis axis);

// The end of a widget's life (a panel's window, a control's widgets or timer, a menu bar, menu or
// item): Retire takes it out of sight at once (a timer stops), and it is freed only once no handler
// of the layer is on the stack, from the event loop. The caller erases its record first, so that its
// handle is gone at once. Every place where the layer calls the program (a callback, a key's
// delivery) or runs a loop inside a widget's handler is a HandlerScope: what the program discards
// there, the widget whose handler called it among them, outlives the handler.
void Retire(QObject* object);
class HandlerScope {
  public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};
// Frees what was retired, unless a handler is on the stack (its end frees it then).
void FreeRetired();
// Whether a handler of the layer is on the stack: the program's code runs (a callback, a key's
// delivery) or a loop runs inside a widget's handler.
bool HandlerRuns();

// Handle tables.
Panel* FindPanel(int handle);
Control* FindControl(int panel, int control);
MenuBar* FindMenuBar(int handle);
int NewHandle();
std::map<int, std::unique_ptr<Panel>>& Panels();
std::map<int, std::unique_ptr<MenuBar>>& MenuBars();
bool HaveApplication();

// Dispatch: runs the control's callback, then queues a commit for GetUserEvent when it was not
// swallowed and the control is editable. Returns the callback's result.
int DispatchCtrlEvent(int panel, int control, int event, int data1, int data2);
int DispatchPanelEvent(int panel, int event, int data1, int data2);
void DispatchMenuPick(int menuBar, int item);
// Key press on a control (control 0: the panel): the callback may swallow or replace the key; an
// unswallowed key that is a control's shortcut commits that control. Returns 1 when swallowed.
int DeliverKey(int panel, int control, int key, int* finalKey);
// Commits the first visible, undimmed control of `panel` (or of the panel holding its tab control)
// whose shortcut is `key`. Returns 1 when one was committed.
int CommitShortcut(int panel, int key);
// The control that CommitShortcut would commit for `key`, or nullptr; `owner` gets its panel.
Control* ShortcutControl(int panel, int key, int* owner);
// The control that Return operates from the focused control `control` of `panel` (ATTR_DEFAULT_CTRL
// of its panel, or of the panel that holds its tab control), or nullptr: the focused control is no
// field, the window names none, or that control is dimmed or hidden. `owner` gets its panel.
Control* ReturnControl(int panel, int control, int* owner);
// Operates the Return control after Return in the field `control` of `panel` has been handled by
// the field. `fieldChanges` and `refusals` are the field's counts before the key: a field whose text
// was refused, or that the program changed while it took the key, gets Return alone. When the field
// committed into the user-event queue, the Return control waits until the window's loop has taken
// that commit and polls again: only then, and only when the program has not changed the field nor
// put a popup over the window meanwhile, it acts (ResolveReturnPress).
void PressReturnControl(int panel, int control, unsigned fieldChanges, unsigned refusals);
// Called by each poll of a loop for the user: operates a waiting Return control whose field commit
// the loop took, or drops it.
void ResolveReturnPress();
// The user's next input after Return: a Return control that still waits is dropped.
void ForgetReturnPress();
// The window system's close of a panel's window: EVENT_CLOSE to the panel's callback, or, for a
// panel without one, a commit of its Escape control.
void DeliverClose(int panel);
// DeliverKey's result for the last key event that reached a watched widget.
int LastKeyResult();
// The control a widget belongs to (its own record, or that of the compound widget or focus proxy it
// is a part of); nullptr for none.
Control* OwningControl(QObject* object);
void QueueUserEvent(int event, int panel, int control);
// Drops the queued events that held input queued at its delivery after a wait (a box came).
void DropReplayedUserEvents();
// Whether user events queued by delivered held input wait and no running loop may take one now (a
// popup came over their windows).
bool ReplayedEventsOutOfReach();
void DropUserEventsOf(int panel);
bool TakeUserEvent(int* event, int* panel, int* control);
void ClearUserEvents();
int SetPendingKey(int token, int key);
// Whether operating the control moves the machine (ATTR_MOVES_MACHINE).
bool MovesMachine(const Control& ctrl);
// Moves the keyboard focus of `p` off a control that moves the machine and that the user did not
// give the focus to: onto the first control of the tab order that takes the focus and moves nothing.
void KeepFocusOffMotion(Panel& p);
// Where Tab (forward) or Shift+Tab moves the keyboard focus from a control of `panel`, as Qt moves
// it along its window's tab order as it stands now: the widget of the control that gets it; nullptr
// to a widget that is no control of the layer, or when no other control takes it.
QWidget* TabFocusTarget(int panel, int control, bool forward);
// Installs the layer's event filter (focus, mouse, keys, close, resize) on a widget of a control
// (control 0: the panel's window).
void WatchWidget(QWidget* widget, int panel, int control);
// Discards a control's widgets and timer (the record is erased by the caller).
void DestroyControlWidgets(Control& ctrl);

// Widgets.
QWidget* CreateWidget(Panel& panel, Control& ctrl);
// Value and looks from the record into the widget, then its place and size (ApplyCtrlGeometry).
void SyncWidget(Control& ctrl);
// Whether the widget already shows the record's value (a value written again unchanged needs no
// sync: no repaint, no new layout); false for kinds that keep their values in their widgets.
bool WidgetShowsValue(const Control& ctrl);
// The line into which the user types the value of a numeric or text field; nullptr for other kinds.
QLineEdit* FieldEditor(const Control& ctrl);
// A field that gets the keyboard focus from the program (its window's opening, the focus given back
// after a commit) has its whole text selected, so that what the user types replaces the value, as
// after Tab; unless the user has typed into it since it got the focus.
void SelectForTyping(Control& ctrl);
// The focus of the fields into which the user types a value (typing_focus.cpp). Such a field,
// whenever it gets the focus other than by a click, has its whole text selected, so that what the
// user types replaces the value.
// Whether the control is a numeric or text field that the user can type into and reach now.
bool TakesTypedValue(const Control& ctrl);
// The control that gets the focus when `p`'s window opens: the program's active control where it is
// a field to type into, else the first such field of the tab order; in a window without one, the
// program's active control, else a control that a typed key leaves as it is (a tab control, a
// display), else the first control of the tab order; never one that moves the machine; nullptr
// when there is none.
Control* OpeningFocus(Panel& p);
// Marks a window as opened just now (`opened`), or as one that the user gave a key, a click or a
// changed value to (in it or in a popup of it, such as a ring's list).
void MarkOpened(QWidget* window, bool opened);
// The control that gets the focus where the program gives it to `ctrl`: `ctrl` itself, unless its
// window has had no key or click of the user since it opened and a typed key would change `ctrl` (a
// list, a check box, a switch): then the window's opening choice (OpeningFocus).
Control* ProgramFocusChoice(Control& ctrl);
// Gives the control the keyboard focus (and makes it its panel's active control) with its whole
// text selected.
void FocusForTyping(Control& ctrl);
// Whether the field getting the focus is the one whose refused entry took the focus back
// (RefuseCtrlEntry): that focus is the user's. Another field of its window getting the focus ends it.
bool RefusedFieldTakesFocus(const Control& ctrl);
// A field got the focus for `reason`; `typedSince`: the user had typed into it since it last got
// the focus. Selects its text unless a click brought the focus or the user's typing is in it.
void FocusCameTo(Control& ctrl, Qt::FocusReason reason, bool typedSince);
// After the program dealt with a commit: the field that has the focus then, unless the user typed
// into it or clicked the cursor into it, has its whole text selected.
void SelectFocusedAfterCommit();
// Whether operating the control drops the text typed into a field of its window that the user has
// not confirmed (ATTR_CANCELS_ENTRY; by default the button that Escape operates, the window's Cancel).
bool CancelsEntry(const Control& ctrl);
// Drops what the user typed into a numeric or text field: it shows its value again, nothing commits.
void DropFieldEntry(Control& ctrl);
// Drops what the user typed into the field of `window` that holds the keyboard focus (Escape, the
// close box, a Cancel operated by its key).
void DropFocusedEntry(QWidget* window);
// The button `by` of `window` is operated while the focus stays where it was (its key): the focused
// field's typed text commits, or is dropped when `by` cancels the entry.
void EndFieldEntry(QWidget* window, const Control* by);
// The keyboard focus leaves the field `ctrl` (`event`, a focus-out, goes to `object`): to the
// window's Cancel by a click or its key, the typed text is dropped; to another window or a popup, it
// waits in the field, and the field has been handed the event here without its commit (true).
// Otherwise the field commits what the user typed, as it does on its own (false).
bool FieldLeft(Control& ctrl, QObject* object, QEvent* event);
// Places and sizes the control's widget from its record: never below what its text and kind need
// (a text message sized to its text takes its text's size), then places its label; a panel on
// screen grows to hold a control that grew.
void ApplyCtrlGeometry(Control& ctrl);
void PlaceLabel(Panel& panel, Control& ctrl);
// The Qt size of a panel's client area: its record's size, grown to hold each control (and label)
// that starts within it, with the control's edge up to the panel's side kept.
// Texts and labels make it grow up to the screen's available area only.
QSize PanelClientSize(const Panel& panel);
// The window on top for the user, the one that a new message or dialog belongs to: the top popup,
// else the panel shown last that is still on screen; nullptr when none is. `except`: a panel not
// to take (the one about to show).
QWidget* WindowOnTop(int except);
// The part of the screen that a panel's window may use (the desktop's own panels and docks left
// out): its parent's screen, else its own, else the primary screen.
QRect AvailableArea(const Panel* panel);
// The window manager's frame (title bar and borders) around a top-level window: as the last framed
// window had it, an estimate before the first one is framed.
QMargins WindowFrame(const Panel* panel);
void ApplyPanelFlags(Panel& panel);
void PlacePanelWindow(Panel& panel);
// The place of a panel's window as the handle API reads it (top, left against its parent's client
// area or the screen's available area), from where the window stands now.
void TrackPanelPlace(Panel& panel);
// Fits the client area (and its scroll area) to the panel's size after a resize.
void FitPanelClient(Panel& panel);
QString ToQString(std::string_view text);
// ReadTypedNumber (gui.h) on the text of a widget.
int ReadTypedNumber(const QString& text, double* value, double* thousands);
// A number the user typed into a numeric field or cell, taken only when it reads as one value
// (ReadTypedNumber gives TYPED_NUMBER). False (value untouched) for anything else.
bool ParseTypedNumber(const QString& text, double* value);
std::string ToStd(const QString& text);
int ControlDefaultHeight(int style);
int ControlDefaultWidth(int style);
// Timers of a control, after any change of interval or enabled state.
void UpdateTimer(Control& ctrl);
void FireTimer(int panel, int control);
void RunTick(int panel, int control);  // one tick, whatever the suspension
bool TimersSuspended();
// Key code of a Qt key event (0 when it has none).
int KeyCodeFromQt(int qtKey, int modifiers, const QString& text);

// The events that are the user's input, in whatever form they reach the program: from the window
// system (a close request only when it reaches a window), or passed on by Qt (keys, shortcuts).
bool IsUserInput(const QObject* object, const QEvent* event);

// Waits: installs the event-loop wait of the GUI thread and the hold of the user's input during it
// (at application start).
void InstallGuiWaits();
// Real milliseconds without a key, click or wheel turn of the user after which a text cursor stops
// blinking (it stays lit until the user's next input).
constexpr int kCursorRestMs = 10000;
// Installs the rest of the text cursor: it stops blinking after kCursorRestMs without input.
void InstallCursorRest();
// How many keys, clicks and wheel turns of the user the window system has brought so far.
unsigned UserInputsSeen();
// True during the pass that paints what was shown before a wait; timer ticks then are dropped.
bool PaintingBeforeWait();
// Whether the user's input is held back (true while a wait runs); returns the former setting. A
// loop that waits for the user inside a wait (a timer's message box) lets it through meanwhile.
bool HoldUserInput(bool hold);
// Where the code that asks runs against the main loop (RunUserInterface): no main loop runs, right in
// it (the loop itself, with no other loop nor a callback of the program on the stack), or inside
// such a loop or callback (a window opened from a menu pick, a toolbar button or a shortcut runs its
// loop inside the callback, at the main loop's own level).
enum class MainLoopPlace { None, Idle, Nested };
MainLoopPlace MainLoopNow();
// Ends the sleep of a poll that found nothing (GetUserEvent): the layer hands the program something.
void WakeIdleSleep();
// Takes the step of the program's end (quit_request.cpp) that a wait held back, at a loop's poll: a
// loop that spends nearly all its time in waits (an exchange, a short pause) gets its close there,
// not only when the end's timer happens to fire between two waits.
void TakeHeldQuitStep();
// Delivers the input held back during waits, in its order, once no wait runs any more: each click,
// key, wheel turn or shortcut only to the control (menu item, table cell) it was given to, and only
// when that was enabled and shown then and still is, the program changed none of it since, and its
// window takes the user's input as it did then (no modal window over it, still the active window if
// it was); the rest is dropped.
void ReplayHeldInput();
// Whether held input is being delivered now.
bool ReplayingHeldInput();
// A poll of the program for the user (GetUserEvent; ProcessSystemEvents outside a wait), from its
// start to its return. Held input goes one commit at a time: once a delivered click or key queued a
// commit for a loop of the program, the rest waits for the poll after the one that took it, so
// that a box the program opens for that commit comes first and drops it.
class UserPoll {
  public:
    UserPoll();
    ~UserPoll();
    UserPoll(const UserPoll&) = delete;
    UserPoll& operator=(const UserPoll&) = delete;

  private:
    bool counted_;  // a poll for the user: not inside a wait that holds the input back
};
// A modal box came over every window that no window shows (a stand-in user answered it): what was
// held of the user's input is dropped, as a box shown drops it.
void ModalBoxCame();
// Delivered held input queued a commit or menu pick for a loop of the program (QueueUserEvent).
void HeldInputQueuedCommit();
// Called by each pass of a loop of the program: a loop that runs inside the delivery of held input
// (a replayed click or key opened a dialog) drops the rest of what was held, as a modal box that
// comes drops what was held for the windows it blocks (DropHeldBehind in held_input.cpp).
void NestedLoopRuns();

// Popup stack.
std::vector<int>& PopupStack();

// The button widget of a toolbar item, or nullptr (no such toolbar or item, a separator).
QAbstractButton* ToolbarButton(int toolbar, int position);

}  // namespace gui
