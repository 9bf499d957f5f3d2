// The limit check on data sets with chosen violations, the correction list shown and answered by
// the scripted user (grabbed to PNG), and the corrections sent to the simulated card.
#include "ui_link/limit_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "link/link2_fixture.h"
#include "link/transfers.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/table.h"
#include "platform/util/charset.h"
#include "state/addressing.h"
#include "state/device_ident.h"
#include "state/factors.h"
#include "state/limits.h"
#include "state/names.h"
#include "state/parameters.h"
#include "state/presentation.h"
#include "state/program_state.h"
#include "state/units.h"
#include "state/window_codes.h"
#include "support/box_answers.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"
#include "ui/tables.h"

namespace {

// Every element of every integer and real parameter set to its default.
void AlleDefaults() {
    // The loop ends at the table size or at the first parameter number 0, whichever comes first.
    for (int k = 0; k < ANZAHL_PARAMETER && ParameterNummern[k]; ++k) {
        const int nr = ParameterNummern[k];
        const int typ = ParameterTypen[k];
        if (typ < 1 || typ > 4) continue;
        // The size is in bytes. Types 1 and 3 hold 4-byte integers, types 2 and 4 hold 8-byte
        // reals, so 16 bytes are four elements of type 3 but two of type 4.
        const int n = iGetParamGroesse(typ, nr) / (typ == 1 || typ == 3 ? 4 : 8);
        for (int e = 0; e < n; ++e) {
            int t = 0;
            // The default is written straight into the parameter's own storage, and an element
            // without an address is skipped.
            if (void* a = piGetParamAdresse(&t, nr, e)) iGetParamDefault(a, nr, e);
        }
    }
}

// True when the parameter's class text contains both the class letter and the text of the current
// card type. The card type comes from the program state, so the ident must be set before anything
// is filtered with this.
bool HatKlasse(int nr, const char* klasse) {
    char k[8] = {}, typ[4];
    iGetParamKlasse(k, nr);
    KARTENTYP_TEXT(typ);
    return std::strstr(k, klasse) && std::strstr(k, typ);
}

int LeseGruppe(int nr) {
    int g = 0;
    iGetParamLeseBefehl(&g, nr, 0);
    return g;
}

// A parameter the check tests, with limits that leave room on both sides of its default.
struct Kandidat {
    // `k` is the index in the parameter tables. `schritt` is the display step of a real parameter
    // and stays 0 for integers.
    int nr = 0, k = 0, typ = 0;
    double min = 0, max = 0, def = 0, schritt = 0;
};
// Goes through the parameter table in its own order and keeps that order, which the tests rely on
// when they expect the rows of the correction list. Limits and default are those of the given
// element, so a candidate taken with element 1 describes that element and not element 0.
std::vector<Kandidat> Kandidaten(const char* klasse, int typ, int element = 0) {
    std::vector<Kandidat> out;
    for (int k = 0; k < ANZAHL_PARAMETER && ParameterNummern[k]; ++k) {
        const int nr = ParameterNummern[k];
        if (ParameterTypen[k] != typ || !iParamGrenzwertPruefbar(nr) || !HatKlasse(nr, klasse)) continue;
        if (nr == 131 || nr == 121 || nr == 41 || nr == 61)
            continue;  // the check adapts or the texts use them
        Kandidat c{nr, k, typ};
        int t = 0;
        if (!piGetParamAdresse(&t, nr, element)) continue;
        if (typ == 1 || typ == 3) {
            int mn = 0, mx = 0, d = 0;
            // The tests write min - 1 and max + 1, so limits at the ends of the int range are left
            // out: those sums would overflow. The default must lie within the limits, since it is
            // the value a correction puts back.
            if (!iGetParamMin(&mn, nr, element) || !iGetParamMax(&mx, nr, element) ||
                !iGetParamDefault(&d, nr, element) || mn >= mx || d < mn || d > mx || mn == INT_MIN ||
                mx == INT_MAX)
                continue;
            c.min = mn, c.max = mx, c.def = d;
        } else {
            double mn = 0, mx = 0, d = 0, f = 0;
            if (!iGetParamMin(&mn, nr, element) || !iGetParamMax(&mx, nr, element) ||
                !iGetParamDefault(&d, nr, element))
                continue;
            iGetParamAnzeigeFaktor(&f, nr);
            // Asks for a range of at least four display steps; with a step of 0.1 that is 0.4
            // between minimum and maximum. Written as !(f > 0), the test also drops a factor that
            // is not a number.
            if (!(f > 0) || mn + 4 * f > mx || d < mn || d > mx) continue;
            c.min = mn, c.max = mx, c.def = d, c.schritt = f;
        }
        out.push_back(c);
    }
    return out;
}

// Writes straight to the storage instead of calling iSetParamWert, so a value outside the limits
// gets there unchanged and the check has something to find. The type reported with the address
// decides between int and double.
void Setze(int nr, int e, double v) {
    int t = 0;
    void* a = piGetParamAdresse(&t, nr, e);
    ASSERT_TRUE(a) << nr;
    if (t == 1 || t == 3)
        *static_cast<int*>(a) = static_cast<int>(v);
    else
        *static_cast<double*>(a) = v;
}
double Wert(int nr, int e = 0) {
    int t = 0;
    void* a = piGetParamAdresse(&t, nr, e);
    // With no address the result is a number no test expects, so the comparison fails instead of
    // reading through a null pointer.
    if (!a) return -12345;
    return t == 1 || t == 3 ? *static_cast<int*>(a) : *static_cast<double*>(a);
}

std::string Name(int nr, int e) {
    char n[PARAM_NAME_GROESSE] = {};
    iGetParamName(n, nr, e, 0);
    return n;
}

// Fixture for the check itself. It sets up a VL6 card of type 2 with its parameters at their
// defaults, then starts the box watcher. The list of corrections and its count are globals that
// outlive a test, so they are cleared again at the end.
class LimitCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        ZustandZuruecksetzen();
        ParameterTypenFuellen();
        vTabellenZuruecksetzen();
        SET_VL6_FAMILIE(1);
        // The ident comes before the defaults and the checks, because the filters and the limits
        // are read for the card now set.
        SET_GERAETEKENNUNG(devsim::DefaultIdent(devsim::Family::Vl6, 2).c_str());
        SET_REGLER(2);
        AlleDefaults();
        // Has to follow AlleDefaults, which resets the language along with everything else.
        ASSERT_EQ(iSetParamWert(61, 0, nullptr, 1, 0.0), 0);
        // One run for each class lets the check settle whatever the defaults themselves leave
        // open. What a later run lists then comes from the test's own values.
        for (const char* k : {"p", "f", "l"}) iGrenzwertPruefung(k, 0);
        boxen.emplace();
    }
    void TearDown() override {
        boxen.reset();
        // List and count belong together and are reset together.
        GrenzwertListe.clear();
        iGrenzwertAnzahl = 0;
        ZustandZuruecksetzen();
    }
    std::optional<BoxWaechter> boxen;
};

}  // namespace

TEST_F(LimitCheck, ChosenViolationsAreCorrectedAndListed) {
    // The base for everything below: untouched defaults give no finding, and the message function
    // then returns at once without a box.
    ASSERT_EQ(iGrenzwertPruefung("p", 0), 0);
    EXPECT_EQ(iGrenzwertAnzahl, 0);
    EXPECT_EQ(iGrenzwertMeldung(1), 1);  // nothing to show
    EXPECT_TRUE(boxen->Kaesten().empty());

    const auto ganz = Kandidaten("p", 1);
    const auto reell = Kandidaten("p", 2);
    const auto feld = Kandidaten("p", 3, 1);
    ASSERT_GE(ganz.size(), 2u);
    ASSERT_FALSE(reell.empty());
    ASSERT_FALSE(feld.empty());
    // `a` comes before `b` in the table, and the size check above makes them two different
    // parameters. The cases with two violations depend on this order.
    const Kandidat a = ganz.front(), b = ganz.back(), r = reell.front(), f = feld.front();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Verletzung {
        Kandidat c;
        int e;
        double v;
    };
    struct Zeile {
        int nr, e;
        // The current value as text; an empty string leaves it unchecked.
        std::string akt;
    };
    auto txt = [](double v, bool ganzzahl) {
        if (std::isnan(v)) return std::string("NaN");
        if (ganzzahl) return std::to_string(static_cast<int>(v));
        char t[64];
        std::snprintf(t, sizeof t, "%g", v);
        return std::string(t);
    };
    // The expected result is 0 for no finding, 1 for a value below its minimum and 2 for one above
    // its maximum. With two violations the later one in table order decides, so "above then below"
    // gives 1. A real may miss its limit by one display step: with minimum 0 and step 0.1, -0.1
    // stays while -0.15 is corrected. Not a number counts as below.
    struct Case {
        const char* what;
        std::vector<Verletzung> set;
        int result;
        std::vector<Zeile> rows;
    } cases[] = {
        {"integer below its minimum", {{a, 0, a.min - 1}}, 1, {{a.nr, 0, txt(a.min - 1, true)}}},
        {"integer above its maximum", {{a, 0, a.max + 1}}, 2, {{a.nr, 0, txt(a.max + 1, true)}}},
        {"real one display step below", {{r, 0, r.min - r.schritt}}, 0, {}},
        {"real more than one step below", {{r, 0, r.min - 1.5 * r.schritt}}, 1, {{r.nr, 0, ""}}},
        {"real more than one step above", {{r, 0, r.max + 1.5 * r.schritt}}, 2, {{r.nr, 0, ""}}},
        {"real not a number", {{r, 0, nan}}, 1, {{r.nr, 0, "NaN"}}},
        {"array element", {{f, 1, f.max + 1}}, 2, {{f.nr, 1, txt(f.max + 1, true)}}},
        {"below then above", {{a, 0, a.min - 1}, {b, 0, b.max + 1}}, 2, {{a.nr, 0, ""}, {b.nr, 0, ""}}},
        {"above then below", {{a, 0, a.max + 1}, {b, 0, b.min - 1}}, 1, {{a.nr, 0, ""}, {b.nr, 0, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& v : c.set) Setze(v.c.nr, v.e, v.v);
        EXPECT_EQ(iGrenzwertPruefung("p", 0), c.result);
        // An assertion, since the loop below indexes the list with the number of expected rows.
        ASSERT_EQ(iGrenzwertAnzahl, static_cast<int>(c.rows.size()));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto& z = GrenzwertListe[i];
            EXPECT_EQ(z.iParamNummer, c.rows[i].nr);
            EXPECT_EQ(z.iElement, c.rows[i].e);
            EXPECT_EQ(z.sParamName, Name(z.iParamNummer, z.iElement));
            if (!c.rows[i].akt.empty()) {
                EXPECT_EQ(z.sAktWert, c.rows[i].akt);
            }
            EXPECT_FALSE(z.sMinWert.empty());
            EXPECT_FALSE(z.sMaxWert.empty());
        }
        for (const auto& v : c.set) {
            if (c.result != 0) {
                // A finding puts the default back. `f` was collected with element 1, so its
                // default is the right one for the array case.
                EXPECT_EQ(Wert(v.c.nr, v.e), v.e == 0 ? v.c.def : f.def) << v.c.nr;
            } else {
                // Within the tolerance nothing is corrected and the odd value must still be there.
                EXPECT_EQ(Wert(v.c.nr, v.e), v.v);
            }
            // Puts the default back for the next case. This matters after a tolerated value, which
            // the check left as it was.
            Setze(v.c.nr, v.e, v.e == 0 ? v.c.def : f.def);
        }
    }
    // An integer's default carries its unit in brackets; a real's does not.
    Setze(a.nr, 0, a.max + 1);
    // Two display steps over the maximum is beyond the one-step tolerance, so the real is sure to
    // get its row.
    Setze(r.nr, 0, r.max + 2 * r.schritt);
    iGrenzwertPruefung("p", 0);
    ASSERT_EQ(iGrenzwertAnzahl, 2);
    char einheit[PARAM_EINHEIT_GROESSE];
    // The unit is asked for with the default as its value. A default of 10 with the unit mA is
    // expected as "10 [mA]".
    iGetParamEinheit(einheit, a.nr, 0, 0, static_cast<int>(a.def));
    for (const auto& z : GrenzwertListe) {
        if (z.iParamNummer == a.nr) {
            EXPECT_EQ(z.sDefaultWert, std::to_string(static_cast<int>(a.def)) + " [" + einheit + "]");
        } else {
            EXPECT_EQ(z.sDefaultWert.find('['), std::string::npos);
        }
    }
}

TEST_F(LimitCheck, GroupAndClassFilters) {
    const auto ganz = Kandidaten("p", 1);
    std::optional<Kandidat> dbh, andere;
    for (const auto& c : ganz) {
        // Picks the first integer read in group DBh and the first one read in another group.
        if (LeseGruppe(c.nr) == 0xDB && !dbh) dbh = c;
        if (LeseGruppe(c.nr) != 0xDB && !andere) andere = c;
    }
    ASSERT_TRUE(dbh && andere);
    Setze(dbh->nr, 0, dbh->max + 1);
    Setze(andere->nr, 0, andere->max + 1);
    // A group other than 0 limits the check to the parameters read in that group: `andere` is just
    // as far over its maximum but gets no row and keeps its value.
    EXPECT_EQ(iGrenzwertPruefung("p", 0xDB), 2);
    ASSERT_EQ(iGrenzwertAnzahl, 1);
    EXPECT_EQ(GrenzwertListe[0].iParamNummer, dbh->nr);
    EXPECT_EQ(Wert(andere->nr), andere->max + 1);

    // A device factor is never tested by a check of stored parameters.
    auto faktoren = Kandidaten("f", 2);
    // Falls back to integer factors when the card type has no suitable real one.
    if (faktoren.empty()) faktoren = Kandidaten("f", 1);
    ASSERT_FALSE(faktoren.empty());
    const Kandidat k = faktoren.front();
    // An integer has step 0 and goes 100 over its maximum; a real goes at least 100 steps over,
    // far beyond the tolerance.
    Setze(k.nr, 0, k.max + 100 * std::max(1.0, k.schritt));
    // This run has no group filter, so it also finds `andere`, still over its maximum. The loop
    // therefore looks for the factor's number instead of expecting an empty list.
    iGrenzwertPruefung("p", 0);
    for (const auto& z : GrenzwertListe) EXPECT_NE(z.iParamNummer, k.nr);
    EXPECT_EQ(Wert(k.nr), k.max + 100 * std::max(1.0, k.schritt));
    EXPECT_GT(iGrenzwertPruefung("f", 0), 0);
    EXPECT_EQ(Wert(k.nr), k.def);
}

TEST_F(LimitCheck, SignalTypeFollowsTheOperatingModeWithoutARow) {
    SET_GERAETEKENNUNG(devsim::DefaultIdent(devsim::Family::Vl6, 0).c_str());
    SET_REGLER(0);
    // Taken again after the change from type 2 to type 0, so that the data match the new card
    // before the check settles them.
    AlleDefaults();
    iGrenzwertPruefung("p", 0);
    // The operating mode stays at its default; the signal type is set against it.
    const int betriebsart = static_cast<int>(Wert(121));
    // The choice of the wrong signal type below holds for the modes 1 to 4.
    ASSERT_TRUE(betriebsart >= 1 && betriebsart <= 4) << betriebsart;
    // Mode 2 goes with signal type 1, the other three with 0, and this picks the opposite. In mode
    // 2 the test writes 0 and expects 1 - 0 = 1 back.
    const int falsch = betriebsart == 2 ? 0 : 1;
    Setze(131, 0, falsch);
    EXPECT_EQ(iGrenzwertPruefung("p", 0), 0);
    EXPECT_EQ(Wert(131), 1 - falsch);
    // The adjustment is silent: no row and result 0. On failure the message names the first
    // parameter listed.
    EXPECT_EQ(iGrenzwertAnzahl, 0) << (GrenzwertListe.empty() ? 0 : GrenzwertListe[0].iParamNummer) << " "
                                   << (GrenzwertListe.empty() ? "" : GrenzwertListe[0].sAktWert);
    EXPECT_TRUE(boxen->Kaesten().empty());
}

namespace {

// A damaged data set: every numeric element but the language (61) far below its limits. Returns
// how many elements were spoilt.
int AllesBeschaedigen() {
    // The values go straight to the storage, as in Setze. The language is spared because the texts
    // of the list depend on it.
    int elemente = 0;
    for (int k = 0; k < ANZAHL_PARAMETER && ParameterNummern[k]; ++k) {
        const int nr = ParameterNummern[k];
        const int typ = ParameterTypen[k];
        if (typ < 1 || typ > 4 || nr == 61) continue;
        const int n = iGetParamGroesse(typ, nr) / (typ == 1 || typ == 3 ? 4 : 8);
        for (int e = 0; e < n; ++e) {
            int t = 0;
            void* a = piGetParamAdresse(&t, nr, e);
            if (!a) continue;
            // Counted after the address check, so the result covers just the elements really
            // overwritten.
            ++elemente;
            if (typ == 1 || typ == 3)
                *static_cast<int*>(a) = INT_MIN;
            else
                *static_cast<double*>(a) = -1e300;
        }
    }
    return elemente;
}

}  // namespace

TEST_F(LimitCheck, DamagedDataSetListsEveryRow) {
    ASSERT_GT(AllesBeschaedigen(), 0);
    EXPECT_NE(iGrenzwertPruefung("p", 0), 0);
    EXPECT_GT(iGrenzwertAnzahl, 100);
    EXPECT_EQ(iGrenzwertAnzahl, static_cast<int>(GrenzwertListe.size()));
    for (const auto& z : GrenzwertListe) {
        // The row texts stay bounded even here: -1e300 written out in full would have more than
        // 300 digits. Names are counted in characters, not bytes, because an umlaut takes two
        // bytes in UTF-8.
        EXPECT_LE(z.sAktWert.size(), 30u);
        EXPECT_LE(Utf8Length(z.sParamName), 100u);
    }
    // The dialog shows every row.
    int zeilen = 0;
    // The step runs inside iGrenzwertMeldung below, so the locals it refers to are still alive.
    // The table's control number is found by trying 1 to 19 until one of them answers as a table.
    boxen->Aktion([&]() {
        const int p = GetActivePanel();
        for (int c = 1; c < 20; ++c)
            if (GetNumTableRows(p, c, &zeilen) == 0) break;
        ScriptCommit(p, P_ERROR_OK);
    });
    EXPECT_EQ(iGrenzwertMeldung(0), 0);
    // The table has a row for each place in the parameter table, even when the list is shorter.
    EXPECT_EQ(zeilen, ANZAHL_PARAMETER);
    // A list longer than a data set's 339 rows is shown whole.
    GrenzwertListe.resize(500, GrenzwertListe.front());
    GrenzwertListe.back().sParamName = "last";
    iGrenzwertAnzahl = 500;
    std::string letzte;
    boxen->Aktion([&]() {
        const int p = GetActivePanel();
        for (int c = 1; c < 20; ++c)
            if (GetNumTableRows(p, c, &zeilen) == 0) {
                // A cell is addressed by column and then row, both counted from 1, so this is the
                // name in row 500. Names are shown with a leading space.
                GetTableCellVal(p, c, TablePoint{1, 500}, &letzte);
                break;
            }
        ScriptCommit(p, P_ERROR_OK);
    });
    EXPECT_EQ(iGrenzwertMeldung(0), 0);
    EXPECT_EQ(zeilen, 500);
    EXPECT_EQ(letzte, " last");
}

// ---- the dialog ----

namespace {

// A list of `n` made-up rows.
void Liste(int n) {
    GrenzwertListe.clear();
    for (int i = 0; i < n; ++i) {
        GrenzwertEintrag z;
        z.iParamNummer = 1000 + i;
        z.sParamName = "Parameter " + std::to_string(i + 1) + (i == 0 ? " Überlänge und Umlaute" : "");
        z.sAktWert = std::to_string(-i - 1);
        z.sMinWert = "0";
        z.sMaxWert = "100.5";
        z.sDefaultWert = "10 [mA]";
        GrenzwertListe.push_back(z);
    }
    iGrenzwertAnzahl = n;
}

// Finds the table by trying the control numbers 1 to 19; 0 means the panel has none there.
int Tabelle(int panel) {
    int n = 0;
    for (int c = 1; c < 20; ++c)
        if (GetNumTableRows(panel, c, &n) == 0) return c;
    return 0;
}

// Path for a grabbed picture, with the directory created if needed. An empty string, when
// TERV_TEST_OUTPUT is not set or the directory cannot be made, tells the caller to skip the grab.
std::string Ausgabe(const std::string& name) {
    const char* base = std::getenv("TERV_TEST_OUTPUT");
    if (!base || !QDir().mkpath(base)) return {};
    return std::string(base) + "/" + name;
}

// The list with few rows and with more than it shows at once, in German and English; each case on
// its own, so that each stays short on a busy machine.
struct ListenFall {
    // `sprache` is the value of parameter 61: 0 for German, 1 for English.
    int rows, sprache;
    const char* png;
    const char* title;
    const char* text;
    const char* column5;
    const char* help;
};
const ListenFall kListenFaelle[] = {
    {4, 0, "correction_list_de_4.png", " Grenzwertfehler", "Folgende Parameter wurden auf den Default Wert gesetzt:",
     "Default Wert", "Hilfe"},
    {14, 0, "correction_list_de_14.png", " Grenzwertfehler",
     "Folgende Parameter wurden auf den Default Wert gesetzt:", "Default Wert", "Hilfe"},
    {10, 1, "correction_list_en_10.png", " Limiting error", "The following parameters are set to default value:",
     "Default value", "Help"},
    {11, 1, "correction_list_en_11.png", " Limiting error", "The following parameters are set to default value:",
     "Default value", "Help"},
};
// GoogleTest calls this to name the case in its messages; without it the struct would be printed
// as raw bytes.
void PrintTo(const ListenFall& f, std::ostream* os) {
    *os << f.png;
}
class LimitCheckListe : public LimitCheck, public ::testing::WithParamInterface<ListenFall> {};

}  // namespace

TEST_P(LimitCheckListe, ListShownWithAndWithoutScrollBar) {
    const ListenFall& c = GetParam();
    // Replaces the English set by the fixture, before the dialog picks its texts.
    iSetParamWert(61, 0, nullptr, c.sprache, 0.0);
    Liste(c.rows);
    std::string title, text, column5, help, cell1, cellLast, cellAfter;
    int scroll = -1, zeilen = 0, cursor = -1;
    // The wait cursor is on before the call. The dialog must turn it off while it waits for the
    // user, seen in the step as 0, and turn it on again on return.
    SetWaitCursor(1);
    boxen->Aktion([&]() {
        const int p = GetActivePanel();
        const int t = Tabelle(p);
        cursor = GetWaitCursorState();
        GetPanelAttribute(p, ATTR_TITLE, &title);
        GetCtrlVal(p, P_ERROR_TEXT, &text);
        GetCtrlAttribute(p, P_ERROR_HILFE, ATTR_LABEL_TEXT, &help);
        GetCtrlAttribute(p, t, ATTR_SCROLL_BARS, &scroll);
        GetNumTableRows(p, t, &zeilen);
        GetTableColumnAttribute(p, t, 5, ATTR_LABEL_TEXT, &column5);
        GetTableCellVal(p, t, TablePoint{1, 1}, &cell1);
        // Column 2 is the current value, so 14 rows end with -14. The cell read after it lies one
        // row further down and must be empty.
        GetTableCellVal(p, t, TablePoint{2, c.rows}, &cellLast);
        GetTableCellVal(p, t, TablePoint{1, c.rows + 1}, &cellAfter);
        if (const std::string png = Ausgabe(c.png); !png.empty()) {
            EXPECT_EQ(ScriptGrabPanel(p, png), 0);
        }
        ScriptCommit(p, P_ERROR_OK);
    });
    EXPECT_EQ(iGrenzwertMeldung(0), 0);
    EXPECT_EQ(GetWaitCursorState(), 1);
    // The cursor state would otherwise carry over into later tests.
    SetWaitCursor(0);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(text, c.text);
    EXPECT_NE(help.find(c.help), std::string::npos) << help;
    EXPECT_EQ(column5, c.column5);
    EXPECT_EQ(scroll, c.rows > 8 ? 2 : 0);  // every row within reach
    EXPECT_EQ(zeilen, ANZAHL_PARAMETER);
    EXPECT_EQ(cell1, " Parameter 1 Überlänge und Umlaute");
    EXPECT_EQ(cellLast, std::to_string(-c.rows));
    EXPECT_EQ(cellAfter, "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LimitCheckListe, ::testing::ValuesIn(kListenFaelle),
                         [](const ::testing::TestParamInfo<ListenFall>& i) {
                             // GoogleTest wants unique names of letters and digits, so the PNG
                             // name with its dot cannot serve. The first case becomes
                             // "German4Rows".
                             return std::string(i.param.sprache == 0 ? "German" : "English") +
                                    std::to_string(i.param.rows) + "Rows";
                         });

// The rows of a damaged data set (every element far below its limits) in German and English: each
// column is as wide as its widest text and title (with the cell's margins), and the table shows
// every column beside the scroll bar, so no text is cut short ("1 [Sollwert unipolar (…").
TEST_F(LimitCheck, EveryColumnShowsItsTextsWhole) {
    for (const int sprache : {0, 1}) {
        SCOPED_TRACE(sprache == 0 ? "de" : "en");
        // The round before left a corrected data set and its language behind, so both are set up
        // again before the damage.
        AlleDefaults();
        ASSERT_EQ(iSetParamWert(61, 0, nullptr, sprache, 0.0), 0);
        ASSERT_GT(AllesBeschaedigen(), 0);
        ASSERT_NE(iGrenzwertPruefung("p", 0), 0);
        ASSERT_GT(iGrenzwertAnzahl, 100);
        boxen->Aktion([&]() {
            const int p = GetActivePanel();
            int tabelle = 0, n = 0;
            for (int c = 1; c < 20 && !tabelle; ++c)
                if (GetNumTableRows(p, c, &n) == 0) tabelle = c;
            // Reaches through to the Qt widget, because the column widths in pixels have to be
            // compared with the text as Qt would draw it.
            auto* table = qobject_cast<QTableWidget*>(gui::FindControl(p, tabelle)->widget.data());
            ASSERT_NE(table, nullptr);
            const QFontMetrics m(table->font());
            // The item view's text margin on either side of a cell's text.
            const int rand = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            for (int c = 0; c < table->columnCount(); ++c) {
                const int breite = table->horizontalHeader()->sectionSize(c);
                const QString titel = table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : "";
                EXPECT_LE(m.horizontalAdvance(titel) + rand, breite) << "title of column " << c + 1;
                // Stops at the listed rows; the table goes on with empty ones.
                for (int r = 0; r < iGrenzwertAnzahl; ++r) {
                    const QTableWidgetItem* zelle = table->item(r, c);
                    if (!zelle) continue;
                    EXPECT_LE(m.horizontalAdvance(zelle->text()) + rand, breite)
                        << "row " << r + 1 << ", column " << c + 1 << ": '" << gui::ToStd(zelle->text()) << "'";
                }
            }
            // The viewport is what remains beside a vertical scroll bar, so this also covers a
            // list long enough to need one. The horizontal bar then has nowhere to scroll.
            EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width())
                << "the columns reach past the visible part of the table";
            EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
            if (const std::string png = Ausgabe(std::string("correction_list_") + (sprache == 0 ? "de" : "en") +
                                                "_damaged.png");
                !png.empty()) {
                EXPECT_EQ(ScriptGrabPanel(p, png), 0);
            }
            ScriptCommit(p, P_ERROR_OK);
        });
        EXPECT_EQ(iGrenzwertMeldung(0), 0);
    }
}

TEST_F(LimitCheck, CloseBoxEndsTheListAsOk) {
    Liste(3);
    // No button is pressed: the close box alone has to end the dialog with the same result 0 as OK
    // without sending.
    boxen->Aktion([]() { ScriptClose(GetActivePanel()); });
    EXPECT_EQ(iGrenzwertMeldung(0), 0);
    EXPECT_EQ(boxen->OffeneAktionen(), 0);
}

// ---- sending ----

namespace {

// One write as the card sees it. The defaulted comparison lets whole vectors be compared, order
// included.
struct Write {
    int group, position;
    std::string value;
    bool operator==(const Write&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Write& w) {
    // Prints group and position in hex to make a failed comparison readable, for example "db/1f
    // '12'".
    return o << std::hex << w.group << "/" << w.position << std::dec << " '" << w.value << "'";
}

// The write that should go out for a parameter element. The text is made from the value stored at
// the time of the call, so it must be called after the check has put the default in place.
Write Erwartet(int nr, int e) {
    int g = 0;
    const int pos = iGetParamSchreibBefehl(&g, nr, e);
    char text[45];
    WertZuText(text, nr, e);
    return Write{g, pos, text};
}

// Fixture for the way from the list to the card. Verletzungen prepares the card, the violations
// and the OK for the list; the test then adds its own answers and calls iGrenzwertMeldung.
// Geschrieben and Behalten read from the simulated card what arrived, and Zeilen gives the writes
// expected for the list.
class LimitSend : public Link2Test {
  protected:
    void SetUp() override {
        Link2Test::SetUp();
        vTabellenZuruecksetzen();
    }
    void TearDown() override {
        GrenzwertListe.clear();
        iGrenzwertAnzahl = 0;
        Link2Test::TearDown();
    }
    // A card of type 2, the data set at its defaults, `n` integer violations found by the check.
    void Verletzungen(int n, devsim::ServeOptions o = {}) {
        Geraet(devsim::Family::Vl6, 2, o);
        SET_REGLER(2);
        AlleDefaults();
        for (const char* k : {"p", "f", "l"}) iGrenzwertPruefung(k, 0);
        std::vector<Kandidat> ganz;
        for (const auto& c : Kandidaten("p", 1)) {
            int g = 0;
            // Leaves out parameters whose write position is below 1Fh.
            if (iGetParamSchreibBefehl(&g, c.nr, 0) >= 0x1F) ganz.push_back(c);
        }
        ASSERT_GE(static_cast<int>(ganz.size()), n);
        for (int i = 0; i < n; ++i)
            Setze(ganz[static_cast<std::size_t>(i)].nr, 0, ganz[static_cast<std::size_t>(i)].max + 1);
        // Every chosen value is above its maximum, so the result is 2 and the list has exactly n
        // rows.
        ASSERT_EQ(iGrenzwertPruefung("p", 0), 2);
        ASSERT_EQ(iGrenzwertAnzahl, n);
        // Forgets the traffic of the set-up, so that the tests count just what the message
        // function sends.
        sim->WithCard([](devsim::Card& c) { c.ClearLog(); });
        // The OK for the list is queued here, ahead of the answers a test adds afterwards. The
        // list is shown first and the questions follow.
        boxen->Aktion([]() { ScriptCommit(GetActivePanel(), P_ERROR_OK); });
    }
    std::vector<Write> Geschrieben() {
        std::vector<Write> w;
        // The keep first writes the data-set stamp (group B6h): not a row of the list.
        for (const auto& e : sim->Writes())
            if (e.group != 0xB6) w.push_back({e.group, e.position, e.value});
        return w;
    }
    // The expected writes of the first `bis` rows, in list order. A smaller number than the list
    // has describes a transfer that stopped on the way.
    std::vector<Write> Zeilen(int bis) {
        std::vector<Write> w;
        for (int i = 0; i < bis; ++i)
            w.push_back(Erwartet(GrenzwertListe[static_cast<std::size_t>(i)].iParamNummer,
                                 GrenzwertListe[static_cast<std::size_t>(i)].iElement));
        return w;
    }
    // Counts the commands A4h, the keep that follows the writes.
    int Behalten() {
        return sim->WithCard([](devsim::Card& c) { return c.CommandCount(0xA4); });
    }
};

const char* const kFrage =
    "Do you want to update the changed\nparameter on the connected Morvelan-Electronic?";

}  // namespace

TEST_P(LimitSend, QuestionAnsweredNoWritesNothing) {
    Verletzungen(3);
    // The value after the correction. Answering No stops the sending but does not undo the change
    // in the data set.
    const double korrigiert = Wert(GrenzwertListe[0].iParamNummer);
    EXPECT_EQ(iGrenzwertMeldung(1), 0);
    EXPECT_EQ(boxen->Anzahl(kFrage), 1);
    EXPECT_TRUE(Geschrieben().empty());
    EXPECT_EQ(Behalten(), 0);
    EXPECT_EQ(Wert(GrenzwertListe[0].iParamNummer), korrigiert);
}

TEST_P(LimitSend, QuestionAnsweredYesWritesInListOrderAndKeeps) {
    Verletzungen(3);
    // With argument 1 the question comes after the list, and Yes starts the transfer. The result 1
    // stands for written and kept.
    boxen->Antwort(TASTE_JA, kFrage);
    EXPECT_EQ(iGrenzwertMeldung(1), 1);
    EXPECT_EQ(Geschrieben(), Zeilen(3));
    EXPECT_EQ(Behalten(), 1);
    // The keep comes after the last write.
    const auto log = sim->Log();
    ASSERT_FALSE(log.empty());
    // Both start at -1, so a log without a keep fails the comparison below even if it holds no
    // write either.
    int letzteSchreib = -1, behalten = -1;
    for (int i = 0; i < static_cast<int>(log.size()); ++i) {
        if (log[static_cast<std::size_t>(i)].kind == devsim::Exchange::Kind::Write) letzteSchreib = i;
        if (log[static_cast<std::size_t>(i)].kind == devsim::Exchange::Kind::Command &&
            log[static_cast<std::size_t>(i)].code == 0xA4)
            behalten = i;
    }
    EXPECT_GT(behalten, letzteSchreib);
}

TEST_P(LimitSend, FaultAtTheKthWriteGoesOffLineWithoutKeep) {
    Verletzungen(4);
    // The fault is tied to the third row's group and position, so the first two writes get
    // through. They are the ones expected on the card, followed by the drop to off-line and no
    // keep.
    const Write dritte = Erwartet(GrenzwertListe[2].iParamNummer, GrenzwertListe[2].iElement);
    sim->SetFaults({devsim::Fault(devsim::FaultKind::NoEcho, 0, -1,
                                  devsim::FaultTarget::Slot(dritte.group, dritte.position))});
    // With argument 2 the script holds no answer for the update question; the transfer follows the
    // list directly.
    EXPECT_EQ(iGrenzwertMeldung(2), 0);
    EXPECT_EQ(GET_ONLINE(), 0);
    EXPECT_EQ(Geschrieben(), Zeilen(2));
    EXPECT_EQ(Behalten(), 0);
}

TEST_P(LimitSend, CancelAnsweredYesStopsWithoutKeep) {
    Verletzungen(3);
    boxen->FortschrittAbbrechen();
    boxen->Antwort(TASTE_JA, "Would you interrupt the communication");
    EXPECT_EQ(iGrenzwertMeldung(2), 0);
    EXPECT_EQ(boxen->Anzahl("Communication was stopped!"), 1);
    // One row is already written when the cancel takes effect, so the transfer stops between rows
    // and that first write remains on the card.
    EXPECT_EQ(Geschrieben(), Zeilen(1));
    EXPECT_EQ(Behalten(), 0);
}

// The cancel comes when the only row is already written. The question must still be asked, and No
// must lead on to the keep instead of ending with the last row.
TEST_P(LimitSend, CancelAnsweredNoOnASingleRowStillKeeps) {
    Verletzungen(1);
    boxen->FortschrittAbbrechen();
    boxen->Antwort(TASTE_NEIN, "Would you interrupt the communication");
    EXPECT_EQ(iGrenzwertMeldung(2), 1);
    EXPECT_EQ(boxen->Anzahl("Would you interrupt the communication"), 1);
    EXPECT_EQ(Geschrieben(), Zeilen(1));
    EXPECT_EQ(Behalten(), 1);
}

TEST_P(LimitSend, FailedKeepGivesZero) {
    SetClockSpeed(4);  // the first try of A4h waits its 5.0 s for the echo
    Verletzungen(2);
    // The fault hits the keep command alone: both rows reach the card, but without a completed
    // keep the result is 0.
    sim->SetFaults({devsim::Fault(devsim::FaultKind::NoEcho, 0, -1, devsim::FaultTarget::Code(0xA4))});
    EXPECT_EQ(iGrenzwertMeldung(2), 0);
    EXPECT_EQ(Geschrieben(), Zeilen(2));
}

INSTANTIATE_TEST_SUITE_P(Link, LimitSend, ::testing::Values(Weg::Rs232), WegName);
