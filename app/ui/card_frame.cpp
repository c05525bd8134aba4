#include "ui/card_frame.h"

#include "ui/card_shadow.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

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
    if (auto* shadow = qobject_cast<CardShadow*>(graphicsEffect())) {
        ShadowLook look = shadow->look();
        look.cornerRadius = radius;
        shadow->setLook(look);
    }
    update();
}

void CardFrame::setColors(const QColor& background, const QColor& border)
{
    m_background = background;
    m_border = border;
    if (auto* shadow = qobject_cast<CardShadow*>(graphicsEffect())) {
        ShadowLook look = shadow->look();
        look.opaqueSurface = hasOpaqueFill();
        shadow->setLook(look);
    }
    update();
}

void CardFrame::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void CardFrame::setAccentColor(const QColor& color)
{
    m_accent = color;
    update();
}

void CardFrame::setShadow(bool enabled)
{
    if (!enabled) {
        setGraphicsEffect(nullptr);
        return;
    }
    CardShadow::attach(this,
                       {theme::withAlpha(theme::navy, 0x14), {0, 6}, 24, static_cast<qreal>(m_radius), hasOpaqueFill()});
}

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool outlined = m_border.isValid() && m_borderWidth > 0;
    const qreal inset = outlined ? m_borderWidth / 2.0 : 0.5;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    painter.fillPath(path, m_background);
    if (m_accent.isValid()) {
        // The bar follows the card's rounded left edge.
        painter.save();
        painter.setClipPath(path);
        painter.fillRect(QRect(0, 0, kAccentWidth, height()), m_accent);
        painter.restore();
    }
    if (outlined) {
        painter.setPen(QPen(m_border, m_borderWidth));
        painter.drawPath(path);
    }
}
