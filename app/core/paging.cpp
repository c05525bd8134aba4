#include "core/paging.h"

#include <algorithm>

PageWindow pageWindow(int itemCount, int requestedPage, int pageSize)
{
    PageWindow w;
    const int size = std::max(1, pageSize);
    w.total = std::max(0, itemCount);
    w.pageCount = w.total == 0 ? 1 : (w.total - 1) / size + 1;
    w.page = std::clamp(requestedPage, 0, w.pageCount - 1);
    w.start = w.total == 0 ? 0 : w.page * size;
    w.end = std::min(w.start + size, w.total);
    return w;
}

QString pageRangeText(const PageWindow& window, const QString& noun)
{
    return QStringLiteral("Affichage de %1-%2 sur %3 %4")
        .arg(window.start + 1)
        .arg(window.end)
        .arg(window.total)
        .arg(noun);
}
