#pragma once

#include <QList>
#include <QString>

// Paging of a list shown a fixed number of rows at a time (tables with a pager and an
// "Affichage de ... a ... sur ..." footer).
//
//   const paging::Slice s = paging::slice(rows.size(), 5, m_pageIndex);
//   m_pageIndex = s.pageIndex;                    // corrected when the list shrank
//   for (int i = s.begin; i < s.end; ++i) ...     // the rows of the page
//   footer->setText(paging::rangeText(s, QStringLiteral("equipes")));
namespace paging {

struct Slice {
    int total = 0;     // rows in the whole list
    int pageCount = 1; // at least 1, also for an empty list
    int pageIndex = 0; // zero-based, within [0, pageCount - 1]
    int begin = 0;     // index of the first row of the page
    int end = 0;       // one past the last row of the page

    // One-based number of the first row shown, 0 for an empty list.
    int firstShown() const { return total == 0 ? 0 : begin + 1; }
    // One-based number of the last row shown, 0 for an empty list.
    int lastShown() const { return total == 0 ? 0 : end; }

    friend bool operator==(const Slice&, const Slice&) = default;
};

// The page `pageIndex` of a list of `total` rows, `pageSize` to a page. A page index beyond the last
// page becomes the last page; a negative one becomes 0.
Slice slice(int total, int pageSize, int pageIndex);

enum class RangeStyle {
    Words, // "Affichage de 1 a 5 sur 12 equipes"
    Dash,  // "Affichage de 1-5 sur 12 utilisateurs"
};

// "Affichage de <first> a <last> sur <total> <noun>", or with a dash between first and last.
QString rangeText(const Slice& slice, const QString& noun, RangeStyle style = RangeStyle::Words);

// The page numbers a pager of `pageCount` pages offers around the one-based page `current`, with 0
// standing for a gap ("..."): every page up to 5 pages; beyond, the first page, the pages next to
// the current one and the last page (10 pages, page 4: 1 0 3 4 5 0 10).
QList<int> visiblePages(int pageCount, int current);

} // namespace paging
