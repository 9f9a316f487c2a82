#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Database.h"
#include "DevServerFixture.h"
#include "support/TempFolder.h"

using namespace Morvane::Tests::DevServer;

namespace {

constexpr std::int64_t MostCoins = 2'147'483'647;

json LevelRecord(int collectedCoins, const json& coinBoxes, const json& liveBoxes = nullptr)
{
    return json{{"attempts", 1}, {"collected_coins", collectedCoins}, {"collected_coin_boxes_ids", coinBoxes},
        {"collected_live_boxes_ids", liveBoxes}};
}

// A back end on a seed of its own: one level in the old plain form, one with coin boxes of
// amounts the shipped content never uses.
class OwnSeedTest : public DevServerTest {
protected:
    OwnSeedTest() : DevServerTest({"--seed", WriteSeed()}) {}

    static std::string WriteSeed()
    {
        static Morvane::Tests::TempFolder folder;
        const auto file = folder.Path() / "seed.json";
        std::ofstream(file) << R"({"stages": [{"in_game_id": "stage-1", "reward_amount": 30}],
            "levels": ["1-1", {"id": "1-2", "coin_boxes": [{"id": "C1", "amount": 7}, {"id": "C2", "amount": 40}]}]})";
        return file.string();
    }
};

} // namespace

// A coin box pays what the server's seed says, once per player and level, the first time the
// game reports it opened; the game cannot name its own amount.
TEST_F(DevServerTest, ACoinBoxPaysItsSeededAmountTheFirstTimeItIsReported)
{
    const struct {
        const char* what;
        const char* level;
        json record;
        std::int64_t balance;
    } updates[] = {
        {"the first report pays the box", "1-1", LevelRecord(0, {"C1"}), 5},
        {"a replay pays nothing", "1-1", LevelRecord(0, {"C1"}), 5},
        {"an unknown id pays nothing", "1-1", LevelRecord(0, {"C1", "C9", "c1", ""}), 5},
        {"a list without the box, then with it again", "1-1", LevelRecord(0, json::array()), 5},
        {"...still pays nothing", "1-1", LevelRecord(0, {"C1"}), 5},
        {"a lives box of the same id is no coin box", "1-2", LevelRecord(0, nullptr, {"C1"}), 5},
        {"the same id twice in one report pays once", "1-2", LevelRecord(0, {"C1", "C1"}), 10},
        {"coins and a box in one report", "1-3", LevelRecord(12, {"C1"}), 27},
    };
    for (const auto& update : updates) {
        ASSERT_EQ(Put(std::string("/levels/") + update.level, update.record.dump()), 204) << update.what;
        EXPECT_EQ(GetJson("/profile")["coins"], update.balance) << update.what;
    }
    EXPECT_EQ(GetJson("/levels")["levels"][0]["collected_coin_boxes_ids"], json({"C1"})) << "the list is stored as sent";

    // Another player's boxes are their own.
    token = server.TokenFor("player-2");
    ASSERT_EQ(Put("/levels/1-1", LevelRecord(0, {"C1"}).dump()), 204);
    EXPECT_EQ(GetJson("/profile")["coins"], 5);
}

TEST_F(OwnSeedTest, TheSeedNamesEachBoxsAmountAndTakesPlainLevelIds)
{
    ASSERT_EQ(Put("/levels/1-1", LevelRecord(3, {"C1"}).dump()), 204) << "a level given by its id alone";
    EXPECT_EQ(GetJson("/profile")["coins"], 3) << "has no boxes to pay";
    ASSERT_EQ(Put("/levels/1-2", LevelRecord(0, {"C2"}).dump()), 204);
    EXPECT_EQ(GetJson("/profile")["coins"], 43);
    ASSERT_EQ(Put("/levels/1-2", LevelRecord(0, {"C2", "C1"}).dump()), 204);
    EXPECT_EQ(GetJson("/profile")["coins"], 50);
    EXPECT_EQ(Put("/levels/1-3", LevelRecord(0, {"C1"}).dump()), 404) << "a level the seed does not name";
}

// Every kind of credit stops at the largest balance the game can read.
TEST_F(DevServerTest, NoCreditTakesTheBalancePastTheLargestTheGameReads)
{
    const struct {
        const char* what;
        std::function<bool()> credit; // true when the server took it
    } credits[] = {
        {"a level's best grows", [this] { return Put("/levels/1-1", LevelRecord(1000, nullptr).dump()) == 204; }},
        {"a coin box", [this] { return Put("/levels/1-2", LevelRecord(0, {"C1"}).dump()) == 204; }},
        {"a stage reward", [this] {
             auto result = client.Post(Api + "/stages/stage-1/complete", Identity());
             EXPECT_EQ(json::parse(result->body)["coins"], MostCoins) << "the answer's balance too";
             return result->status == 200;
         }},
    };
    ASSERT_EQ(GetJson("/profile")["coins"], 0) << "the player exists";
    for (const auto& [what, credit] : credits) {
        devserver::Database(server.Folder() + "/game.db").Execute("UPDATE users SET coins = 2147483645");
        ASSERT_TRUE(credit()) << what;
        EXPECT_EQ(GetJson("/profile")["coins"], MostCoins) << what;
    }
}
