#pragma once

#include "core/team_names.h"

#include "core/paging.h"
#include "services/api/api_service.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <utility>

// What the teams administration shows, and the rules that build it from the club's records.
namespace detail {

// The chip that shows every team.
inline const QString kAllCategories = QStringLiteral("Toutes");
// Teams shown per table page.
inline constexpr int kTeamsPageSize = 5;

// One team as the table shows it.
struct TeamRow {
    QString id;             // as received
    QString name;           // trimmed
    QString category;       // trimmed, may be empty
    bool isScorenco = false;
    QString scorencoTeamId; // trimmed
    QString subtitle;       // the line under the name
    QString coachLabel;     // the coach column

    friend bool operator==(const TeamRow&, const TeamRow&) = default;
};

// One ground of the grounds card. `icon` is a ligature name of the icon font.
struct GroundStatusEntry {
    QString name;
    QString label;
    QColor color;
    QString icon;

    friend bool operator==(const GroundStatusEntry&, const GroundStatusEntry&) = default;
};

// The result of one load; not changed afterwards.
struct TeamsData {
    QList<TeamRow> rows;    // in the natural order of their names
    QStringList categories; // "Toutes" first, then every category name
    // Trimmed name of each stored category to its identifier, in the order first seen.
    QList<std::pair<QString, QString>> categoryIds;
    int playerCount = 0;
    int coachCount = 0;     // accounts whose roles include "coach"
    int teamCount = 0;
    QList<GroundStatusEntry> groundStatuses; // at most 3

    // The identifier stored for the category `name`, or nothing when only teams carry that name.
    std::optional<QString> categoryId(const QString& name) const;
};

// ---- Lines of the table ----

bool matchesTeam(const EventEntry& event, const CustomTeamEntry& team);
// "Score n Co - ID <id>" for a linked team, else the first competition title of its events, else
// "Equipe club".
QString resolveTeamSubtitle(const CustomTeamEntry& team, const QList<EventEntry>& events);
// "Non attribue", one coach's name, or the first coach's name followed by " +<others>".
QString resolveCoachName(const CustomTeamEntry& team, const QList<UserEntry>& users);
// "alpha-beta  gamma DELTA" gives "Alpha-beta Gamma DELTA".
QString formatCoachName(const QString& name);
// The one or two characters of a team's badge ("Senior A" gives A, "U13" gives U).
QString badgeLabel(const QString& name);
QColor badgeBackground(const QString& name);
QColor badgeForeground(const QString& name);

// ---- Grounds ----

bool isTrainingEvent(const EventEntry& event);
// The local date-time of a booking: the day of an ISO date and the first "18:30", "18h30" or
// "18H30" of the time (00:00 without one). Nothing when the date is empty or unreadable.
std::optional<QDateTime> parseBookingDateTime(const QString& date, const QString& time);
// "Lun" to "Dim" for Monday (1) to Sunday (7).
QString weekdayShort(int dayOfWeek);
// The first three grounds by name, each with its status at `now`.
QList<GroundStatusEntry> buildGroundStatuses(const QList<EventEntry>& events, const QDateTime& now);

// ---- Loading ----

// Logs a failure that the screen does not show (category zelk.ui), with its summary only (never
// a part of an answer).
void logTeamsFailure(const char* what, const std::exception_ptr& failure);

TeamsData buildTeamsData(const CustomTeamsResponse& teams, const CustomCategoriesResponse& categories,
                         const PlayersResponse& players, const EventsResponse& events,
                         const UsersResponse& users, const QDateTime& now);
// Reads teams, categories, players, events and users at the same time; a read that fails in any
// way counts as an empty list (and is logged). Statuses are computed at Clock::now().
QCoro::Task<TeamsData> loadTeamsData(ApiService api);

// ---- Filtering and paging ----

struct TeamsView {
    QStringList categories;   // the chips: the data's categories, or "Toutes" alone without data
    QString selectedCategory; // "Toutes" when the one asked for is not a chip
    QList<TeamRow> visibleRows;
    paging::Slice page;       // page corrected to the last one when beyond it

    // The rows of the page shown.
    QList<TeamRow> pageRows() const { return visibleRows.mid(page.begin, page.end - page.begin); }
};
TeamsView viewTeams(const TeamsData* data, const QString& selectedCategory, int pageIndex);

} // namespace detail
