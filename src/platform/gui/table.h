// Table controls (CTRL_TABLE): rows and columns (numbered from 1) with labels, heights and widths;
// cells of three types (numeric, text, ring) with a mode and a justification; cell values; the
// selection rectangle and the active cell; rows and columns inserted and deleted; a pop-up menu of
// the program's own items beside the table's built-in ones; a cell range copied to and pasted from
// the clipboard as tab-separated text.
//
// Events of a table: a cell the user changed sends EVENT_VAL_CHANGED and then EVENT_COMMIT with the
// row in eventData1 and the column in eventData2 (cells in indicator mode cannot be changed); the
// clicks of every control (EVENT_LEFT_DOUBLE_CLICK ...) come after the active cell has moved to
// the cell under the mouse.
//
// Functions return 0 or a count, or a negative UIE_* code: UIE_BAD_PANEL, UIE_BAD_CONTROL (not a
// table), UIE_BAD_INDEX (a row, column, cell or menu item that does not exist), UIE_BAD_VALUE (a
// value the cell type does not take), UIE_BAD_ATTRIBUTE.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/gui_constants.h"

// A cell: x the column, y the row.
struct TablePoint {
    int x = 0;
    int y = 0;
};
// A range of cells: top row, left column, height in rows, width in columns (0 0 0 0 none).
struct TableRect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// ---- Cell types, modes and justification ----
constexpr int VAL_CELL_NUMERIC = 0;
constexpr int VAL_CELL_STRING = 1;
constexpr int VAL_CELL_RING = 2;  // one of a list of texts; its value is the chosen text
constexpr int VAL_CELL_INDICATOR = 1;
// The user may change a hot cell; each change is committed. A numeric entry outside the cell's range
// or no number is refused in every mode: the cell shows its value again and nothing is committed.
constexpr int VAL_CELL_HOT = 2;
constexpr int VAL_CELL_VALIDATE = 3;  // as hot
constexpr int VAL_CELL_LEFT_JUSTIFIED = 128;
constexpr int VAL_CELL_RIGHT_JUSTIFIED = 144;
constexpr int VAL_CELL_CENTER_JUSTIFIED = 160;

// ---- Table attributes (SetCtrlAttribute) ----
constexpr int ATTR_COLUMN_LABELS_HEIGHT = 1517;   // pixels of the column-label row
constexpr int ATTR_ROW_LABELS_WIDTH = 1518;       // pixels of the row-label column
constexpr int ATTR_ENABLE_ROW_SIZING = 1523;      // 0/1: the user may drag row heights
constexpr int ATTR_ENABLE_COLUMN_SIZING = 1524;   // 0/1: the user may drag column widths
constexpr int ATTR_SCROLL_BARS = 4401;            // 0 none, 1 horizontal, 2 vertical, 3 both
constexpr int ATTR_ROW_LABELS_VISIBLE = 4402;     // 0/1
constexpr int ATTR_COLUMN_LABELS_VISIBLE = 4403;  // 0/1
constexpr int ATTR_NUM_ROWS = 4404;               // read only
constexpr int ATTR_NUM_COLUMNS = 4405;            // read only
constexpr int ATTR_FIRST_VISIBLE_ROW = 4406;      // the top row in view (scrolls the table)
// ---- Row and column attributes (SetTableRowAttribute / SetTableColumnAttribute) ----
constexpr int ATTR_SIZE_MODE = 1621;       // 0 the height or width as set, 1 sized to the contents
constexpr int ATTR_ROW_HEIGHT = 4411;      // pixels, 1 to 32767
constexpr int ATTR_COLUMN_WIDTH = 4412;    // pixels, 1 to 32767
constexpr int ATTR_USE_LABEL_TEXT = 4413;  // 0 the row or column number as label, 1 its label text
// (ATTR_LABEL_TEXT sets the label text of a row or column and switches ATTR_USE_LABEL_TEXT on.)
// ---- Cell attributes (SetTableCellAttribute; ATTR_DATA_TYPE, ATTR_PRECISION, ATTR_MIN_VALUE,
// ATTR_MAX_VALUE, ATTR_TEXT_COLOR, ATTR_TEXT_BGCOLOR also apply to cells) ----
constexpr int ATTR_CELL_TYPE = 4421;
constexpr int ATTR_CELL_MODE = 4422;
constexpr int ATTR_CELL_JUSTIFY = 4423;
constexpr int ATTR_CELL_ROW_LINE = 1585;     // 0/1: the line below the cell is drawn (kept)
constexpr int ATTR_CELL_COLUMN_LINE = 1586;  // 0/1: the line right of the cell is drawn (kept)

// ---- Built-in pop-up menu items of a table ----
constexpr int VAL_MENU_COPY = -2;        // copies the selected cells
constexpr int VAL_MENU_PASTE = -3;       // pastes at the active cell
constexpr int VAL_MENU_SELECT_ALL = -4;  // selects every cell

// Callback of a pop-up menu item: the panel, the control, the item id and its callback data.
using CtrlMenuCallbackPtr = void (*)(int panel, int control, int menuItem, void* callbackData);

// ---- Rows and columns ----
// Inserts `count` rows before row `index` (-1 appends); their cells take the columns' cell types.
int InsertTableRows(int panel, int control, int index, int count);
// Inserts `count` columns before column `index` (-1 appends), with cells of `cellType`.
int InsertTableColumns(int panel, int control, int index, int count, int cellType);
// Deletes `count` rows (or columns) from `index` (count -1: to the end).
int DeleteTableRows(int panel, int control, int index, int count);
int DeleteTableColumns(int panel, int control, int index, int count);
int GetNumTableRows(int panel, int control, int* rows);
int GetNumTableColumns(int panel, int control, int* columns);
int SetTableRowAttribute(int panel, int control, int row, int attribute, int value);
int SetTableRowAttribute(int panel, int control, int row, int attribute, std::string_view value);
int GetTableRowAttribute(int panel, int control, int row, int attribute, int* value);
int GetTableRowAttribute(int panel, int control, int row, int attribute, std::string* value);
int SetTableColumnAttribute(int panel, int control, int column, int attribute, int value);
int SetTableColumnAttribute(int panel, int control, int column, int attribute, std::string_view value);
int GetTableColumnAttribute(int panel, int control, int column, int attribute, int* value);
int GetTableColumnAttribute(int panel, int control, int column, int attribute, std::string* value);

// ---- Cells ----
int SetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, int value);
int SetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, double value);
// The same attribute for every cell of a range.
int SetTableCellRangeAttribute(int panel, int control, TableRect range, int attribute, int value);
int GetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, int* value);
int GetTableCellAttribute(int panel, int control, TablePoint cell, int attribute, double* value);
// Values: a numeric cell takes numbers (ATTR_DATA_TYPE VAL_INTEGER rounds; a text that reads as a
// number is taken too), a text cell texts, a ring cell one of its items' texts.
int SetTableCellVal(int panel, int control, TablePoint cell, int value);
int SetTableCellVal(int panel, int control, TablePoint cell, double value);
int SetTableCellVal(int panel, int control, TablePoint cell, std::string_view value);
int GetTableCellVal(int panel, int control, TablePoint cell, double* value);
// The cell's value as it is shown (numbers with the cell's precision).
int GetTableCellVal(int panel, int control, TablePoint cell, std::string* value);
// Resets the values of a range to 0, empty text or the first ring item.
int ClearTableCellRange(int panel, int control, TableRect range);
// Ring cells: items of the cell's list (index -1 appends).
int InsertTableCellRingItem(int panel, int control, TablePoint cell, int index, std::string_view label);
int GetNumTableCellRingItems(int panel, int control, TablePoint cell, int* count);

// ---- Selection and active cell ----
int SetTableSelection(int panel, int control, TableRect range);   // an empty range clears it
int GetTableSelection(int panel, int control, TableRect* range);  // the selected rectangle, or empty
int SetActiveTableCell(int panel, int control, TablePoint cell);
int GetActiveTableCell(int panel, int control, TablePoint* cell);  // 0 0 when there is none

// ---- Clipboard ----
// Puts the values of the range on the clipboard: rows as lines, cells separated by tabs.
int ClipboardPutTableVals(int panel, int control, TableRect range);
// Pastes the clipboard's tab-separated values into the range, from its top-left cell; values
// beyond the range are left out; a value that a cell does not take leaves that cell unchanged.
int ClipboardGetTableVals(int panel, int control, TableRect range);

// ---- Pop-up menu ----
// Adds an item to the control's pop-up menu before item `before` (-1 at the end). Returns its id.
int NewCtrlMenuItem(int panel, int control, std::string_view label, int before, CtrlMenuCallbackPtr callback,
                    void* callbackData);
// Hides one of the built-in items (VAL_MENU_COPY ...).
int HideBuiltInCtrlMenuItem(int panel, int control, int menuItem);
// The labels of the items that the pop-up menu shows now, in order.
int GetCtrlMenuItemLabels(int panel, int control, std::vector<std::string>* labels);
