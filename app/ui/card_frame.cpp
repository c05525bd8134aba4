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

void CardFrame::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool outlined = m_border.isValid() && m_borderWidth > 0;
    painter.setPen(outlined ? QPen(m_border, m_borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(m_background);
    const qreal inset = outlined ? m_borderWidth / 2.0 : 0.5;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
}
