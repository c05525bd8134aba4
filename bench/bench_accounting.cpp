// The accounting section's figures with a large ledger (10,000 transactions over three years and
// 300 players): computing everything the section shows from the loaded lists (the overview, the
// flow chart, the breakdown lines, the figures' texts and the newest rows) must take under 50 ms.
// Reading that ledger from the backend's answer: the text reader against the tree reader.

#include "core/clock.h"
#include "support/bench_main.h"
#include "pages/administration/admin_accounting_cards.h"
#include "pages/desktop/admin_accounting_overview.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/api/accounting_entry.h"
#include "services/api/player_entry.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

constexpr int kTransactions = 10000;
constexpr int kPlayers = 300;

// The loop below picks from these lists with i % 8 and i % 7, so those divisors must change with
// the number of labels. Some labels differ from the others only in case, padding or a suffix.
const char* const kIncome[] = {"Licences", "Subventions", "Sponsoring", "Boutique", "Buvette", "Don", "Autre",
                               "licence U13"};
const char* const kExpense[] = {"Equipements", "Arbitrage", "Maintenance", "Deplacements", "Salaires Staff",
                                "Autre", " Buvette "};

// The same transactions are held twice: as parsed entries for the figures, and as JSON text for
// the two readers.
struct Ledger {
    QList<AdminPlayerProfileData> players;
    QList<AccountingTransactionEntry> transactions;
    QByteArray body; // {"transactions": [...]} as the backend sends it
};

// Built on the first call and then shared read-only. Each benchmark calls it before its timing
// loop, so building the ledger is never part of a measured iteration. The fixed seed repeats the
// same draws from run to run, while the dates move with the current day.
const Ledger& ledger()
{
    static const Ledger data = [] {
        Ledger out;
        std::mt19937 random(42);
        // Both ends are included, so offsets run from 0 to 1095. Counted from three years before
        // today, the latest possible date is today, or the day before when the span holds a leap
        // day.
        std::uniform_int_distribution<int> day(0, 3 * 365);
        std::uniform_int_distribution<int> cents(100, 250000);
        const QDate first = Clock::now().date().addYears(-3);
        Json list = Json::array();
        for (int i = 0; i < kTransactions; ++i) {
            // One transaction in three is income: i = 0, 3, 6 and so on, which makes 3,334 incomes
            // and 6,666 expenses.
            const bool income = i % 3 == 0;
            Json json = Json::object();
            json["id"] = std::to_string(1700000000000000LL + i);
            json["date_iso"] = first.addDays(day(random)).toString(Qt::ISODate).toStdString() + "T00:00:00.000";
            json["description"] = "Operation " + std::to_string(i);
            // Drawn in whole cents and then divided, which gives amounts from 1.00 to 2500.00 with
            // at most two decimals.
            json["amount"] = cents(random) / 100.0;
            json["type"] = income ? "income" : "expense";
            json["category"] = income ? kIncome[i % 8] : kExpense[i % 7];
            json["created_at_iso"] = "2026-01-01T10:00:00.000";
            // The entry must be read before the next line moves the object into the list, since a
            // moved-from object no longer holds the record.
            out.transactions.append(AccountingTransactionEntry::fromMap(json));
            list.push_back(std::move(json));
        }
        out.body = json::dump(Json{{"transactions", std::move(list)}});
        for (int i = 0; i < kPlayers; ++i) {
            Json json = Json::object();
            json["id"] = i;
            json["first_name"] = "Joueur";
            json["last_name"] = "N" + std::to_string(i);
            // Mixes empty, formatted and plain amounts. Player 0 gets an empty text, 1 gets "120",
            // 5 gets "1 234,50 €", and 20 is empty again because the test on 4 comes first. Over
            // 300 players that is 75 empty, 45 formatted and 180 plain.
            json["payment_amount"] = i % 4 == 0 ? "" : (i % 5 == 0 ? "1 234,50 €" : "120");
            json["payment_method"] = i % 4 == 0 ? "" : "cheque";
            out.players.append(AdminPlayerProfileData::fromPlayerEntry(PlayerEntry::fromJson(json)));
        }
        return out;
    }();
    return data;
}

void BM_AccountingSectionFigures(benchmark::State& state)
{
    const Ledger& data = ledger();
    for (auto _ : state) {
        // The overview is rebuilt in every iteration because the steps below all read from it: its
        // monthly flows, category totals and transactions.
        const AdminAccountingOverview overview =
            buildAdminAccountingOverview(data.players, data.transactions, 4850.0, Clock::now());
        const auto bars = detail::buildAccountingFlowBars(overview.monthlyFlows);
        const auto revenue = detail::CategoryBreakdownCard::buildLines(
            detail::CategoryBreakdownCard::Kind::revenue, overview.revenueCategories, overview.totalRevenue);
        const auto budget = detail::CategoryBreakdownCard::buildLines(
            detail::CategoryBreakdownCard::Kind::budget, overview.expenseCategories, overview.totalExpenses);
        QStringList texts = {detail::formatAccountingCurrency(overview.balance),
                             detail::formatAccountingCurrency(overview.monthRevenue),
                             detail::formatAccountingCurrency(overview.monthExpenses),
                             QString::number(overview.unpaidLicences)};
        // The smaller of the two counts bounds the loop, so at(i) stays in range even if the
        // overview holds fewer transactions than the rows to show.
        for (qsizetype i = 0; i < std::min<qsizetype>(detail::kRecentTransactionRows, overview.transactions.size());
             ++i) {
            const AccountingTransactionEntry& entry = overview.transactions.at(i);
            texts.append(detail::formatAccountingLongDate(entry.date().date()));
            texts.append(detail::formatAccountingCurrency(entry.amount));
        }
        // Nothing else reads these results, so without these calls the optimizer could drop the
        // work being timed.
        benchmark::DoNotOptimize(bars);
        benchmark::DoNotOptimize(revenue);
        benchmark::DoNotOptimize(budget);
        benchmark::DoNotOptimize(texts);
    }
}

void BM_TransactionsFromText(benchmark::State& state)
{
    const QByteArray& body = ledger().body;
    for (auto _ : state) {
        const auto list = AccountingTransactionEntry::listFromJsonText(body);
        // A failed or partial read would look like a fast one, so the count is checked in each
        // iteration. SkipWithError does not leave the loop by itself, hence the break.
        if (!list || list->size() != kTransactions) {
            state.SkipWithError("the text reader did not read the ledger");
            break;
        }
        benchmark::DoNotOptimize(list->constData());
    }
    // Total bytes read over all iterations, from which the library reports a throughput. The tree
    // benchmark computes it the same way on the same body, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

void BM_TransactionsFromTree(benchmark::State& state)
{
    const QByteArray& body = ledger().body;
    for (auto _ : state) {
        // Parsing the text into a tree and turning that tree into entries are both timed, as the
        // text reader goes from the same bytes to entries in one call.
        const auto list = AccountingTransactionEntry::listFromJson(json::parse(body));
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

} // namespace

// Reported in milliseconds, the unit of the 50 ms goal.
BENCHMARK(BM_AccountingSectionFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionsFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransactionsFromTree)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Core);
}
