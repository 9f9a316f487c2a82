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
