/*
 * Paints a short text on a filled pill, with an optional dot before it, and sizes itself to fit.
 * The setters store a value and ask for a repaint; those that change the width also tell the
 * layout. sizeHint and paintEvent use the same font, paddings and dot width, so a change to one of
 * them has to be made in the other.
 */
#include "ui/chip.h"

#include <QPainter>

namespace {
constexpr int kChipPaddingX = 9;
constexpr int kChipHeightExtra = 8;
constexpr int kChipDot = 6;
constexpr int kChipDotGap = 6;
} // namespace

Chip::Chip(const QString& text, const QColor& textColor, const QColor& background, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_textColor(textColor)
    , m_background(background)
{
    // Set on the widget itself, because both the measuring and the painting read font().
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::Bold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setText(const QString& text)
{
    m_text = text;
    // The size policy is fixed, so the chip keeps its old width until the layout asks for sizeHint
    // again.
    updateGeometry();
    update();
}

void Chip::setColors(const QColor& textColor, const QColor& background)
{
    m_textColor = textColor;
    m_background = background;
    update();
}

void Chip::setDot(bool dot)
{
    m_dot = dot;
    updateGeometry();
    update();
}

void Chip::setTextPixelSize(int size)
{
    QFont f = font();
    f.setPixelSize(size);
    setFont(f);
    updateGeometry();
}

QSize Chip::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int dot = m_dot ? kChipDot + kChipDotGap : 0;
    // A text 40 wide takes 40 + 18 = 58 pixels, or 70 with the dot and its gap.
    return {metrics.horizontalAdvance(m_text) + 2 * kChipPaddingX + dot, metrics.height() + kChipHeightExtra};
}

QSize Chip::minimumSizeHint() const
{
    return sizeHint();
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    // A radius of half the height makes the ends full half circles at any text size.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    QRectF textBox = box.adjusted(kChipPaddingX, 0, -kChipPaddingX, 0);
    if (m_dot) {
        painter.setBrush(m_textColor);
        painter.drawEllipse(QRectF(textBox.left(), box.center().y() - kChipDot / 2.0, kChipDot, kChipDot));
        // Moves the text by the 12 pixels that sizeHint adds for the dot.
        textBox.setLeft(textBox.left() + kChipDot + kChipDotGap);
    }
    painter.setPen(m_textColor);
    painter.setFont(font());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}
