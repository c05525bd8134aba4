// Convocations and attendance against the local club backend: the two cached reads, what a
// convocation save drops, and how failures read.

#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "core/clock.h"
#include "services/net/env_file.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;

namespace {

// Used both to place faults and to count requests. Reading and saving share this path, so the
// method given alongside it tells them apart.
const std::string kConvocation = clubsim::kClubApi + "/convocation";
const std::string kAttendance = clubsim::kClubApi + "/attendance";

// The same id and name shape serves the players of a convocation and both attendance lists.
Json player(const std::string& id, const std::string& name)
{
    return Json{{"player_id", id}, {"player_name", name}};
}

// M1 is published and complete; M2 is a draft with no place, date or time. Both belong to team 7,
// so a test can change one match and check that the other is left alone.
Json seed()
{
    Json convocations = Json::array();
    convocations.push_back({{"match_id", "M1"},
                            {"team_id", "7"},
                            {"convocation_location", "Stade"},
                            {"convocation_date", "2026-10-03"},
                            {"convocation_time", "13:30"},
                            {"is_published", 1},
                            {"players", {player("1", "Lina Morel"), player("2", "Hugo Bernard")}}});
    convocations.push_back(
        {{"match_id", "M2"}, {"team_id", "7"}, {"is_published", 0}, {"players", {player("3", "Noa Petit")}}});
    Json attendance = Json::array();
    // The team is stored with a leading blank. Attendance sends the identifier untrimmed, so the
    // attendance test asks for " 7" and finds this record.
    attendance.push_back({{"match_id", "M1"},
                          {"team_id", " 7"},
                          {"present", {player("1", "Lina Morel")}},
                          {"absent", {player("2", "Hugo Bernard")}}});
    return Json{{"convocations", convocations}, {"attendance", attendance}};
}

// Flattens entries to "id:name" texts so that a whole list fits into one comparison. A missing
// part leaves its side empty: an entry with id 5 and no name becomes "5:".
QStringList names(const QList<AttendanceEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries) {
        out << e.playerId + u':' + e.playerName;
    }
    return out;
}

// Asks by exact key, so the tests also fix how keys are built:
// "convocation_details:match|team|draft:flag" and "convocation_list:match|team|". The cache is a
// single instance, so it does not matter which ApiService did the reading.
bool cached(const QString& key)
{
    return ResponseCache::instance().hasEntry(key);
}

} // namespace

// The tests watch two things side by side: the backend's request log, which tells whether a read
// really went out, and the cache keys, which tell what was remembered. Each builds a SimFixture
// first, then an ApiService.
class ApiConvocationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, including failed ones. Clock and
    // time-outs are global, so a change would otherwise reach the next test; the clock provider
    // also refers to a local variable that is gone by then.
    void cleanup()
    {
        Clock::resetNowProvider();
        api::timeouts() = api::Timeouts{};
    }

    void detailsKeyQueryAndReading()
    {
        SimFixture sim(seed());
        ApiService api;
        // The third argument asks for drafts too. The team is trimmed before it is used, so " 7 "
        // becomes 7 in both the query and the cache key.
        const ConvocationDetails details =
            awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral(" 7 "), true));
        QCOMPARE(sim->requests().at(0).rawQuery, std::string("match_id=M1&team_id=7&include_draft=1"));
        QVERIFY(cached(QStringLiteral("convocation_details:M1|7|draft:true")));
        QCOMPARE(names(details.players), (QStringList{"1:Lina Morel", "2:Hugo Bernard"}));
        QCOMPARE(details.convocationLocation, QStringLiteral("Stade"));
        QCOMPARE(details.convocationDate, QStringLiteral("2026-10-03"));
        QCOMPARE(details.convocationTime, QStringLiteral("13:30"));
        QVERIFY(details.isPublished);

        // Without a team the parameter is left out of the query, but the key keeps its empty place
        // between the bars. Drafts are off by default, which drops include_draft and gives the key
        // its own "draft:false" ending.
        awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QString()));
        QCOMPARE(sim->requests().at(1).rawQuery, std::string("match_id=M1"));
        QVERIFY(cached(QStringLiteral("convocation_details:M1||draft:false")));
    }

    void detailsRecordReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<bool>("published");
        QTest::addColumn<QString>("place");
        // The flag accepts the text "1", and a numeric place is taken over as the text "12".
        QTest::newRow("text 1 is published")
            << QByteArray(R"({"is_published":"1","convocation_location":12})") << QStringList{} << true
            << "12";
        QTest::newRow("text true is not")
            << QByteArray(R"({"is_published":"true"})") << QStringList{} << false << "";
        // Six items give three entries. An item is dropped when it is not an object or when id and
        // name are both empty, which removes {}, the one with an empty id and "Lina". A single
        // blank is not trimmed and so counts as an id, giving " :". The flag here is a JSON true,
        // which is accepted as published.
        QTest::newRow("odd player items")
            << QByteArray(
                   R"({"players":[{"player_name":"Sans Id"},{},{"player_id":""," x":1},"Lina",{"player_id":" "},)"
                   R"({"player_id":5}],"is_published":true})")
            << QStringList{":Sans Id", " :", "5:"} << true << "";
        // A list is not searched for a convocation inside it; the result is the empty record.
        QTest::newRow("list body") << QByteArray(R"([{"players":[]}])") << QStringList{} << false << "";
        QTest::newRow("empty body") << QByteArray("  ") << QStringList{} << false << "";
    }
    void detailsRecordReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, players);
        QFETCH(bool, published);
        QFETCH(QString, place);
        SimFixture sim;
        sim->setFault("GET", kConvocation, clubsim::Fault{.status = 200, .body = body.toStdString()});
        ApiService api;
        const ConvocationDetails details =
            awaitTask(api.getConvocationDetails(QStringLiteral("M"), QString()));
        QCOMPARE(names(details.players), players);
        QCOMPARE(details.isPublished, published);
        QCOMPARE(details.convocationLocation, place);
        // A successful answer is remembered even when it yields an empty record, so the next read
        // within its lifetime is served without a request.
        QVERIFY(cached(QStringLiteral("convocation_details:M||draft:false")));
    }

    void notFoundIsTheEmptyConvocationForTwentySeconds()
    {
        SimFixture sim(seed());
        QDateTime now = QDateTime::currentDateTime();
        // The lambda captures the variable by reference, so changing it moves the clock for the
        // cache without any waiting.
        Clock::setNowProvider([&now] { return now; });
        ApiService api;
        // The draft of M2 stays hidden without include_draft: the backend answers 404.
        const ConvocationDetails details =
            awaitTask(api.getConvocationDetails(QStringLiteral("M2"), QStringLiteral("7")));
        QVERIFY(details.players.isEmpty());
        QVERIFY(!details.isPublished);
        // At 19 seconds the empty answer is still remembered and the count stays at 1. One more
        // second makes 20, where it has expired, so the limit itself no longer counts as fresh.
        now = now.addSecs(19);
        awaitTask(api.getConvocationDetails(QStringLiteral("M2"), QStringLiteral("7")));
        QCOMPARE(sim->countRequests("GET", kConvocation), size_t(1));
        now = now.addSecs(1);
        awaitTask(api.getConvocationDetails(QStringLiteral("M2"), QStringLiteral("7")));
        QCOMPARE(sim->countRequests("GET", kConvocation), size_t(2));

        // The draft read has a key of its own, so the remembered "not found" of the published read
        // cannot hide the draft.
        const ConvocationDetails draft =
            awaitTask(api.getConvocationDetails(QStringLiteral("M2"), QStringLiteral("7"), true));
        QCOMPARE(names(draft.players), QStringList{"3:Noa Petit"});
    }

    // A backend that could not be reached is not an empty convocation: the read fails and nothing
    // is remembered, so the next read asks again.
    void failedExchangeFailsAndCachesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("dropped connection") << 0;
        QTest::newRow("no server") << 1;
        QTest::newRow("time-out") << 2;
    }
    void failedExchangeFailsAndCachesNothing()
    {
        QFETCH(int, mode);
        SimFixture sim(seed());
        ApiService api;
        std::exception_ptr error;
        if (mode == 0) {
            // Limited to one request, so the retry at the end reaches the seeded backend.
            sim->setFault("GET", kConvocation, clubsim::Fault{.dropConnection = true, .times = 1});
            error = failureOf(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7"), true));
            QVERIFY(isA<NetworkError>(error));
        } else if (mode == 1) {
            // Points the client at a local port where no server is expected to listen. The service
            // already exists at this point, so the address has to be looked up at the time of the
            // call. It is set back before the retry.
            EnvFile::setValue(QStringLiteral("WP_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
            error = failureOf(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7"), true));
            QVERIFY(isA<NetworkError>(error));
            EnvFile::setValue(QStringLiteral("WP_BASE_URL"), sim.baseUrl());
        } else {
            // The client gives up after 200 ms while the answer takes 900 ms. The retry also runs
            // under the short limit; cleanup restores the default afterwards.
            api::timeouts().requestMs = 200;
            sim->setFault("GET", kConvocation, clubsim::Fault{.delayMs = 900, .times = 1});
            error = failureOf(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7"), true));
            QVERIFY(isA<TimeoutError>(error));
        }
        QVERIFY(!cached(QStringLiteral("convocation_details:M1|7|draft:true")));
        // A failed read must also remove its in-flight mark. If it stayed, a later read of the
        // same key would join an exchange that has already ended and would not send a request.
        QVERIFY(!ResponseCache::instance().isInFlight(QStringLiteral("convocation_details:M1|7|draft:true")));
        const ConvocationDetails retry =
            awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7"), true));
        QCOMPARE(retry.players.size(), 2);
    }

    void otherStatusesFailWithTheCode()
    {
        SimFixture sim(seed());
        ApiService api;
        // Two uses, one for each of the two reads that follow. The body "oops" is missing from
        // both messages, which carry the code only.
        sim->setFault("GET", kConvocation, clubsim::Fault{.status = 500, .body = "oops", .times = 2});
        QCOMPARE(errorText(failureOf(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7")))),
                 QStringLiteral("Exception: HTTP 500"));
        QCOMPARE(errorText(failureOf(api.getConvocation(QStringLiteral("M1"), QStringLiteral("7")))),
                 QStringLiteral("Exception: HTTP 500"));
        QVERIFY(!cached(QStringLiteral("convocation_details:M1|7|draft:false")));
        QVERIFY(!cached(QStringLiteral("convocation_list:M1|7|")));

        // A list answer without a convocation is a failure (code only) too.
        QCOMPARE(errorText(failureOf(api.getConvocation(QStringLiteral("M9"), QStringLiteral("7")))),
                 QStringLiteral("Exception: HTTP 404"));

        // Status 200 alone is not enough to be remembered: a body that cannot be parsed throws and
        // leaves no entry behind.
        sim->setFault("GET", kConvocation, clubsim::Fault{.status = 200, .body = "<html>", .times = 1});
        QVERIFY_THROWS_EXCEPTION(
            FormatError, awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7"))));
        QVERIFY(!cached(QStringLiteral("convocation_details:M1|7|draft:false")));
    }

    void convocationListIsShared()
    {
        SimFixture sim(seed());
        sim->setFault("GET", kConvocation, clubsim::Fault{.delayMs = 120, .times = 1});
        ApiService api;
        // Both reads are created before either is awaited, and " 7" and "7 " trim to the same key,
        // so one request has to serve them both.
        auto a = api.getConvocation(QStringLiteral("M1"), QStringLiteral(" 7"));
        // This service is a temporary that is destroyed at the end of the statement. The task must
        // therefore not depend on the object that created it, and the sharing has to go through
        // the single cache.
        auto b = ApiService().getConvocation(QStringLiteral("M1"), QStringLiteral("7 "));
        QCOMPARE(names(awaitTask(std::move(a))), (QStringList{"1:Lina Morel", "2:Hugo Bernard"}));
        QCOMPARE(awaitTask(std::move(b)).size(), 2);
        QCOMPARE(sim->countRequests("GET", kConvocation), size_t(1));
        QCOMPARE(sim->requests().at(0).rawQuery, std::string("match_id=M1&team_id=7"));
        QVERIFY(cached(QStringLiteral("convocation_list:M1|7|")));
    }

    void saveBodies()
    {
        SimFixture sim(seed());
        ApiService api;
        // The second player has no id, like a guest. The save keeps such an entry and sends an
        // empty player_id, which the first body below confirms.
        const QList<AttendanceEntry> players{{QStringLiteral("1"), QStringLiteral("Lina Morel")},
                                             {QString(), QStringLiteral("Invité")}};
        // The place, the time and the omitted date are empty, so their keys are left out of the
        // body and not sent as empty texts. The published flag defaults to true.
        awaitTask(
            api.setConvocation(QStringLiteral("M3"), QStringLiteral("7"), QString(), QString(), players));
        // Place and time come before the players and the date after them, although the body is
        // ordered place, date, time. These are plain texts, so only the comparison below would
        // reveal a swap.
        awaitTask(api.setConvocation(QStringLiteral("M3"), QStringLiteral("7"), QStringLiteral("Stade"),
                                     QStringLiteral("09:45"), {}, QStringLiteral("2026-10-10"), false));
        // An empty player list is still sent as [], unlike an empty place. That is how a save
        // clears the players, as the read at the end shows.
        awaitTask(api.setConvocation(QStringLiteral("M3"), QStringLiteral("7"), QString(), QString(), {},
                                     QString(), true));
        const auto posts = sim->requests("POST", kConvocation);
        QCOMPARE(posts.at(0).header("Content-Type"), std::string("application/json; charset=utf-8"));
        QCOMPARE(
            QString::fromStdString(posts.at(0).body),
            QStringLiteral(
                R"({"match_id":"M3","team_id":"7","is_published":true,"players":)"
                R"([{"player_id":"1","player_name":"Lina Morel"},{"player_id":"","player_name":"Invité"}]})"));
        QCOMPARE(QString::fromStdString(posts.at(1).body),
                 QStringLiteral(
                     R"({"match_id":"M3","team_id":"7","convocation_location":"Stade",)"
                     R"("convocation_date":"2026-10-10","convocation_time":"09:45","is_published":false,)"
                     R"("players":[]})"));
        QCOMPARE(QString::fromStdString(posts.at(2).body),
                 QStringLiteral(R"({"match_id":"M3","team_id":"7","is_published":true,"players":[]})"));

        // The backend keeps the place, date and time a later save leaves out.
        const ConvocationDetails stored =
            awaitTask(api.getConvocationDetails(QStringLiteral("M3"), QStringLiteral("7"), true));
        QCOMPARE(stored.convocationLocation, QStringLiteral("Stade"));
        QCOMPARE(stored.convocationDate, QStringLiteral("2026-10-10"));
        // The second save had set the flag to false, so this value comes from the third one. Flag
        // and players are replaced by each save.
        QVERIFY(stored.isPublished);
        QVERIFY(stored.players.isEmpty());
    }

    // Identifiers holding "|" cannot build another pair's key: (5, "2|x") and ("5|2", "x") are two
    // reads, and saving one drops only its own.
    void keysOfDifferentPairsNeverMeet()
    {
        SimFixture sim(seed());
        ApiService api;
        const QString a1 = QStringLiteral("5"), a2 = QStringLiteral("2|x");
        const QString b1 = QStringLiteral("5|2"), b2 = QStringLiteral("x");
        // Joined without encoding, both pairs would give "5|2|x". With the bar encoded inside an
        // identifier they become "5|2%7Cx" and "5%7C2|x". Neither match is in the seed, and the
        // empty answers are remembered just the same.
        awaitTask(api.getConvocationDetails(a1, a2));
        awaitTask(api.getConvocationDetails(b1, b2));
        QCOMPARE(sim->countRequests("GET", kConvocation), size_t(2));
        QVERIFY(cached(QStringLiteral("convocation_details:5%7C2|x|draft:false")));
        awaitTask(api.setConvocation(a1, a2, QString(), QString(), {}));
        // Served from the cache, so the count stays at 2. The first pair was dropped by its save,
        // and reading it again brings the count to 3.
        awaitTask(api.getConvocationDetails(b1, b2));
        QCOMPARE(sim->countRequests("GET", kConvocation), size_t(2));
        awaitTask(api.getConvocationDetails(a1, a2));
        QCOMPARE(sim->countRequests("GET", kConvocation), size_t(3));
    }

    void saveDropsThatMatchAndTeamOnly()
    {
        SimFixture sim(seed());
        ApiService api;
        // Fills six entries: three reads of M1 with team 7 that a save must drop, and three that
        // it must leave alone, namely another match, another team and the events. Calling it again
        // asks the backend only for what is missing.
        const auto warm = [&api] {
            awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("7")));
            awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral(" 7 "), true));
            awaitTask(api.getConvocation(QStringLiteral("M1"), QStringLiteral("7")));
            awaitTask(api.getConvocationDetails(QStringLiteral("M2"), QStringLiteral("7"), true));
            awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("8")));
            awaitTask(api.getEvents());
        };
        warm();
        // Identifiers passed with blanks still drop the reads, which were keyed on the trimmed team.
        awaitTask(api.setConvocation(QStringLiteral("M1"), QStringLiteral(" 7 "), QStringLiteral("Stade"),
                                     QString(), {{QStringLiteral("1"), QStringLiteral("Lina Morel")}}));
        QVERIFY(!cached(QStringLiteral("convocation_details:M1|7|draft:false")));
        QVERIFY(!cached(QStringLiteral("convocation_details:M1|7|draft:true")));
        QVERIFY(!cached(QStringLiteral("convocation_list:M1|7|")));
        QVERIFY(cached(QStringLiteral("convocation_details:M2|7|draft:true")));
        QVERIFY(cached(QStringLiteral("convocation_details:M1|8|draft:false")));
        QVERIFY(cached(QStringLiteral("events:all")));
        // The first 30 characters end right after the blank and the 7, which shows that the body
        // carries the team as given. Only the cache key uses the trimmed form.
        QCOMPARE(sim->requests("POST", kConvocation).at(0).body.substr(0, 30),
                 std::string("{\"match_id\":\"M1\",\"team_id\":\" 7"));

        // "M1" with its team "7" must not drop the reads of a match "M1x" or team "77".
        awaitTask(api.getConvocationDetails(QStringLiteral("M1x"), QStringLiteral("7")));
        awaitTask(api.getConvocationDetails(QStringLiteral("M1"), QStringLiteral("77")));
        awaitTask(api.setConvocation(QStringLiteral("M1"), QStringLiteral("7"), QString(), QString(), {}));
        QVERIFY(cached(QStringLiteral("convocation_details:M1x|7|draft:false")));
        QVERIFY(cached(QStringLiteral("convocation_details:M1|77|draft:false")));

        // The save just before removed the reads of M1 with team 7, so they are loaded again to
        // give the failing save something to drop.
        warm();
        // The save counts 204 as a failure. The entries may go only after a successful save, so
        // the draft read has to be there still.
        sim->setFault("POST", kConvocation, clubsim::Fault{.status = 204, .times = 1});
        QCOMPARE(errorText(failureOf(api.setConvocation(QStringLiteral("M1"), QStringLiteral("7"), QString(),
                                                        QString(), {}))),
                 QStringLiteral("Exception: HTTP 204"));
        QVERIFY(cached(QStringLiteral("convocation_details:M1|7|draft:true")));
    }

    void saveThenReadAgain()
    {
        SimFixture sim(seed());
        ApiService api;
        QCOMPARE(awaitTask(api.getConvocation(QStringLiteral("M1"), QStringLiteral("7"))).size(), 2);
        // The first read left the list in the cache. Without the drop that follows a successful
        // save, the last read would return the two old players and not the new one.
        awaitTask(api.setConvocation(QStringLiteral("M1"), QStringLiteral("7"), QString(), QString(),
                                     {{QStringLiteral("9"), QStringLiteral("Zoé Roux")}}));
        QCOMPARE(names(awaitTask(api.getConvocation(QStringLiteral("M1"), QStringLiteral("7")))),
                 QStringList{"9:Zoé Roux"});
    }

    void attendance()
    {
        SimFixture sim(seed());
        ApiService api;
        // The team identifier goes out as given, blanks included.
        const AttendanceResponse answer =
            awaitTask(api.getAttendance(QStringLiteral("M1"), QStringLiteral(" 7")));
        QCOMPARE(sim->requests().at(0).rawQuery, std::string("match_id=M1&team_id=%207"));
        QCOMPARE(names(answer.present), QStringList{"1:Lina Morel"});
        QCOMPARE(names(answer.absent), QStringList{"2:Hugo Bernard"});

        // A null team leaves the parameter out of the query altogether.
        awaitTask(api.getAttendance(QStringLiteral("M1"), QString()));
        QCOMPARE(sim->requests().at(1).rawQuery, std::string("match_id=M1"));
        QCOMPARE(sim->countRequests("GET", kAttendance), size_t(2)); // never cached

        // A match without attendance is not a failure; both lists come back empty.
        const AttendanceResponse none =
            awaitTask(api.getAttendance(QStringLiteral("M9"), QStringLiteral("7")));
        QVERIFY(none.present.isEmpty() && none.absent.isEmpty());
    }

    void attendanceFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // empty: the empty answer
        // A body of blanks counts as no body, so nothing follows the code. In the next row the
        // text is trimmed and joined to the code with a dash.
        QTest::newRow("500 without body") << 500 << QByteArray(" ") << "Exception: HTTP 500";
        QTest::newRow("500 with body")
            << 500 << QByteArray(" server error\n") << "Exception: HTTP 500 - server error";
        // 404 means that nothing was recorded, so the answer is empty and the body is ignored.
        QTest::newRow("404 with body") << 404 << QByteArray("{\"code\":\"x\"}") << "";
        QTest::newRow("200 list") << 200 << QByteArray("[1]") << "";
        // Each list is checked for its own type: an object and a text are both read as an empty
        // list.
        QTest::newRow("200 lists not lists") << 200 << QByteArray(R"({"present":{},"absent":"x"})") << "";
    }
    void attendanceFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        SimFixture sim(seed());
        sim->setFault("GET", kAttendance, clubsim::Fault{.status = status, .body = body.toStdString()});
        ApiService api;
        // The expected message selects the branch: an empty one stands for a read that succeeds
        // with two empty lists, any other for a read that must fail with exactly that text.
        if (message.isEmpty()) {
            const AttendanceResponse answer =
                awaitTask(api.getAttendance(QStringLiteral("M1"), QStringLiteral("7")));
            QVERIFY(answer.present.isEmpty() && answer.absent.isEmpty());
        } else {
            QCOMPARE(errorText(failureOf(api.getAttendance(QStringLiteral("M1"), QStringLiteral("7")))),
                     message);
        }
    }
};

// Supplies main() with a QCoreApplication, so these tests have an event loop but need no display.
// The .moc include has to follow because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ApiConvocationsTest)
#include "tst_api_convocations.moc"
