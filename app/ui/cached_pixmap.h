#pragma once

#include <QPixmap>
#include <QPixmapCache>
#include <QSizeF>
#include <QString>

// A transparent picture of `size` logical pixels for a screen of `ratio`, to paint a face on once
// and copy it at each repaint.
inline QPixmap transparentPixmap(QSizeF size, qreal ratio)
{
    QPixmap pixmap((size * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The picture kept under `key` in the application's shared pixmap cache (bounded, the least used
// dropped first); `make` makes it the first time, or again once the cache has dropped it. For the
// interface's thread, as the cache is.
template <typename Make>
QPixmap cachedPixmap(const QString& key, Make make)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = make();
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}
