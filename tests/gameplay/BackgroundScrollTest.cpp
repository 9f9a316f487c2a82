/*
 * Checks the scrolling backdrop by moving a camera object, running the service by hand and
 * measuring where its segments then stand. The fixture loads a scene on a headless engine and
 * gives the service handles to a container, camera, spawn and finish, so a test steers it by
 * moving those objects. Segments come in one flat list, layer after layer with the far one first,
 * and the tests index it that way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "gameplay/Background/BackgroundScrollService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"

using Source::Scripts::Main::Services::BackgroundScrollService;

namespace Morvane::Tests {
namespace {

// Gives back a value only so that a member initialiser can call it, which puts the loading of the
// scene between the engine and the objects made in it.
bool LoadLevelScene(platform::Engine& engine)
{
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    return true;
}

class BackgroundScrollTest : public ::testing::Test {
protected:
    // At 100 pixels to a metre the layers are 10.8, 7 and 3.6 m high and 19.2 m wide, the sizes
    // the tests expect.
    BackgroundScrollTest()
    {
        // A far layer as high as the view, a middle and a near one lower.
        for (auto [name, height] : {std::pair{"far", 1080}, {"middle", 700}, {"near", 360}})
            layers.push_back(std::make_shared<platform::Sprite>(name, nullptr, 1920, height));
        spawn.SetPosition({2, -2.4f, 0});
        end.SetPosition({80, 0, 0});
    }

    // Takes the first layerCount pictures, far to near. The count must not pass the three the
    // fixture has, or the range runs past the vector's end; zero gives an empty list.
    std::unique_ptr<BackgroundScrollService> Make(std::size_t layerCount)
    {
        return std::make_unique<BackgroundScrollService>(BackgroundScrollService::Parameters{segment, container.GetHandle(), view.GetHandle(),
            spawn.GetHandle(), end.GetHandle(), start, std::vector(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(layerCount)),
            finish});
    }

    // The view at x, and the layers laid out around it.
    void ViewAt(BackgroundScrollService& service, float x)
    {
        view.SetPosition({x, 0, 0});
        service.Run();
    }

    // Where the layer's picture point under the view's centre is, in the picture's own metres:
    // it moves by the layer's share of the view's movement.
    static float PictureUnderView(const BackgroundScrollService& service, std::size_t layer, float viewX)
    {
        // A segment is placed by its centre, so its left edge is half a picture further left. The
        // left edge counts as inside and the right one does not, so the answer runs from 0 to just
        // under 19.2; -1 means that no segment is under the view.
        for (std::size_t i = 0; i < BackgroundScrollService::SegmentsPerLayer; ++i) {
            const auto& segment = service.Segments()[layer * BackgroundScrollService::SegmentsPerLayer + i];
            const float left = segment->Owner().Position().x - BackgroundScrollService::ImageWidth / 2;
            if (viewX >= left && viewX < left + BackgroundScrollService::ImageWidth)
                return viewX - left;
        }
        return -1;
    }

    // Members are made in this order and destroyed in the reverse one. The engine comes first
    // because the backend, the scene and the objects all need it.
    platform::Engine engine{platform::headless::Devices()};
    platform::headless::HeadlessBackend backend{engine};
    bool sceneLoaded = LoadLevelScene(engine);
    platform::SceneObject& container = engine.CreateObject("Background");
    platform::SceneObject& view = engine.CreateObject("Camera");
    platform::SceneObject& spawn = engine.CreateObject("Spawn");
    platform::SceneObject& end = engine.CreateObject("Finish");
    platform::Template segment{"Segment", [](platform::SceneObject& root) { root.AddComponent<platform::SpriteRenderer>(); }};
    std::vector<std::shared_ptr<platform::Sprite>> layers;
    std::shared_ptr<platform::Sprite> start = std::make_shared<platform::Sprite>("start", nullptr, 260, 420);
    std::shared_ptr<platform::Sprite> finish = std::make_shared<platform::Sprite>("end", nullptr, 520, 520);
};

TEST_F(BackgroundScrollTest, EveryLayerCoversTheViewWhereverItIsAndScrollsAtItsOwnSpeed)
{
    auto service = Make(3);
    ASSERT_EQ(service->Segments().size(), 9u);
    // The places take in the origin, exactly one picture width, a long run and a point left of the
    // origin. At 20000 neighbouring floats are already about 0.002 apart.
    for (float x : {0.0f, 7.3f, 19.2f, 100.0f, 1234.5f, 20000.0f, -30.0f}) {
        ViewAt(*service, x);
        for (std::size_t layer = 0; layer < 3; ++layer) {
            float leftmost = 1e9f, rightmost = -1e9f;
            for (std::size_t i = 0; i < BackgroundScrollService::SegmentsPerLayer; ++i) {
                const platform::SceneObject& owner = service->Segments()[layer * 3 + i]->Owner();
                leftmost = std::min(leftmost, owner.Position().x - 9.6f);
                rightmost = std::max(rightmost, owner.Position().x + 9.6f);
                // The view is 10.8 m high and centred on y = 0, so its bottom is at -5.4. A
                // layer's bottom is its centre less half its height.
                const float height = layer == 0 ? 10.8f : layer == 1 ? 7.0f : 3.6f;
                EXPECT_NEAR(owner.Position().y - height / 2, -5.4f, 1e-4f) << "a layer stands on the view's bottom edge";
            }
            EXPECT_LE(leftmost, x - BackgroundScrollService::ViewHalfWidth) << "layer " << layer << " at " << x;
            EXPECT_GE(rightmost, x + BackgroundScrollService::ViewHalfWidth) << "layer " << layer << " at " << x;
        }
    }
    // A step of the view moves each layer's picture under it by the layer's share of the step.
    for (std::size_t layer = 0; layer < 3; ++layer) {
        // Going back to 40 for each layer also scrolls the rows backwards. The far layer shows 40
        // * 0.15 = 6 m and then 6.15 m; the difference equals the speed only while the picture
        // does not start over between the two places.
        ViewAt(*service, 40);
        const float before = PictureUnderView(*service, layer, 40);
        ViewAt(*service, 41);
        const float after = PictureUnderView(*service, layer, 41);
        EXPECT_NEAR(after - before, BackgroundScrollService::SpeedOfLayer(layer), 1e-3f) << "layer " << layer;
    }
    EXPECT_LT(BackgroundScrollService::SpeedOfLayer(0), BackgroundScrollService::SpeedOfLayer(1));
    EXPECT_LT(BackgroundScrollService::SpeedOfLayer(1), BackgroundScrollService::SpeedOfLayer(2));
    EXPECT_EQ(container.Children().size(), 5u) << "a row of three segments a layer and the two markers, and none is ever added";
    EXPECT_EQ(service->Segments()[0]->OrderInLayer(), 0);
    EXPECT_EQ(service->Segments()[8]->OrderInLayer(), 2) << "the near layer is drawn over the far one";
}

// A stage's pictures are decoded after its scene is built: until then their size is not known.
// The rows stand wherever the backdrop's container is.
TEST_F(BackgroundScrollTest, ALayerWhosePictureIsDecodedLaterStandsOnTheViewsBottomEdgeOnceItsSizeIsKnown)
{
    container.SetPosition({3, 1, 0});
    // Made from a path alone, this sprite has no size yet, and the run at 30 has to cope with
    // that. ShowHeld then brings a texture of 1920 by 700 pixels, four bytes each.
    layers[1] = std::make_shared<platform::Sprite>("middle", std::filesystem::path("middle.png"));
    auto service = Make(2);
    ViewAt(*service, 30);
    layers[1]->ShowHeld(std::make_shared<platform::Texture>(1920, 700, std::vector<std::uint8_t>(1920 * 700 * 4)));
    for (float x : {31.0f, 75.0f}) {
        ViewAt(*service, x);
        for (std::size_t layer = 0; layer < 2; ++layer) {
            const float height = layer == 0 ? 10.8f : 7.0f;
            for (std::size_t i = 0; i < BackgroundScrollService::SegmentsPerLayer; ++i) {
                const platform::Vector3 at = service->Segments()[layer * BackgroundScrollService::SegmentsPerLayer + i]->Owner().Position();
                EXPECT_NEAR(at.y - height / 2, -5.4f, 1e-4f) << "layer " << layer << " at " << x;
            }
        }
        EXPECT_NEAR(PictureUnderView(*service, 1, x), std::fmod(x * BackgroundScrollService::SpeedOfLayer(1), 19.2f), 1e-3f) << x;
    }
}

TEST_F(BackgroundScrollTest, TheStartSignStandsBesideTheSpawnAndTheGateOverTheFinishOnTheStartsGround)
{
    auto service = Make(3);
    // Both markers take their ground from the spawn's height. The finish stands at y = 0, and only
    // its x of 80 counts for the gate.
    const float ground = -2.4f - BackgroundScrollService::SpawnAboveGround;
    const platform::SceneObject& sign = service->StartSign()->Owner();
    EXPECT_NEAR(sign.Position().x, 2 - BackgroundScrollService::StartSignBehind, 1e-4f);
    EXPECT_NEAR(sign.Position().y - 2.1f, ground - BackgroundScrollService::PostsBelowGround, 1e-4f) << "its posts reach into the ground";
    const platform::SceneObject& gate = service->FinishGate()->Owner();
    EXPECT_NEAR(gate.Position().x, 80, 1e-4f);
    EXPECT_NEAR(gate.Position().y - 2.6f, ground - BackgroundScrollService::PostsBelowGround, 1e-4f);
    EXPECT_GT(service->StartSign()->OrderInLayer(), service->Segments().back()->OrderInLayer()) << "over every layer";

    ViewAt(*service, 500);
    EXPECT_NEAR(gate.Position().x, 80, 1e-4f) << "the markers stay where they stand";
    // A revive lays the rows out again around the view, which is back at the start.
    spawn.SetPosition({5, -2.4f, 0});
    view.SetPosition({10, 0, 0});
    // Reset alone must read the moved spawn and view again, as no Run follows it. With the view at
    // 10 the far layer shows 10 * 0.15 = 1.5 m.
    service->Reset();
    EXPECT_NEAR(sign.Position().x, 5 - BackgroundScrollService::StartSignBehind, 1e-4f);
    EXPECT_NEAR(PictureUnderView(*service, 0, 10), std::fmod(10 * BackgroundScrollService::SpeedOfLayer(0), 19.2f), 1e-3f);
    backend.RunFrames(1);
    EXPECT_EQ(container.Children().size(), 5u) << "a reset builds nothing";
}

TEST_F(BackgroundScrollTest, AStageWithoutLayersHasNoBackdropAndALevelWithoutAFinishNoGate)
{
    // Without layers the markers are left out too, although their pictures and places are given.
    auto none = Make(0);
    EXPECT_TRUE(none->Segments().empty());
    EXPECT_FALSE(none->StartSign().Exists());
    ViewAt(*none, 1000);
    EXPECT_TRUE(container.Children().empty());

    end.Destroy();
    backend.RunFrames(1);
    auto single = Make(1);
    EXPECT_EQ(single->Segments().size(), BackgroundScrollService::SegmentsPerLayer);
    // The gate's object is there even without a finish, so the handle can be followed; it is only
    // switched off.
    EXPECT_FALSE(single->FinishGate()->Owner().IsActiveSelf()) << "no finish, no gate";
    ViewAt(*single, 50);
    // The far layer's speed is written out here, so changing it fails this check: 50 * 0.15 = 7.5
    // m.
    EXPECT_NEAR(PictureUnderView(*single, 0, 50), std::fmod(50 * 0.15f, 19.2f), 1e-3f);
}

} // namespace
} // namespace Morvane::Tests
