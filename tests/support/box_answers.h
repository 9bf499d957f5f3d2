// Answers to the message boxes (MELDUNG) of the code under test, for every test program: each
// queued answer waits for the next box to open, records its text and title, and presses one of its
// buttons. The answers run from the scripted user's loop hook (ScriptSetLoopHook, which they take
// over), so loops that run before a box opens (settling input, transfers) leave them be.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "support/scripted_user.h"
#include "ui/message_box.h"

struct BoxSeen {
    std::string text;
    std::string title;
};

inline std::vector<BoxSeen>& BoxesSeen() {
    static std::vector<BoxSeen> seen;
    return seen;
}

inline std::deque<int>& BoxAnswers() {
    static std::deque<int> answers;
    return answers;
}

// Queues the press of `button` (TASTE_JA, TASTE_NEIN, TASTE_ABBR) in the next box.
inline void AnswerBox(int button) {
    BoxAnswers().push_back(button);
    ScriptSetLoopHook([]() {
        static int answered = 0;  // a box is answered once
        const int panel = iMeldungPanel();
        if (panel == 0 || panel == answered || BoxAnswers().empty()) return;
        answered = panel;
        BoxSeen seen;
        GetCtrlVal(panel, TEXTMSG, &seen.text);
        GetPanelAttribute(panel, ATTR_TITLE, &seen.title);
        BoxesSeen().push_back(seen);
        const int next = BoxAnswers().front();
        BoxAnswers().pop_front();
        ScriptCommit(panel, next);
    });
}

// The OK of a box that shows OK alone.
inline void AnswerOk() {
    AnswerBox(TASTE_NEIN);
}

// Forgets answers no box took.
inline void ClearBoxAnswers() {
    BoxAnswers().clear();
    BoxesSeen().clear();
}
