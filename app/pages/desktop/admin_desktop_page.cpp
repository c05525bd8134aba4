#include "pages/desktop/admin_desktop_page.h"

#include "core/text_case.h"
#include "pages/members/access_requests_page.h"
#include "pages/administration/admin_accounting_desktop_page.h"
#include "pages/calendar/admin_calendar_desktop_page.h"
#include "pages/coaching/admin_coach_desktop_page.h"
#include "pages/coaching/admin_coach_roster_desktop_page.h"
#include "pages/desktop/admin_dashboard_cards.h"
#include "pages/desktop/admin_desktop_search.h"
#include "pages/desktop/admin_desktop_sections.h"
#include "pages/desktop/admin_desktop_sidebar.h"
#include "pages/desktop/admin_desktop_top_bar.h"
#include "pages/players/admin_player_profile_content.h"
#include "pages/players/admin_player_profile_page.h"
#include "pages/players/admin_players_roster_content.h"
#include "pages/administration/admin_settings_desktop_page.h"
#include "pages/administration/admin_support_desktop_page.h"
#include "pages/teams/admin_teams_content.h"
#include "pages/desktop/admin_update_dialog.h"
#include "pages/calendar/events_page.h"
#include "pages/matchday/push_sender_page.h"
#include "pages/matchday/slide_home_page.h"
#include "pages/matchday/sponsors_page.h"
#include "pages/teams/teams_admin_page.h"
#include "pages/members/users_page.h"
#include "services/session_role_cache.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace detail {

namespace {

QString firstWord(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.trimmed().split(blanks, Qt::SkipEmptyParts).value(0);
}

// The e-mail's part before its first "@", or the whole e-mail when it holds none or starts with it.
QString emailLocalPart(const QString& email)
{
    const qsizetype at = email.indexOf(u'@');
    return at > 0 ? email.left(at) : email;
}

} // namespace

QString currentAdminFirstName(const QString& uid, const QList<UserEntry>& users,
                              const QString& authDisplayName, const QString& authEmail)
{
    const QString trimmedUid = uid.trimmed();
    if (!trimmedUid.isEmpty()) {
        for (const UserEntry& user : users) {
            if (user.firebaseUid.trimmed() != trimmedUid) {
                continue;
            }
            QString name = user.displayName.trimmed();
            if (name.isEmpty()) {
                const QString email = user.email.trimmed();
                name = email.isEmpty() ? QStringLiteral("Utilisateur inconnu") : emailLocalPart(email);
            }
            name = name.trimmed();
            if (!name.isEmpty()) {
                return text_case::capitalizeFirst(firstWord(name));
            }
        }
    }
    const QString displayName = authDisplayName.trimmed();
    if (!displayName.isEmpty()) {
        return text_case::capitalizeFirst(firstWord(displayName));
    }
    const QString email = authEmail.trimmed();
    if (!email.isEmpty()) {
        const qsizetype at = email.indexOf(u'@');
        const QString local = at >= 0 ? email.left(at) : email;
        if (!local.isEmpty()) {
            return text_case::capitalizeFirst(local);
        }
    }
    return QStringLiteral("Profil");
}

} // namespace detail

namespace {

int& refreshInterval()
{
    static int milliseconds = 300 * 1000;
    return milliseconds;
}

// The screens of the content area; a rebuild keeps the screen shown while its kind stays.
enum class ContentKind {
    dashboard,
    roster,
    profile,
    users,
    coach,
    coachRoster,
    teams,
    access,
    events,
    accounting,
    support,
    settings,
    sectionBody,
};

ContentKind contentKindOf(AdminDesktopSection section, bool hasSelectedPlayer)
{
    switch (section) {
    case AdminDesktopSection::dashboard:
        return ContentKind::dashboard;
    case AdminDesktopSection::players:
        return hasSelectedPlayer ? ContentKind::profile : ContentKind::roster;
    case AdminDesktopSection::users:
        return ContentKind::users;
    case AdminDesktopSection::coach:
        return ContentKind::coach;
    case AdminDesktopSection::coachRoster:
        return ContentKind::coachRoster;
    case AdminDesktopSection::teams:
        return ContentKind::teams;
    case AdminDesktopSection::access:
        return ContentKind::access;
    case AdminDesktopSection::events:
        return ContentKind::events;
    case AdminDesktopSection::accounting:
        return ContentKind::accounting;
    case AdminDesktopSection::support:
        return ContentKind::support;
    case AdminDesktopSection::settings:
        return ContentKind::settings;
    case AdminDesktopSection::push:
    case AdminDesktopSection::slides:
    case AdminDesktopSection::sponsors:
        break;
    }
    return ContentKind::sectionBody;
}

// The roster of the players section for the filter that is on.
struct RosterView {
    QList<AdminPlayerProfileData> players;
    QString title;
    QString heading;
    QString description;
    bool showButtons = false;
};

RosterView rosterView(const QList<AdminPlayerProfileData>& all, bool certificateIssues, bool pendingPayments,
                      bool incompleteProfiles)
{
    RosterView view;
    const auto keep = [&](const std::function<bool(const AdminPlayerProfileData&)>& test) {
        for (const AdminPlayerProfileData& player : all) {
            if (test(player)) {
                view.players.append(player);
            }
        }
    };
    if (certificateIssues) {
        keep(&detail::hasCertificateIssue);
        view.title = QStringLiteral("Certificats a verifier");
        view.heading = QStringLiteral("Certificats medicaux en attente");
        view.description =
            QStringLiteral("Uniquement les joueurs avec un certificat medical invalide ou expire.");
    } else if (pendingPayments) {
        keep([](const AdminPlayerProfileData& player) {
            return player.paymentAmount().isEmpty() || player.paymentMethod().isEmpty();
        });
        view.title = QStringLiteral("Paiements a verifier");
        view.heading = QStringLiteral("Paiements en attente");
        view.description =
            QStringLiteral("Uniquement les joueurs qui n ont pas de paiement valide enregistre.");
    } else if (incompleteProfiles) {
        keep([](const AdminPlayerProfileData& player) { return !player.hasCompletePlayerSheet(); });
        view.title = QStringLiteral("Profils incomplets");
        view.heading = QStringLiteral("Dossiers joueurs a completer");
        view.description = QStringLiteral("Uniquement les joueurs dont la fiche profil n est pas complete.");
    } else {
        view.players = all;
        view.title = QStringLiteral("Tous les joueurs");
        view.heading = QStringLiteral("Effectif complet");
        view.description = QStringLiteral("Tous les joueurs crees dans la base sont disponibles ici.");
        view.showButtons = true;
    }
    return view;
}

QCoro::Task<> nothingToDo()
{
    co_return;
}

QCoro::Task<std::optional<AdminPlayerProfileData>> noPlayer()
{
    co_return std::nullopt;
}

QCoro::Task<bool> notDeleted()
{
    co_return false;
}

// Runs a task that nobody waits for; its failure ends it quietly.
QCoro::Task<> detach(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

} // namespace

// ---- creation ----

AdminDesktopPage::AdminDesktopPage(QStringList slideOrder, SlideOrderCallback onSlideOrderChanged,
                                   QWidget* parent)
    : QWidget(parent)
    , m_slideOrder(std::move(slideOrder))
    , m_onSlideOrderChanged(std::move(onSlideOrderChanged))
{
    setObjectName(QStringLiteral("AdminDesktopPage"));
    // The frame keeps the keyboard focus itself until the user picks a control, so the search
    // field does not open focused.
    setFocusPolicy(Qt::ClickFocus);
    // The branding kept on this machine shows at once; the backend's replaces it when it arrives.
    try {
        m_branding = ClubBrandingService::loadCachedBranding();
    } catch (...) {
        m_branding = ClubBranding();
    }
    m_section = detail::initialSection(adminAccess());

    m_statsLoader = new AdminDesktopStatsLoader(m_api, {}, this);
    connect(m_statsLoader, &AdminDesktopStatsLoader::statsChanged, this, &AdminDesktopPage::rebuild);
    m_operations = new AdminPlayerOperations(this, m_api, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 0, 16);
    row->setSpacing(0);

    detail::DesktopAdminSidebar::Inputs sidebarInputs;
    m_sidebar = new detail::DesktopAdminSidebar(
        sidebarInputs, [this](AdminDesktopSection section) { detach(handleSectionTap(section)); });
    row->addWidget(m_sidebar);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 18, 32, 24);
    column->setSpacing(24);
    detail::DesktopAdminTopBar::Callbacks topBarCallbacks;
    topBarCallbacks.onOpen = [this] { detach(openCurrentSection()); };
    topBarCallbacks.onNotificationChosen = [this](AdminDesktopSection section) {
        detach(handleSectionTap(section));
    };
    topBarCallbacks.onProfileMenuChosen = [this](const QString& value) {
        if (value == detail::DesktopAdminTopBar::kLogoutValue) {
            signOut();
        }
    };
    m_topBar = new detail::DesktopAdminTopBar({}, std::move(topBarCallbacks), this);
    column->addWidget(m_topBar);
    m_contentArea = new QWidget(this);
    m_contentArea->setObjectName(QStringLiteral("desktopContentArea"));
    auto* contentLayout = new QVBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    column->addWidget(m_contentArea, 1);
    row->addLayout(column, 1);

    m_search = new AdminDesktopSearch(m_topBar->searchField(), this);
    m_search->setOpenPlayer([this](const AdminPlayerProfileData& player) {
        if (m_operations != nullptr) {
            m_operations->openPlayerProfile(player);
        }
    });
    m_search->setShowUsers([this](const QString& query) { openUserSearchResult(query); });

    // The name follows the account's profile (a display name set just after account creation).
    connect(m_authService.auth(), &FirebaseAuth::userChanged, this, &AdminDesktopPage::rebuild);

    rebuild();
    m_statsLoader->reload();
    startLoaders();

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(refreshInterval());
    connect(m_refreshTimer, &QTimer::timeout, this, &AdminDesktopPage::startLoaders);
    m_refreshTimer->start();
}

AdminDesktopPage::~AdminDesktopPage() = default;

void AdminDesktopPage::setRefreshIntervalMs(int milliseconds)
{
    refreshInterval() = std::max(1, milliseconds);
}

int AdminDesktopPage::refreshIntervalMs()
{
    return refreshInterval();
}

bool AdminDesktopPage::adminAccess() const
{
    return !(SessionRoleCache::isCoach() && !SessionRoleCache::isAdmin());
}

const AdminDesktopStats& AdminDesktopPage::stats() const
{
    return m_statsLoader->stats();
}

bool AdminDesktopPage::isLoadingStats() const
{
    return !m_statsLoader->hasLoaded() || m_statsLoader->isLoading();
}

QString AdminDesktopPage::signedInUid() const
{
    const std::optional<AuthUser> user = m_authService.currentUser();
    return user ? user->uid.trimmed() : QString();
}

QString AdminDesktopPage::currentAdminFirstName() const
{
    const std::optional<AuthUser> user = m_authService.currentUser();
    if (!user) {
        return detail::currentAdminFirstName(QString(), m_users, QString(), QString());
    }
    return detail::currentAdminFirstName(user->uid, m_users, user->displayName, user->email);
}

void AdminDesktopPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(detail::kDesktopBackground));
}

void AdminDesktopPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce) {
        return;
    }
    m_shownOnce = true;
    setFocus(Qt::OtherFocusReason);
    // Checks scheduled before the first frame run once it has been drawn.
    const auto pending = std::exchange(m_pendingUpdateChecks, {});
    for (const auto& [address, force] : pending) {
        QTimer::singleShot(0, this, [this, address, force] { checkForDesktopUpdate(address, force); });
    }
}

// ---- loaders ----

void AdminDesktopPage::startLoaders()
{
    loadPlayerSearchIndex();
    loadUserSearchIndex();
    loadCustomTeams();
    loadClubBranding();
    loadHeaderNotifications();
}

QCoro::Task<> AdminDesktopPage::loadPlayerSearchIndex()
{
    QPointer<AdminDesktopPage> self(this);
    const ApiService api = m_api;
    std::optional<QList<AdminPlayerProfileData>> players;
    try {
        players = co_await detail::readPlayerIndex(api);
    } catch (...) {
        players.reset();
    }
    if (!self || !players) {
        co_return;
    }
    const QString selectedId = self->m_selectedPlayer ? self->m_selectedPlayer->id() : QString();
    self->m_players = std::move(*players);
    if (!selectedId.isEmpty()) {
        self->m_selectedPlayer = detail::findPlayerById(self->m_players, selectedId);
    }
    self->rebuild();
}

QCoro::Task<> AdminDesktopPage::loadUserSearchIndex()
{
    QPointer<AdminDesktopPage> self(this);
    const ApiService api = m_api;
    std::optional<QList<UserEntry>> users;
    try {
        users = co_await detail::readUserIndex(api);
    } catch (...) {
        users.reset();
    }
    if (!self || !users) {
        co_return;
    }
    self->m_users = std::move(*users);
    self->rebuild();
}

QCoro::Task<> AdminDesktopPage::loadCustomTeams()
{
    QPointer<AdminDesktopPage> self(this);
    ApiService api = m_api;
    std::optional<QList<CustomTeamEntry>> teams;
    try {
        teams = (co_await api.getCustomTeams()).teams;
    } catch (...) {
        teams.reset();
    }
    if (!self || !teams) {
        co_return;
    }
    // By name, code unit by code unit (upper case before lower case, no accent folding).
    std::stable_sort(teams->begin(), teams->end(),
                     [](const CustomTeamEntry& a, const CustomTeamEntry& b) { return a.name < b.name; });
    self->m_customTeams = std::move(*teams);
    self->rebuild();
}

QCoro::Task<> AdminDesktopPage::loadClubBranding()
{
    QPointer<AdminDesktopPage> self(this);
    ClubBrandingService service = m_brandingService;
    std::optional<ClubBranding> branding;
    try {
        branding = co_await service.load();
    } catch (...) {
        branding.reset();
    }
    if (!self || !branding) {
        co_return;
    }
    self->m_branding = std::move(*branding);
    self->rebuild();
    self->scheduleUpdateCheck(self->m_branding.updateManifestUrl);
}

QCoro::Task<> AdminDesktopPage::loadHeaderNotifications()
{
    QPointer<AdminDesktopPage> self(this);
    const ApiService api = m_api;
    const QString uid = signedInUid();
    std::optional<QList<AdminHeaderNotification>> notifications;
    try {
        notifications = co_await ::loadHeaderNotifications(api, uid);
    } catch (...) {
        notifications.reset();
    }
    if (!self || !notifications) {
        co_return;
    }
    self->m_headerNotifications = std::move(*notifications);
    self->rebuild();
}

void AdminDesktopPage::refreshStats()
{
    m_statsLoader->reload();
    rebuild();
    startLoaders();
}

// ---- player operations host ----

void AdminDesktopPage::replaceIndexedPlayer(const AdminPlayerProfileData& player)
{
    for (AdminPlayerProfileData& entry : m_players) {
        if (entry.id() == player.id()) {
            entry = player;
        }
    }
    rebuild();
}

void AdminDesktopPage::reloadStats()
{
    m_statsLoader->reload();
    rebuild();
}

void AdminDesktopPage::setSelectedPlayer(std::optional<AdminPlayerProfileData> player)
{
    m_selectedPlayer = std::move(player);
    rebuild();
}

void AdminDesktopPage::showPlayersSection(std::optional<AdminPlayerProfileData> player,
                                          AdminRosterFilter filter, bool clearSearch)
{
    m_section = AdminDesktopSection::players;
    m_selectedPlayer = std::move(player);
    m_showCertificateIssues = filter == AdminRosterFilter::certificateIssues;
    m_showPendingPayments = filter == AdminRosterFilter::pendingPayments;
    m_showIncompleteProfiles = filter == AdminRosterFilter::incompleteProfiles;
    QLineEdit* field = m_topBar->searchField();
    if (clearSearch) {
        field->clear();
    }
    rebuild();
    if (clearSearch) {
        field->clearFocus();
    }
}

void AdminDesktopPage::openUserSearchResult(const QString& query)
{
    if (!detail::isSectionAllowed(AdminDesktopSection::users, adminAccess())) {
        return;
    }
    m_section = AdminDesktopSection::users;
    m_showCertificateIssues = false;
    m_showPendingPayments = false;
    m_showIncompleteProfiles = false;
    m_userSearchQuery = query.trimmed();
    rebuild();
}

// ---- sections ----

QCoro::Task<> AdminDesktopPage::handleSectionTap(AdminDesktopSection section)
{
    if (!detail::isSectionAllowed(section, adminAccess())) {
        co_return;
    }
    m_section = section;
    if (section == AdminDesktopSection::players) {
        m_selectedPlayer.reset();
    } else {
        m_showCertificateIssues = false;
        m_showPendingPayments = false;
        m_showIncompleteProfiles = false;
    }
    rebuild();
    if (section == AdminDesktopSection::dashboard) {
        m_lastPromptedUpdateVersion.clear();
        scheduleUpdateCheck(m_branding.updateManifestUrl, true);
    }
    if (!detail::isInlineSection(section)) {
        co_await openCurrentSection();
    }
}

QCoro::Task<> AdminDesktopPage::openCurrentSection()
{
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QWidget* page = nullptr;
    switch (m_section) {
    case AdminDesktopSection::users:
        page = new UsersPage(false, QString());
        break;
    case AdminDesktopSection::players:
        page = new AdminPlayerProfilePage(std::nullopt, {}, ClubBranding::kDefaultSeason);
        break;
    case AdminDesktopSection::teams:
        page = new TeamsAdminPage;
        break;
    case AdminDesktopSection::events:
        page = new EventsPage;
        break;
    case AdminDesktopSection::access:
        page = new AccessRequestsPage(false);
        break;
    case AdminDesktopSection::push:
        page = new PushSenderPage;
        break;
    case AdminDesktopSection::sponsors:
        page = new SponsorsPage;
        break;
    case AdminDesktopSection::slides:
        co_await openSlides();
        co_return;
    default:
        co_return;
    }
    co_await navigator->pushForResult(page);
}

QCoro::Task<> AdminDesktopPage::openSlides()
{
    QPointer<AdminDesktopPage> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    const std::any result = co_await navigator->pushForResult(new SlideHomePage(m_slideOrder));
    const auto* order = std::any_cast<QStringList>(&result);
    if (!self || order == nullptr || order->isEmpty()) {
        co_return;
    }
    self->m_slideOrder = *order;
    const SlideOrderCallback callback = self->m_onSlideOrderChanged;
    if (callback) {
        co_await callback(*order);
    }
}

// ---- branding and update prompt ----

QCoro::Task<> AdminDesktopPage::saveClubBranding(QString activeSeason, QString clubName, QString contactEmail,
                                                 QByteArray logoBytes, QString updateManifestUrl)
{
    QPointer<AdminDesktopPage> self(this);
    ClubBrandingService service = m_brandingService;
    // A failure passes to the settings screen unchanged.
    ClubBranding saved =
        co_await service.save(std::move(activeSeason), std::move(clubName), std::move(contactEmail),
                              std::move(logoBytes), std::move(updateManifestUrl));
    if (!self) {
        co_return;
    }
    self->m_branding = std::move(saved);
    self->m_statsLoader->reload();
    self->rebuild();
    self->scheduleUpdateCheck(self->m_branding.updateManifestUrl, true);
}

void AdminDesktopPage::scheduleUpdateCheck(const QString& manifestUrl, bool force)
{
    const QString address = manifestUrl.trimmed();
    if (address.isEmpty()) {
        return;
    }
    if (m_updateCheckScheduled && !force) {
        return;
    }
    m_updateCheckScheduled = true;
    if (!m_shownOnce) {
        m_pendingUpdateChecks.append({address, force});
        return;
    }
    QTimer::singleShot(0, this, [this, address, force] { checkForDesktopUpdate(address, force); });
}

QCoro::Task<> AdminDesktopPage::checkForDesktopUpdate(QString manifestUrl, bool force)
{
    QPointer<AdminDesktopPage> self(this);
    AppUpdateService service = m_updateService;
    std::optional<AppUpdateInfo> info;
    try {
        info = co_await service.checkForUpdate(manifestUrl);
    } catch (...) {
        co_return; // manifest unreachable or malformed: nothing is shown
    }
    if (!info || !self) {
        co_return;
    }
    if (!force && info->latestVersion == self->m_lastPromptedUpdateVersion) {
        co_return;
    }
    self->m_lastPromptedUpdateVersion = info->latestVersion;
    try {
        co_await self->showDesktopUpdateDialog(*info);
    } catch (...) {
    }
}

QCoro::Task<> AdminDesktopPage::showDesktopUpdateDialog(AppUpdateInfo info)
{
    QPointer<AdminDesktopPage> self(this);
    auto* card = new detail::AdminUpdateDialog(info);
    const std::optional<std::any> result =
        co_await OverlayDialog::show(this, card, detail::AdminUpdateDialog::overlayOptions(info));
    if (!self || !result) {
        co_return;
    }
    const auto* choice = std::any_cast<QString>(&*result);
    if (choice == nullptr || *choice != detail::AdminUpdateDialog::kUpdateChoiceDownload) {
        co_return;
    }
    const QString notice = co_await detail::openUpdateInstaller(info.installerUrl);
    if (self && !notice.isEmpty()) {
        self->showDesktopUpdateMessage(notice);
    }
}

void AdminDesktopPage::showDesktopUpdateMessage(const QString& text)
{
    SnackBarHost::hideCurrent();
    SnackBarHost::show(text);
}

// ---- sign-out ----

QCoro::Task<> AdminDesktopPage::signOut()
{
    if (m_signingOut) {
        co_return;
    }
    m_signingOut = true;
    QPointer<AdminDesktopPage> self(this);
    const AuthService auth = m_authService;
    co_await auth.signOutAnyway();
    if (self) {
        self->m_signingOut = false;
    }
}

// ---- drawing ----

void AdminDesktopPage::rebuild()
{
    const bool admin = adminAccess();
    const AdminDesktopStats& figures = stats();

    detail::DesktopAdminSidebar::Inputs sidebarInputs;
    sidebarInputs.section = m_section;
    sidebarInputs.pendingAccessRequests = figures.pendingAccessRequests;
    sidebarInputs.unreadSupport = figures.unreadSupportMessages;
    sidebarInputs.coach = SessionRoleCache::isCoach();
    sidebarInputs.adminAccess = admin;
    sidebarInputs.clubName = m_branding.clubName;
    sidebarInputs.logoBytes = m_branding.logoBytes;
    sidebarInputs.season = m_branding.activeSeason;
    m_sidebar->setInputs(sidebarInputs);

    const detail::AdminDesktopSectionInfo& about = detail::sectionInfo(m_section);
    detail::DesktopAdminTopBar::Inputs topBarInputs;
    topBarInputs.title = about.title;
    topBarInputs.subtitle = about.subtitle;
    topBarInputs.searchHint = about.searchHint;
    topBarInputs.adminName = currentAdminFirstName();
    topBarInputs.roleLabel = SessionRoleCache::isCoach() ? QStringLiteral("Coach") : QStringLiteral("Admin");
    topBarInputs.showOpenButton = !detail::isInlineSection(m_section);
    topBarInputs.notifications = m_headerNotifications;
    topBarInputs.notificationCount = figures.pendingAccessRequests + figures.unreadSupportMessages;
    topBarInputs.showBell = admin;
    m_topBar->setInputs(topBarInputs);

    // A coach-only session cannot open the users section, so its search proposes players only.
    m_search->setPlayers(m_players);
    m_search->setUsers(admin ? m_users : QList<UserEntry>());

    rebuildContent();
}

void AdminDesktopPage::rebuildContent()
{
    const ContentKind kind = contentKindOf(m_section, m_selectedPlayer.has_value());
    const bool same = m_content != nullptr && m_contentKind == static_cast<int>(kind);
    const AdminDesktopStats& figures = stats();
    const QString season = m_branding.activeSeason;
    QPointer<AdminDesktopPage> self(this);
    QPointer<AdminPlayerOperations> ops(m_operations);

    QWidget* next = same ? m_content : nullptr;
    switch (kind) {
    case ContentKind::dashboard: {
        auto* body = qobject_cast<AdminDashboardBody*>(next);
        if (body == nullptr) {
            AdminDashboardBody::Callbacks callbacks;
            callbacks.onSectionTap = [self](AdminDesktopSection section) {
                if (self) {
                    detach(self->handleSectionTap(section));
                }
            };
            callbacks.onOpenIncompleteProfiles = [ops] {
                if (ops) {
                    ops->openIncompleteProfilesRoster();
                }
            };
            callbacks.onOpenCertificateIssues = [ops] {
                if (ops) {
                    ops->openMedicalCertificateIssuesRoster();
                }
            };
            callbacks.onOpenPendingPayments = [ops] {
                if (ops) {
                    ops->openPendingPaymentsRoster();
                }
            };
            callbacks.onOpenAccounting = [self] {
                if (self) {
                    detach(self->handleSectionTap(AdminDesktopSection::accounting));
                }
            };
            body = new AdminDashboardBody(std::move(callbacks));
            next = body;
        }
        body->setStats(figures);
        break;
    }
    case ContentKind::roster: {
        const RosterView view =
            rosterView(m_players, m_showCertificateIssues, m_showPendingPayments, m_showIncompleteProfiles);
        auto* roster = qobject_cast<AdminPlayersRosterContent*>(next);
        if (roster == nullptr) {
            roster = new AdminPlayersRosterContent(
                view.players, season,
                [ops]() -> QCoro::Task<> { return ops ? ops->openCreatePlayerDialog() : nothingToDo(); },
                [ops]() -> QCoro::Task<> { return ops ? ops->renewAllPlayersPayments() : nothingToDo(); },
                [ops](AdminPlayerProfileData player, QString number) -> player_callbacks::UpdateResult {
                    return ops ? ops->updatePlayerLicense(std::move(player), std::move(number)) : noPlayer();
                },
                [ops](AdminPlayerProfileData player, QString amount,
                      QString method) -> player_callbacks::UpdateResult {
                    return ops ? ops->updatePlayerPayment(std::move(player), std::move(amount),
                                                          std::move(method))
                               : noPlayer();
                },
                [ops](AdminPlayerProfileData player, QString date) -> player_callbacks::UpdateResult {
                    return ops ? ops->updateMedicalCertificateDate(std::move(player), std::move(date))
                               : noPlayer();
                },
                [ops](AdminPlayerProfileData player) {
                    if (ops) {
                        ops->openPlayerProfile(player);
                    }
                },
                [ops](AdminPlayerProfileData player) -> QCoro::Task<> {
                    return ops ? ops->confirmDeletePlayer(std::move(player)) : nothingToDo();
                },
                view.title, view.heading, view.description, view.showButtons, view.showButtons);
            next = roster;
        } else {
            roster->setInputs(view.players, season, view.title, view.heading, view.description,
                              view.showButtons, view.showButtons);
        }
        break;
    }
    case ContentKind::profile: {
        auto* profile = qobject_cast<AdminPlayerProfileContent*>(next);
        if (profile == nullptr) {
            profile = new AdminPlayerProfileContent(
                m_selectedPlayer, m_customTeams, season,
                [ops](AdminPlayerProfileData player,
                      AdminPlayerDraft draft) -> player_callbacks::UpdateResult {
                    return ops ? ops->updatePlayerFromProfile(std::move(player), std::move(draft))
                               : noPlayer();
                },
                [ops](AdminPlayerProfileData player) -> QCoro::Task<bool> {
                    return ops ? ops->deletePlayerWithConfirmation(std::move(player)) : notDeleted();
                },
                [ops](AdminPlayerProfileData player, QString number) -> player_callbacks::UpdateResult {
                    return ops ? ops->updatePlayerLicense(std::move(player), std::move(number)) : noPlayer();
                },
                [ops](AdminPlayerProfileData player, QString amount,
                      QString method) -> player_callbacks::UpdateResult {
                    return ops ? ops->updatePlayerPayment(std::move(player), std::move(amount),
                                                          std::move(method))
                               : noPlayer();
                },
                [ops](AdminPlayerProfileData player, QString date) -> player_callbacks::UpdateResult {
                    return ops ? ops->updateMedicalCertificateDate(std::move(player), std::move(date))
                               : noPlayer();
                });
            next = profile;
        } else {
            profile->setInputs(m_selectedPlayer, m_customTeams, season);
        }
        break;
    }
    case ContentKind::users: {
        auto* users = qobject_cast<UsersPage*>(next);
        if (users == nullptr) {
            next = new UsersPage(true, m_userSearchQuery);
        } else {
            users->setInputs(true, m_userSearchQuery);
        }
        break;
    }
    case ContentKind::coach:
        if (next == nullptr) {
            next = new AdminCoachDesktopPage(
                [self] {
                    if (self) {
                        detach(self->handleSectionTap(AdminDesktopSection::events));
                    }
                },
                [self] {
                    if (self) {
                        detach(self->handleSectionTap(AdminDesktopSection::coachRoster));
                    }
                });
        }
        break;
    case ContentKind::coachRoster:
        if (next == nullptr) {
            next = new AdminCoachRosterDesktopPage(
                [ops](AdminPlayerProfileData player) {
                    if (ops) {
                        ops->openPlayerProfile(player);
                    }
                },
                [ops] {
                    if (ops) {
                        detach(ops->openCreatePlayerDialog());
                    }
                });
        }
        break;
    case ContentKind::teams:
        if (next == nullptr) {
            next = new AdminTeamsContent(false, {});
        }
        break;
    case ContentKind::access:
        if (next == nullptr) {
            next = new AccessRequestsPage(true);
        }
        break;
    case ContentKind::events: {
        auto* calendar = qobject_cast<AdminCalendarDesktopPage*>(next);
        if (calendar == nullptr) {
            next = new AdminCalendarDesktopPage(m_customTeams);
        } else {
            calendar->setTeams(m_customTeams);
        }
        break;
    }
    case ContentKind::accounting: {
        auto* accounting = qobject_cast<AdminAccountingDesktopPage*>(next);
        if (accounting == nullptr) {
            next = new AdminAccountingDesktopPage(season, [self]() -> QCoro::Task<> {
                // Starts the refresh and completes at once.
                if (self) {
                    self->refreshStats();
                }
                return nothingToDo();
            });
        } else {
            accounting->setSeasonLabel(season);
        }
        break;
    }
    case ContentKind::support:
        if (next == nullptr) {
            next = new AdminSupportDesktopPage([self] {
                if (self) {
                    self->refreshStats();
                }
            });
        }
        break;
    case ContentKind::settings: {
        auto* settings = qobject_cast<AdminSettingsDesktopPage*>(next);
        if (settings == nullptr) {
            next = new AdminSettingsDesktopPage(
                m_branding.clubName, m_branding.contactEmail, m_branding.activeSeason,
                m_branding.updateManifestUrl, m_branding.logoBytes,
                [self](QString activeSeason, QString clubName, QString contactEmail, QByteArray logoBytes,
                       QString updateManifestUrl) -> QCoro::Task<> {
                    if (!self) {
                        return nothingToDo();
                    }
                    return self->saveClubBranding(std::move(activeSeason), std::move(clubName),
                                                  std::move(contactEmail), std::move(logoBytes),
                                                  std::move(updateManifestUrl));
                });
        } else {
            settings->setInputs(m_branding.clubName, m_branding.contactEmail, m_branding.activeSeason,
                                m_branding.updateManifestUrl, m_branding.logoBytes);
        }
        break;
    }
    case ContentKind::sectionBody: {
        auto* body = qobject_cast<detail::DesktopSectionBody*>(next);
        if (body == nullptr) {
            next = new detail::DesktopSectionBody(m_section, figures, [self] {
                if (self) {
                    detach(self->openCurrentSection());
                }
            });
        } else {
            body->setInputs(m_section, figures);
        }
        break;
    }
    }

    if (next != m_content) {
        if (m_content != nullptr) {
            m_content->hide();
            m_content->deleteLater();
        }
        m_content = next;
        m_contentKind = static_cast<int>(kind);
        m_content->setParent(m_contentArea);
        m_contentArea->layout()->addWidget(m_content);
        m_content->show();
    }
}
