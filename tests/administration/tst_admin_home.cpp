// The administration home against the local club backend: its figures and pending count, the
// pages its tiles open and what it reloads when they close, the slides order it hands on, and its
// support panel (unread counts per administrator, conversations, tabs, reply and close); a
// screenshot of the home with and without its panel.

#include "core/clock.h"
#include "engine/engine.h"
#include "pages/administration/admin_home_page.h"
#include "pages/administration/admin_home_support_panel.h"
#include "pages/calendar/events_page.h"
#include "pages/matchday/push_sender_page.h"
#include "pages/matchday/slide_home_page.h"
#include "pages/matchday/sponsors_page.h"
#include "pages/members/access_requests_page.h"
#include "pages/members/users_page.h"
#include "pages/players/admin_player_profile_page.h"
#include "pages/players/players_page.h"
#include "pages/teams/teams_admin_page.h"
#include "services/auth_service.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;

namespace {

const std::string kApi = "/wp-json/club/v1";
// The clock is frozen here for the whole run. Every dated message in the seed is earlier, the
// newest being 09:30 the same day, and a "seen now" mark comes out as exactly
// 2026-12-15T10:00:00.000.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

// The title and body come from the id, so message 2 reads "Sujet 2" and "Message 2" and the bubble
// checks can tell messages apart. replied_by_name is left empty, which is why the stored answer of
// message 1 is expected under the heading "Admin". createdAt and status go in as given, so a test
// can store an unreadable date or a status with blanks.
Json message(int id, const std::string& uid, const std::string& name, const std::string& email,
             const std::string& createdAt, const std::string& status, const std::string& reply = "")
{
    return Json{{"id", id},         {"firebase_uid", uid}, {"display_name", name},   {"email", email},
                {"title", "Sujet " + std::to_string(id)}, {"body", "Message " + std::to_string(id)},
                {"status", status}, {"admin_reply", reply}, {"created_at", createdAt}, {"replied_by_name", ""}};
}

Json request(int id, const std::string& status)
{
    return Json{{"id", id}, {"firebase_uid", "new-" + std::to_string(id)}, {"display_name", "Demande"},
                {"email", "d@club.fr"}, {"role", "parent"}, {"status", status}, {"created_at", "2026-12-10 10:00:00"}};
}

// The totals here are what the tests expect: 3 users, 2 players, 4 teams, and 3 pending requests
// out of 5 (" PENDING ", "" and "pending"). The support messages hold one edge case each: an
// answered one, a uid with blanks around it, an unreadable date, an empty uid and a closed one.
// Adding or changing an entry means updating the expected figures, badges and conversation order
// below.
Json seed()
{
    Json users = Json::array();
    for (int i = 1; i <= 3; ++i) {
        users.push_back(Json{{"id", i}, {"firebase_uid", "u" + std::to_string(i)}, {"email", "u@club.fr"},
                             {"display_name", "Compte " + std::to_string(i)}, {"roles", Json::array({"player"})}});
    }
    return Json{
        {"users", users},
        {"players", Json::array({Json{{"id", 1}, {"first_name", "Hugo"}, {"last_name", "Riviere"}, {"category", "U7"}},
                                 Json{{"id", 2}, {"first_name", "Lea"}, {"last_name", "Roux"}, {"category", "U9"}}})},
        {"custom_teams", Json::array({Json{{"id", 1}, {"name", "U7"}, {"category", "U7"}},
                                      Json{{"id", 2}, {"name", "U9"}, {"category", "U9"}},
                                      Json{{"id", 3}, {"name", "Seniors A"}, {"category", "Seniors"}},
                                      Json{{"id", 4}, {"name", "Seniors B"}, {"category", "Seniors"}}})},
        {"custom_categories", Json::array()},
        {"access_requests", Json::array({request(1, " PENDING "), request(2, ""), request(3, "approved"),
                                         request(4, "rejected"), request(5, "pending")})},
        {"support_messages",
         Json::array({
             message(1, "uid-karine", "Karine Riviere", "karine@club.fr", "2026-12-14 18:00:00", "answered", "Oui."),
             message(2, "uid-karine", "Karine Riviere", "karine@club.fr", "2026-12-15 09:30:00", "open"),
             message(3, " uid-marc ", "", "marc@club.fr", "pas une date", "open"),
             message(4, "uid-marc", "", "marc@club.fr", "2026-12-13 08:00:00", "open"),
             message(5, "", "Sans Uid", "x@club.fr", "2026-12-15 08:00:00", "open"),
             message(6, "uid-zoe", "Zoe", "zoe@club.fr", "2026-12-15 07:00:00", " Closed "),
             message(7, "uid-ana", "ana lopez", "ana@club.fr", "2026-12-12 10:00:00", "open"),
         })},
        {"home_slides", Json::array()},
        {"sponsors", Json::array()},
    };
}

struct HomeHost {
    Navigator navigator;
    // A QPointer turns null if the page is destroyed, but panel() and settled() dereference it
    // unchecked, so both need the home to be alive.
    QPointer<AdminHomePage> home;
    QStringList received; // slide orders handed to the callback
    // Counted apart from the order received, because an empty list alone could not tell "not
    // called" from "called with an empty order".
    int callbackCalls = 0;

    // The navigator is registered under the global key before the home is created and pushed, so
    // anything that looks it up finds this one. The size is fixed to give the layout checks and
    // screenshots the same window on each run.
    HomeHost()
    {
        Navigator::key() = &navigator;
        useProgramLook();
        home = new AdminHomePage({QStringLiteral("U7")}, [this](QStringList order) -> QCoro::Task<void> {
            ++callbackCalls;
            received = order;
            co_return;
        });
        navigator.push(home);
        navigator.resize(1280, 720);
        navigator.show();
        (void)QTest::qWaitForWindowExposed(&navigator);
    }
    // The body of a destructor runs before the members are destroyed, so the global key is cleared
    // while the navigator still exists and is not left pointing at a dead object.
    ~HomeHost() { Navigator::key() = nullptr; }

    AdminHomeSupportPanel* panel() const { return home->supportPanel(); }
    // Waits until the page's loads, the panel's message and count loads and the network are all at
    // rest together. One of them alone is not enough, since a finished load can be followed by
    // another request. The result has to be checked by the caller, as a wait that runs out is only
    // reported through it.
    bool settled() const
    {
        return waitUntil([this] {
            return home->loadsRunning() == 0 && !panel()->isLoadingMessages() && !panel()->isCountLoading() && networkIdle();
        });
    }
};

// The path is given without the API root, which is added here. Refused requests are listed too, as
// the reply check in supportPanel() relies on.
std::vector<clubsim::Request> posts(SimFixture& sim, const std::string& prefix)
{
    return sim->requests("POST", kApi + prefix);
}

} // namespace

class TestAdminHome : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    std::unique_ptr<SimFixture> m_sim;
    std::unique_ptr<FakeMessenger> m_messenger;
    // Declared after the messenger whose raw pointer it receives, so it is also destroyed first if
    // cleanup() has not already done so.
    std::unique_ptr<FakeAuthPlugin> m_plugin;

    // Starts from a blank sign-in state, registers one account with the fake plugin, attaches the
    // service and then restores that account's session. A failed QVERIFY here leaves only this
    // helper, not its caller. That is enough because init() calls it last, and Qt Test skips the
    // test function when init() has failed.
    void signIn(const std::string& uid, const std::string& email, const std::string& name)
    {
        FirebaseAuth::instance().resetForTest();
        m_plugin = std::make_unique<FakeAuthPlugin>(m_messenger.get());
        m_plugin->addAccount(email, "secret1", uid, name);
        AuthService::attach(m_messenger.get());
        // The first state has to arrive before the session is restored. The second wait then
        // proves that the user comes from restoreSession().
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        m_plugin->restoreSession(uid);
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().currentUser().has_value(); }));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Settings go to a temporary directory before any test writes to QSettings, so the seen
        // marks do not mix with those of an installed program.
        QVERIFY(useTestSettings(m_settingsDir));
        Clock::setNowProvider([] { return kNow; });
    }

    void cleanupTestCase() { Clock::resetNowProvider(); }

    // Each test function, and each data row, gets an empty settings store, a freshly seeded
    // backend and a new session. The messenger must be installed in the engine before signIn(),
    // which builds the plugin on it.
    void init()
    {
        clearTestSettings();
        m_sim = std::make_unique<SimFixture>(seed());
        // The shown texts are kept in a static list and some tests count how often a text occurs,
        // so leftovers from an earlier test would spoil those counts.
        SnackBarHost::clearShownTexts();
        m_messenger = std::make_unique<FakeMessenger>();
        Engine::setMessenger(m_messenger.get());
        signIn("uid-admin", "admin@club.fr", "Alice Martin");
    }

    // Pending events are handled first, while the objects they may refer to still exist. The
    // engine then lets go of the messenger before it is destroyed, and the plugin goes before the
    // messenger it points to.
    void cleanup()
    {
        processPendingEvents();
        Engine::setMessenger(nullptr);
        FirebaseAuth::instance().resetForTest();
        m_plugin.reset();
        m_messenger.reset();
        m_sim.reset();
    }

    // ---- rules ----

    void pendingRequests_data()
    {
        // Case and surrounding blanks are ignored and an empty status counts as pending, while an
        // unknown one such as "en cours" does not. The badge of 3 on the seeded home follows the
        // same rule.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("pending");
        QTest::newRow("pending in capitals") << " PENDING " << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("approved") << "approved" << false;
        QTest::newRow("rejected") << "rejected" << false;
        QTest::newRow("other") << "en cours" << false;
    }

    void pendingRequests()
    {
        QFETCH(QString, status);
        QFETCH(bool, pending);
        AccessRequestEntry entry;
        entry.status = status;
        QCOMPARE(detail::isPendingHomeRequest(entry), pending);
    }

    // Zero gives an empty text rather than "0", and 99 is the last number shown exactly. In a
    // label the first word is the given name and moves to the end, while all the remaining words
    // become the family name in capitals: "jean de la tour" gives "DE LA TOUR Jean". Repeated
    // blanks collapse, a single word is only capitalised, and an e-mail address stays untouched.
    void badgesAndLabels()
    {
        QCOMPARE(detail::homeBadgeText(0), QString());
        QCOMPARE(detail::homeBadgeText(7), QStringLiteral("7"));
        QCOMPARE(detail::homeBadgeText(99), QStringLiteral("99"));
        QCOMPARE(detail::homeBadgeText(100), QStringLiteral("99+"));
        QCOMPARE(detail::formatHomeSupportLabel(QStringLiteral("marie  dupont")), QStringLiteral("DUPONT Marie"));
        QCOMPARE(detail::formatHomeSupportLabel(QStringLiteral("jean de la tour")), QStringLiteral("DE LA TOUR Jean"));
        QCOMPARE(detail::formatHomeSupportLabel(QStringLiteral("Marc@Club.fr")), QStringLiteral("Marc@Club.fr"));
        QCOMPARE(detail::formatHomeSupportLabel(QStringLiteral(" zOE ")), QStringLiteral("Zoe"));
    }

    void seenWithoutTimes()
    {
        // A member none of whose messages has a time is recorded as seen now; a member without
        // messages here, or a blank uid, records nothing.
        SupportMessageEntry undated;
        // The blanks are deliberate: the entry must still match "uid-x", and the settings key must
        // hold the trimmed uid.
        undated.firebaseUid = QStringLiteral(" uid-x ");
        // Not a readable date, so this message has no time to record and the frozen clock is used
        // instead.
        undated.createdAt = QStringLiteral("hier");
        QVERIFY(awaitTask(detail::markHomeSupportSeen({undated}, QStringLiteral("uid-x"))));
        QCOMPARE(QSettings().value(QStringLiteral("support_seen_uid-admin_uid-x")).toString(),
                 QStringLiteral("2026-12-15T10:00:00.000"));
        QVERIFY(!awaitTask(detail::markHomeSupportSeen({undated}, QStringLiteral("uid-y"))));
        QVERIFY(!awaitTask(detail::markHomeSupportSeen({undated}, QStringLiteral("  "))));
        QVERIFY(!QSettings().contains(QStringLiteral("support_seen_uid-admin_uid-y")));
        // Once seen, only later messages count.
        SupportMessageEntry later = undated;
        // The stored mark is 10:00, so of the three messages only this one at 11:00 counts. The
        // one at 09:00 is older, and the undated one cannot be compared.
        later.createdAt = QStringLiteral("2026-12-15 11:00:00");
        SupportMessageEntry earlier = undated;
        earlier.createdAt = QStringLiteral("2026-12-15 09:00:00");
        QCOMPARE(detail::computeHomeSupportUnread({undated, later, earlier}, QString()).value("uid-x"), 1);
        // The second argument names a member whose messages count as read, here again with blanks
        // around the uid. The same list therefore gives 0 instead of 1.
        QCOMPARE(detail::computeHomeSupportUnread({undated, later, earlier}, QStringLiteral(" uid-x ")).value("uid-x"), 0);
    }

    // ---- the home ----

    void figuresAndPages()
    {
        HomeHost host;
        QVERIFY(host.settled());
        AdminHomePage* home = host.home;
        QCOMPARE(home->statValue("Utilisateurs"), QStringLiteral("3"));
        QCOMPARE(home->statValue("Joueurs"), QStringLiteral("2"));
        QCOMPARE(home->statValue("Equipes"), QStringLiteral("4"));
        QCOMPARE(home->tile("Demandes")->badgeText(), QStringLiteral("3"));
        QCOMPARE(home->tile("Joueurs")->badgeText(), QString());
        QStringList titles;
        for (auto* tile : home->tiles()) {
            titles.append(tile->title());
        }
        QCOMPARE(titles, QStringList({"Utilisateurs", "Joueurs", "Demandes", "Push", "Equipes", "Sponsors",
                                      "Calendrier", "Slides home"}));
        // Two tiles a row, 16 from the sides and 12 apart: (width - 44) / 2 wide.
        const QRect left = home->tile("Utilisateurs")->geometry();
        const QRect right = home->tile("Joueurs")->geometry();
        QCOMPARE(left.y(), right.y());
        QCOMPARE(left.x(), 16);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. With x = 16
        // and a width of 600, right() is 615, and a neighbour starting at 628 gives 628 - 615 - 1
        // = 12.
        QCOMPARE(right.x() - left.right() - 1, 12);
        // An odd remainder cannot be halved evenly: 1237 splits into 618 and 619, so one pixel of
        // difference is accepted.
        QVERIFY(qAbs(left.width() - right.width()) <= 1);
        QCOMPARE(right.right() + 1 + 16, home->tile("Utilisateurs")->parentWidget()->width());
        if (grabsAsked()) {
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("admin_home.png")));
        }

        // The spy is created after the home has settled, so the signals of the first load are not
        // counted.
        QSignalSpy figures(home, &AdminHomePage::figuresChanged);
        // Clicks a tile, waits for the expected page, goes back and waits for the home. It returns
        // a bool for the caller to verify, because a failed QVERIFY returns without a value and
        // does not fit in a lambda that yields one.
        const auto opens = [&](const QString& title, const std::function<bool(QWidget*)>& isExpected) {
            QTest::mouseClick(home->tile(title), Qt::LeftButton);
            if (!waitUntil([&] { return isExpected(host.navigator.currentPage()); })) {
                return false;
            }
            // A depth of 2 means the page lies on top of the home; a page that took the place of
            // the home would give 1.
            if (host.navigator.depth() != 2) {
                return false;
            }
            host.navigator.pop();
            return waitUntil([&] { return host.navigator.currentPage() == home; });
        };
        QVERIFY(opens("Utilisateurs", [](QWidget* p) { return qobject_cast<UsersPage*>(p) != nullptr; }));
        QVERIFY(opens("Joueurs", [](QWidget* p) { return qobject_cast<PlayersPage*>(p) != nullptr; }));
        QVERIFY(opens("Push", [](QWidget* p) { return qobject_cast<PushSenderPage*>(p) != nullptr; }));
        QVERIFY(opens("Equipes", [](QWidget* p) { return qobject_cast<TeamsAdminPage*>(p) != nullptr; }));
        QVERIFY(opens("Sponsors", [](QWidget* p) { return qobject_cast<SponsorsPage*>(p) != nullptr; }));
        QVERIFY(opens("Calendrier", [](QWidget* p) { return qobject_cast<EventsPage*>(p) != nullptr; }));
        // The closed page may already be deleted or may still wait for deletion, so it is enough
        // that it is absent or hidden.
        auto* users = host.navigator.findChild<UsersPage*>();
        QVERIFY(users == nullptr || !users->isVisible());
        // Coming back from those pages reloads no figure.
        QVERIFY(holdsFor([&] { return figures.count() == 0; }, 100));

        // Coming back from the access requests reloads the pending count only.
        const size_t userReads = m_sim->sim().countRequests("GET", kApi + "/users");
        QTest::mouseClick(home->tile("Demandes"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AccessRequestsPage*>(host.navigator.currentPage()) != nullptr);
        // The requests page does its own reading. It has to finish before the count below is
        // taken, or its reads would be mistaken for the reload on return.
        QVERIFY(waitUntil(networkIdle));
        // Added behind the page's back once its reads are done, so a badge of 4 can only come from
        // a new read after the page closes.
        m_sim->sim().withStore([](Json& store) { store["access_requests"].push_back(request(9, "pending")); });
        const size_t requestReads = m_sim->sim().countRequests("GET", kApi + "/access-requests");
        host.navigator.pop();
        QTRY_COMPARE(home->tile("Demandes")->badgeText(), QStringLiteral("4"));
        QCOMPARE(m_sim->sim().countRequests("GET", kApi + "/access-requests"), requestReads + 1);
        // Waiting for the network again gives a late read of the users time to show up before the
        // count is compared.
        QVERIFY(waitUntil(networkIdle));
        QCOMPARE(m_sim->sim().countRequests("GET", kApi + "/users"), userReads);

        // The slides editor: an empty or missing result changes nothing; a new order is handed on.
        QTest::mouseClick(home->tile("Slides home"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SlideHomePage*>(host.navigator.currentPage()) != nullptr);
        // Closes the editor with an empty order. The plain pop() further down closes it with no
        // result at all, and the home must treat both the same way.
        host.navigator.pop(QStringList());
        QTRY_VERIFY(host.navigator.currentPage() == home);
        QTest::mouseClick(home->tile("Slides home"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SlideHomePage*>(host.navigator.currentPage()) != nullptr);
        host.navigator.pop();
        QTRY_VERIFY(host.navigator.currentPage() == home);
        // Something that should not happen cannot be waited for, so the condition is watched for
        // 50 ms instead.
        QVERIFY(holdsFor([&] { return host.callbackCalls == 0; }, 50));
        QCOMPARE(home->slideOrder(), QStringList({"U7"}));
        QTest::mouseClick(home->tile("Slides home"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SlideHomePage*>(host.navigator.currentPage()) != nullptr);
        host.navigator.pop(QStringList({"Seniors A", "U9"}));
        QTRY_COMPARE(host.callbackCalls, 1);
        QCOMPARE(host.received, QStringList({"Seniors A", "U9"}));
        QCOMPARE(home->slideOrder(), QStringList({"Seniors A", "U9"}));
    }

    void unreachableBackend()
    {
        // Set before the home exists, so that its very first loads already fail. settled() must
        // still succeed below, which shows that a failed load also ends and does not leave the
        // page loading.
        m_sim->sim().setFault("*", kApi + "/*", clubsim::Fault{.dropConnection = true});
        HomeHost host;
        QVERIFY(host.settled());
        for (const char* label : {"Utilisateurs", "Joueurs", "Equipes"}) {
            QCOMPARE(host.home->statValue(QString::fromLatin1(label)), QStringLiteral("0"));
        }
        // No requests could be read, so the count is 0 and the badge text is empty, the same as
        // when nothing is pending.
        QCOMPARE(host.home->tile("Demandes")->badgeText(), QString());
        QVERIFY(host.panel()->floatingBadge()->isHidden());
        QTest::mouseClick(host.panel()->floatingButton(), Qt::LeftButton);
        QVERIFY(host.settled());
        // A failed load leaves the panel with the same empty state as a club without messages.
        QVERIFY(host.panel()->emptyLabel()->isVisible());
        QCOMPARE(host.panel()->emptyLabel()->text(), QStringLiteral("Aucun message en attente."));
    }

    void profileSidebarOpensHome()
    {
        // HomeHost is not used here because the first page has to be the profile, so the test sets
        // and clears the navigator key itself.
        Navigator navigator;
        Navigator::key() = &navigator;
        auto* profile = new AdminPlayerProfilePage(std::nullopt, {}, QStringLiteral("2025 - 2026"));
        navigator.push(profile);
        navigator.resize(1280, 720);
        navigator.show();
        QTest::mouseClick(profile->navItem(QStringLiteral("Parametres")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AdminHomePage*>(navigator.currentPage()) != nullptr);
        QCOMPARE(navigator.depth(), 1); // in place of the profile page
        auto* home = qobject_cast<AdminHomePage*>(navigator.currentPage());
        QVERIFY(home->slideOrder().isEmpty());
        // The home is the only page left on the stack, so there is nothing to go back to.
        QVERIFY(home->backButton()->isHidden());
        // The loads must be over before the local navigator and its pages are destroyed at the end
        // of the test.
        QVERIFY(waitUntil([home] { return home->loadsRunning() == 0 && networkIdle(); }));
        Navigator::key() = nullptr;
    }

    // ---- support panel ----

    void supportPanel()
    {
        // What the desktop support section records does not count here.
        QSettings().setValue(QStringLiteral("desktop_support_seen_uid-admin_uid:uid-ana"),
                             QStringLiteral("2027-01-01T00:00:00.000"));
        HomeHost host;
        QVERIFY(host.settled());
        AdminHomeSupportPanel* panel = host.panel();
        // Karine 2, Marc 1 (a message without a time never counts), Ana 1; closed messages and
        // messages without a uid count nowhere.
        QCOMPARE(panel->pendingCount(), 4);
        QCOMPARE(panel->floatingBadge()->text(), QStringLiteral("4"));
        QVERIFY(!panel->isVisible());

        QTest::mouseClick(panel->floatingButton(), Qt::LeftButton);
        QVERIFY(host.settled());
        QVERIFY(panel->isVisible());
        QStringList order;
        for (const auto& conversation : panel->conversations()) {
            order.append(conversation.memberUid + QLatin1Char('=') + conversation.formattedLabel());
        }
        // The conversation with the newest message comes first: Karine on the 15th, Marc on the
        // 13th, Ana on the 12th. The messages of " uid-marc " and "uid-marc" form one
        // conversation, labelled with the e-mail because the name is empty.
        QCOMPARE(order, QStringList({"uid-karine=RIVIERE Karine", "uid-marc=marc@club.fr", "uid-ana=LOPEZ Ana"}));
        QCOMPARE(panel->conversations().at(1).messages.first().id, QStringLiteral("3")); // no time: first
        // Zoe's only message is " Closed ", which is recognised despite the blanks and the
        // capital, so she gets no card.
        QVERIFY(panel->conversationCard("uid-zoe") == nullptr);
        QVERIFY(panel->noActiveLabel()->isVisible());
        QCOMPARE(panel->noActiveLabel()->text(), QStringLiteral("Ouvre une conversation ci-dessus."));

        // Without an active member neither the reply nor the close does anything.
        panel->sendSupportReply();
        panel->closeConversation();
        // Each of the two calls shows the text once, hence 2.
        QTRY_COMPARE(SnackBarHost::shownTexts().count(QStringLiteral("Selectionne une conversation.")), 2);

        // Opening Karine records her newest message as seen, for this administrator.
        QTest::mouseClick(panel->conversationCard("uid-karine"), Qt::LeftButton);
        QVERIFY(host.settled());
        QCOMPARE(panel->activeMember(), QStringLiteral("uid-karine"));
        QCOMPARE(panel->openTabs(), QStringList({"uid-karine"}));
        QVERIFY(panel->tabPill("uid-karine") != nullptr);
        // The mark and the counts that follow from it are updated asynchronously, so they are
        // polled rather than compared at once.
        QTRY_COMPARE(QSettings().value(QStringLiteral("support_seen_uid-admin_uid-karine")).toString(),
                     QStringLiteral("2026-12-15T09:30:00.000"));
        QTRY_COMPARE(panel->unreadByUid().value("uid-karine"), 0);
        // Karine's 2 unread messages leave the total of 4; one from Marc and one from Ana remain.
        QTRY_COMPARE(panel->pendingCount(), 2);
        // An answer gets its own bubble right after the message it belongs to, headed by the name
        // of whoever replied.
        QCOMPARE(panel->bubbleTexts(),
                 QStringList({"Sujet 1\nMessage 1", "Admin\nOui.", "Sujet 2\nMessage 2"}));
        if (grabsAsked()) {
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("admin_home_support.png")));
        }

        // Marc: none of the times of an unreadable message counts; his newest dated one is stored.
        QTest::mouseClick(panel->conversationCard("uid-marc"), Qt::LeftButton);
        QVERIFY(host.settled());
        QCOMPARE(panel->openTabs(), QStringList({"uid-karine", "uid-marc"}));
        QTRY_COMPARE(QSettings().value(QStringLiteral("support_seen_uid-admin_uid-marc")).toString(),
                     QStringLiteral("2026-12-13T08:00:00.000"));
        QTRY_COMPARE(panel->pendingCount(), 1); // Ana's, whatever the desktop recorded
        QTest::mouseClick(panel->tabPill("uid-karine"), Qt::LeftButton);
        QCOMPARE(panel->activeMember(), QStringLiteral("uid-karine"));

        // An empty reply is refused; a refused reply keeps the text; a good one is sent and emptied.
        QVERIFY(host.settled());
        panel->replyField()->setPlainText(QStringLiteral("   "));
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Reponse requise.")));
        QVERIFY(posts(*m_sim, "/support-messages").empty());
        // The fault is used up after one request, so the first click is refused and the second
        // goes through without further setup.
        m_sim->sim().setFault("POST", kApi + "/support-messages/*", clubsim::Fault{.status = 500, .times = 1});
        panel->replyField()->setPlainText(QStringLiteral("  Bien recu.  "));
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API.")));
        // The failure text can appear before the sending state is cleared, so the test waits for
        // both before it clicks again.
        QTRY_VERIFY(!panel->isSending());
        // The text is kept exactly as typed, blanks included; trimming only applies to what is
        // sent.
        QCOMPARE(panel->replyField()->toPlainText(), QStringLiteral("  Bien recu.  "));
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Reponse envoyee.")));
        // The reply goes to message 2, Karine's newest. Two requests are expected: the refused one
        // and the accepted one.
        const auto reply = posts(*m_sim, "/support-messages/2/reply");
        QCOMPARE(reply.size(), size_t(2));
        QCOMPARE(Json::parse(reply.back().body),
                 Json({{"reply", "Bien recu."}, {"replied_by_uid", "uid-admin"}, {"replied_by_name", "Alice Martin"},
                       {"replied_by_email", "admin@club.fr"}}));
        QVERIFY(panel->replyField()->toPlainText().isEmpty());
        QVERIFY(host.settled());
        // The heading is the name sent with the reply, unlike the older answer, which was stored
        // without one and shows "Admin".
        QVERIFY(panel->bubbleTexts().contains(QStringLiteral("Alice Martin\nBien recu.")));

        // Closing a tab makes the first remaining one active.
        QTest::mouseClick(panel->tabCloseButton("uid-karine"), Qt::LeftButton);
        QCOMPARE(panel->activeMember(), QStringLiteral("uid-marc"));
        QCOMPARE(panel->openTabs(), QStringList({"uid-marc"}));

        // Close the conversation from the options menu.
        QVERIFY(host.settled());
        QCOMPARE(panel->optionsButton()->toolTip(), QStringLiteral("Options"));
        QCOMPARE(panel->optionsMenu()->actions().size(), 1);
        QCOMPARE(panel->optionsMenu()->actions().first()->text(), QStringLiteral("Cloturer la conversation"));
        // The refusal waits a little, so that the request is seen running first.
        m_sim->sim().setFault("POST", kApi + "/support-messages/close",
                              clubsim::Fault{.status = 500, .delayMs = 200, .times = 1});
        // Triggering the action directly runs the same command without opening the menu, whose
        // popup would hold up the test.
        panel->optionsMenu()->actions().first()->trigger();
        QVERIFY(!panel->optionsMenu()->actions().first()->isEnabled()); // one request at a time
        // The first of the two comes from the refused reply further up, so this waits for the
        // second.
        QTRY_COMPARE(SnackBarHost::shownTexts().count(QStringLiteral("Erreur API.")), 2);
        QTRY_VERIFY(panel->optionsMenu()->actions().first()->isEnabled());
        // A refused close must leave the tab open, so that the administrator can try again.
        QCOMPARE(panel->openTabs(), QStringList({"uid-marc"}));
        panel->optionsMenu()->actions().first()->trigger();
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Conversation cloturee.")));
        QCOMPARE(Json::parse(posts(*m_sim, "/support-messages/close").back().body), Json({{"firebase_uid", "uid-marc"}}));
        QVERIFY(host.settled());
        QVERIFY(panel->openTabs().isEmpty());
        // The backend closed the messages stored under that exact uid; the one kept with blanks
        // around it stays open.
        const auto left = panel->conversations();
        // Karine remains although her last message is now answered, since only closed messages
        // leave the list. Marc drops behind Ana to the last place, because the message he has left
        // carries no readable date.
        QCOMPARE(left.size(), 3);
        QCOMPARE(left.at(2).memberUid, QStringLiteral("uid-marc"));
        QCOMPARE(left.at(2).messages.size(), 1);

        // Closing the panel forgets the tabs and the reply, keeps the messages.
        QTest::mouseClick(panel->conversationCard("uid-ana"), Qt::LeftButton);
        // A draft is typed so that the check below proves the field is emptied, and not merely
        // that it was empty already.
        panel->replyField()->setPlainText(QStringLiteral("brouillon"));
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(panel->openTabs().isEmpty() && panel->activeMember().isEmpty());
        QVERIFY(panel->replyField()->toPlainText().isEmpty());
        QVERIFY(!panel->loadedMessages().isEmpty());
    }

    void supportSeenPerAdministrator()
    {
        // Another administrator on the same machine starts with everything unread.
        QSettings().setValue(QStringLiteral("support_seen_uid-other_uid-karine"), QStringLiteral("2027-01-01T00:00:00.000"));
        {
            // The block destroys this host before the next one is created. Its destructor clears
            // the global navigator key, which would otherwise wipe the key set by the second host.
            HomeHost host;
            QVERIFY(host.settled());
            // If the other administrator's mark from 2027 were shared, Karine's 2 messages would
            // count as seen and the total would be 2.
            QCOMPARE(host.panel()->pendingCount(), 4);
        }
        // Nobody signed in: the reply goes out as "Admin" with an empty e-mail and uid.
        FirebaseAuth::instance().resetForTest();
        HomeHost host;
        QVERIFY(host.settled());
        AdminHomeSupportPanel* panel = host.panel();
        QTest::mouseClick(panel->floatingButton(), Qt::LeftButton);
        QVERIFY(host.settled());
        QTest::mouseClick(panel->conversationCard("uid-ana"), Qt::LeftButton);
        // With nobody signed in the administrator's part of the key is empty, which leaves two
        // underscores in a row.
        QTRY_COMPARE(QSettings().value(QStringLiteral("support_seen__uid-ana")).toString(),
                     QStringLiteral("2026-12-12T10:00:00.000"));
        panel->replyField()->setPlainText(QStringLiteral("Bonjour"));
        QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
        // Message 7 is Ana's only one, so the reply is addressed to it. The body is read only once
        // the request has arrived, as front() on an empty list would be undefined.
        QTRY_COMPARE(posts(*m_sim, "/support-messages/7/reply").size(), size_t(1));
        QCOMPARE(Json::parse(posts(*m_sim, "/support-messages/7/reply").front().body),
                 Json({{"reply", "Bonjour"}, {"replied_by_uid", ""}, {"replied_by_name", "Admin"}, {"replied_by_email", ""}}));
        // The reply may trigger further reads, so the test lets them finish before the host and
        // the backend go away.
        QVERIFY(host.settled());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAdminHome)
#include "tst_admin_home.moc"
