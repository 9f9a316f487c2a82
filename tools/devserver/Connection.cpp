/*
 * Carries one client's bytes, plain or through TLS, between a non-blocking socket and two users in
 * turn. The reception calls Handshake and ReadAvailable, which return at once and gather the held
 * input; a worker then sets its deadlines and uses read and write, which poll the socket until
 * time runs out. Afterwards ConsumeRead drops the held bytes that read handed out. No lock guards
 * this shared state, so the two sides must not run at the same time.
 */
#include "Connection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

Connection::Connection(int socket, SSL* tls, std::string address, int port, const RequestLimits& limits)
    : reader(limits), _socket(socket), _tls(tls), _address(std::move(address)), _port(port)
{
    state = _tls ? State::Handshaking : State::Idle;
    since = Clock::now();
}

Connection::~Connection()
{
    // The TLS goodbye travels through the socket, so the session is ended and freed before the
    // socket closes. The connection owns both.
    if (_tls) {
        SSL_shutdown(_tls);
        SSL_free(_tls);
    }
    // Both ways first: a request's unread rest must not turn the close into a reset that
    // destroys the answer still on its way to the client.
    ::shutdown(_socket, SHUT_RDWR);
    ::close(_socket);
}

Connection::Io Connection::Handshake()
{
    const int result = SSL_do_handshake(_tls);
    if (result == 1)
        return Io::Progress;
    switch (SSL_get_error(_tls, result)) {
    case SSL_ERROR_WANT_READ:
        return Io::WouldBlock;
    case SSL_ERROR_WANT_WRITE:
        return Io::WantsWrite;
    default:
        return Io::Closed;
    }
}

// Gives the number of bytes read, or -1 with the reason in io; never 0, since an orderly end of
// the stream is reported as Closed. An interrupted recv counts as WouldBlock, so the caller can
// try again.
ssize_t Connection::ReadSocket(char* ptr, size_t size, Io& io)
{
    io = Io::Progress;
    if (_tls) {
        const int got = SSL_read(_tls, ptr, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        if (got > 0)
            return got;
        const int error = SSL_get_error(_tls, got);
        io = error == SSL_ERROR_WANT_READ ? Io::WouldBlock : error == SSL_ERROR_WANT_WRITE ? Io::WantsWrite : Io::Closed;
        return -1;
    }
    const ssize_t got = ::recv(_socket, ptr, size, 0);
    if (got > 0)
        return got;
    io = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? Io::WouldBlock : Io::Closed;
    return -1;
}

Connection::Io Connection::ReadAvailable(std::size_t most)
{
    char buffer[16 * 1024];
    // Progress is returned once the full amount is held. A socket that runs dry gives WouldBlock
    // even when bytes were appended on the way, so the caller must look at Input() too. With a
    // limit of 20000 and nothing held, the first read asks for 16384 bytes and, if it gets them
    // all, the next asks for 3616.
    while (_input.size() < most) {
        Io io = Io::Progress;
        const ssize_t got = ReadSocket(buffer, std::min(sizeof buffer, most - _input.size()), io);
        if (got < 0)
            return io;
        _input.append(buffer, static_cast<std::size_t>(got));
    }
    return Io::Progress;
}

void Connection::SendAtOnce(std::string_view bytes)
{
    if (_tls)
        SSL_write(_tls, bytes.data(), static_cast<int>(bytes.size()));
    else
        ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void Connection::ConsumeRead()
{
    _input.erase(0, _consumed);
    _consumed = 0;
}

bool Connection::WaitFor(short events, Clock::time_point until) const
{
    for (;;) {
        // Worked out anew in each round, so an interrupted poll does not lengthen the wait. Less
        // than a whole millisecond left counts as none.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{_socket, events, 0};
        const int result = ::poll(&ready, 1, static_cast<int>(left));
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return false;
    }
}

bool Connection::is_readable() const
{
    // Decrypted bytes may wait inside the TLS session, where poll cannot see them, so they are
    // asked for before the socket.
    return _consumed < _input.size() || (_tls && SSL_pending(_tls) > 0) || WaitFor(POLLIN, _readDeadline);
}

bool Connection::is_writable() const { return WaitFor(POLLOUT, Clock::now() + _writeTimeout); }

ssize_t Connection::read(char* ptr, size_t size)
{
    if (_consumed < _input.size()) {
        const std::size_t given = std::min(size, _input.size() - _consumed);
        std::copy_n(_input.data() + _consumed, given, ptr);
        _consumed += given;
        return static_cast<ssize_t>(given);
    }
    // Past what the reception held (a body longer than it keeps): the rest comes within the
    // request's deadline or not at all.
    for (;;) {
        Io io = Io::Progress;
        const ssize_t got = ReadSocket(ptr, size, io);
        if (got >= 0)
            return got;
        if (io == Io::Closed || !WaitFor(io == Io::WantsWrite ? POLLOUT : POLLIN, _readDeadline))
            return -1;
    }
}

ssize_t Connection::write(const char* ptr, size_t size)
{
    // One time limit covers the whole call, not each piece sent; the result is the full size or
    // -1.
    const auto until = Clock::now() + _writeTimeout;
    std::size_t written = 0;
    while (written < size) {
        ssize_t sent = -1;
        short waitFor = POLLOUT;
        if (_tls) {
            // After a blocked write OpenSSL expects the same data again; written has not moved, so
            // the retry passes the same pointer and length.
            sent = SSL_write(_tls, ptr + written, static_cast<int>(std::min<size_t>(size - written, 1 << 30)));
            if (sent <= 0) {
                const int error = SSL_get_error(_tls, static_cast<int>(sent));
                if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ)
                    return -1;
                waitFor = error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
                sent = -1;
            }
        } else {
            sent = ::send(_socket, ptr + written, size - written, MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return -1;
        }
        if (sent > 0)
            written += static_cast<std::size_t>(sent);
        else if (!WaitFor(waitFor, until))
            return -1;
    }
    return static_cast<ssize_t>(size);
}

void Connection::get_remote_ip_and_port(std::string& ip, int& port) const
{
    ip = _address;
    port = _port;
}

void Connection::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // The caller gets these values, an empty ip and port -1, when the lookup fails or the address
    // is neither IPv4 nor IPv6.
    ip.clear();
    port = -1;
    if (getsockname(_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (local.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(local);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (local.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(local);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace devserver
