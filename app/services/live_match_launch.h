#pragma once

#include "services/api/event_entry.h"
#include "services/api/json_read.h"
#include "services/scorenco_service.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

// What the live match page is opened with: the match, its teams, its date and the match object in
// the match-data shape (the fixture itself when the service still lists it, else one built from the
// club event). A final result only ever travels inside `raw`, as each team's "score".
class LiveMatchLaunchData {
public:
    QString teamLabel;
    QString teamId;
    QString matchId;
    QString clubName;
    QString opponentName;
    std::optional<QString> opponentLogo;
    QString dateText;
    bool clubIsHome = false;
    Json raw = Json::object();
    bool hasFinalResult = false;
    std::optional<qint64> clubScore;
    std::optional<qint64> opponentScore;
};

namespace live_launch {

// Whether a venue is one of the club's two home grounds ("valbrune" or "orsimont" in it).
bool isHomeVenue(const QString& venue);
// dd/MM/yyyy, and " • " and the trimmed time when there is one.
QString formatLiveDateParts(QDate day, const QString& time);
// The event's day and time as written (the raw date text when it is not an ISO date).
QString formatLiveEventDate(const EventEntry& event);
// The fixture's own start in local time, else the event's.
QString formatRawLiveDate(const Json& match, const EventEntry& event);
// The event's start as a local ISO date-time with milliseconds ("2025-09-14T15:30:00.000").
QString fallbackLiveDateTime(const EventEntry& event);
// The event's opponent: trimmed, "Adversaire" when blank.
QString eventOpponent(const EventEntry& event);
// A match object in the match-data shape built from a club event (both scores 0).
Json buildFallbackLiveRaw(bool clubIsHome, const QString& clubName, const EventEntry& event, const QString& logo,
                          const QString& opponent);
QString rawTeamName(const std::optional<Json>& team);
QString rawTeamLogo(const std::optional<Json>& team);
bool rawClubIsHome(const Json& match, const QString& teamId);

// The launch record of `event`. `logo` is the logo the day list shows (empty for a club match);
// `found` is the fixture found again at the service for a match-data event (nothing when it is a
// club event or when the search failed).
LiveMatchLaunchData buildLaunchData(const EventEntry& event, const QString& logo, const QString& teamLabel,
                                    const std::optional<Json>& found);

// The fixture `matchId` of `teamId` among its next, then previous matches; nothing when absent.
// Fails when either read fails.
QCoro::Task<std::optional<Json>> findScorencoMatchRaw(ScorencoService scorenco, QString teamId, QString matchId);

} // namespace live_launch
