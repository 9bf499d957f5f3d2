// Entry point of every test program: the program's hooks as start-up sets them, one QApplication
// (offscreen under the test runner, on a screen the size of a common laptop's), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/hooks.h"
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

}  // namespace

int main(int argc, char** argv) {
    g_qtHandler = qInstallMessageHandler(QtMessages);
    TestScreen screen;
    vHooksSetzen();
    QApplication app(argc, argv);
    screen.Read();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
