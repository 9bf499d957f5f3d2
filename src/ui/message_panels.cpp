// The message panel file: the four message panels (one per icon kind), the progress panel and the
// correction list of the limit check.
// Their designed geometry: a 120-pixel panel with the text at the top, the icon at its left and a
// row of three 90-pixel buttons at the bottom; MELDUNG places and sizes everything for its text.
#include "platform/gui/panel_desc.h"
#include "ui/message_box.h"

namespace {

constexpr int kKnopfOben = 82;

PanelDesc MeldungPanel(int id) {
    return PanelDesc{
        id,
        "",
        VAL_AUTO_CENTER,
        VAL_AUTO_CENTER,
        120,
        372,
        nullptr,
        {
            CtrlDesc{TASTE_JA, CTRL_COMMAND_BUTTON, "", kKnopfOben, 35, 26, 90, nullptr, {}, {}, {}},
            CtrlDesc{TASTE_NEIN, CTRL_COMMAND_BUTTON, "", kKnopfOben, 141, 26, 90, nullptr, {}, {}, {}},
            CtrlDesc{TASTE_ABBR, CTRL_COMMAND_BUTTON, "", kKnopfOben, 247, 26, 90, nullptr, {}, {}, {}},
            // Operated by the Escape key only: a frameless, transparent button of one pixel.
            CtrlDesc{TASTE_ESC,
                     CTRL_FLAT_BUTTON,
                     "",
                     0,
                     0,
                     1,
                     1,
                     nullptr,
                     {AttrInt(ATTR_BACKCOLOR, VAL_TRANSPARENT), AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                     {},
                     {}},
            CtrlDesc{PICTURE, CTRL_PICTURE, "", 16, 14, 32, 32, nullptr, {}, {}, {}},
            CtrlDesc{TEXTMSG, CTRL_TEXT_MSG, "", 13, 60, -1, -1, nullptr, {}, {}, {}},
        }};
}

const PanelFileDesc kMeldungDatei{
    MELDUNG_DATEI,
    {
        MeldungPanel(P_FRAGE),
        MeldungPanel(P_FRAGE_I),
        MeldungPanel(P_WARNUNG),
        MeldungPanel(P_FEHLER),
        PanelDesc{P_STATUS,
                  "",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  130,
                  420,
                  nullptr,
                  {
                      CtrlDesc{PROZENT,
                               CTRL_NUMERIC_SLIDE,
                               "",
                               36,
                               30,
                               24,
                               360,
                               nullptr,
                               {AttrInt(ATTR_DATA_TYPE, VAL_INTEGER), AttrInt(ATTR_MIN_VALUE, 0),
                                AttrInt(ATTR_MAX_VALUE, 100), AttrInt(ATTR_CTRL_MODE, 0)},
                               {},
                               {}},
                      CtrlDesc{ABBR,
                               CTRL_COMMAND_BUTTON,
                               "",
                               86,
                               165,
                               26,
                               90,
                               nullptr,
                               {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                               {},
                               {}},
                  }},
        // The correction list: a text, room for a 600-pixel table at top 70, OK and help below.
        PanelDesc{P_ERROR,
                  "",
                  VAL_AUTO_CENTER,
                  VAL_AUTO_CENTER,
                  300,
                  610,
                  nullptr,
                  {
                      CtrlDesc{P_ERROR_TEXT, CTRL_TEXT_MSG, "", 30, 10, -1, -1, nullptr, {}, {}, {}},
                      CtrlDesc{P_ERROR_OK,
                               CTRL_COMMAND_BUTTON,
                               "",
                               260,
                               200,
                               26,
                               90,
                               nullptr,
                               {AttrInt(ATTR_SHORTCUT_KEY, VAL_ESC_VKEY)},
                               {},
                               {}},
                      CtrlDesc{P_ERROR_HILFE, CTRL_COMMAND_BUTTON, "", 260, 320, 26, 90, nullptr, {}, {}, {}},
                  }},
    },
    {},
};

}  // namespace

int iMeldungDateiRegistrieren() {
    static const bool registriert = RegisterPanelFile(&kMeldungDatei) == 0;
    (void)registriert;
    return 0;
}
