/*
 * Measures and paints a chip that grows when selected, to make room for a check before its label.
 * setSelected stores the state and has the layout ask for the new width, and paintEvent then draws
 * in the accent or in the neutral colours. sizeHint and paintEvent both reserve the check's width
 * plus 6 pixels, and the two must stay equal.
 */
#include "ui/choice_chip.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QPainter>

namespace {
constexpr int kChoiceChipHeight = 34;
constexpr int kChoiceChipPadding = 14;
constexpr int kChoiceChipCheck = 16;
} // namespace

ChoiceChip::ChoiceChip(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_accent(theme::clubRed)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Kept as the widget's font so that sizeHint measures the label with the font paintEvent draws
    // it in.
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChoiceChip::setSelected(bool selected)
{
    // Setting the same state again costs neither a new layout pass nor a repaint.
    if (selected != m_selected) {
        m_selected = selected;
        // Needed beside the repaint because the check changes the width, and the fixed size policy
        // holds the chip to its hint.
        updateGeometry();
        update();
    }
}

void ChoiceChip::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

QSize ChoiceChip::sizeHint() const
{
    const int check = m_selected ? kChoiceChipCheck + 6 : 0;
    // A label 50 wide gives 50 + 28 = 78 pixels, and 100 once selected, with 16 for the check and
    // 6 for the gap.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * kChoiceChipPadding + check,
            kChoiceChipHeight};
}

void ChoiceChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = Qt::white;
    QColor border = theme::cardBorder;
    QColor ink = theme::textDark;
    if (m_selected) {
        fill = m_accent;
        // fill is a copy, so the border and ink set below keep the accent's own alpha.
        fill.setAlphaF(0.10);
        border = m_accent;
        ink = m_accent;
    }
    painter.setBrush(fill);
    // Keyboard focus shows only as a thicker border, in the colour already chosen for the state.
    painter.setPen(QPen(border, hasFocus() ? 2.0 : 1.0));
    painter.drawRoundedRect(box, 10, 10);
    QRectF textBox = box.adjusted(kChoiceChipPadding, 0, -kChoiceChipPadding, 0);
    painter.setPen(ink);
    if (m_selected) {
        painter.setFont(icons::font(kChoiceChipCheck));
        painter.drawText(QRectF(textBox.left(), 0, kChoiceChipCheck, height()), Qt::AlignCenter,
                         QStringLiteral("check"));
        textBox.setLeft(textBox.left() + kChoiceChipCheck + 6);
    }
    // Puts the label's font back after the icon font; otherwise a selected chip would draw its
    // label with the icon font.
    painter.setFont(font());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}
