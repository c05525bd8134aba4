// club-sim: the local club backend as a program, for the demo and for trying the app by hand.
//   club-sim --port 8787 --data seed/demo.json [--host 127.0.0.1] [--api-key KEY] [--scorenco-key KEY]
//            [--delay-ms N]
// --delay-ms makes every route of the club API answer N milliseconds late, as a distant site would.

#include "club_sim.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    int port = 8787;
    std::string host = "127.0.0.1";
    std::string data;
    std::string apiKey;
    std::string scorencoKey;
    int delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "club-sim: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            port = std::stoi(next());
        } else if (arg == "--host") {
            host = next();
        } else if (arg == "--data") {
            data = next();
        } else if (arg == "--api-key") {
            apiKey = next();
        } else if (arg == "--scorenco-key") {
            scorencoKey = next();
        } else if (arg == "--delay-ms") {
            delayMs = std::stoi(next());
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: club-sim [--port N] [--host ADDR] [--data FILE] [--api-key KEY] "
                         "[--scorenco-key KEY] [--delay-ms N]\n";
            return 0;
        } else {
            std::cerr << "club-sim: unknown argument " << arg << "\n";
            return 2;
        }
    }

    try {
        clubsim::Server server;
        if (!data.empty()) {
            server.loadSeedFile(data);
        }
        server.setApiKey(apiKey);
        server.setScorencoKey(scorencoKey);
        if (delayMs > 0) {
            server.setFault("*", clubsim::kClubApi + "/*", clubsim::Fault{.delayMs = delayMs});
        }
        const int bound = server.start(port, host);
        std::cout << "club-sim listening on http://" << host << ":" << bound << std::endl;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        while (!g_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
