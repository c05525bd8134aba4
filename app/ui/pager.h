#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The page buttons under a paged list: "Precedent", one button per page (1, 2, ...; the current
// one filled in the club red) and "Suivant". Previous and next are enabled only when such a page
// exists; a disabled button shows grey text and does not react. A click asks for a page through
// pageRequested(); the owner moves and calls setPages() again. With no page the bar is empty.
class Pager : public QWidget {
    Q_OBJECT
public:
    explicit Pager(QWidget* parent = nullptr);

    void setPages(int pageCount, int currentPage);
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }

    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    const QList<QPushButton*>& pageButtons() const { return m_pages; }

    // How many pages `count` items fill, `pageSize` per page (0 for none).
    static int pageCountFor(int count, int pageSize);
    // `page` brought into 0 .. pageCount - 1 (0 when there is no page).
    static int clampPage(int page, int pageCount);
    // "Affichage de 11-12 sur 12 demandes": the first and last positions shown on `page`.
    static QString rangeText(int page, int pageSize, int rowsOnPage, int total, const QString& noun);

Q_SIGNALS:
    void pageRequested(int page);

private:
    QPushButton* makeButton(const QString& text);

    int m_pageCount = 0;
    int m_currentPage = 0;
    QHBoxLayout* m_row = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QList<QPushButton*> m_pages;
};
