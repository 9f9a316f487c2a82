#pragma once

#include <memory>
#include <string>

#include <httplib.h>

#include "Options.h"

namespace devserver {

// The back end's HTTP or HTTPS server, set up for many kept-alive players at once and bound
// to its port. Another process on the same port is refused, never shared.
class Listener {
public:
    // Throws std::runtime_error with the reason when the TLS files cannot be used or the port
    // cannot be had (already in use, or the host is no address of this machine).
    explicit Listener(const ServeOptions& options);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    httplib::Server& Routes() { return *_server; }
    int Port() const { return _port; }
    // "http://HOST:PORT", or https with TLS.
    std::string Address() const;

    // Serves until Stop is called (from any thread).
    void Run();
    void Stop();

private:
    void Bind(const ServeOptions& options);

    std::unique_ptr<httplib::Server> _server;
    std::string _host;
    bool _tls = false;
    int _port = -1;
    int _socket = -1; // the listening socket, once bound
};

} // namespace devserver
