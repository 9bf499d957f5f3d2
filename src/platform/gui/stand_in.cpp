// The stand-in user's seam: one pointer, read by the popups and the loops.
#include "platform/gui/stand_in.h"

namespace {
const UserStandIn* g_standIn = nullptr;
}

void SetUserStandIn(const UserStandIn* standIn) {
    g_standIn = standIn;
}

namespace gui {

bool StandInActive() {
    // True as soon as a record is set, even one whose callbacks are all null, so it does not
    // promise that StandInAnswer takes the popup.
    return g_standIn != nullptr;
}

bool StandInAnswer(PopupRecord record, int* button, std::string* text) {
    // A callback left null counts as "did not act", so a record may fill in just the ones it
    // needs.
    return g_standIn && g_standIn->answerPopup && g_standIn->answerPopup(std::move(record), button, text);
}

bool StandInLoopWait() {
    return g_standIn && g_standIn->onLoopWait && g_standIn->onLoopWait();
}

bool StandInRanDry(long long idleMs) {
    return g_standIn && g_standIn->ranDry && g_standIn->ranDry(idleMs);
}

bool StandInOpenHelp(const std::string& file, int command, int data) {
    return g_standIn && g_standIn->openHelp && g_standIn->openHelp(file, command, data);
}

}  // namespace gui
