/*
 * Plays the game's own clips through the SDL audio device on the dummy driver and compares what
 * the sources report with what SDL_mixer is doing. A test gets its sources from an engine that has
 * the device installed, and the fixture keeps a pointer to that device to count its channels.
 * Playback runs in real time, so the tests sleep instead of stepping frames. They query the mixer
 * by channel number, which makes the order in which sources first play part of each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/headless/HeadlessDevices.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include "support/GameContent.h"

using namespace platform;

namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    // The driver must be in the environment before the device is constructed, and the device must
    // be installed before a test plays anything.
    SdlAudioDeviceTest()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = std::make_shared<sdl::SdlAudioDevice>();
        engine.SetAudioDevice(device);
    }

    // Each call makes another object with its own source. Creating one takes no channel yet; that
    // happens when it first plays.
    AudioSource& Source()
    {
        return engine.Scenes().PersistentScene().CreateObject("Source").AddComponent<AudioSource>();
    }

    Engine engine{headless::Devices(), Morvane::Tests::GameContent()};
    std::shared_ptr<sdl::SdlAudioDevice> device;
};

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The clock the device times its voices by, in seconds: a bound on how far a clip may have gone
// on over a stretch of the test however long a busy machine made the stretch.
double DeviceClock() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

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
    // Two sources exist by now, but only the one that has played counts.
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
    // Read before Play, so the measured stretch covers all the time the clip can have run. Paused
    // at 0.31 with a stretch of 0.12, the clip may stand at 0.431 at most; a restart would leave
    // it near 0.1 and fail the lower bound.
    const double continued = DeviceClock();
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    Wait(0.1);
    const double time = music.Time();
    EXPECT_GT(time, paused);
    EXPECT_LE(time, paused + (DeviceClock() - continued) + 0.001) << "continued, not restarted and not skipped ahead";
}

TEST_F(SdlAudioDeviceTest, MutingSilencesEveryChannelAlsoThoseOpenedLater)
{
    AudioSource& first = Source();
    first.SetClip(engine.Resources().LoadAudioClip("Audio/Music/stage-1"));
    first.Play();
    engine.SetSoundMuted(true);
    AudioSource& second = Source();
    second.SetClip(engine.Resources().LoadAudioClip("Audio/Sounds/level-win"));
    second.Play();
    ASSERT_EQ(device->AllocatedChannels(), 2);
    // A volume of -1 asks without setting. The channels are numbered in playing order: 0 for the
    // first source, 1 for the second.
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_Volume(1, -1), 0) << "a channel the mixer added while muted";
    EXPECT_TRUE(first.IsPlaying()) << "muted voices go on playing unheard";
    engine.SetSoundMuted(false);
    // For channel -1 the mixer answers with the average over its channels, which reaches the
    // maximum only if each one is back at full volume.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
}

// In the background the mixer stops and the clips' clock with it; back, each voice goes on from
// where it was, and one the game had paused stays paused.
TEST_F(SdlAudioDeviceTest, SuspendingStopsTheOutputAndTheClockAndKeepsEachVoicesState)
{
    AudioSource& music = Source();
    music.SetClip(engine.Resources().LoadAudioClip("Audio/Music/stage-1"));
    music.SetLoop(true);
    music.Play();
    AudioSource& paused = Source();
    paused.SetClip(engine.Resources().LoadAudioClip("Audio/Sounds/level-lose"));
    paused.Play();
    paused.Pause();
    Wait(0.2);

    engine.SetApplicationPaused(true);
    EXPECT_NE(Mix_PausedMusic(), 0) << "the mixer is silent";
    EXPECT_TRUE(music.IsPlaying()) << "the game still sees its music playing";
    const double away = music.Time();
    // The third source to play, hence channel 2 below; the music has 0 and the sound paused by the
    // game has 1.
    AudioSource& late = Source();
    late.SetClip(engine.Resources().LoadAudioClip("Audio/Sounds/level-win"));
    late.Play();
    EXPECT_NE(Mix_Paused(2), 0) << "a sound started while away waits";
    EXPECT_TRUE(late.IsPlaying());
    Wait(0.3);
    // Exact equality holds only because the clock stands still; a running one would have added
    // about 0.3.
    EXPECT_DOUBLE_EQ(music.Time(), away);

    // Taken before the return, so that the upper bound below includes the whole time the clip
    // could have played since.
    const double back = DeviceClock();
    engine.SetApplicationPaused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_NE(Mix_Paused(1), 0) << "paused by the game before";
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_EQ(Mix_Paused(2), 0) << "and plays on the return";
    EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME);
    Wait(0.1);
    const double time = music.Time();
    EXPECT_GT(time, away);
    EXPECT_LE(time, away + (DeviceClock() - back) + 0.001) << "the time away is no time of the clip's";
}

// The music is streamed from its file, not decoded whole (the mixer's decoded form of a track of
// half a minute is tens of megabytes); sounds play beside it on their channels, and a second
// track takes the one stream over.
TEST_F(SdlAudioDeviceTest, LongTracksStreamOneAtATimeBesideTheSounds)
{
    const auto menuTrack = engine.Resources().LoadAudioClip("Audio/Music/menu");
    ASSERT_TRUE(menuTrack);
    // 16-bit mono at 22,050 samples a second after its 44-byte header.
    const auto bytes = std::filesystem::file_size(std::filesystem::path(MORVANE_CONTENT_DIR) / "Audio/Music/menu.wav");
    // Two bytes a sample make 44,100 bytes a second, so a file of 1,323,044 bytes would last 30
    // seconds.
    EXPECT_NEAR(menuTrack->LengthSeconds(), static_cast<double>(bytes - 44) / (22050 * 2), 0.05);
    AudioSource& menu = Source();
    menu.SetClip(menuTrack);
    menu.SetLoop(true);
    menu.Play();
    EXPECT_NE(Mix_PlayingMusic(), 0) << "streamed";
    // The mixer plays music apart from its numbered channels, so a streamed voice leaves its own
    // channel idle.
    EXPECT_EQ(Mix_Playing(0), 0) << "not from the voice's channel";
    AudioSource& sound = Source();
    sound.SetClip(engine.Resources().LoadAudioClip("Audio/Sounds/level-win"));
    sound.Play();
    EXPECT_TRUE(menu.IsPlaying());
    EXPECT_TRUE(sound.IsPlaying());

    menu.Pause();
    EXPECT_NE(Mix_PausedMusic(), 0);
    EXPECT_FALSE(menu.IsPlaying());
    EXPECT_TRUE(sound.IsPlaying()) << "the sounds are not the music's";
    menu.Play();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(menu.IsPlaying());

    // Nothing stops the menu track here, and it is set to loop: starting another long track is
    // what ends it.
    AudioSource& stage = Source();
    stage.SetClip(engine.Resources().LoadAudioClip("Audio/Music/stage-1"));
    stage.Play();
    EXPECT_TRUE(stage.IsPlaying());
    EXPECT_FALSE(menu.IsPlaying()) << "the stream went over to the stage's track";
    stage.Stop();
    // The menu track does not come back once the stage's track stops; the stream is left empty.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(stage.IsPlaying());
}
