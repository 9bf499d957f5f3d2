#include "platform/gui/widgets.h"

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

}  // namespace gui
