// Answers to the message boxes of the code under test: each queued answer records the text and
// title of the box it meets and presses one of its buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/scripted_user.h"
#include "ui/message_box.h"

struct BoxSeen {
    std::string text;
    std::string title;
};

inline std::vector<BoxSeen>& BoxesSeen() {
    static std::vector<BoxSeen> seen;
    return seen;
}

// Queues the press of `button` (TASTE_JA, TASTE_NEIN, TASTE_ABBR) in the next box.
inline void AnswerBox(int button) {
    ScriptQueueAction([button]() {
        const int panel = iMeldungPanel();
        BoxSeen seen;
        GetCtrlVal(panel, TEXTMSG, &seen.text);
        GetPanelAttribute(panel, ATTR_TITLE, &seen.title);
        BoxesSeen().push_back(seen);
        ScriptCommit(panel, button);
    });
}

// The OK of a box that shows OK alone.
inline void AnswerOk() {
    AnswerBox(TASTE_NEIN);
}
