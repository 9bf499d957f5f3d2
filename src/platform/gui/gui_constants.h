// Numbers of the panel-and-control layer: events, attributes, control styles, key codes, colours,
// data types and error codes. Where the windows of the program hand these numbers around (window
// builders, key filters, callbacks), they use the values below.
#pragma once

#include <cstdint>

// ---- Error codes (every function of the layer returns one of these instead of crashing) ----
constexpr int UIE_BAD_PANEL = -1;       // unknown panel or menu-bar handle
constexpr int UIE_BAD_CONTROL = -2;     // unknown control id on that panel, or wrong control kind
constexpr int UIE_BAD_ATTRIBUTE = -3;   // attribute unknown or not valid for this panel or control
constexpr int UIE_BAD_VALUE = -4;       // value of the wrong type or outside what the attribute takes
constexpr int UIE_BAD_INDEX = -5;       // list item, tab page or menu position out of range
constexpr int UIE_NOT_FOUND = -6;       // panel file, panel id, menu bar or image not found
constexpr int UIE_BAD_STATE = -7;       // e.g. no popup to remove, panel already a popup
constexpr int UIE_BAD_MENU_ITEM = -8;   // unknown menu or menu item
constexpr int UIE_NO_APPLICATION = -9;  // no QApplication exists
constexpr int UIE_CANCELLED = -10;      // the user cancelled a dialog of the layer (printer dialog)
constexpr int UIE_NOT_SUPPORTED = -11;  // the request cannot be served on this system (e.g. WinHelp)
constexpr int UIE_IO_ERROR = -12;       // a file, printer or viewer could not be written or started

// ---- Events (second argument of every callback) ----
constexpr int EVENT_NONE = 0;
constexpr int EVENT_COMMIT = 1;
constexpr int EVENT_VAL_CHANGED = 2;
constexpr int EVENT_LEFT_CLICK = 3;
constexpr int EVENT_LEFT_DOUBLE_CLICK = 4;
constexpr int EVENT_RIGHT_CLICK = 5;
constexpr int EVENT_RIGHT_DOUBLE_CLICK = 6;
constexpr int EVENT_KEYPRESS = 7;
constexpr int EVENT_GOT_FOCUS = 8;
constexpr int EVENT_LOST_FOCUS = 9;
constexpr int EVENT_CLOSE = 11;
constexpr int EVENT_PANEL_SIZE = 12;
constexpr int EVENT_PANEL_MOVE = 13;
constexpr int EVENT_TIMER_TICK = 15;
constexpr int EVENT_DISCARD = 16;
constexpr int EVENT_MENU_ITEM = 20;  // a menu item without callback, as a user event
constexpr int EVENT_ACTIVE_TAB_CHANGE = 31;

// ---- Control styles (argument of NewCtrl) ----
constexpr int CTRL_NUMERIC = 100;         // numeric field: int, double or text data
constexpr int CTRL_NUMERIC_SLIDE = 110;   // horizontal slide with a fill colour
constexpr int CTRL_TEXT_MSG = 160;        // text message (static text)
constexpr int CTRL_STRING = 170;          // one-line text entry with a maximum length
constexpr int CTRL_TEXT_BOX = 180;        // multi-line text box
constexpr int CTRL_COMMAND_BUTTON = 200;  // command button
constexpr int CTRL_FLAT_BUTTON = 202;     // command button without frame; transparent it is hidden
constexpr int CTRL_CHECK_BOX = 226;       // check box
constexpr int CTRL_RADIO_BUTTON = 227;    // round choice button: a click turns it on, its group off
constexpr int CTRL_TOGGLE_BUTTON = 231;   // toggle button with on/off texts and an on colour
constexpr int CTRL_BINARY_SWITCH = 240;   // binary switch with on/off texts
constexpr int CTRL_LED = 262;             // indicator lamp with on/off colours
constexpr int CTRL_RING = 301;            // ring (choice list) with an integer value per item
constexpr int CTRL_LIST_BOX = 310;        // list of lines with check marks; value of the highlighted
constexpr int CTRL_DECORATION = 387;      // decoration frame
constexpr int CTRL_PICTURE = 400;         // picture
constexpr int CTRL_TIMER = 450;           // timer (no visible widget)
constexpr int CTRL_TAB = 540;             // tab control with pages
constexpr int CTRL_GRAPH = 550;           // graph: plots, cursors, lines, ovals and texts (graph.h)
constexpr int CTRL_STRIP_CHART = 560;     // strip chart: traces fed sample by sample (stripchart.h)
constexpr int CTRL_TABLE = 570;           // table: rows, columns and cells (table.h)

// ---- Data types of numeric controls (ATTR_DATA_TYPE) ----
constexpr int VAL_INTEGER = 1;
constexpr int VAL_DOUBLE = 4;
constexpr int VAL_STRING = 5;

// ---- Places ----
constexpr int VAL_AUTO_CENTER = INT32_MIN;  // 0x80000000: top or left chosen by centring

// ---- Attributes: one number space for panels and controls ----
// Panel attributes
constexpr int ATTR_PANEL_HSCROLL = 577;       // 0 never, 1 always, 3 as needed (kept)
constexpr int ATTR_PANEL_VSCROLL = 578;       // as above
constexpr int ATTR_PANEL_CAN_MINIMIZE = 580;  // 0/1
constexpr int ATTR_PANEL_CAN_MAXIMIZE = 599;  // 0/1
constexpr int ATTR_PANEL_CLOSE_ITEM = 600;    // 0/1: close box in the title bar
constexpr int ATTR_PANEL_SIZABLE = 602;       // 0/1: the user may resize
constexpr int ATTR_PANEL_MOVABLE = 617;       // 0/1 (kept)
constexpr int ATTR_PANEL_FLOATING = 1991;     // 0 never, 1 with the application, 2 always on top
// Control attributes given by number where windows set them by number
constexpr int ATTR_TAB_ORDER_POS = 612;       // 1-based position in the tab order
constexpr int ATTR_CTRL_MODE = 620;           // 1 editable (sends commits), 0 display only
constexpr int ATTR_CTRL_VAL = 630;            // the control's value
constexpr int ATTR_LABEL_VISIBLE = 649;       // 0/1
constexpr int ATTR_LABEL_BOLD = 675;          // 0/1
constexpr int ATTR_TEXT_BGCOLOR = 690;        // colour
constexpr int ATTR_TEXT_JUSTIFY = 700;        // VAL_LEFT_JUSTIFIED, VAL_RIGHT_JUSTIFIED, VAL_CENTER_JUSTIFIED
constexpr int ATTR_SHOW_INCDEC_ARROWS = 737;  // 0/1: up/down arrows of a numeric field
constexpr int ATTR_MAX_ENTRY_LENGTH = 760;    // characters, -1 unlimited
constexpr int ATTR_SELECT_ON_FOCUS = 793;     // 0/1: a text field selects its text on focus (kept)
constexpr int ATTR_AUTO_REPEAT = 861;         // 0/1: a held button repeats its commit
constexpr int ATTR_ON_COLOR = 920;            // colour of the on state (LED, toggle button)
// Attributes of panels and controls that windows use by name
constexpr int ATTR_TITLE = 3001;  // panel title (text)
constexpr int ATTR_TOP = 3002;
constexpr int ATTR_LEFT = 3003;
constexpr int ATTR_WIDTH = 3004;
constexpr int ATTR_HEIGHT = 3005;
constexpr int ATTR_VISIBLE = 3006;
constexpr int ATTR_BACKCOLOR = 3007;    // panel background; control face colour
constexpr int ATTR_ACTIVE_CTRL = 3008;  // panel: the control that has (or gets) the focus
constexpr int ATTR_DIMMED = 3009;
constexpr int ATTR_PANEL_PARENT = 3010;  // read only: parent panel handle, 0 top level
constexpr int ATTR_MENU_HEIGHT = 3011;   // read only: height of the panel's menu bar, 0 without one
constexpr int ATTR_LABEL_TEXT = 3020;
constexpr int ATTR_LABEL_TOP = 3021;  // VAL_AUTO_CENTER: beside the control, centred
constexpr int ATTR_LABEL_LEFT = 3022;
constexpr int ATTR_DATA_TYPE = 3023;
constexpr int ATTR_MIN_VALUE = 3024;
constexpr int ATTR_MAX_VALUE = 3025;
constexpr int ATTR_INCR_VALUE = 3026;
constexpr int ATTR_PRECISION = 3027;  // decimals of a double numeric field
constexpr int ATTR_ON_TEXT = 3028;
constexpr int ATTR_OFF_TEXT = 3029;
constexpr int ATTR_OFF_COLOR = 3030;
constexpr int ATTR_FILL_COLOR = 3031;
constexpr int ATTR_TEXT_COLOR = 3032;
constexpr int ATTR_LABEL_COLOR = 3033;
constexpr int ATTR_TEXT_FONT = 3034;      // font name; VAL_DIALOG_FONT is the dialog font
constexpr int ATTR_TEXT_POINT_SIZE = 3108;  // the size of the control's font in points (1 to 200)
constexpr int ATTR_SHORTCUT_KEY = 3035;   // key code, 0 none
constexpr int ATTR_INTERVAL = 3036;       // timer interval in program seconds (double)
constexpr int ATTR_ENABLED = 3037;        // timer running 0/1
constexpr int ATTR_CTRL_STYLE = 3038;     // read only
constexpr int ATTR_LABEL_WIDTH = 3039;    // read only
constexpr int ATTR_LABEL_HEIGHT = 3040;   // read only
constexpr int ATTR_LABEL_JUSTIFY = 3041;  // as ATTR_TEXT_JUSTIFY
constexpr int ATTR_SIZE_TO_TEXT = 3042;   // text message: 1 sizes itself to its text (the default);
                                          // setting its width or height switches it to 0

// Frame colour of a text box (VAL_NO_COLOR: the style's own); stacking among the panel's
// controls (0: the front).
constexpr int ATTR_FRAME_COLOR = 3043;
constexpr int ATTR_ZPLANE_POSITION = 3044;
// Text entry (CTRL_STRING): 1 shows nothing of what is typed (not even its length) and offers
// nothing to copy, drag or select; the value is still read with GetCtrlVal.
constexpr int ATTR_TEXT_HIDDEN = 3045;
// Radio buttons of one panel with the same group number are exclusive (default group 0).
constexpr int ATTR_RADIO_GROUP = 3046;
// List box: 1 shows a check mark box on every row (CheckListItem sets the marks), 0 none (the default).
constexpr int ATTR_CHECK_MODE = 3047;
// Text entry (CTRL_STRING): the selected characters, from START (0 the first) LENGTH characters
// long (-1: to the end); typing replaces a selection. Also in a hidden entry, where the user sees
// nothing of it.
constexpr int ATTR_TEXT_SELECTION_START = 3048;
constexpr int ATTR_TEXT_SELECTION_LENGTH = 3049;

// Panel: the control that Return operates while the keyboard focus is in one of the window's
// fields (a numeric or text field, a ring, a check box, a radio button, a list box, a slide), after
// the field has taken the key (0: none, the default). Return on a button operates that button;
// in a multi-line text box it starts a new line; in an open list it only closes the list. A
// window's tab pages hand Return to the panel that holds their tab control.
constexpr int ATTR_DEFAULT_CTRL = 3050;

// Control: 1 when operating it moves the machine or keeps it moving (0 the default). A window that
// holds such a control opens with the keyboard focus on the first control of its tab order that
// moves nothing, the program never leaves the focus on one, and keys operate it (Space, Return,
// arrows, typing) only after the user moved the focus there: by a click, by Tab or by its shortcut.
constexpr int ATTR_MOVES_MACHINE = 3051;

// Control (a button): 1 when operating it (a click, its key) drops what the user typed into a field
// of its window and has not confirmed: the field shows its value again and commits nothing. By
// default the button that Escape operates (the window's Cancel); a window sets it on an OK that ends
// a motion, or clears it on an OK that Escape operates as the window's one way out.
constexpr int ATTR_CANCELS_ENTRY = 3052;

constexpr int VAL_LEFT_JUSTIFIED = 0;
constexpr int VAL_RIGHT_JUSTIFIED = 16;
constexpr int VAL_CENTER_JUSTIFIED = 32;

// Font name of the dialog font (label widths are measured in it).
constexpr const char* VAL_DIALOG_FONT = "NIDialogMetaFont";

// ---- Colours: 0xRRGGBB; VAL_TRANSPARENT makes a button invisible ----
constexpr int VAL_BLACK = 0x000000;
constexpr int VAL_WHITE = 0xFFFFFF;
constexpr int VAL_RED = 0xFF0000;
constexpr int VAL_GREEN = 0x00FF00;
constexpr int VAL_BLUE = 0x0000FF;
constexpr int VAL_YELLOW = 0xFFFF00;
constexpr int VAL_GRAY = 0x808080;
constexpr int VAL_LT_GRAY = 0xCCCCCC;
constexpr int VAL_DK_GRAY = 0x404040;
constexpr int VAL_TRANSPARENT = 0x1000000;
constexpr int VAL_NO_COLOR = -1;

// ---- Key codes: low byte the character, second byte the virtual key, modifier bits above ----
constexpr int VAL_BACKSPACE_VKEY = 0x0100;
constexpr int VAL_TAB_VKEY = 0x0200;
constexpr int VAL_ESC_VKEY = 0x0300;
constexpr int VAL_INSERT_VKEY = 0x0400;
constexpr int VAL_ENTER_VKEY = 0x0500;
constexpr int VAL_DELETE_VKEY = 0x0600;
constexpr int VAL_HOME_VKEY = 0x0700;
constexpr int VAL_END_VKEY = 0x0800;
constexpr int VAL_PAGE_UP_VKEY = 0x0900;
constexpr int VAL_PAGE_DOWN_VKEY = 0x0A00;
constexpr int VAL_LEFT_ARROW_VKEY = 0x0B00;
constexpr int VAL_RIGHT_ARROW_VKEY = 0x0C00;
constexpr int VAL_UP_ARROW_VKEY = 0x0D00;
constexpr int VAL_DOWN_ARROW_VKEY = 0x0E00;
constexpr int VAL_F1_VKEY = 0x0F00;            // F2 to F12 follow: 0x1000 ... 0x1A00
constexpr int VAL_MENUKEY_MODIFIER = 0x10000;  // Ctrl
constexpr int VAL_SHIFT_MODIFIER = 0x20000;
constexpr int VAL_UNDERLINE_MODIFIER = 0x40000;  // Alt
constexpr int VAL_ASCII_KEY_MASK = 0xFF;
constexpr int VAL_VKEY_MASK = 0xFF00;
constexpr int VAL_MODIFIER_MASK = 0x70000;

// ---- Popups ----
constexpr int VAL_NO_BUTTON = 0;  // a popup closed without a button (Esc, close box)
constexpr int VAL_GENERIC_POPUP_BTN1 = 1;
constexpr int VAL_GENERIC_POPUP_BTN2 = 2;
constexpr int VAL_GENERIC_POPUP_BTN3 = 3;
constexpr int VAL_LOAD_BUTTON = 0;  // FileSelectPopup: open an existing file
constexpr int VAL_SAVE_BUTTON = 1;  // FileSelectPopup: choose a file to write
constexpr int VAL_NO_FILE_SELECTED = 0;
constexpr int VAL_EXISTING_FILE_SELECTED = 1;
constexpr int VAL_NEW_FILE_SELECTED = 2;

// ---- Menu-bar attributes ----
constexpr int ATTR_ITEM_NAME = 3101;  // text, "__" marks the mnemonic
constexpr int ATTR_ITEM_DIMMED = 3102;
constexpr int ATTR_ITEM_CHECKED = 3103;
constexpr int ATTR_ITEM_SHORTCUT = 3104;   // key code
constexpr int ATTR_ITEM_IS_MENU = 3105;    // read only: 1 for a menu, 0 for an item
constexpr int ATTR_ITEM_SEPARATOR = 3106;  // read only
constexpr int ATTR_ITEM_BITMAP = 3107;     // text: an image file shown beside an item, "" none; a
                                           // file that cannot be read gives none and UIE_NOT_FOUND
