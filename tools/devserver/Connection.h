#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <httplib.h>
#include <openssl/ssl.h>

#include "RequestFraming.h"

namespace devserver {

using Clock = std::chrono::steady_clock;

// One client's TCP (or TLS) connection and what it sent that is not yet served. The server's
// reception reads it without blocking until a whole request is held; a worker then serves that
// request through the Stream side, which reads the held bytes first and waits on the socket
// only until the request's deadline.
class Connection : public httplib::Stream {
public:
    enum class State {
        Handshaking, // TLS before its handshake ended
        Idle,        // no byte of the next request yet
        Receiving,   // a request under way
        Serving,     // with a worker
    };
    enum class Io { Progress, WouldBlock, WantsWrite, Closed };

    // Takes the socket (non-blocking), and the TLS session over it when there is one.
    Connection(int socket, SSL* tls, std::string address, int port, const RequestLimits& limits);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reception side, never blocking.
    Io Handshake();
    // Appends what has arrived, up to `most` bytes held in all.
    Io ReadAvailable(std::size_t most);
    // Sends a short answer as far as the socket takes it at once, for refusals.
    void SendAtOnce(std::string_view bytes);

    // Worker side: reads and writes wait until these.
    void SetDeadlines(Clock::time_point read, Clock::duration writeTimeout)
    {
        _readDeadline = read;
        _writeTimeout = writeTimeout;
    }
    // Drops the bytes the request just served used.
    void ConsumeRead();

    // httplib::Stream
    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _socket; }

    const std::string& Address() const { return _address; }
    const std::string& Input() const { return _input; }

    State state = State::Idle;
    Clock::time_point since;          // when the state began (the request's first byte when Receiving)
    Clock::time_point requestStarted; // the served request's first byte
    RequestReader reader;
    std::size_t served = 0;
    bool closeAfterServing = false;

private:
    bool WaitFor(short events, Clock::time_point until) const;
    ssize_t ReadSocket(char* ptr, size_t size, Io& io);

    int _socket;
    SSL* _tls;
    std::string _address;
    int _port;
    std::string _input;
    std::size_t _consumed = 0;
    Clock::time_point _readDeadline;
    Clock::duration _writeTimeout{};
};

} // namespace devserver
