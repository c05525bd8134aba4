#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "services/api/accounting_entry.h"
#include "core/clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One category of the accounting figures: its label as shown and its total.
struct AdminAccountingCategoryAmount {
    QString label;
    double amount = 0.0;

    friend bool operator==(const AdminAccountingCategoryAmount&,
                           const AdminAccountingCategoryAmount&) = default;
};

// One month of the accounting figures: its abbreviation ("JAN" ... "DEC"), income and expenses.
struct AdminAccountingMonthlyFlow {
    QString label;
    double income = 0.0;
    double expenses = 0.0;

    friend bool operator==(const AdminAccountingMonthlyFlow&, const AdminAccountingMonthlyFlow&) = default;
};

// Every figure the club's accounts show, computed on this machine from the players' licence
// payments, the ledger's transactions and the opening balance. The default value is the all-zero
// overview (every list empty, no monthly flow at all).
struct AdminAccountingOverview {
    double openingBalance = 0.0;
    double balance = 0.0;
    double totalRevenue = 0.0;
    double totalExpenses = 0.0;
    double monthRevenue = 0.0;
    double monthExpenses = 0.0;
    int unpaidLicences = 0;
    QList<AdminAccountingCategoryAmount> expenseCategories; // largest first
    QList<AdminAccountingCategoryAmount> revenueCategories; // largest first, only totals above 0
    QList<AccountingTransactionEntry> transactions;         // newest first
    QList<AdminAccountingMonthlyFlow> monthlyFlows;         // six months, oldest first

    static const AdminAccountingOverview& empty();
};

// The accounting figures from the players (only their payment amount and method are read), the
// transactions and the opening balance. `now` decides the current month and the six-month window.
// Pure: no request, no change to the inputs, never fails.
AdminAccountingOverview buildAdminAccountingOverview(const QList<AdminPlayerProfileData>& players,
                                                     const QList<AccountingTransactionEntry>& transactions,
                                                     double openingBalance,
                                                     const QDateTime& now = Clock::now());

// The part of the accounting figures that the transactions alone decide: worked out as soon as
// they are read, while the players may still be on their way.
struct AdminAccountingTransactionTotals {
    double incomeTotal = 0.0;
    double expenseTotal = 0.0;
    double monthIncome = 0.0;
    double monthExpenses = 0.0;
    QList<AdminAccountingCategoryAmount> revenueByLabel;    // in the order the labels first appear
    QList<AdminAccountingCategoryAmount> expenseCategories; // largest first
    QList<AdminAccountingMonthlyFlow> monthlyFlows;         // six months ending with now's, oldest first
    QList<AccountingTransactionEntry> transactions;         // newest first
};
// `listed`: the totals carry the transactions themselves, newest first, for the accounting
// section's list; without it `transactions` stays empty (the desktop's figures need only the sums).
AdminAccountingTransactionTotals totalAccountingTransactions(const QList<AccountingTransactionEntry>& transactions,
                                                             const QDateTime& now = Clock::now(),
                                                             bool listed = true);
// buildAdminAccountingOverview from the transactions' totals: the players' licence payments added.
AdminAccountingOverview buildAdminAccountingOverview(const QList<AdminPlayerProfileData>& players,
                                                     AdminAccountingTransactionTotals totals,
                                                     double openingBalance);

namespace detail {

// The revenue category that gathers the licence payments, and the label of a blank category.
inline const QString kLicenceRevenueLabel = QStringLiteral("Licences joueurs");
inline const QString kOtherCategoryLabel = QStringLiteral("Autre");

// Income when the type is "income", or when the trimmed, lower-cased category is one of the
// income categories ("licences", "licence", "subventions", "subvention", "sponsoring", "boutique",
// "buvette", "don"); every other transaction is an expense.
bool isIncomeAccountingTransaction(const AccountingTransactionEntry& transaction);
// Midnight on the first day of each of the six months ending with now's month, oldest first.
QList<QDateTime> buildRecentMonthStarts(const QDateTime& now);
// A money text as typed or stored ("1 234,50 €", "45,00 EUR", "-12"); 0 when it does not read.
double parseCurrency(const QString& text);
// "JAN", "FEV", ... "DEC" for the months 1 to 12.
QString accountingMonthAbbreviation(int month);

} // namespace detail
