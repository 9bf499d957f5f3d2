// The wait of the frame's small fixed dialogs.
#include "app/dialog_wait.h"

#include <set>

#include "platform/gui/gui.h"

namespace {

std::set<int> g_geschlossen;  // panels closed through their close box since their wait began

int Schliessen(int panel, int event, void*, int, int) {
    if (event == EVENT_CLOSE) g_geschlossen.insert(panel);
    return 0;
}

}  // namespace

void vSchliessenMelden(int panel) {
    g_geschlossen.erase(panel);
    InstallPanelCallback(panel, Schliessen, nullptr);
}

int iPanelWarten(int panel) {
    for (;;) {
        int p = 0, c = 0;
        // Without an event this waits briefly in the event loop.
        const int ereignis = GetUserEvent(0, &p, &c);
        if (g_geschlossen.erase(panel) > 0) return 0;
        if (ereignis < 0) return 0;
        if (ereignis == EVENT_COMMIT && p == panel && c > 0) return c;
    }
}
