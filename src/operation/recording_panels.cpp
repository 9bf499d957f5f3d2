// The recording window: the strip chart over the graph (which carries the grid ticks and the time
// cursor), the cursor slide below them, the channel rows (switch, readout and the hidden channel
// text) at the right and the buttons at the bottom. The assignment dialog: six channel rows, the
// trigger group and the sample-time group, OK and Cancel.
#include "operation/recording_panels.h"

#include <deque>

namespace {

// The numbers run top, left, height, width, the same order as in PanelDesc; swapping a pair still
// compiles. The lists are taken by value and moved into the description.
CtrlDesc Ctrl(int id, int style, const char* label, int top, int left, int height, int width,
              std::vector<AttrDesc> attrs = {}, std::vector<ListItemDesc> items = {}) {
    return CtrlDesc{id, style, label, top, left, height, width, nullptr, std::move(attrs), std::move(items),
                    {}};
}

// The position counts from the panel's left edge, not from the control's: a field from 436 to 520
// with 524 here has its label 4 to the right of it.
AttrDesc Bezeichnung(int left) {
    return AttrInt(ATTR_LABEL_LEFT, left);
}

// The window's way out: the Escape key operates it, and so does the close box.
AttrDesc Escape() {
    return AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY);
}

PanelDesc Aufzeichnung() {
    PanelDesc p{P_SIGAUFZ, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 500, 780, nullptr, {}};
    auto& c = p.controls;
    c.push_back(Ctrl(SIGAUFZ_AUFZ, CTRL_TEXT_MSG, "", 12, 20, -1, -1, {AttrInt(ATTR_LABEL_BOLD, 1)}));
    c.push_back(Ctrl(SIGAUFZ_DEKO2, CTRL_DECORATION, "", 34, 10, 360, 593));
    c.push_back(
        Ctrl(SIGAUFZ_GRAPH, CTRL_GRAPH, "", 40, 20, 300, 573,
             {AttrInt(ATTR_XAXIS_VISIBLE, 0), AttrInt(ATTR_YAXIS_VISIBLE, 0), AttrInt(ATTR_XDIVISIONS, 10),
              AttrInt(ATTR_YDIVISIONS, 6), AttrInt(ATTR_XGRID_VISIBLE, 1), AttrInt(ATTR_YGRID_VISIBLE, 1),
              AttrInt(ATTR_CTRL_MODE, 0), AttrInt(ATTR_NUM_CURSORS, 1)}));
    // The chart has exactly the rectangle of the graph and shows no axes or grid of its own, so
    // the graph's 10 by 6 divisions serve as its scale. Moving or resizing one without the other
    // would shift the curves against the grid.
    c.push_back(Ctrl(SIGAUFZ_STRIPCHART, CTRL_STRIP_CHART, "", 40, 20, 300, 573,
                     {AttrInt(ATTR_XAXIS_VISIBLE, 0), AttrInt(ATTR_YAXIS_VISIBLE, 0),
                      AttrInt(ATTR_XGRID_VISIBLE, 0), AttrInt(ATTR_YGRID_VISIBLE, 0)}));
    // The slide starts 6 below the chart's lower edge at 340 and runs from 21 to 592, one unit
    // inside the chart's 20 to 593 on both sides. Its width has to follow the chart's for the
    // slide to stay in line with it.
    c.push_back(Ctrl(SIGAUFZ_NUMERIC, CTRL_NUMERIC_SLIDE, "", 346, 21, 28, 571,
                     {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_LABEL_TOP, 376), Bezeichnung(20)}));
    c.push_back(Ctrl(SIGAUFZ_DARST, CTRL_TEXT_MSG, "", 12, 616, -1, -1, {AttrInt(ATTR_LABEL_BOLD, 1)}));
    c.push_back(Ctrl(SIGAUFZ_DEKO1, CTRL_DECORATION, "", 34, 608, 360, 164));
    for (int k = 0; k < 6; ++k) {
        // The rows are 55 apart: 24 for the controls and 20 above them for the label. The sixth
        // row ends at 62 + 275 + 24 = 361, inside the frame that ends at 394.
        const int top = 62 + 55 * k;
        c.push_back(Ctrl(SIGAUFZ_KAN[k], CTRL_BINARY_SWITCH, "", top, 616, 24, 36,
                         {AttrText(ATTR_ON_TEXT, "I"), AttrText(ATTR_OFF_TEXT, "O")}));
        c.push_back(Ctrl(SIGAUFZ_VAL_KAN[k], CTRL_NUMERIC, "", top, 660, 24, 104,
                         {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_CTRL_MODE, 0),
                          AttrInt(ATTR_PRECISION, 3), AttrInt(ATTR_LABEL_TOP, top - 20), Bezeichnung(616)}));
        // This field lies on the same spot as the readout and stays invisible; it only carries a
        // text of up to 80 characters.
        c.push_back(Ctrl(SIGAUFZ_TEXT_KAN[k], CTRL_STRING, "", top, 660, 24, 100,
                         {AttrInt(ATTR_VISIBLE, 0), AttrInt(ATTR_MAX_ENTRY_LENGTH, 80)}));
    }
    c.push_back(Ctrl(SIGAUFZ_DEKO3, CTRL_DECORATION, "", 404, 10, 80, 762));
    // One top for the whole button row: with a height of 28 it ends at 468, inside the frame that
    // reaches to 484.
    const int knopf = 440;
    c.push_back(Ctrl(SIGAUFZ_START_TASTE, CTRL_TOGGLE_BUTTON, "", knopf, 20, 28, 80));
    c.push_back(Ctrl(SIGAUFZ_NEU_TASTE, CTRL_COMMAND_BUTTON, "", knopf, 108, 28, 80));
    c.push_back(Ctrl(SIGAUFZ_SIGZUORD, CTRL_COMMAND_BUTTON, "", knopf, 196, 28, 170));
    c.push_back(Ctrl(SIGAUFZ_SKALIERUNG, CTRL_TEXT_MSG, "", 414, 374, -1, -1));
    // The double underscore marks the letter after it as the underlined key letter, here "o" and
    // in the next label "x".
    c.push_back(Ctrl(SIGAUFZ_AUTOSKAL_TASTE, CTRL_COMMAND_BUTTON, "Aut__o", knopf, 374, 28, 70));
    c.push_back(Ctrl(SIGAUFZ_EXPORT_TASTE, CTRL_COMMAND_BUTTON, "E__xport", knopf, 452, 28, 80));
    c.push_back(Ctrl(SIGAUFZ_DRUCK_TASTE, CTRL_COMMAND_BUTTON, "", knopf, 540, 28, 80));
    c.push_back(Ctrl(SIGAUFZ_HELP_TASTE, CTRL_COMMAND_BUTTON, "", knopf, 590, 28, 80));
    c.push_back(Ctrl(SIGAUFZ_SCHL_TASTE, CTRL_COMMAND_BUTTON, "", knopf, 680, 28, 80, {Escape()}));
    return p;
}

PanelDesc Zuordnung() {
    PanelDesc p{P_SIGZUORD, "", VAL_AUTO_CENTER, VAL_AUTO_CENTER, 480, 740, nullptr, {}};
    auto& c = p.controls;
    c.push_back(Ctrl(SIGZUORD_TEXTDEKO1, CTRL_TEXT_MSG, "", 10, 20, -1, -1, {AttrInt(ATTR_LABEL_BOLD, 1)}));
    c.push_back(Ctrl(SIGZUORD_DEKO1, CTRL_DECORATION, "", 30, 10, 216, 720));
    c.push_back(Ctrl(SIGZUORD_TEXTKAN, CTRL_TEXT_MSG, "", 40, 20, -1, -1));
    c.push_back(Ctrl(SIGZUORD_TEXTSIG, CTRL_TEXT_MSG, "", 40, 80, -1, -1));
    c.push_back(Ctrl(SIGZUORD_TEXTACHS, CTRL_TEXT_MSG, "", 40, 298, -1, -1));
    c.push_back(Ctrl(SIGZUORD_TEXTSKAL, CTRL_TEXT_MSG, "", 40, 436, -1, -1));
    c.push_back(Ctrl(SIGZUORD_TEXTOFF, CTRL_TEXT_MSG, "", 40, 590, -1, -1));
    for (int k = 0; k < 6; ++k) {
        // The frame ends at 246 and the sixth row at 62 + 5 × SIGZUORD_ZEILE + 24, so a row
        // distance above 32 would push that row over the frame's edge.
        const int top = 62 + SIGZUORD_ZEILE * k;
        static const char* const kNummern[6] = {"1", "2", "3", "4", "5", "6"};
        // The box sits 3 lower than the fields of its row to line up with their height of 24.
        c.push_back(Ctrl(SIGZUORD_KAN[k], CTRL_CHECK_BOX, kNummern[k], top + 3, 24, -1, -1));
        c.push_back(Ctrl(SIGZUORD_SIGNAL[k], CTRL_RING, "", top, 80, 24, 210));
        c.push_back(Ctrl(SIGZUORD_ACHSE[k], CTRL_RING, "", top, 298, 24, 130));
        // The label stands behind the field rather than before it: 436 + 84 + 4 = 524, and for the
        // offset field 590 + 84 + 4 = 678. A changed width needs a changed label position.
        c.push_back(Ctrl(SIGZUORD_SKALIER[k], CTRL_NUMERIC, "", top, 436, 24, 84,
                         {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER),
                          Bezeichnung(524)}));
        c.push_back(Ctrl(SIGZUORD_OFFSET[k], CTRL_NUMERIC, "", top, 590, 24, 84,
                         {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER),
                          Bezeichnung(678)}));
    }
    c.push_back(Ctrl(SIGZUORD_TEXTDEKO2, CTRL_TEXT_MSG, "", 256, 20, -1, -1, {AttrInt(ATTR_LABEL_BOLD, 1)}));
    c.push_back(Ctrl(SIGZUORD_DEKO2, CTRL_DECORATION, "", 276, 10, 56, 720));
    // The limits match the channel rows, labelled 1 to 6 while their arrays count from 0, so
    // another number of rows means another maximum here.
    c.push_back(
        Ctrl(SIGZUORD_TRIGKANAL, CTRL_NUMERIC, "", 292, 100, 24, 60,
             {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_MIN_VALUE, 1), AttrInt(ATTR_MAX_VALUE, 6),
              AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER), Bezeichnung(24)}));
    c.push_back(Ctrl(SIGZUORD_TRIGLEV, CTRL_NUMERIC, "", 292, 270, 24, 96,
                     {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_PRECISION, 3),
                      AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER), Bezeichnung(200)}));
    c.push_back(Ctrl(SIGZUORD_LEVEINH, CTRL_TEXT_MSG, "", 296, 372, -1, -1));
    // The ring gives back the number of the chosen entry, 0 or 1, so the entries can be reworded
    // without touching code that reads the value.
    c.push_back(Ctrl(SIGZUORD_TRIGPOL, CTRL_RING, "", 292, 540, 24, 120,
                     {AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER), Bezeichnung(470)},
                     {{"negativ", 0}, {"positiv", 1}}));
    c.push_back(Ctrl(SIGZUORD_TEXTDEKO3, CTRL_TEXT_MSG, "", 342, 20, -1, -1, {AttrInt(ATTR_LABEL_BOLD, 1)}));
    c.push_back(Ctrl(SIGZUORD_DEKO3, CTRL_DECORATION, "", 362, 10, 56, 720));
    // The field ends at 196 and its unit follows at 202, the same gap of 6 as between the trigger
    // level and its unit.
    c.push_back(Ctrl(SIGZUORD_SAMPTIME, CTRL_NUMERIC, "Sample time", 378, 100, 24, 96,
                     {AttrInt(ATTR_DATA_TYPE, VAL_DOUBLE), AttrInt(ATTR_PRECISION, 3),
                      AttrInt(ATTR_LABEL_TOP, VAL_AUTO_CENTER), Bezeichnung(24)}));
    c.push_back(Ctrl(SIGZUORD_STEINH, CTRL_TEXT_MSG, "[s]", 382, 202, -1, -1));
    // The recording time stands clear of the unit, which moves right with the sample-time field.
    c.push_back(Ctrl(SIGZUORD_TOTAL_TIME, CTRL_TEXT_MSG, "", 382, 290, -1, -1));
    // OK spans 240 to 350 and Cancel 390 to 500, which is symmetrical about 370, the middle of the
    // 740 wide panel.
    c.push_back(Ctrl(SIGZUORD_OK_TASTE, CTRL_COMMAND_BUTTON, "__OK", 436, 240, 28, 110));
    c.push_back(Ctrl(SIGZUORD_ABBR_TASTE, CTRL_COMMAND_BUTTON, "", 436, 390, 28, 110, {Escape()}));
    return p;
}

}  // namespace

// Adds panels to the description registered under a file name, or starts a new one when there is
// none. Only the id of the first panel is compared, so the panels of one call count as a group: if
// the first is already there, none is added.
void vPanelDateiErgaenzen(const char* datei, std::vector<PanelDesc> panels) {
    if (panels.empty()) return;
    const PanelFileDesc* vorhanden = FindPanelFile(datei);
    if (vorhanden)
        for (const auto& p : vorhanden->panels)
            if (p.id == panels.front().id) return;
    // Registered descriptions must live on: every combined file is kept.
    static std::deque<PanelFileDesc> dateien;
    PanelFileDesc neu;
    neu.fileName = datei;
    // The registered description is only read. The new one has to be complete in itself, so the
    // earlier panels and menu bars are copied in ahead of the added panels.
    if (vorhanden) {
        neu.panels = vorhanden->panels;
        neu.menuBars = vorhanden->menuBars;
    }
    for (auto& p : panels) neu.panels.push_back(std::move(p));
    // A deque leaves its elements in place when it grows at the end, so addresses registered
    // earlier stay valid; a vector could move them.
    dateien.push_back(std::move(neu));
    // The address must be that of the stored element, because `neu` ends with this call.
    RegisterPanelFile(&dateien.back());
}

// The recording window comes first and so is the panel whose id decides whether both are added.
void vAnalyseDateiRegistrieren() {
    vPanelDateiErgaenzen(ANALYSE_DATEI, {Aufzeichnung(), Zuordnung()});
}
