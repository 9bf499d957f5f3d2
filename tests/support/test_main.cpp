// Entry point of every test program: the program's hooks as start-up sets them, one QApplication
// (offscreen under the test runner, on a screen the size of a common laptop's), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/hooks.h"
#include "platform/gui/gui.h"
#include "support/offscreen_screen.h"

namespace {

QtMessageHandler g_qtHandler = nullptr;

// The offscreen platform notes that it has no window manager to pass a fixed window size to, each
// time a top-level window with its native window gets one: a note of the headless test platform,
// never of the program, so it does not reach the tests that read standard error.
void QtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (g_qtHandler)
        g_qtHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// A test that waits for its windows to close must see them close by their own paths: the forced end
// of a loop that held the end up would end the test program in the middle of the test with the
// verdict's exit code (0 with nothing held), so it fails the run with a code of its own instead.
// A test of that forced end itself removes this hook.
constexpr int kErzwungenesEnde = 86;

void ErzwungenesEnde() {
    std::fprintf(stderr, "test: the end was forced: a window did not close by its own path\n");
    std::fflush(nullptr);
    std::_Exit(kErzwungenesEnde);
}

}  // namespace

int main(int argc, char** argv) {
    g_qtHandler = qInstallMessageHandler(QtMessages);
    TestScreen screen;
    vHooksSetzen();
    SetQuitFallbackHook(ErzwungenesEnde);
    QApplication app(argc, argv);
    screen.Read();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
