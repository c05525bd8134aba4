#include "services/scorenco_service.h"

#include "services/net/api_request.h"
#include "services/net/app_error.h"
#include "services/net/env_file.h"
#include "services/net/response_cache.h"

#include <functional>

namespace {

HttpHeaders scorencoHeaders()
{
    return {{"Accept", "application/json"},
            {"SCORENCO-API-KEY", EnvFile::get(QStringLiteral("SCORENCO_API_KEY")).toUtf8()}};
}

// One uncached request. Any 2xx status is a success; an empty body is the null document.
QCoro::Task<Json> fetchJson(HttpClient client, QString path)
{
    HttpRequest request;
    request.url = api::joinAddress(EnvFile::get(QStringLiteral("SCORENCO_BASE_URL")), path);
    request.headers = scorencoHeaders();
    request.timeoutMs = ScorencoService::timing().requestTimeoutMs;
    request.sameOriginRedirectsOnly = true; // the key never leaves the service's origin
    const HttpResponse response = co_await client.send(std::move(request));
    if (response.status < 200 || response.status > 299) {
        throw ApiException(QStringLiteral("HTTP ") + QString::number(response.status));
    }
    // A large document is decoded on the thread pool, as the club's lists are.
    const std::optional<Json> document =
        co_await api::readResponse(response, [](const HttpResponse& r) { return api::bodyJson(r); });
    co_return document ? *document : Json();
}

} // namespace

ScorencoService::Timing& ScorencoService::timing()
{
    static Timing values;
    return values;
}

ResponseCache& ScorencoService::cache()
{
    static ResponseCache documents;
    return documents;
}

void ScorencoService::clearCache()
{
    cache().clear();
}

QCoro::Task<Json> ScorencoService::getTeamNextMatches(QString teamId)
{
    return getJson(QStringLiteral("/team/next-matchs/"), teamId, QStringLiteral("next:") + teamId,
                   timing().matchesTtlMs);
}

QCoro::Task<Json> ScorencoService::getTeamPreviousMatches(QString teamId)
{
    return getJson(QStringLiteral("/team/previous-matchs/"), teamId, QStringLiteral("previous:") + teamId,
                   timing().matchesTtlMs);
}

QCoro::Task<Json> ScorencoService::getTeamRanking(QString teamId)
{
    return getJson(QStringLiteral("/team/ranking/"), teamId, QStringLiteral("ranking:") + teamId,
                   timing().rankingTtlMs);
}

QCoro::Task<Json> ScorencoService::getJson(QString path, QString teamId, QString cacheKey, int ttlMs)
{
    if (teamId.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("team id"));
    }
    const QString fullPath = path + api::segment(teamId);
    HttpClient client = m_client; // the instance is not touched after this point
    // A named loader: g++ 12 mishandles a lambda temporary inside a co_await expression.
    std::function<QCoro::Task<Json>()> loader = [client, fullPath]() { return fetchJson(client, fullPath); };
    co_return co_await cache().getCached<Json>(std::move(cacheKey), std::move(loader), ttlMs);
}
