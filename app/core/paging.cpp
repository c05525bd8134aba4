/*
 * Turns a row count and a page index into row bounds, footer text and pager numbers. Pages count
 * from zero in slice, from one in visiblePages.
 */
#include "core/paging.h"

#include <algorithm>

namespace paging {

Slice slice(int total, int pageSize, int pageIndex)
{
    Slice s;
    s.total = std::max(0, total);
    const int size = std::max(1, pageSize);
    // Rounds up: 12 rows at 5 a page give 11 / 5 + 1 = 3 pages.
    s.pageCount = s.total == 0 ? 1 : (s.total - 1) / size + 1;
    s.pageIndex = std::clamp(pageIndex, 0, s.pageCount - 1);
    s.begin = std::min(s.pageIndex * size, s.total);
    s.end = std::min(s.begin + size, s.total);
    return s;
}

QString rangeText(const Slice& slice, const QString& noun, RangeStyle style)
{
    const QString pattern = style == RangeStyle::Dash ? QStringLiteral("Affichage de %1-%2 sur %3 %4")
                                                      : QStringLiteral("Affichage de %1 a %2 sur %3 %4");
    // The noun goes in last, so a %1 inside it is not taken for a placeholder.
    return pattern
        .arg(slice.firstShown())
        .arg(slice.lastShown())
        .arg(slice.total)
        .arg(noun);
}

QList<int> visiblePages(int pageCount, int current)
{
    QList<int> pages;
    if (pageCount <= 5) {
        for (int page = 1; page <= std::max(1, pageCount); ++page) {
            pages.append(page);
        }
        return pages;
    }
    pages.append(1);
    // Page 4 has 3 as its neighbour, so 2 is skipped; page 3 has 2, which leaves no gap.
    if (current >= 4) {
        pages.append(0);
    }
    for (int page = std::max(current - 1, 2); page <= std::min(pageCount - 1, current + 1); ++page) {
        pages.append(page);
    }
    if (current < pageCount - 2) {
        pages.append(0);
    }
    pages.append(pageCount);
    return pages;
}

} // namespace paging
