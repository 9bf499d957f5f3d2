// The window system's request to end the program: the session's end and the signals SIGTERM, SIGHUP
// and SIGINT, turned into one end on the GUI thread. The signal handler only writes a byte into a
// pipe; the event loop reads it. From the request on the user's input is dropped, popups return at
// once, and the windows that run loops of their own are closed one after the other, the one on top
// first, as their close boxes do; once the program is back in its main loop the installed callback
// runs. None of it happens in the middle of a wait (an exchange with the card): a step that comes
// during one is taken once it has ended.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/gui.h"
#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

constexpr int kSignale[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kSchrittMs = 20;  // real time between two steps of the end
// Real time that the loops have to end by their own paths before the callback runs inside the one
// still running; and the time after that until the process ends, should the main loop still run.
constexpr qint64 kSchrankeMs = 1500;
constexpr qint64 kNachlaufMs = 1000;

void (*g_callback)() = nullptr;
bool g_erledigt = false;     // the callback has run (or runs now) since it was installed
bool g_ende = false;         // the end is requested: the user's input acts no more
QElapsedTimer g_seit;        // since the request (or a deferral's end), then since the callback ran
std::set<int> g_schliessen;  // panels that the end does not close: closed already, or the main window's
int g_zuletzt = 0;           // the panel closed last, while it is still shown
std::string g_aufschub;      // the task the end waits for, empty for none
bool g_aufschubGesagt = false;
int g_pipe[2] = {-1, -1};  // read end, write end; kept for the program's life once made
QSocketNotifier* g_notifier = nullptr;
QTimer* g_schritt = nullptr;
QMetaObject::Connection g_sitzung;
QMetaObject::Connection g_programmEnde;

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

// Input of the user, in whatever form it reaches the program: from the window system, or held
// during a wait and given again. A close request of the window system reaches the window (QWindow);
// the end's own closes go to the panels directly.
bool Eingabe(const QObject* object, const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            return object->isWindowType();
        default:
            return false;
    }
}

class EndeFilter : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override { return g_ende && Eingabe(object, event); }
};

EndeFilter& Filter() {
    static EndeFilter* filter = new EndeFilter;  // lives as long as the program
    return *filter;
}

// A panel's window that stands on screen on its own.
bool Offen(const Panel& p) {
    return p.visible && p.window && p.window->isWindow() && p.window->isVisible();
}

// Closes the window on top that the end has not closed yet: an open menu or drop-down list, a
// dialog of Qt's (a message box, a file dialog: rejected, as its close box does), else a panel as
// its close box does (popups from the top, then the other windows, the newest first). A panel is
// closed only once the one closed before it has gone, so that each loop takes its own close.
// Returns false when nothing is left to close.
bool ObenSchliessen() {
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->close();
        return true;
    }
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal->property("terv_panel").toInt() == 0) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return true;
    }
    std::vector<int> reihe(PopupStack().rbegin(), PopupStack().rend());
    if (const Panel* zuletzt = FindPanel(g_zuletzt); zuletzt && zuletzt->visible) {
        // Still closing: only what its way out opened above it.
        if (auto oben = std::find(reihe.begin(), reihe.end(), g_zuletzt); oben != reihe.end())
            reihe.erase(oben, reihe.end());
    } else {
        g_zuletzt = 0;
        std::vector<int> fenster;
        for (const auto& [handle, panel] : Panels())
            if (!panel->popup && Offen(*panel)) fenster.push_back(handle);
        std::sort(fenster.rbegin(), fenster.rend());  // handles grow: the newest first
        reihe.insert(reihe.end(), fenster.begin(), fenster.end());
    }
    for (int panel : reihe) {
        if (g_schliessen.count(panel) || !FindPanel(panel)) continue;
        g_schliessen.insert(panel);
        g_zuletzt = panel;
        DeliverClose(panel);
        WakeIdleSleep();
        return true;
    }
    return g_zuletzt != 0;
}

void Stoppen() {
    if (g_schritt) g_schritt->stop();
}

void Ausfuehren() {
    g_erledigt = true;
    g_seit.start();
    g_callback();
    if (MainLoopNow() == MainLoopPlace::None) Stoppen();
}

// One step of the end (every kSchrittMs): see the file's head.
void Schritt() {
    if (!g_ende || !g_callback) {
        Stoppen();
        return;
    }
    if (!g_aufschub.empty()) {
        if (!g_aufschubGesagt) {
            std::fprintf(stderr, "terv: the program ends once %s has finished\n", g_aufschub.c_str());
            std::fflush(stderr);
            g_aufschubGesagt = true;
        }
        g_seit.start();
        return;
    }
    const MainLoopPlace ort = MainLoopNow();
    if (g_erledigt) {
        // The callback ran inside a loop that ignored its close: the program's work is done, and
        // a main loop that has not ended by now never will.
        if (ort == MainLoopPlace::None) {
            Stoppen();
        } else if (g_seit.elapsed() >= kNachlaufMs) {
            std::fprintf(stderr, "terv: a window did not close at the end; the program ends\n");
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return;
    }
    if (EingabeGehalten()) return;
    if (ort == MainLoopPlace::Idle || g_seit.elapsed() >= kSchrankeMs) {
        Ausfuehren();
        return;
    }
    if (!ObenSchliessen() && ort == MainLoopPlace::None) Ausfuehren();
}

void Anfordern() {
    if (!g_callback || g_ende) return;
    g_ende = true;
    g_seit.start();
    // What the user gave before the request and no loop has taken yet acts no more either.
    ClearUserEvents();
    ForgetReturnPress();
    if (!g_schritt) {
        g_schritt = new QTimer(QCoreApplication::instance());
        QObject::connect(g_schritt, &QTimer::timeout, g_schritt, Schritt);
    }
    g_schritt->start(kSchrittMs);
    Schritt();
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
    g_ende = false;
    g_schliessen.clear();
    g_zuletzt = 0;
    Stoppen();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QObject::disconnect(g_sitzung);
    QObject::disconnect(g_programmEnde);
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
    // The windows on screen now are the main window's: the program's own end takes them down.
    for (const auto& [handle, panel] : Panels())
        if (Offen(*panel)) g_schliessen.insert(handle);
    // Installed after the layer's own filters, so that it sees the input first.
    app->installEventFilter(&Filter());
    g_sitzung = QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                                 [](QSessionManager&) { Anfordern(); });
    g_programmEnde = QObject::connect(app, &QCoreApplication::aboutToQuit, app, []() { Anfordern(); });
    SignaleFangen(true);
    return 0;
}

int UserInterfaceEnding() {
    return gui::g_ende ? 1 : 0;
}

void DeferQuitRequest(std::string_view what) {
    gui::g_aufschub = std::string(what);
    gui::g_aufschubGesagt = false;
}
