// The shared readers of match-data documents: where the matches and ranking rows are found, and how
// dates, names, logos, venues, identifiers and counts are read.

#include "services/match_data.h"

#include <QtTest>

using namespace matchdata;

namespace {

Json matchWith(const Json& fields)
{
    Json match = Json::object();
    for (const auto& [key, value] : fields.items()) {
        match[key] = value;
    }
    return match;
}

QStringList ids(const QList<Json>& matches)
{
    QStringList out;
    for (const Json& match : matches) {
        out.append(matchId(match));
    }
    return out;
}

} // namespace

class MatchDataTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchLists_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("expectedFirstList");
        QTest::newRow("list mixing objects and texts")
            << R"([{"id": 1}, "x", 3, {"id": 2}])" << QStringList{"1", "2"} << QStringList{"1", "2"};
        QTest::newRow("event details win over data")
            << R"({"data": [{"id": 9}], "competitions_event_detail_by_team_id": [{"id": 4}]})"
            << QStringList{"4"} << QStringList{"4"};
        QTest::newRow("null data falls back to items")
            << R"({"data": null, "items": [{"id": 5}, null]})" << QStringList{"5"} << QStringList{"5"};
        QTest::newRow("data holding an object stops the search")
            << R"({"data": {"id": 1}, "items": [{"id": 6}]})" << QStringList{} << QStringList{"6"};
        QTest::newRow("results last")
            << R"({"results": [{"id": 7}]})" << QStringList{"7"} << QStringList{"7"};
        QTest::newRow("matches only for the searching variant")
            << R"({"matches": [{"id": 8}]})" << QStringList{} << QStringList{"8"};
        QTest::newRow("event details not a list")
            << R"({"competitions_event_detail_by_team_id": {}, "items": [{"id": 3}]})" << QStringList{"3"}
            << QStringList{"3"};
        QTest::newRow("text document") << R"("none")" << QStringList{} << QStringList{};
        QTest::newRow("null document") << "null" << QStringList{} << QStringList{};
    }

    void matchLists()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, expectedFirstList);
        const Json doc = Json::parse(document.toStdString());
        QCOMPARE(ids(extractMatches(doc)), expected);
        QCOMPARE(ids(extractMatchesFirstList(doc, {"data", "items", "results", "matchs", "matches"})),
                 expectedFirstList);
    }

    void matchDates_data()
    {
        QTest::addColumn<QString>("match");
        QTest::addColumn<QDateTime>("expected"); // invalid: no start
        const QDateTime paris15 = QDateTime(QDate(2025, 3, 8), QTime(15, 0), Qt::LocalTime);
        QTest::newRow("utc stays utc")
            << R"({"time": "2025-03-08T15:00:00Z"})" << QDateTime(QDate(2025, 3, 8), QTime(15, 0), Qt::UTC);
        QTest::newRow("blank separator, local") << R"({"date": "2025-03-08 15:00"})" << paris15;
        QTest::newRow("offset converted to utc") << R"({"date_match": "2025-03-08T15:00:00+02:00"})"
                                                 << QDateTime(QDate(2025, 3, 8), QTime(13, 0), Qt::UTC);
        QTest::newRow("compact form with fraction")
            << R"({"match_date": "20250308T150000,5 z"})"
            << QDateTime(QDate(2025, 3, 8), QTime(15, 0, 0, 500), Qt::UTC);
        QTest::newRow("date alone at midnight")
            << R"({"datetime": "2025-03-08"})" << QDateTime(QDate(2025, 3, 8), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("impossible day carries") << R"({"date": "2025-02-29T10:00:00"})"
                                                << QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::LocalTime);
        QTest::newRow("bare time blocks the date")
            << R"({"time": "15:00", "date": "2025-03-08T15:00:00"})" << QDateTime();
        QTest::newRow("null key is skipped") << R"({"time": null, "date": "2025-03-08 15:00"})" << paris15;
        QTest::newRow("day first is not iso") << R"({"date": "08/03/2025"})" << QDateTime();
        QTest::newRow("no date") << R"({"id": 1})" << QDateTime();
    }

    void matchDates()
    {
        QFETCH(QString, match);
        QFETCH(QDateTime, expected);
        const auto start = parseMatchDate(Json::parse(match.toStdString()));
        QCOMPARE(start.has_value(), expected.isValid());
        if (start) {
            QCOMPARE(*start, expected);
            QCOMPARE(start->timeSpec(), expected.timeSpec());
            QCOMPARE(formatTime(*start), expected.toString(QStringLiteral("HH:mm")));
        }
    }

    void textsOfAMatch()
    {
        QCOMPARE(matchId(matchWith({{"id", 0}})), QStringLiteral("0"));
        QCOMPARE(matchId(matchWith({{"id", "  "}, {"match_id", 42}})), QStringLiteral("42"));
        QCOMPARE(
            venueText(matchWith({{"place", {{"name", " "}}}, {"venue", nullptr}, {"lieu", " Stade A "}})),
            QStringLiteral("Stade A"));
        QCOMPARE(venueText(matchWith({{"place", {{"name", "Parc"}}}, {"venue", "Autre"}})),
                 QStringLiteral("Parc"));
        QCOMPARE(competitionText(matchWith({{"level_name", ""}, {"league", "D1"}})), QStringLiteral("D1"));
        QCOMPARE(stringValue(matchWith({{"a", nullptr}}), {"a", "b"}), QString());
    }

    void sidesOfAMatch()
    {
        const Json match = Json::parse(R"({"teams": [
            "skipped",
            {"team_id": 12, "role": " away", "is_team_of_club": false, "name": "Stade Club", "logo": " o.png ", "score": "2"},
            {"team_id": 77, "role": "Home", "is_team_of_club": true, "name_in_competition": "ZELK U15", "logo": "z.png", "score": 3.0}
        ]})");
        QVERIFY(teamByRole(match, QStringLiteral("home")).has_value());
        QCOMPARE(teamName(*teamByRole(match, QStringLiteral("home"))), QStringLiteral("ZELK U15"));
        QVERIFY(!teamByRole(match, QStringLiteral("away")).has_value()); // the role is not trimmed
        QCOMPARE(teamName(*teamById(match, QStringLiteral("77"))), QStringLiteral("ZELK U15"));
        QCOMPARE(teamName(*opponentById(match, QStringLiteral("77"))), QStringLiteral("Stade Club"));
        QCOMPARE(scoreValue(teamById(match, QStringLiteral("77"))), std::optional<qint64>(3));
        QCOMPARE(scoreValue(teamById(match, QStringLiteral("12"))), std::optional<qint64>(2));
        QCOMPARE(scoreValue(teamById(match, QStringLiteral("99"))), std::nullopt);
        // Flags given as booleans are not the number 0: the first logo found is taken.
        QCOMPARE(opponentLogo(match), QStringLiteral("o.png"));

        const Json flagged = Json::parse(R"({"teams": [
            {"is_team_of_club": 1, "logo": "club.png"},
            {"is_team_of_club": 0, "logo": ""},
            {"is_team_of_club": 0, "logo": "opp.png"}]})");
        QCOMPARE(opponentLogo(flagged), QStringLiteral("opp.png"));
        const Json teamsNotAList = Json::parse("{\"teams\": {\"logo\": \"x\"}}");
        QCOMPARE(opponentLogo(teamsNotAList), QString());
    }

    void rankingRows_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("list") << R"([{"team_id": 1}, 2, {"team_id": 3}])" << QStringList{"1", "3"};
        QTest::newRow("season") << R"({"season": {"last_competition_with_ranking": [
                {"name": "cup"}, {"rankings": [{"id": 4}]}, {"rankings": [{"id": 5}]}]}})"
                                << QStringList{"4"};
        QTest::newRow("empty rankings still decide") << R"({"season": {"last_competition_with_ranking": [
                {"rankings": []}]}, "teams_team_in_season": [{"last_competition_with_ranking": [{"rankings": [{"id": 9}]}]}]})"
                                                     << QStringList{};
        QTest::newRow("teams in season") << R"({"season": {"last_competition_with_ranking": [{"name": "x"}]},
                "teams_team_in_season": [{"x": 1}, {"last_competition_with_ranking": [{}, {"rankings": [{"teamId": 6}]}]}]})"
                                         << QStringList{"6"};
        QTest::newRow("object without rankings") << R"({"rankings": [{"id": 1}]})" << QStringList{};
        QTest::newRow("number") << "3" << QStringList{};
    }

    void rankingRows()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const Json& row : extractRankingRows(Json::parse(document.toStdString()))) {
            got.append(RankingRow::fromJson(row).teamId);
        }
        QCOMPARE(got, expected);
    }

    void rankingRowValues()
    {
        const Json row = Json::parse(R"({"id": " 77 ", "team": "ZELK", "win": "x", "wins": " 7 ", "even": 2,
            "lost": 3.9, "gf": "20", "bc": null, "ga": 11, "points": "23", "place": 4})");
        const RankingRow read = RankingRow::fromJson(row);
        QCOMPARE(read.teamId, QStringLiteral("77"));
        QCOMPARE(read.name, QStringLiteral("ZELK"));
        QCOMPARE(read.wins, 7);
        QCOMPARE(read.draws, 2);
        QCOMPARE(read.losses, 3);
        QCOMPARE(read.goalsFor, 20);
        QCOMPARE(read.goalsAgainst, 11);
        QCOMPARE(read.points, 23);
        QCOMPARE(read.rank, 4);
        QCOMPARE(RankingRow::fromJson(Json::object()).points, 0);

        const QList<Json> rows{Json{{"team_id", ""}, {"id", 5}}, row};
        QCOMPARE(findRankingRowById(rows, QStringLiteral(" 77")), std::optional<Json>(row));
        QCOMPARE(findRankingRowById(rows, QStringLiteral("5"))->at("id"), Json(5));
        QVERIFY(!findRankingRowById(rows, QStringLiteral(" ")).has_value());
    }
};

QTEST_GUILESS_MAIN(MatchDataTest)
#include "tst_scorenco_match_data.moc"
