#pragma once

#include "pages/desktop/admin_desktop_notifications.h"
#include "pages/desktop/admin_desktop_section.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "pages/desktop/admin_player_operations.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/api/api_service.h"
#include "services/app_update_service.h"
#include "services/auth_service.h"
#include "services/club_branding_service.h"
#include "services/api/custom_team_entry.h"
#include "services/api/user_entry.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AccessRequestsPage;
class AdminAccountingDesktopPage;
class AdminCalendarDesktopPage;
class AdminCoachDesktopPage;
class AdminCoachRosterDesktopPage;
class AdminDashboardBody;
class AdminDesktopSearch;
class AdminPlayerProfileContent;
class AdminPlayersRosterContent;
class AdminSettingsDesktopPage;
class AdminSupportDesktopPage;
class AdminTeamsContent;
class QStackedWidget;
class QTimer;
class UsersPage;

namespace detail {
class DesktopAdminSidebar;
class DesktopAdminTopBar;
class DesktopSectionBody;

// The name the top bar shows for the signed-in user `uid` (trimmed; empty when nobody is signed
// in): the first matching entry of the user index (display name's first word, else the e-mail's
// part before "@"), else the authentication service's display name, else its e-mail, else "Profil".
QString currentAdminFirstName(const QString& uid, const QList<UserEntry>& users,
                              const QString& authDisplayName, const QString& authEmail);

// The roster of the players section for the filter that is on (the first of certificate issues,
// pending payments, incomplete profiles; none: every player with both header buttons).
struct RosterView {
    QList<AdminPlayerProfileData> players;
    QString title;
    QString heading;
    QString description;
    bool showButtons = false;
};
// `issues` holds certificateIssuesOf(all, today), worked out once per loaded list; without it (other
// size) the statuses are worked out here.
RosterView rosterView(const QList<AdminPlayerProfileData>& all, bool certificateIssues, bool pendingPayments,
                      bool incompleteProfiles, const QList<bool>& issues = {});
} // namespace detail

// The administration desktop: a sidebar of sections, a top bar (title, search, notifications,
// profile menu) and a content area showing the current section's screen. The frame owns the
// shared state (players, users, teams, branding, notifications, statistics) and hands values to
// the screens it embeds; every 300 seconds it reloads its indexes, teams, branding and
// notifications.
//
// How the embedded screens talk to the frame: a screen's constructor takes data only, and each
// rebuild of the frame hands the same screen its new values (setInputs() or the like). What the
// user asks for reaches the frame as a request signal of the screen (openPlayerRequested,
// updateLicenseRequested, ...). A request whose outcome the screen waits for is answered through
// the screen's slots: setBusy(true) while the frame takes the request (synchronously, inside the
// emit), then the result (applyUpdatedPlayer() with the player as re-read after an update, when
// there is one; applySaveResult() for the settings), then setBusy(false). The answers reach the
// screen only while it exists; a request that nobody is connected to does nothing.
class AdminDesktopPage : public QWidget, private AdminPlayerOperationsHost {
    Q_OBJECT
public:
    // Receives the new visible order of the home slides; completes when it has been kept.
    using SlideOrderCallback = std::function<QCoro::Task<void>(QStringList slideOrder)>;

    explicit AdminDesktopPage(QStringList slideOrder = {}, SlideOrderCallback onSlideOrderChanged = {},
                              QWidget* parent = nullptr);
    ~AdminDesktopPage() override;

    // Period of the refresh of the indexes, teams, branding and notifications (300 s by default;
    // tests shorten it). Read when a frame is created.
    static void setRefreshIntervalMs(int milliseconds);
    static int refreshIntervalMs();

    const QStringList& slideOrder() const { return m_slideOrder; }
    bool hasSlideOrderCallback() const { return static_cast<bool>(m_onSlideOrderChanged); }

    AdminDesktopSection section() const { return m_section; }
    // Whether the session may open the administrator sections (false for a coach without the
    // administrator role: only coach, coachRoster, players, teams and events are offered).
    bool adminAccess() const;
    const AdminDesktopStats& stats() const;
    // Whether the statistics are loading, or loaded and not shown yet.
    bool isLoadingStats() const;
    // Whether a load of the indexes, the teams, the branding or the notifications is running, or
    // what one gave is not shown yet.
    bool isLoadingIndexes() const;
    const QList<AdminPlayerProfileData>& players() const { return m_players; }
    const QList<UserEntry>& users() const { return m_users; }
    QList<CustomTeamEntry> customTeams() const override { return m_customTeams; }
    const QList<AdminHeaderNotification>& headerNotifications() const { return m_headerNotifications; }
    std::optional<AdminPlayerProfileData> selectedPlayer() const override { return m_selectedPlayer; }
    bool showCertificateIssues() const { return m_showCertificateIssues; }
    bool showPendingPayments() const { return m_showPendingPayments; }
    bool showIncompleteProfiles() const { return m_showIncompleteProfiles; }
    const QString& userSearchQuery() const { return m_userSearchQuery; }
    const ClubBranding& branding() const { return m_branding; }
    bool updateCheckScheduled() const { return m_updateCheckScheduled; }
    const QString& lastPromptedUpdateVersion() const { return m_lastPromptedUpdateVersion; }

    detail::DesktopAdminSidebar* sidebar() const { return m_sidebar; }
    detail::DesktopAdminTopBar* topBar() const { return m_topBar; }
    // The screen shown in the content area now.
    QWidget* sectionContent() const;
    AdminDesktopSearch* search() const { return m_search; }
    AdminPlayerOperations* playerOperations() const { return m_operations; }
    // The name shown in the top bar.
    QString currentAdminFirstName() const;

    // The one way the sidebar, the bell, the dashboard and the coach dashboard change the section.
    // Completes after a full-page section, when one was opened, has closed. A section the session
    // may not open changes nothing.
    QCoro::Task<> handleSectionTap(AdminDesktopSection section);
    // Opens the full page of the current section, when it has one; completes when it closes.
    QCoro::Task<> openCurrentSection();
    // Opens the administration home as a full page over the frame ("Home Admin" of the sidebar);
    // completes when it closes. The frame stays as it is underneath (section, filters, scroll),
    // and a slide order that the home's slides editor gives back becomes the frame's. Nothing
    // happens for a session without the administrator role, or while another page covers the frame.
    QCoro::Task<> openAdminHome();
    // Fresh statistics, then the indexes, teams, branding and notifications are read again.
    void refreshStats();
    // Saves the club branding; the failure passes to the caller and nothing of the frame changes.
    QCoro::Task<> saveClubBranding(QString activeSeason, QString clubName, QString contactEmail,
                                   QByteArray logoBytes, QString updateManifestUrl);

    // Redraws the frame from its state once the events at hand are handled: loads that arrive
    // together share one redraw. A redraw that happens meanwhile takes the place of the pending one.
    void scheduleRebuild();
    // How many times the frame has been redrawn from its state.
    quint64 rebuildCount() const { return m_rebuildCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The screens of the content area, in the order of the sections; the players section has two
    // (its roster, and a player's profile while one is selected), push, slides and sponsors share
    // the section body.
    enum class ContentKind {
        dashboard,
        coach,
        coachRoster,
        accounting,
        users,
        roster,
        profile,
        teams,
        events,
        access,
        sectionBody,
        settings,
        support,
    };
    // The generations of one of the frame's loaders. A load's result is applied unless the result
    // of a load started after it has been applied already: an older load that ends after a newer
    // one changes nothing.
    struct LoadGenerations {
        quint64 started = 0;
        quint64 applied = 0;
        int running = 0;
    };
    using LogCategory = const QLoggingCategory& (*)();

    // AdminPlayerOperationsHost
    QWidget* operationsWidget() override { return this; }
    QList<AdminPlayerProfileData> indexedPlayers() const override { return m_players; }
    void replaceIndexedPlayer(const AdminPlayerProfileData& player) override;
    QCoro::Task<> reloadPlayerIndex() override { return loadPlayerSearchIndex(); }
    QString activeSeason() const override { return m_branding.activeSeason; }
    void reloadStats() override;
    void setSelectedPlayer(std::optional<AdminPlayerProfileData> player) override;
    void showPlayersSection(std::optional<AdminPlayerProfileData> player, AdminRosterFilter filter,
                            bool clearSearch) override;

    // Loaders: each updates its own field when it completes; see runLoad().
    void startLoaders();
    QCoro::Task<> loadPlayerSearchIndex();
    QCoro::Task<> loadUserSearchIndex();
    QCoro::Task<> loadCustomTeams();
    QCoro::Task<> loadClubBranding();
    QCoro::Task<> loadHeaderNotifications();
    // The one shape of the loaders: runs `read`; a failure is logged under `category` as the load of
    // `what` and changes nothing; a result is handed to `apply` unless a newer load of the same
    // `generations` has been applied already.
    template <typename T>
    QCoro::Task<> runLoad(LoadGenerations AdminDesktopPage::*generations, LogCategory category,
                          const char* what, std::function<QCoro::Task<T>()> read,
                          std::function<void(T)> apply);

    // Branding and update prompt.
    void scheduleUpdateCheck(const QString& manifestUrl, bool force = false);
    QCoro::Task<> checkForDesktopUpdate(QString manifestUrl, bool force);
    QCoro::Task<> showDesktopUpdateDialog(AppUpdateInfo info);
    void showDesktopUpdateMessage(const QString& text);

    // Changes the section without waiting (the sidebar, the bell, the dashboard, the coach dashboard).
    void tapSection(AdminDesktopSection section);
    // Takes the filters of the screen shown off (its category chips, its calendar filters).
    void clearSectionFilters();
    QCoro::Task<> openSlides();
    // Keeps the slide order that the slides editor of the home gave back in `frame`, while it
    // lives, and hands it to the frame's owner.
    static QCoro::Task<> keepSlideOrder(QPointer<AdminDesktopPage> frame, QStringList order);
    void openUserSearchResult(const QString& query);
    QCoro::Task<> signOut();
    QString signedInUid() const;

    // The certificate status of each loaded player today (worked out again only for a new day or
    // a list of another size).
    const QList<bool>& certificateIssues();
    // Hands the current state to the sidebar, the top bar, the search and the content area.
    void rebuild();
    // Shows the screen of the current section: the screen shown stays and gets the new values
    // while its kind stays, else the kind's factory makes a new one.
    void rebuildContent();
    static ContentKind contentKindOf(AdminDesktopSection section, bool hasSelectedPlayer);
    // Dispatches to the factory of `kind`; `shown` is the screen shown now when it is of that kind.
    QWidget* sectionScreen(ContentKind kind, QWidget* shown);

    // One factory per screen, in the order of the sections. Each makes its screen and connects its
    // requests when `shown` is null, and hands the screen the frame's current values.
    QWidget* dashboardScreen(AdminDashboardBody* shown);
    QWidget* coachScreen(AdminCoachDesktopPage* shown);
    QWidget* coachRosterScreen(AdminCoachRosterDesktopPage* shown);
    QWidget* accountingScreen(AdminAccountingDesktopPage* shown);
    QWidget* usersScreen(UsersPage* shown);
    QWidget* rosterScreen(AdminPlayersRosterContent* shown);
    QWidget* profileScreen(AdminPlayerProfileContent* shown);
    QWidget* teamsScreen(AdminTeamsContent* shown);
    QWidget* eventsScreen(AdminCalendarDesktopPage* shown);
    QWidget* accessScreen(AccessRequestsPage* shown);
    QWidget* sectionBodyScreen(detail::DesktopSectionBody* shown);
    QWidget* settingsScreen(AdminSettingsDesktopPage* shown);
    QWidget* supportScreen(AdminSupportDesktopPage* shown);
    // Saves the branding the settings screen asked for and answers it.
    QCoro::Task<> serveBrandingSave(QPointer<AdminSettingsDesktopPage> screen, QString activeSeason,
                                    QString clubName, QString contactEmail, QByteArray logoBytes,
                                    QString updateManifestUrl);

    ApiService m_api;
    AppUpdateService m_updateService;
    ClubBrandingService m_brandingService;
    AuthService m_authService;
    QTimer* m_refreshTimer = nullptr;
    AdminDesktopStatsLoader* m_statsLoader = nullptr;
    AdminPlayerOperations* m_operations = nullptr;
    AdminDesktopSearch* m_search = nullptr;

    QStringList m_slideOrder;
    SlideOrderCallback m_onSlideOrderChanged;
    QList<AdminPlayerProfileData> m_players;
    QList<UserEntry> m_users;
    QList<CustomTeamEntry> m_customTeams;
    QList<AdminHeaderNotification> m_headerNotifications;
    std::optional<AdminPlayerProfileData> m_selectedPlayer;
    AdminDesktopSection m_section = AdminDesktopSection::dashboard;
    bool m_showCertificateIssues = false;
    bool m_showPendingPayments = false;
    bool m_showIncompleteProfiles = false;
    QString m_userSearchQuery;
    bool m_updateCheckScheduled = false;
    QString m_lastPromptedUpdateVersion;
    ClubBranding m_branding;
    // An update check waiting for the next drawn frame: its address and whether it is forced.
    QList<std::pair<QString, bool>> m_pendingUpdateChecks;
    bool m_shownOnce = false;
    bool m_rebuildPending = false;
    bool m_firstLoadsPending = false; // the reads of the frame's start, sent on the turn after it
    // The certificate status of each of m_players on m_certificateDay.
    QList<bool> m_certificateIssues;
    QDate m_certificateDay;
    quint64 m_rebuildCount = 0;

    LoadGenerations m_playerIndexLoads;
    LoadGenerations m_userIndexLoads;
    LoadGenerations m_teamLoads;
    LoadGenerations m_brandingLoads;
    LoadGenerations m_notificationLoads;

    detail::DesktopAdminSidebar* m_sidebar = nullptr;
    detail::DesktopAdminTopBar* m_topBar = nullptr;
    QStackedWidget* m_contentArea = nullptr;
    std::optional<ContentKind> m_contentKind;
    bool m_signingOut = false;
};
