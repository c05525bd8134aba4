#include "ui/clickable_box.h"

#include <QMouseEvent>

void ClickableBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked(); // nothing of this box is touched after it: a receiver may delete it
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
