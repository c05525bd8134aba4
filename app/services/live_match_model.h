#pragma once

#include "services/api/json_read.h"
#include "services/live_match_launch.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The live report of one match: the match context, the timeline events and the pure rules that
// read a match object, name players, label minutes and word the push notices. No I/O here.
namespace live_match {

enum class EventType { goal, card, shot, foul };
enum class EventSide { home, away };
enum class CardColor { yellow, red, white };
enum class MatchStatus { preMatch, firstHalf, halftime, secondHalf, finished };

QString eventTypeName(EventType type);
QString eventSideName(EventSide side);
QString cardColorName(CardColor color);
QString matchStatusName(MatchStatus status);
EventSide oppositeSide(EventSide side);
bool clockRuns(MatchStatus status);

// One line of the timeline.
class LiveEvent {
public:
    QString minute; // "42'"
    QString title;
    QString detail;
    EventType type = EventType::goal;
    EventSide side = EventSide::home;
    std::optional<CardColor> cardColor;

    bool operator==(const LiveEvent&) const = default;
};

// What a goal picker answers.
class GoalSelection {
public:
    QString scorer;
    std::optional<QString> assister;
    int minute = 0;
};

class NameParts {
public:
    QString firstName;
    QString lastName;
};

// The match the page reports on.
class LiveMatchContext {
public:
    QString teamId;
    QString matchId;
    QString clubName;
    QString opponentName;
    std::optional<QString> opponentLogo;
    QString dateText;
    QString teamLabel;
    bool clubIsHome = true;
    Json raw = Json::object();

    static LiveMatchContext fromLaunchData(const LiveMatchLaunchData& data);
    static LiveMatchContext fromMap(const Json& raw, const QString& teamId, const QString& teamLabel);
};

// ---- Match objects in the results-service shape ----
std::optional<Json> teamByRole(const Json& raw, const QString& role);
std::optional<Json> clubTeam(const Json& raw);
std::optional<Json> opponentTeam(const Json& raw);
bool isClubTeam(const std::optional<Json>& team);
bool isClubHome(const Json& raw, const QString& teamId);
QString teamNameByData(const std::optional<Json>& team, const QString& fallback, bool preferCompetition = false);
std::optional<QString> teamLogoByData(const std::optional<Json>& team);
// "Samedi 14 Septembre | 15:00", or "--" without a readable date.
QString formatDate(const Json& raw);
MatchStatus matchStatusFromRaw(const Json& raw);
qint64 scoreByRole(const Json& raw, const QString& role);
qint64 clubScoreFromRaw(const Json& raw, bool clubIsHome);
qint64 opponentScoreFromRaw(const Json& raw, bool clubIsHome);
// The match object as it stands live: the status text and both teams' scores written in.
Json buildLiveRaw(bool clubIsHome, int clubScore, int opponentScore, const Json& raw, MatchStatus status);

// ---- Events ----
Json eventToMap(const LiveEvent& event);
std::optional<LiveEvent> eventFromMap(const Json& object);
// The readable events of a stored list, in order (unreadable objects are passed over).
QList<LiveEvent> eventsFromMaps(const QList<Json>& objects);
QString goalScorerName(const LiveEvent& event);
std::optional<QString> goalAssisterName(const LiveEvent& event);
// The scorer, and a line "Passeur : <assister>" when the trimmed assister is not empty.
QString goalDetailText(const QString& scorer, const std::optional<QString>& assister);
// The club's goals with a scorer, newest first, as match-stats objects.
QList<Json> matchStatsGoals(const QList<LiveEvent>& events, EventSide clubSide);
int countGoals(const QList<LiveEvent>& events, EventSide side);

// ---- Clock and minutes ----
QString minuteTextFromValue(qint64 minute);
// The minute the clock is in: seconds / 60 rounded up (0 at 0 seconds).
qint64 clockMinute(qint64 elapsedSeconds);
// "mm:ss", the minutes on at least two digits.
QString clockText(qint64 elapsedSeconds);

// ---- Player names ----
NameParts splitName(const QString& text);
bool isAllCaps(const QString& text);
QString formatPlayerName(const QString& text);
// Formatted, without empties or repeats, in code-unit order.
QStringList convocationNames(const QStringList& rawNames);

// ---- Push notices ----
QString statusNoticeTitle(MatchStatus status);
// The title of a goal notice. Which side scored comes from the reporter's action, so two teams of
// one name still get the right title. Both scores already count the goal.
QString goalNoticeTitle(bool clubScored, const QString& teamName, int clubScore, int opponentScore);
QString statusNoticeBody(const QString& clubName, int clubScore, int opponentScore, const QString& opponentName,
                         qint64 elapsedSeconds);
QString goalNoticeBody(int minute, const QString& clubName, int clubScore, int opponentScore,
                       const QString& opponentName);
Json statusNoticeData(const QString& matchId, const QString& teamId, MatchStatus status);
Json goalNoticeData(const QString& matchId, const QString& teamId);

// ---- Reporter access ----
// Whether the roles allow reporting ("reporter" or "admin", any case).
bool rolesMayReport(const QStringList& roles);

} // namespace live_match
