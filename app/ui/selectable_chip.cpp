/*
 * Paints a rounded button whose colours follow its selected, hovered, focused and disabled states,
 * with an optional check mark before the label. sizeHint and paintEvent share one font helper and
 * the same padding constants, so the measured width matches what is drawn. Selection is a flag set
 * through setSelected, which asks for a new layout when the check mark changes the width.
 */
#include "ui/selectable_chip.h"

#include "ui/admin_dialogs.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
constexpr int kChipHeight = 36;
constexpr int kChipPadding = 14;
constexpr int kChipMarkWidth = 22; // the check mark and the gap after it
constexpr qreal kChipRadius = 10.0;
constexpr char16_t kChipCheckGlyph = 0xE5CA;

QFont chipLabelFont(const QFont& base)
{
    // Starting from the widget's font keeps its family; just the size and weight are fixed.
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

SelectableChip::SelectableChip(const QString& label, bool checkMark, QWidget* parent)
    : QAbstractButton(parent)
    , m_checkMark(checkMark)
    , m_accent(theme::clubRed)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Brings a repaint when the pointer enters or leaves, which the underMouse test in paintEvent
    // depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SelectableChip::setSelected(bool selected)
{
    if (selected != m_selected) {
        m_selected = selected;
        if (m_checkMark) {
            updateGeometry(); // the check mark widens the chip
        }
        update();
    }
}

void SelectableChip::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

QSize SelectableChip::sizeHint() const
{
    const QFontMetricsF metrics(chipLabelFont(font()));
    // Rounded up, with a pixel to spare: the label is never elided at its own width.
    const int label = static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 1;
    const bool marked = m_checkMark && m_selected;
    // A label measuring 60.2 counts as 62, so the chip is 90 wide, or 112 with its check mark.
    return {label + 2 * kChipPadding + (marked ? kChipMarkWidth : 0), kChipHeight};
}

void SelectableChip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry(); // the label's width follows the font
    }
}

void SelectableChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = theme::cardBackground;
    QColor outline = theme::fieldOutline;
    QColor label = theme::textDark;
    if (m_selected) {
        fill = m_accent;
        fill.setAlphaF(0.10);
        outline = m_accent;
        label = m_accent;
    } else if (underMouse()) {
        fill = theme::fieldFill;
    }
    // Comes after the other states so that a disabled chip has a faint label even when selected.
    if (!isEnabled()) {
        label = theme::textFaint;
    }
    // Half a pixel in, so that a one-pixel outline falls on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(outline, m_selected ? 1.4 : 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kChipRadius, kChipRadius);
    if (hasFocus()) {
        painter.setPen(QPen(m_accent, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kChipRadius - 1, kChipRadius - 1);
    }

    QRect textRect = rect().adjusted(kChipPadding, 0, -kChipPadding, 0);
    if (m_checkMark && m_selected) {
        painter.setFont(::icons::font(16));
        painter.setPen(label);
        // The mark takes 18 of its 22 pixels and leaves 4 as the gap.
        painter.drawText(QRect(textRect.left(), 0, kChipMarkWidth - 4, height()), Qt::AlignCenter,
                         QString(QChar(kChipCheckGlyph)));
        // setLeft keeps the right edge, so the label's room shrinks by the 22 pixels that sizeHint
        // added.
        textRect.setLeft(textRect.left() + kChipMarkWidth);
    }
    painter.setFont(chipLabelFont(font()));
    painter.setPen(label);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(painter.font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}
