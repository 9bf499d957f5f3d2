#include "link/profile_file.h"

#include <vector>

#include "platform/gui/graph.h"
#include "platform/gui/panel_desc.h"

namespace {

// A numeric field of the profile window: label above, value in `dezimalen` decimals (-1 integer).
CtrlDesc Zahl(int id, int top, int left, int width, int dezimalen) {
    std::vector<AttrDesc> a;
    if (dezimalen < 0) {
        a.push_back(AttrInt(ATTR_DATA_TYPE, VAL_INTEGER));
    } else {
        a.push_back(AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE));
        a.push_back(AttrInt(ATTR_PRECISION, dezimalen));
        a.push_back(AttrDouble(ATTR_MIN_VALUE, -1.0e7));
        a.push_back(AttrDouble(ATTR_MAX_VALUE, 1.0e7));
    }
    return CtrlDesc{id, CTRL_NUMERIC, "", top, left, -1, width, nullptr, a, {}, {}};
}
CtrlDesc Text(int id, int top, int left) {
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, left, -1, -1, nullptr, {}, {}, {}};
}
CtrlDesc Knopf(int id, const char* label, int top, int left, int width) {
    return CtrlDesc{id, CTRL_COMMAND_BUTTON, label, top, left, 28, width, nullptr, {}, {}, {}};
}
CtrlDesc Schalter(int id, int top, int left, int width) {
    return CtrlDesc{id, CTRL_TOGGLE_BUTTON, "", top, left, 28, width, nullptr, {}, {}, {}};
}
// A key of the diagram-type popup, operated by its shortcut only: frameless, transparent, one pixel.
CtrlDesc Taste(int id, int taste) {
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
    constexpr int zeile1 = 440;  // profile and sequence
    constexpr int zeile2 = 515;  // the sequence values
    constexpr int einheit = zeile2 + 30;
    constexpr int rechts = 650;  // the travel column
    PanelDesc p{P_GENERAT, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 640, 900, nullptr, {}};
    p.controls = {
        CtrlDesc{
            GRAPH,
            CTRL_GRAPH,
            "",
            20,
            20,
            390,
            610,
            "Grafik",
            {AttrInt(ATTR_NUM_CURSORS, 1), AttrInt(ATTR_XGRID_VISIBLE, 1), AttrInt(ATTR_YGRID_VISIBLE, 1)},
            {},
            {}},
        Text(TEXTANTR, 20, rechts),
        Schalter(FREIG, 45, rechts, 220),
        Schalter(PROFIL_GANZ, 85, rechts, 220),
        Schalter(START, 125, rechts, 105),
        Schalter(HOME, 125, rechts + 115, 105),
        Zahl(ISTPOS, 195, rechts, 120, 3),
        Text(ISTWERT_EINH, 198, rechts + 128),
        Knopf(DIAGRAMM, "", 240, rechts, 220),
        Knopf(UEBERNEHM_TASTE, "", 300, rechts, 220),
        Knopf(EINFUEG_TASTE, "", 340, rechts, 220),
        Knopf(LOESCH_TASTE, "", 380, rechts, 220),
        Zahl(PROFNR, zeile1, 20, 60, -1),
        Knopf(SEQ_DOWN, "\u25BC", zeile1, 96, 26),
        CtrlDesc{SEQNR,
                 CTRL_NUMERIC,
                 "",
                 zeile1,
                 126,
                 -1,
                 60,
                 "SEQ_NUMMER",
                 {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER)},
                 {},
                 {}},
        Knopf(SEQ_UP, "\u25B2", zeile1, 190, 26),
        Schalter(SEQAUSG, zeile1, 240, 150),
        CtrlDesc{SEQENDE, CTRL_RING, "", zeile1, 410, -1, 200, nullptr, {}, {}, {}},
        CtrlDesc{PROFENDE, CTRL_RING, "", zeile1, 630, -1, 200, nullptr, {}, {}, {}},
        Zahl(SOLLPOS, zeile2, 20, 105, 3),
        Zahl(SOLLDRUCK, zeile2, 145, 105, 3),
        Zahl(GESCHW, zeile2, 270, 105, 2),
        Zahl(BESCHL, zeile2, 395, 105, 2),
        Zahl(VERZOEG, zeile2, 520, 105, 2),
        Zahl(STOPZEIT, zeile2, 645, 105, 2),
        Zahl(WEGZEIT, zeile2, 770, 105, 3),
        Text(SOLLPOS_EINH, einheit, 20),
        Text(SOLLDRUCK_EINH, einheit, 145),
        Text(GESCHW_EINH, einheit, 270),
        Text(BESCHL_EINH, einheit, 395),
        Text(VERZ_EINH, einheit, 520),
        Text(STOPZEIT_EINH, einheit, 645),
        Text(WEGZEIT_EINH, einheit, 770),
        Knopf(OK_TASTE, "", 595, 545, 105),
        Knopf(ABBR_TASTE, "", 595, 660, 105),
        Knopf(HILFE_TASTE, "", 595, 775, 105),
    };
    return p;
}

PanelDesc DiagrammWahl() {
    using namespace pktxt;
    PanelDesc p{P_GR_KTXT, "Diagramm", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 100, 260, nullptr, {}};
    p.controls = {
        CtrlDesc{WAHL_V_S, CTRL_CHECK_BOX, "", 20, 20, -1, 220, nullptr, {}, {}, {}},
        CtrlDesc{WAHL_S_T, CTRL_CHECK_BOX, "", 55, 20, -1, 220, nullptr, {}, {}, {}},
        Taste(ENTER, VAL_ENTER_VKEY),
        Taste(ESCAPE, VAL_ESC_VKEY),
        Taste(PFEIL_AB, VAL_DOWN_ARROW_VKEY),
        Taste(PFEIL_AUF, VAL_UP_ARROW_VKEY),
    };
    return p;
}

const PanelFileDesc kProfilDatei{
    PROFIL_DATEI,
    {
        PanelDesc{
            P_UEB_PROF,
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
                CtrlDesc{P_UEB_PROF_ABBR, CTRL_COMMAND_BUTTON, "", 110, 250, 26, 90, nullptr, {}, {}, {}},
            }},
        Generator(),
        DiagrammWahl(),
    },
    {},
};

}  // namespace

int iProfilDateiRegistrieren() {
    static const bool registriert = RegisterPanelFile(&kProfilDatei) == 0;
    (void)registriert;
    return 0;
}
