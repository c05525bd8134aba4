// The users screens with 1,000 accounts loaded: one keystroke of the search (filtering, the view's
// update and the repaint of the window) must fit in one frame (16 ms), on the page of its own and
// in the desktop section.

#include "support/bench_main.h"
#include "support/club_backend.h"
#include "pages/members/user_labels.h"
#include "pages/members/users_full_page.h"
#include "pages/members/users_page.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

// Sets both how many accounts are generated and how many a window must have loaded before it is
// measured, so the two counts stay equal.
constexpr int kAccounts = 1000;

const char* const kFirst[] = {"Léa",  "Hugo",   "Zoé",  "Léo",   "Inès",  "Noah", "Chloé", "Adam",
                              "Jade", "Éloïse", "Marc", "Sarah", "Yanis", "Emma", "Théo",  "Louise"};
const char* const kLast[] = {"Martin",  "Bernard", "Dubois", "Thomas", "Robert", "Richard",
                             "Petit",   "Durand",  "Leroy",  "Moreau", "Simon",  "Laurent",
                             "Lefèvre", "Michel",  "Garcia", "Roux"};
const char* const kRoles[] = {"admin", "coach", "parent", "player", "barman", "reporter", "visitor"};

clubsim::Json accounts()
{
    // The fixed seed gives the same accounts on each run, which keeps timings comparable. An extra
    // draw anywhere in the loop shifts all the later ones and so changes the whole list.
    std::mt19937 random(11);
    clubsim::Json users = clubsim::Json::array();
    for (int i = 0; i < kAccounts; ++i) {
        const std::string first = kFirst[random() % std::size(kFirst)];
        const std::string last = kLast[random() % std::size(kLast)];
        clubsim::Json roles = clubsim::Json::array();
        // The remainder is 0 to 2, so an account gets one to three roles. Each is drawn
        // independently, so the same role can come up twice.
        for (int r = 0, n = 1 + static_cast<int>(random() % 3); r < n; ++r) {
            roles.push_back(kRoles[random() % std::size(kRoles)]);
        }
        // About one account in six has an empty name and one in twenty is banned. The day is 1
        // plus 0 to 8, so the fixed "0" before it yields 01 to 09.
        users.push_back(clubsim::Json{
            {"id", i + 1},
            {"firebase_uid", "uid-" + std::to_string(i)},
            {"email", "membre" + std::to_string(i) + "@club.fr"},
            {"display_name", random() % 6 ? first + " " + last : ""},
            {"roles", roles},
            {"account_status", random() % 20 ? "active" : "banned"},
            {"last_seen_at", "2026-03-0" + std::to_string(1 + random() % 9) + " 10:00:00"},
        });
    }
    return users;
}

// One local backend with the accounts, shared by the benchmarks.
ClubBackend& backend()
{
    // Built on the first call only; later calls, including the one in main, get the same server.
    static ClubBackend server(clubsim::Json{{"users", accounts()}});
    return server;
}

// A shown 1280 x 720 window holding a users page whose accounts are loaded.
struct Window {
    QWidget window;
    UsersPage* page;

    explicit Window(bool embedded)
    {
        // Called for its effect: the server exists before the page is created and loads from it.
        backend();
        window.resize(1280, 720);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new UsersPage(embedded, QString());
        layout->addWidget(page);
        window.show();
        QDeadlineTimer deadline(10000);
        // Loading advances through the event loop, so events are pumped here until it ends or ten
        // seconds pass.
        while (page->isLoading() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        // A timeout or a partial load stops the program, since timings over a shorter list would
        // mislead.
        if (page->loadedUsers().size() != kAccounts) {
            std::abort();
        }
        // Paints the loaded list now, which keeps the first full paint out of the measured loop.
        window.repaint();
    }
};

// The two texts the keystrokes alternate between: "ma" then "mar" (one letter typed or erased).
const QString kTyped[] = {QStringLiteral("ma"), QStringLiteral("mar")};

void BM_FullPageKeystroke(benchmark::State& state)
{
    Window w(false);
    QLineEdit* field = w.page->fullPage()->searchField();
    int i = 0;
    for (auto _ : state) {
        // The text differs at each turn (ma, mar, ma); setting the same text again would signal no
        // change and measure nothing.
        field->setText(kTyped[i++ % 2]);
        // Delivers the pending layout work before the repaint, which is synchronous and so counts
        // in the timed turn.
        QCoreApplication::sendPostedEvents();
        w.window.repaint();
    }
    // Counts the matches of the last text only: "ma" after an odd number of turns, "mar" after an
    // even one.
    state.counters["shown"] = static_cast<double>(w.page->shownUsers().size());
}

void BM_DesktopSectionSearch(benchmark::State& state)
{
    Window w(true);
    int i = 0;
    for (auto _ : state) {
        // Here the text arrives through the page's inputs instead of its own search field.
        w.page->setInputs(true, kTyped[i++ % 2]);
        QCoreApplication::sendPostedEvents();
        w.window.repaint();
    }
    state.counters["shown"] = static_cast<double>(w.page->shownUsers().size());
}

void BM_FilterOnly(benchmark::State& state)
{
    QList<UserEntry> users;
    for (const auto& item : accounts()) {
        users.append(UserEntry::fromJson(item));
    }
    // Parsing and indexing stay outside the timed loop, while normalizing the query is part of
    // each turn.
    const detail::UserSearchIndex index(users);
    int i = 0;
    for (auto _ : state) {
        const QString query = detail::normalizeSearch(kTyped[i++ % 2]);
        int shown = 0;
        for (int u = 0; u < users.size(); ++u) {
            shown +=
                index.matches(u, query) && detail::matchesRoleFilter(users.at(u), {QStringLiteral("all")});
        }
        benchmark::DoNotOptimize(shown);
    }
}

} // namespace

BENCHMARK(BM_FullPageKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopSectionSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const int code = runBenchmarks(argc, argv, BenchApplication::Widgets);
    // Stops the shared server after the last benchmark, with the exit code already kept.
    backend().stop();
    return code;
}
