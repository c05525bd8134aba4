#pragma once

#include "services/net/http_client.h"
#include "services/api/json_read.h"

#include <QCoroTask>
#include <QString>

class ResponseCache;

// The client of the Scorenco match-data service (SCORENCO_BASE_URL, key in "SCORENCO-API-KEY").
// Each screen state owns one; the cache of documents and the reads in flight are process-wide and
// shared by every instance. Operations never touch the instance after their first wait.
//
// Every read returns the decoded JSON document as the service sent it (a list, an object, or null
// for an empty body); the readers of match_data.h pick the parts the screens show.
class ScorencoService {
public:
    // Durations of the service. Tests shorten the time-out; the application keeps the defaults.
    struct Timing {
        int requestTimeoutMs = 12000;
        int matchesTtlMs = 30000;
        int rankingTtlMs = 120000;
    };
    static Timing& timing();

    explicit ScorencoService(HttpClient client = HttpClient())
        : m_client(client)
    {}

    // "/team/next-matchs/<id>", cached 30 seconds under "next:<id>".
    QCoro::Task<Json> getTeamNextMatches(QString teamId);
    // "/team/previous-matchs/<id>", cached 30 seconds under "previous:<id>".
    QCoro::Task<Json> getTeamPreviousMatches(QString teamId);
    // "/team/ranking/<id>", cached 120 seconds under "ranking:<id>".
    QCoro::Task<Json> getTeamRanking(QString teamId);

    // The process-wide cache of documents (separate from the club API's).
    static ResponseCache& cache();
    // Tests start each case from an empty cache.
    static void clearCache();

private:
    // The shared cached read of one team document. The team identifier goes into the address as
    // one percent-encoded path segment; an empty identifier fails before any request.
    QCoro::Task<Json> getJson(QString path, QString teamId, QString cacheKey, int ttlMs);

    HttpClient m_client;
};
