// Entry point of every test program: the program's hooks as start-up sets them, one QApplication
// (offscreen under the test runner, on a screen the size of a common laptop's), then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/hooks.h"
#include "support/offscreen_screen.h"

int main(int argc, char** argv) {
    TestScreen screen;
    vHooksSetzen();
    QApplication app(argc, argv);
    screen.Read();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
