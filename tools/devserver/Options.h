#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

// Switches that make the server misbehave on purpose, so the game's failure paths can be
// tested against a real peer. Set at start.
struct Faults {
    std::map<std::string, int> statusByPath; // answer these paths with this status
    int delayMilliseconds = 0;               // wait this long before every answer
    std::set<std::string> closeEarlyPaths;   // drop the connection in the middle of the answer
};

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port
    std::string databasePath;
    std::string secretFile;
    std::string seedFile;
    std::string tlsCertificate;
    std::string tlsKey;
    std::string publicUrl; // base of the picture addresses; derived from host and port when empty
    std::size_t maxBodyBytes = 64 * 1024;
    Faults faults;
};

struct TokenOptions {
    std::string userId;
    std::string secretFile;
    std::optional<std::int64_t> expiresInSeconds;
    std::string name;
    std::string phone;
};

// Reads the arguments after the subcommand; throws std::invalid_argument with the reason.
ServeOptions ParseServeOptions(const std::vector<std::string>& args, const std::string& defaultSeed);
TokenOptions ParseTokenOptions(const std::vector<std::string>& args);

// The server's signing secret, read from the file; a missing file is created with a new
// random secret that only its owner may read.
std::string LoadOrCreateSecret(const std::string& file);

} // namespace devserver
