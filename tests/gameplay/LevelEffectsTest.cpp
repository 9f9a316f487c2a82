#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gameplay/Effects/LevelEffects.h"
#include "gameplay/MapLevelFixture.h"

using Source::Scripts::Main::Effects::LevelEffects;

namespace Morvane::Tests {
namespace {

// The effects as the level's layout places them, on the fixture's level: a coin, a magnet, two
// boxes and a rock ahead on flat ground.
class LevelEffectsTest : public MapLevelFixture {
protected:
    LevelEffects& AddEffects()
    {
        auto picture = [](const char* name) { return std::make_shared<platform::Sprite>(name, nullptr, 32, 32); };
        auto& view = engine.CreateObject("View");
        return engine.CreateObject("Effects").AddComponent<LevelEffects>(
            LevelEffects::Sprites{picture("sparkle"), picture("particle"), picture("dust"), picture("confetti")}, view.GetHandle());
    }
    // The most particles alive in any frame of the seconds given.
    std::size_t MostAlive(const LevelEffects& effects, double seconds)
    {
        std::size_t most = 0;
        for (int frame = 0; frame < seconds * 60; ++frame) {
            Frames(1);
            most = std::max(most, effects.LiveParticles());
            EXPECT_EQ(effects.Owner().Children().size(), LevelEffects::PoolSize) << "no particle is made or freed";
        }
        return most;
    }
};

TEST_F(LevelEffectsTest, TakingACoinOrABoxAndLeavingOrLandingOnTheGroundShowParticlesThatDieAway)
{
    UseMap("run");
    Build();
    LevelEffects& effects = AddEffects();
    Frames(2);
    EXPECT_EQ(effects.LiveParticles(), 0u);
    Tap(); // the run starts: the coin at 1.2 m ahead, then the magnet and the boxes
    EXPECT_GE(MostAlive(effects, 0.4), 8u) << "the coin's sparkle";
    EXPECT_GE(MostAlive(effects, 1.2), 16u) << "a box's burst";
    Tap(); // a jump: dust at the take-off and again at the landing
    EXPECT_GE(MostAlive(effects, 0.1), 6u) << "the take-off's dust";
    MostAlive(effects, 2);
    for (int frame = 0; frame < 60 && effects.LiveParticles() > 0; ++frame)
        Frames(1);
    EXPECT_EQ(effects.LiveParticles(), 0u) << "every particle dies within a second";
}

TEST_F(LevelEffectsTest, AWinRainsConfettiAndAFullPoolReusesItsOldestParticles)
{
    UseMap("run");
    Build();
    LevelEffects& effects = AddEffects();
    Frames(2);
    Tap();
    endLevel->WinLevel();
    Frames(1);
    EXPECT_GE(effects.LiveParticles(), 60u) << "the confetti";
    for (int i = 0; i < 10; ++i)
        effects.Emit(LevelEffects::Kind::Burst, {0, 0});
    EXPECT_EQ(effects.LiveParticles(), LevelEffects::PoolSize) << "a full pool gives its oldest particles to the new ones";
    EXPECT_EQ(effects.Owner().Children().size(), LevelEffects::PoolSize);
}

} // namespace
} // namespace Morvane::Tests
