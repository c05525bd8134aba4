/*
 * Paints a rounded tinted square with an icon in its middle, from values held by the widget.
 */
#include "ui/icon_tile.h"

#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>

IconTile::IconTile(const QString& icon, const QColor& color, const QColor& tint, int side, int iconSize,
                   QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_color(color)
    , m_tint(tint)
    , m_iconSize(iconSize)
    , m_radius(side / 4.0)
{
    setFixedSize(side, side);
}

void IconTile::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, m_tint);
    // Centred in logical pixels: a side of 44 and an icon of 24 leave 10 on each edge.
    const QRect box((width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    // Rendered at the screen's own pixel ratio, so the icon is not stretched when drawn into the
    // box.
    painter.drawPixmap(box, icons::pixmap(m_icon, m_color, m_iconSize, devicePixelRatioF()));
}
