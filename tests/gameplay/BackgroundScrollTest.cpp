#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/Background/BackgroundScrollService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"

using Source::Scripts::Main::Services::BackgroundScrollService;

namespace Morvane::Tests {
namespace {

bool LoadLevelScene(platform::Engine& engine)
{
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    return true;
}

class BackgroundScrollTest : public ::testing::Test {
protected:
    BackgroundScrollTest()
    {
        for (const char* name : {"loop-0", "loop-1", "loop-2", "loop-3"})
            loop.push_back(std::make_shared<platform::Sprite>(name, nullptr, 1920, 1080));
    }

    std::unique_ptr<BackgroundScrollService> Make(std::size_t loopCount, bool first, bool last, float containerScale = 1)
    {
        container.SetLocalScale({containerScale, containerScale, 1});
        return std::make_unique<BackgroundScrollService>(BackgroundScrollService::Parameters{segment, container.GetHandle(), player.GetHandle(),
            end.GetHandle(), start, std::vector(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(loopCount)), finish, first, last});
    }

    // Each segment's x and picture, left to right.
    static std::vector<std::pair<float, std::string>> Row(const BackgroundScrollService& service)
    {
        std::vector<std::pair<float, std::string>> row;
        for (const auto& segment : service.Segments())
            row.emplace_back(std::round(segment->Owner().Position().x * 100) / 100, segment->GetSprite() ? segment->GetSprite()->Name() : "");
        return row;
    }

    void RunAt(BackgroundScrollService& service, float x)
    {
        player.SetPosition({x, 0, 0});
        service.Run();
    }
    // The character exactly at the x of the segment the row turns on (31.9, 51.1, … as floats).
    void RunAtMiddle(BackgroundScrollService& service)
    {
        const auto& segments = service.Segments();
        RunAt(service, segments[segments.size() / 2]->Owner().Position().x);
    }

    platform::Engine engine{platform::headless::Devices()};
    platform::headless::HeadlessBackend backend{engine};
    bool sceneLoaded = LoadLevelScene(engine);
    platform::SceneObject& container = engine.CreateObject("Background");
    platform::SceneObject& player = engine.CreateObject("Player");
    platform::SceneObject& end = engine.CreateObject("Finish");
    platform::Template segment{"Segment", [](platform::SceneObject& root) { root.AddComponent<platform::SpriteRenderer>(); }};
    std::vector<std::shared_ptr<platform::Sprite>> loop;
    std::shared_ptr<platform::Sprite> start = std::make_shared<platform::Sprite>("start", nullptr, 1920, 1080);
    std::shared_ptr<platform::Sprite> finish = std::make_shared<platform::Sprite>("end", nullptr, 1920, 1080);
};

using RowOf = std::vector<std::pair<float, std::string>>;

TEST_F(BackgroundScrollTest, TheRowMovesItsLeftmostSegmentOnWhenTheCharacterReachesTheMiddleOne)
{
    auto service = Make(4, false, false);
    EXPECT_EQ(Row(*service), (RowOf{{-6.5f, "loop-0"}, {12.7f, "loop-1"}, {31.9f, "loop-2"}, {51.1f, "loop-3"}}));
    EXPECT_EQ(service->Segments().front()->Owner().Parent(), &container);
    RunAt(*service, 31.8f);
    EXPECT_EQ(Row(*service).front().first, -6.5f) << "not yet";
    RunAtMiddle(*service); // 31.9
    EXPECT_EQ(Row(*service), (RowOf{{12.7f, "loop-1"}, {31.9f, "loop-2"}, {51.1f, "loop-3"}, {70.3f, "loop-0"}}));
    RunAt(*service, 40);
    EXPECT_EQ(Row(*service).front().first, 12.7f) << "the next scroll waits for the new middle, at 51.1";
    RunAtMiddle(*service); // 51.1
    EXPECT_EQ(Row(*service).back(), (std::pair<float, std::string>{89.5f, "loop-1"}));
    EXPECT_EQ(container.Children().size(), 4u) << "no segment is ever added";
}

TEST_F(BackgroundScrollTest, TheStartImageShowsOnceAndTheEndImageStopsTheRowAtTheFinish)
{
    end.SetPosition({80, 0, 0});
    auto service = Make(4, true, true);
    EXPECT_EQ(Row(*service).front().second, "start");
    RunAtMiddle(*service);
    EXPECT_EQ(Row(*service).back(), (std::pair<float, std::string>{70.3f, "loop-0"})) << "the start image becomes loop image 0";
    EXPECT_FALSE(service->IsEnded()) << "51.1 is further than a segment from the finish at 80";
    RunAtMiddle(*service);
    EXPECT_EQ(Row(*service).back(), (std::pair<float, std::string>{89.5f, "end"})) << "89.5 lies 6 m or more past the finish at 80";
    EXPECT_TRUE(service->IsEnded());
    const RowOf ended = Row(*service);
    for (float x : {70.4f, 89.6f, 200.0f})
        RunAt(*service, x);
    EXPECT_EQ(Row(*service), ended);
}

TEST_F(BackgroundScrollTest, AResetRebuildsTheRowAtItsStartWithoutTheStartImage)
{
    end.SetPosition({80, 0, 0});
    auto service = Make(4, true, true);
    RunAtMiddle(*service);
    RunAtMiddle(*service);
    std::vector<platform::Handle<platform::SceneObject>> old;
    for (const auto& segment : service->Segments())
        old.push_back(segment->Owner().GetHandle());
    service->Reset();
    EXPECT_EQ(Row(*service), (RowOf{{-6.5f, "loop-0"}, {12.7f, "loop-1"}, {31.9f, "loop-2"}, {51.1f, "loop-3"}}));
    EXPECT_FALSE(service->IsEnded());
    backend.RunFrames(1);
    for (const auto& segment : old)
        EXPECT_FALSE(segment.Exists()) << "the old segments are gone, not left empty";
    EXPECT_EQ(container.Children().size(), 4u);
    RunAtMiddle(*service);
    EXPECT_EQ(Row(*service).back().first, 70.3f) << "and the row scrolls again";
}

TEST_F(BackgroundScrollTest, RowsOfOneImageNoImageAndAScaledContainer)
{
    auto single = Make(1, false, false);
    EXPECT_EQ(Row(*single), (RowOf{{-6.5f, "loop-0"}}));
    RunAtMiddle(*single);
    EXPECT_EQ(Row(*single), (RowOf{{12.7f, "loop-0"}})) << "the one segment jumps a gap ahead";
    RunAtMiddle(*single);
    EXPECT_EQ(Row(*single), (RowOf{{31.9f, "loop-0"}}));

    auto none = Make(0, true, true);
    EXPECT_TRUE(none->Segments().empty()) << "a stage without looping images has no backdrop";
    RunAt(*none, 1000);
    EXPECT_TRUE(none->Segments().empty());

    auto wide = Make(2, false, false, 2);
    EXPECT_EQ(Row(*wide), (RowOf{{-6.5f, "loop-0"}, {31.9f, "loop-1"}})) << "the gap follows the container's scale";
}

} // namespace
} // namespace Morvane::Tests
