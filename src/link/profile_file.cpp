#include "link/profile_file.h"

#include "platform/gui/panel_desc.h"

namespace {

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
    },
    {},
};

}  // namespace

int iProfilDateiRegistrieren() {
    static const bool registriert = RegisterPanelFile(&kProfilDatei) == 0;
    (void)registriert;
    return 0;
}
