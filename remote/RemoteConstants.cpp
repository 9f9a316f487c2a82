#include "remote/RemoteConstants.h"

#include <morvane/BuildSettings.h>

#include "platform/HostBridge.h"
#include "platform/Http.h"
#include "platform/Jwt.h"
#include "platform/Log.h"

namespace Source::Scripts::Remote {
namespace {

constexpr const char* LevelsPath = "/api/arcades/v1/trivox/levels/";
constexpr const char* StagesPath = "/api/arcades/v1/trivox/stages/";

// A host call that never fails: a failure writes the two error lines and gives the fallback.
OptionalString AskHost(const char* method, const char* failureLine, OptionalString fallback)
{
    try {
        return platform::HostBridge::Current().CallStaticStringMethod(RemoteConstants::HostClass, method);
    } catch (const std::exception& error) {
        platform::Log::Error(failureLine);
        platform::Log::Error(error.what());
        return fallback;
    }
}

} // namespace

OptionalString RemoteConstants::GetBaseUri()
{
    return AskHost("GetApiUrl", "Exception during GetApiUrl", std::string(morvane::build::DevelopmentBackendUrl));
}

OptionalString RemoteConstants::GetAppVersion() { return AskHost("GetAppVersion", "Exception during GetAppVersion", std::string("92")); }

OptionalString RemoteConstants::GetAuthorizationToken() { return AskHost("GetUserToken", "Exception during GetUserId", std::string()); }

OptionalString RemoteConstants::GetUserIdDecoded()
{
    const platform::JwtSubject read = platform::ReadJwtSubject(GetAuthorizationToken().value_or(""));
    if (!read.readable) {
        platform::Log::Error(read.error);
        return std::string();
    }
    return read.subject;
}

std::string RemoteConstants::GetAuthorizationHeaderValue(const OptionalString& token) { return "Bearer " + token.value_or(""); }

std::string RemoteConstants::CompleteLevelPath(const std::string& levelId) { return LevelsPath + platform::HttpClient::EscapePathSegment(levelId); }

std::string RemoteConstants::StageCompletePath(const std::string& stageId)
{
    return StagesPath + platform::HttpClient::EscapePathSegment(stageId) + "/complete";
}

std::string RemoteConstants::CollectPromoCodePath(const std::string& stageId)
{
    return StagesPath + platform::HttpClient::EscapePathSegment(stageId) + "/collect-promo";
}

} // namespace Source::Scripts::Remote
