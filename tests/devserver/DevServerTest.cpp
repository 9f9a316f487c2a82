#include <gtest/gtest.h>

#include <chrono>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <string>

#include "Identity.h"
#include "support/DevServerProcess.h"

using Morvane::Tests::DevServerProcess;
using nlohmann::json;

namespace {

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const std::string Api = "/api/arcades/v1/trivox";

// Speaks to a fresh devserver as the game would, with the identity headers of one user.
class DevServerTest : public ::testing::Test {
protected:
    explicit DevServerTest(std::vector<std::string> arguments = {}) : server(std::move(arguments)), client(server.BaseUrl())
    {
        token = server.TokenFor("player-1");
        client.set_read_timeout(5);
    }

    httplib::Headers Identity(std::int64_t time = Now()) const
    {
        return {{"Authorization", "Bearer " + token}, {"X-Request-Time", std::to_string(time)},
            {"User-Agent", "Morvane/92/" + std::to_string(devserver::UserAgentCheck(std::to_string(time)))}};
    }

    json GetJson(const std::string& path)
    {
        auto result = client.Get(Api + path, Identity());
        EXPECT_TRUE(result);
        EXPECT_EQ(result->status, 200) << result->body;
        return json::parse(result->body);
    }

    int Put(const std::string& path, const std::string& body)
    {
        auto result = client.Put(Api + path, Identity(), body, "application/json; charset=utf-8");
        return result ? result->status : -1;
    }

    int Post(const std::string& path)
    {
        auto result = client.Post(Api + path, Identity());
        return result ? result->status : -1;
    }

    DevServerProcess server;
    httplib::Client client;
    std::string token;
};

} // namespace

TEST(UserAgentCheckTest, IsTheByteExchangedX25CheckValue)
{
    // CRC-16/X-25 of "123456789" is 0x906E; the game prints its bytes exchanged.
    EXPECT_EQ(devserver::UserAgentCheck("123456789"), 0x6E90);
}

TEST_F(DevServerTest, ANewPlayerHasThreeLivesNoCoinsAndNoOpenedLevel)
{
    const json profile = GetJson("/profile");
    EXPECT_EQ(profile["id"], "player-1");
    EXPECT_EQ(profile["coins"], 0);
    EXPECT_EQ(profile["lives"], 3);
    EXPECT_TRUE(profile["life_lost_at"].is_null());
    EXPECT_EQ(profile["last_opened_level_id"], "");
    EXPECT_TRUE(profile["username"].is_string());
    EXPECT_TRUE(profile["phone"].is_string());
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[]})"));
    EXPECT_EQ(GetJson("/promocodes"), json::parse(R"({"promocodes":[]})"));
}

TEST_F(DevServerTest, ProfileAndLevelsComeBackAsTheyWereStored)
{
    EXPECT_EQ(Put("/profile", R"({"lives":1,"life_lost_at":"2026-12-22T10:20:30.5+03:00","last_opened_level_id":"1-3"})"), 204);
    EXPECT_EQ(Put("/levels/1-2", R"({"attempts":4,"collected_coins":17,"collected_coin_boxes_ids":["c1","c2"],"collected_live_boxes_ids":null})"), 204);
    EXPECT_EQ(Put("/levels/1-1", R"({"attempts":1,"collected_coins":9,"collected_coin_boxes_ids":[],"collected_live_boxes_ids":["l1"]})"), 204);
    EXPECT_EQ(Put("/levels/1-2", R"({"attempts":5,"collected_coins":20,"collected_coin_boxes_ids":["c1","c2","c3"],"collected_live_boxes_ids":null})"), 204);

    const json profile = GetJson("/profile");
    EXPECT_EQ(profile["lives"], 1);
    EXPECT_EQ(profile["life_lost_at"], "2026-12-22T10:20:30.5+03:00");
    EXPECT_EQ(profile["last_opened_level_id"], "1-3");
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[
        {"in_game_id":"1-2","attempts":5,"collected_coins":20,"collected_coin_boxes_ids":["c1","c2","c3"],"collected_live_boxes_ids":null},
        {"in_game_id":"1-1","attempts":1,"collected_coins":9,"collected_coin_boxes_ids":[],"collected_live_boxes_ids":["l1"]}]})"));
}

TEST_F(DevServerTest, CompletingAStagePaysOnceAndAPromoCodeIsCollectedOnce)
{
    EXPECT_EQ(Post("/stages/stage-2/complete"), 200);
    EXPECT_EQ(Post("/stages/stage-2/complete"), 200);
    EXPECT_EQ(GetJson("/profile")["coins"], 150);
    const json stages = GetJson("/stages")["stages"];
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0]["in_game_id"], "stage-1");
    EXPECT_FALSE(stages[0]["passed"].get<bool>());
    EXPECT_TRUE(stages[1]["passed"].get<bool>());
    EXPECT_FLOAT_EQ(stages[2]["pass_percent"].get<float>(), 0.85f);

    EXPECT_EQ(Post("/stages/stage-1/collect-promo"), 200);
    EXPECT_EQ(Post("/stages/stage-1/collect-promo"), 200);
    const json codes = GetJson("/promocodes")["promocodes"];
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]["code"], "MORVANE-CITY-10");
    EXPECT_EQ(codes[0]["expires_at"], "2027-12-31T23:59:59Z");

    // The picture is served at the absolute address the code names, with no identity needed.
    const std::string imageUrl = codes[0]["image_url"];
    ASSERT_EQ(imageUrl.rfind(server.BaseUrl(), 0), 0u);
    auto picture = httplib::Client(server.BaseUrl()).Get(imageUrl.substr(server.BaseUrl().size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
}

TEST_F(DevServerTest, EachIdentityCheckRefusesExactlyItsBadHeader)
{
    const std::int64_t now = Now();
    const std::string expired = server.TokenFor("player-1", {"--expires-in", "0"});
    const std::string foreign = DevServerProcess().TokenFor("player-1"); // signed with another secret
    struct Case {
        const char* what;
        std::string header;
        std::string value;
        int status;
    };
    const std::vector<Case> cases{
        {"good headers", "", "", 200},
        {"check over the second before", "User-Agent", "Morvane/92/" + std::to_string(devserver::UserAgentCheck(std::to_string(now - 1))), 200},
        {"no token", "Authorization", "", 401},
        {"not a bearer", "Authorization", "Basic " + token, 401},
        {"malformed token", "Authorization", "Bearer abc.def", 401},
        {"foreign signature", "Authorization", "Bearer " + foreign, 401},
        {"expired token", "Authorization", "Bearer " + expired, 401},
        {"no request time", "X-Request-Time", "", 400},
        {"request time not a number", "X-Request-Time", "17e8", 400},
        {"request time ten minutes off", "X-Request-Time", std::to_string(now - 600), 400},
        {"wrong check value", "User-Agent", "Morvane/92/1", 400},
        {"wrong brand word", "User-Agent", "Other/92/" + std::to_string(devserver::UserAgentCheck(std::to_string(now))), 400},
    };
    for (const auto& c : cases) {
        httplib::Headers headers = Identity(now);
        if (!c.header.empty()) {
            headers.erase(c.header);
            if (!c.value.empty())
                headers.emplace(c.header, c.value);
        }
        auto result = client.Get(Api + "/profile", headers);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        if (c.status != 200) {
            EXPECT_TRUE(json::parse(result->body).contains("error")) << c.what;
        }
        EXPECT_EQ(result->body.find(token), std::string::npos) << "an answer never repeats the token";
    }
}

TEST_F(DevServerTest, BadBodiesAndUnknownIdsAreRefusedAndNothingIsStored)
{
    const json before = GetJson("/profile");
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        int status;
    };
    const std::vector<Case> cases{
        {"not JSON", "/profile", "{lives:", 400},
        {"not an object", "/profile", "[1,2]", 400},
        {"lives as text", "/profile", R"({"lives":"3","life_lost_at":null,"last_opened_level_id":"1-1"})", 400},
        {"lives null", "/profile", R"({"lives":null,"life_lost_at":null,"last_opened_level_id":"1-1"})", 400},
        {"negative lives", "/profile", R"({"lives":-1,"life_lost_at":null,"last_opened_level_id":"1-1"})", 400},
        {"date that is no date", "/profile", R"({"lives":2,"life_lost_at":"yesterday","last_opened_level_id":"1-1"})", 400},
        {"unknown opened level", "/profile", R"({"lives":2,"life_lost_at":null,"last_opened_level_id":"9-9"})", 400},
        {"unknown level", "/levels/9-9", R"({"attempts":1,"collected_coins":1,"collected_coin_boxes_ids":null,"collected_live_boxes_ids":null})", 404},
        {"coins null", "/levels/1-1", R"({"attempts":1,"collected_coins":null,"collected_coin_boxes_ids":null,"collected_live_boxes_ids":null})", 400},
        {"box ids not text", "/levels/1-1", R"({"attempts":1,"collected_coins":1,"collected_coin_boxes_ids":[1],"collected_live_boxes_ids":null})", 400},
        {"oversized body", "/profile", std::string(100 * 1024, ' '), 413},
        {"deep nesting", "/profile", std::string(20000, '[') + std::string(20000, ']'), 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Put(c.path, c.body), c.status) << c.what;
    EXPECT_EQ(Post("/stages/stage-9/complete"), 404);
    EXPECT_EQ(Post("/stages/stage-9/collect-promo"), 404);

    EXPECT_EQ(GetJson("/profile"), before);
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[]})"));
}

TEST(DevServerTlsTest, ServesHttpsWithTheDevelopmentCertificate)
{
    const std::string certificates = Morvane::Tests::DevCertificateFolder();
    DevServerProcess server({"--tls-cert", certificates + "/cert.pem", "--tls-key", certificates + "/key.pem"});
    ASSERT_EQ(server.BaseUrl().rfind("https://127.0.0.1:", 0), 0u);
    const std::int64_t now = Now();
    const httplib::Headers headers{{"Authorization", "Bearer " + server.TokenFor("player-1")}, {"X-Request-Time", std::to_string(now)},
        {"User-Agent", "Morvane/92/" + std::to_string(devserver::UserAgentCheck(std::to_string(now)))}};

    httplib::SSLClient trusting("127.0.0.1", server.Port());
    trusting.set_ca_cert_path((certificates + "/cert.pem").c_str());
    trusting.enable_server_certificate_verification(true);
    auto answer = trusting.Get(Api + "/profile", headers);
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);

    httplib::SSLClient untrusting("127.0.0.1", server.Port());
    untrusting.enable_server_certificate_verification(true);
    untrusting.set_ca_cert_path("/nonexistent");
    EXPECT_FALSE(untrusting.Get(Api + "/profile", headers)) << "an unknown certificate is refused";
}

TEST(DevServerFaultsTest, FaultSwitchesAnswerWithAStatusOrDropTheConnection)
{
    DevServerProcess server({"--fault-status", Api + "/stages=503", "--fault-close-early", Api + "/levels"});
    httplib::Client client(server.BaseUrl());
    auto status = client.Get(Api + "/stages");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->status, 503);
    EXPECT_FALSE(client.Get(Api + "/levels")) << "the answer is cut off";
    EXPECT_TRUE(client.Get(Api + "/profile")) << "the server keeps serving";
}
