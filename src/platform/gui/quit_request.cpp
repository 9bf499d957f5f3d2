// The window system's request to end the program: the session's end and the signals SIGTERM, SIGHUP
// and SIGINT, turned into one end on the GUI thread (the object Ende below). Its steps, in order:
// the request (the program's state is told; the user's input is dropped and popups return at once
// from then on), the windows closed one after the other, the one on top first, as their close boxes
// do, then, once the program is back in its main loop, the program's callback (it stops the motion,
// gives the card back, judges it and ends the main loop with its verdict). A loop that holds the end
// up has the callback run inside it after a bound; should the main loop still run after that, the
// process ends there with the program's verdict. The signal handler only writes a byte into a pipe;
// the event loop reads it. No step happens in the middle of a wait (an exchange with the card) or of
// the callback: a step that comes during one is taken once it has ended.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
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
// Real time that a loop has to end by its own path after its close (or, without a window to close,
// after the request) before the callback runs inside the one still running; and the time after the
// callback until the process ends, should the main loop still run.
constexpr qint64 kSchrankeMs = 1500;
constexpr qint64 kNachlaufMs = 1000;

// The pipe from the signal handler to the event loop: read end, write end; kept for the program's
// life once made. The handler reaches nothing else.
int g_pipe[2] = {-1, -1};

void SignalHandler(int) {
    const int gespeichert = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    // From the first signal on, each of the three takes its default action: a second one, of
    // whichever kind, ends the process at once (the way out of an end that hangs). sigaction is
    // safe in a handler.
    struct sigaction standard {};
    sigemptyset(&standard.sa_mask);
    standard.sa_handler = SIG_DFL;
    for (int s : kSignale) ::sigaction(s, &standard, nullptr);
    errno = gespeichert;
}

// Whether the user's input is held back now (a wait runs): HoldUserInput reports the setting it
// replaces.
bool EingabeGehalten() {
    const bool gehalten = HoldUserInput(true);
    HoldUserInput(gehalten);
    return gehalten;
}

// The end of the program at the window system's request; one for the program.
class Ende {
  public:
    // Installs `callback` (nullptr removes it): see InstallQuitRequestCallback.
    int Installieren(void (*callback)());
    void Hooks(void (*zustand)(int), int (*urteil)()) {
        zustand_ = zustand;
        urteil_ = urteil;
    }
    void NotausgangHook(void (*hook)()) { notausgangHook_ = hook; }
    void Aufschieben(std::string_view was) {
        aufschub_ = std::string(was);
        aufschubGesagt_ = false;
    }
    bool Laeuft() const { return ende_; }
    // The step that a wait held back, once a loop polls (TakeHeldQuitStep).
    void Nachholen() {
        if (nachholen_ && !EingabeGehalten()) {
            nachholen_ = false;
            Schritt();
        }
    }
    // The application filter: the window system's request to quit the application (the session's
    // end) becomes the orderly end, and from the request on the user's input is dropped.
    bool Filtern(const QObject* object, const QEvent* event) {
        if (event->type() == QEvent::Quit && object == QCoreApplication::instance() && callback_) {
            Anfordern();
            return true;
        }
        return ende_ && IsUserInput(object, event);
    }

  private:
    // 1. The request: from here on the user's input acts no more and the program's state knows.
    void Anfordern();
    // One step of the end, every kSchrittMs: the next window closed, or the callback, or the exit.
    void Schritt();
    // 2. Closes the window on top that the end has not closed yet (Geliefert); Wartet while the one
    // closed last is still there, Nichts when nothing is left.
    enum class Schliessung { Geliefert, Wartet, Nichts };
    Schliessung FensterSchliessen();
    // 3. The program's callback: it stops the motion, gives the card back and ends the main loop
    // with its verdict.
    void Rueckruf();
    // 4. The exit of an end that a loop held up after the callback: the program's verdict.
    [[noreturn]] void Notausgang();
    void Anhalten() {
        if (schritt_) schritt_->stop();
    }
    void SignaleFangen(bool fangen);
    bool Verbinden();

    void (*callback_)() = nullptr;
    void (*zustand_)(int) = nullptr;      // the program's state: 1 at the request, 0 when called off
    int (*urteil_)() = nullptr;           // the program's verdict on the card: the exit code
    void (*notausgangHook_)() = nullptr;  // tests: the exit of a held-up end fails them
    bool ende_ = false;                   // the end is requested: the user's input acts no more
    bool erledigt_ = false;               // the callback has run since it was installed
    bool imRueckruf_ = false;             // the callback runs now
    bool nachholen_ = false;              // a wait held the last step back
    QElapsedTimer seit_;         // since the request, a deferral's end or a close; then since the callback
    std::set<int> geschlossen_;  // panels the end does not close: closed already, or the main window's
    int zuletzt_ = 0;            // the panel closed last, while it is still shown
    std::string aufschub_;       // the task the end waits for, empty for none
    bool aufschubGesagt_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* schritt_ = nullptr;
    QMetaObject::Connection programmEnde_;
    // The signals' actions before they were caught, given back when the callback goes.
    struct sigaction vorher_[std::size(kSignale)] = {};
    bool gefangen_ = false;
};

Ende& DasEnde() {
    static Ende* ende = new Ende;  // lives as long as the program
    return *ende;
}

class EndeFilter : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override { return DasEnde().Filtern(object, event); }
};

EndeFilter& Filter() {
    static EndeFilter* filter = new EndeFilter;  // lives as long as the program
    return *filter;
}

// A panel's window that stands on screen on its own.
bool Offen(const Panel& p) {
    return p.visible && p.window && p.window->isWindow() && p.window->isVisible();
}

void Ende::Anfordern() {
    if (!callback_ || ende_) return;
    ende_ = true;
    seit_.start();
    if (zustand_) zustand_(1);
    // What the user gave before the request and no loop has taken yet acts no more either.
    ClearUserEvents();
    ForgetReturnPress();
    if (!schritt_) {
        schritt_ = new QTimer(QCoreApplication::instance());
        QObject::connect(schritt_, &QTimer::timeout, schritt_, [this] { Schritt(); });
    }
    schritt_->start(kSchrittMs);
    Schritt();
}

void Ende::Schritt() {
    if (!ende_ || !callback_) {
        Anhalten();
        return;
    }
    if (!aufschub_.empty()) {
        if (!aufschubGesagt_) {
            std::fprintf(stderr, "terv: the program ends once %s has finished\n", aufschub_.c_str());
            std::fflush(stderr);
            aufschubGesagt_ = true;
        }
        seit_.start();
        return;
    }
    // Never in the middle of a wait or of the callback: the release of the card may be under way.
    nachholen_ = false;
    if (imRueckruf_ || EingabeGehalten()) {
        nachholen_ = !imRueckruf_;
        return;
    }
    const MainLoopPlace ort = MainLoopNow();
    if (erledigt_) {
        // The callback ran inside a loop that ignored its close: the program's work is done, and
        // a main loop that has not ended by now never will.
        if (ort == MainLoopPlace::None)
            Anhalten();
        else if (seit_.elapsed() >= kNachlaufMs)
            Notausgang();
        return;
    }
    if (ort == MainLoopPlace::Idle) {
        Rueckruf();
        return;
    }
    // A window that has not had its close yet gets it first, however long a wait of its loop
    // kept the end from stepping: the bound is for a loop that got its close and still runs.
    const Schliessung s = FensterSchliessen();
    if (s == Schliessung::Geliefert) return;
    if (seit_.elapsed() >= kSchrankeMs || (s == Schliessung::Nichts && ort == MainLoopPlace::None))
        Rueckruf();
}

// An open menu or drop-down list, a dialog of Qt's (a message box, a file dialog: rejected, as its
// close box does), else a panel as its close box does (popups from the top, then the other windows,
// the newest first). A panel is closed only once the one closed before it has gone, so that each
// loop takes its own close. A close given starts the bound anew.
Ende::Schliessung Ende::FensterSchliessen() {
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->close();
        seit_.start();
        return Schliessung::Geliefert;
    }
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal->property("terv_panel").toInt() == 0) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        seit_.start();
        return Schliessung::Geliefert;
    }
    std::vector<int> reihe(PopupStack().rbegin(), PopupStack().rend());
    if (const Panel* zuletzt = FindPanel(zuletzt_); zuletzt && zuletzt->visible) {
        // Still closing: only what its way out opened above it.
        if (auto oben = std::find(reihe.begin(), reihe.end(), zuletzt_); oben != reihe.end())
            reihe.erase(oben, reihe.end());
    } else {
        zuletzt_ = 0;
        std::vector<int> fenster;
        for (const auto& [handle, panel] : Panels())
            if (!panel->popup && Offen(*panel)) fenster.push_back(handle);
        std::sort(fenster.rbegin(), fenster.rend());  // handles grow: the newest first
        reihe.insert(reihe.end(), fenster.begin(), fenster.end());
    }
    for (int panel : reihe) {
        if (geschlossen_.count(panel) || !FindPanel(panel)) continue;
        geschlossen_.insert(panel);
        zuletzt_ = panel;
        DeliverClose(panel);
        WakeIdleSleep();
        seit_.start();
        return Schliessung::Geliefert;
    }
    return zuletzt_ != 0 ? Schliessung::Wartet : Schliessung::Nichts;
}

void Ende::Rueckruf() {
    erledigt_ = true;
    imRueckruf_ = true;
    callback_();
    imRueckruf_ = false;
    seit_.start();
    if (MainLoopNow() == MainLoopPlace::None) Anhalten();
}

void Ende::Notausgang() {
    std::fprintf(stderr, "terv: a window did not close at the end; the program ends\n");
    std::fflush(stderr);
    if (notausgangHook_) notausgangHook_();
    const int code = urteil_ ? urteil_() : 0;
    std::fflush(nullptr);
    std::_Exit(code);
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

void Ende::SignaleFangen(bool fangen) {
    for (std::size_t i = 0; i < std::size(kSignale); ++i) {
        if (!fangen) {
            if (gefangen_) ::sigaction(kSignale[i], &vorher_[i], nullptr);
            continue;
        }
        // Caught anew at each installation (a signal since the last one gave each its default
        // action back); the action before the first is what removing gives back.
        struct sigaction aktion {};
        sigemptyset(&aktion.sa_mask);
        aktion.sa_flags = SA_RESTART;
        aktion.sa_handler = SignalHandler;
        ::sigaction(kSignale[i], &aktion, gefangen_ ? nullptr : &vorher_[i]);
    }
    gefangen_ = fangen;
}

int Ende::Installieren(void (*callback)()) {
    if (!HaveApplication()) return UIE_NO_APPLICATION;
    const bool warEnde = ende_;
    callback_ = callback;
    erledigt_ = false;
    ende_ = false;
    geschlossen_.clear();
    zuletzt_ = 0;
    Anhalten();
    if (warEnde && zustand_) zustand_(0);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    QObject::disconnect(programmEnde_);
    if (!callback) {
        SignaleFangen(false);
        if (notifier_) notifier_->setEnabled(false);
        return 0;
    }
    if (!PipeAnlegen()) return UIE_IO_ERROR;
    if (!notifier_) {
        notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, app);
        QObject::connect(notifier_, &QSocketNotifier::activated, app, [this]() {
            char puffer[16];
            while (::read(g_pipe[0], puffer, sizeof puffer) > 0) {
            }
            Anfordern();
        });
    }
    notifier_->setEnabled(true);
    // The windows on screen now are the main window's: the program's own end takes them down.
    for (const auto& [handle, panel] : Panels())
        if (Offen(*panel)) geschlossen_.insert(handle);
    // Installed after the layer's own filters, so that it sees the input first.
    app->installEventFilter(&Filter());
    // A checkpoint of the session manager (commitDataRequest) does not end the program, as Qt asks:
    // Qt does not say whether the session ends, and a checkpoint must not take the card from the
    // user. The session's end reaches the program as the window system's quit (the filter above),
    // or as a signal.
    programmEnde_ = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this]() { Anfordern(); });
    SignaleFangen(true);
    return 0;
}

}  // namespace
}  // namespace gui

int InstallQuitRequestCallback(void (*callback)()) {
    return gui::DasEnde().Installieren(callback);
}

void SetQuitRequestHooks(void (*ending)(int on), int (*verdict)()) {
    gui::DasEnde().Hooks(ending, verdict);
}

void SetQuitFallbackHook(void (*hook)()) {
    gui::DasEnde().NotausgangHook(hook);
}

int UserInterfaceEnding() {
    return gui::DasEnde().Laeuft() ? 1 : 0;
}

void gui::TakeHeldQuitStep() {
    gui::DasEnde().Nachholen();
}

void DeferQuitRequest(std::string_view what) {
    gui::DasEnde().Aufschieben(what);
}
