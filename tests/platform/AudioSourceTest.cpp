/*
 * Checks clip lengths, playback and voices of audio sources on an engine with headless devices,
 * where sound time moves only as the tests call Frame. The fixture loads an empty scene for the
 * sources to live in, and each test gets an engine of its own.
 */
#include <gtest/gtest.h>

#include "platform/headless/LogCapture.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "support/GameContent.h"

using namespace platform;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : engine(headless::Devices(), Morvane::Tests::GameContent())
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    AudioSource& NewSource() { return engine.CreateObject("Source").AddComponent<AudioSource>(); }

    Engine engine;
};

} // namespace

TEST_F(AudioSourceTest, ClipsKnowTheirLengthFromTheFile)
{
    const auto clip = engine.Resources().LoadAudioClip("Audio/Sounds/level-win");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->LengthSeconds(), 1.2, 0.01);
    EXPECT_EQ(engine.Resources().LoadAudioClip("Audio/Sounds/level-win"), clip) << "one clip per path";
    LogCapture log;
    EXPECT_EQ(engine.Resources().LoadAudioClip("Audio/Sounds/none"), nullptr);
    EXPECT_TRUE(log.Contains("No sound file for clip 'Audio/Sounds/none'"));
}

TEST_F(AudioSourceTest, ASourcePlaysForItsClipsLengthOrForeverWhenLooping)
{
    // A clip made from a name and a length alone needs no sound file.
    auto clip = std::make_shared<AudioClip>("beep", 0.5);
    AudioSource& once = NewSource();
    AudioSource& looping = NewSource();
    once.SetClip(clip);
    looping.SetClip(clip);
    looping.SetLoop(true);
    once.Play();
    looping.Play();
    // Two frames of 0.25 s add up to exactly the clip's 0.5 s, and a source that has reached the
    // length no longer plays.
    engine.Frame(0.25);
    EXPECT_TRUE(once.IsPlaying());
    engine.Frame(0.25);
    EXPECT_FALSE(once.IsPlaying());
    // Another 5 s, eleven lengths of the clip in all with the first two frames.
    for (int i = 0; i < 20; ++i)
        engine.Frame(0.25);
    EXPECT_TRUE(looping.IsPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndPlayContinuesFromIt)
{
    AudioSource& source = NewSource();
    source.SetClip(std::make_shared<AudioClip>("track", 10));
    source.Play();
    engine.Frame(1.5);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // These 3 s must not count: 1.5 s before the pause and 0.5 s after it give 2.0, far from the
    // end of the 10 s clip.
    engine.Frame(3.0);
    EXPECT_DOUBLE_EQ(source.Time(), 1.5);
    source.Play();
    engine.Frame(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 2.0);

    source.Stop();
    source.Play();
    EXPECT_DOUBLE_EQ(source.Time(), 0.0) << "a stopped source starts over";
}

TEST_F(AudioSourceTest, EverySourceHasAVoiceOfItsOwnUntilItIsDestroyed)
{
    // The cast holds because the fixture builds its engine from the headless devices.
    auto& device = static_cast<headless::HeadlessAudioDevice&>(engine.Audio());
    AudioSource& first = NewSource();
    AudioSource& second = NewSource();
    first.SetClip(std::make_shared<AudioClip>("a", 1));
    second.SetClip(std::make_shared<AudioClip>("b", 1));
    first.Play();
    second.Play();
    EXPECT_EQ(device.OpenVoiceCount(), 2u);
    first.Owner().Destroy();
    // The voice is counted after a frame has followed Destroy. At 0.1 s the second clip, 1 s long,
    // is still playing.
    engine.Frame(0.1);
    EXPECT_EQ(device.OpenVoiceCount(), 1u);
    EXPECT_TRUE(second.IsPlaying());
}
