#include "ui/card_frame.h"

#include "ui/theme.h"

#include <QPainter>

CardFrame::CardFrame(QWidget* parent)
    : QFrame(parent)
    , m_background(theme::cardBackground)
    , m_border(theme::cardBorder)
{
    setFrameShape(QFrame::NoFrame);
}

void CardFrame::setCornerRadius(int radius)
{
    m_radius = radius;
    update();
}

void CardFrame::setColors(const QColor& background, const QColor& border)
{
    m_background = background;
    m_border = border;
    update();
}

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_border.isValid() ? QPen(m_border, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}
