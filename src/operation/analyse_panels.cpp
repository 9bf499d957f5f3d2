/*
 * Describes the diagnosis panel as plain data, a panel with one list box and three buttons, and
 * hands it to the panel layer under the panel file's name.
 */
#include "operation/analyse_panels.h"

#include "platform/gui/panel_desc.h"

// Positions and sizes go top, left, height, width, so they must be changed together: the list
// spans 16 + 668 = 684 of the 700 width, leaving 16 on both sides, and ends at 30 + 300 = 330,
// above the button row at 350. The buttons, 100 wide and 10 apart, run from 190 to 510, centred on
// 350. Escape triggers the middle one.
void vDiagnosePanelRegistrieren() {
    // The list shows up to 100 characters a row: the panel is wide enough for them.
    vPanelDateiErgaenzen(
        ANALYSE_DATEI,
        {PanelDesc{
            P_DIAGNOSE,
            "",
            VAL_AUTO_CENTER,
            VAL_AUTO_CENTER,
            400,
            700,
            nullptr,
            {
                CtrlDesc{P_DIAGNOSE_DIAG_TEXT,
                         CTRL_LIST_BOX,
                         "",
                         30,
                         16,
                         300,
                         668,
                         nullptr,
                         {AttrInt(ATTR_LABEL_VISIBLE, 1)},
                         {},
                         {}},
                CtrlDesc{
                    P_DIAGNOSE_OK_TASTE, CTRL_COMMAND_BUTTON, "", 350, 190, 28, 100, nullptr, {}, {}, {}},
                CtrlDesc{P_DIAGNOSE_ABBR_TASTE,
                         CTRL_COMMAND_BUTTON,
                         "",
                         350,
                         300,
                         28,
                         100,
                         nullptr,
                         {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                         {},
                         {}},
                CtrlDesc{
                    P_DIAGNOSE_HELP_TASTE, CTRL_COMMAND_BUTTON, "", 350, 410, 28, 100, nullptr, {}, {}, {}},
            }}});
}
