#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "gameplay/Background/IBackgroundScrollService.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Template.h"

namespace Source::Scripts::Main::Services {

// One segment per looping image, side by side; when the character passes the middle one, the
// leftmost moves to the right end, so a short row covers a level of any length. On the last
// level of a stage the end image closes the row at the finish, and the row stops there. A
// stage without looping images gets no row at all.
class BackgroundScrollService final : public IBackgroundScrollService {
public:
    // The world position of the first segment and the width of an image, in world units: the
    // stage images are 1920 pixels wide at 100 pixels a metre.
    static constexpr platform::Vector3 BaseOffset{-6.5f, 0, 0};
    static constexpr float ImageWidth = 19.2f;
    // How far past the finish the end image's middle lies at least: the camera shows 14.6 m
    // right of the character (5 m ahead of it, half of a 19.2 m view), and the end image's
    // right edge must lie beyond that.
    static constexpr float EndImageBeyondFinish = 6.0f;

    struct Parameters {
        // A recipe whose root carries the segment's sprite renderer; kept, since a reset builds
        // the row again.
        platform::Template SegmentTemplate;
        platform::Handle<platform::SceneObject> SegmentsContainer;
        platform::Handle<platform::SceneObject> PlayerTransform;
        platform::Handle<platform::SceneObject> EndLevelTransform;
        std::shared_ptr<platform::Sprite> StartSprite;
        std::vector<std::shared_ptr<platform::Sprite>> SpritesLoop;
        std::shared_ptr<platform::Sprite> EndSprite;
        bool IsFirstLevelOnStage;
        bool IsLastLevelOnStage;
    };

    explicit BackgroundScrollService(Parameters parameters);

    void Run() override;
    void Reset() override;

    // The segments, left to right.
    const std::vector<platform::Handle<platform::SpriteRenderer>>& Segments() const { return _segments; }
    bool IsEnded() const { return _isEnded; }

private:
    void BuildLoopSegments();
    void ScrollOnce();

    Parameters _parameters;
    platform::Vector3 _gap;
    std::size_t _middleIndex;
    std::vector<platform::Handle<platform::SpriteRenderer>> _segments;
    bool _isEnded = false;
};

} // namespace Source::Scripts::Main::Services
