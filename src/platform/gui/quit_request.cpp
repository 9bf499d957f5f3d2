// The window system's request to end the program: the session's end and the signals SIGTERM, SIGHUP
// and SIGINT, turned into one call on the GUI thread. The signal handler only writes a byte into a
// pipe; the event loop reads it. The call comes as the user's input does, never in the middle of a
// wait (an exchange with the card): a request that comes during one is taken once it has ended.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <iterator>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

constexpr int kSignale[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kNachfrageMs = 20;  // real time between looks whether a wait still runs

void (*g_callback)() = nullptr;
bool g_erledigt = false;   // the callback has run (or runs now) since it was installed
int g_pipe[2] = {-1, -1};  // read end, write end; kept for the program's life once made
QSocketNotifier* g_notifier = nullptr;
QMetaObject::Connection g_sitzung;
QMetaObject::Connection g_ende;

void SignalHandler(int) {
    const int gespeichert = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = gespeichert;
}

// Whether the user's input is held back now (a wait runs): HoldUserInput reports the setting it
// replaces.
bool EingabeGehalten() {
    const bool gehalten = HoldUserInput(true);
    HoldUserInput(gehalten);
    return gehalten;
}

void Anfordern() {
    if (!g_callback || g_erledigt) return;
    if (EingabeGehalten()) {
        QTimer::singleShot(kNachfrageMs, QCoreApplication::instance(), Anfordern);
        return;
    }
    g_erledigt = true;
    g_callback();
}

bool PipeAnlegen() {
    if (g_pipe[0] >= 0) return true;
    if (::pipe(g_pipe) != 0) return false;
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

// The signals' actions before they were caught, given back when the callback goes.
struct sigaction g_vorher[std::size(kSignale)];
bool g_gefangen = false;

void SignaleFangen(bool fangen) {
    if (fangen == g_gefangen) return;
    g_gefangen = fangen;
    for (std::size_t i = 0; i < std::size(kSignale); ++i) {
        if (!fangen) {
            ::sigaction(kSignale[i], &g_vorher[i], nullptr);
            continue;
        }
        struct sigaction aktion {};
        sigemptyset(&aktion.sa_mask);
        // Once only: a second signal while the orderly end runs takes the default action (the
        // user's way out of an end that hangs).
        aktion.sa_flags = SA_RESTART | SA_RESETHAND;
        aktion.sa_handler = SignalHandler;
        ::sigaction(kSignale[i], &aktion, &g_vorher[i]);
    }
}

}  // namespace
}  // namespace gui

int InstallQuitRequestCallback(void (*callback)()) {
    using namespace gui;
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    g_callback = callback;
    g_erledigt = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QObject::disconnect(g_sitzung);
    QObject::disconnect(g_ende);
    if (!callback) {
        SignaleFangen(false);
        if (g_notifier) g_notifier->setEnabled(false);
        return 0;
    }
    if (!PipeAnlegen()) return UIE_IO_ERROR;
    if (!g_notifier) {
        g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, app);
        QObject::connect(g_notifier, &QSocketNotifier::activated, app, []() {
            char puffer[16];
            while (::read(g_pipe[0], puffer, sizeof puffer) > 0) {
            }
            Anfordern();
        });
    }
    g_notifier->setEnabled(true);
    g_sitzung = QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                                 [](QSessionManager&) { Anfordern(); });
    g_ende = QObject::connect(app, &QCoreApplication::aboutToQuit, app, []() { Anfordern(); });
    SignaleFangen(true);
    return 0;
}
