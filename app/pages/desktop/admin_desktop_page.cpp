/*
 * Runs the desktop administration frame: a sidebar and a top bar around a content area that shows
 * one section's screen at a time. User actions change the frame's members (section, selected
 * player, roster filters, user search) and then call rebuild(), which passes the current values to
 * the sidebar, the top bar, the search and the screen. Background reads go through runLoad(),
 * which drops results older than the one applied and lets its callers queue a shared rebuild.
 * Screens answer by signals, to the frame or to the player operations object. Coroutines that
 * touch the frame after a wait check a QPointer to it first.
 */
#include "pages/desktop/admin_desktop_page.h"

#include "main/startup_probe.h"
#include "pages/desktop/slide_order_flow.h"

#include "core/detached_task.h"
#include "core/off_thread.h"

#include "core/log.h"
#include "core/text_case.h"
#include "pages/members/access_requests_page.h"
#include "pages/administration/admin_accounting_desktop_page.h"
#include "pages/administration/admin_home_page.h"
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
#include "services/net/app_error.h"
#include "services/session_role_cache.h"
#include "ui/assets.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

namespace detail {

namespace {

// Blank text gives an empty string: value(0) returns a default QString when the split leaves no
// part, where at(0) would be out of range.
QString firstWord(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.trimmed().split(blanks, Qt::SkipEmptyParts).value(0);
}

// The e-mail's part before its first "@", or the whole e-mail when it holds none or starts with it.
QString emailLocalPart(const QString& email)
{
    // The test is > 0, not >= 0, so "@club" stays whole: a non-empty e-mail never turns into an
    // empty name here.
    const qsizetype at = email.indexOf(u'@');
    return at > 0 ? email.left(at) : email;
}

} // namespace

// Tries the sources in order: the user entry with this uid, the account's display name, the
// account's e-mail, then the fixed "Profil". The first one that yields text wins, so a name in the
// user list hides the one held by the account.
QString currentAdminFirstName(const QString& uid, const QList<UserEntry>& users,
                              const QString& authDisplayName, const QString& authEmail)
{
    const QString trimmedUid = uid.trimmed();
    // Without this test a signed-out call, which passes an empty uid, would match any user entry
    // whose own uid is blank.
    if (!trimmedUid.isEmpty()) {
        for (const UserEntry& user : users) {
            if (user.firebaseUid.trimmed() != trimmedUid) {
                continue;
            }
            QString name = user.displayName.trimmed();
            if (name.isEmpty()) {
                const QString email = user.email.trimmed();
                // A matched entry with neither name nor e-mail still ends the search: the
                // placeholder goes through firstWord() below, which leaves "Utilisateur".
                name = email.isEmpty() ? QStringLiteral("Utilisateur inconnu") : emailLocalPart(email);
            }
            // Trims again because the local part may end in a blank: "marie @club" is cut to
            // "marie ".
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
        // Unlike emailLocalPart(), an "@" in first position gives an empty local part here, so
        // "@club" falls through to "Profil".
        const qsizetype at = email.indexOf(u'@');
        const QString local = at >= 0 ? email.left(at) : email;
        if (!local.isEmpty()) {
            return text_case::capitalizeFirst(local);
        }
    }
    return QStringLiteral("Profil");
}

} // namespace detail

namespace detail {

// The flags are tested in the order certificate, payment, profile, and the first true one decides
// both the players and the texts; with none set, the whole list is shown. Players keep their order
// from `all`. `issues` matters only for the certificate filter.
RosterView rosterView(const QList<AdminPlayerProfileData>& all, bool certificateIssues, bool pendingPayments,
                      bool incompleteProfiles, const QList<bool>& issues)
{
    RosterView view;
    // Appends the players that pass the test, in list order; used by the filters that can judge a
    // player alone, without the position-based flags.
    const auto keep = [&](const std::function<bool(const AdminPlayerProfileData&)>& test) {
        for (const AdminPlayerProfileData& player : all) {
            if (test(player)) {
                view.players.append(player);
            }
        }
    };
    if (certificateIssues) {
        // The flags are matched to players by position, so a list of another length cannot be
        // used: with 3 players and 2 flags, at(2) would be out of range. In that case they are
        // worked out again for today. Equal length is the only check, so the caller must pass
        // flags in the order of `all`.
        const QList<bool> known = issues.size() == all.size() ? issues : certificateIssuesOf(all, detail::today());
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (known.at(i)) {
                view.players.append(all.at(i));
            }
        }
        view.title = QStringLiteral("Certificats a verifier");
        view.heading = QStringLiteral("Certificats medicaux en attente");
        view.description =
            QStringLiteral("Uniquement les joueurs avec un certificat medical invalide ou expire.");
    } else if (pendingPayments) {
        // One empty value is enough: a player with an amount but no payment method is listed too.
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
        // Set for the unfiltered list only; rosterScreen() passes this one value for both of the
        // roster's button arguments.
        view.showButtons = true;
    }
    return view;
}

} // namespace detail

namespace {

// How long a screen left for another stays, hidden, before it is deleted.
constexpr int kLeavingScreenDeleteMs = 500;

// What the sidebar shows for the frame's state.
detail::DesktopAdminSidebar::Inputs sidebarInputsFor(AdminDesktopSection section, const AdminDesktopStats& figures,
                                                     bool adminAccess, const ClubBranding& branding)
{
    // The coach role is read from the session cache at this moment, so a change of role reaches
    // the sidebar with the next setInputs(), not by itself.
    detail::DesktopAdminSidebar::Inputs inputs;
    inputs.section = section;
    inputs.pendingAccessRequests = figures.pendingAccessRequests;
    inputs.unreadSupport = figures.unreadSupportMessages;
    inputs.coach = SessionRoleCache::isCoach();
    inputs.adminAccess = adminAccess;
    inputs.clubName = branding.clubName;
    inputs.logoBytes = branding.logoBytes;
    inputs.season = branding.activeSeason;
    return inputs;
}

// Holds the interval shared by all frames and returns a reference, so that the setter can write
// through it. The start value is 300 * 1000 = 300000 ms, five minutes.
int& refreshInterval()
{
    static int milliseconds = 300 * 1000;
    return milliseconds;
}


// Serves a request that `screen` waits for: the screen is busy while `operation` runs. The player
// operations report their own failures; one that still escapes is logged and frees the screen.
template <typename Screen>
QCoro::Task<> serveRequest(QPointer<Screen> screen, std::function<QCoro::Task<>()> operation)
{
    // When the screen has already gone, the operation is not started at all.
    if (!screen) {
        co_return;
    }
    screen->setBusy(true);
    try {
        // `operation` is a by-value parameter, so it and its captures live in this coroutine's
        // frame for the whole wait, after the slot that started it has returned.
        co_await operation();
    } catch (...) {
        logFailure(lcUi(), "a player operation", std::current_exception());
    }
    // The screen may have been replaced and deleted during the wait, for example when its player
    // was deleted, so the pointer is tested again.
    if (screen) {
        screen->setBusy(false);
    }
}

// A screen that takes back the player an update gives (the profile; the roster relies on the
// rebuild with the re-read list instead).
template <typename Screen>
concept TakesUpdatedPlayer = requires(Screen& screen, const AdminPlayerProfileData& player)
{
    screen.applyUpdatedPlayer(player);
};

// Hands `screen` the player that an update gives back, when there is one and the screen takes it.
template <typename Screen>
QCoro::Task<> handBack(QPointer<Screen> screen, QCoro::Task<std::optional<AdminPlayerProfileData>> update)
{
    // The update is awaited for each screen type, also one that takes nothing back, so the busy
    // state lasts until the change is done. An exception passes through to serveRequest().
    const std::optional<AdminPlayerProfileData> updated = co_await std::move(update);
    // Decided at compile time: for a screen type without applyUpdatedPlayer() the call is not
    // compiled, which lets both types share connectQuickChanges().
    if constexpr (TakesUpdatedPlayer<Screen>) {
        if (screen && updated) {
            screen->applyUpdatedPlayer(*updated);
        }
    }
}

// Connects the three quick changes (licence, payment, certificate date) that the roster and the
// profile both ask for.
template <typename Screen>
void connectQuickChanges(Screen* screen, AdminPlayerOperations* operations)
{
    // The slots hold a QPointer because an operation can outlast the screen that asked for it; a
    // raw pointer could then dangle.
    const QPointer<Screen> target(screen);
    QObject::connect(screen, &Screen::updateLicenseRequested, operations,
                     [operations, target](const AdminPlayerProfileData& player, const QString& number) {
                         // Captures by copy: the signal's arguments are references that may end
                         // when the slot returns, while the operation goes on.
                         serveRequest(target, [=] {
                             return handBack(target, operations->updatePlayerLicense(player, number));
                         });
                     });
    QObject::connect(screen, &Screen::updatePaymentRequested, operations,
                     [operations, target](const AdminPlayerProfileData& player, const QString& amount,
                                          const QString& method) {
                         serveRequest(target, [=] {
                             return handBack(target, operations->updatePlayerPayment(player, amount, method));
                         });
                     });
    QObject::connect(screen, &Screen::updateMedicalCertificateDateRequested, operations,
                     [operations, target](const AdminPlayerProfileData& player, const QString& date) {
                         serveRequest(target, [=] {
                             return handBack(target, operations->updateMedicalCertificateDate(player, date));
                         });
                     });
}

// The player index with its search keys, and the certificate status of each player on the day.
struct LoadedPlayers {
    AdminSearchIndex::KeyedPlayers index;
    // One flag per entry of index.players, at the same position.
    QList<bool> certificateIssues;
    // The day the flags were worked out for; certificateIssues() compares it with today to find
    // out that they are out of date.
    QDate day;
};

QCoro::Task<LoadedPlayers> readLoadedPlayers(ApiService api)
{
    LoadedPlayers loaded;
    loaded.index = co_await detail::readKeyedPlayerIndex(std::move(api));
    // Read once, after the download, and used for both the flags and the stored day, so the two
    // agree even when midnight passes during the work.
    loaded.day = detail::today();
    // The job captures its own copies of the list and the day, so the worker thread touches
    // nothing of this coroutine's `loaded`.
    auto work = [players = loaded.index.players, day = loaded.day] { return detail::certificateIssuesOf(players, day); };
    loaded.certificateIssues = co_await runOffThread(std::move(work));
    co_return loaded;
}

// The frame's teams, by name, code unit by code unit (upper case before lower case, no accent
// folding).
QCoro::Task<QList<CustomTeamEntry>> readSortedTeams(ApiService api)
{
    QList<CustomTeamEntry> teams = (co_await api.getCustomTeams()).teams;
    // A stable sort keeps teams of the same name in the order in which the API returned them.
    std::stable_sort(teams.begin(), teams.end(),
                     [](const CustomTeamEntry& a, const CustomTeamEntry& b) { return a.name < b.name; });
    co_return teams;
}

// The branding, with its logo made on the thread pool for the sidebar, where it shows as soon as
// the branding is applied, and for the settings: a club's picture takes milliseconds to decode and
// scale, which the interface's thread would otherwise spend inside one frame.
QCoro::Task<ClubBranding> readBranding(ClubBrandingService service, qreal ratio)
{
    ClubBranding branding = co_await service.load();
    // The sizes come from the constants of the two consumers; a logo made for another box would
    // not spare them the work.
    const QList<QSize> boxes{detail::DesktopAdminSidebar::kLogoBox, AdminSettingsDesktopPage::kLogoBox};
    // A logo that fails is only logged and the branding is still returned. An exception from
    // load() above is not caught here: it reaches runLoad(), which keeps the previous branding.
    try {
        co_await assets::prepareFittedLogos(branding.logoBytes, boxes, ratio);
    } catch (...) {
        // The screens then make it themselves.
        logFailure(lcBranding(), "preparing the club's logo", std::current_exception());
    }
    co_return branding;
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
    // The page paints its whole background: the window's own is not filled under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The branding kept on this machine shows at once; the backend's replaces it when it arrives.
    try {
        // Must come before the sidebar is made, since the sidebar takes its club name, logo and
        // season from m_branding.
        m_branding = ClubBrandingService::loadCachedBranding();
    } catch (...) {
        logFailure(lcBranding(), "reading the kept branding", std::current_exception());
        m_branding = ClubBranding();
    }
    // Set before the sidebar and the first rebuild(), which both read it.
    m_section = detail::initialSection(adminAccess());

    // Has to exist before stats() is first called, for the sidebar's inputs below, because stats()
    // reads through this pointer without a test.
    m_statsLoader = new AdminDesktopStatsLoader(m_api, {}, this);
    connect(m_statsLoader, &AdminDesktopStatsLoader::statsChanged, this, &AdminDesktopPage::scheduleRebuild);
    connect(m_statsLoader, &AdminDesktopStatsLoader::statsChanged, this, &startup_probe::dashboardFiguresLoaded);
    m_operations = new AdminPlayerOperations(this, m_api, this);

    auto* row = new QHBoxLayout(this);
    // The column adds its own margins to these: the top bar starts 16 + 18 = 34 pixels below the
    // frame's top edge and ends 0 + 32 = 32 pixels from its right edge.
    row->setContentsMargins(16, 16, 0, 16);
    row->setSpacing(0);

    // Made with what it shows first, under the frame: its entries and logo are made once.
    m_sidebar = new detail::DesktopAdminSidebar(
        sidebarInputsFor(m_section, stats(), adminAccess(), m_branding), this);
    connect(m_sidebar, &detail::DesktopAdminSidebar::sectionSelected, this, &AdminDesktopPage::tapSection);
    connect(m_sidebar, &detail::DesktopAdminSidebar::homeRequested, this, [this] { detachTask(openAdminHome()); });
    row->addWidget(m_sidebar);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 18, 32, 24);
    column->setSpacing(24);
    m_topBar = new detail::DesktopAdminTopBar({}, this);
    connect(m_topBar, &detail::DesktopAdminTopBar::openRequested, this,
            [this] { detachTask(openCurrentSection()); });
    connect(m_topBar, &detail::DesktopAdminTopBar::notificationChosen, this, &AdminDesktopPage::tapSection);
    connect(m_topBar, &detail::DesktopAdminTopBar::profileMenuChosen, this, [this](const QString& value) {
        // Any other value from the profile menu is ignored.
        if (value == detail::DesktopAdminTopBar::kLogoutValue) {
            signOut();
        }
    });
    column->addWidget(m_topBar);
    m_contentArea = new QStackedWidget(this);
    m_contentArea->setObjectName(QStringLiteral("desktopContentArea"));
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

    // Builds the first screen from what is at hand, the kept branding and lists that are still
    // empty; the loads below fill them in through later rebuilds.
    rebuild();
    // The first reads go out on the next turn of the event loop, once the frame is up: sending
    // them all would add a few milliseconds to the frame's first, already long, turn.
    m_firstLoadsPending = true;
    // The frame is the timer's context object, so the call is dropped if the frame is destroyed
    // before the event loop turns.
    QTimer::singleShot(0, this, [this] {
        if (m_firstLoadsPending) {
            m_firstLoadsPending = false;
            m_statsLoader->reload();
            startLoaders();
        }
    });

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(refreshInterval());
    // Each tick repeats the reads of startLoaders(); it does not ask m_statsLoader to reload the
    // figures.
    connect(m_refreshTimer, &QTimer::timeout, this, &AdminDesktopPage::startLoaders);
    m_refreshTimer->start();
}

AdminDesktopPage::~AdminDesktopPage() = default;

// Applies to frames made afterwards, because a frame copies the interval into its timer in the
// constructor. The value is raised to at least 1: a QTimer with interval 0 fires on every turn of
// the event loop.
void AdminDesktopPage::setRefreshIntervalMs(int milliseconds)
{
    refreshInterval() = std::max(1, milliseconds);
}

int AdminDesktopPage::refreshIntervalMs()
{
    return refreshInterval();
}

// False only for a coach who is not also an administrator; with both roles the result is true.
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
    // Also true while a rebuild is queued: the figures may have arrived, but the widgets still
    // show the old ones until it runs.
    return !m_statsLoader->hasLoaded() || m_statsLoader->isLoading() || m_rebuildPending;
}

QString AdminDesktopPage::signedInUid() const
{
    const std::optional<AuthUser> user = m_authService.currentUser();
    return user ? user->uid.trimmed() : QString();
}

QString AdminDesktopPage::currentAdminFirstName() const
{
    // Without a signed-in account all the sources are empty, so the result is "Profil".
    const std::optional<AuthUser> user = m_authService.currentUser();
    if (!user) {
        return detail::currentAdminFirstName(QString(), m_users, QString(), QString());
    }
    return detail::currentAdminFirstName(user->uid, m_users, user->displayName, user->email);
}

// Has to cover the whole rectangle: with WA_OpaquePaintEvent set, Qt erases nothing beforehand,
// and an unpainted area would show leftover pixels.
void AdminDesktopPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::pageBackground);
}

void AdminDesktopPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the frame becomes visible again, for instance after another
    // page covered it; the focus and the waiting checks belong to the first time only.
    if (m_shownOnce) {
        return;
    }
    // From here on scheduleUpdateCheck() starts its checks itself instead of adding them to
    // m_pendingUpdateChecks.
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
    // The reads run side by side and may end in any order. Each keeps its own generation counters,
    // so a slow or failed one neither delays nor undoes the others.
    loadPlayerSearchIndex();
    loadUserSearchIndex();
    loadCustomTeams();
    loadClubBranding();
    loadHeaderNotifications();
}

bool AdminDesktopPage::isLoadingIndexes() const
{
    if (m_rebuildPending || m_firstLoadsPending) {
        return true; // loaded, not shown yet; or not asked yet
    }
    // Counts the running loads instead of comparing generations: with two loads of one kind under
    // way, the answer stays true until both have ended.
    for (const LoadGenerations* loads :
         {&m_playerIndexLoads, &m_userIndexLoads, &m_teamLoads, &m_brandingLoads, &m_notificationLoads}) {
        if (loads->running > 0) {
            return true;
        }
    }
    return false;
}

// Runs `read` and passes its result to `apply`, unless a newer load of the same kind has been
// applied. With loads 4 and 5 running, 5 ending first sets applied to 5 and 4 is dropped; 4 ending
// first is shown and then replaced by 5. A failed 5 leaves applied alone, so a late 4 still
// counts.
template <typename T>
QCoro::Task<> AdminDesktopPage::runLoad(LoadGenerations AdminDesktopPage::*generations, LogCategory category,
                                        const char* what, std::function<QCoro::Task<T>()> read,
                                        std::function<void(T)> apply)
{
    QPointer<AdminDesktopPage> self(this);
    // Numbered and counted before the first wait, so isLoadingIndexes() is true as soon as the
    // call returns with the read still running.
    const quint64 generation = ++(this->*generations).started;
    ++(this->*generations).running;
    // Stays empty when the read throws, which is how the code after the wait recognises a failure.
    std::optional<T> result;
    try {
        // The frame may be destroyed during this wait, so `read` must work on copies; the callers
        // capture services and values, not `this`.
        result = co_await read();
    } catch (...) {
        logFailure(category(), what, std::current_exception());
    }
    // Comes before any use of a member. It also protects `apply`, whose lambdas capture `this` and
    // therefore may run only while the frame exists.
    if (!self) {
        co_return;
    }
    LoadGenerations& loads = self->*generations;
    // Done for failed and outdated loads too; otherwise isLoadingIndexes() would never return to
    // false.
    --loads.running;
    if (!result || generation < loads.applied) {
        co_return; // failed (the previous value stays), or a newer load's result is shown already
    }
    loads.applied = generation;
    apply(std::move(*result));
}

QCoro::Task<> AdminDesktopPage::loadPlayerSearchIndex()
{
    const ApiService api = m_api;
    // The index, its search keys and the certificate statuses are worked out on the thread pool,
    // then swapped in.
    return runLoad<LoadedPlayers>(
        &AdminDesktopPage::m_playerIndexLoads, lcApi, "loading the player index",
        [api] { return readLoadedPlayers(api); },
        [this](LoadedPlayers loaded) {
            // The id is remembered because the selected player is a copy from the old list; it is
            // looked up again below, so the profile shows the data just read.
            const QString selectedId = m_selectedPlayer ? m_selectedPlayer->id() : QString();
            // Copied before setPlayers() below, which moves the whole index away.
            m_players = loaded.index.players;
            // The players, their flags and the day are replaced together, in one turn of the event
            // loop, so no rebuild sees flags that belong to another list.
            m_certificateIssues = std::move(loaded.certificateIssues);
            m_certificateDay = loaded.day;
            m_search->setPlayers(std::move(loaded.index));
            if (!selectedId.isEmpty()) {
                m_selectedPlayer = detail::findPlayerById(m_players, selectedId);
            }
            // Queued rather than done at once: loads that end close together then share one
            // rebuild.
            scheduleRebuild();
        });
}

QCoro::Task<> AdminDesktopPage::loadUserSearchIndex()
{
    const ApiService api = m_api;
    return runLoad<AdminSearchIndex::KeyedUsers>(
        &AdminDesktopPage::m_userIndexLoads, lcApi, "loading the user index",
        [api] { return detail::readKeyedUserIndex(api); },
        [this](AdminSearchIndex::KeyedUsers users) {
            // Kept for every role, since the top bar's name is looked up in it, and copied before
            // the index is moved away below.
            m_users = users.users;
            // The search gets the users only with administrator access; rebuild() applies the same
            // rule when it hands over the lists again.
            if (adminAccess()) {
                m_search->setUsers(std::move(users));
            }
            scheduleRebuild();
        });
}

QCoro::Task<> AdminDesktopPage::loadCustomTeams()
{
    const ApiService api = m_api;
    return runLoad<QList<CustomTeamEntry>>(
        &AdminDesktopPage::m_teamLoads, lcApi, "loading the teams", [api] { return readSortedTeams(api); },
        [this](QList<CustomTeamEntry> teams) {
            // Reaches an open profile or calendar through the queued rebuild, whose screen methods
            // pass the teams on.
            m_customTeams = std::move(teams);
            scheduleRebuild();
        });
}

QCoro::Task<> AdminDesktopPage::loadClubBranding()
{
    const ClubBrandingService service = m_brandingService;
    // The pixel ratio is read now, while the frame surely exists, and travels with the reader as a
    // copy.
    return runLoad<ClubBranding>(
        &AdminDesktopPage::m_brandingLoads, lcBranding, "loading the club branding",
        [service, ratio = devicePixelRatioF()] { return readBranding(service, ratio); },
        [this](ClubBranding branding) {
            m_branding = std::move(branding);
            scheduleRebuild();
            // Not forced, so the periodic reloads of the branding do not start a new check each
            // time: the first non-blank address uses up the one unforced check.
            scheduleUpdateCheck(m_branding.updateManifestUrl);
        });
}

QCoro::Task<> AdminDesktopPage::loadHeaderNotifications()
{
    const ApiService api = m_api;
    const QString uid = signedInUid();
    // The reader calls the free function; without the leading "::" the name would resolve to this
    // member function. The uid is taken before the load starts, so the whole read is for one
    // account.
    return runLoad<QList<AdminHeaderNotification>>(
        &AdminDesktopPage::m_notificationLoads, lcApi, "loading the header notifications",
        [api, uid] { return ::loadHeaderNotifications(api, uid); },
        [this](QList<AdminHeaderNotification> notifications) {
            m_headerNotifications = std::move(notifications);
            scheduleRebuild();
        });
}

// Shows the frame's current state at once and again as each read ends. Unlike reloadStats(), it
// also repeats the reads of startLoaders().
void AdminDesktopPage::refreshStats()
{
    m_statsLoader->reload();
    rebuild();
    startLoaders();
}

// ---- player operations host ----

void AdminDesktopPage::replaceIndexedPlayer(const AdminPlayerProfileData& player)
{
    // Whether flags and players still match by position. If they do not, no single flag can be
    // set, and certificateIssues() works out the whole list when it is next asked.
    const bool statusesKept = m_certificateIssues.size() == m_players.size();
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        if (m_players.at(i).id() == player.id()) {
            m_players[i] = player;
            if (statusesKept) {
                // Judged for the stored day and not for today, so that all flags belong to one
                // day; once that day is over, certificateIssues() renews them together.
                m_certificateIssues[i] = detail::hasCertificateIssue(player, m_certificateDay);
            }
        }
    }
    rebuild();
}

const QList<bool>& AdminDesktopPage::certificateIssues()
{
    const QDate today = detail::today();
    // The flags are reused while the length and the day match. Code that changes a player without
    // changing the length must therefore update the flag itself, as replaceIndexedPlayer() does:
    // 40 players before and 40 after look unchanged here.
    if (m_certificateIssues.size() != m_players.size() || m_certificateDay != today) {
        m_certificateIssues = detail::certificateIssuesOf(m_players, today);
        m_certificateDay = today;
    }
    return m_certificateIssues;
}

void AdminDesktopPage::reloadStats()
{
    // Renews the figures only; the player, user and team lists stay as they are, which suits a
    // caller that has already put its change into the index.
    m_statsLoader->reload();
    rebuild();
}

void AdminDesktopPage::setSelectedPlayer(std::optional<AdminPlayerProfileData> player)
{
    // Within the players section this also picks the screen: a value opens the profile, and
    // nullopt leads back to the roster.
    m_selectedPlayer = std::move(player);
    rebuild();
}

void AdminDesktopPage::showPlayersSection(std::optional<AdminPlayerProfileData> player,
                                          AdminRosterFilter filter, bool clearSearch)
{
    m_section = AdminDesktopSection::players;
    m_selectedPlayer = std::move(player);
    // One filter value becomes three flags, of which at most one is true; any other value leaves
    // all three false, which gives the full roster.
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
    // The search can ask for this section directly, so the access rule of handleSectionTap() is
    // applied here as well.
    if (!detail::isSectionAllowed(AdminDesktopSection::users, adminAccess())) {
        return;
    }
    m_section = AdminDesktopSection::users;
    m_showCertificateIssues = false;
    m_showPendingPayments = false;
    m_showIncompleteProfiles = false;
    // Kept in the frame because usersScreen() passes it on at each rebuild; it lasts until
    // handleSectionTap() clears it.
    m_userSearchQuery = query.trimmed();
    rebuild();
}

// ---- sections ----

QCoro::Task<> AdminDesktopPage::handleSectionTap(AdminDesktopSection section)
{
    // A section the session may not open is ignored before anything changes, so the present screen
    // and its filters stay.
    if (!detail::isSectionAllowed(section, adminAccess())) {
        co_return;
    }
    // Has to be worked out before m_section is overwritten on the next line.
    const bool sameSection = section == m_section;
    m_section = section;
    if (section == AdminDesktopSection::players) {
        // Choosing the players entry leads back to the roster, also from an open profile in the
        // same section.
        m_selectedPlayer.reset();
    }
    // A section opened through here shows everything: the roster filters and the user search of the
    // top bar are left, also when the section's own entry is chosen again while it is filtered.
    m_showCertificateIssues = false;
    m_showPendingPayments = false;
    m_showIncompleteProfiles = false;
    m_userSearchQuery.clear();
    rebuild();
    // A screen of the same kind is reused by rebuild() and keeps the filters set inside it, so
    // they are cleared separately.
    if (sameSection) {
        clearSectionFilters();
    }
    if (section == AdminDesktopSection::dashboard) {
        // Forgetting the last version and forcing the check lets a visit to the dashboard prompt
        // again for an update that was already offered.
        m_lastPromptedUpdateVersion.clear();
        scheduleUpdateCheck(m_branding.updateManifestUrl, true);
    }
    // For a section that is not inline, the content area shows only a stand-by body, and its real
    // page opens on top at once.
    if (!detail::isInlineSection(section)) {
        co_await openCurrentSection();
    }
}

void AdminDesktopPage::clearSectionFilters()
{
    // qobject_cast gives null for a screen of another class or for no screen, so other sections
    // pass through unchanged.
    QWidget* shown = sectionContent();
    if (auto* teams = qobject_cast<AdminTeamsContent*>(shown)) {
        teams->clearFilters();
    } else if (auto* calendar = qobject_cast<AdminCalendarDesktopPage*>(shown)) {
        calendar->clearFilters();
    }
}

QCoro::Task<> AdminDesktopPage::openCurrentSection()
{
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    // The pages are made without a parent and then handed to the navigator.
    QWidget* page = nullptr;
    switch (m_section) {
    case AdminDesktopSection::users:
        // The first argument is false here and true in usersScreen(), which makes the same class
        // for the content area.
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
        // The slides have their own editing flow in place of a page to push, so the method ends
        // here.
        co_await openSlides();
        co_return;
    // These sections have no separate page, and the request does nothing.
    default:
        co_return;
    }
    // The frame may be gone when this wait ends; nothing after it uses a member, so no check is
    // needed.
    co_await navigator->pushForResult(page);
}

QCoro::Task<> AdminDesktopPage::openSlides()
{
    // The flow receives pointers to the frame's own members, which are valid only as long as the
    // frame is.
    co_await editAndKeepSlideOrder(this, &m_slideOrder, &m_onSlideOrderChanged);
}

QCoro::Task<> AdminDesktopPage::openAdminHome()
{
    QPointer<Navigator> navigator = Navigator::of(this);
    if (!adminAccess() || !navigator) {
        co_return;
    }
    // Goes on only when the page on top is this frame or contains it. A second click while the
    // home is already open therefore does not stack another one.
    QWidget* shown = navigator->currentPage();
    if (shown == nullptr || (shown != this && !shown->isAncestorOf(this))) {
        co_return;
    }
    // The home page keeps a callback that may run after the frame has gone, so it captures this
    // QPointer and not `this`.
    const QPointer<AdminDesktopPage> self(this);
    auto* home = new AdminHomePage(m_slideOrder,
                                   [self](QStringList order) { return keepSlideOrder(self, std::move(order)); });
    co_await navigator->pushForResult(home);
    // The pages behind the home may have changed what the figures count (access decisions, read
    // support messages, players): the frame shows them afresh on its return.
    if (self) {
        self->refreshStats();
    }
}

// Takes the frame as a QPointer and not through `this`, so that it can be called when the frame no
// longer exists; it then does nothing.
QCoro::Task<> AdminDesktopPage::keepSlideOrder(QPointer<AdminDesktopPage> frame, QStringList order)
{
    if (!frame) {
        co_return;
    }
    // Copied, not moved, because the callback below still needs the order. Without a callback the
    // order lives in the frame alone.
    frame->m_slideOrder = order;
    if (!frame->m_onSlideOrderChanged) {
        co_return;
    }
    // A copy: the owner's callback runs to its end even when the frame goes meanwhile.
    const SlideOrderCallback callback = frame->m_onSlideOrderChanged;
    co_await callback(std::move(order));
}

// ---- branding and update prompt ----

QCoro::Task<> AdminDesktopPage::saveClubBranding(QString activeSeason, QString clubName, QString contactEmail,
                                                 QByteArray logoBytes, QString updateManifestUrl)
{
    QPointer<AdminDesktopPage> self(this);
    // The call runs on a local copy of the service, since the frame and its member may be
    // destroyed during the wait.
    ClubBrandingService service = m_brandingService;
    // A failure passes to the settings screen unchanged.
    ClubBranding saved =
        co_await service.save(std::move(activeSeason), std::move(clubName), std::move(contactEmail),
                              std::move(logoBytes), std::move(updateManifestUrl));
    if (!self) {
        co_return;
    }
    // Taken from the service's answer, not from the arguments, so the frame shows what was stored.
    self->m_branding = std::move(saved);
    self->m_statsLoader->reload();
    self->rebuild();
    // Forced, so that a changed address is checked even though an earlier check has used up the
    // unforced one.
    self->scheduleUpdateCheck(self->m_branding.updateManifestUrl, true);
}

// Starts a check on the next turn of the event loop, or keeps it until the frame is first shown.
// Unforced calls count once per frame; forced calls always go through when the address is not
// blank.
void AdminDesktopPage::scheduleUpdateCheck(const QString& manifestUrl, bool force)
{
    const QString address = manifestUrl.trimmed();
    // Returns before the flag is set, so an empty address does not use up the check: one that
    // arrives later is still tried.
    if (address.isEmpty()) {
        return;
    }
    if (m_updateCheckScheduled && !force) {
        return;
    }
    m_updateCheckScheduled = true;
    if (!m_shownOnce) {
        // The force flag is kept with the address, because showEvent() runs the check later with
        // the same arguments.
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
        // Manifest unreachable or malformed: nothing is shown.
        logFailure(lcUpdate(), "the update check", std::current_exception());
        co_return;
    }
    if (!info || !self) {
        co_return;
    }
    // An unforced check stays silent about the version prompted last; a forced one asks again.
    if (!force && info->latestVersion == self->m_lastPromptedUpdateVersion) {
        co_return;
    }
    // Stored before the dialog opens, so that an unforced check that ends while the dialog is
    // still up does not open a second one for the same version.
    self->m_lastPromptedUpdateVersion = info->latestVersion;
    // Started from a timer, this coroutine has no caller that waits for it, so a failure of the
    // prompt is logged here.
    try {
        co_await self->showDesktopUpdateDialog(*info);
    } catch (...) {
        logFailure(lcUpdate(), "the update prompt", std::current_exception());
    }
}

QCoro::Task<> AdminDesktopPage::showDesktopUpdateDialog(AppUpdateInfo info)
{
    QPointer<AdminDesktopPage> self(this);
    auto* card = new detail::AdminUpdateDialog(info);
    const std::optional<std::any> result =
        co_await OverlayDialog::show(this, card, detail::AdminUpdateDialog::overlayOptions(info));
    // No result means that the dialog was closed without a choice.
    if (!self || !result) {
        co_return;
    }
    // The pointer form of any_cast gives null for a value of another type, where the reference
    // form would throw.
    const auto* choice = std::any_cast<QString>(&*result);
    if (choice == nullptr || *choice != detail::AdminUpdateDialog::kUpdateChoiceDownload) {
        co_return;
    }
    const QString notice = co_await detail::openUpdateInstaller(info.installerUrl);
    // An empty notice means that there is nothing to tell the user.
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
    // Choosing the menu entry again while a sign-out is running has no effect.
    if (m_signingOut) {
        co_return;
    }
    m_signingOut = true;
    QPointer<AdminDesktopPage> self(this);
    const AuthService auth = m_authService;
    co_await auth.signOutAnyway();
    // The frame may have been replaced by the end of the sign-out; the flag matters only if it is
    // still there.
    if (self) {
        self->m_signingOut = false;
    }
}

// ---- drawing ----

void AdminDesktopPage::scheduleRebuild()
{
    // Any number of calls before the queued one runs lead to a single rebuild, so five loads
    // ending in one turn redraw the frame once.
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct rebuild() may have run in between and cleared the flag; the queued call
            // then has nothing left to do.
            if (m_rebuildPending) {
                rebuild();
            }
        },
        Qt::QueuedConnection);
}

// Pushes the frame's state into every part of it and can be called at any time, since the parts
// are updated in place; only a change of content kind makes a new screen.
void AdminDesktopPage::rebuild()
{
    // Cleared first, so that a request made while the parts are being updated queues a new rebuild
    // instead of getting lost.
    m_rebuildPending = false;
    ++m_rebuildCount;
    const bool admin = adminAccess();
    const AdminDesktopStats& figures = stats();
    m_sidebar->setInputs(sidebarInputsFor(m_section, figures, admin, m_branding));

    const detail::AdminDesktopSectionInfo& about = detail::sectionInfo(m_section);
    detail::DesktopAdminTopBar::Inputs topBarInputs;
    topBarInputs.title = about.title;
    topBarInputs.subtitle = about.subtitle;
    topBarInputs.searchHint = about.searchHint;
    topBarInputs.adminName = currentAdminFirstName();
    topBarInputs.roleLabel = SessionRoleCache::isCoach() ? QStringLiteral("Coach") : QStringLiteral("Admin");
    topBarInputs.showOpenButton = !detail::isInlineSection(m_section);
    topBarInputs.notifications = m_headerNotifications;
    // Comes from the figures, not from the entries: 7 pending requests and 5 unread conversations
    // give 12, shown as "9+", over a menu of at most six entries. The two are loaded separately
    // and may differ for a moment.
    topBarInputs.notificationCount = figures.pendingAccessRequests + figures.unreadSupportMessages;
    topBarInputs.showBell = admin;
    m_topBar->setInputs(topBarInputs);

    // A coach-only session cannot open the users section, so its search proposes players only.
    m_search->setPlayers(m_players);
    m_search->setUsers(admin ? m_users : QList<UserEntry>());

    rebuildContent();
}

void AdminDesktopPage::tapSection(AdminDesktopSection section)
{
    detachTask(handleSectionTap(section));
}

QWidget* AdminDesktopPage::sectionContent() const
{
    return m_contentArea->currentWidget();
}

void AdminDesktopPage::rebuildContent()
{
    // The kind is coarser than the section in one place and finer in another: push, slides and
    // sponsors share a kind and thus a screen, while the players section has two, so selecting a
    // player changes screens.
    const ContentKind kind = contentKindOf(m_section, m_selectedPlayer.has_value());
    QWidget* current = m_contentArea->currentWidget();
    // Each screen is made under the content area, where it stays: a screen made elsewhere and
    // moved in would have the style sheet applied again to every one of its widgets.
    QWidget* next = sectionScreen(kind, m_contentKind == kind ? current : nullptr);
    // The same pointer means that the shown screen has taken the new values in place, and its
    // scroll position and other inner state are left alone.
    if (next == current) {
        return;
    }
    // The new screen is added and made current before the old one is removed, so the area does not
    // fall back to an empty page in between.
    m_contentArea->addWidget(next);
    m_contentArea->setCurrentWidget(next);
    m_contentKind = kind;
    if (current != nullptr) {
        // removeWidget() neither deletes the screen nor changes its parent: it remains a child of
        // the content area, and is destroyed with it if the frame goes before the timer fires.
        m_contentArea->removeWidget(current);
        current->hide();
        // Deleted a little later, once the new screen has made its first steps and first paint:
        // taking a long table apart costs several milliseconds, which right after the switch were
        // added to the new screen's first stretch of work.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [timer, leaving = QPointer<QWidget>(current)] {
            // The QPointer is null if the screen was deleted earlier, and deleting null does
            // nothing. Each leaving screen has its own timer, so quick switches do not cut each
            // other's delay short.
            delete leaving.data();
            timer->deleteLater();
        });
        timer->start(kLeavingScreenDeleteMs);
    }
}

AdminDesktopPage::ContentKind AdminDesktopPage::contentKindOf(AdminDesktopSection section,
                                                              bool hasSelectedPlayer)
{
    // The cases are listed without a default, so that the compiler can warn when a new section has
    // no kind; the return after the switch serves values outside the enumeration.
    switch (section) {
    case AdminDesktopSection::dashboard:
        return ContentKind::dashboard;
    case AdminDesktopSection::coach:
        return ContentKind::coach;
    case AdminDesktopSection::coachRoster:
        return ContentKind::coachRoster;
    case AdminDesktopSection::accounting:
        return ContentKind::accounting;
    case AdminDesktopSection::users:
        return ContentKind::users;
    case AdminDesktopSection::players:
        return hasSelectedPlayer ? ContentKind::profile : ContentKind::roster;
    case AdminDesktopSection::teams:
        return ContentKind::teams;
    case AdminDesktopSection::events:
        return ContentKind::events;
    case AdminDesktopSection::access:
        return ContentKind::access;
    case AdminDesktopSection::push:
    case AdminDesktopSection::slides:
    case AdminDesktopSection::sponsors:
        return ContentKind::sectionBody;
    case AdminDesktopSection::settings:
        return ContentKind::settings;
    case AdminDesktopSection::support:
        return ContentKind::support;
    }
    return ContentKind::sectionBody;
}

// Returns `shown` itself, brought up to date, or a new screen when `shown` is null. The casts pass
// null on, so the first display and a change of kind take the same path; rebuildContent() tells
// the cases apart by comparing pointers.
QWidget* AdminDesktopPage::sectionScreen(ContentKind kind, QWidget* shown)
{
    switch (kind) {
    case ContentKind::dashboard:
        return dashboardScreen(qobject_cast<AdminDashboardBody*>(shown));
    case ContentKind::coach:
        return coachScreen(qobject_cast<AdminCoachDesktopPage*>(shown));
    case ContentKind::coachRoster:
        return coachRosterScreen(qobject_cast<AdminCoachRosterDesktopPage*>(shown));
    case ContentKind::accounting:
        return accountingScreen(qobject_cast<AdminAccountingDesktopPage*>(shown));
    case ContentKind::users:
        return usersScreen(qobject_cast<UsersPage*>(shown));
    case ContentKind::roster:
        return rosterScreen(qobject_cast<AdminPlayersRosterContent*>(shown));
    case ContentKind::profile:
        return profileScreen(qobject_cast<AdminPlayerProfileContent*>(shown));
    case ContentKind::teams:
        return teamsScreen(qobject_cast<AdminTeamsContent*>(shown));
    case ContentKind::events:
        return eventsScreen(qobject_cast<AdminCalendarDesktopPage*>(shown));
    case ContentKind::access:
        return accessScreen(qobject_cast<AccessRequestsPage*>(shown));
    case ContentKind::sectionBody:
        return sectionBodyScreen(qobject_cast<detail::DesktopSectionBody*>(shown));
    case ContentKind::settings:
        return settingsScreen(qobject_cast<AdminSettingsDesktopPage*>(shown));
    case ContentKind::support:
        return supportScreen(qobject_cast<AdminSupportDesktopPage*>(shown));
    }
    return sectionBodyScreen(nullptr);
}

// ---- the screens of the sections ----

QWidget* AdminDesktopPage::dashboardScreen(AdminDashboardBody* shown)
{
    AdminDashboardBody* body = shown;
    // Signals are connected only when the body is made; doing it at each rebuild would make one
    // click act several times.
    if (body == nullptr) {
        body = new AdminDashboardBody(m_contentArea, AdminDashboardBody::Building::inSteps);
        AdminPlayerOperations* operations = m_operations;
        connect(body, &AdminDashboardBody::sectionTapped, this, &AdminDesktopPage::tapSection);
        connect(body, &AdminDashboardBody::openIncompleteProfilesRequested, operations,
                &AdminPlayerOperations::openIncompleteProfilesRoster);
        connect(body, &AdminDashboardBody::openCertificateIssuesRequested, operations,
                &AdminPlayerOperations::openMedicalCertificateIssuesRoster);
        connect(body, &AdminDashboardBody::openPendingPaymentsRequested, operations,
                &AdminPlayerOperations::openPendingPaymentsRoster);
        connect(body, &AdminDashboardBody::openAccountingRequested, this,
                [this] { tapSection(AdminDesktopSection::accounting); });
    }
    // Done for a new body as well as a reused one, since the constructor is not given the figures.
    body->setStats(stats());
    return body;
}

QWidget* AdminDesktopPage::coachScreen(AdminCoachDesktopPage* shown)
{
    // Takes no values from the frame, so a rebuild leaves the shown screen as it is.
    if (shown != nullptr) {
        return shown;
    }
    auto* coach = new AdminCoachDesktopPage(m_contentArea);
    connect(coach, &AdminCoachDesktopPage::openEventsRequested, this,
            [this] { tapSection(AdminDesktopSection::events); });
    connect(coach, &AdminCoachDesktopPage::openRosterRequested, this,
            [this] { tapSection(AdminDesktopSection::coachRoster); });
    return coach;
}

QWidget* AdminDesktopPage::coachRosterScreen(AdminCoachRosterDesktopPage* shown)
{
    if (shown != nullptr) {
        return shown;
    }
    auto* roster = new AdminCoachRosterDesktopPage(m_contentArea);
    AdminPlayerOperations* operations = m_operations;
    connect(roster, &AdminCoachRosterDesktopPage::openPlayerRequested, operations,
            &AdminPlayerOperations::openPlayerProfile);
    connect(roster, &AdminCoachRosterDesktopPage::addPlayerRequested, operations,
            [operations] { detachTask(operations->openCreatePlayerDialog()); });
    return roster;
}

QWidget* AdminDesktopPage::accountingScreen(AdminAccountingDesktopPage* shown)
{
    if (shown != nullptr) {
        // The season may have arrived with the branding after this screen was made, so it is
        // passed again at each rebuild.
        shown->setSeasonLabel(m_branding.activeSeason);
        return shown;
    }
    auto* accounting = new AdminAccountingDesktopPage(m_branding.activeSeason, m_contentArea);
    connect(accounting, &AdminAccountingDesktopPage::changed, this, &AdminDesktopPage::refreshStats);
    return accounting;
}

QWidget* AdminDesktopPage::usersScreen(UsersPage* shown)
{
    if (shown != nullptr) {
        // A new search from the top bar thus reaches a users screen that is already open, and an
        // emptied query removes the old one.
        shown->setInputs(true, m_userSearchQuery);
        return shown;
    }
    return new UsersPage(true, m_userSearchQuery, m_contentArea);
}

QWidget* AdminDesktopPage::rosterScreen(AdminPlayersRosterContent* shown)
{
    // Worked out again at each rebuild from the current list and flags, so an edited player joins
    // or leaves a filtered roster without a separate step.
    const detail::RosterView view =
        detail::rosterView(m_players, m_showCertificateIssues, m_showPendingPayments, m_showIncompleteProfiles,
                           certificateIssues());
    if (shown != nullptr) {
        shown->setInputs(view.players, m_branding.activeSeason, view.title, view.heading, view.description,
                         view.showButtons, view.showButtons);
        return shown;
    }
    auto* roster =
        new AdminPlayersRosterContent(view.players, m_branding.activeSeason, view.title, view.heading,
                                      view.description, view.showButtons, view.showButtons, m_contentArea);
    AdminPlayerOperations* operations = m_operations;
    const QPointer<AdminPlayersRosterContent> target(roster);
    connect(roster, &AdminPlayersRosterContent::addPlayerRequested, operations,
            [operations] { detachTask(operations->openCreatePlayerDialog()); });
    connect(roster, &AdminPlayersRosterContent::renewAllRequested, operations, [operations, target] {
        // No handBack() here: the renewal is awaited as it is, and the roster gets changed players
        // through a later setInputs().
        serveRequest(target, [operations] { return operations->renewAllPlayersPayments(); });
    });
    connectQuickChanges(roster, operations);
    connect(roster, &AdminPlayersRosterContent::openPlayerRequested, operations,
            &AdminPlayerOperations::openPlayerProfile);
    connect(roster, &AdminPlayersRosterContent::deletePlayerRequested, operations,
            [operations](const AdminPlayerProfileData& player) {
                // Goes through detachTask(), so the roster is not set busy while the deletion is
                // confirmed; the profile uses serveRequest() for the same request.
                detachTask(operations->confirmDeletePlayer(player));
            });
    return roster;
}

QWidget* AdminDesktopPage::profileScreen(AdminPlayerProfileContent* shown)
{
    if (shown != nullptr) {
        // The selected player is present here, because the profile kind is chosen only when
        // m_selectedPlayer has a value.
        shown->setInputs(m_selectedPlayer, m_customTeams, m_branding.activeSeason);
        return shown;
    }
    auto* profile = new AdminPlayerProfileContent(m_selectedPlayer, m_customTeams, m_branding.activeSeason, m_contentArea);
    AdminPlayerOperations* operations = m_operations;
    const QPointer<AdminPlayerProfileContent> target(profile);
    connect(profile, &AdminPlayerProfileContent::updateFromProfileRequested, operations,
            [operations, target](const AdminPlayerProfileData& player, const AdminPlayerDraft& draft) {
                serveRequest(target, [=] {
                    // The player given back by the update goes straight to the open profile, if it
                    // still exists when the update ends.
                    return handBack(target, operations->updatePlayerFromProfile(player, draft));
                });
            });
    // The frame asks the one confirmation; the profile does not use the outcome (after a deletion
    // the frame shows the roster instead).
    connect(profile, &AdminPlayerProfileContent::deletePlayerRequested, operations,
            [operations, target](const AdminPlayerProfileData& player) {
                serveRequest(target, [=] { return operations->confirmDeletePlayer(player); });
            });
    connectQuickChanges(profile, operations);
    return profile;
}

QWidget* AdminDesktopPage::teamsScreen(AdminTeamsContent* shown)
{
    // A shown screen comes back untouched, with its filters; choosing the section again clears
    // them through clearSectionFilters().
    return shown != nullptr ? shown : new AdminTeamsContent(false, false, m_contentArea);
}

QWidget* AdminDesktopPage::eventsScreen(AdminCalendarDesktopPage* shown)
{
    if (shown != nullptr) {
        // Passed at each rebuild, because the calendar may be opened before the teams have been
        // read.
        shown->setTeams(m_customTeams);
        return shown;
    }
    return new AdminCalendarDesktopPage(m_customTeams, m_contentArea);
}

QWidget* AdminDesktopPage::accessScreen(AccessRequestsPage* shown)
{
    if (shown != nullptr) {
        return shown;
    }
    auto* access = new AccessRequestsPage(true, m_contentArea);
    // The badges, the bell and the dashboard follow a decision at once.
    connect(access, &AccessRequestsPage::decided, this, &AdminDesktopPage::refreshStats);
    return access;
}

QWidget* AdminDesktopPage::sectionBodyScreen(detail::DesktopSectionBody* shown)
{
    if (shown != nullptr) {
        // The section is passed again each time, as one body serves push, slides and sponsors and
        // may be reused for another of them.
        shown->setInputs(m_section, stats());
        return shown;
    }
    auto* body = new detail::DesktopSectionBody(m_section, stats(), m_contentArea);
    // Carries no section: openCurrentSection() reads m_section at the click, so the connection
    // stays right after the body has been reused.
    connect(body, &detail::DesktopSectionBody::openRequested, this, [this] { detachTask(openCurrentSection()); });
    return body;
}

QWidget* AdminDesktopPage::settingsScreen(AdminSettingsDesktopPage* shown)
{
    const ClubBranding& branding = m_branding;
    if (shown != nullptr) {
        shown->setInputs(branding.clubName, branding.contactEmail, branding.activeSeason,
                         branding.updateManifestUrl, branding.logoBytes);
        return shown;
    }
    // The texts go in as club name, e-mail, season, address, while saveRequested below gives the
    // season first. They are all strings, so a mixed-up order would compile without complaint.
    auto* settings =
        new AdminSettingsDesktopPage(branding.clubName, branding.contactEmail, branding.activeSeason,
                                     branding.updateManifestUrl, branding.logoBytes, m_contentArea);
    connect(settings, &AdminSettingsDesktopPage::saveRequested, this,
            [this, target = QPointer<AdminSettingsDesktopPage>(settings)](
                const QString& activeSeason, const QString& clubName, const QString& contactEmail,
                const QByteArray& logoBytes, const QString& updateManifestUrl) {
                serveBrandingSave(target, activeSeason, clubName, contactEmail, logoBytes, updateManifestUrl);
            });
    return settings;
}

QCoro::Task<> AdminDesktopPage::serveBrandingSave(QPointer<AdminSettingsDesktopPage> screen,
                                                  QString activeSeason, QString clubName,
                                                  QString contactEmail, QByteArray logoBytes,
                                                  QString updateManifestUrl)
{
    if (!screen) {
        co_return;
    }
    screen->setBusy(true);
    // Stays empty on success; applySaveResult() receives either that or the error's text.
    std::optional<QString> failure;
    try {
        // On success this also rebuilds the frame, so a settings screen that is still shown
        // already has the saved values when the result is applied below.
        co_await saveClubBranding(std::move(activeSeason), std::move(clubName), std::move(contactEmail),
                                  std::move(logoBytes), std::move(updateManifestUrl));
    } catch (...) {
        // Turned into text here because the error is meant for the settings screen; nothing above
        // this coroutine would catch it.
        failure = errorText(std::current_exception());
    }
    if (screen) {
        screen->applySaveResult(failure);
        screen->setBusy(false);
    }
}

QWidget* AdminDesktopPage::supportScreen(AdminSupportDesktopPage* shown)
{
    if (shown != nullptr) {
        return shown;
    }
    auto* support = new AdminSupportDesktopPage(m_contentArea);
    // A change made on the support screen can alter the unread count, so the sidebar, the bell and
    // the figures are read again.
    connect(support, &AdminSupportDesktopPage::changed, this, &AdminDesktopPage::refreshStats);
    return support;
}
