// The administration desktop frame against the local club backend: sections and their screens, the
// sidebar and the top bar for each kind of session, the roster filters, the branding, the update
// prompt, the periodic refresh, the full-page switch, the administration home opened from the
// sidebar with every full page behind it, and the sign-out.

#include "engine/engine.h"
#include "main/my_app.h"
#include "pages/administration/admin_accounting_desktop_page.h"
#include "pages/administration/admin_home_page.h"
#include "pages/administration/admin_home_support_panel.h"
#include "pages/administration/admin_settings_desktop_page.h"
#include "pages/administration/admin_support_desktop_page.h"
#include "pages/calendar/admin_calendar_desktop_page.h"
#include "pages/calendar/events_page.h"
#include "pages/calendar/calendar_filter_dialog.h"
#include "pages/coaching/admin_coach_desktop_page.h"
#include "pages/coaching/admin_coach_roster_desktop_page.h"
#include "pages/desktop/admin_dashboard_cards.h"
#include "pages/desktop/admin_desktop_page.h"
#include "pages/desktop/admin_desktop_search.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "pages/desktop/admin_desktop_sidebar.h"
#include "pages/desktop/admin_desktop_top_bar.h"
#include "pages/desktop/admin_update_dialog.h"
#include "pages/matchday/match_lives_page.h"
#include "pages/matchday/push_sender_page.h"
#include "pages/matchday/result_switch_settings_page.h"
#include "pages/matchday/slide_home_page.h"
#include "pages/matchday/sponsors_page.h"
#include "pages/members/access_requests_page.h"
#include "pages/members/users_page.h"
#include "pages/players/admin_player_profile_content.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "pages/players/admin_players_roster_content.h"
#include "pages/players/players_page.h"
#include "pages/teams/admin_teams_content.h"
#include "pages/teams/teams_admin_page.h"
#include "services/app_update_service.h"
#include "services/club_branding_service.h"
#include "services/net/response_cache.h"
#include "services/session_role_cache.h"
#include "services/url_launcher.h"
#include "core/detached_task.h"
#include "support/await_task.h"
#include "support/dialog_host.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/signal_receivers.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "ui/chip_row.h"
#include "ui/filter_chip.h"
#include "ui/navigator.h"
#include "ui/pager.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;
using Section = AdminDesktopSection;

namespace {

// The two notices that detail::openUpdateInstaller can answer. The first goes with an address
// turned down before the launcher is called, the second with a launcher that says no or fails. The
// tests compare them letter for letter, so a new wording in the program has to be copied here.
const QString kInvalidLink = QStringLiteral("Lien de mise a jour invalide.");
const QString kCannotOpen = QStringLiteral("Impossible d ouvrir le lien de telechargement.");

// The three switches decide which roster filter picks the player up. With `complete` false the
// address alone is blank, with `paid` false the amount, method and season are blank together, and
// an empty `certificate` means that none was handed in. The licence number is always "123", which
// playerScreensGetTheirAnswers expects to find unchanged after a refused update.
Json player(int id, const std::string& first, const std::string& last, bool complete, bool paid,
            const std::string& certificate)
{
    return Json{{"id", id},
                {"team_id", "1"},
                {"first_name", first},
                {"last_name", last},
                {"gender", "Masculin"},
                {"category", "U13"},
                {"birth_date", "2013-04-02"},
                {"address", complete ? "3 rue du Stade" : ""},
                {"postal_code", "36250"},
                {"city", "Valbrune"},
                {"phone", "0601020304"},
                {"email", first + "@club.fr"},
                {"license_number", "123"},
                {"payment_amount", paid ? "120" : ""},
                {"payment_method", paid ? "cheque" : ""},
                {"payment_season", paid ? "2025 - 2026" : ""},
                {"medical_certificate_date", certificate}};
}

// The texts are derived from the id, so a request can be told apart by any of its fields. The
// status is stored as given, blanks and capitals included, which lets seed() check how the program
// reads an untidy value.
Json accessRequest(int id, const std::string& status)
{
    return Json{{"id", id},
                {"firebase_uid", "new-" + std::to_string(id)},
                {"display_name", "Demande " + std::to_string(id)},
                {"email", "demande" + std::to_string(id) + "@club.fr"},
                {"role", "parent"},
                {"status", status},
                {"created_at", "2026-01-10 10:00:00"}};
}

// Builds the whole content of the simulated backend. Requests 1 to pendingRequests alternate
// between pending (odd) and rejected (even), and both kinds count as not approved: seed(3) gives a
// count of 3, seed(12) a count of 12. The argument has to stay below 100, the id of the approved
// request added after the loop.
Json seed(int pendingRequests = 0)
{
    Json requests = Json::array();
    for (int i = 1; i <= pendingRequests; ++i) {
        requests.push_back(accessRequest(i, i % 2 == 0 ? "rejected" : "pending"));
    }
    // Stored with capitals and blanks on purpose: it has to be read as approved all the same. That
    // is why plain seed() gives a count of 0 and no badge, although the list holds one request.
    requests.push_back(accessRequest(100, " Approved "));
    // The tests lean on these rows. Player 1 is in order, 2 has no payment, 3 has no certificate
    // and 4 has no address, so each roster filter leaves exactly one name. The teams are stored in
    // the wrong order, "b-team" first, so that a sorted list can be told from a merely copied one.
    // openFrame() waits for 4 players, 2 users, 2 teams and the season "2026 - 2027": a change of
    // those figures here must be made there too.
    return Json{
        {"users", Json::array({
                      Json{{"id", 1},
                           {"firebase_uid", "uid-admin"},
                           {"email", "admin@club.fr"},
                           {"display_name", "jEAN-marc Dupont"},
                           {"roles", Json::array({"admin"})}},
                      Json{{"id", 2},
                           {"firebase_uid", "uid-mail"},
                           {"email", "marie.claire@club.fr"},
                           {"display_name", ""},
                           {"roles", Json::array({"coach"})}},
                  })},
        {"players", Json::array({
                        player(1, "Hugo", "Riviere", true, true, "2025-09-01"),
                        player(2, "Lina", "Martin", true, false, "2025-09-01"),
                        player(3, "Noe", "Bernard", true, true, ""),
                        player(4, "Emma", "Petit", false, true, "2025-09-01"),
                    })},
        {"custom_teams", Json::array({
                             Json{{"id", 2}, {"name", "b-team"}, {"category", "U13"}},
                             Json{{"id", 1}, {"name", "A-team"}, {"category", "U11"}},
                         })},
        {"events", Json::array({Json{
                       {"id", 1}, {"team_id", "1"}, {"type", "training"}, {"training_date", "2026-01-12"}}})},
        {"access_requests", requests},
        {"support_messages", Json::array()},
        {"club_branding", Json{{"club_name", "FC Valbrune Orsimont"},
                               {"contact_email", "contact@valbrune.fr"},
                               {"active_season", "2026 - 2027"},
                               {"update_manifest_url", ""},
                               {"logo_url", ""}}},
    };
}

// The installer address is relative, so the program has to resolve it against the address of the
// manifest itself. A manifest at /updates/manifest.json therefore leads to /updates/installers/,
// as mandatoryUpdateAndDownload checks. Without notes the prompt has no heading for them either.
Json manifest(const std::string& version, bool mandatory = false, Json notes = Json::array())
{
    return Json{{"version", version},
                {"installerUrl", "installers/ZELK-Setup.exe"},
                {"mandatory", mandatory},
                {"notes", std::move(notes)}};
}

// Keeps the order of the items, so comparing the result with a list checks the order of the
// sidebar as well as which entries are there.
QStringList labels(const QList<detail::SidebarNavItem*>& items)
{
    QStringList out;
    for (const detail::SidebarNavItem* item : items) {
        out.append(item->label());
    }
    return out;
}

} // namespace

// Each test gets a fresh backend, sign-in plugin and launcher from init(), and cleanup() takes
// them down again. A test signs in first, then builds the frame, then acts on it through clicks or
// the screens' signals. Answers come over the event loop, so a state that depends on the backend
// is waited for with waitUntil or QTRY_ macros, while a bare QCOMPARE right after a click states
// that the change happens at once.
class AdminDesktopTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Holds the seed() content at the start of a test. A test that needs other data calls reset()
    // or setFault() on it before the frame is built, as the frame starts reading as soon as it
    // exists.
    std::unique_ptr<SimFixture> m_sim;
    // The plugin below is built on the raw pointer of this messenger, and Engine and AuthService
    // are given it too. It must therefore outlive the plugin, and cleanup() takes it away from
    // Engine before destroying it.
    std::unique_ptr<FakeMessenger> m_messenger;
    std::unique_ptr<FakeAuthPlugin> m_plugin;
    // Holds the frame once it is pushed. The tests that need no navigation leave this empty and
    // keep the frame in a local unique_ptr instead.
    std::unique_ptr<Navigator> m_navigator;
    // Watches the frame without owning it, and turns null by itself when the frame is deleted,
    // whether by the navigator or by a test's own unique_ptr.
    QPointer<AdminDesktopPage> m_frame;
    // What the URL launcher answers ("true", "false" or "error") and the addresses it was given.
    QString m_launcherAnswer = QStringLiteral("true");
    // The channel handler in init() appends an address before it looks at the answer to give, so
    // the size counts the attempts, refused and failed ones included.
    QStringList m_launched;

    SimFixture& sim() { return *m_sim; }
    AdminDesktopPage& frame() { return *m_frame; }

    // The two steps are separate: the plugin says who is signed in, the role cache says what that
    // person may do. The sections offered follow the roles passed here, not those of the user
    // index: the seed gives uid-admin the admin role alone, yet administratorWhoCoaches adds coach
    // and gets the coach entry. Both must be set before the frame is created.
    void signIn(const std::string& uid, const QStringList& roles)
    {
        m_plugin->restoreSession(uid);
        SessionRoleCache::updateFromRoles(roles);
    }

    // A frame on the navigator of the application, loaded (indexes, teams, branding, statistics).
    void openFrame(QSize size = QSize(1280, 720), int players = 4)
    {
        m_navigator = std::make_unique<Navigator>();
        // Sign-out ends on this route. An empty widget is enough, as signOutFromTheProfileMenu
        // recognises it by its object name.
        m_navigator->setRoute(QStringLiteral("/auth"), [] {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("authRoute"));
            return page;
        });
        Navigator::key() = m_navigator.get();
        // This slide order is the starting value that later tests look for, in the administration
        // home and in the slides editor, before they hand back another one.
        m_frame = new AdminDesktopPage(QStringList{QStringLiteral("Seniors A")});
        m_navigator->push(m_frame);
        m_navigator->resize(size);
        m_navigator->show();
        // The lists, the branding and the statistics are read separately and may arrive in any
        // order, so each of them is waited for. The season tells loaded branding from whatever the
        // frame shows before the answer. `players` must equal the number of players in the
        // backend, for example 24 in rosterKeepsItsPlaceAfterAQuickChange.
        QVERIFY(waitUntil([this, players] {
            return !m_frame->isLoadingStats() && m_frame->players().size() == players &&
                   m_frame->users().size() == 2 && m_frame->customTeams().size() == 2 &&
                   m_frame->branding().activeSeason == "2026 - 2027";
        }));
    }

    detail::DesktopAdminSidebar* sidebar() { return frame().sidebar(); }
    detail::DesktopAdminTopBar* topBar() { return frame().topBar(); }

    // Sends a real mouse click, so the test takes the same path as a user. The section must have a
    // sidebar entry in the current session; otherwise the check stops here and names the section.
    // Sections without an entry are reached through handleSectionTap or a screen's own signal.
    void clickItem(Section section)
    {
        detail::SidebarNavItem* item = sidebar()->item(section);
        QVERIFY2(item != nullptr, qPrintable(detail::sectionName(section)));
        QTest::mouseClick(item, Qt::LeftButton);
    }

    // A control of the dashboard, found by its name and clicked.
    void clickDashboard(const QString& name)
    {
        // The dashboard must be the section shown. From any other section the cast gives null and
        // the check fails, which is why the callers go to Section::dashboard first.
        auto* body = content<AdminDashboardBody>();
        QVERIFY(body != nullptr);
        // The frame's dashboard adds its cards over a few turns of the event loop.
        QTRY_VERIFY(body->isBuilt());
        auto* control = body->findChild<QWidget*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        // A card is fired through its own trigger(), any other control gets a mouse click. The
        // name is looked up after the body is built, since a card added later would not be found
        // yet.
        if (auto* card = qobject_cast<AdminDashboardCard*>(control)) {
            card->trigger();
        } else {
            QTest::mouseClick(control, Qt::LeftButton);
        }
    }

    // Gives null when another kind of screen is shown, so it serves to check which screen is
    // there. Comparing its pointer before and after a step shows whether the frame kept the same
    // screen or built a new one.
    template <typename Screen>
    Screen* content()
    {
        return qobject_cast<Screen*>(frame().sectionContent());
    }

    // The dashboard's scroll area, looked for in the section shown: a screen just left stays a
    // moment, hidden, before it is deleted.
    QScrollArea* dashboardScroll()
    {
        QWidget* shown = frame().sectionContent();
        return shown != nullptr ? shown->findChild<QScrollArea*>(QStringLiteral("dashboardScroll")) : nullptr;
    }

    // Looks for the update prompt among the overlays opened over the frame. One that is already
    // finished is passed over even if it is still listed, so null means that no prompt is waiting
    // for an answer. Tests use this both to wait for a prompt and to state that there is none.
    OverlayDialog* updateOverlay()
    {
        for (OverlayDialog* overlay : OverlayDialog::openOverlays(m_frame)) {
            if (!overlay->isFinished() &&
                qobject_cast<detail::AdminUpdateDialog*>(overlay->card()) != nullptr) {
                return overlay;
            }
        }
        return nullptr;
    }
    // Null without a prompt. The callers use the result directly, so they wait for updateOverlay()
    // to be non-null first.
    detail::AdminUpdateDialog* updateDialog()
    {
        OverlayDialog* overlay = updateOverlay();
        return overlay != nullptr ? qobject_cast<detail::AdminUpdateDialog*>(overlay->card()) : nullptr;
    }

    // Writes the manifest and, in the branding, the address where it is found. Both are needed:
    // the frame learns the address from the branding, and with an empty one no check is scheduled
    // at all. It is called before openFrame() so that the first branding read already carries it.
    void publishManifest(const Json& document)
    {
        sim()->withStore([&](Json& store) {
            store["update_manifest"] = document;
            store["club_branding"]["update_manifest_url"] =
                sim().baseUrl().toStdString() + "/updates/manifest.json";
        });
    }

    // Counts the GET requests that reached the backend since the log was last cleared. An answer
    // served from ResponseCache makes no request, so a test that expects a new read clears the
    // cache as well as the log beforehand.
    size_t reads(const std::string& path) { return sim()->countRequests("GET", kClubApi + path); }

    // Waits until the page on top has the type asked for. The wait's own result is dropped because
    // `page` already tells it: after a time-out the last cast has left null in it, which the
    // caller's check reports.
    template <typename Page>
    Page* shownPage()
    {
        Page* page = nullptr;
        (void)waitUntil([&] { return (page = qobject_cast<Page*>(m_navigator->currentPage())) != nullptr; });
        return page;
    }

    // Clicks `control` and waits for the page of type Page on top of the navigator.
    template <typename Page>
    Page* openWith(QWidget* control)
    {
        // A tile or button that was not found is passed on as a null page. The caller's single
        // check then covers a missing control as well as a page that did not open.
        if (control == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(control, Qt::LeftButton);
        return shownPage<Page>();
    }

    // The back control of the page shown: the arrow (or button) "Retour" of its bar.
    QAbstractButton* backControl(QWidget* page)
    {
        // The pages name their way back either in the tooltip of an arrow or in the text of a
        // button, so both are compared. Hidden buttons are left out, since a page may hold one
        // that is not on offer at the moment.
        for (auto* button : page->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && (button->toolTip() == QLatin1String("Retour") || button->text() == QLatin1String("Retour"))) {
                return button;
            }
        }
        return nullptr;
    }

    // Leaves the page shown through its back control, back to `below`.
    void goBack(QWidget* below)
    {
        // Waits for exactly the page `below`, not just for any change, so a back control that
        // closes one page too many makes the test fail. The class name in the message tells which
        // of the many pages was at fault.
        QWidget* page = m_navigator->currentPage();
        QAbstractButton* back = backControl(page);
        QVERIFY2(back != nullptr, qPrintable(page->metaObject()->className()));
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY2(waitUntil([&] { return m_navigator->currentPage() == below; }),
                 qPrintable(page->metaObject()->className()));
    }

    // Where the window sends a key now: its focus widget, which must lie in `page`.
    QWidget* keyTarget(QWidget* page)
    {
        // Sending the key to the page itself would work even with the focus elsewhere. Asking the
        // window for its focus widget checks that the page really took the keyboard when it
        // opened. If it did not, a warning is printed and the navigator gets the key, so that the
        // caller always has a widget to send to.
        QWidget* focused = m_navigator->window()->focusWidget();
        if (focused == nullptr || (focused != page && !page->isAncestorOf(focused))) {
            qWarning() << "the keyboard focus is not in" << page->metaObject()->className() << focused;
            return m_navigator.get();
        }
        return focused;
    }

    // The frame's page on the navigator (the frame itself here).
    QWidget* framePage() { return m_frame; }

    // Gives null when the entry is hidden, as it is for a session with the coach role alone,
    // instead of clicking a control that the user cannot see.
    AdminHomePage* openHomeFromSidebar()
    {
        detail::SidebarNavItem* entry = sidebar()->homeItem();
        if (entry == nullptr || !entry->isVisible()) {
            return nullptr;
        }
        return openWith<AdminHomePage>(entry);
    }

private Q_SLOTS:
    // The settings are pointed at the temporary directory before the first init(), which clears
    // them. The installed version is pinned to 1.0.0 so that the manifests of the tests, 1.4.0,
    // 2.0.0 and 3.0.0, are newer whatever the version of the build.
    void initTestCase()
    {
        useProgramLook();
        QVERIFY(useTestSettings(m_settingsDir));
        AppUpdateService::setInstalledVersionProvider([] { return QStringLiteral("1.0.0"); });
    }

    // Global state is emptied first, since the settings, the sign-in, the role cache and the list
    // of notices live longer than one test. Then the plugin is built on the new messenger and the
    // services are attached to it.
    void init()
    {
        QSettings().clear();
        m_sim = std::make_unique<SimFixture>(seed());
        FirebaseAuth::instance().resetForTest();
        SessionRoleCache::clear();
        SnackBarHost::clearShownTexts();
        // Five minutes, longer than a test should last, so the periodic refresh does not add
        // requests to a log that is being counted. A test about the refresh sets a shorter
        // interval before it builds the frame.
        AdminDesktopPage::setRefreshIntervalMs(300 * 1000);
        m_messenger = std::make_unique<FakeMessenger>();
        m_plugin = std::make_unique<FakeAuthPlugin>(m_messenger.get());
        // The display name of the account differs from the one the user index holds for the same
        // uid. The top bar's text therefore shows which of the two sources was used.
        m_plugin->addAccount("admin@club.fr", "secret1", "uid-admin", "Alice Martin");
        m_plugin->addAccount("coach@club.fr", "secret1", "uid-coach", "Bruno Petit");
        AuthService::attach(m_messenger.get());
        // The sign-in state arrives from the plugin over the event loop. Without this wait a test
        // could restore its session before the first state is in.
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        m_launcherAnswer = QStringLiteral("true");
        m_launched.clear();
        // Plays the part of the platform's URL launcher. It reads m_launcherAnswer when the call
        // arrives, so a test can change the answer between two downloads. "error" gives a failed
        // call, "true" a success carrying true, and other text a success carrying false. An
        // address missing from the call is recorded as an empty string.
        m_messenger->setMessageHandler(
            QString::fromLatin1(UrlLauncher::kChannel),
            [this](const QByteArray& message, BinaryMessenger::Reply reply) {
                const auto call = channel_codec::decode(message);
                m_launched.append(QString::fromStdString(call["args"].value("url", std::string())));
                if (m_launcherAnswer == QLatin1String("error")) {
                    reply(channel_codec::failure("launch-failed", "No handler."));
                } else {
                    reply(channel_codec::success(m_launcherAnswer == "true"));
                }
            });
        Engine::setMessenger(m_messenger.get());
    }

    // The order matters. The pages go first, and the event loop runs once while the backend and
    // the messenger still exist, so that their deletion finds both. Engine lets go of the
    // messenger before it is destroyed, and the plugin goes before the messenger it was built on.
    // The refresh interval is static and is put back for the next test.
    void cleanup()
    {
        m_navigator.reset();
        processPendingEvents(); // pages removed from the navigator go from the event loop
        Engine::setMessenger(nullptr);
        FirebaseAuth::instance().resetForTest();
        m_plugin.reset();
        m_messenger.reset();
        m_sim.reset();
        SessionRoleCache::clear();
        AdminDesktopPage::setRefreshIntervalMs(300 * 1000);
    }

    // Checks the table that describes the sections without building a frame. A new section changes
    // the count of 14, and the two lists below if it opens a full page or is open to coaches.
    void sectionTable()
    {
        QCOMPARE(detail::adminDesktopSections().size(), 14);
        const auto& dashboard = detail::sectionInfo(Section::dashboard);
        QCOMPARE(dashboard.title, QStringLiteral("TABLEAU DE BORD"));
        QCOMPARE(dashboard.subtitle, QStringLiteral("Panneau administratif du FC Valbrune Orsimont"));
        QCOMPARE(dashboard.searchHint, QStringLiteral("Rechercher un joueur ou un utilisateur..."));
        QCOMPARE(detail::sectionInfo(Section::teams).subtitle,
                 QStringLiteral("Equipes, catégories et liaisons"));
        QCOMPARE(detail::sectionInfo(Section::settings).searchHint,
                 QStringLiteral("Rechercher un reglage..."));
        QCOMPARE(detail::sectionInfo(Section::support).title, QStringLiteral("SUPPORT & AIDE"));
        QCOMPARE(detail::sectionInfo(Section::access).title, QStringLiteral("DEMANDES D ACCES"));
        QStringList fullPage;
        QStringList coachOnly;
        // The second argument of isSectionAllowed says whether the session has administrator
        // rights: with true each section passes, with false five remain. The lists are filled in
        // the order of the table, so they check that order too.
        for (Section section : detail::adminDesktopSections()) {
            if (!detail::isInlineSection(section)) {
                fullPage.append(detail::sectionName(section));
            }
            if (detail::isSectionAllowed(section, false)) {
                coachOnly.append(detail::sectionName(section));
            }
            QVERIFY(detail::isSectionAllowed(section, true));
        }
        QCOMPARE(fullPage, QStringList({"push", "slides", "sponsors"}));
        QCOMPARE(coachOnly, QStringList({"coach", "coachRoster", "players", "teams", "events"}));
    }

    void administratorSidebarAndTopBar()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QCOMPARE(frame().section(), Section::dashboard);
        // Nine entries, without "Espace coach", which needs the coach role. Push, slides and
        // sponsors are not in this list, as they open as full pages.
        QCOMPARE(labels(sidebar()->items()),
                 QStringList({"Tableau de bord", "Effectif", "Equipes", "Utilisateurs", "Demande",
                              "Calendrier", "Comptabilite", "Support", "Parametres"}));
        QCOMPARE(sidebar()->separateEntries(sidebar()->inputs()).size(), 1);
        // Below the sections, last: the way to the administration home.
        detail::SidebarNavItem* home = sidebar()->homeItem();
        QVERIFY(home->isVisible() && !home->isSelected());
        QCOMPARE(home->label(), QStringLiteral("Home Admin"));
        QVERIFY(home->geometry().top() > sidebar()->item(Section::settings)->geometry().bottom());
        QVERIFY(sidebar()->item(Section::dashboard)->isSelected());
        QCOMPARE(sidebar()->clubNameText(), QStringLiteral("FC Valbrune Orsimont"));
        QCOMPARE(sidebar()->seasonText(), QStringLiteral("SAISON 2026 - 2027"));
        QCOMPARE(topBar()->titleText(), QStringLiteral("TABLEAU DE BORD"));
        QCOMPARE(topBar()->roleText(), QStringLiteral("Admin"));
        // The user index names the signed-in user: its display name's first word, capitalised.
        QCOMPARE(topBar()->adminNameText(), QStringLiteral("Jean-marc"));
        // This button belongs to the sections that open a full page. fullPageSections finds it
        // shown once push is the current section.
        QVERIFY(!topBar()->openButton()->isVisible());
        QVERIFY(topBar()->bellButton()->isVisible());
        QCOMPARE(topBar()->bellButton()->toolTip(), QStringLiteral("Notifications"));
        QCOMPARE(topBar()->profileButton()->toolTip(), QStringLiteral("Profil"));
        QCOMPARE(topBar()->signOutAction()->text(), QStringLiteral("Se deconnecter"));
        QVERIFY(content<AdminDashboardBody>() != nullptr);
        // No pending request (one approved with capitals and blanks): no badge anywhere.
        QCOMPARE(frame().stats().pendingAccessRequests, 0);
        QCOMPARE(topBar()->bellBadgeText(), QString());
        QCOMPARE(sidebar()->item(Section::access)->badge(), QString());
        QVERIFY(frame().updateCheckScheduled() == false); // no manifest address
    }

    void administratorWhoCoaches()
    {
        signIn("uid-admin", {QStringLiteral("admin"), QStringLiteral("coach")});
        openFrame();
        QCOMPARE(labels(sidebar()->items()),
                 QStringList({"Tableau de bord", "Effectif", "Espace coach", "Equipes", "Utilisateurs",
                              "Demande", "Calendrier", "Comptabilite", "Support", "Parametres"}));
        // With both roles the label reads "Coach", although the session keeps the administrator
        // sections and still starts on the dashboard.
        QCOMPARE(topBar()->roleText(), QStringLiteral("Coach"));
        QCOMPARE(frame().section(), Section::dashboard);

        // The coach dashboard's two ways out; the coach roster has no sidebar item.
        clickItem(Section::coach);
        auto* coach = content<AdminCoachDesktopPage>();
        QVERIFY(coach != nullptr);
        QTest::mouseClick(coach->rosterButton(), Qt::LeftButton);
        QCOMPARE(frame().section(), Section::coachRoster);
        QCOMPARE(topBar()->titleText(), QStringLiteral("EFFECTIF"));
        // The coach roster is a section of its own without an entry in the sidebar, so after the
        // change no entry may stay highlighted, not even the coach one it was opened from.
        for (const detail::SidebarNavItem* item : sidebar()->items()) {
            QVERIFY(!item->isSelected());
        }
        auto* roster = content<AdminCoachRosterDesktopPage>();
        // Checks that the frame is connected before the signal is emitted. An emission that nobody
        // listens to does nothing, and the comparison after it would then fail without telling
        // why.
        QVERIFY(roster != nullptr && isListened(roster, &AdminCoachRosterDesktopPage::openPlayerRequested) &&
                isListened(roster, &AdminCoachRosterDesktopPage::addPlayerRequested));
        Q_EMIT roster->openPlayerRequested(frame().players().at(1));
        QCOMPARE(frame().section(), Section::players);
        QCOMPARE(frame().selectedPlayer()->id(), frame().players().at(1).id());
        clickItem(Section::coach);
        Q_EMIT content<AdminCoachDesktopPage>()->openEventsRequested();
        QCOMPARE(frame().section(), Section::events);
    }

    void coachOnlySession()
    {
        signIn("uid-coach", {QStringLiteral("coach")});
        // The wait in openFrame() covers the user index too, so a coach's frame also loads the
        // users. What differs is what the session is shown, as the search further down
        // demonstrates.
        openFrame();
        QVERIFY(!frame().adminAccess());
        QCOMPARE(frame().section(), Section::coach);
        QVERIFY(content<AdminCoachDesktopPage>() != nullptr);
        QCOMPARE(topBar()->titleText(), QStringLiteral("ESPACE COACH"));
        QCOMPARE(topBar()->roleText(), QStringLiteral("Coach"));
        QCOMPARE(labels(sidebar()->items()),
                 QStringList({"Effectif", "Espace coach", "Equipes", "Calendrier"}));
        QVERIFY(!topBar()->bellButton()->isVisible());
        // The administration home leads to accounts, access requests and support: not offered.
        QVERIFY(!sidebar()->homeItem()->isVisible());
        // The entry is hidden, so the method is called directly: the frame itself has to refuse,
        // not just leave the entry out. The task is awaited to its end before the depth is
        // compared, so a page pushed late would be seen.
        awaitTask(frame().openAdminHome());
        QCOMPARE(m_navigator->depth(), 1);

        // No control reaches the administrator sections.
        for (Section section :
             {Section::dashboard, Section::users, Section::access, Section::accounting, Section::support,
              Section::settings, Section::push, Section::slides, Section::sponsors}) {
            // Called directly for the same reason. The list holds the nine sections that
            // isSectionAllowed refuses to a coach, except that the coach's own five are left for
            // the loop at the end of the test.
            awaitTask(frame().handleSectionTap(section));
            QCOMPARE(frame().section(), Section::coach);
        }
        QCOMPARE(m_navigator->depth(), 1);
        // A search that matches only a user does not open the users section.
        topBar()->searchField()->setText(QStringLiteral("marie.claire"));
        // The text matches the e-mail of user 2, who is in the loaded index. The coach is told
        // that nothing was found, and the section stays the same.
        QTest::keyClick(topBar()->searchField(), Qt::Key_Return);
        QCOMPARE(frame().section(), Section::coach);
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Aucun joueur ou utilisateur trouve.")));

        // The coach section comes last because it is the one already shown: each of the four
        // clicks then has to change the section.
        for (Section section : {Section::players, Section::teams, Section::events, Section::coach}) {
            clickItem(section);
            QCOMPARE(frame().section(), section);
        }
    }

    // Each section: the top bar's texts and the screen with the frame's values.
    void sectionsShowTheirScreens()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();

        clickItem(Section::users);
        QCOMPARE(topBar()->titleText(), QStringLiteral("UTILISATEURS"));
        QCOMPARE(topBar()->subtitleText(), QStringLiteral("Gestion des comptes et des roles"));
        auto* users = content<UsersPage>();
        // The frame uses the same page class that the administration home opens on its own. Inside
        // the frame it must be embedded, and it must start without a search from the top bar.
        QVERIFY(users != nullptr && users->embedded() && users->searchQuery().isEmpty());

        clickItem(Section::players);
        QCOMPARE(topBar()->titleText(), QStringLiteral("JOUEURS"));
        auto* roster = content<AdminPlayersRosterContent>();
        QVERIFY(roster != nullptr);
        QCOMPARE(roster->players().size(), 4);
        QCOMPARE(roster->title(), QStringLiteral("Tous les joueurs"));
        QCOMPARE(roster->heading(), QStringLiteral("Effectif complet"));
        QCOMPARE(roster->seasonLabel(), QStringLiteral("2026 - 2027"));
        QVERIFY(roster->showAddButton() && roster->showRenewButton());
        // For a signal without a listener the matching button of the roster would do nothing. All
        // six requests are checked here, while their effects are covered by the tests on player
        // operations.
        QVERIFY(isListened(roster, &AdminPlayersRosterContent::addPlayerRequested) &&
                isListened(roster, &AdminPlayersRosterContent::renewAllRequested) &&
                isListened(roster, &AdminPlayersRosterContent::updateLicenseRequested) &&
                isListened(roster, &AdminPlayersRosterContent::updatePaymentRequested) &&
                isListened(roster, &AdminPlayersRosterContent::updateMedicalCertificateDateRequested) &&
                isListened(roster, &AdminPlayersRosterContent::deletePlayerRequested));

        clickItem(Section::teams);
        QCOMPARE(topBar()->titleText(), QStringLiteral("EQUIPES"));
        auto* teams = content<AdminTeamsContent>();
        QVERIFY(teams != nullptr && !teams->standalone() && !teams->hasBackButton());

        clickItem(Section::access);
        QCOMPARE(topBar()->titleText(), QStringLiteral("DEMANDES D ACCES"));
        QVERIFY(content<AccessRequestsPage>() != nullptr && content<AccessRequestsPage>()->embedded());

        clickItem(Section::events);
        QCOMPARE(topBar()->titleText(), QStringLiteral("CALENDRIER"));
        auto* calendar = content<AdminCalendarDesktopPage>();
        QVERIFY(calendar != nullptr);
        QCOMPARE(calendar->teams().size(), 2);
        QCOMPARE(calendar->teams().at(0).name, QStringLiteral("A-team")); // by name, code unit by code unit

        clickItem(Section::settings);
        QCOMPARE(topBar()->titleText(), QStringLiteral("PARAMETRES"));
        QCOMPARE(topBar()->searchField()->placeholderText(), QStringLiteral("Rechercher un reglage..."));
        auto* settings = content<AdminSettingsDesktopPage>();
        QVERIFY(settings != nullptr);
        QCOMPARE(settings->clubName(), QStringLiteral("FC Valbrune Orsimont"));
        QCOMPARE(settings->contactEmail(), QStringLiteral("contact@valbrune.fr"));
        QCOMPARE(settings->activeSeason(), QStringLiteral("2026 - 2027"));

        // Accounting and support ask for fresh statistics.
        clickItem(Section::accounting);
        QCOMPARE(topBar()->titleText(), QStringLiteral("COMPTABILITE"));
        auto* accounting = content<AdminAccountingDesktopPage>();
        QVERIFY(accounting != nullptr);
        QCOMPARE(accounting->seasonLabel(), QStringLiteral("2026 - 2027"));
        // The cache is emptied so that the reload has to reach the backend, and the log so that
        // the count starts at zero. A read of /events then stands for a statistics load, and
        // exactly 1 means that the signal started a single one.
        ResponseCache::instance().clear();
        sim()->clearLog();
        Q_EMIT accounting->changed();
        QVERIFY(waitUntil([this] { return reads("/events") == 1 && !frame().isLoadingStats(); }));

        clickItem(Section::support);
        QCOMPARE(topBar()->titleText(), QStringLiteral("SUPPORT & AIDE"));
        auto* support = content<AdminSupportDesktopPage>();
        QVERIFY(support != nullptr);
        ResponseCache::instance().clear();
        sim()->clearLog();
        Q_EMIT support->changed();
        // Support asks for the branding as well as the statistics. The branding may be read more
        // than once, so its count is only bounded from below.
        QVERIFY(waitUntil([this] { return reads("/events") == 1 && reads("/club-branding") >= 1; }));

        // The rebuild hands the same screen its values again.
        clickItem(Section::users);
        // The second click on the entry already shown makes the frame redraw itself. The equal
        // pointers show that the screen is kept and given its values again, not replaced.
        users = content<UsersPage>();
        clickItem(Section::users);
        QCOMPARE(content<UsersPage>(), users);
        QVERIFY(users->embedded() && users->searchQuery().isEmpty());
    }

    void rosterFilters()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QVERIFY(content<AdminDashboardBody>() != nullptr);

        struct Case {
            QString control;
            QString title;
            QStringList names;
        };
        // Each control of the dashboard with the title and the names it must lead to. By the seed,
        // player 2 lacks a payment, player 3 a certificate and player 4 an address. The names are
        // in the display form, with the surname in capitals.
        const QList<Case> cases = {
            {"paymentLine", "Paiements a verifier", {"Lina MARTIN"}},
            {"certificateLine", "Certificats a verifier", {"Noe BERNARD"}},
            {"actionButton", "Profils incomplets", {"Emma PETIT"}},
        };
        for (const Case& test : cases) {
            // The click of the previous round has led to the players section, so each round
            // returns to the dashboard before it looks for its control.
            clickItem(Section::dashboard);
            clickDashboard(test.control);
            QCOMPARE(frame().section(), Section::players);
            auto* roster = content<AdminPlayersRosterContent>();
            QVERIFY(roster != nullptr);
            QCOMPARE(roster->title(), test.title);
            QStringList names;
            for (const AdminPlayerProfileData& p : roster->players()) {
                names.append(p.displayName());
            }
            QCOMPARE(names, test.names);
            // Adding a player or renewing everyone belongs to the full roster. On a filtered one
            // both buttons are withdrawn, and they return with the full list.
            QVERIFY(!roster->showAddButton() && !roster->showRenewButton());
        }

        // "Effectif" on the filtered roster shows every player again.
        clickItem(Section::players);
        QCOMPARE(content<AdminPlayersRosterContent>()->title(), QStringLiteral("Tous les joueurs"));

        // Opening a profile switches the filter off; "Effectif" goes back to the roster.
        Q_EMIT content<AdminPlayersRosterContent>()->openPlayerRequested(frame().players().at(3));
        auto* profile = content<AdminPlayerProfileContent>();
        QVERIFY(profile != nullptr);
        QCOMPARE(profile->player()->id(), frame().players().at(3).id());
        QCOMPARE(profile->teams().size(), 2);
        QCOMPARE(profile->seasonLabel(), QStringLiteral("2026 - 2027"));
        QVERIFY(isListened(profile, &AdminPlayerProfileContent::updateFromProfileRequested) &&
                isListened(profile, &AdminPlayerProfileContent::deletePlayerRequested) &&
                isListened(profile, &AdminPlayerProfileContent::updateLicenseRequested) &&
                isListened(profile, &AdminPlayerProfileContent::updatePaymentRequested) &&
                isListened(profile, &AdminPlayerProfileContent::updateMedicalCertificateDateRequested));
        QVERIFY(!frame().showIncompleteProfiles());

        // Another section keeps the selected player; "Effectif" clears it and shows the full roster.
        clickItem(Section::users);
        // The selection outlives the change of section, as the users section does not touch it. It
        // is the click on the players entry that drops it, one line further down.
        QVERIFY(frame().selectedPlayer().has_value());
        clickItem(Section::players);
        QVERIFY(!frame().selectedPlayer().has_value());
        QCOMPARE(content<AdminPlayersRosterContent>()->title(), QStringLiteral("Tous les joueurs"));

        // A filtered roster left for another section comes back unfiltered.
        clickItem(Section::dashboard);
        clickDashboard("paymentLine");
        clickItem(Section::events);
        // The filter is switched off on leaving, while the calendar is shown, and not first on the
        // way back to the players.
        QVERIFY(!frame().showPendingPayments());
        clickItem(Section::players);
        QCOMPARE(content<AdminPlayersRosterContent>()->title(), QStringLiteral("Tous les joueurs"));

        // The dashboard's other ways out.
        clickItem(Section::dashboard);
        clickDashboard("financeCard");
        QCOMPARE(frame().section(), Section::accounting);
        clickItem(Section::dashboard);
        clickDashboard("pendingRequestsSeeAll");
        QCOMPARE(frame().section(), Section::access);
    }

    // A section opened from the sidebar shows everything, also when its own entry is chosen again
    // while it is filtered: the roster's filter, the user search of the top bar, the teams' category
    // and the calendar's filters are left.
    void sectionFiltersClearedFromTheSidebar()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();

        clickDashboard("actionButton"); // "Traiter maintenant"
        auto* roster = content<AdminPlayersRosterContent>();
        QCOMPARE(roster->title(), QStringLiteral("Profils incomplets"));
        clickItem(Section::players);
        // The same screen is kept and loses its filter in place. A new roster would show the full
        // title as well, so the pointer is compared too.
        QCOMPARE(content<AdminPlayersRosterContent>(), roster);
        QCOMPARE(roster->title(), QStringLiteral("Tous les joueurs"));
        QCOMPARE(roster->players().size(), 4);

        // A user chosen in the top bar's search filters the users section until it is opened again,
        // from its own entry or from another section.
        for (Section through : {Section::users, Section::dashboard}) {
            frame().search()->openUserSearchResult(QStringLiteral("marie"));
            auto* users = content<UsersPage>();
            QVERIFY(users != nullptr);
            QTRY_VERIFY(!users->isLoading());
            // "marie" matches the e-mail of user 2 and nothing of user 1, so one of the two users
            // remains. Once the search is dropped, both are back.
            QCOMPARE(users->shownUsers().size(), 1);
            clickItem(through);
            clickItem(Section::users);
            // Fetched again, because the screen from before the clicks may have been replaced on
            // the way through the dashboard.
            users = content<UsersPage>();
            QVERIFY(frame().userSearchQuery().isEmpty());
            QTRY_VERIFY(!users->isLoading());
            QCOMPARE(users->searchText(), QString());
            QCOMPARE(users->shownUsers().size(), 2);
        }

        clickItem(Section::teams);
        auto* teams = content<AdminTeamsContent>();
        // The category chips come from the teams read from the backend, so both are waited for
        // before one is clicked. "U13" is there because the seed's "b-team" has that category.
        QTRY_VERIFY(teams->data().has_value() && teams->chips()->chip(QStringLiteral("U13")) != nullptr);
        QTest::mouseClick(teams->chips()->chip(QStringLiteral("U13")), Qt::LeftButton);
        QCOMPARE(teams->selectedCategory(), QStringLiteral("U13"));
        clickItem(Section::teams);
        QCOMPARE(content<AdminTeamsContent>(), teams);
        // The first chip is where the selection goes back to. Both the screen's own value and the
        // highlighted chip are compared, as the two could drift apart.
        QCOMPARE(teams->selectedCategory(), teams->chips()->labels().value(0));
        QCOMPARE(teams->chips()->selected(), teams->chips()->labels().value(0));

        clickItem(Section::events);
        auto* calendar = content<AdminCalendarDesktopPage>();
        QTRY_VERIFY(!calendar->isLoading());
        // Started without waiting for its end: the test has to go on and answer the dialog itself,
        // which it could not do while awaiting the task that shows it.
        detachTask(calendar->openFilterDialog());
        auto* filters = visibleDialog<CalendarFilterDialog>(*m_navigator);
        QVERIFY(filters != nullptr);
        QTest::mouseClick(filters->kindChip(calendar::EventKind::training), Qt::LeftButton);
        QTest::mouseClick(filters->applyButton(), Qt::LeftButton);
        QTRY_VERIFY(calendar->hasActiveFilters());
        clickItem(Section::events);
        QCOMPARE(content<AdminCalendarDesktopPage>(), calendar);
        QVERIFY(!calendar->hasActiveFilters());
    }

    // The sidebar's badges, the bell and the dashboard follow a decision on an access request and a
    // support conversation read, without waiting for a periodic reload.
    void countsFollowDecisionsAndReadMessages()
    {
        Json data = seed(3); // 1 and 3 pending, 2 rejected (which still counts), 100 approved
        data["support_messages"] = Json::array(
            {Json{{"id", 7}, {"firebase_uid", "uid-member"}, {"display_name", "Paul Martin"},
                  {"email", "paul@club.fr"}, {"title", "Licence"}, {"body", "Bonjour"}, {"status", "open"},
                  {"created_at", "2026-01-12 09:00:00"}}});
        // The backend is given its new content before the frame is built, so the first load
        // already finds 3 requests and 1 unread message. The bell adds the two up: 3 + 1 = 4.
        sim()->reset(data);
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QTRY_COMPARE(frame().stats().pendingAccessRequests, 3);
        QTRY_COMPARE(frame().stats().unreadSupportMessages, 1);
        // The frame redraws on the turn after its figures change: the badges are waited for too.
        QTRY_COMPARE(topBar()->bellBadgeText(), QStringLiteral("4"));

        clickItem(Section::access);
        auto* access = content<AccessRequestsPage>();
        QTRY_VERIFY(!access->isLoading());
        // Looks a request up by its id in the list as it is now, since the screen reads its list
        // again after a decision. An unknown id gives an empty entry.
        const auto request = [access](const QString& id) {
            for (const auto& entry : access->requests()) {
                if (entry.id == id) {
                    return entry;
                }
            }
            return access_api::AccessRequestEntry{};
        };
        // Request 1 leaves the count, so it falls from 3 to 2 and the bell from 4 to 3.
        awaitTask(access->handleApproveRequest(request(QStringLiteral("1"))));
        QVERIFY(frame().isLoadingStats()); // at once, not at the next periodic reload
        QTRY_COMPARE(frame().stats().pendingAccessRequests, 2);
        QTRY_COMPARE(sidebar()->item(Section::access)->badge(), QStringLiteral("2"));
        QTRY_COMPARE(topBar()->bellBadgeText(), QStringLiteral("3"));
        QTRY_COMPARE(frame().headerNotifications().size(), 3); // requests 2 and 3, the message

        // A refusal is read again at once too (a refused request still counts as not approved).
        awaitTask(access->rejectRequest(request(QStringLiteral("3"))));
        QVERIFY(frame().isLoadingStats());
        // The count is 2 before and after the refusal, so waiting for the number would prove
        // nothing. The loading flag is followed instead: it must be up right after the decision,
        // and the figure is compared once it is down.
        QTRY_VERIFY(!frame().isLoadingStats());
        QCOMPARE(frame().stats().pendingAccessRequests, 2);

        clickItem(Section::support);
        auto* support = content<AdminSupportDesktopPage>();
        QTRY_COMPARE(support->rows().size(), 1);
        // Opening the conversation marks it as read. The unread messages go from 1 to 0, the
        // support badge disappears, and the bell is left with the 2 requests.
        QTest::mouseClick(support->rows().first(), Qt::LeftButton);
        QTRY_VERIFY(support->openDialog() != nullptr);
        QTRY_COMPARE(frame().stats().unreadSupportMessages, 0);
        QTRY_COMPARE(sidebar()->item(Section::support)->badge(), QString());
        QTRY_COMPARE(topBar()->bellBadgeText(), QStringLiteral("2"));
        OverlayDialog::of(support->openDialog())->dismiss();

        // A decision taken on the full page behind the administration home counts on return.
        AdminHomePage* home = openHomeFromSidebar();
        QVERIFY(home != nullptr);
        // Changes the backend directly, as a decision on another page would, without telling the
        // frame. Request 2 becomes approved and request 3 stays refused, so the count must be 1
        // once the frame is back on top.
        sim()->withStore([](Json& store) {
            for (Json& entry : store["access_requests"]) {
                if (entry["id"] == 2) {
                    entry["status"] = "approved";
                }
            }
        });
        goBack(framePage());
        QTRY_COMPARE(frame().stats().pendingAccessRequests, 1);
        QTRY_COMPARE(sidebar()->item(Section::access)->badge(), QStringLiteral("1"));
    }

    // After a quick change made low in the roster, the roster keeps its page and its scroll.
    void rosterKeepsItsPlaceAfterAQuickChange()
    {
        Json data = seed();
        // Twenty more players make 24, enough for a second page. Their surnames run from "Nom105"
        // to "Nom124": with three digits throughout, sorting them as text gives the same order as
        // sorting them as numbers.
        for (int id = 5; id <= 24; ++id) {
            data["players"].push_back(player(id, "Joueur" + std::to_string(id), "Nom" + std::to_string(100 + id),
                                             true, true, "2025-09-01"));
        }
        sim()->reset(data);
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame(QSize(1280, 720), 24);
        clickItem(Section::players);
        auto* roster = content<AdminPlayersRosterContent>();
        // The pager counts pages from 0, the roster's currentPage() from 1, so a request for 1
        // leads to page 2.
        Q_EMIT roster->pager()->pageRequested(1);
        QCOMPARE(roster->currentPage(), 2);
        QScrollBar* scroll = roster->scrollArea()->verticalScrollBar();
        // The range of the scroll bar is known only after the layout has run. Taken earlier, the
        // maximum would be 0 and the final comparison would hold without proving anything.
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        const int bottom = scroll->value();

        // The last card lies at the bottom of the page, where the scroll is now. The id is copied
        // because the cards may be replaced when the changed list arrives.
        detail::RosterPlayerCard* last = roster->cards().last();
        const QString changed = last->player().id();
        QTest::mouseClick(last->statusValue(detail::RosterPlayerCard::Status::License), Qt::LeftButton);
        auto* dialog = visibleDialog<AdminLicenseDialog>(*m_navigator);
        QVERIFY(dialog != nullptr);
        dialog->licenseField()->lineEdit()->setText(QStringLiteral("LIC-77"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The new number is looked for in the frame's own list, which means that the save went
        // through and the players were read again. If the player is briefly missing, value_or
        // supplies an empty record and the wait goes on.
        QTRY_COMPARE(detail::findPlayerById(frame().players(), changed).value_or(AdminPlayerProfileData()).licenseNumber(),
                     QStringLiteral("LIC-77"));
        // Each load still running could redraw the roster and move it. The place is compared after
        // the last of them, and after the event loop has carried out the redraw and the layout.
        QTRY_VERIFY(!roster->isBusy() && !frame().isLoadingStats() && !frame().isLoadingIndexes());
        processPendingEvents();
        QCOMPARE(content<AdminPlayersRosterContent>(), roster);
        QCOMPARE(roster->currentPage(), 2);
        QCOMPARE(scroll->value(), bottom);
    }

    // The search and the player operations act on the frame's state through the screens' requests.
    void searchAndPlayerOperationsReachTheFrame()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QLineEdit* field = topBar()->searchField();

        // Enter with a full player name opens that profile and clears the field.
        field->setFocus();
        // Typed in small letters although the name is stored with capitals: the search must not
        // depend on the case.
        QTest::keyClicks(field, QStringLiteral("hugo riviere"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(frame().section(), Section::players);
        QVERIFY(frame().selectedPlayer().has_value());
        QCOMPARE(frame().selectedPlayer()->firstName(), QStringLiteral("Hugo"));
        QVERIFY(field->text().isEmpty());
        QVERIFY(content<AdminPlayerProfileContent>() != nullptr);

        // Enter with an exact e-mail opens the users section filtered on it.
        field->setText(QStringLiteral("marie.claire@club.fr"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(frame().section(), Section::users);
        QCOMPARE(frame().userSearchQuery(), QStringLiteral("marie.claire@club.fr"));
        QCOMPARE(content<UsersPage>()->searchQuery(), QStringLiteral("marie.claire@club.fr"));
        QVERIFY(field->text().isEmpty());

        // A licence saved from the profile: the frame re-reads its players, keeps the profile on
        // the re-read player and reloads its statistics.
        clickItem(Section::players);
        Q_EMIT content<AdminPlayersRosterContent>()->openPlayerRequested(frame().players().at(0));
        auto* profile = content<AdminPlayerProfileContent>();
        QVERIFY(profile != nullptr);
        ResponseCache::instance().clear();
        sim()->clearLog();
        // The profile is busy until the frame answers with the re-read player.
        Q_EMIT profile->updateLicenseRequested(*profile->player(), QStringLiteral("LIC-77"));
        QVERIFY(profile->isBusy());
        QVERIFY(waitUntil([&] { return !profile->isBusy(); }));
        // lastAppliedPlayer() is the record the frame handed back to the profile. The new number
        // must be in it, in the frame's selection and in the profile's own player, since those
        // three could disagree.
        const auto reread = profile->lastAppliedPlayer();
        QVERIFY(reread.has_value());
        QCOMPARE(reread->licenseNumber(), QStringLiteral("LIC-77"));
        QCOMPARE(frame().selectedPlayer()->licenseNumber(), QStringLiteral("LIC-77"));
        QCOMPARE(profile->player()->licenseNumber(), QStringLiteral("LIC-77"));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Numero de licence enregistre.")));
        QVERIFY(waitUntil([this] { return reads("/events") == 1 && !frame().isLoadingStats(); }));

        // Deleting the player shown returns the players section to the roster.
        const QString deletedId = profile->player()->id();
        // A deletion makes the frame replace the profile with the roster, so the screen may be
        // gone before its busy flag is seen to fall. The guarded pointer lets the wait below
        // accept either outcome.
        const QPointer<AdminPlayerProfileContent> shown(profile);
        Q_EMIT profile->deletePlayerRequested(*profile->player());
        QVERIFY(waitUntil([this] { return !OverlayDialog::openOverlays(m_frame).isEmpty(); }));
        QPushButton* confirm = nullptr;
        // The deletion asks for confirmation first. The button is found by its text in the topmost
        // overlay, so a new wording in the dialog has to be followed here.
        for (QPushButton* button :
             OverlayDialog::openOverlays(m_frame).last()->card()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Supprimer")) {
                confirm = button;
            }
        }
        QVERIFY(confirm != nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return shown.isNull() || !shown->isBusy(); }));
        // The selection is dropped with the player. If it stayed, the players section would still
        // have a profile to show for someone who is no longer among the 3 left.
        QVERIFY(!frame().selectedPlayer().has_value());
        QCOMPARE(frame().players().size(), 3);
        QVERIFY(detail::findPlayerById(frame().players(), deletedId) == std::nullopt);
        QVERIFY(content<AdminPlayersRosterContent>() != nullptr);
        QCOMPARE(content<AdminPlayersRosterContent>()->players().size(), 3);
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Joueur supprime definitivement.")));
    }

    // The frame answers the requests that a player screen waits for: busy while the operation
    // runs, then the rebuilt list (the roster) or the re-read player (the profile); a failed update
    // hands nothing back and the profile keeps its record.
    void playerScreensGetTheirAnswers()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        clickItem(Section::players);
        auto* roster = content<AdminPlayersRosterContent>();
        QVERIFY(roster != nullptr);
        // A copy, not a reference: the update replaces the frame's list, and this record is used
        // again further down to open the profile.
        const AdminPlayerProfileData lina = *detail::findPlayerById(frame().players(), QStringLiteral("2"));
        QVERIFY(!lina.hasPayment());
        // The amount is sent with blanks around it and must be stored without them, as "90". The
        // roster stays the same screen and receives the new list.
        Q_EMIT roster->updatePaymentRequested(lina, QStringLiteral(" 90 "), QStringLiteral("especes"));
        QVERIFY(roster->isBusy());
        QVERIFY(waitUntil([&] { return !roster->isBusy(); }));
        QCOMPARE(content<AdminPlayersRosterContent>(), roster);
        const auto paid = detail::findPlayerById(roster->players(), QStringLiteral("2"));
        QVERIFY(paid.has_value());
        QCOMPARE(paid->paymentAmount(), QStringLiteral("90"));

        Q_EMIT roster->openPlayerRequested(lina);
        auto* profile = content<AdminPlayerProfileContent>();
        QVERIFY(profile != nullptr);
        // The ":id" in the path makes the fault apply to the update of any player.
        clubsim::Fault failing;
        failing.status = 500;
        failing.delayMs = 200; // so that the profile is seen busy before the refusal
        sim()->setFault("PUT", kClubApi + "/players/:id", failing);
        Q_EMIT profile->updateLicenseRequested(*profile->player(), QStringLiteral("LIC-99"));
        QVERIFY(profile->isBusy());
        QVERIFY(waitUntil([&] { return !profile->isBusy(); }));
        // An empty answer is how the profile learns of the failure. Its record keeps the seed's
        // licence number "123", and the user gets a notice.
        QVERIFY(!profile->lastAppliedPlayer().has_value());
        QCOMPARE(profile->player()->licenseNumber(), QStringLiteral("123"));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API lors de la mise a jour.")));
    }

    // The rows describe a choice between two sources. administratorName builds an index with one
    // user whose uid is " u1 ", so rows with "u1" find an entry and the others fall back on the
    // sign-in data.
    void administratorName_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("indexName");
        QTest::addColumn<QString>("indexEmail");
        QTest::addColumn<QString>("authName");
        QTest::addColumn<QString>("authEmail");
        QTest::addColumn<QString>("expected");
        // Only the first word is used, and it is set in small letters after its first one. A
        // hyphen does not start a new word: "jEAN-marc" becomes "Jean-marc", not "Jean-Marc".
        QTest::newRow("display name, first word") << "u3"
                                                  << ""
                                                  << ""
                                                  << "jEAN-marc Dupont"
                                                  << "x@club.fr"
                                                  << "Jean-marc";
        QTest::newRow("e-mail local part") << "u3"
                                           << ""
                                           << ""
                                           << ""
                                           << "marie.claire@club.fr"
                                           << "Marie.claire";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "Profil";
        QTest::newRow("index first") << "u1"
                                     << "  pAUL  Henri "
                                     << ""
                                     << "Alice Martin"
                                     << "a@club.fr"
                                     << "Paul";
        QTest::newRow("index e-mail") << "u1"
                                      << ""
                                      << " lea.b@club.fr "
                                      << "Alice"
                                      << ""
                                      << "Lea.b";
        // Once the uid is found in the index, the sign-in data is no longer asked: the entry
        // without name or e-mail gives "Utilisateur", although the sign-in has a name to offer.
        QTest::newRow("index without e-mail") << "u1"
                                              << ""
                                              << ""
                                              << "Alice"
                                              << ""
                                              << "Utilisateur";
        // Nothing stands before the @, so the whole address is shown as it is. The sign-in e-mail
        // of the last row behaves differently: there the same text gives "Profil".
        QTest::newRow("index e-mail starting with @") << "u1"
                                                      << ""
                                                      << "@club.fr"
                                                      << ""
                                                      << ""
                                                      << "@club.fr";
        // The index holds a name, but for someone else. It must not be used, and the sign-in
        // e-mail gives "Zoe".
        QTest::newRow("other uid in index") << "u2"
                                            << "Paul"
                                            << ""
                                            << ""
                                            << "zoe@club.fr"
                                            << "Zoe";
        QTest::newRow("sign-in e-mail starting with @") << ""
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "@club.fr"
                                                        << "Profil";
    }

    void administratorName()
    {
        QFETCH(QString, uid);
        QFETCH(QString, indexName);
        QFETCH(QString, indexEmail);
        QFETCH(QString, authName);
        QFETCH(QString, authEmail);
        QFETCH(QString, expected);
        UserEntry user;
        // Stored with blanks around it, yet the rows with "u1" must find it: the uid is compared
        // without them.
        user.firebaseUid = QStringLiteral(" u1 ");
        user.displayName = indexName;
        user.email = indexEmail;
        QCOMPARE(detail::currentAdminFirstName(uid, {user}, authName, authEmail), expected);
    }

    void badgesAndBell()
    {
        // Six pending and six refused requests, 12 in all. That is enough to pass both limits of
        // the bell, the number it writes out and the length of its list.
        sim()->reset(seed(12));
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QVERIFY(waitUntil([this] { return frame().stats().pendingAccessRequests == 12; }));
        QTRY_COMPARE(topBar()->bellBadgeText(), QStringLiteral("9+"));
        QTRY_COMPARE(sidebar()->item(Section::access)->badge(), QStringLiteral("12"));
        QTRY_COMPARE(sidebar()->item(Section::support)->badge(), QString());
        // The bell writes numbers up to 9 and shows "9+" above that, while the sidebar writes 12
        // in full. Zero gives an empty text, which means no badge.
        QCOMPARE(detail::DesktopAdminTopBar::notificationBadgeText(9), QStringLiteral("9"));
        QCOMPARE(detail::DesktopAdminTopBar::notificationBadgeText(0), QString());

        // The bell's menu leads to the entry's section.
        QVERIFY(waitUntil([this] { return frame().headerNotifications().size() == 6; }));
        QTest::mouseClick(topBar()->bellButton(), Qt::LeftButton);
        auto* menu = frame().findChild<QMenu*>(QStringLiteral("notificationMenu"));
        QVERIFY(menu != nullptr);
        QList<QAction*> entries;
        // Headings and separators are actions of the menu too. Leaving out the disabled ones and
        // the separators keeps the entries that lead somewhere.
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                entries.append(action);
            }
        }
        QCOMPARE(entries.size(), 6);
        entries.first()->trigger();
        QCOMPARE(frame().section(), Section::access);
        menu->close();
    }

    void brandingKeptThenLoaded()
    {
        ClubBranding kept;
        kept.clubName = QStringLiteral("Club garde");
        kept.activeSeason = QStringLiteral("2024 - 2025");
        ClubBrandingService::persistCachedBranding(kept);
        // The answer is held back for 1500 ms, long enough to look at the frame while it still has
        // nothing but the branding kept from an earlier run.
        clubsim::Fault slow;
        slow.delayMs = 1500;
        sim()->setFault("GET", kClubApi + "/club-branding", slow);
        signIn("uid-admin", {QStringLiteral("admin")});

        m_frame = new AdminDesktopPage;
        // Without a navigator nobody else would delete the frame. This owner does so when the test
        // ends, before cleanup() takes the backend away.
        auto owner = std::unique_ptr<AdminDesktopPage>(m_frame.data());
        // Compared right after the constructor, without a turn of the event loop: the kept name
        // and season must be there from the first drawing, not after a wait.
        QCOMPARE(sidebar()->clubNameText(), QStringLiteral("Club garde"));
        QCOMPARE(sidebar()->seasonText(), QStringLiteral("SAISON 2024 - 2025"));
        QVERIFY(waitUntil([this] { return sidebar()->clubNameText() == "FC Valbrune Orsimont"; }));
        QCOMPARE(sidebar()->seasonText(), QStringLiteral("SAISON 2026 - 2027"));
        QVERIFY(!sidebar()->showsBrandingLogo());
    }

    void brandingSaveFromSettings()
    {
        publishManifest(manifest("2.0.0"));
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QVERIFY(waitUntil([this] { return updateOverlay() != nullptr; }));
        // The prompt that comes with the start is put off first. The one that appears after the
        // save is then certainly a new one.
        QTest::mouseClick(updateDialog()->laterButton(), Qt::LeftButton);
        QVERIFY(waitUntil([this] { return updateOverlay() == nullptr; }));

        clickItem(Section::settings);
        auto* settings = content<AdminSettingsDesktopPage>();
        QVERIFY(settings != nullptr);
        ResponseCache::instance().clear();
        sim()->clearLog();
        // The address is handed back unchanged with the save. Another value would replace it in
        // the branding, and the check that follows would no longer find the manifest.
        const QString manifestUrl = frame().branding().updateManifestUrl;
        settings->save(QStringLiteral("2027 - 2028"), QStringLiteral("FC Nouveau nom"),
                       QStringLiteral("club@valbrune.fr"), QByteArray(), manifestUrl);
        // save() returns before the backend has answered. The flag is up meanwhile, and an empty
        // lastSaveError() afterwards means that the save went through.
        QVERIFY(settings->isBusy());
        QVERIFY(waitUntil([&] { return !settings->isBusy(); }));
        QVERIFY(!settings->lastSaveError().has_value());
        QCOMPARE(sidebar()->clubNameText(), QStringLiteral("FC Nouveau nom"));
        QCOMPARE(sidebar()->seasonText(), QStringLiteral("SAISON 2027 - 2028"));
        QCOMPARE(settings->clubName(), QStringLiteral("FC Nouveau nom"));
        QCOMPARE(settings->activeSeason(), QStringLiteral("2027 - 2028"));
        // Fresh statistics and a forced check: the same version is offered again.
        QVERIFY(waitUntil([this] { return reads("/events") == 1; }));
        QVERIFY(waitUntil([this] { return updateOverlay() != nullptr; }));
        QTest::mouseClick(updateDialog()->laterButton(), Qt::LeftButton);
        QVERIFY(waitUntil([this] { return updateOverlay() == nullptr; }));

        // A failed save reaches the settings screen and changes nothing.
        clubsim::Fault failing;
        failing.status = 500;
        sim()->setFault("POST", kClubApi + "/club-branding", failing);
        settings->save(QStringLiteral("2030 - 2031"), QStringLiteral("Autre"), QString(), QByteArray(),
                       manifestUrl);
        // The flag falls after a failure as well, so the screen can be used again. The error
        // carries the status of the answer, and neither the frame's branding nor the sidebar takes
        // over the refused name.
        QVERIFY(waitUntil([&] { return !settings->isBusy(); }));
        QVERIFY(settings->lastSaveError().has_value());
        QVERIFY2(settings->lastSaveError()->contains(QStringLiteral("HTTP 500")),
                 qPrintable(*settings->lastSaveError()));
        QCOMPARE(frame().branding().clubName, QStringLiteral("FC Nouveau nom"));
        QCOMPARE(sidebar()->clubNameText(), QStringLiteral("FC Nouveau nom"));
        // A save that failed must not start a check. Since the absence of a prompt cannot be
        // waited for, it is watched for 100 ms.
        QVERIFY(holdsFor([this] { return updateOverlay() == nullptr; }, 100));
        QVERIFY(updateOverlay() == nullptr);
    }

    void updatePrompt()
    {
        publishManifest(manifest("1.4.0", false, Json::array({"Calendrier plus rapide", "Corrections"})));
        // Set before the frame is built. At 150 ms several refreshes fall within the test, which
        // must not bring the prompt back.
        AdminDesktopPage::setRefreshIntervalMs(150);
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QVERIFY(waitUntil([this] { return updateOverlay() != nullptr; }));
        detail::AdminUpdateDialog* dialog = updateDialog();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Mise a jour disponible"));
        QCOMPARE(dialog->currentVersionLabel()->text(), QStringLiteral("Version actuelle : 1.0.0"));
        QCOMPARE(dialog->latestVersionLabel()->text(), QStringLiteral("Nouvelle version : 1.4.0"));
        QCOMPARE(dialog->notesHeading()->text(), QStringLiteral("Nouveautes"));
        QCOMPARE(dialog->noteLabels().size(), 2);
        QCOMPARE(dialog->noteLabels().at(1)->text(), QStringLiteral("Corrections"));
        QVERIFY(dialog->laterButton() != nullptr);
        // The frame remembers the version it has offered, and this is what keeps later checks
        // quiet about it.
        QCOMPARE(frame().lastPromptedUpdateVersion(), QStringLiteral("1.4.0"));
        // A click outside closes a dialog that is not mandatory.
        QTest::mouseClick(updateOverlay(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(waitUntil([this] { return updateOverlay() == nullptr; }));

        // The periodic refresh reloads the branding but never offers the version again.
        const size_t brandingReads = reads("/club-branding");
        ResponseCache::instance().clear();
        QVERIFY(waitUntil([&] { return reads("/club-branding") > brandingReads; }));
        QVERIFY(holdsFor([this] { return updateOverlay() == nullptr; }, 400));
        QVERIFY(updateOverlay() == nullptr);

        // Choosing the dashboard again does.
        clickItem(Section::users);
        clickItem(Section::dashboard);
        // Choosing the dashboard forgets the version offered, so the next check treats 1.4.0 as
        // new and asks again.
        QVERIFY(frame().lastPromptedUpdateVersion().isEmpty());
        QVERIFY(waitUntil([this] { return updateOverlay() != nullptr; }));
        QTest::mouseClick(updateDialog()->laterButton(), Qt::LeftButton);
        QVERIFY(waitUntil([this] { return updateOverlay() == nullptr; }));
    }

    void mandatoryUpdateAndDownload()
    {
        publishManifest(manifest("3.0.0", true));
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QVERIFY(waitUntil([this] { return updateOverlay() != nullptr; }));
        detail::AdminUpdateDialog* dialog = updateDialog();
        QVERIFY(dialog->laterButton() == nullptr);
        QVERIFY(dialog->notesHeading() == nullptr);
        QVERIFY(!updateOverlay()->options().dismissible);
        // Both usual ways of closing an overlay are tried, the click beside the card and Escape,
        // and the prompt must still be there after them.
        QTest::mouseClick(updateOverlay(), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClick(updateOverlay(), Qt::Key_Escape);
        QVERIFY(holdsFor([this] { return updateOverlay() != nullptr; }, 50));
        QVERIFY(updateOverlay() != nullptr);

        // "Telecharger" opens the installer beside the manifest.
        QTest::mouseClick(dialog->downloadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([this] { return m_launched.size() == 1; }));
        QCOMPARE(m_launched.first(), sim().baseUrl() + QStringLiteral("/updates/installers/ZELK-Setup.exe"));
        // The prompt closes once the download is chosen, even though the update is mandatory. A
        // successful launch shows no notice.
        QVERIFY(updateOverlay() == nullptr);
        QVERIFY(holdsFor([] { return SnackBarHost::shownTexts().isEmpty(); }, 50));
        QVERIFY(SnackBarHost::shownTexts().isEmpty());

        // A launcher that cannot open it: one notice, and nothing else.
        m_launcherAnswer = QStringLiteral("false");
        // The dashboard is already shown here. Choosing its own entry again is enough to bring the
        // prompt back.
        clickItem(Section::dashboard);
        QVERIFY(waitUntil([this] { return updateOverlay() != nullptr; }));
        QTest::mouseClick(updateDialog()->downloadButton(), Qt::LeftButton);
        QVERIFY(waitUntil([] { return !SnackBarHost::shownTexts().isEmpty(); }));
        // The whole list is compared, so a second notice would fail the test, not just a wrong
        // one.
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{kCannotOpen});
    }

    // Each row gives an address, the launcher's answer, the notice expected and how often the
    // launcher may be called. A count of 0 shows that the address was turned down before the
    // launcher saw it; there the answer "true" proves that the launcher had no say.
    void installerAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("launches");
        QTest::newRow("https opened") << "https://club.example.org/setup.exe"
                                      << "true"
                                      << "" << 1;
        QTest::newRow("https refused") << "https://club.example.org/setup.exe"
                                       << "false" << kCannotOpen << 1;
        QTest::newRow("launcher error") << "https://club.example.org/setup.exe"
                                        << "error" << kCannotOpen << 1;
        // Over plain http an installer is accepted from the loopback address alone, as the last
        // row shows. The same file name on another host is turned down.
        QTest::newRow("plain http") << "http://club.example.org/setup.exe"
                                    << "true" << kInvalidLink << 0;
        QTest::newRow("file") << "file:///C:/setup.exe"
                              << "true" << kInvalidLink << 0;
        QTest::newRow("relative") << "setup.exe"
                                  << "true" << kInvalidLink << 0;
        QTest::newRow("not an address") << "https://exa mple.org/%zz"
                                        << "true" << kInvalidLink << 0;
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/setup.exe"
                                       << "true"
                                       << "" << 1;
    }

    void installerAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, answer);
        QFETCH(QString, notice);
        QFETCH(int, launches);
        m_launcherAnswer = answer;
        // The answer is the text to show the user. An empty one means that the launcher accepted
        // the address.
        QCOMPARE(awaitTask(detail::openUpdateInstaller(address)), notice);
        QCOMPARE(m_launched.size(), launches);
    }

    void urlLauncherWithoutPlugin()
    {
        // With no messenger at all the launcher throws PluginError, and openUpdateInstaller has to
        // turn that into its notice instead of letting it through. A messenger on which nobody
        // handles the channel, like the one further down, gives the same exception.
        Engine::setMessenger(nullptr);
        QVERIFY_THROWS_EXCEPTION(PluginError,
                                 awaitTask(UrlLauncher().launch(QUrl("https://club.example.org"))));
        QCOMPARE(awaitTask(detail::openUpdateInstaller(QStringLiteral("https://club.example.org/a.exe"))),
                 kCannotOpen);
        FakeMessenger empty;
        QVERIFY_THROWS_EXCEPTION(PluginError,
                                 awaitTask(UrlLauncher(&empty).canLaunch(QUrl("https://a.org"))));
    }

    // The periodic refresh: the five loaders, never the statistics.
    void refreshRunsTheLoadersOnly()
    {
        AdminDesktopPage::setRefreshIntervalMs(200);
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        clickItem(Section::events);
        auto* calendar = content<AdminCalendarDesktopPage>();
        const int reloads = calendar->reloadCount();
        // The opening's reads are over (a refresh may already run: it reads neither of the two).
        (void)waitUntil(&networkIdle, 1000);
        ResponseCache::instance().clear();
        sim()->clearLog();
        QVERIFY(waitUntil([this] {
            return reads("/players") >= 1 && reads("/users") >= 1 && reads("/custom-teams") >= 1 &&
                   reads("/club-branding") >= 1 && reads("/home-slides") >= 1 &&
                   reads("/access-requests") >= 1 && reads("/support-messages") >= 1;
        }));
        // The read of /accounting is taken as the sign of a statistics load. The 450 ms cover two
        // refreshes at 200 ms, so a load tied to the refresh would show up in the log.
        QVERIFY(holdsFor([this] { return sim()->countRequests("GET", kClubApi + "/accounting") == 0; }, 450));
        QCOMPARE(sim()->countRequests("GET", kClubApi + "/accounting"), size_t(0));
        // Each refresh hands the calendar a new list of teams, and the calendar reads its events again.
        QVERIFY(calendar->reloadCount() > reloads);
        QVERIFY(waitUntil([this] { return reads("/events") >= 1; }));
        QCOMPARE(content<AdminCalendarDesktopPage>(), calendar);
    }

    // Loads that arrive together redraw the frame once, after the events at hand; a redraw in
    // between takes the pending one's place. Until then the frame counts as loading.
    void loadsArrivingTogetherRedrawOnce()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        QVERIFY(waitUntil([this] { return !frame().isLoadingIndexes(); }));
        // Counted from here, after the opening's redraws are over. The three requests that follow
        // must add 1 to it, and not before the event loop has run.
        const quint64 before = frame().rebuildCount();
        frame().scheduleRebuild();
        frame().scheduleRebuild();
        frame().scheduleRebuild();
        QCOMPARE(frame().rebuildCount(), before);
        // The data may be in, but the screens do not show it until the redraw. Counting that gap
        // as loading keeps whoever waits on these flags from reading old figures.
        QVERIFY(frame().isLoadingIndexes() && frame().isLoadingStats());
        processPendingEvents();
        QCOMPARE(frame().rebuildCount(), before + 1);
        QVERIFY(!frame().isLoadingIndexes() && !frame().isLoadingStats());

        frame().scheduleRebuild();
        // The change of section draws the frame itself and takes the place of the pending redraw.
        // The total is therefore before + 2, and the event loop adds no third.
        frame().handleSectionTap(Section::players); // redraws at once
        QCOMPARE(frame().rebuildCount(), before + 2);
        processPendingEvents();
        QCOMPARE(frame().rebuildCount(), before + 2);

        // The roster's certificate filter reads the statuses worked out when the list arrived: the
        // same players as working them out on the spot.
        const QList<bool> issues = detail::certificateIssuesOf(frame().players(), detail::today());
        QCOMPARE(issues.count(true), 1);
        const auto names = [](const detail::RosterView& view) {
            QStringList out;
            for (const AdminPlayerProfileData& p : view.players) {
                out << p.displayName();
            }
            return out;
        };
        // The first switch is the certificate filter. The view is built once with the flags given
        // and once without them, and the names must agree.
        QCOMPARE(names(detail::rosterView(frame().players(), true, false, false, issues)),
                 names(detail::rosterView(frame().players(), true, false, false)));
        QCOMPARE(names(detail::rosterView(frame().players(), true, false, false, issues)),
                 QStringList{QStringLiteral("Noe BERNARD")});
    }

    // Only the newest load counts: a read of the teams that started first and ends last changes
    // nothing.
    void olderLoadEndingLastChangesNothing()
    {
        constexpr int kSlowMs = 2000;
        clubsim::Fault slow;
        slow.delayMs = kSlowMs;
        // The fault applies to one request. The first read of the teams gets the slow answer with
        // a single team in it, and the next read gets the seed's two, so the number of teams tells
        // which answer was used.
        slow.times = 1;
        slow.body = R"({"teams":[{"id":9,"name":"Equipe lente","category":"U9"}]})";
        sim()->setFault("GET", kClubApi + "/custom-teams", slow);
        signIn("uid-admin", {QStringLiteral("admin")});
        m_frame = new AdminDesktopPage;
        auto owner = std::unique_ptr<AdminDesktopPage>(m_frame.data());

        // The start-up read is the slow one; a refresh reads the teams again, not sharing it.
        QVERIFY(waitUntil([this] { return reads("/custom-teams") == 1; }));
        QElapsedTimer sinceSlowRead;
        sinceSlowRead.start();
        ResponseCache::instance().clear();
        frame().refreshStats();
        QVERIFY(waitUntil([this] { return frame().customTeams().size() == 2; }));
        // Checks the test itself: if the newer read had taken 2000 ms or more, the older one might
        // have ended before it and the order under test would not have occurred.
        QVERIFY2(sinceSlowRead.elapsed() < kSlowMs, "the newer read must end first");

        // Gives the slow answer up to 6000 ms to arrive. The teams are compared after it, when a
        // frame that takes the last answer would show the one slow team.
        QVERIFY(waitUntil([this] { return !frame().isLoadingIndexes(); }, 3 * kSlowMs));
        QCOMPARE(frame().customTeams().size(), 2);
        QCOMPARE(frame().customTeams().at(0).name, QStringLiteral("A-team"));
    }

    void fullPageSections()
    {
        int callbackCalls = 0;
        QStringList received;
        signIn("uid-admin", {QStringLiteral("admin")});
        // Built by hand because openFrame() passes no callback for the slide order. Nothing is
        // waited for either, as the test looks at pages and not at loaded figures.
        m_navigator = std::make_unique<Navigator>();
        m_frame = new AdminDesktopPage(QStringList{QStringLiteral("Seniors A")},
                                       [&](QStringList order) -> QCoro::Task<void> {
                                           ++callbackCalls;
                                           received = order;
                                           co_return;
                                       });
        m_navigator->push(m_frame);
        m_navigator->resize(1280, 720);
        m_navigator->show();
        QVERIFY(frame().hasSlideOrderCallback());

        // Push: the section body, then the page; the switch completes when the page closes.
        bool finished = false;
        // Wraps a task so that its end can be seen without awaiting it, which would block the test
        // while the page is open. `done` is a plain pointer, so the flag has to live until the
        // task has ended.
        const auto track = [](QCoro::Task<> task, bool* done) -> QCoro::Task<> {
            co_await std::move(task);
            *done = true;
        };
        track(frame().handleSectionTap(Section::push), &finished);
        QVERIFY(waitUntil(
            [this] { return qobject_cast<PushSenderPage*>(m_navigator->currentPage()) != nullptr; }));
        auto* body = frame().findChild<detail::DesktopSectionBody*>();
        QVERIFY(body != nullptr && body->section() == Section::push);
        QCOMPARE(body->metricCards().size(), 4);
        QCOMPARE(body->metricCards().at(2)->label(), QStringLiteral("Équipes"));
        // The task of the switch lasts as long as the page is open. It ends after the pop, and the
        // frame then stays on the push section with its own body.
        QVERIFY(!finished);
        m_navigator->pop();
        QVERIFY(waitUntil([&] { return finished; }));
        QCOMPARE(frame().section(), Section::push);
        QVERIFY(topBar()->openButton()->isVisibleTo(topBar()));
        QTest::mouseClick(body->openButton(), Qt::LeftButton);
        QVERIFY(waitUntil(
            [this] { return qobject_cast<PushSenderPage*>(m_navigator->currentPage()) != nullptr; }));
        m_navigator->pop();

        frame().handleSectionTap(Section::sponsors);
        QVERIFY(
            waitUntil([this] { return qobject_cast<SponsorsPage*>(m_navigator->currentPage()) != nullptr; }));
        m_navigator->pop();
        QVERIFY(waitUntil([this] { return m_navigator->currentPage() == m_frame; }));

        // Slides: the editor gets the order; an empty answer changes nothing.
        finished = false;
        track(frame().handleSectionTap(Section::slides), &finished);
        QVERIFY(waitUntil(
            [this] { return qobject_cast<SlideHomePage*>(m_navigator->currentPage()) != nullptr; }));
        auto* slides = qobject_cast<SlideHomePage*>(m_navigator->currentPage());
        QCOMPARE(slides->slideOrder(), QStringList{QStringLiteral("Seniors A")});
        // Closing the editor with an empty list stands for leaving without a new order. The
        // callback is not called and the order stays as it was.
        m_navigator->pop(QStringList{});
        QVERIFY(waitUntil([&] { return finished; }));
        QCOMPARE(callbackCalls, 0);
        QCOMPARE(frame().slideOrder(), QStringList{QStringLiteral("Seniors A")});

        finished = false;
        // The same button opened nothing on the dashboard, where it is hidden. With slides as the
        // current section it leads to the editor, and the order handed back reaches both the
        // callback and the frame.
        QTest::mouseClick(topBar()->openButton(), Qt::LeftButton);
        QVERIFY(waitUntil(
            [this] { return qobject_cast<SlideHomePage*>(m_navigator->currentPage()) != nullptr; }));
        m_navigator->pop(QStringList{"U13", "Seniors A"});
        QVERIFY(waitUntil([&] { return callbackCalls == 1; }));
        QCOMPARE(received, QStringList({"U13", "Seniors A"}));
        QCOMPARE(frame().slideOrder(), QStringList({"U13", "Seniors A"}));
    }

    // "Home Admin" opens the administration home over the frame; from it every full page opens as
    // the home's tiles and the pages' own links lead, down to the live match page and the result
    // display settings; the back arrow and Escape return to the frame as it was left.
    void homeAdminLeadsToEveryFullPage()
    {
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        // A team linked to the match-data service with a match today, for the trainings page.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        sim()->withStore([&today](Json& store) {
            // The event's team_id is "T1", the team's scorenco_team_id, and not its own id 3. That
            // value ties the match to the team, and it is the one the live page is opened with.
            store["custom_teams"].push_back(Json{{"id", 3}, {"name", "Seniors A"}, {"category", "Seniors"},
                                                {"is_scorenco", true}, {"scorenco_team_id", "T1"}});
            store["events"].push_back(Json{{"id", 7}, {"team_id", "T1"}, {"type", "match"},
                                           {"training_date", today.toStdString()}, {"match_opponent", "FC Rival"},
                                           {"match_location", "Stade de Valbrune"}, {"match_time", "23:30"}});
        });
        // The store was changed after the frame had loaded. Without this the pages opened next
        // could be served the answers from before the change.
        ResponseCache::instance().clear();

        // The frame is left on the players section, its pending payments filter on.
        frame().playerOperations()->openPendingPaymentsRoster();
        auto* roster = content<AdminPlayersRosterContent>();
        QVERIFY(roster != nullptr && frame().showPendingPayments());
        QCOMPARE(roster->title(), QStringLiteral("Paiements a verifier"));

        AdminHomePage* home = openHomeFromSidebar();
        QVERIFY(home != nullptr);
        QCOMPARE(m_navigator->depth(), 2);
        QVERIFY(home->backButton()->isVisible());
        QCOMPARE(home->findChild<QLabel*>(QStringLiteral("adminHomeTitle"))->text(), QStringLiteral("Home Admin"));
        QCOMPARE(home->slideOrder(), QStringList{QStringLiteral("Seniors A")});
        // The tiles' figures come from several reads, so they are compared when none is running
        // any more. The 4 players are those of the seed.
        QVERIFY(waitUntil([home] { return home->loadsRunning() == 0; }));
        QCOMPARE(home->statValue(QStringLiteral("Joueurs")), QStringLiteral("4"));
        // Over the header the bar is transparent; with the tiles scrolled under it, it is navy, so
        // that its white arrow stays in sight.
        QVERIFY(!home->topBar()->autoFillBackground());
        QScrollBar* homeBar = home->scrollArea()->verticalScrollBar();
        homeBar->setValue(homeBar->maximum());
        // Makes sure that the page really scrolled far enough. On a page that fits the window the
        // bar would stay transparent and the colour check would mean nothing.
        QVERIFY(homeBar->value() >= 200);
        QCOMPARE(home->topBar()->grab().toImage().pixelColor(300, 4).rgb(), theme::navy.rgb());
        homeBar->setValue(0);

        // Each shortcut pushes its page over the home; its back control returns to the home.
        QVERIFY(openWith<UsersPage>(home->tile(QStringLiteral("Utilisateurs"))) != nullptr);
        // Here the page stands on its own with its own bar, unlike in sectionsShowTheirScreens,
        // where the frame shows the same class embedded.
        QVERIFY(!shownPage<UsersPage>()->embedded());
        goBack(home);
        QVERIFY(openWith<PlayersPage>(home->tile(QStringLiteral("Joueurs"))) != nullptr);
        goBack(home);
        QVERIFY(openWith<AccessRequestsPage>(home->tile(QStringLiteral("Demandes"))) != nullptr);
        QVERIFY(!shownPage<AccessRequestsPage>()->embedded());
        goBack(home);
        QVERIFY(openWith<PushSenderPage>(home->tile(QStringLiteral("Push"))) != nullptr);
        goBack(home);
        QVERIFY(openWith<TeamsAdminPage>(home->tile(QStringLiteral("Equipes"))) != nullptr);
        goBack(home);
        QVERIFY(openWith<SponsorsPage>(home->tile(QStringLiteral("Sponsors"))) != nullptr);
        goBack(home);

        // Trainings and matches, and from today's match the live match page.
        auto* events = openWith<EventsPage>(home->tile(QStringLiteral("Calendrier")));
        QVERIFY(events != nullptr);
        EventsDayRow* match = nullptr;
        // A row may be listed before it can be tapped, so the search is repeated until the events
        // are loaded and a tappable match is there.
        QVERIFY(waitUntil([&] {
            for (EventsDayRow* row : events->dayRows()) {
                if (row->event().type == QLatin1String("match") && row->isTappable()) {
                    match = row;
                }
            }
            return !events->isLoading() && match != nullptr;
        }));
        auto* live = openWith<MatchLivesPage>(match);
        QVERIFY(live != nullptr);
        QCOMPARE(live->launchData()->teamId, QStringLiteral("T1"));
        // The live page is left after its two loads have ended, so none of its requests is still
        // under way while the next pages are opened.
        QVERIFY(waitUntil([live] { return !live->isLoadingMatch() && !live->isLoadingReporterAccess(); }));
        goBack(events);
        goBack(home);

        // The slides editor, and from its bar the result display settings.
        auto* slides = openWith<SlideHomePage>(home->tile(QStringLiteral("Slides home")));
        QVERIFY(slides != nullptr);
        QCOMPARE(slides->slideOrder(), QStringList{QStringLiteral("Seniors A")});
        QAbstractButton* settings = nullptr;
        // The button has no accessor of its own and is found by its tooltip. If it is missing,
        // `settings` stays null and openWith turns that into a failed check.
        for (auto* button : slides->findChildren<QAbstractButton*>()) {
            if (button->toolTip() == QLatin1String("Parametres de bascule")) {
                settings = button;
            }
        }
        QVERIFY(openWith<ResultSwitchSettingsPage>(settings) != nullptr);
        goBack(slides);
        // The order the editor gives back becomes the home's and the frame's.
        m_navigator->pop(QStringList{QStringLiteral("U13"), QStringLiteral("Seniors A")});
        QVERIFY(waitUntil([this] { return frame().slideOrder().size() == 2; }));
        QCOMPARE(home->slideOrder(), (QStringList{QStringLiteral("U13"), QStringLiteral("Seniors A")}));
        QCOMPARE(m_navigator->currentPage(), home);

        // The back arrow: the frame as it was, on the same roster with its filter.
        goBack(framePage());
        QCOMPARE(m_navigator->depth(), 1);
        QCOMPARE(frame().section(), Section::players);
        QVERIFY(frame().showPendingPayments());
        // The same roster as before the home was opened, with its filter still on. This return is
        // no choice in the sidebar, which would have cleared the filter.
        QCOMPARE(content<AdminPlayersRosterContent>(), roster);
        QCOMPARE(roster->title(), QStringLiteral("Paiements a verifier"));

        // Escape, from the dashboard scrolled down: the same place again. With the support panel
        // open, Escape closes the panel first.
        clickItem(Section::dashboard);
        auto* dashboard = dashboardScroll();
        QVERIFY(dashboard != nullptr);
        QScrollBar* bar = dashboard->verticalScrollBar();
        QVERIFY(waitUntil([bar] { return bar->maximum() > 0; }));
        bar->setValue(bar->maximum());
        // The position is kept to be compared after the return. The scroll area is compared as
        // well, as a dashboard built anew would start at the top.
        const int scrolled = bar->value();
        home = openHomeFromSidebar();
        QVERIFY(home != nullptr);
        home->supportPanel()->openSupportPanel();
        QVERIFY(home->supportPanel()->isOpen());
        // The first Escape is used up by the panel and the home stays on top; the second one
        // closes the home. The key goes to the focus widget each time, so the focus must still be
        // in the home after the panel has closed.
        QTest::keyClick(keyTarget(home), Qt::Key_Escape);
        QVERIFY(!home->supportPanel()->isOpen());
        QCOMPARE(m_navigator->currentPage(), home);
        QTest::keyClick(keyTarget(home), Qt::Key_Escape);
        QVERIFY(waitUntil([this] { return m_navigator->currentPage() == m_frame; }));
        QCOMPARE(frame().section(), Section::dashboard);
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(dashboardScroll(), dashboard);
    }

    void signOutFromTheProfileMenu_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("signed out") << false;
        QTest::newRow("sign-out fails") << true;
    }

    // Both rows must end in the same place: the sign-in route alone on the navigator, with the
    // roles forgotten. A sign-out that fails must not keep the user inside the administration.
    void signOutFromTheProfileMenu()
    {
        QFETCH(bool, failing);
        signIn("uid-admin", {QStringLiteral("admin")});
        openFrame();
        m_plugin->failSignOuts(failing);
        topBar()->signOutAction()->trigger();
        QVERIFY(waitUntil([this] {
            return m_navigator->currentPage() != nullptr &&
                   m_navigator->currentPage()->objectName() == QStringLiteral("authRoute");
        }));
        QCOMPARE(m_navigator->depth(), 1);
        QCOMPARE(m_plugin->calls("signOut"), 1);
        QVERIFY(!SessionRoleCache::isAdmin() && !SessionRoleCache::loaded());
        // The one difference between the rows: after a failed sign-out the plugin still holds its
        // session, after a successful one it does not.
        QCOMPARE(m_plugin->signedIn().has_value(), failing);
    }

    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("smallest window") << MyApp::kMinimumSize;
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        sim()->loadSeedFile(ZELK_SOURCE_DIR "/tools/club-sim/seed/demo.json");
        // Both places are emptied so that no update prompt opens and covers the frame in the
        // pictures.
        sim()->withStore([](Json& store) {
            store["club_branding"]["update_manifest_url"] = "";
            store.erase("update_manifest"); // the demo's hidden settings row names it too
        });
        m_plugin->addAccount("philippe.garnier@fcvo.fr", "secret1", "demo-uid-001", "Philippe Garnier");
        signIn("demo-uid-001", {QStringLiteral("admin"), QStringLiteral("coach")});
        m_navigator = std::make_unique<Navigator>();
        m_frame = new AdminDesktopPage;
        m_navigator->push(m_frame);
        m_navigator->resize(size);
        m_navigator->show();
        // The demo's figures are not fixed here, so the wait asks for lists that are not empty
        // instead of exact sizes as openFrame() does. The club name changes when the branding has
        // been read.
        QVERIFY(waitUntil([this] {
            return !frame().isLoadingStats() && !frame().players().isEmpty() && !frame().users().isEmpty() &&
                   frame().stats().playersCount > 0 && sidebar()->clubNameText() != "ZELK";
        }));
        QVERIFY(waitUntil([this] { return animationsStopped(sidebar()); }));
        processPendingEvents(); // layouts and pictures that came with the last answers
        const QImage shot = m_navigator->grab().toImage();
        QCOMPARE(shot.size(), size);
        QVERIFY(
            saveGrab(shot, QStringLiteral("admin-desktop-%1x%2.png").arg(size.width()).arg(size.height())));
        // The sidebar is drawn in its dark blue at its left edge, the page in its light grey.
        QCOMPARE(shot.pixelColor(28, size.height() / 2).rgb(), theme::navy.rgb());
        QCOMPARE(shot.pixelColor(size.width() - 6, size.height() - 6).rgb(), theme::pageBackground.rgb());
        // The dashboard shows whole: its title in full, the club's name in full, no card running
        // out of the page.
        auto* title = m_frame->findChild<QLabel*>(QStringLiteral("topBarTitle"));
        // A title at least as wide as its text is not cut. For the club name, which may wrap, the
        // height is compared with the one its text needs at the present width.
        QVERIFY(title->width() >= title->fontMetrics().horizontalAdvance(title->text()));
        auto* clubName = m_frame->findChild<QLabel*>(QStringLiteral("sidebarClubName"));
        QVERIFY(clubName->height() >= clubName->heightForWidth(clubName->width()));
        auto* dashboard = dashboardScroll();
        QVERIFY(dashboard != nullptr);
        for (auto* card : dashboard->widget()->findChildren<AdminDashboardCard*>()) {
            // The place is worked out in the coordinates of the visible part of the page. Left and
            // right are checked, not top and bottom, because the dashboard may be taller than the
            // window and scroll.
            const QRect place(card->mapTo(dashboard->viewport(), QPoint()), card->size());
            QVERIFY2(place.left() >= 0 && place.right() < dashboard->viewport()->width(),
                     qPrintable(card->objectName()));
        }

        // The section body of a full-page section, once its page has closed.
        frame().handleSectionTap(Section::sponsors);
        QVERIFY(
            waitUntil([this] { return qobject_cast<SponsorsPage*>(m_navigator->currentPage()) != nullptr; }));
        m_navigator->pop();
        QVERIFY(waitUntil([this] { return m_navigator->currentPage() == m_frame; }));
        // The highlight moves from one entry to another with an animation. A picture taken earlier
        // would catch a colour halfway.
        QVERIFY(waitUntil([this] { return animationsStopped(sidebar()); })); // the colour change
        QVERIFY(!sidebar()->item(Section::dashboard)->isSelected());
        QVERIFY(saveGrab(
            m_navigator.get(),
            QStringLiteral("admin-desktop-section-body-%1x%2.png").arg(size.width()).arg(size.height())));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots above.
// The .moc include after it is required because the test class, with its Q_OBJECT, is declared in
// this .cpp and not in a header.
QTEST_MAIN(AdminDesktopTest)
#include "tst_admin_desktop.moc"
