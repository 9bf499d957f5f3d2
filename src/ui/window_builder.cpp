// The parameter-window builder: page lists, label columns, group sizes, window size and place, tab
// pages, frames, controls by style, unit texts and buttons.
#include "ui/window_builder.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

#include "platform/gui/gui.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/modeless.h"
#include "ui/param_windows.h"
#include "ui/window_callbacks.h"

namespace {

constexpr int kRand = 10;            // left of every frame; top and left of the tab control
constexpr int kGruppenAbstand = 20;  // top of the first frame; gap between frames
constexpr int kSpaltenZusatz = 40;   // added to every column width
// Measured from the panel's edge like the frame itself, so the column starts 20 inside a frame
// that stands at 10.
constexpr int kErsteSpalte = 30;     // left of the first column inside a frame
constexpr int kErsteZeile = 20;      // top of the first row below the frame's top
constexpr int kRahmenUnten = 10;     // below the last row of a frame
constexpr int kTitelHoeher = 7;      // the caption stands above the frame's top
constexpr int kTitelEinzug = 10;     // and right of its left
constexpr int kEinheitTiefer = 2;    // the unit text below its control's top
constexpr int kKnopfBreite = 76;
constexpr int kKnopfHoehe = 24;
// Distance between the left edges of neighbouring buttons; with a width of 76 a gap of 24 remains.
constexpr int kKnopfSchritt = 100;
constexpr int kKnopfRechts = 24;
// Used twice in the window height, above and below the button row.
constexpr int kKnopfUnten = 15;
constexpr int kTextfeldHoehe = 19;
constexpr int kLampe = 15;
constexpr int kKnopfzeileBasis = 24;
constexpr int kToggleEinFarbe = 0xFFCC99;

// Size of a page's list. Further records of the same page are left out and get no control.
constexpr int kMaxSeiteneintraege = 50;

// Styles of the value controls.
constexpr int kText = 170;
constexpr int kRing = 301;
constexpr int kKnopf = 200;
constexpr int kToggle = 231;
constexpr int kLampeStil = 262;
constexpr int kCheckbox = 226;

struct Metriken {
    // The fields are filled by position in iParamFensterAufbauen, so their order must match the
    // initializer there.
    int breite;   // M1 control width
    int abstand;  // M2 gap to the unit text
    // Only reserves room in the column width; the unit text is not sized to it.
    int einheit;  // M3 unit column
    int zeile;    // M4 row pitch
};

// Per page: the records in sort order, and per group the slice of them it takes.
struct Seite {
    // Indexes into the record array, not copies. Only the first `anzahl` elements are set.
    int liste[kMaxSeiteneintraege];
    int anzahl = 0;
    // A group owns the list positions from gruppeAnfang up to, but not including, gruppeEnde.
    int gruppeAnfang[FENSTER_GRUPPEN] = {};
    int gruppeEnde[FENSTER_GRUPPEN] = {};
    // Hidden records belong to the slice but take no cell, so sizes are computed from this count
    // and not from the length of the slice.
    int gezeigt[FENSTER_GRUPPEN] = {};  // S: shown records per group
    int hoehe[FENSTER_GRUPPEN] = {};    // GH
    int breite[FENSTER_GRUPPEN] = {};   // GW
    // One label width for all groups of the page, so that their fields line up below each other.
    int label = 0;                      // L
    int spalte = 0;                     // CW
};

int Gruppen(const FensterFormat& f, int p) {
    // The count indexes arrays of FENSTER_GRUPPEN elements, so it is limited here, and every loop
    // over groups takes it from here.
    return std::clamp(f.iAnzahlGruppen[p], 0, FENSTER_GRUPPEN);
}

int Spalten(const FensterFormat& f, int p, int g) {
    // At least 1, because the row count is divided by it.
    return std::max(f.iGruppenSpalten[p][g], 1);
}

int SeiteVon(const ParamEintrag& e) {
    // Page 0 is the window itself and takes every record with a page number out of range. A valid
    // number above the window's tab count still gets a list, but the loops over built pages never
    // reach it, so its records get no control.
    return e.iSeite >= 1 && e.iSeite <= FENSTER_TABS ? e.iSeite : 0;
}

int DatenTyp(int typ) {
    switch (typ) {
        case PARAM_TYP_TEXT:
            return VAL_STRING;
        case PARAM_TYP_REAL:
        case PARAM_TYP_REAL_FELD:
            return VAL_DOUBLE;
        default:
            return VAL_INTEGER;
    }
}

bool EinheitZeigen(const char* einheit) {
    // An empty unit and "n.a." in any case mean that the value has none.
    return einheit[0] != '\0' && strcasecmp(einheit, "n.a.") != 0;
}

// Step 2: the records of every page in sort order; each group's slice of its page's list, stopping
// at the end of the list when the groups ask for more than it holds.
void SeitenListen(const ParamEintrag* e, int anzahl, const FensterFormat& f, int seiten, Seite* s) {
    // Records with equal positions keep their order in the array. A position outside 0 to anzahl -
    // 1 is never met, so such a record enters no list and gets no control.
    for (int pos = 0; pos < anzahl; ++pos)
        for (int j = 0; j < anzahl; ++j) {
            if (e[j].iPosition != pos) continue;
            Seite& seite = s[SeiteVon(e[j])];
            if (seite.anzahl < kMaxSeiteneintraege) seite.liste[seite.anzahl++] = j;
        }
    for (int p = 0; p < seiten; ++p) {
        int k = 0;
        for (int g = 0; g < Gruppen(f, p); ++g) {
            s[p].gruppeAnfang[g] = k;
            // With 7 records and groups asking for 4 and 5, the slices are 0 to 4 and 4 to 7, and
            // a third group gets the empty slice 7 to 7. A negative request counts as 0. Records
            // behind the last slice get no control.
            k = std::min(k + std::max(f.iGruppenEintraege[p][g], 0), s[p].anzahl);
            s[p].gruppeEnde[g] = k;
        }
    }
}

// The control of one shown record at (top, left) of its group's cell. Returns the control id.
int ControlAnlegen(ParamEintrag& e, int panel, int top, int left, const Seite& s, const Metriken& m,
                   bool modeless) {
    // Fields start behind the label column, while labels start at the cell's left edge, so the
    // fields of a column align whatever the length of their names.
    const int feldLinks = left + s.label;
    int c = 0;
    // Cleared for controls that the user cannot operate.
    bool rueckruf = true;
    switch (e.iCtrlStyle) {
        case kText:
            c = NewCtrl(panel, CTRL_STRING, e.sName, top, feldLinks);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, m.breite);
            SetCtrlAttribute(panel, c, ATTR_HEIGHT, kTextfeldHoehe);
            SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, e.iCtrlModus);
            SetCtrlAttribute(panel, c, ATTR_TEXT_BGCOLOR, VAL_WHITE);
            SetCtrlAttribute(panel, c, ATTR_MAX_ENTRY_LENGTH, e.iMaxLaenge);
            SetCtrlAttribute(panel, c, ATTR_SELECT_ON_FOCUS, 0);
            SetCtrlAttribute(panel, c, ATTR_TEXT_JUSTIFY, e.iAttr700);
            SetCtrlAttribute(panel, c, ATTR_LABEL_BOLD, 0);
            SetCtrlAttribute(panel, c, ATTR_LABEL_VISIBLE, 1);
            SetCtrlAttribute(panel, c, ATTR_LABEL_LEFT, left);
            SetCtrlAttribute(panel, c, ATTR_LABEL_TOP, VAL_AUTO_CENTER);
            break;
        case kRing:
            c = NewCtrl(panel, CTRL_RING, e.sName, top, feldLinks);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, m.breite);
            SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, e.iCtrlModus);
            SetCtrlAttribute(panel, c, ATTR_TEXT_BGCOLOR, VAL_WHITE);
            SetCtrlAttribute(panel, c, ATTR_TEXT_JUSTIFY, e.iAttr700);
            SetCtrlAttribute(panel, c, ATTR_LABEL_BOLD, 0);
            SetCtrlAttribute(panel, c, ATTR_LABEL_VISIBLE, 1);
            SetCtrlAttribute(panel, c, ATTR_LABEL_LEFT, left);
            SetCtrlAttribute(panel, c, ATTR_LABEL_TOP, VAL_AUTO_CENTER);
            // A count of -1 removes everything from index 0 on, so the list holds only the
            // record's own choices.
            DeleteListItem(panel, c, 0, -1);
            // Both the record's count and the array size limit the loop. Empty texts are skipped,
            // so a list index can differ from `q`; the choice is identified by its value from
            // iAuswahlWert.
            for (int q = 0; q < e.iAuswahlAnzahl && q < PARAM_AUSWAHL_MAX; ++q)
                if (e.sAuswahlText[q][0] != '\0')
                    InsertListItem(panel, c, -1, e.sAuswahlText[q], e.iAuswahlWert[q]);
            if (EinheitZeigen(e.sEinheit))
                e.iEinheitCtrl = NewCtrl(panel, CTRL_TEXT_MSG, e.sEinheit, top + kEinheitTiefer,
                                         feldLinks + m.breite + m.abstand);
            break;
        case kKnopf:
            // The name stands on the button itself, so it starts at the cell's left edge and not
            // behind the label column.
            c = NewCtrl(panel, CTRL_COMMAND_BUTTON, e.sName, top, left);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, m.breite);
            SetCtrlAttribute(panel, c, ATTR_HEIGHT, kKnopfHoehe);
            SetCtrlAttribute(panel, c, ATTR_AUTO_REPEAT, 0);
            break;
        case kToggle:
            // No label is given: the button shows only its on and off texts, and sName does not
            // appear.
            c = NewCtrl(panel, CTRL_TOGGLE_BUTTON, "", top, feldLinks);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, kKnopfBreite);
            SetCtrlAttribute(panel, c, ATTR_HEIGHT, kKnopfHoehe);
            SetCtrlAttribute(panel, c, ATTR_AUTO_REPEAT, 0);
            SetCtrlAttribute(panel, c, ATTR_ON_TEXT, e.sEinText);
            SetCtrlAttribute(panel, c, ATTR_OFF_TEXT, e.sAusText);
            SetCtrlAttribute(panel, c, ATTR_ON_COLOR, kToggleEinFarbe);
            break;
        case kLampeStil:
        case kCheckbox: {
            // Lamp and check box share one layout: the small square at the cell's left edge and
            // the name to the right of it.
            const bool lampe = e.iCtrlStyle == kLampeStil;
            c = NewCtrl(panel, lampe ? CTRL_LED : CTRL_CHECK_BOX, e.sName, top, left);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, kLampe);
            SetCtrlAttribute(panel, c, ATTR_HEIGHT, kLampe);
            if (!lampe) SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, e.iCtrlModus);
            SetCtrlAttribute(panel, c, ATTR_LABEL_BOLD, 0);
            SetCtrlAttribute(panel, c, ATTR_LABEL_VISIBLE, 1);
            SetCtrlAttribute(panel, c, ATTR_LABEL_LEFT, left + kLampe + m.abstand);
            SetCtrlAttribute(panel, c, ATTR_LABEL_TOP, VAL_AUTO_CENTER);
            if (lampe) {
                // -1 leaves the colour the control was created with.
                if (e.iEinFarbe != -1) SetCtrlAttribute(panel, c, ATTR_ON_COLOR, e.iEinFarbe);
                if (e.iAusFarbe != -1) SetCtrlAttribute(panel, c, ATTR_OFF_COLOR, e.iAusFarbe);
                rueckruf = false;  // a lamp only shows
            }
            if (EinheitZeigen(e.sEinheit))
                e.iEinheitCtrl =
                    NewCtrl(panel, CTRL_TEXT_MSG, e.sEinheit, top + kEinheitTiefer, feldLinks + m.abstand);
            break;
        }
        default:  // numeric field (style 100 and any style without a control of its own)
            c = NewCtrl(panel, CTRL_NUMERIC, e.sName, top, feldLinks);
            SetCtrlAttribute(panel, c, ATTR_WIDTH, m.breite);
            // Real types hold a double, text a string and every other type an integer. The type is
            // set before the real-only attributes further down.
            SetCtrlAttribute(panel, c, ATTR_DATA_TYPE, DatenTyp(e.iTyp));
            SetCtrlAttribute(panel, c, ATTR_CTRL_MODE, e.iCtrlModus);
            SetCtrlAttribute(panel, c, ATTR_TEXT_BGCOLOR, VAL_WHITE);
            SetCtrlAttribute(panel, c, ATTR_SHOW_INCDEC_ARROWS, e.iAttr737);
            SetCtrlAttribute(panel, c, ATTR_TEXT_JUSTIFY, e.iAttr700);
            SetCtrlAttribute(panel, c, ATTR_LABEL_BOLD, 0);
            SetCtrlAttribute(panel, c, ATTR_LABEL_VISIBLE, 1);
            SetCtrlAttribute(panel, c, ATTR_LABEL_LEFT, left);
            SetCtrlAttribute(panel, c, ATTR_LABEL_TOP, VAL_AUTO_CENTER);
            // Precision and the increment, which is passed as a double, are meant for real fields
            // only; integer fields keep their defaults.
            if (e.iTyp == PARAM_TYP_REAL || e.iTyp == PARAM_TYP_REAL_FELD) {
                SetCtrlAttribute(panel, c, ATTR_PRECISION, e.iNachkomma);
                // An increment of 0.0 means that none was given, and the control keeps its own.
                if (e.dInkrement != 0.0) SetCtrlAttribute(panel, c, ATTR_INCR_VALUE, e.dInkrement);
            }
            if (EinheitZeigen(e.sEinheit))
                e.iEinheitCtrl = NewCtrl(panel, CTRL_TEXT_MSG, e.sEinheit, top + kEinheitTiefer,
                                         feldLinks + m.breite + m.abstand);
            break;
    }
    // Controls of a modal window get no callback here. An id that is not positive means that
    // creation failed.
    if (modeless && rueckruf && c > 0) InstallCtrlCallback(panel, c, iParameterEingabe_cb, nullptr);
    return c;
}

// Step 13: one button right of the previous ones; returns its id.
int Knopf(int panel, const char* text, int top, int* x, int tabPos) {
    // `x` is the left edge of this button and is then moved 100 to the left, so the next call
    // places its button to the left of this one.
    const int c = NewCtrl(panel, CTRL_COMMAND_BUTTON, text, top, *x);
    SetCtrlAttribute(panel, c, ATTR_HEIGHT, kKnopfHoehe);
    SetCtrlAttribute(panel, c, ATTR_WIDTH, kKnopfBreite);
    *x -= kKnopfSchritt;
    SetCtrlAttribute(panel, c, ATTR_TAB_ORDER_POS, tabPos);
    return c;
}

// Step 14: the first record of a page's list gets the focus of the page's panel.
int ErsterControl(const ParamEintrag* e, const Seite& s) {
    // Gives 0 for an empty page or a first record without a control, and the callers then leave
    // the focus alone. It reads iCtrl, so it is useful only after step 12.
    return s.anzahl > 0 && e[s.liste[0]].iCtrl > 0 ? e[s.liste[0]].iCtrl : 0;
}

}  // namespace

int iParamFensterAufbauen(ParamEintrag* e, int anzahl, FensterFormat* format, int hilfeKontext, int art) {
    if (!e || !format || anzahl < 0) return 0;
    FensterFormat& f = *format;
    const Metriken m{iGetLayoutMass(LAYOUT_WERT_BREITE), iGetLayoutMass(LAYOUT_EINHEIT_ABSTAND),
                     iGetLayoutMass(LAYOUT_EINHEIT_BREITE), iGetLayoutMass(LAYOUT_ZEILEN_ABSTAND)};
    // Limits the index into the tab arrays, whatever count the format holds.
    const int tabs = std::clamp(f.iAnzahlTabs, 0, FENSTER_TABS);
    const int seiten = tabs + 1;  // built pages 0 .. tabs
    // An `art` of 0 means a modal window; otherwise the window type decides.
    const bool modeless = art != 0 && iModalloserFenstertyp(art);

    // 1. Help context and the button row.
    iHilfeKontext = hilfeKontext;
    const int knoepfe = (f.sOkText[0] != '\0') + (f.sAbbrechenText[0] != '\0') + (f.sHilfeText[0] != '\0');
    // Smallest frame width that leaves room for the button row. Three buttons give 24 + 300 - 20 =
    // 304; with the two frame margins of 10 the content is 324 wide, which is the base of 24 plus
    // three steps of 100.
    const int gruppeMin = kKnopfzeileBasis + kKnopfSchritt * knoepfe - kGruppenAbstand;

    // 2. Page lists.
    Seite s[FENSTER_SEITEN];
    SeitenListen(e, anzahl, f, seiten, s);

    // 3. Label column of every page; 5. shown records per group.
    for (int p = 0; p < seiten; ++p)
        for (int g = 0; g < Gruppen(f, p); ++g)
            for (int k = s[p].gruppeAnfang[g]; k < s[p].gruppeEnde[g]; ++k) {
                const ParamEintrag& r = e[s[p].liste[k]];
                // The width so far goes in and the new one comes out. Check boxes carry their text
                // on the right and need no room here. A record with another non-zero bSichtbar is
                // shown but does not widen the column.
                if (r.bSichtbar == 1 && r.iCtrlStyle != kCheckbox)
                    s[p].label = iTextBreite(r.sName, VAL_DIALOG_FONT, s[p].label);
                if (r.bSichtbar != 0) ++s[p].gezeigt[g];
            }

    // 4. The window.
    f.iPanel[0] = NewPanel(pfHauptPanel(), f.sText[0], VAL_AUTO_CENTER, VAL_AUTO_CENTER, 10, 10);
    const int fenster = f.iPanel[0];
    SetPanelAttribute(fenster, ATTR_PANEL_SIZABLE, 0);
    SetPanelAttribute(fenster, ATTR_PANEL_MOVABLE, 1);
    SetPanelAttribute(fenster, ATTR_PANEL_FLOATING, 2);
    SetPanelAttribute(fenster, ATTR_PANEL_CAN_MINIMIZE, 0);
    SetPanelAttribute(fenster, ATTR_PANEL_HSCROLL, 3);
    SetPanelAttribute(fenster, ATTR_PANEL_VSCROLL, 3);
    if (modeless) iFensterAnmelden(art, fenster);

    // 6. Group sizes and the content size.
    int hoehe = 0, breite = 0;
    for (int p = 0; p < seiten; ++p) {
        int seitenHoehe = 0;
        // With label 120, field 80, gap 5 and unit column 40, the column is 245 + 40 = 285 wide.
        s[p].spalte = s[p].label + m.breite + m.abstand + m.einheit + kSpaltenZusatz;
        for (int g = 0; g < Gruppen(f, p); ++g) {
            // A group without shown records keeps height and width 0.
            if (s[p].gezeigt[g] <= 0) continue;
            const int c = Spalten(f, p, g);
            // Rounded up: 5 shown records in 2 columns need 3 rows.
            const int zeilen = (s[p].gezeigt[g] + c - 1) / c;
            s[p].hoehe[g] = zeilen * m.zeile + kErsteZeile + kRahmenUnten;
            // The second value keeps a narrow group from making the window too small for its
            // buttons.
            s[p].breite[g] = std::max(c * s[p].spalte, gruppeMin);
            seitenHoehe += s[p].hoehe[g] + kGruppenAbstand;
            breite = std::max(breite, s[p].breite[g]);
        }
        // All tab pages share one area, so the tallest page decides.
        hoehe = std::max(hoehe, seitenHoehe);
    }
    breite += 2 * kRand;

    // 7. Fixed tab pages from the panel file.
    int fest[FENSTER_TABS] = {};
    for (int t = 0; t < tabs; ++t) {
        // A tab without a panel resource is filled from the records instead.
        if (f.iTabPanelRes[t] <= 0) continue;
        fest[t] = LoadPanel(pfHauptPanel(), TAB_PANEL_DATEI, f.iTabPanelRes[t]);
        // After a failed load the entry is not positive, and step 10 creates an empty page for
        // this tab.
        if (fest[t] <= 0) continue;
        int h = 0, w = 0;
        GetPanelAttribute(fest[t], ATTR_HEIGHT, &h);
        GetPanelAttribute(fest[t], ATTR_WIDTH, &w);
        // Has to come before steps 8 and 9, which derive the frame width and the window size from
        // these two values.
        hoehe = std::max(hoehe, h);
        breite = std::max(breite, w);
        const int p = t;  // the page whose number equals the tab index
        for (int g = 0; g < Gruppen(f, p); ++g) s[p].breite[g] = breite - 2 * kRand;
    }

    // 8. One frame width for the whole window.
    int rahmen = 0;
    // The widest group of any page sets the width, so frames do not jump when the user changes
    // tabs.
    for (int p = 0; p < seiten; ++p)
        for (int g = 0; g < Gruppen(f, p); ++g) rahmen = std::max(rahmen, s[p].breite[g]);

    // 9. Window size and place.
    int innen = 0;
    if (tabs > 0) {
        // `innen` becomes the height of the tab control. A content height of 300 gives 340, and
        // the window gets 340 + 40 + 15 + 24 + 15 = 434.
        innen = hoehe + 2 * kGruppenAbstand;
        SetPanelSize(fenster, innen + 2 * kGruppenAbstand + kKnopfUnten + kKnopfHoehe + kKnopfUnten,
                     breite + 2 * kRand);
    } else {
        // The extra gap is the space above the first frame; the content height already holds one
        // below each group. 300 gives 320, and the window is 320 + 54 = 374 high.
        innen = hoehe + kGruppenAbstand;
        SetPanelSize(fenster, innen + kKnopfUnten + kKnopfHoehe + kKnopfUnten, breite);
    }
    int oben = 0, links = 0;
    GetPanelAttribute(fenster, ATTR_TOP, &oben);
    GetPanelAttribute(fenster, ATTR_LEFT, &links);
    // The window was created centred at 10 by 10, so its corner stands close to the centre. Moving
    // it by half the content size keeps the larger window roughly centred; the button row is not
    // counted.
    SetPanelPos(fenster, oben - innen / 2, links - breite / 2);

    // 10. Tab control and its pages.
    if (tabs > 0) {
        // It stands 10 from the left and is `breite` wide, and the window was made 20 wider, so
        // the same margin remains on the right.
        f.iTabCtrl = NewCtrl(fenster, CTRL_TAB, "", kRand, kRand);
        InstallCtrlCallback(fenster, f.iTabCtrl, nullptr, nullptr);
        SetCtrlAttribute(fenster, f.iTabCtrl, ATTR_WIDTH, breite);
        SetCtrlAttribute(fenster, f.iTabCtrl, ATTR_HEIGHT, innen);
        for (int t = 0; t < tabs; ++t) {
            if (fest[t] > 0) {
                // Pages are inserted in ascending order, so index `t` is always the next free
                // place. The title is sText[t + 1], because sText[0] belongs to the window.
                InsertPanelAsTabPage(fenster, f.iTabCtrl, t, fest[t]);
                SetTabPageAttribute(fenster, f.iTabCtrl, t, ATTR_LABEL_TEXT, f.sText[t + 1]);
            } else {
                InsertTabPage(fenster, f.iTabCtrl, t, f.sText[t + 1]);
            }
            int seite = 0;
            const int r = GetPanelHandleFromTabPage(fenster, f.iTabCtrl, t, &seite);
            // Page numbers run one ahead of tab indexes, since page 0 is the window. On failure
            // the negative error code is stored in place of the handle.
            f.iPanel[t + 1] = r < 0 ? r : seite;
        }
    }

    // 11. Group frames and captions.
    for (int p = 0; p < seiten; ++p) {
        // With group heights 105 and 55 the frames stand at 20 and 145, and `y` ends at 220, one
        // gap below the last frame.
        int y = kGruppenAbstand;
        for (int g = 0; g < Gruppen(f, p); ++g) {
            // Must exist before step 12, which reads the top of the frame to place the rows.
            const int rahmenId = NewCtrl(f.iPanel[p], CTRL_DECORATION, "", y, kRand);
            f.iGruppenRahmen[p][g] = rahmenId;
            SetCtrlAttribute(f.iPanel[p], rahmenId, ATTR_WIDTH, rahmen);
            SetCtrlAttribute(f.iPanel[p], rahmenId, ATTR_HEIGHT, s[p].hoehe[g]);
            if (f.sGruppenText[p][g][0] != '\0')
                f.iGruppenTitel[p][g] = NewCtrl(f.iPanel[p], CTRL_TEXT_MSG, f.sGruppenText[p][g],
                                                y - kTitelHoeher, kRand + kTitelEinzug);
            y += s[p].hoehe[g] + kGruppenAbstand;
        }
    }

    // 12. Controls, row by row within the columns of each group.
    for (int p = 0; p < seiten; ++p) {
        // Runs on through all groups of the page, so the tab key follows the sort order across
        // frames.
        int n = 0;
        f.iSeitenZaehler[p] = 0;
        for (int g = 0; g < Gruppen(f, p); ++g) {
            int top = 0;
            // Rows are placed from the real position of the frame, so they follow if the layout in
            // step 11 changes.
            GetCtrlAttribute(f.iPanel[p], f.iGruppenRahmen[p][g], ATTR_TOP, &top);
            top += kErsteZeile;
            int left = kErsteSpalte;
            int k = 0;
            for (int i = s[p].gruppeAnfang[g]; i < s[p].gruppeEnde[g]; ++i) {
                ParamEintrag& r = e[s[p].liste[i]];
                // Set before the visibility test, so a hidden record also knows the panel of its
                // page.
                r.iPanel = f.iPanel[p];
                // No cell is used up, and the next shown record moves into the place. This matches
                // the count that set the frame height in step 6.
                if (r.bSichtbar == 0) continue;
                r.iCtrl = ControlAnlegen(r, f.iPanel[p], top, left, s[p], m, modeless);
                SetCtrlAttribute(f.iPanel[p], r.iCtrl, ATTR_TAB_ORDER_POS, ++n);
                ++f.iSeitenZaehler[p];
                // With 2 columns of 285 the cells start at 30 and 315; after the second one the
                // position returns to 30, one row lower.
                if (++k < Spalten(f, p, g)) {
                    left += s[p].spalte;
                } else {
                    left = kErsteSpalte;
                    top += m.zeile;
                    k = 0;
                }
            }
        }
    }

    // 13. Buttons, right-aligned from right to left: Help, Cancel, OK.
    int hw = 0, ww = 0;
    // Read back because step 9 sized the window differently with and without tabs.
    GetPanelAttribute(fenster, ATTR_HEIGHT, &hw);
    GetPanelAttribute(fenster, ATTR_WIDTH, &ww);
    const int knopfOben = hw - kKnopfUnten - kKnopfHoehe;
    // In a window 324 wide, Help stands at 224, Cancel at 124 and OK at 24. A button without text
    // is not created and uses no step, so the others close up to the right.
    int x = ww - kKnopfRechts - kKnopfBreite;
    if (f.sHilfeText[0] != '\0') {
        f.iHilfeButton = Knopf(fenster, f.sHilfeText, knopfOben, &x, f.iSeitenZaehler[0]);
        SetCtrlAttribute(fenster, f.iHilfeButton, ATTR_SHORTCUT_KEY, VAL_F1_VKEY);
        // The callback receives the address of the shared context and not of the parameter, which
        // is gone once this function returns. A negative context installs no help callback.
        if (iHilfeKontext >= 0) InstallCtrlCallback(fenster, f.iHilfeButton, showHelp, &iHilfeKontext);
        // A control holds one callback, so in a modeless window this one replaces showHelp and the
        // click goes to the same handler as the other controls.
        if (modeless) InstallCtrlCallback(fenster, f.iHilfeButton, iParameterEingabe_cb, nullptr);
    }
    if (f.sAbbrechenText[0] != '\0') {
        f.iAbbrechenButton = Knopf(fenster, f.sAbbrechenText, knopfOben, &x, f.iSeitenZaehler[0]);
        SetCtrlAttribute(fenster, f.iAbbrechenButton, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
        if (modeless) InstallCtrlCallback(fenster, f.iAbbrechenButton, iParameterEingabe_cb, nullptr);
    }
    if (f.sOkText[0] != '\0') {
        f.iOkButton = Knopf(fenster, f.sOkText, knopfOben, &x, f.iSeitenZaehler[0]);
        // Without Cancel, OK is the window's one way out: Escape operates it. A click on it still
        // takes what the user typed; Escape drops it.
        if (f.sAbbrechenText[0] == '\0') {
            SetCtrlAttribute(fenster, f.iOkButton, ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
            SetCtrlAttribute(fenster, f.iOkButton, ATTR_CANCELS_ENTRY, 0);
        }
        if (modeless) InstallCtrlCallback(fenster, f.iOkButton, iParameterEingabe_cb, nullptr);
    }

    // 14. Focus and display.
    if (tabs > 0) {
        // Each tab page is a panel with its own active control, so every page gets one now, before
        // the user first switches to it.
        for (int p = 1; p < seiten; ++p)
            if (const int c = ErsterControl(e, s[p]); c > 0) SetActiveCtrl(f.iPanel[p], c);
    } else if (const int c = ErsterControl(e, s[0]); c > 0) {
        SetActiveCtrl(fenster, c);
    }
    // InstallPopup makes the window modal but returns at once, so this function ends with the
    // window still open in both cases.
    if (modeless)
        DisplayPanel(fenster);
    else
        InstallPopup(fenster);
    // With tabs the records of the first visible page are on page 1, otherwise on the window
    // itself.
    const int erste = tabs > 0 ? 1 : 0;
    if (const int c = ErsterControl(e, s[erste]); c > 0) SetActiveCtrl(f.iPanel[erste], c);
    SetActivePanel(f.iPanel[erste]);
    return 0;
}
