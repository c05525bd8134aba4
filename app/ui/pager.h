#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QToolButton;

// Page buttons of a paged list: a previous arrow, one square button per page (1 to the page
// count, every page shown, the current one highlighted) and a next arrow. A disabled arrow is
// greyed and does nothing. A press only reports the page asked for; the owner shows it and calls
// setPages again. Usually placed by PagedTableCard; the row range text is paging::rangeText.
//
//   pager->setPages(slice.pageCount, slice.pageIndex);
//   connect(pager, &Pager::pageRequested, this, [this](int index) { m_pageIndex = index; rebuild(); });
class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(QWidget* parent = nullptr);

    // `count` pages (at least 1), `current` zero-based.
    void setPages(int count, int current);
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    int currentPage() const { return m_current; }

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    // The button of page `index` (zero-based), or null.
    QPushButton* pageButton(int index) const;

Q_SIGNALS:
    void pageRequested(int index);

private:
    QHBoxLayout* m_row = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QList<QPushButton*> m_pages;
    int m_current = 0;
};
