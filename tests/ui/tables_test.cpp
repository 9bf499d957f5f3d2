// Tables from row and column descriptions, cell writes by row key, row moves and pick lists,
// driven by the scripted user.
#include "ui/tables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "support/scripted_user.h"
#include "platform/gui/table.h"

namespace {

// Each test gets a fresh panel, with the table module reset before and after it and a scripted
// user standing in for mouse and menu input. Tables are built with TABELLE_ERSTELLEN, filled
// through TABELLE_ZELLE_FORMATIEREN, which takes a row key rather than a row position, and read
// back through the platform getters. A row move changes which key sits at which position, so the
// two agree only until the first move. Pick lists are created, then assigned to cells, and a
// double click opens them. What the user does in an open list has to be queued before that click.
class Tables : public ::testing::Test {
  protected:
    void SetUp() override {
        vTabellenZuruecksetzen();
        ScriptBegin();
        panel = NewPanel(0, "Tables", 20, 20, 400, 700);
        // A fatal failure in SetUp makes gtest skip the test body, so no test works with a handle
        // that is not positive.
        ASSERT_GT(panel, 0);
        DisplayPanel(panel);
    }
    void TearDown() override {
        DiscardPanel(panel);
        ScriptEnd();
        vTabellenZuruecksetzen();
    }
    // A table of text cells (left, right, centred in turn) with the given rows.
    int TextTabelle(int zeilen, int spalten = 3, int menue = 1) {
        std::vector<TabellenZeile> z(static_cast<std::size_t>(zeilen), TabellenZeile{"", 19});
        std::vector<TabellenSpalte> s;
        const int ausrichtung[] = {VAL_CELL_LEFT_JUSTIFIED, VAL_CELL_RIGHT_JUSTIFIED,
                                   VAL_CELL_CENTER_JUSTIFIED};
        // With i % 3 column 1 is left, 2 right and 3 centred, and column 4 starts again at left.
        // The tests rely on this when they expect " x" in column 1, "x " in column 2 and a bare
        // "x" in column 3.
        for (int i = 0; i < spalten; ++i)
            s.push_back({"", 80, VAL_CELL_STRING, VAL_CELL_HOT, ausrichtung[i % 3]});
        // The column count goes before the row count here, the reverse of this helper's own
        // parameters.
        return TABELLE_ERSTELLEN(panel, "", 10, 10, 200, 300, spalten, zeilen, 1, 1, 19, 20, 2, 1, menue, z,
                                 s);
    }
    std::string Zelle(int table, int spalte, int zeile) {
        std::string v;
        // TablePoint takes the column first, while TableRect starts with the row. The return code
        // is dropped, so a cell that yields no string reads as empty.
        GetTableCellVal(panel, table, TablePoint{spalte, zeile}, &v);
        return v;
    }
    int panel = 0;
};

}  // namespace

// Values out of range are replaced both in the caller's vectors and in the table, so the test
// compares the two with the same expected numbers.
TEST_F(Tables, DescriptionsAreNormalisedAndWrittenBack) {
    std::vector<TabellenZeile> z = {{"one", 0}, {nullptr, 19}, {"", 32768}, {"four", 40}};
    std::vector<TabellenSpalte> s = {
        {"A", 0, VAL_CELL_STRING, 0, 100},   {"B", 50, 7, 1, VAL_CELL_LEFT_JUSTIFIED},
        {"C", 32768, VAL_CELL_RING, 2, 144}, {"", 60, VAL_CELL_NUMERIC, 3, 160},
        {"E", -3, VAL_CELL_STRING, 4, 129},
    };
    const int t = TABELLE_ERSTELLEN(panel, "Title", 10, 10, 200, 500, 5, 4, 1, 0, 19, 20, 0, 1, 0, z, s);
    ASSERT_GT(t, 0);
    struct Want {
        int breite, typ, modus, ausrichtung;
    } want[] = {{50, 1, 2, 160}, {50, 0, 1, 128}, {50, 2, 2, 144}, {60, 0, 3, 160}, {50, 1, 2, 160}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& w = want[i];
        EXPECT_EQ(s[static_cast<std::size_t>(i)].iBreite, w.breite);
        EXPECT_EQ(s[static_cast<std::size_t>(i)].iZellTyp, w.typ);
        EXPECT_EQ(s[static_cast<std::size_t>(i)].iZellModus, w.modus);
        EXPECT_EQ(s[static_cast<std::size_t>(i)].iAusrichtung, w.ausrichtung);
        int v = 0;
        GetTableColumnAttribute(panel, t, i + 1, ATTR_COLUMN_WIDTH, &v);
        EXPECT_EQ(v, w.breite);
        GetTableColumnAttribute(panel, t, i + 1, ATTR_CELL_TYPE, &v);
        EXPECT_EQ(v, w.typ);
        // Mode and justification are read in row 4, the last one, so a column setting that reached
        // only the upper rows would fail here.
        GetTableCellAttribute(panel, t, TablePoint{i + 1, 4}, ATTR_CELL_MODE, &v);
        EXPECT_EQ(v, w.modus);
        GetTableCellAttribute(panel, t, TablePoint{i + 1, 4}, ATTR_CELL_JUSTIFY, &v);
        EXPECT_EQ(v, w.ausrichtung);
        GetTableCellAttribute(panel, t, TablePoint{i + 1, 2}, ATTR_CELL_COLUMN_LINE, &v);
        EXPECT_EQ(v, 0);
    }
    // Heights 0 and 32768 fall back to 19, and 40 is kept.
    const int hoehen[] = {19, 19, 19, 40};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(z[static_cast<std::size_t>(i)].iHoehe, hoehen[i]) << i;
        int v = 0;
        GetTableRowAttribute(panel, t, i + 1, ATTR_ROW_HEIGHT, &v);
        EXPECT_EQ(v, hoehen[i]) << i;
    }
    std::string label;
    GetTableRowAttribute(panel, t, 1, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "one");
    // Row 2 was described with a null label, which must arrive as an empty text.
    GetTableRowAttribute(panel, t, 2, ATTR_LABEL_TEXT, &label);
    EXPECT_EQ(label, "");
    int v = 0;
    GetCtrlAttribute(panel, t, ATTR_LABEL_VISIBLE, &v);
    EXPECT_EQ(v, 1);
    // No row-move items, no built-in items.
    std::vector<std::string> items;
    GetCtrlMenuItemLabels(panel, t, &items);
    EXPECT_TRUE(items.empty());
}

// A count of -1 gives 10 rows and 5 columns, and with no records at all each row read is 19 high
// and each column read 50 wide. The null title hides the label.
TEST_F(Tables, NegativeCountsAndMissingRecordsTakeTheDefaults) {
    const int t = TABELLE_ERSTELLEN(panel, nullptr, 10, 10, -1, 300, -1, -1, 5, 5, -1, -1, 9, 5, 1, {}, {});
    ASSERT_GT(t, 0);
    int n = 0;
    GetNumTableRows(panel, t, &n);
    EXPECT_EQ(n, 10);
    GetNumTableColumns(panel, t, &n);
    EXPECT_EQ(n, 5);
    int v = 0;
    GetCtrlAttribute(panel, t, ATTR_LABEL_VISIBLE, &v);
    EXPECT_EQ(v, 0);
    GetCtrlAttribute(panel, t, ATTR_SCROLL_BARS, &v);
    EXPECT_EQ(v, 0);
    // Column 5 and row 10 are the last of the default table, so the defaults must reach its far
    // edges.
    GetTableColumnAttribute(panel, t, 5, ATTR_COLUMN_WIDTH, &v);
    EXPECT_EQ(v, 50);
    GetTableRowAttribute(panel, t, 10, ATTR_ROW_HEIGHT, &v);
    EXPECT_EQ(v, 19);
    std::vector<std::string> items;
    GetCtrlMenuItemLabels(panel, t, &items);
    EXPECT_EQ(items, (std::vector<std::string>{"Nach Oben", "Nach Unten"}));
    // A short description: the records it has are used, the rest default.
    std::vector<TabellenSpalte> s = {{"x", 70, VAL_CELL_STRING, 2, 128}};
    // One record serves three columns: column 1 takes its width of 70, and column 3, which has no
    // record, becomes numeric.
    const int t2 = TABELLE_ERSTELLEN(panel, "", 220, 10, 100, 300, 3, 2, 1, 1, 19, 20, 0, 1, 0, {}, s);
    GetTableColumnAttribute(panel, t2, 1, ATTR_COLUMN_WIDTH, &v);
    EXPECT_EQ(v, 70);
    GetTableColumnAttribute(panel, t2, 3, ATTR_CELL_TYPE, &v);
    EXPECT_EQ(v, VAL_CELL_NUMERIC);
}

// Left-justified text gets a leading blank, right-justified text a trailing one, and centred text
// none. A null text counts as empty, so in the left column only the blank remains.
TEST_F(Tables, CellWritesByJustificationTypeAndKey) {
    std::vector<TabellenZeile> z(3, TabellenZeile{"", 19});
    std::vector<TabellenSpalte> s = {{"", 60, VAL_CELL_STRING, 2, 128},
                                     {"", 60, VAL_CELL_STRING, 2, 144},
                                     {"", 60, VAL_CELL_STRING, 2, 160},
                                     {"", 60, VAL_CELL_NUMERIC, 2, 160},
                                     {"", 60, VAL_CELL_RING, 2, 160}};
    const int t = TABELLE_ERSTELLEN(panel, "", 10, 10, 100, 400, 5, 3, 1, 1, 19, 20, 0, 1, 0, z, s);
    struct Case {
        int key, column;
        const char* text;
        int result;
        std::string shown;
    } cases[] = {
        {1, 1, "abc", 0, " abc"}, {1, 2, "abc", 0, "abc "},  {1, 3, "abc", 0, "abc"},
        {2, 1, nullptr, 0, " "},  {3, 4, "12.5", 0, "12.5"}, {2, 4, "abc", UIE_BAD_VALUE, "0"},
        {1, 5, "abc", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TABELLE_ZELLE_FORMATIEREN(panel, t, c.key, c.column, c.text), c.result)
            << c.key << c.column;
        std::string v = Zelle(t, c.column, c.key);
        if (c.column == 4) {
            double d = 0.0;
            GetTableCellVal(panel, t, TablePoint{4, c.key}, &d);
            // For the refused write the cell must still hold 0.0; any other number turns into
            // "changed" and fails the comparison.
            v = c.result == 0 ? "12.5" : (d == 0.0 ? "0" : "changed");
        }
        EXPECT_EQ(v, c.shown) << c.key << c.column;
    }
    // The table has keys 1 to 3 and columns 1 to 5, so each pair lies just outside on one side:
    // column 0 or 6, key 4, 0 or -1.
    for (auto [key, column] : {std::pair{1, 0}, {1, 6}, {4, 1}, {-1, 1}, {0, 1}})
        EXPECT_EQ(TABELLE_ZELLE_FORMATIEREN(panel, t, key, column, "x"), TABELLE_INDEX_FEHLER)
            << key << column;
    // For an unknown table only the sign of the result is fixed, not a particular code.
    EXPECT_LT(TABELLE_ZELLE_FORMATIEREN(panel, 999, 1, 1, "x"), 0);
}

TEST_F(Tables, KeysAddressTheirRowsWithoutAnArmedReset) {
    // The first creation performs the armed reset; a second table of 339 rows and one larger than
    // the key list are created without one.
    TextTabelle(5);
    for (int zeilen : {339, 450}) {
        const int t = TextTabelle(zeilen, 1, 0);
        // Each row is given its own key as text, so a key that leads to the wrong row shows up as
        // a wrong number.
        for (int k = 1; k <= zeilen; ++k)
            ASSERT_EQ(TABELLE_ZELLE_FORMATIEREN(panel, t, k, 1, std::to_string(k).c_str()), 0) << k;
        for (int k : {1, 2, 170, 338, 339, zeilen}) EXPECT_EQ(Zelle(t, 1, k), " " + std::to_string(k));
        DiscardCtrl(panel, t);
    }
}

TEST_F(Tables, RowMovesSwapValuesKeysAndKeepTheClipboard) {
    const int t = TextTabelle(5);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 3; ++c)
            TABELLE_ZELLE_FORMATIEREN(panel, t, r, c,
                                      ("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
    // The colour is set on row 3 before the move, to tell an exchange of values from an exchange
    // of whole cells.
    SetTableCellAttribute(panel, t, TablePoint{2, 3}, ATTR_TEXT_COLOR, VAL_RED);
    QApplication::clipboard()->setText("user text");
    std::vector<std::string> items;
    GetCtrlMenuItemLabels(panel, t, &items);
    ASSERT_EQ(items.size(), 2u);
    const int runter = 2;  // the item ids in creation order: "Nach Oben" 1, "Nach Unten" 2
    // The rectangle reads top 3, left 1, height 1, width 3: one complete row, which is what a move
    // needs.
    SetTableSelection(panel, t, TableRect{3, 1, 1, 3});
    ASSERT_EQ(ScriptCtrlMenuPick(panel, t, runter), 0);
    EXPECT_EQ(Zelle(t, 1, 3), " r4c1");
    EXPECT_EQ(Zelle(t, 1, 4), " r3c1");
    EXPECT_EQ(Zelle(t, 2, 4), "r3c2 ");
    // After the swap row 3 carries key 4 and row 4 carries key 3. The write to key 3 below
    // therefore lands in row 4, so callers can go on using the key they know.
    EXPECT_EQ(iZeilenSchluessel(3), 4);
    EXPECT_EQ(iZeilenSchluessel(4), 3);
    TABELLE_ZELLE_FORMATIEREN(panel, t, 3, 3, "key 3");
    EXPECT_EQ(Zelle(t, 3, 4), "key 3");
    TableRect sel;
    GetTableSelection(panel, t, &sel);
    // The selection moves along with the row, so picking the same item again would act on the same
    // record.
    EXPECT_EQ(sel.top, 4);
    EXPECT_EQ(sel.height, 1);
    EXPECT_EQ(sel.width, 3);
    int farbe = 0;
    GetTableCellAttribute(panel, t, TablePoint{2, 3}, ATTR_TEXT_COLOR, &farbe);
    EXPECT_EQ(farbe, VAL_RED);  // attributes stay with their places
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "user text");
}

TEST_F(Tables, RowMovesThatDoNothing) {
    const int t = TextTabelle(5);
    // Column 3 is centred, so its numbers read back without padding.
    for (int r = 1; r <= 5; ++r) TABELLE_ZELLE_FORMATIEREN(panel, t, r, 3, std::to_string(r).c_str());
    const int hoch = 1, runter = 2;
    // A move needs exactly one row, selected over its full width, with a neighbour in the wanted
    // direction. Each case breaks one of these conditions.
    struct Case {
        const char* what;
        TableRect sel;
        int item;
    } cases[] = {
        {"up on row 1", {1, 1, 1, 3}, hoch},         {"down on the last row", {5, 1, 1, 3}, runter},
        {"a single cell", {3, 2, 1, 1}, runter},     {"two rows", {2, 1, 2, 3}, hoch},
        {"a row from column 2", {3, 2, 1, 2}, hoch}, {"nothing selected", {0, 0, 0, 0}, runter},
    };
    for (const auto& c : cases) {
        SetTableSelection(panel, t, c.sel);
        ScriptCtrlMenuPick(panel, t, c.item);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(Zelle(t, 3, r), std::to_string(r)) << c.what;
            // The keys are checked beside the texts, because exchanged keys alone would leave the
            // display unchanged and misdirect the next write.
            EXPECT_EQ(iZeilenSchluessel(r), r) << c.what;
        }
    }
}

namespace {

// Top of row `zeile` of a table at top 10 with a 20-pixel column-label row and 19-pixel rows,
// counted from the first row shown.
int ZeilenOben(int zeile, int erste) {
    // Row 9 with row 6 shown first lies at 10 + 20 + 3 * 19 = 87.
    return 10 + 20 + (zeile - erste) * 19;
}

}  // namespace

TEST_F(Tables, PickListOnADoubleClickedCell) {
    const int t = TextTabelle(20, 3, 0);
    InstallCtrlCallback(panel, t, ShowList, nullptr);
    const char* const items[] = {"alpha", "beta", "gamma"};
    const int list = AUSWAHLLISTE_FUELLEN(-1, panel, t, items, 3);
    ASSERT_GT(list, 0);
    // Row -1 assigns the list to column 3 as a whole; the cases below open it in rows 2, 4 and 9.
    ASSERT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, t, -1, 3, list), 0);
    // Only row 2 holds the text of an item, so the list opens there at index 1 and in the other
    // rows at index 0.
    for (int r = 1; r <= 20; ++r) TABELLE_ZELLE_FORMATIEREN(panel, t, r, 3, r == 2 ? "beta" : "none");

    struct Case {
        const char* what;
        int row, column, erste;
        int pick;          // index chosen by the user, -1 commits the list as shown
        int shownIndex;    // index selected when the list appears
        std::string cell;  // afterwards
    } cases[] = {
        {"item found", 2, 3, 1, 2, 1, "gamma"},
        {"item not found selects the first", 4, 3, 1, -1, 0, "alpha"},
        {"scrolled table", 9, 3, 6, 1, 0, "beta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCtrlAttribute(panel, t, ATTR_FIRST_VISIBLE_ROW, c.erste);
        int erste = 0;
        GetCtrlAttribute(panel, t, ATTR_FIRST_VISIBLE_ROW, &erste);
        // The expected position of the list is computed from the first visible row, so the table
        // must really have scrolled to it.
        ASSERT_EQ(erste, c.erste);
        // The scripted click carries no cell, so the active cell decides where the list opens.
        SetActiveTableCell(panel, t, TablePoint{c.column, c.row});
        int shown = -2, top = 0, left = 0, visible = 0;
        // This action is queued ahead of the pick, so it sees the list as it appears, before a
        // choice changes the index or hides it.
        ScriptQueueAction([&]() {
            GetCtrlIndex(panel, list, &shown);
            GetCtrlAttribute(panel, list, ATTR_TOP, &top);
            GetCtrlAttribute(panel, list, ATTR_LEFT, &left);
            GetCtrlAttribute(panel, list, ATTR_VISIBLE, &visible);
        });
        if (c.pick >= 0)
            ScriptQueueValue(panel, list, c.pick);
        else
            ScriptQueueCommit(panel, list);
        ScriptClick(panel, t, EVENT_LEFT_DOUBLE_CLICK);
        EXPECT_EQ(shown, c.shownIndex);
        EXPECT_EQ(visible, 1);
        EXPECT_EQ(top, ZeilenOben(c.row, c.erste));
        // The table starts at 10, column 1 begins 19 further on, and two columns of 80 come before
        // column 3, which gives 189.
        EXPECT_EQ(left, 10 + 19 + 80 + 80);
        EXPECT_EQ(Zelle(t, 3, c.row), c.cell);
        GetCtrlAttribute(panel, list, ATTR_VISIBLE, &visible);
        EXPECT_EQ(visible, 0);
        // Both queued steps must have been used up; a leftover would leak into the next case, and
        // the queued lambda refers to locals of this pass.
        EXPECT_EQ(ScriptPendingActions(), 0);
    }
}

TEST_F(Tables, DoubleClicksWithoutAPickListDoNothing) {
    const int t = TextTabelle(5, 3, 0);
    const int andere = TextTabelle(5, 3, 0);
    InstallCtrlCallback(panel, t, ShowList, nullptr);
    InstallCtrlCallback(panel, andere, ShowList, nullptr);
    const char* const items[] = {"alpha"};
    const int list = AUSWAHLLISTE_FUELLEN(-1, panel, t, items, 1);
    // Only the cell in row 2, column 2 gets the list. The three clicks then miss it in one respect
    // each: another row, another table, and a single instead of a double click.
    AUSWAHLLISTE_ZUORDNEN(panel, t, 2, 2, list);
    // A list belongs to the table it was created for, so assigning it to another one is refused.
    EXPECT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, andere, 2, 2, list), UIE_BAD_CONTROL);
    TABELLE_ZELLE_FORMATIEREN(panel, t, 1, 2, "keep");
    TABELLE_ZELLE_FORMATIEREN(panel, andere, 2, 2, "keep");
    ScriptQueueCommit(panel, list);  // would end a wait; must stay unused
    SetActiveTableCell(panel, t, TablePoint{2, 1});
    ScriptClick(panel, t, EVENT_LEFT_DOUBLE_CLICK);
    SetActiveTableCell(panel, andere, TablePoint{2, 2});
    ScriptClick(panel, andere, EVENT_LEFT_DOUBLE_CLICK);
    SetActiveTableCell(panel, t, TablePoint{2, 2});
    ScriptClick(panel, t, EVENT_LEFT_CLICK);
    // The one commit is still waiting, which shows that no click opened a list.
    EXPECT_EQ(ScriptPendingActions(), 1);
    EXPECT_EQ(Zelle(t, 2, 1), "keep ");
    EXPECT_EQ(Zelle(andere, 2, 2), "keep ");
}

TEST_F(Tables, PickListsBeyondTheirLimitsAreRefused) {
    // With 120 rows and 25 columns the table is larger than the assignment limits, so row 100 and
    // column 20 exist and are refused because of the limits alone.
    const int t = TextTabelle(120, 25, 0);
    const char* const items[] = {"a", "bb"};
    int list = 0;
    // One hundred lists can be registered, and the next creation returns UIE_BAD_INDEX.
    for (int i = 0; i < 100; ++i) {
        list = AUSWAHLLISTE_FUELLEN(-1, panel, t, items, 2);
        ASSERT_GT(list, 0) << i;
    }
    EXPECT_EQ(AUSWAHLLISTE_FUELLEN(-1, panel, t, items, 2), UIE_BAD_INDEX);
    EXPECT_EQ(AUSWAHLLISTE_FUELLEN(9999, panel, t, items, 2), 0);  // not registered
    EXPECT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, t, 100, 1, list), UIE_BAD_INDEX);
    EXPECT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, t, 1, 20, list), UIE_BAD_INDEX);
    EXPECT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, t, -1, -1, list), UIE_BAD_INDEX);  // rows 1-99, columns 1-19 kept
    EXPECT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, t, 99, 19, list), 0);
    EXPECT_EQ(AUSWAHLLISTE_ZUORDNEN(panel, t, 1, 1, 9999), 0);
    EXPECT_LT(AUSWAHLLISTE_ZUORDNEN(panel, 9999, 1, 1, list), 0);
    // A refill keeps the list and fits its width to the widest item.
    const char* const mehr[] = {"x", "a much longer item", "y"};
    EXPECT_EQ(AUSWAHLLISTE_FUELLEN(list, panel, t, mehr, 3), list);
    int n = 0, breite = 0, text = 0;
    GetNumListItems(panel, list, &n);
    EXPECT_EQ(n, 3);
    GetCtrlAttribute(panel, list, ATTR_WIDTH, &breite);
    GetCtrlTextWidth(panel, list, "a much longer item", &text);
    // The width follows the longest item plus 20 pixels, not the first or the last item.
    EXPECT_EQ(breite, text + 20);
}

// A pick list created on another panel than the registered table's is filled on its own panel
// (and refilled there); the table's panel gets no items.
TEST_F(Tables, PickListIsFilledOnThePanelItWasCreatedOn) {
    const int t = TextTabelle(3);
    const char* const items[] = {"a", "bb"};
    const int erste = AUSWAHLLISTE_FUELLEN(-1, panel, t, items, 2);
    ASSERT_GT(erste, 0);
    const int andere = NewPanel(0, "Other", 20, 20, 200, 300);
    ASSERT_GT(andere, 0);
    const char* const drei[] = {"x", "y", "z"};
    const int list = AUSWAHLLISTE_FUELLEN(-1, andere, t, drei, 3);
    ASSERT_GT(list, 0);
    int n = 0;
    // The new list is looked up on its own panel, because a control handle has a meaning only
    // together with its panel.
    EXPECT_EQ(GetNumListItems(andere, list, &n), 0);
    EXPECT_EQ(n, 3);
    // n still holds 3 from the other list, so it is cleared before the result of the next read is
    // judged.
    n = 0;
    GetNumListItems(panel, erste, &n);
    EXPECT_EQ(n, 2) << "the first list keeps its items";
    const char* const eins[] = {"only"};
    EXPECT_EQ(AUSWAHLLISTE_FUELLEN(list, andere, t, eins, 1), list);
    GetNumListItems(andere, list, &n);
    EXPECT_EQ(n, 1);
    std::string label;
    GetLabelFromIndex(andere, list, 0, &label);
    EXPECT_EQ(label, "only");
    // TearDown discards only the fixture's own panel, so this second one has to go here.
    DiscardPanel(andere);
}
