// The scripted user on the layer's extended controls: a mouse drag on a graph, a table's pop-up
// menu and cell editor, a toolbar button.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTableWidgetItem>
#include <cmath>

#include "platform/gui/gui_internal.h"
#include "platform/gui/plot_widget.h"
#include "platform/gui/table_widget.h"
#include "platform/gui/toolbar.h"
#include "support/scripted_user.h"

// Turns the axis values into pixels and sends a press, `steps` moves and a release. A return of 0
// says that the drag was carried out, not that the graph reacted to it.
int ScriptGraphDrag(int panel, int control, double x0, double y0, double x1, double y1, int steps,
                    int modifiers) {
    for (double v : {x0, y0, x1, y1})
        if (!std::isfinite(v)) return UIE_BAD_VALUE;
    if (steps < 1) return UIE_BAD_VALUE;
    int error = 0;
    gui::PlotWidget* w = gui::FindPlot(panel, control, false, &error);
    if (!w) return error;
    // The conversion to pixels depends on the axes' place, so the layout must be up to date first.
    w->EnsureLayout();
    Qt::KeyboardModifiers mods;
    if (modifiers & VAL_MENUKEY_MODIFIER) mods |= Qt::ControlModifier;
    if (modifiers & VAL_UNDERLINE_MODIFIER) mods |= Qt::AltModifier;
    if (modifiers & VAL_SHIFT_MODIFIER) mods |= Qt::ShiftModifier;
    const QPointF from(w->xAxis->coordToPixel(x0), w->yAxis->coordToPixel(y0));
    const QPointF to(w->xAxis->coordToPixel(x1), w->yAxis->coordToPixel(y1));
    // A handler may delete the plot during the drag; the remaining events are then dropped.
    QPointer<gui::PlotWidget> guard(w);
    const quint64 start = ScriptNextStamp();
    quint64 stamp = start;
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // Each event gets a later time than the one before: with 4 steps the six events carry
        // start + 1 to start + 6.
        if (guard) ScriptMouseEvent(guard, at, type, button, buttons, mods, ++stamp);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The moves are even in pixels: from 100 to 200 in 4 steps they go to 125, 150, 175 and 200,
    // so the release comes where the last move ended.
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * (static_cast<double>(i) / steps), Qt::NoButton,
             Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return 0;
}

// Runs the item's command directly, without opening the pop-up menu. A hidden item or a disabled
// table gives UIE_BAD_STATE, an unknown id UIE_BAD_MENU_ITEM.
int ScriptCtrlMenuPick(int panel, int control, int menuItem) {
    int error = 0;
    gui::TableWidget* t = gui::FindTable(panel, control, &error);
    if (!t) return error;
    for (const gui::CtrlMenuItem& m : t->menu) {
        if (m.id != menuItem) continue;
        if (m.hidden || !t->isEnabled()) return UIE_BAD_STATE;
        t->RunMenuItem(menuItem);
        // Returns at once, so the loop does not go on over a menu that the command may have
        // changed.
        return 0;
    }
    return UIE_BAD_MENU_ITEM;
}

int ScriptEditTableCell(int panel, int control, TablePoint p, std::string_view text) {
    int error = 0;
    gui::TableWidget* t = gui::FindTable(panel, control, &error);
    if (!t) return error;
    QTableWidgetItem* cell = t->Cell(p);
    if (!cell) return UIE_BAD_INDEX;
    const gui::Control* c = gui::FindControl(panel, control);
    // Writing the data from code would get past these locks, so they are checked here as they
    // would stop a user.
    if (c->dimmed || c->mode == 0 || !(cell->flags() & Qt::ItemIsEditable)) return UIE_BAD_STATE;
    cell->setData(Qt::EditRole, gui::ToQString(text));  // as the cell editor writes it
    return 0;
}

// Clicks the middle of the button with real mouse events, after the item's state has shown that a
// user could click it.
int ScriptToolbarClick(int toolbar, int position) {
    int shown = 0, dimmed = 0;
    std::string tip;
    // Only negative results are errors.
    if (const int error = Toolbar_GetItemState(toolbar, position, &shown, &dimmed, &tip); error < 0)
        return error;
    QAbstractButton* button = gui::ToolbarButton(toolbar, position);
    if (!shown || dimmed || !button) return UIE_BAD_STATE;
    const QPointF middle(button->width() / 2.0, button->height() / 2.0);
    const quint64 stamp = ScriptNextStamp();
    // The press may already delete the button; the guard is then null and the release is not sent.
    QPointer<QAbstractButton> guard(button);
    ScriptMouseEvent(guard, middle, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, stamp);
    ScriptMouseEvent(guard, middle, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                     stamp);
    return 0;
}
