/*
 * Checks how sound effects share a pool of audio sources and how music runs on a single looping
 * one. PlaySound takes the first idle source in pool order or adds one when all are busy, and
 * StopSound looks for a source still playing the clip. The tests let time pass with single long
 * engine frames, chosen against the clips' lengths to decide which sources are idle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "gameplay/Services/MusicService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "platform/SceneObject.h"
#include "support/GameContent.h"

using namespace Source::Scripts;
using Configs::SoundType;
using Infrastructure::AssetsProviding::AssetsProvider;

namespace {

class SoundTest : public ::testing::Test {
protected:
    SoundTest()
        : engine(platform::headless::Devices(), Morvane::Tests::GameContent())
        , assets(std::make_shared<AssetsProvider>(engine.SharedResources()))
        , sound(assets, engine)
    {
    }

    // The names come in pool order, which is also the order in which sources are searched.
    std::vector<std::string> PoolNames() const
    {
        std::vector<std::string> names;
        for (const auto& source : sound.Pool())
            names.push_back(source->Owner().Name());
        return names;
    }

    // A reference to a pooled source; an index beyond the pool throws, which fails the test.
    platform::AudioSource& Source(std::size_t index) const { return *sound.Pool().at(index); }

    // The constructor's own initializer takes the place of this one, so the engine has the game's
    // content. It is declared first because the provider and the sound service are built from it.
    platform::Engine engine{platform::headless::Devices()};
    std::shared_ptr<AssetsProvider> assets;
    Services::SoundService sound;
};

} // namespace

TEST_F(SoundTest, ThePoolGrowsByOneNamedSourceWhenEverySourceIsBusy)
{
    EXPECT_EQ(PoolNames(), (std::vector<std::string>{"MusicAudioSource (0)", "MusicAudioSource (1)",
                               "MusicAudioSource (2)", "MusicAudioSource (3)", "MusicAudioSource (4)"}));
    // Five plays fill the starting pool; the sixth finds no idle source and adds number 5.
    for (int i = 0; i < 6; ++i)
        sound.PlaySound(SoundType::CollectCoin, false);
    ASSERT_EQ(sound.Pool().size(), 6u);
    EXPECT_EQ(PoolNames().back(), "MusicAudioSource_extra (5)");
    EXPECT_TRUE(Source(5).IsPlaying());

    engine.Frame(1.0); // every coin sound is over
    for (int i = 0; i < 6; ++i)
        sound.PlaySound(SoundType::CollectCoin, false);
    EXPECT_EQ(sound.Pool().size(), 6u) << "idle sources are reused";
    // All six are busy again, so the seventh play adds number 6.
    sound.PlaySound(SoundType::CollectCoin, false);
    EXPECT_EQ(PoolNames().back(), "MusicAudioSource_extra (6)");
    EXPECT_EQ(&Source(6).Owner().GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(SoundTest, TheFirstIdleSourceInPoolOrderIsTakenNotTheLastFreed)
{
    sound.PlaySound(SoundType::LevelWin, false);           // source 0, 1.2 s
    sound.PlaySound(SoundType::CollectCoin, false);        // source 1, freed first
    sound.PlaySound(SoundType::PromoCodeBoxPickUp, false); // source 2, freed last
    // Long enough to end both short sounds but not the 1.2 s one, so two sources are idle at once
    // and the choice between them shows.
    engine.Frame(0.7);
    ASSERT_TRUE(Source(0).IsPlaying());
    ASSERT_FALSE(Source(1).IsPlaying());
    ASSERT_FALSE(Source(2).IsPlaying());
    sound.PlaySound(SoundType::Revive, false);
    EXPECT_TRUE(Source(1).IsPlaying());
    EXPECT_FALSE(Source(2).IsPlaying());
}

TEST_F(SoundTest, EveryPlaySetsTheLoopFlagSoACoinOnAnOldMagnetSourcePlaysOnce)
{
    sound.PlaySound(SoundType::MagnetBonus, true);
    sound.StopSound(SoundType::MagnetBonus);
    // Source 0 is idle again and first in order, so the coin lands on the source that was looping.
    sound.PlaySound(SoundType::CollectCoin, false);
    EXPECT_FALSE(Source(0).Loop());
    // With the loop flag left on, the coin would still be playing after this second.
    engine.Frame(1.0);
    EXPECT_FALSE(Source(0).IsPlaying());
}

TEST_F(SoundTest, EachStopSoundStopsTheFirstSourceStillPlayingTheClip)
{
    // The two plays take sources 0 and 1, both looping, so only StopSound can end them.
    sound.PlaySound(SoundType::MagnetBonus, true);
    sound.PlaySound(SoundType::MagnetBonus, true);
    engine.Frame(5.0);
    EXPECT_TRUE(Source(0).IsPlaying()) << "a looping effect plays on";
    sound.StopSound(SoundType::MagnetBonus);
    EXPECT_FALSE(Source(0).IsPlaying());
    EXPECT_TRUE(Source(1).IsPlaying());
    // Source 0 still holds the magnet clip, but a second stop is for the second magnet.
    sound.StopSound(SoundType::StageReward); // never played: nothing to stop
    EXPECT_TRUE(Source(1).IsPlaying());
    sound.StopSound(SoundType::MagnetBonus);
    EXPECT_FALSE(Source(1).IsPlaying());
}

TEST(SoundConfigTest, AMissingEntryPlaysNothingAndSaysWhich)
{
    // The store holds nothing but an empty sound config, so each lookup of a clip fails.
    platform::Engine engine(platform::headless::Devices(), std::make_shared<platform::ResourceStore>());
    auto config = std::make_shared<Configs::SoundConfig>();
    engine.Resources().AddRecord("Configs/SoundConfig", config);
    Services::SoundService sound(std::make_shared<AssetsProvider>(engine.SharedResources()), engine);
    // Capturing starts after the service is built, so only the two calls below can add warnings.
    // Exactly one is expected from the pair.
    platform::LogCapture log;
    sound.PlaySound(SoundType::DoubleJump, false);
    sound.StopSound(SoundType::DoubleJump);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"No clip for sound type DoubleJump"}));
    EXPECT_FALSE(sound.Pool().front()->IsPlaying());
}

TEST(MusicTest, AStageTrackRestartsWhenAskedAgainAndPauseResumeContinues)
{
    platform::Engine engine(platform::headless::Devices(), Morvane::Tests::GameContent());
    Services::MusicService music(std::make_shared<AssetsProvider>(engine.SharedResources()), engine);
    // The same source serves all tracks, so this reference stays good for the whole test.
    const platform::AudioSource& source = *music.Source();
    EXPECT_EQ(source.Owner().Name(), "MusicAudioSource");
    EXPECT_TRUE(source.Loop());

    music.PlayMusicForStage("stage-1");
    EXPECT_EQ(source.Clip()->Name(), "Audio/Music/stage-1");
    engine.Frame(1.0);
    // Asking for the track already playing rewinds it from 1 s to 0 instead of being ignored.
    music.PlayMusicForStage("stage-1");
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);

    engine.Frame(2.0);
    music.PauseMusic();
    // The four seconds spent paused must not count: after the resume the track stands at 2 s,
    // where it was paused.
    engine.Frame(4.0);
    EXPECT_FALSE(source.IsPlaying());
    music.ResumeMusic();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 2.0);

    // A new track starts at 0 and does not take over the old one's position.
    music.PlayMenuMusic();
    EXPECT_EQ(source.Clip()->Name(), "Audio/Music/menu");
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);

    platform::LogCapture log;
    music.PlayMusicForStage("stage-9");
    EXPECT_FALSE(source.IsPlaying()) << "the old track stops even when the new one is missing";
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"No music for stage stage-9"}));
}
