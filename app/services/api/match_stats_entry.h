#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// One row of the scorers or passers ranking.
class StatsLeaderEntry {
public:
    QString name;
    qint64 total = 0; // count rule: a fraction (12.0, 12.5) or unreadable text gives 0
    QString teamLabel;
    QString teamCategory;

    static StatsLeaderEntry fromJson(const Json& object);
};

class MatchStatsResponse {
public:
    QList<StatsLeaderEntry> scorers;
    QList<StatsLeaderEntry> passers;

    // Reads {"scorers": [...], "passers": [...]}; another shape gives two empty lists.
    static MatchStatsResponse fromJson(const Json& body);
};

// Whether the club declared a match of the match-data service postponed, per match and team.
class MatchFlag {
public:
    QString matchId;
    QString teamId;
    bool postponed = false;

    static MatchFlag fromJson(const Json& object);
    // "flags": [...] gives its objects; else "flag": {...} gives that one; else nothing.
    static QList<MatchFlag> listFromJson(const Json& body);
};

// One placed player of the composition board. Screens also build these to save a board.
class CoachTacticsSlot {
public:
    QString slotId;
    QString label;
    QString playerId;
    QString playerName;
    double x = 0;
    double y = 0;

    // "x" and "y" must be JSON numbers (absent or null gives 0); any other kind throws FormatError.
    static CoachTacticsSlot fromJson(const Json& object);
    Json toJson() const;
};

class CoachTacticsBoard {
public:
    QList<CoachTacticsSlot> boardSlots; // the "slots" of the answer (the word slots is taken by Qt)

    // Reads {"slots": [...]} ("formation" is ignored); another shape gives no slots.
    static CoachTacticsBoard fromJson(const Json& body);
};

namespace detail {
// A ranking of one JSON value: every object in order; anything but a list gives nothing.
QList<StatsLeaderEntry> parseStatsLeaders(const Json* value);
// The "postponed" reading: JSON true, the number 1, or the strings "1" and "true".
bool readPostponed(const Json* value);
} // namespace detail
