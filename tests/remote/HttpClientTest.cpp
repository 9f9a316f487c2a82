#include <gtest/gtest.h>

#include "platform/Http.h"
#include "support/AwaitTask.h"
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

TEST_F(HttpClientTest, AnAnswerLargerThanTheCapEndsTheTransfer)
{
    server.Routes().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    platform::HttpClientSettings settings = At(server.Start());
    settings.maxResponseBytes = 16 * 1024;
    HttpClient client(settings);
    const auto result = Get(client, "/big");
    EXPECT_FALSE(result.response);
    EXPECT_EQ(result.error, "The answer is larger than 16384 bytes");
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
