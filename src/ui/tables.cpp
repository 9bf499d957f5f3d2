// Tables, row keys and pick lists.
#include "ui/tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/table.h"

namespace {

// ---- row keys ----

constexpr int kSchluesselAnfang = 400;

// The key that display row i carries (index 0 unused by the tables). It grows with the largest
// table created; new places start with key i = i.
std::vector<int>& Schluessel() {
    // One vector serves the whole program, not one per table. It is filled on first use and again
    // after vTabellenZuruecksetzen has emptied it.
    static std::vector<int> keys;
    if (keys.empty())
        for (int i = 0; i < kSchluesselAnfang; ++i) keys.push_back(i);
    return keys;
}
// While set, the next TABELLE_ERSTELLEN puts the keys of its rows back to key i = i and clears the
// flag. TABELLE_GROESSE sets or clears it by hand.
bool gResetScharf = true;

// Makes index `zeilen` itself valid, since rows count from 1: for 400 rows the vector grows from
// 400 to 401 places. Existing keys, moved ones included, stay as they are.
void SchluesselFuer(int zeilen) {
    auto& keys = Schluessel();
    while (static_cast<int>(keys.size()) <= zeilen) keys.push_back(static_cast<int>(keys.size()));
}

// ---- pick lists ----

constexpr int kMaxListen = 100;
// Highest row and column that can carry a pick list. Index 0 stays unused, so the array below has
// one place more in each direction.
constexpr int kMaxZeile = 99;
constexpr int kMaxSpalte = 19;

// The pick lists serve a single table, the one named when the first list is created. The lists
// themselves remember their own panels.
struct Auswahl {
    bool eingerichtet = false;
    int panel = 0;  // the table they serve
    int table = 0;
    struct Liste {
        int panel;  // the panel the list was created on
        int ctrl;
    };
    std::vector<Liste> listen;  // registered ring controls
    // Starts as zeros and gets its -1 only when the first list is created. Until then
    // `eingerichtet` is false and IstTabelle keeps the readers away.
    std::array<std::array<int, kMaxSpalte + 1>, kMaxZeile + 1> zuordnung{};  // [row][column], -1 none
};
Auswahl& Listen() {
    static Auswahl a;
    return a;
}
// The registered list `list`, the one on `panel` first; null when it is not registered.
const Auswahl::Liste* Registrierte(int list, int panel = 0) {
    // The same control number may be registered on two panels. The entry on the wanted panel wins;
    // otherwise the first registered one with that number is returned.
    const Auswahl::Liste* gefunden = nullptr;
    for (const auto& l : Listen().listen) {
        if (l.ctrl != list) continue;
        if (l.panel == panel) return &l;
        if (!gefunden) gefunden = &l;
    }
    return gefunden;
}
bool Registriert(int list) {
    return Registrierte(list) != nullptr;
}
// Guards `zuordnung`: it is true only for the one table served, and only once a list exists.
bool IstTabelle(int panel, int table) {
    const Auswahl& a = Listen();
    return a.eingerichtet && a.panel == panel && a.table == table;
}

// ---- normalisation ----

int Bereich(int v, int neu) {
    // Keeps 1 to 32767 and replaces anything else, so a row height of 0 or 32768 becomes 19.
    return v < 1 || v > 32767 ? neu : v;
}
void Normalisieren(TabellenZeile& z) {
    z.iHoehe = Bereich(z.iHoehe, 19);
}
// Changes the record it is given, so the caller of TABELLE_ERSTELLEN finds the corrected values in
// its own array afterwards.
void Normalisieren(TabellenSpalte& s) {
    s.iBreite = Bereich(s.iBreite, 50);
    if (s.iZellTyp != VAL_CELL_STRING && s.iZellTyp != VAL_CELL_RING) s.iZellTyp = VAL_CELL_NUMERIC;
    if (s.iZellModus < 1 || s.iZellModus > 3) s.iZellModus = VAL_CELL_HOT;
    if (s.iAusrichtung != VAL_CELL_LEFT_JUSTIFIED && s.iAusrichtung != VAL_CELL_RIGHT_JUSTIFIED &&
        s.iAusrichtung != VAL_CELL_CENTER_JUSTIFIED)
        s.iAusrichtung = VAL_CELL_CENTER_JUSTIFIED;
}
bool Leer(const char* text) {
    return !text || !*text;
}

// ---- row moves ----

// Exchanges the values of two rows cell by cell, each by its cell's own type.
void WerteTauschen(int panel, int table, int a, int b, int spalten) {
    for (int c = 1; c <= spalten; ++c) {
        // A TablePoint is column first, then row.
        const TablePoint pa{c, a}, pb{c, b};
        int ta = 0, tb = 0;
        GetTableCellAttribute(panel, table, pa, ATTR_CELL_TYPE, &ta);
        GetTableCellAttribute(panel, table, pb, ATTR_CELL_TYPE, &tb);
        // The numeric exchange needs both cells to be numeric; a mixed pair goes through the text
        // branch. In both branches the two values are read before either is written, as the first
        // write would otherwise destroy one. Labels, heights and cell attributes stay with their
        // places.
        if (ta == VAL_CELL_NUMERIC && tb == VAL_CELL_NUMERIC) {
            double va = 0.0, vb = 0.0;
            GetTableCellVal(panel, table, pa, &va);
            GetTableCellVal(panel, table, pb, &vb);
            SetTableCellVal(panel, table, pa, vb);
            SetTableCellVal(panel, table, pb, va);
        } else {
            std::string va, vb;
            GetTableCellVal(panel, table, pa, &va);
            GetTableCellVal(panel, table, pb, &vb);
            SetTableCellVal(panel, table, pa, vb);
            SetTableCellVal(panel, table, pb, va);
        }
    }
}

// Moves the selected row by one place, up with -1 and down with +1, by exchanging it with its
// neighbour. Cell values, pick-list assignments and keys must move together, or a later write by
// key or a double click would hit the wrong row.
void ZeileVerschieben(int panel, int table, int richtung) {
    int spalten = 0, zeilen = 0;
    if (GetNumTableColumns(panel, table, &spalten) < 0 || GetNumTableRows(panel, table, &zeilen) < 0) return;
    TableRect sel;
    if (GetTableSelection(panel, table, &sel) < 0) return;
    // Only a selection of exactly one full row is moved; part of a row, or several rows, is
    // ignored.
    if (sel.left != 1 || sel.height != 1 || sel.width != spalten || spalten < 1) return;
    const int r = sel.top;
    const int s = r + richtung;
    // The first row cannot go up nor the last one down.
    if (s < 1 || s > zeilen) return;
    WerteTauschen(panel, table, r, s, spalten);
    // Selection and active cell follow the row, so that repeating the command moves the same row
    // further.
    SetTableSelection(panel, table, TableRect{s, 1, 1, spalten});
    SetActiveTableCell(panel, table, TablePoint{1, s});
    if (IstTabelle(panel, table) && r <= kMaxZeile && s <= kMaxZeile)
        std::swap(Listen().zuordnung[static_cast<std::size_t>(r)],
                  Listen().zuordnung[static_cast<std::size_t>(s)]);
    auto& keys = Schluessel();
    // Lets a caller go on addressing the row by its old key. After row 3 moves up in a fresh
    // table, place 2 holds key 3 and place 3 holds key 2, so writing to key 3 reaches display row
    // 2.
    if (r < static_cast<int>(keys.size()) && s < static_cast<int>(keys.size()))
        std::swap(keys[static_cast<std::size_t>(r)], keys[static_cast<std::size_t>(s)]);
}

// ---- placing a pick list ----

// Top and left of the cell on the panel as the table shows it now (scrolled rows left out).
void ZellOrt(int panel, int table, TablePoint zelle, int* top, int* left) {
    // Starts at the table's corner and adds the visible labels, the columns to the left and the
    // rows above. With top 10, column labels 20 high, first visible row 3 and rows of 19, a cell
    // in row 5 lies at 10 + 20 + 2 * 19 = 68.
    GetCtrlAttribute(panel, table, ATTR_TOP, top);
    GetCtrlAttribute(panel, table, ATTR_LEFT, left);
    int sichtbar = 0, v = 0;
    if (GetCtrlAttribute(panel, table, ATTR_ROW_LABELS_VISIBLE, &sichtbar) == 0 && sichtbar &&
        GetCtrlAttribute(panel, table, ATTR_ROW_LABELS_WIDTH, &v) == 0)
        *left += v;
    if (GetCtrlAttribute(panel, table, ATTR_COLUMN_LABELS_VISIBLE, &sichtbar) == 0 && sichtbar &&
        GetCtrlAttribute(panel, table, ATTR_COLUMN_LABELS_HEIGHT, &v) == 0)
        *top += v;
    for (int c = 1; c < zelle.x; ++c)
        if (GetTableColumnAttribute(panel, table, c, ATTR_COLUMN_WIDTH, &v) == 0) *left += v;
    int erste = 1;
    // If the first visible row cannot be read, the table counts as not scrolled.
    if (GetCtrlAttribute(panel, table, ATTR_FIRST_VISIBLE_ROW, &erste) != 0 || erste < 1) erste = 1;
    for (int r = erste; r < zelle.y; ++r)
        if (GetTableRowAttribute(panel, table, r, ATTR_ROW_HEIGHT, &v) == 0) *top += v;
}

}  // namespace

// Arguments out of range are replaced by defaults instead of being refused. The result is the new
// control's number, or what NewCtrl answered when it is 0 or negative.
int TABELLE_ERSTELLEN(int panel, const char* label, int top, int left, int hoehe, int breite, int spalten,
                      int zeilen, int zeilenLinien, int spaltenLinien, int zeilenLabelBreite,
                      int spaltenLabelHoehe, int rollbalken, int spaltenGroesse, int zeilenMenue,
                      std::span<TabellenZeile> zeile, std::span<TabellenSpalte> spalte) {
    // Only negative sizes and counts take the default: 0 rows or 0 columns is accepted, which is
    // why the range calls further down test for it.
    if (hoehe < 0) hoehe = 100;
    if (spalten < 0) spalten = 5;
    if (zeilen < 0) zeilen = 10;
    if (zeilenLinien != 0 && zeilenLinien != 1) zeilenLinien = 1;
    if (spaltenLinien != 0 && spaltenLinien != 1) spaltenLinien = 1;
    if (spaltenGroesse != 0 && spaltenGroesse != 1) spaltenGroesse = 1;
    if (zeilenLabelBreite < 0) zeilenLabelBreite = 19;
    if (spaltenLabelHoehe < 0) spaltenLabelHoehe = 20;
    if (rollbalken < 0 || rollbalken > 3) rollbalken = 0;

    // The records, normalised in place; missing records take their defaults.
    std::vector<TabellenZeile> zeilenDaten(static_cast<std::size_t>(zeilen), TabellenZeile{"", 19});
    std::vector<TabellenSpalte> spaltenDaten(
        static_cast<std::size_t>(spalten),
        TabellenSpalte{"", 50, VAL_CELL_NUMERIC, VAL_CELL_HOT, VAL_CELL_CENTER_JUSTIFIED});
    // Stops at the shorter of the two: surplus records are neither used nor corrected, and rows
    // without a record keep the default one.
    for (std::size_t i = 0; i < zeilenDaten.size() && i < zeile.size(); ++i) {
        Normalisieren(zeile[i]);
        zeilenDaten[i] = zeile[i];
    }
    for (std::size_t i = 0; i < spaltenDaten.size() && i < spalte.size(); ++i) {
        Normalisieren(spalte[i]);
        spaltenDaten[i] = spalte[i];
    }

    const std::string labelText = Leer(label) ? "" : label;
    const int table = NewCtrl(panel, CTRL_TABLE, labelText, top, left);
    // Returns before the keys are touched, so a failed creation leaves the armed reset for the
    // next table.
    if (table <= 0) return table;
    SetCtrlAttribute(panel, table, ATTR_HEIGHT, hoehe);
    SetCtrlAttribute(panel, table, ATTR_WIDTH, breite);

    InsertTableRows(panel, table, -1, zeilen);
    // Columns are added one at a time because each brings its own cell type.
    for (const auto& s : spaltenDaten) InsertTableColumns(panel, table, -1, 1, s.iZellTyp);

    SetCtrlAttribute(panel, table, ATTR_COLUMN_LABELS_HEIGHT, spaltenLabelHoehe);
    SetCtrlAttribute(panel, table, ATTR_ROW_LABELS_WIDTH, zeilenLabelBreite);
    SetCtrlAttribute(panel, table, ATTR_SCROLL_BARS, rollbalken);
    SetCtrlAttribute(panel, table, ATTR_ENABLE_ROW_SIZING, 0);
    SetCtrlAttribute(panel, table, ATTR_ENABLE_COLUMN_SIZING, spaltenGroesse);

    if (labelText.empty()) {
        SetCtrlAttribute(panel, table, ATTR_LABEL_VISIBLE, 0);
    } else {
        int labelBreite = 0;
        GetCtrlAttribute(panel, table, ATTR_LABEL_WIDTH, &labelBreite);
        SetCtrlAttribute(panel, table, ATTR_LABEL_VISIBLE, 1);
        // Centres the label over the table: with left 10, width 200 and a label 60 wide it starts
        // at 10 + 70 = 80.
        SetCtrlAttribute(panel, table, ATTR_LABEL_LEFT, left + (breite - labelBreite) / 2);
    }

    HideBuiltInCtrlMenuItem(panel, table, VAL_MENU_COPY);
    HideBuiltInCtrlMenuItem(panel, table, VAL_MENU_PASTE);
    HideBuiltInCtrlMenuItem(panel, table, VAL_MENU_SELECT_ALL);
    if (zeilenMenue) {
        NewCtrlMenuItem(panel, table, "Nach Oben", -1, TABELLE_ZEILE_HOCH, nullptr);
        NewCtrlMenuItem(panel, table, "Nach Unten", -1, TABELLE_ZEILE_RUNTER, nullptr);
    }

    // Table rows count from 1, the records from 0.
    for (int i = 1; i <= zeilen; ++i) {
        const TabellenZeile& z = zeilenDaten[static_cast<std::size_t>(i - 1)];
        SetTableRowAttribute(panel, table, i, ATTR_SIZE_MODE, 0);
        SetTableRowAttribute(panel, table, i, ATTR_ROW_HEIGHT, z.iHoehe);
        // A row without label text shows an empty label.
        SetTableRowAttribute(panel, table, i, ATTR_LABEL_TEXT, Leer(z.sLabel) ? "" : z.sLabel);
        // Without columns there is no cell range to set; the column loop makes the same test for
        // rows.
        if (spalten > 0)
            SetTableCellRangeAttribute(panel, table, TableRect{i, 1, 1, spalten}, ATTR_CELL_ROW_LINE,
                                       zeilenLinien);
    }
    for (int i = 1; i <= spalten; ++i) {
        const TabellenSpalte& s = spaltenDaten[static_cast<std::size_t>(i - 1)];
        SetTableColumnAttribute(panel, table, i, ATTR_SIZE_MODE, 0);
        SetTableColumnAttribute(panel, table, i, ATTR_COLUMN_WIDTH, s.iBreite);
        SetTableColumnAttribute(panel, table, i, ATTR_LABEL_TEXT, Leer(s.sLabel) ? "" : s.sLabel);
        if (zeilen > 0) {
            // A TableRect is top row, left column, number of rows, number of columns, so this one
            // covers the whole column i.
            const TableRect r{1, i, zeilen, 1};
            SetTableCellRangeAttribute(panel, table, r, ATTR_CELL_JUSTIFY, s.iAusrichtung);
            SetTableCellRangeAttribute(panel, table, r, ATTR_CELL_MODE, s.iZellModus);
            SetTableCellRangeAttribute(panel, table, r, ATTR_CELL_COLUMN_LINE, spaltenLinien);
        }
    }

    // Must come before the reset, which writes the keys up to index `zeilen`.
    SchluesselFuer(zeilen);
    // When not armed, the new table takes over the keys as earlier row moves left them. The reset
    // covers only places 0 to `zeilen`; later places keep theirs.
    if (gResetScharf) {
        auto& keys = Schluessel();
        for (int i = 0; i <= zeilen; ++i) keys[static_cast<std::size_t>(i)] = i;
        gResetScharf = false;
    }
    return table;
}

// Writes a text into the cell addressed by row key, not by display row, so the caller need not
// know of row moves. The key is looked up in Schluessel among the rows the table has.
int TABELLE_ZELLE_FORMATIEREN(int panel, int table, int schluessel, int spalte, const char* text) {
    int spalten = 0, zeilen = 0;
    if (int r = GetNumTableColumns(panel, table, &spalten); r < 0) return r;
    if (int r = GetNumTableRows(panel, table, &zeilen); r < 0) return r;
    // Key 0 passes this test but is not found below, because the search starts at place 1 and row
    // moves never touch place 0. It ends in the same error.
    if (spalte < 1 || spalte > spalten || schluessel < 0 || schluessel > zeilen) return TABELLE_INDEX_FEHLER;
    const auto& keys = Schluessel();
    int zeile = 0;
    for (int i = 1; i <= zeilen && i < static_cast<int>(keys.size()); ++i) {
        if (keys[static_cast<std::size_t>(i)] == schluessel) {
            zeile = i;
            break;
        }
    }
    if (zeile == 0) return TABELLE_INDEX_FEHLER;
    const std::string wert = text ? text : "";
    int typ = VAL_CELL_NUMERIC;
    // The column's type decides here, not that of the single cell.
    GetTableColumnAttribute(panel, table, spalte, ATTR_CELL_TYPE, &typ);
    const TablePoint zelle{spalte, zeile};
    if (typ == VAL_CELL_STRING) {
        int ausrichtung = 0;
        GetTableCellAttribute(panel, table, zelle, ATTR_CELL_JUSTIFY, &ausrichtung);
        // A blank on the side the text leans against keeps it off the cell's border; centred text
        // needs none.
        if (ausrichtung == VAL_CELL_LEFT_JUSTIFIED) return SetTableCellVal(panel, table, zelle, " " + wert);
        if (ausrichtung == VAL_CELL_RIGHT_JUSTIFIED) return SetTableCellVal(panel, table, zelle, wert + " ");
        return SetTableCellVal(panel, table, zelle, wert);
    }
    if (typ == VAL_CELL_NUMERIC) return SetTableCellVal(panel, table, zelle, wert);
    // A ring cell, or another type, is left unwritten and still reports success.
    return 0;
}

// Takes effect only when the next table is created; keys in use now do not change.
void TABELLE_GROESSE(int scharf) {
    gResetScharf = scharf != 0;
}

// Returns the key a display row carries at present, or -1 for a row outside the vector.
int iZeilenSchluessel(int zeile) {
    const auto& keys = Schluessel();
    return zeile >= 0 && zeile < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(zeile)] : -1;
}

void TABELLE_ZEILE_HOCH(int panel, int table, int, void*) {
    ZeileVerschieben(panel, table, -1);
}

void TABELLE_ZEILE_RUNTER(int panel, int table, int, void*) {
    ZeileVerschieben(panel, table, +1);
}

// With `list` -1 it creates, registers and fills a new hidden ring; with a registered number it
// refills that ring. Returns the list's number, 0 for an unregistered one, or the error when
// creation fails.
int AUSWAHLLISTE_FUELLEN(int list, int panel, int table, const char* const* eintraege, int anzahl) {
    Auswahl& a = Listen();
    if (list == -1) {
        // Checked before NewCtrl, so that a refused list leaves no control on the panel.
        if (static_cast<int>(a.listen.size()) >= kMaxListen) return UIE_BAD_INDEX;
        const int neu = NewCtrl(panel, CTRL_RING, "", 0, 0);
        if (neu < 1) return neu;
        // The first list fixes which table the pick lists belong to. Later calls may name another
        // table without changing that.
        if (!a.eingerichtet) {
            // Needed because ShowList takes only negative values as "no list"; the zeros from the
            // initialisation would pass for control 0.
            for (auto& z : a.zuordnung) z.fill(-1);
            a.panel = panel;
            a.table = table;
        }
        SetCtrlAttribute(panel, neu, ATTR_LABEL_VISIBLE, 0);
        SetCtrlAttribute(panel, neu, ATTR_VISIBLE, 0);
        a.eingerichtet = true;
        a.listen.push_back({panel, neu});
        list = neu;
    }
    // A list is filled on the panel it was created on.
    const Auswahl::Liste* liste = Registrierte(list, panel);
    // The pointer leads into `listen`, so it is fetched only after the push_back above, which may
    // move the elements.
    if (!liste) return 0;
    const int p = liste->panel;
    ClearListCtrl(p, list);
    int breiteste = 0;
    for (int i = 0; eintraege && i < anzahl; ++i) {
        // A null entry becomes an empty item rather than being skipped, so that item positions
        // match the caller's array.
        const char* text = eintraege[i] ? eintraege[i] : "";
        InsertListItem(p, list, -1, text, i);
        int w = 0;
        if (GetCtrlTextWidth(p, list, text, &w) == 0) breiteste = std::max(breiteste, w);
    }
    // Widest text plus 20 pixels of room: 60 gives 80, and an emptied list shrinks to 20.
    SetCtrlAttribute(p, list, ATTR_WIDTH, breiteste + 20);
    return list;
}

// Notes for a cell, a row, a column or the whole table which list a double click opens; -1 as row
// or column stands for all of them. An unregistered list gives 0 and changes nothing.
int AUSWAHLLISTE_ZUORDNEN(int panel, int table, int zeile, int spalte, int list) {
    if (!Registriert(list)) return 0;
    int zeilen = 0, spalten = 0;
    if (int r = GetNumTableRows(panel, table, &zeilen); r < 0) return r;
    if (int r = GetNumTableColumns(panel, table, &spalten); r < 0) return r;
    if (!IstTabelle(panel, table)) return UIE_BAD_CONTROL;
    const int z0 = zeile == -1 ? 1 : zeile, z1 = zeile == -1 ? zeilen : zeile;
    const int s0 = spalte == -1 ? 1 : spalte, s1 = spalte == -1 ? spalten : spalte;
    bool ausserhalb = false;
    for (int z = z0; z <= z1; ++z) {
        for (int s = s0; s <= s1; ++s) {
            // Places beyond the array are skipped and the rest still assigned. For all rows of a
            // table with 120, rows 1 to 99 get the list and the call answers UIE_BAD_INDEX.
            if (z < 1 || z > kMaxZeile || s < 1 || s > kMaxSpalte) {
                ausserhalb = true;
                continue;
            }
            Listen().zuordnung[static_cast<std::size_t>(z)][static_cast<std::size_t>(s)] = list;
        }
    }
    return ausserhalb ? UIE_BAD_INDEX : 0;
}

// Table callback: on a double click it lays the cell's list over the cell, waits for one user
// event, writes the chosen label into the cell and hides the list again. Other events, other
// tables and cells without a list are passed over with 0.
int ShowList(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_LEFT_DOUBLE_CLICK || !IstTabelle(panel, control)) return 0;
    TablePoint zelle;
    if (GetActiveTableCell(panel, control, &zelle) != 0) return 0;
    // The table may be larger than `zuordnung`, so the cell is tested before it is used as an
    // index.
    if (zelle.y < 1 || zelle.y > kMaxZeile || zelle.x < 1 || zelle.x > kMaxSpalte) return 0;
    const int list = Listen().zuordnung[static_cast<std::size_t>(zelle.y)][static_cast<std::size_t>(zelle.x)];
    if (list < 0) return 0;

    int top = 0, left = 0;
    ZellOrt(panel, control, zelle, &top, &left);
    SetCtrlAttribute(panel, list, ATTR_TOP, top);
    SetCtrlAttribute(panel, list, ATTR_LEFT, left);

    std::string text;
    GetTableCellVal(panel, control, zelle, &text);
    int anzahl = 0;
    GetNumListItems(panel, list, &anzahl);
    // The entry equal to the cell's present text is preselected, or the first one if none matches.
    int index = 0;
    for (int i = 0; i < anzahl; ++i) {
        std::string label;
        if (GetLabelFromIndex(panel, list, i, &label) == 0 && label == text) {
            index = i;
            break;
        }
    }
    // An empty list has no index to set.
    if (anzahl > 0) SetCtrlIndex(panel, list, index);

    SetCtrlAttribute(panel, list, ATTR_VISIBLE, 1);
    SetActiveCtrl(panel, list);
    int p = 0, c = 0;
    // Waits here for the next user event, so the index read afterwards is the one the user left.
    GetUserEvent(1, &p, &c);
    int gewaehlt = -1;
    if (GetCtrlIndex(panel, list, &gewaehlt) == 0 && gewaehlt >= 0) {
        std::string label;
        if (GetLabelFromIndex(panel, list, gewaehlt, &label) == 0)
            SetTableCellVal(panel, control, zelle, label);
    }
    // Reached whether or not a label was written, so the list does not stay open.
    SetCtrlAttribute(panel, list, ATTR_VISIBLE, 0);
    return 0;
}

// Returns to the state at program start. The registrations are forgotten, but the controls
// themselves are not discarded here.
void vTabellenZuruecksetzen() {
    auto& keys = Schluessel();
    keys.clear();
    // Called for its effect: it finds the vector empty and fills in the starting keys again.
    Schluessel();
    gResetScharf = true;
    Listen() = Auswahl{};
}
