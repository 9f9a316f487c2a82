#pragma once

#include <httplib.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Morvane::Tests {

// A tiny HTTP server on a free port of 127.0.0.1 for answers the reference back end never
// gives (odd bodies, pictures that are no pictures). It records every request it gets.
class LocalServer {
public:
    LocalServer()
    {
        _server.set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard lock(_mutex);
            _requests.push_back(request);
        });
    }
    ~LocalServer()
    {
        _server.stop();
        if (_thread.joinable())
            _thread.join();
    }

    httplib::Server& Routes() { return _server; }

    // Starts serving; call after adding routes.
    std::string Start()
    {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // The socket listens from the bind on, so clients may connect before the loop runs.
        return BaseUrl();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

    std::vector<httplib::Request> Requests()
    {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::vector<httplib::Request> _requests;
};

} // namespace Morvane::Tests
