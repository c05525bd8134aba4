/*
 * Draws a checkable button as a rounded track with a round thumb, reading the checked, enabled and
 * focus states that the base class holds, so no state is stored here.
 */
#include "ui/toggle_switch.h"

#include "ui/theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {46, 26};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2.0;
    QColor fill = isChecked() ? theme::clubRed : theme::cardBorder;
    if (!isEnabled()) {
        fill.setAlphaF(0.4);
    }
    painter.setPen(hasFocus() ? QPen(theme::clubDarkRed, 1.5) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    // The thumb keeps 3 px from the track's edge. At 46 x 26 the track is 44 x 24, so the thumb is
    // 18 wide and starts at x = 4 when off, 24 when on.
    const qreal side = track.height() - 6;
    const qreal x = isChecked() ? track.right() - 3 - side : track.left() + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::onPrimary);
    painter.drawEllipse(QRectF(x, track.top() + 3, side, side));
}
