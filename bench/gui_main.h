// The entry point of a benchmark whose code builds panels: the GUI layer needs an application,
// offscreen on the test programs' screen unless the environment names another platform (Qt's own
// offscreen screen is too small for the program's wider windows, whose buttons would lie beyond
// the window's edge).
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>

#include "support/offscreen_screen.h"

inline int GuiBenchmarkMain(int argc, char** argv) {
    TestScreen screen;
    QApplication app(argc, argv);
    screen.Read();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
