#pragma once

#include "core/paging.h"

#include <QList>
#include <QWidget>

class IconButton;
class QHBoxLayout;
class QPushButton;

// The page buttons of a paged view: a left arrow, one numbered button per page ("1" to the page
// count, the current one filled in the club's dark red), and a right arrow, 10 pixels apart. An
// arrow without a page to go to is pale and does nothing.
class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(QWidget* parent = nullptr);

    // Shows `window.pageCount` buttons with `window.page` selected.
    void setWindow(const PageWindow& window);
    const PageWindow& window() const { return m_window; }

    IconButton* previousButton() const { return m_previous; }
    IconButton* nextButton() const { return m_next; }
    // The numbered buttons, first page first.
    const QList<QPushButton*>& pageButtons() const { return m_pageButtons; }

Q_SIGNALS:
    // A page button or an arrow asked for this page (0-based).
    void pageSelected(int page);

private:
    PageWindow m_window;
    QHBoxLayout* m_row;
    IconButton* m_previous;
    IconButton* m_next;
    QList<QPushButton*> m_pageButtons;
};
