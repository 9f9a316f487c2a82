#include "remote/RemoteConstants.h"

#include <morvane/BuildSettings.h>
#include <optional>
#include <string_view>

#include "platform/HostBridge.h"
#include "platform/Http.h"
#include "platform/Jwt.h"
#include "platform/Log.h"

namespace Source::Scripts::Remote {
namespace {

constexpr const char* LevelsPath = "/api/arcades/v1/trivox/levels/";
constexpr const char* StagesPath = "/api/arcades/v1/trivox/stages/";

// A text that no request can carry: a header or an address ends at NUL, and CR or LF would
// end the header line early.
bool CarriesControlBreaks(const std::string& text) { return text.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos; }

// Why the host's answer cannot be used, or nothing when it can.
using AnswerCheck = std::optional<std::string> (*)(const OptionalString& answer);

std::optional<std::string> AnyText(const OptionalString& answer)
{
    if (answer && CarriesControlBreaks(*answer))
        return "The host's text holds a NUL, CR or LF, which no request can carry";
    return std::nullopt;
}

std::optional<std::string> UsableAddress(const OptionalString& answer)
{
    if (!answer)
        return "The host gave no back-end address";
    if (auto refused = AnyText(answer))
        return refused;
    if (!platform::HttpClient::Resolve("", *answer))
        return "The host's back-end address is not an absolute http or https address";
    return std::nullopt;
}

// A host call that never fails: a failure, or an answer the game cannot use, writes the two
// error lines and gives the fallback. The answer itself is never logged: it may be the token.
OptionalString AskHost(const char* method, const char* failureLine, OptionalString fallback, AnswerCheck check = AnyText)
{
    try {
        OptionalString answer = platform::HostBridge::Current().CallStaticStringMethod(RemoteConstants::HostClass, method);
        if (const std::optional<std::string> refused = check(answer))
            throw platform::HostBridgeError(*refused);
        return answer;
    } catch (const std::exception& error) {
        platform::Log::Error(failureLine);
        platform::Log::Error(error.what());
        return fallback;
    }
}

} // namespace

OptionalString RemoteConstants::GetBaseUri()
{
    return AskHost("GetApiUrl", "Exception during GetApiUrl", std::string(morvane::build::DevelopmentBackendUrl), UsableAddress);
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
