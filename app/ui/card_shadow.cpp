#include "ui/card_shadow.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QWidget>

#include <cmath>

namespace {

QString cacheKey(QSize size, const ShadowLook& look, qreal ratio)
{
    return QStringLiteral("zelk-card-shadow/%1x%2/%3/%4/%5,%6/%7/%8")
        .arg(size.width())
        .arg(size.height())
        .arg(look.color.rgba(), 8, 16, QLatin1Char('0'))
        .arg(look.blurRadius)
        .arg(look.offset.x())
        .arg(look.offset.y())
        .arg(look.cornerRadius)
        .arg(ratio);
}

// Where the shadow of a surface of `size` at (0, 0) can land.
QRectF shadowArea(QSizeF size, const ShadowLook& look)
{
    const qreal blur = look.blurRadius;
    return QRectF(QPointF(), size).translated(look.offset).adjusted(-blur, -blur, blur, blur);
}

// The shadow alone, drawn by Qt's own drop-shadow filter once: the outline sits to the right of
// the area its shadow lands on (shifted by an even number of pixels, so the filter samples the
// outline as it would in place), and only that area is kept.
QPixmap renderShadow(QSize size, const ShadowLook& look, qreal ratio)
{
    const QRectF area = shadowArea(size, look);
    const qreal shift = 2 * std::ceil((area.right() + look.blurRadius + 4) / 2);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(), size), look.cornerRadius, look.cornerRadius);

    QGraphicsScene scene;
    QGraphicsPathItem* item = scene.addPath(outline, Qt::NoPen, Qt::black);
    item->setPos(shift, 0);
    auto* filter = new QGraphicsDropShadowEffect;
    filter->setColor(look.color);
    filter->setBlurRadius(look.blurRadius);
    filter->setOffset(look.offset - QPointF(shift, 0));
    item->setGraphicsEffect(filter); // the item owns it

    const QRectF whole = area.united(QRectF(QPointF(shift, 0), size));
    QImage image((whole.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(), whole.size()), whole);
    }
    const QRectF kept = area.translated(-whole.topLeft());
    QImage shadow = image.copy(QRectF(kept.topLeft() * ratio, kept.size() * ratio).toAlignedRect());
    shadow.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(shadow));
}

} // namespace

CardShadow::CardShadow(const ShadowLook& look, QObject* parent)
    : QGraphicsEffect(parent)
    , m_look(look)
{
}

CardShadow* CardShadow::attach(QWidget* widget, const ShadowLook& look)
{
    auto* shadow = new CardShadow(look, widget);
    widget->setGraphicsEffect(shadow);
    return shadow;
}

void CardShadow::setLook(const ShadowLook& look)
{
    if (look == m_look) {
        return;
    }
    m_look = look;
    updateBoundingRect();
    update();
}

QRectF CardShadow::boundingRectFor(const QRectF& rect) const
{
    return rect.united(shadowArea(rect.size(), m_look).translated(rect.topLeft()));
}

QPointF CardShadow::shadowOrigin(const ShadowLook& look)
{
    return shadowArea(QSizeF(), look).topLeft();
}

QPixmap CardShadow::shadowImage(QSize size, const ShadowLook& look, qreal ratio)
{
    if (size.isEmpty() || look.color.alpha() == 0) {
        return {};
    }
    const QString key = cacheKey(size, look, ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = renderShadow(size, look, ratio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

void CardShadow::draw(QPainter* painter)
{
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    const QPixmap shadow = shadowImage(source.size().toSize(), m_look, ratio);
    if (!shadow.isNull()) {
        painter->drawPixmap(source.topLeft() + shadowOrigin(m_look), shadow);
    }
    drawSource(painter);
}
