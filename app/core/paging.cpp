#include "core/paging.h"

#include <algorithm>

namespace paging {

Slice slice(int total, int pageSize, int pageIndex)
{
    Slice s;
    s.total = std::max(0, total);
    const int size = std::max(1, pageSize);
    s.pageCount = s.total == 0 ? 1 : (s.total - 1) / size + 1;
    s.pageIndex = std::clamp(pageIndex, 0, s.pageCount - 1);
    s.begin = std::min(s.pageIndex * size, s.total);
    s.end = std::min(s.begin + size, s.total);
    return s;
}

QString rangeText(const Slice& slice, const QString& noun)
{
    return QStringLiteral("Affichage de %1 a %2 sur %3 %4")
        .arg(slice.firstShown())
        .arg(slice.lastShown())
        .arg(slice.total)
        .arg(noun);
}

} // namespace paging
