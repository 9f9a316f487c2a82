/*
 * Talks to the back end over HTTP: reads come back as parsed records, updates as a plain success
 * flag, and pictures as sprites. Reads and updates both pass through SendRequestAsync, which
 * renews the headers, sends the request and logs a failure; Read then parses the body, while
 * Update looks at the status alone. Pictures take a second client without identity headers and
 * then a decoder. Every coroutine here holds a shared pointer to the provider while it waits, so
 * the provider has to be owned by a std::shared_ptr before a request is made.
 */
#include "remote/RemoteDataProvider.h"

#include <stdexcept>

#include "platform/Log.h"
#include "platform/Texture.h"
#include "remote/Data/WireFormat.h"
#include "remote/HttpStatusName.h"
#include "remote/RemoteConstants.h"

namespace Source::Scripts::Remote {
namespace {

constexpr const char* ProfilePath = "/api/arcades/v1/trivox/profile";
constexpr const char* LevelsListPath = "/api/arcades/v1/trivox/levels";
constexpr const char* PromoCodesPath = "/api/arcades/v1/trivox/promocodes";
constexpr const char* StagesListPath = "/api/arcades/v1/trivox/stages";
constexpr const char* LeaderboardPath = "/api/arcades/v1/trivox/leaderboard";
// The cap on one picture's answer is 8,388,608 bytes, twice what the back-end client accepts.
constexpr std::size_t MaxPictureBytes = 8 * 1024 * 1024;

// Runs in the constructor's initializer list, so a missing address makes the construction itself
// throw and no provider without a back end can exist.
platform::HttpClientSettings ClientSettings(const RemoteDataProviderSettings& settings)
{
    const OptionalString base = RemoteConstants::GetBaseUri();
    if (!base)
        throw std::invalid_argument("The host gave no back-end address");
    return platform::HttpClientSettings{
        .baseAddress = *base,
        .timeoutSeconds = settings.requestTimeoutSeconds,
        .connectTimeoutSeconds = 10,
        .maxResponseBytes = 4 * 1024 * 1024,
        .maxRedirects = 5,
        .extraCaFile = settings.extraCaFile,
    };
}

// The base address is empty, so the url given to DownloadImage has to be complete in itself. The
// time limit is a separate setting, 120 seconds by default against 30 for the other requests.
platform::HttpClientSettings PictureClientSettings(const RemoteDataProviderSettings& settings)
{
    return platform::HttpClientSettings{
        .baseAddress = "",
        .timeoutSeconds = settings.downloadTimeoutSeconds,
        .connectTimeoutSeconds = 10,
        .maxResponseBytes = MaxPictureBytes,
        .maxRedirects = 5,
        // A few side by side: the pictures of a load come from one or two hosts, and each
        // transfer at once may open a connection (a TLS handshake) of its own.
        .maxTransfersAtOnce = 4,
        .extraCaFile = settings.extraCaFile,
    };
}

} // namespace

// Both clients are built from the member _settings, because the parameter has been moved from by
// then. This relies on _settings being declared before the clients in the class.
RemoteDataProvider::RemoteDataProvider(std::shared_ptr<IAuthorizationService> authorizationService, RemoteDataProviderSettings settings)
    : _authorizationService(std::move(authorizationService))
    , _settings(std::move(settings))
    , _httpClient(ClientSettings(_settings))
    , _pictureClient(PictureClientSettings(_settings))
{
    // Has to come before the log line below, which reads the app version back from the client's
    // headers.
    ConfigureHeaders();
    // What a maintainer reading a phone's log needs first: which game and which back end (the
    // host alone: an address may carry a user's name and password).
    platform::Log::Info("Morvane " + platform::EscapeForLog(_httpClient.DefaultHeader("x-app-version").value_or("")) + ", back end "
        + platform::HttpClient::HostOf(_httpClient.BaseAddress()).value_or("?"));
}

// Runs at construction and again before each back-end request, so the token and the request time
// belong to the request being sent. Clearing first keeps repeated calls from piling up values.
void RemoteDataProvider::ConfigureHeaders()
{
    // Each value is computed as it is set, so the host and the clock are asked twice.
    _httpClient.ClearDefaultHeaders();
    _httpClient.AddDefaultHeader("Accept", "application/json");
    _httpClient.AddDefaultHeader("User-Agent", _authorizationService->CreateUserAgentString());
    _httpClient.AddDefaultHeader("Authorization", RemoteConstants::GetAuthorizationHeaderValue(RemoteConstants::GetAuthorizationToken()));
    _httpClient.AddDefaultHeader("X-Request-Time", _authorizationService->CreateRequestTimeString());
    _httpClient.AddDefaultHeader("x-app-version", RemoteConstants::GetAppVersion().value_or(""));
}

// Gives nothing when no answer came at all, and otherwise the answer, even one with a failing
// status. Both failures are logged here, so callers need not log them again, but they must still
// check IsSuccess before they use the body.
platform::Task<std::optional<platform::HttpResponse>> RemoteDataProvider::SendRequestAsync(
    std::string method, std::string path, std::optional<std::string> content)
{
    auto self = shared_from_this();
    // The path is copied while the method and content are moved, because the log messages below
    // still need the path.
    platform::HttpRequest request{std::move(method), path, {}, std::move(content), "application/json; charset=utf-8"};
    platform::HttpResult result;
    try {
        // Stays inside the try block: an exception from computing a header then ends as a logged,
        // failed request instead of leaving the coroutine.
        ConfigureHeaders();
        result = co_await _httpClient.Send(std::move(request));
    } catch (const std::exception& error) {
        result.error = error.what();
    }
    if (!result.response) {
        platform::Log::Error(path + " HTTP request error: " + result.error);
        co_return std::nullopt;
    }
    if (!result.response->IsSuccess()) {
        const int status = result.response->status;
        // The path loses its first character in the message only: "/api/arcades/v1/trivox/stages"
        // is printed as "api/arcades/v1/trivox/stages" after the base address. The path must
        // therefore hold at least one character.
        platform::Log::Error("HTTP request (" + _httpClient.BaseAddress() + path.substr(1) + ") failed with error: "
            + std::to_string(status) + " " + HttpStatusName(status) + "\nContent was: ");
        platform::Log::Error(platform::EscapeForLog(result.response->body));
    }
    co_return result.response;
}

// Null stands for no answer, a failing status or a JSON null, and the caller cannot tell these
// apart. A successful answer that is not JSON throws WireFormatError instead. The template can be
// defined in this file because it is private and its uses are all below.
template <class Record>
platform::Task<std::shared_ptr<Record>> RemoteDataProvider::Read(std::string path)
{
    auto self = shared_from_this();
    std::string method = "GET";
    const std::optional<platform::HttpResponse> response = co_await SendRequestAsync(std::move(method), std::move(path), std::nullopt);
    if (!response || !response->IsSuccess())
        co_return nullptr;
    std::string error;
    const auto json = platform::Json::Parse(response->body, &error);
    if (!json)
        throw Data::WireFormatError("The answer is not valid JSON: " + error);
    // A body of just null is valid JSON that holds no record, so it is sorted out before FromJson
    // sees it.
    if (json->IsNull())
        co_return nullptr;
    co_return Record::FromJson(*json);
}

// True only when an answer came and its status was a success; the answer's body is ignored.
platform::Task<bool> RemoteDataProvider::Update(std::string method, std::string path, std::optional<std::string> content)
{
    auto self = shared_from_this();
    const std::optional<platform::HttpResponse> response = co_await SendRequestAsync(std::move(method), std::move(path), std::move(content));
    co_return response && response->IsSuccess();
}

platform::Task<std::shared_ptr<Data::UserProfileResponse>> RemoteDataProvider::GetUserProfile()
{
    return Read<Data::UserProfileResponse>(ProfilePath);
}

platform::Task<bool> RemoteDataProvider::TryUpdateUserProfile(Data::UserProfileRequest request)
{
    // The record is turned into text before the request starts, so the coroutine carries a string
    // of its own and not the record.
    return Update("PUT", ProfilePath, request.ToJson().Dump());
}

platform::Task<std::shared_ptr<Data::LevelsResponseList>> RemoteDataProvider::GetLevelsList()
{
    return Read<Data::LevelsResponseList>(LevelsListPath);
}

platform::Task<bool> RemoteDataProvider::TryUpdateLevelsList(std::string levelId, Data::LevelRequest request)
{
    return Update("PUT", RemoteConstants::CompleteLevelPath(levelId), request.ToJson().Dump());
}

platform::Task<std::shared_ptr<Data::PromoCodesResponseList>> RemoteDataProvider::GetCollectedPromoCodes()
{
    return Read<Data::PromoCodesResponseList>(PromoCodesPath);
}

platform::Task<std::shared_ptr<Data::StagesResponseList>> RemoteDataProvider::GetStages()
{
    return Read<Data::StagesResponseList>(StagesListPath);
}

platform::Task<std::shared_ptr<Data::LeaderboardResponse>> RemoteDataProvider::GetLeaderboard()
{
    return Read<Data::LeaderboardResponse>(LeaderboardPath);
}

platform::Task<bool> RemoteDataProvider::TryUpdateCollectPromoCode(std::string stageId)
{
    // There is no body: the stage id travels in the path alone.
    return Update("POST", RemoteConstants::CollectPromoCodePath(stageId), std::nullopt);
}

platform::Task<bool> RemoteDataProvider::TryUpdateCompleteStage(std::string stageId)
{
    return Update("POST", RemoteConstants::StageCompletePath(stageId), std::nullopt);
}

// Downloads, decodes and wraps one picture. Each step that fails leaves its reason in the failure
// text and the texture null, so a single place below logs it and returns null.
platform::Task<std::shared_ptr<platform::Sprite>> RemoteDataProvider::DownloadImage(std::string url)
{
    auto self = shared_from_this();
    std::string failure;
    std::shared_ptr<platform::Texture> texture;
    {
        platform::HttpResult result = co_await _pictureClient.Send(platform::HttpRequest("GET", url));
        if (!result.response)
            failure = result.error;
        else if (!result.response->IsSuccess())
            failure = "Response status code does not indicate success: " + std::to_string(result.response->status) + " ("
                + HttpStatusName(result.response->status) + ").";
        else {
            // The body is moved, not copied, as it can be megabytes long and nothing reads it
            // afterwards.
            auto decoding = _pictureDecoder.Decode(std::move(result.response->body));
            texture = co_await decoding;
            if (!texture)
                failure = "Image download error";
        }
    }
    if (!texture) {
        // substr(1) throws on an empty string, so an empty url is handled apart.
        platform::Log::Error("HTTP request '" + _httpClient.BaseAddress() + (url.empty() ? "" : url.substr(1)) + "' failed: " + failure);
        co_return nullptr;
    }
    texture->SetFilter(platform::TextureFilter::Trilinear);
    co_return std::make_shared<platform::Sprite>(url, texture, texture->Width(), texture->Height());
}

} // namespace Source::Scripts::Remote
