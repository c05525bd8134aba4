// The host's Firebase authentication plug-in over its channels: sign-up, sign-in, profile
// update, sign-out and the client error codes, against the local club backend and, when one is
// running (scripts/test-services), the official Firebase Auth emulator.

#include "engine/plugin_registrar.h"
#include "support/firebase_auth_test_support.h"

#include <QtTest>

using namespace fatest;

namespace {

// One password for the whole run with a generated part, so finding it in the log or on the channel
// means a leak and not a chance match.
const std::string kPassword = "Pw-" + unique("");

// The column name has to equal the variable name in QFETCH(QString, backend), because Qt Test
// looks the value up by that name.
void addBackendColumn()
{
    QTest::addColumn<QString>("backend");
}

// The rows of a test that runs against both backends.
void addBackendRows()
{
    // A missing emulator skips its own row and leaves the club-sim row to run.
    addBackendColumn();
    QTest::newRow("club-sim") << QStringLiteral("club-sim");
    QTest::newRow("emulator") << QStringLiteral("emulator");
}

} // namespace

// Runs the plug-in end to end: the driver makes calls through a fake messenger, the plug-in turns
// them into HTTP requests to a backend, and replies and events come back through the messenger.
// Most tests begin with startPlugin, which fills the members; some build local objects because
// they need another setup or no plug-in at all. After each test or data row, cleanup signs out,
// searches the recorded traffic and log for secrets, and takes the members down. A test that adds
// a secret therefore extends m_secrets, and cleanup does the check.
class FirebaseAuthPluginTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AuthBackend> m_backend;
    // The driver and the plug-in both refer to the messenger, so it is declared before them and,
    // with members destroyed in reverse order, outlives them.
    std::unique_ptr<FakeMessenger> m_messenger;
    std::unique_ptr<PluginDriver> m_driver;
    std::unique_ptr<FirebaseAuthPlugin> m_plugin;
    std::unique_ptr<LogCapture> m_log;
    // Texts that must not show up in the traffic or the log. startPlugin replaces the list, so a
    // test adds its own values after that call.
    std::vector<std::string> m_secrets;

    // Starts the plug-in against the row's backend and waits for its first state.
    bool startPlugin(const QString& backendName)
    {
        // Null when the backend is not available. The tests with two backends turn the false
        // result into a skip, and cleanup copes with the members that were not built.
        m_backend = AuthBackend::named(backendName);
        if (!m_backend) {
            return false;
        }
        m_messenger = std::make_unique<FakeMessenger>();
        // The driver is created before the plug-in so that it is in place for the plug-in's first
        // event, which the sign-up test counts.
        m_driver = std::make_unique<PluginDriver>(*m_messenger);
        // A store entry of its own: a run never restores another test's session.
        m_plugin = std::make_unique<FirebaseAuthPlugin>(
            m_messenger.get(), m_backend->config(QString::fromStdString(unique("ZELK-test-"))));
        m_secrets = {kPassword, m_backend->apiKey()};
        // Tests count events from this point: once the plug-in is ready, its first
        // authStateChanged has already been recorded.
        return waitUntil([this] { return m_plugin->isReady(); }, 10000);
    }

    // The refresh tokens the club backend handed out (the emulator keeps its own).
    std::vector<std::string> issuedTokens() const
    {
        std::vector<std::string> tokens;
        // Without a simulator there is no store to look into and the list stays empty. For the
        // emulator, cleanup relies on the token field names instead.
        if (auto* sim = m_backend ? m_backend->sim() : nullptr) {
            sim->withStore([&tokens](clubsim::Json& store) {
                for (const auto& entry : clubsim::collection(store, "auth_refresh_tokens")) {
                    tokens.push_back(entry.value("token", std::string()));
                }
            });
        }
        return tokens;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The capture starts before
    // the plug-in exists, so what is logged while it starts is searched too.
    void init() { m_log = std::make_unique<LogCapture>(); }

    // The token lifetime of an answer is read bounded: a huge or negative "expiresIn" neither
    // overflows nor keeps a token for ever; text that is no number gives the usual hour.
    void tokenLifetimeIsBounded_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<qint64>("lifetimeMs");
        QTest::newRow("usual") << "3600" << qint64(3600000);
        QTest::newRow("none") << "" << qint64(3600000);
        QTest::newRow("not a number") << "soon" << qint64(3600000);
        // Multiplying this many seconds by 1000 would overflow 64 bits. The lifetime is cut to
        // 86400000 ms, which is 24 hours.
        QTest::newRow("largest 64-bit") << "9223372036854775807" << qint64(86400000);
        // These digits do not fit in 64 bits, so the text counts as no number and gives 3600
        // seconds, not the 24-hour limit.
        QTest::newRow("beyond 64 bits") << "99999999999999999999999" << qint64(3600000);
        // A negative lifetime is raised to 0, so the token expires at the moment it arrives and
        // not in the past.
        QTest::newRow("negative") << "-9223372036854775807" << qint64(0);
    }
    void tokenLifetimeIsBounded()
    {
        QFETCH(QString, seconds);
        QFETCH(qint64, lifetimeMs);
        // A fixed clock of realistic size makes the sum exact: "3600" gives 1750003600000, and
        // taking the clock off again leaves 3600000.
        const std::int64_t now = 1750000000000;
        QCOMPARE(FirebaseAuthRest::expiryFrom(seconds.toStdString(), now) - now, lifetimeMs);
    }

    // Qt Test also runs this after a failed or skipped test, so each member may still be null. The
    // sign-out comes before the search so that its own traffic and log lines are covered, and the
    // tokens are read while the backend still exists.
    void cleanup()
    {
        if (m_plugin) {
            // Leave no session behind in the secret store.
            if (m_plugin->isReady()) {
                // A plug-in that is not ready holds calls back until its stored state is read, so
                // sign-out is asked of a ready one.
                m_driver->call("signOut");
            }
            // The secret store works asynchronously. Destroying the plug-in before the store is
            // idle could cut off the removal of the session.
            waitUntil([this] { return m_plugin->isStoreIdle(); }, 10000);
        }
        // Nothing that crossed the channel or reached the log holds a password, a token or the key.
        std::vector<std::string> secrets = m_secrets;
        for (const auto& token : issuedTokens()) {
            secrets.push_back(token);
        }
        // A test that built no driver member has no traffic to search. The conditional gives a
        // temporary list, which the range-for keeps alive for the whole loop.
        for (const QByteArray& bytes : (m_driver ? m_driver->traffic : std::vector<QByteArray>{})) {
            QVERIFY2(!containsAny(bytes, secrets), "a secret crossed the channel");
            // The field names are searched for as well, which also catches tokens whose values the
            // test does not know, such as the emulator's.
            QVERIFY2(!bytes.contains("idToken") && !bytes.contains("refreshToken"),
                     "tokens crossed the channel");
        }
        for (const QByteArray& line : LogCapture::lines()) {
            QVERIFY2(!containsAny(line, secrets), "a secret reached the log");
        }
        // The captured lines are shared by all tests of the process; without clearing, the next
        // test would be searched for its secrets in this test's log.
        LogCapture::lines().clear();
        m_log.reset();
        // The plug-in goes before the messenger it talks through, and the backend goes last so
        // that nothing is still using it.
        m_plugin.reset();
        m_driver.reset();
        m_messenger.reset();
        m_backend.reset();
    }

    void signUpThenSignInGiveTheSameUid_data() { addBackendRows(); }
    void signUpThenSignInGiveTheSameUid()
    {
        QFETCH(QString, backend);
        // QSKIP leaves the function for this data row alone, and cleanup still runs after it.
        if (!startPlugin(backend)) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        // The secret store entry is new, so there is no session to restore and the first state is
        // a single null.
        QCOMPARE(m_driver->eventsNamed("authStateChanged").size(), size_t(1));
        QVERIFY(m_driver->eventsNamed("authStateChanged").front().is_null());

        const std::string email = unique("signup-") + "@example.org";
        const auto created = m_driver->signUp(email, kPassword);
        QVERIFY2(created.ok, created.code.c_str());
        const std::string uid = text(created.result["user"], "uid");
        QVERIFY(!uid.empty());
        QCOMPARE(text(created.result["user"], "email"), email);
        // An account created without a name reports null, not an empty text.
        QVERIFY(created.result["user"]["displayName"].is_null());
        // The fallback is the opposite of the expected value, here and after the sign-in below, so
        // an answer without isNewUser fails the comparison.
        QCOMPARE(created.result.value("isNewUser", false), true);

        QVERIFY(m_driver->call("signOut").ok);
        const auto signedIn = m_driver->signIn(email, kPassword);
        QVERIFY2(signedIn.ok, signedIn.code.c_str());
        QCOMPARE(text(signedIn.result["user"], "uid"), uid);
        QCOMPARE(signedIn.result.value("isNewUser", true), false);
        // Asks the plug-in for the state it keeps, which has to agree with the answer the sign-in
        // gave.
        QCOMPARE(text(m_driver->call("currentUser").result, "uid"), uid);

        // null (start), user (sign-up), null (sign-out), user (sign-in)
        const auto states = m_driver->eventsNamed("authStateChanged");
        // Exactly four: asking for the current user in between sends no event.
        QCOMPARE(states.size(), size_t(4));
        QCOMPARE(text(states[1], "uid"), uid);
        QVERIFY(states[2].is_null());
        QCOMPARE(text(states[3], "uid"), uid);
    }

    void errorsCarryTheClientCode_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("email"); // "known" for the account the test created
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        for (const QString& backend : {QStringLiteral("club-sim"), QStringLiteral("emulator")}) {
            // Starts a row with the backend column already filled and returns it, so each use
            // below streams the other four columns in order: method, email, password, code. The
            // row names come out as "club-sim wrong password".
            const auto row = [&backend](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name))) << backend;
            };
            row("wrong password") << "signIn"
                                  << "known"
                                  << "not-the-password"
                                  << "wrong-password";
            row("unknown e-mail") << "signIn"
                                  << "nobody"
                                  << "whatever1"
                                  << "user-not-found";
            row("sign-in bad e-mail") << "signIn"
                                      << "not-an-email"
                                      << "whatever1"
                                      << "invalid-email";
            // The password is long enough to be accepted and differs from the account's own, so
            // the address alone is the reason for the refusal.
            row("e-mail in use") << "signUp"
                                 << "known"
                                 << "another-pw1"
                                 << "email-already-in-use";
            // Five characters, one short of the six Firebase asks for. The address is new, so it
            // cannot be the cause.
            row("weak password") << "signUp"
                                 << "fresh"
                                 << "12345"
                                 << "weak-password";
            // Has an at sign, but two of them, so a check that merely looks for one would let it
            // pass.
            row("sign-up bad e-mail") << "signUp"
                                      << "a@b@c"
                                      << "whatever1"
                                      << "invalid-email";
        }
    }
    void errorsCarryTheClientCode()
    {
        QFETCH(QString, backend);
        QFETCH(QString, method);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, code);
        if (!startPlugin(backend)) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        // Created in each row, even where the row does not use it. The sign-out that follows
        // matters for the end of the test: a current user found there could come only from the
        // call that should have failed.
        const std::string known = unique("known-") + "@example.org";
        QVERIFY(m_driver->signUp(known, kPassword).ok);
        QVERIFY(m_driver->call("signOut").ok);

        std::string address = email.toStdString();
        // The words known, nobody and fresh stand for addresses made at run time. Other values,
        // such as "not-an-email", are sent as written.
        if (email == QLatin1String("known")) {
            address = known;
        } else if (email == QLatin1String("nobody") || email == QLatin1String("fresh")) {
            // Both words need an address that has no account: for "nobody" the sign-in must not
            // find one, and for "fresh" the sign-up must not meet one.
            address = unique("nobody-") + "@example.org";
        }
        const auto answer = method == QLatin1String("signIn")
                                ? m_driver->signIn(address, password.toStdString())
                                : m_driver->signUp(address, password.toStdString());
        QVERIFY(!answer.ok);
        QCOMPARE(QString::fromStdString(answer.code), code);
        QVERIFY(!answer.message.empty());
        QVERIFY(m_driver->call("currentUser").result.is_null());
        // A refused password is a secret too. Adding it here makes cleanup search the traffic and
        // the log for it.
        m_secrets.push_back(password.toStdString());
    }

    void disabledAccountCannotSignIn_data() { addBackendRows(); }
    void disabledAccountCannotSignIn()
    {
        QFETCH(QString, backend);
        if (!startPlugin(backend)) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        const std::string email = unique("disabled-") + "@example.org";
        const auto created = m_driver->signUp(email, kPassword);
        QVERIFY(created.ok);
        QVERIFY(m_driver->call("signOut").ok);
        // Disabled on the backend's side while nobody is signed in. The password used next is
        // still correct, so the refusal comes from the state of the account.
        QVERIFY(m_backend->disableUser(text(created.result["user"], "uid")));
        const auto answer = m_driver->signIn(email, kPassword);
        QCOMPARE(answer.code, std::string("user-disabled"));
    }

    void displayNameUpdateAndEvents_data() { addBackendRows(); }
    void displayNameUpdateAndEvents()
    {
        QFETCH(QString, backend);
        if (!startPlugin(backend)) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        // With nobody signed in the call is refused. The single userChanged event counted further
        // down shows that this attempt announced nothing.
        QCOMPARE(m_driver->call("updateDisplayName", Json{{"displayName", "Nobody"}}).code,
                 std::string("no-current-user"));

        const std::string email = unique("name-") + "@example.org";
        QVERIFY(m_driver->signUp(email, kPassword).ok);
        const auto updated = m_driver->call("updateDisplayName", Json{{"displayName", "Claire Durand"}});
        QVERIFY2(updated.ok, updated.code.c_str());
        QCOMPARE(text(updated.result, "displayName"), std::string("Claire Durand"));
        QCOMPARE(text(m_driver->call("currentUser").result, "displayName"), std::string("Claire Durand"));
        // One event for the one successful update; neither the sign-up nor the refused call sends
        // userChanged.
        const auto changes = m_driver->eventsNamed("userChanged");
        QCOMPARE(changes.size(), size_t(1));
        QCOMPARE(text(changes[0], "displayName"), std::string("Claire Durand"));
        // A profile change is not a change of signed-in user.
        QCOMPARE(m_driver->eventsNamed("authStateChanged").size(), size_t(2));

        // Signing in again reads the name back from the service.
        QVERIFY(m_driver->call("signOut").ok);
        const auto again = m_driver->signIn(email, kPassword);
        QCOMPARE(text(again.result["user"], "displayName"), std::string("Claire Durand"));
    }

    // Runs against the simulator alone, because the test reads the simulator's record of requests.
    void expiredIdTokenIsRefreshedBeforeUse()
    {
        QVERIFY(startPlugin(QStringLiteral("club-sim")));
        QVERIFY(m_driver->signUp(unique("refresh-") + "@example.org", kPassword).ok);
        // Moves the plug-in's clock two hours ahead, 7200000 ms, past the usual token lifetime of
        // 3600000 ms, so the ID token counts as expired without any waiting.
        m_plugin->setNowProvider([] { return QDateTime::currentMSecsSinceEpoch() + 2 * 3600 * 1000; });
        // Removes the sign-up from the record, so the count below covers the update call alone.
        m_backend->sim()->clearLog();
        QVERIFY(m_driver->call("updateDisplayName", Json{{"displayName", "Lea"}}).ok);
        // Asking for "/" also returns requests to longer paths, so an extra request elsewhere
        // would change the count. The order matters as well: the refresh has to come first,
        // because the update needs the new token.
        const auto requests = m_backend->sim()->requests("POST", "/");
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[0].path, std::string("/securetoken.googleapis.com/v1/token"));
        QCOMPARE(requests[1].path, std::string("/identitytoolkit.googleapis.com/v1/accounts:update"));
    }

    void refusedRefreshInUseSignsOut()
    {
        QVERIFY(startPlugin(QStringLiteral("club-sim")));
        const auto created = m_driver->signUp(unique("revoked-") + "@example.org", kPassword);
        QVERIFY(created.ok);
        // The backend withdraws the tokens while the plug-in still believes it is signed in. It
        // finds out when it next needs a refresh, which the moved clock below brings about.
        QVERIFY(m_backend->revokeTokens(text(created.result["user"], "uid")));
        m_plugin->setNowProvider([] { return QDateTime::currentMSecsSinceEpoch() + 2 * 3600 * 1000; });
        const auto answer = m_driver->call("updateDisplayName", Json{{"displayName", "Lea"}});
        // A refused refresh ends the session: the waiting call fails with this code, the current
        // user becomes null and the last state event is null.
        QCOMPARE(answer.code, std::string("user-token-expired"));
        QVERIFY(m_driver->call("currentUser").result.is_null());
        QVERIFY(m_driver->eventsNamed("authStateChanged").back().is_null());
    }

    void transportAndServiceFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("code");
        // With drop set, the status and the body are not used. This is the one row where no answer
        // arrives, and so the one with a network error.
        QTest::newRow("connection dropped") << 0 << QString() << true << "network-request-failed";
        // The service may add an explanation after its code, separated by " : ". The code has to
        // be recognised with that text still attached.
        QTest::newRow("throttled")
            << 400
            << R"({"error":{"code":400,"message":"TOO_MANY_ATTEMPTS_TRY_LATER : Too many unsuccessful login attempts."}})"
            << false << "too-many-requests";
        QTest::newRow("new login credential error")
            << 400 << R"({"error":{"code":400,"message":"INVALID_LOGIN_CREDENTIALS"}})" << false
            << "invalid-credential";
        // A refused key is reported as a sentence and not as a code in capitals, so it has to be
        // recognised by its wording.
        QTest::newRow("bad key")
            << 400 << R"({"error":{"code":400,"message":"API key not valid. Please pass a valid API key."}})"
            << false << "invalid-api-key";
        // An answer did arrive, so this is not a network error, although its body is not JSON.
        QTest::newRow("server error page") << 503 << "<html>down</html>" << false << "internal-error";
        QTest::newRow("200 without JSON") << 200 << "ok" << false << "internal-error";
        // A success status is not enough: without the tokens there is no session to keep, so the
        // answer counts as a failure.
        QTest::newRow("200 without tokens") << 200 << R"({"localId":"abc"})" << false << "internal-error";
    }
    void transportAndServiceFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, drop);
        QFETCH(QString, code);
        QVERIFY(startPlugin(QStringLiteral("club-sim")));
        clubsim::Fault fault;
        if (drop) {
            fault.dropConnection = true;
        } else {
            fault.status = status;
            fault.body = body.toStdString();
        }
        // Set after the plug-in has started and for the password sign-in path alone. The account
        // in the call below need not exist, since the fault answers in place of the service.
        m_backend->sim()->setFault("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
                                   fault);
        const auto answer = m_driver->signIn("someone@example.org", kPassword);
        QCOMPARE(QString::fromStdString(answer.code), code);
        QVERIFY(m_driver->call("currentUser").result.is_null());
    }

    // An answer nested far deeper than any real one (100,000 levels: 200 KB, well under the body
    // cap) is an internal error whichever call it answers, even when it carries every value the
    // call needs; reading it never runs out of stack.
    void deepAnswersAreInternalErrors_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("before"); // the answer around its deep value
        QTest::addColumn<QString>("after");
        // Holds the values a sign-in needs and leaves "x" open for the deep value, so missing
        // fields cannot be the reason for the failure.
        const QString signIn = QStringLiteral(R"({"localId":"u1","idToken":"t1","refreshToken":"r1","x":)");
        QTest::newRow("account lookup") << "lookup" << 200 << QStringLiteral(R"({"users":)") << "}";
        // Puts the deep value inside a user record, in a field of the account itself, rather than
        // in place of the user list.
        QTest::newRow("account lookup, inside the user")
            << "lookup" << 200 << QStringLiteral(R"({"users":[{"localId":"u1","providerUserInfo":)") << "}]}";
        QTest::newRow("sign-in") << "signInWithPassword" << 200 << signIn << "}";
        QTest::newRow("profile update") << "update" << 200 << signIn << "}";
        QTest::newRow("token refresh")
            << "token" << 200 << QStringLiteral(R"({"user_id":"u1","id_token":"t1","refresh_token":"r1","x":)")
            << "}";
        // The message names an error with a client code of its own. The depth has to win, so the
        // result is still internal-error.
        QTest::newRow("error answer")
            << "signInWithPassword" << 400 << QStringLiteral(R"({"error":{"message":"INVALID_PASSWORD","x":)")
            << "}}";
    }
    void deepAnswersAreInternalErrors()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QString, before);
        QFETCH(QString, after);
        constexpr int kLevels = 100000;
        // The brackets are balanced and the text around them closes what it opened, so this is
        // well-formed JSON and its depth is the one thing wrong with it.
        const std::string deep = before.toStdString() + std::string(kLevels, '[') + std::string(kLevels, ']') +
                                 after.toStdString();
        // Above the cap the transport would refuse the answer before it was read, and the test
        // would no longer reach the parser.
        QVERIFY(deep.size() < FirebaseAuthHttp::kMaxResponseBytes);
        // Uses the REST layer directly, without a plug-in. The members stay null, which cleanup
        // allows for.
        auto backend = AuthBackend::clubSim();
        // The token refresh belongs to another service with its own path; the other calls differ
        // in the word after "accounts:".
        const std::string path = call == QLatin1String("token")
                                     ? "/securetoken.googleapis.com/v1/token"
                                     : "/identitytoolkit.googleapis.com/v1/accounts:" + call.toStdString();
        backend->sim()->setFault("POST", path, clubsim::Fault{.status = status, .body = deep});

        FirebaseAuthHttp http;
        FirebaseAuthRest rest(http, backend->config(QStringLiteral("unused")), [] { return std::int64_t(0); });
        std::optional<std::string> code;
        // Generic because the calls report different outcome types. A success is stored as "ok",
        // so an answer that was wrongly accepted shows up in the comparison as a readable
        // mismatch.
        const auto keep = [&code](const auto& outcome) { code = outcome.ok() ? "ok" : outcome.error->code; };
        if (call == QLatin1String("lookup")) {
            rest.lookup("t1", keep);
        } else if (call == QLatin1String("update")) {
            rest.updateDisplayName("t1", "Lea", keep);
        } else if (call == QLatin1String("token")) {
            rest.refresh("r1", keep);
        } else {
            rest.signInWithPassword("a@example.org", kPassword, keep);
        }
        QVERIFY(waitUntil([&code] { return code.has_value(); }, 10000));
        QCOMPARE(*code, std::string("internal-error"));
        // One request shows that the call reached the prepared answer and that the failure was not
        // tried again.
        QCOMPARE(backend->sim()->countRequests("POST", path), size_t(1));
    }

    void httpTransport()
    {
        auto backend = AuthBackend::clubSim();
        clubsim::Server& sim = *backend->sim();
        // The length is given explicitly because the data contains zero bytes. Without it the
        // string would end before the first of them, the fourth byte.
        const std::string gzipped(
            "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff\xab\x56\xca\xc9\x4f\x4e\xcc\xf1\x4c\x51\xb2"
            "\x52\x4a\xaf\xd2\x2d\x2d\x4e\x2d\x52\xd2\x51\xca\xcb\x2f\x49\x05\x0a\x24\xe7\xe7\x16"
            "\x14\xa5\x16\x17\xa7\xa6\x28\xd5\x02\x00\x88\xf0\xf6\x53\x29\x00\x00\x00",
            60);
        sim.route("POST", "/gzip", [gzipped](const clubsim::Request&) {
            clubsim::Response response = clubsim::Response::bytes(gzipped, "application/json");
            response.headers.emplace_back("Content-Encoding", "gzip");
            return response;
        });
        // The target of this redirect answers normally, so a client that followed it would show
        // both a different status and a request to /elsewhere.
        sim.route("POST", "/moved", [](const clubsim::Request&) {
            clubsim::Response response = clubsim::Response::text("", 302);
            response.headers.emplace_back("Location", "/elsewhere");
            return response;
        });
        sim.route("POST", "/elsewhere", [](const clubsim::Request&) { return clubsim::Response::json({}); });
        // One byte more than the cap, the smallest body that has to be refused.
        sim.route("POST", "/huge", [](const clubsim::Request&) {
            return clubsim::Response::text(std::string(FirebaseAuthHttp::kMaxResponseBytes + 1, 'x'), 200);
        });

        FirebaseAuthHttp http;
        // Makes the asynchronous post look like a plain call: it starts the request and runs the
        // wait until the callback has stored a result. If none arrives, a default Result is
        // returned for the checks to judge.
        const auto post = [&http, &backend](const std::string& path) {
            std::optional<FirebaseAuthHttp::Result> result;
            http.post("http://" + backend->host() + path, "application/json", "{}", 5000,
                      [&result](FirebaseAuthHttp::Result r) { result = std::move(r); });
            waitUntil([&result] { return result.has_value(); }, 10000);
            return result.value_or(FirebaseAuthHttp::Result{});
        };

        // gzip is asked for and decoded.
        const auto unpacked = post("/gzip");
        QVERIFY(unpacked.transportOk);
        QCOMPARE(unpacked.body, std::string(R"({"localId":"gz-user","note":"compressed"})"));
        QVERIFY(QByteArray::fromStdString(sim.requests("POST", "/gzip").front().header("Accept-Encoding"))
                    .contains("gzip"));
        // A redirect is not followed: the key and the tokens stay with the service they are for.
        const auto moved = post("/moved");
        QCOMPARE(moved.status, 302L);
        QCOMPARE(sim.countRequests("POST", "/elsewhere"), size_t(0));
        // An answer beyond the cap is no answer.
        QVERIFY(!post("/huge").transportOk);
        // Finished requests are released, including the one that was broken off for its size.
        QCOMPARE(http.pendingCount(), size_t(0));
    }

    // Builds the plug-in by hand because startPlugin would keep a running backend. The objects
    // still go into the members so that cleanup takes them down.
    void unreachableServiceIsANetworkError()
    {
        auto sim = AuthBackend::clubSim();
        // Taking the address of a server that has just run gives a valid host and port. It is
        // copied here because the server is gone after the next line.
        const std::string closed = sim->host();
        sim.reset(); // nothing listens there any more
        m_messenger = std::make_unique<FakeMessenger>();
        m_driver = std::make_unique<PluginDriver>(*m_messenger);
        FirebaseAuthConfig config;
        // Must not be empty: without a key the plug-in answers invalid-api-key before it tries to
        // connect.
        config.apiKey = "key";
        config.emulatorHost = closed;
        config.keychainService = QString::fromStdString(unique("ZELK-test-"));
        m_plugin = std::make_unique<FirebaseAuthPlugin>(m_messenger.get(), config);
        // Called without waiting for the plug-in to be ready; the call is held until the stored
        // state has been read.
        QCOMPARE(m_driver->signIn("a@example.org", kPassword).code, std::string("network-request-failed"));
    }

    void settingsAndAddresses()
    {
        // The process environment names the emulator before the settings file does.
        const QByteArray saved = qgetenv("FIREBASE_AUTH_EMULATOR_HOST");
        // The values are untidy on purpose: blanks around the key, characters in it that a URL
        // must encode, and a scheme and a closing slash around the emulator's address.
        const QHash<QString, QString> settings{
            {QStringLiteral("FIREBASE_API_KEY"), QStringLiteral(" k+/= ")},
            {QStringLiteral("FIREBASE_PROJECT_ID"), QStringLiteral("demo-zelk")},
            {QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"), QStringLiteral("http://127.0.0.1:9099/")}};
        // The variable would win over the settings, so it has to be absent while the settings' own
        // address is checked.
        qunsetenv("FIREBASE_AUTH_EMULATOR_HOST");
        FirebaseAuthConfig config = FirebaseAuthConfig::fromSettings(settings);
        QCOMPARE(config.cleanEmulatorHost(), std::string("127.0.0.1:9099"));
        qputenv("FIREBASE_AUTH_EMULATOR_HOST", "localhost:9199");
        QCOMPARE(FirebaseAuthConfig::fromSettings(settings).cleanEmulatorHost(),
                 std::string("localhost:9199"));
        // qgetenv gives an empty value for a variable that is not set, so an empty one is removed
        // again rather than set to nothing.
        if (saved.isEmpty()) {
            qunsetenv("FIREBASE_AUTH_EMULATOR_HOST");
        } else {
            qputenv("FIREBASE_AUTH_EMULATOR_HOST", saved);
        }
        QCOMPARE(config.apiKey, std::string("k+/="));
        // The entry's name holds the project and the use of the emulator, so a session kept with
        // the emulator is filed under a name that says so.
        QCOMPARE(FirebaseAuthPlugin::storeKey(config), QStringLiteral("firebase_auth/demo-zelk/emulator"));

        FirebaseAuthHttp http;
        config.emulatorHost = "127.0.0.1:9099";
        FirebaseAuthRest viaEmulator(http, config, [] { return std::int64_t(0); });
        // The service's host name becomes the first part of the path on the emulator. The key is
        // percent-encoded: + becomes %2B, / becomes %2F and = becomes %3D. A bare + in a query is
        // commonly read as a space.
        QCOMPARE(
            viaEmulator.identityToolkitUrl("signUp"),
            std::string(
                "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k%2B%2F%3D"));
        QCOMPARE(viaEmulator.secureTokenUrl(),
                 std::string("http://127.0.0.1:9099/securetoken.googleapis.com/v1/token?key=k%2B%2F%3D"));
        // Without an emulator host the address is the real service over https, and the service
        // name is the host again.
        config.emulatorHost.clear();
        FirebaseAuthRest real(http, config, [] { return std::int64_t(0); });
        QCOMPARE(real.identityToolkitUrl("lookup"),
                 std::string("https://identitytoolkit.googleapis.com/v1/accounts:lookup?key=k%2B%2F%3D"));

        // An emulator host that is not a plain host:port would change where the key goes.
        for (const char* bad : {"evil.example/x?", "user@127.0.0.1:9099", "127.0.0.1:9099#"}) {
            // In a URL a slash or question mark ends the host, an at sign turns what stands before
            // it into user information, and a hash starts a fragment. Each of these gives an empty
            // host.
            config.emulatorHost = bad;
            QVERIFY2(config.cleanEmulatorHost().empty(), bad);
        }

        // Without a key nothing is sent.
        auto backend = AuthBackend::clubSim();
        FakeMessenger messenger;
        PluginDriver driver(messenger);
        // Complete except for the key, so a request sent by mistake would reach this simulator and
        // be counted below.
        FirebaseAuthConfig keyless = backend->config(QString::fromStdString(unique("ZELK-test-")));
        keyless.apiKey.clear();
        FirebaseAuthPlugin plugin(&messenger, keyless);
        QCOMPARE(driver.signIn("a@example.org", kPassword).code, std::string("invalid-api-key"));
        QCOMPARE(backend->sim()->countRequests("POST", "/"), size_t(0));
    }

    void demoAccountsSignInAsTheirBackendUsers()
    {
        QFile file(QStringLiteral(ZELK_SOURCE_DIR "/tools/club-sim/seed/fragments/auth.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const clubsim::Json seed = clubsim::Json::parse(file.readAll().toStdString());
        QVERIFY(startPlugin(QStringLiteral("club-sim")));
        // Replaces the simulator's data with the seed file's, which is possible once startPlugin
        // has created the simulator.
        m_backend->sim()->reset(seed);
        QStringList roles;
        for (const auto& account : seed["auth_accounts"]) {
            // Added before the sign-in, so the search in cleanup also covers the passwords from
            // the seed file.
            m_secrets.push_back(account.value("password", std::string()));
            const auto answer =
                m_driver->signIn(text(account, "email"), account.value("password", std::string()));
            QVERIFY2(answer.ok, answer.code.c_str());
            const std::string uid = text(answer.result["user"], "uid");
            QCOMPARE(text(answer.result["user"], "displayName"), text(account, "displayName"));
            const clubsim::Json* user = nullptr;
            // Finds the user record through the uid that the sign-in returned, which shows that
            // the accounts and the club's users in the seed belong together. The pointer refers
            // into seed, which outlives the loop.
            for (const auto& record : seed["users"]) {
                if (record.value("firebase_uid", std::string()) == uid) {
                    user = &record;
                }
            }
            QVERIFY2(user != nullptr, uid.c_str());
            roles << QString::fromStdString(user->value("role", std::string()));
            QVERIFY(m_driver->call("signOut").ok);
        }
        // Sorted so that the order of accounts in the seed does not matter. Duplicates stay in the
        // list, so a second coach would fail the comparison.
        roles.sort();
        QCOMPARE(roles, QStringList({"admin", "coach", "player"}));
    }

    void registersFromTheSettingsFile()
    {
        auto backend = AuthBackend::clubSim();
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral(".env")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Mixes a comment line, a quoted value and plain values. The key checked at the end has to
        // arrive without its quotes.
        file.write(QByteArray("# test settings\nFIREBASE_API_KEY=\"") +
                   QByteArray::fromStdString(backend->apiKey()) +
                   "\"\nFIREBASE_PROJECT_ID=demo-zelk\nFIREBASE_AUTH_EMULATOR_HOST=" +
                   QByteArray::fromStdString(backend->host()) + "\n");
        // Writes out what is still buffered, because the registration opens the file by name.
        file.close();
        const QByteArray saved = qgetenv("FIREBASE_AUTH_EMULATOR_HOST");
        // A value in the environment would replace the address from the file, and the requests
        // would not reach this simulator.
        qunsetenv("FIREBASE_AUTH_EMULATOR_HOST");
        FakeMessenger messenger;
        PluginDriver driver(messenger);
        // Owns the plug-in as its QObject parent. Declared after the messenger and the driver, it
        // is destroyed before them and takes the plug-in with it.
        QObject owner;
        FirebaseAuthPlugin* plugin = registerFirebaseAuthPlugin(
            PluginRegistrar(QStringLiteral("FirebaseAuthPluginCApi"), &messenger, nullptr, &owner),
            file.fileName());
        if (!saved.isEmpty()) {
            qputenv("FIREBASE_AUTH_EMULATOR_HOST", saved);
        }
        QCOMPARE(plugin->parent(), &owner);
        QVERIFY(driver.signUp(unique("settings-") + "@example.org", kPassword).ok);
        const auto sent =
            backend->sim()->requests("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp");
        QCOMPARE(sent.size(), size_t(1));
        // Shows that the key from the file is the one sent. The simulator gives the decoded query
        // value, so it can be compared directly.
        QCOMPARE(sent[0].queryValue("key").value_or(""), backend->apiKey());
        QVERIFY(driver.call("signOut").ok);
        // Lets the store finish removing the session before the owner deletes the plug-in at the
        // end of the function.
        waitUntil([plugin] { return plugin->isStoreIdle(); });
    }

    void callsWaitForTheRestoredState()
    {
        auto backend = AuthBackend::clubSim();
        FakeMessenger messenger;
        PluginDriver driver(messenger);
        std::optional<QByteArray> early;
        FirebaseAuthPlugin plugin(&messenger, backend->config(QString::fromStdString(unique("ZELK-test-"))));
        // Asked before the plug-in has read its stored session: answered after the first event.
        messenger.send(QString::fromLatin1(FirebaseAuthPlugin::kChannel),
                       channel_codec::call("currentUser", Json::object()), [&](const QByteArray& reply) {
                           early = reply;
                           driver.events.emplace_back("reply", Json());
                       });
        // Sending returns without an answer, which shows that the call was held back and not
        // answered from a state not yet known.
        QVERIFY(!early);
        QVERIFY(waitUntil([&] { return early.has_value(); }));
        QCOMPARE(driver.events.size(), size_t(2));
        QCOMPARE(driver.events[0].first, std::string("authStateChanged"));
        QCOMPARE(driver.events[1].first, std::string("reply"));
        // The answer comes from the restored state, and this new store entry holds no session, so
        // the user is null.
        QVERIFY(channel_codec::decode(*early)["result"].is_null());

        // An unknown method gets an error reply, so the caller is not left waiting.
        QCOMPARE(driver.call("noSuchMethod").code, std::string("not-implemented"));
        std::optional<QByteArray> garbage;
        messenger.send(QString::fromLatin1(FirebaseAuthPlugin::kChannel), "not json",
                       [&](const QByteArray& reply) { garbage = reply; });
        // Read without waiting: by now the plug-in is ready, and it replies to text it cannot
        // decode while the message is still being sent.
        QCOMPARE(channel_codec::decode(*garbage)["error"].value("code", std::string()),
                 std::string("invalid-argument"));
    }
};

// Provides a main with a QCoreApplication, which gives the requests, the store and the waits an
// event loop without needing a display.
QTEST_GUILESS_MAIN(FirebaseAuthPluginTest)
#include "tst_firebase_auth.moc"
