/*
 * Describes two command windows as constant data, one for driving the solenoids directly and one
 * for moving the axis by hand, and registers them as one panel file. Small helpers build the
 * repeated control kinds and mark those that set the machine in motion. Captions are left empty
 * here: command_windows.cpp registers the file, loads a panel by its id and then writes the texts
 * in the user's language. The behaviour of the controls is also found there, tied to this data by
 * the ids alone.
 */
#include "operation/command_panels.h"

#include <vector>

#include "platform/gui/panel_desc.h"

namespace {

// Buttons share the height 28; `style` chooses between a command button and a toggle button that
// stays pressed.
CtrlDesc Knopf(int id, int style, int top, int left, int width) {
    return CtrlDesc{id, style, "", top, left, 28, width, nullptr, {}, {}, {}};
}

// A control whose operation moves the valve or the axis.
CtrlDesc Bewegt(CtrlDesc ctrl) {
    // Works on its own copy and appends the mark, so attributes given before are kept. The slide,
    // both switches and the four direction buttons carry it; Close and Help do not.
    ctrl.attributes.push_back(AttrInt(ATTR_MOVES_MACHINE, 1));
    return ctrl;
}

// Bold is used for the headings, plain for the captions above the two switches.
CtrlDesc Text(int id, int top, int left, bool fett) {
    std::vector<AttrDesc> attr;
    if (fett) attr.push_back(AttrInt(ATTR_LABEL_BOLD, 1));
    return CtrlDesc{id, CTRL_TEXT_MSG, "", top, left, -1, -1, nullptr, attr, {}, {}};
}

// Numbers after the title are top, left, height and width. The integer data type of the slide and
// switches must stay, because ToggleWert reads them into an int. The slide's range of 0 to 100 is
// not set here but in vVentilBetLabels. The percentage field is display only and is written by the
// window's loop. Since the table holds vectors, it is built during static initialisation and must
// not be registered from another file's static initialiser.
const PanelFileDesc kBefehleDatei{
    BEFEHLE_DATEI,
    {
        PanelDesc{P_VENTBET,
                  "",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  230,
                  380,
                  nullptr,
                  {
                      CtrlDesc{P_VENTBET_DECOA_1, CTRL_DECORATION, "", 12, 12, 160, 356, nullptr, {}, {}, {}},
                      Text(P_VENTBET_TEXTMSG, 20, 24, true),
                      Bewegt(CtrlDesc{P_VENTBET_STROM,
                                      CTRL_NUMERIC_SLIDE,
                                      "",
                                      74,
                                      24,
                                      24,
                                      332,
                                      nullptr,
                                      {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_LABEL_VISIBLE, 1)},
                                      {},
                                      {}}),
                      Bewegt(CtrlDesc{P_VENTBET_MAGNET_AB,
                                      CTRL_BINARY_SWITCH,
                                      "",
                                      130,
                                      24,
                                      28,
                                      150,
                                      nullptr,
                                      {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_LABEL_VISIBLE, 1)},
                                      {},
                                      {}}),
                      Bewegt(CtrlDesc{P_VENTBET_START,
                                      CTRL_BINARY_SWITCH,
                                      "",
                                      130,
                                      206,
                                      28,
                                      150,
                                      nullptr,
                                      {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_LABEL_VISIBLE, 1)},
                                      {},
                                      {}}),
                      Text(P_VENTBET_TEXT_MAGNET, 108, 24, false),
                      Text(P_VENTBET_TEXT_START, 108, 206, false),
                      CtrlDesc{P_VENTBET_PROZENT,
                               CTRL_NUMERIC,
                               "",
                               44,
                               296,
                               -1,
                               60,
                               nullptr,
                               {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_CTRL_MODE, 0),
                                AttrInt(ATTR_SHOW_INCDEC_ARROWS, 0),
                                AttrInt(ATTR_TEXT_JUSTIFY, VAL_RIGHT_JUSTIFIED)},
                               {},
                               {}},
                      Knopf(P_VENTBET_ABBR_TASTE, CTRL_COMMAND_BUTTON, 188, 60, 110),
                      Knopf(P_VENTBET_HELP_TASTE, CTRL_COMMAND_BUTTON, 188, 210, 110),
                  }},
        PanelDesc{
            P_HANDBETR,
            "",
            VAL_AUTO_CENTER,
            VAL_AUTO_CENTER,
            200,
            340,
            nullptr,
            {
                CtrlDesc{P_HANDBETR_DECOA_1, CTRL_DECORATION, "", 12, 12, 130, 152, nullptr, {}, {}, {}},
                CtrlDesc{P_HANDBETR_DECOA_2, CTRL_DECORATION, "", 12, 176, 130, 152, nullptr, {}, {}, {}},
                Text(P_HANDBETR_TEXT_SLOW, 20, 24, true),
                Text(P_HANDBETR_TEXT_FAST, 20, 188, true),
                Bewegt(Knopf(P_HANDBETR_VOR_SLOW, CTRL_TOGGLE_BUTTON, 55, 28, 120)),
                Bewegt(Knopf(P_HANDBETR_RUECK_SLOW, CTRL_TOGGLE_BUTTON, 95, 28, 120)),
                Bewegt(Knopf(P_HANDBETR_VOR_FAST, CTRL_TOGGLE_BUTTON, 55, 192, 120)),
                Bewegt(Knopf(P_HANDBETR_RUECK_FAST, CTRL_TOGGLE_BUTTON, 95, 192, 120)),
                Knopf(P_HANDBETR_ABBR_TASTE, CTRL_COMMAND_BUTTON, 158, 50, 110),
                Knopf(P_HANDBETR_HELP_TASTE, CTRL_COMMAND_BUTTON, 158, 180, 110),
            }},
    },
    {},
};

}  // namespace

int iBefehleDateiRegistrieren() {
    // The initialiser of a local static runs once, on the first call. FensterOeffnen can therefore
    // call this before each LoadPanel without registering the file twice.
    static const bool registriert = RegisterPanelFile(&kBefehleDatei) == 0;
    (void)registriert;
    return 0;
}
