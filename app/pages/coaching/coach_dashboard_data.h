#pragma once

#include "services/api/convocation_entry.h"
#include "services/api/custom_team_entry.h"
#include "services/api/event_entry.h"
#include "services/api/json_read.h"
#include "services/api/user_entry.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The figures and cards of the coach dashboard, computed from the club's users, events and teams
// and from the match-data documents of the coach's teams. Pure functions: the page fetches, these
// decide.
namespace coach {

// ---- Texts ----

// Trimmed, lower case, the accented letters a, c, e, i, o, u folded to their base letter, every run
// of white space one blank.
QString normalizeText(const QString& text);
// normalizeText with everything but a-z, 0-9 and the blank removed, trimmed.
QString normalizeLoose(const QString& text);

// ---- Events ----

enum class EventKind { match, meal, meeting, training };
// "match", "repas", "reunion" (normalised type); anything else is a training.
EventKind eventKind(const EventEntry& event);
QColor kindColor(EventKind kind);
// Icon of the icon font.
QString kindIcon(EventKind kind);
bool isMatchEvent(const EventEntry& event);

// The date and time of an event: its date ("/" read as "-") and its match or training time ("00:00"
// when empty, cut to five characters, ":00" added without a colon), read as ISO 8601 local time.
// A day/month/year date, or a time such as 18h30, gives nothing.
std::optional<QDateTime> eventDateTime(const EventEntry& event);
// The sort key of an event: its date and time, 1 January 2100 for an undated one.
QDateTime eventSortKey(const EventEntry& event);
// yyyy-MM-dd of the date's own calendar fields.
QString dayKey(QDate day);

// ---- Coach scope ----

// The first user whose trimmed uid equals the trimmed `uid`; the empty record when none.
UserEntry coachRecord(const QList<UserEntry>& users, const QString& uid);

// The coach's trimmed team ids and normalised categories, empties dropped.
struct CoachScope {
    QStringList teamIds;    // in the record's order, no repeats
    QStringList categories; // normalised, no repeats

    static CoachScope of(const UserEntry& coach);
    bool isEmpty() const { return teamIds.isEmpty() && categories.isEmpty(); }
};

// The events of the coach, sorted by date (undated last). No scope means every event; team ids
// decide alone when there are any; categories count only for a coach without team ids. An event's
// team id may name its team by the club id or by the match-data id.
QList<EventEntry> resolveScopedCoachEvents(const QList<EventEntry>& events, const QList<CustomTeamEntry>& teams,
                                           const UserEntry& coach);
// The match-data ids of the scope, in order: the coach's linked teams first, then the linked teams
// of the scoped events in date order.
QStringList resolveScopedCoachScorencoIds(const QList<EventEntry>& scopedEvents,
                                          const QList<CustomTeamEntry>& teams, const UserEntry& coach);
// The first team whose trimmed id or match-data id equals the event's trimmed team id, or null.
const CustomTeamEntry* findTeamForEvent(const EventEntry& event, const QList<CustomTeamEntry>& teams);
// Trimmed name of the first team with that trimmed match-data id; "ZELK" when none has it.
QString teamNameByScorencoId(const QList<CustomTeamEntry>& teams, const QString& scorencoId);

// ---- Calendar markers ----

struct CalendarMarker {
    QString icon;
    QString logoUrl;   // empty for none
    QString assetPath; // empty for none
    QColor color;
    QString label;

    friend bool operator==(const CalendarMarker&, const CalendarMarker&) = default;
};
using MarkersByDay = QHash<QString, QList<CalendarMarker>>;

CalendarMarker calendarMarkerFromEvent(const EventEntry& event);
CalendarMarker calendarMarkerFromScorenco(const Json& match, const QString& scorencoId, const QString& teamName);
// The labels of a day's markers for its tooltip: trimmed, empties dropped, each once, in order.
QStringList markerTooltipLines(const QList<CalendarMarker>& markers);

// The previous and next documents of one match-data team.
struct ScorencoBundle {
    QString scorencoTeamId;
    Json previous;
    Json next;
};
// Adds the match markers of the bundles, in order, to `markers`.
void addScorencoMarkers(MarkersByDay& markers, const QList<ScorencoBundle>& bundles,
                        const QList<CustomTeamEntry>& teams);
// The match objects of a document: a list; "competitions_event_detail_by_team_id"; else the first
// of "data", "items", "results", "matchs", "matches" that is a list.
QList<Json> extractScorencoMatches(const Json& document);

// ---- Season figures ----

// Result colours of the form.
QColor winColor();
QColor drawColor();
QColor lossColor();

struct PreviousStats {
    int wins = 0;
    int draws = 0;
    int losses = 0;
    int goalsFor = 0;
    int goalsAgainst = 0;
    QList<QColor> form; // at most 8, in document order
};
// The scored matches of a previous-matches document, sides told apart by "team_id"; nothing when no
// match has both scores.
std::optional<PreviousStats> buildPreviousStatsFromPayload(const Json& payload, const QString& scorencoId);

// The rows of a ranking document.
QList<Json> extractRankingList(const Json& payload);
// The row of the team: by id, else by name made loose; nothing when neither finds one.
std::optional<Json> findRankingRow(const QList<Json>& rows, const QString& scorencoId, const QString& teamName);

struct OverviewData {
    QString teamLabel;
    int played = 0;
    int wins = 0;
    int draws = 0;
    int losses = 0;
    int points = 0;
    int maxPoints = 0;
    QString rankLabel;
    double avgGoalsFor = 0.0;
    double avgGoalsAgainst = 0.0;
    QList<QColor> form;

    static OverviewData empty(const QString& teamLabel);
};

// Win colours, then draws, then losses, cut to 8.
QList<QColor> fallbackForm(int wins, int draws, int losses);
// The main team of the coach: a team of the coach's team ids, else of the coach's categories, else
// the team of the first scoped event; null without one.
const CustomTeamEntry* mainTeam(const QList<EventEntry>& scopedEvents, const QList<CustomTeamEntry>& teams,
                                const UserEntry& coach);
// The main team's trimmed name in capitals, "EQUIPE" when empty.
QString mainTeamLabel(const CustomTeamEntry& team);
// The match-data ids to try for the overview, in order.
QStringList overviewCandidateIds(const CustomTeamEntry& main, const QList<EventEntry>& scopedEvents,
                                 const QList<CustomTeamEntry>& teams, const UserEntry& coach);
// The overview of one candidate from its ranking and previous-matches documents (null: none read):
// from the team's ranking row, else from its scored previous matches, else nothing.
std::optional<OverviewData> overviewFromPayloads(const QString& teamLabel, const QString& teamName,
                                                 const QString& candidateId, const Json* ranking,
                                                 const Json* previous);

// Display figures of the overview, each limited as the screen shows it.
double pointsRatio(const OverviewData& overview);   // 0..1
double pointsPerMatch(const OverviewData& overview); // not limited
double attackFill(const OverviewData& overview);     // 0..1
double pointsFill(const OverviewData& overview);     // 0..1
double defenceFill(const OverviewData& overview);    // 0..1
// "1.5 buts / match": one decimal, the unit plural above 1.
QString efficiencyValueText(double figure, const QString& unit);

// ---- This week and the convocations ----

struct WeekWindow {
    QDateTime now;
    QDateTime todayStart;
    QDateTime weekStart; // Monday 00:00 of this week
    QDateTime weekEnd;   // Monday 00:00 of the next week (seven calendar days later)
};
// The week counted in calendar days, so a change of the clocks never shortens or lengthens it.
WeekWindow weekWindow(const QDateTime& now);
// Scoped events without a date or not before now, in the order given.
QList<EventEntry> upcomingEvents(const QList<EventEntry>& scopedEvents, const QDateTime& now);
// The first three upcoming events of this week from now on.
QList<EventEntry> weekCardEvents(const QList<EventEntry>& upcoming, const WeekWindow& window);
// The next match of each team, in the order the teams are first met.
QList<EventEntry> convocationTargets(const QList<EventEntry>& upcoming, const QList<CustomTeamEntry>& teams);

struct EventCardData {
    QString title;
    QString headline;
    QString dateLabel;
    QString timeLabel;
    QString location;
    int presentCount = 0;
    QColor accent;
    QString icon;
    QString logoUrl;
    QString assetPath;

    static EventCardData fromEvent(const EventEntry& event, int presentCount, const CustomTeamEntry* team);
};

struct ConvocationCardData {
    EventEntry event;
    QString teamLabel;
    QString opponent;
    int convokedCount = 0;
    bool isPublished = false;
    QString venueLabel;
    QString opponentLogoUrl;

    static ConvocationCardData fromEvent(const ConvocationDetails* details, const EventEntry& match,
                                         const CustomTeamEntry* team);
};
// Sorts the cards by their match's date, undated last (stable).
void sortConvocationCards(QList<ConvocationCardData>& cards);
// "N ACTIONS" above 1, else "N ACTION": the unpublished cards.
QString convocationActionBadge(const QList<ConvocationCardData>& cards);

// "Date a confirmer", else "Mer 5 mars".
QString formatDateLabel(const std::optional<QDateTime>& dateTime);
// Trimmed; "Heure a confirmer" when empty; cut to five characters.
QString shortTime(const QString& time);
// Trimmed; "Lieu a confirmer" when empty.
QString fallbackText(const QString& text);

// ---- Screen arrangement ----

// Efficiency panel and calendar side by side above 1180 pixels.
bool efficiencyBesideCalendar(int availableWidth);
// Event card columns: 3 above 1320 pixels, 2 above 880, else 1.
int eventColumns(int availableWidth);
// The cells of a month grid, Monday first: invalid dates before the 1st and after the last day, in
// whole weeks.
QList<QDate> calendarDays(QDate month);
// "Decembre 2026".
QString monthCaption(QDate month);

// ---- One load, without the network ----

// What a load decides from the users, events and teams before it asks anything else.
struct DashboardPlan {
    UserEntry coach;
    QList<EventEntry> scopedEvents;
    QStringList scorencoIds;
    MarkersByDay markers; // of the club events
    QList<EventEntry> weekEvents;
    QList<EventEntry> convocationTargets;
    const CustomTeamEntry* mainTeam = nullptr; // points into the teams given
    QStringList overviewCandidates;
};
DashboardPlan planDashboard(const QList<UserEntry>& users, const QList<EventEntry>& events,
                            const QList<CustomTeamEntry>& teams, const QString& uid, const QDateTime& now);

} // namespace coach
