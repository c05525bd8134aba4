/*
 * Handles match statistics, postponed flags and the coach's tactics boards. Reads check the status
 * and turn an empty body into an empty result; writes build a JSON body and go through one posting
 * helper that ignores the answer's body. Nothing is cached, so no write has to drop anything. Only
 * the tactics save waits for a turn, from the queue it shares with the convocation write.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"

using api::FailureShape;

namespace {

// Path and body are taken by value so that they live in the coroutine while it waits. The shape is
// a parameter because the endpoints report failures differently.
QCoro::Task<void> post(QString path, Json body, FailureShape shape)
{
    const HttpResponse response = co_await api::send("POST", path, std::move(body));
    api::ensureOk(response, shape);
}

} // namespace

QCoro::Task<MatchStatsResponse> ApiService::getMatchStats(std::optional<QString> teamId,
                                                          std::optional<QString> category)
{
    QueryItems query;
    // A missing and an empty filter mean the same: the key is left out. With no team and category
    // "U13" the query is just category=U13. Values are not trimmed, so blanks are sent as they
    // are.
    if (teamId && !teamId->isEmpty()) {
        query.append({QStringLiteral("team_id"), *teamId});
    }
    if (category && !category->isEmpty()) {
        query.append({QStringLiteral("category"), *category});
    }
    const HttpResponse response =
        co_await api::send("GET", QStringLiteral("/match-stats"), std::nullopt, query);
    api::ensureOk(response, FailureShape::CodeAndBody);
    const auto body = api::bodyJson(response);
    co_return body ? MatchStatsResponse::fromJson(*body) : MatchStatsResponse{};
}

QCoro::Task<void> ApiService::saveMatchStats(QString matchId, QString teamId, QString teamLabel,
                                             QString matchDate, QList<Json> events)
{
    Json body = Json::object();
    body["match_id"] = json::str(matchId);
    body["team_id"] = json::str(teamId);
    body["team_label"] = json::str(teamLabel);
    body["match_date"] = json::str(matchDate);
    Json list = Json::array();
    // The events are moved out of the coroutine's own list. The loop is not const, so the QList
    // detaches first if it shares its data, and a copy held by the caller keeps its events.
    for (auto& event : events) {
        list.push_back(std::move(event));
    }
    body["events"] = std::move(list);
    co_await post(QStringLiteral("/match-stats"), std::move(body), FailureShape::CodeAndBody);
}

QCoro::Task<QList<MatchFlag>> ApiService::getMatchFlags()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/match-flags"));
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? MatchFlag::listFromJson(*body) : QList<MatchFlag>{};
}

QCoro::Task<MatchFlag> ApiService::setMatchFlag(QString matchId, QString teamId, bool postponed)
{
    Json body = Json::object();
    body["match_id"] = json::str(matchId);
    body["team_id"] = json::str(teamId);
    body["postponed"] = postponed;
    co_await post(QStringLiteral("/match-flags"), std::move(body), FailureShape::CodeOnly);
    // Built from the arguments, not from the answer. It is reached only when the post succeeded,
    // as a refused one throws above.
    co_return MatchFlag{matchId, teamId, postponed};
}

QCoro::Task<CoachTacticsBoard> ApiService::getCoachTactics(QString matchId, QString teamId)
{
    // Both identifiers are sent even when empty, unlike the optional filters of getMatchStats.
    const QueryItems query{{QStringLiteral("match_id"), matchId}, {QStringLiteral("team_id"), teamId}};
    const HttpResponse response =
        co_await api::send("GET", QStringLiteral("/coach-tactics"), std::nullopt, query);
    api::ensureOk(response, FailureShape::CodeThenBody);
    const auto body = api::bodyJson(response);
    co_return body ? CoachTacticsBoard::fromJson(*body) : CoachTacticsBoard{};
}

QCoro::Task<void> ApiService::saveCoachTactics(QString matchId, QString teamId,
                                               QList<CoachTacticsSlot> boardSlots)
{
    Json body = Json::object();
    body["match_id"] = json::str(matchId);
    body["team_id"] = json::str(teamId);
    // A fixed value in each save: the caller supplies the slots but has no say in the formation.
    body["formation"] = "4-3-3";
    Json list = Json::array();
    for (const auto& slot : boardSlots) {
        list.push_back(slot.toJson());
    }
    body["slots"] = std::move(list);
    // Held until the coroutine ends, so it outlasts the post and its status check. The
    // "coach-tactics/" start keeps this key apart from the convocation key of the same match and
    // team, so those two writes do not wait for each other.
    const WriteTurns::Turn turn =
        co_await coachWriteTurns().take(QStringLiteral("coach-tactics/") + matchId + QLatin1Char('/') + teamId);
    co_await post(QStringLiteral("/coach-tactics"), std::move(body), FailureShape::CodeThenBody);
}
