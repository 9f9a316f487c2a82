#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/Http.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/LocalServer.h"

using Morvane::Tests::Await;
using Morvane::Tests::LocalServer;
using platform::HttpClient;

namespace {

platform::HttpClientSettings At(std::string base)
{
    platform::HttpClientSettings settings;
    settings.baseAddress = std::move(base);
    return settings;
}

class HttpClientTest : public ::testing::Test {
protected:
    platform::HttpResult Get(HttpClient& client, std::string path)
    {
        platform::HttpRequest request{"GET", std::move(path), {}, std::nullopt, ""};
        return Await(client.Send(std::move(request)), dispatcher);
    }

    platform::MainThreadDispatcher dispatcher;
    LocalServer server;
};

} // namespace

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttpAndOnlyAFewTimes)
{
    server.Routes().Get("/hop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/landed"); });
    server.Routes().Get("/landed", [](const httplib::Request&, httplib::Response& response) { response.set_content("here", "text/plain"); });
    server.Routes().Get("/to-file", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("file:///etc/passwd"); });
    server.Routes().Get("/loop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop"); });
    HttpClient client(At(server.Start()));

    const auto followed = Get(client, "/hop");
    ASSERT_TRUE(followed.response);
    EXPECT_EQ(followed.response->body, "here");
    EXPECT_FALSE(Get(client, "/to-file").response) << "a redirect to another protocol is refused";
    const auto looping = Get(client, "/loop");
    EXPECT_FALSE(looping.response);
    EXPECT_FALSE(looping.error.empty());
}

// A redirected update would be re-sent without its body (302, 303) or to wherever the server
// says: an update is never redirected, and its caller sees the redirect, not a success.
TEST_F(HttpClientTest, UpdatesAreNotRedirectedSoALostBodyNeverLooksSent)
{
    for (int status : {301, 302, 303, 307, 308}) {
        LocalServer moved;
        moved.Routes().Put("/levels/1-1", [status](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_header("Location", "/elsewhere");
        });
        moved.Routes().Get("/elsewhere", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        moved.Routes().Put("/elsewhere", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        HttpClient client(At(moved.Start()));
        platform::HttpRequest update("PUT", "/levels/1-1", {}, std::string(R"({"attempts":2})"), "application/json");
        const auto result = Await(client.Send(std::move(update)), dispatcher);
        ASSERT_TRUE(result.response) << status;
        EXPECT_EQ(result.response->status, status);
        EXPECT_FALSE(result.response->IsSuccess());
        const auto requests = moved.Requests();
        ASSERT_EQ(requests.size(), 1u) << status << ": the update went nowhere else";
        EXPECT_EQ(requests[0].body, R"({"attempts":2})");
    }
}

// An https back end that redirects to plain http would send the token (and for an update, the
// body) in clear.
TEST_F(HttpClientTest, ARedirectNeverLeavesHttpsForHttp)
{
    server.Routes().Get("/landed", [](const httplib::Request&, httplib::Response& response) { response.set_content("here", "text/plain"); });
    const std::string plain = server.Start();
    LocalServer secure(Morvane::Tests::DevCertificateFolder());
    secure.Routes().Get("/to-http", [plain](const httplib::Request&, httplib::Response& response) { response.set_redirect(plain + "/landed"); });
    secure.Routes().Get("/to-https", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/here"); });
    secure.Routes().Get("/here", [](const httplib::Request&, httplib::Response& response) { response.set_content("safe", "text/plain"); });
    platform::HttpClientSettings settings = At(secure.Start());
    settings.extraCaFile = Morvane::Tests::DevCertificateFolder() + "/cert.pem";
    HttpClient client(settings);

    const auto refused = Get(client, "/to-http");
    EXPECT_FALSE(refused.response);
    EXPECT_TRUE(server.Requests().empty()) << "nothing reached the plain server";
    const auto followed = Get(client, "/to-https");
    ASSERT_TRUE(followed.response) << followed.error;
    EXPECT_EQ(followed.response->body, "safe");
}

// A back end that sends the game on to another server (another port counts) gets the request
// followed, but the bearer token stays with the server it was meant for, over https as over http.
TEST_F(HttpClientTest, ARedirectToAnotherServerCarriesNoToken)
{
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "https to https" : "http to http");
        const auto make = [secure] { return secure ? std::make_unique<LocalServer>(Morvane::Tests::DevCertificateFolder()) : std::make_unique<LocalServer>(); };
        const auto other = make();
        other->Routes().Get("/landed", [](const httplib::Request&, httplib::Response& response) { response.set_content("here", "text/plain"); });
        const std::string otherUrl = other->Start();
        const auto first = make();
        first->Routes().Get("/away", [otherUrl](const httplib::Request&, httplib::Response& response) { response.set_redirect(otherUrl + "/landed"); });
        platform::HttpClientSettings settings = At(first->Start());
        settings.extraCaFile = Morvane::Tests::DevCertificateFolder() + "/cert.pem";
        HttpClient client(settings);
        client.AddDefaultHeader("Authorization", "Bearer secret-token");
        client.AddDefaultHeader("X-Request-Time", "1700000000");

        const auto followed = Get(client, "/away");
        ASSERT_TRUE(followed.response) << followed.error;
        EXPECT_EQ(followed.response->body, "here");
        ASSERT_EQ(first->Requests().size(), 1u);
        EXPECT_EQ(first->Requests()[0].get_header_value("Authorization"), "Bearer secret-token");
        const auto landed = other->Requests();
        ASSERT_EQ(landed.size(), 1u);
        EXPECT_FALSE(landed[0].has_header("Authorization")) << "the token went to another server";
    }
}

// Announced or not: an answer in chunks has no length to refuse it by, so the cap must hold
// while its bytes come.
TEST_F(HttpClientTest, AnAnswerLargerThanTheCapEndsTheTransfer)
{
    server.Routes().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    server.Routes().Get("/big-in-chunks", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            const std::string chunk(4 * 1024, 'x');
            if (offset < 64 * 1024)
                sink.write(chunk.data(), chunk.size());
            else
                sink.done();
            return true;
        });
    });
    platform::HttpClientSettings settings = At(server.Start());
    settings.maxResponseBytes = 16 * 1024;
    HttpClient client(settings);
    for (const char* path : {"/big", "/big-in-chunks"}) {
        const auto result = Get(client, path);
        EXPECT_FALSE(result.response) << path;
        EXPECT_EQ(result.error, "The answer is larger than 16384 bytes") << path;
    }
}

// Transfers past the limit wait their turn on the client, and their time-outs start with their
// turn: the last ones here wait longer than the time-out, and still end well.
TEST_F(HttpClientTest, TransfersPastTheLimitWaitTheirTurnAndTheirTimeOutsStartWithIt)
{
    // Shared with the server's threads, which may still be serving if the test stops early.
    struct Inside {
        std::atomic<int> now = 0;
        std::atomic<int> most = 0;
    };
    const auto inside = std::make_shared<Inside>();
    server.Routes().Get("/slow", [inside](const httplib::Request&, httplib::Response& response) {
        const int now = ++inside->now;
        for (int seen = inside->most; now > seen && !inside->most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        --inside->now;
        response.set_content("done", "text/plain");
    });
    platform::HttpClientSettings settings = At(server.Start());
    settings.maxTransfersAtOnce = 2;
    // Each transfer has over a second to spare; the last two wait 1.6 s for their turn.
    settings.timeoutSeconds = 1.5;
    HttpClient client(settings);
    std::vector<platform::Task<platform::HttpResult>> transfers;
    for (int i = 0; i < 10; ++i)
        transfers.push_back(client.Send(platform::HttpRequest("GET", "/slow")));
    for (const auto& transfer : transfers) {
        const auto result = Await(transfer, dispatcher);
        ASSERT_TRUE(result.response) << result.error;
        EXPECT_EQ(result.response->body, "done");
    }
    EXPECT_LE(inside->most.load(), 2);
    EXPECT_EQ(server.Requests().size(), 10u);
}

// A server that announces a gigabyte and sends a few bytes is refused from its header, not
// waited on until the time-out.
TEST_F(HttpClientTest, AnAnswerAnnouncingMoreThanTheCapIsRefusedAtOnce)
{
    server.Routes().Get("/huge", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(1024ull * 1024 * 1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            sink.write("{\"levels\":[", 11);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return false;
        });
    });
    platform::HttpClientSettings settings = At(server.Start());
    settings.timeoutSeconds = 20;
    HttpClient client(settings);
    const auto result = Get(client, "/huge");
    EXPECT_FALSE(result.response);
    EXPECT_EQ(result.error, "The answer is larger than 4194304 bytes");
}

TEST(HttpAddressTest, ReferencesResolveByTheStandardRules)
{
    EXPECT_EQ(HttpClient::Resolve("http://h:1/base/", "/api/x"), "http://h:1/api/x");
    EXPECT_EQ(HttpClient::Resolve("http://h:1/base/", "api/x"), "http://h:1/base/api/x");
    EXPECT_EQ(HttpClient::Resolve("", "https://cdn.example/p.png"), "https://cdn.example/p.png");
    EXPECT_FALSE(HttpClient::Resolve("", "file:///etc/passwd"));
    EXPECT_EQ(HttpClient::EscapePathSegment("a-b_c.d"), "a-b_c.d");
    EXPECT_EQ(HttpClient::EscapePathSegment("a/b c"), "a%2Fb%20c");
    EXPECT_THROW(HttpClient(At("ftp://h/")), std::invalid_argument);
}

namespace {

// Holds a route's answer back until the test lets it go, and lets it go at the latest when the
// test ends, so the server can stop.
class HeldAnswer {
public:
    HeldAnswer() : _released(_release.get_future().share()) {}
    ~HeldAnswer() { Release(); }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    void Serve(httplib::Response& response)
    {
        _arrived = true;
        _released.wait();
        response.set_content("too late", "text/plain");
        _answered = true;
    }
    void Release()
    {
        std::call_once(_once, [this] { _release.set_value(); });
    }
    bool Arrived() const { return _arrived; }
    // Released, and handed back to the server to write.
    bool Answered() const { return _answered; }

private:
    std::promise<void> _release;
    std::shared_future<void> _released;
    std::once_flag _once;
    std::atomic<bool> _arrived = false;
    std::atomic<bool> _answered = false;
};

void WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the server never saw the request");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct FrameEnd {
    explicit FrameEnd(bool& flag) : freed(flag) {}
    ~FrameEnd() { freed = true; }
    bool& freed;
};

platform::Task<> Fetch(HttpClient& client, std::string path, bool& resumed, bool& freed)
{
    FrameEnd end(freed);
    platform::HttpRequest request{"GET", std::move(path), {}, std::nullopt, ""};
    (void)co_await client.Send(std::move(request));
    resumed = true;
}

// The way a one-off download keeps its client: a local of the awaiting frame.
platform::Task<> FetchWithOwnClient(std::string base, std::string path, bool& resumed, bool& freed)
{
    FrameEnd end(freed);
    HttpClient client(At(std::move(base)));
    platform::HttpRequest request{"GET", std::move(path), {}, std::nullopt, ""};
    (void)co_await client.Send(std::move(request));
    resumed = true;
}

} // namespace

TEST_F(HttpClientTest, ATransferInFlightWhenItsEngineGoesIsCancelledAndItsLateAnswerDropped)
{
    for (const bool clientInTheFrame : {false, true}) {
        SCOPED_TRACE(clientInTheFrame ? "client owned by the awaiting frame" : "client outliving the engine");
        LocalServer slowServer;
        HeldAnswer held;
        slowServer.Routes().Get("/slow", [&held](const httplib::Request&, httplib::Response& response) { held.Serve(response); });
        const std::string base = slowServer.Start();
        std::optional<HttpClient> client;
        bool resumed = false;
        bool freed = false;
        {
            platform::Engine engine{platform::headless::Devices()};
            if (clientInTheFrame) {
                (void)FetchWithOwnClient(base, "/slow", resumed, freed);
            } else {
                client.emplace(At(base));
                (void)Fetch(*client, "/slow", resumed, freed);
            }
            WaitFor([&] { return held.Arrived(); });
        }
        EXPECT_TRUE(freed) << "the awaiter of a cancelled transfer is freed with its engine";
        EXPECT_FALSE(resumed);

        held.Release();
        WaitFor([&] { return held.Answered(); });
        // Time for a worker that was still listening to take the answer and hand it on.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (client) {
            platform::HttpRequest again{"GET", "/slow", {}, std::nullopt, ""};
            const platform::Task<platform::HttpResult> late = client->Send(std::move(again));
            ASSERT_TRUE(late.IsCompleted()) << "a client whose engine is gone answers at once";
            EXPECT_FALSE(late.Result().response);
            EXPECT_FALSE(late.Result().error.empty());
        }
    }
}

namespace {

// A continuation that reads its client after the answer, as a caller that logs the address does.
platform::Task<> FetchAndReadClient(HttpClient& client, std::string path, bool& resumed, bool& freed)
{
    FrameEnd end(freed);
    platform::HttpRequest request{"GET", std::move(path), {}, std::nullopt, ""};
    (void)co_await client.Send(std::move(request));
    resumed = !client.BaseAddress().empty();
}

// The header list is built before the co_await: GCC 12 refuses a braced list inside one.
platform::Task<platform::HttpResult> FetchWithHeader(HttpClient& client, std::string path)
{
    std::vector<platform::HttpHeader> headers{{"X-Level", "1-2"}};
    co_return co_await client.Send(platform::HttpRequest{"GET", std::move(path), std::move(headers)});
}

} // namespace

// The answer is finished and posted to the main thread, but the client goes before the drain
// that would hand it over: its transfer is cancelled like one still on the wire.
TEST_F(HttpClientTest, AnAnswerPostedBeforeItsClientGoesIsDroppedWithItsAwaiter)
{
    server.Routes().Get("/quick", [](const httplib::Request&, httplib::Response& response) { response.set_content("done", "text/plain"); });
    auto client = std::make_unique<HttpClient>(At(server.Start()));
    bool resumed = false;
    bool freed = false;
    (void)FetchAndReadClient(*client, "/quick", resumed, freed);
    WaitFor([&] { return dispatcher.HasPendingWork(); });

    client.reset();
    dispatcher.Drain();
    EXPECT_FALSE(resumed) << "the continuation ran after its client was destroyed";
    EXPECT_TRUE(freed) << "the awaiter of the dropped answer is freed";
}

TEST_F(HttpClientTest, AHeaderListBuiltBeforeTheAwaitIsSent)
{
    server.Routes().Get("/level", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("X-Level"), "text/plain");
    });
    HttpClient client(At(server.Start()));
    const auto result = Await(FetchWithHeader(client, "/level"), dispatcher);
    ASSERT_TRUE(result.response) << result.error;
    EXPECT_EQ(result.response->body, "1-2");
}
