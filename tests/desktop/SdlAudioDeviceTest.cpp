#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/headless/HeadlessDevices.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "support/GameContent.h"

using namespace platform;

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    SdlAudioDeviceTest()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = std::make_shared<sdl::SdlAudioDevice>();
        engine.SetAudioDevice(device);
    }

    AudioSource& Source()
    {
        return engine.Scenes().PersistentScene().CreateObject("Source").AddComponent<AudioSource>();
    }

    Engine engine{headless::Devices(), Morvane::Tests::GameContent()};
    std::shared_ptr<sdl::SdlAudioDevice> device;
};

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

} // namespace

TEST_F(SdlAudioDeviceTest, EverySourceGetsAMixerChannelAndClipsPlayOnThem)
{
    AudioSource& first = Source();
    AudioSource& second = Source();
    const auto clip = engine.Resources().LoadAudioClip("Audio/Sounds/level-win");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->LengthSeconds(), 1.2, 0.02);
    first.SetClip(clip);
    second.SetClip(clip);
    first.Play();
    EXPECT_EQ(device->AllocatedChannels(), 1);
    second.Play();
    EXPECT_EQ(device->AllocatedChannels(), 2);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    second.Stop();
    EXPECT_FALSE(second.IsPlaying());
}

TEST_F(SdlAudioDeviceTest, PauseKeepsThePositionAndPlayContinues)
{
    AudioSource& music = Source();
    music.SetClip(engine.Resources().LoadAudioClip("Audio/Music/stage-1"));
    music.SetLoop(true);
    music.Play();
    Wait(0.3);
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    const double paused = music.Time();
    EXPECT_GT(paused, 0.2);
    Wait(0.3);
    EXPECT_DOUBLE_EQ(music.Time(), paused);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    Wait(0.1);
    EXPECT_GT(music.Time(), paused);
    EXPECT_LT(music.Time(), paused + 0.25) << "continued, not restarted and not skipped ahead";
}
