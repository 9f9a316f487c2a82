#include <gtest/gtest.h>

#include "platform/Animator.h"

using namespace platform;

namespace {

std::shared_ptr<AnimatorController> Controller()
{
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

    animator.SetTrigger(death);
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Death");
    EXPECT_FALSE(animator.IsTriggerSet(death)) << "the transition used the trigger";
    animator.Advance(0.1);
    EXPECT_EQ(animator.CurrentState(), "Death");
}
