/*
 * Settles which match a composition board works on and converts between pointer positions and
 * token positions on the pitch. Events are narrowed to the coach's teams, the earliest match among
 * them is picked and its club team is found; the match-data payload of a team is reduced to one
 * fallback match. buildMatchData then joins the two, the event's own values winning over the
 * fallback's. The payload readers expect loosely shaped JSON: they try several keys in a fixed
 * order and give empty values when none fits. Between calls no state is kept beyond constant
 * tables.
 */
#include "pages/coaching/composition_board_data.h"

#include "core/date_read.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace composition {

namespace {

// The id is assembled from label, line and index, so the goalkeeper gets "4-3-3-GK-0-0". Saved
// boards refer to slots by this id: changing a label, line or index in the table cuts stored slots
// off from their place.
SlotRef slot(const char* label, int line, int index, double x, double y)
{
    const QString name = QString::fromLatin1(label);
    return SlotRef{QStringLiteral("4-3-3-%1-%2-%3").arg(name).arg(line).arg(index), name, QPointF(x, y)};
}

// Undated events and matches come after every dated one.
QDateTime undatedKey()
{
    return dates::localDateTime(QDate(2100, 1, 1), QTime(0, 0));
}

void addTrimmed(QStringList& list, const QString& text)
{
    const QString trimmed = text.trimmed();
    // Blank ids are dropped because an empty entry in the scope would match every event whose team
    // id is empty.
    if (!trimmed.isEmpty()) {
        list.append(trimmed);
    }
}

QStringList coachTeamIds(const UserEntry& coach)
{
    QStringList ids;
    for (const QString& id : coach.coachTeamIds) {
        addTrimmed(ids, id);
    }
    return ids;
}

QSet<QString> coachCategories(const UserEntry& coach)
{
    QSet<QString> categories;
    for (const QString& category : coach.coachCategories) {
        const QString normal = detail::normalizeText(category);
        // A blank category must not enter the set, or every team without a category would count as
        // one of the coach's.
        if (!normal.isEmpty()) {
            categories.insert(normal);
        }
    }
    return categories;
}

// A team is known by two ids and either one will do. `id` is compared as it comes, so the caller
// trims it first.
bool teamMatches(const CustomTeamEntry& team, const QString& id)
{
    return team.id.trimmed() == id || team.scorencoTeamId.trimmed() == id;
}

// A plain value as text (a string as it is, a number as its digits); nothing for anything else.
std::optional<QString> scalarText(const Json* value)
{
    if (value == nullptr || value->is_object() || value->is_array() || value->is_null()) {
        return std::nullopt;
    }
    return json::textForm(*value);
}

// A key that is present but blank does not stop the search; the next key is tried. The text
// returned is trimmed.
QString firstNonEmpty(const Json& map, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        const QString text = scalarText(json::find(map, key)).value_or(QString()).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

// Match payloads are small; a deeper nesting than this is not a payload of the service.
constexpr int kMaxDepth = 64;

// Walks the payload depth first and adds a match before the matches nested in it. The usual
// container keys are visited ahead of the others, and that order matters later: the sort in
// fallbackFromPayload is stable, so of two matches with the same date the one collected first
// wins.
void collectMatchMaps(const Json& value, QList<Json>& out, int depth)
{
    // Bounds the recursion: depths 0 to 64 are read, and anything deeper is left out silently,
    // without an error.
    if (depth > kMaxDepth) {
        return;
    }
    if (value.is_array()) {
        for (const Json& item : value) {
            collectMatchMaps(item, out, depth + 1);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    // The map is copied into `out`, then the walk still goes down into it.
    if (detail::looksLikeMatchMap(value)) {
        out.append(value);
    }
    static const std::string_view first[] = {"competitions_event_detail_by_team_id", "data", "items", "results",
                                             "matches"};
    for (const std::string_view key : first) {
        const auto it = value.find(std::string(key));
        if (it != value.end()) {
            collectMatchMaps(*it, out, depth + 1);
        }
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // These keys were walked in the loop above; visiting them again would collect their
        // matches twice.
        if (std::find(std::begin(first), std::end(first), it.key()) != std::end(first)) {
            continue;
        }
        if (it->is_object() || it->is_array()) {
            collectMatchMaps(*it, out, depth + 1);
        }
    }
}

QStringList whiteSpaceWords(const QString& name)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    // Skipping empty parts makes a blank name give an empty list rather than one empty word, which
    // initials relies on for its "?".
    return name.trimmed().split(runs, Qt::SkipEmptyParts);
}

} // namespace

// Built once, at the first call. Within a line the index restarts at 0 and x grows from left to
// right, while y falls towards the attacking end: 0.86 for the goalkeeper, 0.67 for the defenders,
// 0.46 for the midfielders, 0.22 for the wingers and 0.15 for the striker.
const QList<SlotRef>& slotTable()
{
    static const QList<SlotRef> table{
        slot("GK", 0, 0, 0.5, 0.86),   slot("LB", 1, 0, 0.15, 0.67),  slot("LCB", 1, 1, 0.38, 0.67),
        slot("RCB", 1, 2, 0.62, 0.67), slot("RB", 1, 3, 0.85, 0.67),  slot("LCM", 2, 0, 0.24, 0.46),
        slot("CM", 2, 1, 0.5, 0.46),   slot("RCM", 2, 2, 0.76, 0.46), slot("LW", 3, 0, 0.15, 0.22),
        slot("ST", 3, 1, 0.5, 0.15),   slot("RW", 3, 2, 0.85, 0.22),
    };
    return table;
}

namespace detail {

// Lowering first means only the lower-case accented letters need a case below: "É" becomes "é",
// then "e", so " Sénior " and "SENIOR" both give "senior". Only single-character accented letters
// are folded; a plain letter followed by a combining accent stays as it is.
QString normalizeText(const QString& text)
{
    QString folded = text.toLower();
    for (QChar& c : folded) {
        switch (c.unicode()) {
        case 0xE9: case 0xE8: case 0xEA: case 0xEB:
            c = QLatin1Char('e');
            break;
        case 0xE0: case 0xE2: case 0xE4:
            c = QLatin1Char('a');
            break;
        case 0xEE: case 0xEF:
            c = QLatin1Char('i');
            break;
        case 0xF4: case 0xF6:
            c = QLatin1Char('o');
            break;
        case 0xF9: case 0xFB: case 0xFC:
            c = QLatin1Char('u');
            break;
        case 0xE7:
            c = QLatin1Char('c');
            break;
        default:
            break;
        }
    }
    return folded.trimmed();
}

QList<EventEntry> resolveScopedCoachEvents(const QList<EventEntry>& events, const QList<CustomTeamEntry>& teams,
                                           const UserEntry& coach)
{
    QStringList ids = coachTeamIds(coach);
    const QSet<QString> categories = coachCategories(coach);
    for (const CustomTeamEntry& team : teams) {
        // Both ids of the team join the scope, since an event may name its team by either one.
        if (categories.contains(normalizeText(team.category))) {
            addTrimmed(ids, team.id);
            addTrimmed(ids, team.scorencoTeamId);
        }
    }
    // The test is on the ids, not on the result: a coach who has ids that no event carries gets an
    // empty list, not all the events.
    if (ids.isEmpty()) {
        return events;
    }
    const QSet<QString> scope(ids.cbegin(), ids.cend());
    QList<EventEntry> scoped;
    for (const EventEntry& event : events) {
        if (scope.contains(event.teamId.trimmed())) {
            scoped.append(event);
        }
    }
    return scoped;
}

std::optional<QDateTime> eventDateTime(const EventEntry& event)
{
    const QString raw = event.date.trimmed();
    if (raw.isEmpty()) {
        return std::nullopt;
    }
    return dates::readDateTime(raw, dates::kIsoOnly);
}

std::optional<EventEntry> pickNextMatchEvent(const QList<EventEntry>& events)
{
    QList<EventEntry> matches;
    for (const EventEntry& event : events) {
        if (normalizeText(event.type) == QLatin1String("match")) {
            matches.append(event);
        }
    }
    if (matches.isEmpty()) {
        return std::nullopt;
    }
    const QDateTime undated = undatedKey();
    // The sort is stable, so matches at the same time, and the undated ones among themselves, keep
    // the order of `events` and the choice is repeatable.
    std::stable_sort(matches.begin(), matches.end(), [&](const EventEntry& a, const EventEntry& b) {
        return eventDateTime(a).value_or(undated) < eventDateTime(b).value_or(undated);
    });
    return matches.first();
}

// Two separate passes make a team id outrank a category wherever the teams stand in the list: if
// the first team only shares a category and the second is named by id, the second is returned.
// Neither the ids nor the categories hold blanks, so a team with empty fields is not matched by
// them.
std::optional<CustomTeamEntry> pickPrimaryScopedTeam(const UserEntry& coach, const QList<CustomTeamEntry>& teams)
{
    const QStringList ids = coachTeamIds(coach);
    for (const CustomTeamEntry& team : teams) {
        if (ids.contains(team.id.trimmed()) || ids.contains(team.scorencoTeamId.trimmed())) {
            return team;
        }
    }
    const QSet<QString> categories = coachCategories(coach);
    for (const CustomTeamEntry& team : teams) {
        if (categories.contains(normalizeText(team.category))) {
            return team;
        }
    }
    return std::nullopt;
}

// An event whose team id fits no known team does not end the search; it falls through to the
// coach's primary team, as if there were no event.
std::optional<CustomTeamEntry> clubTeamFor(const std::optional<EventEntry>& event, const QList<CustomTeamEntry>& teams,
                                           const UserEntry& coach)
{
    if (event) {
        const QString teamId = event->teamId.trimmed();
        for (const CustomTeamEntry& team : teams) {
            if (teamMatches(team, teamId)) {
                return team;
            }
        }
    }
    return pickPrimaryScopedTeam(coach, teams);
}

QList<Json> extractMatchMaps(const Json& payload)
{
    QList<Json> matches;
    collectMatchMaps(payload, matches, 0);
    return matches;
}

// The test is deliberately loose: a "teams" list, even an empty one, or one of the date keys is
// enough, and the value under the date key is not examined.
bool looksLikeMatchMap(const Json& map)
{
    if (!map.is_object()) {
        return false;
    }
    const auto teams = map.find("teams");
    if (teams != map.end() && teams->is_array()) {
        return true;
    }
    for (const char* key : {"time", "date", "date_match", "match_date", "datetime"}) {
        if (json::find(map, key) != nullptr) {
            return true;
        }
    }
    return false;
}

QList<Json> teamsFromMatch(const Json& match)
{
    QList<Json> teams;
    const auto list = match.find("teams");
    if (list == match.end() || !list->is_array()) {
        return teams;
    }
    // Items that are not objects are left out so that the key lookups done on each team can rely
    // on having a map.
    for (const Json& item : *list) {
        if (item.is_object()) {
            teams.append(item);
        }
    }
    return teams;
}

// Accepts the flag as a number equal to 1 or as a text reading "1" or "true" in any case, with
// blanks around it ignored. A team without the flag is not the club's.
bool isClubTeam(const Json& team)
{
    const auto it = team.find("is_team_of_club");
    if (it == team.end()) {
        return false;
    }
    if (it->is_number()) {
        return it->get<double>() == 1.0;
    }
    const QString text = json::textForm(*it).trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

// The id comes back trimmed, and empty for a null team or one without an id, so two teams lacking
// ids compare as equal.
QString teamIdByData(const Json* team)
{
    if (team == nullptr) {
        return {};
    }
    return firstNonEmpty(*team, {"id", "team_id"});
}

// Club names are tried before the team's own name, which is the last resort: a team named "U15 A"
// with a nested club named "FC Nord" gives "FC Nord".
QString clubNameByData(const Json* team)
{
    if (team == nullptr) {
        return {};
    }
    QString name = firstNonEmpty(*team, {"club_name", "clubTitle", "club_title"});
    if (!name.isEmpty()) {
        return name;
    }
    if (const Json* club = json::find(*team, "club"); club != nullptr && club->is_object()) {
        name = firstNonEmpty(*club, {"name", "short_name", "full_name", "display_name", "title"});
        if (!name.isEmpty()) {
            return name;
        }
    }
    return firstNonEmpty(*team, {"name", "short_name", "full_name"});
}

QString opponentNameFromMatch(const Json& match, const Json* opponent, const Json* club)
{
    const QString named = clubNameByData(opponent);
    if (!named.isEmpty()) {
        return named;
    }
    // Reached when the opponent was not identified or has no name. The first team of the match
    // whose name differs from the club's is taken; if the club has no name either, that is simply
    // the first named team.
    const QString ours = clubNameByData(club);
    for (const Json& team : teamsFromMatch(match)) {
        const QString name = clubNameByData(&team);
        if (!name.isEmpty() && name != ours) {
            return name;
        }
    }
    return QStringLiteral("Adversaire");
}

std::optional<QString> teamLogoByData(const Json* team)
{
    if (team == nullptr) {
        return std::nullopt;
    }
    const QString logo = scalarText(json::find(*team, "logo")).value_or(QString()).trimmed();
    return logo.isEmpty() ? std::nullopt : std::optional<QString>(logo);
}

std::optional<QString> stringValue(const Json& map, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        const Json* value = json::find(map, key);
        if (value == nullptr) {
            continue;
        }
        // Unlike firstNonEmpty, this keeps a text made of blanks and passes over booleans.
        if (value->is_string() && !value->get<std::string>().empty()) {
            return QString::fromStdString(value->get<std::string>());
        }
        if (value->is_number()) {
            return json::textForm(*value);
        }
    }
    return std::nullopt;
}

// The first key present decides alone: if its value cannot be read, the later keys are not tried
// and the match sorts with the undated ones.
std::optional<QDateTime> parseScoreNCoDate(const Json& match)
{
    for (const char* key : {"time", "date", "date_match", "match_date", "datetime"}) {
        if (const Json* value = json::find(match, key)) {
            return dates::readDateTime(json::textForm(*value).trimmed(), dates::kIsoOnly);
        }
    }
    return std::nullopt;
}

std::optional<ScorencoFallbackMatch> fallbackFromPayload(const Json& payload, const QString& teamId)
{
    QList<Json> matches = extractMatchMaps(payload);
    if (matches.isEmpty()) {
        return std::nullopt;
    }
    const QDateTime undated = undatedKey();
    std::stable_sort(matches.begin(), matches.end(), [&](const Json& a, const Json& b) {
        return parseScoreNCoDate(a).value_or(undated) < parseScoreNCoDate(b).value_or(undated);
    });
    const Json& match = matches.first();
    const QList<Json> teams = teamsFromMatch(match);
    // `club` and `opponent` point into `teams`, which is const and outlives them; changing that
    // list after this point would leave them dangling.
    const Json* club = nullptr;
    for (const Json& team : teams) {
        if (isClubTeam(team) || teamIdByData(&team) == teamId) {
            club = &team;
            break;
        }
    }
    // When no team is flagged or bears the id, the first one stands for the club, so that an
    // opponent can still be told apart from it.
    if (club == nullptr && !teams.isEmpty()) {
        club = &teams.first();
    }
    const QString clubId = teamIdByData(club);
    const Json* opponent = nullptr;
    for (const Json& team : teams) {
        // The opponent is recognised by a different id, not by its place in the list. If the ids
        // are all missing it stays null, and opponentNameFromMatch then compares names instead.
        if (teamIdByData(&team) != clubId) {
            opponent = &team;
            break;
        }
    }
    ScorencoFallbackMatch fallback;
    fallback.id = stringValue(match, {"id", "match_id"}).value_or(QString());
    fallback.opponentName = opponentNameFromMatch(match, opponent, club);
    fallback.opponentLogoUrl = teamLogoByData(opponent);
    return fallback;
}

// With an event, the match and team ids come from it and the fallback only fills a blank opponent
// name or logo, each on its own: an event with a name but no logo keeps its name and takes the
// fallback's logo. Without an event, the fallback supplies the match.
CompositionMatchData buildMatchData(const std::optional<EventEntry>& event,
                                    const std::optional<ScorencoFallbackMatch>& fallback,
                                    const std::optional<CustomTeamEntry>& clubTeam)
{
    CompositionMatchData data;
    if (event) {
        data.matchId = event->id;
        data.teamId = event->teamId;
        data.opponentName = event->matchOpponent.trimmed();
        if (data.opponentName.isEmpty()) {
            data.opponentName = fallback ? fallback->opponentName : QStringLiteral("Adversaire");
        }
        const QString logo = event->matchOpponentLogoUrl.trimmed();
        data.opponentLogoUrl = logo.isEmpty() ? (fallback ? fallback->opponentLogoUrl : std::nullopt)
                                              : std::optional<QString>(logo);
        return data;
    }
    if (fallback) {
        data.matchId = fallback->id;
        data.opponentName = fallback->opponentName;
        data.opponentLogoUrl = fallback->opponentLogoUrl;
    } else {
        data.opponentName = QStringLiteral("Adversaire");
    }
    if (clubTeam) {
        // Without an event the board is keyed by the team's match-data id. When the team or this
        // id is missing, `teamId` stays empty and the board state does not let a save start.
        data.teamId = clubTeam->scorencoTeamId.trimmed();
    }
    return data;
}

QString initials(const QString& name)
{
    const QStringList words = whiteSpaceWords(name);
    if (words.isEmpty()) {
        return QStringLiteral("?");
    }
    if (words.size() == 1) {
        return words.first().left(1).toUpper();
    }
    return (words.first().left(1) + words.last().left(1)).toUpper();
}

QPointF fractionsAt(QPointF pointer, QSizeF frame)
{
    const auto fraction = [](qreal position, qreal size, qreal half) {
        // Only the frame less one token can be travelled by the token's centre. In a frame 484
        // wide with an 84 wide token, 400 are free: a pointer at 242 gives (242 - 42) / 400 = 0.5,
        // and one at 10 is held at 0.
        const qreal free = size - 2 * half;
        // A frame no larger than the token leaves no room to move; returning 0 avoids dividing by
        // zero or by a negative size.
        if (free <= 0) {
            return 0.0;
        }
        return std::clamp((position - half) / free, 0.0, 1.0);
    };
    return QPointF(fraction(pointer.x(), frame.width(), kTokenWidth / 2.0),
                   fraction(pointer.y(), frame.height(), kTokenHeight / 2.0));
}

// The reverse of fractionsAt: on a pitch 484 wide, 0.5 puts the left edge at 200 and so the centre
// at 242.
QPointF tokenTopLeft(QPointF fractions, QSizeF inner)
{
    // Held at zero or more because std::clamp below needs its upper bound to be no less than its
    // lower one, which a pitch smaller than the token would break.
    const qreal freeWidth = std::max<qreal>(0, inner.width() - kTokenWidth);
    const qreal freeHeight = std::max<qreal>(0, inner.height() - kTokenHeight);
    return QPointF(std::clamp(fractions.x() * freeWidth, 0.0, freeWidth),
                   std::clamp(fractions.y() * freeHeight, 0.0, freeHeight));
}

} // namespace detail
} // namespace composition
