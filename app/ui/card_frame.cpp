#include "ui/card_frame.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

CardFrame::CardFrame(QWidget* parent)
    : QWidget(parent)
    , m_color(Qt::white)
    , m_border(theme::cardBorder)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void CardFrame::setRadius(int radius)
{
    m_radius = radius;
    update();
}

void CardFrame::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void CardFrame::setBorderColor(const QColor& color)
{
    m_border = color;
    update();
}

void CardFrame::setShadow(bool shadow)
{
    m_shadow = shadow;
    update();
}

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -4);
    if (m_shadow) {
        // A few faint layers below the card read as a soft shadow.
        painter.setPen(Qt::NoPen);
        for (int i = 1; i <= 3; ++i) {
            QColor shade(0x10, 0x18, 0x28, 10 - 2 * i);
            painter.setBrush(shade);
            painter.drawRoundedRect(box.adjusted(-i * 0.5, i * 0.6, i * 0.5, i * 1.0), m_radius + i * 0.5,
                                    m_radius + i * 0.5);
        }
    }
    painter.setBrush(m_color);
    painter.setPen(m_border.isValid() ? QPen(m_border, 1.0) : Qt::NoPen);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}
