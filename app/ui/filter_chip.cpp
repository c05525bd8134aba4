/*
 * Holds a ticked flag and an accent colour, and leaves measuring and drawing to chip_painting.
 * Both get the same flag, so the size asked for matches what is painted.
 */
#include "ui/filter_chip.h"

#include "ui/chip_painting.h"
#include "ui/theme.h"

#include <QEvent>

FilterChip::FilterChip(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_accent(theme::clubRed)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Has Qt repaint the chip when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChip::setTicked(bool ticked)
{
    // An unchanged value costs neither a new layout nor a repaint.
    if (ticked != m_ticked) {
        m_ticked = ticked;
        updateGeometry(); // the check mark widens the chip
        update();
    }
}

void FilterChip::setAccent(const QColor& accent)
{
    m_accent = accent;
    // The accent plays no part in sizeFor(), so a repaint is enough.
    update();
}

QSize FilterChip::sizeHint() const
{
    return chip_painting::sizeFor(this, m_ticked);
}

void FilterChip::paintEvent(QPaintEvent*)
{
    chip_painting::paint(this, m_ticked, m_ticked, m_accent);
}

void FilterChip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry(); // the label's width follows the font
    }
}
