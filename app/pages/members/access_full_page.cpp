/*
 * Shows access requests as cards on two full-screen pages, one for pending requests and one for
 * the history. Both hand their cards to the same kind of column, a stack with a loading view, a
 * message or the cards with page buttons in front. The column only reports clicks; the page works
 * out the index. The pending page emits that index and waits for the next present(), while the
 * history holds its requests itself and turns the page at once.
 */
#include "pages/members/access_full_page.h"

#include "pages/members/access_pagination.h"
#include "pages/members/access_request_cards.h"
#include "ui/labels.h"
#include "ui/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail::access {

AccessCardColumn::AccessCardColumn(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_loading = FullScreenPage::makeLoadingView();
    m_stack->addWidget(m_loading);

    m_message = labels::text(QString(), 16, QFont::Bold, theme::onPrimary);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(24, 0, 24, 0);
    m_stack->addWidget(m_message);

    // makeScrollingColumn() sets this pointer through its first argument, and the code below
    // relies on it.
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = FullScreenPage::makeScrollingColumn(column, QMargins(16, 12, 16, 24));
    column->setSpacing(12);
    // The cards have their own layout, so replacing them leaves the page buttons below in place.
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(12);
    column->addLayout(m_cards);
    m_pagination = new AccessPagination;
    column->addWidget(m_pagination);
    column->addStretch(1);
    m_list = scroll;
    m_stack->addWidget(m_list);

    connect(m_pagination, &AccessPagination::previousRequested, this, &AccessCardColumn::previousRequested);
    connect(m_pagination, &AccessPagination::nextRequested, this, &AccessCardColumn::nextRequested);
}

void AccessCardColumn::showLoading()
{
    m_stack->setCurrentWidget(m_loading);
}

void AccessCardColumn::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

// Clears the old cards before adding the given ones, so a card still in the column must not be
// passed in again. The list comes to the front last, when it is complete.
void AccessCardColumn::showCards(const QList<QWidget*>& cards, int shownPage, int pageCount)
{
    labels::clearLayout(m_cards);
    for (QWidget* card : cards) {
        m_cards->addWidget(card);
    }
    m_pagination->setVisible(pageCount > 1);
    m_pagination->setPages(shownPage, pageCount);
    m_stack->setCurrentWidget(m_list);
}

bool AccessCardColumn::isShowingLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

QString AccessCardColumn::messageText() const
{
    // The label keeps its last text after the stack has moved on, so the text counts only while
    // the label is in front.
    return m_stack->currentWidget() == m_message ? m_message->text() : QString();
}

AccessFullPage::AccessFullPage(QWidget* parent)
    : FullScreenPage(QStringLiteral("Demandes"), parent)
{
    m_history = addBarButton(QStringLiteral("history"), QStringLiteral("Historique"));
    m_refresh = addBarButton(QStringLiteral("refresh"), QStringLiteral("Rafraichir"));
    m_body = new AccessCardColumn;
    setContent(m_body);
    connect(m_history, &QToolButton::clicked, this, &AccessFullPage::historyRequested);
    connect(m_refresh, &QToolButton::clicked, this, &AccessFullPage::refreshRequested);
    connect(m_body, &AccessCardColumn::previousRequested, this, [this] { Q_EMIT pageRequested(m_shownPage - 1); });
    connect(m_body, &AccessCardColumn::nextRequested, this, [this] { Q_EMIT pageRequested(m_shownPage + 1); });
    m_body->showLoading();
}

void AccessFullPage::requestBack()
{
    Q_EMIT backRequested();
}

void AccessFullPage::present(const AccessViewState& state)
{
    // Emptied before the early returns, so cards() gives nothing while the loading view or a
    // message is shown.
    m_cards.clear();
    // Loading is tested first, then failure, and either one replaces the cards even if the state
    // still holds requests. The desktop section keeps its list in those cases.
    if (state.loading) {
        m_body->showLoading();
        return;
    }
    if (state.failed) {
        m_body->showMessage(state.errorText);
        return;
    }
    const QList<AccessRequestEntry> pending = pendingRequests(state.requests);
    if (pending.isEmpty()) {
        m_body->showMessage(QStringLiteral("Aucune demande en attente."));
        return;
    }
    const int pages = pageCount(static_cast<int>(pending.size()));
    m_shownPage = safePageIndex(state.page, pages);
    QList<QWidget*> cards;
    for (const AccessRequestEntry& request : pageItems(pending, m_shownPage)) {
        auto* card = new AccessRequestCard(request, state.processingIds.contains(request.id));
        connect(card, &AccessRequestCard::approveRequested, this, &AccessFullPage::approveRequested);
        connect(card, &AccessRequestCard::rejectRequested, this, &AccessFullPage::rejectRequested);
        cards.append(card);
        // The column gets plain pointers; m_cards holds guarded ones, which turn null once a card
        // is destroyed and are then skipped by cards().
        m_cards.append(card);
    }
    m_body->showCards(cards, m_shownPage, pages);
}

QList<AccessRequestCard*> AccessFullPage::cards() const
{
    QList<AccessRequestCard*> cards;
    for (const QPointer<AccessRequestCard>& card : m_cards) {
        if (card != nullptr) {
            cards.append(card);
        }
    }
    return cards;
}

} // namespace detail::access

AccessRequestsHistoryPage::AccessRequestsHistoryPage(QList<access_api::AccessRequestEntry> requests, QWidget* parent)
    : FullScreenPage(QStringLiteral("Historique"), parent)
    , m_requests(std::move(requests))
    , m_body(new detail::access::AccessCardColumn)
{
    setContent(m_body);
    connect(m_body, &detail::access::AccessCardColumn::previousRequested, this, [this] {
        // Counts from the page shown and rebuilds right away, as the requests are already held
        // here.
        m_page = m_shownPage - 1;
        present();
    });
    connect(m_body, &detail::access::AccessCardColumn::nextRequested, this, [this] {
        m_page = m_shownPage + 1;
        present();
    });
    // Comes last because present() needs the body in place.
    present();
}

void AccessRequestsHistoryPage::present()
{
    using namespace detail::access;
    m_cards.clear();
    if (m_requests.isEmpty()) {
        m_body->showMessage(QStringLiteral("Aucun historique."));
        return;
    }
    const int pages = pageCount(static_cast<int>(m_requests.size()));
    // Limits the index to the last page: with 2 pages, a wish for index 3 gives 1, the second
    // page. The empty list has returned above, so there is a page to show.
    m_shownPage = std::min(m_page, pages - 1);
    QList<QWidget*> cards;
    for (const access_api::AccessRequestEntry& request : pageItems(m_requests, m_shownPage)) {
        auto* card = new AccessHistoryCard(request);
        cards.append(card);
        m_cards.append(card);
    }
    m_body->showCards(cards, m_shownPage, pages);
}

QList<detail::access::AccessHistoryCard*> AccessRequestsHistoryPage::cards() const
{
    QList<detail::access::AccessHistoryCard*> cards;
    for (const auto& card : m_cards) {
        if (card != nullptr) {
            cards.append(card);
        }
    }
    return cards;
}
