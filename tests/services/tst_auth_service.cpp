// The authentication wrapper: the display-name rule of account creation, the synchronous
// current-user mirror and the state stream, and the three steps of signing out. The wrapper
// talks to the real plug-in over an in-process messenger, the plug-in to the local club backend
// or, when one runs, the official Firebase Auth emulator.

#include "support/firebase_auth_test_support.h"
#include "services/auth_service.h"
#include "services/session_role_cache.h"
#include "support/await_task.h"
#include "support/role_flags.h"
#include "ui/navigator.h"

#include <QLabel>
#include <QtTest>

using namespace fatest;

namespace {

// One password for the whole process, built during static initialization, so a test can create an
// account and later sign in to it again with the same value.
const std::string kPassword = "Pw-" + unique("");

// The prefix shows which test an address came from and unique() supplies the rest, so a test that
// needs the same account twice has to keep the returned string.
QString newEmail(const char* prefix)
{
    return QString::fromStdString(unique(prefix)) + QStringLiteral("@example.org");
}

// A navigator with the route "/auth" and two pages on its stack.
std::unique_ptr<Navigator> navigatorWithPages()
{
    // The pages are plain labels handed over as raw pointers without a parent. Two pushes give a
    // depth of 2, the number the sign-out tests compare with the depth afterwards.
    auto navigator = std::make_unique<Navigator>();
    // The route holds a factory; the object name it sets is what tells the auth page from the two
    // labels pushed below.
    navigator->setRoute(QStringLiteral("/auth"), [] {
        auto* page = new QLabel(QStringLiteral("auth"));
        page->setObjectName(QStringLiteral("auth-page"));
        return page;
    });
    navigator->push(new QLabel(QStringLiteral("desktop")));
    navigator->push(new QLabel(QStringLiteral("profile")));
    return navigator;
}

} // namespace

// Qt Test runs all slots on one object, with init() before and cleanup() after each test or data
// row, so the members carry over unless cleanup() empties them. start() fills all three; the last
// two tests install a messenger of their own and leave the backend and the plug-in null.
class AuthServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthBackend> m_backend;
    std::unique_ptr<FakeMessenger> m_messenger;
    // Built with the raw pointer of m_messenger, so it has to be destroyed first. The declaration
    // order gives that in the destructor, and cleanup() follows the same order.
    std::unique_ptr<FirebaseAuthPlugin> m_plugin;

    // The wrapper bound to a fresh plug-in over the row's backend; false when that backend is not
    // running.
    bool start(const QString& backendName)
    {
        m_backend = AuthBackend::named(backendName);
        if (!m_backend) {
            return false;
        }
        m_messenger = std::make_unique<FakeMessenger>();
        // The plug-in has to be on the messenger before attach(): with nobody answering on the
        // channel the state settles as signed out, as withoutPluginNobodyIsSignedIn() shows.
        m_plugin = std::make_unique<FirebaseAuthPlugin>(
            m_messenger.get(), m_backend->config(QString::fromStdString(unique("ZELK-test-"))));
        AuthService::attach(m_messenger.get());
        // The first state arrives asynchronously, so currentUser() means something only after this
        // wait. A state that never comes also makes start() return false.
        return waitUntil([] { return FirebaseAuth::instance().hasState(); }, 10000);
    }

    // Reads the request log of the simulated service. sim() can be null for the other backend, so
    // the caller has to check it first.
    size_t updateRequests() const
    {
        return m_backend->sim()->countRequests("POST", "/identitytoolkit.googleapis.com/v1/accounts:update");
    }

private Q_SLOTS:
    // The auth instance, the role cache and the navigator key are process-wide; what one test left
    // there would otherwise decide the result of the next.
    void init()
    {
        FirebaseAuth::instance().resetForTest();
        SessionRoleCache::clear();
        Navigator::key() = nullptr;
    }

    // Qt Test calls this after a failed test too, since a failing QCOMPARE simply returns from the
    // test. The order matters: sign out while the plug-in can still answer, let its store finish,
    // reset the auth instance, and only then destroy the plug-in, the messenger and the backend.
    void cleanup()
    {
        // Goes to FirebaseAuth directly, so the wrapper's role and navigator steps do not run
        // here; the test's navigator was a local and is already gone.
        if (m_plugin && FirebaseAuth::instance().currentUser()) {
            try {
                awaitTask(FirebaseAuth::instance().signOut());
            } catch (const std::exception&) {
            }
        }
        if (m_plugin) {
            waitUntil([this] { return m_plugin->isStoreIdle(); }, 10000);
        }
        FirebaseAuth::instance().resetForTest();
        m_plugin.reset();
        m_messenger.reset();
        m_backend.reset();
        Navigator::key() = nullptr;
    }

    // Four name cases on two backends make eight rows. The blanks are deliberate: " Claire " and "
    // Durand" must give "Claire Durand", and a blank part must leave no stray space around the
    // other.
    void displayNameOfAccountCreation_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("displayName"); // null: none is set
        for (const QString& backend : {QStringLiteral("club-sim"), QStringLiteral("emulator")}) {
            // Opens a row with its backend column filled and returns it, so the calls below stream
            // just the three remaining columns.
            const auto row = [&backend](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name))) << backend;
            };
            row("blank first name") << "  "
                                    << "Durand "
                                    << "Durand";
            row("both blank") << "  "
                              << " " << QString();
            row("both names") << " Claire "
                              << " Durand"
                              << "Claire Durand";
            row("first name only") << "Claire"
                                   << ""
                                   << "Claire";
        }
    }
    // The name is set by a separate update request after the account exists. That is why the
    // returned credential has no name yet while the mirror already shows it, and why two blank
    // names must cost no update at all.
    void displayNameOfAccountCreation()
    {
        QFETCH(QString, backend);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        QFETCH(QString, displayName);
        if (!start(backend)) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        const AuthService auth;
        const QString email = newEmail("signup-");
        const UserCredential created =
            awaitTask(auth.signUp(email, firstName, lastName, QString::fromStdString(kPassword)));
        QVERIFY(created.user);
        QVERIFY(created.isNewUser);
        QCOMPARE(created.user->email, email);
        QVERIFY(created.user->displayName.isNull()); // the credential of the creation
        QCOMPARE(auth.currentUser()->displayName, displayName);
        if (m_backend->sim() != nullptr) {
            QCOMPARE(updateRequests(), size_t(displayName.isNull() ? 0 : 1));
        }
        // What the service keeps: signing in again reads it back.
        awaitTask(FirebaseAuth::instance().signOut());
        const UserCredential again = awaitTask(auth.signIn(email, QString::fromStdString(kPassword)));
        QCOMPARE(again.user->uid, created.user->uid);
        QCOMPARE(again.user->displayName, displayName);
    }

    // One account goes through sign-up, sign-out and sign-in while a listener records the states.
    // The refused sign-ins come after the count of states, so they play no part in it.
    void signInMirrorsTheUserAndPassesErrorsThrough()
    {
        QVERIFY(start(QStringLiteral("club-sim")));
        const AuthService auth;
        QObject listener;
        std::vector<std::optional<AuthUser>> states;
        auth.authStateChanges(&listener,
                              [&states](const std::optional<AuthUser>& user) { states.push_back(user); });
        QVERIFY(waitUntil([&] { return states.size() == 1; })); // the current state comes first
        QVERIFY(!states[0]);

        const QString email = newEmail("mirror-");
        awaitTask(auth.signUp(email, QString(), QString(), QString::fromStdString(kPassword)));
        awaitTask(auth.signOut());
        const UserCredential credential = awaitTask(auth.signIn(email, QString::fromStdString(kPassword)));
        // The mirror is right as soon as the call returns.
        QVERIFY(auth.currentUser());
        QCOMPARE(auth.currentUser()->uid, credential.user->uid);
        QCOMPARE(auth.currentUser()->email, email);
        QVERIFY(auth.currentUser()->displayName.isNull());
        // null, sign-up, sign-out, sign-in
        QCOMPARE(states.size(), size_t(4));
        QVERIFY(states[1] && !states[2] && states[3]);

        try {
            awaitTask(auth.signIn(email, QStringLiteral("not-the-password")));
            QFAIL("a wrong password signed in");
        } catch (const AuthException& error) {
            QCOMPARE(error.code(), std::string("wrong-password"));
            QVERIFY(!error.message().empty());
        }
        // Nothing is trimmed on the way: the blank reaches the service, which refuses the address.
        m_backend->sim()->clearLog();
        try {
            awaitTask(auth.signIn(QStringLiteral(" ") + email, QString::fromStdString(kPassword)));
            QFAIL("a blank-prefixed address signed in");
        } catch (const AuthException& error) {
            QCOMPARE(error.code(), std::string("invalid-email"));
        }
        const auto sent = m_backend->sim()->requests(
            "POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword");
        // The log was cleared just before, so this one request belongs to the blank-prefixed
        // attempt: the refusal came from the service, not from a check in the wrapper.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(clubsim::Json::parse(sent[0].body).value("email", std::string()), " " + email.toStdString());
    }

    void signOutClearsFlagsAndReturnsToAuth()
    {
        QVERIFY(start(QStringLiteral("club-sim")));
        const AuthService auth;
        awaitTask(auth.signUp(newEmail("out-"), QString(), QString(), QString::fromStdString(kPassword)));
        SessionRoleCache::updateFromRoles({"player", "parent", "coach", "admin", "reporter"});
        auto navigator = navigatorWithPages();
        Navigator::key() = navigator.get();

        awaitTask(auth.signOut());
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
        // The two pages are replaced, not covered: pushing the auth page on top would have given a
        // depth of 3.
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->currentPage()->objectName(), QStringLiteral("auth-page"));
        QVERIFY(!auth.currentUser());
    }

    // init() left the navigator key null, so signOut() has to skip the return to the auth page and
    // still clear the flags.
    void signOutWithoutNavigatorOnlyClears()
    {
        QVERIFY(start(QStringLiteral("club-sim")));
        const AuthService auth;
        awaitTask(auth.signUp(newEmail("out-"), QString(), QString(), QString::fromStdString(kPassword)));
        SessionRoleCache::updateFromRoles({"coach"});
        awaitTask(auth.signOut());
        QCOMPARE(roleFlags(), QStringLiteral("000000"));
        QVERIFY(!auth.currentUser());
    }

    void failedSignOutChangesNothing()
    {
        // A plug-in whose sign-out fails.
        m_messenger = std::make_unique<FakeMessenger>();
        FakeMessenger& messenger = *m_messenger;
        // This handler stands in for the plug-in. Any method other than signOut is answered with
        // user u1, so the state starts as signed in. m_plugin stays null, which makes cleanup()
        // skip its own sign-out.
        messenger.setMessageHandler(
            QString::fromLatin1(FirebaseAuth::kChannel),
            [](const QByteArray& message, BinaryMessenger::Reply reply) {
                const std::string method = channel_codec::decode(message).value("method", std::string());
                if (method == "signOut") {
                    reply(channel_codec::failure("keychain-error",
                                                 "La session enregistree n a pas pu etre effacee."));
                } else {
                    reply(channel_codec::success(
                        Json{{"uid", "u1"}, {"email", "a@example.org"}, {"displayName", nullptr}}));
                }
            });
        AuthService::attach(&messenger);
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        const AuthService auth;
        QVERIFY(auth.currentUser());
        SessionRoleCache::updateFromRoles({"Coach", "ADMIN"});
        auto navigator = navigatorWithPages();
        Navigator::key() = navigator.get();

        try {
            awaitTask(auth.signOut());
            QFAIL("the failed sign-out was reported as done");
        } catch (const AuthException& error) {
            QCOMPARE(error.code(), std::string("keychain-error"));
        }
        // The role flags, both pages and the user are as before the call, so the wrapper may clear
        // and navigate only once the plug-in has confirmed the sign-out.
        QCOMPARE(roleFlags(), QStringLiteral("100110"));
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(auth.currentUser()->uid, QStringLiteral("u1"));
    }

    // Without a plug-in the state must still settle, as "no user", instead of staying open for
    // ever; a sign-in then fails with an error of the channel, not of the service.
    void withoutPluginNobodyIsSignedIn()
    {
        m_messenger = std::make_unique<FakeMessenger>(); // nobody listens on the channel
        AuthService::attach(m_messenger.get());
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        const AuthService auth;
        QVERIFY(!auth.currentUser());
        try {
            awaitTask(auth.signIn(QStringLiteral("a@example.org"), QStringLiteral("secret")));
            QFAIL("signed in without a plug-in");
        } catch (const AuthException& error) {
            QCOMPARE(error.code(), std::string("channel-error"));
        }
    }
};

// The navigator pages are QLabel widgets, so this test needs the application object that
// QTEST_MAIN creates.
QTEST_MAIN(AuthServiceTest)
#include "tst_auth_service.moc"
