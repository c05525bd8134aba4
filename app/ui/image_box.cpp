/*
 * Shows one picture, or a placeholder while there is none, whatever the source. Asset and direct
 * images are set at once; a web address is taken from the cache or loaded by a coroutine that
 * fills the box later. Each accepted change of source raises m_generation, and that number lets a
 * late load see that it has been overtaken.
 */
#include "ui/image_box.h"

#include "ui/assets.h"
#include "ui/icons.h"
#include "ui/network_image.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ImageBox::ImageBox(QWidget* parent)
    : QWidget(parent)
{
}

void ImageBox::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void ImageBox::setCornerRadius(int radius)
{
    m_radius = radius;
    update();
}

void ImageBox::setPlaceholder(const QColor& background, const QString& iconName, int iconSize,
                              const QColor& iconColor)
{
    m_placeholderBackground = background;
    m_placeholderIcon = iconName;
    m_placeholderIconSize = iconSize;
    m_placeholderIconColor = iconColor;
    update();
}

void ImageBox::setAssetSource(const QString& name)
{
    ++m_generation;
    m_source = name;
    m_loading = false;
    m_image = assets::image(name);
    update();
    Q_EMIT loadFinished(!m_image.isNull());
}

void ImageBox::setNetworkSource(const QString& address)
{
    // A repeated address is skipped only while loading or once shown, so giving a failed address
    // again starts a new attempt.
    if (address == m_source && (m_loading || !m_image.isNull())) {
        return; // the same picture is shown or on its way
    }
    ++m_generation;
    m_source = address;
    m_image = network_image::cached(address);
    // This path finishes inside the call: loadFinished is emitted before the setter returns, so a
    // listener must be connected beforehand.
    if (!m_image.isNull() || !network_image::isFetchable(address)) {
        m_loading = false;
        update();
        Q_EMIT loadFinished(!m_image.isNull());
        return;
    }
    m_loading = true;
    update();
    startLoad(address);
}

void ImageBox::setImage(const QImage& image)
{
    // Makes any running load stale, which is also how clear() cancels one. No loadFinished is
    // emitted for a direct image.
    ++m_generation;
    m_source.clear();
    m_loading = false;
    m_image = image;
    update();
}

void ImageBox::clear()
{
    setImage(QImage());
}

void ImageBox::startLoad(QString address)
{
    // The lambda captures nothing, since its temporary closure is gone once the coroutine
    // suspends; the parameters live on in the coroutine frame. QPointer turns null if the box is
    // deleted meanwhile.
    [](QPointer<ImageBox> self, QString address, quint64 generation) -> QCoro::Task<> {
        const QImage picture = co_await network_image::load(address);
        if (!self || self->m_generation != generation) {
            co_return; // gone, or showing another source now
        }
        self->m_loading = false;
        self->m_image = picture;
        self->update();
        Q_EMIT self->loadFinished(!picture.isNull());
    }(QPointer<ImageBox>(this), std::move(address), m_generation);
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter.setClipPath(clip);

    if (m_image.isNull()) {
        if (m_placeholderBackground.alpha() > 0) {
            painter.fillRect(box, m_placeholderBackground);
        }
        if (!m_placeholderIcon.isEmpty()) {
            const QPixmap icon = ::icons::pixmap(m_placeholderIcon, m_placeholderIconColor, m_placeholderIconSize,
                                               devicePixelRatioF());
            // A pixmap's size is in device pixels: 40 at a ratio of 2 is 20 logical pixels.
            const QSizeF size = QSizeF(icon.size()) / icon.devicePixelRatio();
            painter.drawPixmap(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), icon);
        }
        return;
    }

    const QSizeF source = m_image.size();
    // A 400x200 picture in a 100x100 box becomes 200x100 with Cover, placed at x = -50 and cropped
    // by the clip, or 100x50 with Contain, placed at y = 25.
    QSizeF drawn = source.scaled(box.size(), m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                 : Qt::KeepAspectRatio);
    const QRectF target((box.width() - drawn.width()) / 2.0, (box.height() - drawn.height()) / 2.0,
                        drawn.width(), drawn.height());
    painter.drawImage(target, m_image);
}
