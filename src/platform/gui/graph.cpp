// Graph functions: plots by handle, axes, cursors, coordinates and the scripted drag.
#include "platform/gui/graph.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <cmath>

#include "platform/gui/gui_internal.h"
#include "platform/gui/plot_widget.h"

using namespace gui;

namespace {

// The tests are plain range checks, so they hold only while each group of constants stays a run
// without gaps: plot styles 0 to 3, point styles 0 to 8, line styles 0 to 3. A style added after
// the last of a group is refused until the bound here moves with it.
bool StyleOk(int plotStyle, int pointStyle, int lineStyle) {
    return plotStyle >= VAL_THIN_LINE && plotStyle <= VAL_SCATTER && pointStyle >= VAL_NO_POINT &&
           pointStyle <= VAL_ASTERISK && lineStyle >= VAL_SOLID && lineStyle <= VAL_DASH_DOT;
}

// False for NaN as well as for either infinity. The plot functions call it before they create any
// plot object, so a refused call leaves nothing on the graph.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Last step of the plot functions: files a finished record under a new handle and shows it. The
// caller has already checked its input and created the curve or item. The counter only goes up
// here, so the handle of a deleted plot is not given to a later one.
int AddRecord(PlotWidget* w, PlotRecord r) {
    const int handle = w->nextPlot++;
    // The record is moved into the map, so from here on only the stored copy may be used. It is
    // styled before Changed, so that a redraw started there already finds the right pen and
    // markers.
    auto& stored = w->plots.emplace(handle, std::move(r)).first->second;
    w->ApplyPlotStyle(stored);
    w->Changed();
    return handle;
}

// Shared path of PlotXY, PlotY and PlotPoint. A null x means that the point index serves as x:
// three values in y give x = 0, 1, 2. The caller's arrays are copied, so they may go away after
// the call.
int AddCurve(int panel, int control, const double* x, const double* y, int count, int plotStyle,
             int pointStyle, int lineStyle, int color) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, false, &error);
    if (!w) return error;
    if (!y || count < 1 || !StyleOk(plotStyle, pointStyle, lineStyle)) return UIE_BAD_VALUE;
    PlotRecord r;
    r.kind = PlotRecord::Curve;
    r.xs.resize(static_cast<std::size_t>(count));
    r.ys.assign(y, y + count);
    // Fills x and checks both coordinates in one pass. A bad value at any index drops the local
    // record, and since the curve does not exist yet, there is nothing to take back.
    for (int i = 0; i < count; ++i) {
        r.xs[static_cast<std::size_t>(i)] = x ? x[i] : i;
        if (!AllFinite({r.xs[static_cast<std::size_t>(i)], y[i]})) return UIE_BAD_VALUE;
    }
    // The constructor registers the curve with the plot that owns the axes, and that plot owns it
    // from then on; the record holds only a plain pointer. QCPCurve keeps the points in the order
    // given, whereas QCPGraph would sort them by x, so loops and vertical runs can be drawn.
    r.curve = new QCPCurve(w->xAxis, w->yAxis);
    r.curve->setData(QVector<double>(r.xs.begin(), r.xs.end()), QVector<double>(r.ys.begin(), r.ys.end()));
    r.color = color;
    r.plotStyle = plotStyle;
    r.pointStyle = pointStyle;
    r.lineStyle = lineStyle;
    return AddRecord(w, std::move(r));
}

// The plot record, or the error to return.
PlotRecord* FindRecord(int panel, int control, int plot, PlotWidget** widget, int* error) {
    *widget = FindPlot(panel, control, false, error);
    if (!*widget) return nullptr;
    auto it = (*widget)->plots.find(plot);
    if (it == (*widget)->plots.end()) {
        *error = UIE_BAD_INDEX;
        return nullptr;
    }
    // Points at the entry in the map, so a setter changes the stored record itself. The pointer
    // must not be used after that plot is erased.
    return &it->second;
}

// Plottables and items are separate QCustomPlot classes, but both derive from QCPLayerable. That
// common base lets the z-order code treat curves, lines, ovals and texts alike.
QCPLayerable* LayerableOf(PlotRecord& r) {
    return r.kind == PlotRecord::Curve ? static_cast<QCPLayerable*>(r.curve)
                                       : static_cast<QCPLayerable*>(r.item);
}

// Both remove calls also delete the object, and the record's pointer dangles afterwards. The
// caller must therefore drop the map entry straight away, as DeleteGraphPlot does.
void RemoveRecord(PlotWidget* w, PlotRecord& r) {
    if (r.curve) w->removePlottable(r.curve);
    if (r.item) w->removeItem(r.item);
}

CursorRecord* FindCursor(int panel, int control, int cursor, PlotWidget** widget, int* error) {
    *widget = FindPlot(panel, control, false, error);
    if (!*widget) return nullptr;
    // Cursor numbers start at 1 and the container at 0. With two cursors, 1 and 2 map to places 0
    // and 1, while 0 and 3 give UIE_BAD_INDEX.
    if (cursor < 1 || cursor > static_cast<int>((*widget)->cursors.size())) {
        *error = UIE_BAD_INDEX;
        return nullptr;
    }
    return &(*widget)->cursors[static_cast<std::size_t>(cursor - 1)];
}

}  // namespace

int PlotXY(int panel, int control, const double* x, const double* y, int count, int plotStyle, int pointStyle,
           int lineStyle, int color) {
    // A null x must be stopped here, because AddCurve would take it as a request for index values
    // and plot the data as PlotY does. The lookup still runs first, so a wrong panel or control is
    // reported ahead of the null pointer, as with the other plot functions.
    if (!x) {
        int error = 0;
        return FindPlot(panel, control, false, &error) ? UIE_BAD_VALUE : error;
    }
    return AddCurve(panel, control, x, y, count, plotStyle, pointStyle, lineStyle, color);
}

int PlotY(int panel, int control, const double* y, int count, int plotStyle, int pointStyle, int lineStyle,
          int color) {
    return AddCurve(panel, control, nullptr, y, count, plotStyle, pointStyle, lineStyle, color);
}

int PlotPoint(int panel, int control, double x, double y, int pointStyle, int color) {
    // A point is a curve of length one, so it takes the curve attributes, ATTR_PLOT_STYLE among
    // them. Passing the addresses of the parameters works because AddCurve copies the values
    // before it returns.
    return AddCurve(panel, control, &x, &y, 1, VAL_SCATTER, pointStyle, VAL_SOLID, color);
}

int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int color) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, false, &error);
    if (!w) return error;
    if (!AllFinite({x1, y1, x2, y2})) return UIE_BAD_VALUE;
    PlotRecord r;
    r.kind = PlotRecord::Line;
    // Created only after the checks, since the constructor adds the item to the plot at once and
    // the plot then owns it. The ends are in graph coordinates, so the line follows the axes when
    // their range changes.
    auto* line = new QCPItemLine(w);
    line->start->setCoords(x1, y1);
    line->end->setCoords(x2, y2);
    r.item = line;
    r.xs = {x1, x2};
    r.ys = {y1, y2};
    r.color = color;
    return AddRecord(w, std::move(r));
}

int PlotOval(int panel, int control, double x1, double y1, double x2, double y2, int frameColor,
             int fillColor) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, false, &error);
    if (!w) return error;
    if (!AllFinite({x1, y1, x2, y2})) return UIE_BAD_VALUE;
    PlotRecord r;
    r.kind = PlotRecord::Oval;
    auto* oval = new QCPItemEllipse(w);
    // The two corners may come in any order. Graph y grows upwards, so the top left corner takes
    // the smaller x and the larger y: corners (5, 1) and (2, 4) give top left (2, 4) and bottom
    // right (5, 1).
    oval->topLeft->setCoords(std::min(x1, x2), std::max(y1, y2));
    oval->bottomRight->setCoords(std::max(x1, x2), std::min(y1, y2));
    r.item = oval;
    r.xs = {x1, x2};
    r.ys = {y1, y2};
    r.color = frameColor;
    r.fillColor = fillColor;
    return AddRecord(w, std::move(r));
}

int PlotText(int panel, int control, double x, double y, std::string_view text, std::string_view font,
             int textColor, int backColor) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, false, &error);
    if (!w) return error;
    if (!AllFinite({x, y})) return UIE_BAD_VALUE;
    PlotRecord r;
    r.kind = PlotRecord::Text;
    auto* item = new QCPItemText(w);
    item->position->setCoords(x, y);
    // Makes (x, y) the middle of the text's left edge; without it the item would be centred on the
    // point.
    item->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setText(ToQString(text));
    QFont f = QApplication::font();
    // An empty name counts as the dialog font. A family name replaces only the family, so the size
    // still comes from the application font.
    if (!font.empty() && font != VAL_DIALOG_FONT) f.setFamily(ToQString(font));
    item->setFont(f);
    r.item = item;
    r.xs = {x};
    r.ys = {y};
    r.color = textColor;
    r.fillColor = backColor;
    return AddRecord(w, std::move(r));
}

int DeleteGraphPlot(int panel, int control, int plot, int refresh) {
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, false, &error);
    if (!w) return error;
    // Deleting all plots succeeds on an empty graph too, whereas an unknown single handle is an
    // error. The objects go first and the map is cleared after the loop, because erasing entries
    // inside it would invalidate the iteration.
    if (plot == -1) {
        for (auto& [handle, r] : w->plots) RemoveRecord(w, r);
        w->plots.clear();
    } else {
        auto it = w->plots.find(plot);
        if (it == w->plots.end()) return UIE_BAD_INDEX;
        RemoveRecord(w, it->second);
        w->plots.erase(it);
    }
    if (refresh) w->Changed();
    return 0;
}

// Each case checks the value before it stores it, and a refusal returns from inside the switch. A
// failed call therefore changes neither the record nor the drawing; a successful one reaches the
// shared restyling and redraw at the end.
int SetPlotAttribute(int panel, int control, int plot, int attribute, int value) {
    PlotWidget* w = nullptr;
    int error = 0;
    PlotRecord* r = FindRecord(panel, control, plot, &w, &error);
    if (!r) return error;
    switch (attribute) {
        case ATTR_TRACE_COLOR:
            r->color = value;
            break;
        case ATTR_LINE_STYLE:
            if (value < VAL_SOLID || value > VAL_DASH_DOT) return UIE_BAD_VALUE;
            r->lineStyle = value;
            break;
        case ATTR_PLOT_THICKNESS:
            if (value < 1 || value > 20) return UIE_BAD_VALUE;
            r->thickness = value;
            break;
        case ATTR_TRACE_POINT_STYLE:
            if (value < VAL_NO_POINT || value > VAL_ASTERISK) return UIE_BAD_VALUE;
            r->pointStyle = value;
            break;
        case ATTR_PLOT_STYLE:
            // Lines, ovals and texts are items without data points, so a choice between line and
            // markers does not apply to them.
            if (r->kind != PlotRecord::Curve) return UIE_BAD_ATTRIBUTE;
            if (value < VAL_THIN_LINE || value > VAL_SCATTER) return UIE_BAD_VALUE;
            r->plotStyle = value;
            break;
        case ATTR_TRACE_VISIBLE:
            r->visible = value != 0;
            break;
        case ATTR_PLOT_ZPLANE_POSITION:
            if (value != 0) return UIE_BAD_VALUE;                 // only the front can be asked for
            LayerableOf(*r)->setLayer(LayerableOf(*r)->layer());  // re-added on top of its layer
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    w->ApplyPlotStyle(*r);
    w->Changed();
    return 0;
}

int GetPlotAttribute(int panel, int control, int plot, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    PlotWidget* w = nullptr;
    int error = 0;
    PlotRecord* r = FindRecord(panel, control, plot, &w, &error);
    if (!r) return error;
    switch (attribute) {
        case ATTR_TRACE_COLOR:
            *value = r->color;
            return 0;
        case ATTR_LINE_STYLE:
            *value = r->lineStyle;
            return 0;
        case ATTR_PLOT_THICKNESS:
            *value = r->thickness;
            return 0;
        case ATTR_TRACE_POINT_STYLE:
            *value = r->pointStyle;
            return 0;
        case ATTR_PLOT_STYLE:
            *value = r->plotStyle;
            return 0;
        case ATTR_TRACE_VISIBLE:
            *value = r->visible;
            return 0;
        case ATTR_PLOT_ZPLANE_POSITION: {
            QCPLayerable* l = LayerableOf(*r);
            // A layer draws its children in list order, so the last one lies in front and must
            // read as 0. With three children, index 2 gives 0 and index 0 gives 2. The count takes
            // in whatever else shares the layer, not just the plots in the map.
            const auto children = l->layer()->children();
            *value = static_cast<int>(children.size() - 1 - children.indexOf(l));
            return 0;
        }
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int GetNumGraphPlots(int panel, int control, int* count) {
    if (!count) return UIE_BAD_VALUE;
    int error = 0;
    PlotWidget* w = FindPlot(panel, control, false, &error);
    if (!w) return error;
    *count = static_cast<int>(w->plots.size());
    return 0;
}

int RefreshGraph(int panel, int control) {
    int error = 0;
    PlotWidget* w = FindAnyPlot(panel, control, &error);
    if (!w) return error;
    // Draw is called directly, because Changed is the path that ATTR_REFRESH_GRAPH can hold back.
    w->Draw();
    return 0;
}

int SetAxisRange(int panel, int control, int xMode, double xMin, double xMax, int yMode, double yMin,
                 double yMax) {
    int error = 0;
    PlotWidget* w = FindAnyPlot(panel, control, &error);
    if (!w) return error;
    // The limits matter only in manual mode, where they must be finite and strictly rising: 0 to
    // 10 passes, 5 to 5 does not. In the other two modes they may hold anything.
    auto ok = [](int mode, double lo, double hi) {
        if (mode == VAL_MANUAL) return std::isfinite(lo) && std::isfinite(hi) && lo < hi;
        return mode == VAL_AUTOSCALE || mode == VAL_LOCK;
    };
    // Both axes are checked before either is touched, so a bad y range cannot leave a new x range
    // behind. For a strip chart the x arguments are not even checked, as they are not used.
    if (!ok(yMode, yMin, yMax) || (!w->strip && !ok(xMode, xMin, xMax))) return UIE_BAD_VALUE;
    // VAL_LOCK is stored as VAL_MANUAL with the range left alone, which is what freezes it: an
    // axis autoscaled to 0 to 10 stays at 0 to 10 and stops following the data. GetAxisRange then
    // reports VAL_MANUAL, not VAL_LOCK. For VAL_AUTOSCALE only the mode is stored here.
    auto apply = [](QCPAxis* axis, int* stored, int mode, double lo, double hi) {
        *stored = mode == VAL_AUTOSCALE ? VAL_AUTOSCALE : VAL_MANUAL;
        if (mode == VAL_MANUAL) axis->setRange(lo, hi);
    };
    if (!w->strip) apply(w->xAxis, &w->xMode, xMode, xMin, xMax);
    apply(w->yAxis, &w->yMode, yMode, yMin, yMax);
    w->Changed();
    return 0;
}

int GetAxisRange(int panel, int control, int* xMode, double* xMin, double* xMax, int* yMode, double* yMin,
                 double* yMax) {
    // All six pointers are required, even if the caller wants one axis. The limits returned are
    // those the axes have now, whatever the mode, so an autoscaled range can be read as well.
    if (!xMode || !xMin || !xMax || !yMode || !yMin || !yMax) return UIE_BAD_VALUE;
    int error = 0;
    PlotWidget* w = FindAnyPlot(panel, control, &error);
    if (!w) return error;
    *xMode = w->xMode;
    *yMode = w->yMode;
    *xMin = w->xAxis->range().lower;
    *xMax = w->xAxis->range().upper;
    *yMin = w->yAxis->range().lower;
    *yMax = w->yAxis->range().upper;
    return 0;
}

int SetGraphCursor(int panel, int control, int cursor, double x, double y) {
    PlotWidget* w = nullptr;
    int error = 0;
    CursorRecord* c = FindCursor(panel, control, cursor, &w, &error);
    if (!c) return error;
    if (!AllFinite({x, y})) return UIE_BAD_VALUE;
    // The record is updated before PlaceCursor, which works from it. The place is not held to the
    // axis range here.
    c->x = x;
    c->y = y;
    w->PlaceCursor(*c);
    // Only the cursor layer is replotted, not the whole graph through Changed; if that layer is
    // buffered, moving a cursor does not redraw the curves.
    w->layer("cursors")->replot();
    return 0;
}

int GetGraphCursor(int panel, int control, int cursor, double* x, double* y) {
    if (!x || !y) return UIE_BAD_VALUE;
    PlotWidget* w = nullptr;
    int error = 0;
    CursorRecord* c = FindCursor(panel, control, cursor, &w, &error);
    if (!c) return error;
    *x = c->x;
    *y = c->y;
    return 0;
}

int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value) {
    PlotWidget* w = nullptr;
    int error = 0;
    CursorRecord* c = FindCursor(panel, control, cursor, &w, &error);
    if (!c) return error;
    switch (attribute) {
        case ATTR_CURSOR_COLOR:
            c->color = value;
            break;
        case ATTR_CURSOR_MODE:
            if (value != VAL_FREE_FORM && value != VAL_SNAP_TO_POINT) return UIE_BAD_VALUE;
            c->mode = value;
            break;
        case ATTR_CURSOR_ENABLED:
            c->enabled = value != 0;
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    // Runs for each accepted attribute, so a new colour, mode or enabled state shows at once and
    // not at the next move. Refused values have returned before this.
    w->PlaceCursor(*c);
    w->layer("cursors")->replot();
    return 0;
}

int GetCursorAttribute(int panel, int control, int cursor, int attribute, int* value) {
    if (!value) return UIE_BAD_VALUE;
    PlotWidget* w = nullptr;
    int error = 0;
    CursorRecord* c = FindCursor(panel, control, cursor, &w, &error);
    if (!c) return error;
    switch (attribute) {
        case ATTR_CURSOR_COLOR:
            *value = c->color;
            return 0;
        case ATTR_CURSOR_MODE:
            *value = c->mode;
            return 0;
        case ATTR_CURSOR_ENABLED:
            *value = c->enabled;
            return 0;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
}

int GetGraphCoordsFromPoint(int panel, int control, int pixelX, int pixelY, double* x, double* y) {
    if (!x || !y) return UIE_BAD_VALUE;
    int error = 0;
    PlotWidget* w = FindAnyPlot(panel, control, &error);
    if (!w) return error;
    // The axes convert by the position and size of the plot area, so the layout has to be current
    // before the conversion.
    w->EnsureLayout();
    *x = w->xAxis->pixelToCoord(pixelX * PixelFactor(Axis::Horizontal));
    *y = w->yAxis->pixelToCoord(pixelY * PixelFactor(Axis::Vertical));
    return 0;
}

// Reverse of GetGraphCoordsFromPoint: it divides by the factor and rounds to the nearest whole
// pixel, so widget pixel 151 with a factor of 1.5 gives 101. Because of the rounding, a trip there
// and back may not return exactly the same coordinates. Coordinates outside the axis range are not
// refused and give a place outside the plot area.
int GetPointFromGraphCoords(int panel, int control, double x, double y, int* pixelX, int* pixelY) {
    if (!pixelX || !pixelY || !AllFinite({x, y})) return UIE_BAD_VALUE;
    int error = 0;
    PlotWidget* w = FindAnyPlot(panel, control, &error);
    if (!w) return error;
    w->EnsureLayout();
    *pixelX = static_cast<int>(std::lround(w->xAxis->coordToPixel(x) / PixelFactor(Axis::Horizontal)));
    *pixelY = static_cast<int>(std::lround(w->yAxis->coordToPixel(y) / PixelFactor(Axis::Vertical)));
    return 0;
}
