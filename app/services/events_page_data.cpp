/*
 * Prepares the data of the events page by merging the backend's club events with the fixtures of
 * linked teams at the match-data service. loadCategoryTeams gives the team index; loadCalendarData
 * uses it to read flags, events and fixtures, and assembleCalendarData turns everything into
 * EventEntry values plus logos and score lines keyed by event id. The month, day, title and
 * subtitle helpers then work on those entries alike, whatever their origin. Failed reads inside
 * loadCalendarData are logged and passed over, so the page shows what could be read, whereas a
 * failed teams read reaches the caller.
 */
#include "services/events_page_data.h"

#include "core/calendar_dates.h"
#include "core/clock.h"
#include "core/date_read.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/team_names.h"
#include "services/calendar_event.h"
#include "services/match_data.h"
#include "services/net/env_file.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace events_page {

namespace {

bool isClubFlag(const Json& team, int value)
{
    // Only a JSON number counts, compared as a double so that 1 and 1.0 are equal. A missing,
    // boolean or text flag matches neither 0 nor 1, and the callers then fall back to other signs.
    const Json* flag = json::find(team, "is_team_of_club");
    return flag != nullptr && flag->is_number() && flag->get<double>() == value;
}

// A name of "name_in_competition" (else "name_in_club") that is a non-empty text.
QString nonEmptyName(const Json& team)
{
    const Json* value = json::find(team, "name_in_competition");
    if (value == nullptr) {
        value = json::find(team, "name_in_club");
    }
    if (value == nullptr || !value->is_string()) {
        return {};
    }
    return QString::fromStdString(value->get<std::string>());
}

// Logs a read that the page goes on without (outside the coroutines, whose frames must not hold
// the logging category).
void logSkippedRead(bool matchData, const char* what, std::exception_ptr failure)
{
    if (matchData) {
        qCWarning(lcMatchData) << what << failureKind(failure);
    } else {
        qCWarning(lcApi) << what << failureKind(failure);
    }
}

} // namespace

QString defaultScorencoTeamId()
{
    // find() throws before the settings are loaded, so the state is checked first; a missing or
    // blank setting then gives the built-in id.
    const QString configured = EnvFile::isInitialized()
                                   ? EnvFile::find(QStringLiteral("SCORENCO_CLUB_TEAM_ID")).value_or(QString()).trimmed()
                                   : QString();
    return configured.isEmpty() ? QStringLiteral("116204") : configured;
}

// ---- Teams ----

CategoryTeams buildCategoryTeams(const QList<CustomTeamEntry>& teams)
{
    CategoryTeams out;
    for (const CustomTeamEntry& team : teams) {
        const QString category = team.category.trimmed();
        const QString teamId = team.scorencoTeamId.trimmed();
        // A linked team without a category is kept here, so its name and club id can still be
        // found, but it enters no category below.
        if (team.isScorenco && !teamId.isEmpty()) {
            out.scorencoTeams.append(team);
        }
        if (!team.isScorenco || category.isEmpty() || teamId.isEmpty()) {
            continue;
        }
        QStringList& ids = out.teamIdsByCategory[category];
        // Several club teams may share one match-data id; the id is listed once per category, and
        // the last such team decides the recorded name. A blank name is recorded as the id itself.
        if (!ids.contains(teamId)) {
            ids.append(teamId);
        }
        const QString name = team.name.trimmed();
        out.teamNamesById.insert(teamId, name.isEmpty() ? teamId : name);
    }
    for (auto it = out.teamIdsByCategory.begin(); it != out.teamIdsByCategory.end(); ++it) {
        // The ids are ordered by the names shown for them, not by the ids, so this must wait until
        // all names are recorded.
        std::stable_sort(it->begin(), it->end(), [&out](const QString& a, const QString& b) {
            return compareTeamNames(out.teamNamesById.value(a, a), out.teamNamesById.value(b, b)) < 0;
        });
    }
    out.categories = out.teamIdsByCategory.keys();
    std::sort(out.categories.begin(), out.categories.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return out;
}

// Tries the linked teams' own names, then the recorded name, then a category holding the id, and
// last a general word, so the result is not empty. The id must be a trimmed match-data id.
QString teamNameForId(const CategoryTeams& teams, const QString& teamId)
{
    for (const CustomTeamEntry& team : teams.scorencoTeams) {
        if (team.scorencoTeamId.trimmed() == teamId) {
            const QString name = team.name.trimmed();
            if (!name.isEmpty()) {
                return name;
            }
            // The first team with this id decides; if its name is blank, the search moves on to
            // the recorded names instead of to another team.
            break;
        }
    }
    const QString recorded = teams.teamNamesById.value(teamId).trimmed();
    if (!recorded.isEmpty()) {
        return recorded;
    }
    for (const QString& category : teams.categories) {
        if (teams.teamIdsByCategory.value(category).contains(teamId)) {
            return category;
        }
    }
    return QStringLiteral("Equipe");
}

// The rank is the position of the event's team name among the distinct linked team names in
// display order, so teams with the same name share a rank.
int teamOrderRank(const CategoryTeams& teams, const EventEntry& event)
{
    QStringList names;
    for (const CustomTeamEntry& team : teams.scorencoTeams) {
        const QString name = team.name.trimmed();
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return compareTeamNames(a, b) < 0; });
    const qsizetype rank = names.indexOf(teamNameForId(teams, event.teamId.trimmed()).trimmed());
    // indexOf gives -1 for an unknown name, which would sort first; 99 puts such events behind the
    // usual ranks.
    return rank < 0 ? 99 : static_cast<int>(rank);
}

QStringList activeTeamIds(const CategoryTeams& teams, const std::optional<QString>& category,
                          const QString& currentTeamId)
{
    // Without a category, or with one that has no linked team, the page falls back to the current
    // team, so the list has one entry at least.
    if (category) {
        const QStringList ids = teams.teamIdsByCategory.value(*category);
        if (!ids.isEmpty()) {
            return ids;
        }
    }
    return {currentTeamId};
}

QStringList acceptedTeamIds(const CategoryTeams& teams, const QStringList& activeIds)
{
    // Club events may name their team by club id or by match-data id, so both are accepted. With
    // "500" active and a team whose club id is "7" and match-data id "500", the result is "500",
    // "7".
    QStringList accepted = activeIds;
    for (const CustomTeamEntry& team : teams.scorencoTeams) {
        const QString clubId = team.id.trimmed();
        if (!clubId.isEmpty() && activeIds.contains(team.scorencoTeamId.trimmed()) && !accepted.contains(clubId)) {
            accepted.append(clubId);
        }
    }
    return accepted;
}

QString flagKey(const QString& matchId, const QString& teamId)
{
    // Keys of the flags map have this form, match id first; a lookup in that map must build its
    // key in the same order.
    return matchId + QLatin1Char('|') + teamId;
}

std::optional<ScorencoMatchMeta> parseScorencoEventMeta(const QString& eventId)
{
    if (!eventId.startsWith(kScorencoPrefix)) {
        return std::nullopt;
    }
    // Reverses the id built in assembleCalendarData: prefix, team id, match id, day. After the
    // prefix, "500_a_b_2024-01-05" splits into four pieces: the first is the team "500", the last
    // is the day and is dropped, and the middle is joined again into the match id "a_b". A match
    // id may thus contain "_", but a team id may not.
    const QStringList pieces = eventId.mid(kScorencoPrefix.size()).split(QLatin1Char('_'));
    if (pieces.size() < 3) {
        return std::nullopt;
    }
    const QString teamId = pieces.first();
    const QString match = pieces.mid(1, pieces.size() - 2).join(QLatin1Char('_'));
    if (teamId.isEmpty() || match.isEmpty()) {
        return std::nullopt;
    }
    return ScorencoMatchMeta{match, teamId};
}

bool isScorencoEvent(const EventEntry& event)
{
    return event.id.startsWith(kScorencoPrefix);
}

// ---- Event texts ----

QString normalizeEventType(const QString& type)
{
    // Both spellings of a training become "training", the value the text helpers below compare
    // with. Other types are only trimmed and lower-cased.
    const QString normalized = type.trimmed().toLower();
    if (normalized == QLatin1String("entrainement")) {
        return QStringLiteral("training");
    }
    return normalized;
}

QString joinEventInfo(const QString& a, const QString& b)
{
    const QString left = a.trimmed();
    const QString right = b.trimmed();
    // The separator appears only between two non-blank parts, so a missing time or place leaves no
    // stray bullet.
    if (!left.isEmpty() && !right.isEmpty()) {
        return left + QStringLiteral(" • ") + right;
    }
    return left.isEmpty() ? right : left;
}

QString eventTitle(const EventEntry& event)
{
    const QString type = normalizeEventType(event.type);
    if (type == QLatin1String("training")) {
        return QStringLiteral("Entrainement");
    }
    // A meal prefers its competition title, then the opponent field, then a fixed word. Types
    // other than training and meal, matches and meetings included, take the opponent field or
    // "Match".
    if (type == QLatin1String("repas")) {
        if (!event.competitionTitle.trimmed().isEmpty()) return event.competitionTitle.trimmed();
        if (!event.matchOpponent.trimmed().isEmpty()) return event.matchOpponent.trimmed();
        return QStringLiteral("Repas");
    }
    return event.matchOpponent.trimmed().isEmpty() ? QStringLiteral("Match") : event.matchOpponent.trimmed();
}

QString eventTime(const EventEntry& event)
{
    // The match time comes first here, while eventPlace prefers the training field; the two are
    // not interchangeable when an event fills both.
    const QString match = event.matchTime.trimmed();
    return match.isEmpty() ? event.trainingTime.trimmed() : match;
}

QString eventPlace(const EventEntry& event)
{
    const QString training = event.trainingLocation.trimmed();
    return training.isEmpty() ? event.matchLocation.trimmed() : training;
}

QString eventSubtitle(const EventEntry& event)
{
    const QString type = normalizeEventType(event.type);
    if (type == QLatin1String("training")) {
        return joinEventInfo(event.trainingTime, event.trainingLocation);
    }
    if (type == QLatin1String("repas")) {
        // A meal prefers the training time, the reverse of eventTime.
        const QString time = event.trainingTime.trimmed().isEmpty() ? event.matchTime : event.trainingTime;
        return joinEventInfo(time, eventPlace(event));
    }
    // A meeting's audience marker is data of the calendar, not text to show.
    const QString title = calendar::visibleEventTitle(event.competitionTitle);
    // The match location stands in only when the visible title is empty, so an event with a title
    // shows its time and title but no place.
    return joinEventInfo(event.matchTime, title.isEmpty() ? event.matchLocation : title);
}

// ---- Days ----

std::optional<QDateTime> parseEventDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return dates::readDateTime(trimmed, dates::kIsoOnly);
}

std::optional<QDate> parseEventDay(const QString& text)
{
    const auto date = parseEventDate(text);
    return date ? std::optional<QDate>(date->date()) : std::nullopt;
}

// Keeps the events of the given month, ordered by date, then team rank, then time. Events whose
// date cannot be read are dropped. Date, rank and time are worked out once per event before
// sorting, because each rank sorts the team names anew.
QList<EventEntry> eventsForMonth(const QList<EventEntry>& events, QDate month, const CategoryTeams& teams)
{
    struct Keyed {
        QDateTime date;
        int rank;
        QString time;
        EventEntry event;
    };
    QList<Keyed> keyed;
    for (const EventEntry& event : events) {
        const auto date = parseEventDate(event.date);
        if (!date || date->date().year() != month.year() || date->date().month() != month.month()) {
            continue;
        }
        const QString time = event.type == QLatin1String("training") ? event.trainingTime : event.matchTime;
        keyed.append(Keyed{*date, teamOrderRank(teams, event), time, event});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.date != b.date) return a.date < b.date;
        if (a.rank != b.rank) return a.rank < b.rank;
        // The times are compared as text, so "09:30" comes before "10:00". Events equal in all
        // three keys keep their incoming order.
        return a.time < b.time;
    });
    QList<EventEntry> out;
    for (const Keyed& item : keyed) {
        out.append(item.event);
    }
    return out;
}

QMap<QDate, QList<EventEntry>> groupByDay(const QList<EventEntry>& events)
{
    // QMap keeps its keys in date order, which effectiveSelectedDay relies on to find the first
    // day with events. Within a day, the events keep the order of the list passed in.
    QMap<QDate, QList<EventEntry>> days;
    for (const EventEntry& event : events) {
        if (const auto day = parseEventDay(event.date)) {
            days[*day].append(event);
        }
    }
    return days;
}

QDate effectiveSelectedDay(const std::optional<QDate>& selected, QDate visibleMonth,
                           const QMap<QDate, QList<EventEntry>>& days)
{
    // A selection holds only while its month is on screen. After a change of month the first day
    // of the map is taken, or the start of the month when there are no events.
    if (selected && selected->year() == visibleMonth.year() && selected->month() == visibleMonth.month()) {
        return *selected;
    }
    if (!days.isEmpty()) {
        return days.firstKey();
    }
    return calendar::monthStart(visibleMonth);
}

QString dayLabel(QDate day)
{
    // Day and month are padded to two digits: 5 March 2024 gives "05/03/2024".
    return QStringLiteral("%1/%2/%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year());
}

QString monthLabel(QDate month)
{
    static const QStringList names{
        QStringLiteral("Janvier"), QStringLiteral("Fevrier"), QStringLiteral("Mars"),     QStringLiteral("Avril"),
        QStringLiteral("Mai"),     QStringLiteral("Juin"),    QStringLiteral("Juillet"),  QStringLiteral("Aout"),
        QStringLiteral("Septembre"), QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Decembre")};
    // Months count from 1 and the list from 0, so March (3) reads index 2. value() gives an empty
    // name for an index outside the list, as with an invalid date, where at() would assert.
    return names.value(month.month() - 1) + QLatin1Char(' ') + QString::number(month.year());
}

// ---- Match-data readers ----

std::optional<QDateTime> parseScorencoDate(const Json& match)
{
    if (auto date = matchdata::parseScorencoDate(match)) {
        return date;
    }
    // Reached only when the shared reader finds no date. The first key found decides: if its text
    // cannot be read, the result is nothing and the later keys are not tried.
    for (const std::string_view key : {"time", "date", "date_match", "match_date", "datetime"}) {
        if (const Json* value = json::find(match, key)) {
            // A day-first text, with the time it carries (a plain date starts at midnight).
            return dates::readDateTime(json::textForm(*value).trimmed(),
                                       dates::ReadRules{.dayFirst = true, .slashedYearFirst = false});
        }
    }
    return std::nullopt;
}

QString matchId(const Json& match)
{
    for (const std::string_view key : {"id", "match_id", "matchId", "fixture_id"}) {
        if (const Json* value = json::find(match, key)) {
            return json::textForm(*value);
        }
    }
    // An empty id is a valid outcome; assembleCalendarData then derives one.
    return {};
}

std::optional<Json> teamByRole(const Json& match, const QString& role)
{
    for (const Json& team : matchdata::teams(match)) {
        const Json* value = json::find(team, "role");
        // The role must be text and match exactly, including case. The first matching team is
        // returned as a copy.
        if (value != nullptr && value->is_string() && QString::fromStdString(value->get<std::string>()) == role) {
            return team;
        }
    }
    return std::nullopt;
}

QString teamNameByData(const Json& team)
{
    return nonEmptyName(team);
}

QString matchTitle(const Json& match)
{
    // Finds the opponent's name, the title of a match entry. A named team explicitly flagged as
    // not of the club wins; without one, the names of the home and away teams decide.
    for (const Json& team : matchdata::teams(match)) {
        if (isClubFlag(team, 0)) {
            const QString name = nonEmptyName(team);
            if (!name.isEmpty()) {
                return name;
            }
        }
    }
    const auto home = teamByRole(match, QStringLiteral("home"));
    const auto away = teamByRole(match, QStringLiteral("away"));
    const QString homeName = home ? teamNameByData(*home) : QString();
    const QString awayName = away ? teamNameByData(*away) : QString();
    if (!homeName.isEmpty() && !awayName.isEmpty()) {
        const bool homeIsClub = homeName.toLower().contains(QLatin1String("zelk"));
        const bool awayIsClub = awayName.toLower().contains(QLatin1String("zelk"));
        // The home name is the opponent only when the away name alone carries the club's mark. In
        // the other cases, including both or neither carrying it, the away name is taken.
        return !homeIsClub && awayIsClub ? homeName : awayName;
    }
    if (!homeName.isEmpty() || !awayName.isEmpty()) {
        return homeName.isEmpty() ? awayName : homeName;
    }
    return QStringLiteral("Adversaire");
}

std::optional<Json> clubTeamFromRaw(const Json& match, const QString& teamId)
{
    const QList<Json> teams = matchdata::teams(match);
    // An exact team id comes first because two teams of the club may meet, and both would then
    // carry the club flag. The flag and finally the home role serve only when no id matches.
    for (const Json& team : teams) {
        if (const Json* id = json::find(team, "team_id"); id != nullptr && json::textForm(*id) == teamId) {
            return team;
        }
    }
    for (const Json& team : teams) {
        if (isClubFlag(team, 1)) {
            return team;
        }
    }
    return teamByRole(match, QStringLiteral("home"));
}

std::optional<Json> opponentTeamFromRaw(const Json& match, const QString& teamId)
{
    const QList<Json> teams = matchdata::teams(match);
    const auto differs = [&teamId](const Json& team) {
        const Json* id = json::find(team, "team_id");
        // A team without an id counts as different, so incomplete data can still yield an
        // opponent.
        return id == nullptr || json::textForm(*id) != teamId;
    };
    for (const Json& team : teams) {
        if (differs(team) && isClubFlag(team, 0)) {
            return team;
        }
    }
    // Reached when no other team is flagged as outside the club. In a match between club teams 500
    // and 501, seen from 500, this returns 501.
    for (const Json& team : teams) {
        if (differs(team)) {
            return team;
        }
    }
    return teamByRole(match, QStringLiteral("away"));
}

std::optional<qint64> rawScoreValue(const Json* value)
{
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return value->get<qint64>();
    }
    if (value->is_number_unsigned()) {
        return static_cast<qint64>(value->get<quint64>());
    }
    bool ok = false;
    // A score may arrive as text: "2" gives 2. Empty or non-numeric text gives no score instead of
    // 0, which would make an unplayed match look like a draw.
    const qint64 parsed = json::textForm(*value).toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

QString competitionText(const Json& match)
{
    return json::text(match, {"level_name", "competition_name"});
}

QString matchVenueText(const Json& match)
{
    for (const std::string_view key :
         {"location", "match_location", "venue", "field_name", "gym_name", "stadium_name"}) {
        if (const Json* value = json::find(match, key)) {
            // A key that is present but blank does not end the search, unlike in matchId. When no
            // place is found, the competition text takes its position.
            const QString text = json::textForm(*value).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return competitionText(match).trimmed();
}

ScorencoMatchDisplayInfo buildScorencoMatchDisplayInfo(const Json& match, const QString& teamId,
                                                      const QDateTime& date, const QDateTime& now)
{
    const auto club = clubTeamFromRaw(match, teamId);
    const auto opponent = opponentTeamFromRaw(match, teamId);
    const auto clubScore = club ? rawScoreValue(json::find(*club, "score")) : std::nullopt;
    const auto opponentScore = opponent ? rawScoreValue(json::find(*opponent, "score")) : std::nullopt;
    ScorencoMatchDisplayInfo info;
    // A match counts as played only with both scores and a start before `now`, so 0-0 placeholders
    // on a coming match show no result. The club's score is written first, home or away: 1 for the
    // club against 3 gives "1 - 3 • Défaite".
    if (clubScore && opponentScore && date < now) {
        const QString outcome = *clubScore > *opponentScore   ? QStringLiteral("Victoire")
                                : *clubScore < *opponentScore ? QStringLiteral("Défaite")
                                                              : QStringLiteral("Nul");
        info.isPlayed = true;
        info.scoreLine = QStringLiteral("%1 - %2 • %3").arg(*clubScore).arg(*opponentScore).arg(outcome);
        return info;
    }
    // For a match not counted as played, the line shows time and venue, and isPlayed is not set.
    info.detailLine = joinEventInfo(matchdata::formatTime(date), matchVenueText(match));
    return info;
}

// ---- Loading ----

EventsCalendarData assembleCalendarData(const QList<EventEntry>& clubEvents, const QStringList& acceptedIds,
                                        const QList<TeamFixtures>& fixtures, const QDateTime& now)
{
    EventsCalendarData data;
    QStringList order;
    QHash<QString, EventEntry> byId;
    for (const EventEntry& event : clubEvents) {
        const QString teamId = event.teamId.trimmed();
        if (teamId.isEmpty() || !acceptedIds.contains(teamId)) {
            continue;
        }
        // A repeated event id keeps the place of its first appearance but the content of its last:
        // A, B, then a newer A gives the newer A, then B.
        if (!byId.contains(event.id)) {
            order.append(event.id);
        }
        byId.insert(event.id, event);
    }
    for (const QString& id : order) {
        data.events.append(byId.value(id));
    }

    QSet<QString> seen;
    for (const TeamFixtures& team : fixtures) {
        // A team takes part only with both documents; one half alone is ignored.
        if (!team.next || !team.previous) {
            continue;
        }
        for (const Json* document : {&*team.next, &*team.previous}) {
            for (const Json& match : matchdata::extractScorencoMatches(*document)) {
                QString id = matchId(match);
                const auto date = parseScorencoDate(match);
                // Without a date the match has no day to be placed on and its event id could not
                // be built.
                if (!date) {
                    continue;
                }
                const QDate day = date->date();
                const QString isoDay = dates::isoDate(day);
                // The same match can stand in both the next and the previous document; it is kept
                // once, from the next document, which is read first. The team id is part of the
                // key, so a match between two active teams gives one entry for each.
                const QString dedupeKey = team.teamId + QLatin1Char('|') + id + QLatin1Char('|') + isoDay;
                if (seen.contains(dedupeKey)) {
                    continue;
                }
                seen.insert(dedupeKey);
                const QString logo = matchdata::opponentLogo(match);
                // Each logo is listed once per day, even when several matches share it.
                if (!logo.isEmpty() && !data.logosByDay[day].contains(logo)) {
                    data.logosByDay[day].append(logo);
                }
                if (id.isEmpty()) {
                    // The derived id comes from the key and not from the match's position in the
                    // document, so reordering the answer does not change it.
                    id = matchdata::stableMatchKeyHash(dedupeKey);
                }
                // parseScorencoEventMeta takes this id apart again: the team id must stay first
                // and the day last. The logo and display-info maps use the same id as key.
                const QString eventId = kScorencoPrefix + team.teamId + QLatin1Char('_') + id + QLatin1Char('_') + isoDay;
                if (!logo.isEmpty()) {
                    data.logoByEventId.insert(eventId, logo);
                }
                data.displayInfoByEventId.insert(eventId,
                                                 buildScorencoMatchDisplayInfo(match, team.teamId, *date, now));
                EventEntry event;
                event.id = eventId;
                event.teamId = team.teamId;
                event.type = QStringLiteral("match");
                event.date = isoDay;
                event.matchOpponent = matchTitle(match);
                event.matchLocation = competitionText(match);
                event.matchTime = matchdata::formatTime(*date);
                // The competition text fills both location and title, so eventSubtitle shows time
                // and competition. The real venue appears only in the display info.
                event.competitionTitle = event.matchLocation;
                // Matches are appended after the club events without regard to date;
                // eventsForMonth does the ordering.
                data.events.append(event);
            }
        }
    }
    return data;
}

QCoro::Task<CategoryTeams> loadCategoryTeams(ApiService api)
{
    const CustomTeamsResponse response = co_await api.getCustomTeams();
    co_return buildCategoryTeams(response.teams);
}

namespace {

QCoro::Task<TeamFixtures> loadTeamFixtures(ScorencoService scorenco, QString teamId)
{
    TeamFixtures fixtures{teamId, std::nullopt, std::nullopt};
    // Both reads start before either is awaited.
    auto next = scorenco.getTeamNextMatches(teamId);
    auto previous = scorenco.getTeamPreviousMatches(teamId);
    std::optional<Json> nextDocument;
    std::optional<Json> previousDocument;
    // Each read has its own try block, so a failure of the first still lets the second be awaited
    // and logged.
    try {
        nextDocument = co_await std::move(next);
    } catch (const std::exception&) {
        logSkippedRead(true, "next matches of a team could not be read:", std::current_exception());
    }
    try {
        previousDocument = co_await std::move(previous);
    } catch (const std::exception&) {
        logSkippedRead(true, "previous matches of a team could not be read:", std::current_exception());
    }
    // The pair is stored whole or not at all, matching the check in assembleCalendarData.
    if (nextDocument && previousDocument) {
        fixtures.next = std::move(nextDocument);
        fixtures.previous = std::move(previousDocument);
    }
    co_return fixtures;
}

} // namespace

QCoro::Task<EventsCalendarData> loadCalendarData(ApiService api, ScorencoService scorenco, CategoryTeams teams,
                                                 QStringList activeIds)
{
    // Stays without a value when the read fails, so a failed read can be told from an answer
    // without flags.
    std::optional<QHash<QString, bool>> flags;
    try {
        QHash<QString, bool> read;
        for (const MatchFlag& flag : co_await api.getMatchFlags()) {
            read.insert(flagKey(flag.matchId, flag.teamId), flag.postponed);
        }
        flags = std::move(read);
    } catch (const std::exception&) {
        logSkippedRead(false, "match flags could not be read:", std::current_exception());
    }

    // Club events are filtered with the widened ids, while fixtures are requested with the active
    // match-data ids only.
    const QStringList accepted = acceptedTeamIds(teams, activeIds);
    QList<EventEntry> clubEvents;
    try {
        // On failure the list stays empty and the page still gets its matches.
        clubEvents = (co_await api.getEvents()).events;
    } catch (const std::exception&) {
        logSkippedRead(false, "events could not be read:", std::current_exception());
    }

    // Every team's reads start before the first is awaited.
    std::vector<QCoro::Task<TeamFixtures>> pending;
    pending.reserve(static_cast<size_t>(activeIds.size()));
    for (const QString& teamId : activeIds) {
        // The service and the id are passed by value, so each running task owns its copies and
        // does not depend on the loop variable.
        pending.push_back(loadTeamFixtures(scorenco, teamId));
    }
    QList<TeamFixtures> fixtures;
    for (auto& task : pending) {
        // Awaiting in the order of the active ids keeps the result independent of which answer
        // arrives first.
        fixtures.append(co_await std::move(task));
    }
    // The time is taken once, after all reads, so every match is judged played or not against the
    // same moment.
    EventsCalendarData data = assembleCalendarData(clubEvents, accepted, fixtures, Clock::now());
    data.flags = std::move(flags);
    co_return data;
}

} // namespace events_page
