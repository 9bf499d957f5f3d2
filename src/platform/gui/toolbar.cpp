// Toolbars on QToolBar: items by position, buttons that pick a menu item, dimming and showing.
#include "platform/gui/toolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <vector>

#include "platform/gui/gui_internal.h"

using namespace gui;

namespace {

// What the program asked for, kept apart from what the action shows now. The two may differ: an
// item made inactive without a redraw keeps its visible action until Toolbar_Display brings them
// together.
struct ToolItem {
    int type = VAL_TB_COMMAND_BUTTON;
    bool active = true;
    bool dimmed = false;
    std::string tip;
    int callbackKind = VAL_TB_NO_CALLBACK;
    int menuItem = 0;
    // Owned by the tool bar as its parent. The pointer turns null when the action is destroyed, so
    // users of it test it first.
    QPointer<QAction> action;
};

// One record per handle. Its items stand in the order of the bar's actions, and position p is
// items[p - 1], so an insertion or removal must change both.
struct Toolbar {
    int panel = 0;
    int menuBar = 0;
    bool fitWidth = true;
    bool showTips = false;
    // The program's last Toolbar_Display or Toolbar_Hide, not whether the widget can be seen at
    // the moment.
    bool displayed = false;
    QPointer<QToolBar> bar;
    std::vector<ToolItem> items;
};

// Built on first use. A map keeps an entry at its address while others come and go, so a Toolbar
// pointer from Find holds until that very entry is erased.
std::map<int, Toolbar>& Toolbars() {
    static std::map<int, Toolbar> toolbars;
    return toolbars;
}

// Keeps a full-width toolbar as wide as its panel.
class WidthFollower : public QObject {
  public:
    // The bar is the parent, so the filter is deleted with it, and Qt then drops it from the
    // client's event filters.
    WidthFollower(QToolBar* bar, QWidget* client) : QObject(bar), bar_(bar) {
        client->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        // The bar reaches from its left edge to the client's right edge: at x 10 in a client 800
        // wide it becomes 790 wide.
        if (event->type() == QEvent::Resize && bar_)
            bar_->resize(static_cast<QWidget*>(object)->width() - bar_->x(), bar_->height());
        // The event is only watched; returning true would keep the resize from the client itself.
        return false;
    }

  private:
    QPointer<QToolBar> bar_;
};

// The toolbar record, or the error to return.
Toolbar* Find(int handle, int* error) {
    auto it = Toolbars().find(handle);
    if (it == Toolbars().end()) {
        *error = UIE_BAD_VALUE;
        return nullptr;
    }
    if (!it->second.bar || !FindPanel(it->second.panel)) {
        *error = UIE_BAD_PANEL;
        return nullptr;
    }
    return &it->second;
}

// On failure *error is set, and *bar is null if the handle was the cause. The item returned lies
// inside the vector, so it must not be used after an insertion into or removal from items.
ToolItem* FindItem(int handle, int position, Toolbar** bar, int* error) {
    *bar = Find(handle, error);
    if (!*bar) return nullptr;
    if (position < 1 || position > static_cast<int>((*bar)->items.size())) {
        *error = UIE_BAD_INDEX;
        return nullptr;
    }
    return &(*bar)->items[static_cast<std::size_t>(position - 1)];
}

// A button with a picture shows its description only as a tip, and only while tips are on (an
// action without text or tip shows none); one without a picture shows the description as its text.
void ApplyTip(const Toolbar& t, ToolItem& item) {
    if (!item.action || item.type != VAL_TB_COMMAND_BUTTON) return;
    const bool picture = !item.action->icon().isNull();
    const QString tip = ToQString(item.tip);
    // Depends on the icon, so the icon must be set before this runs. With a picture and tips off,
    // the text is cleared too, as Qt would otherwise make a tip from it. A button with neither
    // picture nor description shows "?".
    item.action->setText(picture ? (t.showTips ? tip : QString())
                                 : (tip.isEmpty() ? QStringLiteral("?") : tip));
    item.action->setToolTip(t.showTips ? tip : QString());
}

void ApplyShown(ToolItem& item) {
    if (item.action) item.action->setVisible(item.active);
}

// Handles count up from 1 and are not given out again, so a discarded toolbar's handle does not
// come to mean a newer one.
int NextHandle() {
    static int next = 1;
    return next++;
}

}  // namespace

int Toolbar_New(int parentPanel, int menuBar, std::string_view title, int top, int left, int flatButtons,
                int fitWidth, int* toolbar) {
    if (!toolbar) return UIE_BAD_VALUE;
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    Panel* p = FindPanel(parentPanel);
    if (!p || !p->client) return UIE_BAD_PANEL;
    if (menuBar != 0) {
        MenuBar* bar = FindMenuBar(menuBar);
        // The menu bar must belong to the same panel as the toolbar.
        if (!bar || bar->panel != parentPanel) return UIE_BAD_PANEL;
    }
    Toolbar t;
    t.panel = parentPanel;
    t.menuBar = menuBar;
    t.fitWidth = fitWidth != 0;
    // As a child of the client area the bar is destroyed with it.
    t.bar = new QToolBar(ToQString(title), p->client);
    t.bar->setMovable(false);
    t.bar->setFloatable(false);
    t.bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (flatButtons == 0) t.bar->setStyleSheet("QToolButton { border: 1px solid gray; }");
    t.bar->move(ToQt(left, Axis::Horizontal), ToQt(top, Axis::Vertical));
    t.bar->resize(t.fitWidth ? p->client->width() - t.bar->x() : t.bar->sizeHint().width(),
                  t.bar->sizeHint().height());
    if (t.fitWidth) new WidthFollower(t.bar, p->client);
    t.bar->hide();
    // The handler below captures the handle, not the record, which is moved into the map
    // afterwards. Erasing a handle that is already gone does nothing, so it does not matter that
    // Toolbar_Discard erases the record first.
    const int handle = NextHandle();
    // The record goes with the toolbar, also when its panel is discarded.
    QObject::connect(t.bar, &QObject::destroyed, [handle]() { Toolbars().erase(handle); });
    Toolbars().emplace(handle, std::move(t));
    *toolbar = handle;
    return 0;
}

int Toolbar_Discard(int toolbar) {
    // Looks in the map directly instead of through Find, so that a toolbar whose panel can no
    // longer be found can still be discarded.
    auto it = Toolbars().find(toolbar);
    if (it == Toolbars().end()) return UIE_BAD_VALUE;
    if (it->second.bar) {
        Retire(it->second.bar);  // a button of it may be running this call
    }
    // `it` is still valid only if the bar has not been destroyed yet, since its destruction erases
    // this same entry.
    Toolbars().erase(it);
    return 0;
}

int Toolbar_InsertItem(int toolbar, int position, int itemType, int active, std::string_view description,
                       int callbackKind, int menuItem, CtrlCallbackPtr controlCallback, void* callbackData,
                       std::string_view picture) {
    (void)controlCallback;
    (void)callbackData;
    int error = 0;
    Toolbar* t = Find(toolbar, &error);
    if (!t) return error;
    const int count = static_cast<int>(t->items.size());
    // With 3 items, 0 turns into 4, and 1 to 4 are accepted.
    if (position == 0) position = count + 1;
    if (position < 1 || position > count + 1) return UIE_BAD_INDEX;
    if (itemType != VAL_TB_SEPARATOR && itemType != VAL_TB_COMMAND_BUTTON) return UIE_BAD_VALUE;
    ToolItem item;
    item.type = itemType;
    // A separator starts active whatever the caller passed.
    item.active = itemType == VAL_TB_SEPARATOR || active != 0;
    if (itemType == VAL_TB_COMMAND_BUTTON) {
        if (callbackKind != VAL_TB_MENU_CALLBACK && callbackKind != VAL_TB_NO_CALLBACK) return UIE_BAD_VALUE;
        if (callbackKind == VAL_TB_MENU_CALLBACK) {
            MenuBar* bar = FindMenuBar(t->menuBar);
            if (!bar) return UIE_BAD_MENU_ITEM;
            auto entry = bar->entries.find(menuItem);
            // Only a command can be picked: a submenu or a separator of the menu bar is refused.
            // These checks come before the action is created, so a refused call leaves the toolbar
            // unchanged.
            if (entry == bar->entries.end() || entry->second.isMenu || entry->second.separator)
                return UIE_BAD_MENU_ITEM;
        }
        item.tip = std::string(description);
        item.callbackKind = callbackKind;
        item.menuItem = menuItem;
    }
    // The action now at this position, which the new one goes in front of. Past the last item it
    // is null, which makes Qt append.
    QAction* before =
        position <= count ? t->items[static_cast<std::size_t>(position - 1)].action.data() : nullptr;
    auto* action = new QAction(t->bar);
    if (itemType == VAL_TB_SEPARATOR) {
        action->setSeparator(true);
    } else {
        const QString file = ToQString(picture);
        // A file that does not exist is no error: the button is made without an icon and shows its
        // description.
        QIcon icon = !file.isEmpty() && QFileInfo(file).isFile() ? QIcon(file) : QIcon();
        if (!icon.isNull()) action->setIcon(icon);
        if (item.callbackKind == VAL_TB_MENU_CALLBACK) {
            // Plain copies are captured because the local item goes away and the stored ones move
            // within the vector. With the action as context, the connection ends when it does.
            const int bar = t->menuBar, id = item.menuItem;
            QObject::connect(action, &QAction::triggered, action, [bar, id]() { DispatchMenuPick(bar, id); });
        }
    }
    // The bar creates the button here, so widgetForAction below finds one only after this call.
    t->bar->insertAction(before, action);
    item.action = action;
    ApplyTip(*t, item);
    // A new item shows at once only when the toolbar is already displayed and the item is active.
    action->setVisible(item.active);
    if (auto* button = qobject_cast<QToolButton*>(t->bar->widgetForAction(action));
        button && action->icon().isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);  // no picture: the description shows
    // Stored last, once the action is set. The former item at this position and those behind it
    // move up by one.
    t->items.insert(t->items.begin() + (position - 1), item);
    return 0;
}

int Toolbar_RemoveItem(int toolbar, int position) {
    Toolbar* t = nullptr;
    int error = 0;
    ToolItem* item = FindItem(toolbar, position, &t, &error);
    if (!item) return error;
    if (item->action) {
        t->bar->removeAction(item->action);
        Retire(item->action);
    }
    // Last, because `item` points into the vector. Removing item 2 of 3 makes the former item 3
    // the new item 2.
    t->items.erase(t->items.begin() + (position - 1));
    return 0;
}

int Toolbar_SetAttribute(int toolbar, int attribute, int value) {
    int error = 0;
    Toolbar* t = Find(toolbar, &error);
    if (!t) return error;
    if (attribute != TOOLBAR_ATTR_SHOW_TIPS) return UIE_BAD_ATTRIBUTE;
    t->showTips = value != 0;
    for (ToolItem& item : t->items) ApplyTip(*t, item);
    return 0;
}

int Toolbar_ActivateItem(int toolbar, int position, int active, int redraw) {
    Toolbar* t = nullptr;
    int error = 0;
    ToolItem* item = FindItem(toolbar, position, &t, &error);
    if (!item) return error;
    item->active = active != 0;
    // Without redraw only the record changes, and the bar follows at the next Toolbar_Display.
    // Separators can be made inactive too.
    if (redraw) ApplyShown(*item);
    return 0;
}

int Toolbar_DimItem(int toolbar, int position, int dimmed) {
    Toolbar* t = nullptr;
    int error = 0;
    ToolItem* item = FindItem(toolbar, position, &t, &error);
    if (!item) return error;
    // Reported as success, with nothing recorded.
    if (item->type == VAL_TB_SEPARATOR) return 0;
    item->dimmed = dimmed != 0;
    // A disabled action also disables its button, so a click on it does not trigger the menu pick.
    if (item->action) item->action->setEnabled(!item->dimmed);
    return 0;
}

int Toolbar_Display(int toolbar) {
    int error = 0;
    Toolbar* t = Find(toolbar, &error);
    if (!t) return error;
    // Pending active marks are applied before the resize below, so that the size hint counts the
    // items that will be shown.
    for (ToolItem& item : t->items) ApplyShown(item);
    t->displayed = true;
    // Tall enough for the buttons now on it (it was made empty).
    t->bar->resize(t->fitWidth ? t->bar->width() : t->bar->sizeHint().width(), t->bar->sizeHint().height());
    t->bar->show();
    // Puts the bar above sibling widgets in the client area that overlap it.
    t->bar->raise();
    return 0;
}

int Toolbar_Hide(int toolbar) {
    int error = 0;
    Toolbar* t = Find(toolbar, &error);
    if (!t) return error;
    t->displayed = false;
    t->bar->hide();
    return 0;
}

// Separators and inactive items are counted as well, so the result is also the highest valid
// position.
int Toolbar_GetNumItems(int toolbar, int* count) {
    if (!count) return UIE_BAD_VALUE;
    int error = 0;
    Toolbar* t = Find(toolbar, &error);
    if (!t) return error;
    *count = static_cast<int>(t->items.size());
    return 0;
}

// An item counts as shown by its action's present visibility, not by its active mark: after
// Toolbar_ActivateItem with active 0 and redraw 0 it is still reported as shown until the next
// display. On an error none of the outputs is written.
int Toolbar_GetItemState(int toolbar, int position, int* shown, int* dimmed, std::string* tip) {
    if (!shown || !dimmed || !tip) return UIE_BAD_VALUE;
    Toolbar* t = nullptr;
    int error = 0;
    ToolItem* item = FindItem(toolbar, position, &t, &error);
    if (!item) return error;
    *shown = t->displayed && item->action && item->action->isVisible();
    *dimmed = item->dimmed;
    *tip = t->showTips ? item->tip : std::string();
    return 0;
}

int Toolbar_IsDisplayed(int toolbar, int* displayed) {
    if (!displayed) return UIE_BAD_VALUE;
    int error = 0;
    Toolbar* t = Find(toolbar, &error);
    if (!t) return error;
    *displayed = t->displayed;
    return 0;
}

namespace gui {

QAbstractButton* ToolbarButton(int toolbar, int position) {
    Toolbar* t = nullptr;
    int error = 0;
    ToolItem* item = FindItem(toolbar, position, &t, &error);
    if (!item || !item->action || !t->bar) return nullptr;
    // A separator's widget is no button, so the cast gives nullptr for it.
    return qobject_cast<QAbstractButton*>(t->bar->widgetForAction(item->action));
}

}  // namespace gui
