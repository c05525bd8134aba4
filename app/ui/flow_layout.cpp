/*
 * Packs layout items into lines from a list that owns them. heightForWidth() and setGeometry()
 * both run arrange(), the first only to measure and the second to place, so the height announced
 * matches the lines made. Empty items, such as hidden widgets, take neither room nor spacing
 * there.
 */
#include "ui/flow_layout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_hSpacing(horizontalSpacing)
    , m_vSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // QLayout leaves its items to the subclass. Deleting a widget's item does not delete the
    // widget, which belongs to its parent.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index out of range must be
    // answered, not asserted.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    // The caller owns the item from here on.
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // The zero height is harmless: arrange() reads only the position and width of the area.
    return arrange(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    // One line holding everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // Spacing comes before each item but the first: widths 50 and 30 with a spacing of 8 give
        // 88.
        width += hint.width() + (width > 0 ? m_hSpacing : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        // The largest single item is enough, since each item can have a line to itself.
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // An item wider than the area is narrowed to it, with a floor of 1 pixel for an area
        // without width.
        const int width = std::min(hint.width(), std::max(area.width(), 1));
        // The first test keeps an oversized item from leaving a blank line above it. In a width of
        // 100 with a spacing of 8, items of 40 and 50 end at 98; one of 30 would start at 106 and
        // wraps.
        if (x > area.x() && x + width > area.x() + area.width()) {
            x = area.x();
            y += lineHeight + m_vSpacing;
            lineHeight = 0;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        }
        x += width + m_hSpacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // Counted from the top of rect, so the top margin is in y already: without margins, two lines
    // of 20 spaced by 8 give 28 + 20 = 48.
    return y + lineHeight - rect.y() + m.bottom();
}
