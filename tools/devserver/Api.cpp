#include "Api.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "Identity.h"

namespace devserver {
namespace {

using json = nlohmann::ordered_json;

constexpr const char* ApiRoot = "/api/arcades/v1/trivox";

std::int64_t NowUnixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& response, int status, const json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

void Refuse(httplib::Response& response, int status, const std::string& error) { Answer(response, status, json{{"error", error}}); }

// A body problem that becomes a 400 answer.
struct BadBody : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json ParseObject(const httplib::Request& request)
{
    json body = json::parse(request.body, nullptr, false);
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

// ISO 8601 date and time with a zone or none, as the game writes it.
bool LooksLikeDateTime(const std::string& text)
{
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text.size() < 64;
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

void RegisterRoutes(httplib::Server& server, Store& store, const std::string& secret, const std::string& publicUrl,
    const Faults& faults)
{
    server.set_pre_routing_handler([faults](const httplib::Request& request, httplib::Response& response) {
        if (faults.delayMilliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMilliseconds));
        if (const auto fault = faults.statusByPath.find(request.path); fault != faults.statusByPath.end()) {
            Refuse(response, fault->second, "fault switched on for this path");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (faults.closeEarlyPaths.contains(request.path)) {
            // Promise a body, then give up before any of it: the client sees the connection drop.
            response.set_content_provider(1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Every API handler runs behind the identity checks and turns bad bodies into 400 answers.
    auto api = [&store, secret](auto handler) {
        return [&store, secret, handler](const httplib::Request& request, httplib::Response& response) {
            const Identity identity = CheckIdentity(request, secret, NowUnixSeconds());
            if (identity.status != 200) {
                Refuse(response, identity.status, identity.error);
                return;
            }
            try {
                handler(identity.userId, request, response);
            } catch (const BadBody& error) {
                Refuse(response, 400, error.what());
            }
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

    server.Put(root + "/profile", api([&store](const std::string& user, const httplib::Request& request, httplib::Response& response) {
        const json body = ParseObject(request);
        ProfileUpdate update;
        update.lives = RequiredInteger(body, "lives");
        update.lifeLostAt = OptionalText(body, "life_lost_at");
        if (update.lifeLostAt && !LooksLikeDateTime(*update.lifeLostAt))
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
        api([&store](const std::string& user, const httplib::Request& request, httplib::Response& response) {
            const std::string levelId = request.matches[1];
            if (!store.IsKnownLevel(levelId)) {
                Refuse(response, 404, "no such level");
                return;
            }
            const json body = ParseObject(request);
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

    server.Post(root + R"(/stages/([^/]+)/complete)",
        api([&store](const std::string& user, const httplib::Request& request, httplib::Response& response) {
            const std::string stageId = request.matches[1];
            if (!store.IsKnownStage(stageId)) {
                Refuse(response, 404, "no such stage");
                return;
            }
            Answer(response, 200, json{{"passed", true}, {"coins", store.CompleteStage(user, stageId)}});
        }));

    server.Post(root + R"(/stages/([^/]+)/collect-promo)",
        api([&store](const std::string& user, const httplib::Request& request, httplib::Response& response) {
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

    // Answers the library gives by itself (no route, body too large, malformed request) get a
    // JSON error like every other refusal.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return;
        const char* reason = response.status == 404 ? "not found"
            : response.status == 413                 ? "the body is too large"
                                                     : "the request is malformed";
        Refuse(response, response.status, reason);
    });
}

} // namespace devserver
