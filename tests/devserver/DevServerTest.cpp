/*
 * Most tests here start a real devserver process and check over HTTP what a game client would see:
 * stored records, credited coins, ranking, refusals, switched faults and slow clients. The fixture
 * holds the server, one client and the current token; assigning a new token makes later helper
 * calls speak for another player. Refusal tests read the state, send the bad requests and read
 * again, so an answer with the right status that still stored something fails. A few tests go
 * behind HTTP, to the secret file or the database, to make tokens or damage that ordinary requests
 * would not produce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "Database.h"
#include "Identity.h"
#include "Jwt.h"
#include "support/DevServerProcess.h"
#include "DevServerFixture.h"

using Morvane::Tests::DevServerProcess;
using nlohmann::json;

using namespace Morvane::Tests::DevServer;

// The fixture's own headers come from this same function, so a fixed value from outside is what
// exposes a change that a client and server sharing it would both follow.
TEST(UserAgentCheckTest, IsTheByteExchangedX25CheckValue)
{
    // CRC-16/X-25 of "123456789" is 0x906E; the game prints its bytes exchanged.
    EXPECT_EQ(devserver::UserAgentCheck("123456789"), 0x6E90);
}

// No sign-up request comes first: a signed token for an unseen id is enough to get a full profile.
TEST_F(DevServerTest, ANewPlayerHasThreeLivesNoCoinsAndNoOpenedLevel)
{
    const json profile = GetJson("/profile");
    EXPECT_EQ(profile["id"], "player-1");
    EXPECT_EQ(profile["coins"], 0);
    EXPECT_EQ(profile["lives"], 3);
    EXPECT_TRUE(profile["life_lost_at"].is_null());
    EXPECT_EQ(profile["last_opened_level_id"], "");
    // Only the type is checked for these two, so a null would fail while the text itself may be
    // anything.
    EXPECT_TRUE(profile["username"].is_string());
    EXPECT_TRUE(profile["phone"].is_string());
    // Comparing whole objects also rules out extra keys and a null where an empty list belongs.
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[]})"));
    EXPECT_EQ(GetJson("/promocodes"), json::parse(R"({"promocodes":[]})"));
}

TEST_F(DevServerTest, ProfileAndLevelsComeBackAsTheyWereStored)
{
    // The fraction and the +03:00 offset would be lost if the server converted the time to UTC;
    // the profile read below expects the very same text.
    EXPECT_EQ(Put("/profile", R"({"lives":1,"life_lost_at":"2026-12-22T10:20:30.5+03:00","last_opened_level_id":"1-3"})"), 204);
    // Level 1-2 is stored before 1-1 and updated after it. Sorting by id, or moving an updated
    // level to the end, would put 1-1 first, and the list expected below would not match.
    EXPECT_EQ(Put("/levels/1-2", R"({"attempts":4,"collected_coins":17,"collected_coin_boxes_ids":["c1","c2"],"collected_live_boxes_ids":null})"), 204);
    EXPECT_EQ(Put("/levels/1-1", R"({"attempts":1,"collected_coins":9,"collected_coin_boxes_ids":[],"collected_live_boxes_ids":["l1"]})"), 204);
    // A second update replaces the record instead of adding to it: attempts ends at 5, not 4 + 5.
    EXPECT_EQ(Put("/levels/1-2", R"({"attempts":5,"collected_coins":20,"collected_coin_boxes_ids":["c1","c2","c3"],"collected_live_boxes_ids":null})"), 204);

    const json profile = GetJson("/profile");
    EXPECT_EQ(profile["lives"], 1);
    EXPECT_EQ(profile["life_lost_at"], "2026-12-22T10:20:30.5+03:00");
    EXPECT_EQ(profile["last_opened_level_id"], "1-3");
    // JSON equality tells null from [], so a box list sent as null must come back as null and an
    // empty one as empty.
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[
        {"in_game_id":"1-2","attempts":5,"collected_coins":20,"collected_coin_boxes_ids":["c1","c2","c3"],"collected_live_boxes_ids":null},
        {"in_game_id":"1-1","attempts":1,"collected_coins":9,"collected_coin_boxes_ids":[],"collected_live_boxes_ids":["l1"]}]})"));
}

// The game does not send its balance: a level's coins reach it as the level's best grows.
TEST_F(DevServerTest, ALevelsCoinsAreCreditedAsItsBestGrows)
{
    // The balance is the running total after each row, so the rows depend on their order. It
    // equals the sum of the levels' bests: 9 for 1-1 plus 4 for 1-2 gives 13.
    const struct {
        const char* level;
        int collectedCoins;
        int balance;
    } updates[] = {
        {"1-1", 7, 7},   // a first play pays its coins
        {"1-1", 5, 7},   // a replay with fewer pays nothing
        {"1-1", 9, 9},   // a better replay pays the difference
        {"1-2", 4, 13},  // each level on its own
        {"1-2", 4, 13},
    };
    for (const auto& [level, collectedCoins, balance] : updates) {
        const json update{{"attempts", 1}, {"collected_coins", collectedCoins}, {"collected_coin_boxes_ids", nullptr},
            {"collected_live_boxes_ids", nullptr}};
        // Later balances build on this update, so a refused one ends the test instead of causing a
        // string of misleading mismatches.
        ASSERT_EQ(Put(std::string("/levels/") + level, update.dump()), 204);
        EXPECT_EQ(GetJson("/profile")["coins"], balance) << level << " " << collectedCoins;
    }
}

// Players stand by coins, equal coins by id; each asker is told its own place wherever it
// stands; a limit takes 1 to 100 rows and anything else is refused.
TEST_F(DevServerTest, TheLeaderboardRanksPlayersByCoinsAndTellsEachAskerItsPlace)
{
    // The equal scores are created with vera before anna, so ranking ties by order of arrival
    // would give the wrong first place.
    const std::vector<std::pair<std::string, int>> players{{"vera", 9}, {"boris", 4}, {"anna", 9}, {"gleb", 0}, {"player-1", 7}};
    for (const auto& [id, coins] : players) {
        token = server.TokenFor(id);
        // For gleb this read is the only request before the ranking is asked for, yet he must be
        // counted and take place 5.
        GetJson("/profile");
        // Skipping the update at zero coins leaves gleb with no level record, which the levels
        // count of 0 below relies on.
        if (coins > 0) {
            ASSERT_EQ(Put("/levels/1-1", json{{"attempts", 1}, {"collected_coins", coins}, {"collected_coin_boxes_ids", nullptr},
                                             {"collected_live_boxes_ids", nullptr}}.dump()),
                204);
        }
    }
    // Equal coins do not share a place: anna and vera both have 9 and stand first and second.
    const struct {
        const char* asker;
        int place;
    } askers[] = {{"anna", 1}, {"vera", 2}, {"player-1", 3}, {"boris", 4}, {"gleb", 5}};
    for (const auto& [asker, place] : askers) {
        SCOPED_TRACE(asker);
        token = server.TokenFor(asker);
        // Three rows leave boris and gleb out of the top list, so their own places must be worked
        // out apart from the rows returned.
        const json board = GetJson("/leaderboard?limit=3");
        ASSERT_EQ(board["top"].size(), 3u);
        std::vector<int> places;
        std::vector<int> coins;
        for (const json& row : board["top"]) {
            places.push_back(row["place"]);
            coins.push_back(row["coins"]);
            EXPECT_EQ(row["lives"], 3);
        }
        EXPECT_EQ(places, (std::vector{1, 2, 3}));
        EXPECT_EQ(coins, (std::vector{9, 9, 7}));
        EXPECT_EQ(board["you"]["place"], place);
        // The name is wrapped in a std::string because comparing two const char pointers would
        // compare addresses, not text.
        EXPECT_EQ(board["you"]["levels"], std::string(asker) == "gleb" ? 0 : 1);
    }
    EXPECT_EQ(GetJson("/leaderboard")["top"].size(), 5u) << "ten rows at most by default";
    // "3x" catches a parser that stops at the first character that is no digit, and the empty
    // value shows that a limit given without a number is refused, not replaced by the default.
    for (const char* limit : {"0", "101", "x", "3x", "-1", ""}) {
        auto refused = client.Get(Api + "/leaderboard?limit=" + limit, Identity());
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << limit;
    }
    EXPECT_EQ(client.Get(Api + "/leaderboard")->status, 401) << "behind the identity checks";
}

TEST_F(DevServerTest, CompletingAStagePaysOnceAndAPromoCodeIsCollectedOnce)
{
    EXPECT_EQ(Post("/stages/stage-2/complete"), 200);
    // The repeat also answers 200, so a client that lost the first answer can send it again; the
    // balance of 150 instead of 300 shows that it was not paid twice.
    EXPECT_EQ(Post("/stages/stage-2/complete"), 200);
    EXPECT_EQ(GetJson("/profile")["coins"], 150);
    const json stages = GetJson("/stages")["stages"];
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0]["in_game_id"], "stage-1");
    EXPECT_FALSE(stages[0]["passed"].get<bool>());
    EXPECT_TRUE(stages[1]["passed"].get<bool>());
    // 0.85 has no exact binary form, so the value is compared as a float within a few units of
    // rounding.
    EXPECT_FLOAT_EQ(stages[2]["pass_percent"].get<float>(), 0.85f);

    // Stage-1 was seen above as not passed, so collecting its promo code does not depend on
    // completing the stage.
    EXPECT_EQ(Post("/stages/stage-1/collect-promo"), 200);
    EXPECT_EQ(Post("/stages/stage-1/collect-promo"), 200);
    const json codes = GetJson("/promocodes")["promocodes"];
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0]["code"], "MORVANE-CITY-10");
    EXPECT_EQ(codes[0]["expires_at"], "2027-12-31T23:59:59Z");

    // The picture is served at the absolute address the code names, with no identity needed.
    const std::string imageUrl = codes[0]["image_url"];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. It must hold before the next line cuts the prefix off by its length.
    ASSERT_EQ(imageUrl.rfind(server.BaseUrl(), 0), 0u);
    auto picture = httplib::Client(server.BaseUrl()).Get(imageUrl.substr(server.BaseUrl().size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // A PNG file opens with one byte that is not ASCII, followed by the letters PNG, hence the
    // start at index 1.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
}

TEST_F(DevServerTest, EachIdentityCheckRefusesExactlyItsBadHeader)
{
    // One time serves every case, so the check values computed in the table match the request time
    // sent with them even if the clock ticks during the loop.
    const std::int64_t now = Now();
    // With a lifetime of zero the token has run out by the time it is used, without the test
    // having to sleep.
    const std::string expired = server.TokenFor("player-1", {"--expires-in", "0"});
    // The second server lives only until the end of this statement; the token is a plain string
    // and outlasts it.
    const std::string foreign = DevServerProcess().TokenFor("player-1"); // signed with another secret
    struct Case {
        const char* what;
        std::string header;
        std::string value;
        int status;
    };
    // Each bad row changes one header of a good set, so the status points to one check: 401 for
    // the token, 400 for the time and the user agent. A check value over the previous second still
    // passes, which covers a clock that ticks while a client builds its headers.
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
        // An empty header name leaves the good set as it is; an empty value removes the header,
        // which is how the "no token" and "no request time" rows work.
        if (!c.header.empty()) {
            // httplib keeps headers in a multimap, so adding without erasing would send both the
            // good value and the bad one.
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
    // An unknown level is a 404 when the path names it and a 400 when the body does. The nested
    // brackets come to 40000 bytes, which the size limit lets through, so that row is refused for
    // its content.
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

    // Some of the refused bodies carry a valid lives of 2 next to the bad field; storing fields
    // one at a time before checking them all would show here as 2 instead of 3.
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
    // The server's own certificate is the trust root here, so verification does not depend on what
    // the machine's certificate store holds.
    trusting.set_ca_cert_path((certificates + "/cert.pem").c_str());
    trusting.enable_server_certificate_verification(true);
    auto answer = trusting.Get(Api + "/profile", headers);
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);

    httplib::SSLClient untrusting("127.0.0.1", server.Port());
    untrusting.enable_server_certificate_verification(true);
    untrusting.set_ca_cert_path("/nonexistent");
    // A failed handshake yields no response at all, so the result itself is false and there is no
    // status to look at.
    EXPECT_FALSE(untrusting.Get(Api + "/profile", headers)) << "an unknown certificate is refused";
}

TEST(DevServerFaultsTest, FaultSwitchesAnswerWithAStatusOrDropTheConnection)
{
    DevServerProcess server({"--fault-status", Api + "/stages=503", "--fault-close-early", Api + "/levels"});
    httplib::Client client(server.BaseUrl());
    // No identity headers are sent, so getting 503 and not 401 shows that the fault answers ahead
    // of the identity checks.
    auto status = client.Get(Api + "/stages");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->status, 503);
    EXPECT_FALSE(client.Get(Api + "/levels")) << "the answer is cut off";
    // This asks only for an answer of some kind: without identity headers it is a refusal, but a
    // result that holds a refusal is still true.
    EXPECT_TRUE(client.Get(Api + "/profile")) << "the server keeps serving";
}

// The faults a failing back end shows the game, each on its own paths.
class DevServerFaultSwitchesTest : public DevServerTest {
protected:
    // The garbage switch takes a bare path, while the others put their target, status or number
    // after an equals sign. A trailing star makes the path a prefix.
    DevServerFaultSwitchesTest()
        : DevServerTest({"--fault-garbage", Api + "/profile", "--fault-redirect", Api + "/promocodes=http://127.0.0.1:9/elsewhere",
              "--fault-status", Api + "/levels/*=500", "--fault-slow", Api + "/stages=400"})
    {
    }
};

TEST_F(DevServerFaultSwitchesTest, GarbageRedirectsAndPathPatternsAnswerAsSwitchedAndTheRestIsServed)
{
    auto garbage = client.Get(Api + "/profile", Identity());
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 200);
    // With exceptions turned off, the parser returns a discarded value for text that is no JSON,
    // which is what the switch must produce.
    EXPECT_TRUE(json::parse(garbage->body, nullptr, false).is_discarded()) << garbage->body;
    EXPECT_EQ(Put("/profile", ProfileUpdate), 204) << "only reads get garbage";

    // The client does not follow redirects unless told to, so the 307 and its address can be
    // examined here.
    auto redirect = client.Get(Api + "/promocodes?page=2", Identity());
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 307);
    // The switch's value is put in front of the whole request target, so the path and the query
    // survive the redirect.
    EXPECT_EQ(redirect->get_header_value("Location"), "http://127.0.0.1:9/elsewhere" + Api + "/promocodes?page=2");

    // A refused body is never read, so the connection ends and the next request finds a new one.
    for (const char* level : {"/levels/1-1", "/levels/1-2"})
        EXPECT_EQ(Put(level, LevelUpdate), 500) << level;
    // The pattern's fixed part ends in a slash, so "/levels" itself is not matched. The empty list
    // also shows that the two updates answered with 500 were not stored.
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[]})")) << "the pattern takes only what it begins";
    EXPECT_EQ(GetJson("/stages")["stages"].size(), 3u) << "a slow path is still answered";
}

TEST(DevServerFaultsTest, AFaultSwitchWithoutItsTargetIsRefused)
{
    // The rows cover a missing equals sign, nothing on one side of it, a missing value, and
    // numbers that are malformed, negative or no HTTP status.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--fault-redirect", Api + "/profile"}, {"--fault-redirect", Api + "/profile="}, {"--fault-redirect", "=http://x"}, {"--fault-garbage"},
             {"--fault-slow", Api + "/levels=soon"}, {"--fault-slow", Api + "/levels=-5"}, {"--fault-slow", "=100"},
             {"--fault-status", Api + "/levels=abc"}, {"--fault-status", Api + "/levels=42"}, {"--fault-status", Api + "/levels"}}) {
        // A server that accepted the switch would still fail on these paths, so a nonzero exit
        // alone proves little; the check that the output names the switch tells the two failures
        // apart.
        std::vector<std::string> command{"serve", "--port", "0", "--db", "/nonexistent/db", "--secret-file", "/nonexistent/secret"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const auto outcome = DevServerProcess::Run(command);
        EXPECT_TRUE(outcome.exited) << arguments.back();
        EXPECT_NE(outcome.exitCode, 0) << arguments.back();
        EXPECT_NE(outcome.output.find(arguments.front()), std::string::npos) << "the reason names the switch:\n" << outcome.output;
    }
}

TEST_F(DevServerTest, ChunkedBodiesCountAgainstTheLimitAndNothingOverItIsStored)
{
    const json before = GetJson("/profile");
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        std::size_t size;
    };
    // The padded bodies are valid JSON that would be stored at a smaller size, so size is the only
    // ground for refusal. On a path with no route the limit still wins: 413, not 404.
    const std::vector<Case> cases{
        {"profile a little over the limit", "/profile", ProfileUpdate, 96 * 1024},
        {"level over the limit", "/levels/1-1", LevelUpdate, 200 * 1024},
        {"no such route", "/nowhere", ProfileUpdate, 96 * 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PutChunked(c.path, Padded(c.body, c.size)), 413) << c.what;
    EXPECT_EQ(GetJson("/profile"), before);
    EXPECT_EQ(GetJson("/levels"), json::parse(R"({"levels":[]})"));

    // Far over the limit the server stops reading and ends the connection, after its answer.
    RawConnection flood(server.Port());
    ASSERT_TRUE(flood.Connected());
    const httplib::Headers identity = Identity();
    std::string head = "PUT " + Api + "/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n";
    for (const auto& [name, value] : identity)
        head += name + ": " + value + "\r\n";
    flood.Send(head + "\r\n");
    // Chunk sizes are written in hexadecimal: 10000 stands for 65536 bytes, so the 64 chunks below
    // would come to 4 MiB.
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    // The loop does its work in the condition and stops early once a send fails, as it does when
    // the server has closed the connection.
    for (int sent = 0; sent < 64 && flood.Send(chunk); ++sent) {
    }
    // The answer has to reach the client even though it went on sending after the limit was
    // passed.
    EXPECT_EQ(flood.ReceiveAll().rfind("HTTP/1.1 413", 0), 0u);
    EXPECT_EQ(GetJson("/profile"), before);

    // Within the limit a chunked body is as good as any other.
    EXPECT_EQ(PutChunked("/profile", Padded(ProfileUpdate, 32 * 1024)), 204);
    // A new player has 3 lives, so reading 1 proves that the chunked body was stored and not
    // merely accepted.
    EXPECT_EQ(GetJson("/profile")["lives"], 1);
}

TEST_F(DevServerTest, CompressedBodiesAreRefusedWhateverTheySay)
{
    const json before = GetJson("/profile");
    // A few kilobytes of gzip that inflate to megabytes, and one that stays small.
    for (const std::size_t size : {std::size_t{8} << 20, std::size_t{1024}}) {
        // A client of its own, because compression stays on once set and would affect the shared
        // client's later requests.
        httplib::Client compressing(server.BaseUrl());
        compressing.set_compress(true);
        auto result = compressing.Put(Api + "/profile", Identity(), Padded(ProfileUpdate, size), "application/json; charset=utf-8");
        ASSERT_TRUE(result) << size;
        // Both sizes get 415. A server that inflated first and then measured would answer the 8
        // MiB body with 413 and store the small one.
        EXPECT_EQ(result->status, 415) << size;
        EXPECT_TRUE(json::parse(result->body, nullptr, false).contains("error")) << result->body;
    }
    // These bodies are plain JSON and only the header claims a coding, so the refusal rests on the
    // header, in capitals and for unknown names too.
    for (const char* coding : {"deflate", "br", "GZIP", "x-unheard-of"}) {
        httplib::Headers headers = Identity();
        headers.emplace("Content-Encoding", coding);
        auto result = client.Put(Api + "/profile", headers, Padded(ProfileUpdate, 512), "application/json; charset=utf-8");
        ASSERT_TRUE(result) << coding;
        EXPECT_EQ(result->status, 415) << coding;
    }
    EXPECT_EQ(GetJson("/profile"), before);

    httplib::Headers identity = Identity();
    identity.emplace("Content-Encoding", "identity");
    auto plain = client.Put(Api + "/profile", identity, Padded(ProfileUpdate, 512), "application/json; charset=utf-8");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 204) << "identity is no compression";
}

TEST_F(DevServerTest, OnlyDateTimesTheGameCanReadAreStored)
{
    // Whatever is stored comes back with the profile, where the game's reader must take it.
    const auto putLifeLostAt = [this](const std::string& text) {
        // Lives is valid and unlike the starting 3, so the date alone decides the answer. Building
        // the body through the library also escapes whatever the text holds.
        return Put("/profile", json{{"lives", 2}, {"life_lost_at", text}, {"last_opened_level_id", ""}}.dump());
    };
    // Some rows fail only on calendar rules: 2025 has no 29 February, and April has no day 31. Two
    // leave the years 1 to 9999 once converted to UTC: 00:30 at +01:00 on the first day falls
    // before year 1, and 23:30 at -01:00 on the last day falls in year 10000.
    for (const char* text : {"2026-99-99T99:99:99Z", "2026-01-02T03:04:05Z<script>", "2026-13-01T00:00:00Z",
             "2025-02-29T00:00:00Z", "2026-04-31T10:00:00Z", "2026-01-02T24:00:00Z", "2026-01-02T03:60:00Z",
             "2026-01-02T03:04:60Z", "2026-01-02 03:04:05Z", "2026-01-02T03:04:05z", "2026-01-02T03:04:05.Z",
             "2026-01-02T03:04:05+0300", "2026-01-02T03:04:05+15:00", "2026-01-02T03:04:05+14:30", "0000-01-01T00:00:00Z",
             "0001-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00", "2026-01-02T03:04:05Z ", "2026-01-02T03:04", ""})
        EXPECT_EQ(putLifeLostAt(text), 400) << '"' << text << '"';
    EXPECT_TRUE(GetJson("/profile")["life_lost_at"].is_null());

    // The accepted forms mark the edges: a real leap day, no offset at all, seven digits of
    // fraction, and an offset with half an hour.
    for (const char* text : {"2024-02-29T23:59:59Z", "2026-01-02T03:04:05", "2026-01-02T03:04:05.1234567Z", "2026-01-02T03:04:05-05:30"}) {
        EXPECT_EQ(putLifeLostAt(text), 204) << text;
        EXPECT_EQ(GetJson("/profile")["life_lost_at"], text) << "stored as sent";
    }
}

TEST(Base64UrlTest, OnlyTheCanonicalSpellingDecodes)
{
    // One and two bytes leave four and two spare bits in the last character; any of them set
    // spells the same bytes another way.
    for (const std::string bytes : {"\xfb", "\x01\xff", "abc", "token"}) {
        const std::string text = devserver::Base64UrlEncode(bytes);
        EXPECT_EQ(devserver::Base64UrlDecode(text), bytes);
        // One byte is 8 bits: 8 % 6 = 2, which leaves 4 spare. Two bytes leave 2. Three bytes fill
        // their characters exactly, and the outer remainder turns 6 into 0.
        const int spareBits = (6 - static_cast<int>(bytes.size() * 8 % 6)) % 6;
        // This gives 15 other spellings for one byte and 3 for two; for "abc" the loop does not
        // run.
        for (std::size_t flip = 1; flip < (1u << spareBits); ++flip) {
            std::string other = text;
            // The exclusive or touches only the low spare bits of the character's index, so the
            // result stays within the 64 letters and the bytes it spells stay the same.
            other.back() = Base64UrlAlphabet[Base64UrlAlphabet.find(text.back()) ^ flip];
            EXPECT_FALSE(devserver::Base64UrlDecode(other)) << other;
        }
    }
}

TEST_F(DevServerTest, AnyMalformedTokenIsA401WithAShortReason)
{
    // Tokens signed with the running server's own secret pass the signature check, which lets the
    // claims be what is refused.
    std::ifstream secretFile(server.Folder() + "/secret");
    std::string secret;
    std::getline(secretFile, secret);
    const auto encode = [](const std::string& text) { return devserver::Base64UrlEncode(text); };
    const std::string payload = encode(R"({"sub":"player-1"})");
    // It has 32 bytes, the length of an HMAC-SHA256 value, so a token carrying it is not turned
    // away for the signature's length.
    const std::string someSignature = encode("0123456789abcdef0123456789abcdef");
    const std::int64_t now = Now();

    // Rows about the header are assembled by hand, because SignToken takes only claims and a
    // secret. The rows that use it are properly signed, so their claims must cause the 401.
    std::vector<std::pair<std::string, std::string>> tokens{
        {"alg a number", encode(R"({"alg":256,"typ":"JWT"})") + "." + payload + "." + someSignature},
        {"alg null", encode(R"({"alg":null})") + "." + payload + "." + someSignature},
        {"alg a list", encode(R"({"alg":["HS256"]})") + "." + payload + "." + someSignature},
        {"alg none", encode(R"({"alg":"none"})") + "." + payload + "."},
        {"header a list", encode("[1]") + "." + payload + "." + someSignature},
        {"header no JSON", encode("{\"alg\":") + "." + payload + "." + someSignature},
        {"sub a number", devserver::SignToken(json{{"sub", 7}}, secret)},
        {"claims a list", devserver::SignToken(json::array({"player-1"}), secret)},
        {"exp as text", devserver::SignToken(json{{"sub", "player-1"}, {"exp", "tomorrow"}}, secret)},
        {"nbf in an hour", devserver::SignToken(json{{"sub", "player-1"}, {"nbf", now + 3600}}, secret)},
        {"nbf as text", devserver::SignToken(json{{"sub", "player-1"}, {"nbf", "now"}}, secret)},
    };
    // The signature's last character has two spare bits: three other spellings of it.
    for (std::size_t flip = 1; flip < 4; ++flip) {
        std::string respelled = token;
        // A decoder that ignored the spare bits would read the same signature from these and
        // accept them.
        respelled.back() = Base64UrlAlphabet[Base64UrlAlphabet.find(token.back()) ^ flip];
        tokens.emplace_back("signature respelled " + std::to_string(flip), respelled);
    }

    for (const auto& [what, bad] : tokens) {
        httplib::Headers headers = Identity(now);
        headers.erase("Authorization");
        headers.emplace("Authorization", "Bearer " + bad);
        auto result = client.Get(Api + "/profile", headers);
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 401) << what << ": " << result->body;
        const json body = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(body.is_object() && body.contains("error") && body["error"].is_string()) << what << ": " << result->body;
        EXPECT_LT(body["error"].get<std::string>().size(), 60u) << what;
        // httplib can put an exception's text in this header when a handler throws, so its absence
        // shows that nothing of the kind reaches the client.
        EXPECT_FALSE(result->has_header("EXCEPTION_WHAT")) << what;
    }

    // The same claims signed as they should be are fine.
    const auto good = devserver::SignToken(json{{"sub", "player-1"}, {"nbf", now - 10}, {"exp", now + 3600}}, secret);
    httplib::Headers headers = Identity(now);
    headers.erase("Authorization");
    headers.emplace("Authorization", "Bearer " + good);
    auto result = client.Get(Api + "/profile", headers);
    ASSERT_TRUE(result);
    // This is the control for the table above: it proves that the secret was read correctly and
    // that the server accepts SignToken's work.
    EXPECT_EQ(result->status, 200) << result->body;
}

TEST_F(DevServerTest, AFailureInsideAHandlerIsAFixedShortAnswer)
{
    // The level must be stored first, since the UPDATE below changes only rows that exist; without
    // one the list would be empty and nothing would throw.
    ASSERT_EQ(Put("/levels/1-1", LevelUpdate), 204);
    // A stored box list that is no JSON makes reading the levels throw.
    devserver::Database(server.Folder() + "/game.db").Execute("UPDATE levels SET coin_boxes = '[not json'");

    auto result = client.Get(Api + "/levels", Identity());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500);
    EXPECT_EQ(json::parse(result->body, nullptr, false), json::parse(R"({"error":"internal error"})"));
    EXPECT_FALSE(result->has_header("EXCEPTION_WHAT"));
    // The JSON library names its parse failures this way, so a match would mean that the
    // exception's text leaked into a header.
    for (const auto& [name, value] : result->headers)
        EXPECT_EQ(value.find("parse_error"), std::string::npos) << name << ": " << value;
    EXPECT_EQ(GetJson("/profile")["id"], "player-1") << "the server goes on serving";
}

TEST_F(DevServerTest, AKeptAliveConnectionServesHundredsOfRequests)
{
    httplib::Client keeping(server.BaseUrl());
    keeping.set_keep_alive(true);
    int connections = 0;
    // The callback runs for each socket the client opens, which makes it a count of connections.
    keeping.set_socket_options([&connections](socket_t) { ++connections; });
    for (int request = 0; request < 150; ++request) {
        auto result = keeping.Get(Api + "/profile", Identity());
        ASSERT_TRUE(result) << "request " << request;
        ASSERT_EQ(result->status, 200) << "request " << request;
    }
    // If the server closed the connection after some number of requests, the client would quietly
    // reconnect and every request would still succeed; only the count reveals it.
    EXPECT_EQ(connections, 1);
}

TEST_F(DevServerTest, FortySlowClientsDoNotStarveAPlayer)
{
    // Twenty connect and say nothing; twenty send a request a byte at a time for as long as the
    // test lasts.
    std::vector<RawConnection> silent;
    // Both vectors are declared before the thread, so they are destroyed after it has stopped and
    // joined. The other order would let it send through connections that no longer exist.
    std::vector<RawConnection> trickling;
    for (int i = 0; i < 20; ++i) {
        // Growing a vector moves the connections, and a moved-from one gives up its socket, so no
        // descriptor is closed early or twice.
        silent.emplace_back(server.Port());
        trickling.emplace_back(server.Port());
        ASSERT_TRUE(silent.back().Connected() && trickling.back().Connected());
    }
    // At five bytes a second the 4000 byte header alone takes over thirteen minutes, and the text
    // has no closing blank line, so these requests are never complete.
    const std::string request = "GET " + Api + "/profile HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(4000, 'z');
    // Leaving the test makes the jthread request a stop and join, and the loop checks for that
    // before each byte.
    std::jthread trickle([&trickling, &request](std::stop_token stop) {
        for (std::size_t at = 0; !stop.stop_requested() && at < request.size(); ++at) {
            for (auto& connection : trickling)
                connection.Send(request.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });

    // Generous: the answer takes milliseconds when a worker is free.
    client.set_read_timeout(10);
    // All forty connections are still open at this point, so a server that gave each one a worker
    // until its request was complete would need more than forty to answer in time.
    auto result = client.Get(Api + "/profile", Identity());
    ASSERT_TRUE(result) << "the player's request is answered: " << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
}

TEST(DevServerCommandTest, ServeRefusesAPortInUseOrOutOfRange)
{
    DevServerProcess first;
    const std::string folder = first.Folder();
    struct Case {
        const char* what;
        std::string port;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"in use", std::to_string(first.Port()), "in use"},
        {"above 65535", "99999", "0 to 65535"},
        {"negative", "-1", "0 to 65535"},
        {"not a number", "80a", "0 to 65535"},
    };
    for (const auto& c : cases) {
        // Generous: a refusal takes milliseconds.
        const auto outcome = DevServerProcess::Run(
            {"serve", "--port", c.port, "--db", folder + "/second.db", "--secret-file", folder + "/second-secret"},
            std::chrono::seconds(10));
        // A server that did start would run on until the time limit, so not having exited means
        // that the port was accepted.
        EXPECT_TRUE(outcome.exited) << c.what << ": still serving";
        EXPECT_NE(outcome.exitCode, 0) << c.what;
        EXPECT_NE(outcome.output.find(c.reason), std::string::npos) << c.what << ": " << outcome.output;
    }
    // The port therefore has to be settled before the database is opened; the reverse order would
    // leave a new file behind.
    EXPECT_FALSE(std::filesystem::exists(folder + "/second.db")) << "a refused server makes no database";
    EXPECT_TRUE(httplib::Client(first.BaseUrl()).Get(Api + "/profile")) << "the first server still serves";
}

TEST(DevServerCommandTest, HelpPrintsTheUsageAndExitsCleanly)
{
    const std::vector<std::vector<std::string>> asks{{"--help"}, {"-h"}, {"serve", "--help"}, {"token", "--help"}};
    for (const auto& ask : asks) {
        const auto outcome = DevServerProcess::Run(ask);
        ASSERT_TRUE(outcome.exited) << ask.front();
        EXPECT_EQ(outcome.exitCode, 0) << ask.front() << ": " << outcome.output;
        // Help asked of a command must show that command's usage, as in "Usage: devserver serve";
        // asked of the program alone, the general line is enough.
        EXPECT_NE(outcome.output.find("Usage: devserver" + (ask.size() > 1 ? " " + ask.front() : std::string())), std::string::npos)
            << outcome.output;
    }
    EXPECT_EQ(DevServerProcess::Run({"bogus"}).exitCode, 2) << "an unknown command is still an error";
}
