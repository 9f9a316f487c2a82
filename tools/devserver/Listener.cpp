#include "Listener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "Connection.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;

// A player's game keeps its connection and sends a few requests a minute; a session of play
// easily passes the library's default of five requests per connection.
constexpr std::size_t RequestsPerConnection = 1000;
// A connection that has sent nothing of its next request is closed after this long, and
// after a second when the open connections come near their cap.
constexpr auto IdleTimeout = 5s;
constexpr auto IdleTimeoutNearCap = 1s;
// A request's head and body arrive within this long of its first byte (a TLS handshake within
// this long of the connection).
constexpr auto RequestDeadline = 5s;
constexpr auto WriteTimeout = 5s;
// How long a worker waits for a kept-alive player's next request before it gives the
// connection back to the reception.
constexpr auto NextRequestWait = 2ms;
// How often the reception looks for connections past their time.
constexpr auto SweepInterval = 100ms;
// Workers serve whole requests, so they never wait on a client; enough of them for every
// player of a load test and the database's waits.
constexpr std::size_t WorkerThreads = 96;
constexpr int ListenBacklog = 1024;

// The library's routing, error answers and response writing, driven over our own connections.
class Router : public httplib::Server {
public:
    ~Router() override
    {
        if (const socket_t held = svr_sock_.exchange(INVALID_SOCKET); held != INVALID_SOCKET)
            ::close(held);
    }

    // The library writes streamed answers only while it believes it has a listening socket.
    void ListensOn(int socket) { svr_sock_ = ::dup(socket); }

    // `last`: the connection ends after this answer, and the answer says so.
    bool Serve(httplib::Stream& stream, bool last, bool& closed) { return process_request(stream, last, closed, nullptr); }
};

struct TlsContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};

std::string StatusLine(int status)
{
    switch (status) {
    case 408:
        return "408 Request Timeout";
    case 414:
        return "414 URI Too Long";
    case 431:
        return "431 Request Header Fields Too Large";
    default:
        return "400 Bad Request";
    }
}

std::string Refusal(int status, const std::string& reason)
{
    const std::string body = R"({"error":")" + reason + R"("})";
    return "HTTP/1.1 " + StatusLine(status) + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::pair<std::string, int> PeerOf(const sockaddr_storage& peer)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return {text, ntohs(v4.sin_port)};
}

// The worker now serving a connection, for the request log written from inside the library.
thread_local Connection* servedHere = nullptr;

} // namespace

class Listener::Reception {
public:
    explicit Reception(const ServeOptions& options)
        : _limits{.maxBufferedBodyBytes = options.maxBodyBytes + 1024}, _maxConnections(options.maxConnections),
          _maxPerAddress(options.maxConnectionsPerAddress)
    {
        // A client gone in the middle of a TLS answer must fail that write, not end the server.
        std::signal(SIGPIPE, SIG_IGN);
        if (!options.tlsCertificate.empty()) {
            _tls.reset(SSL_CTX_new(TLS_server_method()));
            if (!_tls || SSL_CTX_use_certificate_chain_file(_tls.get(), options.tlsCertificate.c_str()) != 1
                || SSL_CTX_use_PrivateKey_file(_tls.get(), options.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1
                || SSL_CTX_check_private_key(_tls.get()) != 1)
                throw std::runtime_error("cannot use the TLS certificate or key");
            SSL_CTX_set_min_proto_version(_tls.get(), TLS1_2_VERSION);
        }
        router.set_payload_max_length(options.maxBodyBytes);
        // What the answers' Keep-Alive header tells the client.
        router.set_keep_alive_max_count(RequestsPerConnection);
        router.set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(IdleTimeout).count());
        router.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            if (!servedHere)
                return;
            if (response.get_header_value("Connection") == "close")
                servedHere->closeAfterServing = true;
            if (_logger)
                _logger(request, response.status,
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - servedHere->requestStarted));
        });
        _epoll = epoll_create1(EPOLL_CLOEXEC);
        _wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (_epoll < 0 || _wake < 0)
            throw std::runtime_error("cannot set up the server's event loop");
        epoll_event event{EPOLLIN, {.fd = _wake}};
        epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &event);
    }

    ~Reception()
    {
        if (_listening >= 0)
            ::close(_listening);
        ::close(_wake);
        ::close(_epoll);
    }

    // Returns the port bound.
    int Bind(const std::string& host, int port)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV | AI_PASSIVE;
        addrinfo* found = nullptr;
        const std::string where = host + ":" + std::to_string(port);
        if (const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); error != 0)
            throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(error));
        std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
        int error = 0;
        for (const addrinfo* address = found; address && _listening < 0; address = address->ai_next) {
            const int socket = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
            if (socket < 0) {
                error = errno;
                continue;
            }
            // SO_REUSEADDR alone: a restarted server takes its port at once, and a second
            // server on a port in use is refused instead of listening beside the first.
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            if (::bind(socket, address->ai_addr, address->ai_addrlen) == 0 && ::listen(socket, ListenBacklog) == 0)
                _listening = socket;
            else {
                error = errno;
                ::close(socket);
            }
        }
        if (_listening < 0)
            throw std::runtime_error("cannot listen on " + where
                + (error == EADDRINUSE ? ": the port is already in use" : error != 0 ? ": " + std::generic_category().message(error) : std::string()));
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(_listening, reinterpret_cast<sockaddr*>(&bound), &length);
        epoll_event event{EPOLLIN, {.fd = _listening}};
        epoll_ctl(_epoll, EPOLL_CTL_ADD, _listening, &event);
        router.ListensOn(_listening);
        return PeerOf(bound).second;
    }

    void SetLogger(RequestLogger logger) { _logger = std::move(logger); }

    void Run()
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < WorkerThreads; ++i)
            workers.emplace_back([this] { Work(); });
        auto nextSweep = Clock::now() + SweepInterval;
        epoll_event events[256];
        while (!_stopping) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now()).count();
            const int count = epoll_wait(_epoll, events, 256, static_cast<int>(std::max<long long>(wait, 0)));
            for (int i = 0; i < count; ++i) {
                const int fd = events[i].data.fd;
                if (fd == _listening)
                    Accept();
                else if (fd == _wake)
                    TakeBackServed();
                else if (const auto found = _connections.find(fd); found != _connections.end()
                         && found->second->state != Connection::State::Serving) // a closed one's number, given again
                    Receive(found->second);
            }
            if (Clock::now() >= nextSweep) {
                Sweep();
                nextSweep = Clock::now() + SweepInterval;
            }
        }
        {
            std::lock_guard lock(_mutex);
            _workersStop = true;
        }
        _ready.notify_all();
        workers.clear(); // each finishes the request it serves
        _connections.clear();
    }

    void Stop()
    {
        _stopping = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(_wake, &one, sizeof one);
    }

    Router router;

private:
    using ConnectionPointer = std::shared_ptr<Connection>;

    void Accept()
    {
        for (;;) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int socket = accept4(_listening, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0)
                return; // nothing more waiting, or out of descriptors until some close
            const auto [address, port] = PeerOf(peer);
            if (!MakeRoom(address)) {
                ::close(socket);
                continue;
            }
            // Without it every answer with a body waits for the client's delayed acknowledgement.
            const int on = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            SSL* tls = nullptr;
            if (_tls) {
                tls = SSL_new(_tls.get());
                if (!tls) {
                    ::close(socket);
                    continue;
                }
                SSL_set_fd(tls, socket);
                SSL_set_accept_state(tls);
            }
            auto connection = std::make_shared<Connection>(socket, tls, address, port, _limits);
            _connections.emplace(socket, connection);
            ++_perAddress[address];
            Arm(*connection, EPOLLIN, EPOLL_CTL_ADD);
            if (tls)
                Receive(connection); // the client may have sent its hello already
        }
    }

    // Closes the longest idle connection, then the longest stalled one, of the address or of
    // all while a cap is reached; false when every one of them is being served.
    bool MakeRoom(const std::string& address)
    {
        for (;;) {
            const auto ofAddress = _perAddress.find(address);
            const bool addressFull = ofAddress != _perAddress.end() && ofAddress->second >= _maxPerAddress;
            const bool allFull = static_cast<int>(_connections.size()) >= _maxConnections;
            if (!addressFull && !allFull)
                return true;
            Connection* victim = nullptr;
            for (const auto& [fd, connection] : _connections) {
                if (connection->state == Connection::State::Serving || (!allFull && connection->Address() != address))
                    continue;
                const auto rank = [](const Connection& c) { return c.state == Connection::State::Idle ? 0 : 1; };
                if (!victim || rank(*connection) < rank(*victim) || (rank(*connection) == rank(*victim) && connection->since < victim->since))
                    victim = connection.get();
            }
            if (!victim)
                return false;
            Close(victim->socket());
        }
    }

    void Arm(Connection& connection, std::uint32_t events, int operation = EPOLL_CTL_MOD)
    {
        epoll_event event{events | EPOLLONESHOT | EPOLLRDHUP, {.fd = connection.socket()}};
        epoll_ctl(_epoll, operation, connection.socket(), &event);
    }

    void Close(int fd)
    {
        const auto found = _connections.find(fd);
        if (found == _connections.end())
            return;
        epoll_ctl(_epoll, EPOLL_CTL_DEL, fd, nullptr);
        if (const auto count = _perAddress.find(found->second->Address()); count != _perAddress.end() && --count->second == 0)
            _perAddress.erase(count);
        _connections.erase(found);
    }

    void Refuse(Connection& connection, int status, const std::string& reason, const Framing& framing)
    {
        connection.SendAtOnce(Refusal(status, reason));
        if (_logger && (!framing.method.empty() || status != 408)) {
            httplib::Request request;
            request.method = framing.method.empty() ? "-" : framing.method;
            request.path = framing.path.empty() ? "-" : framing.path;
            _logger(request, status, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - connection.since));
        }
        Close(connection.socket());
    }

    void Receive(const ConnectionPointer& connection)
    {
        if (connection->state == Connection::State::Handshaking) {
            const auto io = connection->Handshake();
            if (io == Connection::Io::Closed)
                return Close(connection->socket());
            if (io != Connection::Io::Progress)
                return Arm(*connection, io == Connection::Io::WantsWrite ? EPOLLOUT : EPOLLIN);
            connection->state = Connection::State::Idle;
            connection->since = Clock::now();
        }
        const std::size_t before = connection->Input().size();
        const auto io = connection->ReadAvailable(_limits.maxTargetBytes + _limits.maxHeaderBytes + _limits.maxBufferedBodyBytes + 4096);
        const std::size_t arrived = connection->Input().size() - before;
        if (arrived > 0 && connection->state == Connection::State::Idle) {
            connection->state = Connection::State::Receiving;
            connection->since = Clock::now();
        }
        if (connection->state == Connection::State::Receiving && Inspect(connection, arrived))
            return;
        if (io == Connection::Io::Closed)
            return Close(connection->socket());
        Arm(*connection, io == Connection::Io::WantsWrite ? EPOLLOUT : EPOLLIN);
    }

    // Hands a whole request to the workers, or refuses a bad one; true when the connection
    // is no longer the reception's to watch.
    bool Inspect(const ConnectionPointer& connection, std::size_t arrived)
    {
        const Framing framing = connection->reader.Inspect(connection->Input(), arrived);
        if (framing.state == Framing::State::Refused) {
            Refuse(*connection, framing.status, framing.reason, framing);
            return true;
        }
        if (framing.state != Framing::State::Ready)
            return false;
        connection->state = Connection::State::Serving;
        connection->requestStarted = connection->since;
        connection->SetDeadlines(connection->since + RequestDeadline, WriteTimeout);
        {
            std::lock_guard lock(_mutex);
            _waiting.push_back(connection);
        }
        _ready.notify_one();
        return true;
    }

    void Work()
    {
        for (;;) {
            ConnectionPointer connection;
            {
                std::unique_lock lock(_mutex);
                _ready.wait(lock, [this] { return _workersStop || !_waiting.empty(); });
                if (_waiting.empty())
                    return;
                connection = std::move(_waiting.front());
                _waiting.pop_front();
            }
            do
                ServeOne(*connection);
            while (NextRequestArrives(*connection));
            {
                std::lock_guard lock(_mutex);
                _served.push_back(std::move(connection));
            }
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = ::write(_wake, &one, sizeof one);
        }
    }

    void ServeOne(Connection& connection)
    {
        servedHere = &connection;
        bool clientCloses = false;
        const bool last = ++connection.served >= RequestsPerConnection || _stopping;
        const bool served = router.Serve(connection, last, clientCloses);
        servedHere = nullptr;
        connection.ConsumeRead();
        connection.closeAfterServing |= !served || clientCloses || last;
    }

    // A kept-alive player sends the next request right after an answer: the worker waits a
    // moment for it and serves it at once when it comes whole, instead of handing the
    // connection back and forth. Anything else goes back to the reception.
    bool NextRequestArrives(Connection& connection)
    {
        if (connection.closeAfterServing)
            return false;
        const std::size_t most = _limits.maxTargetBytes + _limits.maxHeaderBytes + _limits.maxBufferedBodyBytes + 4096;
        auto io = connection.ReadAvailable(most);
        if (connection.Input().empty() && io == Connection::Io::WouldBlock) {
            pollfd readable{connection.socket(), POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(NextRequestWait.count())) <= 0)
                return false;
            io = connection.ReadAvailable(most);
        }
        if (io == Connection::Io::Closed)
            connection.closeAfterServing = true;
        if (connection.Input().empty())
            return false;
        RequestReader reader(_limits);
        if (reader.Inspect(connection.Input(), connection.Input().size()).state != Framing::State::Ready)
            return false;
        connection.reader = reader;
        connection.requestStarted = Clock::now();
        connection.SetDeadlines(connection.requestStarted + RequestDeadline, WriteTimeout);
        return true;
    }

    void TakeBackServed()
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read = ::read(_wake, &count, sizeof count);
        std::vector<ConnectionPointer> served;
        {
            std::lock_guard lock(_mutex);
            served.swap(_served);
        }
        for (auto& connection : served) {
            if (connection->closeAfterServing || _stopping) {
                Close(connection->socket());
                continue;
            }
            connection->reader.Reset();
            const bool pipelined = !connection->Input().empty();
            connection->state = pipelined ? Connection::State::Receiving : Connection::State::Idle;
            connection->since = Clock::now();
            if (pipelined && Inspect(connection, connection->Input().size()))
                continue;
            // What came meanwhile, some of it perhaps held inside the TLS session where the
            // socket shows nothing.
            Receive(connection);
        }
    }

    void Sweep()
    {
        const auto now = Clock::now();
        const bool nearCap = _connections.size() * 4 >= static_cast<std::size_t>(_maxConnections) * 3;
        std::vector<std::pair<int, bool>> late; // the connection, and whether a request was under way
        for (const auto& [fd, connection] : _connections) {
            const auto age = now - connection->since;
            switch (connection->state) {
            case Connection::State::Idle:
                if (age >= (nearCap ? IdleTimeoutNearCap : IdleTimeout))
                    late.emplace_back(fd, false);
                break;
            case Connection::State::Handshaking:
                if (age >= RequestDeadline)
                    late.emplace_back(fd, false);
                break;
            case Connection::State::Receiving:
                if (age >= RequestDeadline)
                    late.emplace_back(fd, true);
                break;
            case Connection::State::Serving:
                break;
            }
        }
        for (const auto& [fd, underWay] : late) {
            if (underWay) {
                const auto connection = _connections.at(fd);
                Refuse(*connection, 408, "the request did not arrive in time", connection->reader.Inspect(connection->Input(), 0));
            } else
                Close(fd);
        }
    }

    RequestLimits _limits;
    int _maxConnections;
    int _maxPerAddress;
    std::unique_ptr<SSL_CTX, TlsContextFree> _tls;
    RequestLogger _logger;
    int _listening = -1;
    int _epoll = -1;
    int _wake = -1;
    std::atomic<bool> _stopping = false;
    // The reception thread's own.
    std::unordered_map<int, ConnectionPointer> _connections;
    std::unordered_map<std::string, int> _perAddress;
    // Shared with the workers.
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<ConnectionPointer> _waiting;
    std::vector<ConnectionPointer> _served;
    bool _workersStop = false;
};

Listener::Listener(const ServeOptions& options)
    : _reception(std::make_unique<Reception>(options)), _host(options.host), _tls(!options.tlsCertificate.empty())
{
    _port = _reception->Bind(_host, options.port);
}

Listener::~Listener() = default;

httplib::Server& Listener::Routes() { return _reception->router; }

void Listener::SetRequestLogger(RequestLogger logger) { _reception->SetLogger(std::move(logger)); }

std::string Listener::Address() const
{
    return std::string(_tls ? "https" : "http") + "://" + _host + ":" + std::to_string(_port);
}

void Listener::Run() { _reception->Run(); }

void Listener::Stop() { _reception->Stop(); }

} // namespace devserver
