// Inner widget of graphs and strip charts: a QCustomPlot that keeps the plots by handle, the
// cursors and, for a strip chart, its traces. Only src/platform/gui uses this header.
#pragma once

#include <qcustomplot.h>

#include <map>
#include <vector>

#include "platform/gui/graph.h"

namespace gui {

QColor ColorOf(int rgb);

struct PlotRecord {
    enum Kind { Curve, Line, Oval, Text } kind = Curve;
    QCPCurve* curve = nullptr;        // Curve
    QCPAbstractItem* item = nullptr;  // Line, Oval, Text
    std::vector<double> xs, ys;       // the points (corners of an oval), for autoscale and snapping
    int color = VAL_BLACK;
    int fillColor = VAL_TRANSPARENT;
    int lineStyle = VAL_SOLID;
    int pointStyle = VAL_NO_POINT;
    int plotStyle = VAL_THIN_LINE;
    int thickness = 1;
    bool visible = true;
};

struct CursorRecord {
    QCPItemTracer* tracer = nullptr;
    double x = 0.0;
    double y = 0.0;
    int color = VAL_BLACK;
    int mode = VAL_FREE_FORM;
    bool enabled = true;
};

class PlotWidget : public QCustomPlot {
  public:
    PlotWidget(QWidget* parent, int panel, int control, bool strip);

    const int panelHandle;
    const int controlId;
    const bool strip;

    bool refresh = true;
    int xMode = VAL_AUTOSCALE;
    int yMode = VAL_AUTOSCALE;
    int xDivisions = -1;
    int yDivisions = -1;
    int plotBgColor = VAL_WHITE;
    int gridColor = VAL_LT_GRAY;
    // A hidden axis loses its line, ticks, labels and margin but keeps its grid (QCustomPlot would
    // hide the grid with its axis).
    bool xAxisShown = true;
    bool yAxisShown = true;
    std::string xName, yName;

    std::map<int, PlotRecord> plots;
    int nextPlot = 1;

    std::vector<CursorRecord> cursors;  // cursor n is cursors[n - 1]; its size is ATTR_NUM_CURSORS
    int activeCursor = 1;
    bool dragging = false;

    // Strip chart: one QCPGraph per trace, keyed by sample number.
    std::vector<QCPGraph*> traces;
    std::vector<int> traceColors;
    int pointsPerScreen = 100;
    double gain = 1.0;
    double offset = 0.0;
    long long samples = 0;  // samples begun (the sample that the next value belongs to)
    int nextTrace = 0;

    // Draws now when refreshing is on (autoscaling first).
    void Changed();
    // Autoscales and draws now, whatever the refresh setting.
    void Draw();
    // Lays the plot out for the widget's present size (also while hidden).
    void EnsureLayout();
    void ApplyPlotStyle(PlotRecord& r);
    void ApplyAxisLooks();
    void SetCursorCount(int n);
    void PlaceCursor(CursorRecord& c);
    void ApplyStripRange();
    void SetTraceCount(int n);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Autoscale();
    bool MoveActiveCursor(QPointF pixel);
    bool CanDrag() const;
};

// The graph (strip false) or strip chart (strip true) widget of a control, or nullptr with the
// error to return in *error.
PlotWidget* FindPlot(int panel, int control, bool strip, int* error);
// Either kind.
PlotWidget* FindAnyPlot(int panel, int control, int* error);
// Starts recording the modifier keys of every input event the program receives.
void TrackKeyModifiers();

}  // namespace gui
