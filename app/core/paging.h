#pragma once

#include <QString>

// Which slice of a list one page of a paged view shows.
struct PageWindow {
    int page = 0;      // the page shown (0-based), clamped into range
    int pageCount = 1; // at least 1, also for an empty list
    int start = 0;     // index of the first item shown
    int end = 0;       // index after the last item shown
    int total = 0;     // items in the whole list

    bool hasPrevious() const { return page >= 1; }
    bool hasNext() const { return page < pageCount - 1; }
    bool isEmpty() const { return total == 0; }
};

// The page `requestedPage` of a list of `itemCount` items cut into pages of `pageSize`: the page
// is clamped into 0 ... pageCount - 1 (the caller's stored index is not rewritten).
PageWindow pageWindow(int itemCount, int requestedPage, int pageSize);

// "Affichage de <start + 1>-<end> sur <total> <noun>", the footer of a paged table.
QString pageRangeText(const PageWindow& window, const QString& noun);
