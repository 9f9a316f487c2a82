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
            LevelEffects::Sprites{picture("sparkle"), picture("particle"), picture("dust"), picture("confetti"), picture("coin")}, view.GetHandle());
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

namespace Morvane::Tests {
namespace {

// The canvas point of a world position as the painter places it, the view at the canvas's middle.
platform::Vector2 OnCanvas(platform::Vector3 at, platform::Vector3 eye)
{
    return {960 + (at.x - eye.x) * platform::Camera::PixelsPerUnit, 540 - (at.y - eye.y) * platform::Camera::PixelsPerUnit};
}

const platform::SceneObject* FlyingCoin(const LevelEffects& effects)
{
    for (const auto& child : effects.Owner().Children())
        if (child->IsActiveSelf())
            if (const auto* renderer = child->GetComponent<platform::SpriteRenderer>(); renderer && renderer->GetSprite()->Name() == "coin")
                return child.get();
    return nullptr;
}

// The coin flies over the view: it keeps to the canvas while the camera runs on, bows upwards on
// its way, goes to where the counter is as it flies (the counter may move meanwhile) and arrives
// once, within its 0.4 s.
TEST_F(LevelEffectsTest, ATakenCoinFliesOnAnArcToTheCounterWhereverItStandsAndArrivesOnce)
{
    UseMap("run");
    Build();
    LevelEffects& effects = AddEffects();
    auto& counter = engine.CreateObject("Counter").AddComponent<platform::Image>();
    counter.SetBounds({40, 200, 64, 64});
    effects.SetCoinTarget(counter);
    int arrivals = 0;
    auto arrived = effects.CoinArrived().Subscribe([&] { ++arrivals; });
    Frames(2);
    Tap();
    for (int frame = 0; frame < 180 && !FlyingCoin(effects); ++frame)
        Frames(1);
    const platform::SceneObject* coin = FlyingCoin(effects);
    ASSERT_NE(coin, nullptr) << "the coin taken flies";
    const platform::SceneObject* eye = nullptr;
    for (const auto& root : engine.Scenes().ActiveScene()->Roots())
        if (root->Name() == "View")
            eye = root.get();
    ASSERT_NE(eye, nullptr);
    platform::SceneObject& camera = *const_cast<platform::SceneObject*>(eye);

    const platform::Vector2 start = OnCanvas(coin->Position(), camera.Position());
    float highest = start.y;
    int frames = 0;
    platform::Vector2 last = start;
    while (FlyingCoin(effects) == coin && frames < 60) {
        ++frames;
        if (frames == 12)
            counter.SetBounds({1700, 40, 64, 64}); // the interface lays itself out again mid-flight
        camera.SetPosition(camera.Position() + platform::Vector3{0.1f, 0, 0});
        Frames(1);
        last = OnCanvas(coin->Position(), camera.Position());
        highest = std::min(highest, last.y);
        EXPECT_EQ(arrivals, FlyingCoin(effects) == coin ? 0 : 1);
    }
    EXPECT_NEAR(frames, LevelEffects::FlightSeconds * 60, 1.5);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(last.x, 1732, 1) << "at the counter's middle, where it stands now";
    EXPECT_NEAR(last.y, 72, 1);
    EXPECT_LT(highest, std::min(start.y, 72.0f) - 50) << "on an arc over the straight way";
    Frames(30);
    EXPECT_EQ(arrivals, 1) << "once";

    // With its counter gone (a scene switch tears the interface down first), a coin flies to where
    // the counter last stood.
    counter.Owner().Destroy();
    const int before = arrivals; // the run goes on, and may take more
    effects.Emit(LevelEffects::Kind::CoinFlight, {coin->Position().x, coin->Position().y});
    Frames(30);
    EXPECT_GT(arrivals, before);
}

// On a screen of another shape the counter keeps to the screen's corner and the world is seen
// wider (21:9) or larger (4:3): the coin still ends where the screen shows the counter.
TEST_F(LevelEffectsTest, OnEveryScreenShapeTheCoinEndsWhereTheScreenShowsTheCounter)
{
    UseMap("run");
    Build();
    LevelEffects& effects = AddEffects();
    auto& corner = engine.CreateObject("Hud");
    corner.AddComponent<platform::UiAnchor>(platform::Anchoring::TopLeft());
    auto& counter = corner.CreateChild("Counter").AddComponent<platform::Image>();
    counter.SetBounds({40, 176, 64, 64});
    effects.SetCoinTarget(counter);
    const platform::SceneObject* eye = nullptr;
    for (const auto& root : engine.Scenes().ActiveScene()->Roots())
        if (root->Name() == "View")
            eye = root.get();
    ASSERT_NE(eye, nullptr);
    struct Shape {
        const char* name;
        float width, height;
        platform::Vector2 counterMiddle; // on the canvas
    };
    for (const Shape shape : {Shape{"21:9", 2520, 1080, {-300 + 72, 208}}, Shape{"4:3", 2048, 1536, {72, -180 + 208}}}) {
        SCOPED_TRACE(shape.name);
        engine.Screen().SetSize(shape.width, shape.height);
        int arrivals = 0;
        auto arrived = effects.CoinArrived().Subscribe([&] { ++arrivals; });
        effects.Emit(LevelEffects::Kind::CoinFlight, {eye->Position().x + 3, eye->Position().y});
        const platform::SceneObject* coin = FlyingCoin(effects);
        ASSERT_NE(coin, nullptr);
        platform::Vector2 last;
        for (int frame = 0; frame < 60 && FlyingCoin(effects) == coin; ++frame) {
            Frames(1);
            last = engine.Screen().WorldToCanvas(coin->Position().XY(), eye->Position().XY());
        }
        EXPECT_EQ(arrivals, 1);
        EXPECT_NEAR(last.x, shape.counterMiddle.x, 1);
        EXPECT_NEAR(last.y, shape.counterMiddle.y, 1);
    }
}

} // namespace
} // namespace Morvane::Tests
