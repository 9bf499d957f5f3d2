// Layout pixels and Qt pixels: the conversion by the application font, and the place and size of
// a control's widget and of a panel's client area that follow from it.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/gui/gui_internal.h"
#include "platform/gui/widgets.h"

namespace gui {
namespace {

struct Factors {
    QFont font;
    double x = 1.0;
    double y = 1.0;
    bool valid = false;
};

// The factors of the application font, measured again when the font changes.
const Factors& CurrentFactors() {
    static Factors f;
    const QFont font = QApplication::font();
    if (!f.valid || !(f.font == font)) {
        const QFontMetricsF m(font);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const double charWidth = m.horizontalAdvance(letters) / letters.size();
        f.font = font;
        f.x = std::max(1.0, charWidth / kLayoutCharWidth);
        f.y = std::max(1.0, m.height() / kLayoutLineHeight);
        f.valid = true;
    }
    return f;
}

bool IsButtonKind(int style) {
    return style == CTRL_COMMAND_BUTTON || style == CTRL_FLAT_BUTTON || style == CTRL_TOGGLE_BUTTON ||
           style == CTRL_BINARY_SWITCH;
}

// What the widget needs to show its text whole. A button needs its text and the style's margins
// (not the style's preferred width of a labelled button, which would push small buttons onto
// their neighbours); fields, rings and texts need their minimum size; other kinds need nothing.
QSize NeededSize(const Control& c, QWidget& w) {
    if (c.style == CTRL_BINARY_SWITCH) return static_cast<BinarySwitch&>(w).neededSize();
    if (IsButtonKind(c.style)) {
        auto* button = static_cast<QAbstractButton*>(&w);
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        if (text.isEmpty()) return {0, 0};
        QStyle* style = w.style();
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &w) +
                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &w);
        const QFontMetrics m(w.font());
        int width = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            width = std::max(width, m.horizontalAdvance(line));
        return {width + margin, m.height() * static_cast<int>(text.count(QLatin1Char('\n')) + 1) + margin};
    }
    switch (c.style) {
        case CTRL_TEXT_MSG:
        case CTRL_STRING:
        case CTRL_NUMERIC:
        case CTRL_RING:
        case CTRL_CHECK_BOX:
        case CTRL_RADIO_BUTTON:
            return w.minimumSizeHint();
        default:
            return {0, 0};
    }
}

// How far a client area of `side` pixels must reach for a rectangle that ends at `end` where the
// layout let it end at `designEnd`. Only what a text needs beyond the layout counts: a rectangle
// that grew keeps the edge the layout left up to the side (at most a standard edge), a text that
// passed the side gets the standard edge; a rectangle that the layout itself let pass the side, or
// that never started within it, asks for nothing (a panel made smaller to hide controls).
int NeededExtent(int end, int designEnd, int side, bool toText, Axis axis) {
    const int edge = ToQt(8, axis);
    if (toText) return end > side ? end + edge : 0;
    if (end <= designEnd || designEnd > side) return 0;
    return end + std::min(side - designEnd, edge);
}

constexpr Axis kH = Axis::Horizontal, kV = Axis::Vertical;

bool ShownOnPanel(const Control& c) {
    return c.widget && c.visible;
}

}  // namespace

double PixelFactor(Axis axis) {
    const Factors& f = CurrentFactors();
    return axis == Axis::Horizontal ? f.x : f.y;
}

int ToQt(int layout, Axis axis) {
    return static_cast<int>(std::lround(layout * PixelFactor(axis)));
}

int FromQt(int qt, Axis axis, bool up) {
    const double v = qt / PixelFactor(axis);
    return static_cast<int>(up ? std::ceil(v - 1e-9) : std::lround(v));
}

QRect ToQt(int top, int left, int height, int width) {
    const int x = ToQt(left, Axis::Horizontal), y = ToQt(top, Axis::Vertical);
    return QRect(x, y, ToQt(left + width, Axis::Horizontal) - x, ToQt(top + height, Axis::Vertical) - y);
}

int SizeFromQt(int start, int size, int qt, Axis axis) {
    return qt > ToQt(start + size, axis) - ToQt(start, axis) ? FromQt(qt, axis, true) : size;
}

void ApplyCtrlGeometry(Control& c) {
    QWidget* w = c.widget;
    Panel* p = FindPanel(c.panel);
    if (!w || !p) return;
    const QRect want = ToQt(c.top, c.left, std::max(0, c.height), std::max(0, c.width));
    QSize size = want.size();
    if (c.style == CTRL_TEXT_MSG && c.sizeToText)
        size = w->sizeHint();
    else
        size = size.expandedTo(NeededSize(c, *w));
    const QRect r(want.topLeft(), size);
    if (w->geometry() != r) w->setGeometry(r);
    if (c.style == CTRL_TEXT_BOX) static_cast<TextBox*>(w)->fitForm();
    PlaceLabel(*p, c);
    // A panel on screen grows at once; one not shown yet gets its size when it is shown.
    if (p->window && p->window->isVisible() && p->tabOwnerPanel == 0 && PanelClientSize(*p) != p->shownClient)
        PlacePanelWindow(*p);
}

QSize PanelClientSize(const Panel& p) {
    QSize size(ToQt(p.width, Axis::Horizontal), ToQt(p.height, Axis::Vertical));
    // The scroll bars reach every control; a panel that scrolls only because it is larger than the
    // screen still measures its controls, so that the window grows again where the room allows.
    if ((p.scroller && !p.fitScroller) || p.tabOwnerPanel != 0) return size;
    // Controls that grew are held whole; texts and labels (which may be as long as their caller made
    // them) only up to the screen's available area.
    QSize need = size, needText = size;
    const auto hold = [&](const QRect& r, const QRect& design, bool toText, bool text) {
        if (r.left() >= size.width() || r.top() >= size.height()) return;
        QSize& n = text ? needText : need;
        n.setWidth(
            std::max(n.width(), NeededExtent(r.right() + 1, design.right() + 1, size.width(), toText, kH)));
        n.setHeight(std::max(n.height(),
                             NeededExtent(r.bottom() + 1, design.bottom() + 1, size.height(), toText, kV)));
    };
    for (const auto& [id, c] : p.controls) {
        if (!ShownOnPanel(*c) || c->left >= p.width || c->top >= p.height) continue;
        const QRect r = c->widget->geometry();
        const bool text = c->style == CTRL_TEXT_MSG;
        if (text && c->sizeToText)
            hold(r, r, true, true);
        else
            hold(r, ToQt(c->top, c->left, c->height, c->width), false, text);
        if (c->label && !c->label->isHidden()) hold(c->label->geometry(), c->label->geometry(), true, true);
    }
    const QSize room = AvailableArea(&p).marginsRemoved(WindowFrame(&p)).size();
    return need.expandedTo(needText.boundedTo(size.expandedTo(room)));
}

}  // namespace gui
