#pragma once

#include "pages/desktop/admin_accounting_overview.h"
#include "pages/desktop/admin_dashboard_calendar_card.h"
#include "services/api/api_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// The desktop's figures: read by the sidebar badges, the bell, the dashboard and the placeholder
// of a full-page section. The default value is the all-zero record drawn until the first load ends.
struct AdminDesktopStats {
    int usersCount = 0;
    int playersCount = 0;
    int teamsCount = 0;
    int eventsCount = 0;
    AdminAccountingOverview accountingOverview; // its sums: `transactions` stays empty
    QList<DashboardCalendarEventSummary> calendarEvents; // this month's meetings, by date
    QSet<int> calendarEventDays;
    int incompleteProfiles = 0;
    int certificateIssues = 0;
    int pendingPayments = 0;
    int pendingAccessRequests = 0;
    int unreadSupportMessages = 0;
};

namespace detail {

// Players whose medical certificate reads "INVALIDE" or "EXPIRE".
bool hasCertificateIssue(const AdminPlayerProfileData& player, QDate today);
// hasCertificateIssue for every player, in the order of `players` (each distinct date read once).
QList<bool> certificateIssuesOf(const QList<AdminPlayerProfileData>& players, QDate today);
// The three player counters from one list of players.
struct PlayerCounters {
    int incompleteProfiles = 0;
    int certificateIssues = 0;
    int pendingPayments = 0;
};
// A club's whole list is counted in slices side by side.
PlayerCounters countPlayers(const QList<AdminPlayerProfileData>& players, QDate today);

// The lists behind the counters, each absent when its read failed.
struct AdminDesktopStatsSources {
    std::optional<QList<UserEntry>> users;
    std::optional<QList<AdminPlayerProfileData>> players; // in their display form
    std::optional<QList<CustomTeamEntry>> teams;
    std::optional<QList<EventEntry>> events;
    std::optional<QList<AccessRequestEntry>> accessRequests;
    std::optional<int> unreadSupportMessages; // unreadSupportCountOf the messages read
};
// The record from the month's meetings, the overview and the lists read; a missing list counts 0.
AdminDesktopStats buildAdminDesktopStats(QList<DashboardCalendarEventSummary> meetings,
                                         AdminAccountingOverview overview,
                                         const AdminDesktopStatsSources& sources);
// The unread support conversations of `signedInUid` among `messages`; 0 when the preferences that
// hold the seen stamps cannot be read.
int unreadSupportCountOf(const QList<SupportMessageEntry>& messages, const QString& signedInUid);
// The overview from the lists read (all-zero when the players or the transactions are missing).
AdminAccountingOverview accountingOverviewOf(const std::optional<QList<AdminPlayerProfileData>>& players,
                                             std::optional<AdminAccountingTransactionTotals> transactions,
                                             double openingBalance);

} // namespace detail

// The accounting figures from the players, the transactions and the opening balance (0 when the
// settings cannot be read). Never fails: any other failure gives the all-zero overview.
QCoro::Task<AdminAccountingOverview> loadAccountingOverview(ApiService api);
// Loads every figure. Never fails: a counter that cannot be read counts 0, the other figures stay.
// `signedInUid` selects the administrator whose seen support conversations count as read.
QCoro::Task<AdminDesktopStats> loadAdminDesktopStats(ApiService api, QString signedInUid);

// Runs the statistics loads of the desktop and keeps the figures of the newest one: a load that a
// newer one replaced changes nothing when it ends.
class AdminDesktopStatsLoader : public QObject {
    Q_OBJECT
public:
    using UidProvider = std::function<QString()>;

    // `uid` gives the signed-in administrator's uid at the start of each load (the
    // authentication service's by default).
    explicit AdminDesktopStatsLoader(ApiService api = ApiService(), UidProvider uid = {},
                                     QObject* parent = nullptr);

    // Starts a fresh load; the running one, if any, no longer counts.
    void reload();
    // The figures of the newest load that has finished (the all-zero record before).
    const AdminDesktopStats& stats() const { return m_stats; }
    bool hasLoaded() const { return m_loaded; }
    bool isLoading() const { return m_running > 0 && m_finishedGeneration != m_generation; }
    // Loads still running, the ones that no longer count included.
    int runningLoads() const { return m_running; }
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    // The newest load has finished and its figures are in stats().
    void statsChanged();

private:
    static QCoro::Task<> run(QPointer<AdminDesktopStatsLoader> self, ApiService api, QString uid,
                             quint64 generation);

    ApiService m_api;
    UidProvider m_uid;
    AdminDesktopStats m_stats;
    bool m_loaded = false;
    quint64 m_generation = 0;
    quint64 m_finishedGeneration = 0;
    int m_running = 0;
};
