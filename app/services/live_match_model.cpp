/*
 * Turns a match object from the results service into the values a live report works with, and
 * turns reported state back into match objects, stored events and push notice texts. The functions
 * keep no state between calls beyond constant tables, so callers own the score, the status and the
 * timeline. Reading starts by finding the club's team, from which the opponent, the names and the
 * home side follow; that home flag then decides which role's score is the club's, both when
 * reading and when writing. A goal's scorer and assister travel inside the event's detail text, so
 * the code that writes that text and the code that parses it must change together.
 */
#include "services/live_match_model.h"

#include "core/text_case.h"
#include "services/match_data.h"

#include <array>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace live_match {

namespace {

// The club's identifier at the results service.
const QSet<QString>& clubIds()
{
    // Ids are held as text because isClubTeam compares them with json::textForm, which lets a
    // numeric club_id match as well as a string one.
    static const QSet<QString> ids{QStringLiteral("5029")};
    return ids;
}

// Stands in when no name key of the club's team leaves a usable name, or when the team itself was
// not found.
const QString kClubFallback = QStringLiteral("ZELK");
const QString kOpponentFallback = QStringLiteral("Adversaire");

// The type test comes first because get<double>() throws on a string. 1 and 1.0 both match an
// expected 1, while "1" and true do not.
bool isNumber(const Json& value, int expected)
{
    return value.is_number() && value.get<double>() == expected;
}

// Hands back a copy of the first accepted team, in the order matchdata::teams gives them, so the
// result does not depend on the lifetime of that list.
std::optional<Json> firstTeam(const Json& raw, const std::function<bool(const Json&)>& accept)
{
    for (const Json& team : matchdata::teams(raw)) {
        if (accept(team)) {
            return team;
        }
    }
    return std::nullopt;
}

// An empty result means "no id", whether the team or its team_id is missing; callers test for it
// before comparing ids, since two unknown ids would otherwise look equal.
QString teamIdOf(const std::optional<Json>& team)
{
    if (!team) {
        return {};
    }
    const Json* value = json::find(*team, "team_id");
    return value == nullptr ? QString() : json::textForm(*value);
}

// The order of the keys is their priority. The first key with a value settles the answer even when
// its text is blank, so later keys are fallbacks for a missing key only.
QString firstPresentText(const Json& object, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        if (const Json* value = json::find(object, key)) {
            return json::textForm(*value);
        }
    }
    return {};
}

// Monday comes first to match QDate::dayOfWeek(), which runs from 1 for Monday to 7 for Sunday;
// formatDate subtracts 1 to index this list.
const QStringList& frenchWeekdays()
{
    static const QStringList names{QStringLiteral("Lundi"),    QStringLiteral("Mardi"),
                                   QStringLiteral("Mercredi"), QStringLiteral("Jeudi"),
                                   QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                                   QStringLiteral("Dimanche")};
    return names;
}

const QStringList& frenchMonths()
{
    static const QStringList names{
        QStringLiteral("Janvier"), QStringLiteral("Fevrier"),  QStringLiteral("Mars"),
        QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
        QStringLiteral("Juillet"), QStringLiteral("Aout"),     QStringLiteral("Septembre"),
        QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Decembre")};
    return names;
}

// Pads but never cuts: 7 gives "07" and 125 stays "125", which clockText needs for long matches.
QString pad2(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// Blank lines are dropped and the rest trimmed, so index 0 is the first line with text wherever it
// stood in the detail.
QStringList detailLines(const QString& detail)
{
    QStringList lines;
    for (const QString& line : detail.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
        }
    }
    return lines;
}

// Reverses one of the name functions by trying each listed value, so names are spelled in one
// place only. A new enum value must also be added to the list its caller passes, or its name reads
// back as nothing.
template <typename Enum>
std::optional<Enum> enumByName(const QString& name, std::initializer_list<Enum> values, QString (*nameOf)(Enum))
{
    for (Enum value : values) {
        if (nameOf(value) == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

// These names are the stored form of an event: eventToMap writes them and eventFromMap looks them
// up. Changing one makes events already stored under the old name unreadable, and eventsFromMaps
// then drops them.
QString eventTypeName(EventType type)
{
    switch (type) {
    case EventType::goal: return QStringLiteral("goal");
    case EventType::card: return QStringLiteral("card");
    case EventType::shot: return QStringLiteral("shot");
    case EventType::foul: return QStringLiteral("foul");
    }
    return {};
}

QString eventSideName(EventSide side)
{
    return side == EventSide::home ? QStringLiteral("home") : QStringLiteral("away");
}

QString cardColorName(CardColor color)
{
    switch (color) {
    case CardColor::yellow: return QStringLiteral("yellow");
    case CardColor::red: return QStringLiteral("red");
    case CardColor::white: return QStringLiteral("white");
    }
    return {};
}

// Goes into the data of a status notice. It is a separate vocabulary from the status texts
// buildLiveRaw writes: the first half is "firstHalf" here and "live_first_half" there.
QString matchStatusName(MatchStatus status)
{
    switch (status) {
    case MatchStatus::preMatch: return QStringLiteral("preMatch");
    case MatchStatus::firstHalf: return QStringLiteral("firstHalf");
    case MatchStatus::halftime: return QStringLiteral("halftime");
    case MatchStatus::secondHalf: return QStringLiteral("secondHalf");
    case MatchStatus::finished: return QStringLiteral("finished");
    }
    return {};
}

EventSide oppositeSide(EventSide side)
{
    return side == EventSide::home ? EventSide::away : EventSide::home;
}

// Time counts in the two halves only; it stands still before kick-off, at halftime and after the
// end.
bool clockRuns(MatchStatus status)
{
    return status == MatchStatus::firstHalf || status == MatchStatus::secondHalf;
}

// ---- Context ----

LiveMatchContext LiveMatchContext::fromLaunchData(const LiveMatchLaunchData& data)
{
    // The launch record's final-result flag and its two scores have no field here. A score is
    // still reachable through raw, with clubScoreFromRaw and opponentScoreFromRaw.
    LiveMatchContext context;
    context.teamId = data.teamId;
    context.matchId = data.matchId;
    context.clubName = data.clubName;
    context.opponentName = data.opponentName;
    context.opponentLogo = data.opponentLogo;
    context.dateText = data.dateText;
    context.teamLabel = data.teamLabel;
    context.clubIsHome = data.clubIsHome;
    context.raw = data.raw;
    return context;
}

// Builds the context from the match object alone. The given teamId is a fallback: it helps find
// the club's team when nothing marks one, and it is kept as the context's id only when the team
// found has none.
LiveMatchContext LiveMatchContext::fromMap(const Json& raw, const QString& teamId, const QString& teamLabel)
{
    std::optional<Json> club = clubTeam(raw);
    if (!club) {
        club = matchdata::teamById(raw, teamId);
    }
    const QString clubTeamId = teamIdOf(club);
    // Looking for the team facing the club's id comes first; opponentTeam, which relies on flags
    // and names, is tried only when that finds nothing.
    std::optional<Json> opponent = matchdata::opponentById(raw, clubTeamId.isEmpty() ? teamId : clubTeamId);
    if (!opponent) {
        opponent = opponentTeam(raw);
    }
    LiveMatchContext context;
    context.teamId = clubTeamId.isEmpty() ? teamId : clubTeamId;
    context.matchId = firstPresentText(raw, {"id", "match_id"});
    context.clubName = teamNameByData(club, kClubFallback);
    // The opponent is named as the competition lists it, while the club's own team takes its
    // in-club name first.
    context.opponentName = teamNameByData(opponent, kOpponentFallback, true);
    context.opponentLogo = teamLogoByData(opponent);
    context.dateText = formatDate(raw);
    context.teamLabel = teamLabel;
    context.clubIsHome = isClubHome(raw, teamId);
    context.raw = raw;
    return context;
}

// ---- Match objects ----

std::optional<Json> teamByRole(const Json& raw, const QString& role)
{
    return firstTeam(raw, [&role](const Json& team) {
        const Json* value = json::find(team, "role");
        return value != nullptr && json::textForm(*value) == role;
    });
}

// Two full passes, so the explicit flag outranks the guess by id or name: if the first team merely
// has a matching name and the second has is_team_of_club 1, the second is returned.
std::optional<Json> clubTeam(const Json& raw)
{
    // contains() must precede the lookup, because reading an absent key from a const object with
    // [] is undefined. It also answers false for a team that is not an object.
    if (auto team = firstTeam(raw, [](const Json& t) { return t.contains("is_team_of_club") && isNumber(t["is_team_of_club"], 1); })) {
        return team;
    }
    return firstTeam(raw, [](const Json& t) { return isClubTeam(t); });
}

// Tries the flag 0, then the team facing the club's id, then the first team not recognised as the
// club's. The middle step still finds an opponent when both teams belong to the club, a case the
// last step cannot settle.
std::optional<Json> opponentTeam(const Json& raw)
{
    if (auto team = firstTeam(raw, [](const Json& t) { return t.contains("is_team_of_club") && isNumber(t["is_team_of_club"], 0); })) {
        return team;
    }
    const QString clubId = teamIdOf(clubTeam(raw));
    if (!clubId.isEmpty()) {
        if (auto team = matchdata::opponentById(raw, clubId)) {
            return team;
        }
    }
    return firstTeam(raw, [](const Json& t) { return !isClubTeam(t); });
}

// A known club_id is enough, but another or missing id does not rule the team out: the name is
// still searched, in lower case, for one of three fragments. Only the first name key present is
// examined.
bool isClubTeam(const std::optional<Json>& team)
{
    if (!team) {
        return false;
    }
    if (const Json* id = json::find(*team, "club_id"); id != nullptr && clubIds().contains(json::textForm(*id))) {
        return true;
    }
    const QString name = firstPresentText(*team, {"name_in_competition", "name_in_club", "name"}).toLower();
    return name.contains(QLatin1String("zelk")) || name.contains(QLatin1String("valbrune")) ||
           name.contains(QLatin1String("orsimont"));
}

// Compares the home team's id with the club's, using teamId when the match object gives no id for
// the club.
bool isClubHome(const Json& raw, const QString& teamId)
{
    const std::optional<Json> home = teamByRole(raw, QStringLiteral("home"));
    const QString homeId = teamIdOf(home);
    if (!home || homeId.isEmpty()) {
        // Without an identifiable home team the club counts as being at home, the same default as
        // LiveMatchContext::clubIsHome.
        return true;
    }
    std::optional<Json> club = clubTeam(raw);
    if (!club) {
        club = matchdata::teamById(raw, teamId);
    }
    QString clubId = teamIdOf(club);
    if (clubId.isEmpty()) {
        clubId = teamId;
    }
    if (homeId == clubId) {
        return true;
    }
    return isClubTeam(home);
}

// Takes the first key that still has text once the senior-team label is cut out. "ZELK SENIORS M1"
// becomes "ZELK"; a name that is just "SENIORS M1" becomes empty, so the next key is tried and
// finally the fallback.
QString teamNameByData(const std::optional<Json>& team, const QString& fallback, bool preferCompetition)
{
    if (!team) {
        return fallback;
    }
    // Matches capitals only, with or without the S and the space: "SENIOR M2", "SENIORS M2" and
    // "SENIORSM2" are all removed.
    static const QRegularExpression seniors(QStringLiteral("SENIOR(S)?\\s*M\\d+"));
    // An array, not an initializer list: the list's storage would end with this statement.
    using Keys = std::array<std::string_view, 3>;
    const Keys keys = preferCompetition ? Keys{"name_in_competition", "name_in_club", "name"}
                                        : Keys{"name_in_club", "name_in_competition", "name"};
    for (std::string_view key : keys) {
        const Json* value = json::find(*team, key);
        if (value == nullptr) {
            continue;
        }
        QString name = json::textForm(*value);
        if (name.trimmed().isEmpty()) {
            continue;
        }
        name = name.remove(seniors).trimmed();
        if (!name.isEmpty()) {
            return name;
        }
    }
    return fallback;
}

std::optional<QString> teamLogoByData(const std::optional<Json>& team)
{
    if (!team) {
        return std::nullopt;
    }
    return json::text(*team, "logo");
}

QString formatDate(const Json& raw)
{
    const std::optional<QDateTime> date = matchdata::parseScorencoDate(raw);
    if (!date) {
        return QStringLiteral("--");
    }
    // Qt counts weekdays and months from 1 and the name lists from 0, hence the two subtractions:
    // a Saturday is day 6 and reads index 5, "Samedi".
    const QDate day = date->date();
    return frenchWeekdays().at(day.dayOfWeek() - 1) + QLatin1Char(' ') + QString::number(day.day()) +
           QLatin1Char(' ') + frenchMonths().at(day.month() - 1) + QStringLiteral(" | ") + matchdata::formatTime(*date);
}

// Accepts several spellings for each phase, ignoring case and outer blanks. It also reads back
// each text buildLiveRaw writes, so a new text there needs a match here.
MatchStatus matchStatusFromRaw(const Json& raw)
{
    const QString text = firstPresentText(raw, {"status", "state", "match_status"}).trimmed().toLower();
    // "live" and "in_progress" do not say which half is played and are taken as the first.
    if (text == QLatin1String("live") || text == QLatin1String("in_progress") ||
        text == QLatin1String("first_half") || text == QLatin1String("live_first_half")) {
        return MatchStatus::firstHalf;
    }
    if (text == QLatin1String("halftime")) {
        return MatchStatus::halftime;
    }
    if (text == QLatin1String("second_half") || text == QLatin1String("live_second_half")) {
        return MatchStatus::secondHalf;
    }
    if (text == QLatin1String("finish") || text == QLatin1String("finished") || text == QLatin1String("ended") ||
        text == QLatin1String("full_time")) {
        return MatchStatus::finished;
    }
    // "scheduled", a missing status and an unknown text all end here.
    return MatchStatus::preMatch;
}

// Yields 0 for a missing team, a missing score or text that is not a whole number, so a caller
// cannot tell these from a real 0.
qint64 scoreByRole(const Json& raw, const QString& role)
{
    const std::optional<Json> team = teamByRole(raw, role);
    if (!team) {
        return 0;
    }
    const Json* score = json::find(*team, "score");
    if (score == nullptr) {
        return 0;
    }
    if (score->is_number()) {
        // Going through double accepts 2 and 2.0 alike; a fraction is cut off.
        return static_cast<qint64>(score->get<double>());
    }
    bool ok = false;
    const qint64 value = json::textForm(*score).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

qint64 clubScoreFromRaw(const Json& raw, bool clubIsHome)
{
    return scoreByRole(raw, clubIsHome ? QStringLiteral("home") : QStringLiteral("away"));
}

qint64 opponentScoreFromRaw(const Json& raw, bool clubIsHome)
{
    return scoreByRole(raw, clubIsHome ? QStringLiteral("away") : QStringLiteral("home"));
}

// Works on a copy, leaving the caller's object as it was. The other keys are carried over; a raw
// that is not an object gives one holding just the status.
Json buildLiveRaw(bool clubIsHome, int clubScore, int opponentScore, const Json& raw, MatchStatus status)
{
    Json live = raw.is_object() ? raw : Json::object();
    // Indexed by the numeric value of MatchStatus, so the order must follow the enum's
    // declaration: halftime is 2 and picks "halftime". Inserting or moving an enum value means
    // changing this table too.
    static const char* const statusTexts[] = {"scheduled", "live_first_half", "halftime", "live_second_half",
                                              "finished"};
    live["status"] = statusTexts[static_cast<int>(status)];
    if (live.contains("teams") && live["teams"].is_array()) {
        // Scores arrive as club and opponent but are stored by role. With the club away and
        // leading 2-1, home receives 1 and away receives 2.
        const int homeScore = clubIsHome ? clubScore : opponentScore;
        const int awayScore = clubIsHome ? opponentScore : clubScore;
        // The teams are rebuilt in a separate array and put back after the loop, since replacing
        // live["teams"] during the loop would invalidate its iteration.
        Json teams = Json::array();
        for (const Json& team : live["teams"]) {
            if (!team.is_object()) {
                // Entries that are not objects keep their place, and a team with neither role
                // keeps the score it had, so the array's length and order do not change.
                teams.push_back(team);
                continue;
            }
            Json copy = team;
            const QString role = team.contains("role") ? json::textForm(team["role"]) : QString();
            if (role == QLatin1String("home")) {
                copy["score"] = homeScore;
            } else if (role == QLatin1String("away")) {
                copy["score"] = awayScore;
            }
            teams.push_back(copy);
        }
        live["teams"] = teams;
    }
    return live;
}

// ---- Events ----

Json eventToMap(const LiveEvent& event)
{
    Json map = Json::object();
    map["minute"] = json::str(event.minute);
    map["title"] = json::str(event.title);
    map["detail"] = json::str(event.detail);
    map["type"] = json::str(eventTypeName(event.type));
    map["side"] = json::str(eventSideName(event.side));
    // No card is written as an empty text, which matches no colour name and so reads back as no
    // card in eventFromMap.
    map["card_color"] = json::str(event.cardColor ? cardColorName(*event.cardColor) : QString());
    return map;
}

// Type and side are required, because every count and filter depends on them; without a known
// value for both there is no event. An unknown card colour only leaves the colour unset, and the
// texts have defaults.
std::optional<LiveEvent> eventFromMap(const Json& object)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto type = enumByName(json::text(object, {"type"}),
                                 {EventType::goal, EventType::card, EventType::shot, EventType::foul}, eventTypeName);
    const auto side = enumByName(json::text(object, {"side"}), {EventSide::home, EventSide::away}, eventSideName);
    if (!type || !side) {
        return std::nullopt;
    }
    LiveEvent event;
    event.type = *type;
    event.side = *side;
    event.cardColor = enumByName(json::text(object, {"card_color"}),
                                 {CardColor::yellow, CardColor::red, CardColor::white}, cardColorName);
    event.minute = json::text(object, {"minute"}, QStringLiteral("0'"));
    event.title = json::text(object, {"title"});
    event.detail = json::text(object, {"detail"});
    return event;
}

QList<LiveEvent> eventsFromMaps(const QList<Json>& objects)
{
    QList<LiveEvent> events;
    for (const Json& object : objects) {
        if (auto event = eventFromMap(object)) {
            events.append(*event);
        }
    }
    return events;
}

// By convention the scorer is the first non-blank line of the detail, as goalDetailText lays it
// out.
QString goalScorerName(const LiveEvent& event)
{
    const QStringList lines = detailLines(event.detail);
    return lines.isEmpty() ? QString() : lines.first();
}

std::optional<QString> goalAssisterName(const LiveEvent& event)
{
    const QStringList lines = detailLines(event.detail);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).toLower().startsWith(QLatin1String("passeur"))) {
            continue;
        }
        const QStringList pieces = lines.at(i).split(QLatin1Char(':'));
        if (pieces.size() < 2) {
            return std::nullopt;
        }
        // Joins everything after the first colon again, so a name that itself contains a colon is
        // kept whole.
        const QString name = pieces.mid(1).join(QLatin1Char(':')).trimmed();
        return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    }
    return std::nullopt;
}

QString goalDetailText(const QString& scorer, const std::optional<QString>& assister)
{
    const QString trimmed = assister.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) {
        return scorer;
    }
    // The word "Passeur" and the colon are what goalAssisterName searches for; changing either
    // here makes the assister unreadable there.
    return scorer + QStringLiteral("\nPasseur : ") + trimmed;
}

// Keeps the order of the events given. Goals without a scorer are left out, so the list can be
// shorter than countGoals for the same side.
QList<Json> matchStatsGoals(const QList<LiveEvent>& events, EventSide clubSide)
{
    QList<Json> goals;
    for (const LiveEvent& event : events) {
        if (event.type != EventType::goal || event.side != clubSide) {
            continue;
        }
        const QString scorer = goalScorerName(event);
        if (scorer.trimmed().isEmpty()) {
            continue;
        }
        Json goal = Json::object();
        goal["type"] = "goal";
        goal["minute"] = json::str(event.minute);
        goal["player_name"] = json::str(scorer);
        goal["assister_name"] = json::str(goalAssisterName(event).value_or(QString()));
        goals.append(goal);
    }
    return goals;
}

// Counts a goal whether or not its scorer is known.
int countGoals(const QList<LiveEvent>& events, EventSide side)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(), [side](const LiveEvent& event) {
        return event.type == EventType::goal && event.side == side;
    }));
}

// ---- Clock ----

QString minuteTextFromValue(qint64 minute)
{
    return QString::number(minute) + QLatin1Char('\'');
}

qint64 clockMinute(qint64 elapsedSeconds)
{
    // Adding 59 before the whole-number division rounds up: 1 and 60 seconds are minute 1, 61
    // seconds gives 120 / 60, minute 2. Zero and negative times give 0.
    return elapsedSeconds > 0 ? (elapsedSeconds + 59) / 60 : 0;
}

QString clockText(qint64 elapsedSeconds)
{
    // Negative times show as "00:00". There is no hour part, so 3725 seconds reads "62:05".
    const qint64 seconds = std::max<qint64>(elapsedSeconds, 0);
    return pad2(seconds / 60) + QLatin1Char(':') + pad2(seconds % 60);
}

// ---- Names ----

bool isAllCaps(const QString& text)
{
    // Only the letters A to Z are judged; accents, digits and signs are ignored. Text without any
    // such letter is not all caps, so "12" gives false.
    QString letters;
    for (QChar c : text) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
            letters.append(c);
        }
    }
    return !letters.isEmpty() && letters == letters.toUpper();
}

// Recognises a surname written first by its capitals. A single word is taken as the first name,
// and blank text gives two empty parts.
NameParts splitName(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    if (words.size() == 1) {
        return {words.first(), QString()};
    }
    // The second word must not be all caps, or a name written wholly in capitals would be turned
    // round: "JEAN DUPOND" keeps its order, while "DUPOND Jean" is swapped.
    if (isAllCaps(words.at(0)) && !isAllCaps(words.at(1))) {
        // Words after the second join the surname: "DUPOND Jean Pierre" gives first name "Jean"
        // and last name "DUPOND Pierre".
        QStringList last{words.at(0)};
        last.append(words.mid(2));
        return {words.at(1), last.join(QLatin1Char(' '))};
    }
    return {words.first(), words.mid(1).join(QLatin1Char(' '))};
}

// Brings both writing orders to one form, first name then surname in capitals, so the same player
// compares equal however the name was typed.
QString formatPlayerName(const QString& text)
{
    const NameParts parts = splitName(text);
    if (parts.firstName.isEmpty() && parts.lastName.isEmpty()) {
        return text.trimmed();
    }
    if (parts.lastName.isEmpty()) {
        return text_case::capitalizeFirst(parts.firstName);
    }
    return text_case::capitalizeFirst(parts.firstName) + QLatin1Char(' ') + parts.lastName.toUpper();
}

QStringList convocationNames(const QStringList& rawNames)
{
    QStringList names;
    for (const QString& raw : rawNames) {
        const QString name = formatPlayerName(raw);
        // Repeats are looked for after formatting, so "DUPOND Jean" and "Jean Dupond" both become
        // "Jean DUPOND" and are listed once.
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
    return names;
}

// ---- Notices ----

QString statusNoticeTitle(MatchStatus status)
{
    switch (status) {
    case MatchStatus::firstHalf: return QStringLiteral("\U0001F7E2 Coup d\u2019envoi");
    case MatchStatus::halftime: return QStringLiteral("\u23F8\uFE0F Mi-temps");
    case MatchStatus::secondHalf: return QStringLiteral("\u25B6\uFE0F Reprise");
    case MatchStatus::finished: return QStringLiteral("\U0001F3C1 Fin du match");
    // The period before the match has no title; it leaves the switch and returns an empty text.
    case MatchStatus::preMatch: break;
    }
    return {};
}

QString goalNoticeTitle(bool clubScored, const QString& teamName, int clubScore, int opponentScore)
{
    // Views the score from the side that just scored. Since the goal is already counted, 1-1 is an
    // equaliser, 2-1 a lead just taken, and 3-1 or 1-2 a plain goal.
    const int scored = clubScored ? clubScore : opponentScore;
    const int other = clubScored ? opponentScore : clubScore;
    if (scored == other) {
        return QStringLiteral("\u26BD Egalisation ") + teamName;
    }
    if (scored == other + 1) {
        return QStringLiteral("\u26BD Avantage ") + teamName;
    }
    return QStringLiteral("\u26BD BUT ") + teamName;
}

// The club is named first even when it plays away, so the order here does not show who is at home.
// The minute is rounded up by clockMinute: 61 seconds ends the text with "2'".
QString statusNoticeBody(const QString& clubName, int clubScore, int opponentScore, const QString& opponentName,
                         qint64 elapsedSeconds)
{
    return clubName + QLatin1Char(' ') + QString::number(clubScore) + QStringLiteral(" - ") +
           QString::number(opponentScore) + QLatin1Char(' ') + opponentName + QStringLiteral(" \u2022 ") +
           minuteTextFromValue(clockMinute(elapsedSeconds));
}

// Unlike the status notice, this takes a minute already chosen, not elapsed seconds, and puts it
// at the front.
QString goalNoticeBody(int minute, const QString& clubName, int clubScore, int opponentScore,
                       const QString& opponentName)
{
    return minuteTextFromValue(minute) + QStringLiteral(" \u2022 ") + clubName + QLatin1Char(' ') +
           QString::number(clubScore) + QStringLiteral(" - ") + QString::number(opponentScore) + QLatin1Char(' ') +
           opponentName;
}

// The notification_type value tells this data apart from that of goalNoticeData, which has the
// same ids but no status.
Json statusNoticeData(const QString& matchId, const QString& teamId, MatchStatus status)
{
    Json data = Json::object();
    data["notification_type"] = "live_status";
    data["match_id"] = json::str(matchId);
    data["team_id"] = json::str(teamId);
    data["status"] = json::str(matchStatusName(status));
    return data;
}

Json goalNoticeData(const QString& matchId, const QString& teamId)
{
    Json data = Json::object();
    data["notification_type"] = "live_goal";
    data["match_id"] = json::str(matchId);
    data["team_id"] = json::str(teamId);
    return data;
}

// One matching role is enough, and an empty list gives false. Roles are compared whole after
// trimming, so a longer role that merely contains "admin" does not count.
bool rolesMayReport(const QStringList& roles)
{
    return std::any_of(roles.begin(), roles.end(), [](const QString& role) {
        const QString lower = role.trimmed().toLower();
        return lower == QLatin1String("reporter") || lower == QLatin1String("admin");
    });
}

} // namespace live_match
