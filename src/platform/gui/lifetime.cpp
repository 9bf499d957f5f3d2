// The end of the layer's widgets: a panel's window, a control's widgets and timer, a menu bar, a
// menu or an item is taken out of sight at once and freed only once no handler that the layer runs
// is on the stack. A callback may discard the window, menu bar or control whose own event handler
// called it, and may run a loop meanwhile (a message box, a dialog): Qt runs the deferred deletes of
// such a loop inside it, and the handler would go on in freed memory when the loop returns.
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

int g_depth = 0;  // handlers of the layer on the stack (HandlerScope)
bool g_freePosted = false;

// Each with a guard, as a retired parent frees its retired children with it. The plain pointer
// keeps what a program's end leaves unfreed known to a leak check, as Qt's queue of deferred
// deletes does.
struct RetiredObject {
    QObject* object;
    QPointer<QObject> guard;
};

std::vector<RetiredObject>& Retired() {
    static auto* retired = new std::vector<RetiredObject>;  // lives as long as the program
    return *retired;
}

// Frees the retired objects from the event loop, once the handler that runs now has returned.
void PostFree() {
    if (g_freePosted || Retired().empty() || !HaveApplication()) return;
    g_freePosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), []() {
        g_freePosted = false;
        FreeRetired();
    });
}

}  // namespace

HandlerScope::HandlerScope() {
    ++g_depth;
}

HandlerScope::~HandlerScope() {
    if (--g_depth == 0) PostFree();
}

bool HandlerRuns() {
    return g_depth > 0;
}

void Retire(QObject* object) {
    if (!object) return;
    if (object->isWidgetType()) static_cast<QWidget*>(object)->hide();
    if (auto* timer = qobject_cast<QTimer*>(object)) timer->stop();
    Retired().push_back({object, object});
    if (g_depth == 0) PostFree();
}

void FreeRetired() {
    if (g_depth > 0) return;  // the last handler's end frees them
    std::vector<RetiredObject> retired;
    retired.swap(Retired());
    // A parent takes its retired children along: their guards are null by then.
    for (RetiredObject& r : retired) delete r.guard.data();
}

}  // namespace gui
