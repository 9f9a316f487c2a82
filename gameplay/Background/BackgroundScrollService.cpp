#include "gameplay/Background/BackgroundScrollService.h"

#include <algorithm>
#include <cmath>
#include <string>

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

platform::Handle<platform::SpriteRenderer> BackgroundScrollService::AddPicture(
    const std::shared_ptr<platform::Sprite>& sprite, int order, platform::SceneObject& parent)
{
    platform::SceneObject& picture = parent.GetEngine().Instantiate(_parameters.SegmentTemplate, &parent);
    platform::SpriteRenderer* renderer = picture.GetComponent<platform::SpriteRenderer>();
    if (!renderer)
        renderer = &picture.AddComponent<platform::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetOrderInLayer(order);
    return Other::HandleOf(*renderer);
}

void BackgroundScrollService::Build()
{
    platform::SceneObject* container = _parameters.SegmentsContainer.Get();
    if (!container || !_parameters.SegmentTemplate.build || _parameters.Layers.empty())
        return;
    for (std::size_t layer = 0; layer < _parameters.Layers.size(); ++layer) {
        platform::SceneObject& row = container->CreateChild("Layer " + std::to_string(layer));
        _rows.push_back({row.GetHandle()});
        for (std::size_t i = 0; i < SegmentsPerLayer; ++i)
            _segments.push_back(AddPicture(_parameters.Layers[layer], static_cast<int>(layer), row));
    }
    if (_parameters.StartSprite)
        _startSign = AddPicture(_parameters.StartSprite, MarkerOrder, *container);
    if (_parameters.EndSprite)
        _finishGate = AddPicture(_parameters.EndSprite, MarkerOrder, *container);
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

void BackgroundScrollService::PlaceSegments(std::size_t layer, const platform::SceneObject& row, float height)
{
    // Placed in the world beside the row where it stands now; the row carries them from here on.
    const platform::Vector3 left = row.Position();
    for (std::size_t i = 0; i < SegmentsPerLayer; ++i)
        if (platform::SpriteRenderer* segment = _segments[layer * SegmentsPerLayer + i].Get())
            segment->Owner().SetPosition({left.x + (static_cast<float>(i) + 0.5f) * ImageWidth, left.y + height / 2, 0});
}

void BackgroundScrollService::Run()
{
    const platform::SceneObject* view = _parameters.ViewTransform.Get();
    const platform::SceneObject* container = _parameters.SegmentsContainer.Get();
    if (!view || !container)
        return;
    const platform::Vector3 viewAt = view->Position();
    // The rows are the container's children: placed in its frame of reference, worked out once.
    const platform::SceneObject::Placement placement = container->WorldPlacement();
    for (std::size_t layer = 0; layer < _rows.size(); ++layer) {
        platform::SceneObject* row = _rows[layer].object.Get();
        if (!row)
            continue;
        // A layer that moves with a share s of the view's speed has scrolled by viewX * s past
        // its picture; the row's first segment is the one that covers the view's left edge.
        const float scrolled = viewAt.x * SpeedOfLayer(layer);
        const float first = std::floor((scrolled - ViewHalfWidth) / ImageWidth);
        row->SetLocalPosition(placement.ToLocal({viewAt.x - scrolled + first * ImageWidth, viewAt.y - ViewHalfHeight, 0}));
        const std::shared_ptr<platform::Sprite>& picture = _parameters.Layers[layer];
        const float height = picture ? picture->WorldSize().y : 0;
        if (height != _rows[layer].placedFor) {
            PlaceSegments(layer, *row, height);
            _rows[layer].placedFor = height;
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
