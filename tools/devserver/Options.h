#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

// Switches that make the server misbehave on purpose, so the game's failure paths can be
// tested against a real peer. Set at start. A path ending in "*" stands for every path that
// begins with what comes before it ("/api/arcades/v1/trivox/*").
struct Faults {
    std::map<std::string, int> statusByPath;           // answer these paths with this status
    int delayMilliseconds = 0;                         // wait this long before every answer
    std::map<std::string, int> delayByPath;            // and this long more before answering these paths
    std::set<std::string> closeEarlyPaths;             // drop the connection in the middle of the answer
    std::set<std::string> garbagePaths;                // answer reads (GET) with 200 and a body that is no JSON
    std::map<std::string, std::string> redirectByPath; // answer with a 307 to this base and the request's path
};

// Whether a fault's path stands for the request's path: the same path, or its beginning when
// the fault's path ends in "*".
bool FaultPathMatches(const std::string& faultPath, const std::string& requestPath);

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
    // Open connections in all and of one client address; past them the longest idle or
    // stalled connection makes room for a new one.
    int maxConnections = 2048;
    int maxConnectionsPerAddress = 512;
    bool quiet = false; // no request log
    Faults faults;
};

struct TokenOptions {
    std::string userId;
    std::string secretFile;
    std::optional<std::int64_t> expiresInSeconds;
    bool createSecret = false; // make the secret file when it is missing
    std::string name;
    std::string phone;
};

// The server's signing secret, read from the file. A missing file is created with a new random
// secret that only its owner may read when `createWhenMissing`, and refused otherwise.
std::string LoadSecret(const std::string& file, bool createWhenMissing);

} // namespace devserver
