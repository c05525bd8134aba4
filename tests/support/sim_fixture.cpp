/*
 * Runs a local club backend with the given contents for as long as a fixture lives, with the
 * application's settings pointed at it.
 */
#include "support/sim_fixture.h"

#include "services/net/env_file.h"
#include "services/net/http_client.h"
#include "services/net/response_cache.h"
#include "services/scorenco_service.h"

SimFixture::SimFixture(const clubsim::Json& seed, const QString& apiKey)
    : m_server(std::make_unique<clubsim::Server>())
{
    m_server->reset(seed);
    m_server->setApiKey(apiKey.toStdString());
    m_server->start();
    // Set after start(), because baseUrl() needs the port the server was given.
    EnvFile::setValues({
        {QStringLiteral("WP_BASE_URL"), baseUrl()},
        {QStringLiteral("CLUB_API_KEY"), apiKey},
        {QStringLiteral("SCORENCO_BASE_URL"), baseUrl()},
        {QStringLiteral("SCORENCO_API_KEY"), QStringLiteral("scorenco-test-key")},
    });
    // Both caches outlive a fixture, so answers kept from an earlier case could otherwise stand in
    // for this server's.
    ResponseCache::instance().clear();
    ScorencoService::clearCache();
}

SimFixture::~SimFixture()
{
    m_server->stop();
    ResponseCache::instance().clear();
    ScorencoService::clearCache();
}

QString SimFixture::baseUrl() const
{
    return QString::fromStdString(m_server->baseUrl());
}

bool networkIdle()
{
    return HttpClient::requestsInFlight() == 0;
}
