#include "pages/desktop/admin_desktop_stats.h"

#include "core/in_slices.h"
#include "core/log.h"
#include "core/off_thread.h"
#include "core/value_once.h"
#include "pages/desktop/admin_desktop_notifications.h"
#include "services/auth_service.h"
#include "services/net/app_error.h"

#include <QHash>

#include <algorithm>
#include <exception>

namespace {

constexpr qsizetype kConvertOffThreadFrom = 500;

// Waits for the read of `what`; its failure gives nothing (the counters that need it then count 0).
template <typename T>
QCoro::Task<std::optional<T>> safeRead(QCoro::Task<T> read, const char* what)
{
    try {
        co_return co_await std::move(read);
    } catch (...) {
        logFailure(lcUi(), what, std::current_exception());
        co_return std::nullopt;
    }
}

// The players in their display form, converted once for every figure that needs them.
QCoro::Task<QList<AdminPlayerProfileData>> readPlayerProfiles(ApiService api)
{
    const PlayersResponse response = co_await api.getPlayers();
    auto convert = [players = response.players] { return AdminPlayerProfileData::fromPlayerEntries(players); };
    // A club's whole list is converted on the thread pool, beside the other reads.
    if (response.players.size() < kConvertOffThreadFrom) {
        co_return convert();
    }
    co_return co_await runOffThread(std::move(convert));
}

QCoro::Task<double> readOpeningBalance(ApiService api)
{
    const AccountingSettingsResponse settings = co_await api.getAccountingSettings();
    co_return settings.openingBalance;
}

// The transactions' part of the accounting figures, worked out as soon as they are read; with the
// transactions themselves when `listed` (totalAccountingTransactions).
QCoro::Task<AdminAccountingTransactionTotals> readTransactionTotals(ApiService api, bool listed)
{
    QList<AccountingTransactionEntry> entries = co_await api.getAccountingTransactions();
    const bool large = entries.size() >= kConvertOffThreadFrom;
    auto total = [entries = std::move(entries), now = Clock::now(), listed] {
        return totalAccountingTransactions(entries, now, listed);
    };
    if (!large) {
        co_return total();
    }
    co_return co_await runOffThread(std::move(total));
}

QCoro::Task<QList<UserEntry>> readUsers(ApiService api)
{
    const UsersResponse response = co_await api.getUsers();
    co_return response.users;
}

QCoro::Task<QList<CustomTeamEntry>> readTeams(ApiService api)
{
    const CustomTeamsResponse response = co_await api.getCustomTeams();
    co_return response.teams;
}

QCoro::Task<QList<EventEntry>> readEvents(ApiService api)
{
    const EventsResponse response = co_await api.getEvents();
    co_return response.events;
}

// The unread support conversations, counted as soon as the messages are read: the seen stamps
// come from the preferences, read on the thread pool.
QCoro::Task<int> readUnreadSupportCount(ApiService api, QString signedInUid)
{
    QList<SupportMessageEntry> messages = co_await api.getSupportMessages(QStringLiteral("all"));
    auto count = [messages = std::move(messages), uid = std::move(signedInUid)] {
        return detail::unreadSupportCountOf(messages, uid);
    };
    co_return co_await runOffThread(std::move(count));
}

QString signedInUid()
{
    const auto user = AuthService().currentUser();
    return user ? user->uid.trimmed() : QString();
}

} // namespace

namespace detail {

bool hasCertificateIssue(const AdminPlayerProfileData& player, QDate today)
{
    const QString label = player.medicalCertificateStatusLabel(today).trimmed().toUpper();
    return label == QLatin1String("INVALIDE") || label == QLatin1String("EXPIRE");
}

QList<bool> certificateIssuesOf(const QList<AdminPlayerProfileData>& players, QDate today)
{
    // Each distinct certificate date once: the status depends on nothing else.
    QHash<QString, bool> issueByDate;
    QList<bool> issues;
    issues.reserve(players.size());
    for (const auto& player : players) {
        issues.append(valueOnce(issueByDate, player.medicalCertificateDate(),
                                [&] { return hasCertificateIssue(player, today); }));
    }
    return issues;
}

PlayerCounters countPlayers(const QList<AdminPlayerProfileData>& players, QDate today)
{
    const auto parts = in_slices::eachSlice(players, [today](const AdminPlayerProfileData* first,
                                                             const AdminPlayerProfileData* last) {
        PlayerCounters counters;
        // Each distinct certificate date once: the status depends on nothing else.
        QHash<QString, bool> issueByDate;
        for (; first != last; ++first) {
            const AdminPlayerProfileData& player = *first;
            counters.incompleteProfiles += player.hasCompletePlayerSheet() ? 0 : 1;
            counters.pendingPayments += player.hasPayment() ? 0 : 1;
            const bool issue = valueOnce(issueByDate, player.medicalCertificateDate(),
                                         [&] { return hasCertificateIssue(player, today); });
            counters.certificateIssues += issue ? 1 : 0;
        }
        return counters;
    });
    PlayerCounters total;
    for (const PlayerCounters& part : parts) {
        total.incompleteProfiles += part.incompleteProfiles;
        total.certificateIssues += part.certificateIssues;
        total.pendingPayments += part.pendingPayments;
    }
    return total;
}

AdminDesktopStats buildAdminDesktopStats(QList<DashboardCalendarEventSummary> meetings,
                                         AdminAccountingOverview overview,
                                         const AdminDesktopStatsSources& sources)
{
    AdminDesktopStats stats;
    for (const auto& meeting : meetings) {
        stats.calendarEventDays.insert(meeting.day);
    }
    stats.calendarEvents = std::move(meetings);
    stats.accountingOverview = std::move(overview);
    if (sources.users) {
        stats.usersCount = static_cast<int>(sources.users->size());
    }
    if (sources.players) {
        const QList<AdminPlayerProfileData>& players = *sources.players;
        stats.playersCount = static_cast<int>(players.size());
        const PlayerCounters counters = countPlayers(players, detail::today());
        stats.incompleteProfiles = counters.incompleteProfiles;
        stats.certificateIssues = counters.certificateIssues;
        stats.pendingPayments = counters.pendingPayments;
    }
    if (sources.teams) {
        stats.teamsCount = static_cast<int>(sources.teams->size());
    }
    if (sources.events) {
        stats.eventsCount = static_cast<int>(sources.events->size());
    }
    if (sources.accessRequests) {
        stats.pendingAccessRequests = static_cast<int>(std::count_if(
            sources.accessRequests->cbegin(), sources.accessRequests->cend(), &isPendingAccessRequest));
    }
    stats.unreadSupportMessages = sources.unreadSupportMessages.value_or(0);
    return stats;
}

int unreadSupportCountOf(const QList<SupportMessageEntry>& messages, const QString& signedInUid)
{
    try {
        return countUnreadSupportNotifications(messages, signedInUid);
    } catch (const std::exception&) {
        logFailure(lcUi(), "counting the unread support messages", std::current_exception());
        return 0; // the preferences cannot be read
    }
}

} // namespace detail

QCoro::Task<AdminAccountingOverview> loadAccountingOverview(ApiService api)
{
    // The three reads start together.
    auto players = safeRead(readPlayerProfiles(api), "reading the players for the accounting overview");
    auto transactions = safeRead(readTransactionTotals(api, true), "reading the accounting transactions");
    auto openingBalance = safeRead(readOpeningBalance(api), "reading the opening balance");
    const auto profiles = co_await std::move(players);
    auto totals = co_await std::move(transactions);
    // Without the settings the figures start from 0.
    const double balance = (co_await std::move(openingBalance)).value_or(0.0);
    co_return detail::accountingOverviewOf(profiles, std::move(totals), balance);
}

namespace detail {

AdminAccountingOverview accountingOverviewOf(const std::optional<QList<AdminPlayerProfileData>>& players,
                                             std::optional<AdminAccountingTransactionTotals> transactions,
                                             double openingBalance)
{
    if (!players || !transactions) {
        return AdminAccountingOverview(); // the failure is logged by its read
    }
    try {
        return buildAdminAccountingOverview(*players, std::move(*transactions), openingBalance);
    } catch (...) {
        logFailure(lcUi(), "building the accounting overview", std::current_exception());
        return AdminAccountingOverview();
    }
}

} // namespace detail

QCoro::Task<AdminDesktopStats> loadAdminDesktopStats(ApiService api, QString signedInUid)
{
    // Every read starts before the first wait; identical reads share one request.
    auto meetings = loadDashboardCalendarEvents(api);
    auto users = safeRead(readUsers(api), "reading the users for the statistics");
    auto players = safeRead(readPlayerProfiles(api), "reading the players for the statistics");
    // The figures show the sums only: the transactions themselves (a club's whole ledger, sorted)
    // would stay in memory with them for nothing.
    auto transactions = safeRead(readTransactionTotals(api, false), "reading the accounting transactions");
    auto openingBalance = safeRead(readOpeningBalance(api), "reading the opening balance");
    auto teams = safeRead(readTeams(api), "reading the teams for the statistics");
    auto events = safeRead(readEvents(api), "reading the events for the statistics");
    auto requests = safeRead(api.getAccessRequests(), "reading the access requests for the statistics");
    auto unreadSupport = safeRead(readUnreadSupportCount(api, signedInUid),
                                  "reading the support messages for the statistics");

    detail::AdminDesktopStatsSources sources;
    sources.users = co_await std::move(users);
    sources.players = co_await std::move(players);
    auto totals = co_await std::move(transactions);
    const double balance = (co_await std::move(openingBalance)).value_or(0.0);
    sources.teams = co_await std::move(teams);
    sources.events = co_await std::move(events);
    sources.accessRequests = co_await std::move(requests);
    sources.unreadSupportMessages = co_await std::move(unreadSupport);
    auto meetingList = co_await std::move(meetings);
    // The licence payments and the counters go through every player: worked out on the thread
    // pool, so that the figures' arrival does not hold the interface up (the transactions' totals
    // were worked out as they arrived).
    auto work = [sources = std::move(sources), totals = std::move(totals), balance,
                 meetingList = std::move(meetingList)]() mutable {
        AdminAccountingOverview overview = detail::accountingOverviewOf(sources.players, std::move(totals), balance);
        return detail::buildAdminDesktopStats(std::move(meetingList), std::move(overview), sources);
    };
    co_return co_await runOffThread(std::move(work));
}

// ---------------------------------------------------------------------------------------------
// AdminDesktopStatsLoader

AdminDesktopStatsLoader::AdminDesktopStatsLoader(ApiService api, UidProvider uid, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_uid(uid ? std::move(uid) : UidProvider(&signedInUid))
{}

void AdminDesktopStatsLoader::reload()
{
    ++m_generation;
    ++m_running;
    run(QPointer<AdminDesktopStatsLoader>(this), m_api, m_uid(), m_generation);
}

QCoro::Task<> AdminDesktopStatsLoader::run(QPointer<AdminDesktopStatsLoader> self, ApiService api,
                                           QString uid, quint64 generation)
{
    AdminDesktopStats stats;
    try {
        stats = co_await loadAdminDesktopStats(std::move(api), std::move(uid));
    } catch (...) {
        // The load never fails; should it, the figures stay as they are.
        logFailure(lcUi(), "loading the statistics", std::current_exception());
        if (self) {
            --self->m_running;
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    --self->m_running;
    if (generation != self->m_generation) {
        co_return; // a newer load replaced this one
    }
    self->m_stats = std::move(stats);
    self->m_loaded = true;
    self->m_finishedGeneration = generation;
    Q_EMIT self->statsChanged();
}
