// The signed-in session across restarts of the Firebase authentication plug-in: kept in the
// secret store (a real Secret Service: gnome-keyring inside a private D-Bus session, started by
// scripts/test-services), restored and refreshed before the first state, dropped when the
// service refuses it, and never written anywhere in the clear.

#include "support/firebase_auth_test_support.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>
#include <qt6keychain/keychain.h>

using namespace fatest;

namespace {

const std::string kPassword = "Pw-" + unique("");

// Members are destroyed in reverse order: plug-in, driver, messenger. The plug-in holds a plain
// pointer to the messenger, so keep the messenger first, also for a test that returns early from a
// failed check.
struct Run {
    std::unique_ptr<FakeMessenger> messenger;
    std::unique_ptr<PluginDriver> driver;
    std::unique_ptr<FirebaseAuthPlugin> plugin;
};

// A plug-in as the host starts it; waits for its first state.
Run startRun(const FirebaseAuthConfig& config)
{
    Run run;
    run.messenger = std::make_unique<FakeMessenger>();
    // The driver is made before the plug-in because the tests read the plug-in's very first event
    // from driver->events.
    run.driver = std::make_unique<PluginDriver>(*run.messenger);
    run.plugin = std::make_unique<FirebaseAuthPlugin>(run.messenger.get(), config);
    // The outcome of the wait is not reported: after 15 seconds the run is returned as it is, and
    // the tests notice through isReady() or the recorded events.
    waitUntil([&run] { return run.plugin->isReady(); }, 15000);
    return run;
}

// Ends a run the way the program ends: what is being written is written first.
void stopRun(Run& run)
{
    // Store writes finish later than the calls that cause them. Without this wait the next run, or
    // loadStatus(), could meet the entry as it was before the last change.
    if (run.plugin) {
        waitUntil([&run] { return run.plugin->isStoreIdle(); }, 15000);
    }
    // The same order as the destructor's: the messenger goes last because the other two were built
    // on it.
    run.plugin.reset();
    run.driver.reset();
    run.messenger.reset();
}

// Reads the entry through a store object of its own, so the answer does not rest on what the
// plug-in believes. The callback is turned into a plain return value by waiting for it; the
// session itself is ignored.
FirebaseAuthStore::Status loadStatus(const QString& service, const QString& key)
{
    FirebaseAuthStore store(service, key, 5000);
    std::optional<FirebaseAuthStore::Status> status;
    store.load([&status](FirebaseAuthStore::Status s, std::optional<FirebaseStoredSession>) { status = s; });
    waitUntil([&status] { return status.has_value(); }, 10000);
    // No answer in time counts as Unavailable, so a test that expects NotFound fails instead of
    // taking silence for a missing entry.
    return status.value_or(FirebaseAuthStore::Status::Unavailable);
}

// Goes straight to QtKeychain, past FirebaseAuthStore::encode, so that an entry can hold bytes
// encode would not produce. Returns false on an error and also when the job does not finish in
// time.
bool writeRaw(const QString& service, const QString& key, const QByteArray& bytes)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setBinaryData(bytes);
    bool done = false;
    bool ok = false;
    // The error is read inside the handler because a QtKeychain job deletes itself after finishing
    // by default; for the same reason nothing here deletes it.
    QObject::connect(job, &QKeychain::Job::finished, [&](QKeychain::Job* finished) {
        ok = finished->error() == QKeychain::NoError;
        done = true;
    });
    job->start();
    waitUntil([&done] { return done; }, 10000);
    return ok;
}

// Takes the refresh tokens from the simulator's own records, so a test can know them without
// asking the plug-in. A backend without a simulator gives an empty list.
std::vector<std::string> issuedTokens(AuthBackend& backend)
{
    std::vector<std::string> tokens;
    if (auto* sim = backend.sim()) {
        sim->withStore([&tokens](clubsim::Json& store) {
            for (const auto& entry : clubsim::collection(store, "auth_refresh_tokens")) {
                tokens.push_back(entry.value("token", std::string()));
            }
        });
    }
    return tokens;
}

// Files under `folder` that hold one of `secrets`.
QStringList filesHolding(const QString& folder, const std::vector<std::string>& secrets)
{
    QStringList found;
    // Without the Hidden flag the iterator would pass over dot-files and dot-folders, where
    // settings and caches usually live.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Files above 8 MiB (8388608 bytes) and files that cannot be opened are passed over, so
        // the result speaks for the files that were read.
        if (file.size() > 8 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) {
            continue;
        }
        if (containsAny(file.readAll(), secrets)) {
            found << file.fileName();
        }
    }
    return found;
}

} // namespace

// Qt Test calls initTestCase first and then the slots in the order of their declaration. The tests
// that use the secret store share one service name, so each finishes with the session signed out
// or dropped; a new test should do the same, or the next one may start with its user.
class FirebaseAuthStoreTest : public QObject {
    Q_OBJECT

    bool m_secretStore = false;
    bool m_child = qEnvironmentVariableIsSet("ZELK_FA_STORE_CHILD");

    // The process id keeps test runs that go on at the same time apart when they talk to the same
    // secret store.
    QString service() const
    {
        return QStringLiteral("ZELK-test-") + QString::number(QCoreApplication::applicationPid());
    }

    // Both runs of a restart test take their configuration from here, so the second looks under
    // the service name the first one wrote to.
    FirebaseAuthConfig configFor(AuthBackend& backend) const { return backend.config(service()); }

private Q_SLOTS:
    void initTestCase()
    {
        // Is a secret store answering? A write and a removal under a key of our own.
        FirebaseAuthStore probe(service(), QStringLiteral("probe"), 5000);
        std::optional<FirebaseAuthStore::Status> saved;
        probe.save(FirebaseStoredSession{"probe-uid", std::nullopt, std::nullopt, "probe", 0},
                   [&saved](FirebaseAuthStore::Status s) { saved = s; });
        probe.remove();
        // remove() reports nothing back, so the wait also asks for isIdle(); the save's answer
        // alone would not show that the probe entry has been dealt with.
        waitUntil([&] { return saved.has_value() && probe.isIdle(); }, 15000);
        // If no answer came, saved is empty and compares unequal to Ok. The tests that need the
        // store are then skipped, not failed.
        m_secretStore = saved == FirebaseAuthStore::Status::Ok;
    }

    void sessionBytesRoundTrip()
    {
        // The expiry needs more than 32 bits (1700000000123 against a largest 32-bit value of
        // 4294967295), so a narrower field in the encoding would show up as a difference.
        const FirebaseStoredSession full{"uid-1", "a@example.org", "Claire Durand", "refresh-1",
                                         1700000000123};
        const auto back = FirebaseAuthStore::decode(FirebaseAuthStore::encode(full));
        QVERIFY(back);
        QCOMPARE(back->uid, full.uid);
        QCOMPARE(back->email, full.email);
        QCOMPARE(back->displayName, full.displayName);
        QVERIFY(back->refreshToken == full.refreshToken);
        QCOMPARE(back->expiresAtMs, full.expiresAtMs);

        // An account without e-mail or name keeps them absent, not empty.
        const auto bare = FirebaseAuthStore::decode(
            FirebaseAuthStore::encode(FirebaseStoredSession{"uid-2", std::nullopt, std::nullopt, "r", 0}));
        QVERIFY(bare && !bare->email && !bare->displayName);
    }

    void foreignBytesAreNoSession_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = FirebaseAuthStore::encode(
            FirebaseStoredSession{"uid-1", "a@example.org", std::nullopt, "refresh-1", 1});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("{\"uid\":\"x\"}");
        // The first half is left intact, so looking at the start of the bytes is not enough to
        // refuse this row.
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QByteArray otherId = good;
        // replace() changes nothing if "ZFAS" is not in the bytes. decode would then accept them
        // and the row would fail, so the row also fixes the identifier that encode writes.
        otherId.replace("ZFAS", "XXXX");
        QTest::newRow("other identifier") << otherId;
        // These bytes are well formed. They are refused for their content: without a refresh token
        // there is nothing to restore a session with.
        QTest::newRow("no refresh token")
            << FirebaseAuthStore::encode(FirebaseStoredSession{"uid-1", std::nullopt, std::nullopt, "", 1});
    }
    void foreignBytesAreNoSession()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!FirebaseAuthStore::decode(bytes));
    }

    void restartRestoresTheSession_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("club-sim") << QStringLiteral("club-sim");
        QTest::newRow("emulator") << QStringLiteral("emulator");
    }
    // Two plug-ins run one after the other against the same backend and the same store entry. The
    // name is changed after sign-up, so the second start has to show the later name and not the
    // one the account began with.
    void restartRestoresTheSession()
    {
        QFETCH(QString, backend);
        if (!m_secretStore) {
            QSKIP("no Secret Service (run through scripts/test-services)");
        }
        auto auth = AuthBackend::named(backend);
        if (!auth) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        Run first = startRun(configFor(*auth));
        const auto created = first.driver->signUp(unique("restart-") + "@example.org", kPassword);
        QVERIFY(created.ok);
        const std::string uid = text(created.result["user"], "uid");
        QVERIFY(first.driver->call("updateDisplayName", Json{{"displayName", "Durand"}}).ok);
        stopRun(first);

        // Emptied between the runs, so that the request counts below belong to the second start
        // alone. The emulator has no such log, hence the check for a simulator.
        if (auth->sim()) {
            auth->sim()->clearLog();
        }
        Run second = startRun(configFor(*auth));
        QVERIFY(second.plugin->isReady());
        // The very first state already carries the user, with the name the service keeps.
        QVERIFY(!second.driver->events.empty());
        QCOMPARE(second.driver->events[0].first, std::string("authStateChanged"));
        QCOMPARE(text(second.driver->events[0].second, "uid"), uid);
        QCOMPARE(text(second.driver->events[0].second, "displayName"), std::string("Durand"));
        if (auth->sim()) {
            // Refreshed, not signed in again.
            QCOMPARE(auth->sim()->countRequests("POST", "/securetoken.googleapis.com/v1/token"), size_t(1));
            QCOMPARE(auth->sim()->countRequests(
                         "POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword"),
                     size_t(0));
        }
        // The restored session works.
        QVERIFY(second.driver->call("updateDisplayName", Json{{"displayName", "Claire Durand"}}).ok);
        // Signing out takes the session out of the store for the tests that follow.
        QVERIFY(second.driver->call("signOut").ok);
        stopRun(second);
    }

    void refusedRefreshAtStartSignsOut_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("club-sim revoked") << "club-sim"
                                          << "revoked";
        QTest::newRow("club-sim disabled") << "club-sim"
                                           << "disabled";
        QTest::newRow("club-sim deleted") << "club-sim"
                                          << "deleted";
        QTest::newRow("emulator disabled") << "emulator"
                                           << "disabled";
        QTest::newRow("emulator deleted") << "emulator"
                                          << "deleted";
    }
    // The refusal is set up between the two runs, once the first has finished writing. The second
    // start therefore finds a stored session that looks good and learns of the refusal from the
    // service.
    void refusedRefreshAtStartSignsOut()
    {
        QFETCH(QString, backend);
        QFETCH(QString, refusal);
        if (!m_secretStore) {
            QSKIP("no Secret Service (run through scripts/test-services)");
        }
        auto auth = AuthBackend::named(backend);
        if (!auth) {
            QSKIP("no Firebase Auth emulator (run through scripts/test-services)");
        }
        Run first = startRun(configFor(*auth));
        const auto created = first.driver->signUp(unique("refused-") + "@example.org", kPassword);
        QVERIFY(created.ok);
        stopRun(first);

        const std::string uid = text(created.result["user"], "uid");
        if (refusal == QLatin1String("revoked")) {
            QVERIFY(auth->revokeTokens(uid));
        } else if (refusal == QLatin1String("disabled")) {
            QVERIFY(auth->disableUser(uid));
        } else {
            QVERIFY(auth->deleteUser(uid));
        }

        Run second = startRun(configFor(*auth));
        QVERIFY(second.plugin->isReady());
        // Exactly one event, and it carries null. A plug-in that first announced the stored user
        // and then withdrew it would produce two and fail here.
        QCOMPARE(second.driver->events.size(), size_t(1));
        QCOMPARE(second.driver->events[0].first, std::string("authStateChanged"));
        QVERIFY(second.driver->events[0].second.is_null());
        stopRun(second);
        // Read after stopRun(), when the removal has been carried out. NotFound also rules out an
        // entry that was merely ignored.
        QCOMPARE(loadStatus(service(), FirebaseAuthPlugin::storeKey(configFor(*auth))),
                 FirebaseAuthStore::Status::NotFound);
    }

    void offlineStartKeepsTheStoredUser()
    {
        if (!m_secretStore) {
            QSKIP("no Secret Service (run through scripts/test-services)");
        }
        auto auth = AuthBackend::clubSim();
        Run first = startRun(configFor(*auth));
        const auto created = first.driver->signUp(unique("offline-") + "@example.org", kPassword);
        QVERIFY(created.ok);
        stopRun(first);

        // The service cannot be reached: that is no refusal, the user stays signed in.
        auth->sim()->setFault("*", "/*", clubsim::Fault{.dropConnection = true});
        Run second = startRun(configFor(*auth));
        QCOMPARE(second.driver->events.size(), size_t(1));
        // While connections are dropped the service cannot supply a user, so this uid must come
        // from the stored entry.
        QCOMPARE(text(second.driver->events[0].second, "uid"), text(created.result["user"], "uid"));
        // Back online, the kept refresh token still serves.
        auth->sim()->clearFaults();
        QVERIFY(second.driver->call("updateDisplayName", Json{{"displayName", "Lea"}}).ok);
        QVERIFY(second.driver->call("signOut").ok);
        stopRun(second);
    }

    // Looks at both the reported state and the store. A plug-in that ignored a stale or unreadable
    // entry without removing it would report nobody too, but loadStatus() would not answer
    // NotFound.
    void signOutAndForeignEntriesLeaveNoSession()
    {
        if (!m_secretStore) {
            QSKIP("no Secret Service (run through scripts/test-services)");
        }
        auto auth = AuthBackend::clubSim();
        const QString key = FirebaseAuthPlugin::storeKey(configFor(*auth));
        Run first = startRun(configFor(*auth));
        QVERIFY(first.driver->signUp(unique("out-") + "@example.org", kPassword).ok);
        QVERIFY(first.driver->call("signOut").ok);
        stopRun(first);
        QCOMPARE(loadStatus(service(), key), FirebaseAuthStore::Status::NotFound);
        Run second = startRun(configFor(*auth));
        QVERIFY(second.driver->events[0].second.is_null());
        stopRun(second);

        // An entry that is not a session of ours is dropped at start.
        QVERIFY(writeRaw(service(), key, "not a session"));
        Run third = startRun(configFor(*auth));
        QVERIFY(third.driver->events[0].second.is_null());
        stopRun(third);
        QCOMPARE(loadStatus(service(), key), FirebaseAuthStore::Status::NotFound);
    }

    void noSecretReachesAFile()
    {
        if (!m_secretStore) {
            QSKIP("no Secret Service (run through scripts/test-services)");
        }
        const QString home = QDir::homePath();
        // The whole home folder is searched below, so the test goes on only when that folder lies
        // under the temporary folder.
        if (!home.startsWith(QDir::tempPath())) {
            QSKIP("the home folder is not a private test folder");
        }
        auto auth = AuthBackend::clubSim();
        Run run = startRun(configFor(*auth));
        QVERIFY(run.driver->signUp(unique("files-") + "@example.org", kPassword).ok);
        QVERIFY(run.driver->call("updateDisplayName", Json{{"displayName", "Lea"}}).ok);
        // The run ends before the search, so that its pending writes are done. The user stays
        // signed in, which means a live session is in the store while the files are read.
        stopRun(run);
        std::vector<std::string> secrets = issuedTokens(*auth);
        // With no token in the list the search could find nothing and would prove nothing about
        // tokens.
        QVERIFY(!secrets.empty());
        secrets.push_back(kPassword);
        secrets.push_back(auth->apiKey());
        QStringList leaks;
        for (const char* variable :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = qEnvironmentVariable(variable);
            // Folders inside the home folder are covered by the search of the home folder itself;
            // a runtime folder elsewhere, for example, is searched here. Unset variables are
            // skipped.
            if (!folder.isEmpty() && !folder.startsWith(home)) {
                leaks << filesHolding(folder, secrets);
            }
        }
        leaks << filesHolding(home, secrets);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QStringLiteral(", "))));

        // The session was left in the store for the search, so one more run restores it and signs
        // out.
        Run again = startRun(configFor(*auth));
        QVERIFY(again.driver->call("signOut").ok);
        stopRun(again);
    }

    // Run in a child process whose secret store cannot be reached.
    void noSecretStoreKeepsNothing()
    {
        // The parent half starts this same program again with a bus address that leads nowhere and
        // judges it by its output. It has to be a new process because initTestCase must meet the
        // broken address too.
        if (!m_child) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ZELK_FA_STORE_CHILD"), QStringLiteral("1"));
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=/nonexistent/zelk-no-bus"));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("noSecretStoreKeepsNothing")});
            QVERIFY(child.waitForFinished(120000));
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            // A skipped test also ends with exit code 0, so the PASS line is what shows that the
            // child half really ran.
            QVERIFY(output.contains("PASS   : FirebaseAuthStoreTest::noSecretStoreKeepsNothing()"));
            QVERIFY(!output.contains(QByteArray::fromStdString(kPassword)));
            return;
        }
        // Confirms that the changed bus address took effect; with a working store the checks below
        // would mean something else.
        QVERIFY(!m_secretStore);
        auto auth = AuthBackend::clubSim();
        const std::string email = unique("nostore-") + "@example.org";
        Run first = startRun(configFor(*auth));
        QVERIFY(first.driver->signUp(email, kPassword).ok);
        stopRun(first);
        // Nothing was kept: the next start is signed out.
        Run second = startRun(configFor(*auth));
        QVERIFY(second.plugin->isReady());
        QVERIFY(second.driver->events[0].second.is_null());
        // Signing in and out still work without a secret store.
        QVERIFY(second.driver->signIn(email, kPassword).ok);
        // The outcome is kept so that a failure can print the plug-in's error code.
        const auto out = second.driver->call("signOut");
        QVERIFY2(out.ok, out.code.c_str());
        stopRun(second);
    }
};

// No display is needed, but an application object is: the store and the plug-in answer through the
// event loop.
QTEST_GUILESS_MAIN(FirebaseAuthStoreTest)
#include "tst_firebase_auth_store.moc"
