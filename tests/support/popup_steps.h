// The top popup of the scripted user and a control of it found by its label, for tests that step
// through choice dialogs.
#pragma once

#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"

// The panel of the popup on top, 0 when none is open.
inline int Oben() {
    return gui::PopupStack().empty() ? 0 : gui::PopupStack().back();
}

// The control of the top popup whose label is `label` (mnemonic marks "__" left out); 0 when none.
inline int NachLabel(const std::string& label) {
    const int panel = Oben();
    for (int c = 1; c < 80; ++c) {
        std::string l;
        if (GetCtrlAttribute(panel, c, ATTR_LABEL_TEXT, &l) != 0) continue;
        for (auto p = l.find("__"); p != std::string::npos; p = l.find("__")) l.erase(p, 2);
        if (l == label) return c;
    }
    return 0;
}
