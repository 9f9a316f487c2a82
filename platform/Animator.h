#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Json.h"
#include "platform/ResourceStore.h"
#include "platform/Sprite.h"

namespace platform {

// A sequence of sprites played at a frame rate.
struct AnimationClip {
    std::string name;
    std::vector<std::shared_ptr<Sprite>> frames;
    float framesPerSecond = 12;
    bool loop = true;
};

enum class AnimatorParameterKind { Bool, Trigger };

// States, their clips and the transitions between them on parameters: the content that tells
// an animator what to show. Read from a JSON record:
//   {"parameters": [{"name": "IsRunning", "kind": "bool"}, {"name": "Win", "kind": "trigger"}],
//    "clips": [{"name": "run", "frames": ["Sprites/…"], "fps": 12, "loop": true}],
//    "states": [{"name": "Idle", "clip": "idle",
//                "transitions": [{"to": "Run", "when": [{"bool": "IsRunning", "is": true}]}]}],
//    "anyState": [{"to": "Death", "when": [{"trigger": "Death"}]}],
// A condition {"after": 0.1} holds once the state has played that many seconds (a landing's
// squash, then the run).
//    "defaultState": "Idle"}
class AnimatorController {
public:
    static constexpr std::string_view ContentTypeName = "AnimatorController";

    struct Condition {
        int parameter;
        bool isTrigger;
        bool value; // the bool's wanted value
        double afterSeconds = -1; // when not negative, the state's time instead of a parameter
    };
    struct Transition {
        std::string to;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        std::string clip;
        std::vector<Transition> transitions;
    };

    std::map<int, AnimatorParameterKind> parameters;
    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> anyState;
    std::string defaultState;

    const State* FindState(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

    static std::shared_ptr<AnimatorController> FromContent(const Json& json, ResourceStore& store);
};

// Plays its controller's states on its object. Parameters are addressed by the id of their
// name (StringToHash); triggers stay set until a transition uses them.
class Animator : public Component {
public:
    static int StringToHash(std::string_view name);

    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    void SetController(std::shared_ptr<AnimatorController> controller);

    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    const std::string& CurrentState() const { return _state; }
    // The clips playing on the first layer: 1 while the current state has a clip.
    int PlayingClipCount() const;
    // The sprite to show now, or null.
    std::shared_ptr<Sprite> CurrentSprite() const;

    // Takes any transitions the parameters allow and moves the clip on by the time given.
    void Advance(double seconds);

protected:
    void OnFrame() override;

private:
    bool Holds(const AnimatorController::Transition& transition) const;
    bool TryTransitions(const std::vector<AnimatorController::Transition>& transitions);
    void EnterState(const std::string& name);

    std::shared_ptr<AnimatorController> _controller;
    // An animator has a handful of parameters, read every frame: kept side by side, not in a
    // tree's nodes scattered over the heap.
    std::vector<std::pair<int, bool>> _bools;
    std::vector<int> _triggers; // those set
    std::string _state;
    // The controller's record of the state, found once on entering it (the controller is
    // kept, and never changes once read).
    const AnimatorController::State* _current = nullptr;
    double _stateTime = 0;
    float _speed = 1;
};

} // namespace platform
