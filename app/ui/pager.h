#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QToolButton;

// Page buttons of a paged list: a previous arrow, one square button per page (1 to the page
// count, every page shown, the current one highlighted) and a next arrow. A windowed pager shows
// only the first page, the pages next to the current one and the last page, with "..." gaps
// (paging::visiblePages), for lists of many pages. A disabled arrow is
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
    int pageCount() const { return m_count; }
    int currentPage() const { return m_current; }

    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    // The button of page `index` (zero-based), or null (also when a windowed pager hides it).
    QPushButton* pageButton(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Only the pages around the current one, with gaps (off by default).
    void setWindowed(bool windowed);
    // Side of the square buttons and arrows (34 by default) and the room between them (6).
    void setButtonSide(int side);
    void setSpacing(int spacing);
    // The entries between the arrows as shown: page numbers, and "..." for a gap.
    QStringList entryTexts() const;
    // Words in place of the two arrows ("Precedent", "Suivant").
    void setArrowTexts(const QString& previous, const QString& next);
    // Without page numbers the pager is the two arrows alone (shown by default).
    void setPageNumbersShown(bool shown);
    // The fill of the current page's button, as an "accent" that the style sheet selects: empty for
    // the dark club red (the default), "clubRed" for the club red.
    void setCurrentPageAccent(const QString& accent);

Q_SIGNALS:
    void pageRequested(int index);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the arrows and the entries in a row, from the left.
    void placeEntries();
    int arrowWidth(const QToolButton* arrow) const;

    // A page button (one-based `page`) or, for 0, a gap.
    QWidget* makeEntry(int page);

    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    // The entries between the arrows: page buttons and gap labels.
    QList<QWidget*> m_entries;
    // What the entries show: one-based page numbers, 0 for a gap.
    QList<int> m_shown;
    int m_count = 0;
    int m_current = 0;
    int m_side = 34;
    int m_spacing = 6;
    // The size hint the owner's layout was last told of.
    QSize m_hint;
    bool m_windowed = false;
    bool m_numbersShown = true;
    QString m_accent;
};
