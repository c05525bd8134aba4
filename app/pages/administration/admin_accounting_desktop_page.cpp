/*
 * Shows the accounting section as a page that loads its own data and builds its cards in steps.
 * The constructor lays out the message and the four figures, then starts two coroutines side by
 * side: one loads the data, the other makes the remaining cards over several turns of the event
 * loop. They meet in m_built, which the load waits for before it stores its result in m_data, from
 * which the show methods fill the cards. The dialogs and the deletion end in a reload, and
 * m_generation makes an overtaken load drop its result. After a suspension the page is reached
 * through a QPointer, as it may be gone by then.
 */
#include "pages/administration/admin_accounting_desktop_page.h"

#include "core/detached_task.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "core/off_thread.h"
#include "pages/administration/admin_accounting_cards.h"
#include "pages/administration/admin_accounting_dialogs.h"
#include "ui/confirm_dialog.h"
#include "ui/linear_progress_bar.h"
#include "ui/responsive_row.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Logs a failure that no screen shows. Kept out of the coroutines, whose frames must not hold the
// category's local state.
void accountingLog(QtMsgType type, const char* text)
{
    // Any type other than QtWarningMsg is logged as info. The text goes through "%s", so a percent
    // sign in it is not read as a format.
    if (type == QtWarningMsg) {
        qCWarning(lcUi, "%s", text);
    } else {
        qCInfo(lcUi, "%s", text);
    }
}

} // namespace

namespace detail {

// Each read has its own try block, so one failure does not stop the reads after it, and the
// figures are computed from whatever arrived. Only the first two reads can set the message.
QCoro::Task<AccountingPageData> loadAccountingPageData(ApiService api)
{
    std::optional<QString> message;

    QList<PlayerEntry> players;
    try {
        players = (co_await api.getPlayers()).players;
    } catch (...) {
        players.clear();
        message = kAccountingPlayersError;
    }

    QList<AccountingTransactionEntry> transactions;
    try {
        transactions = co_await api.getAccountingTransactions();
    } catch (...) {
        transactions.clear();
        // The message may already name the players. With both reads failed it becomes "Impossible
        // de charger les joueurs. Transactions indisponibles."; with only this one failed it is
        // the transactions sentence alone.
        message = message ? *message + kAccountingTransactionsAlsoMissing : kAccountingTransactionsError;
    }

    double openingBalance = 0.0;
    try {
        openingBalance = (co_await api.getAccountingSettings()).openingBalance;
    } catch (...) {
        // The figures are computed from 0 without a word.
        accountingLog(QtInfoMsg, "Accounting: the opening balance could not be read, 0 is used");
        openingBalance = 0.0;
    }

    // Thousands of players and transactions: the figures are worked out on the pool, so that the
    // window keeps answering meanwhile.
    auto work = [players = std::move(players), transactions = std::move(transactions), openingBalance,
                 now = Clock::now()] {
        // The lambda owns both lists, moved into it, so the pool shares nothing with this
        // coroutine. The time was taken when the lambda was made, before the work was handed over,
        // and does not depend on when the pool gets to it.
        return buildAdminAccountingOverview(AdminPlayerProfileData::fromPlayerEntries(players), transactions,
                                            openingBalance, now);
    };
    AdminAccountingOverview overview = co_await runOffThread(std::move(work));
    co_return AccountingPageData{std::move(overview), message};
}

} // namespace detail

AdminAccountingDesktopPage::AdminAccountingDesktopPage(QString seasonLabel, QWidget* parent)
    : QWidget(parent)
    , m_seasonLabel(std::move(seasonLabel))
{
    setObjectName(QStringLiteral("AdminAccountingDesktopPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = makeTransparentScrollArea(this);
    outer->addWidget(m_scroll);

    auto* content = makeScrollContent(m_scroll);
    content->setObjectName(QStringLiteral("accountingContent"));
    auto* column = new QVBoxLayout(content);
    // Room for the cards' shadows.
    column->setContentsMargins(4, 4, 12, 24);
    column->setSpacing(24);

    m_progress = new LinearProgressBar(content);
    m_progress->setColor(theme::clubRed);
    column->addWidget(m_progress);

    m_message = new TextLabel(content);
    m_message->setObjectName(QStringLiteral("accountingMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    // The four figures.
    m_metricsRow = new ResponsiveRow(detail::kAccountingMetricsRowWidth, 24, content);
    m_metricsRow->setObjectName(QStringLiteral("accountingMetricsRow"));
    // The order is a contract: showData() writes the values by position, 0 for the balance, 1 for
    // the month's revenue, 2 for its expenses, 3 for the unpaid licences. A tile moved here must
    // be moved there too.
    const QList<detail::AccountingMetricCard::Look> looks = {
        {QStringLiteral("account_balance"), theme::clubRed, theme::withAlpha(theme::clubRed, 26), QStringLiteral("Solde Total"),
         theme::clubRed, QStringLiteral("settings"), QStringLiteral("Solde de l annee d avant")},
        {QStringLiteral("payments"), theme::successGreen, theme::withAlpha(theme::successGreen, 31), QStringLiteral("Recettes (Mois)"),
         QColor(), QString(), QString()},
        {QStringLiteral("shopping_cart"), theme::danger, theme::withAlpha(theme::danger, 26),
         QStringLiteral("Depenses (Mois)"), QColor(), QString(), QString()},
        {QStringLiteral("warning"), theme::statusAmber, theme::withAlpha(theme::statusAmber, 31), QStringLiteral("Licences Impayees"),
         QColor(), QString(), QString()},
    };
    for (const detail::AccountingMetricCard::Look& look : looks) {
        auto* tile = new detail::AccountingMetricCard(look, m_metricsRow);
        m_metrics.append(tile);
        m_metricsRow->addWidget(tile, 1);
    }
    // The first tile is the only one with an action icon. The balance is read from m_data at the
    // press, so the dialog starts from the newest load's value, or from the empty overview's
    // before one has ended.
    connect(m_metrics.first(), &detail::AccountingMetricCard::actionTriggered, this,
            [this] { detachTask(openOpeningBalanceDialog(m_data.overview.openingBalance)); });
    column->addWidget(m_metricsRow);

    // The main and side columns; their cards come on the next turns of the event loop
    // (buildInSteps), each with its share of styling and layout.
    m_columnsRow = new ResponsiveRow(detail::kAccountingColumnsRowWidth, 24, content);
    m_columnsRow->setObjectName(QStringLiteral("accountingColumnsRow"));
    auto* main = new QWidget(m_columnsRow);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(24);
    // The stretch is the column's last item and keeps the cards at the top. buildInSteps()
    // therefore inserts at fixed positions before it instead of appending.
    mainColumn->addStretch(1);
    auto* side = new QWidget(m_columnsRow);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(24);
    sideColumn->addStretch(1);

    m_columnsRow->addWidget(main, 2);
    m_columnsRow->addWidget(side, 1);
    column->addWidget(m_columnsRow);
    column->addStretch(1);
    // setWidget() hands the content to the scroll area and turns its background filling on, so the
    // call that turns it off has to come after this one.
    m_scroll->setWidget(content);
    // The scroll area paints its widget's background; the page behind shows through instead.
    content->setAutoFillBackground(false);

    // The four tiles must exist by now, since showData() indexes them. The other cards are still
    // null here and are skipped.
    showData();
    startLoad();
    detachTask(buildInSteps(mainColumn, sideColumn));
}

QCoro::Task<> AdminAccountingDesktopPage::buildInSteps(QVBoxLayout* mainColumn, QVBoxLayout* sideColumn)
{
    // Each card is made, filled and styled out of sight on one turn, then placed (laid out and
    // painted) on the next.
    QPointer<AdminAccountingDesktopPage> self(this);
    // The raw layouts and their widgets belong to the page's widget tree, so they may be used
    // after a suspension only once the page is known to be alive.
    QWidget* main = mainColumn->parentWidget();
    QWidget* side = sideColumn->parentWidget();
    // A false result means the page went away during the wait; nothing of it may be touched then,
    // and the building stops.
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    self->buildTransactionsCard(main);
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // The card is filled from the state at this moment. A showData() that ran before the card
    // existed had skipped it.
    self->m_transactions->setDeletingIds(self->m_deleting);
    self->m_transactions->setTransactions(self->m_data.overview.transactions);
    self->m_transactions->ensurePolished();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    mainColumn->insertWidget(0, self->m_transactions);
    self->m_flows = new detail::MonthlyFlowCard(main);
    self->m_revenue = new detail::CategoryBreakdownCard(detail::CategoryBreakdownCard::Kind::revenue, main);
    // m_budget is still null, so this call fills just the flows and the revenue card. The later
    // call, once the budget card is made, fills all three.
    self->showBreakdowns();
    self->m_flows->ensurePolished();
    self->m_revenue->ensurePolished();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    auto* pair = new QHBoxLayout;
    pair->setSpacing(24);
    // Position 1 lies between the transactions card at 0 and the stretch, so the two cards share a
    // line under the transactions.
    mainColumn->insertLayout(1, pair);
    pair->addWidget(self->m_flows, 1);
    pair->addWidget(self->m_revenue, 1);
    self->m_budget = new detail::CategoryBreakdownCard(detail::CategoryBreakdownCard::Kind::budget, side);
    self->m_audit = new detail::AuditAnnualCard(side);
    self->showBreakdowns();
    self->m_budget->ensurePolished();
    self->m_audit->ensurePolished();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    sideColumn->insertWidget(0, self->m_budget);
    sideColumn->insertWidget(1, self->m_audit);
    // Releases runLoad(), which holds its result back until this is set. A way out of this
    // coroutine that left the page alive without setting it would keep loads waiting forever.
    self->m_built = true;
}

void AdminAccountingDesktopPage::buildTransactionsCard(QWidget* main)
{
    m_transactions = new detail::RecentTransactionsCard(main);
    connect(m_transactions, &detail::RecentTransactionsCard::createRequested, this,
            [this] { detachTask(openCreateTransactionDialog()); });
    connect(m_transactions, &detail::RecentTransactionsCard::editRequested, this,
            [this](const AccountingTransactionEntry& transaction) { detachTask(openEditTransactionDialog(transaction)); });
    connect(m_transactions, &detail::RecentTransactionsCard::deleteRequested, this,
            [this](const AccountingTransactionEntry& transaction) { detachTask(deleteTransaction(transaction)); });
    m_transactions->ensurePolished();
}

// The members still exist while this body runs, so m_data can be moved into the job. The lambda is
// mutable because it empties its own copy, which frees the records there.
AdminAccountingDesktopPage::~AdminAccountingDesktopPage()
{
    // The season's transactions (thousands of records) are let go of on the pool: freeing them took
    // milliseconds of the interface's thread when the page is left.
    workPool().start([data = std::move(m_data)]() mutable { data = {}; });
}

void AdminAccountingDesktopPage::setSeasonLabel(QString seasonLabel)
{
    m_seasonLabel = std::move(seasonLabel);
}

std::optional<QString> AdminAccountingDesktopPage::shownMessage() const
{
    // A load that failed as a whole leaves m_data as it was, including an older load's message, so
    // its own sentence takes precedence over that one.
    if (m_loadFailed) {
        return detail::kAccountingLoadError;
    }
    return m_data.message;
}

void AdminAccountingDesktopPage::startLoad()
{
    // An earlier load is not cancelled, only outnumbered. If load 1 still runs when a refresh
    // starts load 2, load 1 later compares 1 with 2 and returns without touching the state or
    // emitting loaded().
    const quint64 generation = ++m_generation;
    m_loading = true;
    showData();
    runLoad(generation);
}

QCoro::Task<> AdminAccountingDesktopPage::runLoad(quint64 generation)
{
    QPointer<AdminAccountingDesktopPage> self(this);
    std::optional<detail::AccountingPageData> data;
    try {
        data = co_await detail::loadAccountingPageData(m_api);
    } catch (...) {
        // Failed reads are caught inside loadAccountingPageData(), so only an exception from
        // outside those blocks lands here. The empty optional then selects the failure branch
        // below.
        accountingLog(QtWarningMsg, "The accounting load failed as a whole");
        data.reset();
    }
    // A load ends once every card can show it.
    while (self && !self->m_built) {
        co_await nextLoopTurn();
    }
    // Only the newest load counts.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (data) {
        // The result and its flags are set before showData(), which reads them: a cleared
        // m_loadFailed lets the new message through, and m_hasResult hides the progress bar
        // although m_loading is still true.
        self->m_data = std::move(*data);
        self->m_hasResult = true;
        self->m_loadFailed = false;
        // The figures and the transactions first, then the flows and revenues, then the budget,
        // each on a turn of its own (a breakdown's lines are made, then shown and laid out on the
        // turn after); the load ends once all show.
        self->showData(false);
        co_await nextLoopTurn();
        if (!self || generation != self->m_generation) {
            co_return;
        }
        self->showBreakdowns(Breakdowns::revenue);
        co_await nextLoopTurn();
        if (!self || generation != self->m_generation) {
            co_return;
        }
        // Cleared only after the last wait, so isLoading() stays true while some cards still show
        // older figures.
        self->m_loading = false;
        self->showBreakdowns(Breakdowns::budget);
    } else {
        // m_data is left alone, so figures from an earlier load stay on screen under the error
        // sentence. After a failed first load the tiles show the empty overview.
        self->m_loadFailed = true;
        self->m_loading = false;
        self->showData();
    }
    // Emitted after a failed load too, but not for one that was overtaken or whose page is gone.
    Q_EMIT self->loaded();
}

void AdminAccountingDesktopPage::refresh()
{
    // The new load runs on its own; the frame refreshes its statistics meanwhile.
    startLoad();
    Q_EMIT changed();
}

void AdminAccountingDesktopPage::showData(bool withBreakdowns)
{
    const AdminAccountingOverview& overview = m_data.overview;
    // The bar shows only while nothing has arrived yet; a reload keeps the old figures on screen.
    m_progress->setVisible(m_loading && !m_hasResult);
    const std::optional<QString> message = shownMessage();
    m_message->setVisible(message.has_value());
    m_message->setText(message.value_or(QString()));

    m_metrics.at(0)->setValue(detail::formatAccountingCurrency(overview.balance));
    m_metrics.at(1)->setValue(detail::formatAccountingCurrency(overview.monthRevenue));
    m_metrics.at(2)->setValue(detail::formatAccountingCurrency(overview.monthExpenses));
    m_metrics.at(3)->setValue(QString::number(overview.unpaidLicences));

    // The cards still to come show the figures once they are made.
    if (m_transactions != nullptr) {
        m_transactions->setDeletingIds(m_deleting);
        m_transactions->setTransactions(overview.transactions);
    }
    if (withBreakdowns) {
        showBreakdowns();
    }
}

void AdminAccountingDesktopPage::showBreakdowns(Breakdowns which)
{
    const AdminAccountingOverview& overview = m_data.overview;
    // Each test excludes only the other part's value, so `all` passes both. Checking m_flows
    // covers m_revenue as well, because buildInSteps() makes the two without a suspension between
    // them.
    if (m_flows != nullptr && which != Breakdowns::budget) {
        m_flows->setFlows(overview.monthlyFlows);
        m_revenue->setCategories(overview.revenueCategories, overview.totalRevenue);
    }
    if (m_budget != nullptr && which != Breakdowns::revenue) {
        m_budget->setCategories(overview.expenseCategories, overview.totalExpenses);
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

QCoro::Task<> AdminAccountingDesktopPage::openCreateTransactionDialog()
{
    QPointer<AdminAccountingDesktopPage> self(this);
    const bool saved = co_await detail::CreateAccountingTransactionDialog::open(this, std::nullopt);
    if (saved && self) {
        self->refresh();
    }
}

QCoro::Task<> AdminAccountingDesktopPage::openEditTransactionDialog(AccountingTransactionEntry transaction)
{
    // The transaction is a parameter by value, so the coroutine keeps its own copy while the
    // dialog is open, whatever happens to the row it came from.
    QPointer<AdminAccountingDesktopPage> self(this);
    const bool saved = co_await detail::CreateAccountingTransactionDialog::open(this, std::move(transaction));
    if (saved && self) {
        self->refresh();
    }
}

QCoro::Task<> AdminAccountingDesktopPage::openOpeningBalanceDialog(double openingBalance)
{
    QPointer<AdminAccountingDesktopPage> self(this);
    const bool saved = co_await detail::AccountingOpeningBalanceDialog::open(this, openingBalance);
    if (saved && self) {
        self->refresh();
    }
}

QCoro::Task<> AdminAccountingDesktopPage::deleteTransaction(AccountingTransactionEntry transaction)
{
    // One press, one request: a deletion of this transaction already under way is not repeated.
    if (m_deleting.contains(transaction.id)) {
        co_return;
    }
    QPointer<AdminAccountingDesktopPage> self(this);
    const QString question =
        QStringLiteral("Supprimer definitivement \"") + transaction.description + QStringLiteral("\" ?");
    const bool confirmed = co_await ConfirmDialog::ask(this, QStringLiteral("Supprimer la transaction"), question);
    // Checked again because the question suspends: the page may have closed, or a second question
    // for the same transaction may have been confirmed first.
    if (!confirmed || !self || self->m_deleting.contains(transaction.id)) {
        co_return;
    }
    // Marked before the request goes out, so the row's entry is disabled and further presses
    // return at the top.
    self->m_deleting.insert(transaction.id);
    self->m_transactions->setDeletingIds(self->m_deleting);
    // A copy of its own, so the call does not run on a member of a page that may be destroyed
    // while it waits.
    ApiService api = self->m_api;
    bool failed = false;
    try {
        co_await api.deleteAccountingTransaction(transaction.id);
        if (self) {
            self->refresh();
        }
    } catch (...) {
        failed = true;
    }
    // The page can disappear during the request. The deletion's outcome is then not announced.
    if (!self) {
        co_return;
    }
    // Reached after success and failure alike, so a transaction whose deletion failed can be tried
    // again.
    self->m_deleting.remove(transaction.id);
    self->m_transactions->setDeletingIds(self->m_deleting);
    SnackBarHost::show(failed ? QStringLiteral("Erreur API lors de la suppression.")
                              : QStringLiteral("Transaction supprimee."));
}
