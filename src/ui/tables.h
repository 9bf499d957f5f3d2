// Tables of the list windows, created in one call from row and column descriptions and filled cell
// by cell through row keys that follow a row's content when the user moves rows; and pick lists:
// hidden ring controls assigned to cells of one table that appear over a cell on a double click.
// Rows and columns are numbered from 1, as the table control numbers them. Main thread only.
#pragma once

#include <span>

// One row of a table: its label (null or "" for none) and its height in pixels.
struct TabellenZeile {
    const char* sLabel;
    int iHoehe;
};

// One column: label, width in pixels, cell type (VAL_CELL_NUMERIC, VAL_CELL_STRING,
// VAL_CELL_RING), cell mode (VAL_CELL_INDICATOR, VAL_CELL_HOT, VAL_CELL_VALIDATE) and
// justification (VAL_CELL_LEFT_JUSTIFIED, VAL_CELL_RIGHT_JUSTIFIED, VAL_CELL_CENTER_JUSTIFIED).
struct TabellenSpalte {
    const char* sLabel;
    int iBreite;
    int iZellTyp;
    int iZellModus;
    int iAusrichtung;
};

// The result of a cell write whose column or key is out of range.
constexpr int TABELLE_INDEX_FEHLER = -55;

// Creates a table control on `panel` at (top, left) with the size, `spalten` columns and `zeilen`
// rows described by `zeile` and `spalte` (one record per row and column; records missing at the end
// take their defaults). Out-of-range arguments take defaults: height below 0 100, a negative column
// count 5, a negative row count 10, the two cell-line flags and the column-sizing flag outside 0/1
// 1, a negative row-label width 19, a negative column-label height 20, scroll bars outside 0-3 0.
// Each record is normalised in place: a height or width outside 1-32767 becomes 19 or 50, a cell type
// other than 1 and 2 becomes 0, a cell mode outside 1-3 becomes 2, a justification other than left,
// right or centred becomes centred. An empty label hides the table's label; otherwise it stands
// centred over the table. With `zeilenMenue` the pop-up menu offers "Nach Oben" and "Nach Unten".
// Resets the row keys of its rows when a reset is armed (TABELLE_GROESSE). Returns the table's id
// (> 0), or the layer's result of the creation when that is not positive.
int TABELLE_ERSTELLEN(int panel, const char* label, int top, int left, int hoehe, int breite, int spalten,
                      int zeilen, int zeilenLinien, int spaltenLinien, int zeilenLabelBreite,
                      int spaltenLabelHoehe, int rollbalken, int spaltenGroesse, int zeilenMenue,
                      std::span<TabellenZeile> zeile, std::span<TabellenSpalte> spalte);

// Writes `text` into the cell of column `spalte` in the first row that carries row key `schluessel`:
// a text cell gets a blank before the text when left-justified, behind it when right-justified;
// a numeric cell takes the text when it reads as a number (else the layer's UIE_BAD_VALUE, nothing
// written); a ring cell is left alone (0). Returns 0, the layer's result of the write, or
// TABELLE_INDEX_FEHLER for a column, key or row out of range.
int TABELLE_ZELLE_FORMATIEREN(int panel, int table, int schluessel, int spalte, const char* text);

// Arms (1) or disarms (0) the row-key reset of the next TABELLE_ERSTELLEN.
void TABELLE_GROESSE(int scharf);

// The row key that display row `zeile` carries (-1 outside the key list). For tests and callers
// that read a row back.
int iZeilenSchluessel(int zeile);

// Pop-up menu items "Nach Oben" and "Nach Unten": move the one wholly selected row up or down by
// one. The values move, the cells' attributes stay; the moved row ends selected; the row keys and
// pick-list assignments of the two rows are swapped. The clipboard is not touched.
void TABELLE_ZEILE_HOCH(int panel, int table, int menuItem, void* callbackData);
void TABELLE_ZEILE_RUNTER(int panel, int table, int menuItem, void* callbackData);

// Creates a pick list (list -1) on `panel` for `table` (the first creation fixes the table that
// every pick list serves) or refills a registered list, with `anzahl` items (item i has value i)
// and a width that fits the widest. Returns the list's id, the layer's result of the creation when
// below 1, 0 for a list that is not registered, UIE_BAD_INDEX for a 101st list.
int AUSWAHLLISTE_FUELLEN(int list, int panel, int table, const char* const* eintraege, int anzahl);

// Assigns a registered pick list to a cell of the registered table; row -1 every row, column -1
// every column. Returns 0 (also for a list that is not registered: nothing changes), the layer's
// negative result when the table's size cannot be read, UIE_BAD_CONTROL for another table, and
// UIE_BAD_INDEX when cells beyond row 99 or column 19 were asked for (those are left out).
int AUSWAHLLISTE_ZUORDNEN(int panel, int table, int zeile, int spalte, int list);

// Control callback of the registered table: a left double click on a cell with a pick list shows
// the list over the cell as it is shown now (the cell's text, or the first item, selected), waits
// for the user's next commit and writes the chosen item's label into the cell. Returns 0.
int ShowList(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// Back to the program-start state: keys i = i with the reset armed, no pick lists. For tests.
void vTabellenZuruecksetzen();
