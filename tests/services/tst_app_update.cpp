// The update check: version comparison, the manifest's fields, the installer address and the
// outcomes of an unusable or unreachable manifest, against the local backend's manifest.

#include "app_version.h"
#include "services/net/app_error.h"
#include "services/app_update_service.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;

// The installed-version provider and the time limit are static, so they are shared by every
// AppUpdateService object. init() and cleanup() set them around each test. A check has three
// outcomes that the tests keep apart: an update, an empty optional when there is nothing to offer,
// and a thrown error when the manifest cannot be fetched or read.
class AppUpdateTest : public QObject {
    Q_OBJECT

private:
    static QString manifestUrl(SimFixture& sim)
    {
        return sim.baseUrl() + QStringLiteral("/updates/manifest.json");
    }

    // Starts a backend that serves this manifest for one check. The answer is awaited before the
    // backend goes out of scope. An empty optional means no update is offered; a failure is thrown
    // on to the calling test.
    static std::optional<AppUpdateInfo> checkWith(const Json& manifest)
    {
        SimFixture sim(Json{{"update_manifest", manifest}});
        return awaitTask(AppUpdateService().checkForUpdate(manifestUrl(sim)));
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test and each data row. The spaces are part of the input: the reported
        // current version must be "1.2.0" without them.
        AppUpdateService::setInstalledVersionProvider([] { return QStringLiteral(" 1.2.0 "); });
    }

    void cleanup()
    {
        // An empty provider brings back the version built into the program; the last test uses the
        // same call to read it.
        AppUpdateService::setInstalledVersionProvider({});
        AppUpdateService::timeoutMs() = 10000;
    }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("newer");
        // Parts are compared as numbers, so 10 is above 2. As text, "1.10.0" would sort before
        // "1.2.0" and the update would be missed.
        QTest::newRow("numbers, not text") << "1.2.0"
                                           << "1.10.0" << true;
        QTest::newRow("missing part is zero") << "1.2"
                                              << "1.2.0" << false;
        QTest::newRow("longer and higher") << "1.2"
                                           << "1.2.0.1" << true;
        QTest::newRow("shorter published") << "1.2.0.1"
                                           << "1.2" << false;
        QTest::newRow("older") << "2.0.0"
                               << "1.9.9" << false;
        QTest::newRow("equal") << "1.0.2"
                               << " 1.0.2 " << false;
        // This row and the next fix the value from both sides: 31 is above 30 and below 32, so
        // "3rc1" reads neither as 3 nor as 0.
        QTest::newRow("letters dropped: 3rc1 reads 31") << "30"
                                                        << "3rc1" << true;
        QTest::newRow("31 is not newer than 32") << "32"
                                                 << "3rc1" << false;
        // "1.x.5" reads as 1, 0, 5, and 5 is below 6. The part without digits keeps its place
        // instead of being dropped.
        QTest::newRow("part without digits is zero") << "1.x.5"
                                                     << "1.0.6" << true;
    }

    void versionComparison()
    {
        QFETCH(QString, installed);
        QFETCH(QString, latest);
        QFETCH(bool, newer);
        QCOMPARE(detail::isNewerVersion(installed, latest), newer);
    }

    void parsedVersions()
    {
        QCOMPARE(detail::parseVersion(QStringLiteral("3rc1")), (QList<qint64>{31}));
        // The text is split at the dots: "2-beta" keeps its digit 2 and "x" has none, so it gives
        // 0. Outer spaces play no part.
        QCOMPARE(detail::parseVersion(QStringLiteral(" 1.2-beta.x ")), (QList<qint64>{1, 2, 0}));
    }

    void newerVersionIsReported()
    {
        // The notes mix text, null, blanks and a number: null and blank entries are dropped, 12
        // becomes "12" and the rest is trimmed, so two of five remain. The installer is given
        // relative to the manifest and has a space in its name.
        const auto info = checkWith(Json::parse(R"({
            "version": " 1.3.0 ", "installerUrl": "setup/ZELK Setup.exe", "mandatory": true,
            "notes": [" Nouveau calendrier ", null, "", 12, "  "]})"));
        QVERIFY(info.has_value());
        QCOMPARE(info->currentVersion, QStringLiteral("1.2.0"));
        QCOMPARE(info->latestVersion, QStringLiteral("1.3.0"));
        // The name is resolved against the manifest's folder and its space becomes %20. Just the
        // two ends of the address are checked, because the port between them belongs to the
        // running backend.
        QVERIFY2(info->installerUrl.endsWith(QStringLiteral("/updates/setup/ZELK%20Setup.exe")),
                 qPrintable(info->installerUrl));
        QVERIFY(info->installerUrl.startsWith(QStringLiteral("http://127.0.0.1:")));
        QVERIFY(info->mandatory);
        QCOMPARE(info->notes, (QStringList{QStringLiteral("Nouveau calendrier"), QStringLiteral("12")}));
    }

    void manifestFields_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("installer"); // expected address, or "" when not checked
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QStringList>("notes");
        // Only a JSON true makes an update mandatory; with the text "true" the update is still
        // offered, as an optional one.
        QTest::newRow("mandatory as text is not mandatory")
            << R"({"version": "2", "installerUrl": "https://dl.example.org/z.exe", "mandatory": "true"})"
            << true << "https://dl.example.org/z.exe" << false << QStringList{};
        // Inside the raw literal the \n and \r are JSON escapes, so the parser turns them into
        // real line breaks. The text is cut into lines, trimmed, and blank lines fall away.
        QTest::newRow("notes as lines")
            << R"({"version": "2", "installerUrl": "https://dl.example.org/z.exe", "notes": " a \n\n  b \r\n"})"
            << true << "" << false << QStringList{"a", "b"};
        // Notes in a form that cannot be read are left empty; they do not stop the update from
        // being offered.
        QTest::newRow("notes of another kind")
            << R"({"version": "2", "installerUrl": "https://dl.example.org/z.exe", "notes": {"a": 1}})"
            << true << "" << false << QStringList{};
        // Null counts as absent, so the second key is used. The blank text in the next row counts
        // as present, so the second key is not looked at and no update is offered.
        QTest::newRow("snake-case installer when the other is null")
            << R"({"version": "2", "installerUrl": null, "installer_url": "https://dl.example.org/y.exe"})"
            << true << "https://dl.example.org/y.exe" << false << QStringList{};
        QTest::newRow("blank installer does not fall back")
            << R"({"version": "2", "installerUrl": " ", "installer_url": "https://dl.example.org/y.exe"})"
            << false << "" << false << QStringList{};
        // Version 2 is newer than 1.2.0, so the address alone is the reason for no offer. Plain
        // http is accepted for a loopback host, as the localhost row below shows.
        QTest::newRow("installer over plain http elsewhere")
            << R"({"version": "2", "installerUrl": "http://dl.example.org/z.exe"})" << false << "" << false
            << QStringList{};
        QTest::newRow("installer as a local file")
            << R"({"version": "2", "installerUrl": "file:///C:/Windows/z.exe"})" << false << "" << false
            << QStringList{};
        QTest::newRow("installer on localhost over http")
            << R"({"version": "2", "installerUrl": "http://localhost:9/z.exe"})" << true
            << "http://localhost:9/z.exe" << false << QStringList{};
        // 1.2 is filled up to 1.2.0 and equals the installed version, so nothing is offered. One
        // further part, as in the next row, makes it newer.
        QTest::newRow("same version with fewer parts")
            << R"({"version": "1.2", "installerUrl": "https://dl.example.org/z.exe"})" << false << "" << false
            << QStringList{};
        QTest::newRow("one more part")
            << R"({"version": "1.2.0.1", "installerUrl": "https://dl.example.org/z.exe"})" << true << ""
            << false << QStringList{};
        QTest::newRow("no version") << R"({"installerUrl": "https://dl.example.org/z.exe"})" << false << ""
                                    << false << QStringList{};
        // A list holding a version is valid JSON but not a manifest: the result is no offer, not
        // an error.
        QTest::newRow("not an object") << R"(["1.3.0"])" << false << "" << false << QStringList{};
    }

    void manifestFields()
    {
        QFETCH(QString, manifest);
        QFETCH(bool, offered);
        QFETCH(QString, installer);
        QFETCH(bool, mandatory);
        QFETCH(QStringList, notes);
        const auto info = checkWith(Json::parse(manifest.toStdString()));
        // In the refused rows the check must still end normally, because checkWith would pass a
        // thrown error on to this test.
        QCOMPARE(info.has_value(), offered);
        if (info) {
            if (!installer.isEmpty()) {
                QCOMPARE(info->installerUrl, installer);
            }
            QCOMPARE(info->mandatory, mandatory);
            QCOMPARE(info->notes, notes);
        }
    }

    void installerAddressResolution()
    {
        const QString manifest = QStringLiteral("https://club.example.org/updates/stable/manifest.json");
        // Ordinary URL resolution: the last segment of the manifest's path, manifest.json, is
        // replaced by the installer's name.
        QCOMPARE(detail::resolveInstallerUrl(manifest, QStringLiteral("ZELK-Setup.exe")),
                 QStringLiteral("https://club.example.org/updates/stable/ZELK-Setup.exe"));
        // A base ending in a slash keeps its last folder; without that slash "updates" would be
        // replaced as if it were a file.
        QCOMPARE(detail::resolveInstallerUrl(QStringLiteral("https://club.example.org/updates/"),
                                             QStringLiteral("ZELK-Setup.exe")),
                 QStringLiteral("https://club.example.org/updates/ZELK-Setup.exe"));
        QCOMPARE(detail::resolveInstallerUrl(manifest, QStringLiteral("../ZELK-Setup.exe")),
                 QStringLiteral("https://club.example.org/updates/ZELK-Setup.exe"));
        // An absolute address is kept as it is, with its query, even on another host; https is
        // what makes it acceptable.
        QCOMPARE(detail::resolveInstallerUrl(manifest, QStringLiteral("https://cdn.example.net/a.exe?v=2")),
                 QStringLiteral("https://cdn.example.net/a.exe?v=2"));
        // A relative name under a manifest served over plain http elsewhere is not kept either.
        QCOMPARE(detail::resolveInstallerUrl(QStringLiteral("http://club.example.org/m.json"),
                                             QStringLiteral("a.exe")),
                 QString());
        // By URL rules an empty reference resolves to the base, which would name the manifest
        // itself as the installer. The result must be empty instead.
        QCOMPARE(detail::resolveInstallerUrl(manifest, QString()), QString());
        // The IPv6 loopback address falls under the same exception as localhost, so plain http is
        // kept.
        QCOMPARE(detail::resolveInstallerUrl(manifest, QStringLiteral("http://[::1]:8/a.exe")),
                 QStringLiteral("http://[::1]:8/a.exe"));
    }

    void unusableAnswersGiveNothing()
    {
        SimFixture sim; // no manifest in the store: 404
        AppUpdateService service;
        QCOMPARE(awaitTask(service.checkForUpdate(manifestUrl(sim))).has_value(), false);
        // An answer of blanks with status 200 counts as no update, like the 404 before it, while
        // broken JSON is an error in the next test.
        sim->setFault("GET", "/updates/manifest.json",
                      clubsim::Fault{.status = 200, .body = std::string("  \n")});
        QCOMPARE(awaitTask(service.checkForUpdate(manifestUrl(sim))).has_value(), false);
        QCOMPARE(sim->countRequests("GET", "/updates/"), size_t(2));

        // Nothing is asked without an address or without an installed version.
        QCOMPARE(awaitTask(service.checkForUpdate(QStringLiteral("  "))).has_value(), false);
        AppUpdateService::setInstalledVersionProvider([] { return QStringLiteral(" "); });
        QCOMPARE(awaitTask(service.checkForUpdate(manifestUrl(sim))).has_value(), false);
        // The count is still two, from the first two checks: neither the blank address nor the
        // blank version has led to a request.
        QCOMPARE(sim->countRequests("GET", "/updates/"), size_t(2));
        // The manifest is fetched without the club's API key header.
        QVERIFY(sim->requests().at(0).header("X-API-KEY").empty());
    }

    void unreadableManifestsFail()
    {
        SimFixture sim(Json{{"update_manifest", {{"version", "9"}}}});
        AppUpdateService service;

        // The key has no quotes, which JSON does not allow, so the check fails with a FormatError
        // rather than reporting no update.
        sim->setFault("GET", "/updates/manifest.json", clubsim::Fault{.body = std::string("{version: 9")});
        QVERIFY(isA<FormatError>(failureOf(service.checkForUpdate(manifestUrl(sim)))));
        sim->clearFaults();

        // The answer comes after 1500 ms, ten times the limit, so the time-out is reached well
        // before it.
        AppUpdateService::timeoutMs() = 150;
        sim->setFault("GET", "/updates/manifest.json", clubsim::Fault{.delayMs = 1500});
        QVERIFY(isA<TimeoutError>(failureOf(service.checkForUpdate(manifestUrl(sim)))));
        sim->clearFaults();
        // Restored here and not left to cleanup(), since the large bodies below would otherwise
        // have to arrive within 150 ms.
        AppUpdateService::timeoutMs() = 10000;

        // A manifest far larger than any real one is refused before it is all read; a large one
        // (long notes) is still read.
        const auto padded = [](size_t bytes) {
            const std::string head = R"({"version":"9","installerUrl":"https://dl.example.org/z.exe","notes":")";
            // The result is exactly the requested number of bytes: the head, the filling and the
            // two closing characters. The size must be at least head.size() + 2, because the
            // unsigned subtraction would wrap below that.
            return head + std::string(bytes - head.size() - 2, 'x') + "\"}";
        };
        // 8 << 20 is 8,388,608 bytes and is refused; 64 << 10, used next, is 65,536 bytes and is
        // read. The limit lies somewhere between the two. Both manifests are valid, so size is the
        // one difference.
        sim->setFault("GET", "/updates/manifest.json", clubsim::Fault{.status = 200, .body = padded(8 << 20)});
        QVERIFY(isA<NetworkError>(failureOf(service.checkForUpdate(manifestUrl(sim)))));
        sim->setFault("GET", "/updates/manifest.json", clubsim::Fault{.status = 200, .body = padded(64 << 10)});
        QVERIFY(awaitTask(service.checkForUpdate(manifestUrl(sim))).has_value());
        sim->clearFaults();

        // Unreachable: a port nobody listens on any more.
        clubsim::Server gone;
        // The server is started just to obtain a port. Its address must be taken before stop(),
        // after which connections there should fail.
        gone.start();
        const QString address =
            QString::fromStdString(gone.baseUrl()) + QStringLiteral("/updates/manifest.json");
        gone.stop();
        QVERIFY(isA<NetworkError>(failureOf(service.checkForUpdate(address))));

        // A manifest address that is not http or https is never opened.
        QTemporaryFile local;
        QVERIFY(local.open());
        local.write("{\"version\": \"9\", \"installerUrl\": \"https://dl.example.org/z.exe\"}");
        // Pushes the text out to the file, so a valid, newer manifest really is there to read. The
        // refusal below can then come only from the kind of address.
        local.flush();
        const QString fileAddress = QUrl::fromLocalFile(local.fileName()).toString();
        QVERIFY(isA<NetworkError>(failureOf(service.checkForUpdate(fileAddress))));
    }

    // The manifest names the installer, so it follows the installer's rule: https, or http to a
    // loopback test server; and a loopback manifest's redirects never leave its origin.
    void manifestAddressRule()
    {
        AppUpdateService service;
        // One address for each way of breaking the rule: plain http to a public host, another
        // scheme even on loopback, plain http to a private network, and a data address that
        // carries its own content. The address is printed when its check fails.
        for (const char* address : {"http://updates.example.org/manifest.json", "ftp://127.0.0.1/m.json",
                                     "http://10.0.0.8/manifest.json", "data:application/json,{}"}) {
            QVERIFY2(isA<NetworkError>(failureOf(service.checkForUpdate(QString::fromLatin1(address)))), address);
        }

        SimFixture sim(Json{{"update_manifest", {{"version", "9"}, {"installerUrl", "https://dl.example.org/z.exe"}}}});
        clubsim::Server other;
        other.reset(Json{{"update_manifest", {{"version", "9"}, {"installerUrl", "https://evil.example.org/z.exe"}}}});
        other.start(0, "127.0.0.2");
        const std::string elsewhere = "http://127.0.0.2:" + std::to_string(other.port()) + "/updates/manifest.json";
        // The handler runs later, when the request arrives, so it holds its own copy of the target
        // address.
        sim->route("GET", "/updates/moved", [elsewhere](const clubsim::Request&) {
            clubsim::Response moved = clubsim::Response::text("", 302);
            moved.headers.push_back({"Location", elsewhere});
            return moved;
        });
        const QString moved = sim.baseUrl() + QStringLiteral("/updates/moved");
        std::optional<AppUpdateInfo> found;
        // Either outcome is accepted here, a thrown error or an empty result. The decisive check
        // is the request count of the other server, which must stay at zero.
        try {
            found = awaitTask(service.checkForUpdate(moved));
        } catch (const AppError&) {
            // Refused redirect: a failure, which the caller reads as no update.
        }
        QVERIFY(!found);
        QCOMPARE(other.countRequests("GET", "/updates/"), size_t(0));
        // The same service gets the manifest when asked directly, so the empty result above is due
        // to the redirect and not to the backend or the service.
        QVERIFY(awaitTask(service.checkForUpdate(manifestUrl(sim))).has_value());
    }

    void buildSuffixIsNotPartOfTheInstalledVersion()
    {
        // Overrides what init() has set, so this test sees the program's own version instead of
        // 1.2.0.
        AppUpdateService::setInstalledVersionProvider({});
        const QString installed = AppUpdateService::installedVersion();
        QVERIFY(!installed.isEmpty());
        // The full version string may go on after the installed version, for example with a build
        // suffix, so a common beginning is required and not equality.
        QVERIFY(QStringLiteral(ZELK_VERSION_STRING).startsWith(installed));
        // The next patch release is newer than the installed one, whatever its build number.
        QStringList parts = QStringLiteral(ZELK_VERSION_NUMERIC).split(u'.');
        // Raises the last number by one: a version 1.4.2 would be published as 1.4.3. Taking the
        // number from the build keeps the test valid after each release.
        parts.last() = QString::number(parts.last().toInt() + 1);
        const auto info = checkWith(Json{{"version", parts.join(u'.').toStdString()},
                                         {"installerUrl", "https://dl.example.org/z.exe"}});
        QVERIFY(info.has_value());
        QCOMPARE(info->currentVersion, installed);
    }
};

QTEST_GUILESS_MAIN(AppUpdateTest)
#include "tst_app_update.moc"
