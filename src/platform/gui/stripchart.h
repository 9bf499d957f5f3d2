// Strip charts (CTRL_STRIP_CHART): N traces fed sample by sample; the chart shows the last
// ATTR_POINTS_PER_SCREEN samples of every trace and scrolls once a screen is full. Values go to the
// traces in turn: the first value to trace 1, the next to trace 2, ..., so one sample of an N-trace
// chart is N values. The y range is set with SetAxisRange (graph.h); the x axis shows
// offset + gain * sample number. With ATTR_PLOT_BGCOLOR VAL_TRANSPARENT the chart lies over another
// control (a graph with a cursor) and lets it show through.
//
// Functions return 0 or a negative UIE_* code: UIE_BAD_PANEL, UIE_BAD_CONTROL (not a strip chart),
// UIE_BAD_VALUE (a null array, a negative count), UIE_BAD_INDEX (an unknown trace).
#pragma once

#include <vector>

#include "platform/gui/graph.h"

// ---- Strip-chart attributes (besides the axis, grid and colour attributes of graph.h) ----
constexpr int ATTR_NUM_TRACES = 4301;         // 1 to 16; changing it clears the chart
constexpr int ATTR_POINTS_PER_SCREEN = 4302;  // 3 to 100000; changing it keeps the newest samples
constexpr int ATTR_XAXIS_GAIN = 4303;         // double, x units per sample (default 1)
constexpr int ATTR_XAXIS_OFFSET = 4304;       // double, x value of sample 0 (default 0)

// Appends `count` values taken from values[start], going to the traces in turn; after every group
// of ATTR_NUM_TRACES values `skip` array elements are passed over (an interleaved buffer with
// room for more traces than are shown). Redraws once (unless refreshing is off).
int PlotStripChart(int panel, int control, const double* values, int count, int start, int skip);
// Appends one value to the next trace in turn.
int PlotStripChartPoint(int panel, int control, double value);
// Removes every sample; the next value goes to trace 1.
int ClearStripChart(int panel, int control);
// ATTR_TRACE_COLOR, ATTR_LINE_STYLE, ATTR_PLOT_THICKNESS, ATTR_TRACE_VISIBLE of trace 1..N.
int SetTraceAttribute(int panel, int control, int trace, int attribute, int value);
int GetTraceAttribute(int panel, int control, int trace, int attribute, int* value);
// The values that trace 1..N shows now, oldest first.
int GetStripChartValues(int panel, int control, int trace, std::vector<double>* values);
