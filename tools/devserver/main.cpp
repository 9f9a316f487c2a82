// devserver: the game's reference back end.
//   devserver serve --port PORT --db FILE --secret-file FILE [--seed FILE] [--tls-cert F --tls-key F] ...
//   devserver token --user ID --secret-file FILE [--expires-in SECONDS]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "Api.h"
#include "Jwt.h"
#include "Listener.h"
#include "Options.h"
#include "Seed.h"
#include "Store.h"

namespace {

constexpr const char* ServeUsage =
    "usage: devserver serve --port PORT --db FILE --secret-file FILE [--seed FILE] [--host HOST]\n"
    "                       [--tls-cert FILE --tls-key FILE] [--public-url URL] [--max-body-bytes N]\n"
    "                       [--fault-status PATH=STATUS] [--fault-delay-ms N] [--fault-close-early PATH]\n"
    "                       [--fault-slow PATH=MS] [--fault-garbage PATH] [--fault-redirect PATH=BASE]\n"
    "  Serves the game's REST API on HOST (127.0.0.1) and PORT (0 to 65535; 0 picks a free one)\n"
    "  with its data in the SQLite file. A missing secret file is made with a new secret.\n"
    "  Fault switches, for tests (a PATH ending in * stands for every path it begins):\n"
    "    --fault-status PATH=STATUS  answers the path with the status\n"
    "    --fault-delay-ms N          waits N milliseconds before every answer\n"
    "    --fault-slow PATH=MS        waits MS milliseconds more before answering the path\n"
    "    --fault-close-early PATH    drops the connection in the middle of the answer\n"
    "    --fault-garbage PATH        answers GETs of the path with 200 and a body that is not JSON\n"
    "    --fault-redirect PATH=BASE  answers with a 307 to BASE followed by the request's path\n";

constexpr const char* TokenUsage =
    "usage: devserver token --user ID --secret-file FILE [--expires-in SECONDS]\n"
    "  Prints a bearer token for the user, signed with the server's secret.\n";

bool AsksForHelp(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

int Serve(const devserver::ServeOptions& options)
{
    // The port first: a server refused its port leaves no secret or database behind.
    devserver::Listener listener(options);
    const std::string secret = devserver::LoadOrCreateSecret(options.secretFile);
    devserver::Store store(options.databasePath, devserver::Seed::Load(options.seedFile));
    const std::string address = listener.Address();
    devserver::Leaderboard leaderboard(options.databasePath);
    devserver::RegisterRoutes(listener.Routes(), store, leaderboard, secret, options.publicUrl.empty() ? address : options.publicUrl,
        options.faults, options.maxBodyBytes);

    // SIGINT and SIGTERM end the server cleanly: a thread waits for them and stops it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        listener.Stop();
    });
    stopper.detach();

    std::cout << "devserver listening on " << address << std::endl;
    listener.Run();
    return 0;
}

int Token(const devserver::TokenOptions& options)
{
    const std::string secret = devserver::LoadOrCreateSecret(options.secretFile);
    nlohmann::json claims{{"sub", options.userId}};
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    claims["iat"] = now;
    if (options.expiresInSeconds)
        claims["exp"] = now + *options.expiresInSeconds;
    std::cout << devserver::SignToken(claims, secret) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "serve") {
            if (AsksForHelp(args)) {
                std::cout << ServeUsage;
                return 0;
            }
            return Serve(devserver::ParseServeOptions(args, MORVANE_DEVSERVER_SEED));
        }
        if (command == "token") {
            if (AsksForHelp(args)) {
                std::cout << TokenUsage;
                return 0;
            }
            return Token(devserver::ParseTokenOptions(args));
        }
        if (command == "--help" || command == "-h" || command == "help") {
            std::cout << ServeUsage << TokenUsage;
            return 0;
        }
        std::cerr << ServeUsage << TokenUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "devserver: " << error.what() << '\n';
        return 1;
    }
}
