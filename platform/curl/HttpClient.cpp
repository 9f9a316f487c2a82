// The HTTP client on libcurl: one multi handle driven by a worker thread, so connections are
// shared between transfers and several transfers run at once.
#include "platform/Http.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <curl/curl.h>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/MainThreadDispatcher.h"

namespace platform {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

void EnsureCurl()
{
    static CurlGlobal global;
}

struct UrlHandle {
    CURLU* url = curl_url();
    ~UrlHandle() { curl_url_cleanup(url); }
    UrlHandle() = default;
    UrlHandle(const UrlHandle&) = delete;
    UrlHandle& operator=(const UrlHandle&) = delete;

    std::optional<std::string> Get()
    {
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) != CURLUE_OK)
            return std::nullopt;
        std::string result(text);
        curl_free(text);
        return result;
    }

    bool IsHttp()
    {
        char* scheme = nullptr;
        if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
            return false;
        const std::string text(scheme);
        curl_free(scheme);
        return text == "http" || text == "https";
    }
};

} // namespace

// One transfer in flight. Owned by the worker; completed on the main thread, through the
// dispatcher of its client, which outlives the worker.
struct Transfer {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string body;
    std::string received;
    std::size_t limit = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
    TaskCompletionSource<HttpResult> completion;
    MainThreadDispatcher* dispatcher = nullptr;
    // Expires with the client: an answer posted before the client went is dropped on arrival.
    std::weak_ptr<const void> client;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        if (transfer.received.size() + bytes > transfer.limit) {
            transfer.tooLarge = true;
            return 0; // ends the transfer
        }
        transfer.received.append(data, bytes);
        return bytes;
    }
};

class HttpClient::Worker {
public:
    explicit Worker(std::size_t maxTransfersAtOnce) : _maxTransfersAtOnce(maxTransfersAtOnce), _multi(curl_multi_init()), _thread([this] { Loop(); }) {}

    ~Worker()
    {
        Halt().clear();
        curl_multi_cleanup(_multi);
    }

    // Ends the thread (once) and cancels the transfers that never finished. They are handed
    // back to be freed, on the main thread, with their tasks; their awaiters' frames go with
    // them, and such a frame may own this very client, so the caller frees them last.
    std::vector<std::shared_ptr<Transfer>> Halt()
    {
        if (_thread.joinable()) {
            _stopping = true;
            curl_multi_wakeup(_multi);
            _thread.join();
        }
        std::vector<std::shared_ptr<Transfer>> left = std::move(_active);
        _active.clear();
        for (auto& transfer : left)
            curl_multi_remove_handle(_multi, transfer->easy);
        std::lock_guard lock(_mutex);
        for (auto& transfer : _incoming)
            left.push_back(std::move(transfer));
        _incoming.clear();
        return left;
    }

    void Start(std::unique_ptr<Transfer> transfer)
    {
        {
            std::lock_guard lock(_mutex);
            _incoming.push_back(std::move(transfer));
        }
        curl_multi_wakeup(_multi);
    }

private:
    void Loop()
    {
        while (!_stopping) {
            {
                std::lock_guard lock(_mutex);
                // A transfer waits here, not inside curl, for its turn: curl would count the wait
                // into its time-outs.
                while (!_incoming.empty() && (_maxTransfersAtOnce == 0 || _active.size() < _maxTransfersAtOnce)) {
                    curl_multi_add_handle(_multi, _incoming.front()->easy);
                    _active.push_back(std::move(_incoming.front()));
                    _incoming.pop_front();
                }
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            bool finished = false;
            while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    Finish(message->easy_handle, message->data.result);
                    finished = true;
                }
            }
            // A transfer that ended may have made room for one waiting its turn.
            if (!finished)
                curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    void Finish(CURL* easy, CURLcode code)
    {
        curl_multi_remove_handle(_multi, easy);
        auto found = std::find_if(_active.begin(), _active.end(), [&](const auto& t) { return t->easy == easy; });
        std::shared_ptr<Transfer> transfer = std::move(*found);
        _active.erase(found);

        HttpResult result;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            result.response = HttpResponse{static_cast<int>(status), std::move(transfer->received)};
        } else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "The answer is larger than " + std::to_string(transfer->limit) + " bytes";
        } else {
            result.error = transfer->error[0] ? transfer->error : curl_easy_strerror(code);
        }
        // The task is completed, and the transfer freed, on the main thread. A client destroyed
        // since has cancelled this transfer: its awaiter is freed with it, never resumed into a
        // continuation that may read the client.
        transfer->dispatcher->Post([transfer, result = std::move(result)]() mutable {
            if (!transfer->client.expired())
                transfer->completion.TrySetResult(std::move(result));
        });
    }

    const std::size_t _maxTransfersAtOnce;
    CURLM* _multi;
    std::mutex _mutex;
    std::deque<std::unique_ptr<Transfer>> _incoming;
    std::vector<std::shared_ptr<Transfer>> _active;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

HttpClient::HttpClient(HttpClientSettings settings) : _settings(std::move(settings))
{
    EnsureCurl();
    if (!_settings.baseAddress.empty()) {
        UrlHandle base;
        if (curl_url_set(base.url, CURLUPART_URL, _settings.baseAddress.c_str(), 0) != CURLUE_OK || !base.IsHttp())
            throw std::invalid_argument("The base address '" + _settings.baseAddress + "' is not an absolute http or https address");
        _baseAddress = base.Get().value_or(_settings.baseAddress);
    }
    _worker = std::make_unique<Worker>(_settings.maxTransfersAtOnce);
    if (MainThreadDispatcher::HasCurrent())
        Attach();
}

HttpClient::~HttpClient()
{
    // Answers already posted to the main thread find out from here on that they are cancelled.
    _lifetime.reset();
}

void HttpClient::Attach()
{
    _dispatcher = &MainThreadDispatcher::Current();
    _shutdown = _dispatcher->OnShutdown([this] { StopWithDispatcher(); });
}

void HttpClient::StopWithDispatcher()
{
    // The worker ends before the dispatcher it posts to: an answer still on its way is dropped.
    _stopped = true;
    _dispatcher = nullptr;
    std::vector<std::shared_ptr<Transfer>> cancelled = _worker->Halt();
    // Nothing of this client is touched from here on: freeing the transfers frees their
    // awaiters, which may own the client.
    cancelled.clear();
}

void HttpClient::AddDefaultHeader(std::string name, std::string value)
{
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("The value of header '" + name + "' is not a valid header value");
    _defaultHeaders.push_back({std::move(name), std::move(value)});
}

std::optional<std::string> HttpClient::Resolve(const std::string& base, const std::string& reference)
{
    EnsureCurl();
    UrlHandle url;
    if (!base.empty() && curl_url_set(url.url, CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    if (curl_url_set(url.url, CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK || !url.IsHttp())
        return std::nullopt;
    return url.Get();
}

std::optional<std::string> HttpClient::HostOf(const std::string& address)
{
    EnsureCurl();
    UrlHandle url;
    char* host = nullptr;
    if (curl_url_set(url.url, CURLUPART_URL, address.c_str(), 0) != CURLUE_OK || !url.IsHttp()
        || curl_url_get(url.url, CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return std::nullopt;
    std::string result(host);
    curl_free(host);
    return result;
}

std::string HttpClient::EscapePathSegment(std::string_view text)
{
    // A segment of dots alone would be taken away by the address's dot-segment removal, and
    // an empty one names the folder: neither may stand for an id.
    if (text.empty())
        throw std::invalid_argument("An empty text names no path segment");
    if (text.find_first_not_of('.') == std::string_view::npos) {
        std::string dots;
        for (std::size_t i = 0; i < text.size(); ++i)
            dots += "%2E";
        return dots;
    }
    EnsureCurl();
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string result(escaped ? escaped : "");
    curl_free(escaped);
    return result;
}

Task<HttpResult> HttpClient::Send(HttpRequest request)
{
    auto transfer = std::make_unique<Transfer>();
    Task<HttpResult> task = transfer->completion.GetTask();
    if (_stopped) {
        transfer->completion.SetResult(HttpResult{std::nullopt, "The HTTP client stopped with its engine"});
        return task;
    }
    const auto address = Resolve(_baseAddress, request.path);
    if (!address) {
        transfer->completion.SetResult(HttpResult{std::nullopt, "'" + request.path + "' is not a valid http or https address"});
        return task;
    }
    if (!_dispatcher)
        Attach();
    CURL* easy = transfer->easy;
    transfer->limit = _settings.maxResponseBytes;
    transfer->dispatcher = _dispatcher;
    transfer->client = _lifetime;
    curl_easy_setopt(easy, CURLOPT_URL, address->c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https for http, where the body and the token would travel in clear.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, address->starts_with("https:") ? "https" : "http,https");
    // A request with a body is not redirected: a 302 or 303 would be re-sent as a GET without
    // it, and the lost update would look sent. Its caller gets the redirect status instead.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.method == "GET" ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(_settings.maxRedirects));
    // An answer that announces more than the cap is refused before its body is waited for.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_settings.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_settings.connectTimeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_settings.extraCaFile.empty()) {
        // The extra authority is added to the system's, not put in their place.
        curl_easy_setopt(easy, CURLOPT_CAINFO, _settings.extraCaFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    auto addHeader = [&](const std::string& line) { transfer->headers = curl_slist_append(transfer->headers, line.c_str()); };
    for (const auto& header : _defaultHeaders)
        addHeader(header.name + ": " + header.value);
    for (const auto& header : request.headers)
        addHeader(header.name + ": " + header.value);
    addHeader("Expect:");
    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        transfer->body = request.body.value_or("");
        if (request.method == "POST")
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->body.size()));
        // Without a body there is no content type (curl would otherwise announce a form).
        addHeader(request.body ? "Content-Type: " + request.contentType : std::string("Content-Type:"));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    _worker->Start(std::move(transfer));
    return task;
}

} // namespace platform
