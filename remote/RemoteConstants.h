#pragma once

#include <string>

#include "core/SharedArray.h"

namespace Source::Scripts::Remote {

// The host's calls, the API paths and the bearer header. Every call asks the host again.
class RemoteConstants {
public:
    static constexpr const char* HostClass = "com.plexa.morvane.SharedClass";

    // A host text holding NUL, CR or LF counts as a failed call, and so does an address that is
    // null or not an absolute http(s) address: the call logs why and gives its fallback.
    // The back end's base address from the host, or the development back end's on failure.
    static OptionalString GetBaseUri();
    // The host application's version, or "92" on failure.
    static OptionalString GetAppVersion();
    // The signed-in user's token, or the empty text on failure.
    static OptionalString GetAuthorizationToken();
    // The token's subject: null when it has none, the empty text when it cannot be read.
    static OptionalString GetUserIdDecoded();
    static std::string GetAuthorizationHeaderValue(const OptionalString& token);

    // Ids are percent-encoded into the path: ids of letters, digits, "-", "_" and "." come out
    // unchanged, and no id can step into another path.
    static std::string CompleteLevelPath(const std::string& levelId);
    static std::string StageCompletePath(const std::string& stageId);
    static std::string CollectPromoCodePath(const std::string& stageId);
};

} // namespace Source::Scripts::Remote
