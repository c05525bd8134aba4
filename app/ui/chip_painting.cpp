/*
 * Gives chip buttons a common size and look without being a widget itself: the caller passes its
 * button and the state to show. sizeFor measures with labelFont and paint draws with it, so both
 * must be given the same withMark or the label loses its room. paint builds its own QPainter on
 * the chip, so it belongs inside that chip's paintEvent.
 */
#include "ui/chip_painting.h"

#include "ui/admin_dialogs.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace chip_painting {

namespace {
constexpr int kHeight = 36;
constexpr int kPadding = 14;
constexpr int kMarkWidth = 22; // the check mark and the gap after it
constexpr qreal kRadius = 10.0;
constexpr char16_t kCheckGlyph = 0xE5CA;
} // namespace

// Changes only size and weight, so the family and other traits of the button's font carry over.
QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize sizeFor(const QAbstractButton* chip, bool withMark)
{
    const QFontMetricsF metrics(labelFont(chip->font()));
    // Rounded up, with a pixel to spare: the label is never elided at its own width.
    const int text = static_cast<int>(std::ceil(metrics.horizontalAdvance(chip->text()))) + 1;
    // A label measuring 50.2 becomes 51 + 1 = 52, so the chip is 80 wide, or 102 with the mark.
    return {text + 2 * kPadding + (withMark ? kMarkWidth : 0), kHeight};
}

void paint(QAbstractButton* chip, bool selected, bool withMark, const QColor& accent)
{
    QPainter painter(chip);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Qt::white;
    QColor outline = theme::fieldOutline;
    QColor text = theme::inkText;
    if (selected) {
        fill = accent;
        // Only the fill is made translucent; the outline and text take the accent as it was
        // passed.
        fill.setAlphaF(0.10);
        outline = accent;
        text = accent;
    } else if (chip->underMouse()) {
        fill = theme::fieldFill;
    }
    // Comes after the selection so that it overrides the accent: a disabled selected chip keeps
    // its fill and outline, but its label and mark go faint.
    if (!chip->isEnabled()) {
        text = theme::faintText;
    }
    const QRectF box = QRectF(chip->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(outline, selected ? 1.4 : 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kRadius, kRadius);
    if (chip->hasFocus()) {
        painter.setPen(QPen(accent, 2.0));
        painter.setBrush(Qt::NoBrush);
        // One pixel further in with a radius one smaller, so the focus ring's corners stay
        // parallel to the outline.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
    }

    QRect textRect = chip->rect().adjusted(kPadding, 0, -kPadding, 0);
    if (withMark) {
        painter.setFont(detail::materialIconFont(16));
        painter.setPen(text);
        // The mark is centred in 18 of its 22 pixels; the other 4 are the gap before the label.
        painter.drawText(QRect(textRect.left(), 0, kMarkWidth - 4, chip->height()), Qt::AlignCenter,
                         QString(QChar(kCheckGlyph)));
        textRect.setLeft(textRect.left() + kMarkWidth);
    }
    painter.setFont(labelFont(chip->font()));
    painter.setPen(text);
    // Elides only when the chip is narrower than sizeFor asked: at 80 wide, the 28 of padding
    // leave the full 52 for the label.
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(painter.font()).elidedText(chip->text(), Qt::ElideRight, textRect.width()));
}

} // namespace chip_painting
