/*
 * Plays whole levels through taps and simulated time and checks how they start, jump, lose, win
 * and are left. Most tests place objects, call Build() and then Record(), which turns the start,
 * attempt and end events into one list of words, so a single comparison checks their order as well
 * as their number. Distances and waiting times are chosen together from the running speed of 3
 * m/s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Services.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/Player/PlayerAnimationConstants.h"
#include "platform/SceneObject.h"

using namespace Source::Scripts;
using Main::Levels::LevelResult;
using Main::Player::PlayerAnimationConstants;

namespace Morvane::Tests {
namespace {

// Adds the event record to the level fixture; the parameterised test further down reuses it.
class LevelFlowTest : public LevelFixture {
protected:
    // Call it after Build(), since the services it subscribes to are null before, and before the
    // first tap, or the start goes unrecorded.
    void Record()
    {
        _started = startLevel->LevelStarted().Subscribe([this] { events.push_back("started"); });
        _spent = endLevel->AttemptSpent().Subscribe([this](std::int32_t left) { events.push_back("attempt " + std::to_string(left)); });
        _ended = endLevel->LevelEnded().Subscribe([this](LevelResult result) { events.push_back(result == LevelResult::Win ? "win" : "lose"); });
    }

    std::vector<std::string> events;

private:
    // Kept as members so that they last beyond Record(). Members are destroyed in reverse order,
    // so the subscriptions go before the list their handlers write to.
    platform::Subscription _started, _spent, _ended;
};

} // namespace

TEST_F(LevelFlowTest, ATapOnAButtonDoesNotStartTheLevelAndTheTapThatStartsItIsNoJump)
{
    Build();
    Record();
    TapButton();
    Seconds(1);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(PlayerPosition().x, 0, 0.01) << "the character waits for the first tap";

    Tap();
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    Seconds(1);
    // The tap that started the level is used up by the start and must not be counted as a jump
    // request as well.
    EXPECT_EQ(jump->JumpsCount(), 0);
    // The character's centre rests at 0.6, so 0.61 leaves room for physics jitter but not for a
    // jump.
    EXPECT_LT(PlayerPosition().y, 0.61f) << "no jump";
    EXPECT_NEAR(PlayerPosition().x, 3, 0.15) << "running at 3 m/s";
    EXPECT_TRUE(DefaultLook().GetBool(PlayerAnimationConstants::IsRunning));
    EXPECT_NEAR(camera->Position().x, PlayerPosition().x + 5, 1e-4);
    // The camera's height is its own offset of 3, not added to the character's 0.6, while its x
    // follows the character.
    EXPECT_FLOAT_EQ(camera->Position().y, 3);
}

TEST_F(LevelFlowTest, TwoFingersInOneFrameAreTwoJumpRequests)
{
    Build();
    int jumps = 0;
    auto counting = input->JumpPerformed().Subscribe([&] { ++jumps; });
    // Two finger ids within one frame; the test counts the input events themselves, so it does not
    // matter that no level has been started yet.
    backend.Tap({400, 600}, 0);
    backend.Tap({800, 600}, 1);
    Frames(1);
    EXPECT_EQ(jumps, 2);
}

TEST_F(LevelFlowTest, AJumpPeaksAtItsHeightAndTheRefusedTapsCueTheDoubleJumpOnce)
{
    Build();
    Tap();
    Seconds(0.5);
    const float ground = PlayerPosition().y;
    Tap();
    // 4 * 9.81 is 2 * 9.81 * 2, the square of the speed that climbs 2 m under that gravity: about
    // 6.26 m/s. It is read right after the frame that handled the tap.
    EXPECT_FLOAT_EQ(jump->Velocity(), std::sqrt(4 * 9.81f));
    float peak = ground;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        peak = std::max(peak, PlayerPosition().y);
    }
    EXPECT_NEAR(peak - ground, playerData->JumpHeight, 0.12);

    const float rising = jump->Velocity();
    Tap(); // refused: one jump before landing
    // Refused requests are counted too, which is how the third one can be recognised. The speed
    // keeps falling, so the refused tap gave no new push.
    EXPECT_EQ(jump->JumpsCount(), 2);
    EXPECT_LT(jump->Velocity(), rising);
    EXPECT_FALSE(DefaultLook().IsTriggerSet(PlayerAnimationConstants::DoubleJump));
    Tap(); // refused too, but a third request cues the double-jump animation
    EXPECT_TRUE(DefaultLook().IsTriggerSet(PlayerAnimationConstants::DoubleJump));
    // Cleared by hand, so that a cue given again by the next tap could be told from the old one.
    DefaultLook().ResetTrigger(PlayerAnimationConstants::DoubleJump);
    Tap();
    EXPECT_FALSE(DefaultLook().IsTriggerSet(PlayerAnimationConstants::DoubleJump)) << "once per airborne phase";

    Seconds(1.5);
    EXPECT_TRUE(jump->IsGrounded());
    EXPECT_EQ(jump->JumpsCount(), 0) << "landing gives the jumps back";
    EXPECT_FLOAT_EQ(jump->Velocity(), playerData->MinVelocity);
    EXPECT_NEAR(PlayerPosition().y, ground, 0.02);
}

TEST_F(LevelFlowTest, ThreeObstacleContactsSpendTheAttemptsThenLoseTheLevelAndALife)
{
    PlaceObstacle(4);
    Build();
    Record();
    Tap();
    // The handler reads the fill while the event is being raised, so the test also requires the
    // attempts to be updated before the event: the first value is 2/3, not 1.
    std::vector<float> fills;
    auto fill = endLevel->AttemptSpent().Subscribe([&](std::int32_t) { fills.push_back(endLevel->AttemptsFill()); });
    for (int contact = 0; contact < 3; ++contact) {
        // Contact comes at about x = 3.45, or 1.15 s into the run, so two seconds are enough for
        // one contact per pass.
        Seconds(2);
        playerObject->SetPosition({0, 0.6f, 0}); // back before the obstacle, as a revive would
    }
    EXPECT_EQ(events, (std::vector<std::string>{"started", "attempt 2", "attempt 1", "attempt 0", "lose"}));
    EXPECT_EQ(fills, (std::vector<float>{2.0f / 3, 1.0f / 3, 0.0f}));
    // The three attempts together cost one life, 3 to 2; the single contacts cost none.
    EXPECT_EQ(health->CurrentHealth(), 2);
    // The trigger may still be waiting or the animator may already have used it to enter the
    // state, depending on the frame, so either counts.
    EXPECT_TRUE(DefaultLook().IsTriggerSet(PlayerAnimationConstants::Death) || DefaultLook().CurrentState() == "Death");
    EXPECT_FALSE(DefaultLook().GetBool(PlayerAnimationConstants::IsRunning));
    EXPECT_FALSE(endLevel->IsForceQuit());
}

TEST_F(LevelFlowTest, AContactDuringARevivesCostsNothing)
{
    PlaceObstacle(2);
    Build();
    Record();
    Tap();
    endLevel->SetRevive(true);
    // The obstacle is reached at x = 1.45, after about half a second, so the contact surely falls
    // within the revive.
    Seconds(1.5);
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
}

TEST_F(LevelFlowTest, TheFinishWinsOncePausesTheMusicForTheJingleAndOpensTheLevel)
{
    PlaceFinish(3);
    Build();
    Record();
    // Music has to be playing first, or the pause during the jingle and the return after it could
    // not be observed.
    music->PlayMusicForStage("stage-1");
    Tap();
    // The finish begins at 2.5 and the character's edge meets it at x = 2.2, about 0.73 s after
    // the start.
    Seconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "win"}));
    EXPECT_EQ(cache->LastOpenedLevelId(), "1-1");
    EXPECT_TRUE(music->Source()->IsPaused());
    EXPECT_TRUE(std::any_of(sound->Pool().begin(), sound->Pool().end(), [](const auto& source) {
        return source->IsPlaying() && source->Clip()->Name() == "Audio/Sounds/level-win";
    }));
    EXPECT_EQ(health->CurrentHealth(), 3);

    endLevel->WinLevel();
    endLevel->LoseLevel();
    EXPECT_EQ(events.size(), 2u) << "an ended level stays ended";
    // 1 + 1.8 = 2.8 s have then passed, just beyond the jingle's end at about 2.75 s.
    Seconds(1.8); // the jingle began at about 0.75 s and lasts 2 s
    EXPECT_FALSE(music->Source()->IsPaused());
    EXPECT_TRUE(music->Source()->IsPlaying());
}

TEST_F(LevelFlowTest, LeavingARunningLevelIsALossWithForceQuitAndLeavingBeforeOrAfterIsNothing)
{
    Build();
    Record();
    Tap();
    // Removing the service stands for leaving the scene: a level that was started and not yet
    // ended is then closed as a loss, which costs a life.
    Infrastructure::Services::Container().Unregister<Main::Services::IEndLevelService>();
    EXPECT_EQ(events, (std::vector<std::string>{"started", "lose"}));
    EXPECT_TRUE(endLevel->IsForceQuit());
    EXPECT_EQ(health->CurrentHealth(), 2);
}

TEST_F(LevelFlowTest, LeavingBeforeTheFirstTapChangesNothing)
{
    Build();
    Record();
    Infrastructure::Services::Container().Unregister<Main::Services::IEndLevelService>();
    // With no start there is no run to lose, so the same removal raises no event and takes no
    // life.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(health->CurrentHealth(), 3);
}

// Leaving the level scene from a handler of the level's end, as the way back to the menu does:
// the scene change disposes the end-of-level service while its event is still being raised.
class LeavingAtTheEndTest : public LevelFlowTest, public ::testing::WithParamInterface<LevelResult> {};

TEST_P(LeavingAtTheEndTest, AHandlerThatLeavesTheSceneDoesNotEndTheLevelASecondTime)
{
    const bool win = GetParam() == LevelResult::Win;
    Build();
    Record();
    // Removes the service from inside its own event. Were the level not yet marked as ended, this
    // would add a second "lose" and set the force quit flag, even after a win.
    auto leave = endLevel->LevelEnded().Subscribe(
        [](LevelResult) { Infrastructure::Services::Container().Unregister<Main::Services::IEndLevelService>(); });
    Tap();
    if (win)
        endLevel->WinLevel();
    else
        endLevel->LoseLevel();
    EXPECT_EQ(events, (std::vector<std::string>{"started", win ? "win" : "lose"}));
    EXPECT_FALSE(endLevel->IsForceQuit());
    EXPECT_EQ(health->CurrentHealth(), win ? 3 : 2) << "a loss costs one life, a win none";
    // Shows that the handler really ran; otherwise the checks above would pass without testing
    // anything.
    EXPECT_FALSE(Infrastructure::Services::Container().IsRegistered<Main::Services::IEndLevelService>());
}

// Runs the test once for each result and names the runs Win and Loss instead of by number.
INSTANTIATE_TEST_SUITE_P(WinAndLoss, LeavingAtTheEndTest, ::testing::Values(LevelResult::Win, LevelResult::Lose),
    [](const ::testing::TestParamInfo<LevelResult>& info) { return info.param == LevelResult::Win ? "Win" : "Loss"; });

} // namespace Morvane::Tests
