/*
 * Checks how an animator changes state as its parameters are set and time passes, first on small
 * controllers written as JSON, then on the character's own controllers from the game's content. A
 * test sets a parameter by the hash of its name, calls Advance, and only then reads the new state.
 * Each step starts from the state and values the one before left, so their order matters.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/headless/LogCapture.h"

#include <string>

using namespace platform;

namespace {

std::shared_ptr<AnimatorController> Controller()
{
    // Idle has no clip and Run has one, so the clip count tells them apart. Death has no
    // transitions of its own, so nothing here leads out of it.
    const auto json = Json::Parse(R"({
        "parameters": [{"name": "IsRunning", "kind": "bool"}, {"name": "Death", "kind": "trigger"}],
        "clips": [{"name": "run", "frames": [], "fps": 10}],
        "states": [{"name": "Idle", "transitions": [{"to": "Run", "when": [{"bool": "IsRunning", "is": true}]}]},
                   {"name": "Run", "clip": "run", "transitions": [{"to": "Idle", "when": [{"bool": "IsRunning", "is": false}]}]},
                   {"name": "Death", "clip": "run"}],
        "anyState": [{"to": "Death", "when": [{"trigger": "Death"}]}],
        "defaultState": "Idle"
    })");
    ResourceStore none;
    return AnimatorController::FromContent(*json, none);
}

} // namespace

TEST(AnimatorTest, ParametersDriveTheStatesAndATriggerIsUsedOnce)
{
    Animator animator;
    animator.SetController(Controller());
    const int running = Animator::StringToHash("IsRunning");
    const int death = Animator::StringToHash("Death");
    EXPECT_EQ(running, Animator::StringToHash("IsRunning"));
    EXPECT_NE(running, death);

    EXPECT_EQ(animator.CurrentState(), "Idle");
    EXPECT_EQ(animator.PlayingClipCount(), 0);
    animator.SetBool(running, true);
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Run");
    EXPECT_EQ(animator.PlayingClipCount(), 1);

    // IsRunning is still true, so Run's own transition cannot fire and only the anyState one can
    // leave it. The state then stays Death whether or not the trigger is spent, so the trigger is
    // read as well.
    animator.SetTrigger(death);
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Death");
    EXPECT_FALSE(animator.IsTriggerSet(death)) << "the transition used the trigger";
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Death");
}

TEST(AnimatorTest, AnAfterConditionWaitsForTheStatesTimeAndCountsFromItsEntry)
{
    const auto json = Json::Parse(R"({
        "parameters": [{"name": "Go", "kind": "bool"}],
        "states": [{"name": "Land", "transitions": [{"to": "Run", "when": [{"after": 0.25}, {"bool": "Go"}]}]},
                   {"name": "Run", "transitions": [{"to": "Land", "when": [{"bool": "Go", "is": false}]}]}],
        "defaultState": "Land"
    })");
    ResourceStore none;
    Animator animator;
    animator.SetController(AnimatorController::FromContent(*json, none));
    const int go = Animator::StringToHash("Go");
    animator.SetBool(go, true);
    // Each Advance looks at the transitions before it adds its own time: these three look at 0,
    // 0.1 and 0.2 s, all short of 0.25, and the fourth looks at 0.3 s and moves on.
    for (int i = 0; i < 3; ++i)
        animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Land") << "0.2 s played when the third frame looks";
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Run");
    // One step with Go false returns to Land. Had the time of the first stay been kept, both
    // conditions would hold as soon as Go is true again, and Run would follow.
    animator.SetBool(go, false);
    animator.Advance(0.1);
    animator.SetBool(go, true);
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Land") << "the time counts again from the new entry";
}

TEST(AnimatorTest, TheCharactersControllersRunJumpDieAndWin)
{
    platform::ResourceStore content(MORVANE_CONTENT_DIR);
    for (const char* look : {"default", "double-jump", "magnet"}) {
        LogCapture log;
        auto controller = content.Load<AnimatorController>(std::string("Animations/Player-") + look);
        ASSERT_TRUE(controller) << look;
        EXPECT_TRUE(log.Lines().empty()) << "every frame of the " << look << " look exists";
        // A new animator for each look, so no parameter carries over from the last one.
        Animator animator;
        animator.SetController(controller);
        const int running = Animator::StringToHash("IsRunning");
        const int grounded = Animator::StringToHash("IsGrounded");
        animator.SetBool(grounded, true);
        animator.SetBool(running, true);
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "Run");
        EXPECT_EQ(animator.CurrentSprite()->Name(), std::string("Sprites/Player/") + look + "/run-1");
        const int rising = Animator::StringToHash("IsRising");
        // The picture is read 0.05 s and 0.15 s after the jump starts, on either side of the
        // change from take-off to rise.
        animator.SetBool(grounded, false);
        animator.SetBool(rising, true);
        animator.Advance(0.05);
        EXPECT_EQ(animator.CurrentState(), "Air");
        EXPECT_EQ(animator.CurrentSprite()->Name(), std::string("Sprites/Player/") + look + "/take-off") << "the crouch first";
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentSprite()->Name(), std::string("Sprites/Player/") + look + "/rise");
        animator.SetBool(rising, false);
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "Fall");
        animator.SetBool(grounded, true);
        // The first step enters Land, the second still finds it and the third leaves, for Run
        // because IsRunning has stayed true since the start.
        animator.Advance(0.05);
        EXPECT_EQ(animator.CurrentState(), "Land");
        animator.Advance(0.05);
        EXPECT_EQ(animator.CurrentState(), "Land") << "the squash holds for a tenth of a second";
        animator.Advance(0.05);
        EXPECT_EQ(animator.CurrentState(), "Run");
        animator.SetBool(grounded, false);
        animator.SetBool(rising, true);
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "Air");
        // From here IsGrounded stays false and IsRising true, and IsRevive is still set when Win
        // is triggered.
        animator.SetTrigger(Animator::StringToHash("DoubleJump"));
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "DoubleJump");
        animator.SetTrigger(Animator::StringToHash("Death"));
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "Death");
        animator.SetBool(Animator::StringToHash("IsRevive"), true);
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "Revive");
        animator.SetTrigger(Animator::StringToHash("Win"));
        animator.Advance(0.1);
        EXPECT_EQ(animator.CurrentState(), "Win");
    }
}
