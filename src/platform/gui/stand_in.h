// The layer's seam for a stand-in user (the scripted user of the test programs; the program never
// sets one): while one is set, popups take their answers from it instead of showing, and every
// loop wait lets it act.
#pragma once

#include <string>
#include <vector>

struct PopupRecord {
    std::string kind;  // "message", "confirm", "generic", "prompt", "file", "print"
    std::string title;
    std::string text;                  // message; for "file" the pattern
    std::vector<std::string> buttons;  // button labels as shown (mnemonic marks removed)
};

struct UserStandIn {
    // Answers a popup: true when it did (button and text filled).
    bool (*answerPopup)(PopupRecord record, int* button, std::string* text) = nullptr;
    // Called on every loop wait; true when the stand-in acted.
    bool (*onLoopWait)() = nullptr;
    // Called by a loop that waits for a user event while the stand-in did not act, with the real
    // milliseconds waited so far without an event; true when the loop is to give up (it then
    // returns no event).
    bool (*ranDry)(long long idleMs) = nullptr;
    // Takes a help file that would open in the desktop's viewer (no viewer starts then); true when
    // it did.
    bool (*openHelp)(const std::string& file, int command, int data) = nullptr;
};

// Sets the stand-in (nullptr: the real user). The record must outlive its use.
void SetUserStandIn(const UserStandIn* standIn);

namespace gui {
bool StandInActive();
bool StandInAnswer(PopupRecord record, int* button, std::string* text);
bool StandInLoopWait();
bool StandInRanDry(long long idleMs);
bool StandInOpenHelp(const std::string& file, int command, int data);
}  // namespace gui
