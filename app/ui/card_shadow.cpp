#include "ui/card_shadow.h"

#include "ui/cached_pixmap.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace {

QString lookKey(const ShadowLook& look, qreal ratio)
{
    return QStringLiteral("%1/%2/%3,%4/%5/%6")
        .arg(look.color.rgba(), 8, 16, QLatin1Char('0'))
        .arg(look.blurRadius)
        .arg(look.offset.x())
        .arg(look.offset.y())
        .arg(look.cornerRadius)
        .arg(ratio);
}

QString cacheKey(QSize size, const ShadowLook& look, qreal ratio)
{
    return QStringLiteral("zelk-card-shadow/%1x%2/").arg(size.width()).arg(size.height()) + lookKey(look, ratio);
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

// A shadow larger than a few times its blur is drawn in nine slices of the shadow of a small
// surface of the same look: its four corners as they are, its four edges stretched along the sides
// and its centre stretched over the middle. Beyond sliceMargin() of the image's sides neither the
// rounding nor the blur of the other sides reaches, so every row of an edge (and of the centre) is
// the same all along; only the small surface's shadow is blurred, once per look.
int sliceMargin(const ShadowLook& look)
{
    return static_cast<int>(std::ceil(2 * look.blurRadius + look.cornerRadius)) + 4;
}

// One side of the small surface for a side of `length`: the filter blurs on a grid of two pixels,
// so both sides are even or both odd, and the middle left between the margins is two or three
// pixels. Zero when the surface is too small for slices.
int sampleSide(int length, const ShadowLook& look)
{
    const int side = 2 * sliceMargin(look) - 2 * static_cast<int>(look.blurRadius) + 2 + (length & 1);
    return length >= side ? side : 0;
}

// The small surface's shadow for a surface of `size`, or a null image when `size` is drawn whole
// (too small, or a blur or a screen ratio that is not a whole number of pixels).
QPixmap sliceSample(QSize size, const ShadowLook& look, qreal ratio)
{
    if (look.blurRadius != std::floor(look.blurRadius) || ratio != std::floor(ratio)) {
        return {};
    }
    const QSize sample(sampleSide(size.width(), look), sampleSide(size.height(), look));
    if (sample.isEmpty()) {
        return {};
    }
    const QString key = QStringLiteral("zelk-card-shadow-slices/%1%2/")
                            .arg(sample.width() & 1)
                            .arg(sample.height() & 1)
        + lookKey(look, ratio);
    return cachedPixmap(key, [&] { return renderShadow(sample, look, ratio); });
}

// What an opaque surface at `surface` (with the look's rounded corners) hides of its own shadow:
// its outline less the squares of its corners, in whole pixels. Empty for a translucent surface.
QRegion hiddenBySurface(const QRectF& surface, const ShadowLook& look)
{
    if (!look.opaqueSurface) {
        return {};
    }
    const QRect inner = surface.toAlignedRect();
    if (QRectF(inner) != surface) {
        return {};
    }
    // The pixel where a rounded corner meets the straight side is not wholly covered when drawn
    // antialiased.
    const int corner = static_cast<int>(std::ceil(look.cornerRadius)) + 1;
    return QRegion(inner.adjusted(corner, 0, -corner, 0)) + QRegion(inner.adjusted(0, corner, 0, -corner));
}

// Draws `sample` over `area` (the shadow's place, in the painter's units) in nine slices, each less
// what `hidden` covers. The surface drawn over its shadow hides most of the slices' area (all of the
// centre, and the inner part of the edges and corners): blending those pixels took most of the
// time a card's shadow was drawn in.
void drawSlices(QPainter* painter, const QRectF& area, const QPixmap& sample, const ShadowLook& look,
                const QRegion& hidden = {})
{
    const qreal ratio = sample.devicePixelRatio();
    const qreal margin = sliceMargin(look);
    const qreal targetX[] = {area.left(), area.left() + margin, area.right() - margin, area.right()};
    const qreal targetY[] = {area.top(), area.top() + margin, area.bottom() - margin, area.bottom()};
    const qreal sourceX[] = {0, margin * ratio, sample.width() - margin * ratio, qreal(sample.width())};
    const qreal sourceY[] = {0, margin * ratio, sample.height() - margin * ratio, qreal(sample.height())};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(targetX[column], targetY[row]),
                                QPointF(targetX[column + 1], targetY[row + 1]));
            const QRectF source(QPointF(sourceX[column], sourceY[row]),
                                QPointF(sourceX[column + 1], sourceY[row + 1]));
            const QRect whole = target.toAlignedRect();
            if (hidden.isEmpty() || QRectF(whole) != target) {
                painter->drawPixmap(target, sample, source);
                continue;
            }
            // A slice is drawn stretched along its side only, from a sample whose rows (or columns)
            // are the same all along: any part of it takes the matching part of the sample.
            const qreal scaleX = source.width() / target.width();
            const qreal scaleY = source.height() / target.height();
            for (const QRect& part : QRegion(whole) - hidden) {
                const QRectF partSource(source.left() + (part.left() - target.left()) * scaleX,
                                        source.top() + (part.top() - target.top()) * scaleY,
                                        part.width() * scaleX, part.height() * scaleY);
                painter->drawPixmap(QRectF(part), sample, partSource);
            }
        }
    }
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
    return cachedPixmap(cacheKey(size, look, ratio), [&] {
        const QPixmap sample = sliceSample(size, look, ratio);
        if (sample.isNull()) {
            return renderShadow(size, look, ratio);
        }
        const QRectF area(QPointF(), shadowArea(size, look).size());
        QPixmap whole = transparentPixmap(area.size(), ratio);
        QPainter painter(&whole);
        drawSlices(&painter, area, sample, look);
        painter.end();
        return whole;
    });
}

void CardShadow::prepare(const ShadowLook& look, qreal ratio)
{
    if (look.color.alpha() == 0) {
        return;
    }
    // Any surface large enough for slices: only the parity of its sides chooses the sample.
    const int side = 4 * sliceMargin(look);
    for (int parity = 0; parity < 4; ++parity) {
        sliceSample(QSize(side + (parity & 1), side + (parity >> 1)), look, ratio);
    }
}

void CardShadow::draw(QPainter* painter)
{
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    const QSize size = source.size().toSize();
    if (!size.isEmpty() && m_look.color.alpha() != 0) {
        // A card of a new size costs no new image unless it is too small for slices.
        if (const QPixmap sample = sliceSample(size, m_look, ratio); !sample.isNull()) {
            drawSlices(painter, shadowArea(size, m_look).translated(source.topLeft()), sample, m_look,
                       hiddenBySurface(source, m_look));
        } else {
            painter->drawPixmap(source.topLeft() + shadowOrigin(m_look), shadowImage(size, m_look, ratio));
        }
    }
    drawSource(painter);
}
