/*
 * Reads the user list through the process-wide ResponseCache and sends the writes on user
 * accounts. Most writes build a JSON body and pass it to writeUsers(), which waits for the answer,
 * checks it and then drops the cached lists it was given. A password change drops nothing, and
 * deleting a user makes its own exchange because it has no body and drops the players as well.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"

using api::FailureShape;

namespace {

// Gives the identifier ready to be put in a path. Without the check, an empty one would address
// "/users/" itself instead of one user.
QString requireId(const QString& id, const char* what)
{
    if (id.isEmpty()) {
        throw MissingIdentifierError(QString::fromLatin1(what));
    }
    return api::segment(id);
}

// The loader behind getUsers; an answer without a JSON body counts as an empty user list, not as a
// failure.
QCoro::Task<UsersResponse> fetchUsers()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/users"));
    api::ensureOk(response, FailureShape::CodeOnly);
    co_return co_await api::readResponse(response, [](const HttpResponse& r) {
        const auto body = api::bodyJson(r);
        return body ? UsersResponse::fromJson(*body) : UsersResponse{};
    });
}

// The defaults suit the ordinary writes; only updateUserPassword passes its own failure shape and
// timeout.
QCoro::Task<void> writeUsers(QByteArray method, QString path, Json body, QStringList dropped,
                             FailureShape shape = FailureShape::CodeOnly,
                             int timeoutMs = api::kDefaultTimeoutMs)
{
    const HttpResponse response =
        co_await api::awaitWrite(api::send(method, path, std::move(body), {}, timeoutMs), dropped);
    // Must stay ahead of the invalidation: a refused write throws here and never reaches it.
    api::ensureOk(response, shape);
    if (!dropped.isEmpty()) {
        api::invalidate(dropped);
    }
}

// Matches the key "users:all" used by getUsers; both must keep the same start.
const QStringList kUsers{QStringLiteral("users:")};

} // namespace

QCoro::Task<UsersResponse> ApiService::getUsers()
{
    return ResponseCache::instance().getCached<UsersResponse>(QStringLiteral("users:all"), fetchUsers);
}

// A presence touch drops the cached users like any other write, so the next getUsers reads the
// list again.
QCoro::Task<void> ApiService::touchUserPresence(QString firebaseUid)
{
    Json body = Json::object();
    body["firebase_uid"] = json::str(firebaseUid);
    co_await writeUsers("POST", QStringLiteral("/users/presence"), std::move(body), kUsers);
}

QCoro::Task<void> ApiService::upsertUser(QString firebaseUid, QString email, QString displayName)
{
    Json body = Json::object();
    body["firebase_uid"] = json::str(firebaseUid);
    body["email"] = json::str(email);
    body["display_name"] = json::str(displayName);
    // Always sent as false, so this call never asks the backend to force the name;
    // updateUserProfile sends a name on its own.
    body["force_display_name_update"] = false;
    co_await writeUsers("POST", QStringLiteral("/users"), std::move(body), kUsers);
}

QCoro::Task<void> ApiService::updateUserRole(QString id, QStringList roles, QString coachScope,
                                             QStringList coachTeamIds, QStringList coachCategories,
                                             QStringList playerCategories, QStringList parentChildIds)
{
    const QString path = QStringLiteral("/users/") + requireId(id, "user id");
    Json body = Json::object();
    // The key is singular but carries the whole list of roles. All six fields are sent on each
    // call, empty lists included, so the caller must pass the full set and not just what changed.
    body["role"] = json::strings(roles);
    body["coach_scope"] = json::str(coachScope);
    body["coach_team_ids"] = json::strings(coachTeamIds);
    body["coach_categories"] = json::strings(coachCategories);
    body["player_categories"] = json::strings(playerCategories);
    body["parent_child_ids"] = json::strings(parentChildIds);
    co_await writeUsers("PUT", path, std::move(body), kUsers);
}

// The status comes before the identifier, and updateUserProfile likewise takes the name first.
// Both are QString, so swapped arguments would still compile.
QCoro::Task<void> ApiService::updateUserStatus(QString accountStatus, QString id)
{
    const QString path = QStringLiteral("/users/") + requireId(id, "user id");
    Json body = Json::object();
    body["account_status"] = json::str(accountStatus);
    co_await writeUsers("PUT", path, std::move(body), kUsers);
}

QCoro::Task<void> ApiService::updateUserPassword(QString id, QString password)
{
    const QString path = QStringLiteral("/users/") + requireId(id, "user id") + QStringLiteral("/password");
    Json body = Json::object();
    body["password"] = json::str(password);
    // No cached list is dropped for a password change, and the empty list makes writeUsers skip
    // the invalidation.
    co_await writeUsers("POST", path, std::move(body), {}, FailureShape::CodeThenBody,
                        api::kPasswordTimeoutMs);
}

QCoro::Task<void> ApiService::updateUserProfile(QString displayName, QString id)
{
    const QString path = QStringLiteral("/users/") + requireId(id, "user id");
    Json body = Json::object();
    body["display_name"] = json::str(displayName);
    co_await writeUsers("PUT", path, std::move(body), kUsers);
}

QCoro::Task<void> ApiService::deleteUser(QString id)
{
    // Trims, unlike requireId, and treats a blank identifier as done instead of throwing.
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        co_return; // nothing to delete: no request, nothing dropped
    }
    // The players are dropped along with the users, so both are read again after a deletion.
    const QStringList dropped{QStringLiteral("users:"), QStringLiteral("players:")};
    // Sent directly because writeUsers always takes a JSON body; the order of wait, check and
    // invalidation is the same.
    const HttpResponse response = co_await api::awaitWrite(
        api::send("DELETE", QStringLiteral("/users/") + api::segment(trimmed)), dropped);
    api::ensureOk(response, FailureShape::CodeOnly);
    api::invalidate(dropped);
}
