#include "ui/sideways_strip.h"

#include "ui/theme.h"

#include <QScrollBar>
#include <QWheelEvent>

SidewaysStrip::SidewaysStrip(QWidget* content, int height, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedHeight(height);
    theme::setStyleProperty(this, "variant", QStringLiteral("transparent"));
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    content->setAutoFillBackground(false);
}

void SidewaysStrip::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    // A touchpad gives pixels; a wheel gives eighths of a degree, 120 a notch: 60 pixels a notch.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const QPoint delta = pixels.isNull() ? angle / 2 : pixels;
    // The sideways movement when there is one, else the wheel's turn; toward the top is toward the start.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    const int before = bar->value();
    bar->setValue(before - step);
    if (bar->value() != before) {
        event->accept();
    } else {
        event->ignore(); // at an end: the page around may scroll
    }
}
