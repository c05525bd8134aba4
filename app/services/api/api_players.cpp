/*
 * Lists, creates, changes and deletes players. Lists are cached per team under keys that share one
 * prefix; the writes go through one helper that checks the answer and then drops that whole
 * prefix, since a changed player can appear both in a team's list and in the full one. Creating
 * and updating build similar bodies but treat empty optional fields differently.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"

using api::FailureShape;

namespace {

// Covers "players:all" as well as each "players:team:" key, so a new key must keep this start to
// be dropped by the writes.
const QStringList kPlayers{QStringLiteral("players:")};

QCoro::Task<PlayersResponse> fetchPlayers(QString teamId)
{
    QueryItems query;
    if (!teamId.isEmpty()) {
        query.append({QStringLiteral("team_id"), teamId});
    }
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/players"), std::nullopt, query);
    api::ensureOk(response, FailureShape::CodeOnly);
    co_return co_await api::readResponse(response, [](const HttpResponse& r) {
        const QByteArray bytes = api::bodyUtf8(r);
        // Decoded straight from the text, without building a Json first. The empty body is caught
        // here so that the parser never sees it.
        return bytes.isEmpty() ? PlayersResponse{} : PlayersResponse::fromJsonText(bytes);
    });
}

// Adds an optional field to the body. A missing value leaves the key out in both modes; an empty
// one is sent as "" only with keepEmpty. A city of "" is thus left out on create but sent on
// update, which lets an update blank a field while a missing value says nothing about it.
void putIfPresent(Json& body, const char* key, const std::optional<QString>& value, bool keepEmpty)
{
    if (value && (keepEmpty || !value->isEmpty())) {
        body[key] = json::str(*value);
    }
}

// The body is optional because a delete has none. Cached lists are dropped after the status check,
// so a refused write throws before reaching that step.
QCoro::Task<void> writePlayers(QByteArray method, QString path, std::optional<Json> body)
{
    const HttpResponse response = co_await api::awaitWrite(api::send(method, path, std::move(body)), kPlayers);
    api::ensureOk(response, FailureShape::CodeOnly);
    api::invalidate(kPlayers);
}

QString playerPath(const QString& id)
{
    // An empty identifier would leave "/players/", which names no player, so the write stops
    // before any request.
    if (id.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("player id"));
    }
    return QStringLiteral("/players/") + api::segment(id);
}

} // namespace

// One object for the whole process, so turns taken through different ApiService instances queue
// together. The player writes below take no turn themselves.
WriteTurns& ApiService::playerWriteTurns()
{
    static WriteTurns turns;
    return turns;
}

QCoro::Task<PlayersResponse> ApiService::getPlayers(std::optional<QString> teamId)
{
    const QString team = teamId.value_or(QString()).trimmed();
    // A missing or blank team reads the full list under "players:all"; " 5 " is trimmed and gives
    // "players:team:5". The loader captures the same trimmed team, so key and query agree.
    const QString key =
        team.isEmpty() ? QStringLiteral("players:all") : QStringLiteral("players:team:") + team;
    return ResponseCache::instance().getCached<PlayersResponse>(key, [team] { return fetchPlayers(team); });
}

QCoro::Task<void> ApiService::createPlayer(QString teamId, QString firstName, QString lastName,
                                           QString gender, QString category, QString birthDate,
                                           PlayerFields f)
{
    Json body = Json::object();
    body["team_id"] = json::str(teamId);
    body["first_name"] = json::str(firstName);
    body["last_name"] = json::str(lastName);
    body["gender"] = json::str(gender);
    body["category"] = json::str(category);
    // Unlike the names, which are sent even when empty, an empty birth date leaves its key out.
    if (!birthDate.isEmpty()) {
        body["birth_date"] = json::str(birthDate);
    }
    // Passing false drops empty values: a new player has nothing to blank.
    putIfPresent(body, "address", f.address, false);
    putIfPresent(body, "postal_code", f.postalCode, false);
    putIfPresent(body, "city", f.city, false);
    putIfPresent(body, "phone", f.phone, false);
    putIfPresent(body, "email", f.email, false);
    putIfPresent(body, "license_number", f.licenseNumber, false);
    putIfPresent(body, "payment_amount", f.paymentAmount, false);
    putIfPresent(body, "payment_method", f.paymentMethod, false);
    putIfPresent(body, "payment_season", f.paymentSeason, false);
    putIfPresent(body, "medical_certificate_name", f.medicalCertificateName, false);
    putIfPresent(body, "medical_certificate_date", f.medicalCertificateName, false);
    co_await writePlayers("POST", QStringLiteral("/players"), std::move(body));
}

QCoro::Task<void> ApiService::updatePlayer(QString id, QString firstName, QString lastName, QString gender,
                                           QString category, QString birthDate, PlayerFields f)
{
    // Built first, so a missing identifier fails before the body is put together. The body has no
    // team_id, so this call does not send a change of team.
    const QString path = playerPath(id);
    Json body = Json::object();
    body["first_name"] = json::str(firstName);
    body["last_name"] = json::str(lastName);
    body["gender"] = json::str(gender);
    body["category"] = json::str(category);
    // An empty birth date is left out here too, so it cannot be blanked the way the optional
    // fields below can.
    if (!birthDate.isEmpty()) {
        body["birth_date"] = json::str(birthDate);
    }
    putIfPresent(body, "address", f.address, true);
    putIfPresent(body, "postal_code", f.postalCode, true);
    putIfPresent(body, "city", f.city, true);
    putIfPresent(body, "phone", f.phone, true);
    putIfPresent(body, "email", f.email, true);
    // The two account links are sent only by the update; createPlayer does not read them from its
    // fields.
    putIfPresent(body, "linked_firebase_uid", f.linkedFirebaseUid, true);
    putIfPresent(body, "linked_user_id", f.linkedUserId, true);
    putIfPresent(body, "license_number", f.licenseNumber, true);
    putIfPresent(body, "payment_amount", f.paymentAmount, true);
    putIfPresent(body, "payment_method", f.paymentMethod, true);
    putIfPresent(body, "payment_season", f.paymentSeason, true);
    putIfPresent(body, "medical_certificate_name", f.medicalCertificateName, true);
    putIfPresent(body, "medical_certificate_date", f.medicalCertificateName, true);
    co_await writePlayers("PUT", path, std::move(body));
}

QCoro::Task<void> ApiService::deletePlayer(QString id)
{
    // No body is sent. An empty identifier throws in playerPath, before writePlayers is called.
    co_await writePlayers("DELETE", playerPath(id), std::nullopt);
}
