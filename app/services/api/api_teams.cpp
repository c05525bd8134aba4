/*
 * Reads and writes the custom teams and custom categories. The team list goes through the
 * process-wide ResponseCache and team writes drop it, while categories are fetched on each call
 * and their writes drop nothing. All writes funnel through write(), and updates and deletes first
 * build their path with recordPath(), which stops an empty identifier before a request is made.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"

using api::FailureShape;

namespace {

// The start of the key "custom_teams:all" that getCustomTeams reads under. Keep the two in step,
// or a team write would leave the old list cached.
const QStringList kTeams{QStringLiteral("custom_teams:")};

// The loader getCustomTeams hands to the cache. It is a free function that uses no ApiService
// instance, so it doesn't depend on the screen that asked staying open.
QCoro::Task<CustomTeamsResponse> fetchTeams()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/custom-teams"));
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? CustomTeamsResponse::fromJson(*body) : CustomTeamsResponse{};
}

// Builds the path of one record: "/custom-teams/" and "7" give "/custom-teams/7", so `resource`
// must end with a slash. Only an empty identifier is refused, with `what` naming it in the error;
// the text is not trimmed.
QString recordPath(const char* resource, const QString& id, const char* what)
{
    if (id.isEmpty()) {
        throw MissingIdentifierError(QString::fromLatin1(what));
    }
    return QString::fromLatin1(resource) + api::segment(id);
}

// Shared by create and update, so an update sends all four fields and the caller must supply the
// unchanged ones too. The team identifier is sent even when `isScorenco` is false.
Json teamJson(const QString& name, const QString& category, const QString& scorencoTeamId, bool isScorenco)
{
    Json body = Json::object();
    body["name"] = json::str(name);
    body["category"] = json::str(category);
    body["is_scorenco"] = isScorenco;
    body["scorenco_team_id"] = json::str(scorencoTeamId);
    return body;
}

Json categoryJson(const QString& name)
{
    Json body = Json::object();
    body["name"] = json::str(name);
    return body;
}

// The parameters are taken by value because the coroutine uses them after its first wait, when a
// caller's own variables may be gone.
QCoro::Task<void> write(QByteArray method, QString path, std::optional<Json> body, QStringList dropped)
{
    const HttpResponse response = co_await api::awaitWrite(api::send(method, path, std::move(body)), dropped);
    // Throws on a refused write, so the invalidation below runs only after an accepted one.
    api::ensureOk(response, FailureShape::CodeOnly);
    if (!dropped.isEmpty()) {
        api::invalidate(dropped);
    }
}

} // namespace

QCoro::Task<CustomTeamsResponse> ApiService::getCustomTeams()
{
    return ResponseCache::instance().getCached<CustomTeamsResponse>(QStringLiteral("custom_teams:all"),
                                                                    fetchTeams);
}

QCoro::Task<void> ApiService::createCustomTeam(QString name, QString category, QString scorencoTeamId,
                                               bool isScorenco)
{
    co_await write("POST", QStringLiteral("/custom-teams"),
                   teamJson(name, category, scorencoTeamId, isScorenco), kTeams);
}

QCoro::Task<void> ApiService::updateCustomTeam(QString id, QString name, QString category,
                                               QString scorencoTeamId, bool isScorenco)
{
    // Runs before write(), so an empty identifier ends the task with MissingIdentifierError and
    // nothing is sent or dropped.
    const QString path = recordPath("/custom-teams/", id, "team id");
    co_await write("PUT", path, teamJson(name, category, scorencoTeamId, isScorenco), kTeams);
}

QCoro::Task<void> ApiService::deleteCustomTeam(QString id)
{
    const QString path = recordPath("/custom-teams/", id, "team id");
    co_await write("DELETE", path, std::nullopt, kTeams);
}

QCoro::Task<CustomCategoriesResponse> ApiService::getCustomCategories()
{
    // Goes to the backend each time, which is why the category writes below pass an empty list of
    // keys to drop.
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/custom-categories"));
    api::ensureOk(response, FailureShape::CodeOnly);
    const auto body = api::bodyJson(response);
    co_return body ? CustomCategoriesResponse::fromJson(*body) : CustomCategoriesResponse{};
}

QCoro::Task<void> ApiService::createCustomCategory(QString name)
{
    co_await write("POST", QStringLiteral("/custom-categories"), categoryJson(name), {});
}

QCoro::Task<void> ApiService::updateCustomCategory(QString id, QString name)
{
    const QString path = recordPath("/custom-categories/", id, "category id");
    co_await write("PUT", path, categoryJson(name), {});
}

QCoro::Task<void> ApiService::deleteCustomCategory(QString id)
{
    const QString path = recordPath("/custom-categories/", id, "category id");
    co_await write("DELETE", path, std::nullopt, {});
}
