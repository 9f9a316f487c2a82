/*
 * Plays short levels to check what bonuses do to coins, jumps, sounds and looks, and what the
 * level's services refuse. A test that plays places its pick-ups first, calls Build, taps to start
 * the run and lets time pass with Seconds or Frames, then reads the services the fixture holds.
 * Times and places depend on each other: a check after some seconds counts on the character having
 * reached certain pick-ups, so a changed speed or place upsets the expected values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/Levels/MissingTuningError.h"
#include "gameplay/Motion/HorizontalMoveService.h"
#include "gameplay/Player/PlayerAnimationConstants.h"
#include "platform/SceneObject.h"

using namespace Source::Scripts;
using Main::Player::PlayerAnimationConstants;

namespace Morvane::Tests {
namespace {

// Counts sources, not clips: two magnets play the same clip on two sources of the pool and give 2.
// A source may have no clip, so that is tested before the name is read.
int PlayingClips(const Source::Scripts::Services::SoundService& sound, const std::string& clip)
{
    int playing = 0;
    for (const auto& source : sound.Pool())
        playing += source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip;
    return playing;
}

} // namespace

TEST_F(LevelFixture, MagnetsWidenCoinsTwiceAndAnyEndingMagnetRestoresThem)
{
    // The radius starts at 0.3; the first magnet makes it 0.6 and the second 1.2. The first to end
    // sets it back to 0.3, not to 0.6.
    playerData->MagnetBonusConfig->Duration = 5;
    playerData->MagnetBonusConfig->RadiusMultiplier = 2;
    PlaceMagnet(2);
    PlaceMagnet(5);
    auto& far = PlaceCoin(60);
    Build();
    Tap();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(coinRadius->Radius(), 0.6f);
    EXPECT_FLOAT_EQ(far.PickRadius(), 0.3f) << "a coin out of the character's reach is left as it is";
    EXPECT_TRUE(MagnetLook().Owner().IsActiveSelf());
    Seconds(1);
    EXPECT_FLOAT_EQ(coinRadius->Radius(), 1.2f) << "two magnets multiply twice";
    EXPECT_EQ(PlayingClips(*sound, "Audio/Sounds/magnet-bonus"), 2);

    Seconds(4); // the first magnet, picked at about 0.5 s, has ended; the second ends at about 6.5 s
    EXPECT_EQ(bonuses->Timers().size(), 1u);
    EXPECT_FLOAT_EQ(coinRadius->Radius(), 0.3f) << "back to the default while the second still runs";
    EXPECT_EQ(PlayingClips(*sound, "Audio/Sounds/magnet-bonus"), 1);
    EXPECT_TRUE(MagnetLook().Owner().IsActiveSelf()) << "the second magnet is the newest bonus";
    Seconds(1.5);
    EXPECT_TRUE(bonuses->Timers().empty());
    EXPECT_TRUE(DefaultLook().Owner().IsActiveSelf());
    EXPECT_EQ(PlayingClips(*sound, "Audio/Sounds/magnet-bonus"), 0);
}

TEST_F(LevelFixture, APausedBonusServiceNeitherCountsNorAges)
{
    // Five seconds is less than the ten the level runs while the service is paused, so a timer
    // still counting would have ended by then.
    playerData->MagnetBonusConfig->Duration = 5;
    PlaceMagnet(1.5f);
    PlaceMagnet(5);
    Build();
    Tap();
    Seconds(0.5);
    ASSERT_EQ(bonuses->Timers().size(), 1u);
    const float left = bonuses->Timers().front();
    bonuses->Pause();
    Seconds(10); // runs over the second pick-up meanwhile
    EXPECT_FLOAT_EQ(bonuses->Timers().front(), left);
    EXPECT_EQ(bonuses->Timers().size(), 1u) << "a pick-up touched while paused is not counted";
    bonuses->Resume();
    Frames(1);
    EXPECT_LT(bonuses->Timers().front(), left);
}

TEST_F(LevelFixture, ADoubleJumpPickedInTheAirStopsTheRiseAndGivesAFullSetOfJumps)
{
    PlaceDoubleJump(3.4f);
    Build();
    Tap();
    Seconds(0.7);
    Tap(); // jump; the pick-up is crossed in the air
    ASSERT_FALSE(jump->IsGrounded() && jump->Velocity() < 0);
    // Waits at most 60 frames, one second, and stops at the frame in which the timer appears,
    // while the character is still in the air.
    for (int frame = 0; frame < 60 && bonuses->Timers().empty(); ++frame)
        Frames(1);
    ASSERT_EQ(bonuses->Timers().size(), 1u);
    EXPECT_FALSE(jump->IsGrounded());
    // The jump made from the ground is forgotten at the pick-up, so the next two taps both count
    // as jumps.
    EXPECT_EQ(jump->JumpsCount(), 0);
    EXPECT_TRUE(appearance->GetCurrentAnimator()->Owner().Name() == "DoubleJump");

    // In the air, the frame that takes the tap also applies its own gravity.
    const float gravityOfAFrame = 9.81f / 60;
    Tap();
    // A jump to height h starts at sqrt(2 * 9.81 * h), and one frame's gravity takes about 0.16
    // off. The tap sets the velocity and does not add to it, so the rise before it plays no part.
    EXPECT_NEAR(jump->Velocity(), std::sqrt(2 * 9.81f * playerData->JumpHeight) - gravityOfAFrame, 1e-3);
    EXPECT_EQ(PlayingClips(*sound, "Audio/Sounds/jump"), 1) << "the first jump sounds as any first jump";
    Tap();
    EXPECT_NEAR(jump->Velocity(), std::sqrt(2 * 9.81f * playerData->DoubleJumpHeight) - gravityOfAFrame, 1e-3);
    EXPECT_EQ(PlayingClips(*sound, "Audio/Sounds/double-jump"), 1);
    const float before = jump->Velocity();
    Tap();
    EXPECT_LT(jump->Velocity(), before) << "the third jump is past the bonus's allowance";
}

TEST_F(LevelFixture, TheLevelEndDeactivatesEveryBonusBeforeOthersHearOfIt)
{
    PlaceMagnet(1);
    PlaceFinish(3);
    Build();
    // Both events write into one list, so comparing it whole checks their order and that each came
    // once.
    std::vector<std::string> heard;
    auto deactivated = bonuses->BonusDeactivated().Subscribe([&](const auto&) { heard.push_back("bonus off"); });
    auto ended = endLevel->LevelEnded().Subscribe([&](Main::Levels::LevelResult) { heard.push_back("ended"); });
    Tap();
    Seconds(1.2);
    EXPECT_EQ(heard, (std::vector<std::string>{"bonus off", "ended"}));
    EXPECT_EQ(bonuses->LastBonus(), nullptr);
}

TEST_F(LevelFixture, AnAppearanceSwitchedInTheAirKeepsTheCharacterRunning)
{
    Build();
    // In the air the new look is set running whatever the old one says. On the ground the old
    // look's flag is carried over, so false stays false.
    DefaultLook().SetBool(PlayerAnimationConstants::IsRunning, false);
    DefaultLook().SetBool(PlayerAnimationConstants::IsGrounded, false);
    appearance->ShowAppearance(std::make_shared<Main::Bonuses::MagnetBonus>());
    EXPECT_TRUE(MagnetLook().GetBool(PlayerAnimationConstants::IsRunning));
    EXPECT_EQ(player->Animator(), &MagnetLook());

    MagnetLook().SetBool(PlayerAnimationConstants::IsRunning, false);
    MagnetLook().SetBool(PlayerAnimationConstants::IsGrounded, true);
    appearance->ShowAppearance(nullptr);
    EXPECT_FALSE(DefaultLook().GetBool(PlayerAnimationConstants::IsRunning)) << "on the ground it stays standing";
    // This look was last left ungrounded, so true can only have come with the switch from the
    // magnet's look.
    EXPECT_TRUE(DefaultLook().GetBool(PlayerAnimationConstants::IsGrounded));
}

TEST_F(LevelFixture, AnUnknownBonusKindHasNoAppearance)
{
    struct Shield : Main::Bonuses::IBonus {};
    Build();
    try {
        appearance->ShowAppearance(std::make_shared<Shield>());
        FAIL() << "expected a refusal";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Player appearance for bonus "), std::string::npos);
        EXPECT_NE(std::string(error.what()).find(" was not presented"), std::string::npos);
    }
}

TEST_F(LevelFixture, EveryLevelServiceThatReadsTuningRefusesToBeBuiltWithoutItAndSaysWhich)
{
    Build();
    // A PlayerData whose bonus references led nowhere: the records are left null.
    auto withoutBonuses = std::make_shared<Configs::PlayerData>();
    // The parameters are auto so that a plain nullptr can be passed as well as a record. The cases
    // leave out one record at a time, so the message can name only that one.
    auto bonusesWith = [&](auto doubleJump, auto magnet) {
        return std::make_shared<Main::Bonuses::BonusService>(
            Main::Bonuses::BonusService::Parameters{triggers, startLevel, endLevel, sound, doubleJump, magnet, &engine.Time()});
    };
    auto jumpWith = [&](std::shared_ptr<Configs::PlayerData> data) {
        return std::make_shared<Main::Services::JumpService>(Main::Services::JumpService::Parameters{input, bonuses, startLevel,
            endLevel, std::move(data), playerObject->GetComponentHandle<platform::Rigidbody2D>(),
            playerObject->GetComponentHandle<platform::CapsuleCollider2D>(), sound, &engine});
    };
    struct Case {
        const char* record;
        // Building waits in a function so that the exception is thrown inside the loop's try and
        // not while the table is made.
        std::function<void()> build;
    };
    const Case cases[] = {
        {"PlayerData", [&] { std::make_shared<Main::Services::HorizontalMoveService>(nullptr); }},
        {"PlayerData", [&] { jumpWith(nullptr); }},
        {"DoubleJumpBonusConfig", [&] { jumpWith(withoutBonuses); }},
        {"DoubleJumpBonusConfig", [&] { bonusesWith(nullptr, playerData->MagnetBonusConfig); }},
        {"MagnetBonusConfig", [&] { bonusesWith(playerData->DoubleJumpBonusConfig, nullptr); }},
        {"MagnetBonusConfig", [&] {
             std::make_shared<Main::Bonuses::CoinsPickRadiusAdjustService>(
                 Main::Bonuses::CoinsPickRadiusAdjustService::Parameters{bonuses, startLevel, endLevel, nullptr, coins, playerObject->GetHandle()});
         }},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A case that builds, or names the wrong record, is noted and the loop goes on. An
        // exception of another type is not caught here and ends the test.
        try {
            cases[i].build();
            ADD_FAILURE() << "case " << i << " was built without its " << cases[i].record;
        } catch (const Main::Levels::MissingTuningError& error) {
            EXPECT_EQ(error.what(), "The level cannot be built: the " + std::string(cases[i].record) + " record is missing")
                << "case " << i;
        }
    }
}


// Only the coins the character can reach are resized, so a magnet's start and end cost the same
// on a level of ten coins and of ten thousand; a coin further on has the radius of the moment by
// the time the character can touch it, and one passed while widened is put back as it comes near
// again.
TEST_F(LevelFixture, AMagnetResizesTheCoinsNearTheCharacterAndEachFurtherOneBeforeItIsReached)
{
    // The magnet's 30 s outlast the 20.6 s played, so it still runs when the far coin is reached.
    playerData->MagnetBonusConfig->Duration = 30;
    playerData->MagnetBonusConfig->RadiusMultiplier = 2;
    PlaceMagnet(2);
    auto& near = PlaceCoin(4.5f);
    auto& far = PlaceCoin(40);
    Build();
    std::map<const platform::Collider2D*, float> touchedAt;
    // emplace keeps the place of the first touch and ignores later ones by the same collider.
    auto touches = triggers->TriggerEntered().Subscribe([&](platform::Collider2D& other) { touchedAt.emplace(&other, PlayerPosition().x); });
    Tap();
    Seconds(0.6);
    ASSERT_FLOAT_EQ(coinRadius->Radius(), 0.6f) << "the magnet runs";
    EXPECT_FLOAT_EQ(near.PickRadius(), 0.6f) << "within reach";
    EXPECT_FLOAT_EQ(far.PickRadius(), 0.3f) << "out of reach, left alone";
    Seconds(20);
    const auto found = touchedAt.find(&far.Collider());
    ASSERT_NE(found, touchedAt.end());
    constexpr float CapsuleHalfWidth = 0.3f;
    // This expects the character's centre at 40 - 0.6 - 0.3 = 39.1. At the default radius the
    // touch would come at 39.4, outside the 0.1 allowed, so the check tells the two apart.
    EXPECT_NEAR(found->second, 40 - 0.6f - CapsuleHalfWidth, 0.1f) << "touched at the widened radius";
}

} // namespace Morvane::Tests
