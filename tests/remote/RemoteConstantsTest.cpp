#include <gtest/gtest.h>

#include <memory>

#include "Jwt.h"
#include "platform/HostBridge.h"
#include "platform/headless/LogCapture.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/headless/ManualClock.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"

using namespace Source::Scripts::Remote;
using platform::LogCapture;

namespace {

// Installs a desktop host bridge with the given values for the test's length.
class ScopedHost {
public:
    explicit ScopedHost(const std::map<std::string, std::string>& values)
    {
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(RemoteConstants::HostClass, values, nullptr));
    }
    ~ScopedHost() { platform::HostBridge::Install(nullptr); }
};

std::string UnsignedToken(const std::string& payload)
{
    return devserver::Base64UrlEncode(R"({"alg":"none"})") + "." + devserver::Base64UrlEncode(payload) + ".";
}

} // namespace

TEST(RemoteConstantsTest, WithoutAHostEveryCallFallsBackAndSaysWhy)
{
    LogCapture log;
    EXPECT_EQ(RemoteConstants::GetBaseUri(), "http://127.0.0.1:8080");
    EXPECT_EQ(RemoteConstants::GetAppVersion(), "92");
    EXPECT_EQ(RemoteConstants::GetAuthorizationToken(), "");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Exception during GetApiUrl", "There is no Java bridge on this platform",
                                "Exception during GetAppVersion", "There is no Java bridge on this platform",
                                "Exception during GetUserId", "There is no Java bridge on this platform"}));
    log.Clear();
    EXPECT_EQ(RemoteConstants::GetUserIdDecoded(), "");
    EXPECT_EQ(log.Errors().size(), 3u) << "the token's two lines, then one for the unreadable token";
}

TEST(RemoteConstantsTest, TheUserIdIsTheTokensSubjectWhateverItsSignature)
{
    struct Case {
        std::string token;
        Source::Scripts::OptionalString userId;
        bool logged;
    };
    const std::vector<Case> cases{
        {UnsignedToken(R"({"sub":"player-7","exp":1})"), "player-7", false},
        {UnsignedToken(R"({"name":"Ира"})"), std::nullopt, false},
        {UnsignedToken(R"({"sub":1234567})"), "1234567", false},
        {UnsignedToken(R"({"sub":true})"), "", true},
        {"not-a-token", "", true},
        {"a.b!.c", "", true},
        {UnsignedToken("[1,2]"), "", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        ScopedHost host(std::map<std::string, std::string>{{"GetUserToken", c.token}});
        LogCapture log;
        EXPECT_EQ(RemoteConstants::GetUserIdDecoded(), c.userId) << c.token;
        EXPECT_EQ(log.Errors().size(), c.logged ? 1u : 0u) << c.token;
        for (const auto& line : log.Errors()) {
            if (!c.token.empty()) {
                EXPECT_EQ(line.find(c.token), std::string::npos) << "the token never reaches the log";
            }
        }
    }
}

namespace {

// A host whose one method gives the same answer, null included, and whose others are missing.
class OneAnswerHost final : public platform::IHostBridge {
public:
    OneAnswerHost(std::string method, std::optional<std::string> answer) : _method(std::move(method)), _answer(std::move(answer)) {}
    std::optional<std::string> CallStaticStringMethod(const std::string&, const std::string& method) override
    {
        if (method != _method)
            throw platform::HostBridgeError("Method " + method + " was not found");
        return _answer;
    }
    void CallStaticVoidMethod(const std::string&, const std::string&) override {}

private:
    std::string _method;
    std::optional<std::string> _answer;
};

} // namespace

// A text no request can carry, or an address no request can go to, fails as a missing method
// does: the two error lines, no trace of the value, and the call's fallback.
TEST(RemoteConstantsTest, AHostValueNoRequestCanCarryTakesTheFallback)
{
    using namespace std::string_literals;
    struct Case {
        const char* method;
        std::optional<std::string> answer;
        Source::Scripts::OptionalString (*call)();
        Source::Scripts::OptionalString expected;
    };
    const std::string fallbackUrl = "http://127.0.0.1:8080";
    const std::vector<Case> cases{
        {"GetAppVersion", "1.7\0.2"s, &RemoteConstants::GetAppVersion, "92"},
        {"GetAppVersion", "1.7.2\r\nX-Evil: 1", &RemoteConstants::GetAppVersion, "92"},
        {"GetAppVersion", "1.7.2\n", &RemoteConstants::GetAppVersion, "92"},
        {"GetUserToken", "a.b.c\r\n", &RemoteConstants::GetAuthorizationToken, ""},
        {"GetUserToken", "a.b\0.c"s, &RemoteConstants::GetAuthorizationToken, ""},
        {"GetApiUrl", std::nullopt, &RemoteConstants::GetBaseUri, fallbackUrl},
        {"GetApiUrl", "", &RemoteConstants::GetBaseUri, fallbackUrl},
        {"GetApiUrl", "api.example.com", &RemoteConstants::GetBaseUri, fallbackUrl},
        {"GetApiUrl", "ftp://api.example.com", &RemoteConstants::GetBaseUri, fallbackUrl},
        {"GetApiUrl", "https://api.example.com\0.evil"s, &RemoteConstants::GetBaseUri, fallbackUrl},
        {"GetApiUrl", "https://api.example.com\r\n", &RemoteConstants::GetBaseUri, fallbackUrl},
        // What a request can carry stays as the host gave it.
        {"GetApiUrl", "https://api.example.com/v2/", &RemoteConstants::GetBaseUri, "https://api.example.com/v2/"},
        {"GetAppVersion", "1.7.2 (Ира)\t", &RemoteConstants::GetAppVersion, "1.7.2 (Ира)\t"},
        {"GetAppVersion", std::nullopt, &RemoteConstants::GetAppVersion, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string shown = std::string(c.method) + " " + (c.answer ? "'" + *c.answer + "'" : "null");
        platform::HostBridge::Install(std::make_shared<OneAnswerHost>(c.method, c.answer));
        LogCapture log;
        EXPECT_EQ(c.call(), c.expected) << shown;
        const bool refused = c.expected != c.answer;
        EXPECT_EQ(log.Errors().size(), refused ? 2u : 0u) << shown;
        for (const auto& line : log.Errors())
            EXPECT_EQ(c.answer && !c.answer->empty() ? line.find(*c.answer) : std::string::npos, std::string::npos) << shown;
        platform::HostBridge::Install(nullptr);
    }
}

TEST(RemoteConstantsTest, PathsCarryIdsPercentEncoded)
{
    EXPECT_EQ(RemoteConstants::GetAuthorizationHeaderValue(std::string()), "Bearer ");
    EXPECT_EQ(RemoteConstants::CompleteLevelPath("1-2_a.b"), "/api/arcades/v1/trivox/levels/1-2_a.b");
    EXPECT_EQ(RemoteConstants::StageCompletePath("stage-1"), "/api/arcades/v1/trivox/stages/stage-1/complete");
    EXPECT_EQ(RemoteConstants::CollectPromoCodePath("stage-1"), "/api/arcades/v1/trivox/stages/stage-1/collect-promo");
    EXPECT_EQ(RemoteConstants::CompleteLevelPath("../profile?x=1"), "/api/arcades/v1/trivox/levels/..%2Fprofile%3Fx%3D1");
    // Dots alone would be removed from the address as a dot-segment; no id may be empty.
    EXPECT_EQ(RemoteConstants::CompleteLevelPath(".."), "/api/arcades/v1/trivox/levels/%2E%2E");
    EXPECT_EQ(RemoteConstants::CompleteLevelPath("."), "/api/arcades/v1/trivox/levels/%2E");
    EXPECT_EQ(RemoteConstants::StageCompletePath("..."), "/api/arcades/v1/trivox/stages/%2E%2E%2E/complete");
    EXPECT_THROW(RemoteConstants::CompleteLevelPath(""), std::invalid_argument);
    EXPECT_THROW(RemoteConstants::CollectPromoCodePath(""), std::invalid_argument);
}

TEST(AuthorizationServiceTest, TheUserAgentCarriesTheVersionAndTheByteExchangedCheckOfTheRequestTime)
{
    ScopedHost host(std::map<std::string, std::string>{{"GetAppVersion", "1.4.0"}});
    auto clock = std::make_shared<platform::headless::ManualClock>(platform::DateTime::FromUnixSeconds(123456789));
    AuthorizationService authorization(clock);
    EXPECT_EQ(authorization.CreateRequestTimeString(), "123456789");
    // CRC-16/X-25 of "123456789" is 0x906E; exchanged, 0x6E90.
    EXPECT_EQ(authorization.CreateUserAgentString(), "Morvane/1.4.0/28304");
    clock->SetUtcNow(platform::DateTime::FromParts(2026, 12, 22, 10, 0, 0, platform::DateTimeKind::Utc, 9'999'999));
    EXPECT_EQ(authorization.CreateRequestTimeString(), "1797933600") << "whole seconds, fractions dropped";
}
