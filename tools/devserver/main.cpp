// devserver: the game's reference back end.
//   devserver serve --port PORT --db FILE --secret-file FILE [--seed FILE] [--tls-cert F --tls-key F] ...
//   devserver token --user ID --secret-file FILE [--expires-in SECONDS]
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>

#include "Api.h"
#include "Jwt.h"
#include "Options.h"
#include "Seed.h"
#include "Store.h"

namespace {

int Serve(const devserver::ServeOptions& options)
{
    const std::string secret = devserver::LoadOrCreateSecret(options.secretFile);
    devserver::Store store(options.databasePath, devserver::Seed::Load(options.seedFile));

    const bool tls = !options.tlsCertificate.empty();
    std::unique_ptr<httplib::Server> server;
    if (tls)
        server = std::make_unique<httplib::SSLServer>(options.tlsCertificate.c_str(), options.tlsKey.c_str());
    else
        server = std::make_unique<httplib::Server>();
    if (!server->is_valid()) {
        std::cerr << "devserver: cannot use the TLS certificate or key\n";
        return 1;
    }
    server->set_payload_max_length(options.maxBodyBytes);

    int port = options.port;
    if (port == 0)
        port = server->bind_to_any_port(options.host);
    else if (!server->bind_to_port(options.host, port))
        port = -1;
    if (port < 0) {
        std::cerr << "devserver: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    const std::string address = std::string(tls ? "https" : "http") + "://" + options.host + ":" + std::to_string(port);
    devserver::RegisterRoutes(*server, store, secret, options.publicUrl.empty() ? address : options.publicUrl, options.faults);

    // SIGINT and SIGTERM end the server cleanly: a thread waits for them and stops it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server->stop();
    });
    stopper.detach();

    std::cout << "devserver listening on " << address << std::endl;
    server->listen_after_bind();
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
        if (command == "serve")
            return Serve(devserver::ParseServeOptions(args, MORVANE_DEVSERVER_SEED));
        if (command == "token")
            return Token(devserver::ParseTokenOptions(args));
        std::cerr << "usage: devserver serve --port PORT --db FILE --secret-file FILE [--seed FILE] [--host HOST]\n"
                     "                        [--tls-cert FILE --tls-key FILE] [--public-url URL] [--max-body-bytes N]\n"
                     "                        [--fault-status PATH=STATUS] [--fault-delay-ms N] [--fault-close-early PATH]\n"
                     "       devserver token --user ID --secret-file FILE [--expires-in SECONDS]\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "devserver: " << error.what() << '\n';
        return 1;
    }
}
