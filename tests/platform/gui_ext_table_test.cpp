// Tables: cells of every type, a cell edited through a pick list that appears on a double click, a
// row moved by a pop-up menu item through the clipboard, user edits and their events, rows and
// labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTableWidget>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "support/scripted_user.h"
#include "platform/gui/table.h"

namespace {

// One recorded table event. The row comes first here, as in the callback's data, whereas
// TablePoint takes the column first.
struct Event {
    int event;
    int row;
    int column;
};
// Lives at file scope because the plain callback function has no access to the fixture; SetUp
// empties it for each test.
std::vector<Event> g_events;

// Keeps value changes and commits and drops other events, so a test can check the exact number
// recorded for an edit. data1 is the row and data2 the column.
int RecordTable(int, int, int event, void*, int data1, int data2) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) g_events.push_back({event, data1, data2});
    return 0;
}

// The table's cell text.
std::string Text(int panel, int table, int column, int row) {
    // Reading into a string gives the text as the cell shows it, so a numeric cell holding 4 reads
    // "4.00" at the default precision. Note the argument order: column, then row.
    std::string s;
    EXPECT_EQ(GetTableCellVal(panel, table, TablePoint{column, row}, &s), 0);
    return s;
}

// Starts each test with four rows and two columns: column 1 is numeric and holds the row number,
// column 2 holds "row 1" to "row 4". Tests rely on these values to see which row ended up where.
class GuiTable : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptBegin();
        g_events.clear();
        panel = NewPanel(0, "Table", 0, 0, 300, 420);
        table = NewCtrl(panel, CTRL_TABLE, "", 40, 10);
        ASSERT_GT(table, 0);
        SetCtrlAttribute(panel, table, ATTR_WIDTH, 380);
        SetCtrlAttribute(panel, table, ATTR_HEIGHT, 200);
        // Position -1 appends, so the numeric column becomes 1 and the string column 2. The
        // columns come before the rows because new rows take their cell types from the columns.
        ASSERT_EQ(InsertTableColumns(panel, table, -1, 1, VAL_CELL_NUMERIC), 0);
        ASSERT_EQ(InsertTableColumns(panel, table, -1, 1, VAL_CELL_STRING), 0);
        ASSERT_EQ(InsertTableRows(panel, table, -1, 4), 0);
        for (int row = 1; row <= 4; ++row) {
            SetTableCellVal(panel, table, TablePoint{1, row}, row);
            SetTableCellVal(panel, table, TablePoint{2, row}, std::string("row ") + std::to_string(row));
        }
        InstallCtrlCallback(panel, table, RecordTable, nullptr);
    }
    void TearDown() override {
        DiscardPanel(panel);
        ScriptEnd();
    }
    int panel = 0;
    int table = 0;
};

TEST_F(GuiTable, CellsTakeWhatTheirTypeHolds) {
    InsertTableColumns(panel, table, -1, 1, VAL_CELL_RING);
    const TablePoint num{1, 1}, text{2, 1}, ring{3, 1};
    // The order of the items matters: clearing a ring cell returns it to the first one, "Aus".
    InsertTableCellRingItem(panel, table, ring, -1, "Aus");
    InsertTableCellRingItem(panel, table, ring, -1, "Ein");
    // Precision affects the shown text and not the stored number: 2.24 is shown as "2.2" but still
    // reads back as 2.24.
    SetTableCellAttribute(panel, table, num, ATTR_PRECISION, 1);
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    // The calls are made while the array is initialised, from top to bottom. A refused value
    // leaves the cell as it was, so 2.24 survives the attempt to write "abc" and "Ein" survives
    // "Halb".
    const Case cases[] = {
        {"number into numeric", SetTableCellVal(panel, table, num, 2.24), 0},
        {"text into numeric", SetTableCellVal(panel, table, num, std::string_view("abc")), UIE_BAD_VALUE},
        {"number into text", SetTableCellVal(panel, table, text, 5), UIE_BAD_VALUE},
        {"ring item", SetTableCellVal(panel, table, ring, std::string_view("Ein")), 0},
        {"not a ring item", SetTableCellVal(panel, table, ring, std::string_view("Halb")), UIE_BAD_VALUE},
        {"row beyond the table", SetTableCellVal(panel, table, TablePoint{1, 5}, 1), UIE_BAD_INDEX},
        {"column 0", SetTableCellVal(panel, table, TablePoint{0, 1}, 1), UIE_BAD_INDEX},
        {"justification 100", SetTableCellAttribute(panel, table, text, ATTR_CELL_JUSTIFY, 100),
         UIE_BAD_VALUE},
        {"mode 0", SetTableCellAttribute(panel, table, text, ATTR_CELL_MODE, 0), UIE_BAD_VALUE},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(tc.result, tc.expected);
    }
    EXPECT_EQ(Text(panel, table, 1, 1), "2.2");  // shown with one decimal
    double v = 0;
    GetTableCellVal(panel, table, num, &v);
    EXPECT_EQ(v, 2.24);
    EXPECT_EQ(Text(panel, table, 3, 1), "Ein");
    SetTableCellAttribute(panel, table, num, ATTR_DATA_TYPE, VAL_INTEGER);
    // An integer cell rounds a fractional value: 2.6 becomes 3, where cutting it off would give 2.
    SetTableCellVal(panel, table, num, 2.6);
    EXPECT_EQ(Text(panel, table, 1, 1), "3");
    EXPECT_EQ(GetTableCellVal(panel, table, text, &v), UIE_BAD_VALUE);
    // The rectangle reads top, left, height, width, so this is row 1 across three columns. Each
    // cell falls back to its type's empty value: 0, no text, the first ring item.
    ASSERT_EQ(ClearTableCellRange(panel, table, TableRect{1, 1, 1, 3}), 0);
    EXPECT_EQ(Text(panel, table, 1, 1), "0");
    EXPECT_EQ(Text(panel, table, 2, 1), "");
    EXPECT_EQ(Text(panel, table, 3, 1), "Aus");
    EXPECT_EQ(Text(panel, table, 2, 2), "row 2");  // outside the range
    EXPECT_TRUE(g_events.empty());                 // the program's writes send no events
}

// The pick list: a hidden ring shown over the double-clicked cell; the user's choice is written into
// the cell.
int g_pick = 0;
// Does the whole edit inside the double-click callback: it preselects the item that matches the
// cell, shows the ring, waits for the user's event and writes the chosen label back. Until then
// the callback does not return, so whatever delivered the click is waiting too.
int PickList(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_LEFT_DOUBLE_CLICK) return 0;
    TablePoint cell;
    GetActiveTableCell(panel, control, &cell);
    // Only the text column has a pick list; x is the column.
    if (cell.x != 2) return 0;
    std::string now;
    GetTableCellVal(panel, control, cell, &now);
    int index = 0;
    // The count is asked for on every pass, and a failing call ends the loop. Without a match
    // index stays 0: in the test the cell holds "row 3", which is not in the list, so the ring
    // opens on "row 1".
    for (int i = 0, n = 0; GetNumListItems(panel, g_pick, &n) == 0 && i < n; ++i) {
        std::string label;
        GetLabelFromIndex(panel, g_pick, i, &label);
        if (label == now) index = i;
    }
    SetCtrlIndex(panel, g_pick, index);
    SetCtrlAttribute(panel, g_pick, ATTR_VISIBLE, 1);
    SetActiveCtrl(panel, g_pick);
    int p = 0, c = 0;
    GetUserEvent(1, &p, &c);  // the user picks
    // Read again after the wait, since the user's choice has replaced the preselected index.
    GetCtrlIndex(panel, g_pick, &index);
    std::string label;
    GetLabelFromIndex(panel, g_pick, index, &label);
    // The cell was noted before the wait, so the label goes to the cell that was double-clicked
    // even though the ring has been made the active control since.
    SetTableCellVal(panel, control, cell, label);
    SetCtrlAttribute(panel, g_pick, ATTR_VISIBLE, 0);
    return 0;
}

TEST_F(GuiTable, ACellEditedThroughAPickList) {
    g_pick = NewCtrl(panel, CTRL_RING, "", 0, 0);
    int value = 0;
    // The items get the values 0, 1 and 2, which here equal their indexes; the value 2 queued
    // below therefore means "rechts".
    for (const char* item : {"row 1", "links", "rechts"}) InsertListItem(panel, g_pick, -1, item, value++);
    SetCtrlAttribute(panel, g_pick, ATTR_VISIBLE, 0);
    InstallCtrlCallback(panel, table, PickList, nullptr);
    DisplayPanel(panel);
    // Queued before the clicks, because the callback waits for this choice while the double click
    // is still being sent.
    ScriptQueueValue(panel, g_pick, 2);  // the user will pick "rechts"

    // The user double-clicks cell (2, 3) with the mouse.
    auto* widget = qobject_cast<QTableWidget*>(gui::FindControl(panel, table)->widget.data());
    ASSERT_NE(widget, nullptr);
    // QTableWidget counts rows and columns from 0 and takes the row first, so column 2, row 3 of
    // the table is item(2, 1).
    const QPoint at = widget->visualItemRect(widget->item(2, 1)).center();
    QWidget* viewport = widget->viewport();
    quint64 stamp = 1000;
    // A double click reaches a Qt widget as press, release, double click, release. The events go
    // to the viewport, which is where an item view receives its mouse input and what the position
    // is relative to.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // On a release the left button is still the one that caused the event, but it no longer
        // counts among the buttons held down.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent e(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        e.setTimestamp(++stamp);
        QCoreApplication::sendEvent(viewport, &e);
    }
    EXPECT_EQ(Text(panel, table, 2, 3), "rechts");
    EXPECT_EQ(Text(panel, table, 2, 2), "row 2");
    int visible = 1;
    GetCtrlAttribute(panel, g_pick, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    // Nothing is left over, so the queued pick was really used by the callback's wait.
    EXPECT_EQ(ScriptPendingActions(), 0);
}

// "Move down": the selected whole row changes place with the next one through the clipboard and a
// temporary row at the end.
void MoveDown(int panel, int control, int, void*) {
    int rows = 0, columns = 0;
    GetNumTableRows(panel, control, &rows);
    GetNumTableColumns(panel, control, &columns);
    TableRect sel;
    GetTableSelection(panel, control, &sel);
    // Goes on only for one row selected over its full width and not the last one, which has no row
    // to change places with.
    if (sel.left != 1 || sel.height != 1 || sel.width != columns || sel.top >= rows) return;
    // r is the selected row, s the one below it and t the temporary row that will be appended.
    // With four rows and row 3 selected these are 3, 4 and 5.
    const int r = sel.top, s = r + 1, t = rows + 1;
    // The clipboard holds one row at a time, so the moving row is parked in t before row s is
    // copied over it. For rows 3 and 4: 3 goes to 5, 4 goes to 3, 5 goes to 4.
    ClipboardPutTableVals(panel, control, TableRect{r, 1, 1, columns});
    InsertTableRows(panel, control, -1, 1);
    ClipboardGetTableVals(panel, control, TableRect{t, 1, 1, columns});
    ClipboardPutTableVals(panel, control, TableRect{s, 1, 1, columns});
    ClipboardGetTableVals(panel, control, TableRect{r, 1, 1, columns});
    // Being the last copy made, the moved row is what stays on the clipboard afterwards.
    ClipboardPutTableVals(panel, control, TableRect{t, 1, 1, columns});
    ClipboardGetTableVals(panel, control, TableRect{s, 1, 1, columns});
    // The temporary row is the last one, so deleting it shifts no other row.
    DeleteTableRows(panel, control, t, 1);
    // The selection follows the moved row, so picking the item again would move the same row on.
    SetTableSelection(panel, control, TableRect{s, 1, 1, columns});
}

TEST_F(GuiTable, ARowMovedByAPopupMenuItem) {
    for (int item : {VAL_MENU_COPY, VAL_MENU_PASTE, VAL_MENU_SELECT_ALL})
        ASSERT_EQ(HideBuiltInCtrlMenuItem(panel, table, item), 0);
    const int down = NewCtrlMenuItem(panel, table, "Nach Unten", -1, MoveDown, nullptr);
    ASSERT_GT(down, 0);
    std::vector<std::string> labels;
    GetCtrlMenuItemLabels(panel, table, &labels);
    EXPECT_EQ(labels, std::vector<std::string>{"Nach Unten"});
    // A hidden built-in item is not just missing from the labels, it can no longer be picked
    // either.
    EXPECT_EQ(ScriptCtrlMenuPick(panel, table, VAL_MENU_COPY), UIE_BAD_STATE);

    ASSERT_EQ(SetTableSelection(panel, table, TableRect{3, 1, 1, 2}), 0);
    ASSERT_EQ(ScriptCtrlMenuPick(panel, table, down), 0);
    // The number travelled through the clipboard as text and was read back into the numeric cell.
    EXPECT_EQ(Text(panel, table, 1, 3), "4.00");
    EXPECT_EQ(Text(panel, table, 2, 3), "row 4");
    EXPECT_EQ(Text(panel, table, 1, 4), "3.00");
    EXPECT_EQ(Text(panel, table, 2, 4), "row 3");
    int rows = 0;
    GetNumTableRows(panel, table, &rows);
    EXPECT_EQ(rows, 4);
    TableRect sel;
    GetTableSelection(panel, table, &sel);
    EXPECT_EQ(sel.top, 4);
    EXPECT_EQ(sel.height, 1);
    EXPECT_EQ(sel.width, 2);
    // The clipboard carries the cells as shown, separated by a tab.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "3.00\trow 3");

    // The last row cannot go further down; a single cell is not a row.
    ScriptCtrlMenuPick(panel, table, down);
    // The first move left row 4 selected, so this pick ends at the check for the last row.
    EXPECT_EQ(Text(panel, table, 2, 4), "row 3");
    SetTableSelection(panel, table, TableRect{1, 2, 1, 1});
    ScriptCtrlMenuPick(panel, table, down);
    EXPECT_EQ(Text(panel, table, 2, 1), "row 1");
}

TEST_F(GuiTable, UserEditsSendEventsByTheCellsMode) {
    const TablePoint num{1, 2};
    SetTableCellAttribute(panel, table, num, ATTR_MIN_VALUE, 0.0);
    SetTableCellAttribute(panel, table, num, ATTR_MAX_VALUE, 10.0);
    struct Case {
        const char* name;
        int mode;
        const char* typed;
        int result;
        const char* shown;
        int events;
    };
    // The rows build on one another, since a refused entry must show the value the row before
    // left: 6.25 after the decimal comma, 10.00 after the range's end. An accepted entry gives two
    // events, the value change and then the commit. "1,000" is refused although 1 would lie inside
    // the range, whereas "6,25" can only be a decimal comma.
    const Case cases[] = {
        {"hot, in range", VAL_CELL_HOT, "7.5", 0, "7.50", 2},
        {"hot, a decimal comma", VAL_CELL_HOT, "6,25", 0, "6.25", 2},
        // Outside the cell's range the entry is refused in every mode, never cut to the range's
        // end: the cell shows its value again and nothing is committed.
        {"hot, above the range is refused", VAL_CELL_HOT, "99", 0, "6.25", 0},
        {"hot, below the range is refused", VAL_CELL_HOT, "-0.5", 0, "6.25", 0},
        {"validate, above the range is refused", VAL_CELL_VALIDATE, "11", 0, "6.25", 0},
        {"hot, the range's end is taken", VAL_CELL_HOT, "10", 0, "10.00", 2},
        {"not a number", VAL_CELL_HOT, "x", 0, "10.00", 0},
        {"a comma that may separate thousands", VAL_CELL_HOT, "1,000", 0, "10.00", 0},
        {"indicator", VAL_CELL_INDICATOR, "3", UIE_BAD_STATE, "10.00", 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        g_events.clear();
        SetTableCellAttribute(panel, table, num, ATTR_CELL_MODE, tc.mode);
        // The result tells whether the cell could be edited at all: a refused entry still returns
        // 0, and only the indicator cell answers UIE_BAD_STATE.
        EXPECT_EQ(ScriptEditTableCell(panel, table, num, tc.typed), tc.result);
        EXPECT_EQ(Text(panel, table, 1, 2), tc.shown);
        // Has to stop the test on a mismatch, because the checks below index into the vector.
        ASSERT_EQ(static_cast<int>(g_events.size()), tc.events);
        if (tc.events) {
            EXPECT_EQ(g_events[0].event, EVENT_VAL_CHANGED);
            EXPECT_EQ(g_events[1].event, EVENT_COMMIT);
            EXPECT_EQ(g_events[1].row, 2);
            EXPECT_EQ(g_events[1].column, 1);
        }
    }
    int p = 0, c = 0;
    // The commits also reach a program that polls for events; the callback does not use them up.
    EXPECT_EQ(GetUserEvent(0, &p, &c), EVENT_COMMIT);
    EXPECT_EQ(c, table);
}

TEST_F(GuiTable, RowsInsertedAndDeletedKeepTheirLabelsAndValues) {
    ASSERT_EQ(SetTableRowAttribute(panel, table, 2, ATTR_LABEL_TEXT, "zwei"), 0);
    ASSERT_EQ(SetTableRowAttribute(panel, table, 2, ATTR_ROW_HEIGHT, 25), 0);
    ASSERT_EQ(SetTableColumnAttribute(panel, table, 2, ATTR_COLUMN_WIDTH, 120), 0);
    // Inserts two rows before row 2, so the old row 2 becomes row 4. Its label, height and values
    // must move along with it instead of staying at position 2.
    ASSERT_EQ(InsertTableRows(panel, table, 2, 2), 0);
    std::string label;
    GetTableRowAttribute(panel, table, 4, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "zwei");
    EXPECT_EQ(Text(panel, table, 2, 4), "row 2");
    EXPECT_EQ(Text(panel, table, 2, 2), "");  // a new row with the columns' cell types
    int type = -1;
    GetTableCellAttribute(panel, table, TablePoint{1, 2}, ATTR_CELL_TYPE, &type);
    EXPECT_EQ(type, VAL_CELL_NUMERIC);
    int height = 0, width = 0;
    GetTableRowAttribute(panel, table, 4, ATTR_ROW_HEIGHT, &height);
    GetTableColumnAttribute(panel, table, 2, ATTR_COLUMN_WIDTH, &width);
    EXPECT_EQ(height, 25);
    EXPECT_EQ(width, 120);
    // Removes the first row and the two new ones, which makes the old row 2 the first row.
    ASSERT_EQ(DeleteTableRows(panel, table, 1, 3), 0);
    EXPECT_EQ(Text(panel, table, 2, 1), "row 2");
    // A count of -1 deletes everything from row 2 to the end; three rows were left, so one
    // remains.
    ASSERT_EQ(DeleteTableRows(panel, table, 2, -1), 0);
    int rows = 0;
    GetNumTableRows(panel, table, &rows);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(DeleteTableRows(panel, table, 2, 1), UIE_BAD_INDEX);
    EXPECT_EQ(SetTableRowAttribute(panel, table, 1, ATTR_ROW_HEIGHT, 0), UIE_BAD_VALUE);
    // Row and column attributes are kept apart: a column attribute is refused on a row as unknown,
    // not for its value.
    EXPECT_EQ(SetTableRowAttribute(panel, table, 1, ATTR_COLUMN_WIDTH, 10), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetTableRowAttribute(panel, table, 1, ATTR_SIZE_MODE, 0), 0);
}

TEST_F(GuiTable, PastingStopsAtTheRangeAndLeavesRefusedValuesOut) {
    // Three lines for a range of two rows by two columns: "extra" and the whole third line lie
    // outside it.
    QApplication::clipboard()->setText("8\tacht\textra\n9x\tneun\n10\tzehn");
    // Returns 0 even though "9x" is refused; that cell keeps its old value and the rest of the
    // line is still pasted.
    ASSERT_EQ(ClipboardGetTableVals(panel, table, TableRect{1, 1, 2, 2}), 0);
    EXPECT_EQ(Text(panel, table, 1, 1), "8.00");
    EXPECT_EQ(Text(panel, table, 2, 1), "acht");
    EXPECT_EQ(Text(panel, table, 1, 2), "2.00");  // "9x" is not a number
    EXPECT_EQ(Text(panel, table, 2, 2), "neun");
    EXPECT_EQ(Text(panel, table, 2, 3), "row 3");  // beyond the range
    // Two rows from row 4 would need a row 5. Unlike surplus clipboard data, a range that leaves
    // the table is an error.
    EXPECT_EQ(ClipboardGetTableVals(panel, table, TableRect{4, 1, 2, 1}), UIE_BAD_INDEX);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(GuiTable, TableLayoutAttributes) {
    struct Case {
        int attribute;
        int value;
    };
    const Case cases[] = {{ATTR_COLUMN_LABELS_HEIGHT, 20}, {ATTR_ROW_LABELS_WIDTH, 19},
                          {ATTR_ENABLE_ROW_SIZING, 0},     {ATTR_ENABLE_COLUMN_SIZING, 1},
                          {ATTR_SCROLL_BARS, 2},           {ATTR_ROW_LABELS_VISIBLE, 0}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.attribute);
        ASSERT_EQ(SetCtrlAttribute(panel, table, tc.attribute, tc.value), 0);
        int got = -1;
        ASSERT_EQ(GetCtrlAttribute(panel, table, tc.attribute, &got), 0);
        EXPECT_EQ(got, tc.value);
    }
    EXPECT_EQ(SetCtrlAttribute(panel, table, ATTR_SCROLL_BARS, 4), UIE_BAD_VALUE);
    // A whole column set at once, and nothing beyond it.
    ASSERT_EQ(SetTableCellRangeAttribute(panel, table, TableRect{1, 2, 4, 1}, ATTR_CELL_JUSTIFY,
                                         VAL_CELL_RIGHT_JUSTIFIED),
              0);
    int justify = 0;
    GetTableCellAttribute(panel, table, TablePoint{2, 4}, ATTR_CELL_JUSTIFY, &justify);
    EXPECT_EQ(justify, VAL_CELL_RIGHT_JUSTIFIED);
    // Column 1 lies outside the range and must still have the default justification.
    GetTableCellAttribute(panel, table, TablePoint{1, 4}, ATTR_CELL_JUSTIFY, &justify);
    EXPECT_EQ(justify, VAL_CELL_LEFT_JUSTIFIED);
    // Five rows high in a table of four, so the call is refused for its range.
    EXPECT_EQ(SetTableCellRangeAttribute(panel, table, TableRect{1, 2, 5, 1}, ATTR_CELL_JUSTIFY, 144),
              UIE_BAD_INDEX);
    int rows = 0;
    GetCtrlAttribute(panel, table, ATTR_NUM_ROWS, &rows);
    EXPECT_EQ(rows, 4);
    // The row count can be read as an attribute but not set; rows come and go through the insert
    // and delete calls.
    EXPECT_EQ(SetCtrlAttribute(panel, table, ATTR_NUM_ROWS, 3), UIE_BAD_ATTRIBUTE);
    const int numeric = NewCtrl(panel, CTRL_NUMERIC, "n", 0, 0);
    EXPECT_EQ(InsertTableRows(panel, numeric, -1, 1), UIE_BAD_CONTROL);
    EXPECT_EQ(SetCtrlAttribute(panel, numeric, ATTR_SCROLL_BARS, 0), UIE_BAD_ATTRIBUTE);
}

}  // namespace
