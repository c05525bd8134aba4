// Teams and categories against the local club backend, and the club structure built from them.

#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/club_structure_service.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;

namespace {

// These paths serve as exact addresses for faults and as beginnings of paths for the request log:
// requests("PUT", kTeams) also finds a request sent to kTeams + "/2".
const std::string kTeams = clubsim::kClubApi + "/custom-teams";
const std::string kCategories = clubsim::kClubApi + "/custom-categories";

// The flag is passed as Json rather than bool, so that a row can hold 1, "1" or true, the forms
// the reader accepts.
Json team(int id, const std::string& name, const std::string& category, const Json& isScorenco,
          const std::string& scorencoId)
{
    return Json{{"id", id},
                {"name", name},
                {"category", category},
                {"is_scorenco", isScorenco},
                {"scorenco_team_id", scorencoId},
                {"created_at", "2026-08-01 10:00:00"}};
}

// One team is linked and the other is not, so the structure tests can expect "Seniors A" alone
// while the plain list has two teams. The category names match those used by the teams, which the
// renaming test relies on.
Json seed()
{
    Json teams = Json::array();
    teams.push_back(team(1, "Seniors A", "Seniors", 1, "4521"));
    teams.push_back(team(2, "U13 B", "U13", 0, ""));
    Json categories = Json::array();
    categories.push_back({{"id", 1}, {"name", "Seniors"}});
    categories.push_back({{"id", 2}, {"name", "U13"}});
    return Json{{"custom_teams", teams}, {"custom_categories", categories}};
}

// Keeps the order of the list, so comparing the names also checks the sorting.
QStringList teamNames(const QList<CustomTeamEntry>& teams)
{
    QStringList names;
    for (const auto& t : teams) {
        names << t.name;
    }
    return names;
}

} // namespace

// Two kinds of state outlive a single ApiService object: the cache behind
// ResponseCache::instance() and the values behind api::timeouts(). Tests look into the cache by
// its keys, "custom_teams:all" and "events:all", and compare that with the backend's request log
// to tell a cached answer from a fresh read.
class ApiTeamsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, even when a check has failed,
    // so the short request time set by one test does not reach the next.
    void cleanup() { api::timeouts() = api::Timeouts{}; }

    void teamReading_data()
    {
        QTest::addColumn<QByteArray>("isScorenco"); // JSON text, empty: key absent
        QTest::addColumn<bool>("linked");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        // The text "1" counts as set but the text "true" in the next row does not, so the reader
        // does not simply take any non-empty text as true.
        QTest::newRow("text 1") << QByteArray("\"1\"") << true;
        QTest::newRow("text true") << QByteArray("\"true\"") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void teamReading()
    {
        QFETCH(QByteArray, isScorenco);
        QFETCH(bool, linked);
        // The identifiers are numbers here while the entry holds text, so 3 and 4521 must come
        // back as "3" and "4521".
        Json object{{"id", 3},
                    {"name", " U15 "},
                    {"category", "U15"},
                    {"scorenco_team_id", 4521},
                    {"updated_at", "x"}};
        // For the "absent" row the key is left out altogether. Parsing the empty text would throw,
        // so the guard is needed as well.
        if (!isScorenco.isEmpty()) {
            object["is_scorenco"] = Json::parse(isScorenco.toStdString());
        }
        SimFixture sim;
        // A fault with status 200 acts as a prepared answer in place of the store. Of the three
        // entries only the object is a team; the text and the number are dropped, hence a size of
        // 1.
        sim->setFault("GET", kTeams,
                      clubsim::Fault{.status = 200, .body = Json{{"teams", {object, "skip", 4}}}.dump()});
        ApiService api;
        const CustomTeamsResponse response = awaitTask(api.getCustomTeams());
        QCOMPARE(response.teams.size(), 1);
        const CustomTeamEntry& t = response.teams.at(0);
        QCOMPARE(t.isScorenco, linked);
        QCOMPARE(t.id, QStringLiteral("3"));
        QCOMPARE(t.name, QStringLiteral(" U15 ")); // not trimmed
        QCOMPARE(t.scorencoTeamId, QStringLiteral("4521"));
    }

    void unexpectedShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray("  ");
        // A bare list is not accepted as the list of teams, even though its entry has an
        // identifier; the teams must sit under "teams".
        QTest::newRow("list") << QByteArray(R"([{"id":1}])");
        QTest::newRow("teams not a list") << QByteArray(R"({"teams":"x","categories":{}})");
    }
    void unexpectedShapes()
    {
        QFETCH(QByteArray, body);
        SimFixture sim(seed());
        // Both resources get the same body, so one row tests the two readers. The seeded teams and
        // categories must not show through.
        sim->setFault("GET", kTeams, clubsim::Fault{.status = 200, .body = body.toStdString()});
        sim->setFault("GET", kCategories, clubsim::Fault{.status = 200, .body = body.toStdString()});
        ApiService api;
        QVERIFY(awaitTask(api.getCustomTeams()).teams.isEmpty());
        // An answer without usable teams is still a successful read and is kept in the cache like
        // any other.
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("custom_teams:all")));
        QVERIFY(awaitTask(api.getCustomCategories()).categories.isEmpty());
    }

    void teamsAreCachedCategoriesAreNot()
    {
        SimFixture sim(seed());
        // The answer is held back for 100 ms and both calls are made before either is awaited, so
        // no finished answer exists when the second one is made. The fault applies once.
        sim->setFault("GET", kTeams, clubsim::Fault{.delayMs = 100, .times = 1});
        ApiService api;
        auto a = api.getCustomTeams();
        // The temporary service is gone at the end of this statement, before its task is awaited,
        // so the task must not depend on that object. It also shows that sharing works across
        // service objects.
        auto b = ApiService().getCustomTeams();
        QCOMPARE(awaitTask(std::move(a)).teams.size(), 2);
        QCOMPARE(awaitTask(std::move(b)).teams.size(), 2);
        awaitTask(api.getCustomTeams());
        // Three reads, two overlapping and one later, cost a single request.
        QCOMPARE(sim->countRequests("GET", kTeams), size_t(1));

        const CustomCategoriesResponse categories = awaitTask(api.getCustomCategories());
        QCOMPARE(categories.categories.size(), 2);
        QCOMPARE(categories.categories.at(0).id, QStringLiteral("1"));
        QCOMPARE(categories.categories.at(1).name, QStringLiteral("U13"));
        awaitTask(api.getCustomCategories());
        QCOMPARE(sim->countRequests("GET", kCategories), size_t(2));
    }

    void teamWrites()
    {
        SimFixture sim(seed());
        ApiService api;
        // Fills two cache entries, so the checks after the write can show that the teams entry is
        // dropped while the events entry stays.
        awaitTask(api.getCustomTeams());
        awaitTask(api.getEvents());

        // The null identifier is sent as an empty string, not as null or a missing key. In the
        // arguments it comes before the flag, in the body after it.
        awaitTask(api.createCustomTeam(QStringLiteral("U11 C"), QStringLiteral("U11"), QString(), false));
        QCOMPARE(
            QString::fromStdString(sim->requests("POST", kTeams).at(0).body),
            QStringLiteral(R"({"name":"U11 C","category":"U11","is_scorenco":false,"scorenco_team_id":""})"));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("custom_teams:all")));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("events:all")));
        // Two seeded teams plus the new one: the read reaches the backend because the write
        // removed the cached list.
        QCOMPARE(awaitTask(api.getCustomTeams()).teams.size(), 3);

        // Spaces in the name are sent as typed. The team was seeded as not linked, so the flag and
        // 7788 read back below can come only from this write.
        awaitTask(api.updateCustomTeam(QStringLiteral("2"), QStringLiteral(" U13 B "), QStringLiteral("U13"),
                                       QStringLiteral("7788"), true));
        const auto put = sim->requests("PUT", kTeams).at(0);
        QCOMPARE(put.rawPath, kTeams + "/2");
        QCOMPARE(QString::fromStdString(put.body),
                 QStringLiteral(
                     R"({"name":" U13 B ","category":"U13","is_scorenco":true,"scorenco_team_id":"7788"})"));
        const CustomTeamEntry updated = awaitTask(api.getCustomTeams()).teams.at(1);
        QVERIFY(updated.isScorenco);
        QCOMPARE(updated.scorencoTeamId, QStringLiteral("7788"));

        awaitTask(api.deleteCustomTeam(QStringLiteral("1")));
        QCOMPARE(sim->requests("DELETE", kTeams).at(0).rawPath, kTeams + "/1");
        // Three teams less the deleted one. A cached list would still hold three, so this also
        // shows that deleting drops the entry.
        QCOMPARE(awaitTask(api.getCustomTeams()).teams.size(), 2);
    }

    void categoryWritesDropNothing()
    {
        SimFixture sim(seed());
        ApiService api;
        // Puts the teams in the cache before the category writes; creating, renaming and deleting
        // a category must each leave that entry in place.
        awaitTask(api.getCustomTeams());

        awaitTask(api.createCustomCategory(QStringLiteral("Veterans")));
        QCOMPARE(sim->requests("POST", kCategories).at(0).body, std::string(R"({"name":"Veterans"})"));
        awaitTask(api.updateCustomCategory(QStringLiteral("2"), QStringLiteral("U13 Elite")));
        const auto put = sim->requests("PUT", kCategories).at(0);
        QCOMPARE(put.rawPath, kCategories + "/2");
        QCOMPARE(put.body, std::string(R"({"name":"U13 Elite"})"));
        awaitTask(api.deleteCustomCategory(QStringLiteral("1")));
        QCOMPARE(sim->requests("DELETE", kCategories).at(0).rawPath, kCategories + "/1");
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("custom_teams:all")));

        // The cached list still shows the old category name until it is read again.
        QCOMPARE(awaitTask(api.getCustomTeams()).teams.at(1).category, QStringLiteral("U13"));
        // Clearing the cache forces a fresh read. It shows that the backend has carried the rename
        // over to team 2, whose category was "U13" in the seed.
        ResponseCache::instance().clear();
        QCOMPARE(awaitTask(api.getCustomTeams()).teams.at(1).category, QStringLiteral("U13 Elite"));
        QStringList names;
        for (const auto& c : awaitTask(api.getCustomCategories()).categories) {
            names << c.name;
        }
        // "Seniors" was deleted, "U13" renamed and "Veterans" added, so two names remain.
        QCOMPARE(names, (QStringList{"U13 Elite", "Veterans"}));
    }

    void failuresAndIdentifiers()
    {
        SimFixture sim(seed());
        ApiService api;
        awaitTask(api.getCustomTeams());
        // Even a 201 is a failure for creating a team. The fault replaces the answer of one
        // request and is then used up.
        sim->setFault("POST", kTeams, clubsim::Fault{.status = 201, .body = "{}", .times = 1});
        QCOMPARE(errorText(failureOf(api.createCustomTeam(QStringLiteral("X"), QString(), QString(), false))),
                 QStringLiteral("Exception: HTTP 201"));
        // A failed write leaves the cached list alone; the entry is dropped when the write
        // succeeds.
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("custom_teams:all")));
        // A duplicate category is refused by the backend; only the code is reported.
        QCOMPARE(errorText(failureOf(api.createCustomCategory(QStringLiteral("U13")))),
                 QStringLiteral("Exception: HTTP 409"));
        sim->setFault("GET", kCategories, clubsim::Fault{.status = 500, .body = "boom", .times = 1});
        QCOMPARE(errorText(failureOf(api.getCustomCategories())), QStringLiteral("Exception: HTTP 500"));

        // Empties the log, so the count of zero below covers just the four calls without an
        // identifier.
        sim->clearLog();
        // Unlike the support calls, which skip a blank identifier silently, these throw
        // MissingIdentifierError, and they do so before anything is sent.
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.updateCustomTeam(
                                                             QString(), QStringLiteral("A"), {}, {}, false)));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.deleteCustomTeam(QString())));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError,
                                 awaitTask(api.updateCustomCategory(QString(), QStringLiteral("A"))));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.deleteCustomCategory(QString())));
        QCOMPARE(sim->requests().size(), size_t(0));

        // The prepared answer stands in for a category that does not exist. An empty body with
        // status 200 is enough for a delete to succeed.
        sim->setFault("DELETE", kCategories + "/:id", clubsim::Fault{.status = 200, .body = ""});
        awaitTask(api.deleteCustomCategory(QStringLiteral("a/../b")));
        // Left unescaped, "a/../b" could be shortened to "b" by path rules and would name another
        // category. Escaped slashes keep it in one segment.
        QCOMPARE(sim->requests().at(0).rawPath, kCategories + "/a%2F..%2Fb");
    }

    // ---- Club structure ----

    void structureOrderAndCategories()
    {
        Json teams = Json::array();
        teams.push_back(team(1, "b team", "Seniors", 1, "11"));
        teams.push_back(team(2, "A team", " seniors", "1", "12")); // same category once trimmed and lowered
        teams.push_back(team(3, "Zeta", "U13", 1, "13"));
        teams.push_back(team(4, "Alpha", "Feminines", true, "  ")); // blank id: not linked
        teams.push_back(team(5, "Beta", "Abeilles", 0, "15"));      // flag off: not linked
        // A linked team with an empty category is kept, and the empty text sorts before any name.
        teams.push_back(team(6, "Gamma", "", 1, "16"));
        Json categories = Json::array();
        // " U7 " appears in the result without its spaces, and the empty name two lines below does
        // not appear at all.
        categories.push_back({{"id", 1}, {"name", " U7 "}});
        categories.push_back({{"id", 2}, {"name", "SENIORS"}});
        categories.push_back({{"id", 3}, {"name", ""}});
        categories.push_back({{"id", 4}, {"name", "U13"}});
        SimFixture sim(Json{{"custom_teams", teams}, {"custom_categories", categories}});

        ApiService api;
        // Teams 4 and 5 are missing from the teams, yet "Feminines" and "Abeilles" stay among the
        // categories: names are collected from all teams, linked or not, and joined with the
        // custom ones. "U13" comes from both sources and appears once.
        const ClubStructureData data = awaitTask(ClubStructureService(api).load());
        // "" < "seniors" < "u13"; within seniors "a team" < "b team".
        QCOMPARE(teamNames(data.teams), (QStringList{"Gamma", "A team", "b team", "Zeta"}));
        // Exact repeats once, case variants kept, sorted by lower-case forms.
        QCOMPARE(data.categories,
                 (QStringList{"Abeilles", "Feminines", "SENIORS", "seniors", "Seniors", "U13", "U7"}));
    }

    void structureOrderIsByCharacterCode()
    {
        // "Zeta" sorts before "alpha" only when compared as typed; in lower case it comes last.
        const ClubStructureData data = detail::buildClubStructure(
            {CustomTeamEntry{"1", "x", "Zeta", true, "1"}, CustomTeamEntry{"2", "y", "alpha", true, "2"},
             CustomTeamEntry{"3", "z", "_under", true, "3"}},
            {});
        QCOMPARE(teamNames(data.teams), (QStringList{"z", "y", "x"})); // "_" (0x5F) < "a" < "z"
        // Categories follow the same lower-case rule. Compared as typed, "Z" (0x5A) would come
        // before "_" (0x5F) and "a" (0x61), giving Zeta, _under, alpha.
        QCOMPARE(data.categories, (QStringList{"_under", "alpha", "Zeta"}));
    }

    void structureToleratesAFailingCategoriesRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("status 500") << 0;
        QTest::newRow("dropped connection") << 1;
        QTest::newRow("time-out") << 2;
        QTest::newRow("not JSON") << 3;
    }
    void structureToleratesAFailingCategoriesRead()
    {
        QFETCH(int, mode);
        SimFixture sim(seed());
        // Shortened so the "time-out" row, whose answer is delayed by 800 ms, fails after about
        // 200 ms. cleanup() puts the usual value back.
        api::timeouts().requestMs = 200;
        clubsim::Fault fault;
        switch (mode) {
        case 0:
            fault.status = 500;
            break;
        case 1:
            fault.dropConnection = true;
            break;
        case 2:
            fault.delayMs = 800;
            break;
        default:
            fault.status = 200;
            fault.body = "<html>";
        }
        sim->setFault("GET", kCategories, fault);
        // Both temporaries last until the full expression ends, so the services exist for as long
        // as the load is awaited.
        const ClubStructureData data = awaitTask(ClubStructureService(ApiService()).load());
        QCOMPARE(teamNames(data.teams), (QStringList{"Seniors A"}));
        // "U13" comes from the unlinked team, so the names survive without the custom categories
        // even where the team itself is filtered out.
        QCOMPARE(data.categories, (QStringList{"Seniors", "U13"})); // named by the teams
    }

    // The demo club reads back whole through the client: every record the seed writes is one the
    // readers accept.
    void demoClubReadsBack()
    {
        SimFixture sim;
        // The macro has to expand to a string literal, since it is joined to the path by literal
        // concatenation.
        sim->loadSeedFile(ZELK_SOURCE_DIR "/tools/club-sim/seed/demo.json");
        ApiService api;
        const ClubStructureData data = awaitTask(ClubStructureService(api).load());
        QVERIFY(data.teams.size() >= 5);
        for (const auto& t : data.teams) {
            // The structure holds linked teams alone, so both conditions must be true for each
            // one. The plain list read below has all 20 teams.
            QVERIFY(t.isScorenco && !t.scorencoTeamId.isEmpty());
        }
        QVERIFY(data.categories.contains(QStringLiteral("U13")) &&
                data.categories.contains(QStringLiteral("Seniors")));
        // The counts of teams, players and events are exact: changing the demo seed means changing
        // them here. Users and convoked matches have lower bounds.
        QCOMPARE(awaitTask(api.getCustomTeams()).teams.size(), 20);
        QCOMPARE(awaitTask(api.getPlayers()).players.size(), 300);
        QVERIFY(awaitTask(api.getUsers()).users.size() >= 40); // the club plus the demo sign-in accounts
        const EventsResponse events = awaitTask(api.getEvents());
        QCOMPARE(events.events.size(), 200);
        int convoked = 0;
        for (const auto& e : events.events) {
            QVERIFY(!e.date.isEmpty());
            // The type is tested first, so convocations are asked for matches alone and other
            // events cost no request. A match counts once its convocation names at least one
            // player.
            if (e.type == u"match" &&
                !awaitTask(api.getConvocationDetails(e.id, e.teamId, true)).players.isEmpty()) {
                ++convoked;
            }
        }
        QVERIFY(convoked >= 10);
        QVERIFY(!awaitTask(api.getMatchStats()).scorers.isEmpty());
        QVERIFY(!awaitTask(api.getMatchFlags()).isEmpty());
    }

    void structureFailsWhenTheTeamsCannotBeRead()
    {
        SimFixture sim(seed());
        sim->setFault("GET", kTeams, clubsim::Fault{.status = 502});
        QCOMPARE(errorText(failureOf(ClubStructureService(ApiService()).load())),
                 QStringLiteral("Exception: HTTP 502"));
        // The categories are not asked for when the teams fail, so the teams are read first and
        // their failure ends the load. A categories failure, by contrast, is tolerated.
        QCOMPARE(sim->countRequests("GET", kCategories), size_t(0));
    }
};

// Runs the tests under a QCoreApplication: there is an event loop for the network but no GUI is
// needed.
QTEST_GUILESS_MAIN(ApiTeamsTest)
#include "tst_api_teams.moc"
