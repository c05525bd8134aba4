/*
 * Draws a check box or radio button by hand from the button's own state. The constructor makes it
 * checkable and fixes its size; a click reaches nextCheckState, which decides whether the state
 * may change, and the base class repaints when it does. paintEvent keeps nothing between calls: it
 * works out colours and marks from the shape, the accent and the checked, enabled and focus
 * states.
 */
#include "ui/check_indicator.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QPainter>

namespace {
constexpr int kIndicatorSize = 22;
} // namespace

CheckIndicator::CheckIndicator(Shape shape, QWidget* parent)
    : QAbstractButton(parent)
    , m_shape(shape)
    , m_accent(theme::clubRed)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

void CheckIndicator::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

QSize CheckIndicator::sizeHint() const
{
    return {kIndicatorSize, kIndicatorSize};
}

void CheckIndicator::nextCheckState()
{
    // A radio that is already on ignores the click. setChecked does not pass through here, so code
    // can still clear a radio that is outside an exclusive group.
    if (m_shape == Shape::Radio && isChecked()) {
        return;
    }
    QAbstractButton::nextCheckState();
}

void CheckIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Leaves room for the 2-pixel pen, half of which falls outside the outline: 22 pixels give a
    // box from 1.5 to 20.5, its stroke ending at 0.5 and 21.5.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Disabled wins over checked. The same colour later fills a checked box or the dot, so a
    // disabled mark turns faint as a whole.
    const QColor ring = isEnabled() ? (isChecked() ? m_accent : theme::textMuted) : theme::textFaint;
    // Painted first, so that the shape drawn next covers the inner part of the halo.
    if (hasFocus()) {
        QColor halo = m_accent;
        halo.setAlphaF(0.18);
        painter.setPen(QPen(halo, 3.0));
        painter.setBrush(Qt::NoBrush);
        if (m_shape == Shape::Box) {
            painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 6, 6);
        } else {
            painter.drawEllipse(box.adjusted(-1, -1, 1, 1));
        }
    }
    if (m_shape == Shape::Box) {
        painter.setPen(QPen(ring, 2.0));
        painter.setBrush(isChecked() ? ring : QColor(Qt::white));
        painter.drawRoundedRect(box, 5, 5);
        if (isChecked()) {
            painter.setPen(Qt::white);
            painter.setFont(icons::font(18));
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("check"));
        }
        return;
    }
    painter.setPen(QPen(ring, 2.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        // The last two arguments are radii: a ring 19 wide gets a dot of radius 4.75, half as wide
        // as the ring.
        painter.drawEllipse(box.center(), box.width() / 4, box.height() / 4);
    }
}
