// Inner widget of table controls: a QTableWidget whose items carry the cell type, mode,
// justification and value, with the row and column labels and the pop-up menu. Only
// src/platform/gui uses this header.
#pragma once

#include <QTableWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/gui/ext_kinds.h"
#include "platform/gui/table.h"

namespace gui {

struct CtrlMenuItem {
    int id = 0;
    std::string label;
    bool hidden = false;
    CtrlMenuCallbackPtr callback = nullptr;
    void* callbackData = nullptr;
};

struct HeaderInfo {
    std::string label;
    bool useLabel = false;
    int sizeMode = 0;
    int cellType = VAL_CELL_NUMERIC;  // columns: the type of new cells
};

class TableWidget : public QTableWidget {
  public:
    TableWidget(QWidget* parent, int panel, int control);

    const int panelHandle;
    const int controlId;
    bool syncing = false;  // set while the layer writes cells (no events then)
    bool rowSizing = true;
    bool columnSizing = true;
    bool rowLabelsVisible = true;
    bool columnLabelsVisible = true;
    int scrollBars = 3;
    std::vector<HeaderInfo> rows;     // index row - 1
    std::vector<HeaderInfo> columns;  // index column - 1
    std::vector<CtrlMenuItem> menu;   // built-in items (negative ids) first, then the program's
    int nextMenuId = 1;

    // A fresh cell of a type (mode hot, left justified, empty value).
    QTableWidgetItem* NewCell(int type);
    // The cell item at 1-based (column x, row y), or nullptr.
    QTableWidgetItem* Cell(TablePoint p) const;
    // Writes a value given as text into a cell by its type; false when the type does not take it.
    // The user's value (`byUser`: typed or pasted) outside a numeric cell's range is refused; the
    // program's is kept as given, as a field keeps it (SetCtrlVal).
    bool SetCellText(QTableWidgetItem* cell, const QString& text, bool byUser);
    void ShowCell(QTableWidgetItem* cell);  // display text, alignment, flags and colours from the roles
    void Relabel();                         // header texts and sizes from rows and columns
    void Relabel(bool row, int index);      // the same for one row's or column's header (0-based)
    void ApplyLooks();                      // scroll bars, header visibility, sizing
    void RunMenuItem(int id);
    void ShowMenu(const QPoint& pos);
};

// Item data roles of a cell.
enum CellRole {
    kRoleType = Qt::UserRole + 1,
    kRoleMode,
    kRoleJustify,
    kRoleDataType,
    kRolePrecision,
    kRoleMin,
    kRoleMax,
    kRoleNumber,
    kRoleRing,  // QStringList of ring items
    kRoleRowLine,
    kRoleColumnLine,
    kRoleTextColor,
    kRoleBgColor,
    // Not seen by the user: which cell this is (a number that no other cell had, so that a cell
    // that rows moved or that took another's place is known apart) and how often the program
    // changed it (see CellChange).
    kRoleSerial,
    kRoleChanges,
};

// Counts a change by the program of a cell's value, type, mode or looks, as ProgramChange counts a
// control's: made before a write of the program, it compares them when it goes. Input held back
// during a wait that was given to the cell before a change is dropped (held_input.cpp).
class CellChange {
  public:
    CellChange(TableWidget* table, QTableWidgetItem* cell);
    ~CellChange();
    CellChange(const CellChange&) = delete;
    CellChange& operator=(const CellChange&) = delete;

  private:
    // The text shown and every role from kRoleType to kRoleBgColor.
    using Looks = std::array<QVariant, kRoleBgColor - kRoleType + 2>;
    static Looks Seen(const QTableWidgetItem* cell);
    TableWidget* table_;
    QTableWidgetItem* cell_;
    Looks before_;
};

// The cell that input meets, as held input records it: which cell (0: none), where, and how often
// the program had changed it then.
struct CellSeen {
    qulonglong serial = 0;
    int row = 0;
    int column = 0;
    unsigned changes = 0;
    bool operator==(const CellSeen&) const = default;
};
// The cell of a table that input for `target` meets: for a click at `at` (in the coordinates of
// `top`, the window) the cell under it when `target` lies in the table's cell area, for a key
// (`at` nullptr) the table's active cell. None when `target` is no part of a table.
CellSeen CellMet(QWidget* target, QWidget* top, const QPointF* at);

QWidget* CreateTableWidget(Panel& panel, Control& ctrl);
TableWidget* FindTable(int panel, int control, int* error);
int SetTableAttr(TableWidget* t, int attribute, const ExtValue& v);
int GetTableAttr(TableWidget* t, int attribute, int wantKind, ExtValue* out);

}  // namespace gui
