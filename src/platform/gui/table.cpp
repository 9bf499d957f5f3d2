// Table functions: rows, columns, cell attributes and values, selection, clipboard and the pop-up
// menu items.
#include "platform/gui/table.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <cmath>

#include "platform/gui/gui_internal.h"
#include "platform/gui/table_widget.h"

using namespace gui;

namespace {

// Writes of the layer send no events.
class Quiet {
  public:
    // Remembers the former state instead of assuming false, so that a nested Quiet does not switch
    // events back on for the outer one. The destructor restores it on every return path, including
    // the error returns.
    explicit Quiet(TableWidget* t) : t_(t), was_(t->syncing) { t_->syncing = true; }
    ~Quiet() { t_->syncing = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    TableWidget* t_;
    bool was_;
};

// Rows and columns count from 1 and both ends belong to the range. In a table of 3 rows, top 2
// with height 2 ends at row 3 and fits, while height 3 would end at row 4 and is refused. Empty
// ranges are refused too, which is why SetTableSelection handles its empty case itself.
bool RangeOk(const TableWidget* t, TableRect r) {
    return r.top >= 1 && r.left >= 1 && r.height >= 1 && r.width >= 1 &&
           r.top + r.height - 1 <= t->rowCount() && r.left + r.width - 1 <= t->columnCount();
}

// The cell, or the error to return.
QTableWidgetItem* FindCell(int panel, int control, TablePoint p, TableWidget** table, int* error) {
    *table = FindTable(panel, control, error);
    if (!*table) return nullptr;
    // In a TablePoint x is the column and y the row, both from 1. No cell at that place is
    // reported as a bad index.
    QTableWidgetItem* cell = (*table)->Cell(p);
    if (!cell) *error = UIE_BAD_INDEX;
    return cell;
}

// The row or column header record, or the error to return.
HeaderInfo* FindHeader(int panel, int control, int index, bool row, TableWidget** table, int* error) {
    *table = FindTable(panel, control, error);
    if (!*table) return nullptr;
    auto& list = row ? (*table)->rows : (*table)->columns;
    if (index < 1 || index > static_cast<int>(list.size())) {
        *error = UIE_BAD_INDEX;
        return nullptr;
    }
    // Points into the vector, so it must not be kept across an insertion or deletion of rows or
    // columns.
    return &list[static_cast<std::size_t>(index - 1)];
}

// Serves rows and columns, and both the number and the text overloads: exactly one of value and
// text is set. Attributes that touch the label or size mode leave the switch with break and reach
// Relabel; height, width and cell type return directly.
int SetHeaderAttr(int panel, int control, int index, bool row, int attribute, const int* value,
                  const std::string* text) {
    TableWidget* t = nullptr;
    int error = 0;
    HeaderInfo* h = FindHeader(panel, control, index, row, &t, &error);
    if (!h) return error;
    // The label needs text and every other attribute a number. This check is what keeps the cases
    // below from dereferencing a null pointer, as when the number overload is called with
    // ATTR_LABEL_TEXT.
    if ((attribute == ATTR_LABEL_TEXT) != (text != nullptr)) return UIE_BAD_VALUE;
    QHeaderView* header = row ? t->verticalHeader() : t->horizontalHeader();
    switch (attribute) {
        case ATTR_LABEL_TEXT:
            h->label = *text;
            // Setting a label also turns it on. ATTR_USE_LABEL_TEXT 0 turns it off again without
            // losing the text.
            h->useLabel = true;
            break;
        case ATTR_USE_LABEL_TEXT:
            h->useLabel = *value != 0;
            break;
        case ATTR_SIZE_MODE:
            if (*value != 0 && *value != 1) return UIE_BAD_VALUE;
            h->sizeMode = *value;
            break;
        case ATTR_ROW_HEIGHT:
        case ATTR_COLUMN_WIDTH:
            // Height belongs to rows and width to columns. ATTR_COLUMN_WIDTH on a row compares
            // false with true and is refused.
            if ((attribute == ATTR_ROW_HEIGHT) != row) return UIE_BAD_ATTRIBUTE;
            if (*value < 1 || *value > 32767) return UIE_BAD_VALUE;
            // Qt counts sections from 0. ToQt converts the size for the axis concerned, and
            // GetHeaderAttr goes back with FromQt, so the two must stay a pair.
            header->resizeSection(index - 1, ToQt(*value, row ? Axis::Vertical : Axis::Horizontal));
            return 0;
        case ATTR_CELL_TYPE:
            if (row) return UIE_BAD_ATTRIBUTE;
            if (*value < VAL_CELL_NUMERIC || *value > VAL_CELL_RING) return UIE_BAD_VALUE;
            // Only the default for new cells changes: InsertTableRows reads it for the rows it
            // adds. Cells that are already there keep their type.
            h->cellType = *value;
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    t->Relabel(row, index - 1);
    return 0;
}

int GetHeaderAttr(int panel, int control, int index, bool row, int attribute, int* value, std::string* text) {
    TableWidget* t = nullptr;
    int error = 0;
    HeaderInfo* h = FindHeader(panel, control, index, row, &t, &error);
    if (!h) return error;
    // Same pairing as in SetHeaderAttr, here protecting the writes through value and text.
    if ((attribute == ATTR_LABEL_TEXT) != (text != nullptr)) return UIE_BAD_VALUE;
    QHeaderView* header = row ? t->verticalHeader() : t->horizontalHeader();
    switch (attribute) {
        case ATTR_LABEL_TEXT:
            *text = h->label;
            return 0;
        case ATTR_USE_LABEL_TEXT:
            *value = h->useLabel;
            return 0;
        case ATTR_SIZE_MODE:
            *value = h->sizeMode;
            return 0;
        case ATTR_ROW_HEIGHT:
        case ATTR_COLUMN_WIDTH:
            if ((attribute == ATTR_ROW_HEIGHT) != row) return UIE_BAD_ATTRIBUTE;
            *value = FromQt(header->sectionSize(index - 1), row ? Axis::Vertical : Axis::Horizontal);
            return 0;
        case ATTR_CELL_TYPE:
            if (row) return UIE_BAD_ATTRIBUTE;
            *value = h->cellType;
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

// All cell attributes travel as double, which holds every int exactly, so one function serves both
// overloads. Each case checks its value and stores it under its own item role.
int CellAttr(int panel, int control, TablePoint p, int attribute, double value) {
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    Quiet quiet(t);
    // Declared after quiet and therefore destroyed before it, so events are still off when the
    // change ends.
    CellChange change(t, cell);
    const int i = static_cast<int>(value);
    // Tells a whole number from one that the cast has cut: 2.7 gives i 2 but whole false, and the
    // cases that test whole refuse it.
    const bool whole = std::isfinite(value) && value == std::floor(value);
    switch (attribute) {
        case ATTR_CELL_TYPE:
            if (!whole || i < VAL_CELL_NUMERIC || i > VAL_CELL_RING) return UIE_BAD_VALUE;
            // Setting the type that the cell already has must not lose its content. A real change
            // of type resets both the number and the text, because the old value may mean nothing
            // in the new type.
            if (i == cell->data(kRoleType).toInt()) return 0;
            cell->setData(kRoleType, i);
            cell->setData(kRoleNumber, 0.0);
            cell->setData(Qt::UserRole, QString());
            break;
        case ATTR_CELL_MODE:
            if (!whole || i < VAL_CELL_INDICATOR || i > VAL_CELL_VALIDATE) return UIE_BAD_VALUE;
            cell->setData(kRoleMode, i);
            break;
        case ATTR_CELL_JUSTIFY:
            if (i != VAL_CELL_LEFT_JUSTIFIED && i != VAL_CELL_RIGHT_JUSTIFIED &&
                i != VAL_CELL_CENTER_JUSTIFIED)
                return UIE_BAD_VALUE;
            cell->setData(kRoleJustify, i);
            break;
        case ATTR_DATA_TYPE:
            if (i != VAL_INTEGER && i != VAL_DOUBLE) return UIE_BAD_VALUE;
            cell->setData(kRoleDataType, i);
            // The stored number is rounded at once, halves away from zero: 2.5 becomes 3 and -2.5
            // becomes -3. Going back to VAL_DOUBLE does not bring the fraction back.
            if (i == VAL_INTEGER) cell->setData(kRoleNumber, std::round(cell->data(kRoleNumber).toDouble()));
            break;
        case ATTR_PRECISION:
            if (!whole || i < 0 || i > 15) return UIE_BAD_VALUE;
            cell->setData(kRolePrecision, i);
            break;
        case ATTR_MIN_VALUE:
        case ATTR_MAX_VALUE:
            // Only the limit is stored. The cell's present number is not compared with it here.
            if (!std::isfinite(value)) return UIE_BAD_VALUE;
            cell->setData(attribute == ATTR_MIN_VALUE ? kRoleMin : kRoleMax, value);
            break;
        case ATTR_TEXT_COLOR:
            cell->setData(kRoleTextColor, i);
            break;
        case ATTR_TEXT_BGCOLOR:
            cell->setData(kRoleBgColor, i);
            break;
        case ATTR_CELL_ROW_LINE:
            cell->setData(kRoleRowLine, i != 0);
            break;
        case ATTR_CELL_COLUMN_LINE:
            cell->setData(kRoleColumnLine, i != 0);
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    // Reached only when a new value has been stored; refused values and an unchanged type return
    // earlier.
    t->ShowCell(cell);
    return 0;
}

// The counterpart of CellAttr: picks the role, then reads it as double, whatever kind of number it
// holds. Flags come back as 0 or 1, and a role that was never set as 0. A new attribute needs a
// case in both functions with the same role.
int GetCellAttr(int panel, int control, TablePoint p, int attribute, double* value) {
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    int role = 0;
    switch (attribute) {
        case ATTR_CELL_TYPE:
            role = kRoleType;
            break;
        case ATTR_CELL_MODE:
            role = kRoleMode;
            break;
        case ATTR_CELL_JUSTIFY:
            role = kRoleJustify;
            break;
        case ATTR_DATA_TYPE:
            role = kRoleDataType;
            break;
        case ATTR_PRECISION:
            role = kRolePrecision;
            break;
        case ATTR_MIN_VALUE:
            role = kRoleMin;
            break;
        case ATTR_MAX_VALUE:
            role = kRoleMax;
            break;
        case ATTR_TEXT_COLOR:
            role = kRoleTextColor;
            break;
        case ATTR_TEXT_BGCOLOR:
            role = kRoleBgColor;
            break;
        case ATTR_CELL_ROW_LINE:
            role = kRoleRowLine;
            break;
        case ATTR_CELL_COLUMN_LINE:
            role = kRoleColumnLine;
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    *value = cell->data(role).toDouble();
    return 0;
}

// Common end of the three SetTableCellVal overloads. A number is turned into text and takes the
// same way through SetCellText as a string, whose refusal becomes UIE_BAD_VALUE.
int WriteCell(int panel, int control, TablePoint p, const QString& text, bool numeric, double number) {
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    Quiet quiet(t);
    CellChange change(t, cell);
    const int type = cell->data(kRoleType).toInt();
    // A number is accepted by numeric cells only. Text is passed on for any type, and SetCellText
    // decides.
    if (numeric && type != VAL_CELL_NUMERIC) return UIE_BAD_VALUE;
    // 17 significant digits are enough to read back the very same double: 0.1 travels as
    // 0.10000000000000001.
    if (numeric) return t->SetCellText(cell, QString::number(number, 'g', 17), false) ? 0 : UIE_BAD_VALUE;
    return t->SetCellText(cell, text, false) ? 0 : UIE_BAD_VALUE;
}

}  // namespace

int InsertTableRows(int panel, int control, int index, int count) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    const int rows = t->rowCount();
    // -1 appends. It is replaced before the range check, which allows one place behind the last
    // row for the same purpose.
    if (index == -1) index = rows + 1;
    if (index < 1 || index > rows + 1 || count < 0) return UIE_BAD_INDEX;
    Quiet quiet(t);
    for (int k = 0; k < count; ++k) {
        // New rows go in one behind the other. With index 2 and count 2 they take the Qt rows 1
        // and 2, and the old row 2 becomes row 4.
        const int r = index - 1 + k;
        t->insertRow(r);
        // The header records must match Qt's rows one for one, because FindHeader looks them up by
        // row number.
        t->rows.insert(t->rows.begin() + r, HeaderInfo{});
        // insertRow leaves the places without items, so each gets one here, of its column's type.
        // Code such as ClearTableCellRange uses the cells of a checked range without testing for
        // null.
        for (int c = 0; c < t->columnCount(); ++c)
            t->setItem(r, c, t->NewCell(t->columns[static_cast<std::size_t>(c)].cellType));
    }
    // All labels are renewed, since the rows behind the new ones have changed their numbers.
    t->Relabel();
    return 0;
}

int InsertTableColumns(int panel, int control, int index, int count, int cellType) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    const int columns = t->columnCount();
    if (index == -1) index = columns + 1;
    if (index < 1 || index > columns + 1 || count < 0) return UIE_BAD_INDEX;
    // Checked before the first column is inserted, so a refused call leaves the table unchanged.
    if (cellType < VAL_CELL_NUMERIC || cellType > VAL_CELL_RING) return UIE_BAD_VALUE;
    Quiet quiet(t);
    for (int k = 0; k < count; ++k) {
        const int c = index - 1 + k;
        t->insertColumn(c);
        HeaderInfo h;
        // Kept in the column's record as well as given to the cells, so that rows inserted later
        // get the same type in this column.
        h.cellType = cellType;
        t->columns.insert(t->columns.begin() + c, h);
        for (int r = 0; r < t->rowCount(); ++r) t->setItem(r, c, t->NewCell(cellType));
    }
    t->Relabel();
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    const int rows = t->rowCount();
    if (index < 1 || index > rows || count < -1) return UIE_BAD_INDEX;
    // -1 means up to the last row, and a count that is too large is cut. With 10 rows, index 8 and
    // count 5, three rows go. A count of 0 deletes nothing and still returns 0.
    const int n = count == -1 ? rows - index + 1 : std::min(count, rows - index + 1);
    Quiet quiet(t);
    for (int k = 0; k < n; ++k) {
        // The same position each time, as the rows behind it move up after every removal. The
        // header record goes along to keep both lists in step.
        t->removeRow(index - 1);
        t->rows.erase(t->rows.begin() + (index - 1));
    }
    t->Relabel();
    return 0;
}

int DeleteTableColumns(int panel, int control, int index, int count) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    const int columns = t->columnCount();
    // A table without columns refuses every index, even with count -1, so a caller that wants to
    // empty a table must expect UIE_BAD_INDEX when it is empty already.
    if (index < 1 || index > columns || count < -1) return UIE_BAD_INDEX;
    const int n = count == -1 ? columns - index + 1 : std::min(count, columns - index + 1);
    Quiet quiet(t);
    for (int k = 0; k < n; ++k) {
        // As with rows, the next column to delete has moved to this position.
        t->removeColumn(index - 1);
        t->columns.erase(t->columns.begin() + (index - 1));
    }
    t->Relabel();
    return 0;
}

int GetNumTableRows(int panel, int control, int* rows) {
    if (!rows) return UIE_BAD_VALUE;
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    *rows = t->rowCount();
    return 0;
}

int GetNumTableColumns(int panel, int control, int* columns) {
    if (!columns) return UIE_BAD_VALUE;
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    *columns = t->columnCount();
    return 0;
}

int SetTableRowAttribute(int panel, int control, int row, int attribute, int value) {
    // The null text marks this as the number form, so ATTR_LABEL_TEXT ends in UIE_BAD_VALUE here
    // and has to go through the string overload.
    return SetHeaderAttr(panel, control, row, true, attribute, &value, nullptr);
}
int SetTableRowAttribute(int panel, int control, int row, int attribute, std::string_view value) {
    std::string text(value);
    return SetHeaderAttr(panel, control, row, true, attribute, nullptr, &text);
}
int GetTableRowAttribute(int panel, int control, int row, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    return GetHeaderAttr(panel, control, row, true, attribute, value, nullptr);
}
int GetTableRowAttribute(int panel, int control, int row, int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    return GetHeaderAttr(panel, control, row, true, attribute, nullptr, value);
}
int SetTableColumnAttribute(int panel, int control, int column, int attribute, int value) {
    return SetHeaderAttr(panel, control, column, false, attribute, &value, nullptr);
}
int SetTableColumnAttribute(int panel, int control, int column, int attribute, std::string_view value) {
    std::string text(value);
    return SetHeaderAttr(panel, control, column, false, attribute, nullptr, &text);
}
int GetTableColumnAttribute(int panel, int control, int column, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    return GetHeaderAttr(panel, control, column, false, attribute, value, nullptr);
}
int GetTableColumnAttribute(int panel, int control, int column, int attribute, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    return GetHeaderAttr(panel, control, column, false, attribute, nullptr, value);
}

int SetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, int value) {
    return CellAttr(panel, control, cell, attribute, value);
}
int SetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, double value) {
    return CellAttr(panel, control, cell, attribute, value);
}
int SetTableCellRangeAttribute(int panel, int control, TableRect range, int attribute, int value) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    if (!RangeOk(t, range)) return UIE_BAD_INDEX;
    // Goes row by row and stops at the first refusal. Cells handled before it keep the new value;
    // nothing is rolled back.
    for (int r = range.top; r < range.top + range.height; ++r)
        for (int c = range.left; c < range.left + range.width; ++c)
            if (int result = CellAttr(panel, control, TablePoint{c, r}, attribute, value)) return result;
    return 0;
}

int GetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    double d = 0.0;
    int r = GetCellAttr(panel, control, cell, attribute, &d);
    // Written on success only. The cast drops a fraction, so a minimum of 2.5 reads as 2; limits
    // are better read with the double overload.
    if (r == 0) *value = static_cast<int>(d);
    return r;
}
int GetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, double* value) {
    if (!value) return UIE_BAD_VALUE;
    return GetCellAttr(panel, control, cell, attribute, value);
}

int SetTableCellVal(int panel, int control, TablePoint cell, int value) {
    return WriteCell(panel, control, cell, {}, true, value);
}
int SetTableCellVal(int panel, int control, TablePoint cell, double value) {
    // Refused before the number is turned into text, which would otherwise be "nan" or "inf". An
    // int is always finite, so the overload above needs no such test.
    if (!std::isfinite(value)) return UIE_BAD_VALUE;
    return WriteCell(panel, control, cell, {}, true, value);
}
int SetTableCellVal(int panel, int control, TablePoint cell, std::string_view value) {
    return WriteCell(panel, control, cell, ToQString(value), false, 0.0);
}

int GetTableCellVal(int panel, int control, TablePoint p, double* value) {
    if (!value) return UIE_BAD_VALUE;
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    // Other cell types have no number to give; their content is read with the string overload.
    if (cell->data(kRoleType).toInt() != VAL_CELL_NUMERIC) return UIE_BAD_VALUE;
    *value = cell->data(kRoleNumber).toDouble();
    return 0;
}

// Has no type check: it returns the text kept under Qt::UserRole, whatever the cell's type.
int GetTableCellVal(int panel, int control, TablePoint p, std::string* value) {
    if (!value) return UIE_BAD_VALUE;
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    *value = ToStd(cell->data(Qt::UserRole).toString());
    return 0;
}

int ClearTableCellRange(int panel, int control, TableRect range) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    if (!RangeOk(t, range)) return UIE_BAD_INDEX;
    Quiet quiet(t);
    for (int r = range.top; r < range.top + range.height; ++r) {
        for (int c = range.left; c < range.left + range.width; ++c) {
            QTableWidgetItem* cell = t->Cell({c, r});
            CellChange change(t, cell);
            // Only the content is reset; the ring's items and the cell's attributes stay. A ring
            // cell falls back to its first item, and one without items becomes empty like the
            // other types.
            const QStringList ring = cell->data(kRoleRing).toStringList();
            cell->setData(kRoleNumber, 0.0);
            cell->setData(Qt::UserRole, cell->data(kRoleType).toInt() == VAL_CELL_RING && !ring.isEmpty()
                                            ? ring.first()
                                            : QString());
            t->ShowCell(cell);
        }
    }
    return 0;
}

int InsertTableCellRingItem(int panel, int control, TablePoint p, int index, std::string_view label) {
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    if (cell->data(kRoleType).toInt() != VAL_CELL_RING) return UIE_BAD_CONTROL;
    QStringList items = cell->data(kRoleRing).toStringList();
    // Ring items count from 0, unlike rows and columns. With 3 items -1 becomes 3, the place
    // behind the last.
    if (index == -1) index = static_cast<int>(items.size());
    if (index < 0 || index > items.size()) return UIE_BAD_INDEX;
    Quiet quiet(t);
    CellChange change(t, cell);
    items.insert(index, ToQString(label));
    cell->setData(kRoleRing, items);
    // A ring cell without text takes the first item of the list, which need not be the one just
    // inserted.
    if (cell->data(Qt::UserRole).toString().isEmpty()) cell->setData(Qt::UserRole, items.first());
    t->ShowCell(cell);
    // The final position, also for -1. It is never negative, so callers can tell it from an error
    // code.
    return index;
}

int GetNumTableCellRingItems(int panel, int control, TablePoint p, int* count) {
    if (!count) return UIE_BAD_VALUE;
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    if (cell->data(kRoleType).toInt() != VAL_CELL_RING) return UIE_BAD_CONTROL;
    *count = static_cast<int>(cell->data(kRoleRing).toStringList().size());
    return 0;
}

int SetTableSelection(int panel, int control, TableRect range) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    // Height and width both 0 ask for no selection at all. If only one of them is 0, RangeOk
    // refuses the range.
    const bool empty = range.height == 0 && range.width == 0;
    if (!empty && !RangeOk(t, range)) return UIE_BAD_INDEX;
    // The new range replaces the old selection instead of adding to it. It has been checked by
    // now, so a bad range leaves the old selection alone.
    t->clearSelection();
    // Qt counts from 0 and includes the last row and column, hence the -2: top 2 with height 3
    // gives the Qt rows 1 to 3.
    if (!empty)
        t->setRangeSelected(
            QTableWidgetSelectionRange(range.top - 1, range.left - 1, range.top + range.height - 2,
                                       range.left + range.width - 2),
            true);
    return 0;
}

int GetTableSelection(int panel, int control, TableRect* range) {
    if (!range) return UIE_BAD_VALUE;
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    *range = {};
    const auto ranges = t->selectedRanges();
    if (ranges.isEmpty()) return 0;
    // The bounding rectangle of what is selected.
    int top = ranges.first().topRow(), left = ranges.first().leftColumn();
    int bottom = ranges.first().bottomRow(), right = ranges.first().rightColumn();
    // Separate pieces are joined: cells at row 1, column 1 and row 3, column 2 give top 1, left 1,
    // height 3, width 2. The result may therefore include cells that are not selected.
    for (const auto& r : ranges) {
        top = std::min(top, r.topRow());
        left = std::min(left, r.leftColumn());
        bottom = std::max(bottom, r.bottomRow());
        right = std::max(right, r.rightColumn());
    }
    *range = {top + 1, left + 1, bottom - top + 1, right - left + 1};
    return 0;
}

int SetActiveTableCell(int panel, int control, TablePoint p) {
    TableWidget* t = nullptr;
    int error = 0;
    QTableWidgetItem* cell = FindCell(panel, control, p, &t, &error);
    if (!cell) return error;
    // NoUpdate moves the current cell without touching the selection, so this and
    // SetTableSelection are independent of each other.
    t->setCurrentCell(p.y - 1, p.x - 1, QItemSelectionModel::NoUpdate);
    return 0;
}

// Qt reports -1 for the row or column when no cell is current; the caller then gets a default
// TablePoint and still 0 as the result.
int GetActiveTableCell(int panel, int control, TablePoint* p) {
    if (!p) return UIE_BAD_VALUE;
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    *p = t->currentRow() >= 0 && t->currentColumn() >= 0
             ? TablePoint{t->currentColumn() + 1, t->currentRow() + 1}
             : TablePoint{};
    return 0;
}

int ClipboardPutTableVals(int panel, int control, TableRect range) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    if (!RangeOk(t, range)) return UIE_BAD_INDEX;
    // Cells are joined by tabs and rows by line feeds, the layout that spreadsheets exchange and
    // that ClipboardGetTableVals splits again.
    QStringList lines;
    for (int r = range.top; r < range.top + range.height; ++r) {
        QStringList cells;
        for (int c = range.left; c < range.left + range.width; ++c)
            cells << t->Cell({c, r})->data(Qt::UserRole).toString();
        lines << cells.join('\t');
    }
    QApplication::clipboard()->setText(lines.join('\n'));
    return 0;
}

int ClipboardGetTableVals(int panel, int control, TableRect range) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    if (!RangeOk(t, range)) return UIE_BAD_INDEX;
    Quiet quiet(t);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    // The smaller of clipboard and range decides. Two lines of four cells pasted into a range 3
    // high and 2 wide fill two rows of two cells; the third row keeps its values.
    for (int i = 0; i < lines.size() && i < range.height; ++i) {
        QString line = lines[i];
        // Text from other programs may end its lines with CR LF. The CR left by the split would
        // otherwise become part of the last cell.
        if (line.endsWith('\r')) line.chop(1);
        const QStringList cells = line.split('\t');
        for (int k = 0; k < cells.size() && k < range.width; ++k) {
            QTableWidgetItem* cell = t->Cell({range.left + k, range.top + i});
            CellChange change(t, cell);
            t->SetCellText(cell, cells[k], true);  // a refused value is left out
        }
    }
    return 0;
}

int NewCtrlMenuItem(int panel, int control, std::string_view label, int before, CtrlMenuCallbackPtr callback,
                    void* callbackData) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    // Stays at the end when before is -1, so the item is appended.
    auto pos = t->menu.end();
    if (before != -1) {
        pos = std::find_if(t->menu.begin(), t->menu.end(),
                           [before](const CtrlMenuItem& m) { return m.id == before; });
        if (pos == t->menu.end()) return UIE_BAD_MENU_ITEM;
    }
    // Taken only after the checks, so a refused call uses up no number. The counter just grows,
    // and later insertions do not change the ids given out.
    const int id = t->nextMenuId++;
    t->menu.insert(pos, CtrlMenuItem{id, std::string(label), false, callback, callbackData});
    return id;
}

int HideBuiltInCtrlMenuItem(int panel, int control, int menuItem) {
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    for (CtrlMenuItem& m : t->menu) {
        // Built-in items are known by their negative ids, so an item added with NewCtrlMenuItem
        // cannot be hidden here. The hidden item stays in the list, and NewCtrlMenuItem can still
        // insert before it.
        if (m.id == menuItem && m.id < 0) {
            m.hidden = true;
            return 0;
        }
    }
    return UIE_BAD_MENU_ITEM;
}

int GetCtrlMenuItemLabels(int panel, int control, std::vector<std::string>* labels) {
    if (!labels) return UIE_BAD_VALUE;
    int error = 0;
    TableWidget* t = FindTable(panel, control, &error);
    if (!t) return error;
    labels->clear();
    // Hidden items are skipped, so a position in the result need not be the position in the menu
    // list.
    for (const CtrlMenuItem& m : t->menu)
        if (!m.hidden) labels->push_back(m.label);
    return 0;
}
