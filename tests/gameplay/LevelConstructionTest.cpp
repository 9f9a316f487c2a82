/*
 * Checks what building a level from its map leaves behind, and how the boxes and coins on it then
 * pay out. Saved progress and the choice of map are set before Build(), which works from them;
 * afterwards the tests step frames and compare the progress cache, the balance and the scene
 * objects. The last test skips Build() and calls the factory directly, to see the reason it gives
 * for each refusal.
 */
#include <gtest/gtest.h>

#include "gameplay/GameFactory/LevelMapError.h"
#include "gameplay/MapLevelFixture.h"
#include "gameplay/Other/DestroyHandler.h"
#include "gameplay/Player/PlayerAppearance.h"
#include "platform/SceneObject.h"
#include "platform/headless/LogCapture.h"

using namespace Source::Scripts;

namespace Morvane::Tests {
namespace {

// Searches the handles in order and returns the object carrying the matching box. An unknown id
// throws instead of yielding null, so the test fails at the lookup and callers can chain calls on
// the result.
template <class Box>
platform::SceneObject& BoxWithId(const std::vector<platform::Handle<Box>>& boxes, const std::string& id)
{
    for (const auto& box : boxes)
        if (box->Id == id)
            return box->Owner();
    throw std::out_of_range("no box " + id);
}

} // namespace

TEST_F(MapLevelFixture, BoxesThatEarlierPlaysOpenedAreHiddenAtBuildAndTheRunStartsFromTheirList)
{
    auto entry = Progress::LevelProgressData::New("t-1", "stage-1");
    entry->WithLivesBoxesCollected(MakeArray<std::string>({"L1"}));
    cache->PlayerProgress()->WithLevelsProgress(MakeArray<std::shared_ptr<Progress::LevelProgressData>>({entry}));
    Build();

    EXPECT_EQ(cache->CurrentLevelId(), "t-1");
    EXPECT_EQ(cache->CurrentStageId(), "stage-1");
    EXPECT_EQ(cache->CollectedLivesBoxesIds(), entry->CollectedLivesBoxesIds) << "the entry's own list";
    // The entry was given no coins boxes, so this list stays unset although the lives list is
    // taken over.
    EXPECT_FALSE(cache->CollectedCoinsBoxesIds());
    EXPECT_FALSE(BoxWithId(map->LivesBoxes(), "L1").IsActiveSelf());
    EXPECT_TRUE(BoxWithId(map->LivesBoxes(), "L2").IsActiveSelf());
    EXPECT_TRUE(BoxWithId(map->CoinsBoxes(), "C1").IsActiveSelf());
    EXPECT_EQ(map->LivesBoxes().size(), 2u) << "hidden boxes are still the map's";
    // L1 is already hidden; destroying L2 takes the count from 2 to 1, so the box still counted is
    // the inactive one.
    BoxWithId(map->LivesBoxes(), "L2").Destroy();
    Frames(1);
    EXPECT_EQ(map->LivesBoxes().size(), 1u) << "destroyed ones are not";
    EXPECT_EQ(PlayerObject().Position().x, map->PlayerSpawnPoint()->Position().x);
}

TEST_F(MapLevelFixture, ANewLevelHasNoBoxListsAndEachOpenedBoxPaysOnceIntoAListOfItsOwn)
{
    // A life is spent beforehand to leave room for what the lives box pays; with full lives its
    // payment might not show.
    health->TrySpend(1);
    Build();
    EXPECT_FALSE(cache->CollectedLivesBoxesIds());
    EXPECT_FALSE(cache->CollectedCoinsBoxesIds());
    Tap();
    ASSERT_TRUE(RunUntil([&] { return PlayerObject().Position().x > 8.5f; }, 3));
    // A fatal assertion, because the next line dereferences the list, which was unset until the
    // first box opened.
    ASSERT_TRUE(cache->CollectedLivesBoxesIds());
    EXPECT_EQ(*cache->CollectedLivesBoxesIds(), std::vector<std::string>{"L1"});
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(*cache->CollectedCoinsBoxesIds(), std::vector<std::string>{"C1"});
    EXPECT_EQ(balance->Balance(), 1 + 7) << "the coin on the way and the coins box's 7";
}

TEST_F(MapLevelFixture, ABoxTouchedTwiceOpensAtOnceHidesAtItsDelayAndPaysOnce)
{
    Build();
    platform::SceneObject& box = BoxWithId(map->CoinsBoxes(), "C1");
    const platform::Vector3 outside = PlayerObject().Position();
    // Placing the character is not enough: the frame after it lets physics notice the new contact.
    // No tap is made in this test, so these placements are what brings the character to the box.
    auto moveInto = [&](platform::Vector3 at) {
        PlayerObject().SetPosition(at);
        Frames(1);
    };
    moveInto({6.5f, outside.y, 0});
    // Read after the frame that made the contact, so it can be late by up to a frame; the
    // tolerance of 1.5 frames below allows for that.
    const double touched = engine.Time().Time();
    Frames(2);
    moveInto(outside);
    Frames(2);
    moveInto({6.5f, outside.y, 0}); // the second touch, 0.1 s after the first

    EXPECT_EQ(balance->Balance(), 7);
    EXPECT_EQ(*cache->CollectedCoinsBoxesIds(), std::vector<std::string>{"C1"}) << "listed once";
    EXPECT_EQ(box.GetComponentInChildren<platform::Animator>()->CurrentState(), "Open");
    ASSERT_TRUE(RunUntil([&] { return !box.IsActiveSelf(); }, 2));
    // Six frames, 0.1 s, separate the touches. A delay restarted by the second touch would end
    // near 1.1 s, well outside 1.0 ± 0.025.
    EXPECT_NEAR(engine.Time().Time() - touched, 1.0, 1.5 / 60) << "the map's Delay from the first touch, not the second";
}

TEST_F(MapLevelFixture, ACoinCountsOnceHoweverOftenTouchedAndTheCountStopsAtTheMapsCoins)
{
    UseMap("coins");
    Build();
    // The first coin's removal is held back, so the character can touch it again.
    Main::Other::CallbackList held;
    auto* first = map->Coins().front().Get();
    // Nothing raises this list during the test, so the scheduled removal never comes and the coin
    // stays in the scene to be touched again.
    first->Owner().GetComponent<Main::Other::DestroyHandler>()->ScheduleDestroy(held);
    Tap();
    ASSERT_TRUE(RunUntil([&] { return coinsCollect->CollectedCoinsAmount() == 10; }, 3));
    Seconds(0.5);
    // Puts the character back before the first coin, keeping its height so that it goes on running
    // along the ground.
    PlayerObject().SetPosition({2, PlayerObject().Position().y, 0});
    Seconds(1);
    // Without this check the unchanged count below would prove nothing, since the character might
    // not have reached the coin a second time.
    ASSERT_GT(PlayerObject().Position().x, 4) << "ran through the first coin again";
    EXPECT_TRUE(first->Owner().IsActiveSelf());
    EXPECT_EQ(coinsCollect->CollectedCoinsAmount(), 10);
    EXPECT_EQ(balance->Balance(), 10);

    // The developer's win button pays what is left; here nothing is, yet the coins are paid.
    coinsCollect->CollectCoins(5);
    // Balance and count part here: 10 + 5 makes 15 paid, while the count is held at the map's 10
    // coins.
    EXPECT_EQ(balance->Balance(), 15);
    EXPECT_EQ(coinsCollect->CollectedCoinsAmount(), 10);
}

TEST_F(MapLevelFixture, AWidenedCoinFliesToTheCharactersFeetShrinkingAndHidesWhenTheFlightEnds)
{
    UseMap("coins");
    Build();
    Main::Coin* coin = map->Coins().front().Get();
    platform::SceneObject& object = coin->Owner();
    coin->AdjustPickRadius(1.6f); // a magnet's radius: the flight replaces the instant removal
    // Taken before any frame runs, because the wait below recognises the flight by the coin
    // leaving this point.
    const platform::Vector2 start = object.Position().XY();
    ASSERT_TRUE(RunUntil([&] { return object.Position().XY() != start; }, 0.5));
    const double flightStart = engine.Time().Time();
    const platform::Vector2 feet = PlayerObject().Position().XY() - platform::Vector2{0, PlayerObject().LocalScale().y};
    // The flight's length is measured to the character's position but its direction is toward the
    // feet, so the coin need not end exactly on either point. The checks below therefore test
    // length and direction separately.
    const float reach = (PlayerObject().Position().XY() - start).Length(); // travelled in the flight's time

    Seconds(0.2);
    object.GetComponent<Main::Other::DestroyHandler>()->DestroySafe(); // an instant removal mid-flight
    EXPECT_TRUE(object.IsActiveSelf()) << "the scheduled removal wins";
    EXPECT_EQ(coinsCollect->CollectedCoinsAmount(), 1);

    platform::Vector3 last = object.Position();
    platform::Vector3 lastScale = object.LocalScale();
    // Both values are saved before each frame, so after the loop they hold the last state seen
    // while the coin was still active. The one-second limit ends the loop if the coin never hides.
    while (object.IsActiveSelf() && engine.Time().Time() - flightStart < 1) {
        last = object.Position();
        lastScale = object.LocalScale();
        Frames(1);
    }
    EXPECT_NEAR(engine.Time().Time() - flightStart, 0.5, 1.5 / 60) << "hidden when the move time is over";
    const platform::Vector2 moved = last.XY() - start;
    const platform::Vector2 toFeet = feet - start;
    EXPECT_NEAR(moved.Length(), reach, reach * 0.05f);
    // The cross product is zero when both vectors lie on one line, and the dot product after it
    // rules out the opposite way. With moved (-1, -1) and toFeet (-2, -2) the cross product is 2 -
    // 2 = 0 and the dot product is 4.
    EXPECT_NEAR(moved.x * toFeet.y - moved.y * toFeet.x, 0, 1e-2f) << "straight toward the feet";
    EXPECT_GT(moved.x * toFeet.x + moved.y * toFeet.y, 0);
    EXPECT_EQ(lastScale, (platform::Vector3{0.05f, 0.05f, 0})) << "shrunk to the map's MinScale";
}

TEST_F(MapLevelFixture, TheFactoryBuildsTheCharacterFromItsTemplate)
{
    Build();
    EXPECT_TRUE(PlayerObject().GetComponent<platform::Rigidbody2D>());
    EXPECT_FLOAT_EQ(PlayerObject().GetComponent<platform::CapsuleCollider2D>()->Height(), 1.2f);
    ASSERT_TRUE(player->Animator());
    // The player must expose the animator of the look being shown, which right after the build is
    // the default one.
    EXPECT_EQ(player->Animator(), player->Appearance().GetCurrentAnimator());
    EXPECT_EQ(player->Animator()->Owner().Name(), "Default");
}

TEST_F(MapLevelFixture, ALevelThatCannotBeBuiltIsRefusedWithItsReasonAndChangesNothing)
{
    platform::LogCapture log;
    // This level has an id and a map but was added to no stage, so the missing stage is what the
    // factory has to refuse.
    auto stray = std::make_shared<Configs::LevelData>();
    stray->Id = "nowhere";
    stray->Map = "Maps/run";
    try {
        factory->CreateLevel(stray);
        // Reached only when no exception came; without it a level that was built by mistake would
        // pass unnoticed.
        ADD_FAILURE() << "a level of no stage was built";
    } catch (const Infrastructure::GameFactory::LevelMapError& error) {
        EXPECT_STREQ(error.what(), "The level 'nowhere' belongs to no stage and cannot be built");
    }
    EXPECT_FALSE(cache->CurrentLevelId());

    levelData->Map = "Maps/missing";
    try {
        factory->CreateLevel(levelData);
        ADD_FAILURE() << "a level without its map was built";
    } catch (const Infrastructure::GameFactory::LevelMapError& error) {
        EXPECT_STREQ(error.what(), "The level 't-1' cannot be built: Level map 'Maps/missing.tmj' does not exist");
    }
    // The capture covers both attempts, so a single entry also shows that the refusal for the
    // missing stage logged no error.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Level map 'Maps/missing.tmj' does not exist"});
}

} // namespace Morvane::Tests
