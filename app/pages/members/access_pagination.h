#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace detail::access {

// The paging bar of the access request lists: "Precedent", "Page 2 / 3", "Suivant" spread over a
// white rounded bar. A move that is not possible has its button disabled.
class AccessPagination : public QWidget {
    Q_OBJECT
public:
    explicit AccessPagination(QWidget* parent = nullptr);

    // `shownPage` zero-based.
    void setPages(int shownPage, int pageCount);

    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QString pageText() const;

Q_SIGNALS:
    void previousRequested();
    void nextRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_previous;
    QLabel* m_page;
    QPushButton* m_next;
};

} // namespace detail::access
