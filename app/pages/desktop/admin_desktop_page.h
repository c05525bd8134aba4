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
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class AdminDesktopSearch;
class QTimer;

namespace detail {
class DesktopAdminSidebar;
class DesktopAdminTopBar;

// The name the top bar shows for the signed-in user `uid` (trimmed; empty when nobody is signed
// in): the first matching entry of the user index (display name's first word, else the e-mail's
// part before "@"), else the authentication service's display name, else its e-mail, else "Profil".
QString currentAdminFirstName(const QString& uid, const QList<UserEntry>& users,
                              const QString& authDisplayName, const QString& authEmail);
} // namespace detail

// The administration desktop: a sidebar of sections, a top bar (title, search, notifications,
// profile menu) and a content area showing the current section's screen. The frame owns the
// shared state (players, users, teams, branding, notifications, statistics) and hands values and
// callbacks to the screens it embeds; every 300 seconds it reloads its indexes, teams, branding and
// notifications.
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
    bool isLoadingStats() const;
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
    QWidget* sectionContent() const { return m_content; }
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
    // Fresh statistics, then the indexes, teams, branding and notifications are read again.
    void refreshStats();
    // Saves the club branding; the failure passes to the caller and nothing of the frame changes.
    QCoro::Task<> saveClubBranding(QString activeSeason, QString clubName, QString contactEmail,
                                   QByteArray logoBytes, QString updateManifestUrl);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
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

    // Loaders: each updates its own field when it completes and swallows its failures.
    void startLoaders();
    QCoro::Task<> loadPlayerSearchIndex();
    QCoro::Task<> loadUserSearchIndex();
    QCoro::Task<> loadCustomTeams();
    QCoro::Task<> loadClubBranding();
    QCoro::Task<> loadHeaderNotifications();

    // Branding and update prompt.
    void scheduleUpdateCheck(const QString& manifestUrl, bool force = false);
    QCoro::Task<> checkForDesktopUpdate(QString manifestUrl, bool force);
    QCoro::Task<> showDesktopUpdateDialog(AppUpdateInfo info);
    void showDesktopUpdateMessage(const QString& text);

    QCoro::Task<> openSlides();
    void openUserSearchResult(const QString& query);
    QCoro::Task<> signOut();
    QString signedInUid() const;

    // Hands the current state to the sidebar, the top bar, the search and the content area.
    void rebuild();
    void rebuildContent();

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

    detail::DesktopAdminSidebar* m_sidebar = nullptr;
    detail::DesktopAdminTopBar* m_topBar = nullptr;
    QWidget* m_contentArea = nullptr;
    QWidget* m_content = nullptr;
    int m_contentKind = -1;
    bool m_signingOut = false;
};
