// Menu bars: loaded from a description or built by calls; menus and items addressed by number.
#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "platform/gui/gui_internal.h"
#include "platform/gui/panel_desc.h"

using namespace gui;

namespace {

// Splits a packed key code into a virtual key, a character and modifier bits. The virtual key wins
// over the character: 15 to 26 are F1 to F12, so 17 gives F3. Letters are raised to upper case
// because Qt numbers its letter keys so: 's' becomes Qt::Key_S.
QKeySequence KeySequence(int key) {
    if (key == 0) return {};
    int qt = 0;
    const int vkey = (key & VAL_VKEY_MASK) >> 8;
    const int ch = key & VAL_ASCII_KEY_MASK;
    if (vkey >= 15 && vkey <= 26)
        qt = Qt::Key_F1 + (vkey - 15);
    else if (vkey == 3)
        qt = Qt::Key_Escape;
    else if (vkey == 5)
        qt = Qt::Key_Return;
    else if (ch)
        qt = QChar(ch).toUpper().unicode();
    // Modifiers without a key make no shortcut.
    if (qt == 0) return {};
    int mods = 0;
    if (key & VAL_MENUKEY_MODIFIER) mods |= Qt::CTRL;
    if (key & VAL_UNDERLINE_MODIFIER) mods |= Qt::ALT;
    if (key & VAL_SHIFT_MODIFIER) mods |= Qt::SHIFT;
    return QKeySequence(qt | mods);
}

// Carries an entry's fields over to its QAction; a menu's is the menuAction of its QMenu. Code
// that changes label, dimmed, checked or shortcut must call this afterwards, or the user goes on
// seeing the old state.
void SyncEntry(MenuEntry& e) {
    QAction* action = e.isMenu && e.qmenu ? e.qmenu->menuAction() : e.action.data();
    if (!action) return;
    if (!e.separator) action->setText(ToQString(ToQtMnemonic(e.label)));
    action->setEnabled(!e.dimmed);
    if (!e.isMenu && !e.separator) {
        // An item is checkable only while it is checked, so that Qt does not tick an unchecked
        // item by itself when the user picks it.
        action->setCheckable(e.checked);
        action->setChecked(e.checked);
        // A shortcut of 0 gives an empty sequence, which removes the former one.
        action->setShortcut(KeySequence(e.shortcut));
    }
}

// The QAction before which a new entry goes, or nullptr for the end; false when `before` is bad.
bool BeforeAction(MenuBar& bar, int menu, int before, QAction** out) {
    *out = nullptr;
    // Qt appends when the action to insert before is null.
    if (before == -1) return true;
    // `before` must stand in the same menu. AddMenu asks with menu 0, so an item inside some menu
    // cannot mark a place on the bar.
    auto it = bar.entries.find(before);
    if (it == bar.entries.end() || it->second.menu != menu) return false;
    *out = it->second.isMenu && it->second.qmenu ? it->second.qmenu->menuAction() : it->second.action.data();
    return true;
}

void ResizeForBar(int panel) {
    if (Panel* p = FindPanel(panel)) {
        ApplyPanelFlags(*p);
        PlacePanelWindow(*p);
    }
}

// Adds an item or separator to a menu and returns its number, or an error. Menus, items and
// separators of a bar share one map, and so one range of numbers.
int AddItem(int menuBar, int menu, int before, std::string_view label, bool separator, int id) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto owner = bar->entries.find(menu);
    if (owner == bar->entries.end() || !owner->second.isMenu) return UIE_BAD_MENU_ITEM;
    QAction* pos = nullptr;
    if (!BeforeAction(*bar, menu, before, &pos)) return UIE_BAD_MENU_ITEM;
    // Without a number the next free one is taken. A given number must be unused and pushes the
    // counter past itself: 40 with nextId at 12 makes nextId 41, so later automatic numbers cannot
    // collide with it.
    if (id <= 0)
        id = bar->nextId++;
    else if (bar->entries.count(id))
        return UIE_BAD_MENU_ITEM;
    else
        bar->nextId = std::max(bar->nextId, id + 1);
    QMenu* qmenu = owner->second.qmenu;
    MenuEntry e;
    e.id = id;
    e.menu = menu;
    e.separator = separator;
    e.label = std::string(label);
    if (separator) {
        e.action = new QAction(qmenu);
        e.action->setSeparator(true);
    } else {
        // The QMenu is the parent, so the action is freed with the menu at the latest.
        e.action = new QAction(qmenu);
        const int handle = menuBar;
        // Captures the two numbers instead of pointers to the bar or entry, which may be erased
        // while the action still waits to be freed. With the action as context, the connection
        // ends when the action does.
        QObject::connect(e.action.data(), &QAction::triggered, e.action.data(),
                         [handle, id]() { DispatchMenuPick(handle, id); });
    }
    qmenu->insertAction(pos, e.action);
    SyncEntry(e);
    // The map gets a copy of `e`, which refers to the same QAction.
    bar->entries.emplace(id, e);
    return id;
}

int AddMenu(int menuBar, std::string_view label, int before, int id) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    QAction* pos = nullptr;
    if (!BeforeAction(*bar, 0, before, &pos)) return UIE_BAD_MENU_ITEM;
    // The same numbering as in AddItem, from the same counter.
    if (id <= 0)
        id = bar->nextId++;
    else if (bar->entries.count(id))
        return UIE_BAD_MENU_ITEM;
    else
        bar->nextId = std::max(bar->nextId, id + 1);
    MenuEntry e;
    e.id = id;
    e.isMenu = true;
    e.label = std::string(label);
    // A child of the QMenuBar, so discarding the bar frees its menus, and with them their actions.
    e.qmenu = new QMenu(bar->bar);
    bar->bar->insertMenu(pos, e.qmenu);
    SyncEntry(e);
    bar->entries.emplace(id, e);
    return id;
}

}  // namespace

int NewMenuBar(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    if (p->tabOwnerPanel) return UIE_BAD_STATE;
    // A panel has one bar at most; a new one replaces the old.
    if (p->menuBar) DiscardMenuBar(p->menuBar);
    auto bar = std::make_unique<MenuBar>();
    bar->handle = NewHandle();
    bar->panel = panel;
    bar->bar = new QMenuBar(p->window);
    // Keeps the bar inside the panel's window on desktops that would show it in a global menu bar.
    bar->bar->setNativeMenuBar(false);
    // Qt does not show a child added to a window that is already visible until it is told to.
    bar->bar->show();
    // Read before the move below, after which `bar` is null.
    int handle = bar->handle;
    MenuBars().emplace(handle, std::move(bar));
    p->menuBar = handle;
    ResizeForBar(panel);
    return handle;
}

int LoadMenuBar(int panel, std::string_view fileName, int menuBarId) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    const PanelFileDesc* file = FindPanelFile(fileName);
    if (!file) return UIE_NOT_FOUND;
    const MenuBarDesc* desc = nullptr;
    for (const auto& m : file->menuBars)
        if (m.id == menuBarId) desc = &m;
    // The description is found before NewMenuBar runs, so an unknown file or id leaves the panel's
    // present bar alone.
    if (!desc) return UIE_NOT_FOUND;
    int bar = NewMenuBar(panel);
    if (bar < 0) return bar;
    for (const MenuDesc& menu : desc->menus) {
        int id = AddMenu(bar, menu.label, -1, menu.id);
        // A menu that cannot be added, for example because its number is taken, is left out with
        // all its items; the rest still loads.
        if (id < 0) continue;
        for (const MenuItemDesc& item : menu.items) {
            int itemId = AddItem(bar, id, -1, item.label, item.separator, item.id);
            if (itemId < 0) continue;
            MenuEntry& e = FindMenuBar(bar)->entries[itemId];
            e.checked = item.checked;
            e.dimmed = item.dimmed;
            e.shortcut = item.shortcut;
            if (item.callback) e.callback = FindMenuCallback(item.callback);
            // AddItem synced the entry before its check mark, dimming and shortcut were known, so
            // it is done again.
            SyncEntry(e);
        }
    }
    // NewMenuBar fitted the panel to a bar that was still empty; with menus in it, the bar's
    // height may differ.
    ResizeForBar(panel);
    return bar;
}

int NewMenu(int menuBar, std::string_view label, int before) {
    return AddMenu(menuBar, label, before, 0);
}

int NewMenuItem(int menuBar, int menu, int before, std::string_view label, MenuCallbackPtr callback,
                void* callbackData) {
    int id = AddItem(menuBar, menu, before, label, false, 0);
    // Only the map entry is changed here. The callback is not part of what the QAction shows, so
    // no SyncEntry is needed.
    if (id > 0) {
        MenuEntry& e = FindMenuBar(menuBar)->entries[id];
        e.callback = callback;
        e.callbackData = callbackData;
    }
    return id;
}

int InsertSeparator(int menuBar, int menu, int before) {
    return AddItem(menuBar, menu, before, "", true, 0);
}

int DiscardMenuItem(int menuBar, int item) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end()) return UIE_BAD_MENU_ITEM;
    // A menu takes its items along, which DiscardMenu sees to.
    if (it->second.isMenu) return DiscardMenu(menuBar, item);
    if (it->second.action) {
        // Retire hides widgets only and a QAction is none, so the item must be taken out of the
        // menu here to vanish at once. The count() test keeps operator[] from creating an entry
        // for a missing menu.
        if (auto* m =
                bar->entries.count(it->second.menu) ? bar->entries[it->second.menu].qmenu.data() : nullptr)
            m->removeAction(it->second.action);
        Retire(it->second.action);  // its pick may be running this call
    }
    bar->entries.erase(item);
    return 0;
}

int DiscardMenu(int menuBar, int menu) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto it = bar->entries.find(menu);
    if (it == bar->entries.end() || !it->second.isMenu) return UIE_BAD_MENU_ITEM;
    // Drops the entries of the menu's items; their actions are children of the QMenu and are freed
    // with it. The menu's own entry stays for now, as `it` is still used below.
    std::erase_if(bar->entries, [menu](const auto& entry) { return entry.second.menu == menu; });
    if (QMenu* qmenu = it->second.qmenu) {
        bar->bar->removeAction(qmenu->menuAction());
        Retire(qmenu);  // its key or mouse handler may be running this call
    }
    bar->entries.erase(menu);
    return 0;
}

int DiscardMenuBar(int menuBar) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    // Copied because the erase below destroys the MenuBar.
    int panel = bar->panel;
    // One of its menus may be running this call from its key or mouse handler: the bar goes out of
    // sight (its keys with it) and is freed once that handler has returned.
    Retire(bar->bar);
    MenuBars().erase(menuBar);
    // The panel may be gone already. If it is still there, its handle is cleared only when it
    // names this bar, and the window is fitted again without it.
    if (Panel* p = FindPanel(panel)) {
        if (p->menuBar == menuBar) p->menuBar = 0;
        ResizeForBar(panel);
    }
    return 0;
}

int GetPanelMenuBar(int panel) {
    Panel* p = FindPanel(panel);
    if (!p) return UIE_BAD_PANEL;
    // 0 means that the panel has no menu bar.
    return p->menuBar;
}

int InstallMenuCallback(int menuBar, int item, MenuCallbackPtr callback, void* callbackData) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto it = bar->entries.find(item);
    // Menus and separators are refused, as only a plain item can be picked.
    if (it == bar->entries.end() || it->second.isMenu || it->second.separator) return UIE_BAD_MENU_ITEM;
    it->second.callback = callback;
    it->second.callbackData = callbackData;
    return 0;
}

namespace {
// Serves the four public calls below, each of which passes one non-null pointer among the last
// four: a value or text to set, or a place for the one read.
int MenuAttr(int menuBar, int item, int attribute, const int* value, const std::string* text, int* outValue,
             std::string* outText) {
    MenuBar* bar = FindMenuBar(menuBar);
    if (!bar) return UIE_BAD_PANEL;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end()) return UIE_BAD_MENU_ITEM;
    MenuEntry& e = it->second;
    // Kept to compare with afterwards: only a real change of label, dimming or check mark counts
    // as a program change. Setting the same value again, a new shortcut or a new icon does not.
    const std::string label = e.label;
    const bool dimmed = e.dimmed, checked = e.checked;
    const bool isText = attribute == ATTR_ITEM_NAME || attribute == ATTR_ITEM_BITMAP;
    // Name and bitmap take text, the other attributes a number. Past this line a null `text` or
    // `value` means that the matching out pointer is set, which the cases below rely on.
    if (isText ? (value || outValue) : (text || outText)) return UIE_BAD_VALUE;
    switch (attribute) {
        case ATTR_ITEM_NAME:
            if (text)
                e.label = *text;
            else
                *outText = e.label;
            break;
        case ATTR_ITEM_DIMMED:
            if (value)
                e.dimmed = *value != 0;
            else
                *outValue = e.dimmed;
            break;
        case ATTR_ITEM_CHECKED:
            if (e.isMenu || e.separator) return UIE_BAD_ATTRIBUTE;
            if (value)
                e.checked = *value != 0;
            else
                *outValue = e.checked;
            break;
        case ATTR_ITEM_SHORTCUT:
            if (e.isMenu || e.separator) return UIE_BAD_ATTRIBUTE;
            if (value)
                e.shortcut = *value;
            else
                *outValue = e.shortcut;
            break;
        case ATTR_ITEM_BITMAP: {
            if (e.isMenu || e.separator || !e.action) return UIE_BAD_ATTRIBUTE;
            // The path is kept as a property of the QAction and reads as empty when no icon is
            // set.
            if (!text) {
                *outText = e.action->property("bitmap").toString().toStdString();
                break;
            }
            const QString file = ToQString(*text);
            // An empty path removes the icon and succeeds. A missing file, or one in which Qt
            // finds no picture, also removes the former icon and its path, but returns
            // UIE_NOT_FOUND.
            QIcon icon = !file.isEmpty() && QFileInfo(file).isFile() ? QIcon(file) : QIcon();
            if (!file.isEmpty() && icon.availableSizes().isEmpty()) icon = QIcon();
            e.action->setIcon(icon);
            e.action->setProperty("bitmap", icon.isNull() ? QString() : file);
            if (!file.isEmpty() && icon.isNull()) return UIE_NOT_FOUND;
            break;
        }
        case ATTR_ITEM_IS_MENU:
            // What kind of entry it is gets fixed when it is added, so this can only be read.
            if (value) return UIE_BAD_ATTRIBUTE;
            *outValue = e.isMenu;
            break;
        case ATTR_ITEM_SEPARATOR:
            if (value) return UIE_BAD_ATTRIBUTE;
            *outValue = e.separator;
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    // A pick held back during a wait goes only to the item as the user saw it (waits.cpp).
    if (e.label != label || e.dimmed != dimmed || e.checked != checked) ++e.programChanges;
    // Reached after a read as well, where it applies the unchanged state once more.
    SyncEntry(e);
    return 0;
}
}  // namespace

int SetMenuBarAttribute(int menuBar, int item, int attribute, int value) {
    return MenuAttr(menuBar, item, attribute, &value, nullptr, nullptr, nullptr);
}
int SetMenuBarAttribute(int menuBar, int item, int attribute, std::string_view value) {
    std::string text(value);
    return MenuAttr(menuBar, item, attribute, nullptr, &text, nullptr, nullptr);
}
int GetMenuBarAttribute(int menuBar, int item, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    return MenuAttr(menuBar, item, attribute, nullptr, nullptr, value, nullptr);
}
int GetMenuBarAttribute(int menuBar, int item, int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    return MenuAttr(menuBar, item, attribute, nullptr, nullptr, nullptr, value);
}
