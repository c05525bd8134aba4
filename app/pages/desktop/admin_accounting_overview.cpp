/*
 * Works out the club's accounting figures in two stages. totalAccountingTransactions() reads the
 * ledger once into a table parallel to the transactions, then sums it by side, by label and by
 * month. The second buildAdminAccountingOverview() adds the players' licence payments to those
 * totals and moves the lists into the result. The two stages meet at the shared licence label and
 * at the last monthly flow, which has to be the current month. Apart from constant tables, no
 * state outlives a call.
 */
#include "pages/desktop/admin_accounting_overview.h"

#include "core/date_read.h"
#include "core/value_once.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Totals per label, in the order the labels first appeared.
class CategoryTotals {
public:
    // Labels are compared as exact text, so a difference in case makes a separate total. A new
    // label goes to the end of the list, which is what keeps the first-seen order. Amounts keep
    // their sign: a negative one lowers the total.
    void add(const QString& label, double amount)
    {
        for (auto& entry : m_entries) {
            if (entry.label == label) {
                entry.amount += amount;
                return;
            }
        }
        m_entries.append({label, amount});
    }

    const QList<AdminAccountingCategoryAmount>& entries() const { return m_entries; }

    // Largest first; equal totals keep their first-seen order.
    QList<AdminAccountingCategoryAmount> sorted(bool positiveOnly) const
    {
        QList<AdminAccountingCategoryAmount> out;
        for (const auto& entry : m_entries) {
            // The test is on the sum, not on single amounts: +50 and -50 under one label give 0,
            // and the label is left out.
            if (!positiveOnly || entry.amount > 0) {
                out.append(entry);
            }
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.amount > b.amount; });
        return out;
    }

private:
    QList<AdminAccountingCategoryAmount> m_entries;
};

} // namespace

const AdminAccountingOverview& AdminAccountingOverview::empty()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const AdminAccountingOverview value;
    return value;
}

namespace detail {

namespace {
// The whole trimmed text must be in the list: " Buvette " is an income category, "buvette du club"
// is not.
bool isIncomeCategory(const QString& category)
{
    static const QStringList incomeCategories = {
        QStringLiteral("licences"),   QStringLiteral("licence"),    QStringLiteral("subventions"),
        QStringLiteral("subvention"), QStringLiteral("sponsoring"), QStringLiteral("boutique"),
        QStringLiteral("buvette"),    QStringLiteral("don"),
    };
    const QString folded = category.trimmed().toLower();
    return !folded.isEmpty() && incomeCategories.contains(folded);
}

// Compared as is, without trimming or folding case; when this fails, the category can still make
// the transaction an income.
bool isIncomeType(const QString& type)
{
    return type == QLatin1String("income");
}
} // namespace

// totalAccountingTransactions() applies the same two tests to its cached readings, so a change to
// the rule has to be made in both places.
bool isIncomeAccountingTransaction(const AccountingTransactionEntry& transaction)
{
    return isIncomeType(transaction.type) || isIncomeCategory(transaction.category);
}

QList<QDateTime> buildRecentMonthStarts(const QDateTime& now)
{
    const QDate today = dates::toLocal(now).date();
    QList<QDateTime> starts;
    for (int n = 5; n >= 0; --n) {
        int year = today.year();
        int month = today.month() - n;
        // Carries the month back over the new year. In February 2025, n = 5 gives month -3, which
        // becomes 9 in 2024, so the window opens on 1 September 2024.
        while (month < 1) {
            month += 12;
            --year;
        }
        starts.append(dates::localDateTime(QDate(year, month, 1), QTime(0, 0)));
    }
    return starts;
}

// "1 234,50 €" loses the sign and the spaces, then its comma becomes a point: "1234.50", read as
// 1234.5. A text with both separators, such as "1.234,50", ends up with two points and gives 0.
double parseCurrency(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QStringLiteral("EUR"));
    cleaned.remove(QChar(0x20AC));
    // The euro sign's UTF-8 bytes read as Windows-1252.
    cleaned.remove(QStringLiteral("\u00E2\u201A\u00AC"));
    cleaned.remove(QLatin1Char(' '));
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    cleaned = cleaned.trimmed();

    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(cleaned).hasMatch()) {
        return 0.0;
    }
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    // "1e999" fits the pattern but overflows. It gives 0, since one infinite amount would spoil
    // every sum it enters.
    return ok && std::isfinite(value) ? value : 0.0;
}

QString accountingMonthAbbreviation(int month)
{
    static const std::array<const char*, 12> names = {"JAN", "FEV", "MAR", "AVR", "MAI", "JUN",
                                                      "JUL", "AOU", "SEP", "OCT", "NOV", "DEC"};
    // Guards the array index below; a month outside 1 to 12 gives an empty string.
    if (month < 1 || month > 12) {
        return QString();
    }
    return QString::fromLatin1(names[static_cast<size_t>(month - 1)]);
}

} // namespace detail

AdminAccountingOverview buildAdminAccountingOverview(const QList<AdminPlayerProfileData>& players,
                                                     const QList<AccountingTransactionEntry>& transactions,
                                                     double openingBalance, const QDateTime& now)
{
    // `now` matters to the first stage only; the second relies on the months already laid out
    // there.
    return buildAdminAccountingOverview(players, totalAccountingTransactions(transactions, now), openingBalance);
}

AdminAccountingTransactionTotals totalAccountingTransactions(const QList<AccountingTransactionEntry>& transactions,
                                                             const QDateTime& now, bool listed)
{
    const QDate today = dates::toLocal(now).date();

    // Every transaction's date, category and side, read once: the instant for the month windows
    // and the order, the month for the current-month figures, the label it is totalled under.
    struct When {
        qint64 msecs = 0;
        // Makes months consecutive across years: December 2024 is 24299 and January 2025 is 24300.
        int month = 0; // year * 12 + month - 1
    };
    struct Category {
        QString label;               // trimmed; "Autre" when blank
        bool incomeCategory = false; // an income whatever the type
        bool licence = false;        // an income under it is a licence payment
    };
    struct Dated {
        When when;
        Category category;
        bool income = false;
    };
    // Many transactions share a date and a category: each distinct text is read once (a date is
    // placed in local time once).
    const qsizetype count = transactions.size();
    // dated[i] describes transactions.at(i). The loops and the sort below depend on this shared
    // index, so neither list may be reordered.
    std::vector<Dated> dated(static_cast<size_t>(count));
    QHash<QString, When> readDates;
    QHash<QString, Category> readCategories;
    for (qsizetype i = 0; i < count; ++i) {
        const AccountingTransactionEntry& transaction = transactions.at(i);
        const When when = valueOnce(readDates, transaction.dateIso, [&transaction] {
            const QDateTime at = transaction.date();
            return When{at.toMSecsSinceEpoch(), at.date().year() * 12 + at.date().month() - 1};
        });
        Category category = valueOnce(readCategories, transaction.category, [&transaction] {
            const QString trimmed = transaction.category.trimmed();
            const QString label = trimmed.isEmpty() ? detail::kOtherCategoryLabel : trimmed;
            // The income test wants an exact category, while the licence test only looks for the
            // word. "Licence 2024" is therefore an income only if its type says so, and is then
            // totalled with the licences.
            return Category{label, detail::isIncomeCategory(transaction.category),
                            label.toLower().contains(QLatin1String("licence"))};
        });
        const bool income = detail::isIncomeType(transaction.type) || category.incomeCategory;
        // `category` is this turn's own copy, so moving it leaves the cached one whole.
        dated[static_cast<size_t>(i)] = {when, std::move(category), income};
    }
    const int currentMonth = today.year() * 12 + today.month() - 1;

    AdminAccountingTransactionTotals totals;
    CategoryTotals revenue;
    CategoryTotals expenses;
    for (qsizetype i = 0; i < count; ++i) {
        const auto& transaction = transactions.at(i);
        const Dated& info = dated[static_cast<size_t>(i)];
        const bool thisMonth = info.when.month == currentMonth;
        const Category& category = info.category;
        if (info.income) {
            totals.incomeTotal += transaction.amount;
            if (thisMonth) {
                totals.monthIncome += transaction.amount;
            }
            // Variants such as "licence" and "Licences" fall under one label here, the same one
            // the players' payments get in the second stage. An expense keeps its own label even
            // when that mentions a licence.
            revenue.add(category.licence ? detail::kLicenceRevenueLabel : category.label, transaction.amount);
        } else {
            // The balance subtracts this sum, so an expense of 20 is expected as +20.
            totals.expenseTotal += transaction.amount;
            if (thisMonth) {
                totals.monthExpenses += transaction.amount;
            }
            expenses.add(category.label, transaction.amount);
        }
    }
    // Left unsorted and unfiltered because the second stage still adds to it: a label that is
    // negative now may end above 0 once the players' payments join it.
    totals.revenueByLabel = revenue.entries();
    totals.expenseCategories = expenses.sorted(false);

    // The six months ending with the current one.
    for (const QDateTime& start : detail::buildRecentMonthStarts(now)) {
        const qint64 from = start.toMSecsSinceEpoch();
        // The end is the next month's first midnight, found by calendar, so month lengths and
        // clock changes need no care. It is excluded from the window: a transaction at that
        // instant belongs to the next month only.
        const qint64 until = dates::localDateTime(start.date().addMonths(1), QTime(0, 0)).toMSecsSinceEpoch();
        AdminAccountingMonthlyFlow flow;
        flow.label = detail::accountingMonthAbbreviation(start.date().month());
        for (qsizetype i = 0; i < count; ++i) {
            const Dated& info = dated[static_cast<size_t>(i)];
            if (info.when.msecs < from || info.when.msecs >= until) {
                continue;
            }
            if (info.income) {
                flow.income += transactions.at(i).amount;
            } else {
                flow.expenses += transactions.at(i).amount;
            }
        }
        totals.monthlyFlows.append(flow);
    }

    // Skips the sort and the copying of every entry when only the sums are wanted.
    if (!listed) {
        return totals;
    }
    // Newest first; unreadable dates (the epoch) sort last. The order is decided on the instants
    // and each entry is copied once.
    std::vector<qsizetype> order(static_cast<size_t>(count));
    // Sorts positions instead of entries; being stable, the sort keeps the ledger's order for
    // equal instants.
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&dated](qsizetype a, qsizetype b) {
        return dated[static_cast<size_t>(a)].when.msecs > dated[static_cast<size_t>(b)].when.msecs;
    });
    totals.transactions.reserve(count);
    for (const qsizetype index : order) {
        totals.transactions.append(transactions.at(index));
    }
    return totals;
}

AdminAccountingOverview buildAdminAccountingOverview(const QList<AdminPlayerProfileData>& players,
                                                     AdminAccountingTransactionTotals totals,
                                                     double openingBalance)
{
    // Licence payments of the players; most of them pay one of a few amounts, each read once.
    double licenceRevenue = 0.0;
    int unpaid = 0;
    QHash<QString, double> readAmounts;
    for (const auto& player : players) {
        // "Unpaid" depends on hasPayment() alone. A recorded payment whose amount reads as 0 adds
        // no revenue, yet is not counted as unpaid.
        if (!player.hasPayment()) {
            ++unpaid;
            continue;
        }
        const double amount = valueOnce(readAmounts, player.paymentAmount(),
                                        [&player] { return detail::parseCurrency(player.paymentAmount()); });
        // A negative amount is ignored and does not reduce the revenue.
        if (amount > 0) {
            licenceRevenue += amount;
        }
    }

    // The licence payments come first among the revenue labels, joined by the transactions
    // filed under a licence category.
    CategoryTotals revenue;
    if (licenceRevenue > 0) {
        revenue.add(detail::kLicenceRevenueLabel, licenceRevenue);
    }
    // as_const keeps the loop from detaching the shared list.
    for (const auto& entry : std::as_const(totals.revenueByLabel)) {
        revenue.add(entry.label, entry.amount);
    }

    AdminAccountingOverview overview;
    overview.openingBalance = openingBalance;
    // With an opening balance of 100, licences of 50, income of 30 and expenses of 20, the balance
    // is 160. The total revenue below is 80, as the opening balance is not revenue.
    overview.balance = ((openingBalance + licenceRevenue) + totals.incomeTotal) - totals.expenseTotal;
    overview.totalRevenue = licenceRevenue + totals.incomeTotal;
    overview.totalExpenses = totals.expenseTotal;
    overview.monthRevenue = totals.monthIncome + licenceRevenue;
    overview.monthExpenses = totals.monthExpenses;
    overview.unpaidLicences = unpaid;
    overview.expenseCategories = std::move(totals.expenseCategories);
    // Sorted only now that both sources are merged, so a label's rank reflects its full total.
    overview.revenueCategories = revenue.sorted(true);
    overview.monthlyFlows = std::move(totals.monthlyFlows);
    // The licence payments count in the current month, the last of the six.
    if (!overview.monthlyFlows.isEmpty()) {
        overview.monthlyFlows.last().income += licenceRevenue;
    }
    overview.transactions = std::move(totals.transactions);
    return overview;
}
