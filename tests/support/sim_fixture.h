#pragma once

#include "club_sim.h"
#include "support/wait.h"

#include <QString>
#include <memory>

// One local club backend per test case: started on a free loopback port, the settings pointed at
// it, the process-wide caches emptied.
class SimFixture {
public:
    explicit SimFixture(const clubsim::Json& seed = clubsim::Json::object(),
                        const QString& apiKey = QStringLiteral("test-key"));
    ~SimFixture();

    clubsim::Server& sim() { return *m_server; }
    clubsim::Server* operator->() { return m_server.get(); }
    QString baseUrl() const;

private:
    std::unique_ptr<clubsim::Server> m_server;
};

// True when the application has no request on the way: every answer it waited for has come (and
// so every request it sent has reached the backend).
bool networkIdle();

// The last request the club API of `sim` received (an empty one when none came).
inline clubsim::Request lastRequest(SimFixture& sim)
{
    const auto requests = sim->requests("*", clubsim::kClubApi);
    return requests.empty() ? clubsim::Request{} : requests.back();
}
