// The player roster with a large club loaded (5,000 players): switching the roster's filter (the
// frame filters its list and hands it to the shown roster) and turning a page must each fit in one
// frame (16 ms), layout and painting of the shown window included.

#include "pages/desktop/admin_desktop_page.h"
#include "pages/players/admin_players_roster_content.h"
#include "ui/pager.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

constexpr int kPlayers = 5000;

const char* const kFirstNames[] = {"Lina", "Hugo",   "Zoé",  "Léo",   "Inès",  "Noah", "Chloé", "Adam",
                                   "Jade", "Éloïse", "Marc", "Sarah", "Yanis", "Emma", "Théo",  "Louise"};
const char* const kLastNames[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand"};

const QList<AdminPlayerProfileData>& club()
{
    static const QList<AdminPlayerProfileData> players = [] {
        std::mt19937 random(11);
        QList<AdminPlayerProfileData> list;
        for (int i = 0; i < kPlayers; ++i) {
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
    }();
    return players;
}

// The roster shown in a 1280 x 720 window, as the frame keeps it.
struct Shown {
    QWidget window;
    AdminPlayersRosterContent* roster = nullptr;

    Shown()
    {
        const detail::RosterView view = detail::rosterView(club(), false, false, false);
        roster = new AdminPlayersRosterContent(view.players, QStringLiteral("2025 - 2026"), view.title,
                                               view.heading, view.description, true, true, &window);
        window.resize(1280, 720);
        roster->resize(1280, 720);
        window.show();
        settle();
    }

    void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.repaint();
    }
};

void BM_FilterChange(benchmark::State& state)
{
    Shown shown;
    int filter = 0;
    for (auto _ : state) {
        filter = (filter + 1) % 4;
        const detail::RosterView view = detail::rosterView(club(), filter == 1, filter == 2, filter == 3);
        shown.roster->setInputs(view.players, QStringLiteral("2025 - 2026"), view.title, view.heading,
                                view.description, view.showButtons, view.showButtons);
        shown.settle();
        benchmark::DoNotOptimize(shown.roster->cards().size());
    }
}

// The frame's share of a filter change alone: the filtered list.
void BM_FilterOnly(benchmark::State& state)
{
    int filter = 0;
    for (auto _ : state) {
        filter = (filter + 1) % 4;
        const detail::RosterView view = detail::rosterView(club(), filter == 1, filter == 2, filter == 3);
        benchmark::DoNotOptimize(view.players.size());
    }
}

void BM_PageChange(benchmark::State& state)
{
    Shown shown;
    int page = 0;
    for (auto _ : state) {
        page = (page + 7) % shown.roster->pageCount();
        Q_EMIT shown.roster->pager()->pageRequested(page);
        shown.settle();
        benchmark::DoNotOptimize(shown.roster->currentPage());
    }
}

} // namespace

BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (std::getenv("TZ") == nullptr) {
        ::setenv("TZ", ":/etc/localtime", 0);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QCoreApplication::setOrganizationName(QStringLiteral("zelk-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_players_roster"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
