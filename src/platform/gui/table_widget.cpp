// The table widget: cells shown from their roles, user edits turned into events, ring cells edited
// with a list, the active cell following the mouse, the pop-up menu and the table attributes.
#include "platform/gui/table_widget.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <cmath>

#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

// Any value other than the right and centre codes, even an unknown one, falls back to left, so a
// bad justification still gives a usable alignment.
Qt::Alignment CellAlign(int justify) {
    if (justify == VAL_CELL_RIGHT_JUSTIFIED) return Qt::AlignRight | Qt::AlignVCenter;
    if (justify == VAL_CELL_CENTER_JUSTIFIED) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Ring cells are edited with a list of their items; other cells with the usual line editor.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The role is read from the index at the moment of editing, so a cell whose type was
        // changed gets the matching editor the next time it is opened.
        if (index.data(kRoleType).toInt() != VAL_CELL_RING)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(kRoleRing).toStringList());
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // findText gives -1 when the shown text is not in the list, as in a ring cell that has no
        // text yet. The max turns that into the first item, so closing the editor then enters that
        // item.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::DisplayRole).toString())));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // Writing the edit role makes the table emit itemChanged, which leads to UserEdited. List
    // choices and typed text thus share one path for checks and events.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Moves the active cell to the cell under the mouse before the click reaches the callbacks.
class ActiveCellFollower : public QObject {
  public:
    explicit ActiveCellFollower(TableWidget* table) : QObject(table), table_(table) {}
    // Returning false lets the press travel on to the other filters and to the table's own
    // handling. NoUpdate moves just the current cell and leaves the selection to that later
    // handling.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const QModelIndex index = table_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index.isValid())
                table_->setCurrentCell(index.row(), index.column(), QItemSelectionModel::NoUpdate);
        }
        return false;
    }

  private:
    TableWidget* table_;
};

QString FormatNumber(const QTableWidgetItem* cell) {
    const double v = cell->data(kRoleNumber).toDouble();
    if (cell->data(kRoleDataType).toInt() == VAL_INTEGER)
        return QString::number(static_cast<long long>(std::llround(v)));
    return QString::number(v, 'f', std::clamp(cell->data(kRolePrecision).toInt(), 0, 15));
}

// The user changed a cell: take the new text by the cell's type, or put the old value back.
void UserEdited(TableWidget* t, QTableWidgetItem* cell) {
    // itemChanged also fires for the code's own writes to roles, flags and colours. The flag marks
    // those, and without it ShowCell would call back into this function.
    if (t->syncing) return;
    const QString typed = cell->data(Qt::EditRole).toString();
    // The editor has already overwritten the edit role, but Qt::UserRole still holds the accepted
    // text, which makes it both the comparison value and the source for restoring.
    const QString before = cell->data(Qt::UserRole).toString();  // the text last shown
    t->syncing = true;
    // Equal text counts as no edit and sends no event. The comparison is between texts, not
    // numbers: 2.5 typed over 2.50 differs, so it is taken and reported.
    const bool ok = typed != before && t->SetCellText(cell, typed, true);
    if (!ok) t->ShowCell(cell);
    t->syncing = false;
    if (!ok) return;
    // Handles and position are copied before the first event because its callback may delete the
    // row or the whole table. After that dispatch neither t nor cell may be touched.
    const int panel = t->panelHandle, control = t->controlId;
    const int row = cell->row() + 1, column = cell->column() + 1;
    // A non-zero result ends the sequence here, and EVENT_COMMIT is then not sent.
    if (DispatchCtrlEvent(panel, control, EVENT_VAL_CHANGED, row, column) != 0) return;
    DispatchCtrlEvent(panel, control, EVENT_COMMIT, row, column);
}

}  // namespace

TableWidget::TableWidget(QWidget* parent, int panel, int control)
    : QTableWidget(parent), panelHandle(panel), controlId(control) {
    setItemDelegate(new CellDelegate(this));
    // One contiguous rectangle at most can be selected, which is why RunMenuItem may take the
    // first selected range as the whole selection.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A double-click is not among the triggers. Editing starts by clicking an already selected
    // cell, by the edit key or by typing.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The built-in items sit in the same list as the program's, with negative ids and no callback.
    // RunMenuItem recognises them by id.
    menu = {{VAL_MENU_COPY, "Copy", false, nullptr, nullptr},
            {VAL_MENU_PASTE, "Paste", false, nullptr, nullptr},
            {VAL_MENU_SELECT_ALL, "Select All", false, nullptr, nullptr}};
    connect(this, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* cell) { UserEdited(this, cell); });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowMenu(pos); });
    ApplyLooks();
}

// Returns a cell that belongs to no table yet, so these writes emit no itemChanged; the caller
// must place it in a table. With the defaults a numeric cell shows 0.00, while a text or ring cell
// starts empty.
QTableWidgetItem* TableWidget::NewCell(int type) {
    auto* cell = new QTableWidgetItem;
    cell->setData(kRoleType, type);
    cell->setData(kRoleMode, VAL_CELL_HOT);
    cell->setData(kRoleJustify, VAL_CELL_LEFT_JUSTIFIED);
    cell->setData(kRoleDataType, VAL_DOUBLE);
    cell->setData(kRolePrecision, 2);
    cell->setData(kRoleMin, -1e300);
    cell->setData(kRoleMax, 1e300);
    cell->setData(kRoleNumber, 0.0);
    cell->setData(kRoleRowLine, 1);
    cell->setData(kRoleColumnLine, 1);
    cell->setData(kRoleTextColor, VAL_BLACK);
    cell->setData(kRoleBgColor, VAL_WHITE);
    // The counter is shared by all tables, so two cells made here do not get the same serial.
    // Numbering starts at 1, which leaves 0 free to mean no cell.
    static qulonglong serial = 0;
    cell->setData(kRoleSerial, ++serial);
    ShowCell(cell);
    return cell;
}

// Turns the 1-based point into Qt's 0-based row and column: x 3, y 2 becomes item(1, 2). Callers
// must be ready for a null result when the point lies outside the table.
QTableWidgetItem* TableWidget::Cell(TablePoint p) const {
    if (p.y < 1 || p.y > rowCount() || p.x < 1 || p.x > columnCount()) return nullptr;
    return item(p.y - 1, p.x - 1);
}

// Checks come before any write, so a false result leaves the stored value as it was and UserEdited
// can restore the display with ShowCell. Without byUser the numeric range is not applied.
bool TableWidget::SetCellText(QTableWidgetItem* cell, const QString& text, bool byUser) {
    switch (cell->data(kRoleType).toInt()) {
        case VAL_CELL_NUMERIC: {
            double v = 0.0;
            if (!ParseTypedNumber(text, &v)) return false;
            // The user's value outside the cell's range is refused in every mode, as a field
            // refuses one: a value cut to the range's end would be one nobody typed.
            const double lo = cell->data(kRoleMin).toDouble(), hi = cell->data(kRoleMax).toDouble();
            // The range is compared before rounding: with a maximum of 10, a typed 10.4 is refused
            // in an integer cell although it would round to 10.
            if (byUser && (v < lo || v > hi)) return false;
            if (cell->data(kRoleDataType).toInt() == VAL_INTEGER) v = std::round(v);
            cell->setData(kRoleNumber, v);
            break;
        }
        case VAL_CELL_RING:
            // The match is exact and case-sensitive, and an empty list accepts nothing.
            if (!cell->data(kRoleRing).toStringList().contains(text)) return false;
            cell->setData(Qt::UserRole, text);
            break;
        default:
            cell->setData(Qt::UserRole, text);
            break;
    }
    ShowCell(cell);
    return true;
}

// Makes the visible state follow the roles: text, alignment, editability and colours. Call it
// after changing a role that affects them.
void TableWidget::ShowCell(QTableWidgetItem* cell) {
    // The earlier flag is saved and put back rather than cleared, because UserEdited calls this
    // while its own guard is still set.
    const bool was = syncing;
    syncing = true;
    // For numeric cells the number is the master and the text is derived from it; for the other
    // types Qt::UserRole itself is the master.
    if (cell->data(kRoleType).toInt() == VAL_CELL_NUMERIC) cell->setData(Qt::UserRole, FormatNumber(cell));
    cell->setData(Qt::EditRole, cell->data(Qt::UserRole).toString());
    cell->setTextAlignment(CellAlign(cell->data(kRoleJustify).toInt()));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Leaving out the editable flag is what keeps the user from changing an indicator cell;
    // SetCellText does not look at the mode.
    if (cell->data(kRoleMode).toInt() != VAL_CELL_INDICATOR) flags |= Qt::ItemIsEditable;
    cell->setFlags(flags);
    cell->setForeground(QColor::fromRgb(static_cast<QRgb>(cell->data(kRoleTextColor).toInt() & 0xFFFFFF)));
    // An empty brush paints no background of the cell's own, so the table's normal background
    // shows. Negative values are treated like transparent.
    const int bg = cell->data(kRoleBgColor).toInt();
    cell->setBackground(bg >= 0 && bg != VAL_TRANSPARENT ? QBrush(QColor::fromRgb(static_cast<QRgb>(bg)))
                                                         : QBrush());
    syncing = was;
}

void TableWidget::Relabel() {
    for (std::size_t i = 0; i < rows.size(); ++i) Relabel(true, static_cast<int>(i));
    for (std::size_t i = 0; i < columns.size(); ++i) Relabel(false, static_cast<int>(i));
}

// The index is 0-based and must exist both in the header list and in the table. Without its own
// label text, index 4 shows 5, so numbers must be renewed when rows or columns shift.
void TableWidget::Relabel(bool row, int index) {
    const HeaderInfo& h = (row ? rows : columns)[static_cast<std::size_t>(index)];
    const QString text = h.useLabel ? ToQString(h.label) : QString::number(index + 1);
    QTableWidgetItem* item = row ? verticalHeaderItem(index) : horizontalHeaderItem(index);
    // Qt has no header item until one is set. The table takes ownership of the new one, and later
    // calls reuse it.
    if (!item) {
        item = new QTableWidgetItem;
        if (row)
            setVerticalHeaderItem(index, item);
        else
            setHorizontalHeaderItem(index, item);
    }
    item->setText(text);
    // Sizing to contents wins over the user's permission to drag; that permission matters just for
    // sections in the other size mode.
    const bool sizing = row ? rowSizing : columnSizing;
    (row ? verticalHeader() : horizontalHeader())
        ->setSectionResizeMode(index, h.sizeMode == 1 ? QHeaderView::ResizeToContents
                                      : sizing        ? QHeaderView::Interactive
                                                      : QHeaderView::Fixed);
}

void TableWidget::ApplyLooks() {
    // The value is a pair of bits: 1 horizontal, 2 vertical, so 3 gives both. An enabled bar still
    // appears only when the contents do not fit.
    setHorizontalScrollBarPolicy(scrollBars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrollBars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    verticalHeader()->setVisible(rowLabelsVisible);
    horizontalHeader()->setVisible(columnLabelsVisible);
    Relabel();
}

void TableWidget::RunMenuItem(int id) {
    // With nothing selected the default range has a row count of 0, so the copy below leaves the
    // clipboard alone.
    const QTableWidgetSelectionRange sel =
        selectedRanges().isEmpty() ? QTableWidgetSelectionRange() : selectedRanges().first();
    switch (id) {
        case VAL_MENU_COPY:
            if (sel.rowCount() > 0)
                ClipboardPutTableVals(
                    panelHandle, controlId,
                    {sel.topRow() + 1, sel.leftColumn() + 1, sel.rowCount(), sel.columnCount()});
            return;
        case VAL_MENU_PASTE:
            // The paste range runs from the active cell to the table's last cell. With 10 rows and
            // current row 3 (0-based) it starts at row 4 and is 7 high, so surplus clipboard rows
            // are dropped.
            if (currentRow() >= 0 && currentColumn() >= 0)
                ClipboardGetTableVals(panelHandle, controlId,
                                      {currentRow() + 1, currentColumn() + 1, rowCount() - currentRow(),
                                       columnCount() - currentColumn()});
            return;
        case VAL_MENU_SELECT_ALL:
            selectAll();
            return;
        default:
            break;
    }
    for (const CtrlMenuItem& item : menu) {
        if (item.id == id && item.callback) {
            // The callback may add or remove menu items and so invalidate the loop. Everything
            // needed is read before the call, and the function returns right after it.
            CtrlMenuCallbackPtr cb = item.callback;
            cb(panelHandle, controlId, id, item.callbackData);
            return;
        }
    }
}

void TableWidget::ShowMenu(const QPoint& pos) {
    QMenu popup(this);
    for (const CtrlMenuItem& item : menu) {
        if (item.hidden) continue;
        // The id is captured by value, because the action runs after this loop has ended.
        const int id = item.id;
        popup.addAction(ToQString(item.label), this, [this, id]() { RunMenuItem(id); });
    }
    // The menu's loop runs inside this table's handler: what the program discards meanwhile (this
    // table's window among it) outlives it.
    HandlerScope scope;
    if (!popup.isEmpty()) popup.exec(viewport()->mapToGlobal(pos));
}

// Takes a snapshot of the cell and compares it when the scope ends. The table and the cell must
// both outlive this object.
CellChange::CellChange(TableWidget* table, QTableWidgetItem* cell)
    : table_(table), cell_(cell), before_(Seen(cell)) {}

CellChange::~CellChange() {
    // Several changes within one scope raise the counter by one, and a change that is undone
    // before the end does not raise it.
    if (Seen(cell_) == before_) return;
    const bool was = table_->syncing;
    // Writing the counter would itself emit itemChanged, so the guard keeps it from being handled
    // as a user edit.
    table_->syncing = true;
    cell_->setData(kRoleChanges, cell_->data(kRoleChanges).toUInt() + 1);
    table_->syncing = was;
}

CellChange::Looks CellChange::Seen(const QTableWidgetItem* cell) {
    Looks seen;
    seen[0] = cell->data(Qt::UserRole);
    // Slot 0 holds the text and the roles follow from slot 1. This relies on consecutive role
    // numbers from kRoleType to kRoleBgColor; a role outside that span does not count as a change.
    for (int role = kRoleType; role <= kRoleBgColor; ++role)
        seen[static_cast<std::size_t>(role - kRoleType + 1)] = cell->data(role);
    return seen;
}

// Without a position the current cell is meant; with one, the cell under that point, given in the
// coordinates of top. The serial and change count let a caller tell later whether it meets the
// same cell, unchanged.
CellSeen CellMet(QWidget* target, QWidget* top, const QPointF* at) {
    TableWidget* t = nullptr;
    // The climb from a child, such as an open cell editor, stops at the first window, so a popup
    // is not taken for part of the table behind it.
    for (QWidget* w = target; w != nullptr && t == nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
        t = dynamic_cast<TableWidget*>(w);
    if (!t) return {};
    QTableWidgetItem* cell = nullptr;
    // A point over the headers or scroll bars fails the viewport test and yields the empty result.
    if (!at)
        cell = t->currentItem();
    else if (top && (target == t->viewport() || t->viewport()->isAncestorOf(target)))
        cell = t->itemAt(t->viewport()->mapFrom(top, at->toPoint()));
    if (!cell) return {};
    return {cell->data(kRoleSerial).toULongLong(), cell->row(), cell->column(),
            cell->data(kRoleChanges).toUInt()};
}

QWidget* CreateTableWidget(Panel& panel, Control& ctrl) {
    auto* t = new TableWidget(panel.client, panel.handle, ctrl.id);
    // The viewport receives the clicks: it reports them as the table's, after the active cell moved.
    WatchWidget(t->viewport(), panel.handle, ctrl.id);
    // Qt runs the filter installed last first. The follower must therefore be installed after
    // WatchWidget, or callbacks would still see the previous active cell.
    t->viewport()->installEventFilter(new ActiveCellFollower(t));
    return t;
}

TableWidget* FindTable(int panel, int control, int* error) {
    *error = 0;
    if (!FindPanel(panel)) {
        *error = UIE_BAD_PANEL;
        return nullptr;
    }
    Control* c = FindControl(panel, control);
    // The cast sorts out other kinds of control, and a missing control or widget gives null as
    // well, so all these cases end in UIE_BAD_CONTROL.
    auto* t = c ? dynamic_cast<TableWidget*>(c->widget.data()) : nullptr;
    if (!t) *error = UIE_BAD_CONTROL;
    return t;
}

// Cases that act on the widget at once return directly; those that store a setting break out to
// ApplyLooks. The row and column counts have no case, so setting them gives UIE_BAD_ATTRIBUTE.
int SetTableAttr(TableWidget* t, int attribute, const ExtValue& v) {
    if (v.kind != 0) return UIE_BAD_VALUE;
    const int i = v.i;
    switch (attribute) {
        case ATTR_COLUMN_LABELS_HEIGHT:
            if (i < 0 || i > 32767) return UIE_BAD_VALUE;
            t->horizontalHeader()->setFixedHeight(ToQt(i, Axis::Vertical));
            return 0;
        case ATTR_ROW_LABELS_WIDTH:
            if (i < 0 || i > 32767) return UIE_BAD_VALUE;
            t->verticalHeader()->setFixedWidth(ToQt(i, Axis::Horizontal));
            return 0;
        case ATTR_ENABLE_ROW_SIZING:
            t->rowSizing = i != 0;
            break;
        case ATTR_ENABLE_COLUMN_SIZING:
            t->columnSizing = i != 0;
            break;
        case ATTR_SCROLL_BARS:
            if (i < 0 || i > 3) return UIE_BAD_VALUE;
            t->scrollBars = i;
            break;
        case ATTR_ROW_LABELS_VISIBLE:
            t->rowLabelsVisible = i != 0;
            break;
        case ATTR_COLUMN_LABELS_VISIBLE:
            t->columnLabelsVisible = i != 0;
            break;
        case ATTR_FIRST_VISIBLE_ROW:
            // The row is 1-based, and a table without rows refuses every value.
            if (i < 1 || i > t->rowCount()) return UIE_BAD_VALUE;
            t->scrollToItem(t->item(i - 1, 0), QAbstractItemView::PositionAtTop);
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    t->ApplyLooks();
    return 0;
}

int GetTableAttr(TableWidget* t, int attribute, int wantKind, ExtValue* out) {
    if (wantKind == 2) return UIE_BAD_VALUE;
    int i = 0;
    switch (attribute) {
        case ATTR_COLUMN_LABELS_HEIGHT:
            i = FromQt(t->horizontalHeader()->height(), Axis::Vertical);
            break;
        case ATTR_ROW_LABELS_WIDTH:
            i = FromQt(t->verticalHeader()->width(), Axis::Horizontal);
            break;
        case ATTR_ENABLE_ROW_SIZING:
            i = t->rowSizing;
            break;
        case ATTR_ENABLE_COLUMN_SIZING:
            i = t->columnSizing;
            break;
        case ATTR_SCROLL_BARS:
            i = t->scrollBars;
            break;
        case ATTR_ROW_LABELS_VISIBLE:
            i = t->rowLabelsVisible;
            break;
        case ATTR_COLUMN_LABELS_VISIBLE:
            i = t->columnLabelsVisible;
            break;
        case ATTR_NUM_ROWS:
            i = t->rowCount();
            break;
        case ATTR_NUM_COLUMNS:
            i = t->columnCount();
            break;
        case ATTR_FIRST_VISIBLE_ROW:
            // rowAt gives -1 when no row lies at the top edge, so an empty table reports 0.
            i = t->rowAt(0) + 1;
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    // Both number fields are filled, so the caller can read the integer or the double according to
    // the kind it asked for.
    out->kind = wantKind;
    out->i = i;
    out->d = i;
    return 0;
}

}  // namespace gui
