// Timer controls: intervals in program time, ticks inside every loop, suspension.
#include <QTimer>

#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"

namespace gui {
namespace {
bool g_suspended = false;
}

void UpdateTimer(Control& c) {
    if (!c.timer) return;
    if (c.enabled && c.interval > 0.0) {
        c.timer->start(std::max(1, ClockToRealMs(c.interval)));
    } else {
        c.timer->stop();
    }
}

// Runs one tick of a timer control: EVENT_TIMER_TICK with no event data. A tick that comes while
// the same timer's callback still runs (it opened a dialog with its own loop) is dropped.
void RunTick(int panel, int control) {
    Control* c = FindControl(panel, control);
    if (!c || !c->callback || c->inTick) return;
    WakeIdleSleep();
    HandlerScope scope;
    c->inTick = true;
    CtrlCallbackPtr cb = c->callback;
    cb(panel, control, EVENT_TIMER_TICK, c->callbackData, 0, 0);
    if (Control* again = FindControl(panel, control)) again->inTick = false;
}

void FireTimer(int panel, int control) {
    Control* c = FindControl(panel, control);
    if (!c || g_suspended || !c->enabled || c->dimmed || PaintingBeforeWait()) return;
    RunTick(panel, control);
}

bool TimersSuspended() {
    return g_suspended;
}

}  // namespace gui

int SuspendTimerCallbacks() {
    gui::g_suspended = true;
    return 0;
}

int ResumeTimerCallbacks() {
    gui::g_suspended = false;
    return 0;
}
