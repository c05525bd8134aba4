#include "ui/assets.h"

#include "core/off_thread.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QtConcurrent>

#include <utility>

namespace {
QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> images;
    return images;
}

} // namespace

namespace assets {
namespace {
// The shipped picture `name` names, decoded now and not kept; null when there is none.
QImage decodeNamed(const QString& name)
{
    const QString resource = path(name);
    return resource.isEmpty() ? QImage() : decode(resource);
}
} // namespace

QString path(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u':') || name.contains(u'\\') ||
        name.contains(QStringLiteral("://")) || name.contains(u'\0')) {
        return QString();
    }
    const QStringList segments = name.split(u'/');
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == QStringLiteral("..") || segment == QStringLiteral(".")) {
            return QString();
        }
    }
    if (segments.first() != QStringLiteral("assets")) {
        return QString();
    }
    const QString resource = QStringLiteral(":/") + name;
    return QFile::exists(resource) ? resource : QString();
}

QImage decode(const QString& resource)
{
    // Our own pictures are what their names say. Left to guess, the reader loads and asks every
    // image plug-in first (several milliseconds at start-up, before the splash can show the crest).
    const QByteArray format = QFileInfo(resource).suffix().toLower().toLatin1();
    if (!format.isEmpty()) {
        QImageReader reader(resource, format);
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
        QImage picture = reader.read();
        if (!picture.isNull()) {
            return picture;
        }
    }
    QImageReader reader(resource);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage decodeData(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return QImage();
    }
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray jpegSignature("\xff\xd8\xff", 3);
    const char* format = bytes.startsWith(pngSignature)    ? "png"
                         : bytes.startsWith(jpegSignature) ? "jpeg"
                                                           : nullptr;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (format != nullptr) {
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
        QImage picture = reader.read();
        if (!picture.isNull()) {
            return picture;
        }
        buffer.seek(0);
    }
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

namespace {
struct KeptLogo {
    QSize box;
    QByteArray bytes;
    qreal ratio = 0;
    FittedLogo logo;
};

// The last logo made for each box size.
QList<KeptLogo>& keptLogos()
{
    static QList<KeptLogo> kept;
    return kept;
}

KeptLogo* keptFor(QSize box)
{
    for (KeptLogo& kept : keptLogos()) {
        if (kept.box == box) {
            return &kept;
        }
    }
    return nullptr;
}

const FittedLogo* findKeptLogo(const QByteArray& bytes, QSize box, qreal ratio)
{
    const KeptLogo* kept = keptFor(box);
    return kept != nullptr && kept->ratio == ratio && kept->bytes == bytes ? &kept->logo : nullptr;
}

void keepLogo(const QByteArray& bytes, QSize box, qreal ratio, const FittedLogo& logo)
{
    if (KeptLogo* kept = keptFor(box)) {
        *kept = {box, bytes, ratio, logo};
    } else {
        keptLogos().append({box, bytes, ratio, logo});
    }
}

// The logos for `bytes` in each of `boxes`: the bytes decoded once, or else the shipped logo,
// `shipped` when given (the cache's copy) or decoded for this once and not kept (a megabyte); scaled
// from the decoded picture itself, without a full-size copy of it first. Touches no cache.
QList<FittedLogo> makeLogos(const QByteArray& bytes, const QList<QSize>& boxes, qreal ratio, QImage shipped)
{
    QImage picture = decodeData(bytes);
    const bool fromBytes = !picture.isNull();
    if (!fromBytes) {
        picture = shipped.isNull() ? decodeNamed(QString::fromLatin1(kLogo)) : std::move(shipped);
    }
    QList<FittedLogo> made;
    for (const QSize box : boxes) {
        FittedLogo logo;
        logo.fromBytes = fromBytes;
        if (!picture.isNull()) {
            logo.image = picture.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            logo.image.setDevicePixelRatio(ratio);
        }
        made.append(std::move(logo));
    }
    return made;
}
} // namespace

FittedLogo fittedLogo(const QByteArray& bytes, QSize box, qreal ratio)
{
    if (const FittedLogo* kept = findKeptLogo(bytes, box, ratio)) {
        return *kept;
    }
    const FittedLogo made = makeLogos(bytes, {box}, ratio, cache().value(QString::fromLatin1(kLogo))).constFirst();
    keepLogo(bytes, box, ratio, made);
    return made;
}

bool hasFittedLogo(const QByteArray& bytes, QSize box, qreal ratio)
{
    return findKeptLogo(bytes, box, ratio) != nullptr;
}

QCoro::Task<void> prepareFittedLogos(QByteArray bytes, QList<QSize> boxes, qreal ratio)
{
    boxes.removeIf([&](QSize box) { return findKeptLogo(bytes, box, ratio) != nullptr; });
    if (boxes.isEmpty()) {
        co_return;
    }
    // Pure work on values: the shipped logo is decoded again rather than read from the cache,
    // which belongs to this thread.
    auto make = [bytes, boxes, ratio] { return makeLogos(bytes, boxes, ratio, QImage()); };
    const QList<FittedLogo> made = co_await runOffThread(std::move(make));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        keepLogo(bytes, boxes.at(i), ratio, made.at(i));
    }
}

QImage image(const QString& name)
{
    if (const auto it = cache().constFind(name); it != cache().cend()) {
        return *it;
    }
    // Kept like a precached one: a screen built again (the sign-in page after each sign-out)
    // does not decode its pictures again.
    const QImage decoded = decodeNamed(name);
    if (!decoded.isNull()) {
        cache().insert(name, decoded);
    }
    return decoded;
}

QPixmap pixmap(const QString& name)
{
    return QPixmap::fromImage(image(name));
}

QCoro::Task<bool> precache(QString name)
{
    if (cache().contains(name)) {
        co_return true;
    }
    const QString resource = path(name);
    if (resource.isEmpty()) {
        co_return false;
    }
    const QImage decoded = co_await QtConcurrent::run(&workPool(), &decode, resource);
    if (decoded.isNull()) {
        co_return false;
    }
    cache().insert(name, decoded);
    co_return true;
}

bool isCached(const QString& name)
{
    return cache().contains(name);
}

void release(const QString& name)
{
    cache().remove(name);
}

void releaseSignInPictures()
{
    for (const char* name : {kCrest, kLogo, kBackground, kCoachBackground}) {
        release(QString::fromLatin1(name));
    }
}

void clearCache()
{
    cache().clear();
}
} // namespace assets
