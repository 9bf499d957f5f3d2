// A text cursor blinks while the user works; left alone for a while it stays lit, as desktops do:
// every blink repaints its field and wakes a program that otherwise sleeps until its user comes
// back. The user's next key, click or wheel turn makes it blink again.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

class BlinkRest {
  public:
    // A key, click or wheel turn of the user.
    void Input() {
        if (rested_ > 0) QApplication::setCursorFlashTime(rested_);
        rested_ = 0;
        if (!timer_) {
            timer_ = new QTimer(QCoreApplication::instance());
            timer_->setSingleShot(true);
            QObject::connect(timer_, &QTimer::timeout, [this]() { Rest(); });
        }
        timer_->start(kCursorRestMs);
    }

  private:
    void Rest() {
        const int flash = QApplication::cursorFlashTime();
        if (flash <= 0) return;  // it does not blink
        rested_ = flash;
        QApplication::setCursorFlashTime(0);
    }
    QPointer<QTimer> timer_;  // a child of the application
    int rested_ = 0;          // the blink period while resting, else 0
};

BlinkRest& Blink() {
    static BlinkRest rest;
    return rest;
}

unsigned g_userInputs = 0;

// Sees the user's keys, clicks and wheel turns as the window system brings them, before the input
// gate may hold them back.
class RestWatcher : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel) &&
            object->isWindowType()) {
            ++g_userInputs;
            Blink().Input();
        }
        return false;
    }
};

}  // namespace

unsigned UserInputsSeen() {
    return g_userInputs;
}

void InstallCursorRest() {
    static RestWatcher* watcher = new RestWatcher;  // lives as long as the program
    QCoreApplication::instance()->installEventFilter(watcher);
    Blink().Input();  // the program's start counts as the user's
}

}  // namespace gui
