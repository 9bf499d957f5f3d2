#include "platform/gui/widgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace gui {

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
