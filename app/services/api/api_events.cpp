/*
 * Lists, creates, changes and deletes events. Lists are cached per team; the writes share one
 * closing step that checks the answer and drops the cached events and convocations. An event is
 * first turned into one JSON body, and the form used for logo uploads is derived from that body,
 * so both encodings carry the same keys.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"

using api::FailureShape;

namespace {

// Every event write also drops the convocations, whose matches are events.
const QStringList kEventWrites{QStringLiteral("events:"), QStringLiteral("convocation_details:"),
                               QStringLiteral("convocation_list:")};

// The team arrives already trimmed from getEvents; an empty one asks for the events of all teams.
QCoro::Task<EventsResponse> fetchEvents(QString teamId)
{
    QueryItems query;
    if (!teamId.isEmpty()) {
        query.append({QStringLiteral("team_id"), teamId});
    }
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/events"), std::nullopt, query);
    api::ensureOk(response, FailureShape::CodeOnly);
    co_return co_await api::readResponse(response, [](const HttpResponse& r) {
        const auto body = api::bodyJson(r);
        return body ? EventsResponse::fromJson(*body) : EventsResponse{};
    });
}

QString eventPath(const QString& id)
{
    // Without this check an empty identifier would aim the update or delete at "/events/", which
    // names no event.
    if (id.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("event id"));
    }
    return QStringLiteral("/events/") + api::segment(id);
}

// The 11 event keys in their order, as JSON and as form fields.
Json eventJson(const ApiService::EventFields& e)
{
    Json body = Json::object();
    body["team_id"] = json::str(e.teamId);
    body["type"] = json::str(e.type);
    body["training_location"] = json::str(e.trainingLocation);
    body["training_date"] = json::str(e.trainingDate);
    body["training_time"] = json::str(e.trainingTime);
    body["match_opponent"] = json::str(e.matchOpponent);
    body["match_location"] = json::str(e.matchLocation);
    body["match_time"] = json::str(e.matchTime);
    body["convocation_location"] = json::str(e.convocationLocation);
    body["convocation_time"] = json::str(e.convocationTime);
    body["competition_title"] = json::str(e.competitionTitle);
    return body;
}

// Derived from the JSON body and not from the fields, so a key added to eventJson reaches the form
// too.
QList<QPair<QByteArray, QString>> eventForm(const Json& body)
{
    QList<QPair<QByteArray, QString>> fields;
    for (const auto& [key, value] : body.items()) {
        fields.append({QByteArray::fromStdString(key), json::textForm(value)});
    }
    return fields;
}

// Takes the request as a task, so JSON, multipart and delete requests end the same way. The cache
// is dropped after the status check, because a reload started earlier could store the old list
// again.
QCoro::Task<void> finishEventWrite(QCoro::Task<HttpResponse> request)
{
    const HttpResponse response = co_await api::awaitWrite(std::move(request), kEventWrites);
    api::ensureOk(response, FailureShape::CodeOnly);
    api::invalidate(kEventWrites);
}

} // namespace

QCoro::Task<EventsResponse> ApiService::getEvents(std::optional<QString> teamId)
{
    const QString team = teamId.value_or(QString()).trimmed();
    // A missing, empty or blank team all give "events:all", and " 12 " gives "events:team:12". The
    // separate "team:" part keeps a team whose identifier is "all" from sharing the full list's
    // entry.
    const QString key = team.isEmpty() ? QStringLiteral("events:all") : QStringLiteral("events:team:") + team;
    return ResponseCache::instance().getCached<EventsResponse>(key, [team] { return fetchEvents(team); });
}

QCoro::Task<void> ApiService::createEvent(EventFields event, QString matchOpponentLogoPath)
{
    // A new event carries no convocation yet. Both keys are still sent, with empty text, whatever
    // the caller filled in.
    event.convocationLocation.clear();
    event.convocationTime.clear();
    const Json body = eventJson(event);
    if (!matchOpponentLogoPath.isEmpty()) {
        // Read before the request is made, so an unreadable file fails without creating an event.
        api::UploadFile logo = api::readUploadFile(matchOpponentLogoPath);
        co_await finishEventWrite(
            api::sendMultipart("POST", QStringLiteral("/events"), eventForm(body), logo));
        co_return;
    }
    co_await finishEventWrite(api::send("POST", QStringLiteral("/events"), body));
}

QCoro::Task<void> ApiService::updateEvent(QString id, EventFields event, QString matchOpponentLogoPath,
                                          bool removeMatchOpponentLogo)
{
    const QString path = eventPath(id);
    const Json body = eventJson(event);
    // With no logo change the update is a JSON PUT. A new logo or a removal needs the form, which
    // goes to the same path as a POST.
    if (matchOpponentLogoPath.isEmpty() && !removeMatchOpponentLogo) {
        co_await finishEventWrite(api::send("PUT", path, body));
        co_return;
    }
    std::optional<api::UploadFile> logo;
    if (!matchOpponentLogoPath.isEmpty()) {
        logo = api::readUploadFile(matchOpponentLogoPath);
    }
    auto fields = eventForm(body);
    // The flag is an extra field after the 11 event keys, so a removal alone sends 12 fields and
    // no file. If a path is given as well, both the file and the flag are sent.
    if (removeMatchOpponentLogo) {
        fields.append({"remove_match_opponent_logo", QStringLiteral("1")});
    }
    co_await finishEventWrite(api::sendMultipart("POST", path, std::move(fields), std::move(logo)));
}

QCoro::Task<void> ApiService::deleteEvent(QString id)
{
    const QString path = eventPath(id);
    co_await finishEventWrite(api::send("DELETE", path));
}
