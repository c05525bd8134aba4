/*
 * Paints two rounded rectangles, the track and the filled share over it, from a ratio kept between
 * 0 and 1.
 */
#include "ui/ratio_bar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

RatioBar::RatioBar(qreal ratio, const QColor& fill, const QColor& track, int thickness, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_track(track)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(std::max(1, thickness));
    setRatio(ratio);
}

void RatioBar::setRatio(qreal ratio)
{
    // NaN and infinity become 0; clamp alone could not order NaN.
    m_ratio = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    update();
}

void RatioBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    painter.setBrush(m_track);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (m_ratio > 0.0) {
        // The fill is at least as wide as it is high, to keep its round ends: at 200 by 8, a ratio
        // of 0.01 gives 8, not 2.
        const qreal filled = std::max<qreal>(height(), width() * m_ratio);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(0, 0, std::min<qreal>(filled, width()), height()), radius, radius);
    }
}
