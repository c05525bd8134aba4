#pragma once

#include "services/api/convocation_entry.h"
#include "services/api/custom_team_entry.h"
#include "services/api/event_entry.h"
#include "services/api/json_read.h"
#include "services/api/user_entry.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <string_view>

// The composition board of one match: its fixed 4-3-3 slots, which match and club team it works
// on, and the reading of the match-data service's next matches that fills the gaps of the match.
// Pure functions: the board's state fetches, these decide.
namespace composition {

// One position of the formation. `position` is a pair of fractions of the free area of the pitch:
// x from the left touch-line (0) to the right one (1), y from the attacking end (0) to the side's
// own goal (1).
struct SlotRef {
    QString id;
    QString label;
    QPointF position;
};

// The eleven slots, in saving and drawing order (goalkeeper, defenders, midfielders, forwards).
const QList<SlotRef>& slotTable();

// The token of a slot is this wide; this much of the pitch's height is kept for it.
inline constexpr int kTokenWidth = 84;
inline constexpr int kTokenHeight = 74;

// The match being composed: `matchId` and `teamId` key the saved board.
struct CompositionMatchData {
    QString matchId;
    QString teamId;
    QString opponentName;
    std::optional<QString> opponentLogoUrl;
};

// The next match-data match of the club team.
struct ScorencoFallbackMatch {
    QString id;
    QString opponentName;
    std::optional<QString> opponentLogoUrl;
};

namespace detail {

// Lower case, the French accented vowels and c-cedilla folded, trimmed (inner blanks kept).
QString normalizeText(const QString& text);

// The coach's events: his trimmed team ids, united with the ids and match-data ids of the teams of
// his categories; every event when that leaves nothing, else the events of those teams in order.
QList<EventEntry> resolveScopedCoachEvents(const QList<EventEntry>& events, const QList<CustomTeamEntry>& teams,
                                           const UserEntry& coach);
// The event's date (ISO, a blank allowed for T) in local time; nothing when empty or unreadable.
std::optional<QDateTime> eventDateTime(const EventEntry& event);
// The earliest match among `events` (undated ones last); nothing without a match.
std::optional<EventEntry> pickNextMatchEvent(const QList<EventEntry>& events);
// The first team named by the coach's team ids, else the first of one of his categories.
std::optional<CustomTeamEntry> pickPrimaryScopedTeam(const UserEntry& coach, const QList<CustomTeamEntry>& teams);
// The club team of the match: the team of the event's team id, else the coach's primary team.
std::optional<CustomTeamEntry> clubTeamFor(const std::optional<EventEntry>& event, const QList<CustomTeamEntry>& teams,
                                           const UserEntry& coach);

// ---- Reading the match-data service's next matches ----

// Every match map of `payload`, walked depth first (a match inside a match counts too).
QList<Json> extractMatchMaps(const Json& payload);
bool looksLikeMatchMap(const Json& map);
// The maps among the items of the match's "teams" list.
QList<Json> teamsFromMatch(const Json& match);
bool isClubTeam(const Json& team);
QString teamIdByData(const Json* team);
QString clubNameByData(const Json* team);
QString opponentNameFromMatch(const Json& match, const Json* opponent, const Json* club);
std::optional<QString> teamLogoByData(const Json* team);
// The first of `keys` holding a non-empty text (untrimmed) or a number (its text).
std::optional<QString> stringValue(const Json& map, std::initializer_list<std::string_view> keys);
// The match's date-time in local time, read from the first of its date keys that is present.
std::optional<QDateTime> parseScoreNCoDate(const Json& match);
// The next match of the club team `teamId` in a next-matches payload; nothing without a match.
std::optional<ScorencoFallbackMatch> fallbackFromPayload(const Json& payload, const QString& teamId);

CompositionMatchData buildMatchData(const std::optional<EventEntry>& event,
                                    const std::optional<ScorencoFallbackMatch>& fallback,
                                    const std::optional<CustomTeamEntry>& clubTeam);

// ---- Screen helpers ----

// "AG" for "abc def ghi", "A" for one word, "?" for none.
QString initials(const QString& name);
// The fractions of a pointer at `pointer` inside a pitch frame of `frame` size: the token's centre
// follows the pointer, each fraction held within 0..1.
QPointF fractionsAt(QPointF pointer, QSizeF frame);
// The top-left corner of a token at `fractions` on a pitch of `inner` size, kept inside the pitch.
QPointF tokenTopLeft(QPointF fractions, QSizeF inner);

} // namespace detail
} // namespace composition
