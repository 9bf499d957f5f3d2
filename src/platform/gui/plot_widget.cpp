// The plot widget of graphs and strip charts: drawing, autoscale, axis looks, cursors and the
// mouse gesture that drags the active cursor.
#include "platform/gui/plot_widget.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gui/gui_internal.h"

namespace gui {
namespace {

// Remembers the modifier keys of the input events that reach the program (for GetKeyModifiers).
class ModifierTracker : public QObject {
  public:
    // Holds the modifiers of the latest mouse button, mouse move or key event. Wheel, paint and
    // other events leave it as it was, and it is empty until the first such event.
    Qt::KeyboardModifiers last;
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // The cast holds because each type listed above is a QInputEvent; a type added to
                // the list must be one too.
                last = static_cast<QInputEvent*>(event)->modifiers();
                break;
            default:
                break;
        }
        // False lets the event go on to its receiver; true would swallow the input of the whole
        // program.
        return false;
    }
};

ModifierTracker* g_tracker = nullptr;

Qt::PenStyle PenStyle(int lineStyle) {
    switch (lineStyle) {
        case VAL_DASH:
            return Qt::DashLine;
        case VAL_DOT:
            return Qt::DotLine;
        case VAL_DASH_DOT:
            return Qt::DashDotLine;
        default:
            return Qt::SolidLine;
    }
}

QCPScatterStyle Scatter(int pointStyle, const QColor& color) {
    const double size = 7.0;
    switch (pointStyle) {
        case VAL_SIMPLE_DOT:
            return QCPScatterStyle(QCPScatterStyle::ssDisc, color, color, 3.0);
        case VAL_EMPTY_SQUARE:
            return QCPScatterStyle(QCPScatterStyle::ssSquare, color, size);
        case VAL_SOLID_SQUARE:
            return QCPScatterStyle(QCPScatterStyle::ssSquare, color, color, size);
        case VAL_EMPTY_CIRCLE:
            return QCPScatterStyle(QCPScatterStyle::ssCircle, color, size);
        case VAL_SOLID_CIRCLE:
            return QCPScatterStyle(QCPScatterStyle::ssDisc, color, color, size);
        // The names cross over here: VAL_CROSS is an upright plus, which QCustomPlot calls ssPlus,
        // while VAL_X is the diagonal mark that it calls ssCross.
        case VAL_CROSS:
            return QCPScatterStyle(QCPScatterStyle::ssPlus, color, size);
        case VAL_X:
            return QCPScatterStyle(QCPScatterStyle::ssCross, color, size);
        case VAL_ASTERISK:
            return QCPScatterStyle(QCPScatterStyle::ssStar, color, size);
        default:
            return QCPScatterStyle(QCPScatterStyle::ssNone);
    }
}

// Default colours by trace index. SetTraceCount wraps with a literal 16, so the table must keep 16
// entries or both must change; the trace at index 16 is red again.
const int kTraceColors[] = {VAL_RED,   VAL_GREEN, VAL_BLUE, 0xFF00FF, 0x00FFFF, VAL_YELLOW,
                            VAL_BLACK, 0xFF8000,  0x8000FF, 0x008080, 0x808000, 0x800000,
                            0x000080,  0x008000,  VAL_GRAY, 0xFF0080};

// Grid divisions: ticks at every (upper - lower) / n from the lower bound's multiple.
void ApplyDivisions(QCPAxis* axis, int divisions) {
    // A range of 10 to 110 with 5 divisions gives a step of 20 and ticks at 20, 40, 60, 80 and
    // 100. The step depends on the range, so this must run again whenever the range or the
    // division count changes.
    if (divisions > 0) {
        auto ticker = qSharedPointerDynamicCast<QCPAxisTickerFixed>(axis->ticker());
        if (!ticker) {
            ticker = QSharedPointer<QCPAxisTickerFixed>(new QCPAxisTickerFixed);
            // With ssNone the ticker uses the step exactly as given instead of adjusting it to the
            // number of ticks it would prefer.
            ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
            axis->setTicker(ticker);
        }
        const double step = axis->range().size() / divisions;
        if (step > 0) ticker->setTickStep(step);
    } else if (qSharedPointerDynamicCast<QCPAxisTickerFixed>(axis->ticker())) {
        // Zero or fewer divisions return the axis to automatic ticks, but only if a fixed ticker
        // is in place, so repeated range changes don't allocate a new one each time.
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    }
}

}  // namespace

QColor ColorOf(int rgb) {
    if (rgb == VAL_TRANSPARENT || rgb < 0) return QColor(Qt::transparent);
    return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF));
}

// Needs an existing application object, whose filter sees the events before their receivers do. A
// second call does nothing.
void TrackKeyModifiers() {
    if (g_tracker) return;
    g_tracker = new ModifierTracker;  // lives as long as the program
    QCoreApplication::instance()->installEventFilter(g_tracker);
}

PlotWidget::PlotWidget(QWidget* parent, int panel, int control, bool isStrip)
    : QCustomPlot(parent), panelHandle(panel), controlId(control), strip(isStrip) {
    // Cursors get a buffered layer of their own above the curves, so that MoveActiveCursor can
    // redraw them alone during a drag without drawing every plot again.
    addLayer("cursors", layer("main"), QCustomPlot::limAbove);
    layer("cursors")->setMode(QCPLayer::lmBuffered);
    setNotAntialiasedElements(QCP::aeAll);
    if (strip) {
        xMode = VAL_MANUAL;
        yMode = VAL_MANUAL;
        yAxis->setRange(0.0, 100.0);
        SetTraceCount(1);
    }
    // Also sets the ticks for the ranges chosen so far, since the range signals are connected only
    // after this.
    ApplyAxisLooks();
    // ApplyDivisions changes only the ticker and never the range, so this handler doesn't trigger
    // itself.
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange&) { ApplyDivisions(xAxis, xDivisions); });
    connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange&) { ApplyDivisions(yAxis, yDivisions); });
}

void PlotWidget::ApplyAxisLooks() {
    const bool transparent = plotBgColor == VAL_TRANSPARENT;
    setBackground(transparent ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    axisRect()->setBackground(transparent ? QBrush(Qt::NoBrush) : QBrush(ColorOf(plotBgColor)));
    // An opaque paint event promises Qt that the widget fills all its pixels. That holds only with
    // a background brush, so the two attributes must always be switched in opposite directions.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        QPen grid(ColorOf(gridColor), 0, Qt::DotLine);
        axis->grid()->setPen(grid);
        const bool shown = axis == xAxis ? xAxisShown : yAxisShown;
        // A hidden axis loses its ticks, labels, line and padding but stays visible as an object,
        // because QCustomPlot draws the grid only while its axis is visible.
        axis->setTicks(shown);
        axis->setTickLabels(shown);
        axis->setBasePen(shown ? QPen(Qt::black, 0) : QPen(Qt::NoPen));
        axis->setPadding(shown ? 5 : 0);
        axis->setLabel(shown ? ToQString(axis == xAxis ? xName : yName) : QString());
    }
    ApplyDivisions(xAxis, xDivisions);
    ApplyDivisions(yAxis, yDivisions);
}

// Copies the record's style into its QCustomPlot object without redrawing. The kind decides
// whether curve or item is used and what the item is cast to, so it must match the object that was
// created.
void PlotWidget::ApplyPlotStyle(PlotRecord& r) {
    const QColor color = ColorOf(r.color);
    QPen pen(color, r.thickness, PenStyle(r.lineStyle));
    switch (r.kind) {
        case PlotRecord::Curve: {
            // A fat line is at least 3 wide: thickness 1 becomes 3, thickness 5 stays 5.
            if (r.plotStyle == VAL_FAT_LINE) pen.setWidth(std::max(r.thickness, 3));
            r.curve->setPen(pen);
            const bool line = r.plotStyle != VAL_SCATTER;
            const bool points = r.plotStyle == VAL_CONNECTED_POINTS || r.plotStyle == VAL_SCATTER;
            r.curve->setLineStyle(line ? QCPCurve::lsLine : QCPCurve::lsNone);
            r.curve->setScatterStyle(points ? Scatter(r.pointStyle, color) : QCPScatterStyle());
            r.curve->setVisible(r.visible);
            break;
        }
        case PlotRecord::Line:
            static_cast<QCPItemLine*>(r.item)->setPen(pen);
            r.item->setVisible(r.visible);
            break;
        case PlotRecord::Oval: {
            auto* oval = static_cast<QCPItemEllipse*>(r.item);
            oval->setPen(pen);
            oval->setBrush(r.fillColor == VAL_TRANSPARENT ? QBrush(Qt::NoBrush)
                                                          : QBrush(ColorOf(r.fillColor)));
            r.item->setVisible(r.visible);
            break;
        }
        case PlotRecord::Text: {
            auto* text = static_cast<QCPItemText*>(r.item);
            text->setColor(color);
            text->setBrush(r.fillColor == VAL_TRANSPARENT ? QBrush(Qt::NoBrush)
                                                          : QBrush(ColorOf(r.fillColor)));
            r.item->setVisible(r.visible);
            break;
        }
    }
}

void PlotWidget::SetCursorCount(int n) {
    while (static_cast<int>(cursors.size()) > n) {
        // The plot owns the tracer and deletes it here, so this must come before the record with
        // its pointer is dropped.
        removeItem(cursors.back().tracer);
        cursors.pop_back();
    }
    while (static_cast<int>(cursors.size()) < n) {
        CursorRecord c;
        c.tracer = new QCPItemTracer(this);
        c.tracer->setLayer("cursors");
        c.tracer->setStyle(QCPItemTracer::tsCrosshair);
        c.x = xAxis->range().center();
        c.y = yAxis->range().center();
        cursors.push_back(c);
        PlaceCursor(cursors.back());
    }
    // Cursor numbers start at 1. With cursor 3 active and the count cut to 2, cursor 2 becomes
    // active; with no cursors left the number stays at least 1 and CanDrag refuses it.
    if (activeCursor > n) activeCursor = std::max(1, n);
}

void PlotWidget::PlaceCursor(CursorRecord& c) {
    c.tracer->position->setCoords(c.x, c.y);
    c.tracer->setPen(QPen(ColorOf(c.color), 1));
    c.tracer->setVisible(c.enabled);
}

void PlotWidget::SetTraceCount(int n) {
    // Changing the count deletes every graph with its samples. Only the colours outlive the call:
    // going from 2 to 3 traces keeps the first two, and the third, still -1, takes entry 2 of the
    // default table.
    for (QCPGraph* g : traces) removeGraph(g);
    traces.clear();
    traceColors.resize(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        QCPGraph* g = addGraph();
        const int color = traceColors[static_cast<std::size_t>(i)] >= 0
                              ? traceColors[static_cast<std::size_t>(i)]
                              : kTraceColors[i % 16];
        traceColors[static_cast<std::size_t>(i)] = color;
        g->setPen(QPen(ColorOf(color)));
        traces.push_back(g);
    }
    samples = 0;
    nextTrace = 0;
    ApplyStripRange();
}

// Shows the newest screen of samples and drops the ones that scrolled out.
void PlotWidget::ApplyStripRange() {
    // A nextTrace above 0 counts as one more sample. With 100 points per screen, 120 samples and
    // nextTrace at 1, shown is 121 and first is 21; with offset 0 and gain 1 the axis runs from 21
    // to 120. Before the first screen is full, first stays 0 and the range does not move.
    const long long shown = samples + (nextTrace > 0 ? 1 : 0);
    const long long first = std::max(0LL, shown - pointsPerScreen);
    const double lo = offset + gain * static_cast<double>(first);
    const double hi = offset + gain * static_cast<double>(first + pointsPerScreen - 1);
    // The half step keeps rounding from dropping the sample at the edge: with gain 1 and lo at 21,
    // points before 20.5 go.
    for (QCPGraph* g : traces) g->data()->removeBefore(lo - std::abs(gain) / 2);
    xAxis->setRange(std::min(lo, hi), std::max(lo, hi));
}

void PlotWidget::Autoscale() {
    auto fit = [](QCPAxis* axis, double lo, double hi) {
        // Without any point the bounds are still infinity and minus infinity, so the test fails
        // and the axis keeps its range. A single value such as 5 is widened to 4 to 6.
        if (!(lo <= hi)) return;  // nothing to fit
        if (lo == hi) {
            lo -= 1.0;
            hi += 1.0;
        }
        axis->setRange(lo, hi);
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (strip) {
        if (yMode != VAL_AUTOSCALE) return;
        double lo = inf, hi = -inf;
        for (QCPGraph* g : traces) {
            bool found = false;
            QCPRange r = g->getValueRange(found);
            if (found && g->visible()) {
                lo = std::min(lo, r.lower);
                hi = std::max(hi, r.upper);
            }
        }
        fit(yAxis, lo, hi);
        return;
    }
    if (xMode != VAL_AUTOSCALE && yMode != VAL_AUTOSCALE) return;
    double xlo = inf, xhi = -inf, ylo = inf, yhi = -inf;
    for (const auto& [handle, r] : plots) {
        // A NaN coordinate loses both comparisons and leaves the bounds alone, so gaps in the data
        // don't spoil the fit.
        for (double x : r.xs) xlo = std::min(xlo, x), xhi = std::max(xhi, x);
        for (double y : r.ys) ylo = std::min(ylo, y), yhi = std::max(yhi, y);
    }
    if (xMode == VAL_AUTOSCALE) fit(xAxis, xlo, xhi);
    if (yMode == VAL_AUTOSCALE) fit(yAxis, ylo, yhi);
}

void PlotWidget::EnsureLayout() {
    if (viewport() != rect()) {
        // The pixel conversions need the current layout. The replot that follows lays out and
        // draws into the buffers at once and queues only the repaint of the screen; a queued
        // replot would leave the old layout in place for the caller.
        setViewport(rect());
        replot(QCustomPlot::rpQueuedRefresh);
    }
}

void PlotWidget::Draw() {
    // The ranges must be settled before the replot, which draws with whatever they are.
    Autoscale();
    setViewport(rect());
    replot(QCustomPlot::rpQueuedRefresh);
}

void PlotWidget::Changed() {
    // With refresh off, changes pile up unseen until something calls Draw, as a resize does.
    if (refresh) Draw();
}

void PlotWidget::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    Draw();
}

// Looks the control up afresh each time, so a discarded control simply ends the dragging. It also
// guards the index that MoveActiveCursor uses unchecked.
bool PlotWidget::CanDrag() const {
    const Control* c = FindControl(panelHandle, controlId);
    if (!c || c->mode == 0 || c->dimmed || strip) return false;
    if (activeCursor < 1 || activeCursor > static_cast<int>(cursors.size())) return false;
    return cursors[static_cast<std::size_t>(activeCursor - 1)].enabled;
}

// Moves the active cursor to a pixel place (kept inside the axis ranges; snapped to the nearest
// plotted point in snap mode). Returns whether it moved.
bool PlotWidget::MoveActiveCursor(QPointF pixel) {
    CursorRecord& c = cursors[static_cast<std::size_t>(activeCursor - 1)];
    double x = std::clamp(xAxis->pixelToCoord(pixel.x()), xAxis->range().lower, xAxis->range().upper);
    double y = std::clamp(yAxis->pixelToCoord(pixel.y()), yAxis->range().lower, yAxis->range().upper);
    if (c.mode == VAL_SNAP_TO_POINT) {
        double best = std::numeric_limits<double>::infinity();
        for (const auto& [handle, r] : plots) {
            if (r.kind != PlotRecord::Curve || !r.visible) continue;
            for (std::size_t i = 0; i < r.xs.size(); ++i) {
                // Distances are taken in pixels, so the units of the two axes don't weigh against
                // each other: 3 across and 4 down compare as 25. On a tie the first point found
                // wins, and without a visible curve point the clamped place stands.
                const double dx = xAxis->coordToPixel(r.xs[i]) - pixel.x();
                const double dy = yAxis->coordToPixel(r.ys[i]) - pixel.y();
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    x = r.xs[i];
                    y = r.ys[i];
                }
            }
        }
    }
    // In snap mode most small moves end on the same point; false then spares the redraw and the
    // event.
    if (x == c.x && y == c.y) return false;
    c.x = x;
    c.y = y;
    PlaceCursor(c);
    layer("cursors")->replot();
    return true;
}

void PlotWidget::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !CanDrag()) return;
    EnsureLayout();
    // Every press begins a gesture that its release commits; outside the plot area the cursor
    // goes to the nearest edge.
    dragging = true;
    const int cursor = activeCursor;
    // The result is ignored because a press reports a value change even where the cursor stays
    // put.
    MoveActiveCursor(event->position());
    // A callback that discards the panel leaves this widget alive until the loop deletes it.
    DispatchCtrlEvent(panelHandle, controlId, EVENT_VAL_CHANGED, cursor, 0);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    // Checked again on each move, because a callback may have dimmed the control or removed the
    // cursor since the press.
    if (!dragging || !(event->buttons() & Qt::LeftButton) || !CanDrag()) return;
    const int cursor = activeCursor;
    if (MoveActiveCursor(event->position()))
        DispatchCtrlEvent(panelHandle, controlId, EVENT_VAL_CHANGED, cursor, 0);
}

void PlotWidget::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !dragging) return;
    // Cleared before the callback runs, so that events handled inside it find the gesture
    // finished. CanDrag isn't asked, so a gesture once begun is committed even if the control was
    // dimmed meanwhile.
    dragging = false;
    DispatchCtrlEvent(panelHandle, controlId, EVENT_COMMIT, activeCursor, 0);
}

PlotWidget* FindAnyPlot(int panel, int control, int* error) {
    *error = 0;
    if (!FindPanel(panel)) {
        *error = UIE_BAD_PANEL;
        return nullptr;
    }
    Control* c = FindControl(panel, control);
    // The dynamic cast turns a control of another kind, or one without a widget, into null,
    // reported like a missing control.
    auto* w = c ? dynamic_cast<PlotWidget*>(c->widget.data()) : nullptr;
    if (!w) *error = UIE_BAD_CONTROL;
    return w;
}

PlotWidget* FindPlot(int panel, int control, bool strip, int* error) {
    PlotWidget* w = FindAnyPlot(panel, control, error);
    if (w && w->strip != strip) {
        *error = UIE_BAD_CONTROL;
        return nullptr;
    }
    return w;
}

}  // namespace gui

int GetKeyModifiers() {
    // Before TrackKeyModifiers has run there is no tracker, and Qt's own current state is used
    // instead. Keys held together add their bits, so Ctrl with Shift returns both codes.
    Qt::KeyboardModifiers mods = gui::g_tracker ? gui::g_tracker->last : QGuiApplication::keyboardModifiers();
    int code = 0;
    if (mods & Qt::ControlModifier) code |= VAL_MENUKEY_MODIFIER;
    if (mods & Qt::AltModifier) code |= VAL_UNDERLINE_MODIFIER;
    if (mods & Qt::ShiftModifier) code |= VAL_SHIFT_MODIFIER;
    return code;
}
