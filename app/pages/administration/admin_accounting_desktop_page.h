#pragma once

#include "pages/desktop/admin_accounting_overview.h"
#include "services/api/api_service.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class LinearProgressBar;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ResponsiveRow;

namespace detail {
class AccountingMetricCard;
class AuditAnnualCard;
class CategoryBreakdownCard;
class MonthlyFlowCard;
class RecentTransactionsCard;

// What one load of the accounting section gives: the figures and, when a part of the load
// failed, the sentence that says which.
struct AccountingPageData {
    AdminAccountingOverview overview;
    std::optional<QString> message;
};

inline const QString kAccountingPlayersError = QStringLiteral("Impossible de charger les joueurs.");
inline const QString kAccountingTransactionsError = QStringLiteral("Impossible de charger les transactions.");
inline const QString kAccountingTransactionsAlsoMissing = QStringLiteral(" Transactions indisponibles.");
inline const QString kAccountingLoadError = QStringLiteral("Erreur API lors du chargement de la comptabilite.");

// Reads the players, the transactions and the opening balance, one after the other, and computes
// the figures. A failed players or transactions read is left out and named in the message; a failed
// opening balance counts as 0 silently.
QCoro::Task<AccountingPageData> loadAccountingPageData(ApiService api);

// Breakpoints of the section's two layouts.
inline constexpr int kAccountingMetricsRowWidth = 900;
inline constexpr int kAccountingColumnsRowWidth = 1180;
} // namespace detail

// The accounting section of the desktop frame: four figures (balance, this month's revenue and
// expenses, unpaid licences), the recent transactions, the flows of the last six months, the
// revenue and expense breakdowns and the annual audit card. It loads its own data and changes the
// books through its dialogs; after each change it reloads and signals `changed`, upon which the
// frame refreshes its statistics.
class AdminAccountingDesktopPage : public QWidget {
    Q_OBJECT
public:
    explicit AdminAccountingDesktopPage(QString seasonLabel, QWidget* parent = nullptr);
    ~AdminAccountingDesktopPage() override;

    // The frame hands its current season at each rebuild (not shown by this screen).
    void setSeasonLabel(QString seasonLabel);

    const QString& seasonLabel() const { return m_seasonLabel; }

    // What the screen shows now: the newest load's figures (the empty overview before the first
    // one ends), its message, and whether a load runs.
    const AdminAccountingOverview& overview() const { return m_data.overview; }
    std::optional<QString> shownMessage() const;
    bool isLoading() const { return m_loading; }
    bool hasResult() const { return m_hasResult; }

    LinearProgressBar* progressBar() const { return m_progress; }
    QLabel* messageLabel() const { return m_message; }
    const QList<detail::AccountingMetricCard*>& metricTiles() const { return m_metrics; }
    ResponsiveRow* metricsRow() const { return m_metricsRow; }
    ResponsiveRow* columnsRow() const { return m_columnsRow; }
    detail::RecentTransactionsCard* transactionsCard() const { return m_transactions; }
    detail::MonthlyFlowCard* flowCard() const { return m_flows; }
    detail::CategoryBreakdownCard* revenueCard() const { return m_revenue; }
    detail::CategoryBreakdownCard* budgetCard() const { return m_budget; }
    detail::AuditAnnualCard* auditCard() const { return m_audit; }

Q_SIGNALS:
    // A load has finished and its figures are shown.
    void loaded();
    // A transaction or the opening balance was changed; the reload has started.
    void changed();

private:
    void startLoad();
    QCoro::Task<> runLoad(quint64 generation);
    QCoro::Task<> buildInSteps(QVBoxLayout* mainColumn, QVBoxLayout* sideColumn);
    void buildTransactionsCard(QWidget* main);
    void refresh();
    // Shows the state; `withBreakdowns` false leaves the monthly flows and the breakdowns as they are.
    void showData(bool withBreakdowns = true);
    // The monthly flows and the revenues' breakdown, the budget's, or all.
    enum class Breakdowns { revenue, budget, all };
    void showBreakdowns(Breakdowns which = Breakdowns::all);

    // Actions of the buttons and menus.
    QCoro::Task<> openCreateTransactionDialog();
    QCoro::Task<> openEditTransactionDialog(AccountingTransactionEntry transaction);
    QCoro::Task<> openOpeningBalanceDialog(double openingBalance);
    QCoro::Task<> deleteTransaction(AccountingTransactionEntry transaction);

    QString m_seasonLabel;
    ApiService m_api;

    detail::AccountingPageData m_data;
    bool m_hasResult = false;
    bool m_loadFailed = false;
    bool m_loading = false;
    // Every card is in its place (the screen's steps are over).
    bool m_built = false;
    quint64 m_generation = 0;
    QSet<QString> m_deleting;

    QScrollArea* m_scroll = nullptr;
    LinearProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QList<detail::AccountingMetricCard*> m_metrics;
    ResponsiveRow* m_metricsRow = nullptr;
    ResponsiveRow* m_columnsRow = nullptr;
    detail::RecentTransactionsCard* m_transactions = nullptr;
    detail::MonthlyFlowCard* m_flows = nullptr;
    detail::CategoryBreakdownCard* m_revenue = nullptr;
    detail::CategoryBreakdownCard* m_budget = nullptr;
    detail::AuditAnnualCard* m_audit = nullptr;
};
