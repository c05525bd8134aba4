#include "ui/card_frame.h"

#include "ui/cached_pixmap.h"
#include "ui/card_shadow.h"
#include "ui/theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

CardFrame::CardFrame(QWidget* parent)
    : QFrame(parent)
    , m_background(theme::cardBackground)
    , m_border(theme::cardBorder)
{
    setFrameShape(QFrame::NoFrame);
}

void CardFrame::setCornerRadius(int radius)
{
    m_radius = radius;
    if (auto* shadow = qobject_cast<CardShadow*>(graphicsEffect())) {
        ShadowLook look = shadow->look();
        look.cornerRadius = radius;
        shadow->setLook(look);
    }
    update();
}

void CardFrame::setColors(const QColor& background, const QColor& border)
{
    m_background = background;
    m_border = border;
    if (auto* shadow = qobject_cast<CardShadow*>(graphicsEffect())) {
        ShadowLook look = shadow->look();
        look.opaqueSurface = hasOpaqueFill();
        shadow->setLook(look);
    }
    update();
}

void CardFrame::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void CardFrame::setAccentColor(const QColor& color)
{
    m_accent = color;
    update();
}

void CardFrame::setShadow(bool enabled)
{
    if (!enabled) {
        setGraphicsEffect(nullptr);
        return;
    }
    CardShadow::attach(this, shadowLook(m_radius, hasOpaqueFill()));
}

ShadowLook CardFrame::shadowLook(int radius, bool opaqueSurface)
{
    return {theme::withAlpha(theme::navy, 0x14), {0, 6}, 24, static_cast<qreal>(radius), opaqueSurface};
}

namespace {

// The card's face over `area`: the fill and the outline, the accent bar along the left edge.
void paintFace(QPainter& painter, const QRectF& area, int radius, const QColor& background,
               const QColor& border, int borderWidth, const QColor& accent)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const bool outlined = border.isValid() && borderWidth > 0;
    const qreal inset = outlined ? borderWidth / 2.0 : 0.5;
    QPainterPath path;
    path.addRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.fillPath(path, background);
    if (accent.isValid()) {
        // The bar follows the card's rounded left edge.
        painter.save();
        painter.setClipPath(path);
        painter.fillRect(QRectF(area.left(), area.top(), CardFrame::kAccentWidth, area.height()), accent);
        painter.restore();
    }
    if (outlined) {
        painter.setPen(QPen(border, borderWidth));
        painter.drawPath(path);
    }
}

QString colorKey(const QColor& color)
{
    return color.isValid() ? QString::number(color.rgba(), 16) : QStringLiteral("none");
}

// A small card of one look, `margin` pixels of corner on each side of a middle pixel, kept in the
// shared pixmap cache.
QImage faceSample(int margin, int radius, const QColor& background, const QColor& border, int borderWidth)
{
    const QString key = QStringLiteral("zelk-card-face/%1/%2/%3/%4")
                            .arg(radius)
                            .arg(borderWidth)
                            .arg(colorKey(background), colorKey(border));
    return cachedPixmap(key, [&] {
        const QSizeF side(2 * margin + 1, 2 * margin + 1);
        QPixmap face = transparentPixmap(side, 1.0);
        QPainter painter(&face);
        paintFace(painter, QRectF(QPointF(), side), radius, background, border, borderWidth, QColor());
        painter.end();
        return face;
    }).toImage();
}

} // namespace

void CardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Past its rounded corners every row and column of a card is one colour: its corners are
    // copied from a small card of the same look, made once, and the rest is filled with plain
    // rectangles of the small card's colours. Stroking the outline of a large card costs many times
    // more, and was paid again at every repaint of anything inside it.
    const int margin = m_radius + std::max(m_borderWidth, 0) + 1;
    const bool sliced = !m_accent.isValid() && devicePixelRatioF() == 1.0 && width() > 2 * margin
        && height() > 2 * margin;
    if (!sliced) {
        paintFace(painter, QRectF(rect()), m_radius, m_background, m_border, m_borderWidth, m_accent);
        return;
    }
    const QImage sample = faceSample(margin, m_radius, m_background, m_border, m_borderWidth);
    const int side = sample.width();
    const int far = side - margin; // the first row (or column) of the sample's far corners
    const int w = width();
    const int h = height();
    painter.drawImage(QPoint(0, 0), sample, QRect(0, 0, margin, margin));
    painter.drawImage(QPoint(w - margin, 0), sample, QRect(far, 0, margin, margin));
    painter.drawImage(QPoint(0, h - margin), sample, QRect(0, far, margin, margin));
    painter.drawImage(QPoint(w - margin, h - margin), sample, QRect(far, far, margin, margin));
    const auto fill = [&painter, &sample](const QRect& area, int x, int y) {
        const QColor color = sample.pixelColor(x, y);
        if (color.alpha() != 0) {
            painter.fillRect(area, color);
        }
    };
    for (int i = 0; i < margin; ++i) {
        fill(QRect(margin, i, w - 2 * margin, 1), margin, i);
        fill(QRect(margin, h - margin + i, w - 2 * margin, 1), margin, far + i);
        fill(QRect(i, margin, 1, h - 2 * margin), i, margin);
        fill(QRect(w - margin + i, margin, 1, h - 2 * margin), far + i, margin);
    }
    fill(QRect(margin, margin, w - 2 * margin, h - 2 * margin), margin, margin);
}
