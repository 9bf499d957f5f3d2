// The graph, strip-chart and table kinds as the control core sees them: their widgets and the
// attributes that the core table does not hold (plot looks, table layout, text-box frame colour,
// stacking order).
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/gui/ext_kinds.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/plot_widget.h"
#include "platform/gui/stripchart.h"
#include "platform/gui/table_widget.h"

namespace gui {
namespace {

// The panel's control widgets from the front to the back.
std::vector<QWidget*> StackOf(Panel& p) {
    // The result stays empty when the panel has no client widget, so callers have to cope with an
    // empty stack.
    std::vector<QWidget*> out;
    if (!p.client) return out;
    const QObjectList& children = p.client->children();
    // Qt keeps child widgets in stacking order with the topmost last, and raise() or stackUnder()
    // reorders that list. Walking it backwards therefore puts the front control at index 0.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        // A child counts only if it carries this panel's handle and a non-zero control id, and if
        // the control found under that id owns this very widget. Other children, such as a
        // control's label, take up no position.
        if (w && w->property("terv_panel").toInt() == p.handle && w->property("terv_ctrl").toInt() != 0 &&
            FindControl(p.handle, w->property("terv_ctrl").toInt()) &&
            FindControl(p.handle, w->property("terv_ctrl").toInt())->widget == w)
            out.push_back(w);
    }
    return out;
}

// Position 0 is the front, and larger numbers lie further back. With A, B, C from front to back,
// moving C to position 1 leaves A, B after the erase, puts C directly under A and gives A, C, B.
int SetZPlane(Panel& p, Control& c, int position) {
    if (!c.widget) return UIE_BAD_ATTRIBUTE;
    if (position < 0) return UIE_BAD_VALUE;
    std::vector<QWidget*> stack = StackOf(p);
    // The control must leave the list first: position counts the other controls only, and the
    // widget must not be stacked under itself.
    std::erase(stack, c.widget.data());
    if (position == 0 || stack.empty()) {
        c.widget->raise();
    } else {
        // A position past the end is cut to the number of other controls, so with two others
        // position 5 becomes 2 and the control goes under the last one.
        const std::size_t above = std::min<std::size_t>(static_cast<std::size_t>(position), stack.size());
        c.widget->stackUnder(stack[above - 1]);
    }
    // Moving the widget does not move its label, which is a separate widget, so the label is
    // brought to the front here whatever the position.
    if (c.label) c.label->raise();
    return 0;
}

// The kind of the value decides which member holds it: 0 means the integer i, 2 the string s, and
// otherwise the double d. Each branch checks the kind before it touches the plot, so a refused
// value changes nothing.
int SetPlotAttr(PlotWidget* w, int attribute, const ExtValue& v) {
    if (attribute == ATTR_XNAME || attribute == ATTR_YNAME) {
        if (v.kind != 2) return UIE_BAD_VALUE;
        (attribute == ATTR_XNAME ? w->xName : w->yName) = v.s;
        w->ApplyAxisLooks();
        w->Changed();
        return 0;
    }
    if (attribute == ATTR_XAXIS_GAIN || attribute == ATTR_XAXIS_OFFSET) {
        if (!w->strip) return UIE_BAD_ATTRIBUTE;
        if (v.kind == 2) return UIE_BAD_VALUE;
        const double d = v.kind == 0 ? v.i : v.d;
        // A gain of zero would put all samples on one x value, and the next change would divide by
        // it. Infinite and NaN values would spoil the keys in the same way.
        if (!std::isfinite(d) || (attribute == ATTR_XAXIS_GAIN && d == 0.0)) return UIE_BAD_VALUE;
        // Both old values are needed below to get back from a stored x value to the sample number,
        // so they are saved before one of them is overwritten.
        const double oldGain = w->gain, oldOffset = w->offset;
        (attribute == ATTR_XAXIS_GAIN ? w->gain : w->offset) = d;
        for (QCPGraph* g : w->traces) {  // the samples keep their numbers; their x values follow
            // Each key is turned back into its sample number and scaled again. With gain 1 and
            // offset 0, key 5 is sample 5; a new gain of 2 moves it to 10, and a later offset of
            // 10 moves it to 20.
            for (auto it = g->data()->begin(); it != g->data()->end(); ++it)
                it->key = w->offset + w->gain * ((it->key - oldOffset) / oldGain);
            // QCustomPlot expects the data sorted by key, and a change of the gain's sign reverses
            // the order.
            g->data()->sort();
        }
        w->ApplyStripRange();
        w->Changed();
        return 0;
    }
    // From here on only integers are accepted; a double is refused even if it is whole.
    if (v.kind != 0) return UIE_BAD_VALUE;
    const int i = v.i;
    switch (attribute) {
        case ATTR_REFRESH_GRAPH:
            w->refresh = i != 0;
            // Switching refresh on draws at once; switching it off only stores the flag.
            if (w->refresh) w->Draw();
            return 0;
        case ATTR_NUM_CURSORS:
            if (w->strip) return UIE_BAD_ATTRIBUTE;
            if (i < 0 || i > 10) return UIE_BAD_VALUE;
            w->SetCursorCount(i);
            w->Changed();
            return 0;
        case ATTR_ACTIVE_CURSOR:
            if (w->strip) return UIE_BAD_ATTRIBUTE;
            // Cursors are numbered from 1, so a graph without cursors refuses every number.
            if (i < 1 || i > static_cast<int>(w->cursors.size())) return UIE_BAD_VALUE;
            w->activeCursor = i;
            return 0;
        case ATTR_PLOT_BGCOLOR:
            // Cases that end in break go on to the shared ApplyAxisLooks and Changed calls at the
            // end; cases that return have done all they need themselves.
            w->plotBgColor = i;
            break;
        case ATTR_GRID_COLOR:
            w->gridColor = i;
            break;
        case ATTR_XGRID_VISIBLE:
            w->xAxis->grid()->setVisible(i != 0);
            break;
        case ATTR_YGRID_VISIBLE:
            w->yAxis->grid()->setVisible(i != 0);
            break;
        case ATTR_XAXIS_VISIBLE:
            w->xAxisShown = i != 0;
            break;
        case ATTR_YAXIS_VISIBLE:
            w->yAxisShown = i != 0;
            break;
        case ATTR_XDIVISIONS:
        case ATTR_YDIVISIONS:
            // Accepted are -1 and 1 to 1000; zero and anything below -1 are refused.
            if (i == 0 || i < -1 || i > 1000) return UIE_BAD_VALUE;
            (attribute == ATTR_XDIVISIONS ? w->xDivisions : w->yDivisions) = i;
            break;
        case ATTR_NUM_TRACES:
            if (!w->strip) return UIE_BAD_ATTRIBUTE;
            if (i < 1 || i > 16) return UIE_BAD_VALUE;
            w->SetTraceCount(i);
            w->Changed();
            return 0;
        case ATTR_POINTS_PER_SCREEN:
            if (!w->strip) return UIE_BAD_ATTRIBUTE;
            if (i < 3 || i > 100000) return UIE_BAD_VALUE;
            w->pointsPerScreen = i;
            w->ApplyStripRange();
            w->Changed();
            return 0;
        case ATTR_PLOT_AREA_TOP:
        case ATTR_PLOT_AREA_LEFT:
        case ATTR_PLOT_AREA_WIDTH:
        case ATTR_PLOT_AREA_HEIGHT:
            return UIE_BAD_ATTRIBUTE;  // read only
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    w->ApplyAxisLooks();
    w->Changed();
    return 0;
}

// Numeric results are written to both i and d, so the caller can read either member. Names are
// given out only as strings, and all other attributes only as numbers.
int GetPlotAttr(PlotWidget* w, int attribute, int wantKind, ExtValue* out) {
    out->kind = wantKind;
    if (attribute == ATTR_XNAME || attribute == ATTR_YNAME) {
        if (wantKind != 2) return UIE_BAD_VALUE;
        out->s = attribute == ATTR_XNAME ? w->xName : w->yName;
        return 0;
    }
    if (wantKind == 2) return UIE_BAD_VALUE;
    if (attribute == ATTR_XAXIS_GAIN || attribute == ATTR_XAXIS_OFFSET) {
        if (!w->strip) return UIE_BAD_ATTRIBUTE;
        const double d = attribute == ATTR_XAXIS_GAIN ? w->gain : w->offset;
        if (wantKind == 0) {
            // An integer read must not lose a fraction: a gain of 2.0 is returned as 2, while 0.5
            // is refused and has to be read as a double.
            if (d != std::round(d)) return UIE_BAD_VALUE;
            out->i = static_cast<int>(d);
        }
        out->d = d;
        return 0;
    }
    int i = 0;
    // The axis rectangle is only current after a layout pass, so this must come before the
    // rectangle is read for the plot area attributes.
    w->EnsureLayout();
    const QRect area = w->axisRect()->rect();
    switch (attribute) {
        case ATTR_REFRESH_GRAPH:
            i = w->refresh;
            break;
        case ATTR_NUM_CURSORS:
            i = static_cast<int>(w->cursors.size());
            break;
        case ATTR_ACTIVE_CURSOR:
            i = w->activeCursor;
            break;
        case ATTR_PLOT_BGCOLOR:
            i = w->plotBgColor;
            break;
        case ATTR_GRID_COLOR:
            i = w->gridColor;
            break;
        case ATTR_XGRID_VISIBLE:
            i = w->xAxis->grid()->visible();
            break;
        case ATTR_YGRID_VISIBLE:
            i = w->yAxis->grid()->visible();
            break;
        case ATTR_XAXIS_VISIBLE:
            i = w->xAxisShown;
            break;
        case ATTR_YAXIS_VISIBLE:
            i = w->yAxisShown;
            break;
        case ATTR_XDIVISIONS:
            i = w->xDivisions;
            break;
        case ATTR_YDIVISIONS:
            i = w->yDivisions;
            break;
        case ATTR_PLOT_AREA_TOP:
            // Qt's measures are converted per direction: top and height use the vertical axis,
            // left and width the horizontal one.
            i = FromQt(area.top(), Axis::Vertical);
            break;
        case ATTR_PLOT_AREA_LEFT:
            i = FromQt(area.left(), Axis::Horizontal);
            break;
        case ATTR_PLOT_AREA_WIDTH:
            i = FromQt(area.width(), Axis::Horizontal);
            break;
        case ATTR_PLOT_AREA_HEIGHT:
            i = FromQt(area.height(), Axis::Vertical);
            break;
        case ATTR_NUM_TRACES:
            if (!w->strip) return UIE_BAD_ATTRIBUTE;
            i = static_cast<int>(w->traces.size());
            break;
        case ATTR_POINTS_PER_SCREEN:
            if (!w->strip) return UIE_BAD_ATTRIBUTE;
            i = w->pointsPerScreen;
            break;
        default:
            return UIE_BAD_ATTRIBUTE;
    }
    out->i = i;
    out->d = i;
    return 0;
}

}  // namespace

// Returns null for a style that is not a graph, strip chart or table, so the caller must check the
// result.
QWidget* CreateExtWidget(Panel& panel, Control& ctrl) {
    switch (ctrl.style) {
        case CTRL_GRAPH:
        case CTRL_STRIP_CHART:
            TrackKeyModifiers();
            return new PlotWidget(panel.client, panel.handle, ctrl.id, ctrl.style == CTRL_STRIP_CHART);
        case CTRL_TABLE:
            return CreateTableWidget(panel, ctrl);
        default:
            return nullptr;
    }
}

// Brings a table's editing in line with the control's mode, so it has to run again after the mode
// changes. Mode 0 stops editing by the user, but not changes made by the program. Other widgets,
// and a missing one, are left alone.
void SyncExtWidget(Control& ctrl) {
    if (auto* t = dynamic_cast<TableWidget*>(ctrl.widget.data())) {
        t->setEditTriggers(ctrl.mode == 0
                               ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    }
}

// Attributes that do not depend on a plot or table are dealt with first, each with its own style
// check. Whatever is left goes to the plot or the table behind the control.
int ExtSetCtrlAttr(Panel& panel, Control& ctrl, int attribute, const ExtValue& value) {
    if (attribute == ATTR_ZPLANE_POSITION) {
        if (value.kind != 0) return UIE_BAD_VALUE;
        return SetZPlane(panel, ctrl, value.i);
    }
    if (attribute == ATTR_FRAME_COLOR) {
        if (ctrl.style != CTRL_TEXT_BOX) return UIE_BAD_ATTRIBUTE;
        if (value.kind != 0) return UIE_BAD_VALUE;
        ctrl.kept[ATTR_FRAME_COLOR] = value.i;
        return 0;
    }
    if (attribute == ATTR_MOVES_MACHINE) {
        if (value.kind != 0 || (value.i != 0 && value.i != 1)) return UIE_BAD_VALUE;
        // The mark is stored before the focus is dealt with, so that KeepFocusOffMotion runs with
        // the new value in place.
        ctrl.kept[ATTR_MOVES_MACHINE] = value.i;
        if (value.i) KeepFocusOffMotion(panel);  // a focus that the program left there goes
        return 0;
    }
    if (attribute == ATTR_CANCELS_ENTRY) {
        if (ctrl.style != CTRL_COMMAND_BUTTON && ctrl.style != CTRL_FLAT_BUTTON) return UIE_BAD_ATTRIBUTE;
        if (value.kind != 0 || (value.i != 0 && value.i != 1)) return UIE_BAD_VALUE;
        ctrl.kept[ATTR_CANCELS_ENTRY] = value.i;
        return 0;
    }
    if (attribute == ATTR_TEXT_HIDDEN) {
        if (ctrl.style != CTRL_STRING) return UIE_BAD_ATTRIBUTE;
        if (value.kind != 0 || (value.i != 0 && value.i != 1)) return UIE_BAD_VALUE;
        ctrl.kept[ATTR_TEXT_HIDDEN] = value.i;
        return 0;
    }
    // Each attribute changes one half of the selection and takes the other half from the edit
    // field. Set the start before the length: with ten characters and the cursor at the end, a
    // length of 4 set first is cut to 0.
    if (attribute == ATTR_TEXT_SELECTION_START || attribute == ATTR_TEXT_SELECTION_LENGTH) {
        if (ctrl.style != CTRL_STRING) return UIE_BAD_ATTRIBUTE;
        if (value.kind != 0) return UIE_BAD_VALUE;
        auto* edit = qobject_cast<QLineEdit*>(ctrl.widget.data());
        if (!edit) return UIE_BAD_CONTROL;
        const int laenge = static_cast<int>(edit->text().size());
        // Without a selection QLineEdit reports -1 as its start, so the cursor position stands in
        // for it.
        int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int anzahl = static_cast<int>(edit->selectedText().size());
        if (attribute == ATTR_TEXT_SELECTION_START) {
            if (value.i < 0 || value.i > laenge) return UIE_BAD_VALUE;
            start = value.i;
            // The old length is kept as far as the text reaches. In a text of ten characters with
            // four selected, a start of 8 leaves two selected.
            anzahl = std::min(anzahl, laenge - start);
        } else {
            if (value.i < -1) return UIE_BAD_VALUE;
            // A length of -1 selects up to the end of the text; a longer length than the text
            // allows is cut without an error.
            anzahl = value.i == -1 ? laenge - start : std::min(value.i, laenge - start);
        }
        // A length of 0 selects nothing but moves the cursor to the start, from where a length set
        // afterwards counts.
        edit->setSelection(start, anzahl);
        return 0;
    }
    int error = 0;
    // The error codes of the two lookups are not used; a null result just means that the control
    // is not of that type.
    if (auto* w = FindAnyPlot(panel.handle, ctrl.id, &error)) return SetPlotAttr(w, attribute, value);
    if (auto* t = FindTable(panel.handle, ctrl.id, &error)) return SetTableAttr(t, attribute, value);
    return UIE_BAD_ATTRIBUTE;
}

int ExtGetCtrlAttr(Panel& panel, Control& ctrl, int attribute, int wantKind, ExtValue* out) {
    out->kind = wantKind;
    if (attribute == ATTR_ZPLANE_POSITION) {
        if (wantKind == 2) return UIE_BAD_VALUE;
        if (!ctrl.widget) return UIE_BAD_ATTRIBUTE;
        const std::vector<QWidget*> stack = StackOf(panel);
        // The index counts from the front as in SetZPlane. A position that was cut there reads
        // back as the real one: the last of three controls gives 2, even if 5 was set.
        out->i = static_cast<int>(std::find(stack.begin(), stack.end(), ctrl.widget.data()) - stack.begin());
        out->d = out->i;
        return 0;
    }
    if (attribute == ATTR_FRAME_COLOR) {
        if (ctrl.style != CTRL_TEXT_BOX) return UIE_BAD_ATTRIBUTE;
        if (wantKind == 2) return UIE_BAD_VALUE;
        auto it = ctrl.kept.find(ATTR_FRAME_COLOR);
        // A text box whose frame colour was never set reports VAL_NO_COLOR.
        out->i = it == ctrl.kept.end() ? VAL_NO_COLOR : it->second;
        out->d = out->i;
        return 0;
    }
    if (attribute == ATTR_MOVES_MACHINE) {
        if (wantKind == 2) return UIE_BAD_VALUE;
        // The answer comes from MovesMachine and not straight from the kept value, so a control
        // without a stored mark gets that function's ruling too.
        out->i = MovesMachine(ctrl) ? 1 : 0;
        out->d = out->i;
        return 0;
    }
    if (attribute == ATTR_CANCELS_ENTRY) {
        if (ctrl.style != CTRL_COMMAND_BUTTON && ctrl.style != CTRL_FLAT_BUTTON) return UIE_BAD_ATTRIBUTE;
        if (wantKind == 2) return UIE_BAD_VALUE;
        out->i = CancelsEntry(ctrl) ? 1 : 0;
        out->d = out->i;
        return 0;
    }
    if (attribute == ATTR_TEXT_HIDDEN) {
        if (ctrl.style != CTRL_STRING) return UIE_BAD_ATTRIBUTE;
        if (wantKind == 2) return UIE_BAD_VALUE;
        auto it = ctrl.kept.find(ATTR_TEXT_HIDDEN);
        out->i = it == ctrl.kept.end() ? 0 : it->second;
        out->d = out->i;
        return 0;
    }
    if (attribute == ATTR_TEXT_SELECTION_START || attribute == ATTR_TEXT_SELECTION_LENGTH) {
        if (ctrl.style != CTRL_STRING) return UIE_BAD_ATTRIBUTE;
        if (wantKind == 2) return UIE_BAD_VALUE;
        auto* edit = qobject_cast<QLineEdit*>(ctrl.widget.data());
        if (!edit) return UIE_BAD_CONTROL;
        // Without a selection the start is the cursor position and the length is 0, the same
        // reading that the setter begins from.
        if (attribute == ATTR_TEXT_SELECTION_START)
            out->i = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        else
            out->i = static_cast<int>(edit->selectedText().size());
        out->d = out->i;
        return 0;
    }
    int error = 0;
    if (auto* w = FindAnyPlot(panel.handle, ctrl.id, &error)) return GetPlotAttr(w, attribute, wantKind, out);
    if (auto* t = FindTable(panel.handle, ctrl.id, &error)) return GetTableAttr(t, attribute, wantKind, out);
    return UIE_BAD_ATTRIBUTE;
}

}  // namespace gui
