// Events against the local club backend: record reading, the cached list, JSON and multipart
// writes and what each write drops from the cache.

#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "core/clock.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using clubsim::Json;

namespace {

// Writes `bytes` to a file `name` of `dir`; its path, or "" when it cannot be written.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too, so a caller never gets the path of a truncated file.
    // The file closes and flushes its buffer when it goes out of scope, which puts the bytes on
    // disk before the path is used.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}


// Request filters built on this path also match longer ones: requests("PUT", kEvents) returns the
// request for kEvents + "/1". Tests that need one exact event therefore check rawPath or append
// the id.
const std::string kEvents = clubsim::kClubApi + "/events";

// Two events of two different teams, so a read of everything gives 2 and a read of team 7 gives 1.
// The counts in the tests build on this: one created event for team 7 brings that team to 2, one
// deletion leaves 1 in all.
Json seed()
{
    Json events = Json::array();
    events.push_back({{"id", 1},
                      {"team_id", "7"},
                      {"type", "match"},
                      {"training_date", "2026-10-03"},
                      {"match_opponent", "AS Brenne"},
                      {"match_time", "15:00"}});
    events.push_back({{"id", 2}, {"team_id", "8"}, {"type", "training"}, {"training_date", "2026-10-05"}});
    Json convocations = Json::array();
    convocations.push_back(
        {{"match_id", "1"},
         {"team_id", "7"},
         {"is_published", 1},
         {"players", Json::array({Json{{"player_id", "3"}, {"player_name", "Lina Morel"}}})}});
    return Json{{"events", events}, {"convocations", convocations}};
}

// The training place and time are left blank on purpose, to show that blank fields are still sent.
// The convocation place and time are filled, because creation sends them empty while an update
// sends them as given; blank samples could not tell the two apart.
ApiService::EventFields sampleFields()
{
    ApiService::EventFields f;
    f.teamId = QStringLiteral("7");
    f.type = QStringLiteral("match");
    f.trainingLocation = QString();
    f.trainingDate = QStringLiteral("2026-11-14");
    f.trainingTime = QString();
    f.matchOpponent = QStringLiteral("FC Lorme");
    f.matchLocation = QStringLiteral("Stade Municipal");
    f.matchTime = QStringLiteral("14:30");
    f.convocationLocation = QStringLiteral("Parking");
    f.convocationTime = QStringLiteral("13:30");
    f.competitionTitle = QStringLiteral("Coupe du district");
    return f;
}

// Flattens a multipart request into one string, text parts as name=content and files as
// name@fileName, joined in the order sent. One comparison then pins order, values and missing
// parts. File bytes are not in it, so tests that care about them look at the part itself.
QString partsSummary(const clubsim::Request& request)
{
    QStringList names;
    for (const auto& part : request.parts) {
        names << QString::fromStdString(part.isFile ? part.name + "@" + part.fileName
                                                    : part.name + "=" + part.content);
    }
    return names.join(u'|');
}

// Fills the cache with one read of each kind an event write is concerned with.
void warmCache(ApiService& api)
{
    // The unfiltered read and the team read are stored under separate keys, events:all and
    // events:team:7, so a write has to drop both.
    awaitTask(api.getEvents());
    awaitTask(api.getEvents(QStringLiteral("7")));
    awaitTask(api.getConvocation(QStringLiteral("1"), QStringLiteral("7")));
    awaitTask(api.getConvocationDetails(QStringLiteral("99"), QStringLiteral("8"), true));
    awaitTask(api.getCustomTeams());
    // These checks prove that the keys exist under exactly this spelling. Without them a misspelt
    // key would make the later "not in the cache" checks pass for nothing. A failing QVERIFY
    // leaves only this helper; the test goes on but is still recorded as failed.
    QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("convocation_list:1|7|")));
    QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("convocation_details:99|8|draft:true")));
}

// Meaningful only after warmCache(). Match 99 of team 8 has nothing to do with the events the
// tests write, so its absence shows that an event write drops all convocation reads and not just
// those of its own event. The custom teams must survive, which rules out a write that simply
// empties the whole cache.
void expectEventWriteDropped()
{
    auto& cache = ResponseCache::instance();
    QVERIFY(!cache.hasEntry(QStringLiteral("events:all")));
    QVERIFY(!cache.hasEntry(QStringLiteral("events:team:7")));
    QVERIFY(!cache.hasEntry(QStringLiteral("convocation_list:1|7|")));
    QVERIFY(!cache.hasEntry(QStringLiteral("convocation_details:99|8|draft:true")));
    QVERIFY(cache.hasEntry(QStringLiteral("custom_teams:all")));
}

} // namespace

// Each test builds its SimFixture before its ApiService, so the service is destroyed first, while
// the backend still exists. The cache, the clock and the timeouts are reached through global
// accessors and are shared by all tests, whereas the backend's data belongs to the test that made
// it.
class ApiEventsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and every data row, also when a check has left the test early. The
    // clock test installs a lambda that refers to one of its local variables, so leaving it
    // installed would let later tests read a dead object; the short upload timeouts must not leak
    // either.
    void cleanup()
    {
        Clock::resetNowProvider();
        api::timeouts() = api::Timeouts{};
    }

    // Each row gives one backend object and the 13 texts expected from it, where a field with no
    // usable key reads as "". The rows between them pin which key wins when several could feed the
    // same field.
    void recordReading_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QStringList>("fields"); // the 13 fields in order
        // Numeric ids come out as text, 5 as "5", and the escaped slashes of the JSON address come
        // out as plain ones.
        QTest::newRow("own keys")
            << QByteArray(
                   R"({"id":5,"team_id":12,"type":"match","training_location":"Gymnase","training_date":"2026-10-03",)"
                   R"("training_time":"18:00","match_opponent":"AS Brenne","match_location":"Stade",)"
                   R"("match_time":"15:00","match_opponent_logo_url":"http:\/\/x/l.png",)"
                   R"("convocation_location":"Club","convocation_time":"14:00","competition_title":"D2"})")
            << QStringList{"5",     "12",    "match",          "Gymnase", "2026-10-03", "18:00", "AS Brenne",
                           "Stade", "15:00", "http://x/l.png", "Club",    "14:00",      "D2"};
        QTest::newRow("event_date when no training_date")
            << QByteArray(R"({"event_type":"repas","event_date":"2026-12-19"})")
            << QStringList{"", "", "repas", "", "2026-12-19", "", "", "", "", "", "", "", ""};
        // A null counts as absent, so the search goes on past training_date and takes match_date.
        // The "date" key ranks lower and its "x" stays unused.
        QTest::newRow("null training_date falls to match_date")
            << QByteArray(R"({"training_date":null,"match_date":"2027-01-09","date":"x"})")
            << QStringList{"", "", "", "", "2027-01-09", "", "", "", "", "", "", "", ""};
        QTest::newRow("title feeds opponent and competition")
            << QByteArray(R"({"title":"Tournoi","logo_url":"http:\/\/x/t.png"})")
            << QStringList{"", "", "", "", "", "", "Tournoi", "", "", "http://x/t.png", "", "", "Tournoi"};
        // One generic key fills both the training and the match field, and the name serves as
        // opponent and competition title. The convocation place and time have no such fallback
        // here and stay empty.
        QTest::newRow("location and time feed both")
            << QByteArray(R"({"location":"Stade","heure":"10:30","name":"Bureau"})")
            << QStringList{"",      "",      "", "Stade", "", "10:30", "Bureau",
                           "Stade", "10:30", "", "",      "", "Bureau"};
        // Unlike null, an empty string is a value and ends the search: the training place stays ""
        // although "location" is filled. The match place has no key of its own, so it takes
        // "Stade", ahead of "lieu".
        QTest::newRow("an empty own key wins")
            << QByteArray(R"({"training_location":"","location":"Stade","lieu":"X"})")
            << QStringList{"", "", "", "", "", "", "", "Stade", "", "", "", "", ""};
        // An id of 2.0 must stay "2.0"; passing it through an integer would give "2".
        QTest::newRow("numbers keep their text form")
            << QByteArray(R"({"id":2.0,"training_time":1800})")
            << QStringList{"2.0", "", "", "", "", "1800", "", "", "", "", "", "", ""};
    }
    void recordReading()
    {
        QFETCH(QByteArray, object);
        QFETCH(QStringList, fields);
        // The 3 and the "x" ride along with every row, so each one also checks that a stray item
        // neither fails the read nor adds an event.
        const Json body{{"events", Json::array({Json::parse(object.toStdString()), 3, "x"})}};
        SimFixture sim;
        // The fault replaces the backend's answer, so the client sees exactly this body and
        // nothing the backend might have normalised.
        sim->setFault("GET", kEvents, clubsim::Fault{.status = 200, .body = body.dump()});
        ApiService api;
        const EventsResponse response = awaitTask(api.getEvents());
        // Must come before at(0): a failing QCOMPARE returns from the test, so an empty list is
        // never indexed.
        QCOMPARE(response.events.size(), 1); // items that are not objects are skipped
        const EventEntry& e = response.events.at(0);
        // The order here has to match the order of the values in the data rows, since the
        // comparison goes by position.
        const QStringList got{e.id,
                              e.teamId,
                              e.type,
                              e.trainingLocation,
                              e.date,
                              e.trainingTime,
                              e.matchOpponent,
                              e.matchLocation,
                              e.matchTime,
                              e.matchOpponentLogoUrl,
                              e.convocationLocation,
                              e.convocationTime,
                              e.competitionTitle};
        QCOMPARE(got, fields);
    }

    // All these bodies arrive with status 200. Blank text and valid JSON of the wrong shape give
    // an empty list; only text that cannot be parsed is an error.
    void otherShapesGiveTheEmptyList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty") << QByteArray(" \n ") << false;
        QTest::newRow("list") << QByteArray(R"([{"id":1}])") << false;
        QTest::newRow("events not a list") << QByteArray(R"({"events":{"id":1}})") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << true;
    }
    void otherShapesGiveTheEmptyList()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        SimFixture sim;
        sim->setFault("GET", kEvents, clubsim::Fault{.status = 200, .body = body.toStdString()});
        ApiService api;
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getEvents()));
            // A read that throws leaves nothing behind, while in the other branch the empty list
            // is cached just like a full one.
            QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
        } else {
            QVERIFY(awaitTask(api.getEvents()).events.isEmpty());
            QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
        }
    }

    void cachedReadKeysSharingAndExpiry()
    {
        SimFixture sim(seed());
        QDateTime now = QDateTime::currentDateTime();
        // The lambda holds a reference, so assigning to now moves the clock for the code under
        // test without any real waiting.
        Clock::setNowProvider([&now] { return now; });
        // Holds the first answer back for 150 ms so that the second read begins while the first is
        // still under way. Two separate services must then share that single request.
        sim->setFault("GET", kEvents, clubsim::Fault{.delayMs = 150, .times = 1});
        ApiService first;
        ApiService second;
        auto a = first.getEvents();
        // A team id of blanks is trimmed to nothing and means all teams, so this read has the same
        // key as the one before.
        auto b = second.getEvents(QStringLiteral("  "));
        QCOMPARE(awaitTask(std::move(a)).events.size(), 2);
        QCOMPARE(awaitTask(std::move(b)).events.size(), 2);
        QCOMPARE(sim->countRequests("GET", kEvents), size_t(1));
        QVERIFY(sim->requests().at(0).rawQuery.empty());

        // The id is trimmed both in the query and in the key; otherwise " 7 " and "7" would be
        // cached as two entries.
        const EventsResponse team = awaitTask(first.getEvents(QStringLiteral(" 7 ")));
        QCOMPARE(team.events.size(), 1);
        QCOMPARE(sim->requests().back().rawQuery, std::string("team_id=7"));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("events:team:7")));

        // At 19,999 ms the full list still comes from the cache, so the count stays at 2: one full
        // read and one team read.
        now = now.addMSecs(19999);
        awaitTask(first.getEvents());
        QCOMPARE(sim->countRequests("GET", kEvents), size_t(2));
        // At exactly 20,000 ms the entry has expired and a third request goes out. The read one
        // millisecond earlier did not extend its life, so age counts from storing and not from
        // last use.
        now = now.addMSecs(1);
        awaitTask(first.getEvents());
        QCOMPARE(sim->countRequests("GET", kEvents), size_t(3));
    }

    void failedReadFailsWithTheCode()
    {
        SimFixture sim(seed());
        // The fault applies once, so the second read below reaches the seeded data. The error text
        // carries the status but not the "busy" body.
        sim->setFault("GET", kEvents, clubsim::Fault{.status = 503, .body = "busy", .times = 1});
        ApiService api;
        QCOMPARE(errorText(failureOf(api.getEvents())), QStringLiteral("Exception: HTTP 503"));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
        QCOMPARE(awaitTask(api.getEvents()).events.size(), 2);
    }

    void createSendsElevenKeysAsJson()
    {
        SimFixture sim(seed());
        ApiService api;
        warmCache(api);
        awaitTask(api.createEvent(sampleFields()));
        const auto post = sim->requests("POST", kEvents).at(0);
        QCOMPARE(post.header("Content-Type"), std::string("application/json; charset=utf-8"));
        // The convocation place and time always go out empty on creation.
        QCOMPARE(QString::fromStdString(post.body),
                 QStringLiteral(
                     R"({"team_id":"7","type":"match","training_location":"","training_date":"2026-11-14",)"
                     R"("training_time":"","match_opponent":"FC Lorme","match_location":"Stade Municipal",)"
                     R"("match_time":"14:30","convocation_location":"","convocation_time":"",)"
                     R"("competition_title":"Coupe du district"})"));
        expectEventWriteDropped();
        // Were the team list still cached, it would show only the seeded event. The fresh read
        // gives that one and the new one, in this order.
        const EventsResponse after = awaitTask(api.getEvents(QStringLiteral("7")));
        QCOMPARE(after.events.size(), 2);
        QCOMPARE(after.events.at(1).matchOpponent, QStringLiteral("FC Lorme"));
    }

    void createWithLogoUploadsAMultipartForm()
    {
        SimFixture sim(seed());
        QTemporaryDir dir;
        // The length is 8 signature bytes plus the 6 of "-bytes". The non-ASCII byte and the mixed
        // line ends would expose any text conversion on the way. The same literal and length are
        // repeated in the checks below and must change together.
        const QString path = writeFile(dir, QStringLiteral("logo lorme.png"), QByteArray("\x89PNG\r\n\x1a\n-bytes", 14));
        QVERIFY(!path.isEmpty());

        ApiService api;
        warmCache(api);
        awaitTask(api.createEvent(sampleFields(), path));
        const auto post = sim->requests("POST", kEvents).at(0);
        // rfind with position 0 is a starts-with test; the boundary that follows is left open.
        QVERIFY(post.header("Content-Type").rfind("multipart/form-data; boundary=", 0) == 0);
        // The form carries the same eleven fields in the same order as the JSON write, blanks
        // included, with the file last.
        QCOMPARE(
            partsSummary(post),
            QStringLiteral("team_id=7|type=match|training_location=|training_date=2026-11-14|training_time=|"
                           "match_opponent=FC Lorme|match_location=Stade Municipal|match_time=14:30|"
                           "convocation_location=|convocation_time=|competition_title=Coupe du district|"
                           "image@logo lorme.png"));
        // The summary above has just proved that this part exists, so the pointer can be
        // dereferenced.
        const clubsim::FormPart* image = post.part("image");
        QCOMPARE(image->contentType, std::string("application/octet-stream"));
        QCOMPARE(image->content, std::string("\x89PNG\r\n\x1a\n-bytes", 14));
        expectEventWriteDropped();

        // The backend keeps the logo and serves it at the address it gives back.
        const EventEntry created = awaitTask(api.getEvents()).events.last();
        QVERIFY(!created.matchOpponentLogoUrl.isEmpty());
        // A plain client fetches the logo, without ApiService, so the stored address must be
        // complete enough to be used on its own.
        HttpRequest get;
        get.url = QUrl(created.matchOpponentLogoUrl);
        const HttpResponse logo = awaitTask(HttpClient().send(get));
        QCOMPARE(logo.status, 200);
        QCOMPARE(logo.body, QByteArray("\x89PNG\r\n\x1a\n-bytes", 14));
    }

    // The demo data has no logo yet: the backend's first logo update adds that collection to its
    // store while it updates the event, and must still store and serve the logo.
    void firstLogoUpdateOnTheDemoData()
    {
        SimFixture sim;
        sim->loadSeedFile(ZELK_SOURCE_DIR "/tools/club-sim/seed/demo.json");
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("crest.png"), "crest-bytes");
        QVERIFY(!path.isEmpty());

        ApiService api;
        // Takes the id from the data itself, so the test needs only that the demo file holds at
        // least one event.
        const EventEntry before = awaitTask(api.getEvents()).events.at(0);
        awaitTask(api.updateEvent(before.id, sampleFields(), path));
        const EventsResponse after = awaitTask(api.getEvents());
        // Looks the event up by id, so the test does not depend on where the backend puts an
        // updated event in the list.
        const auto updated = std::find_if(after.events.cbegin(), after.events.cend(),
                                          [&before](const EventEntry& e) { return e.id == before.id; });
        QVERIFY(updated != after.events.cend());
        QCOMPARE(updated->matchOpponent, QStringLiteral("FC Lorme"));
        HttpRequest get;
        get.url = QUrl(updated->matchOpponentLogoUrl);
        QCOMPARE(awaitTask(HttpClient().send(get)).body, QByteArray("crest-bytes"));
    }

    void unreadableLogoFailsBeforeAnyRequest()
    {
        SimFixture sim(seed());
        ApiService api;
        // This read is the single request counted at the end, and it puts the entry in the cache
        // that the failed writes must leave alone.
        awaitTask(api.getEvents());
        const QString missing = QStringLiteral("/nonexistent/dir/logo.png");
        QVERIFY_THROWS_EXCEPTION(AppError, awaitTask(api.createEvent(sampleFields(), missing)));
        QVERIFY_THROWS_EXCEPTION(
            AppError, awaitTask(api.updateEvent(QStringLiteral("1"), sampleFields(), missing, true)));
        QCOMPARE(sim->requests().size(), size_t(1));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
    }

    // With neither a file nor the removal flag an update is a JSON PUT. Either of them turns it
    // into a multipart POST to the same event path.
    void updateChoosesPutOrMultipartPost()
    {
        SimFixture sim(seed());
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("new.jpg"), "jpeg");
        QVERIFY(!path.isEmpty());
        ApiService api;

        warmCache(api);
        awaitTask(api.updateEvent(QStringLiteral("1"), sampleFields()));
        expectEventWriteDropped();
        const auto put = sim->requests("PUT", kEvents).at(0);
        QCOMPARE(put.rawPath, kEvents + "/1");
        // Here the convocation place and time go out as given, whereas creation blanks them.
        QCOMPARE(QString::fromStdString(put.body),
                 QStringLiteral(
                     R"({"team_id":"7","type":"match","training_location":"","training_date":"2026-11-14",)"
                     R"("training_time":"","match_opponent":"FC Lorme","match_location":"Stade Municipal",)"
                     R"("match_time":"14:30","convocation_location":"Parking","convocation_time":"13:30",)"
                     R"("competition_title":"Coupe du district"})"));

        // The previous check left these entries dropped, so they must be read again before the
        // next write can be seen to drop them.
        warmCache(api);
        awaitTask(api.updateEvent(QStringLiteral("1"), sampleFields(), QString(), true));
        expectEventWriteDropped();
        // The log keeps growing, so the newest matching request is the one just sent.
        auto post = sim->requests("POST", kEvents + "/1").back();
        QVERIFY(partsSummary(post).endsWith(QStringLiteral("competition_title=Coupe du district|"
                                                           "remove_match_opponent_logo=1")));
        QCOMPARE(post.part("image"), nullptr);
        QVERIFY(partsSummary(post).contains(
            QStringLiteral("convocation_location=Parking|convocation_time=13:30")));

        // With both given, the removal flag is sent ahead of the image.
        awaitTask(api.updateEvent(QStringLiteral("1"), sampleFields(), path, true));
        post = sim->requests("POST", kEvents + "/1").back();
        QVERIFY(partsSummary(post).endsWith(QStringLiteral("remove_match_opponent_logo=1|image@new.jpg")));
        awaitTask(api.updateEvent(QStringLiteral("1"), sampleFields(), path));
        post = sim->requests("POST", kEvents + "/1").back();
        QVERIFY(
            partsSummary(post).endsWith(QStringLiteral("competition_title=Coupe du district|image@new.jpg")));
        // Still one PUT after four updates: the three with a file or the flag went out as POST
        // only.
        QCOMPARE(sim->requests("PUT", kEvents).size(), size_t(1));

        const EventEntry stored = awaitTask(api.getEvents()).events.at(0);
        QCOMPARE(stored.convocationLocation, QStringLiteral("Parking"));
        QVERIFY(stored.matchOpponentLogoUrl.endsWith(QStringLiteral("new.jpg")));
    }

    void deleteDropsEveryConvocation()
    {
        SimFixture sim(seed());
        ApiService api;
        warmCache(api);
        // Event 2 belongs to team 8, yet the convocation of match 1 must go as well: a deletion
        // does not look at which match a cached convocation is for.
        awaitTask(api.deleteEvent(QStringLiteral("2")));
        QCOMPARE(sim->requests("DELETE", kEvents).at(0).rawPath, kEvents + "/2");
        expectEventWriteDropped();
        QCOMPARE(awaitTask(api.getEvents()).events.size(), 1);
    }

    // Only 200 counts as success for a write. Even 201 and 204 fail with their status, and the
    // body's "ok" changes nothing.
    void failedWritesDropNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("201") << 201;
        QTest::newRow("204") << 204;
        QTest::newRow("404") << 404;
    }
    void failedWritesDropNothing()
    {
        QFETCH(int, status);
        SimFixture sim(seed());
        ApiService api;
        warmCache(api);
        // Set after warming, because the method "*" would catch the event reads too. The pattern
        // also covers the bare events path, since createEvent(), which has no id to append, is
        // expected to fail the same way.
        sim->setFault("*", kEvents + "/*", clubsim::Fault{.status = status, .body = "{\"ok\":true}"});
        const QString expected = QStringLiteral("Exception: HTTP %1").arg(status);
        QCOMPARE(errorText(failureOf(api.createEvent(sampleFields()))), expected);
        QCOMPARE(errorText(failureOf(api.updateEvent(QStringLiteral("1"), sampleFields()))), expected);
        QCOMPARE(errorText(failureOf(api.deleteEvent(QStringLiteral("1")))), expected);
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("convocation_list:1|7|")));
    }

    void identifiers()
    {
        SimFixture sim(seed());
        sim->setFault("*", kEvents + "/:id", clubsim::Fault{.status = 200, .body = "{}"});
        ApiService api;
        // The id is encoded as one path segment. A raw "/" or ".." would lead out of the events
        // path, and a raw "?" would turn the rest of the id into a query, hence the check that the
        // query is empty.
        awaitTask(api.deleteEvent(QStringLiteral("../players/1")));
        awaitTask(api.updateEvent(QStringLiteral("a?b#c"), sampleFields()));
        QCOMPARE(sim->requests().at(0).rawPath, kEvents + "/..%2Fplayers%2F1");
        QCOMPARE(sim->requests().at(1).rawPath, kEvents + "/a%3Fb%23c");
        QVERIFY(sim->requests().at(1).rawQuery.empty());

        // Clears the two requests above, so that a count of 0 shows that an empty id fails before
        // anything is sent, on the multipart route as well.
        sim->clearLog();
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.deleteEvent(QString())));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError,
                                 awaitTask(api.updateEvent(QString(), sampleFields(), QString(), true)));
        QCOMPARE(sim->requests().size(), size_t(0));
    }

    void uploadDeadlineCoversTheHeadersThenEachPause()
    {
        SimFixture sim(seed());
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("l.png"), "png");
        QVERIFY(!path.isEmpty());
        // The ordinary deadline is far below the 300 ms header delay used next, so a passing
        // upload proves that the upload deadline is the one in force.
        api::timeouts().requestMs = 100;
        api::timeouts().uploadMs = 500;
        ApiService api;
        const std::string body = "{\"success\":true,\"padding\":\"" + std::string(200, 'x') + "\"}";
        // Headers in time and a body that keeps coming: the upload takes longer than its
        // deadline and is not cut.
        sim->setFault("POST", kEvents, clubsim::Fault{.body = body, .delayMs = 300, .stallMs = 350, .times = 1});
        // The headers take 300 ms and the pause 350 ms, each under 500, though together they make
        // 650. A deadline on the whole transfer would fail here.
        awaitTask(api.createEvent(sampleFields(), path));
        // Headers that come too late fail the upload.
        sim->setFault("POST", kEvents, clubsim::Fault{.delayMs = 1000, .times = 1});
        QVERIFY_THROWS_EXCEPTION(TimeoutError, awaitTask(api.createEvent(sampleFields(), path)));
        // So does a body that stops coming for longer than the deadline.
        sim->setFault("POST", kEvents, clubsim::Fault{.body = body, .stallMs = 3000, .times = 1});
        QVERIFY_THROWS_EXCEPTION(TimeoutError, awaitTask(api.createEvent(sampleFields(), path)));
    }
};

// Runs with a core application and no GUI, which still provides the event loop. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(ApiEventsTest)
#include "tst_api_events.moc"
