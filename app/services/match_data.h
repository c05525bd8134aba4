#pragma once

#include "services/api/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string_view>

// Readers of the Scorenco documents (match lists and rankings), shared by every screen that shows
// fixtures, results or league tables. They never fail: an unexpected shape gives no matches, no
// rows, the empty text or nothing.
namespace matchdata {

// ---- Match lists ----

// The match objects of a next- or previous-matches document, copied, in the document's order:
//  - a list: its elements that are objects;
//  - an object: the objects of "competitions_event_detail_by_team_id" when that is a list; else the
//    value of "data", or of "items" when "data" is absent or null, or of "results" when that too is
//    absent or null; its objects when it is a list, no matches when it is anything else;
//  - anything else: no matches.
QList<Json> extractScorencoMatches(const Json& document);
// Variant for screens that search further: after "competitions_event_detail_by_team_id", the first
// of `keys` whose value is a list gives the matches (a value of any other kind is passed over).
QList<Json> extractMatchesFirstList(const Json& document, std::initializer_list<std::string_view> keys);

// First usable value among `keys`: missing or null values are skipped; otherwise the text form,
// trimmed; the first non-empty one. Nothing usable gives the empty text.
QString stringValue(const Json& object, std::initializer_list<std::string_view> keys);

// Start of a match: the first of "time", "date", "date_match", "match_date", "datetime" that is
// present and not null decides (a later key is not tried when it does not parse). Its text is read
// in the ISO 8601 form by the one date reader (core/date_read.h, rules dates::kIsoOnly): a value with
// "Z" or an offset is an instant, given in local time (15:00Z is 16:00 in Paris in winter); one
// without a zone is local wall time; a date alone starts at midnight; out-of-range fields roll over.
std::optional<QDateTime> parseScorencoDate(const Json& match);
// "HH:mm" of a date-time.
QString formatTime(const QDateTime& dateTime);

// The match identifier: "id", else "match_id" (first non-blank text form).
QString matchId(const Json& match);
// The competition: "level_name", "competition", "championship", "league", "competition_name".
QString competitionText(const Json& match);
// The venue: the "name" of the object "place" when not blank, else "venue", "lieu", "stade",
// "location".
QString venueText(const Json& match);

// The team objects of the match's "teams" list (objects only, in order).
QList<Json> teams(const Json& match);
// First team object whose "role", lower-cased (not trimmed), equals `role` ("home" or "away").
std::optional<Json> teamByRole(const Json& match, const QString& role);
// First team object whose "team_id" text equals `teamId`.
std::optional<Json> teamById(const Json& match, const QString& teamId);
// First team object whose "team_id" text differs from `teamId` (a team without one differs).
std::optional<Json> opponentById(const Json& match, const QString& teamId);
// Display name of a team object: "name_in_competition", "team_name", "name", "club".
QString teamName(const Json& team);
// Name of the side `role` ("home" or "away"); a match without that side gives the empty text.
QString sideName(const Json& match, const QString& role);
// The opponent's name by the calendar's name rule: when the home name (lower case) contains the name
// of the club's own team `ownName` (lower case), or is contained in it, the opponent is the away
// side, otherwise the home side. An empty home name or an empty own name makes the away side the
// opponent. The club flag "is_team_of_club" plays no part.
QString opponentName(const Json& match, const QString& ownName);
// The opponent's logo address: the first non-blank "logo" of a team whose "is_team_of_club" is the
// number 0, else the first non-blank "logo" of any team, else the empty text.
QString opponentLogo(const Json& match);
// Goals of one side: a number gives its integer part, a text its integer parse; a missing team or
// value, or a text that is not a whole number, gives nothing.
std::optional<qint64> scoreValue(const std::optional<Json>& team);

// A stand-in identifier for a match that has none: the decimal text of the 64-bit FNV-1a hash of
// the UTF-8 bytes of `key` (a key made of the match's fields). The same key gives the same text in
// every run and on every machine.
QString stableMatchKeyHash(const QString& key);

// ---- Rankings ----

// The rows of a ranking document (objects only):
//  1. a list: its objects;
//  2. an object whose "season" is an object whose "last_competition_with_ranking" is a list: the
//     first competition in it whose "rankings" is a list;
//  3. else, when "teams_team_in_season" is a list: the first competition whose "rankings" is a list,
//     searching each element's "last_competition_with_ranking" list in order;
//  4. else no rows.
QList<Json> extractRankingRows(const Json& document);

// Integer of a row: the first of `keys` whose value is not null and is a number (its integer part)
// or a text whose trimmed form is a whole number; no such key gives 0.
qint64 rowInt(const Json& row, std::initializer_list<std::string_view> keys);

// One ranking row as the screens read it.
class RankingRow {
public:
    QString teamId;          // "team_id", "id", "teamId"
    QString name;            // "name", "team_name", "team"
    qint64 wins = 0;         // "win", "wins", "victory"
    qint64 draws = 0;        // "draw", "draws", "even"
    qint64 losses = 0;       // "loss", "losses", "lost"
    qint64 goalsFor = 0;     // "goals_for", "gf", "bp"
    qint64 goalsAgainst = 0; // "goals_against", "ga", "bc"
    qint64 points = 0;       // "pts", "points"
    qint64 rank = 0;         // "rank", "position", "place"

    static RankingRow fromJson(const Json& row);
};

// The first row whose identifier equals the trimmed `teamId` (when it is not empty).
std::optional<Json> findRankingRowById(const QList<Json>& rows, const QString& teamId);

} // namespace matchdata
