#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Identity.h"
#include "support/DevServerProcess.h"

namespace Morvane::Tests::DevServer {

using nlohmann::json;

inline std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

inline const std::string Api = "/api/arcades/v1/trivox";

// The identity headers the game sends with the token, at the request time.
inline httplib::Headers IdentityHeaders(const std::string& token, std::int64_t time)
{
    return {{"Authorization", "Bearer " + token}, {"X-Request-Time", std::to_string(time)},
        {"User-Agent", "Morvane/92/" + std::to_string(devserver::UserAgentCheck(std::to_string(time)))}};
}

inline constexpr std::string_view Base64UrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

inline const std::string ProfileUpdate = R"({"lives":1,"life_lost_at":null,"last_opened_level_id":""})";
inline const std::string LevelUpdate = R"({"attempts":1,"collected_coins":1,"collected_coin_boxes_ids":null,"collected_live_boxes_ids":null})";

// The JSON object padded with spaces to the size asked for: still a body that would be stored.
inline std::string Padded(std::string body, std::size_t size)
{
    body.insert(1, size - body.size(), ' ');
    return body;
}

// A bare TCP connection to 127.0.0.1, for clients that misbehave on purpose.
class RawConnection {
public:
    explicit RawConnection(int port) : _socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        // Generous, and only so that a server that stops reading fails a test instead of hanging it.
        const timeval wait{10, 0};
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        setsockopt(_socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    ~RawConnection()
    {
        if (_socket >= 0)
            close(_socket);
    }
    RawConnection(RawConnection&& other) noexcept
        : _socket(std::exchange(other._socket, -1)), _connected(std::exchange(other._connected, false))
    {
    }
    RawConnection& operator=(RawConnection&&) = delete;

    bool Connected() const { return _connected; }
    int Socket() const { return _socket; }
    bool Send(std::string_view bytes) { return send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()); }
    // Everything the server sends until it closes the connection (or goes quiet for seconds).
    std::string ReceiveAll()
    {
        std::string received;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = recv(_socket, buffer, sizeof buffer, 0)) > 0)
            received.append(buffer, static_cast<std::size_t>(got));
        return received;
    }

private:
    int _socket;
    bool _connected = false;
};

// Speaks to a fresh devserver as the game would, with the identity headers of one user.
class DevServerTest : public ::testing::Test {
protected:
    explicit DevServerTest(std::vector<std::string> arguments = {}) : server(std::move(arguments)), client(server.BaseUrl())
    {
        token = server.TokenFor("player-1");
        // Generous: an answer takes milliseconds, and a write's flush to a busy machine's disk
        // may take seconds; a server that stops answering still fails the test.
        client.set_read_timeout(30);
    }

    httplib::Headers Identity(std::int64_t time = Now()) const { return IdentityHeaders(token, time); }

    json GetJson(const std::string& path)
    {
        auto result = client.Get(Api + path, Identity());
        EXPECT_TRUE(result);
        EXPECT_EQ(result->status, 200) << result->body;
        return json::parse(result->body);
    }

    int Put(const std::string& path, const std::string& body)
    {
        auto result = client.Put(Api + path, Identity(), body, "application/json; charset=utf-8");
        return result ? result->status : -1;
    }

    int Post(const std::string& path)
    {
        auto result = client.Post(Api + path, Identity());
        return result ? result->status : -1;
    }

    // Sends the body in chunks of 4 KiB, with no length given up front.
    int PutChunked(const std::string& path, const std::string& body)
    {
        auto result = client.Put(Api + path, Identity(),
            [&body](std::size_t offset, httplib::DataSink& sink) {
                const std::size_t size = std::min<std::size_t>(4096, body.size() - offset);
                sink.write(body.data() + offset, size);
                if (offset + size == body.size())
                    sink.done();
                return true;
            },
            "application/json; charset=utf-8");
        return result ? result->status : -1;
    }

    DevServerProcess server;
    httplib::Client client;
    std::string token;
};

} // namespace Morvane::Tests::DevServer
