/*
 * Turns a calendar event, and the match-data fixture behind it when there is one, into the launch
 * data of a live match. findScorencoMatchRaw looks a fixture up by team and match id, and
 * buildLaunchData takes such a fixture as its optional last argument. With a fixture, the names,
 * logo, date and side come from it and the event fills the gaps; without one, a raw document with
 * similar keys is built from the event. The launch data therefore carries a raw document either
 * way.
 */
#include "services/live_match_launch.h"

#include "services/events_page_data.h"
#include "services/match_data.h"

namespace live_launch {

namespace {

QString eventTimeText(const EventEntry& event)
{
    return events_page::eventTime(event);
}

// Blank text becomes nothing, but text that passes is returned untrimmed.
std::optional<QString> nonBlank(const QString& text)
{
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Finds either place name anywhere in the venue, ignoring case; a blank venue therefore counts as
// away.
bool isHomeVenue(const QString& venue)
{
    const QString lowered = venue.trimmed().toLower();
    return lowered.contains(QLatin1String("valbrune")) || lowered.contains(QLatin1String("orsimont"));
}

// 7 September 2025 with " 15:00 " gives "07/09/2025 • 15:00"; a blank time leaves the day alone,
// without the separator.
QString formatLiveDateParts(QDate day, const QString& time)
{
    QString text = events_page::dayLabel(day);
    if (!time.trimmed().isEmpty()) {
        text += QStringLiteral(" • ") + time.trimmed();
    }
    return text;
}

QString formatLiveEventDate(const EventEntry& event)
{
    const auto date = events_page::parseEventDate(event.date);
    if (!date) {
        return event.date.trimmed();
    }
    return formatLiveDateParts(date->date(), eventTimeText(event));
}

// Day and time are taken from the same source: both from the fixture, or both from the event when
// the fixture has no readable date.
QString formatRawLiveDate(const Json& match, const EventEntry& event)
{
    const auto date = events_page::parseScorencoDate(match);
    if (!date) {
        return formatLiveEventDate(event);
    }
    return formatLiveDateParts(date->date(), matchdata::formatTime(*date));
}

// Lays the event's separate time over its day: "20:30" on 2025-09-07 gives
// "2025-09-07T20:30:00.000". Without a separate time the one inside the date is kept, and an
// unreadable date is returned as written.
QString fallbackLiveDateTime(const EventEntry& event)
{
    const auto date = events_page::parseEventDate(event.date);
    if (!date) {
        return event.date;
    }
    QDateTime start = *date;
    const QString time = eventTimeText(event);
    if (!time.isEmpty()) {
        // A part that is not a number counts as zero. "25:90" adds 26 h 30 min to midnight and so
        // lands at 02:30 on the next day.
        const QStringList parts = time.split(QLatin1Char(':'));
        bool ok = false;
        int hour = parts.value(0).toInt(&ok);
        if (!ok) hour = 0;
        int minute = parts.size() > 1 ? parts.value(1).toInt(&ok) : 0;
        if (!ok) minute = 0;
        // An hour or a minute out of range carries over instead of building an invalid time.
        start = QDateTime(date->date(), QTime(0, 0)).addSecs(hour * 3600LL + minute * 60LL);
    }
    return start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString eventOpponent(const EventEntry& event)
{
    const QString opponent = event.matchOpponent.trimmed();
    return opponent.isEmpty() ? QStringLiteral("Adversaire") : opponent;
}

Json buildFallbackLiveRaw(bool clubIsHome, const QString& clubName, const EventEntry& event, const QString& logo,
                          const QString& opponent)
{
    const QString trimmedId = event.id.trimmed();
    // The key also feeds the opponent's team id: event "42" gives "opponent_42", a blank id
    // "opponent_custom_match".
    const std::string key = trimmedId.isEmpty() ? std::string("custom_match") : trimmedId.toStdString();
    const std::string title = event.competitionTitle.trimmed().toStdString();
    Json club = Json::object();
    club["team_id"] = event.teamId.toStdString();
    club["role"] = clubIsHome ? "home" : "away";
    club["is_team_of_club"] = 1;
    club["name_in_competition"] = clubName.toStdString();
    club["name_in_club"] = clubName.toStdString();
    club["score"] = 0;
    Json other = Json::object();
    other["team_id"] = "opponent_" + key;
    other["role"] = clubIsHome ? "away" : "home";
    other["is_team_of_club"] = 0;
    other["name_in_competition"] = opponent.toStdString();
    other["name_in_club"] = opponent.toStdString();
    other["logo"] = logo.toStdString();
    other["score"] = 0;
    Json raw = Json::object();
    raw["id"] = key;
    raw["match_id"] = key;
    raw["date"] = event.date.toStdString();
    raw["time"] = fallbackLiveDateTime(event).toStdString();
    raw["level_name"] = title;
    raw["competition_name"] = title;
    raw["location"] = event.matchLocation.trimmed().toStdString();
    // The club comes first whichever side it plays on; only "role" tells home from away.
    raw["teams"] = Json::array({club, other});
    return raw;
}

QString rawTeamName(const std::optional<Json>& team)
{
    if (!team) {
        return {};
    }
    return json::text(*team, {"name_in_competition", "name_in_club", "name"}).trimmed();
}

QString rawTeamLogo(const std::optional<Json>& team)
{
    if (!team) {
        return {};
    }
    return json::text(*team, "logo").value_or(QString()).trimmed();
}

// The role of the club's own entry decides. When that entry is absent or has another role, the
// home team's name is searched instead, and no home team means away.
bool rawClubIsHome(const Json& match, const QString& teamId)
{
    const auto club = events_page::clubTeamFromRaw(match, teamId);
    const QString role = club ? json::text(*club, "role").value_or(QString()).trimmed().toLower() : QString();
    if (role == QLatin1String("home")) {
        return true;
    }
    if (role == QLatin1String("away")) {
        return false;
    }
    return rawTeamName(events_page::teamByRole(match, QStringLiteral("home"))).toLower().contains(QLatin1String("zelk"));
}

LiveMatchLaunchData buildLaunchData(const EventEntry& event, const QString& logo, const QString& teamLabel,
                                    const std::optional<Json>& found)
{
    LiveMatchLaunchData data;
    data.teamId = event.teamId.trimmed();
    data.teamLabel = teamLabel;
    const QString opponent = eventOpponent(event);
    const bool home = isHomeVenue(event.matchLocation);
    const auto meta = events_page::parseScorencoEventMeta(event.id);

    // Both are needed: the team id read from the event id tells which of the fixture's two teams
    // is the club.
    if (meta && found) {
        const auto club = events_page::clubTeamFromRaw(*found, meta->teamId);
        const auto other = events_page::opponentTeamFromRaw(*found, meta->teamId);
        const QString foundId = events_page::matchId(*found);
        data.matchId = foundId.isEmpty() ? meta->matchId : foundId;
        const QString clubName = rawTeamName(club);
        data.clubName = clubName.isEmpty() ? teamLabel : clubName;
        const QString otherName = rawTeamName(other);
        data.opponentName = otherName.isEmpty() ? opponent : otherName;
        const QString otherLogo = rawTeamLogo(other);
        data.opponentLogo = nonBlank(otherLogo.isEmpty() ? logo : otherLogo);
        data.dateText = formatRawLiveDate(*found, event);
        data.clubIsHome = rawClubIsHome(*found, meta->teamId);
        data.raw = *found;
        return data;
    }
    // A match-data event without its fixture still launches under the match id held in its event
    // id; other events use their id unchanged.
    data.matchId = meta ? meta->matchId : event.id;
    data.clubName = teamLabel;
    data.opponentName = opponent;
    data.opponentLogo = nonBlank(logo);
    data.dateText = formatLiveEventDate(event);
    data.clubIsHome = home;
    data.raw = buildFallbackLiveRaw(home, teamLabel, event, logo, opponent);
    return data;
}

// Both documents must load: one failed read fails the lookup, even if the other document holds the
// match. Nothing is returned when both load and neither has it.
QCoro::Task<std::optional<Json>> findScorencoMatchRaw(ScorencoService scorenco, QString teamId, QString matchId)
{
    // Both requests are created before either is awaited, so they can overlap.
    auto nextTask = scorenco.getTeamNextMatches(teamId);
    auto previousTask = scorenco.getTeamPreviousMatches(teamId);
    std::exception_ptr failure;
    Json next;
    Json previous;
    try {
        next = co_await std::move(nextTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        previous = co_await std::move(previousTask);
    } catch (...) {
        // The first failure is the one kept, and it is rethrown only once both tasks have been
        // awaited.
        failure = failure ? failure : std::current_exception();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Upcoming matches are searched first, so they win if an id is in both documents.
    for (const Json* document : {&next, &previous}) {
        for (const Json& match : matchdata::extractScorencoMatches(*document)) {
            if (events_page::matchId(match) == matchId) {
                co_return match;
            }
        }
    }
    co_return std::nullopt;
}

} // namespace live_launch
