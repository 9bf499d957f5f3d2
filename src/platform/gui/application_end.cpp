#include "platform/gui/application_end.h"

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/gui/gui_internal.h"

namespace {

constexpr std::chrono::seconds kTeardownBound{1};

}  // namespace

int EndApplication(std::unique_ptr<QApplication> application, int code) {
    if (!application) return code;
    // What the program discarded last, then the windows left, hidden ones too (panels kept for
    // later, their children): each still has its surface.
    gui::FreeRetired();
    for (QWidget* window : QApplication::topLevelWidgets()) window->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();  // the window system's requests go out
    std::mutex mutex;
    std::condition_variable gone;
    bool done = false;
    std::thread guard([&]() {
        std::unique_lock lock(mutex);
        if (gone.wait_for(lock, kTeardownBound, [&]() { return done; })) return;
        std::fprintf(stderr,
                     "terv: the window system's connection did not close within %lld s; the program ends\n",
                     static_cast<long long>(kTeardownBound.count()));
        std::fflush(nullptr);
        std::_Exit(code);
    });
    application.reset();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    gone.notify_one();
    guard.join();
    return code;
}
