#include "Listener.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>

namespace devserver {
namespace {

using namespace std::chrono_literals;

// A player's game keeps its connection and sends a few requests a minute; a session of play
// easily passes the library's default of five requests per connection.
constexpr std::size_t RequestsPerConnection = 1000;
// A connection that sends nothing, or stalls within a request, gives its worker back after
// this long.
constexpr std::time_t IdleTimeoutSeconds = 5;
constexpr auto ReadTimeout = 5s;
constexpr auto WriteTimeout = 5s;
// Each open connection holds a worker while it is served or kept alive, so there are enough
// for every player of a test run plus dozens of slow or silent connections.
constexpr std::size_t WorkerThreads = 128;
// Connections waiting to be accepted; the kernel caps it at net.core.somaxconn.
constexpr int ListenBacklog = 1024;

} // namespace

Listener::Listener(const ServeOptions& options) : _host(options.host), _tls(!options.tlsCertificate.empty())
{
    if (_tls)
        _server = std::make_unique<httplib::SSLServer>(options.tlsCertificate.c_str(), options.tlsKey.c_str());
    else
        _server = std::make_unique<httplib::Server>();
    if (!_server->is_valid())
        throw std::runtime_error("cannot use the TLS certificate or key");

    _server->set_payload_max_length(options.maxBodyBytes);
    // Without it every answer with a body waits for the client's delayed acknowledgement.
    _server->set_tcp_nodelay(true);
    _server->set_keep_alive_max_count(RequestsPerConnection);
    _server->set_keep_alive_timeout(IdleTimeoutSeconds);
    _server->set_read_timeout(ReadTimeout);
    _server->set_write_timeout(WriteTimeout);
    // The library owns the queue it is handed and deletes it when the server stops.
    _server->new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(WorkerThreads).release(); };
    Bind(options);
}

void Listener::Bind(const ServeOptions& options)
{
    // The library's own socket options add SO_REUSEPORT, with which a second server on a port
    // in use listens beside the first and players end up split between two databases.
    // SO_REUSEADDR alone still lets a restarted server take its port at once.
    _server->set_socket_options([this](socket_t socket) {
        _socket = socket;
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    errno = 0;
    if (options.port == 0)
        _port = _server->bind_to_any_port(_host);
    else if (_server->bind_to_port(_host, options.port))
        _port = options.port;
    const int error = errno;
    const std::string where = _host + ":" + std::to_string(options.port);
    if (_port < 0)
        throw std::runtime_error("cannot listen on " + where
            + (error == EADDRINUSE ? ": the port is already in use"
                    : error != 0   ? ": " + std::generic_category().message(error)
                                   : std::string()));
    // The library listens with a backlog of five; listening again on Linux sets a real one.
    if (::listen(_socket, ListenBacklog) != 0)
        throw std::runtime_error("cannot listen on " + where + ": " + std::generic_category().message(errno));
}

std::string Listener::Address() const
{
    return std::string(_tls ? "https" : "http") + "://" + _host + ":" + std::to_string(_port);
}

void Listener::Run() { _server->listen_after_bind(); }

void Listener::Stop() { _server->stop(); }

} // namespace devserver
