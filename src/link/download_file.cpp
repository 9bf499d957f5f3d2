/*
 * Holds a small popup, one message line and one button, as constant data and hands its address to
 * the panel layer. Both captions are empty here; the download code sets them in the user's
 * language after loading the panel.
 */
#include "link/download_file.h"

#include "platform/gui/panel_desc.h"

namespace {

const PanelFileDesc kDownloadDatei{
    DOWNLOAD_DATEI,
    {
        PanelDesc{DWL_MSG,
                  " TERV",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  110,
                  380,
                  nullptr,
                  {
                      CtrlDesc{DWL_MSG_TEXTMSG, CTRL_TEXT_MSG, "", 20, 20, -1, -1, nullptr, {}, {}, {}},
                      CtrlDesc{DWL_MSG_ABBR,
                               CTRL_COMMAND_BUTTON,
                               "",
                               70,
                               145,
                               26,
                               90,
                               nullptr,
                               {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                               {},
                               {}},
                  }},
    },
    {},
};

}  // namespace

int iDownloadDateiRegistrieren() {
    // The initializer of a function-local static runs on the first call only, so later calls skip
    // the registration.
    static const bool registriert = RegisterPanelFile(&kDownloadDatei) == 0;
    (void)registriert;
    return 0;
}
