/*
 * Paints a rounded card in layers: the fill, then the accent bar, then the border, which so stays
 * visible over both. The look setters store a value and ask for a repaint; the shadow is a
 * graphics effect that Qt draws around whatever the card paints.
 */
#include "ui/surface_card.h"

#include "ui/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

SurfaceCard::SurfaceCard(QWidget* parent)
    : QWidget(parent)
    , m_fill(Qt::white)
    , m_border(theme::hairline)
{
    setShadowEnabled(true);
}

void SurfaceCard::setRadius(int radius)
{
    m_radius = std::max(0, radius);
    update();
}

void SurfaceCard::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void SurfaceCard::setBorderColor(const QColor& color)
{
    m_border = color;
    update();
}

void SurfaceCard::setAccentColor(const QColor& color)
{
    m_accent = color;
    update();
}

void SurfaceCard::setShadowEnabled(bool enabled)
{
    if (!enabled) {
        setGraphicsEffect(nullptr);
        return;
    }
    // setGraphicsEffect() deletes the effect it replaces, so enabling twice leaves one shadow.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    QColor tint = theme::navy;
    tint.setAlpha(0x14);
    shadow->setColor(tint);
    shadow->setOffset(0, 6);
    shadow->setBlurRadius(24);
    setGraphicsEffect(shadow);
}

void SurfaceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by half the pen's width: in a card 100 wide the path runs from 0.5 to 99.5, and the
    // 1-pixel border covers 0 to 100 without being cut at the edges.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    painter.fillPath(path, m_fill);
    if (m_accent.isValid()) {
        // The bar follows the card's rounded left edge.
        painter.save();
        painter.setClipPath(path);
        painter.fillRect(QRect(0, 0, kAccentWidth, height()), m_accent);
        painter.restore();
    }
    if (m_border.isValid()) {
        painter.setPen(QPen(m_border, 1.0));
        painter.drawPath(path);
    }
}
