/*
 * Reads an animation state machine from JSON and steps it frame by frame to choose the sprite to
 * show. The controller holds the states, transitions and clips; the animator holds the current
 * state, the time spent in it, the bools and the pending triggers. Setting a bool or trigger only
 * records it, and the next Advance tests the transitions against it. The sprite is worked out from
 * the state time when asked for.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

int Animator::StringToHash(std::string_view name)
{
    // FNV-1a: stable across runs and platforms, so ids can be computed once and kept.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const
{
    for (const auto& state : states)
        if (state.name == name)
            return &state;
    return nullptr;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const
{
    for (const auto& clip : clips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromContent(const Json& json, ResourceStore& store)
{
    auto controller = std::make_shared<AnimatorController>();
    // A missing field or one of the wrong kind reads as empty text or, in the next helper, as an
    // empty list, so incomplete content still gives a controller.
    auto text = [](const Json* value) { return value && value->IsString() ? value->AsString() : std::string(); };
    auto items = [](const Json* value) { return value && value->IsArray() ? value->Items() : Json::Array{}; };

    for (const auto& parameter : items(json.Find("parameters")))
        controller->parameters[Animator::StringToHash(text(parameter.Find("name")))] =
            text(parameter.Find("kind")) == "trigger" ? AnimatorParameterKind::Trigger : AnimatorParameterKind::Bool;
    for (const auto& clip : items(json.Find("clips"))) {
        AnimationClip read;
        read.name = text(clip.Find("name"));
        // A frame whose sprite does not load is left out, and later frames move up a place.
        for (const auto& frame : items(clip.Find("frames")))
            if (frame.IsString())
                if (auto sprite = store.LoadSprite(frame.AsString()))
                    read.frames.push_back(std::move(sprite));
        if (const Json* fps = clip.Find("fps"); fps && fps->IsNumber())
            read.framesPerSecond = static_cast<float>(fps->AsNumber());
        if (const Json* loop = clip.Find("loop"); loop && loop->IsBool())
            read.loop = loop->AsBool();
        controller->clips.push_back(std::move(read));
    }
    auto transitions = [&](const Json* list) {
        std::vector<Transition> read;
        for (const auto& transition : items(list)) {
            Transition t{text(transition.Find("to")), {}};
            for (const auto& condition : items(transition.Find("when"))) {
                // Holds takes a condition with zero or more seconds as a timed one, so a negative
                // delay is raised to 0 to remain timed.
                if (const Json* after = condition.Find("after"); after && after->IsNumber())
                    t.conditions.push_back({0, false, true, std::max(0.0, after->AsNumber())});
                else if (const Json* trigger = condition.Find("trigger"))
                    t.conditions.push_back({Animator::StringToHash(text(trigger)), true, true});
                else if (const Json* flag = condition.Find("bool")) {
                    const Json* is = condition.Find("is");
                    // Without a boolean "is" the flag must be true; only an "is" of false asks for
                    // false.
                    t.conditions.push_back({Animator::StringToHash(text(flag)), false, !is || !is->IsBool() || is->AsBool()});
                }
            }
            read.push_back(std::move(t));
        }
        return read;
    };
    for (const auto& state : items(json.Find("states")))
        controller->states.push_back({text(state.Find("name")), text(state.Find("clip")), transitions(state.Find("transitions"))});
    controller->anyState = transitions(json.Find("anyState"));
    controller->defaultState = text(json.Find("defaultState"));
    if (controller->defaultState.empty() && !controller->states.empty())
        controller->defaultState = controller->states.front().name;
    return controller;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    _controller = std::move(controller);
    // The state is looked up again because _current points into the states of the controller that
    // was replaced. Bools and pending triggers are kept.
    EnterState(_controller ? _controller->defaultState : std::string());
}

void Animator::SetBool(int id, bool value)
{
    const auto found = std::find_if(_bools.begin(), _bools.end(), [id](const auto& entry) { return entry.first == id; });
    if (found != _bools.end())
        found->second = value;
    else
        _bools.emplace_back(id, value);
}

bool Animator::GetBool(int id) const
{
    const auto found = std::find_if(_bools.begin(), _bools.end(), [id](const auto& entry) { return entry.first == id; });
    return found != _bools.end() && found->second;
}

void Animator::SetTrigger(int id)
{
    if (!IsTriggerSet(id))
        _triggers.push_back(id);
}

void Animator::ResetTrigger(int id) { std::erase(_triggers, id); }

bool Animator::IsTriggerSet(int id) const { return std::find(_triggers.begin(), _triggers.end(), id) != _triggers.end(); }

int Animator::PlayingClipCount() const
{
    if (!_controller)
        return 0;
    // Counts by the state's clip alone: a clip without loop that has reached its last frame still
    // counts as 1.
    return _current && _controller->FindClip(_current->clip) ? 1 : 0;
}

std::shared_ptr<Sprite> Animator::CurrentSprite() const
{
    if (!_controller)
        return nullptr;
    const AnimationClip* clip = _current ? _controller->FindClip(_current->clip) : nullptr;
    if (!clip || clip->frames.empty())
        return nullptr;
    const auto count = static_cast<long long>(clip->frames.size());
    // Four frames at 10 a second after 0.55 seconds give frame 5: 5 % 4 = 1 when looping, else the
    // last one, 3.
    long long frame = static_cast<long long>(_stateTime * clip->framesPerSecond);
    frame = clip->loop ? frame % count : std::min(frame, count - 1);
    return clip->frames[static_cast<std::size_t>(frame)];
}

bool Animator::Holds(const AnimatorController::Transition& transition) const
{
    // Every condition must hold, and a transition with none holds at once. Triggers are only
    // looked at here, not used up.
    for (const auto& condition : transition.conditions) {
        if (condition.afterSeconds >= 0) {
            if (_stateTime < condition.afterSeconds)
                return false;
            continue;
        }
        if (condition.isTrigger ? !IsTriggerSet(condition.parameter) : GetBool(condition.parameter) != condition.value)
            return false;
    }
    return true;
}

bool Animator::TryTransitions(const std::vector<AnimatorController::Transition>& transitions)
{
    for (const auto& transition : transitions) {
        // A transition to the current state is passed over; otherwise an any-state transition
        // whose bool stays set would restart the state at every frame.
        if (transition.to == _state || !Holds(transition))
            continue;
        // Only the triggers of the transition taken are used up; others stay pending for a later
        // one.
        for (const auto& condition : transition.conditions)
            if (condition.isTrigger)
                ResetTrigger(condition.parameter);
        EnterState(transition.to);
        return true;
    }
    return false;
}

void Animator::EnterState(const std::string& name)
{
    _state = name;
    // An unknown name leaves no current state, so there is no sprite, and of the transitions only
    // the any-state ones can lead out.
    _current = _controller ? _controller->FindState(name) : nullptr;
    _stateTime = 0;
}

void Animator::Advance(double seconds)
{
    if (!_controller)
        return;
    // At most one transition is taken per call, with the any-state ones tried first.
    if (!TryTransitions(_controller->anyState))
        if (_current)
            TryTransitions(_current->transitions);
    // Added after the transitions, so a state entered in this call already counts this step.
    // Delays run on scaled time: at speed 2, a delay of 1 second passes in half a second.
    _stateTime += seconds * _speed;
}

void Animator::OnFrame() { Advance(GetEngine().Time().DeltaTime()); }

} // namespace platform
