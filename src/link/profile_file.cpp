/*
 * Builds, as plain data, the descriptions of three panels: the progress panel of a transfer, the
 * profile window and the diagram-type popup. Small helpers each return one control with its kind,
 * place, size and attributes, and two functions assemble them into panels that a single file
 * description holds. The registration function hands the address of that description to the panel
 * layer, after which the transfer code can load its panel by file name and panel id. Registration
 * therefore has to come before the first load, and the ids must agree with the constants in the
 * header.
 */
#include "link/profile_file.h"

#include <vector>

#include "platform/gui/graph.h"
#include "platform/gui/panel_desc.h"

namespace {

// A numeric field of the profile window: label above, value in `dezimalen` decimals (-1 integer).
CtrlDesc Zahl(int id, int top, int left, int width, int dezimalen) {
    std::vector<AttrDesc> a;
    if (dezimalen < 0) {
        // An integer field gets its data type alone: no precision and no limits, as for the
        // profile number.
        a.push_back(AttrInt(ATTR_DATA_TYPE, VAL_INTEGER));
    } else {
        a.push_back(AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE));
        a.push_back(AttrInt(ATTR_PRECISION, dezimalen));
        // The limits are given as doubles to match the VAL_DOUBLE type chosen above.
        a.push_back(AttrDouble(ATTR_MIN_VALUE, -1.0e7));
        a.push_back(AttrDouble(ATTR_MAX_VALUE, 1.0e7));
    }
    // The height is passed as -1 and only the width is fixed, so callers lay fields out by top,
    // left and width.
    return CtrlDesc{id, CTRL_NUMERIC, "", top, left, -1, width, nullptr, a, {}, {}};
}
// Neither height nor width is fixed here, and the text starts empty.
CtrlDesc Text(int id, int top, int left) {
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, left, -1, -1, nullptr, {}, {}, {}};
}
// Push buttons share the height of 28 with the switches, so both line up when placed in one row.
CtrlDesc Knopf(int id, const char* label, int top, int left, int width) {
    return CtrlDesc{id, CTRL_COMMAND_BUTTON, label, top, left, 28, width, nullptr, {}, {}, {}};
}
// Cancel, the window's way out: the Escape key operates it, and so does the close box.
CtrlDesc Abbrechen(int id, int top, int left, int width) {
    // Starting from Knopf keeps the height the same as that of the neighbouring buttons.
    CtrlDesc knopf = Knopf(id, "", top, left, width);
    knopf.attributes.push_back(AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY));
    return knopf;
}
CtrlDesc Schalter(int id, int top, int left, int width) {
    return CtrlDesc{id, CTRL_TOGGLE_BUTTON, "", top, left, 28, width, nullptr, {}, {}, {}};
}
// A switch whose operation enables or moves the axis.
CtrlDesc Antrieb(int id, int top, int left, int width) {
    CtrlDesc schalter = Schalter(id, top, left, width);
    // SEQAUSG is a plain Schalter, while FREIG, PROFIL_GANZ, START and HOME carry this mark. A new
    // switch that can set the axis in motion must be built here too, or it goes without the mark.
    schalter.attributes.push_back(AttrInt(ATTR_MOVES_MACHINE, 1));
    return schalter;
}
// A key of the diagram-type popup, operated by its shortcut only: frameless, transparent, one pixel.
CtrlDesc Taste(int id, int taste) {
    // All keys sit on the same pixel at 0, 0, so only the shortcut tells them apart; each needs a
    // different `taste` within its panel.
    return CtrlDesc{id,
                    CTRL_FLAT_BUTTON,
                    "",
                    0,
                    0,
                    1,
                    1,
                    nullptr,
                    {AttrInt(ATTR_BACKCOLOR, VAL_TRANSPARENT), AttrInt(ATTR_SHORTCUT_KEY, taste)},
                    {},
                    {}};
}

PanelDesc Generator() {
    using namespace pgen;
    constexpr int zeile1 = 385;  // profile and sequence
    constexpr int zeile2 = 455;  // the sequence values
    // The unit texts start 28 below the top of their value fields, at 483.
    constexpr int einheit = zeile2 + 28;
    // The graph ends at 15 + 500 = 515, which leaves a gap of 15 before this column; its 230 wide
    // controls end at 760.
    constexpr int rechts = 530;  // the travel column
    // Seven fields, each 100 wide, with a gap of 8: the last starts at 15 + 6 * 108 = 663 and ends
    // at 763, just inside the window's 775. An eighth column or a wider step would run past the
    // edge.
    constexpr int schritt = 108;
    // The size has to hold the bottom row: the Help button ends at 660 + 105 = 765, and the
    // buttons reach down to 515 + 28 = 543.
    PanelDesc p{P_GENERAT, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 560, 775, nullptr, {}};
    p.controls = {
        CtrlDesc{
            GRAPH,
            CTRL_GRAPH,
            "",
            15,
            15,
            330,
            500,
            "Grafik",
            {AttrInt(ATTR_NUM_CURSORS, 1), AttrInt(ATTR_XGRID_VISIBLE, 1), AttrInt(ATTR_YGRID_VISIBLE, 1)},
            {},
            {}},
        Text(TEXTANTR, 15, rechts),
        Antrieb(FREIG, 38, rechts, 230),
        Antrieb(PROFIL_GANZ, 72, rechts, 230),
        Antrieb(START, 106, rechts, 110),
        Antrieb(HOME, 106, rechts + 120, 110),
        Zahl(ISTPOS, 168, rechts, 120, 3),
        Text(ISTWERT_EINH, 171, rechts + 128),
        Knopf(DIAGRAMM, "", 208, rechts, 230),
        Knopf(UEBERNEHM_TASTE, "", 248, rechts, 230),
        Knopf(EINFUEG_TASTE, "", 282, rechts, 230),
        Knopf(LOESCH_TASTE, "", 316, rechts, 230),
        Zahl(PROFNR, zeile1, 15, 60, -1),
        Knopf(SEQ_DOWN, "\u25BC", zeile1, 81, 26),
        CtrlDesc{SEQNR,
                 CTRL_NUMERIC,
                 "",
                 zeile1,
                 111,
                 -1,
                 60,
                 "SEQ_NUMMER",
                 {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER)},
                 {},
                 {}},
        Knopf(SEQ_UP, "\u25B2", zeile1, 175, 26),
        Schalter(SEQAUSG, zeile1, 215, 150),
        CtrlDesc{SEQENDE, CTRL_RING, "", zeile1, 380, -1, 185, nullptr, {}, {}, {}},
        CtrlDesc{PROFENDE, CTRL_RING, "", zeile1, 580, -1, 180, nullptr, {}, {}, {}},
        Zahl(SOLLPOS, zeile2, 15, 100, 3),
        Zahl(SOLLDRUCK, zeile2, 15 + schritt, 100, 3),
        Zahl(GESCHW, zeile2, 15 + 2 * schritt, 100, 2),
        Zahl(BESCHL, zeile2, 15 + 3 * schritt, 100, 2),
        Zahl(VERZOEG, zeile2, 15 + 4 * schritt, 100, 2),
        Zahl(STOPZEIT, zeile2, 15 + 5 * schritt, 100, 2),
        Zahl(WEGZEIT, zeile2, 15 + 6 * schritt, 100, 3),
        Text(SOLLPOS_EINH, einheit, 15),
        Text(SOLLDRUCK_EINH, einheit, 15 + schritt),
        Text(GESCHW_EINH, einheit, 15 + 2 * schritt),
        Text(BESCHL_EINH, einheit, 15 + 3 * schritt),
        Text(VERZ_EINH, einheit, 15 + 4 * schritt),
        Text(STOPZEIT_EINH, einheit, 15 + 5 * schritt),
        Text(WEGZEIT_EINH, einheit, 15 + 6 * schritt),
        Knopf(OK_TASTE, "", 515, 430, 105),
        Abbrechen(ABBR_TASTE, 515, 545, 105),
        Knopf(HILFE_TASTE, "", 515, 660, 105),
    };
    return p;
}

PanelDesc DiagrammWahl() {
    using namespace pktxt;
    PanelDesc p{P_GR_KTXT, "Diagramm", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 260, nullptr, {}};
    // The two check boxes are the visible choices; the Enter, Escape and arrow keys reach the
    // popup through the invisible buttons listed after them.
    p.controls = {
        CtrlDesc{WAHL_V_S, CTRL_CHECK_BOX, "", 20, 20, -1, -1, nullptr, {}, {}, {}},
        CtrlDesc{WAHL_S_T, CTRL_CHECK_BOX, "", 55, 20, -1, -1, nullptr, {}, {}, {}},
        Taste(ENTER, VAL_ENTER_VKEY),
        Taste(ESCAPE, VAL_ESC_VKEY),
        Taste(PFEIL_AB, VAL_DOWN_ARROW_VKEY),
        Taste(PFEIL_AUF, VAL_UP_ARROW_VKEY),
    };
    return p;
}

// The progress panel's labels are empty because the transfer fills them in the user's language
// after loading. The slide's range of 0 to 100 fits its integer percentages: of 4 sequences, the
// third shows 2 * 100 / 4 = 50 when read and 3 * 100 / 4 = 75 when sent. Its Cancel button is 26
// high, so it is written out here and not built with Abbrechen.
const PanelFileDesc kProfilDatei{
    PROFIL_DATEI,
    {
        PanelDesc{P_UEB_PROF,
                  "",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  150,
                  360,
                  nullptr,
                  {
                      CtrlDesc{P_UEB_PROF_PROZENT,
                               CTRL_NUMERIC_SLIDE,
                               "",
                               30,
                               20,
                               24,
                               320,
                               nullptr,
                               {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_MIN_VALUE, 0),
                                AttrInt(ATTR_MAX_VALUE, 100), AttrInt(ATTR_CTRL_MODE, 0)},
                               {},
                               {}},
                      CtrlDesc{P_UEB_PROF_PROFIL_NR,
                               CTRL_NUMERIC,
                               "",
                               78,
                               20,
                               -1,
                               80,
                               nullptr,
                               {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_CTRL_MODE, 0)},
                               {},
                               {}},
                      CtrlDesc{P_UEB_PROF_SEQ_NR,
                               CTRL_NUMERIC,
                               "",
                               78,
                               130,
                               -1,
                               80,
                               nullptr,
                               {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_CTRL_MODE, 0)},
                               {},
                               {}},
                      CtrlDesc{P_UEB_PROF_ABBR,
                               CTRL_COMMAND_BUTTON,
                               "",
                               110,
                               250,
                               26,
                               90,
                               nullptr,
                               {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                               {},
                               {}},
                  }},
        Generator(),
        DiagrammWahl(),
    },
    {},
};

}  // namespace

// Each transfer calls this before it loads its panel. Do not call it while another source file's
// static objects are being constructed: the description is built at run time and might not exist
// yet.
int iProfilDateiRegistrieren() {
    // The static initialiser runs on the first call only, whatever it yields, which makes later
    // calls harmless. The description is passed by address, so it has to stay a namespace-scope
    // object and not become a local one.
    static const bool registriert = RegisterPanelFile(&kProfilDatei) == 0;
    (void)registriert;
    return 0;
}
