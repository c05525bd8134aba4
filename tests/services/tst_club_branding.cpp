// The club branding service against the local backend, with the kept copy in a private preferences
// store: defaults, refresh, the logo download rules, backend failures and saving.

#include "services/net/app_error.h"
#include "services/club_branding_service.h"
#include "services/net/env_file.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"

#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using clubsim::Json;

namespace {

// These bytes are no image, so finding them in a result proves the logo came from the store. A
// downloaded logo starts with the PNG signature instead.
const QByteArray kKeptBytes("kept-logo-bytes");

// The text fields carry blanks at both ends, so an exact comparison with the trimmed text also
// checks the trimming. An empty manifest leaves that address to the hidden row or to the kept
// copy.
Json brandingSeed(const std::string& logoUrl, const std::string& manifest = "")
{
    return Json{{"club_branding",
                 {{"club_name", "  FC Valbrune Orsimont "},
                  {"contact_email", " contact@valbrune.fr "},
                  {"active_season", " 2026 - 2027 "},
                  {"update_manifest_url", manifest},
                  {"logo_url", logoUrl}}}};
}

// The hidden row that holds the update-manifest address.
Json updateRow(const std::string& address)
{
    return Json{{"team_label", "__desktop_update_settings"},
                {"is_visible", false},
                {"display_order", 9999},
                {"sponsor_label", "desktop_update_settings"},
                {"sponsor_image_url", Json{{"manifest_url", address}}.dump()},
                {"sponsor_is_asset", false}};
}

// Every text here differs from the ones in brandingSeed(), so one comparison tells which source
// won. The logo address and the bytes are parameters because the choice to download depends on
// both.
ClubBranding keptBranding(const QString& logoUrl, const QByteArray& bytes = kKeptBytes)
{
    ClubBranding kept;
    kept.clubName = QStringLiteral("Ancien nom");
    kept.contactEmail = QStringLiteral("ancien@club.fr");
    kept.activeSeason = QStringLiteral("2024 - 2025");
    kept.updateManifestUrl = QStringLiteral("https://kept.example.org/manifest.json");
    kept.logoUrl = logoUrl;
    kept.logoBytes = bytes;
    return kept;
}

// The result holds the address the fixture listens at, so it must be built from the same
// SimFixture that will serve the request.
QString logoAddress(SimFixture& sim)
{
    return sim.baseUrl() + QStringLiteral("/media/club-logo.png");
}

} // namespace

// The class is declared in a .cpp file, so its moc output has to be included at the end of that
// same file for Q_OBJECT to link.
class ClubBrandingTest : public QObject {
    Q_OBJECT

private:
    // A member rather than a local, so the directory outlives all the test functions and is
    // removed with the test object.
    QTemporaryDir m_settingsDir;

    // Reads the raw stored value, without the trimming and decoding that loadCachedBranding()
    // applies. Tests use it to see what was really written.
    static QVariant stored(const QString& key) { return QSettings().value(key); }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions, so nothing is written to a
    // store other than the private one.
    void initTestCase() { QVERIFY(useTestSettings(m_settingsDir)); }

    // Runs before each test function and before each of its data rows, so a branding kept by one
    // row cannot decide the result of the next.
    void init() { clearTestSettings(); }

    // logoLimits() gives a reference to shared limits that logoDownloadRules() changes. Qt Test
    // calls cleanup() even after a failed check has left the test early, so a 64 byte cap or a 150
    // ms timeout does not reach later tests.
    void cleanup() { ClubBrandingService::logoLimits() = ClubBrandingService::LogoLimits{}; }

    void defaultsOnFirstStartWithoutBackend()
    {
        clubsim::Server gone;
        // The server is started only to obtain an address and is stopped before the load, so the
        // request goes to a port where it no longer answers.
        gone.start();
        EnvFile::setValues({{QStringLiteral("WP_BASE_URL"), QString::fromStdString(gone.baseUrl())}});
        gone.stop();

        const ClubBranding branding = awaitTask(ClubBrandingService().load());
        // With neither an answer nor a kept copy, load() still completes without an error and
        // gives the built-in name and season, while the addresses stay empty.
        QCOMPARE(branding.clubName, QStringLiteral("ZELK"));
        QCOMPARE(branding.activeSeason, QStringLiteral("2025 - 2026"));
        QCOMPARE(branding.contactEmail, QString());
        QCOMPARE(branding.updateManifestUrl, QString());
        QCOMPARE(branding.logoUrl, QString());
        QVERIFY(!branding.hasLogo());
        QVERIFY(QSettings().allKeys().isEmpty()); // nothing confirmed, nothing kept
    }

    void backendReplacesTheKeptCopy()
    {
        SimFixture sim;
        sim->reset(brandingSeed(logoAddress(sim).toStdString(), " https://club.example.org/m.json "));
        ClubBrandingService::persistCachedBranding(
            keptBranding(QStringLiteral("https://old.example.org/logo.png")));

        // The kept copy is there at once, before any request.
        const ClubBranding first = ClubBrandingService::loadCachedBranding();
        QCOMPARE(first.clubName, QStringLiteral("Ancien nom"));
        QCOMPARE(first.logoBytes, kKeptBytes);

        // The kept logo address differs from the backend's, so this load has to download. Decoding
        // the bytes as a 64 by 64 PNG shows they are not the kept ones.
        const ClubBranding loaded = awaitTask(ClubBrandingService().load());
        QCOMPARE(loaded.clubName, QStringLiteral("FC Valbrune Orsimont"));
        QCOMPARE(loaded.contactEmail, QStringLiteral("contact@valbrune.fr"));
        QCOMPARE(loaded.activeSeason, QStringLiteral("2026 - 2027"));
        QCOMPARE(loaded.updateManifestUrl, QStringLiteral("https://club.example.org/m.json"));
        QCOMPARE(loaded.logoUrl, logoAddress(sim));
        QImage logo;
        QVERIFY(logo.loadFromData(loaded.logoBytes, "PNG"));
        QCOMPARE(logo.size(), QSize(64, 64));

        // The logo came without any key, and the new branding is what is kept now.
        const auto downloads = sim->requests("GET", "/media/");
        QCOMPARE(downloads.size(), size_t(1));
        // The logo address is data and can name another host, so a key header on this request
        // would hand the key to whoever serves the image.
        QVERIFY(downloads[0].header("X-API-KEY").empty());
        QVERIFY(downloads[0].header("SCORENCO-API-KEY").empty());
        const ClubBranding kept = ClubBrandingService::loadCachedBranding();
        QCOMPARE(kept.clubName, loaded.clubName);
        QCOMPARE(kept.logoBytes, loaded.logoBytes);
        QCOMPARE(stored(ClubBrandingService::kLogoBase64Key).toString(),
                 QString::fromLatin1(loaded.logoBytes.toBase64()));
    }

    // A branding that did not change since it was kept is not written again (the stored name
    // keeps the blanks it was written with, which reading trims).
    void unchangedBrandingIsNotWrittenAgain()
    {
        SimFixture sim;
        sim->reset(brandingSeed(logoAddress(sim).toStdString()));
        const ClubBranding first = awaitTask(ClubBrandingService().load());
        QSettings().setValue(ClubBrandingService::kNameKey, QStringLiteral(" FC Valbrune Orsimont "));

        const ClubBranding again = awaitTask(ClubBrandingService().load());
        QCOMPARE(again, first);
        // Had load() written the branding again, the trimmed name would have replaced the padded
        // one.
        QCOMPARE(stored(ClubBrandingService::kNameKey).toString(), QStringLiteral(" FC Valbrune Orsimont "));

        // A change is written.
        sim->reset(brandingSeed(logoAddress(sim).toStdString(), "https://club.example.org/m.json"));
        QCOMPARE(awaitTask(ClubBrandingService().load()).updateManifestUrl,
                 QStringLiteral("https://club.example.org/m.json"));
        // Only the manifest address changed, yet the name lost its blanks: a change in one field
        // writes the other fields too.
        QCOMPARE(stored(ClubBrandingService::kNameKey).toString(), QStringLiteral("FC Valbrune Orsimont"));
    }

    // The backend's texts may name its own addresses without their port ("{{origin}}", as the demo
    // data do): they arrive with the address the backend listens at, in a text holding JSON too.
    void backendAddressesFollowItsPort()
    {
        SimFixture sim;
        Json seed = brandingSeed("{{origin}}/media/club-logo.png");
        // The branding itself names no manifest here, so the address must come from this row,
        // where the placeholder sits inside the nested JSON text.
        seed["home_slides"] = Json::array({updateRow("{{origin}}/updates/manifest.json")});
        sim->reset(seed);
        const ClubBranding loaded = awaitTask(ClubBrandingService().load());
        QCOMPARE(loaded.logoUrl, logoAddress(sim));
        QVERIFY(!loaded.logoBytes.isEmpty());
        QCOMPARE(loaded.updateManifestUrl, sim.baseUrl() + QStringLiteral("/updates/manifest.json"));
    }

    void unchangedLogoAddressIsNotDownloadedAgain()
    {
        SimFixture sim;
        sim->reset(brandingSeed("  " + logoAddress(sim).toStdString() + " "));
        // The kept address has no blanks while the backend's has some, so the two match only if
        // the comparison uses the trimmed address.
        ClubBrandingService::persistCachedBranding(keptBranding(logoAddress(sim)));
        const ClubBranding loaded = awaitTask(ClubBrandingService().load());
        QCOMPARE(loaded.logoBytes, kKeptBytes);
        QCOMPARE(sim->countRequests("GET", "/media/"), size_t(0));

        // Kept bytes that are missing are fetched again, at the same address.
        ClubBrandingService::persistCachedBranding(keptBranding(logoAddress(sim), QByteArray()));
        // A matching address alone does not prevent the download; the kept bytes must be there
        // too. The count below covers both loads, and the first one made no request.
        QVERIFY(awaitTask(ClubBrandingService().load()).logoBytes.startsWith("\x89PNG"));
        QCOMPARE(sim->countRequests("GET", "/media/"), size_t(1));
    }

    void removedLogoRemovesItsKeptBytes()
    {
        SimFixture sim;
        // An empty logo address in a valid answer means the logo was removed. It is not treated as
        // a failure, which would bring the kept logo back.
        sim->reset(brandingSeed(""));
        ClubBrandingService::persistCachedBranding(keptBranding(logoAddress(sim)));
        QVERIFY(QSettings().contains(ClubBrandingService::kLogoBase64Key));

        const ClubBranding loaded = awaitTask(ClubBrandingService().load());
        QVERIFY(!loaded.hasLogo());
        QCOMPARE(loaded.logoUrl, QString());
        QVERIFY(!QSettings().contains(ClubBrandingService::kLogoBase64Key));
        // A missing key also reads as an empty string, so this check accepts both a cleared and a
        // removed address. The bytes above must be gone as a key.
        QCOMPARE(stored(ClubBrandingService::kLogoUrlKey).toString(), QString());
    }

    void backendFailureReturnsTheKeptCopy_data()
    {
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        const QString branding = QStringLiteral("/wp-json/club/v1/club-branding");
        QTest::newRow("branding") << branding << 500 << QString();
        // The branding request succeeds in this row, with an empty manifest address. The failure
        // of the second request still discards the whole answer, so new and kept fields are never
        // mixed.
        QTest::newRow("hidden update row") << QStringLiteral("/wp-json/club/v1/home-slides") << 500 << QString();
        // A 200 answer that holds no branding record is a failure too: no "ZELK", no lost logo.
        QTest::newRow("success false") << branding << 200 << QStringLiteral(R"({"success":false})");
        QTest::newRow("a list") << branding << 200 << QStringLiteral(R"([{"club_name":"X"}])");
        // The expected key is present but holds a text, so looking for the key is not enough; its
        // type counts as well.
        QTest::newRow("branding not an object") << branding << 200 << QStringLiteral(R"({"branding":"X"})");
        QTest::newRow("empty") << branding << 200 << QString();
    }

    void backendFailureReturnsTheKeptCopy()
    {
        QFETCH(QString, failingPath);
        QFETCH(int, status);
        QFETCH(QString, body);
        SimFixture sim;
        sim->reset(brandingSeed(logoAddress(sim).toStdString()));
        sim->setFault("GET", failingPath.toStdString(), clubsim::Fault{.status = status, .body = body.toStdString()});
        const ClubBranding before = keptBranding(QStringLiteral("https://old.example.org/logo.png"));
        ClubBrandingService::persistCachedBranding(before);

        const ClubBranding loaded = awaitTask(ClubBrandingService().load());
        QCOMPARE(loaded.clubName, before.clubName);
        QCOMPARE(loaded.activeSeason, before.activeSeason);
        QCOMPARE(loaded.updateManifestUrl, before.updateManifestUrl);
        QCOMPARE(loaded.logoUrl, before.logoUrl);
        QCOMPARE(loaded.logoBytes, kKeptBytes);
        QCOMPARE(ClubBrandingService::loadCachedBranding().clubName, before.clubName);
        // The backend's branding names a logo address other than the kept one, so a request here
        // would mean that the logo step ran in spite of the failure.
        QCOMPARE(sim->countRequests("GET", "/media/"), size_t(0));
    }

    void manifestAddressFallsBack_data()
    {
        QTest::addColumn<QString>("fromBranding");
        QTest::addColumn<QString>("fromRow"); // "" for no hidden row
        QTest::addColumn<QString>("expected");
        QTest::newRow("branding first") << "https://b.example.org/m.json"
                                        << "https://row.example.org/m.json"
                                        << "https://b.example.org/m.json";
        // A blank address counts as none: " " trims to an empty text, so the row is asked next,
        // and its padded address is trimmed in turn.
        QTest::newRow("hidden row next") << " "
                                         << " https://row.example.org/m.json "
                                         << "https://row.example.org/m.json";
        QTest::newRow("kept address last") << ""
                                           << ""
                                           << "https://kept.example.org/manifest.json";
    }

    void manifestAddressFallsBack()
    {
        QFETCH(QString, fromBranding);
        QFETCH(QString, fromRow);
        QFETCH(QString, expected);
        SimFixture sim;
        Json seed = brandingSeed("", fromBranding.toStdString());
        if (!fromRow.isEmpty()) {
            seed["home_slides"] = Json::array({updateRow(fromRow.toStdString())});
        }
        sim->reset(seed);
        ClubBrandingService::persistCachedBranding(keptBranding(QString()));
        // An empty answer does not clear the kept manifest address, unlike the logo address, where
        // empty means removed. The stored value is checked too, so the fallback survives into the
        // next start.
        QCOMPARE(awaitTask(ClubBrandingService().load()).updateManifestUrl, expected);
        QCOMPARE(stored(ClubBrandingService::kUpdateManifestKey).toString(), expected);
    }

    void savingWithBytesUploadsThemAndDoesNotDownload()
    {
        SimFixture sim;
        sim->reset(brandingSeed(""));
        // The explicit length counts one byte for the \x89 escape, which ends before P because P
        // is no hex digit, and twelve for the rest. The bytes are no complete image, so the test
        // also shows that save() passes them on without needing to decode them.
        const QByteArray png("\x89PNG-new-logo", 13);
        // The arguments are season, name, contact, logo bytes and manifest address. The blank
        // season is replaced by the default "2025 - 2026", while the other texts are only trimmed.
        const ClubBranding saved = awaitTask(ClubBrandingService().save(
            QStringLiteral(" "), QStringLiteral(" Club "), QStringLiteral(" a@b.fr "), png,
            QStringLiteral(" https://club.example.org/updates/m.json ")));

        const auto posts = sim->requests("POST", "/wp-json/club/v1/club-branding");
        QCOMPARE(posts.size(), size_t(1));
        const clubsim::FormPart* image = posts[0].part("image");
        // The null test comes first, so isFile is read only from a part that exists. A failed
        // check leaves the test before the lines below use the pointer.
        QVERIFY(image != nullptr && image->isFile);
        QCOMPARE(image->fileName, std::string("club-branding.png"));
        QCOMPARE(QByteArray::fromStdString(image->content), png);
        // The address is kept in the hidden update row as well.
        const auto rows = sim->requests("POST", "/wp-json/club/v1/home-slides");
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].json()["slides"][0]["team_label"], Json("__desktop_update_settings"));
        const Json payload = Json::parse(rows[0].json()["slides"][0]["sponsor_image_url"].get<std::string>());
        // The whole object is compared, so an additional key in the nested text would fail as
        // well.
        QCOMPARE(payload, Json({{"manifest_url", "https://club.example.org/updates/m.json"}}));

        QCOMPARE(saved.clubName, QStringLiteral("Club"));
        QCOMPARE(saved.contactEmail, QStringLiteral("a@b.fr"));
        QCOMPARE(saved.activeSeason, QStringLiteral("2025 - 2026"));
        QCOMPARE(saved.updateManifestUrl, QStringLiteral("https://club.example.org/updates/m.json"));
        QCOMPARE(saved.logoBytes, png);
        QVERIFY(saved.logoUrl.contains(QStringLiteral("/wp-content/uploads/")));
        // The answer names a new upload address, and save() pairs it with the bytes it was given
        // instead of fetching them back.
        QCOMPARE(sim->countRequests("GET", "/wp-content/"), size_t(0));
        QCOMPARE(ClubBrandingService::loadCachedBranding().logoBytes, png);

        // The next refresh keeps the uploaded bytes: same address.
        QCOMPARE(awaitTask(ClubBrandingService().load()).logoBytes, png);
        QCOMPARE(sim->countRequests("GET", "/wp-content/"), size_t(0));
    }

    void savingWithoutBytesDownloadsTheAnswersLogo()
    {
        SimFixture sim;
        sim->reset(brandingSeed(logoAddress(sim).toStdString()));
        // Empty bytes mean that no new logo was chosen, not that the logo is to be removed: the
        // backend keeps the seeded one and names it in its answer. Nothing is kept yet, so its
        // bytes must be downloaded.
        const ClubBranding saved = awaitTask(ClubBrandingService().save(
            QStringLiteral("2026 - 2027"), QStringLiteral("ZELK"), QString(), QByteArray(), QString()));
        const auto posts = sim->requests("POST", "/wp-json/club/v1/club-branding");
        QCOMPARE(posts.size(), size_t(1));
        // Without a file the request is not sent as a multipart form, so it has no parts.
        QVERIFY(posts[0].parts.empty());
        QCOMPARE(saved.logoUrl, logoAddress(sim));
        QVERIFY(saved.logoBytes.startsWith("\x89PNG"));
        QCOMPARE(sim->countRequests("GET", "/media/"), size_t(1));
    }

    void failedSaveKeepsTheKeptCopy()
    {
        SimFixture sim;
        sim->reset(brandingSeed(""));
        sim->setFault("POST", "/wp-json/club/v1/club-branding",
                      clubsim::Fault{.status = 500, .body = "oops"});
        ClubBrandingService::persistCachedBranding(keptBranding(QString()));
        const auto error = failureOf(ClubBrandingService().save(
            QStringLiteral("2026 - 2027"), QStringLiteral("X"), QString(), QByteArray("png"), QString()));
        QCOMPARE(errorText(error), QStringLiteral("Exception: HTTP 500: oops"));
        // The branding is posted before the hidden row, so a refused branding leaves the row
        // untouched.
        QCOMPARE(sim->countRequests("POST", "/wp-json/club/v1/home-slides"), size_t(0));
        QCOMPARE(ClubBrandingService::loadCachedBranding().clubName, QStringLiteral("Ancien nom"));

        // A failing hidden-row save fails the save too, and nothing is kept.
        sim->clearFaults();
        sim->setFault("POST", "/wp-json/club/v1/home-slides", clubsim::Fault{.status = 503});
        QVERIFY(failureOf(ClubBrandingService().save(QStringLiteral("2026 - 2027"), QStringLiteral("X"),
                                                     QString(), QByteArray(), QString())));
        // The branding post went through this time, yet the kept name is still the old one: the
        // local copy is written only after both posts succeed. The manifest address was empty, so
        // the row is posted even then.
        QCOMPARE(ClubBrandingService::loadCachedBranding().clubName, QStringLiteral("Ancien nom"));
    }

    void logoDownloadRules()
    {
        SimFixture sim;
        const HttpClient client;
        const auto download = [&client](const QString& address) {
            // The wait happens inside the lambda, so the client and a temporary address passed by
            // the caller both outlive the download.
            return awaitTask(ClubBrandingService::downloadLogoBytes(client, address));
        };

        // Only the web: a local file, a resource or another scheme is never read.
        QTemporaryFile local;
        QVERIFY(local.open());
        // The file needs real content, flushed to disk, so that an empty result means the address
        // was refused and not that there was nothing to read.
        local.write("local-secret");
        local.flush();
        QVERIFY(download(QUrl::fromLocalFile(local.fileName()).toString()).isEmpty());
        QVERIFY(download(local.fileName()).isEmpty());
        QVERIFY(download(QStringLiteral("qrc:/assets/logo.png")).isEmpty());
        QVERIFY(download(QStringLiteral("ftp://127.0.0.1/logo.png")).isEmpty());
        QVERIFY(download(QStringLiteral("   ")).isEmpty());
        QCOMPARE(sim->requests().size(), size_t(0));

        // A status other than 200, an empty body or a body over the cap gives no bytes.
        QVERIFY(!download(logoAddress(sim)).isEmpty());
        // With times set to 1 the fault is used up by the next request, and the following case
        // starts from a working address again.
        sim->setFault("GET", "/media/club-logo.png",
                      clubsim::Fault{.status = 404, .body = "missing", .times = 1});
        QVERIFY(download(logoAddress(sim)).isEmpty());
        sim->setFault("GET", "/media/club-logo.png", clubsim::Fault{.status = 200, .body = "", .times = 1});
        QVERIFY(download(logoAddress(sim)).isEmpty());
        // No fault is left at this point, so the real logo is served and only its size, above 64
        // bytes, makes the result empty.
        ClubBrandingService::logoLimits().maxBytes = 64;
        QVERIFY(download(logoAddress(sim)).isEmpty());
        // The cap is restored before the timeout case, as otherwise the size alone would already
        // give an empty result.
        ClubBrandingService::logoLimits() = ClubBrandingService::LogoLimits{};
        ClubBrandingService::logoLimits().timeoutMs = 150;
        // The answer comes after 1500 ms, ten times the allowed 150 ms, so a slow machine does not
        // blur the outcome.
        sim->setFault("GET", "/media/club-logo.png", clubsim::Fault{.delayMs = 1500, .times = 1});
        QVERIFY(download(logoAddress(sim)).isEmpty());
    }

    void keptLogoNeedsStrictBase64_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("canonical") << "QUJD" << QByteArray("ABC");
        QTest::newRow("with padding") << "QUI=" << QByteArray("AB");
        // Three characters are no full group of four, so the text is refused although its bits
        // would still give "AB".
        QTest::newRow("padding missing") << "QUI" << QByteArray();
        // Qt's default decoding skips characters outside the alphabet and would return bytes from
        // a damaged text, so this row passes only with strict decoding.
        QTest::newRow("stray character") << "QU*D" << QByteArray();
        // The characters - and _ belong to the URL variant of Base64; the same bytes in the
        // standard alphabet are "+/8=".
        QTest::newRow("url alphabet") << "-_8=" << QByteArray();
        QTest::newRow("line break") << "QU\nJD" << QByteArray();
    }

    void keptLogoNeedsStrictBase64()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, bytes);
        // Only the logo key is written, so the bytes are decoded even without a kept logo address.
        // A refused text gives no bytes at all, not the part before the error.
        QSettings().setValue(ClubBrandingService::kLogoBase64Key, stored);
        QCOMPARE(ClubBrandingService::loadCachedBranding().logoBytes, bytes);
    }
};

// Creates a QCoreApplication, which gives the awaited requests an event loop without needing a
// display. Decoding a QImage works without a GUI application.
QTEST_GUILESS_MAIN(ClubBrandingTest)
#include "tst_club_branding.moc"
