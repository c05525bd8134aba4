// The match-data client against the local backend: shared requests, the cache lifetimes, the
// success rule, failures, identifiers in paths and redirects; and the demo seed read back through the
// shared readers.

#include "services/net/app_error.h"
#include "core/clock.h"
#include "services/net/env_file.h"
#include "services/match_data.h"
#include "services/scorenco_service.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>
#include <fstream>

using clubsim::Json;

namespace {

// Runs ScorencoService against a simulated server that SimFixture starts with a seed document. A
// test may set a fault that changes or delays an answer, calls the service, and then looks at the
// document or failure it got and at the requests the server logged. Those counts are what tells a
// cached answer from a fresh one. Cache, timing and clock are static state that outlives a service
// object, so they are reset around the tests.
const char* const kKey = "scorenco-test-key";

// Team 77 gets one next match against team 12, an empty list of previous matches and one ranking
// row. The empty list is what failuresAreNotCached() expects once its fault is used up.
Json seedWithTeam()
{
    Json match = {
        {"id", 501},
        {"date", "2026-03-14T15:00:00"},
        {"teams",
         {{{"team_id", 77}, {"role", "home"}, {"is_team_of_club", 1}, {"name_in_club", "ZELK U15 A"}},
          {{"team_id", 12}, {"role", "away"}, {"is_team_of_club", 0}, {"name", "Stade Club"}}}}};
    return Json{
        {"scorenco_next_matches", {{"77", {{"competitions_event_detail_by_team_id", {match}}}}}},
        {"scorenco_previous_matches", {{"77", Json::array()}}},
        {"scorenco_rankings",
         {{"77", {{{"team_id", 77}, {"name", "ZELK U15 A"}, {"pts", 21}, {"rank", 2}}}}}},
    };
}

// Turns a missing failure into a visible text, so a comparison shows what went wrong instead of
// working on a null pointer.
QString messageOf(std::exception_ptr error)
{
    return error ? errorText(error) : QStringLiteral("<no failure>");
}

} // namespace

class ScorencoServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each table row. Without it, a document
    // cached earlier for team 77 could answer a read and upset the request counts.
    void init() { ScorencoService::clearCache(); }

    // Also runs after a failed check, which leaves the test function early. The clock provider of
    // lifetimesFollowTheClock() refers to a local variable there, so it must not stay installed
    // for later tests.
    void cleanup()
    {
        Clock::resetNowProvider();
        ScorencoService::timing() = ScorencoService::Timing{};
        ScorencoService::clearCache();
    }

    void overlappingReadsShareOneRequestWithTheKey()
    {
        SimFixture sim(seedWithTeam());
        sim->setScorencoKey(kKey);
        // The delay keeps the first request under way while the second read is made.
        sim->setFault("GET", "/team/next-matchs/:id", clubsim::Fault{.delayMs = 300});

        // Two service objects show that sharing does not depend on using the same one.
        ScorencoService first;
        ScorencoService second;
        // Both reads are made before either is awaited; awaiting the first in between would test
        // the cache instead of the sharing.
        auto a = first.getTeamNextMatches(QStringLiteral("77"));
        auto b = second.getTeamNextMatches(QStringLiteral("77"));
        const Json docA = awaitTask(std::move(a));
        const Json docB = awaitTask(std::move(b));

        QCOMPARE(docA, docB);
        QCOMPARE(matchdata::extractScorencoMatches(docA).size(), 1);
        const auto requests = sim->requests("GET", "/team/next-matchs/");
        // One logged request for two reads; the lines after it check its path and the headers it
        // carried.
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].target, std::string("/team/next-matchs/77"));
        QCOMPARE(requests[0].header("SCORENCO-API-KEY"), std::string(kKey));
        QCOMPARE(requests[0].header("Accept"), std::string("application/json"));
    }

    void wrongKeyIsRefusedByTheService()
    {
        SimFixture sim(seedWithTeam());
        // The server now expects a key other than the one the client sends, so it answers 401, and
        // that status is what the failure text reports.
        sim->setScorencoKey("another-key");
        ScorencoService service;
        QCOMPARE(messageOf(failureOf(service.getTeamRanking(QStringLiteral("77")))),
                 QStringLiteral("Exception: HTTP 401"));
    }

    void emptySuccessIsNullAndCached()
    {
        SimFixture sim(seedWithTeam());
        // A 204 has no body to decode; the read gives a null document instead of a decoding
        // failure.
        sim->setFault("GET", "/team/next-matchs/:id", clubsim::Fault{.status = 204, .body = std::string()});
        ScorencoService service;
        QVERIFY(awaitTask(service.getTeamNextMatches(QStringLiteral("77"))).is_null());
        // From here the server would answer with the seeded match, so a second null can come only
        // from the cache.
        sim->clearFaults();
        QVERIFY(awaitTask(service.getTeamNextMatches(QStringLiteral("77"))).is_null());
        QCOMPARE(sim->countRequests("GET", "/team/next-matchs/"), size_t(1));
    }

    void anyTwoHundredStatusIsSuccess()
    {
        SimFixture sim(seedWithTeam());
        // Tests two things at once: a success status other than 200, and blanks around the
        // document.
        sim->setFault("GET", "/team/ranking/:id",
                      clubsim::Fault{.status = 201, .body = std::string(" [1, 2] ")});
        ScorencoService service;
        QCOMPARE(awaitTask(service.getTeamRanking(QStringLiteral("77"))), Json({1, 2}));
    }

    // A document large enough to be decoded on the thread pool reads as a small one does.
    void largeDocumentReadsWhole()
    {
        SimFixture sim(seedWithTeam());
        Json rows = Json::array();
        for (int rank = 1; rank <= 3000; ++rank) {
            rows.push_back({{"team_id", rank}, {"name", "Club " + std::to_string(rank)}, {"pts", 3000 - rank}, {"rank", rank}});
        }
        // The exact text is built here so that its size can be checked before it is served.
        const std::string body = rows.dump();
        // Guards the test itself: if the rows became shorter and the text fell to 64 KiB or less,
        // the check would stop here instead of quietly reading a small document.
        QVERIFY(body.size() > 64 * 1024);
        sim->setFault("GET", "/team/ranking/:id", clubsim::Fault{.status = 200, .body = body});
        ScorencoService service;
        const Json document = awaitTask(service.getTeamRanking(QStringLiteral("77")));
        QCOMPARE(document.size(), size_t(3000));
        // The last row shows that nothing was cut off at the end; its points are 3000 - 3000 = 0.
        QCOMPARE(document.back().at("name").get<std::string>(), std::string("Club 3000"));
        QCOMPARE(document.back().at("pts").get<int>(), 0);
    }

    void failuresAreNotCached_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server error")
            << 500 << QStringLiteral("{\"detail\":\"boom\"}") << QStringLiteral("Exception: HTTP 500");
        QTest::newRow("not found") << 404 << QString() << QStringLiteral("Exception: HTTP 404");
        QTest::newRow("unavailable") << 503 << QStringLiteral("busy")
                                     << QStringLiteral("Exception: HTTP 503");
        // The status is a success but the body cannot be decoded, which must count as a failure
        // too. The expected text is just the start of the message, as the rest depends on the
        // decoder.
        QTest::newRow("not json") << 200 << QStringLiteral("<html>") << QStringLiteral("FormatException: ");
        // Large enough to be decoded on the thread pool: its failure comes back the same way.
        QTest::newRow("large, not json") << 200 << QStringLiteral("<html>") + QString(100 * 1024, u'x')
                                         << QStringLiteral("FormatException: ");
    }

    void failuresAreNotCached()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        SimFixture sim(seedWithTeam());
        // The fault holds for one request, so the second read reaches the seeded answer without
        // clearing anything.
        sim->setFault("GET", "/team/previous-matchs/:id",
                      clubsim::Fault{.status = status, .body = body.toStdString(), .times = 1});
        ScorencoService service;
        const QString message = messageOf(failureOf(service.getTeamPreviousMatches(QStringLiteral("77"))));
        QVERIFY2(message.startsWith(expected), qPrintable(message));
        // Nothing was kept: the next read asks again and gets the document.
        QCOMPARE(awaitTask(service.getTeamPreviousMatches(QStringLiteral("77"))), Json::array());
        // One request failed and one succeeded; a count of 1 would mean the failure had been kept.
        QCOMPARE(sim->countRequests("GET", "/team/previous-matchs/"), size_t(2));
    }

    void waitersOfAFailedRequestAllFail()
    {
        SimFixture sim(seedWithTeam());
        // The delay lets the second read join the request before it fails.
        sim->setFault("GET", "/team/ranking/:id", clubsim::Fault{.status = 500, .delayMs = 200});
        ScorencoService service;
        auto a = service.getTeamRanking(QStringLiteral("77"));
        auto b = service.getTeamRanking(QStringLiteral("77"));
        QCOMPARE(messageOf(failureOf(std::move(a))), QStringLiteral("Exception: HTTP 500"));
        // The second waiter must get the same failure and must not hang or send a request of its
        // own.
        QCOMPARE(messageOf(failureOf(std::move(b))), QStringLiteral("Exception: HTTP 500"));
        QCOMPARE(sim->countRequests("GET", "/team/ranking/"), size_t(1));
    }

    void lifetimesFollowTheClock()
    {
        SimFixture sim(seedWithTeam());
        QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        // The provider reads the variable by reference, so changing now moves the clock without
        // any real waiting.
        Clock::setNowProvider([&now] { return now; });
        ScorencoService service;
        const QString id = QStringLiteral("77");

        awaitTask(service.getTeamNextMatches(id));
        awaitTask(service.getTeamRanking(id));
        // 29 s after the first read the next matches still come from the cache, and the count
        // stays at 1.
        now = now.addSecs(29);
        awaitTask(service.getTeamNextMatches(id));
        QCOMPARE(sim->countRequests("GET", "/team/next-matchs/"), size_t(1));
        // Together with the step before, this places the lifetime of the next matches between 29
        // and 31 s.
        now = now.addSecs(2); // 31 s after the first read
        awaitTask(service.getTeamNextMatches(id));
        QCOMPARE(sim->countRequests("GET", "/team/next-matchs/"), size_t(2));

        // 29 + 2 + 69 = 100 s. The ranking was read at the start and is still cached, so it lives
        // longer than the next matches.
        now = now.addSecs(69); // 100 s after the ranking was read
        awaitTask(service.getTeamRanking(id));
        QCOMPARE(sim->countRequests("GET", "/team/ranking/"), size_t(1));
        // 100 + 21 = 121 s, and now the ranking is asked for again: its lifetime lies between 100
        // and 121 s.
        now = now.addSecs(21); // 121 s
        awaitTask(service.getTeamRanking(id));
        QCOMPARE(sim->countRequests("GET", "/team/ranking/"), size_t(2));

        // Each read has its own key: the previous matches of the same team were never read.
        awaitTask(service.getTeamPreviousMatches(id));
        QCOMPARE(sim->countRequests("GET", "/team/previous-matchs/"), size_t(1));
    }

    void identifiersAreOneEncodedSegment()
    {
        // The seed is keyed by the plain identifier, so the document is found only if the server
        // decodes the path back to exactly this text.
        SimFixture sim(Json{{"scorenco_rankings", {{"a/b?c#d%", {{"ok", true}}}}}});
        ScorencoService service;
        QCOMPARE(awaitTask(service.getTeamRanking(QStringLiteral("a/b?c#d%"))), Json({{"ok", true}}));
        const auto requests = sim->requests("GET", "/team/ranking/");
        QCOMPARE(requests.size(), size_t(1));
        // Unencoded, the slash would start a new segment, ? a query and # a fragment, and % would
        // be read as the start of an escape. They become %2F, %3F, %23 and %25.
        QCOMPARE(requests[0].rawPath, std::string("/team/ranking/a%2Fb%3Fc%23d%25"));

        // An empty identifier, or one the address would fold away, sends nothing.
        QString message = messageOf(failureOf(service.getTeamNextMatches(QString())));
        QVERIFY2(message.contains(QStringLiteral("team id")), qPrintable(message));
        message = messageOf(failureOf(service.getTeamPreviousMatches(QStringLiteral(".."))));
        QVERIFY2(message.contains(QStringLiteral("..")), qPrintable(message));
        // Counts requests of every kind; the one left is the ranking read above.
        QCOMPARE(sim->requests().size(), size_t(1));
    }

    void missingSettingFailsBeforeSending()
    {
        SimFixture sim(seedWithTeam());
        // The server is up and would log a request, so the count of 0 at the end shows that the
        // failure came before sending.
        EnvFile::removeValue(QStringLiteral("SCORENCO_API_KEY"));
        ScorencoService service;
        const auto error = failureOf(service.getTeamNextMatches(QStringLiteral("77")));
        // Has to come first, as rethrowing a null exception pointer is undefined.
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const SettingsError& e) {
            // The message must name the setting, so that whoever reads it knows what to fill in.
            QVERIFY(e.message().contains(QStringLiteral("SCORENCO_API_KEY")));
        } catch (...) {
            QFAIL("expected a settings error");
        }
        QCOMPARE(sim->requests().size(), size_t(0));
    }

    void slowAnswerTimesOut()
    {
        SimFixture sim(seedWithTeam());
        // The limit of 150 ms is a tenth of the 1500 ms delay, which leaves a wide margin on a
        // slow machine. cleanup() puts the default back.
        ScorencoService::timing().requestTimeoutMs = 150;
        sim->setFault("GET", "/team/next-matchs/:id", clubsim::Fault{.delayMs = 1500, .times = 1});
        ScorencoService service;
        const auto error = failureOf(service.getTeamNextMatches(QStringLiteral("77")));
        QVERIFY(error);
        try {
            // The type of the exception is the whole check, so the matching handler is empty and
            // any other type fails the test.
            std::rethrow_exception(error);
        } catch (const TimeoutError&) {
        } catch (...) {
            QFAIL("expected a time-out");
        }
    }

    void keyNeverFollowsARedirectToAnotherHost()
    {
        SimFixture sim(seedWithTeam());
        // A second server on an address of its own stands for the other host; its log shows
        // whether the redirect was followed.
        clubsim::Server other;
        other.start();
        const std::string elsewhere = other.baseUrl() + "/team/next-matchs/77";
        // The handler keeps its own copy of the address, since it runs later, when a request comes
        // in.
        sim->route("GET", "/moved/team/next-matchs/:id", [elsewhere](const clubsim::Request&) {
            clubsim::Response response = clubsim::Response::text("", 302);
            response.headers.emplace_back("Location", elsewhere);
            return response;
        });
        // Sends the client to the redirecting route. It needs the fixture's address, so it comes
        // after the fixture is built.
        EnvFile::setValue(QStringLiteral("SCORENCO_BASE_URL"), sim.baseUrl() + QStringLiteral("/moved"));
        ScorencoService service;
        // The read has to fail, as the redirect is the only answer it gets from the route.
        QVERIFY(failureOf(service.getTeamNextMatches(QStringLiteral("77"))));
        // No request at all reached the other host, so the key cannot have reached it either.
        QCOMPARE(other.requests().size(), size_t(0));
        other.stop();
    }

    void demoSeedReadsThroughTheSharedReaders()
    {
        // Reads the seed from the source tree, so a change to that file that the readers cannot
        // follow fails here.
        std::ifstream in(ZELK_SOURCE_DIR "/tools/club-sim/seed/fragments/scorenco.json");
        QVERIFY(in.good());
        const Json seed = Json::parse(in);
        SimFixture sim(seed);
        ScorencoService service;
        int teamsRead = 0;
        // The teams come from the next matches; the same identifiers must also have previous
        // matches and a ranking.
        for (const auto& [teamId, unused] : seed.at("scorenco_next_matches").items()) {
            const QString id = QString::fromStdString(teamId);
            const QList<Json> next = matchdata::extractScorencoMatches(awaitTask(service.getTeamNextMatches(id)));
            QVERIFY2(!next.isEmpty(), qPrintable(id));
            for (const Json& match : next) {
                const auto start = matchdata::parseScorencoDate(match);
                // Compared with the real clock, not the replaceable one: what is read as a next
                // match must still lie ahead when the test runs.
                QVERIFY(start && *start > QDateTime::currentDateTime());
                QVERIFY(matchdata::teamById(match, id));
                QVERIFY(!matchdata::teamName(*matchdata::opponentById(match, id)).isEmpty());
            }
            const QList<Json> previous =
                matchdata::extractScorencoMatches(awaitTask(service.getTeamPreviousMatches(id)));
            QVERIFY(!previous.isEmpty());
            for (const Json& match : previous) {
                // A previous match has been played, so the team's own side must carry a readable
                // score.
                QVERIFY(matchdata::scoreValue(matchdata::teamById(match, id)).has_value());
                QVERIFY(matchdata::parseScorencoDate(match) < QDateTime::currentDateTime());
            }
            const QList<Json> rows = matchdata::extractRankingRows(awaitTask(service.getTeamRanking(id)));
            const auto own = matchdata::findRankingRowById(rows, id);
            // The team must appear in its own ranking; this check also has to pass before the row
            // is used below.
            QVERIFY(own.has_value());
            QVERIFY(matchdata::RankingRow::fromJson(*own).rank >= 1);
            ++teamsRead;
        }
        // Without a lower bound, a seed with no teams would skip the loop and pass with nothing
        // checked.
        QVERIFY(teamsRead >= 6);
    }
};

QTEST_GUILESS_MAIN(ScorencoServiceTest)
#include "tst_scorenco_service.moc"
