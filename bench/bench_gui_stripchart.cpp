// A recording drawn live: 6 traces x 250 samples appended to a strip chart one sample at a time,
// the chart redrawn after each. Goal: under 2 ms per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "gui_main.h"
#include "platform/gui/gui.h"
#include "platform/gui/stripchart.h"

static void BM_StripChartSixTracesSampleBySample(benchmark::State& state) {
    int panel = NewPanel(0, "Recording", 0, 0, 400, 640);
    int chart = NewCtrl(panel, CTRL_STRIP_CHART, "", 10, 10);
    SetCtrlAttribute(panel, chart, ATTR_WIDTH, 573);
    SetCtrlAttribute(panel, chart, ATTR_HEIGHT, 300);
    SetCtrlAttribute(panel, chart, ATTR_NUM_TRACES, 6);
    SetCtrlAttribute(panel, chart, ATTR_POINTS_PER_SCREEN, 251);
    SetAxisRange(panel, chart, VAL_MANUAL, 0, 0, VAL_MANUAL, -1.0, 1.0);
    DisplayPanel(panel);
    double sample[6];
    long long samples = 0;
    for (auto _ : state) {
        ClearStripChart(panel, chart);
        for (int s = 0; s < 250; ++s) {
            for (int k = 0; k < 6; ++k) sample[k] = std::sin(0.05 * s + k);
            PlotStripChart(panel, chart, sample, 6, 0, 0);  // one sample, one redraw
        }
        samples += 250;
    }
    // Seconds per sample (the goal: below 0.002).
    state.counters["s_per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DiscardPanel(panel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_StripChartSixTracesSampleBySample)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return GuiBenchmarkMain(argc, argv);
}
