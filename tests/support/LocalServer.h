#pragma once

#include <httplib.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Morvane::Tests {

// A tiny HTTP server on a free port of 127.0.0.1 for answers the reference back end never
// gives (odd bodies, pictures that are no pictures). It records every request it gets. Given
// a certificate folder (cert.pem, key.pem), it speaks https.
class LocalServer {
public:
    LocalServer() : LocalServer(std::make_unique<httplib::Server>(), "http") {}
    explicit LocalServer(const std::string& certificateFolder)
        : LocalServer(std::make_unique<httplib::SSLServer>((certificateFolder + "/cert.pem").c_str(), (certificateFolder + "/key.pem").c_str()), "https")
    {
    }

private:
    LocalServer(std::unique_ptr<httplib::Server> server, std::string scheme) : _owned(std::move(server)), _server(*_owned), _scheme(std::move(scheme))
    {
        // Recorded before the answer goes out (a logger runs after it), so a client that has its
        // answer always finds its request here.
        _server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            std::lock_guard lock(_mutex);
            _requests.push_back(request);
        });
    }
public:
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
        _thread = std::thread([this] {
            _server.listen_after_bind();
            _ended = true;
        });
        // The socket listens from the bind on, so clients may connect before the loop runs; but
        // the library's stop() does nothing until its loop has begun, and a server stopped
        // before that (a test whose client never reached it) would keep its thread in accept()
        // for good. The loop's start is a moment away.
        while (!_server.is_running() && !_ended)
            std::this_thread::yield();
        return BaseUrl();
    }

    std::string BaseUrl() const { return _scheme + "://127.0.0.1:" + std::to_string(_port); }

    std::vector<httplib::Request> Requests()
    {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    std::unique_ptr<httplib::Server> _owned;
    httplib::Server& _server;
    std::string _scheme;
    std::atomic<bool> _ended = false;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::vector<httplib::Request> _requests;
};

} // namespace Morvane::Tests
