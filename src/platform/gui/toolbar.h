// A toolbar on a panel, built from the panel's menu bar: command buttons with tips and icons that
// run a menu item's callback (as a pick of the item: nothing happens while the item is dimmed), and
// separators. Items are addressed by position from 1; inserting at position p makes the new item
// item p. Inactive items are left off the toolbar when it is next displayed.
//
// Functions return 0 on success or a negative UIE_* code: UIE_BAD_PANEL (unknown panel, or the
// toolbar's panel is gone), UIE_BAD_VALUE (unknown toolbar handle, item type, callback kind or
// attribute value), UIE_BAD_INDEX (no item at that position), UIE_BAD_MENU_ITEM (a menu item that
// the menu bar does not have), UIE_BAD_ATTRIBUTE.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/gui.h"

// Item types.
constexpr int VAL_TB_SEPARATOR = 0;
constexpr int VAL_TB_COMMAND_BUTTON = 1;
// Callback kinds of a button.
constexpr int VAL_TB_MENU_CALLBACK = 1;  // the button picks its menu item
constexpr int VAL_TB_NO_CALLBACK = 2;
// Toolbar attributes.
constexpr int TOOLBAR_ATTR_SHOW_TIPS = 1;  // 0/1: buttons show their description as a tip (default 0)

// Creates a hidden toolbar at (top, left) of the panel's client area. menuBar 0: no menu items.
// flatButtons 1 draws the buttons without frames until the mouse is over them; fitWidth 1 makes the
// bar as wide as the panel. Stores the handle in *toolbar.
int Toolbar_New(int parentPanel, int menuBar, std::string_view title, int top, int left, int flatButtons,
                int fitWidth, int* toolbar);
// Discards the toolbar and its items.
int Toolbar_Discard(int toolbar);
// Inserts an item at `position` (0 or the count + 1: after the last). description is the tip;
// picture an image file (.ico, .png ...) shown on the button, or empty (the button shows its
// description). controlCallback and callbackData are not used by the callback kinds above.
int Toolbar_InsertItem(int toolbar, int position, int itemType, int active, std::string_view description,
                       int callbackKind, int menuItem, CtrlCallbackPtr controlCallback, void* callbackData,
                       std::string_view picture);
int Toolbar_RemoveItem(int toolbar, int position);
int Toolbar_SetAttribute(int toolbar, int attribute, int value);
// Marks an item active (shown) or inactive; redraw 1 applies it at once, 0 at the next display.
int Toolbar_ActivateItem(int toolbar, int position, int active, int redraw);
// Dims or undims a button (a separator is not affected).
int Toolbar_DimItem(int toolbar, int position, int dimmed);
// Shows the toolbar with its active items; Toolbar_Hide hides it.
int Toolbar_Display(int toolbar);
int Toolbar_Hide(int toolbar);

// Queries: the number of items; whether an item is shown on the displayed toolbar and dimmed; its
// tip (empty while tips are off); whether the toolbar is shown.
int Toolbar_GetNumItems(int toolbar, int* count);
int Toolbar_GetItemState(int toolbar, int position, int* shown, int* dimmed, std::string* tip);
int Toolbar_IsDisplayed(int toolbar, int* displayed);
