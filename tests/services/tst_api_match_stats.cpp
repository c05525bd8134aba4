// Match statistics, match flags and coach tactics against the local club backend.

#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;

namespace {

// These paths carry no query string. They serve both to plant faults and to look up recorded
// requests, and they are compared with rawPath, which is the target without its query.
const std::string kStats = clubsim::kClubApi + "/match-stats";
const std::string kFlags = clubsim::kClubApi + "/match-flags";
const std::string kTactics = clubsim::kClubApi + "/coach-tactics";

// An empty passer still writes assister_name as an empty text. The rankings below expect such a
// goal to count for the scorer and to add nobody to the passers.
Json goal(int minute, const std::string& scorer, const std::string& passer)
{
    return Json{{"type", "goal"}, {"minute", minute}, {"player_name", scorer}, {"assister_name", passer}};
}

// Two teams with one match each: three goals in S1 for team 7 and one in S2 for team 9. Team ids
// are numbers in custom_teams but texts in match_stats, and only the team rows hold a category, so
// the category checks below depend on both lists agreeing. Changing a goal here changes the totals
// expected in statsRankingsFromTheBackend.
Json seed()
{
    Json teams = Json::array();
    teams.push_back({{"id", 7},
                     {"name", "U13 A"},
                     {"category", "U13"},
                     {"is_scorenco", 1},
                     {"scorenco_team_id", "4521"}});
    teams.push_back({{"id", 9},
                     {"name", "Seniors A"},
                     {"category", "Seniors"},
                     {"is_scorenco", 1},
                     {"scorenco_team_id", "4600"}});
    Json stats = Json::array();
    stats.push_back({{"id", 1},
                     {"match_id", "S1"},
                     {"team_id", "7"},
                     {"team_label", "U13 A"},
                     {"match_date", "2026-09-20"},
                     {"events",
                      {goal(12, "Lina Morel", "Hugo Bernard"), goal(40, "Lina Morel", ""),
                       goal(55, "Noa Petit", "Lina Morel")}}});
    stats.push_back({{"id", 2},
                     {"match_id", "S2"},
                     {"team_id", "9"},
                     {"team_label", "Seniors A"},
                     {"match_date", "2026-09-21"},
                     {"events", {goal(3, "Karim Diallo", "")}}});
    return Json{{"custom_teams", teams}, {"match_stats", stats}};
}

// Flattens each entry to name=total and keeps the incoming order, so one list comparison checks
// names, totals and rank together.
QStringList ranking(const QList<StatsLeaderEntry>& rows)
{
    QStringList out;
    for (const auto& r : rows) {
        out << QStringLiteral("%1=%2").arg(r.name).arg(r.total);
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one that has a matching _data slot once
// per row. Each test builds its own SimFixture and ApiService. Tests of real behaviour start from
// seed() and let the simulated backend answer; tests of parsing and errors plant a Fault, which
// replaces the answer with a chosen status and body. Requests are then read back from the fixture
// to check what was sent.
class ApiMatchStatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statsQuery_data()
    {
        QTest::addColumn<QString>("teamId"); // "-": not given
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("query");
        // With neither filter given, the target has to be the bare path, without a trailing
        // question mark.
        QTest::newRow("neither") << "-"
                                 << "-"
                                 << "";
        // An empty filter is left out just like a missing one, so no team_id= appears in the
        // query.
        QTest::newRow("empty team and a category") << ""
                                                   << "U13"
                                                   << "category=U13";
        // Values are sent as given, without trimming: the leading space of the team becomes %20,
        // and the plus sign becomes %2B because a bare plus can be read as a space in a query.
        QTest::newRow("both, untrimmed") << " 7"
                                         << "U 13+"
                                         << "team_id=%207&category=U%2013%2B";
        QTest::newRow("team only") << "7"
                                   << ""
                                   << "team_id=7";
    }
    void statsQuery()
    {
        QFETCH(QString, teamId);
        QFETCH(QString, category);
        QFETCH(QString, query);
        SimFixture sim(seed());
        ApiService api;
        // The data table holds plain strings, so the dash stands for an absent optional. This
        // keeps "not given" apart from "given but empty".
        const auto given = [](const QString& v) {
            return v == u"-" ? std::nullopt : std::optional<QString>(v);
        };
        awaitTask(api.getMatchStats(given(teamId), given(category)));
        // Taking index 0 also requires that the stats call is the first request made; the count at
        // the end rules out a repeated GET.
        const auto request = sim->requests().at(0);
        QCOMPARE(request.rawPath, kStats);
        QCOMPARE(QString::fromStdString(request.target),
                 QString::fromStdString(kStats) + (query.isEmpty() ? "" : "?" + query));
        QCOMPARE(sim->countRequests("GET", kStats), size_t(1));
    }

    void statsRankingsFromTheBackend()
    {
        SimFixture sim(seed());
        ApiService api;
        const MatchStatsResponse all = awaitTask(api.getMatchStats());
        // Karim Diallo and Noa Petit both have one goal. Karim is seeded later yet expected first,
        // so ties follow name order here and not seed order.
        QCOMPARE(ranking(all.scorers), (QStringList{"Lina Morel=2", "Karim Diallo=1", "Noa Petit=1"}));
        QCOMPARE(ranking(all.passers), (QStringList{"Hugo Bernard=1", "Lina Morel=1"}));
        QCOMPARE(all.scorers.at(0).teamLabel, QStringLiteral("U13 A"));
        QCOMPARE(all.scorers.at(0).teamCategory, QStringLiteral("U13"));

        // The team is passed as nullopt to filter by category alone. That leaves match S2, whose
        // single goal has no passer, hence the empty passers list.
        const MatchStatsResponse seniors =
            awaitTask(api.getMatchStats(std::nullopt, QStringLiteral("Seniors")));
        QCOMPARE(ranking(seniors.scorers), QStringList{"Karim Diallo=1"});
        QVERIFY(seniors.passers.isEmpty());

        // A saved match adds its goals; a second save of the same match replaces them.
        awaitTask(api.saveMatchStats(QStringLiteral("S3"), QStringLiteral("9"), QStringLiteral("Seniors A"),
                                     QStringLiteral("2026-09-28"), {goal(10, "Karim Diallo", "Eli Roux")}));
        awaitTask(api.saveMatchStats(QStringLiteral("S3"), QStringLiteral("9"), QStringLiteral("Seniors A"),
                                     QStringLiteral("2026-09-28"),
                                     {goal(10, "Karim Diallo", "Eli Roux"), goal(70, "Karim Diallo", "")}));
        // Karim has one goal from S2 and two from the second save of S3, giving 3. If the saves
        // added up, he would have 4 and Eli Roux would have 2 passes.
        const MatchStatsResponse team = awaitTask(api.getMatchStats(QStringLiteral("9")));
        QCOMPARE(ranking(team.scorers), QStringList{"Karim Diallo=3"});
        QCOMPARE(ranking(team.passers), QStringList{"Eli Roux=1"});
    }

    // The total column is raw JSON spliced into the body, so the quotes in "\"12\"" make it a JSON
    // text. Whole numbers and numeric texts are read; anything else becomes 0 without an error,
    // and that includes 12.0, because it is written as a fraction.
    void statsReading_data()
    {
        QTest::addColumn<QByteArray>("total");
        QTest::addColumn<int>("expected");
        QTest::newRow("12") << QByteArray("12") << 12;
        QTest::newRow("text 12") << QByteArray("\"12\"") << 12;
        QTest::newRow("12.0") << QByteArray("12.0") << 0;
        QTest::newRow("12.5") << QByteArray("12.5") << 0;
        QTest::newRow("text x") << QByteArray("\"x\"") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
    }
    void statsReading()
    {
        QFETCH(QByteArray, total);
        QFETCH(int, expected);
        SimFixture sim;
        // The body also holds two malformed parts: a plain text among the scorers, which must be
        // skipped so that one entry remains, and a text in place of the passers list, which must
        // read as empty.
        const std::string body =
            R"({"scorers":[{"name":"A","total":)" + total.toStdString() +
            R"(,"team_label":"U13 A","team_category":"U13","team_id":7},"x"],"passers":"none"})";
        sim->setFault("GET", kStats, clubsim::Fault{.status = 200, .body = body});
        ApiService api;
        const MatchStatsResponse stats = awaitTask(api.getMatchStats());
        QCOMPARE(stats.scorers.size(), 1);
        QCOMPARE(stats.scorers.at(0).total, qint64(expected));
        QCOMPARE(stats.scorers.at(0).teamCategory, QStringLiteral("U13"));
        QVERIFY(stats.passers.isEmpty());
    }

    void statsFailuresAlwaysCarryTheBody()
    {
        SimFixture sim(seed());
        ApiService api;
        // The star matches both GET and POST, and times is 2 because one read and one save follow.
        // The colon and space stay in the message even when the body is empty.
        sim->setFault("*", kStats, clubsim::Fault{.status = 503, .body = "", .times = 2});
        QCOMPARE(errorText(failureOf(api.getMatchStats())), QStringLiteral("Exception: HTTP 503: "));
        QCOMPARE(errorText(failureOf(api.saveMatchStats({}, {}, {}, {}, {}))),
                 QStringLiteral("Exception: HTTP 503: "));
        // The body is trimmed before it joins the message.
        sim->setFault("*", kStats, clubsim::Fault{.status = 400, .body = " bad match \n", .times = 1});
        QCOMPARE(errorText(failureOf(api.getMatchStats())), QStringLiteral("Exception: HTTP 400: bad match"));
        // A blank body with status 200 counts as an empty result, not as a parse failure.
        sim->setFault("GET", kStats, clubsim::Fault{.status = 200, .body = "  ", .times = 1});
        QVERIFY(awaitTask(api.getMatchStats()).scorers.isEmpty());
    }

    void saveStatsBody()
    {
        SimFixture sim(seed());
        ApiService api;
        // Loading the events first puts events:all in the cache. Without this call the last check
        // would have no entry to find.
        awaitTask(api.getEvents());
        awaitTask(api.saveMatchStats(QStringLiteral("S4"), QStringLiteral("7"), QStringLiteral("U13 A"),
                                     QStringLiteral("2026-10-04"), {goal(90, "Lina Morel", "")}));
        // The comparison is on exact text, so it fixes key order, compact spacing, the minute as a
        // number and the empty assister_name being sent.
        QCOMPARE(
            QString::fromStdString(sim->requests("POST", kStats).at(0).body),
            QStringLiteral(
                R"({"match_id":"S4","team_id":"7","team_label":"U13 A","match_date":"2026-10-04",)"
                R"("events":[{"type":"goal","minute":90,"player_name":"Lina Morel","assister_name":""}]})"));
        // Saving match statistics must leave the cached events in place.
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
    }

    // Expected flags are written as match|team|postponed, with 1 or 0 at the end.
    void flagsReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("flags");
        // The text item is skipped, the number 5 is read as the text 5, and missing identifiers
        // become empty instead of dropping the flag.
        QTest::newRow("list") << QByteArray(
                                     R"({"flags":[{"match_id":"A_B","team_id":"T9","postponed":1},"x",)"
                                     R"({"match_id":5,"postponed":"true"},{"postponed":"0"}]})")
                              << QStringList{"A_B|T9|1", "5||1", "||0"};
        // A single object under "flag" is read as a list of one when there is no "flags" list.
        QTest::newRow("one flag") << QByteArray(R"({"flag":{"match_id":"M","team_id":"T","postponed":true}})")
                                  << QStringList{"M|T|1"};
        QTest::newRow("empty list wins over flag")
            << QByteArray(R"({"flags":[],"flag":{"match_id":"M"}})") << QStringList{};
        // Here "flags" is an object, so it is passed over and "flag" is used. An empty list, as in
        // the row above, still counts as a list and blocks that fallback.
        QTest::newRow("flags not a list")
            << QByteArray(R"({"flags":{"match_id":"M"},"flag":{"match_id":"N"}})") << QStringList{"N||0"};
        // Reading postponed is strict: across these rows 1, true and the texts "1" and "true" mean
        // yes. The number 2, the fraction 1.0 and the upper-case TRUE all mean no.
        QTest::newRow("postponed 2, yes, TRUE, 1.0")
            << QByteArray(
                   R"({"flags":[{"postponed":2},{"postponed":"yes"},{"postponed":"TRUE"},{"postponed":1.0},{"postponed":"1"}]})")
            << QStringList{"||0", "||0", "||0", "||0", "||1"};
        QTest::newRow("list body") << QByteArray(R"([{"match_id":"M"}])") << QStringList{};
        QTest::newRow("empty body") << QByteArray("") << QStringList{};
    }
    void flagsReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, flags);
        SimFixture sim;
        // The planted answer bypasses the backend's own data, so the fixture needs no seed.
        sim->setFault("GET", kFlags, clubsim::Fault{.status = 200, .body = body.toStdString()});
        ApiService api;
        QStringList got;
        for (const auto& f : awaitTask(api.getMatchFlags())) {
            got << f.matchId + u'|' + f.teamId + u'|' + (f.postponed ? u'1' : u'0');
        }
        QCOMPARE(got, flags);
    }

    void setFlagRoundTrip()
    {
        SimFixture sim(seed());
        ApiService api;
        const MatchFlag set = awaitTask(api.setMatchFlag(QStringLiteral("A_B"), QStringLiteral("T9"), true));
        QCOMPARE(sim->requests("POST", kFlags).at(0).body,
                 std::string(R"({"match_id":"A_B","team_id":"T9","postponed":true})"));
        QVERIFY(set.postponed);
        // Same match and team as before, so this updates the stored flag. Three saves therefore
        // leave two flags, A_B switched off and C switched on.
        awaitTask(api.setMatchFlag(QStringLiteral("A_B"), QStringLiteral("T9"), false));
        QCOMPARE(sim->requests("POST", kFlags).at(1).body,
                 std::string(R"({"match_id":"A_B","team_id":"T9","postponed":false})"));
        awaitTask(api.setMatchFlag(QStringLiteral("C"), QStringLiteral("T9"), true));
        QStringList got;
        for (const auto& f : awaitTask(api.getMatchFlags())) {
            got << f.matchId + u'|' + (f.postponed ? u'1' : u'0');
        }
        QCOMPARE(got, (QStringList{"A_B|0", "C|1"}));

        // Whatever a 200 answer holds, the result is the flag that was asked for.
        sim->setFault("POST", kFlags,
                      clubsim::Fault{.status = 200, .body = R"({"flag":{"postponed":0}} junk)", .times = 1});
        const MatchFlag echoed = awaitTask(api.setMatchFlag(QStringLiteral("X"), QStringLiteral("Y"), true));
        QCOMPARE(echoed.matchId, QStringLiteral("X"));
        QCOMPARE(echoed.teamId, QStringLiteral("Y"));
        QVERIFY(echoed.postponed);

        // Flag errors show the status alone: the body "down" must not appear in the message,
        // unlike with match statistics.
        sim->setFault("*", kFlags, clubsim::Fault{.status = 500, .body = "down", .times = 2});
        QCOMPARE(errorText(failureOf(api.getMatchFlags())), QStringLiteral("Exception: HTTP 500"));
        QCOMPARE(errorText(failureOf(api.setMatchFlag(QStringLiteral("X"), QString(), false))),
                 QStringLiteral("Exception: HTTP 500"));
    }

    void tacticsRoundTrip()
    {
        SimFixture sim(seed());
        ApiService api;
        // The second slot has no player and an integer 0 for y. The body expected below still
        // carries empty player texts and writes y as 0.0. The formation 4-3-3 is not passed in by
        // this test, yet it must be in the body.
        const QList<CoachTacticsSlot> placed{
            {QStringLiteral("gk"), QStringLiteral("GB"), QStringLiteral("1"), QStringLiteral("Lina Morel"),
             0.5, 1.0},
            {QStringLiteral("st"), QStringLiteral("BU"), QString(), QString(), 0.25, 0}};
        awaitTask(api.saveCoachTactics(QStringLiteral("E12"), QStringLiteral("7"), placed));
        QCOMPARE(
            QString::fromStdString(sim->requests("POST", kTactics).at(0).body),
            QStringLiteral(
                R"({"match_id":"E12","team_id":"7","formation":"4-3-3","slots":[)"
                R"({"slot_id":"gk","label":"GB","player_id":"1","player_name":"Lina Morel","x":0.5,"y":1.0},)"
                R"({"slot_id":"st","label":"BU","player_id":"","player_name":"","x":0.25,"y":0.0}]})"));
        // Reads back what was just saved, so the slot order and the coordinates have to survive
        // both directions.
        const CoachTacticsBoard board =
            awaitTask(api.getCoachTactics(QStringLiteral("E12"), QStringLiteral("7")));
        QCOMPARE(sim->requests("GET", kTactics).at(0).rawQuery, std::string("match_id=E12&team_id=7"));
        QCOMPARE(board.boardSlots.size(), 2);
        QCOMPARE(board.boardSlots.at(0).playerName, QStringLiteral("Lina Morel"));
        QCOMPARE(board.boardSlots.at(0).x, 0.5);
        QCOMPARE(board.boardSlots.at(0).y, 1.0);
        QCOMPARE(board.boardSlots.at(1).slotId, QStringLiteral("st"));

        // Both identifiers always go out, even empty; an unknown board is empty.
        QVERIFY(awaitTask(api.getCoachTactics(QStringLiteral("E12"), QString())).boardSlots.isEmpty());
        // The board was saved under team 7, so asking with an empty team finds nothing. Index 1 is
        // this second read.
        QCOMPARE(sim->requests("GET", kTactics).at(1).rawQuery, std::string("match_id=E12&team_id="));
    }

    // A missing or null coordinate becomes 0, but one of the wrong type makes the whole read fail.
    // Unlike the totals in the statistics, a number given as text is refused. The y of 2 shows
    // that values above 1 are kept as they are.
    void tacticsReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result"); // slots as "id:x:y", or "fail"
        QTest::newRow("no x") << QByteArray(R"({"formation":"4-4-2","slots":[{"slot_id":"a","y":2}]})")
                              << "a:0:2";
        QTest::newRow("null y, skipped item")
            << QByteArray(R"({"slots":[1,{"slot_id":"b","x":0.75,"y":null}]})") << "b:0.75:0";
        QTest::newRow("x as text fails") << QByteArray(R"({"slots":[{"slot_id":"a","x":"0.5"}]})") << "fail";
        QTest::newRow("y as bool fails") << QByteArray(R"({"slots":[{"slot_id":"a","y":true}]})") << "fail";
        // A wrong container, be it an object for slots or a list as the whole body, gives an empty
        // board and no error.
        QTest::newRow("slots not a list") << QByteArray(R"({"slots":{"slot_id":"a"}})") << "";
        QTest::newRow("list body") << QByteArray(R"([{"slots":[]}])") << "";
    }
    void tacticsReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        SimFixture sim;
        sim->setFault("GET", kTactics, clubsim::Fault{.status = 200, .body = body.toStdString()});
        ApiService api;
        // The task is created once and moved into awaitTask on whichever path is taken. The row
        // fails only if awaiting it throws FormatError, so the call itself stays outside the
        // check.
        auto task = api.getCoachTactics(QStringLiteral("M"), QStringLiteral("T"));
        if (result == u"fail") {
            QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(std::move(task)));
            return;
        }
        QStringList got;
        for (const auto& s : awaitTask(std::move(task)).boardSlots) {
            got << QStringLiteral("%1:%2:%3").arg(s.slotId).arg(s.x).arg(s.y);
        }
        // An empty board joins to an empty string, which is what the rows with a wrong container
        // expect.
        QCOMPARE(got.join(u','), result);
    }

    void tacticsFailures()
    {
        SimFixture sim(seed());
        ApiService api;
        // With an empty body the message stops after the status, with no colon. Match statistics
        // keep the colon in the same case, so the two error formats are not interchangeable.
        sim->setFault("*", kTactics, clubsim::Fault{.status = 500, .body = "", .times = 2});
        QCOMPARE(errorText(failureOf(api.getCoachTactics(QStringLiteral("M"), QStringLiteral("T")))),
                 QStringLiteral("Exception: HTTP 500"));
        QCOMPARE(errorText(failureOf(api.saveCoachTactics(QStringLiteral("M"), QStringLiteral("T"), {}))),
                 QStringLiteral("Exception: HTTP 500"));
        // With a body, the trimmed text follows the status. Reading and saving must give the same
        // message, so the fault covers both calls.
        sim->setFault("*", kTactics, clubsim::Fault{.status = 403, .body = " locked ", .times = 2});
        QCOMPARE(errorText(failureOf(api.getCoachTactics(QStringLiteral("M"), QStringLiteral("T")))),
                 QStringLiteral("Exception: HTTP 403: locked"));
        QCOMPARE(errorText(failureOf(api.saveCoachTactics(QStringLiteral("M"), QStringLiteral("T"), {}))),
                 QStringLiteral("Exception: HTTP 403: locked"));
    }
};

// The guiless main runs the tests under QCoreApplication, so no display is needed. The moc file is
// included below because a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same unit.
QTEST_GUILESS_MAIN(ApiMatchStatsTest)
#include "tst_api_match_stats.moc"
