#include "Api.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "Identity.h"
#include "platform/DateTime.h"

namespace devserver {
namespace {

using json = nlohmann::ordered_json;

constexpr const char* ApiRoot = "/api/arcades/v1/trivox";
// Far longer than any date-time the game writes.
constexpr std::size_t MaxDateTimeLength = 64;
// How much of a body past the limit is still read (and dropped) before the connection is cut.
constexpr std::size_t DrainedBytesPastLimit = 1024 * 1024;

void Answer(httplib::Response& response, int status, const json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

void Refuse(httplib::Response& response, int status, const std::string& error) { Answer(response, status, json{{"error", error}}); }

// Refuses, then ends the connection: the request's body was not read to its end, so nothing
// that follows it on this connection could be understood.
void RefuseAndClose(httplib::Response& response, int status, const std::string& error)
{
    response.status = status;
    response.set_header("Connection", "close");
    const auto text = std::make_shared<const std::string>(json{{"error", error}}.dump());
    // The library drops a connection whose body provider fails; this one hands over the whole
    // answer first, so the client still reads it complete.
    response.set_content_provider(text->size(), "application/json; charset=utf-8",
        [text](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            sink.write(text->data() + offset, length);
            return false;
        });
}

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Bodies come as they are, whole or in plain chunks. The library would inflate a compressed
// body before any limit applies: a few kilobytes can become tens of megabytes.
bool IsEncoded(const httplib::Request& request)
{
    for (std::size_t i = 0; i < request.get_header_value_count("Content-Encoding"); ++i) {
        const std::string coding = Lowercase(request.get_header_value("Content-Encoding", i));
        if (!coding.empty() && coding != "identity")
            return true;
    }
    for (std::size_t i = 0; i < request.get_header_value_count("Transfer-Encoding"); ++i)
        if (Lowercase(request.get_header_value("Transfer-Encoding", i)) != "chunked")
            return true;
    return false;
}

// Reads the request's body through the library, counting it against the limit however it is
// sent. A body a little over the limit is still read to its end and dropped, so the client
// reads its 413 and may go on using the connection; a far larger one is cut off. Refuses when
// the body is too large or cannot be read; true when the body is in `body`.
bool ReadBody(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader,
    std::size_t maxBytes, std::string& body)
{
    // With neither a length nor chunks a request has no body; the library would wait for the
    // client to close the connection.
    if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding"))
        return true;
    std::size_t received = 0;
    const bool read = reader([&](const char* data, std::size_t size) {
        received += size;
        if (received <= maxBytes)
            body.append(data, size);
        return received <= maxBytes + DrainedBytesPastLimit;
    });
    // The library itself refuses a declared length over the limit with 413.
    const bool tooLarge = received > maxBytes || response.status == 413;
    if (read && !tooLarge)
        return true;
    if (read)
        Refuse(response, 413, "the body is too large");
    else if (tooLarge)
        RefuseAndClose(response, 413, "the body is too large");
    else
        RefuseAndClose(response, 400, "the body could not be read");
    return false;
}

// A body problem that becomes a 400 answer.
struct BadBody : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json ParseObject(const std::string& text)
{
    json body = json::parse(text, nullptr, false);
    if (body.is_discarded())
        throw BadBody("the body is not valid JSON");
    if (!body.is_object())
        throw BadBody("the body must be a JSON object");
    return body;
}

std::int64_t RequiredInteger(const json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end() || !found->is_number_integer())
        throw BadBody(std::string("\"") + name + "\" must be a whole number");
    const auto value = found->get<std::int64_t>();
    if (value < 0 || value > 2'147'483'647)
        throw BadBody(std::string("\"") + name + "\" is out of range");
    return value;
}

std::optional<std::string> OptionalText(const json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw BadBody(std::string("\"") + name + "\" must be text or null");
    return found->get<std::string>();
}

std::optional<std::vector<std::string>> OptionalTextList(const json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_array())
        throw BadBody(std::string("\"") + name + "\" must be an array of text or null");
    std::vector<std::string> items;
    for (const auto& item : *found) {
        if (!item.is_string())
            throw BadBody(std::string("\"") + name + "\" must be an array of text or null");
        items.push_back(item.get<std::string>());
    }
    return items;
}

// An ISO 8601 date and time, with a zone or none, that the game's own reader takes: whatever
// is stored here the game must be able to read back with the profile.
bool IsGameDateTime(const std::string& text)
{
    return text.size() <= MaxDateTimeLength && platform::DateTime::ParseIso(text).has_value();
}

// Runs an API handler (given the user) behind the identity checks, with bad bodies turned into
// 400 answers.
template <class Handler>
void ServeApi(const std::string& secret, const httplib::Request& request, httplib::Response& response, const Handler& handler)
{
    const Identity identity = CheckIdentity(request, secret, NowUnixSeconds());
    if (identity.status != 200) {
        Refuse(response, identity.status, identity.error);
        return;
    }
    try {
        handler(identity.userId);
    } catch (const BadBody& error) {
        Refuse(response, 400, error.what());
    }
}

json PromoJson(const PromoCode& promo, const std::string& publicUrl)
{
    return json{{"id", promo.id}, {"code", promo.code}, {"description", promo.description},
        {"image_url", publicUrl + "/images/" + promo.id + ".png"}, {"redirect_url", promo.redirectUrl},
        {"expires_at", promo.expiresAt}};
}

json OptionalToJson(const std::optional<std::string>& value) { return value ? json(*value) : json(nullptr); }

json OptionalListToJson(const std::optional<std::vector<std::string>>& value) { return value ? json(*value) : json(nullptr); }

} // namespace

void RegisterRoutes(httplib::Server& server, Store& store, Leaderboard& leaderboard, const std::string& secret, const std::string& publicUrl,
    const Faults& faults, std::size_t maxBodyBytes)
{
    server.set_pre_routing_handler([faults](const httplib::Request& request, httplib::Response& response) {
        // These run before the library reads any body, so each closes the connection.
        if (request.method != "GET" && request.method != "HEAD" && request.method != "PUT" && request.method != "POST") {
            RefuseAndClose(response, 405, "the method is not allowed");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (IsEncoded(request)) {
            RefuseAndClose(response, 415, "compressed bodies are not accepted");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.is_multipart_form_data()) {
            RefuseAndClose(response, 415, "the body must be JSON");
            return httplib::Server::HandlerResponse::Handled;
        }
        const auto matches = [&](const std::string& faultPath) { return FaultPathMatches(faultPath, request.path); };
        if (faults.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMilliseconds));
        if (const auto slow = std::find_if(faults.delayByPath.begin(), faults.delayByPath.end(), [&](const auto& entry) { return matches(entry.first); });
            slow != faults.delayByPath.end())
            std::this_thread::sleep_for(std::chrono::milliseconds(slow->second));
        // The faults answer before the body is read: each of them ends the connection.
        if (const auto fault = std::find_if(faults.statusByPath.begin(), faults.statusByPath.end(), [&](const auto& entry) { return matches(entry.first); });
            fault != faults.statusByPath.end()) {
            RefuseAndClose(response, fault->second, "fault switched on for this path");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (std::any_of(faults.closeEarlyPaths.begin(), faults.closeEarlyPaths.end(), matches)) {
            // Promise a body, then give up before any of it: the client sees the connection drop.
            response.set_content_provider(1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.method == "GET" && std::any_of(faults.garbagePaths.begin(), faults.garbagePaths.end(), matches)) {
            // A success whose body breaks off inside a value: no reader can make a record of it.
            response.status = 200;
            response.set_content(R"({"id":"player","coins":12,"levels":[{"in_game_id":"1-1",,"attempts":)", "application/json; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (const auto fault = std::find_if(faults.redirectByPath.begin(), faults.redirectByPath.end(), [&](const auto& entry) { return matches(entry.first); });
            fault != faults.redirectByPath.end()) {
            // The same method and body, sent on to the other address.
            std::string target = fault->second + request.path;
            if (const auto query = request.target.find('?'); query != std::string::npos)
                target += request.target.substr(query);
            response.set_header("Connection", "close");
            response.set_redirect(target, 307);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Every API handler runs behind the identity checks. Handlers of requests with a body get
    // it read under the limit, before the checks, so the connection stays in step.
    auto api = [secret](auto handler) {
        return [secret, handler](const httplib::Request& request, httplib::Response& response) {
            ServeApi(secret, request, response, [&](const std::string& user) { handler(user, request, response); });
        };
    };
    auto apiWithBody = [secret, maxBodyBytes](auto handler) {
        return [secret, maxBodyBytes, handler](const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& reader) {
            std::string body;
            if (ReadBody(request, response, reader, maxBodyBytes, body))
                ServeApi(secret, request, response, [&](const std::string& user) { handler(user, request, body, response); });
        };
    };
    const std::string root = ApiRoot;

    server.Get(root + "/profile", api([&store](const std::string& user, const httplib::Request&, httplib::Response& response) {
        const Profile profile = store.GetOrCreateProfile(user);
        Answer(response, 200,
            json{{"id", profile.id}, {"username", profile.username}, {"phone", profile.phone}, {"coins", profile.coins},
                {"lives", profile.lives}, {"life_lost_at", OptionalToJson(profile.lifeLostAt)},
                {"last_opened_level_id", profile.lastOpenedLevelId}});
    }));

    server.Put(root + "/profile", apiWithBody([&store](const std::string& user, const auto&, const std::string& text, httplib::Response& response) {
        const json body = ParseObject(text);
        ProfileUpdate update;
        update.lives = RequiredInteger(body, "lives");
        update.lifeLostAt = OptionalText(body, "life_lost_at");
        if (update.lifeLostAt && !IsGameDateTime(*update.lifeLostAt))
            throw BadBody("\"life_lost_at\" must be an ISO 8601 date-time or null");
        update.lastOpenedLevelId = OptionalText(body, "last_opened_level_id");
        if (update.lastOpenedLevelId && !update.lastOpenedLevelId->empty() && !store.IsKnownLevel(*update.lastOpenedLevelId))
            throw BadBody("\"last_opened_level_id\" names no level");
        store.UpdateProfile(user, update);
        response.status = 204;
    }));

    server.Get(root + "/levels", api([&store](const std::string& user, const httplib::Request&, httplib::Response& response) {
        json levels = json::array();
        for (const auto& level : store.Levels(user))
            levels.push_back({{"in_game_id", level.levelId}, {"attempts", level.attempts},
                {"collected_coins", level.collectedCoins}, {"collected_coin_boxes_ids", OptionalListToJson(level.coinBoxes)},
                {"collected_live_boxes_ids", OptionalListToJson(level.liveBoxes)}});
        Answer(response, 200, json{{"levels", levels}});
    }));

    server.Put(root + R"(/levels/([^/]+))",
        apiWithBody([&store](const std::string& user, const httplib::Request& request, const std::string& text, httplib::Response& response) {
            const std::string levelId = request.matches[1];
            if (!store.IsKnownLevel(levelId)) {
                Refuse(response, 404, "no such level");
                return;
            }
            const json body = ParseObject(text);
            LevelState level{levelId, RequiredInteger(body, "attempts"), RequiredInteger(body, "collected_coins"),
                OptionalTextList(body, "collected_coin_boxes_ids"), OptionalTextList(body, "collected_live_boxes_ids")};
            store.PutLevel(user, level);
            response.status = 204;
        }));

    server.Get(root + "/stages", api([&store, publicUrl](const std::string& user, const httplib::Request&, httplib::Response& response) {
        json stages = json::array();
        for (const auto& stage : store.Stages(user))
            stages.push_back({{"in_game_id", stage.id}, {"pass_percent", stage.passPercent}, {"reward_amount", stage.rewardAmount},
                {"passed", stage.passed}, {"promocode", stage.promoCode ? PromoJson(*stage.promoCode, publicUrl) : json(nullptr)}});
        Answer(response, 200, json{{"stages", stages}});
    }));

    server.Get(root + "/promocodes", api([&store, publicUrl](const std::string& user, const httplib::Request&, httplib::Response& response) {
        json codes = json::array();
        for (const auto& promo : store.CollectedPromoCodes(user))
            codes.push_back(PromoJson(promo, publicUrl));
        Answer(response, 200, json{{"promocodes", codes}});
    }));

    server.Get(root + "/leaderboard", api([&leaderboard](const std::string& user, const httplib::Request& request, httplib::Response& response) {
        const auto limit = request.has_param("limit") ? std::optional(request.get_param_value("limit")) : std::nullopt;
        try {
            Answer(response, 200, leaderboard.Answer(user, limit));
        } catch (const std::invalid_argument& error) {
            Refuse(response, 400, error.what());
        }
    }));

    server.Post(root + R"(/stages/([^/]+)/complete)",
        apiWithBody([&store](const std::string& user, const httplib::Request& request, const std::string&, httplib::Response& response) {
            const std::string stageId = request.matches[1];
            if (!store.IsKnownStage(stageId)) {
                Refuse(response, 404, "no such stage");
                return;
            }
            Answer(response, 200, json{{"passed", true}, {"coins", store.CompleteStage(user, stageId)}});
        }));

    server.Post(root + R"(/stages/([^/]+)/collect-promo)",
        apiWithBody([&store](const std::string& user, const httplib::Request& request, const std::string&, httplib::Response& response) {
            const std::string stageId = request.matches[1];
            if (!store.IsKnownStage(stageId) || !store.CollectPromoCode(user, stageId)) {
                Refuse(response, 404, "no such stage, or it has no promo code");
                return;
            }
            Answer(response, 200, json{{"collected", true}});
        }));

    server.Get(R"(/images/([A-Za-z0-9_-]+)\.png)", [&store](const httplib::Request& request, httplib::Response& response) {
        const auto file = store.PromoImage(request.matches[1]);
        std::ifstream stream(file.value_or(""), std::ios::binary);
        if (!file || !stream) {
            Refuse(response, 404, "no such picture");
            return;
        }
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        response.set_content(bytes.str(), "image/png");
    });

    // A body sent to any other address is read under the same limit before the 404; the
    // library would read it whole into memory.
    const auto unknown = [maxBodyBytes](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
        std::string body;
        if (ReadBody(request, response, reader, maxBodyBytes, body))
            Refuse(response, 404, "not found");
    };
    server.Put(R"([\s\S]*)", unknown);
    server.Post(R"([\s\S]*)", unknown);

    // Whatever fails inside a handler is a short fixed answer; what went wrong stays here.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        RefuseAndClose(response, 500, "internal error");
    });

    // Answers the library gives by itself (no route, body too large, malformed request) get a
    // JSON error like every other refusal.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.has_header("Content-Type"))
            return; // the answer was made here, with its own error
        const char* reason = response.status == 404 ? "not found"
            : response.status == 413                 ? "the body is too large"
            : response.status == 414                 ? "the address is too long"
            : response.status >= 500                 ? "internal error"
                                                     : "the request is malformed";
        Refuse(response, response.status, reason);
    });
}

} // namespace devserver
