// Strip-chart functions: values appended to the traces in turn, clearing, trace looks.
#include "platform/gui/stripchart.h"

#include <cmath>

#include "platform/gui/gui_internal.h"
#include "platform/gui/plot_widget.h"

using namespace gui;

namespace {

// The x value depends on the sample number, which moves on only after the last trace has had its
// value, so the values of one sample share one x. With 2 traces, offset 10 and gain 0.5, the first
// three values land at 10 (trace 1), 10 (trace 2) and 10.5 (trace 1). The turn is kept in the
// widget, so a sample may be completed by a later call.
void Append(PlotWidget* w, double value) {
    const double key = w->offset + w->gain * static_cast<double>(w->samples);
    w->traces[static_cast<std::size_t>(w->nextTrace)]->data()->add(QCPGraphData(key, value));
    if (++w->nextTrace >= static_cast<int>(w->traces.size())) {
        w->nextTrace = 0;
        ++w->samples;
    }
}

// Returns null with *error set when the plot or the trace is not found. Trace numbers start at 1,
// the vector at 0.
QCPGraph* FindTrace(int panel, int control, int trace, PlotWidget** widget, int* error) {
    *widget = FindPlot(panel, control, true, error);
    if (!*widget) return nullptr;
    if (trace < 1 || trace > static_cast<int>((*widget)->traces.size())) {
        *error = UIE_BAD_INDEX;
        return nullptr;
    }
    return (*widget)->traces[static_cast<std::size_t>(trace - 1)];
}

}  // namespace

// Value i is read from start + i + skip * (i / traces). With 2 traces, start 0 and skip 1, four
// values come from elements 0, 1, 3 and 4. The array length is not known here, so the caller must
// make sure that the last of these elements exists.
int PlotStripChart(int panel, int control, const double* values, int count, int start, int skip) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, true, &error);
    if (!w) return error;
    if (!values || count < 0 || start < 0 || skip < 0) return UIE_BAD_VALUE;
    const int traces = static_cast<int>(w->traces.size());
    // Wider than int, because start and the added skips together may exceed the int range.
    long long index = start;
    for (int i = 0; i < count; ++i) {
        // NaN and infinity are stored as 0 rather than left out, since a missing value would shift
        // all later ones to the wrong trace.
        Append(w, std::isfinite(values[index]) ? values[index] : 0.0);
        ++index;
        if ((i + 1) % traces == 0) index += skip;
    }
    // Done once after the loop, so a large block costs one range update and one redraw.
    w->ApplyStripRange();
    w->Changed();
    return 0;
}

int PlotStripChartPoint(int panel, int control, double value) {
    return PlotStripChart(panel, control, &value, 1, 0, 0);
}

int ClearStripChart(int panel, int control) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, true, &error);
    if (!w) return error;
    // Only the points go. The graphs stay, and with them their pens, colours and visibility. With
    // samples back at 0, x starts at the offset again.
    for (QCPGraph* g : w->traces) g->data()->clear();
    w->samples = 0;
    w->nextTrace = 0;
    w->ApplyStripRange();
    w->Changed();
    return 0;
}

int SetTraceAttribute(int panel, int control, int trace, int attribute, int value) {
    PlotWidget* w = nullptr;
    int error = 0;
    QCPGraph* g = FindTrace(panel, control, trace, &w, &error);
    if (!g) return error;
    // A copy: changes to it count only after setPen below, so a refused value leaves the graph as
    // it was.
    QPen pen = g->pen();
    switch (attribute) {
        case ATTR_TRACE_COLOR:
            // The number is kept as given, so that GetTraceAttribute returns exactly what was set
            // and need not convert the pen's colour back.
            w->traceColors[static_cast<std::size_t>(trace - 1)] = value;
            pen.setColor(ColorOf(value));
            break;
        case ATTR_LINE_STYLE:
            if (value < VAL_SOLID || value > VAL_DASH_DOT) return UIE_BAD_VALUE;
            pen.setStyle(value == VAL_DASH       ? Qt::DashLine
                         : value == VAL_DOT      ? Qt::DotLine
                         : value == VAL_DASH_DOT ? Qt::DashDotLine
                                                 : Qt::SolidLine);
            break;
        case ATTR_PLOT_THICKNESS:
            if (value < 1 || value > 20) return UIE_BAD_VALUE;
            pen.setWidth(value);
            break;
        case ATTR_TRACE_VISIBLE:
            g->setVisible(value != 0);
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    g->setPen(pen);
    w->Changed();
    return 0;
}

int GetTraceAttribute(int panel, int control, int trace, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    PlotWidget* w = nullptr;
    int error = 0;
    QCPGraph* g = FindTrace(panel, control, trace, &w, &error);
    if (!g) return error;
    switch (attribute) {
        case ATTR_TRACE_COLOR:
            *value = w->traceColors[static_cast<std::size_t>(trace - 1)];
            return 0;
        case ATTR_LINE_STYLE: {
            const Qt::PenStyle s = g->pen().style();
            *value = s == Qt::DashLine      ? VAL_DASH
                     : s == Qt::DotLine     ? VAL_DOT
                     : s == Qt::DashDotLine ? VAL_DASH_DOT
                                            : VAL_SOLID;
            return 0;
        }
        // A Qt pen of width 0 is still drawn one pixel wide, so it is reported as 1, which is also
        // the smallest width that SetTraceAttribute takes.
        case ATTR_PLOT_THICKNESS:
            *value = std::max(1, g->pen().width());
            return 0;
        case ATTR_TRACE_VISIBLE:
            *value = g->visible();
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int GetStripChartValues(int panel, int control, int trace, std::vector<double>* values) {
    if (!values) return UIE_BAD_VALUE;
    PlotWidget* w = nullptr;
    int error = 0;
    QCPGraph* g = FindTrace(panel, control, trace, &w, &error);
    if (!g) return error;
    values->clear();
    // The container is sorted by x, so the order of the result rests on x growing with the sample
    // number.
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) values->push_back(it->value);
    return 0;
}
