#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Task.h"

namespace platform {

// The records of a transfer all have constructors, so a request or an answer may be written
// inline inside a co_await (where GCC 12 frees an aggregate twice). A braced header list may not:
// GCC 12 refuses any braced list inside a co_await ("array used as initializer"), so the headers
// go into a local vector first and are moved into the request.
struct HttpHeader {
    HttpHeader(std::string headerName, std::string headerValue) : name(std::move(headerName)), value(std::move(headerValue)) {}
    std::string name;
    std::string value;
};

// A constructor, not only fields: the request is often written inline in `co_await
// client.Send(HttpRequest{…})`, and GCC 12 frees an aggregate temporary there twice.
struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(std::string requestMethod, std::string requestPath, std::vector<HttpHeader> requestHeaders = {},
        std::optional<std::string> requestBody = std::nullopt, std::string requestContentType = {})
        : method(std::move(requestMethod)), path(std::move(requestPath)), headers(std::move(requestHeaders)),
          body(std::move(requestBody)), contentType(std::move(requestContentType))
    {
    }

    std::string method = "GET";
    // Relative to the client's base address by the standard rules (a path starting with "/"
    // replaces the base's own path), or absolute.
    std::string path;
    std::vector<HttpHeader> headers;
    std::optional<std::string> body;
    // Sent only with a body.
    std::string contentType;
};

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int answerStatus, std::string answerBody) : status(answerStatus), body(std::move(answerBody)) {}
    int status = 0;
    std::string body;
    bool IsSuccess() const { return status >= 200 && status <= 299; }
};

// What a transfer ended with: an answer (any status), or no answer and the reason.
struct HttpResult {
    HttpResult() = default;
    HttpResult(std::optional<HttpResponse> answer, std::string reason) : response(std::move(answer)), error(std::move(reason)) {}
    std::optional<HttpResponse> response;
    std::string error;
};

struct HttpClientSettings {
    // Absolute http or https address; empty for a client that only takes absolute addresses.
    std::string baseAddress;
    double timeoutSeconds = 30;
    double connectTimeoutSeconds = 10;
    std::size_t maxResponseBytes = 4 * 1024 * 1024;
    int maxRedirects = 5;
    // How many transfers run at once (0: no limit); the others wait their turn, and their time-outs
    // start with it. Each running transfer may hold a connection of its own.
    std::size_t maxTransfersAtOnce = 0;
    // An extra certificate authority to trust besides the system's (a development certificate).
    std::string extraCaFile;
};

// A long-lived HTTP client: transfers run on a worker thread of its own, reuse connections,
// and their results come back as tasks on the main thread. Certificates are always verified;
// only http and https are spoken, on redirects too; only GETs follow redirects, and never from
// https to http. Create and use it on the main thread.
// It lives no longer than the main-thread dispatcher it serves (the current one when it is made,
// or at its first transfer): when that goes, the transfers in flight are cancelled, their
// awaiters freed, and the worker ends; later transfers fail at once.
class HttpClient {
public:
    // An address that is not absolute http(s) is refused with std::invalid_argument.
    explicit HttpClient(HttpClientSettings settings);
    // Cancels the transfers in flight, including those whose answer is already on its way to the
    // main thread; their awaiters are freed, never resumed.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The base address as text; an address without a path ends in "/".
    const std::string& BaseAddress() const { return _baseAddress; }

    void ClearDefaultHeaders() { _defaultHeaders.clear(); }
    // The value of the first default header of the name, or nothing.
    std::optional<std::string> DefaultHeader(std::string_view name) const
    {
        for (const auto& header : _defaultHeaders) {
            if (header.name == name)
                return header.value;
        }
        return std::nullopt;
    }
    // A value with a line break is refused with std::invalid_argument.
    void AddDefaultHeader(std::string name, std::string value);

    // Sends with the default headers as they are now, then the request's own.
    Task<HttpResult> Send(HttpRequest request);

    // The absolute address a reference names, seen from a base; nothing when it is not a valid
    // http(s) address.
    static std::optional<std::string> Resolve(const std::string& base, const std::string& reference);
    // The host name of an absolute http(s) address, without the user's name or password, or
    // nothing when it is none.
    static std::optional<std::string> HostOf(const std::string& address);
    // Percent-encodes text for one path segment: letters, digits, "-", "_", "." and "~" stay,
    // but a segment of dots alone is encoded whole. Empty text is refused (std::invalid_argument).
    static std::string EscapePathSegment(std::string_view text);

private:
    class Worker;

    // Ties the client to the current dispatcher, once.
    void Attach();
    void StopWithDispatcher();

    HttpClientSettings _settings;
    std::string _baseAddress;
    std::vector<HttpHeader> _defaultHeaders;
    std::unique_ptr<Worker> _worker;
    MainThreadDispatcher* _dispatcher = nullptr;
    bool _stopped = false;
    // Lives exactly as long as the client; its transfers hold it weakly.
    std::shared_ptr<const void> _lifetime = std::make_shared<char>();
    // Last, so it is unregistered before the worker goes.
    MainThreadDispatcher::ShutdownHook _shutdown;
};

} // namespace platform
