// The panel-and-control layer on Qt Widgets: panels and controls addressed by integer handles and
// ids, attributes by number, callbacks with events, a user-event queue for dialogs that run their
// own loops, timers, popups and menu bars. All functions run on the main thread; texts are UTF-8.
// Every function returns 0 or a handle/id/count on success and a negative UIE_* code on bad input.
// Places and sizes (of controls, labels, panels, the screen, texts, mouse places, table rows and
// columns, list columns, toolbars) are layout pixels: the pixels of a dialog font with 6-pixel
// characters and 13-pixel lines. The layer shows them larger where the application font is larger,
// and a control whose text needs more grows (its panel with it); a size read back is the one set,
// unless the control or panel grew beyond it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_constants.h"

// Control callback: a non-zero return swallows the event (no commit reaches the user-event queue,
// a swallowed key is not typed).
using CtrlCallbackPtr = int (*)(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);
// Panel callback: a non-zero return swallows the event (a swallowed close keeps nothing else from
// happening; the layer never closes a panel by itself).
using PanelCallbackPtr = int (*)(int panel, int event, void* callbackData, int eventData1, int eventData2);
// Menu callback: called when the user picks the item.
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// ---------------- Panels ----------------
// New empty panel; parent 0 makes a top-level window. top/left may be VAL_AUTO_CENTER.
// Returns the panel handle (> 0), or UIE_BAD_PANEL for an unknown parent, UIE_NO_APPLICATION.
int NewPanel(int parent, std::string_view title, int top, int left, int height, int width);
// Builds panel `panelId` of the registered panel file `fileName` (see panel_desc.h).
// Returns the handle, UIE_NOT_FOUND for an unknown file or id, UIE_BAD_PANEL for a bad parent.
int LoadPanel(int parent, std::string_view fileName, int panelId);
// Shows a panel modeless. Returns 0 or UIE_BAD_PANEL.
int DisplayPanel(int panel);
// Hides a panel (a popup is removed from the popup stack first). Returns 0 or UIE_BAD_PANEL.
int HidePanel(int panel);
// Shows a panel as modal popup on top of the popup stack. Returns 0, UIE_BAD_PANEL, UIE_BAD_STATE
// when it is already a popup.
int InstallPopup(int panel);
// Removes the top popup (all != 0: every popup); the panels stay loaded. 0 or UIE_BAD_STATE.
int RemovePopup(int all);
// Discards a panel with its child panels, controls and menu bar; calls the panel callback with
// EVENT_DISCARD. Returns 0 or UIE_BAD_PANEL.
int DiscardPanel(int panel);
int SetPanelPos(int panel, int top, int left);
int SetPanelSize(int panel, int height, int width);
// Sets the panel's size with its contents scaled along: every control's place, size and font (and
// its label) by the ratio of the new size to the old. Returns 0, UIE_BAD_PANEL, UIE_BAD_VALUE.
int ScalePanelContents(int panel, int height, int width);
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, std::string_view value);
int GetPanelAttribute(int panel, int attribute, int* value);
int GetPanelAttribute(int panel, int attribute, std::string* value);
int InstallPanelCallback(int panel, PanelCallbackPtr callback, void* callbackData);
// The panel that has the focus for the user; 0 when none. SetActivePanel returns 0 or UIE_BAD_PANEL.
int SetActivePanel(int panel);
int GetActivePanel();
// The panel's active (focus) control; GetActiveCtrl returns its id, 0 none, or UIE_BAD_PANEL.
int SetActiveCtrl(int panel, int control);
int GetActiveCtrl(int panel);
// Gives a numeric or text field the keyboard focus with its whole text selected, so that what the
// user types next replaces the value (as after Tab): where a field shows again the value the card
// holds. Returns 0, UIE_BAD_PANEL or UIE_BAD_CONTROL.
int FocusCtrlForTyping(int panel, int control);
// Size in pixels of the screen's area that windows may use (the active panel's screen).
int GetScreenSize(int* height, int* width);
// Width in pixels that a window needs for its whole title in its title bar, buttons and borders
// included: the one that the program draws itself (Wayland without the compositor's decorations) or
// the window manager's (X11); 0 where windows have no title bar (offscreen).
int GetTitleBarWidth(std::string_view title);
// Whether the program draws its windows' title bars: 1 yes, 0 no, -1 (the default) as the platform
// says. Tests set it.
void SetClientSideDecorations(int drawn);

// ---------------- Controls ----------------
// New control of `style` (CTRL_*) with the label at (top, left) of the panel. Returns the control id
// (> 0), UIE_BAD_PANEL, or UIE_BAD_CONTROL for an unknown style.
int NewCtrl(int panel, int style, std::string_view label, int top, int left);
int DiscardCtrl(int panel, int control);
// Copy of a control (kind, attributes, value, items, callback) on destPanel with a new label and place.
int DuplicateCtrl(int panel, int control, int destPanel, std::string_view label, int top, int left);
// Sets the value or default; resets a control to its default value (0, empty, first item).
int DefaultCtrl(int panel, int control);
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, std::string_view value);
int SetCtrlAttribute(int panel, int control, int attribute, const char* value);
int GetCtrlAttribute(int panel, int control, int attribute, int* value);
int GetCtrlAttribute(int panel, int control, int attribute, double* value);
int GetCtrlAttribute(int panel, int control, int attribute, std::string* value);
// Values: a numeric field keeps the program's value as given, also outside its range (an integer
// field rounds it); the user's entry outside that range is refused (TakeRefusedCtrlEntry). A ring
// is set by item value (UIE_BAD_VALUE when no item has it); a text value is cut to the maximum entry
// length. Type mismatches give UIE_BAD_VALUE.
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, std::string_view value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, std::string* value);
// Text value into a caller buffer of `size` bytes, cut on a character boundary, always terminated.
int GetCtrlVal(int panel, int control, char* buffer, std::size_t size);
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void* callbackData);
// A numeric control that the user left with text that is no number, or with a value outside the
// control's own range, keeps its value and still sends value changed and commit, so that the
// window's range check runs and refuses it with the range message. Returns 1 once after such an
// entry (a later entry, arrow step or SetCtrlVal clears it), else 0; UIE_BAD_PANEL, UIE_BAD_CONTROL.
// `typed` (may be null) receives the text that was refused, "" when the result is not 1.
int TakeRefusedCtrlEntry(int panel, int control, std::string* typed = nullptr);
// Shows again in a numeric field the value the program last gave it, dropping what the user
// entered since (a value, arrow steps, a refused text). Returns 0; UIE_BAD_PANEL, UIE_BAD_CONTROL
// (also for a control that is no numeric field).
int RevertCtrlEntry(int panel, int control);
// After the program refused what the user entered into a numeric field (out of range, or failing a
// check against another field): the field shows again the value the program last gave it
// (RevertCtrlEntry), its window comes to the front and the field gets the keyboard focus back with
// its text selected. That focus counts as the user's, who typed there and was told why the entry was
// refused: a field that moves the machine takes the user's next keys as well. Returns 0;
// UIE_BAD_PANEL, UIE_BAD_CONTROL.
int RefuseCtrlEntry(int panel, int control);

// How a text that the user types into a numeric field or cell reads: a point or a comma as the
// decimal separator, blanks around it ignored. TYPED_NUMBER: one value, in *value. TYPED_NO_NUMBER:
// no finite number, or both a point and a comma, or more than one comma. TYPED_THOUSANDS_COMMA: a
// comma followed by exactly three digits (and no point), which may as well separate thousands
// ("1,000": one, or a thousand); *value holds the reading with a decimal comma, *thousands the one
// without the comma. Only TYPED_NUMBER is taken by a field or cell. `value`, `thousands` may be null.
enum TypedNumberKind { TYPED_NUMBER = 0, TYPED_NO_NUMBER = 1, TYPED_THOUSANDS_COMMA = 2 };
int ReadTypedNumber(std::string_view text, double* value, double* thousands = nullptr);

// ---------------- List items (ring and list box) ----------------
// index -1 appends. Returns the item's index, UIE_BAD_INDEX, UIE_BAD_CONTROL for a non-list control.
int InsertListItem(int panel, int control, int index, std::string_view label, int value);
int ReplaceListItem(int panel, int control, int index, std::string_view label, int value);
// Deletes `count` items from `index` (count -1: to the end).
int DeleteListItem(int panel, int control, int index, int count);
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int* count);
int GetCtrlIndex(int panel, int control, int* index);  // -1 when the list is empty
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, std::string* label);
int GetValueFromIndex(int panel, int control, int index, int* value);
int GetIndexFromValue(int panel, int control, int* index, int value);
// List box only: the check mark of a line (UIE_BAD_CONTROL for other kinds).
int CheckListItem(int panel, int control, int index, int checked);
int IsListItemChecked(int panel, int control, int index, int* checked);
// List box only: a line's text is split into columns at tab characters; the second, third ...
// column begins at starts[0], starts[1] ... and vertical lines are drawn at `lines` (pixels from
// the line's left edge).
int SetListColumns(int panel, int control, const std::vector<int>& starts, const std::vector<int>& lines);

// ---------------- Tab pages ----------------
// New empty page at index (-1 appends); returns the page index.
int InsertTabPage(int panel, int control, int index, std::string_view label);
// Moves a loaded panel into the tab control as page `index`; the panel keeps its handle.
int InsertPanelAsTabPage(int panel, int control, int index, int pagePanel);
int DeleteTabPage(int panel, int control, int index, int count);
int GetPanelHandleFromTabPage(int panel, int control, int index, int* pagePanel);
int GetNumTabPages(int panel, int control, int* count);
int SetActiveTabPage(int panel, int control, int index);
int GetActiveTabPage(int panel, int control, int* index);
// ATTR_LABEL_TEXT, ATTR_DIMMED, ATTR_VISIBLE of one page.
int SetTabPageAttribute(int panel, int control, int index, int attribute, int value);
int SetTabPageAttribute(int panel, int control, int index, int attribute, std::string_view value);
int GetTabPageAttribute(int panel, int control, int index, int attribute, int* value);
int GetTabPageAttribute(int panel, int control, int index, int attribute, std::string* value);

// ---------------- Pictures ----------------
// Shows an image file in a picture control; UIE_NOT_FOUND when it cannot be read.
int DisplayImageFile(int panel, int control, std::string_view path);

// ---------------- Events and loops ----------------
// Takes the next user event (a commit of an editable control or a menu item without callback) from
// the queue into *panel and *control (menu bar handle and item for menus). wait 0 returns at once
// with 0 when none is pending; wait 1 sleeps in the event loop until one arrives (while the program
// ends, UserInterfaceEnding, it returns 0 after a pass without one). Timers, callbacks and the
// scripted user run meanwhile. Returns EVENT_COMMIT, EVENT_MENU_ITEM or 0.
int GetUserEvent(int wait, int* panel, int* control);
// Delivers pending window-system events, timers and callbacks once. Returns 0.
int ProcessSystemEvents();
// Runs the main event loop until QuitUserInterface; returns its code.
int RunUserInterface();
int QuitUserInterface(int code);
// The window system's request to end the program: the session ends (the window system asks the
// application to quit, or it is about to quit; a mere checkpoint of the session manager, its request
// to commit the data, ends nothing) or the process gets SIGTERM, SIGHUP or SIGINT. From the request on the program ends from whatever window is open
// (UserInterfaceEnding; the program's state is told, SetQuitRequestHooks): no input of the user
// acts any more, every popup returns at once with the answer of its close box, and each open window
// (the windows on screen at the installation, the main window's, aside) is closed as its close box
// does, the one on top first, so that each loop of a dialog ends by its own path. Once the program
// is back in its main loop, `callback` runs once (per installation) on the GUI thread, as the
// user's input would: never inside the signal handler and never in the middle of a wait; it ends
// the main loop with the program's exit code. A loop that does not end within 1.5 s has the
// callback run inside it; should the main loop then still run 1 s after the callback, the process
// ends there with the verdict's exit code (SetQuitRequestHooks; 0 without one). From the first
// signal on each of the three signals takes its default action: a second one, of whichever kind,
// ends the process at once (killed by that signal). nullptr removes the callback, ends the ending
// state and gives the signals their former actions back. Returns 0, UIE_NO_APPLICATION, or
// UIE_IO_ERROR when the signals cannot be watched.
int InstallQuitRequestCallback(void (*callback)());
// The program's side of the end, set once at start-up: `ending` is told 1 at the request (before
// any window closes) and 0 when the request is called off (the callback removed); `verdict` gives
// the exit code of an end that a held-up loop forces (it may write to standard error). nullptr
// for none.
void SetQuitRequestHooks(void (*ending)(int on), int (*verdict)());
// Called by the forced end of a held-up loop before the process ends there (tests: such an end
// fails them). nullptr for none.
void SetQuitFallbackHook(void (*hook)());
// 1 from the window system's request to end the program on (InstallQuitRequestCallback) until its
// callback is removed, else 0. A window's way out that asks a question skips it then and closes.
int UserInterfaceEnding();
// A task that must not be cut short runs (a firmware download): a request to end the program waits
// until it has ended, and says so on standard error, naming `what` ("the firmware download"). An
// empty `what` ends the deferral.
void DeferQuitRequest(std::string_view what);
// Inside a key-press callback: replaces the key being delivered (eventData2 of the event).
// Returns 0, or UIE_BAD_STATE outside a key-press callback.
int SetKeyPressEventKey(int eventData2, int keyCode);
// While the GUI thread waits (a delay of the program clock) windows repaint and timers run, but the
// user's input reaches only controls kept live here (a progress panel's Cancel).
// Returns 0, UIE_BAD_PANEL or UIE_BAD_CONTROL.
int KeepCtrlLiveDuringWaits(int panel, int control, int live);
// Timers: while suspended, no timer callback runs (ticks are dropped).
int SuspendTimerCallbacks();
int ResumeTimerCallbacks();

// ---------------- Popups ----------------
int MessagePopup(std::string_view title, std::string_view message);
// Yes/No question: 1 Yes, 0 No. No has the focus; Escape and the close box answer No.
int ConfirmPopup(std::string_view title, std::string_view message);
// Up to three buttons (empty labels are left out); returns 1, 2, 3, or VAL_NO_BUTTON when closed.
int GenericMessagePopup(std::string_view title, std::string_view message, std::string_view button1,
                        std::string_view button2, std::string_view button3);
// Text prompt; returns 1 OK (response filled, at most maxLength characters), 0 Cancel.
int PromptPopup(std::string_view title, std::string_view message, std::string* response, int maxLength);
// File selection: VAL_LOAD_BUTTON or VAL_SAVE_BUTTON. pattern like "*.par". Returns
// VAL_NO_FILE_SELECTED, VAL_EXISTING_FILE_SELECTED or VAL_NEW_FILE_SELECTED.
int FileSelectPopup(std::string_view directory, std::string_view defaultName, std::string_view pattern,
                    std::string_view title, int mode, std::string* path);
int SetWaitCursor(int on);
int GetWaitCursorState();

// ---------------- Texts ----------------
// Width in pixels of a text in a font (VAL_DIALOG_FONT or a family name); multi-line: widest line.
int GetTextWidth(std::string_view font, std::string_view text);
// Width of a text in a control's own font.
int GetCtrlTextWidth(int panel, int control, std::string_view text, int* width);
// Text of one of the layer's error codes (UIE_*), for messages; "Unknown error" for other numbers.
std::string UiErrorText(int code);
// "__" marks the next letter as mnemonic; a literal "&" is kept. Returns Qt's form ("&", "&&").
std::string ToQtMnemonic(std::string_view text);

// ---------------- Menu bars ----------------
// Loads menu bar `menuBarId` of a registered panel file onto the panel; returns its handle.
int LoadMenuBar(int panel, std::string_view fileName, int menuBarId);
int NewMenuBar(int panel);
// New menu (before menu `before`, -1 at the end); returns its id.
int NewMenu(int menuBar, std::string_view label, int before);
// New item in a menu before item `before` (-1 at the end); returns its id.
int NewMenuItem(int menuBar, int menu, int before, std::string_view label, MenuCallbackPtr callback,
                void* callbackData);
int InsertSeparator(int menuBar, int menu, int before);
int DiscardMenuItem(int menuBar, int item);
int DiscardMenu(int menuBar, int menu);
int DiscardMenuBar(int menuBar);
int GetPanelMenuBar(int panel);
int InstallMenuCallback(int menuBar, int item, MenuCallbackPtr callback, void* callbackData);
int SetMenuBarAttribute(int menuBar, int item, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, std::string_view value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, int* value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, std::string* value);
