#include "ui/initials_avatar.h"

#include <QPainter>

InitialsAvatar::InitialsAvatar(const QString& initials, int diameter, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_initials(initials)
    , m_look(look)
{
    setFixedSize(diameter, diameter);
}

void InitialsAvatar::setInitials(const QString& initials)
{
    m_initials = initials;
    update();
}

void InitialsAvatar::setLook(const Look& look)
{
    m_look = look;
    update();
}

void InitialsAvatar::paint(QPainter& painter, const QRectF& box, const QString& initials, const Look& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRectF disc = box;
    if (look.ring.isValid()) {
        painter.setPen(QPen(look.ring, look.ringWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal half = look.ringWidth / 2;
        painter.drawEllipse(box.adjusted(half, half, -half, -half));
        disc = box.adjusted(look.ringWidth + 1, look.ringWidth + 1, -look.ringWidth - 1, -look.ringWidth - 1);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.background);
    painter.drawEllipse(disc);
    QFont f = painter.font();
    f.setPixelSize(look.textPixelSize > 0 ? look.textPixelSize : std::max(8, qRound(disc.height() * 0.38)));
    f.setWeight(QFont::Bold);
    painter.setFont(f);
    painter.setPen(look.textColor);
    painter.drawText(disc, Qt::AlignCenter, initials);
    painter.restore();
}

void InitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_initials, m_look);
}
