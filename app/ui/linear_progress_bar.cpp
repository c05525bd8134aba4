/*
 * Paints a segment sliding over a pale track. An endless animation writes the phase and asks for a
 * repaint, and it runs only between the show and hide events.
 */
#include "ui/linear_progress_bar.h"

#include "ui/theme.h"

#include <QPainter>
#include <QVariantAnimation>

LinearProgressBar::LinearProgressBar(QWidget* parent)
    : QWidget(parent)
    , m_color(theme::clubRed)
    , m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(4);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1600);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
}

void LinearProgressBar::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void LinearProgressBar::setThickness(int pixels)
{
    // Zero or less becomes one pixel, so the bar keeps a height.
    setFixedHeight(std::max(1, pixels));
}

void LinearProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor track = m_color;
    track.setAlphaF(0.18);
    painter.fillRect(rect(), track);
    // A segment of 40 % of the width enters on the left and leaves on the right.
    const qreal w = width();
    const qreal segment = w * 0.4;
    // At a width of 100 the segment is 40: phase 0 puts it at -40, 0.5 at 30 and 1 at 100. Both
    // ends are out of sight, so the jump back does not show.
    const qreal start = -segment + (w + segment) * m_phase;
    painter.fillRect(QRectF(start, 0, segment, height()), m_color);
}

void LinearProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void LinearProgressBar::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}
