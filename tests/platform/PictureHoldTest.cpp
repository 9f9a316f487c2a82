#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/PictureHold.h"
#include "platform/ResourceStore.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

constexpr const char* Loop1 = "Sprites/Backgrounds/stage-1/loop-1";
constexpr const char* Loop2 = "Sprites/Backgrounds/stage-1/loop-2";

// The game's content, decoded by the real decoder, which notes the threads it runs on.
class PictureHoldTest : public ::testing::Test {
protected:
    PictureHoldTest()
    {
        engine.Resources().SetSpriteDecoder([this](const std::filesystem::path& file, const std::string& name) {
            {
                std::lock_guard lock(mutex);
                decodedOn.insert(std::this_thread::get_id());
            }
            ++decodings;
            return DecodeSpriteFile(file, name);
        });
    }

    // Frames until the hold is ready, for at most 20 s of real time.
    bool FramesUntilReady(const PictureHold& hold)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!hold.IsReady() && std::chrono::steady_clock::now() < until) {
            engine.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return hold.IsReady();
    }

    // The decoder's notes outlive the engine: its worker may still be decoding a queued picture
    // while the engine goes.
    std::mutex mutex;
    std::set<std::thread::id> decodedOn;
    std::atomic<int> decodings{0};
    Engine engine{headless::Devices(), std::make_shared<ResourceStore>(MORVANE_CONTENT_DIR)};
};

} // namespace

// An on-demand sprite has pixels while a hold keeps them, decoded off the main thread and shown
// from a frame on; a second hold of it decodes nothing again; when no hold is left, its pixels
// go, and the next hold decodes them anew.
TEST_F(PictureHoldTest, AnOnDemandSpriteHasPixelsOnlyWhileAHoldKeepsThem)
{
    const auto loop1 = engine.Resources().LoadSpriteOnDemand(Loop1);
    const auto loop2 = engine.Resources().LoadSpriteOnDemand(Loop2);
    ASSERT_TRUE(loop1 && loop2);
    EXPECT_TRUE(loop1->IsOnDemand());
    EXPECT_EQ(engine.Resources().LoadSprite(Loop1), loop1) << "one sprite for the path, whichever way it is loaded";
    EXPECT_FALSE(loop1->GetTexture());
    EXPECT_EQ(decodings, 0) << "nothing is decoded before a scene asks";

    auto first = std::make_unique<PictureHold>(engine.Resources().HoldPictures({loop1, loop2, nullptr}));
    EXPECT_FALSE(first->IsReady()) << "the pixels come from a frame";
    ASSERT_TRUE(FramesUntilReady(*first));
    EXPECT_EQ(first->Count(), 2u);
    ASSERT_TRUE(loop1->GetTexture() && loop2->GetTexture());
    EXPECT_EQ(loop1->Width(), 1920);
    EXPECT_EQ(loop1->Height(), 1080);
    EXPECT_EQ(decodings, 2);
    EXPECT_FALSE(decodedOn.count(std::this_thread::get_id())) << "decoded off the main thread";

    const PictureHold second = engine.Resources().HoldPictures({loop1});
    EXPECT_TRUE(second.IsReady()) << "what is held already is kept at once";
    EXPECT_EQ(decodings, 2);
    first.reset();
    EXPECT_TRUE(loop1->GetTexture()) << "the second hold keeps it";
    EXPECT_FALSE(loop2->GetTexture()) << "no hold keeps it";
    EXPECT_EQ(loop2->Width(), 1920) << "its size stays known";

    const PictureHold again = engine.Resources().HoldPictures({loop2});
    ASSERT_TRUE(FramesUntilReady(again));
    EXPECT_TRUE(loop2->GetTexture());
    EXPECT_EQ(decodings, 3);
}

// A hold let go before its pictures are decoded keeps nothing; a picture that cannot be read
// leaves its hold ready, with an error line, and its sprite without pixels.
TEST_F(PictureHoldTest, AHoldLetGoEarlyKeepsNothingAndABrokenPictureEndsItsWait)
{
    const auto loop1 = engine.Resources().LoadSpriteOnDemand(Loop1);
    static_cast<void>(engine.Resources().HoldPictures({loop1}));
    const PictureHold other = engine.Resources().HoldPictures({engine.Resources().LoadSpriteOnDemand(Loop2)});
    ASSERT_TRUE(FramesUntilReady(other)) << "decoded after the first, on the same worker";
    EXPECT_FALSE(loop1->GetTexture());

    Morvane::Tests::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Sprites");
    std::ofstream(folder.Path() / "Sprites/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
    Engine broken{headless::Devices(), std::make_shared<ResourceStore>(folder.Path())};
    broken.Resources().SetSpriteDecoder(&DecodeSpriteFile);
    LogCapture log;
    const auto sprite = broken.Resources().LoadSpriteOnDemand("Sprites/broken");
    ASSERT_TRUE(sprite);
    const PictureHold hold = broken.Resources().HoldPictures({sprite});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hold.IsReady() && std::chrono::steady_clock::now() < until)
        broken.Frame(1.0 / 60);
    EXPECT_TRUE(hold.IsReady());
    EXPECT_EQ(hold.Count(), 0u);
    EXPECT_FALSE(sprite->GetTexture());
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("broken.png"), std::string::npos) << log.Errors().front();
}

// The pictures a scene builds itself from, asked for ahead (folders below included): decoded on
// the worker thread, and the scene's LoadSprite takes what was decoded instead of decoding again.
TEST_F(PictureHoldTest, PreloadedSpritesAreDecodedOffTheMainThreadAndLoadSpriteTakesThem)
{
    engine.Resources().PreloadSprites("Sprites/Player");
    const auto nested = engine.Resources().LoadSprite("Sprites/Player/magnet/win-3");
    ASSERT_TRUE(nested && nested->GetTexture());
    EXPECT_EQ(nested->Width(), 160);
    EXPECT_EQ(nested->Height(), 220);
    EXPECT_EQ(engine.Resources().LoadSprite("Sprites/Player/magnet/win-3"), nested) << "one sprite for the path";
    // Every picture of the tree is decoded once, whether asked for before or after its turn.
    std::vector<std::string> paths;
    const std::filesystem::path root = std::filesystem::path(MORVANE_CONTENT_DIR) / "Sprites/Player";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".png")
            paths.push_back("Sprites/Player/" + (entry.path().lexically_relative(root).parent_path() / entry.path().stem()).generic_string());
    ASSERT_GT(paths.size(), 20u);
    for (const auto& path : paths)
        EXPECT_TRUE(engine.Resources().LoadSprite(path)) << path;
    EXPECT_EQ(decodings, static_cast<int>(paths.size())) << "nothing decoded twice, nothing left out";
    std::lock_guard lock(mutex);
    EXPECT_FALSE(decodedOn.contains(std::this_thread::get_id())) << "the main thread decoded nothing";

    // A preloaded path that a scene then shows on demand keeps its pixels only while held.
    engine.Resources().PreloadSprites("Sprites/Backgrounds/stage-1");
    const auto backdrop = engine.Resources().LoadSpriteOnDemand(Loop1);
    ASSERT_TRUE(backdrop);
    EXPECT_TRUE(backdrop->IsOnDemand());
    EXPECT_FALSE(backdrop->GetTexture());
}
