// devserver: the game's reference back end.
//   devserver serve --port PORT --db FILE --secret-file FILE [--seed FILE] [--tls-cert F --tls-key F] ...
//   devserver token --user ID --secret-file FILE [--expires-in SECONDS] [--create]
//   devserver --help, devserver COMMAND --help, devserver --version
// Exits 2 on a usage error (with the usage on standard error), 1 on any other failure.
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>
#include <variant>

#include "Api.h"
#include "CommandLine.h"
#include "Identity.h"
#include "Jwt.h"
#include "Listener.h"
#include "Options.h"
#include "RequestLog.h"
#include "Seed.h"
#include "Store.h"

namespace {

// SIGINT and SIGTERM end the server cleanly. They are blocked before the first thread starts
// (the store's writers among them), so that every thread inherits the block and only the
// waiter below ever takes them.
sigset_t BlockStopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Waits for a stop signal and stops the listener. However serving ends, the waiting thread is
// woken and joined before the listener it stops is gone.
class StopOnSignal {
public:
    StopOnSignal(const sigset_t& signals, devserver::Listener& listener)
        : _waiter([signals, &listener] {
            int received = 0;
            sigwait(&signals, &received);
            listener.Stop();
        })
    {
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
    ~StopOnSignal()
    {
        pthread_kill(_waiter.native_handle(), SIGTERM);
        _waiter.join();
    }

private:
    std::thread _waiter;
};

int Serve(const devserver::ServeOptions& options)
{
    const sigset_t stopSignals = BlockStopSignals();
    // The port and the seed first: a server refused either leaves no secret or database behind.
    devserver::Listener listener(options);
    const devserver::Seed seed = devserver::Seed::Load(options.seedFile);
    const std::string secret = devserver::LoadSecret(options.secretFile, true);
    devserver::Store store(options.databasePath, seed);
    const std::string address = listener.Address();
    devserver::Leaderboard leaderboard(options.databasePath);
    devserver::RegisterRoutes(listener.Routes(), store, leaderboard, secret, options.publicUrl.empty() ? address : options.publicUrl,
        options.faults, options.maxBodyBytes);
    devserver::RequestLog log;
    if (!options.quiet)
        listener.SetRequestLogger([&log, &secret](const httplib::Request& request, int status, std::chrono::microseconds duration) {
            const auto identity = devserver::CheckIdentity(request, secret, devserver::NowUnixSeconds());
            log.Write(request.method, request.path, status, duration, identity.status == 200 ? identity.userId : "");
        });

    const StopOnSignal stopOnSignal(stopSignals, listener);
    std::cout << "devserver listening on " << address << std::endl;
    listener.Run();
    return 0;
}

int Token(const devserver::TokenOptions& options)
{
    const std::string secret = devserver::LoadSecret(options.secretFile, options.createSecret);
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
    const devserver::Command command = devserver::ParseCommandLine(argc, argv, MORVANE_DEVSERVER_SEED, std::cout, std::cerr);
    if (const int* exitCode = std::get_if<int>(&command))
        return *exitCode;
    try {
        if (const auto* serve = std::get_if<devserver::ServeCommand>(&command))
            return Serve(serve->options);
        return Token(std::get<devserver::TokenCommand>(command).options);
    } catch (const std::exception& error) {
        std::cerr << "devserver: " << error.what() << '\n';
        return 1;
    }
}
