#include "gameplay/Background/BackgroundScrollService.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Other/HandleOf.h"
#include "platform/Engine.h"

namespace Source::Scripts::Main::Services {
namespace {

// The markers are drawn over every layer: the order after the last layer's.
constexpr int MarkerOrder = 100;

} // namespace

BackgroundScrollService::BackgroundScrollService(Parameters parameters) : _parameters(std::move(parameters))
{
    Build();
    Run();
}

float BackgroundScrollService::SpeedOfLayer(std::size_t layer) { return LayerSpeeds[std::min(layer, LayerSpeeds.size() - 1)]; }

platform::Handle<platform::SpriteRenderer> BackgroundScrollService::AddPicture(const std::shared_ptr<platform::Sprite>& sprite, int order)
{
    platform::SceneObject* container = _parameters.SegmentsContainer.Get();
    platform::SceneObject& picture = container->GetEngine().Instantiate(_parameters.SegmentTemplate, container);
    platform::SpriteRenderer* renderer = picture.GetComponent<platform::SpriteRenderer>();
    if (!renderer)
        renderer = &picture.AddComponent<platform::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetOrderInLayer(order);
    return Other::HandleOf(*renderer);
}

void BackgroundScrollService::Build()
{
    if (!_parameters.SegmentsContainer.Get() || !_parameters.SegmentTemplate.build || _parameters.Layers.empty())
        return;
    for (std::size_t layer = 0; layer < _parameters.Layers.size(); ++layer)
        for (std::size_t i = 0; i < SegmentsPerLayer; ++i)
            _segments.push_back(AddPicture(_parameters.Layers[layer], static_cast<int>(layer)));
    if (_parameters.StartSprite)
        _startSign = AddPicture(_parameters.StartSprite, MarkerOrder);
    if (_parameters.EndSprite)
        _finishGate = AddPicture(_parameters.EndSprite, MarkerOrder);
    PlaceMarkers();
}

void BackgroundScrollService::PlaceMarkers()
{
    const platform::SceneObject* spawn = _parameters.SpawnTransform.Get();
    if (!spawn)
        return;
    const float ground = spawn->Position().y - SpawnAboveGround;
    auto standOnGround = [&](const platform::Handle<platform::SpriteRenderer>& marker, float x) {
        platform::SpriteRenderer* renderer = marker.Get();
        if (!renderer || !renderer->GetSprite())
            return;
        const float height = renderer->GetSprite()->WorldSize().y * renderer->Owner().LocalScale().y;
        renderer->Owner().SetPosition({x, ground - PostsBelowGround + height / 2, 0});
    };
    standOnGround(_startSign, spawn->Position().x - StartSignBehind);
    if (const platform::SceneObject* end = _parameters.EndLevelTransform.Get())
        standOnGround(_finishGate, end->Position().x);
    else if (platform::SpriteRenderer* gate = _finishGate.Get())
        gate->Owner().SetActive(false);
}

void BackgroundScrollService::Run()
{
    const platform::SceneObject* view = _parameters.ViewTransform.Get();
    const platform::SceneObject* container = _parameters.SegmentsContainer.Get();
    if (!view || !container || _segments.empty())
        return;
    const platform::Vector3 viewAt = view->Position();
    // Every segment is the container's child: placed in its frame of reference, worked out once.
    const platform::SceneObject::Placement placement = container->WorldPlacement();
    const float viewX = viewAt.x;
    for (std::size_t layer = 0; layer < _parameters.Layers.size(); ++layer) {
        // A layer that moves with a share s of the view's speed has scrolled by viewX * s past
        // its picture; the first segment is the one that covers the view's left edge.
        const float scrolled = viewX * SpeedOfLayer(layer);
        const float first = std::floor((scrolled - ViewHalfWidth) / ImageWidth);
        for (std::size_t i = 0; i < SegmentsPerLayer; ++i) {
            platform::SpriteRenderer* segment = _segments[layer * SegmentsPerLayer + i].Get();
            if (!segment)
                continue;
            const float left = viewX - scrolled + (first + static_cast<float>(i)) * ImageWidth;
            const std::shared_ptr<platform::Sprite>& sprite = segment->GetSprite();
            const float height = sprite ? sprite->WorldSize().y : 0;
            segment->Owner().SetLocalPosition(placement.ToLocal({left + ImageWidth / 2, viewAt.y - ViewHalfHeight + height / 2, 0}));
        }
    }
}

void BackgroundScrollService::Reset()
{
    // The rows stay: they are laid out from the view alone. The markers go back to their places
    // (the spawn point may have moved).
    PlaceMarkers();
    Run();
}

} // namespace Source::Scripts::Main::Services
