#pragma once

#include "club_sim.h"
#include "services/net/env_file.h"

#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The local club backend (tools/club-sim) serving `seed`, run as a program of its own on a free
// loopback port, with the settings of the measured program pointed at it. A process apart, as the
// club's site is: run inside the benchmark, its threads writing thousands of records would share
// the measured program's heaps (which the program limits in number) and slow its reads down by
// contention that the real program never meets.
class ClubBackend
{
public:
    // `delayMs`: every route of the club API answers this late.
    explicit ClubBackend(const clubsim::Json& seed, int delayMs = 0)
    {
        char dirTemplate[] = "/tmp/zelk-bench-backend-XXXXXX";
        if (mkdtemp(dirTemplate) == nullptr) {
            throw std::runtime_error("club backend: no temporary folder");
        }
        m_dir = dirTemplate;
        m_seedPath = m_dir + "/seed.json";
        std::ofstream(m_seedPath) << seed.dump();

        m_logPath = m_dir + "/backend.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const std::string delay = std::to_string(delayMs);
        std::vector<std::string> args{ZELK_CLUB_SIM_PROGRAM, "--host", "127.0.0.1", "--port", "0",
                                      "--api-key", "bench-key", "--data", m_seedPath,
                                      "--delay-ms", delay};
        // The heap settings given to the measured program (GLIBC_TUNABLES) are not the backend's.
        std::vector<char*> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string_view(*entry).rfind("GLIBC_TUNABLES=", 0) != 0) {
                env.push_back(*entry);
            }
        }
        env.push_back(nullptr);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            stop();
            throw std::runtime_error("club backend: " ZELK_CLUB_SIM_PROGRAM " could not start");
        }
        m_baseUrl = readBaseUrl();
        if (m_baseUrl.empty()) {
            stop();
            throw std::runtime_error("club backend: no listening address within 30 s");
        }
        EnvFile::setValues({
            {QStringLiteral("WP_BASE_URL"), QString::fromStdString(m_baseUrl)},
            {QStringLiteral("CLUB_API_KEY"), QStringLiteral("bench-key")},
        });
    }

    ~ClubBackend() { stop(); }
    ClubBackend(const ClubBackend&) = delete;
    ClubBackend& operator=(const ClubBackend&) = delete;

    const std::string& baseUrl() const { return m_baseUrl; }

    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (!m_dir.empty()) {
            std::remove(m_seedPath.c_str());
            std::remove(m_logPath.c_str());
            rmdir(m_dir.c_str());
            m_dir.clear();
        }
    }

private:
    // The address from the program's "club-sim listening on http://HOST:PORT" line, once written;
    // nothing when the program ends first or takes more than 30 s.
    std::string readBaseUrl()
    {
        const std::string prefix = "club-sim listening on ";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
                m_pid = -1; // it ended (and is reaped)
                return {};
            }
            std::ifstream log(m_logPath);
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            const size_t at = text.find(prefix);
            const size_t end = at == std::string::npos ? at : text.find('\n', at);
            if (end != std::string::npos) {
                return text.substr(at + prefix.size(), end - at - prefix.size());
            }
            usleep(10000);
        }
        return {};
    }

    pid_t m_pid = -1;
    std::string m_dir;
    std::string m_seedPath;
    std::string m_logPath;
    std::string m_baseUrl;
};
