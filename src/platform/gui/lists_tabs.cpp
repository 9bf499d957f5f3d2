// List items of rings, tab pages of tab controls, and pictures.
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/gui/gui_internal.h"

using namespace gui;

namespace {

// The ring control, or the error to return.
int FindList(int panel, int control, Control** out) {
    // Checked apart from the control, so the caller can tell a bad panel from a bad control
    // number.
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    // Rings and list boxes keep their items in the same `items` vector, so both styles pass; what
    // only a list box has goes through FindListBox.
    if (!c || (c->style != CTRL_RING && c->style != CTRL_LIST_BOX)) return UIE_BAD_CONTROL;
    *out = c;
    return 0;
}

// Narrows FindList to list boxes. For a ring, *out is already set when the error returns, so
// callers must test the result before they use the pointer.
int FindListBox(int panel, int control, Control** out) {
    if (int r = FindList(panel, control, out)) return r;
    return (*out)->style == CTRL_LIST_BOX ? 0 : UIE_BAD_CONTROL;
}

// Finds both halves of a tab control: the Control with its `pages` and the QTabWidget that shows
// them. The cast gives null when the widget is gone or of another type, which counts as a bad
// control.
int FindTab(int panel, int control, Control** out, QTabWidget** tabs) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c || c->style != CTRL_TAB) return UIE_BAD_CONTROL;
    *out = c;
    *tabs = qobject_cast<QTabWidget*>(c->widget.data());
    return *tabs ? 0 : UIE_BAD_CONTROL;
}

bool InRange(const Control& c, int index) {
    return index >= 0 && index < static_cast<int>(c.items.size());
}

// Keeps the selection on a valid item after items came or went.
void FixSelection(Control& c) {
    // An empty list has index -1 and number 0; this is the one case in which no item is selected.
    if (c.items.empty()) {
        c.index = -1;
        c.number = 0;
    } else {
        // Falls back to the first item. That covers the first insertion into an empty list (-1
        // becomes 0) and a deletion at the end: index 3 with three items left becomes 0.
        if (!InRange(c, c.index)) c.index = 0;
        // `number` mirrors the selected item's value. It is copied even when the index stays the
        // same, as ReplaceListItem may have given that item another value.
        c.number = c.items[static_cast<std::size_t>(c.index)].value;
    }
    SyncWidget(c);
}

// Turns an existing panel into a page and returns its tab index, or an error. Every check comes
// before the first change, so a refused call leaves the panel and the tab control as they were.
int AddPage(int panel, int control, int index, int pagePanel, std::string_view label) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    const int count = static_cast<int>(c->pages.size());
    if (index < -1 || index > count) return UIE_BAD_INDEX;
    // -1 appends. With three pages the valid positions are 0 to 3, and -1 becomes 3.
    if (index == -1) index = count;
    Panel* page = FindPanel(pagePanel);
    if (!page || page->window == nullptr) return UIE_BAD_PANEL;
    // A panel can be the page of one tab control only. Popups are refused, and so is the panel
    // that holds the tab control, which would otherwise become its own parent.
    if (page->tabOwnerPanel != 0 || page->popup || pagePanel == panel) return UIE_BAD_STATE;
    page->tabOwnerPanel = panel;
    page->tabOwnerCtrl = control;
    page->parent = panel;
    QWidget* w = page->window;
    w->setWindowModality(Qt::NonModal);
    // Drops the window flags of a top-level panel, so that the tab control can take the widget in
    // as a child.
    w->setWindowFlags(Qt::Widget);
    // A panel that already has a layout keeps it, as a widget can have only one.
    if (!w->layout() && page->client) {
        // The page's control area follows the page's size.
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page->client);
    }
    // The first tab put into an empty QTabWidget becomes current and emits currentChanged; the
    // flag marks that as the program's doing, not the user's.
    c->syncing = true;
    // InsertPanelAsTabPage passes no label, so the panel's own title names the tab.
    tabs->insertTab(index, w, ToQString(ToQtMnemonic(label.empty() ? page->title : std::string(label))));
    c->syncing = false;
    // `pages` runs parallel to the tabs: entry i is the panel handle of tab i. Both insertions
    // must use the same index, as the calls below look up a page by its tab index.
    c->pages.insert(c->pages.begin() + index, pagePanel);
    page->visible = true;
    // Sets the active page only when there was none before, as with the first page.
    if (c->index < 0) c->index = tabs->currentIndex();
    return index;
}

}  // namespace

int InsertListItem(int panel, int control, int index, std::string_view label, int value) {
    Control* c = nullptr;
    if (int r = FindList(panel, control, &c)) return r;
    // Lives until the function returns, so its scope covers the change of the items and the widget
    // update in FixSelection.
    ProgramChange change(*c);
    const int count = static_cast<int>(c->items.size());
    if (index < -1 || index > count) return UIE_BAD_INDEX;
    if (index == -1) index = count;
    c->items.insert(c->items.begin() + index, ListItem{std::string(label), value});
    // Keeps the same item selected when one goes in at or before it: with index 2, an insertion at
    // 1 gives 3 and one at 3 leaves 2. The first item of an empty list is left to FixSelection,
    // which selects it.
    if (c->index >= index && count > 0) ++c->index;
    FixSelection(*c);
    return index;
}

int ReplaceListItem(int panel, int control, int index, std::string_view label, int value) {
    Control* c = nullptr;
    if (int r = FindList(panel, control, &c)) return r;
    ProgramChange change(*c);
    if (!InRange(*c, index)) return UIE_BAD_INDEX;
    // Builds a new item from label and value alone, so the check mark of the old one is not
    // carried over.
    c->items[static_cast<std::size_t>(index)] = ListItem{std::string(label), value};
    FixSelection(*c);
    return 0;
}

// Deletes `count` items from `index` on, or all up to the end when `count` is -1.
int DeleteListItem(int panel, int control, int index, int count) {
    Control* c = nullptr;
    if (int r = FindList(panel, control, &c)) return r;
    ProgramChange change(*c);
    const int size = static_cast<int>(c->items.size());
    // The position just past the end is accepted when nothing can be asked of it (count 0 or -1).
    // ClearListCtrl relies on this: on an empty list it deletes nothing and returns 0.
    if (index < 0 || index > size || (index == size && count != 0 && count != -1)) return UIE_BAD_INDEX;
    if (count < -1) return UIE_BAD_VALUE;
    // Cut to what is there: with five items, index 3 and count 10 delete two.
    const int n = count == -1 ? size - index : std::min(count, size - index);
    c->items.erase(c->items.begin() + index, c->items.begin() + index + n);
    // With items 1 and 2 deleted (index 1, n 2), a selection on 4 moves to 2 and stays on its
    // item. One on 2 was deleted itself and moves to 1, the item that closed the gap. If the gap
    // was at the end, FixSelection then selects the first item.
    if (c->index >= index + n)
        c->index -= n;
    else if (c->index >= index)
        c->index = index;
    FixSelection(*c);
    return 0;
}

int ClearListCtrl(int panel, int control) {
    return DeleteListItem(panel, control, 0, -1);
}

int GetNumListItems(int panel, int control, int* count) {
    Control* c = nullptr;
    // The pointer is tested first, so null gives UIE_BAD_VALUE whatever the panel and control are.
    // On any error *count stays as it was.
    if (!count) return UIE_BAD_VALUE;
    if (int r = FindList(panel, control, &c)) return r;
    *count = static_cast<int>(c->items.size());
    return 0;
}

int GetCtrlIndex(int panel, int control, int* index) {
    Control* c = nullptr;
    if (!index) return UIE_BAD_VALUE;
    if (int r = FindList(panel, control, &c)) return r;
    *index = c->index;
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    Control* c = nullptr;
    if (int r = FindList(panel, control, &c)) return r;
    ProgramChange change(*c);
    // -1 is refused too, so this call cannot clear the selection.
    if (!InRange(*c, index)) return UIE_BAD_INDEX;
    c->index = index;
    // The index is valid by now; the call is needed to copy the item's value into `number` and to
    // update the widget.
    FixSelection(*c);
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string* label) {
    Control* c = nullptr;
    if (!label) return UIE_BAD_VALUE;
    if (int r = FindList(panel, control, &c)) return r;
    if (!InRange(*c, index)) return UIE_BAD_INDEX;
    *label = c->items[static_cast<std::size_t>(index)].label;
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, int* value) {
    Control* c = nullptr;
    if (!value) return UIE_BAD_VALUE;
    if (int r = FindList(panel, control, &c)) return r;
    if (!InRange(*c, index)) return UIE_BAD_INDEX;
    *value = c->items[static_cast<std::size_t>(index)].value;
    return 0;
}

int GetIndexFromValue(int panel, int control, int* index, int value) {
    Control* c = nullptr;
    if (!index) return UIE_BAD_VALUE;
    if (int r = FindList(panel, control, &c)) return r;
    // Searches from the top, so the first of several items with the same value is found. Without a
    // match *index is left alone.
    for (std::size_t i = 0; i < c->items.size(); ++i) {
        if (c->items[i].value == value) {
            *index = static_cast<int>(i);
            return 0;
        }
    }
    return UIE_BAD_VALUE;
}

// Makes a new panel as large as the tab control and adds it as a page. The result is the tab
// index, not the panel's handle, which GetPanelHandleFromTabPage gives.
int InsertTabPage(int panel, int control, int index, std::string_view label) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    // AddPage tests the index again; testing it here avoids making a panel only to discard it.
    if (index < -1 || index > static_cast<int>(c->pages.size())) return UIE_BAD_INDEX;
    int page = NewPanel(panel, label, 0, 0, FromQt(tabs->height(), Axis::Vertical),
                        FromQt(tabs->width(), Axis::Horizontal));
    if (page < 0) return page;
    int r = AddPage(panel, control, index, page, label);
    // The caller never learns the new panel's handle when adding it fails, so it must be discarded
    // here.
    if (r < 0) DiscardPanel(page);
    return r;
}

int InsertPanelAsTabPage(int panel, int control, int index, int pagePanel) {
    return AddPage(panel, control, index, pagePanel, {});
}

int DeleteTabPage(int panel, int control, int index, int count) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    const int size = static_cast<int>(c->pages.size());
    // Stricter than DeleteListItem: index == size is refused for any count, so a tab control
    // without pages gives UIE_BAD_INDEX even for "all".
    if (index < 0 || index >= size || count < -1) return UIE_BAD_INDEX;
    const int n = count == -1 ? size - index : std::min(count, size - index);
    // The handles are copied first, as each DiscardPanel changes the tab control while the loop
    // runs.
    std::vector<int> doomed(c->pages.begin() + index, c->pages.begin() + index + n);
    for (int page : doomed) DiscardPanel(page);  // removes the page from the tab control
    return 0;
}

int GetPanelHandleFromTabPage(int panel, int control, int index, int* pagePanel) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (!pagePanel) return UIE_BAD_VALUE;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    if (index < 0 || index >= static_cast<int>(c->pages.size())) return UIE_BAD_INDEX;
    *pagePanel = c->pages[static_cast<std::size_t>(index)];
    return 0;
}

int GetNumTabPages(int panel, int control, int* count) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (!count) return UIE_BAD_VALUE;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    *count = static_cast<int>(c->pages.size());
    return 0;
}

int SetActiveTabPage(int panel, int control, int index) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    if (index < 0 || index >= static_cast<int>(c->pages.size())) return UIE_BAD_INDEX;
    c->syncing = true;  // a program change sends no tab-change event
    tabs->setCurrentIndex(index);
    c->syncing = false;
    c->index = index;
    return 0;
}

// Asks the widget, not the stored index; QTabWidget answers -1 when it has no pages.
int GetActiveTabPage(int panel, int control, int* index) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (!index) return UIE_BAD_VALUE;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    *index = tabs->currentIndex();
    return 0;
}

namespace {
// Serves the four public calls below. Each passes one non-null pointer among the last four, which
// selects set or get and number or text. A pointer that does not fit the attribute ends in
// UIE_BAD_VALUE.
int TabPageAttr(int panel, int control, int index, int attribute, const int* value, const std::string* text,
                int* outValue, std::string* outText) {
    Control* c = nullptr;
    QTabWidget* tabs = nullptr;
    if (int r = FindTab(panel, control, &c, &tabs)) return r;
    if (index < 0 || index >= static_cast<int>(c->pages.size())) return UIE_BAD_INDEX;
    Panel* page = FindPanel(c->pages[static_cast<std::size_t>(index)]);
    if (!page) return UIE_BAD_INDEX;
    switch (attribute) {
        case ATTR_LABEL_TEXT:
            if (text) {
                page->title = *text;
                // The title keeps the caller's text and only the tab gets the Qt form, so reading
                // the label gives back what was set.
                tabs->setTabText(index, ToQString(ToQtMnemonic(*text)));
            } else if (outText) {
                *outText = page->title;
            } else {
                return UIE_BAD_VALUE;
            }
            return 0;
        case ATTR_DIMMED:
            // Dimmed is the reverse of Qt's enabled: setting 1 disables the tab, and a disabled
            // tab reads as 1.
            if (value)
                tabs->setTabEnabled(index, *value == 0);
            else if (outValue)
                *outValue = tabs->isTabEnabled(index) ? 0 : 1;
            else
                return UIE_BAD_VALUE;
            return 0;
        case ATTR_VISIBLE:
            if (value)
                tabs->setTabVisible(index, *value != 0);
            else if (outValue)
                *outValue = tabs->isTabVisible(index) ? 1 : 0;
            else
                return UIE_BAD_VALUE;
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}
}  // namespace

int SetTabPageAttribute(int panel, int control, int index, int attribute, int value) {
    return TabPageAttr(panel, control, index, attribute, &value, nullptr, nullptr, nullptr);
}
int SetTabPageAttribute(int panel, int control, int index, int attribute, std::string_view value) {
    std::string text(value);
    return TabPageAttr(panel, control, index, attribute, nullptr, &text, nullptr, nullptr);
}
int GetTabPageAttribute(int panel, int control, int index, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    return TabPageAttr(panel, control, index, attribute, nullptr, nullptr, value, nullptr);
}
int GetTabPageAttribute(int panel, int control, int index, int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    return TabPageAttr(panel, control, index, attribute, nullptr, nullptr, nullptr, value);
}

int DisplayImageFile(int panel, int control, std::string_view path) {
    if (!FindPanel(panel)) return UIE_BAD_PANEL;
    Control* c = FindControl(panel, control);
    if (!c || c->style != CTRL_PICTURE) return UIE_BAD_CONTROL;
    QImage image(ToQString(path));
    // A file that is missing and one that cannot be decoded both end here, with the former picture
    // and path still in place.
    if (image.isNull()) return UIE_NOT_FOUND;
    c->imagePath = std::string(path);
    if (auto* label = qobject_cast<QLabel*>(c->widget.data())) label->setPixmap(QPixmap::fromImage(image));
    return 0;
}

int CheckListItem(int panel, int control, int index, int checked) {
    Control* c = nullptr;
    if (int r = FindListBox(panel, control, &c)) return r;
    ProgramChange change(*c);
    if (!InRange(*c, index)) return UIE_BAD_INDEX;
    c->items[static_cast<std::size_t>(index)].checked = checked != 0;
    // The selection and its value are untouched, so the widget is updated directly without
    // FixSelection.
    SyncWidget(*c);
    return 0;
}

int IsListItemChecked(int panel, int control, int index, int* checked) {
    if (!checked) return UIE_BAD_VALUE;
    Control* c = nullptr;
    if (int r = FindListBox(panel, control, &c)) return r;
    if (!InRange(*c, index)) return UIE_BAD_INDEX;
    *checked = c->items[static_cast<std::size_t>(index)].checked ? 1 : 0;
    return 0;
}

int SetListColumns(int panel, int control, const std::vector<int>& starts, const std::vector<int>& lines) {
    Control* c = nullptr;
    if (int r = FindListBox(panel, control, &c)) return r;
    // Both lists are checked to the end before either is stored, so a negative entry leaves the
    // old columns whole. Empty lists pass and replace the old ones.
    for (int x : starts)
        if (x < 0) return UIE_BAD_VALUE;
    for (int x : lines)
        if (x < 0) return UIE_BAD_VALUE;
    c->columnStarts = starts;
    c->columnLines = lines;
    SyncWidget(*c);
    return 0;
}
