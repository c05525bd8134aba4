/*
 * Feeds hand-made players and transactions to buildAdminAccountingOverview with the current time
 * passed in, and compares the totals, month figures, category lists and six monthly flows it
 * returns. The helpers in the anonymous namespace build the inputs and flatten category lists into
 * text, so one comparison covers label, amount and order. The rules underneath, such as the month
 * window, the income test and amount parsing, are also called directly through the detail
 * namespace. The tests share no mutable state, so their order is free.
 */
#include "pages/desktop/admin_accounting_overview.h"

#include <QtTest>

namespace {

// Passed in instead of read from a clock, so "this month" stays March 2026 and the window runs
// from October 2025 to March 2026.
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0));

// The constructor takes its fields by position and they are all strings here, so the compiler
// would not notice amount or method sliding into a neighbouring slot.
AdminPlayerProfileData paidPlayer(const QString& id, const QString& amount, const QString& method)
{
    return AdminPlayerProfileData(id, QStringLiteral("Prenom") + id, QStringLiteral("Nom") + id, QString(),
                                  QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString(), QString(), QString(), QString(), QString(), amount, method,
                                  QString(), QString(), QString());
}

// The id is joined from category, date and amount, so two entries equal in all three would share
// one id.
AccountingTransactionEntry transaction(const QString& type, const QString& category, double amount,
                                       const QString& date)
{
    AccountingTransactionEntry entry;
    entry.id = category + date + QString::number(amount);
    entry.type = type;
    entry.category = category;
    entry.amount = amount;
    entry.dateIso = date;
    return entry;
}

QStringList labelsOf(const QList<AdminAccountingCategoryAmount>& categories)
{
    // QString::number drops trailing zeros, so 120.0 gives "=120" and the expected texts need no
    // decimals.
    QStringList out;
    for (const auto& c : categories) {
        out << c.label + QLatin1Char('=') + QString::number(c.amount);
    }
    return out;
}

} // namespace

class TestAdminAccountingOverview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyInputsKeepTheOpeningBalanceAndSixZeroMonths()
    {
        const auto overview = buildAdminAccountingOverview({}, {}, 500.0, kNow);
        QCOMPARE(overview.openingBalance, 500.0);
        QCOMPARE(overview.balance, 500.0);
        QCOMPARE(overview.totalRevenue, 0.0);
        QCOMPARE(overview.totalExpenses, 0.0);
        QCOMPARE(overview.monthRevenue, 0.0);
        QCOMPARE(overview.unpaidLicences, 0);
        QVERIFY(overview.expenseCategories.isEmpty());
        QVERIFY(overview.revenueCategories.isEmpty());
        QCOMPARE(overview.monthlyFlows.size(), 6);
        QStringList labels;
        for (const auto& flow : overview.monthlyFlows) {
            labels << flow.label;
            QCOMPARE(flow.income, 0.0);
            QCOMPARE(flow.expenses, 0.0);
        }
        // The flows run from the oldest month to the current one, which comes last.
        QCOMPARE(labels, (QStringList{"OCT", "NOV", "DEC", "JAN", "FEV", "MAR"}));

        // The empty value has no flow at all.
        QVERIFY(AdminAccountingOverview::empty().monthlyFlows.isEmpty());
        QCOMPARE(AdminAccountingOverview::empty().balance, 0.0);
    }

    void monthWindowCrossesTheYear()
    {
        const auto starts = detail::buildRecentMonthStarts(QDateTime(QDate(2026, 1, 20), QTime(9, 30)));
        QCOMPARE(starts.size(), 6);
        // Five months back from January 2026 is August 2025. A start is midnight on the first of
        // the month, whatever the day and hour passed in.
        QCOMPARE(starts.first(), QDateTime(QDate(2025, 8, 1), QTime(0, 0)));
        QCOMPARE(starts.last(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        const auto overview =
            buildAdminAccountingOverview({}, {}, 0, QDateTime(QDate(2026, 1, 20), QTime(9, 30)));
        QStringList labels;
        for (const auto& flow : overview.monthlyFlows) {
            labels << flow.label;
        }
        QCOMPARE(labels, (QStringList{"AOU", "SEP", "OCT", "NOV", "DEC", "JAN"}));
    }

    void licenceRevenueCountsReadableAmountsOfPaidPlayers()
    {
        const QList<AdminPlayerProfileData> players = {
            paidPlayer("1", "120", "cb"), paidPlayer("2", "80", ""), // no method: not paid
            paidPlayer("3", "abc", "cb"),                            // paid, adds nothing
        };
        const auto overview = buildAdminAccountingOverview(players, {}, 0, kNow);
        // Player 2 has no method, so its 80 is left out and it is the one unpaid licence. Player 3
        // counts as paid although "abc" reads as 0, which leaves 120.
        QCOMPARE(overview.totalRevenue, 120.0);
        QCOMPARE(overview.unpaidLicences, 1);
        QCOMPARE(labelsOf(overview.revenueCategories), QStringList{"Licences joueurs=120"});
        // The whole licence revenue counts in the current month and its flow.
        QCOMPARE(overview.monthRevenue, 120.0);
        QCOMPARE(overview.monthlyFlows.last().income, 120.0);
        QCOMPARE(overview.monthlyFlows.first().income, 0.0);
    }

    void incomeRuleAndCategoryWalk()
    {
        const QList<AdminPlayerProfileData> players = {paidPlayer("1", "200", "cheque")};
        const QList<AccountingTransactionEntry> transactions = {
            transaction("expense", "  Buvette  ", 30, "2026-03-02"), // an income by its category
            transaction("income", "Licence U13", 50, "2026-02-10"),  // joins the licences
            transaction("income", "   ", 20, "2026-01-05"),          // blank: "Autre"
            transaction("income", "Autre", 5, "2026-01-06"),         // stays income
            transaction("expense", "Materiel", 100, "2026-03-03"),
            transaction("expense", "Arbitrage", 40, "2026-03-04"),
            transaction("expense", "Remboursement", 0, "2026-03-05"), // listed although 0
            transaction("income", "Sponsoring", -15, "2026-03-06"),   // revenue below 0 is not listed
        };
        const auto overview = buildAdminAccountingOverview(players, transactions, 10, kNow);
        QCOMPARE(overview.totalRevenue, 200.0 + 30 + 50 + 20 + 5 - 15);
        QCOMPARE(overview.totalExpenses, 140.0);
        // 10 opening + 290 revenue - 140 expenses = 160.
        QCOMPARE(overview.balance, 10 + 290.0 - 140);
        // Only the March entries count here: 30 for Buvette and -15 for Sponsoring, plus the 200
        // of licences, which gives 215. The January and February incomes stay out.
        QCOMPARE(overview.monthRevenue, 30.0 - 15 + 200);
        QCOMPARE(overview.monthExpenses, 140.0);
        // Licences are 200 from the player plus 50 from "Licence U13", and Autre is the blank
        // category's 20 plus 5. The listed amounts add up to 305 while the total is 290, because
        // Sponsoring's -15 lowers the total without being listed.
        QCOMPARE(labelsOf(overview.revenueCategories),
                 (QStringList{"Licences joueurs=250", "Buvette=30", "Autre=25"}));
        QCOMPARE(labelsOf(overview.expenseCategories),
                 (QStringList{"Materiel=100", "Arbitrage=40", "Remboursement=0"}));
        // The category is matched without regard to case or outer blanks, and a match makes the
        // entry an income even when its type says expense. "autre" has no such power, so there the
        // type decides.
        QVERIFY(detail::isIncomeAccountingTransaction(transaction("expense", " DON ", 1, "")));
        QVERIFY(!detail::isIncomeAccountingTransaction(transaction("expense", "autre", 1, "")));
        // One category under both types: each transaction keeps its own side.
        const auto split = buildAdminAccountingOverview({},
                                                        {transaction("income", "Materiel", 7, "2026-03-02"),
                                                         transaction("expense", "Materiel", 3, "2026-03-03")},
                                                        0, kNow);
        QCOMPARE(labelsOf(split.revenueCategories), QStringList{"Materiel=7"});
        QCOMPARE(labelsOf(split.expenseCategories), QStringList{"Materiel=3"});
    }

    void datesOutsideTheWindowCountOnlyInTheTotals()
    {
        const QList<AccountingTransactionEntry> transactions = {
            transaction("expense", "Frais", 10, "2026-03-01"),
            transaction("expense", "Frais", 20, "2026-04-02"), // next month
            transaction("income", "Subvention", 7, "pas une date"),
            transaction("expense", "Frais", 5, "2025-10-01T00:00:00"), // first day of the window
        };
        const auto overview = buildAdminAccountingOverview({}, transactions, 0, kNow);
        // 10 + 20 + 5 = 35: the April expense is in the total although no monthly flow holds it.
        QCOMPARE(overview.totalExpenses, 35.0);
        QCOMPARE(overview.totalRevenue, 7.0);
        QCOMPARE(overview.monthExpenses, 10.0);
        QCOMPARE(overview.monthRevenue, 0.0);
        QCOMPARE(overview.monthlyFlows.first().expenses, 5.0);
        QCOMPARE(overview.monthlyFlows.last().expenses, 10.0);
        double inFlows = 0;
        for (const auto& flow : overview.monthlyFlows) {
            inFlows += flow.expenses + flow.income;
        }
        // Only 10 in March and 5 in October fall inside the window. April's 20 and the undated 7
        // reach no flow.
        QCOMPARE(inFlows, 15.0);
        // Newest first, the unreadable date last.
        QCOMPARE(overview.transactions.size(), 4);
        QCOMPARE(overview.transactions.at(0).dateIso, QStringLiteral("2026-04-02"));
        QCOMPARE(overview.transactions.last().dateIso, QStringLiteral("pas une date"));
    }

    void parseCurrency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("blank thousands and comma") << QStringLiteral("1 234,50 \u20AC") << 1234.5;
        QTest::newRow("EUR") << QStringLiteral("45,00 EUR") << 45.0;
        QTest::newRow("negative") << QStringLiteral("-12") << -12.0;
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
        // The comma is read as the decimal sign, so this text ends up with two of them and is
        // unreadable, which gives 0.
        QTest::newRow("two dots") << QStringLiteral("1.234,50") << 0.0;
        // These three characters are the UTF-8 bytes of the euro sign read as Windows-1252.
        QTest::newRow("mis-decoded euro") << QStringLiteral("12\u00E2\u201A\u00AC") << 12.0;
        QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
        // Beyond the range of a double, and the result is 0, not infinity, which would spoil every
        // sum it entered.
        QTest::newRow("overflow") << QStringLiteral("1e999") << 0.0;
    }

    void parseCurrency()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE on doubles allows a tiny relative difference, but against 0.0 the value must be
        // exactly zero.
        QCOMPARE(detail::parseCurrency(text), value);
    }
};

// No widget is used, so a core application is enough and no display is needed. The moc include has
// to follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAdminAccountingOverview)
#include "tst_admin_accounting_overview.moc"
