// The player roster with a large club loaded (5,000 and 20,000 players): switching the roster's
// filter (the frame filters its list and hands it to the shown roster) and turning a page must each
// fit in one frame (16 ms), layout and painting of the shown window included. Each filter is
// reported on its own; the certificate statuses are worked out once per loaded list, as the frame
// does when the list arrives.

#include "pages/desktop/admin_desktop_page.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "support/bench_main.h"
#include "pages/players/admin_players_roster_content.h"
#include "ui/pager.h"
#include "ui/theme.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

const char* const kFirstNames[] = {"Lina", "Hugo",   "Zoé",  "Léo",   "Inès",  "Noah", "Chloé", "Adam",
                                   "Jade", "Éloïse", "Marc", "Sarah", "Yanis", "Emma", "Théo",  "Louise"};
const char* const kLastNames[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand"};

QList<AdminPlayerProfileData> makeClub(int count)
{
    std::mt19937 random(11);
    QList<AdminPlayerProfileData> list;
    for (int i = 0; i < count; ++i) {
        const bool paid = random() % 3 != 0;
        const int certificateYear = 2022 + static_cast<int>(random() % 4);
        list.append(AdminPlayerProfileData(
            QString::number(i + 1), QString::fromUtf8(kFirstNames[random() % std::size(kFirstNames)]),
            QString::fromUtf8(kLastNames[random() % std::size(kLastNames)]),
            random() % 2 ? QStringLiteral("Masculin") : QStringLiteral("Feminin"), QStringLiteral("U13"),
            QStringLiteral("2012-05-04"), QString(), QStringLiteral("1"), QString(), QStringLiteral("0"),
            random() % 5 ? QStringLiteral("3 rue du Stade") : QString(), QStringLiteral("36250"),
            QStringLiteral("Valbrune"), QStringLiteral("0601020304"), QStringLiteral("j@club.fr"),
            random() % 7 ? QStringLiteral("LIC-%1").arg(i) : QString(),
            paid ? QStringLiteral("120") : QString(), paid ? QStringLiteral("cheque") : QString(),
            paid ? QStringLiteral("2025 - 2026") : QString(), QString(),
            random() % 9 ? QStringLiteral("%1-09-01").arg(certificateYear) : QString()));
    }
    return list;
}

// A loaded list: the players and their certificate statuses, worked out once.
struct Club {
    QList<AdminPlayerProfileData> players;
    QList<bool> certificateIssues;
};

const Club& club(int count)
{
    static std::map<int, Club> clubs;
    auto found = clubs.find(count);
    if (found == clubs.end()) {
        Club loaded;
        loaded.players = makeClub(count);
        loaded.certificateIssues = detail::certificateIssuesOf(loaded.players, detail::today());
        found = clubs.emplace(count, std::move(loaded)).first;
    }
    return found->second;
}

// Counts the paints of the widget it watches: the proof that a measured frame painted the change.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

enum Filter { all, certificates, payments, incomplete };
const char* const kFilterNames[] = {"all", "certificates", "payments", "incomplete"};

detail::RosterView viewOf(const Club& c, int filter)
{
    return detail::rosterView(c.players, filter == certificates, filter == payments, filter == incomplete,
                              c.certificateIssues);
}

// The roster shown in a 1280 x 720 window, as the frame keeps it.
struct Shown {
    QWidget window;
    AdminPlayersRosterContent* roster = nullptr;

    explicit Shown(const Club& c)
    {
        theme::applyToApplication(); // as the program styles every window
        const detail::RosterView view = viewOf(c, all);
        roster = new AdminPlayersRosterContent(view.players, QStringLiteral("2025 - 2026"), view.title,
                                               view.heading, view.description, true, true, &window);
        window.resize(1280, 720);
        roster->resize(1280, 720);
        window.show();
        settle();
        // The first page whole, as a user sees it before a click: it is made a card per turn.
        roster->cards();
        settle();
        window.repaint();
    }

    // One frame: the event loop's turn lays out what changed and paints it (once: a repaint of
    // the whole window on top would count a second paint that no frame makes).
    void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void show(Shown& shown, const detail::RosterView& view)
{
    shown.roster->setInputs(view.players, QStringLiteral("2025 - 2026"), view.title, view.heading, view.description,
                            view.showButtons, view.showButtons);
    shown.settle();
}

// One filter change to the filter of the first argument, from another one (the whole list, or the
// certificates when the whole list is measured), with as many players as the second argument.
void BM_FilterChange(benchmark::State& state)
{
    const Club& c = club(static_cast<int>(state.range(1)));
    const int filter = static_cast<int>(state.range(0));
    const int from = filter == all ? certificates : all;
    Shown shown(c);
    PaintCounter counter;
    shown.roster->installEventFilter(&counter);
    std::vector<double> millis;
    int measuredPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        show(shown, viewOf(c, from));
        state.ResumeTiming();
        const int paintsBefore = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        show(shown, viewOf(c, filter));
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        measuredPaints += counter.paints - paintsBefore;
        benchmark::DoNotOptimize(shown.roster->cards().size());
    }
    std::sort(millis.begin(), millis.end());
    state.SetLabel(kFilterNames[filter]);
    state.counters["max_ms"] = millis.back();
    // Paints of the roster inside the measured frames, per frame (1: each frame painted its change).
    state.counters["paints"] = static_cast<double>(measuredPaints) / static_cast<double>(millis.size());
    state.counters["shown"] = static_cast<double>(viewOf(c, filter).players.size());
}

// The frame's share of a filter change alone: the filtered list.
void BM_FilterOnly(benchmark::State& state)
{
    const Club& c = club(static_cast<int>(state.range(1)));
    const int filter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const detail::RosterView view = viewOf(c, filter);
        benchmark::DoNotOptimize(view.players.size());
    }
    state.SetLabel(kFilterNames[filter]);
}

void BM_PageChange(benchmark::State& state)
{
    Shown shown(club(static_cast<int>(state.range(0))));
    int page = 0;
    for (auto _ : state) {
        page = (page + 7) % shown.roster->pageCount();
        Q_EMIT shown.roster->pager()->pageRequested(page);
        shown.settle();
        benchmark::DoNotOptimize(shown.roster->currentPage());
    }
}

} // namespace

BENCHMARK(BM_FilterChange)
    ->ArgNames({"filter", "players"})
    ->ArgsProduct({{all, certificates, payments, incomplete}, {5000, 20000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnly)
    ->ArgNames({"filter", "players"})
    ->ArgsProduct({{all, certificates, payments, incomplete}, {5000, 20000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageChange)->ArgNames({"players"})->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Widgets);
}
