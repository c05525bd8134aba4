#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

// Where menus and pop-ups open: below (or, without room there, above) the control that opens them,
// always wholly inside that control's window and its screen. A pop-up starts at the control's left
// edge, or ends at its right edge when it would otherwise run past the right side (the profile
// menu at the far right of the top bar, an entry's "..." menu at the end of a card).
//
//   connect(button, &QToolButton::clicked, this, [=] { popups::openBelow(menu, button); });
namespace popups {

// The room a pop-up of `anchor` may take, in global coordinates: its window, within its screen.
QRect roomAround(const QWidget* anchor);

// The top-left corner, in global coordinates, of a pop-up of `size` opened from `anchor` (the
// anchor's global rectangle) inside `room`, `gap` pixels away from the anchor.
QPoint placeBelow(const QRect& anchor, QSize size, const QRect& room, int gap = 6);

// Opens `menu` below `anchor` by placeBelow, inside roomAround(anchor).
void openBelow(QMenu* menu, QWidget* anchor, int gap = 6);

} // namespace popups
