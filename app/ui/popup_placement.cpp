/*
 * Works out where a menu opens: roomAround gives the permitted rectangle, placeBelow fits a size
 * into it, and openBelow applies both to a QMenu.
 */
#include "ui/popup_placement.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace popups {

QRect roomAround(const QWidget* anchor)
{
    const QWidget* window = anchor->window();
    QRect room(window->mapToGlobal(QPoint(0, 0)), window->size());
    QScreen* screen = anchor->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        const QRect inScreen = room.intersected(screen->availableGeometry());
        // A window wholly off the available screen area keeps its own rectangle, as an empty room
        // could hold nothing.
        if (!inScreen.isEmpty()) {
            room = inScreen;
        }
    }
    return room;
}

QPoint placeBelow(const QRect& anchor, QSize size, const QRect& room, int gap)
{
    int x = anchor.left();
    // QRect::right() is left + width - 1, hence the + 1. For an anchor at 900, 100 wide, in a room
    // from 0 to 1000, a pop-up of 200 would end at 1100, so it starts at 800.
    if (x + size.width() > room.right() + 1) {
        x = anchor.right() + 1 - size.width();
    }
    x = std::max(room.left(), std::min(x, room.right() + 1 - size.width()));

    int y = anchor.bottom() + 1 + gap;
    if (y + size.height() > room.bottom() + 1) {
        const int above = anchor.top() - gap - size.height();
        y = above >= room.top() ? above : room.bottom() + 1 - size.height();
    }
    // A pop-up taller than the room keeps its top inside and runs past the bottom.
    y = std::max(room.top(), y);
    return {x, y};
}

void openBelow(QMenu* menu, QWidget* anchor, int gap)
{
    menu->ensurePolished();
    const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect room = roomAround(anchor);
    menu->popup(placeBelow(at, menu->sizeHint(), room, gap));
    // Shown, the menu may have taken a size of its own (its style's frame): placed again with it.
    if (menu->isVisible() && !room.contains(menu->geometry())) {
        menu->move(placeBelow(at, menu->size(), room, gap));
    }
}

} // namespace popups
