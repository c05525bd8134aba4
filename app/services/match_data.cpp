/*
 * Turns loosely shaped match and ranking documents into lists of JSON objects and plain values.
 * The extract functions find the list in the document and copy out its objects; the readers below
 * them then take one match, team or row and try several key names in order. Nearly all text goes
 * through stringValue(), and row numbers go through rowInt() and integerOf(). Nothing is kept
 * between calls, and a missing or odd value ends as an empty list, an empty text, no value or, for
 * row numbers, 0.
 */
#include "services/match_data.h"

#include "core/date_read.h"

#include <cmath>

namespace matchdata {

namespace {

// Elements that are not objects are dropped, so callers can look up keys without testing each
// element. The results are copies and do not depend on the document staying alive.
QList<Json> objectsOf(const Json& list)
{
    QList<Json> out;
    if (!list.is_array()) {
        return out;
    }
    for (const auto& item : list) {
        if (item.is_object()) {
            out.push_back(item);
        }
    }
    return out;
}

// The pointer leads into `object` and is valid only while that object lives unchanged. An empty
// list still counts as found.
const Json* listUnder(const Json& object, std::string_view key)
{
    const Json* value = json::find(object, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

// Integer of one value: a number gives its integer part, a text its trimmed whole-number parse.
std::optional<qint64> integerOf(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_unsigned()) {
        return static_cast<qint64>(value.get<quint64>());
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Converting a double outside the 64-bit range is undefined, so NaN, infinities and values
        // from 9.2e18 up, just under the limit of about 9.22e18, give nothing. The cast cuts
        // toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (std::isfinite(number) && std::abs(number) < 9.2e18) {
            return static_cast<qint64>(number);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        bool ok = false;
        // The whole text must be a number: " 12 " gives 12, while "3.5" and "12 pts" give nothing.
        const qint64 parsed = json::textForm(value).trimmed().toLongLong(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

} // namespace

QList<Json> extractScorencoMatches(const Json& document)
{
    if (document.is_array()) {
        return objectsOf(document);
    }
    if (!document.is_object()) {
        return {};
    }
    // A value of another kind under this key does not end the search; the general keys below are
    // still tried.
    if (const Json* events = listUnder(document, "competitions_event_detail_by_team_id")) {
        return objectsOf(*events);
    }
    for (const std::string_view key : {"data", "items", "results"}) {
        if (const Json* value = json::find(document, key)) {
            // For example, "data" holding an object and "items" holding a list gives no matches,
            // because the search stops at "data".
            return objectsOf(*value); // the first present value decides, list or not
        }
    }
    return {};
}

QList<Json> extractMatchesFirstList(const Json& document, std::initializer_list<std::string_view> keys)
{
    if (document.is_array()) {
        return objectsOf(document);
    }
    if (!document.is_object()) {
        return {};
    }
    if (const Json* events = listUnder(document, "competitions_event_detail_by_team_id")) {
        return objectsOf(*events);
    }
    for (const std::string_view key : keys) {
        // Here the same document would give the matches of "items", provided both keys are asked
        // for: listUnder() skips whatever is not a list. An empty list does stop the search.
        if (const Json* value = listUnder(document, key)) {
            return objectsOf(*value);
        }
    }
    return {};
}

QString stringValue(const Json& object, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (const Json* value = json::find(object, key)) {
            // A blank text counts as missing: with "id" as "  " and "match_id" as 42, the result
            // is "42".
            const QString text = json::textForm(*value).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return {};
}

std::optional<QDateTime> parseScorencoDate(const Json& match)
{
    for (const std::string_view key : {"time", "date", "date_match", "match_date", "datetime"}) {
        if (const Json* value = json::find(match, key)) {
            // Returns on the first key found even when its text does not parse, so the start time
            // is never taken from a field of lower rank.
            return dates::readDateTime(json::textForm(*value), dates::kIsoOnly);
        }
    }
    return std::nullopt;
}

QString formatTime(const QDateTime& dateTime)
{
    return dates::hourMinute(dateTime.time());
}

QString matchId(const Json& match)
{
    return stringValue(match, {"id", "match_id"});
}

QString competitionText(const Json& match)
{
    return stringValue(match, {"level_name", "competition", "championship", "league", "competition_name"});
}

QString venueText(const Json& match)
{
    // A "place" that is not an object, or whose name is blank, falls through to the flat keys.
    if (const Json* place = json::find(match, "place"); place != nullptr && place->is_object()) {
        if (const Json* name = json::find(*place, "name")) {
            const QString text = json::textForm(*name).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return stringValue(match, {"venue", "lieu", "stade", "location"});
}

QList<Json> teams(const Json& match)
{
    const Json* list = json::find(match, "teams");
    // objectsOf() accepts a value that is not a list and gives no teams for it.
    return list != nullptr ? objectsOf(*list) : QList<Json>{};
}

std::optional<Json> teamByRole(const Json& match, const QString& role)
{
    for (const Json& team : teams(match)) {
        // Only the document's text is lower-cased, so `role` has to be passed in lower case;
        // "Home" would match nothing. The team is returned as a copy because the list being
        // searched is a temporary.
        if (const Json* value = json::find(team, "role");
            value != nullptr && json::textForm(*value).toLower() == role) {
            return team;
        }
    }
    return std::nullopt;
}

std::optional<Json> teamById(const Json& match, const QString& teamId)
{
    for (const Json& team : teams(match)) {
        if (const Json* value = json::find(team, "team_id");
            value != nullptr && json::textForm(*value) == teamId) {
            return team;
        }
    }
    return std::nullopt;
}

std::optional<Json> opponentById(const Json& match, const QString& teamId)
{
    for (const Json& team : teams(match)) {
        const Json* value = json::find(team, "team_id");
        // The order of the list decides when several teams differ: with teams 7 and 9, asking for
        // 7 gives 9, but asking for an identifier that is in neither gives 7.
        if (value == nullptr || json::textForm(*value) != teamId) {
            return team;
        }
    }
    return std::nullopt;
}

QString teamName(const Json& team)
{
    return stringValue(team, {"name_in_competition", "team_name", "name", "club"});
}

QString sideName(const Json& match, const QString& role)
{
    const std::optional<Json> side = teamByRole(match, role);
    return side ? teamName(*side) : QString();
}

QString opponentName(const Json& match, const QString& ownName)
{
    const QString own = ownName.toLower();
    const QString home = sideName(match, QStringLiteral("home")).toLower();
    // Containment is tested both ways because either name may carry an extra suffix: "lions"
    // against "lions u15" matches whichever of them is the home name. An empty text is contained
    // in every text, so a missing name also leads to the away side.
    if (home.contains(own) || own.contains(home)) {
        return sideName(match, QStringLiteral("away"));
    }
    return sideName(match, QStringLiteral("home"));
}

QString opponentLogo(const Json& match)
{
    const QList<Json> sides = teams(match);
    const auto logoOf = [](const Json& team) {
        const Json* value = json::find(team, "logo");
        return value != nullptr ? json::textForm(*value).trimmed() : QString();
    };
    for (const Json& team : sides) {
        const Json* flag = json::find(team, "is_team_of_club");
        // The number test comes first so that a flag given as text or as a boolean does not pass
        // for 0; such teams are left to the second loop.
        if (flag != nullptr && flag->is_number() && *flag == 0) {
            if (const QString logo = logoOf(team); !logo.isEmpty()) {
                return logo;
            }
        }
    }
    // Reached when no team flagged 0 has a logo. This loop ignores the flag, so the result may be
    // the logo of the club's own team.
    for (const Json& team : sides) {
        if (const QString logo = logoOf(team); !logo.isEmpty()) {
            return logo;
        }
    }
    return {};
}

std::optional<qint64> scoreValue(const std::optional<Json>& team)
{
    // Nothing and 0 are different answers: 0 is a real score, while nothing means that no score
    // can be read.
    if (!team) {
        return std::nullopt;
    }
    const Json* value = json::find(*team, "score");
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number()) {
        return integerOf(*value);
    }
    bool ok = false;
    const qint64 parsed = json::textForm(*value).toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

QString stableMatchKeyHash(const QString& key)
{
    quint64 hash = 14695981039346656037ULL; // FNV-1a, 64 bits
    for (const char byte : key.toUtf8()) {
        // The cast matters where char is signed: a byte such as 0xC3 would otherwise be extended
        // with ones and change the upper 56 bits of the hash. The multiplication is meant to wrap
        // modulo 2^64, which unsigned arithmetic guarantees. Changing any step would give existing
        // keys new identifiers.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return QString::number(hash);
}

QList<Json> extractRankingRows(const Json& document)
{
    if (document.is_array()) {
        return objectsOf(document);
    }
    if (!document.is_object()) {
        return {};
    }
    // The optional separates "no rankings list here" from "a list without rows". An empty
    // "rankings" list is therefore an answer and ends the search, while a competition without such
    // a list passes it on to the next one.
    const auto rowsOfCompetitions = [](const Json& competitions) -> std::optional<QList<Json>> {
        for (const auto& competition : competitions) {
            if (competition.is_object()) {
                if (const Json* rows = listUnder(competition, "rankings")) {
                    return objectsOf(*rows);
                }
            }
        }
        return std::nullopt;
    };
    if (const Json* season = json::find(document, "season"); season != nullptr && season->is_object()) {
        if (const Json* competitions = listUnder(*season, "last_competition_with_ranking")) {
            if (auto rows = rowsOfCompetitions(*competitions)) {
                return *rows;
            }
        }
    }
    // Also reached when "season" is present but none of its competitions holds a rankings list.
    if (const Json* seasons = listUnder(document, "teams_team_in_season")) {
        for (const auto& entry : *seasons) {
            if (!entry.is_object()) {
                continue;
            }
            if (const Json* competitions = listUnder(entry, "last_competition_with_ranking")) {
                if (auto rows = rowsOfCompetitions(*competitions)) {
                    return *rows;
                }
            }
        }
    }
    return {};
}

qint64 rowInt(const Json& row, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        if (const Json* value = json::find(row, key)) {
            // Unlike a plain lookup, a value that is no integer does not stop the search: "win" as
            // "-" and "wins" as 4 gives 4. The final 0 cannot be told from a real 0 in the row.
            if (const auto parsed = integerOf(*value)) {
                return *parsed;
            }
        }
    }
    return 0;
}

RankingRow RankingRow::fromJson(const Json& row)
{
    RankingRow out;
    // These keys and their order are the same as in findRankingRowById(); they have to change
    // together, or a row could be found under one identifier and shown with another.
    out.teamId = stringValue(row, {"team_id", "id", "teamId"});
    out.name = stringValue(row, {"name", "team_name", "team"});
    out.wins = rowInt(row, {"win", "wins", "victory"});
    out.draws = rowInt(row, {"draw", "draws", "even"});
    out.losses = rowInt(row, {"loss", "losses", "lost"});
    out.goalsFor = rowInt(row, {"goals_for", "gf", "bp"});
    out.goalsAgainst = rowInt(row, {"goals_against", "ga", "bc"});
    out.points = rowInt(row, {"pts", "points"});
    out.rank = rowInt(row, {"rank", "position", "place"});
    return out;
}

std::optional<Json> findRankingRowById(const QList<Json>& rows, const QString& teamId)
{
    const QString wanted = teamId.trimmed();
    // stringValue() gives an empty text for a row without an identifier, so an empty wanted text
    // would match the first such row.
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const Json& row : rows) {
        if (stringValue(row, {"team_id", "id", "teamId"}) == wanted) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace matchdata
