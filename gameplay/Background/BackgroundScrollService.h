#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "gameplay/Background/IBackgroundScrollService.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Template.h"

namespace Source::Scripts::Main::Services {

// The stage's backdrop: its looping images are layers, far to near, each a row of segments
// side by side that scrolls at its own share of the view's speed (the far one slowest), so
// the scenery has depth. Every frame each row is placed again around the view from the
// view's x alone, which covers a level of any length, a revive's jump back and any width of
// screen; the segments stand still in their row, so a frame moves one object a layer. The
// start image stands beside the spawn point and the end image, the finish gate, over the
// finish line, both on the ground line of the start. A stage without looping images gets no
// layers at all.
class BackgroundScrollService final : public IBackgroundScrollService {
public:
    // The stage images are 1920 pixels wide at 100 pixels a metre; layers stand on the view's
    // bottom edge. A layer has enough segments for the widest view (a 21:9 screen) plus one.
    static constexpr float ImageWidth = 19.2f;
    static constexpr float ViewHalfHeight = platform::Screen::ViewHeight / 2;
    static constexpr float ViewHalfWidth = platform::Screen::WidestViewWidth / 2;
    static constexpr std::size_t SegmentsPerLayer = 3;
    static_assert(ImageWidth * (SegmentsPerLayer - 1) >= 2 * ViewHalfWidth, "a layer's segments cover the widest view wherever it scrolls");
    // How fast each layer moves with the view, far to near; layers past these move as the nearest.
    static constexpr std::array<float, 3> LayerSpeeds{0.15f, 0.4f, 0.75f};
    // The character's body is 1.2 m high: its spawn point is that half above the ground.
    static constexpr float SpawnAboveGround = 0.6f;
    // The start sign stands this far behind the spawn point.
    static constexpr float StartSignBehind = 1.6f;
    // The pictures' posts reach this far below their ground line (the ground hides them).
    static constexpr float PostsBelowGround = 0.6f;

    struct Parameters {
        // A recipe whose root carries the segment's sprite renderer; kept, since a reset builds
        // the rows again.
        platform::Template SegmentTemplate;
        platform::Handle<platform::SceneObject> SegmentsContainer;
        // The view the layers are laid out around (the camera).
        platform::Handle<platform::SceneObject> ViewTransform;
        platform::Handle<platform::SceneObject> SpawnTransform;
        platform::Handle<platform::SceneObject> EndLevelTransform;
        std::shared_ptr<platform::Sprite> StartSprite;
        std::vector<std::shared_ptr<platform::Sprite>> Layers;
        std::shared_ptr<platform::Sprite> EndSprite;
    };

    explicit BackgroundScrollService(Parameters parameters);

    void Run() override;
    void Reset() override;

    static float SpeedOfLayer(std::size_t layer);

    // The segments of every layer, far to near, each layer's left to right after a Run.
    const std::vector<platform::Handle<platform::SpriteRenderer>>& Segments() const { return _segments; }
    const platform::Handle<platform::SpriteRenderer>& StartSign() const { return _startSign; }
    const platform::Handle<platform::SpriteRenderer>& FinishGate() const { return _finishGate; }

private:
    // A layer's segments side by side, from the row's left edge on the view's bottom edge.
    struct Row {
        platform::Handle<platform::SceneObject> object;
        // The picture's height the segments were placed for: a stage's pictures are decoded
        // after the scene is built, and their size is known from then on.
        float placedFor = -1;
    };

    void Build();
    platform::Handle<platform::SpriteRenderer> AddPicture(const std::shared_ptr<platform::Sprite>& sprite, int order, platform::SceneObject& parent);
    void PlaceMarkers();
    void PlaceSegments(std::size_t layer, const platform::SceneObject& row, float height);

    Parameters _parameters;
    std::vector<Row> _rows;
    std::vector<platform::Handle<platform::SpriteRenderer>> _segments;
    platform::Handle<platform::SpriteRenderer> _startSign;
    platform::Handle<platform::SpriteRenderer> _finishGate;
};

} // namespace Source::Scripts::Main::Services
