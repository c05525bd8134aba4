#pragma once

#include "pages/members/access_desktop_section.h"
#include "ui/full_screen_page.h"

#include <QList>
#include <QPointer>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace detail::access {

class AccessHistoryCard;
class AccessPagination;
class AccessRequestCard;

// The body shared by the access requests page and the history: a white spinner, a centred white
// message, or a column of cards with the paging bar under them.
class AccessCardColumn : public QWidget {
    Q_OBJECT
public:
    explicit AccessCardColumn(QWidget* parent = nullptr);

    void showLoading();
    void showMessage(const QString& text);
    // Takes the cards; the paging bar shows when `pageCount` is above 1.
    void showCards(const QList<QWidget*>& cards, int shownPage, int pageCount);

    bool isShowingLoading() const;
    // The centred text ("" while it is hidden).
    QString messageText() const;
    AccessPagination* pagination() const { return m_pagination; }

Q_SIGNALS:
    void previousRequested();
    void nextRequested();

private:
    QStackedWidget* m_stack;
    QWidget* m_loading;
    QLabel* m_message;
    QWidget* m_list;
    QVBoxLayout* m_cards;
    AccessPagination* m_pagination;
};

// The access requests as a page of their own: "Historique" and "Rafraichir" in the bar, one
// expandable card per pending request, ten to a page.
class AccessFullPage : public FullScreenPage {
    Q_OBJECT
public:
    explicit AccessFullPage(QWidget* parent = nullptr);

    void present(const AccessViewState& state);
    void requestBack() override;

    QToolButton* historyButton() const { return m_history; }
    QToolButton* refreshButton() const { return m_refresh; }
    AccessCardColumn* body() const { return m_body; }
    QList<AccessRequestCard*> cards() const;

Q_SIGNALS:
    void backRequested();
    void historyRequested();
    void refreshRequested();
    void approveRequested(const AccessRequestEntry& request);
    void rejectRequested(const AccessRequestEntry& request);
    void pageRequested(int page);

private:
    QToolButton* m_history;
    QToolButton* m_refresh;
    AccessCardColumn* m_body;
    QList<QPointer<AccessRequestCard>> m_cards;
    int m_shownPage = 0;
};

} // namespace detail::access

// The decided requests of the last load of the access requests page, ten to a page; it never
// reloads.
class AccessRequestsHistoryPage : public FullScreenPage {
    Q_OBJECT
public:
    explicit AccessRequestsHistoryPage(QList<access_api::AccessRequestEntry> requests, QWidget* parent = nullptr);

    const QList<access_api::AccessRequestEntry>& requests() const { return m_requests; }
    int pageIndex() const { return m_page; }
    detail::access::AccessCardColumn* body() const { return m_body; }
    QList<detail::access::AccessHistoryCard*> cards() const;

private:
    void present();

    QList<access_api::AccessRequestEntry> m_requests;
    int m_page = 0;
    int m_shownPage = 0;
    detail::access::AccessCardColumn* m_body;
    QList<QPointer<detail::access::AccessHistoryCard>> m_cards;
};
