#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The Material Design icon font, shipped beside the module (data/fonts, copied there by the
// build from the Debian package fonts-material-design-icons-iconfont; the system copy of that
// package serves when the data folder has none). Icons are named by their ligature ("home",
// "settings", "logout", ...), as in the font's own documentation.
namespace icons {
// Loads the font once; its family name, or an empty text when no copy could be loaded.
QString family();
// The icon font at `pixelSize`.
QFont font(int pixelSize);
// `name` drawn in `color`, `size` logical pixels square.
QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
QIcon icon(const QString& name, const QColor& color, int size = 24);
} // namespace icons
