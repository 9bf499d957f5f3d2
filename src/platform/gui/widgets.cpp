#include "platform/gui/widgets.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionProgressBar>
#include <QStyleOptionSpinBox>
#include <QStylePainter>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace gui {

namespace {

// How far the ink of a font's letters reaches beyond its ascent (above) and its descent (below),
// measured on capitals with marks and on letters that reach low; kept per font.
QMargins InkBeyondLine(const QFont& font) {
    static QHash<QString, QMargins> known;
    const QString key = font.key();
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
    const QFontMetrics m(font);
    const QRect high = m.tightBoundingRect(QStringLiteral("ÄÖÜÂÊÎÔÛÉÈÀÅÑ"));
    const QRect low = m.tightBoundingRect(QStringLiteral("gjpqyÇ_"));
    // Ink rows lie from top() to bottom() about the baseline (row 0); the line holds the rows
    // from -ascent to descent - 1.
    const QMargins room(0, std::max(0, -high.top() - m.ascent()), 0, std::max(0, low.bottom() + 1 - m.descent()));
    known.insert(key, room);
    return room;
}

}  // namespace

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    keepInkRoom();
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) keepInkRoom();
}

void TextLabel::keepInkRoom() {
    const QMargins room = InkBeyondLine(font());
    if (contentsMargins() != room) setContentsMargins(room);
}

QSize TextLabel::sizeHint() const {
    return measured().hint;
}

QSize TextLabel::minimumSizeHint() const {
    return measured().minimum;
}

TextLabel::Sizes TextLabel::measured() const {
    ensurePolished();  // as QLabel measures: polishing may give the label its font
    const QString shown = text();
    // Wrapped lines follow the width, rich text its document and a mnemonic mark the history of the
    // label's buddies (a mark once hidden stays hidden): these QLabel measures itself.
    if (wordWrap() || !pixmap().isNull() || textFormat() == Qt::RichText ||
        textFormat() == Qt::MarkdownText || shown.contains(QLatin1Char('&')) ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)))
        return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    const Inputs now{.text = shown,
                     .font = font(),
                     .alignment = static_cast<int>(alignment()),
                     .margin = margin(),
                     .indent = indent(),
                     .frame = frameWidth(),
                     .margins = contentsMargins()};
    if (measured_ && now == lastInputs_) return lastSizes_;
    // Kept for every label: a window shows the same labels on its pages and each time it is built.
    // The font's resolution goes with its key.
    static QHash<QString, Sizes> known;
    const QString key = shown + QChar(0) + now.font.key() + QChar(0) +
                        QString::asprintf("%d %d %d %d %d %d %d %d %d", now.alignment, now.margin, now.indent,
                                          now.frame, logicalDpiY(), now.margins.left(), now.margins.top(),
                                          now.margins.right(), now.margins.bottom());
    auto found = known.constFind(key);
    if (found == known.constEnd()) {
        if (known.size() >= 4096) known.clear();  // texts of windows no longer in use
        found = known.insert(key, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
    }
    lastInputs_ = now;
    lastSizes_ = *found;
    measured_ = true;
    return lastSizes_;
}

namespace {

// The palette object kept for these colours: the first one seen with them.
const QPalette& SharedPalette(const QPalette& colours) {
    static std::vector<QPalette> known;
    for (const QPalette& p : known)
        if (p == colours) return p;
    if (known.size() >= 64) known.clear();  // colours of fields no longer shown
    known.push_back(colours);
    return known.back();
}

}  // namespace

void NumericField::paintEvent(QPaintEvent*) {
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    option.palette = SharedPalette(option.palette);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_SpinBox, option);
}

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    fitForm();
}

void TextBox::resizeEvent(QResizeEvent* event) {
    fitForm();  // before the text is laid out anew for the new size
    QPlainTextEdit::resizeEvent(event);
}

void TextBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitForm();
}

void TextBox::fitForm() {
    // Less than two lines with their margins: there is no room for a second line nor a scroll bar.
    const bool one = height() < 2 * fontMetrics().lineSpacing() + 8;
    if (one == oneLine_ && document()->documentMargin() == (one ? 1 : 4)) return;
    oneLine_ = one;
    const Qt::ScrollBarPolicy bars = one ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(bars);
    setHorizontalScrollBarPolicy(bars);
    setLineWrapMode(one ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    document()->setDocumentMargin(one ? 1 : 4);
}

void Slide::setIndicator(bool indicator, bool dimmed) {
    if (indicator == indicator_ && dimmed == dimmed_) return;
    indicator_ = indicator;
    dimmed_ = dimmed;
    update();
}

void Slide::paintEvent(QPaintEvent* event) {
    if (!indicator_) {
        QSlider::paintEvent(event);
        return;
    }
    QStyleOptionProgressBar bar;
    bar.initFrom(this);
    bar.state |= QStyle::State_Horizontal;
    if (!dimmed_) bar.state |= QStyle::State_Enabled;
    bar.palette.setCurrentColorGroup(dimmed_ ? QPalette::Disabled : QPalette::Active);
    bar.minimum = minimum();
    bar.maximum = maximum();
    bar.progress = value();
    bar.textVisible = false;
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_ProgressBar, bar);
}

void Led::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? onColor : offColor);
    const int side = std::min(width(), height()) - 2;
    painter.drawEllipse(1, 1, side, side);
}

void Led::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onClick) onClick();
    QWidget::mousePressEvent(event);
}

namespace {
constexpr int kSwitchGap = 4;  // between a text and the track
}

int BinarySwitch::knobSide() const {
    return std::max(std::min(height() - 4, fontMetrics().height()), 8);
}

int BinarySwitch::textWidth(const QString& text) const {
    QFont strong = font();
    strong.setBold(true);
    return text.isEmpty() ? 0 : QFontMetrics(strong).horizontalAdvance(text) + kSwitchGap;
}

QSize BinarySwitch::neededSize() const {
    // The track alone: the texts are drawn where the switch has room for them.
    const int side = fontMetrics().height();
    return {side + side / 2 + 2, side + 4};
}

void BinarySwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool on = isChecked();
    const bool usable = isEnabled();
    QFont strong = font();
    strong.setBold(true);
    const int side = knobSide();
    const int kleinsteBahn = side + side / 2;
    int offWidth = textWidth(offText);
    int onWidth = textWidth(onText);
    if (offWidth + onWidth + kleinsteBahn + 2 > width()) offWidth = onWidth = 0;  // no room: the track alone
    const int track =
        std::max(std::min(2 * fontMetrics().height(), width() - offWidth - onWidth - 2), kleinsteBahn);
    const int left = offWidth;  // from the left edge, under a caption placed there
    const QRectF bahn(left + 0.5, (height() - side) / 2.0 + 0.5, track - 1.0, side - 1.0);

    const QColor aktiv =
        usable ? pal.color(QPalette::WindowText) : pal.color(QPalette::Disabled, QPalette::WindowText);
    const QColor blass = pal.color(QPalette::Disabled, QPalette::WindowText);
    auto text = [&](const QString& t, int x, int breite, bool stark) {
        if (breite <= 0) return;
        painter.setFont(stark ? strong : font());
        painter.setPen(stark ? aktiv : blass);
        painter.drawText(QRect(x, 0, breite - kSwitchGap, height()), Qt::AlignCenter, t);
    };
    text(offText, 0, offWidth, !on);
    text(onText, left + track + kSwitchGap, onWidth, on);

    QColor fuellung = on ? onColor : offColor;
    if (!fuellung.isValid()) fuellung = on ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    if (!usable) fuellung = pal.color(QPalette::Disabled, QPalette::Button);
    painter.setPen(QPen(usable ? pal.color(QPalette::Shadow) : blass, 1));
    painter.setBrush(fuellung);
    painter.drawRoundedRect(bahn, side / 2.0, side / 2.0);
    const double knopf = side - 4.0;
    const double x = on ? bahn.right() - 2.0 - knopf : bahn.left() + 2.0;
    painter.setBrush(usable ? pal.color(QPalette::Button) : pal.color(QPalette::Disabled, QPalette::Window));
    painter.drawEllipse(QRectF(x, bahn.top() + 2.0, knopf, knopf));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRoundedRect(bahn.adjusted(-2, -2, 2, 2), side / 2.0 + 2, side / 2.0 + 2);
    }
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new ColumnDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void ColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QStringList columns = opt.text.split(QLatin1Char('\t'));
    opt.text.clear();
    const QWidget* view = opt.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);  // background, highlight, check
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
    const int left = opt.rect.left();
    painter->save();
    painter->setPen(opt.palette.color(
        QPalette::Normal, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    for (int i = 0; i < columns.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int from =
            i == 0 ? text.left()
                   : left + (k - 1 < list_->columnStarts.size() ? list_->columnStarts[k - 1] : text.width());
        int to = k < list_->columnStarts.size() ? left + list_->columnStarts[k] : text.right();
        for (int x : list_->columnLines)  // a column ends before the next line
            if (left + x > from && left + x - 2 < to) to = left + x - 2;
        const QRect cell(from, text.top(), std::max(0, to - from), text.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(columns[i], Qt::ElideRight, cell.width()));
    }
    painter->setPen(opt.palette.color(QPalette::Mid));
    for (int x : list_->columnLines) painter->drawLine(left + x, opt.rect.top(), left + x, opt.rect.bottom());
    painter->restore();
}

}  // namespace gui
