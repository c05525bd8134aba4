// The shared readers of match-data documents: where the matches and ranking rows are found, and how
// dates, names, logos, venues, identifiers and counts are read.

#include "services/match_data.h"
#include "support/time_zone_scope.h"

#include <QtTest>

using namespace matchdata;

namespace {

// Checks the readers of the matchdata namespace against small literal documents, with the expected
// reading beside them. Slots ending in _data fill a table, and Qt Test runs the slot of the same
// name once per row, fetching the columns by name. Match lists are compared through their
// identifiers and ranking rows through their team identifiers, so a table row needs just a list of
// texts. The slots share no data; the date checks set the time zone themselves, as their results
// depend on it.
Json matchWith(const Json& fields)
{
    Json match = Json::object();
    for (const auto& [key, value] : fields.items()) {
        match[key] = value;
    }
    return match;
}

// Goes through matchId, so a numeric id 1 compares as the text "1"; the order and the number of
// matches count too.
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
        // Entries that are not objects are dropped and the rest keep their order: "x" and 3 go, 1
        // and 2 stay.
        QTest::newRow("list mixing objects and texts")
            << R"([{"id": 1}, "x", 3, {"id": 2}])" << QStringList{"1", "2"} << QStringList{"1", "2"};
        // The event details come first even for the searching variant, whose key list in
        // matchLists() does not name them.
        QTest::newRow("event details win over data")
            << R"({"data": [{"id": 9}], "competitions_event_detail_by_team_id": [{"id": 4}]})"
            << QStringList{"4"} << QStringList{"4"};
        // A null under data counts as absent, and a null entry inside the chosen list is dropped.
        QTest::newRow("null data falls back to items")
            << R"({"data": null, "items": [{"id": 5}, null]})" << QStringList{"5"} << QStringList{"5"};
        // Here the two readers part. For the first, data that is present but not a list ends the
        // search with no match; the other goes on to the next key and finds 6 under items.
        QTest::newRow("data holding an object stops the search")
            << R"({"data": {"id": 1}, "items": [{"id": 6}]})" << QStringList{} << QStringList{"6"};
        QTest::newRow("results last")
            << R"({"results": [{"id": 7}]})" << QStringList{"7"} << QStringList{"7"};
        // The first reader does not look under "matches"; the other finds 8 because the caller
        // passes that key.
        QTest::newRow("matches only for the searching variant")
            << R"({"matches": [{"id": 8}]})" << QStringList{} << QStringList{"8"};
        // Unlike an object under data, an object under the event details does not end the search,
        // so both readers reach items.
        QTest::newRow("event details not a list")
            << R"({"competitions_event_detail_by_team_id": {}, "items": [{"id": 3}]})" << QStringList{"3"}
            << QStringList{"3"};
        // A document that is neither a list nor an object gives an empty list, not an error.
        QTest::newRow("text document") << R"("none")" << QStringList{} << QStringList{};
        QTest::newRow("null document") << "null" << QStringList{} << QStringList{};
    }

    void matchLists()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, expectedFirstList);
        const Json doc = Json::parse(document.toStdString());
        QCOMPARE(ids(extractScorencoMatches(doc)), expected);
        // The order of these keys is the order of the search, so moving one can change which list
        // is taken.
        QCOMPARE(ids(extractMatchesFirstList(doc, {"data", "items", "results", "matchs", "matches"})),
                 expectedFirstList);
    }

    void matchDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("expected"); // local wall time; "" for no start
        // Registers a case twice, once per zone, with the wall time expected in each. A time with
        // a zone differs between the two; one without a zone reads the same in both.
        const auto add = [](const char* name, const char* match, const char* paris, const char* utc) {
            QTest::newRow(qPrintable(QStringLiteral("Paris: ") + QLatin1String(name)))
                << QByteArray(kParisZone) << QString::fromUtf8(match) << QString::fromUtf8(paris);
            QTest::newRow(qPrintable(QStringLiteral("UTC: ") + QLatin1String(name)))
                << QByteArray(kUtcZone) << QString::fromUtf8(match) << QString::fromUtf8(utc);
        };
        // A zoned time is an instant, shown in local time.
        add("utc shown in local time", R"({"time": "2025-03-08T15:00:00Z"})", "2025-03-08 16:00:00.000",
            "2025-03-08 15:00:00.000");
        // Without a zone the text is already local wall time, so 15:00 stays 15:00 in Paris and in
        // UTC.
        add("blank separator, local", R"({"date": "2025-03-08 15:00"})", "2025-03-08 15:00:00.000",
            "2025-03-08 15:00:00.000");
        // 15:00 at +02:00 is 13:00 UTC, and Paris is one hour ahead of UTC in early March, hence
        // 14:00.
        add("offset", R"({"date_match": "2025-03-08T15:00:00+02:00"})", "2025-03-08 14:00:00.000",
            "2025-03-08 13:00:00.000");
        // The compact form may have a comma before the fraction and a blank before a lower-case z;
        // ",5" is half a second, or 500 ms.
        add("compact form with fraction", R"({"match_date": "20250308T150000,5 z"})", "2025-03-08 16:00:00.500",
            "2025-03-08 15:00:00.500");
        add("date alone at midnight", R"({"datetime": "2025-03-08"})", "2025-03-08 00:00:00.000",
            "2025-03-08 00:00:00.000");
        // 2025 has no 29 February, so the day runs over into 1 March instead of the date being
        // refused.
        add("impossible day carries", R"({"date": "2025-02-29T10:00:00"})", "2025-03-01 10:00:00.000",
            "2025-03-01 10:00:00.000");
        // The time key is read before date. Its value holds no day, yet being present it ends the
        // search, so the good date behind it is not used.
        add("bare time blocks the date", R"({"time": "15:00", "date": "2025-03-08T15:00:00"})", "", "");
        // A null, in contrast to an unreadable text, lets the search go on to the next key.
        add("null key is skipped", R"({"time": null, "date": "2025-03-08 15:00"})", "2025-03-08 15:00:00.000",
            "2025-03-08 15:00:00.000");
        add("day first is not iso", R"({"date": "08/03/2025"})", "", "");
        add("no date", R"({"id": 1})", "", "");
    }

    void matchDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, match);
        QFETCH(QString, expected);
        // The zone has to be set before parsing, because the result is a local date-time and is
        // compared as wall time.
        const TimeZoneScope scope(zone);
        const auto start = parseScorencoDate(Json::parse(match.toStdString()));
        // Decides both ways: a row with no expected time fails if a start is found, and the
        // reverse.
        QCOMPARE(start.has_value(), !expected.isEmpty());
        if (start) {
            QCOMPARE(start->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), expected);
            QVERIFY(dates::isLocal(*start)); // a local date-time of the machine's zone
            // Five characters from position 11 are the hours and minutes: "16:00" out of
            // "2025-03-08 16:00:00.000".
            QCOMPARE(formatTime(*start), expected.mid(11, 5));
        }
    }

    void textsOfAMatch()
    {
        // The number 0 is an identifier like any other and must not be taken for a missing one.
        QCOMPARE(matchId(matchWith({{"id", 0}})), QStringLiteral("0"));
        // A blank id falls through to match_id, whose number is turned into text.
        QCOMPARE(matchId(matchWith({{"id", "  "}, {"match_id", 42}})), QStringLiteral("42"));
        // A blank place name and a null venue are both passed over, and the text found under lieu
        // is trimmed.
        QCOMPARE(
            venueText(matchWith({{"place", {{"name", " "}}}, {"venue", nullptr}, {"lieu", " Stade A "}})),
            QStringLiteral("Stade A"));
        // The name inside place goes before venue when both hold a text.
        QCOMPARE(venueText(matchWith({{"place", {{"name", "Parc"}}}, {"venue", "Autre"}})),
                 QStringLiteral("Parc"));
        QCOMPARE(competitionText(matchWith({{"level_name", ""}, {"league", "D1"}})), QStringLiteral("D1"));
        // One key is null and the other absent; both lead to an empty text.
        QCOMPARE(stringValue(matchWith({{"a", nullptr}}), {"a", "b"}), QString());
    }

    void sidesOfAMatch()
    {
        // The sides vary on purpose: an entry that is not an object, a role with a leading blank,
        // a role with a capital, and scores as text and as a real number.
        const Json match = Json::parse(R"({"teams": [
            "skipped",
            {"team_id": 12, "role": " away", "is_team_of_club": false, "name": "Stade Club", "logo": " o.png ", "score": "2"},
            {"team_id": 77, "role": "Home", "is_team_of_club": true, "name_in_competition": "ZELK U15", "logo": "z.png", "score": 3.0}
        ]})");
        // Case is ignored when roles are compared, so "Home" answers to "home".
        QVERIFY(teamByRole(match, QStringLiteral("home")).has_value());
        QCOMPARE(teamName(*teamByRole(match, QStringLiteral("home"))), QStringLiteral("ZELK U15"));
        QVERIFY(!teamByRole(match, QStringLiteral("away")).has_value()); // the role is not trimmed
        // The numeric team_id 77 matches the text "77", so callers can pass identifiers as text.
        QCOMPARE(teamName(*teamById(match, QStringLiteral("77"))), QStringLiteral("ZELK U15"));
        // The opponent is the side with another identifier, here 12; the text entry ahead of it is
        // skipped.
        QCOMPARE(teamName(*opponentById(match, QStringLiteral("77"))), QStringLiteral("Stade Club"));
        QCOMPARE(scoreValue(teamById(match, QStringLiteral("77"))), std::optional<qint64>(3));
        QCOMPARE(scoreValue(teamById(match, QStringLiteral("12"))), std::optional<qint64>(2));
        // An unknown team gives an empty side, which scoreValue accepts and answers with no score,
        // so callers can chain the two calls.
        QCOMPARE(scoreValue(teamById(match, QStringLiteral("99"))), std::nullopt);
        // Flags given as booleans are not the number 0: the first logo found is taken.
        QCOMPARE(opponentLogo(match), QStringLiteral("o.png"));

        // With numeric flags the club's own logo (1) is passed over, then the opponent entry whose
        // logo is empty, and the third entry gives opp.png.
        const Json flagged = Json::parse(R"({"teams": [
            {"is_team_of_club": 1, "logo": "club.png"},
            {"is_team_of_club": 0, "logo": ""},
            {"is_team_of_club": 0, "logo": "opp.png"}]})");
        QCOMPARE(opponentLogo(flagged), QStringLiteral("opp.png"));
        const Json teamsNotAList = Json::parse("{\"teams\": {\"logo\": \"x\"}}");
        QCOMPARE(opponentLogo(teamsNotAList), QString());
    }

    void namesOfTheSides_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QString>("opponent");
        QTest::newRow("own team at home") << "ZELK U15 A" << "U15 A" << "Stade Club";
        QTest::newRow("own team away") << "Stade Club" << "U15 A" << "Stade Club";
        // The names are compared in both directions: "U15" does not contain "ZELK U15 A" but is
        // contained in it, so home is still the own side.
        QTest::newRow("own name holds the home name") << "U15" << "ZELK U15 A" << "Stade Club";
        QTest::newRow("case does not matter") << "zelk u15 a" << "U15 A" << "Stade Club";
        QTest::newRow("no home name") << "" << "U15 A" << "Stade Club";
        // With no own name to compare, the away side is given as the opponent, not Racing.
        QTest::newRow("no own name") << "Racing" << "" << "Stade Club";
    }

    void namesOfTheSides()
    {
        QFETCH(QString, home);
        QFETCH(QString, ownName);
        QFETCH(QString, opponent);
        Json match = Json::parse(R"({"teams": [{"role": "away", "team_name": " Stade Club "}]})");
        // For an empty home name no home side is added at all, so sideName has to return an empty
        // text for a role that is not there.
        if (!home.isEmpty()) {
            // The first of the name keys that is not blank gives the name.
            match["teams"].push_back({{"role", "HOME"}, {"name_in_competition", " "}, {"team_name", nullptr},
                                      {"name", home.toStdString()}, {"club", "Club"}});
        }
        // The name comes from the fourth field: name_in_competition is blank, team_name is null,
        // and name goes before club.
        QCOMPARE(sideName(match, QStringLiteral("home")), home);
        QCOMPARE(sideName(match, QStringLiteral("away")), QStringLiteral("Stade Club"));
        QCOMPARE(opponentName(match, ownName), opponent);
    }

    void scores_data()
    {
        QTest::addColumn<QString>("team");
        QTest::addColumn<qint64>("score"); // -1: none
        QTest::newRow("number") << R"({"score": 3})" << qint64(3);
        QTest::newRow("real number") << R"({"score": 2.0})" << qint64(2);
        QTest::newRow("text") << R"({"score": "4"})" << qint64(4);
        // A text that is not a number gives no score, so it cannot be mistaken for a real 0.
        QTest::newRow("not a number") << R"({"score": "x"})" << qint64(-1);
        QTest::newRow("null") << R"({"score": null})" << qint64(-1);
        QTest::newRow("missing") << R"({})" << qint64(-1);
    }

    void scores()
    {
        QFETCH(QString, team);
        QFETCH(qint64, score);
        const auto read = scoreValue(Json::parse(team.toStdString()));
        // The table writes "no score" as -1, which is turned back into an empty optional here; a
        // negative score could therefore not be a row.
        QCOMPARE(read, score < 0 ? std::nullopt : std::optional<qint64>(score));
    }

    void stableKeyHash()
    {
        // FNV-1a, 64 bits: fixed values, the same in every run and on every machine.
        QCOMPARE(stableMatchKeyHash(QString()), QStringLiteral("14695981039346656037"));
        // The empty text gives the start value of the hash, as no byte is mixed in, while "a"
        // mixes in one byte. Both numbers are above the signed 64-bit range, so the decimal text
        // must be made from an unsigned value.
        QCOMPARE(stableMatchKeyHash(QStringLiteral("a")), QStringLiteral("12638187200555641996"));
        QCOMPARE(stableMatchKeyHash(QStringLiteral("991||2025-03-08")),
                 stableMatchKeyHash(QStringLiteral("991||2025-03-08")));
        // A change of one digit in the date must give another key.
        QVERIFY(stableMatchKeyHash(QStringLiteral("991||2025-03-08")) !=
                stableMatchKeyHash(QStringLiteral("991||2025-03-09")));
    }

    void rankingRows_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("list") << R"([{"team_id": 1}, 2, {"team_id": 3}])" << QStringList{"1", "3"};
        // The first competition that has rankings decides: the cup is passed over, 4 is taken and
        // 5 is left alone.
        QTest::newRow("season") << R"({"season": {"last_competition_with_ranking": [
                {"name": "cup"}, {"rankings": [{"id": 4}]}, {"rankings": [{"id": 5}]}]}})"
                                << QStringList{"4"};
        // An empty rankings list still counts as found, so the search ends there and the 9 under
        // teams_team_in_season is not reached.
        QTest::newRow("empty rankings still decide") << R"({"season": {"last_competition_with_ranking": [
                {"rankings": []}]}, "teams_team_in_season": [{"last_competition_with_ranking": [{"rankings": [{"id": 9}]}]}]})"
                                                     << QStringList{};
        // No competition of the season has rankings, so the teams are searched next, passing over
        // the team without competitions and the empty competition.
        QTest::newRow("teams in season") << R"({"season": {"last_competition_with_ranking": [{"name": "x"}]},
                "teams_team_in_season": [{"x": 1}, {"last_competition_with_ranking": [{}, {"rankings": [{"teamId": 6}]}]}]})"
                                         << QStringList{"6"};
        // Rankings at the top level of an object are not a place that is searched.
        QTest::newRow("object without rankings") << R"({"rankings": [{"id": 1}]})" << QStringList{};
        QTest::newRow("number") << "3" << QStringList{};
    }

    void rankingRows()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const Json& row : extractRankingRows(Json::parse(document.toStdString()))) {
            // Reading through RankingRow also covers the three spellings of the identifier used in
            // the table: team_id, id and teamId.
            got.append(RankingRow::fromJson(row).teamId);
        }
        QCOMPARE(got, expected);
    }

    void rankingRowValues()
    {
        // Several values have alternative keys, and an unusable one gives way to the next: win is
        // "x", so wins gives 7; bc is null, so ga gives 11.
        const Json row = Json::parse(R"({"id": " 77 ", "team": "ZELK", "win": "x", "wins": " 7 ", "even": 2,
            "lost": 3.9, "gf": "20", "bc": null, "ga": 11, "points": "23", "place": 4})");
        const RankingRow read = RankingRow::fromJson(row);
        QCOMPARE(read.teamId, QStringLiteral("77"));
        QCOMPARE(read.name, QStringLiteral("ZELK"));
        QCOMPARE(read.wins, 7);
        QCOMPARE(read.draws, 2);
        // A fraction is cut off, not rounded: 3.9 losses read as 3.
        QCOMPARE(read.losses, 3);
        QCOMPARE(read.goalsFor, 20);
        QCOMPARE(read.goalsAgainst, 11);
        QCOMPARE(read.points, 23);
        QCOMPARE(read.rank, 4);
        QCOMPARE(RankingRow::fromJson(Json::object()).points, 0);

        // The first row has a blank team_id, so its identifier has to come from id.
        const QList<Json> rows{Json{{"team_id", ""}, {"id", 5}}, row};
        // Both sides are trimmed before comparing: " 77" finds the row whose id is " 77 ".
        QCOMPARE(findRankingRowById(rows, QStringLiteral(" 77")), std::optional<Json>(row));
        QCOMPARE(findRankingRowById(rows, QStringLiteral("5"))->at("id"), Json(5));
        // A blank identifier finds nothing, although the first row holds a blank team_id.
        QVERIFY(!findRankingRowById(rows, QStringLiteral(" ")).has_value());
    }
};

QTEST_GUILESS_MAIN(MatchDataTest)
#include "tst_scorenco_match_data.moc"
