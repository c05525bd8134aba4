// The administration desktop's in-memory work with a large club loaded (5,000 players and 1,000
// users whose names carry accents of several scripts, with duplicates): one keystroke, proposals
// computed and the list repainted, must fit in one frame (16 ms, 4 ms typical), and recomputing the
// dashboard statistics from the loaded lists must take under 20 ms with or without the TZ variable
// (run with ZELK_BENCH_NO_TZ=1 to leave it unset).

#include "core/clock.h"
#include "core/heap_release.h"
#include "pages/desktop/admin_accounting_overview.h"
#include "pages/desktop/admin_dashboard_calendar_card.h"
#include "pages/desktop/admin_desktop_search.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "services/api/access_request_entry.h"
#include "services/api/api_service.h"
#include "services/api/support_message_entry.h"
#include "services/net/api_request.h"
#include "services/net/response_cache.h"
#include "support/bench_main.h"
#include "support/club_backend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int kPlayers = 5000;
constexpr int kUsers = 1000;

const char* const kFirstNames[] = {"Lina", "Hugo",   "Zoé",  "Léo",   "Inès",  "Noah",  "Chloé", "Adam",
                                   "Jade", "Éloïse", "Marc", "Sarah", "Yanis", "Emma",  "Théo",  "Louise",
                                   "Łucja", "Søren", "Đorđe", "Ахмед", "Ömer", "Ελένη", "Ñuño",  "Zoë"};
const char* const kLastNames[] = {"Martin",  "Bernard", "Dubois",  "Thomas", "Robert",    "Richard",
                                  "Petit",   "Durand",  "Leroy",   "Moreau", "Simon",     "Laurent",
                                  "Lefèvre", "Michel",  "Garcia",  "Roux",   "Wiśniewska", "Øster",
                                  "Kovačić", "Иванов",  "Yılmaz",  "Παππάς", "Muñoz",     "Brontë"};

struct Club {
    QList<PlayerEntry> players;
    QList<UserEntry> users;
    QList<CustomTeamEntry> teams;
    QList<EventEntry> events;
    QList<AccessRequestEntry> requests;
    QList<SupportMessageEntry> messages;
    QList<AccountingTransactionEntry> transactions;
    Json seed; // the same records, as the local backend serves them
};

std::string pick(std::mt19937& random, const char* const* names, size_t count)
{
    return names[random() % count];
}

// A club of generated records, with duplicates for the index to merge (one player in ten shares a
// linked user with another row).
const Club& club()
{
    static const Club club = [] {
        std::mt19937 random(7);
        Club c;
        for (int i = 0; i < kPlayers; ++i) {
            Json p = Json::object();
            p["id"] = i + 1;
            p["team_id"] = std::to_string(1 + random() % 24);
            p["first_name"] =
                pick(random, kFirstNames, std::size(kFirstNames)) + " " + std::to_string(i % 97);
            p["last_name"] = pick(random, kLastNames, std::size(kLastNames));
            p["gender"] = random() % 2 ? "Masculin" : "Feminin";
            p["category"] = std::string("U").append(std::to_string(7 + random() % 12));
            p["birth_date"] = random() % 5 ? "2012-05-14" : "";
            p["linked_user_id"] = random() % 10 == 0 ? std::to_string(1 + random() % kUsers) : "";
            p["address"] = random() % 3 ? "12 rue des Lilas" : "";
            p["city"] = "Valbrune";
            p["phone"] = random() % 4 ? "0612345678" : "";
            p["email"] = "joueur" + std::to_string(i) + "@club.fr";
            p["payment_amount"] = random() % 3 ? "150,00 €" : "";
            p["payment_method"] = random() % 4 ? "CB" : "";
            p["medical_certificate_date"] = random() % 3 ? "2025-09-01" : "";
            c.players.append(PlayerEntry::fromJson(p));
            c.seed["players"].push_back(p);
        }
        for (int i = 0; i < kUsers; ++i) {
            Json u = Json::object();
            u["id"] = i + 1;
            u["firebase_uid"] = "uid" + std::to_string(i);
            u["email"] = "membre" + std::to_string(i) + "@club.fr";
            u["display_name"] = random() % 5 ? pick(random, kFirstNames, std::size(kFirstNames)) + " " +
                                                   pick(random, kLastNames, std::size(kLastNames))
                                             : "";
            u["roles"] = Json::array({random() % 2 ? "parent" : "player", "visitor"});
            c.users.append(UserEntry::fromJson(u));
            c.seed["users"].push_back(u);
        }
        for (int i = 0; i < 24; ++i) {
            c.teams.append(CustomTeamEntry{});
            c.seed["custom_teams"].push_back(Json{{"id", i + 1}, {"name", "Equipe " + std::to_string(i + 1)}});
        }
        const char* types[] = {"training", "match", "repas", "reunion"};
        for (int i = 0; i < 1500; ++i) {
            Json e = Json::object();
            e["id"] = i + 1;
            e["team_id"] = std::to_string(1 + i % 24);
            e["type"] = types[random() % 4];
            e["date"] = "2026-0" + std::to_string(1 + random() % 6) + "-1" + std::to_string(random() % 10);
            e["training_time"] = "18:30";
            e["training_location"] = "Salle B";
            e["competition_title"] = "Assemblee";
            c.events.append(EventEntry::fromJson(e));
            c.seed["events"].push_back(e);
        }
        for (int i = 0; i < 300; ++i) {
            const Json r{{"id", i + 1},
                         {"status", random() % 3 ? "pending" : "approved"},
                         {"created_at", "2026-03-01 10:00:00"}};
            c.requests.append(AccessRequestEntry::fromJson(r));
            c.seed["access_requests"].push_back(r);
        }
        for (int i = 0; i < 600; ++i) {
            const Json m{{"id", i + 1},
                         {"firebase_uid", "uid" + std::to_string(i % 150)},
                         {"status", random() % 5 ? "open" : "closed"},
                         {"created_at", "2026-03-0" + std::to_string(1 + i % 9) + " 10:00:00"}};
            c.messages.append(SupportMessageEntry::fromJson(m));
            c.seed["support_messages"].push_back(m);
        }
        const char* categories[] = {"Materiel", "Arbitrage", "Buvette", "Sponsoring", "Deplacements", ""};
        for (int i = 0; i < 10000; ++i) {
            const Json t{{"id", std::to_string(i)},
                         {"date_iso",
                          "2026-0" + std::to_string(1 + random() % 6) + "-0" + std::to_string(1 + random() % 9)},
                         {"amount", static_cast<double>(random() % 500)},
                         {"type", random() % 2 ? "income" : "expense"},
                         {"category", categories[random() % 6]}};
            c.transactions.append(AccountingTransactionEntry::fromMap(t));
            c.seed["accounting_transactions"].push_back(t);
        }
        c.seed["accounting_settings"] = Json{{"opening_balance", 1000.0}};
        return c;
    }();
    return club;
}

// From the loaded lists to the two indexes the search uses, then one keystroke.
void BM_SearchIndexesAndOneKeystroke(benchmark::State& state)
{
    const Club& c = club();
    for (auto _ : state) {
        AdminSearchIndex index;
        index.setPlayers(detail::buildPlayerIndex(c.players));
        index.setUsers(detail::buildUserIndex(c.users));
        auto options = index.options(QStringLiteral("m"));
        benchmark::DoNotOptimize(options.data());
    }
    state.counters["players"] = kPlayers;
    state.counters["users"] = kUsers;
}

// The player index alone: the display form of every loaded row, merged and sorted.
void BM_BuildPlayerIndex(benchmark::State& state)
{
    const Club& c = club();
    for (auto _ : state) {
        auto players = detail::buildPlayerIndex(c.players);
        benchmark::DoNotOptimize(players.data());
    }
    state.counters["players"] = kPlayers;
}

// One keystroke on built indexes: the proposals, and Enter on a text that matches nobody (the
// worst case, every list walked).
void BM_OneKeystroke(benchmark::State& state)
{
    const Club& c = club();
    AdminSearchIndex index;
    index.setPlayers(detail::buildPlayerIndex(c.players));
    index.setUsers(detail::buildUserIndex(c.users));
    for (auto _ : state) {
        auto options = index.options(QStringLiteral("dur"));
        auto outcome = index.submit(QStringLiteral("zzz"));
        benchmark::DoNotOptimize(options.data());
        benchmark::DoNotOptimize(outcome);
    }
}

// One keystroke in the top bar's field of a shown window: the proposals computed, the list under
// the field refilled, laid out and painted. The texts cycle so that every key changes the list.
void BM_KeystrokeWithProposals(benchmark::State& state)
{
    const Club& c = club();
    QWidget window;
    window.resize(1280, 720);
    auto* field = new QLineEdit(&window);
    field->setGeometry(460, 20, 360, 36);
    AdminDesktopSearch search(field);
    search.setPlayers(detail::buildPlayerIndex(c.players));
    search.setUsers(detail::buildUserIndex(c.users));
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    // Typing starts once the window is on screen, drawn, and the field has the keyboard, as after a
    // click into it. The window's first full drawing (8 to 28 ms here) is not a keystroke's.
    const auto ready = [&window, field] {
        return field->hasFocus() && window.windowHandle() != nullptr && window.windowHandle()->isExposed();
    };
    const auto waitUntil = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ready() && std::chrono::steady_clock::now() < waitUntil) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    window.repaint();
    QApplication::processEvents();
    const QStringList texts = {QStringLiteral("m"),   QStringLiteral("ma"),  QStringLiteral("mar"),
                               QStringLiteral("mart"), QStringLiteral("d"),   QStringLiteral("du"),
                               QStringLiteral("é"),    QStringLiteral("łu"),  QStringLiteral("ив"),
                               QStringLiteral("zzz"),  QStringLiteral("le"),  QStringLiteral("lef")};
    qsizetype next = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        field->setText(texts.at(next));
        next = (next + 1) % texts.size();
        QApplication::processEvents(); // layout and paint
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) {
        state.counters["median_ms"] = millis[millis.size() / 2];
        state.counters["max_ms"] = millis.back();
    }
    if (!search.isPopupVisible() && texts.at((next + texts.size() - 1) % texts.size()) != QLatin1String("zzz")) {
        state.SkipWithError("the proposals are not shown");
    }
}

// The dashboard's figures from the loaded lists, as one refresh computes them: the players turned
// into their display form once, the month's meetings, the accounting overview and the nine
// counters (unread support conversations read their seen stamps from the preferences).
void BM_RecomputeDashboardStats(benchmark::State& state)
{
    const Club& c = club();
    // Dates as a club accumulates them, so that the reader of local dates is measured and not only
    // the cache in front of it: transactions over three seasons, certificates over two years, each
    // support message at its own second.
    QList<PlayerEntry> players = c.players;
    for (qsizetype i = 0; i < players.size(); ++i) {
        if (!players[i].medicalCertificateDate.isEmpty()) {
            players[i].medicalCertificateDate = QDate(2024, 9, 1).addDays(i % 730).toString(Qt::ISODate);
        }
    }
    QList<AccountingTransactionEntry> transactions = c.transactions;
    for (qsizetype i = 0; i < transactions.size(); ++i) {
        transactions[i].dateIso = QDate(2023, 12, 1).addDays((i * 7919) % 1100).toString(Qt::ISODate);
    }
    QList<SupportMessageEntry> messages = c.messages;
    const QDateTime firstMessage(QDate(2025, 10, 1), QTime(8, 0), Qt::UTC);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        messages[i].createdAt =
            firstMessage.addSecs(i * 20011).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    detail::AdminDesktopStatsSources sources;
    sources.users = c.users;
    sources.teams = c.teams;
    sources.events = c.events;
    sources.accessRequests = c.requests;
    const QDateTime now = Clock::now();
    for (auto _ : state) {
        sources.players = AdminPlayerProfileData::fromPlayerEntries(players);
        AdminAccountingOverview overview =
            buildAdminAccountingOverview(*sources.players, transactions, 1000.0, now);
        auto meetings = detail::dashboardCalendarEventsOf(c.events, now);
        sources.unreadSupportMessages = detail::unreadSupportCountOf(messages, QStringLiteral("admin"));
        AdminDesktopStats stats =
            detail::buildAdminDesktopStats(std::move(meetings), std::move(overview), sources);
        benchmark::DoNotOptimize(stats.pendingPayments);
    }
    state.counters["players"] = kPlayers;
    state.counters["transactions"] = static_cast<double>(c.transactions.size());
}

// The local backend serving the club, every route of the club API answering after `kRouteDelayMs`.
constexpr int kRouteDelayMs = 50;

ClubBackend& backend()
{
    static ClubBackend server(club().seed, kRouteDelayMs);
    return server;
}

// Runs `task` to its end on the event loop; the milliseconds it took.
template <typename T>
double millisOf(QCoro::Task<T> task)
{
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    auto run = [](QCoro::Task<T> inner, bool& finished) -> QCoro::Task<> {
        co_await std::move(inner);
        finished = true;
    }(std::move(task), done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of the dashboard's load: the same eight reads done the plain Qt way, all started at
// once on one QNetworkAccessManager, each answer read whole and parsed with QJsonDocument when it
// arrives, and each object of its lists turned into a record (a variant map). The milliseconds
// until the last one is read.
double plainQtLoadMillis(QNetworkAccessManager& manager, const char* const* routes, size_t count)
{
    const auto start = std::chrono::steady_clock::now();
    const QString base = QString::fromStdString(backend().baseUrl()) + QStringLiteral("/wp-json/club/v1");
    size_t pending = count;
    qsizetype parsed = 0;
    for (size_t i = 0; i < count; ++i) {
        QNetworkRequest request(QUrl(base + QString::fromLatin1(routes[i])));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("X-API-KEY", "bench-key");
        QNetworkReply* reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &pending, &parsed] {
            const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
            // Each list's objects turned into records, the plain way.
            for (const QJsonValue& value : document.object()) {
                for (const QJsonValue& item : value.toArray()) {
                    parsed += item.toObject().toVariantMap().size();
                }
            }
            reply->deleteLater();
            --pending;
        });
    }
    while (pending > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    benchmark::DoNotOptimize(parsed);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The dashboard's figures from the backend: every read the statistics need, against a backend that
// answers each route after 50 ms, then the figures computed. The goal is one round trip of the
// backend plus 20 ms. The backend's own round trip is the slowest of those reads made alone and
// left unread (`backend_ms`: the 50 ms, plus the time the local backend takes to write its largest
// list and send it). `round_trip_ms` is one small read.
// Each iteration loads twice. The first load starts right after the heap has handed its free pages
// back to the system, as the program does about a second after each burst of reads: every block
// the load builds is new memory, as for the first load after sign-in (`load_ms`, and `beyond_ms`,
// its median minus `backend_ms`). The second one follows at once, on the memory the first one
// freed, as a refresh soon after (`warm_load_ms`, `warm_beyond_ms`). A second that ends during a
// load still releases the heap there, as it would in the program. Each iteration also does the
// same eight reads the plain Qt way (`plain_load_ms`, `plain_beyond_ms`); `beyond_ratio` is our
// `beyond_ms` over the plain way's (goal: at most 0.31).
void BM_DashboardFiguresFromTheBackend(benchmark::State& state)
{
    backend();
    const ApiService api;
    const char* const routes[] = {"/players", "/accounting/transactions", "/accounting/settings", "/users",
                                  "/events", "/custom-teams", "/access-requests", "/support-messages"};
    std::vector<double> roundTrips;
    std::vector<double> slowestReads;
    std::vector<double> loads;
    std::vector<double> warmLoads;
    std::vector<double> plainLoads;
    QNetworkAccessManager plainManager;
    const auto load = [&api] {
        ResponseCache::instance().clear();
        AdminDesktopStats stats;
        const double millis = millisOf([](ApiService reader, AdminDesktopStats& out) -> QCoro::Task<> {
            out = co_await loadAdminDesktopStats(reader, QStringLiteral("admin"));
        }(api, stats));
        const bool filled =
            stats.playersCount == kPlayers && !stats.accountingOverview.transactions.isEmpty();
        return filled ? std::optional<double>(millis) : std::nullopt;
    };
    for (auto _ : state) {
        ResponseCache::instance().clear();
        roundTrips.push_back(millisOf(ApiService(api).getCustomTeams()));
        double slowest = 0;
        for (const char* route : routes) {
            slowest = std::max(slowest, millisOf(api::send("GET", QString::fromLatin1(route))));
        }
        slowestReads.push_back(slowest);
        ResponseCache::instance().clear();
        heap_release::releaseFreedMemoryNow();
        const std::optional<double> fresh = load();
        const std::optional<double> warm = fresh ? load() : std::nullopt;
        if (!fresh || !warm) {
            state.SkipWithError("the figures are not filled");
            break;
        }
        loads.push_back(*fresh);
        warmLoads.push_back(*warm);
        heap_release::releaseFreedMemoryNow();
        plainLoads.push_back(plainQtLoadMillis(plainManager, routes, std::size(routes)));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    if (!loads.empty()) {
        state.counters["round_trip_ms"] = median(roundTrips);
        state.counters["backend_ms"] = median(slowestReads);
        state.counters["load_ms"] = median(loads);
        state.counters["max_load_ms"] = *std::max_element(loads.begin(), loads.end());
        state.counters["beyond_ms"] = median(loads) - median(slowestReads);
        state.counters["warm_load_ms"] = median(warmLoads);
        state.counters["warm_beyond_ms"] = median(warmLoads) - median(slowestReads);
        state.counters["plain_load_ms"] = median(plainLoads);
        state.counters["plain_beyond_ms"] = median(plainLoads) - median(slowestReads);
        state.counters["beyond_ratio"] =
            (median(loads) - median(slowestReads)) / (median(plainLoads) - median(slowestReads));
    }
}

} // namespace

BENCHMARK(BM_SearchIndexesAndOneKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPlayerIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeWithProposals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeDashboardStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardFiguresFromTheBackend)->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Widgets);
}
