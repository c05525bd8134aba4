/*
 * Draws a person as initials on a disc, or as a round photo once one is available. setPerson()
 * looks in a process-wide cache, and otherwise joins the list of avatars waiting for that address;
 * the first to wait starts the fetch. When it ends, the result is cached and handed to the waiting
 * avatars that still exist. A failure travels the same way as a null image, which leaves the
 * initials showing.
 */
#include "ui/initials_avatar.h"

#include "core/log.h"
#include "services/net/app_error.h"
#include "ui/network_image.h"
#include "ui/theme.h"

#include <QCoroTask>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <functional>

namespace {

// Photos fetched, by address (a null image: the fetch failed, it is not tried again).
QHash<QString, QImage>& avatarPhotoCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}

// The avatars waiting for a photo being fetched, by address.
QHash<QString, QList<QPointer<InitialsAvatar>>>& avatarPhotoWaiters()
{
    static QHash<QString, QList<QPointer<InitialsAvatar>>> waiters;
    return waiters;
}

QCoro::Task<> fetchAvatarPhoto(QString address, std::function<void(const QImage&)> deliver)
{
    QImage image;
    // A failure must not escape: deliver() below is what removes the waiting list, and with that
    // list left in place later avatars would join it and start no fetch.
    try {
        image = co_await network_image::load(address);
    } catch (...) {
        logFailure(lcUi(), "fetching a player photo", std::current_exception());
    }
    auto& cache = avatarPhotoCache();
    // Bounds the memory used by emptying the whole cache. Avatars on screen hold their own QImage
    // and keep their photo, and failed addresses may be tried again.
    if (cache.size() > 500) {
        cache.clear();
    }
    cache.insert(address, image);
    deliver(image);
}

} // namespace

InitialsAvatar::InitialsAvatar(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_disc(theme::navy)
{
    setFixedSize(diameter, diameter);
    // Mouse events pass through to the widget underneath, such as the row holding the avatar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InitialsAvatar::setPerson(const QString& initials, const QString& imageUrl)
{
    m_initials = initials;
    m_imageUrl = imageUrl;
    m_photo = QImage();
    update();
    if (imageUrl.isEmpty()) {
        return;
    }
    const auto cached = avatarPhotoCache().constFind(imageUrl);
    // A cached null image counts as found: the initials stay and no new fetch starts.
    if (cached != avatarPhotoCache().constEnd()) {
        m_photo = *cached;
        return;
    }
    auto& waiters = avatarPhotoWaiters();
    // Must be read before the next line, where operator[] creates the entry.
    const bool inFlight = waiters.contains(imageUrl);
    // Joined before the fetch starts, because a coroutine that does not suspend would deliver
    // within the call.
    waiters[imageUrl].append(QPointer<InitialsAvatar>(this));
    if (!inFlight) {
        // Captures the address and not this, as the avatar that started the fetch may be gone when
        // others still wait.
        fetchAvatarPhoto(imageUrl, [imageUrl](const QImage& photo) {
            const QList<QPointer<InitialsAvatar>> waiting = avatarPhotoWaiters().take(imageUrl);
            for (const QPointer<InitialsAvatar>& avatar : waiting) {
                if (avatar) {
                    avatar->showPhoto(imageUrl, photo);
                }
            }
        });
    }
}

void InitialsAvatar::setDiscColor(const QColor& color)
{
    m_disc = color;
    update();
}

void InitialsAvatar::setTextColor(const QColor& color)
{
    m_text = color;
    update();
}

void InitialsAvatar::showPhoto(const QString& address, const QImage& photo)
{
    // The avatar may have been given another person while the photo was on its way.
    if (address == m_imageUrl) {
        m_photo = photo;
        update();
    }
}

void InitialsAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF disc(0, 0, m_diameter, m_diameter);
    if (!m_photo.isNull()) {
        QPainterPath clip;
        clip.addEllipse(disc);
        painter.setClipPath(clip);
        // Covers the disc without distortion: at diameter 48 a 300x200 photo becomes 72x48 and is
        // drawn from x = -12, the clip hiding both sides.
        const QImage scaled = m_photo.scaled(m_diameter, m_diameter, Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation);
        painter.drawImage(QPointF((m_diameter - scaled.width()) / 2.0, (m_diameter - scaled.height()) / 2.0),
                          scaled);
        return;
    }
    painter.setFont(font());
    paintInitials(painter, disc, m_initials, m_disc, QColor(), m_text);
}

void InitialsAvatar::paintInitials(QPainter& painter, const QRectF& box, const QString& initials,
                                   const QColor& disc, const QColor& ring, const QColor& text)
{
    constexpr qreal kRingWidth = 2.0;
    // The painter may belong to a caller that goes on drawing, so its pen, brush and font are put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRectF inner = box;
    if (ring.isValid()) {
        painter.setPen(QPen(ring, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal half = kRingWidth / 2;
        painter.drawEllipse(box.adjusted(half, half, -half, -half));
        // Two pixels of ring and one of gap: a box of 48 leaves a disc of 42.
        inner = box.adjusted(kRingWidth + 1, kRingWidth + 1, -kRingWidth - 1, -kRingWidth - 1);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(inner);
    QFont f = painter.font();
    // Three eighths of the disc's height, at least 10: 48 gives 18, and 42 gives 15.75, rounded to
    // 16.
    f.setPixelSize(std::max(10, qRound(inner.height() * 3 / 8)));
    f.setWeight(QFont::Bold);
    painter.setFont(f);
    painter.setPen(text);
    painter.drawText(inner, Qt::AlignCenter, initials);
    painter.restore();
}
