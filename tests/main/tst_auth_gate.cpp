// The access gate: who is admitted (staff only), how refused and banned accounts are signed out
// with their notice, what happens when the check cannot be completed, the presence heartbeat and
// the record synchronisation. The gate talks to a fake authentication plug-in on the real
// channels and to the local club backend over loopback.

#include "main/auth_gate.h"
#include "main/login_page.h"
#include "pages/desktop/admin_desktop_page.h"
#include "pages/desktop/admin_desktop_top_bar.h"
#include "services/session_role_cache.h"
#include "support/await_task.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/role_flags.h"
#include "support/sim_fixture.h"
#include "ui/assets.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The same path serves the record update (POST) and the user list (GET), so the tests tell the two
// apart by method. The presence path begins with this one.
const std::string kUsers = clubsim::kClubApi + "/users";
const std::string kPresence = clubsim::kClubApi + "/users/presence";
// noticeCount looks for whole texts, so a change of wording in the gate has to be repeated in
// these two constants.
const QString kBanned = QStringLiteral("Compte banni. La connexion a ete refusee.");
const QString kStaffOnly = QStringLiteral("Acces reserve au staff du club.");

// The id is the uid without its first four characters: "uid-admin" gives "admin". A uid shorter
// than four characters makes substr throw std::out_of_range. The display name stays empty, so a
// name the tests expect to see comes from the plug-in's account and not from this record.
clubsim::Json user(const std::string& uid, const std::string& email, clubsim::Json roles,
                   const std::string& status = "active")
{
    return clubsim::Json{{"id", uid.substr(4)}, {"firebase_uid", uid}, {"email", email},
                         {"display_name", ""},  {"roles", roles},      {"account_status", status}};
}

// The roles are spelled to probe the comparison: "Coach" with a capital must still be admitted, "
// admin" with a leading blank must not. The banned account holds the admin role, so its refusal
// can only come from its status. The plug-in also knows uid-absent, which has no record here.
clubsim::Json seed()
{
    using clubsim::Json;
    return Json{{"users", Json::array({
                              user("uid-admin", "admin@club.fr", Json::array({"admin"})),
                              user("uid-coach", "coach@club.fr", Json::array({"Coach"})),
                              user("uid-banned", "banned@club.fr", Json::array({"admin"}), "banned"),
                              user("uid-player", "player@club.fr", Json::array({"player", "parent"})),
                              user("uid-blank", "blank@club.fr", Json::array({" admin"})),
                          })}};
}

// Emits the application's signal by name, so the gate reacts as if the window system had reported
// the change. The direct connection makes this call synchronous. Only the signal is sent:
// QGuiApplication::applicationState() keeps returning the real state.
void emitApplicationState(Qt::ApplicationState state)
{
    QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Qt::DirectConnection,
                              Q_ARG(Qt::ApplicationState, state));
}

} // namespace

// init builds a new backend, messenger and plug-in for each run, but no gate: a test first sets
// its faults, delays and periods, then calls createGate. A session starts either through
// restoreSession on the plug-in or by filling in the sign-in page. Results are read from the
// gate's screen, the backend's request log, the plug-in's call counts and the notices shown.
class AuthGateTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SimFixture> m_sim;
    // The plug-in is constructed with a bare pointer to the messenger, so the messenger must
    // outlive it. Members are destroyed in reverse order of declaration, which keeps that true
    // even without cleanup.
    std::unique_ptr<FakeMessenger> m_messenger;
    std::unique_ptr<FakeAuthPlugin> m_plugin;
    // Null until createGate has run, and the helpers below use it without a check.
    std::unique_ptr<AuthGate> m_gate;

    AuthGate& gate() { return *m_gate; }

    // A QVERIFY or QCOMPARE that fails in a helper like this one records the failure and returns
    // from the helper only, not from the test that called it.
    void createGate()
    {
        m_gate = std::make_unique<AuthGate>();
        m_gate->resize(1000, 760);
        m_gate->show();
        // The window's first activation comes before any admission, as in the application.
        QVERIFY(QTest::qWaitForWindowActive(m_gate.get()));
        QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    }

    // Looks at the current screen, not at a transition, so it also succeeds when the screen was
    // there before the action. A test that expects to come back to the same screen first waits for
    // another sign, such as a notice or a number of screen changes.
    bool waitForScreen(AuthGate::Screen screen, int timeoutMs = 5000)
    {
        return waitUntil([&] { return m_gate->screen() == screen; }, timeoutMs);
    }

    // Gives null while another screen is shown. Tests ask again after each change of screen
    // instead of keeping the pointer.
    LoginPage* loginPage() { return qobject_cast<LoginPage*>(m_gate->currentScreen()); }

    // Signs in through the gate's sign-in page.
    void signInOnThePage(const QString& email, const QString& password)
    {
        LoginPage* page = loginPage();
        QVERIFY(page != nullptr);
        page->emailField()->setText(email);
        page->passwordField()->setText(password);
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    }

    // Counts the record updates sent for one uid. A session restored by the plug-in gives two, the
    // check's and the synchronisation's; signing in through the page adds the page's own, which
    // makes three. The path is compared in full, so a request to a longer path such as the
    // presence one is never counted. A body without a uid reads as an empty string and does not
    // match.
    size_t recordUpdates(const std::string& uid) const
    {
        size_t count = 0;
        for (const auto& request : m_sim->sim().requests("POST", kUsers)) {
            if (request.path == kUsers && request.json().value("firebase_uid", std::string()) == uid) {
                ++count;
            }
        }
        return count;
    }
    size_t userListReads() const { return m_sim->sim().requests("GET", kUsers).size(); }
    // Counts by the uid in the body, so a ping sent for the wrong account shows up as a difference
    // between this and allPings.
    size_t pings(const std::string& uid) const
    {
        size_t count = 0;
        for (const auto& request : m_sim->sim().requests("POST", kPresence)) {
            if (request.json().value("firebase_uid", std::string()) == uid) {
                ++count;
            }
        }
        return count;
    }
    size_t allPings() const { return m_sim->sim().requests("POST", kPresence).size(); }

    // Recognises the heartbeat among the gate's direct children by its being active with the
    // current presence interval. The interval must therefore not change after the gate has started
    // its timer, and no other direct child timer may use the same value. Returns null when none
    // matches.
    QTimer* heartbeatTimer()
    {
        for (QTimer* timer : m_gate->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            if (timer->isActive() && timer->interval() == AuthGate::presenceIntervalMs()) {
                return timer;
            }
        }
        return nullptr;
    }

    // The list of shown texts accumulates over a test, so a second identical notice raises the
    // count to 2. init empties it.
    int noticeCount(const QString& text) const
    {
        return static_cast<int>(SnackBarHost::shownTexts().count(text));
    }

private Q_SLOTS:
    void initTestCase() { useProgramLook(); }

    // Runs before every test function and every data row. A failed check in here makes Qt Test
    // skip the test itself.
    void init()
    {
        m_sim = std::make_unique<SimFixture>(seed());
        // The authentication state, the role cache and the shown texts belong to the process and
        // not to this object, so what an earlier test left must be cleared before the plug-in is
        // attached.
        FirebaseAuth::instance().resetForTest();
        SessionRoleCache::clear();
        SnackBarHost::clearShownTexts();
        m_messenger = std::make_unique<FakeMessenger>();
        m_plugin = std::make_unique<FakeAuthPlugin>(m_messenger.get());
        m_plugin->addAccount("admin@club.fr", "secret1", "uid-admin", "Alice Martin");
        m_plugin->addAccount("coach@club.fr", "secret1", "uid-coach", "Bruno Petit");
        m_plugin->addAccount("banned@club.fr", "secret1", "uid-banned");
        m_plugin->addAccount("player@club.fr", "secret1", "uid-player");
        m_plugin->addAccount("blank@club.fr", "secret1", "uid-blank");
        // Can sign in, but has no record in the seed.
        m_plugin->addAccount("absent@club.fr", "secret1", "uid-absent");
        AuthService::attach(m_messenger.get());
        // The first authentication state arrives through the messenger. Waiting for it here means
        // that each gate starts with a known state.
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        // Both limits are static and outlive a test that shortens them. With two minutes between
        // ticks, a short test sees only the ping sent at admission.
        AuthGate::setPresenceIntervalMs(120000);
        LoginPage::setRequestTimeLimitMs(20000);
    }

    void cleanup()
    {
        // The gate goes first, while the services it uses still exist; the plug-in goes before the
        // messenger it points to, and the backend after everything that talks to it. A test may
        // already have reset some of these, and resetting an empty pointer does nothing.
        m_gate.reset();
        FirebaseAuth::instance().resetForTest();
        m_plugin.reset();
        m_messenger.reset();
        m_sim.reset();
        SessionRoleCache::clear();
        AuthGate::setPresenceIntervalMs(120000);
        LoginPage::setRequestTimeLimitMs(20000);
    }

    void signedOutShowsTheSignInPage()
    {
        createGate();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        QVERIFY(loginPage() != nullptr);
        QVERIFY(loginPage()->visitorButton() == nullptr);
        QCOMPARE(gate().accessChecksStarted(), 0);
        QVERIFY(!gate().isHeartbeatRunning());
        // Without a session the gate has nothing to verify, so not a single request may leave.
        QCOMPARE(m_sim->sim().requests().size(), size_t(0));
    }

    void administratorIsAdmitted()
    {
        createGate();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        // Empties the log so that log[0] and log[1] below are the first requests of the access
        // check.
        m_sim->sim().clearLog();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        auto* desktop = qobject_cast<AdminDesktopPage*>(gate().currentScreen());
        QVERIFY(desktop != nullptr);
        QVERIFY(desktop->slideOrder().isEmpty());
        QVERIFY(!desktop->hasSlideOrderCallback());
        // The top bar names the user by the first word of the display name.
        QCOMPARE(desktop->findChild<QLabel*>(QStringLiteral("desktopUserName"))->text(),
                 QStringLiteral("Alice"));
        // In these flag strings the administrator differs from the coach ("100100") in the fourth
        // and fifth positions; with nobody admitted the tests expect "000000".
        QCOMPARE(roleFlags(), QStringLiteral("100010"));
        if (grabsAsked()) {
            QVERIFY(saveGrab(m_gate.get(), QStringLiteral("gate-admitted.png")));
        }

        // The check's record update, the user list, then the second synchronisation and one ping.
        QVERIFY(waitUntil([this] { return recordUpdates("uid-admin") == 2 && pings("uid-admin") == 1; }));
        // The check reads the list once (second request below); the desktop then reads it for its own
        // user index.
        QVERIFY(userListReads() >= 1);
        // Only the first two positions are asserted: the record update comes before the list is
        // read. The synchronisation, the ping and the desktop's own reads follow in no fixed
        // order.
        const auto log = m_sim->sim().requests();
        QCOMPARE(log[0].method + " " + log[0].path, "POST " + kUsers);
        QCOMPARE(log[0].json().value("email", std::string()), std::string("admin@club.fr"));
        QCOMPARE(log[0].json().value("display_name", std::string()), std::string("Alice Martin"));
        QCOMPARE(log[1].method + " " + log[1].path, "GET " + kUsers);
        QVERIFY(holdsFor([this] { return recordUpdates("uid-admin") == 2 && pings("uid-admin") == 1; }, 100));
        // Repeats the condition just held because QCOMPARE prints the actual count when it fails,
        // which a boolean check cannot. Other tests here do the same after holdsFor.
        QCOMPARE(recordUpdates("uid-admin"), size_t(2));
        QCOMPARE(pings("uid-admin"), size_t(1));
        QVERIFY(gate().isHeartbeatRunning());
        QCOMPARE(gate().presenceUid().value_or(QString()), QStringLiteral("uid-admin"));
        QVERIFY(SnackBarHost::shownTexts().isEmpty());

        // Rebuilds for the same uid reuse the check.
        gate().rebuild();
        gate().rebuild();
        QCOMPARE(gate().accessChecksStarted(), 1);
        // The same pointer means that the desktop was kept, not replaced by an equal one.
        QCOMPARE(gate().currentScreen(), desktop);
    }

    // The seed stores this role as "Coach", so admission shows that letter case is ignored. The
    // blank row of refusedAccounts is the other side of the rule: surrounding blanks are not
    // trimmed.
    void coachIsAdmittedWithRolesComparedLikeTheFlags()
    {
        createGate();
        m_plugin->restoreSession("uid-coach");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        QCOMPARE(roleFlags(), QStringLiteral("100100"));
    }

    void signInThroughThePageIsAdmitted()
    {
        createGate();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        const QString background = QString::fromLatin1(assets::kBackground);
        // Establishes that the picture was in the cache, without which its absence after admission
        // would prove nothing.
        QVERIFY(assets::isCached(background)); // the page's own
        signInOnThePage(QStringLiteral("admin@club.fr"), QStringLiteral("secret1"));
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        // The sign-in's pictures leave memory with it, the full-size logo too: a screen after it
        // scales its logo from a picture decoded for that once.
        QVERIFY(!assets::isCached(background));
        QVERIFY(!assets::isCached(QString::fromLatin1(assets::kCrest)));
        const QString logo = QString::fromLatin1(assets::kLogo);
        QVERIFY(!assets::isCached(logo));
        // Asks for a 40 by 40 logo at a pixel ratio of 1.0, then checks that decoding it has not
        // put the full-size picture back into the cache.
        const QImage fitted = assets::fittedLogo(QByteArray(), QSize(40, 40), 1.0).image;
        QCOMPARE(fitted.size(), QSize(40, 40));
        QVERIFY(!assets::isCached(logo));
        // The page's own follow-up update, the check's and the synchronisation.
        QVERIFY(waitUntil([this] { return recordUpdates("uid-admin") == 3; }));
        // Three record updates but one check: the page's follow-up update does not start another.
        QCOMPARE(gate().accessChecksStarted(), 1);
    }

    void heartbeatOnePingPerPeriod()
    {
        AuthGate::setPresenceIntervalMs(150);
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        // Six pings guarantee that sent[1] exists and leave four ticks after it to measure.
        QVERIFY(waitUntil([this] { return pings("uid-admin") >= 6; }));
        // One ping at once, then one per period. A busy machine may deliver a tick late, never
        // more of them: the ticks after the first never outnumber the periods that have passed
        // since it (with a margin for a coarse timer firing a little early). The first ticks may
        // queue behind the desktop's first reads, so they count from the second one.
        const auto sent = m_sim->sim().requests("POST", kPresence);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(sent.back().receivedAt -
                                                                                   sent[1].receivedAt);
        // Leaves out the ping at admission and the tick that starts the measurement. Six pings
        // give 4 ticks, normally spread over about 600 ms.
        const auto ticks = static_cast<qint64>(sent.size()) - 2;
        // 135 ms is nine tenths of the 150 ms period. 600 ms allow 600 / 135 + 1 = 5 ticks, so 4
        // pass. Two heartbeats running together would send the 4 ticks in about 300 ms, where only
        // 3 are allowed. Late ticks lengthen the elapsed time and cannot fail the check.
        QVERIFY2(ticks <= elapsed.count() / 135 + 1,
                 qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(elapsed.count())));
        QCOMPARE(allPings(), pings("uid-admin"));
    }

    void returnToForegroundAddsOnePing()
    {
        // A minute is far longer than the test, so the second ping can only come from the return
        // to the foreground.
        AuthGate::setPresenceIntervalMs(60000);
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        QVERIFY(waitUntil([this] { return pings("uid-admin") == 1; }));
        QTimer* timer = heartbeatTimer();
        QVERIFY(timer != nullptr);
        // Some of the period goes by first, so that a restart would show.
        QVERIFY(waitUntil([timer] { return timer->remainingTime() <= AuthGate::presenceIntervalMs() - 30; }));
        const int remainingBefore = timer->remainingTime();

        // Both signals are handled before the calls return, so the gate sees a complete departure
        // and return.
        emitApplicationState(Qt::ApplicationInactive);
        emitApplicationState(Qt::ApplicationActive);
        QVERIFY(waitUntil([this] { return pings("uid-admin") == 2; }));
        QVERIFY(holdsFor([this] { return pings("uid-admin") == 2; }, 100));
        QCOMPARE(pings("uid-admin"), size_t(2));
        // The period was not restarted.
        QCOMPARE(heartbeatTimer(), timer);
        // A restarted timer would be back near 60000 ms, above the value noted before.
        QVERIFY(timer->remainingTime() <= remainingBefore);
    }

    void foregroundWithoutAdmittedUserSendsNothing()
    {
        // The failing list stops the check, so a user is signed in but nobody is admitted. The
        // foreground signal alone must not be enough for a ping.
        m_sim->sim().setFault("GET", kUsers, clubsim::Fault{.status = 500});
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Unverified));
        emitApplicationState(Qt::ApplicationActive);
        QVERIFY(holdsFor([this] { return allPings() == 0; }, 100));
        QCOMPARE(allPings(), size_t(0));
    }

    void refusedAccounts_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("emptyList");
        QTest::newRow("banned administrator") << "banned@club.fr" << kBanned << false;
        QTest::newRow("player and parent only") << "player@club.fr" << kStaffOnly << false;
        QTest::newRow("role with a leading blank") << "blank@club.fr" << kStaffOnly << false;
        QTest::newRow("absent from the list") << "absent@club.fr" << kStaffOnly << true;
    }
    void refusedAccounts()
    {
        QFETCH(QString, email);
        QFETCH(QString, notice);
        QFETCH(bool, emptyList);
        if (emptyList) {
            // A successful answer with no users in it is a decision, and the account is refused. A
            // 500 on the same request leaves the check uncompleted and leads to the retry screen
            // instead.
            m_sim->sim().setFault("GET", kUsers,
                                  clubsim::Fault{.status = 200, .body = std::string("{\"users\":[]}")});
        }
        createGate();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        // The second round shows that a refusal is not remembered in place of a check: the same
        // account signs in again, is refused again and gets its notice again.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QSignalSpy screens(m_gate.get(), &AuthGate::screenChanged);
            signInOnThePage(email, QStringLiteral("secret1"));
            // The sign-in page is already on screen when the button is clicked, so waiting for the
            // screen first could succeed before anything has happened. The notice proves that the
            // refusal took place.
            QVERIFY(waitUntil([&] { return noticeCount(notice) == attempt; }));
            QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
            // The session must be gone on both sides, in the plug-in and in the application's own
            // service.
            QVERIFY(!m_plugin->signedIn());
            QVERIFY(!AuthService().currentUser());
            // Never the desktop.
            for (const auto& args : screens) {
                // The spy has recorded each screen of this attempt, so even a desktop shown for a
                // moment would be found.
                QVERIFY(args.at(0).value<AuthGate::Screen>() != AuthGate::Screen::Admitted);
            }
            QVERIFY(loginPage() != nullptr);
        }
        QVERIFY(holdsFor([&] { return noticeCount(notice) == 2 && SnackBarHost::shownTexts().size() == 2; },
                         100));
        QCOMPARE(noticeCount(notice), 2);
        QCOMPARE(SnackBarHost::shownTexts().size(), 2);
        QCOMPARE(allPings(), size_t(0));
        QVERIFY(!gate().isHeartbeatRunning());
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
        // One sign-out for each attempt, none repeated.
        QCOMPARE(m_plugin->calls("signOut"), 2);
    }

    void bannedUserWhoseSignOutFailsStaysOut()
    {
        // The refusal does not depend on the sign-out: the notice and the sign-in page come all the
        // same; the failure is logged and nothing reports the session as gone.
        m_plugin->failSignOuts(true);
        QSignalSpy signedOut(AuthService::notifier(), &AuthNotifier::signedOut);
        createGate();
        // Must be announced before the warning is logged. Qt Test also fails the test if the
        // announced message never comes, so this line checks the logging too.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("sign-out of a refused account failed")));
        m_plugin->restoreSession("uid-banned");
        QVERIFY(waitUntil([this] { return m_plugin->calls("signOut") == 1; }));
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        QCOMPARE(noticeCount(kBanned), 1);
        QVERIFY(holdsFor([this] { return gate().screen() == AuthGate::Screen::SignIn; }, 100));
        // The plug-in still holds the session, yet the gate stays on the sign-in page: the screen
        // follows the refusal and not the session.
        QVERIFY(m_plugin->signedIn().has_value());
        QCOMPARE(signedOut.count(), 0);
        QCOMPARE(allPings(), size_t(0));
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
    }

    void refusalDoesNotWaitForASlowSecretStore()
    {
        // The store forgets the session only after 10 s: the refused account sees its notice and
        // the sign-in page within a second, and the sign-out is still running behind them.
        m_plugin->delaySignOuts(10000);
        createGate();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        QElapsedTimer clock;
        clock.start();
        signInOnThePage(QStringLiteral("player@club.fr"), QStringLiteral("secret1"));
        // The one-second limits are a tenth of the sign-out delay, so a gate that waited for the
        // store would miss them.
        QVERIFY(waitUntil([this] { return noticeCount(kStaffOnly) == 1; }, 1000));
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn, 1000));
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(m_plugin->pendingSignOuts(), 1);
        QVERIFY(loginPage() != nullptr);

        // The same account again while its session is still being closed: refused again.
        signInOnThePage(QStringLiteral("player@club.fr"), QStringLiteral("secret1"));
        QVERIFY(waitUntil([this] { return noticeCount(kStaffOnly) == 2; }, 1000));
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn, 1000));
        // The second sign-in gets its own check although the uid is the same and its first
        // sign-out has not ended.
        QCOMPARE(gate().accessChecksStarted(), 2);
        QVERIFY(!gate().isHeartbeatRunning());
        QCOMPARE(allPings(), size_t(0));
        // The test ends with both sign-outs still waiting: tearing down answers them (as failures).
        QCOMPARE(m_plugin->pendingSignOuts(), 2);
        // Each call covers a single message, so one is needed for each waiting sign-out.
        for (int pending = 0; pending < 2; ++pending) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("sign-out of a refused account failed")));
        }
        // Done here instead of in cleanup so that both warnings are logged while this test is
        // still running and expecting them.
        m_gate.reset();
        m_plugin.reset();
        processPendingEvents(); // the answered sign-outs end and log their failure
    }

    // Both requests of the check are needed for a decision, so a failure of either must lead to
    // the same screen.
    void uncompletedCheckKeepsTheUserOut_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("user list fails") << "GET";
        QTest::newRow("record update fails") << "POST";
    }
    void uncompletedCheckKeepsTheUserOut()
    {
        QFETCH(QString, method);
        m_sim->sim().setFault(method.toStdString(), kUsers, clubsim::Fault{.status = 500});
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Unverified));
        QWidget* screen = gate().currentScreen();
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("accessUnverifiedMessage"))->text(),
                 QStringLiteral("Verification du compte impossible."));
        auto* retry = screen->findChild<QPushButton*>(QStringLiteral("accessRetry"));
        QCOMPARE(retry->text(), QStringLiteral("Reessayer"));
        QCOMPARE(screen->findChild<QPushButton*>(QStringLiteral("accessSignOut"))->text(),
                 QStringLiteral("Se deconnecter"));
        QVERIFY(holdsFor([this] { return allPings() == 0; }, 100));
        QCOMPARE(allPings(), size_t(0));
        QVERIFY(!gate().isHeartbeatRunning());
        // Being signed in gives no role by itself; the flags stay empty until a check has been
        // completed.
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
        QVERIFY(m_plugin->signedIn()); // not signed out: the user may try again
        if (grabsAsked()) {
            QVERIFY(saveGrab(m_gate.get(), QStringLiteral("gate-unverified.png")));
        }

        // Still failing: the same screen again.
        QSignalSpy screens(m_gate.get(), &AuthGate::screenChanged);
        QTest::mouseClick(retry, Qt::LeftButton);
        // The old retry screen is still shown just after the click, so waiting for Unverified
        // alone could succeed too early. Two changes mean that the gate has left that screen and
        // come to a new one.
        QVERIFY(waitUntil([&] { return screens.count() >= 2; }));
        QVERIFY(waitForScreen(AuthGate::Screen::Unverified));
        QCOMPARE(gate().accessChecksStarted(), 2);

        // The backend recovers: the retry admits.
        m_sim->sim().clearFaults();
        // Looked up again because the button found earlier belonged to the previous retry screen.
        QTest::mouseClick(gate().currentScreen()->findChild<QPushButton*>(QStringLiteral("accessRetry")),
                          Qt::LeftButton);
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        QVERIFY(waitUntil([this] { return pings("uid-admin") == 1; }));
        QCOMPARE(roleFlags(), QStringLiteral("100010"));
        // The first check, the retry that failed and the retry that succeeded.
        QCOMPARE(gate().accessChecksStarted(), 3);
    }

    void signOutFromTheRetryScreen()
    {
        m_sim->sim().setFault("GET", kUsers, clubsim::Fault{.status = 500});
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Unverified));
        QTest::mouseClick(gate().currentScreen()->findChild<QPushButton*>(QStringLiteral("accessSignOut")),
                          Qt::LeftButton);
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        QVERIFY(!m_plugin->signedIn());
        // Leaving by choice is not a refusal, so no notice appears.
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
    }

    void signOutFromTheDesktopStopsTheHeartbeat()
    {
        AuthGate::setPresenceIntervalMs(100);
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        QVERIFY(waitUntil([this] { return pings("uid-admin") >= 2; }));
        auto* desktop = qobject_cast<AdminDesktopPage*>(gate().currentScreen());
        desktop->topBar()->signOutAction()->trigger();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        QVERIFY(!gate().isHeartbeatRunning());
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
        // A ping sent before the sign-out may still queue behind the desktop's own reads; once
        // every request has been answered, no other ping comes.
        QVERIFY(waitUntil(&networkIdle));
        // Taken only when no request is outstanding, so the count is final unless a timer still
        // runs. The 300 ms that follow would hold about three periods.
        const size_t sent = allPings();
        QVERIFY(holdsFor([&] { return allPings() == sent; }, 300));
        QCOMPARE(allPings(), sent);

        // Signing in again runs a new check and a new synchronisation.
        const size_t updates = recordUpdates("uid-admin");
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        // A new admission costs the same two updates as the first: signing out must discard both
        // the earlier check and the earlier synchronisation, even for the same uid.
        QVERIFY(waitUntil([&] { return recordUpdates("uid-admin") == updates + 2; }));
        QCOMPARE(gate().accessChecksStarted(), 2);
    }

    void anotherAccountMovesTheHeartbeat()
    {
        AuthGate::setPresenceIntervalMs(100);
        createGate();
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
        m_plugin->restoreSession("uid-coach");
        // The gate is already on the admitted screen for the first account, so the wait must also
        // look at whose presence is being reported.
        QVERIFY(waitUntil([this] {
            return gate().screen() == AuthGate::Screen::Admitted &&
                   gate().presenceUid() == QStringLiteral("uid-coach");
        }));
        QCOMPARE(gate().accessChecksStarted(), 2);
        QCOMPARE(roleFlags(), QStringLiteral("100100"));
        const size_t adminPings = pings("uid-admin");
        // Three periods without a ping for the first account, while the second one's heartbeat
        // gathers the two pings required below.
        QVERIFY(holdsFor([&] { return pings("uid-admin") == adminPings; }, 300));
        QCOMPARE(pings("uid-admin"), adminPings);
        QVERIFY(pings("uid-coach") >= 2);
    }

    void signOutDuringTheCheckDecidesNothing()
    {
        // A slow user list: the user signs out before the check ends; the late answer neither
        // admits nor signs anybody out.
        m_sim->sim().setFault("GET", kUsers, clubsim::Fault{.delayMs = 300});
        createGate();
        // A banned account makes the late answer visible: if it were still acted on, there would
        // be a notice and another sign-out.
        m_plugin->restoreSession("uid-banned");
        QVERIFY(waitForScreen(AuthGate::Screen::Checking));
        // The record update is the first step of the check, so its arrival shows that the check is
        // under way before the user signs out.
        QVERIFY(waitUntil([this] { return recordUpdates("uid-banned") == 1; }));
        awaitTask(AuthService().signOut());
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        m_plugin->restoreSession("uid-admin");
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted, 5000));
        // The late answer of the first check comes, and is handled.
        QVERIFY(waitUntil(&networkIdle));
        processPendingEvents();
        QCOMPARE(gate().screen(), AuthGate::Screen::Admitted);
        QCOMPARE(m_plugin->signedIn()->uid, std::string("uid-admin"));
        // The single call is the one made by the test itself.
        QCOMPARE(m_plugin->calls("signOut"), 1);
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
    }

    void lateSignInAfterTheTimeLimitIsAdmitted()
    {
        LoginPage::setRequestTimeLimitMs(150);
        createGate();
        QVERIFY(waitForScreen(AuthGate::Screen::SignIn));
        // The plug-in keeps the sign-in unanswered until release, so the page's limit of 150 ms
        // runs out first.
        m_plugin->holdSignIns(true);
        signInOnThePage(QStringLiteral("admin@club.fr"), QStringLiteral("secret1"));
        // Checks for the page before its error, because loginPage is null whenever another screen
        // is shown.
        QVERIFY(waitUntil([this] { return loginPage() && loginPage()->error(); }));
        QCOMPARE(*loginPage()->error(),
                 QStringLiteral(
                     "Connexion trop longue. Verifie internet, date/heure du telephone, puis reessaie."));
        // Answers the held sign-in after the page has already reported its error. The session that
        // results is treated like any other and goes through the check.
        m_plugin->release();
        QVERIFY(waitForScreen(AuthGate::Screen::Admitted));
    }
};

// Supplies main with an application object and runs the test slots in order of declaration. The
// include after it is needed because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(AuthGateTest)
#include "tst_auth_gate.moc"
