// Waits on the GUI thread: a delay runs Qt's event loop, so windows repaint and timers fire while
// the program waits for the card, and follows the clock's speed. The user's input is held back
// meanwhile (held_input.cpp).
#include <poll.h>

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/gui/gui_internal.h"
#include "platform/gui/held_input.h"
#include "platform/util/clock.h"

namespace gui {
namespace {

// True during the pass that paints what was shown before a wait.
bool g_painting = false;

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<QApplication*>(app) && QThread::currentThread() == app->thread();
}

// A wait of the GUI thread, from its start to its end: the user's input is held meanwhile, and
// what was shown just before the wait (a please-wait notice) is painted first, in one pass of
// the loop in which no timer callback runs.
class WaitScope {
  public:
    WaitScope() {
        g_painting = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        g_painting = false;
    }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

  private:
    HeldDuringWait held_;  // from before the painting pass to the wait's end
};

// The loop of the innermost wait on the GUI thread: a change of the clock's speed ends its present
// stretch, so that the wait reckons the real time left anew.
QEventLoop* g_waitLoop = nullptr;

// Runs `loop` until it quits or `left` of real time passed, and at most a second.
void WaitStretch(QEventLoop& loop, QTimer& wake, std::chrono::nanoseconds left) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    wake.start(static_cast<int>(std::clamp<long long>(ms, 1, 1000)));
    QEventLoop* outer = g_waitLoop;
    g_waitLoop = &loop;
    loop.exec();
    g_waitLoop = outer;
    wake.stop();
}

void SpeedChange() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        []() {
            if (g_waitLoop) g_waitLoop->quit();
        },
        Qt::QueuedConnection);
}

bool GuiWait(double until) {
    if (!OnGuiThread()) return false;
    WaitScope scope;
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (;;) {
        const auto left = ClockToReal(until - Timer());
        if (left <= std::chrono::nanoseconds(0)) break;
        if (left < std::chrono::milliseconds(1)) {
            std::this_thread::sleep_for(left);  // below the timers' resolution
            break;
        }
        WaitStretch(loop, wake, left);
    }
    return true;
}

// A wait for a descriptor (the link's line) on the GUI thread: as GuiWait, but it ends as soon as
// the descriptor is ready, woken by the event loop itself.
int GuiReadyWait(int fd, short events, double until) {
    if (!OnGuiThread()) return -1;
    if (fd == -2) return 0;  // asked only
    if (fd < 0) {
        // A pass over what is pending, for a wait that cannot hand over a descriptor.
        WaitScope scope;
        return 0;
    }
    WaitScope scope;
    QSocketNotifier notifier(fd, (events & POLLOUT) ? QSocketNotifier::Write : QSocketNotifier::Read);
    bool ready = false;
    QEventLoop loop;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&]() {
        ready = true;
        notifier.setEnabled(false);
        loop.quit();
    });
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (;;) {
        pollfd look{fd, events, 0};
        if (poll(&look, 1, 0) > 0) return 1;  // also a hang-up: the caller sees which
        const auto left = ClockToReal(until - Timer());
        if (left <= std::chrono::nanoseconds(0)) return 0;
        if (left < std::chrono::milliseconds(1)) {  // below the timers' resolution
            const timespec t{0, static_cast<long>(left.count())};
            return ppoll(&look, 1, &t, nullptr) > 0 ? 1 : 0;
        }
        WaitStretch(loop, wake, left);
        if (ready) return 1;
    }
}

}  // namespace

void InstallGuiWaits() {
    InstallInputGate();
    InstallCursorRest();
    SetWaitHook(&GuiWait);
    SetReadyWaitHook(&GuiReadyWait);
    SetSpeedChangeHook(&SpeedChange);
}

bool PaintingBeforeWait() {
    return g_painting;
}

}  // namespace gui
