#include "gameplay/Background/BackgroundScrollService.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Other/HandleOf.h"
#include "platform/Engine.h"

namespace Source::Scripts::Main::Services {

BackgroundScrollService::BackgroundScrollService(Parameters parameters)
    : _parameters(std::move(parameters)), _middleIndex(_parameters.SpritesLoop.size() / 2)
{
    const platform::SceneObject* container = _parameters.SegmentsContainer.Get();
    _gap = {ImageWidth * (container ? container->LocalScale().x : 1.0f), 0, 0};
    BuildLoopSegments();
    if (_parameters.IsFirstLevelOnStage && !_segments.empty())
        if (platform::SpriteRenderer* first = _segments.front().Get())
            first->SetSprite(_parameters.StartSprite);
}

void BackgroundScrollService::BuildLoopSegments()
{
    platform::SceneObject* container = _parameters.SegmentsContainer.Get();
    if (!container || !_parameters.SegmentTemplate.build)
        return;
    for (std::size_t i = 0; i < _parameters.SpritesLoop.size(); ++i) {
        platform::SceneObject& segment = container->GetEngine().Instantiate(_parameters.SegmentTemplate, container);
        segment.SetPosition(BaseOffset + _gap * static_cast<float>(i));
        platform::SpriteRenderer* renderer = segment.GetComponent<platform::SpriteRenderer>();
        if (!renderer)
            renderer = &segment.AddComponent<platform::SpriteRenderer>();
        renderer->SetSprite(_parameters.SpritesLoop[i]);
        _segments.push_back(Other::HandleOf(*renderer));
    }
}

void BackgroundScrollService::Run()
{
    if (_segments.empty())
        return;
    const platform::SceneObject* player = _parameters.PlayerTransform.Get();
    const platform::SpriteRenderer* middle = _segments[_middleIndex].Get();
    if (player && middle && player->Position().x >= middle->Owner().Position().x)
        ScrollOnce();
}

void BackgroundScrollService::ScrollOnce()
{
    if (_isEnded)
        return;
    platform::SpriteRenderer* moved = _segments.front().Get();
    const platform::SpriteRenderer* last = _segments.back().Get();
    if (!moved || !last)
        return;
    moved->Owner().SetPosition(last->Owner().Position() + _gap);
    std::rotate(_segments.begin(), _segments.begin() + 1, _segments.end());
    // The start image is shown once only.
    if (moved->GetSprite() == _parameters.StartSprite && !_parameters.SpritesLoop.empty())
        moved->SetSprite(_parameters.SpritesLoop.front());
    // The end image goes on the first segment placed whose middle lies far enough past the
    // finish line that the last view, where the character stops at the finish, ends inside it;
    // from then on the row stays.
    const platform::SceneObject* end = _parameters.EndLevelTransform.Get();
    if (_parameters.IsLastLevelOnStage && end && moved->Owner().Position().x >= end->Position().x + EndImageBeyondFinish) {
        _isEnded = true;
        moved->SetSprite(_parameters.EndSprite);
    }
}

void BackgroundScrollService::Reset()
{
    // The segments go whole: a segment is only its sprite, and a row rebuilt on every revive
    // must not leave empty objects behind.
    for (const auto& segment : _segments)
        if (platform::SpriteRenderer* renderer = segment.Get())
            renderer->Owner().Destroy();
    _segments.clear();
    _isEnded = false;
    BuildLoopSegments();
}

} // namespace Source::Scripts::Main::Services
