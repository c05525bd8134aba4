/*
 * Turns icon names into fonts, pixmaps and QIcons by drawing the name as text in the icon font.
 * The font file is looked for in the data directory first, then at the system path, and the family
 * found is kept. Pixmaps go through a shared cache, and icon() is built on pixmap().
 */
#include "ui/icons.h"

#include "engine/engine.h"
#include "ui/cached_pixmap.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <algorithm>

namespace {
const char* const kFontFile = "MaterialIcons-Regular.ttf";
const char* const kSystemCopy =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

QString loadFamily()
{
    const QStringList candidates = {
        QDir(Engine::dataDirectory()).filePath(QStringLiteral("fonts/") + QLatin1String(kFontFile)),
        QString::fromLatin1(kSystemCopy),
    };
    for (const QString& path : candidates) {
        if (!QFile::exists(path)) {
            continue;
        }
        // A negative id means that the file could not be loaded; the loop then goes on to the next
        // candidate.
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                return families.first();
            }
        }
    }
    return QString();
}
} // namespace

namespace icons {
QString family()
{
    // Runs loadFamily() at the first call only, so an empty result is also kept until the process
    // ends.
    static const QString name = loadFamily();
    return name;
}

QFont font(int pixelSize)
{
    QFont f(family());
    // Qt refuses a pixel size of zero or less, hence the floor of 1.
    f.setPixelSize(std::max(1, pixelSize));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QPixmap pixmap(const QString& name, const QColor& color, int size, qreal devicePixelRatio)
{
    // A screen shows the same few icons on every row: each is drawn once and kept.
    const QString key = QStringLiteral("icon:%1:%2:%3:%4")
                            .arg(name, color.name(QColor::HexArgb))
                            .arg(size)
                            .arg(devicePixelRatio);
    // The key has to name everything that changes the drawing, for example
    // "icon:home:#ff000000:24:2"; an input left out would make different icons share one pixmap.
    return cachedPixmap(key, [&] {
        QPixmap pix = transparentPixmap(QSizeF(size, size), devicePixelRatio);
        QPainter painter(&pix);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(color);
        painter.setFont(font(size));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
        return pix;
    });
}

QIcon icon(const QString& name, const QColor& color, int size)
{
    QIcon result;
    // Two renderings of the same logical size let QIcon pick the one that suits the screen's
    // density.
    result.addPixmap(pixmap(name, color, size, 1.0));
    result.addPixmap(pixmap(name, color, size, 2.0));
    return result;
}
} // namespace icons
