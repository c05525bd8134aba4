#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "services/api/convocation_entry.h"
#include "services/api/custom_team_entry.h"
#include "services/api/event_entry.h"
#include "services/api/match_stats_entry.h"
#include "services/api/player_entry.h"
#include "services/api/user_entry.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The players of the signed-in coach with their figures: matches played, goals, assists, presence
// and availability, and the key figures and best scorers above and beside the table. Pure
// functions: the page fetches, these decide.
//
// The roster's scope unites the coach's team ids, the categories of those teams and the coach's own
// categories; a coach with none of them has an empty roster. Texts compare trimmed and in lower case
// only (no folding of accents).
namespace coach_roster {

// Trimmed, lower case.
QString normalize(const QString& text);

// The availability badge of a row.
struct AvailabilityState {
    QString label;
    QColor foreground;
    QColor background;
    QColor accent;

    static const AvailabilityState& available(); // "DISPONIBLE"
    static const AvailabilityState& toVerify();  // "A VERIFIER"
};

struct RosterRow {
    AdminPlayerProfileData player;
    QString position;
    int matchesPlayed = 0;
    int goals = 0;
    int assists = 0;
    std::optional<double> presenceRate; // 0..1, nothing without any answer
    const AvailabilityState* availability = &AvailabilityState::toVerify();
};

struct RosterStats {
    int totalPlayers = 0;
    std::optional<double> avgPresence;
    int totalGoals = 0;
    int available = 0;
    int toVerify = 0;
};

struct TopScorerRow {
    QString name;
    int goals = 0;
};

// The coach team ids, then the club id and the match-data id of every team they name; no repeats.
QStringList resolveScopedTeamIds(const UserEntry& coach, const QList<CustomTeamEntry>& teams);
// The trimmed categories of the coach's teams, then the coach's own trimmed categories; no repeats.
QStringList resolveScopedCategories(const UserEntry& coach, const QList<CustomTeamEntry>& teams);
// The first team whose trimmed id or match-data id equals the trimmed `teamId`, or null.
const CustomTeamEntry* findTeam(const QString& teamId, const QList<CustomTeamEntry>& teams);
// The category shown in the title and sent with the statistics: the first scoped category, else
// the coach's first stored category, else "Categorie".
QString categorySource(const QStringList& scopedCategories, const UserEntry& coach);

// The roster players sorted by last and first name, and the scoped events.
QList<AdminPlayerProfileData> rosterPlayers(const QList<PlayerEntry>& players, const QStringList& scopedCategories,
                                            const QStringList& scopedTeamIds);
QList<EventEntry> scopedEvents(const QList<EventEntry>& events, const QList<CustomTeamEntry>& teams,
                               const QStringList& scopedCategories, const QStringList& scopedTeamIds);

// What the coach's answers decide before the attendance is read: the category of the title and of
// the statistics, the scoped team ids, the roster players (sorted) and the scoped events.
struct RosterScope {
    QString category;
    QStringList teamIds;
    QList<AdminPlayerProfileData> players;
    QList<EventEntry> events;
};
RosterScope resolveScope(const UserEntry& coach, const QList<PlayerEntry>& players,
                         const QList<CustomTeamEntry>& teams, const QList<EventEntry>& events);

// The key under which an event's attendance is kept: team id, "::", event id (raw texts).
QString attendanceKey(const EventEntry& event);
using AttendanceIndex = QHash<QString, AttendanceResponse>;

struct RosterResult {
    QString categoryLabel; // upper case
    QList<RosterRow> rows;
    QList<TopScorerRow> topScorers;
    RosterStats stats;
};
// Rows, key figures and best scorers of the roster players.
RosterResult buildRoster(const QList<AdminPlayerProfileData>& players, const QList<EventEntry>& events,
                         const AttendanceIndex& attendance, const MatchStatsResponse& stats,
                         const QString& categorySource);

// ---- Display ----

// rate x 100 rounded half away from zero, then "%".
QString percentText(double rate);
// "+N cette semaine": N the number of players capped at 2.
QString weekSubtitle(int totalPlayers);

} // namespace coach_roster
