// Club branding, sponsors and push: records, exact requests (JSON and multipart), answers and
// failure messages, against the local club backend.

#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/http_client.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;

namespace {

// Puts the bytes into a file under the temporary directory and returns its full path, for the
// calls that take a path instead of bytes. The QFile is local, so its destructor flushes and
// closes it before the caller reads the path. The directory removes its contents when it goes out
// of scope, so it has to outlive the upload.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Store content with two sponsors holding ids 1 and 2, the main flag kept as text. Tests rely on
// both facts: a sponsor created on top of this seed is expected to get id 3, and deleting one is
// expected to leave a list of one.
Json seededSponsors()
{
    return Json{{"sponsors",
                 Json::array({
                     {{"id", 1}, {"name", "Boulangerie Martin"}, {"image_url", "a.png"}, {"is_main", "1"}},
                     {{"id", 2}, {"name", "Garage Lenoir"}, {"image_url", "b.png"}, {"is_main", "0"}},
                 })}};
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. A test that talks to the backend builds its own SimFixture first and the
// ApiService after it, so it starts from its own seed and the service is destroyed before the
// backend. The usual path is a call through awaitTask, then a check of the recorded request, then
// a check of the parsed answer.
class BrandingSponsorsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- Club branding ----

    void brandingRecordDefaultsAndTrimming()
    {
        // No backend is needed here, since fromMap works on parsed JSON alone. A club name made of
        // blanks counts as missing and an absent season is filled in, so both end up as the
        // defaults checked below.
        const auto branding = ClubBrandingResponse::fromMap(
            Json::parse("{\"club_name\": \"  \", \"contact_email\": \" a@b.fr \", \"update_manifest_url\": "
                        "\" https://u/m.json \",\n"
                        "                \"logo_url\": \" https://u/l.png \"}"));
        QCOMPARE(branding.clubName, QStringLiteral("ZELK"));
        QCOMPARE(branding.activeSeason, QStringLiteral("2025 - 2026"));
        QCOMPARE(branding.contactEmail, QStringLiteral("a@b.fr"));
        QCOMPARE(branding.updateManifestUrl, QStringLiteral("https://u/m.json"));
        QCOMPARE(branding.logoUrl, QStringLiteral(" https://u/l.png ")); // the logo address is not trimmed
        // A season sent as a number is taken over as its text, so 2027 becomes "2027" and does not
        // fall back to the default season.
        QCOMPARE(ClubBrandingResponse::fromMap(Json::parse(R"({"active_season": 2027})")).activeSeason,
                 QStringLiteral("2027"));
    }

    void getClubBrandingReadsTheBrandingObject()
    {
        // The seed goes into the backend's store, and the client then reads it through the HTTP
        // answer. The logo address is left empty, as for a club that has not uploaded one.
        SimFixture sim(Json{{"club_branding",
                             {{"club_name", "Football Club Valbrune Orsimont"},
                              {"contact_email", "contact@fcvo.fr"},
                              {"active_season", "2026 - 2027"},
                              {"update_manifest_url", "https://fcvo.fr/zelk/manifest.json"},
                              {"logo_url", ""}}}});
        ApiService api;
        const auto branding = awaitTask(api.getClubBranding());
        QCOMPARE(branding.clubName, QStringLiteral("Football Club Valbrune Orsimont"));
        QCOMPARE(branding.activeSeason, QStringLiteral("2026 - 2027"));
        QCOMPARE(branding.updateManifestUrl, QStringLiteral("https://fcvo.fr/zelk/manifest.json"));
        // Taken straight after the call, because lastRequest gives the latest exchange and another
        // call would replace it.
        const auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("GET"));
        QCOMPARE(request.target, kClubApi + "/club-branding");
        // The test passes no key to the service, so this header shows that the client adds it from
        // its own configuration.
        QCOMPARE(request.header("X-API-KEY"), std::string("test-key"));
    }

    // Each row is a body sent with status 200 that holds no usable "branding" object. The read has
    // to answer with the default record in these cases and not throw.
    void getClubBrandingOtherShapesGiveTheDefault_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("empty") << "";
        QTest::newRow("list") << "[1, 2]";
        QTest::newRow("branding not an object") << R"({"branding": "x"})";
        // The name sits at the top level here. Expecting the default name and not "Autre" pins
        // that fields are read only from inside "branding".
        QTest::newRow("no branding") << R"({"club_name": "Autre"})";
    }
    void getClubBrandingOtherShapesGiveTheDefault()
    {
        QFETCH(QString, body);
        SimFixture sim;
        clubsim::Fault fault;
        // A fault is also the way to make the backend give a chosen answer. With status 200 the
        // client sees a success, so only the body decides the result.
        fault.status = 200;
        fault.body = body.toStdString();
        sim->setFault("GET", kClubApi + "/club-branding", fault);
        ApiService api;
        const auto branding = awaitTask(api.getClubBranding());
        QCOMPARE(branding.clubName, QStringLiteral("ZELK"));
        QCOMPARE(branding.activeSeason, QStringLiteral("2025 - 2026"));
        QCOMPARE(branding.logoUrl, QString());
    }

    void saveClubBrandingWithoutLogoSendsJson()
    {
        SimFixture sim;
        ApiService api;
        // The arguments are season, club name, contact address, logo bytes and manifest address,
        // which is not the order of the JSON keys. The blank season is replaced by the default
        // one, and the other texts lose their outer blanks before they are sent.
        const auto saved = awaitTask(api.saveClubBranding(
            QStringLiteral("  "), QStringLiteral("  FC Valbrune "), QStringLiteral(" contact@fcvo.fr "),
            QByteArray(), QStringLiteral(" https://fcvo.fr/m.json ")));
        const auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, kClubApi + "/club-branding");
        // The comparison is on the raw text, so the order of the keys and the lack of spaces
        // between them are part of what is checked. Reordering fields in the request builder fails
        // here even though the JSON means the same.
        QCOMPARE(
            request.body,
            std::string(
                R"({"club_name":"FC Valbrune","contact_email":"contact@fcvo.fr",)"
                "\"active_season\":\"2025 - 2026\",\"update_manifest_url\":\"https://fcvo.fr/m.json\"}"));
        // rfind with position 0 looks only at the start of the text, so this is a prefix test that
        // still accepts a charset after the media type.
        QVERIFY(request.header("Content-Type").rfind("application/json", 0) == 0);
        QVERIFY(request.parts.empty());
        QCOMPARE(saved.clubName, QStringLiteral("FC Valbrune"));
        QCOMPARE(saved.activeSeason, QStringLiteral("2025 - 2026"));
        QCOMPARE(awaitTask(api.getClubBranding()).contactEmail, QStringLiteral("contact@fcvo.fr"));
    }

    void saveClubBrandingWithLogoUploadsBytesInMemory()
    {
        SimFixture sim;
        ApiService api;
        // The length is given explicitly so that exactly these 8 bytes are taken, whatever they
        // contain.
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // Zero bytes and a line that looks like a multipart delimiter make the content hard to
        // carry: code that stops at a zero byte or splits on leading dashes would damage it. The
        // total is 8 + 300 + 19 = 327 bytes, compared in full on the way up and on the way down.
        png.append(QByteArray(300, '\0')).append("\r\n--boundary-like\r\n");
        const auto saved = awaitTask(api.saveClubBranding(QStringLiteral("2026 - 2027"),
                                                          QStringLiteral("FCVO"), QString(), png, QString()));
        const auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QVERIFY(request.header("Content-Type").rfind("multipart/form-data", 0) == 0);
        QCOMPARE(request.header("X-API-KEY"), std::string("test-key"));
        // Checked before the parts are indexed: a failed QCOMPARE ends the test function, which
        // keeps indexes 0 to 4 in range. The count is five although contact and manifest address
        // are null, so empty fields are sent as parts and not left out.
        QCOMPARE(request.parts.size(), size_t(5));
        const std::vector<std::string> names{"club_name", "contact_email", "active_season",
                                             "update_manifest_url", "image"};
        for (size_t i = 0; i < names.size(); ++i) {
            QCOMPARE(request.parts[i].name, names[i]);
        }
        QCOMPARE(request.parts[0].content, std::string("FCVO"));
        QCOMPARE(request.parts[2].content, std::string("2026 - 2027"));
        QVERIFY(request.parts[4].isFile);
        // The call receives bytes without a file name, so the client supplies a fixed one. The
        // type stays the generic binary one even though the content begins like a PNG.
        QCOMPARE(request.parts[4].fileName, std::string("club-branding.png"));
        QCOMPARE(request.parts[4].contentType, std::string("application/octet-stream"));
        QCOMPARE(QByteArray::fromStdString(request.parts[4].content), png);

        // The backend serves the uploaded logo back, without any key.
        QVERIFY(
            saved.logoUrl.startsWith(sim.baseUrl() + QStringLiteral("/wp-content/uploads/club-branding/")));
        // The download uses a bare HttpClient with nothing but the address set, so it bypasses
        // whatever ApiService adds to its own requests.
        HttpRequest download;
        download.url = QUrl(saved.logoUrl);
        const HttpResponse image = awaitTask(HttpClient().send(download));
        QCOMPARE(image.status, 200);
        QCOMPARE(image.body, png);
        QCOMPARE(awaitTask(api.getClubBranding()).logoUrl, saved.logoUrl);

        // A later save without a logo keeps the logo.
        awaitTask(api.saveClubBranding(QStringLiteral("2026 - 2027"), QStringLiteral("FCVO 2"), QString(),
                                       QByteArray(), QString()));
        QCOMPARE(awaitTask(api.getClubBranding()).logoUrl, saved.logoUrl);
    }

    void saveClubBrandingAnswers()
    {
        SimFixture sim;
        ApiService api;
        clubsim::Fault fault;
        fault.status = 200;
        fault.body = R"({"success": true})";
        // Limits the fault to one request. The same object is changed and registered again further
        // down for the second case.
        fault.times = 1;
        sim->setFault("POST", kClubApi + "/club-branding", fault);
        // No "branding" object: the prepared values with an empty logo address.
        const auto prepared = awaitTask(api.saveClubBranding(QStringLiteral("2026 - 2027"), QString(),
                                                             QString(), QByteArray(), QString()));
        // The null name became the default while the season passed in was kept, so the result is
        // built from the values prepared for sending and not from a blank record.
        QCOMPARE(prepared.clubName, QStringLiteral("ZELK"));
        QCOMPARE(prepared.activeSeason, QStringLiteral("2026 - 2027"));
        QCOMPARE(prepared.logoUrl, QString());

        // An empty body with status 200 is a FormatError for a save, whereas the branding read
        // turns the same body into the default record. The two paths must keep this difference.
        fault.body = "";
        sim->setFault("POST", kClubApi + "/club-branding", fault);
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.saveClubBranding(QString(), QString(), QString(),
                                                                             QByteArray(), QString())));
    }

    void brandingFailureMessages()
    {
        SimFixture sim;
        ApiService api;
        clubsim::Fault fault;
        fault.status = 500;
        fault.body = "  boom  ";
        // The "*" method covers both the GET and the POST, so one fault serves the read and the
        // save.
        sim->setFault("*", kClubApi + "/club-branding", fault);
        QCOMPARE(failureMessageOf(api.getClubBranding()), QStringLiteral("HTTP 500: boom"));
        // One byte of logo is enough to choose the multipart form, so this covers the failure path
        // of the upload as well. The body's outer blanks are trimmed before it joins the message.
        QCOMPARE(failureMessageOf(
                     api.saveClubBranding(QString(), QString(), QString(), QByteArray("x"), QString())),
                 QStringLiteral("HTTP 500: boom"));
        // Drops the 500 answer so that only the next fault can reply.
        sim->clearFaults();
        // The save treats 201 as a failure although HTTP counts it as a success. With an empty
        // body the message is the code alone, with no colon after it.
        fault.status = 201;
        fault.body = "";
        sim->setFault("*", kClubApi + "/club-branding", fault);
        QCOMPARE(
            failureMessageOf(api.saveClubBranding(QString(), QString(), QString(), QByteArray(), QString())),
            QStringLiteral("HTTP 201"));
    }

    // ---- Sponsors ----

    void sponsorMainFlag_data()
    {
        // Only the text "1" and the integer 1 mark a main sponsor. The rows fit a comparison of
        // the value's text with "1": true reads as "true" and 1.0 as "1.0", so neither matches,
        // and a missing flag means false.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("isMain");
        QTest::newRow("text 1") << R"({"is_main": "1"})" << true;
        QTest::newRow("number 1") << R"({"is_main": 1})" << true;
        QTest::newRow("JSON true") << R"({"is_main": true})" << false;
        QTest::newRow("text true") << R"({"is_main": "true"})" << false;
        QTest::newRow("text 0") << R"({"is_main": "0"})" << false;
        QTest::newRow("1.0") << R"({"is_main": 1.0})" << false;
        QTest::newRow("missing") << R"({})" << false;
    }
    void sponsorMainFlag()
    {
        QFETCH(QString, json);
        QFETCH(bool, isMain);
        // Calls the record's reader directly, with no request involved, so a failing row points at
        // the parsing and not at the transport.
        QCOMPARE(SponsorEntry::fromJson(Json::parse(json.toStdString())).isMain, isMain);
    }

    void getSponsorsKeepsNonObjectsAsEmptySponsors()
    {
        SimFixture sim;
        clubsim::Fault fault;
        fault.status = 200;
        // Three items: an object with a numeric id, a plain text and an object with only a text
        // id. The text keeps its place as a sponsor with empty fields, so the list stays at 3 and
        // later items do not shift.
        fault.body = R"({"sponsors": [{"id": 4, "name": "A", "image_url": "u"}, "x", {"id": "5"}]})";
        sim->setFault("GET", kClubApi + "/sponsors", fault);
        ApiService api;
        const auto sponsors = awaitTask(api.getSponsors()).sponsors;
        QCOMPARE(sponsors.size(), 3);
        QCOMPARE(sponsors[0].id, QStringLiteral("4"));
        QCOMPARE(sponsors[1].id, QString());
        QCOMPARE(sponsors[1].name, QString());
        QCOMPARE(sponsors[2].id, QStringLiteral("5"));

        sim->clearFaults();
        // An object where the list belongs is not wrapped into a list of one; the result is empty.
        fault.body = R"({"sponsors": {"id": 4}})";
        sim->setFault("GET", kClubApi + "/sponsors", fault);
        QVERIFY(awaitTask(api.getSponsors()).sponsors.isEmpty());
    }

    void createSponsorUploadsTheFile()
    {
        SimFixture sim(seededSponsors());
        QTemporaryDir dir;
        // 6 + 1000 bytes, enough to notice an upload that is cut short. The file name below
        // contains a space, which has to survive in the part's header.
        const QByteArray bytes = QByteArray("GIF89a") + QByteArray(1000, 'x');
        const QString path = writeFile(dir, QStringLiteral("logo boulangerie.gif"), bytes);
        ApiService api;
        // The name holds an accented letter and an apostrophe, so the comparison with the received
        // part shows that it travels as UTF-8 and is not escaped.
        const auto created = awaitTask(api.createSponsor(path, true, QStringLiteral("Crêperie d'Orsimont")));
        const auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, kClubApi + "/sponsors");
        QCOMPARE(request.parts.size(), size_t(3));
        QCOMPARE(request.parts[0].name, std::string("name"));
        QCOMPARE(request.parts[0].content, std::string("Crêperie d'Orsimont"));
        QCOMPARE(request.parts[1].name, std::string("is_main"));
        // Form parts carry text, so the flag goes out as "1" or "0" here, while the JSON form of
        // an update uses a real boolean.
        QCOMPARE(request.parts[1].content, std::string("1"));
        QCOMPARE(request.parts[2].name, std::string("image"));
        // Unlike the branding logo, the file name comes from the path given, without its
        // directory.
        QCOMPARE(request.parts[2].fileName, std::string("logo boulangerie.gif"));
        QCOMPARE(request.parts[2].contentType, std::string("application/octet-stream"));
        QCOMPARE(QByteArray::fromStdString(request.parts[2].content), bytes);

        // The seed uses ids 1 and 2, so the next one is 3. It comes from the backend's answer, as
        // the client did not send an id.
        QCOMPARE(created.id, QStringLiteral("3"));
        QCOMPARE(created.name, QStringLiteral("Crêperie d'Orsimont"));
        QVERIFY(created.isMain);
        HttpRequest download;
        download.url = QUrl(created.imageUrl);
        QCOMPARE(awaitTask(HttpClient().send(download)).body, bytes);
        // The two seeded sponsors plus the new one, which shows that the backend stored it and did
        // not merely echo it.
        QCOMPARE(awaitTask(api.getSponsors()).sponsors.size(), 3);
    }

    void unreadableImageFailsBeforeAnyRequest()
    {
        SimFixture sim(seededSponsors());
        ApiService api;
        const QString missing = QStringLiteral("/nonexistent/dir/sponsor.png");
        // The file is opened before anything is sent, so a path that cannot be read ends in an
        // AppError. Creating and updating share this rule, and the count of zero below proves it
        // for both.
        QVERIFY_THROWS_EXCEPTION(AppError, awaitTask(api.createSponsor(missing, false, QStringLiteral("X"))));
        QVERIFY_THROWS_EXCEPTION(
            AppError, awaitTask(api.updateSponsor(QStringLiteral("1"), false, QStringLiteral("X"), missing)));
        QCOMPARE(sim->countRequests("*", kClubApi), size_t(0));
    }

    void updateSponsorRequests()
    {
        SimFixture sim(seededSponsors());
        ApiService api;
        // Without an image: JSON with a boolean flag.
        const auto updated =
            awaitTask(api.updateSponsor(QStringLiteral("2"), true, QStringLiteral("Garage L.")));
        auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("PUT"));
        QCOMPARE(request.target, kClubApi + "/sponsors/2");
        QCOMPARE(request.body, std::string(R"({"name":"Garage L.","is_main":true})"));
        QCOMPARE(updated.name, QStringLiteral("Garage L."));
        QVERIFY(updated.isMain);

        // With an image: a multipart PUT.
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("garage.png"), QByteArray("PNGDATA"));
        awaitTask(api.updateSponsor(QStringLiteral("2"), false, QStringLiteral("Garage"), path));
        // The variable is reused, so the checks from here on concern the multipart request only.
        request = lastRequest(sim);
        QCOMPARE(request.method, std::string("PUT"));
        QCOMPARE(request.parts.size(), size_t(3));
        QCOMPARE(request.parts[1].content, std::string("0"));
        QCOMPARE(request.parts[2].fileName, std::string("garage.png"));

        // Identifiers travel as one encoded segment.
        QCOMPARE(failureMessageOf(api.updateSponsor(QStringLiteral("../2"), false, QStringLiteral("X"))),
                 QStringLiteral("HTTP 404"));
        // Dots may be sent plain or percent-encoded, so both spellings pass, but the slash has to
        // be %2F in either. rawPath is compared because a decoded path would hide the difference.
        QVERIFY2(lastRequest(sim).rawPath == kClubApi + "/sponsors/..%2F2" ||
                     lastRequest(sim).rawPath == kClubApi + "/sponsors/%2E%2E%2F2",
                 lastRequest(sim).rawPath.c_str());
        // Counted after the 404 above, so the later comparison concerns only the calls with an
        // empty identifier. Those must stop in the client, since an empty segment would not name a
        // sponsor.
        const size_t before = sim->countRequests("*", kClubApi);
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError,
                                 awaitTask(api.updateSponsor(QString(), false, QStringLiteral("X"))));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.deleteSponsor(QString())));
        QCOMPARE(sim->countRequests("*", kClubApi), before);
    }

    void sponsorFailureMessages()
    {
        SimFixture sim(seededSponsors());
        ApiService api;
        awaitTask(api.deleteSponsor(QStringLiteral("1")));
        QCOMPARE(lastRequest(sim).target, kClubApi + "/sponsors/1");
        QCOMPARE(awaitTask(api.getSponsors()).sponsors.size(), 1);

        clubsim::Fault fault;
        // Deleting accepts the 200 the backend normally gives; 204 is reported as a failure even
        // though HTTP counts it as a success.
        fault.status = 204;
        sim->setFault("DELETE", kClubApi + "/sponsors/:id", fault);
        QCOMPARE(failureMessageOf(api.deleteSponsor(QStringLiteral("2"))), QStringLiteral("HTTP 204"));
        fault.status = 500;
        fault.body = "details";
        // The list and the single sponsor are separate routes, so each needs its own fault. The
        // second uses the ":id" pattern, which matches an identifier such as 2.
        sim->setFault("*", kClubApi + "/sponsors", fault);
        sim->setFault("PUT", kClubApi + "/sponsors/:id", fault);
        // The body "details" does not appear: sponsor failures show the code only, unlike branding
        // and push failures, which append the body.
        QCOMPARE(failureMessageOf(api.getSponsors()), QStringLiteral("HTTP 500"));
        QCOMPARE(failureMessageOf(api.updateSponsor(QStringLiteral("2"), true, QStringLiteral("X"))),
                 QStringLiteral("HTTP 500"));
        sim->clearFaults();
        fault.status = 200;
        fault.body = "not json";
        sim->setFault("PUT", kClubApi + "/sponsors/:id", fault);
        QVERIFY_THROWS_EXCEPTION(
            FormatError, awaitTask(api.updateSponsor(QStringLiteral("2"), true, QStringLiteral("X"))));
        // Valid JSON of the wrong shape is tolerated and gives a sponsor with empty fields, while
        // text that is not JSON throws. The new fault goes on the same route without clearing, and
        // the test counts on the newer one answering.
        fault.body = "[1]";
        sim->setFault("PUT", kClubApi + "/sponsors/:id", fault);
        QCOMPARE(awaitTask(api.updateSponsor(QStringLiteral("2"), true, QStringLiteral("X"))).id, QString());
    }

    // ---- Push ----

    void pushRequestBody()
    {
        // For the role "parent" users 1 and 2 match. The expected counts of one sent and one
        // failed agree with last_seen_at being filled for the first and empty for the second; user
        // 3 is a coach only and adds to neither.
        SimFixture sim(
            Json{{"users", Json::array({
                               {{"id", 1}, {"roles", {"parent"}}, {"last_seen_at", "2026-09-01 10:00:00"}},
                               {{"id", 2}, {"roles", {"parent", "coach"}}, {"last_seen_at", ""}},
                               {{"id", 3}, {"roles", {"coach"}}, {"last_seen_at", "2026-09-01 10:00:00"}},
                           })}});
        ApiService api;
        // The arguments are body, role and title, while the JSON is ordered role, title, body. All
        // three are texts, so the compiler would not notice a swap, but the exact comparison does.
        const auto result = awaitTask(api.sendPushNotification(
            QStringLiteral("But de Lina !"), QStringLiteral("parent"), QStringLiteral("U13 - 1:0")));
        QCOMPARE(lastRequest(sim).body,
                 std::string(R"({"role":"parent","title":"U13 - 1:0","body":"But de Lina !"})"));
        QCOMPARE(lastRequest(sim).target, kClubApi + "/push-send");
        QCOMPARE(result.sent, 1);
        QCOMPARE(result.failed, 1);
        QVERIFY(!result.message.isEmpty());

        Json data = Json::object();
        data["type"] = "goal";
        // A floating value on purpose of type: it has to reach the backend as 12.0 and not be
        // shortened to 12, which both the request text and the stored log confirm.
        data["minute"] = 12.0;
        data["home"] = true;
        awaitTask(api.sendPushNotification(QStringLiteral("b"), QStringLiteral("coach"), QStringLiteral("t"),
                                           data));
        QCOMPARE(
            lastRequest(sim).body,
            std::string(
                R"({"role":"coach","title":"t","body":"b","data":{"type":"goal","minute":12.0,"home":true}})"));
        // Looks into the backend's own data, where both pushes were logged, so index 1 is the one
        // with data. A QCOMPARE that fails inside the lambda leaves only the lambda, but the test
        // is still recorded as failed.
        sim->withStore([](clubsim::Json& store) {
            QCOMPARE(store["push_log"].size(), size_t(2));
            QCOMPARE(store["push_log"][1]["data"]["minute"].dump(), std::string("12.0"));
        });
    }

    void pushAnswers_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("message");
        // Counts may come as text or as a number: "3" and 1 are both read as integers.
        QTest::newRow("texts") << R"({"sent": "3", "failed": 1, "message": "ok"})" << 3 << 1 << "ok";
        // A fraction is not rounded: 2.5 gives 0, just as the unreadable "x" does. The missing
        // message gives an empty text.
        QTest::newRow("fractions") << R"({"sent": 2.5, "failed": "x"})" << 0 << 0 << "";
        // An empty body with status 200 counts as a delivered push with zero counts, not as a
        // format failure.
        QTest::newRow("empty") << "" << 0 << 0 << "";
        QTest::newRow("list") << "[1]" << 0 << 0 << "";
    }
    void pushAnswers()
    {
        QFETCH(QString, body);
        QFETCH(int, sent);
        QFETCH(int, failed);
        QFETCH(QString, message);
        SimFixture sim;
        clubsim::Fault fault;
        fault.status = 200;
        fault.body = body.toStdString();
        sim->setFault("POST", kClubApi + "/push-send", fault);
        ApiService api;
        const auto result = awaitTask(
            api.sendPushNotification(QStringLiteral("b"), QStringLiteral("all"), QStringLiteral("t")));
        QCOMPARE(result.sent, sent);
        QCOMPARE(result.failed, failed);
        QCOMPARE(result.message, message);
    }

    void pushFailures()
    {
        SimFixture sim;
        ApiService api;
        // The backend refuses an empty title: its body is part of the message.
        const QString message =
            failureMessageOf(api.sendPushNotification(QStringLiteral("b"), QStringLiteral("all"), QString()));
        // Only the start is compared, as the rest of the text is the backend's JSON. The opening
        // brace is enough to show that the body follows the code.
        QVERIFY2(message.startsWith(QStringLiteral("HTTP 400: {")), qPrintable(message));
        clubsim::Fault fault;
        // No body is set, so the message ends after the code.
        fault.status = 503;
        sim->setFault("POST", kClubApi + "/push-send", fault);
        QCOMPARE(failureMessageOf(api.sendPushNotification(QStringLiteral("b"), QStringLiteral("all"),
                                                           QStringLiteral("t"))),
                 QStringLiteral("HTTP 503"));
        fault.status = 200;
        fault.body = "<html>";
        sim->setFault("POST", kClubApi + "/push-send", fault);
        QVERIFY_THROWS_EXCEPTION(
            FormatError, awaitTask(api.sendPushNotification(QStringLiteral("b"), QStringLiteral("all"),
                                                            QStringLiteral("t"))));
    }
};

// Supplies main() with an application object, which gives the tasks an event loop to run on. The
// .moc include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(BrandingSponsorsTest)
#include "tst_api_branding_sponsors.moc"
