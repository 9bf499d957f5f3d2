// Waits on the GUI thread: a delay runs Qt's event loop, so windows repaint and timers fire while
// the program waits for the card; the user's input reaches only the controls kept live for waits
// (a progress panel's Cancel), so no dialog reacts to a click in the middle of an exchange.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <thread>

#include "platform/gui/gui_internal.h"
#include "platform/util/clock.h"

namespace gui {
namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

// The control a widget belongs to (its own record or that of a compound widget's owner).
Control* OwningControl(QObject* object) {
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        const int panel = o->property("terv_panel").toInt();
        const int control = o->property("terv_ctrl").toInt();
        if (panel != 0 && control != 0) return FindControl(panel, control);
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return nullptr;
    }
    return nullptr;
}

// Drops user input to every widget but the live controls while a wait runs. Events to the
// window-system windows pass: Qt hands them on to the widgets, where they are judged.
class InputGate : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!IsUserInput(event->type()) || !object->isWidgetType()) return false;
        Control* c = OwningControl(object);
        return !(c && c->liveInWaits && event->type() != QEvent::Close);
    }
};

bool g_painting = false;

bool GuiWait(std::chrono::nanoseconds real) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app) || QThread::currentThread() != app->thread()) return false;
    const auto deadline = std::chrono::steady_clock::now() + real;
    InputGate gate;
    app->installEventFilter(&gate);
    // What was shown just before the wait (a please-wait notice) is painted first: one pass of the
    // loop in which no timer callback runs.
    g_painting = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    g_painting = false;
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds(0)) break;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        if (ms < 1) {
            std::this_thread::sleep_for(left);  // below the timers' resolution
            break;
        }
        QEventLoop loop;
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
        wake.start(static_cast<int>(std::min<long long>(ms, 1000)));
        loop.exec();
    }
    app->removeEventFilter(&gate);
    return true;
}

}  // namespace

void InstallGuiWaits() {
    SetWaitHook(&GuiWait);
}

bool PaintingBeforeWait() {
    return g_painting;
}

}  // namespace gui

int KeepCtrlLiveDuringWaits(int panel, int control, int live) {
    if (!gui::FindPanel(panel)) return UIE_BAD_PANEL;
    gui::Control* c = gui::FindControl(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    c->liveInWaits = live != 0;
    return 0;
}
