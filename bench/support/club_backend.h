#pragma once

#include "club_sim.h"
#include "services/net/env_file.h"

#include <functional>
#include <memory>

// A local club backend serving `seed`, started on a free loopback port, with the settings of the
// program pointed at it. `prepare` runs before the start (faults, delays). For the benchmarks that
// link the backend.
inline std::unique_ptr<clubsim::Server> startClubBackend(const clubsim::Json& seed,
                                                         const std::function<void(clubsim::Server&)>& prepare = {})
{
    auto server = std::make_unique<clubsim::Server>();
    server->reset(seed);
    server->setApiKey("bench-key");
    if (prepare) {
        prepare(*server);
    }
    server->start();
    EnvFile::setValues({
        {QStringLiteral("WP_BASE_URL"), QString::fromStdString(server->baseUrl())},
        {QStringLiteral("CLUB_API_KEY"), QStringLiteral("bench-key")},
    });
    return server;
}
