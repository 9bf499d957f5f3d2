// Fixed panels and menu bars described in C++ as data. A panel file (e.g. "meldung.uir") is one
// PanelFileDesc: its panels with their controls, and its menu bars. LoadPanel and LoadMenuBar build
// them from the registry; callbacks are bound by name through the callback registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui.h"

// One attribute set after the control is created (int, double or text value).
struct AttrDesc {
    int attribute = 0;
    int intValue = 0;
    double doubleValue = 0.0;
    const char* text = nullptr;  // set: a text attribute
    bool isDouble = false;
};
inline AttrDesc AttrInt(int attribute, int value) {
    return {attribute, value, 0.0, nullptr, false};
}
inline AttrDesc AttrDouble(int attribute, double value) {
    return {attribute, 0, value, nullptr, true};
}
inline AttrDesc AttrText(int attribute, const char* value) {
    return {attribute, 0, 0.0, value, false};
}

struct ListItemDesc {
    const char* label = "";
    int value = 0;
};

// A page of a tab control: an empty page, or another panel of the same file as the page.
struct TabPageDesc {
    const char* label = "";
    int panelId = 0;  // 0: empty page
};

struct CtrlDesc {
    int id = 0;  // constant id, unique within its panel
    int style = CTRL_NUMERIC;
    const char* label = "";
    int top = 0;
    int left = 0;
    int height = -1;  // -1: the style's own size
    int width = -1;
    const char* callback = nullptr;  // control callback by name, nullptr none
    std::vector<AttrDesc> attributes;
    std::vector<ListItemDesc> items;
    std::vector<TabPageDesc> pages;
};

struct PanelDesc {
    int id = 0;
    const char* title = "";
    int top = VAL_AUTO_CENTER;
    int left = VAL_AUTO_CENTER;
    int height = 200;
    int width = 300;
    const char* callback = nullptr;  // panel callback by name
    std::vector<CtrlDesc> controls;
};

struct MenuItemDesc {
    int id = 0;
    const char* label = "";          // "__" marks the mnemonic
    const char* callback = nullptr;  // menu callback by name; none: the pick becomes a user event
    bool separator = false;
    bool checked = false;
    bool dimmed = false;
    int shortcut = 0;  // key code
};

struct MenuDesc {
    int id = 0;
    const char* label = "";
    std::vector<MenuItemDesc> items;
};

struct MenuBarDesc {
    int id = 0;
    std::vector<MenuDesc> menus;
};

struct PanelFileDesc {
    const char* fileName = "";
    std::vector<PanelDesc> panels;
    std::vector<MenuBarDesc> menuBars;
};

// Adds a panel file to the registry (a later file of the same name replaces it; the description
// must outlive the program). Returns 0, or UIE_BAD_VALUE for an empty name.
int RegisterPanelFile(const PanelFileDesc* file);
// The registered description of a file, or nullptr. File names compare without letter case.
const PanelFileDesc* FindPanelFile(std::string_view fileName);

// Callback registry: names used in descriptions. Registering a name again replaces it.
void RegisterCtrlCallback(std::string_view name, CtrlCallbackPtr callback);
void RegisterPanelCallback(std::string_view name, PanelCallbackPtr callback);
void RegisterMenuCallback(std::string_view name, MenuCallbackPtr callback);
CtrlCallbackPtr FindCtrlCallback(std::string_view name);
PanelCallbackPtr FindPanelCallback(std::string_view name);
MenuCallbackPtr FindMenuCallback(std::string_view name);

// A small panel file "guitest.uir" for the layer's own tests and benchmarks: panel
// GUITEST_PANEL with a numeric, a ring, an OK and a Cancel button, a tab control with one empty
// page and GUITEST_PAGE as the second page; and menu bar GUITEST_MENUBAR.
constexpr int GUITEST_PANEL = 1;
constexpr int GUITEST_PAGE = 2;
constexpr int GUITEST_NUMERIC = 2;
constexpr int GUITEST_RING = 3;
constexpr int GUITEST_OK = 4;
constexpr int GUITEST_CANCEL = 5;
constexpr int GUITEST_TAB = 6;
constexpr int GUITEST_PAGE_TEXT = 2;
constexpr int GUITEST_MENUBAR = 1;
constexpr int GUITEST_MENU_FILE = 2;
constexpr int GUITEST_ITEM_OPEN = 3;
constexpr int GUITEST_ITEM_QUIT = 4;
constexpr int GUITEST_MENU_HELP = 5;
constexpr int GUITEST_ITEM_ABOUT = 6;
int RegisterGuiTestPanelFile();
