#include "ui/initials_avatar.h"

#include "ui/theme.h"

#include <QPainter>

InitialsAvatar::InitialsAvatar(const QString& initials, int diameter, QWidget* parent)
    : QWidget(parent)
    , m_initials(initials)
    , m_text(theme::clubRed)
{
    m_fill = theme::clubRed;
    m_fill.setAlphaF(0.10);
    setFixedSize(diameter, diameter);
}

void InitialsAvatar::setColors(const QColor& text, const QColor& fill)
{
    m_text = text;
    m_fill = fill;
    update();
}

void InitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(rect()));
    QFont font = this->font();
    font.setPixelSize(std::max(1, qRound(width() * 0.38)));
    font.setWeight(QFont::ExtraBold);
    painter.setFont(font);
    painter.setPen(m_text);
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}
