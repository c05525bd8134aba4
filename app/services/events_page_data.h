#pragma once

#include "services/api/api_service.h"
#include "services/api/custom_team_entry.h"
#include "services/api/event_entry.h"
#include "services/api/json_read.h"
#include "services/scorenco_service.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The data of the trainings and matches page: the club's teams linked to the match-data service
// grouped by category, the club events of the active teams and the fixtures of those teams turned
// into events of the same shape, with the texts and orders the page shows. The match-data times
// are read in local time (a zoned time converted, a plain one as written), so the day list, the
// calendar and the live match page show one time for one match.
namespace events_page {

// What the day list shows of one match-data fixture.
struct ScorencoMatchDisplayInfo {
    bool isPlayed = false;
    QString scoreLine;  // "2 - 1 • Victoire", empty when not played
    QString detailLine; // time and venue, empty when played
};

// The result of one calendar load; never changed once built.
struct EventsCalendarData {
    // The club events of the active teams, then the events built from the fixtures.
    QList<EventEntry> events;
    // Day to the distinct opponent logos of that day's fixtures, in order of first sight.
    QMap<QDate, QStringList> logosByDay;
    QHash<QString, QString> logoByEventId;
    QHash<QString, ScorencoMatchDisplayInfo> displayInfoByEventId;
    // The postponement flags (flagKey -> postponed), or nothing when they could not be read.
    std::optional<QHash<QString, bool>> flags;
};

// The club's teams that are linked to the match-data service, by category.
struct CategoryTeams {
    QList<CustomTeamEntry> scorencoTeams;          // every linked team, in the order received
    QHash<QString, QStringList> teamIdsByCategory; // match-data team ids, ordered by team name
    QHash<QString, QString> teamNamesById;
    QStringList categories; // sorted by their lower-case forms
};

// A match-data event id read back: "scorenco_" + team id + "_" + match id + "_" + day.
struct ScorencoMatchMeta {
    QString matchId;
    QString teamId;
};

inline const QString kScorencoPrefix = QStringLiteral("scorenco_");

// The club's own match-data team id: the settings key SCORENCO_CLUB_TEAM_ID, else a built-in id.
QString defaultScorencoTeamId();

// ---- Teams ----
CategoryTeams buildCategoryTeams(const QList<CustomTeamEntry>& teams);
// Display name of a match-data team id: the linked team's name, the recorded name, the name of a
// category holding the id, else "Equipe".
QString teamNameForId(const CategoryTeams& teams, const QString& teamId);
int teamOrderRank(const CategoryTeams& teams, const EventEntry& event);
// The team ids of the category when it has some, else the current team id alone; never empty.
QStringList activeTeamIds(const CategoryTeams& teams, const std::optional<QString>& category,
                          const QString& currentTeamId);
QString flagKey(const QString& matchId, const QString& teamId);
std::optional<ScorencoMatchMeta> parseScorencoEventMeta(const QString& eventId);
bool isScorencoEvent(const EventEntry& event);

// ---- Event texts ----
QString normalizeEventType(const QString& type);
QString joinEventInfo(const QString& a, const QString& b);
QString eventTitle(const EventEntry& event);
QString eventSubtitle(const EventEntry& event);
// The time of a row: the match time, or the training time when blank (trimmed).
QString eventTime(const EventEntry& event);
// The place of a training or a meal: the training location, or the match location when blank.
QString eventPlace(const EventEntry& event);

// ---- Days ----
// An event date: ISO 8601 only, trimmed; nothing when blank or unreadable.
std::optional<QDateTime> parseEventDate(const QString& text);
std::optional<QDate> parseEventDay(const QString& text);
QList<EventEntry> eventsForMonth(const QList<EventEntry>& events, QDate month, const CategoryTeams& teams);
QMap<QDate, QList<EventEntry>> groupByDay(const QList<EventEntry>& events);
QDate effectiveSelectedDay(const std::optional<QDate>& selected, QDate visibleMonth,
                           const QMap<QDate, QList<EventEntry>>& days);
// dd/MM/yyyy, the year not padded.
QString dayLabel(QDate day);
// "Septembre 2025" (month names without accents).
QString monthLabel(QDate month);

// ---- Match-data readers of this page ----
// Start of a fixture: the ISO reading of the first dated key (in local time); failing that a
// day/month/year text, with its time when it has one.
std::optional<QDateTime> parseScorencoDate(const Json& match);
QString matchId(const Json& match);
QString matchTitle(const Json& match);
std::optional<Json> teamByRole(const Json& match, const QString& role);
QString teamNameByData(const Json& team);
std::optional<Json> clubTeamFromRaw(const Json& match, const QString& teamId);
std::optional<Json> opponentTeamFromRaw(const Json& match, const QString& teamId);
std::optional<qint64> rawScoreValue(const Json* value);
QString competitionText(const Json& match);
QString matchVenueText(const Json& match);
ScorencoMatchDisplayInfo buildScorencoMatchDisplayInfo(const Json& match, const QString& teamId,
                                                      const QDateTime& date, const QDateTime& now);

// ---- Loading ----
// The fixture documents of one team; a team whose reads failed has none.
struct TeamFixtures {
    QString teamId;
    std::optional<Json> next;
    std::optional<Json> previous;
};
// Assembles a load from the club events (already read) and the fixtures of the active teams.
EventsCalendarData assembleCalendarData(const QList<EventEntry>& clubEvents, const QStringList& acceptedTeamIds,
                                        const QList<TeamFixtures>& fixtures, const QDateTime& now);
// The ids whose club events are shown: the active ids and the club ids of their linked teams.
QStringList acceptedTeamIds(const CategoryTeams& teams, const QStringList& activeIds);

QCoro::Task<CategoryTeams> loadCategoryTeams(ApiService api);
// Flags, club events and fixtures of `activeIds`; flags or events that cannot be read are left out,
// a team whose fixtures cannot be read contributes nothing.
QCoro::Task<EventsCalendarData> loadCalendarData(ApiService api, ScorencoService scorenco, CategoryTeams teams,
                                                 QStringList activeIds);

} // namespace events_page
