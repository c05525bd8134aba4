/*
 * Reads and writes the convocation of a match and team, and reads its attendance. The two
 * convocation reads go through the shared response cache under keys built from match and team; the
 * write computes the matching key prefixes, waits for its turn, posts, and drops those entries
 * once the backend has accepted it. Keys and prefixes must therefore keep the same layout.
 * Attendance is fetched afresh on each call.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/response_cache.h"

using api::FailureShape;

namespace {

// Builds the query for both convocation reads. An empty team or a false draft flag leaves its key
// out: match 7 with no team and no drafts sends only match_id=7.
QueryItems convocationQuery(const QString& matchId, const QString& trimmedTeamId, bool includeDraft)
{
    QueryItems query{{QStringLiteral("match_id"), matchId}};
    if (!trimmedTeamId.isEmpty()) {
        query.append({QStringLiteral("team_id"), trimmedTeamId});
    }
    if (includeDraft) {
        query.append({QStringLiteral("include_draft"), QStringLiteral("1")});
    }
    return query;
}

// The identifiers are taken by value because the coroutine still needs its own copies after the
// caller's have gone. A 404 gets no special treatment here, unlike in fetchConvocationDetails.
QCoro::Task<QList<AttendanceEntry>> fetchConvocation(QString matchId, QString teamId)
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/convocation"), std::nullopt,
                                                     convocationQuery(matchId, teamId, false));
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? detail::parseAttendanceList(json::find(*body, "players")) : QList<AttendanceEntry>{};
}

// Only "no convocation yet" reads as the empty details: a 404, or a 200 without a body. A failed
// exchange (no connection, time-out) fails, so a backend that could not be reached is never
// remembered as an empty convocation.
QCoro::Task<ConvocationDetails> fetchConvocationDetails(QString matchId, QString teamId, bool includeDraft)
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/convocation"), std::nullopt,
                                                     convocationQuery(matchId, teamId, includeDraft));
    // Must come before ensureOk, which would turn the 404 into a failure.
    if (response.status == 404) {
        co_return ConvocationDetails{};
    }
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? ConvocationDetails::fromJson(*body) : ConvocationDetails{};
}

// The cached reads of one match and team, whichever form of the identifiers the caller used: as
// passed, and trimmed the way the reads trim them.
QStringList convocationPrefixes(const QString& matchId, const QString& teamId)
{
    // The reads trim the team but not the match, so a write given " 3 " has to reach the entry
    // stored for "3". The untrimmed forms cover callers that passed blanks in the match
    // identifier.
    const QList<QPair<QString, QString>> forms{
        {matchId, teamId}, {matchId, teamId.trimmed()}, {matchId.trimmed(), teamId.trimmed()}};
    QStringList prefixes;
    for (const auto& [match, team] : forms) {
        // The closing bar ends the team part, so a prefix for team 3 does not also match team 31.
        // It also stops before the draft part, so one prefix covers the details read with and
        // without drafts.
        const QString tail = api::keyPart(match) + u'|' + api::keyPart(team) + u'|';
        prefixes << QStringLiteral("convocation_details:") + tail
                 << QStringLiteral("convocation_list:") + tail;
    }
    // Match "7" and team "3" have no blanks, so the three forms are equal and the six strings
    // shrink to two.
    prefixes.removeDuplicates();
    return prefixes;
}

} // namespace

QCoro::Task<QList<AttendanceEntry>> ApiService::getConvocation(QString matchId, QString teamId)
{
    const QString team = teamId.trimmed();
    const QString key =
        QStringLiteral("convocation_list:") + api::keyPart(matchId) + u'|' + api::keyPart(team) + u'|';
    // The loader captures copies, since it may run after this function has returned. It uses the
    // same trimmed team as the key, so an entry holds the answer to the query its key describes.
    return ResponseCache::instance().getCached<QList<AttendanceEntry>>(
        key, [matchId, team] { return fetchConvocation(matchId, team); });
}

QCoro::Task<ConvocationDetails> ApiService::getConvocationDetails(QString matchId, QString teamId,
                                                                  bool includeDraft)
{
    const QString team = teamId.trimmed();
    // The draft flag is part of the key, so an answer that includes drafts is not handed to a
    // reader who did not ask for them.
    const QString key = QStringLiteral("convocation_details:") + api::keyPart(matchId) + u'|' + api::keyPart(team) +
                        QStringLiteral("|draft:") +
                        (includeDraft ? QStringLiteral("true") : QStringLiteral("false"));
    return ResponseCache::instance().getCached<ConvocationDetails>(
        key, [matchId, team, includeDraft] { return fetchConvocationDetails(matchId, team, includeDraft); });
}

// One object for the whole process, shared by all ApiService instances, so writes made through
// different instances still queue together. Convocation and tactics writes both use it and stay
// apart by the start of their turn key.
WriteTurns& ApiService::coachWriteTurns()
{
    static WriteTurns turns;
    return turns;
}

QCoro::Task<void> ApiService::setConvocation(QString matchId, QString teamId, QString convocationLocation,
                                             QString convocationTime, QList<AttendanceEntry> players,
                                             std::optional<QString> convocationDate, bool isPublished)
{
    Json body = Json::object();
    body["match_id"] = json::str(matchId);
    body["team_id"] = json::str(teamId);
    // Empty place, date and time are left out of the body rather than sent as empty text, so this
    // call cannot send a blank value for them.
    if (!convocationLocation.isEmpty()) {
        body["convocation_location"] = json::str(convocationLocation);
    }
    if (convocationDate && !convocationDate->isEmpty()) {
        body["convocation_date"] = json::str(*convocationDate);
    }
    if (!convocationTime.isEmpty()) {
        body["convocation_time"] = json::str(convocationTime);
    }
    body["is_published"] = isPublished;
    // Made as an array from the start, so an empty player list is sent as [] and not as null. Only
    // the identifier and name of a player are sent.
    Json list = Json::array();
    for (const auto& player : players) {
        list.push_back(Json{{"player_id", player.playerId.toStdString()},
                            {"player_name", player.playerName.toStdString()}});
    }
    body["players"] = std::move(list);

    const QStringList dropped = convocationPrefixes(matchId, teamId);
    // The turn is a local that lives until the coroutine ends, so it covers the request, the
    // status check and the cache drop. The key holds match and team, so writes for other matches
    // do not wait for this one.
    const WriteTurns::Turn turn =
        co_await coachWriteTurns().take(QStringLiteral("convocation/") + matchId + QLatin1Char('/') + teamId);
    const HttpResponse response =
        co_await api::awaitWrite(api::send("POST", QStringLiteral("/convocation"), std::move(body)), dropped);
    api::ensureOk(response, FailureShape::CodeOnly);
    // Reached only after an accepted answer, since ensureOk throws otherwise.
    api::invalidate(dropped);
}

QCoro::Task<AttendanceResponse> ApiService::getAttendance(QString matchId, QString teamId)
{
    QueryItems query{{QStringLiteral("match_id"), matchId}};
    if (!teamId.isEmpty()) {
        query.append({QStringLiteral("team_id"), teamId});
    }
    const HttpResponse response =
        co_await api::send("GET", QStringLiteral("/attendance"), std::nullopt, query);
    // No attendance yet reads as an empty answer, so the 404 is taken out before the status check.
    if (response.status == 404) {
        co_return AttendanceResponse{};
    }
    api::ensureOk(response, FailureShape::CodeDashBody);
    const auto body = api::bodyJson(response);
    co_return body ? AttendanceResponse::fromJson(*body) : AttendanceResponse{};
}
