#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gameplay/LevelFixture.h"

using namespace Source::Scripts;

namespace Morvane::Tests {

// The magnet widens a coin's trigger circle wherever the coin is; the character must meet the
// circle the coin has now, whether it stands by the coin or arrives later.

TEST_F(LevelFixture, ACoinWhoseRadiusGrowsAroundTheStandingCharacterIsTouchedOnce)
{
    // The capsule's side is at x = 0.3; the coin's circle starts 0.2 m further on.
    auto& coin = PlaceCoin(0.8f);
    Build();
    std::vector<const platform::Collider2D*> touched;
    auto touches = triggers->TriggerEntered().Subscribe([&](platform::Collider2D& other) { touched.push_back(&other); });
    Frames(10);
    ASSERT_TRUE(touched.empty());
    ASSERT_NEAR(PlayerPosition().x, 0, 1e-4) << "the character stands where it started";

    coin.AdjustPickRadius(coin.PickRadius() * 2); // what a magnet does, the character inside the new circle
    Frames(1);
    EXPECT_EQ(touched, std::vector<const platform::Collider2D*>{&coin.Collider()});
    Frames(30);
    EXPECT_EQ(touched.size(), 1u) << "standing in it is one touch";
}

TEST_F(LevelFixture, CoinsReshapedFarFromTheCharacterAreTouchedAtTheirNewestRadius)
{
    struct Case {
        float x;
        std::vector<float> radiiWhileFar;
        float touchedAtRadius;
    };
    const Case cases[] = {
        {20, {0.6f}, 0.6f},       // widened
        {35, {1.2f, 0.3f}, 0.3f}, // widened and back to the default before the character came
        {50, {0.6f, 1.2f}, 1.2f}, // widened by two magnets in turn
        {65, {1.5f, 0.6f}, 0.6f}, // widened, then narrowed to less than its widest
    };
    std::vector<Main::Coin*> placed;
    for (const Case& item : cases)
        placed.push_back(&PlaceCoin(item.x));
    Build();
    std::map<const platform::Collider2D*, float> touchedAt;
    auto touches = triggers->TriggerEntered().Subscribe([&](platform::Collider2D& other) { touchedAt.emplace(&other, PlayerPosition().x); });
    Tap();
    Seconds(1);
    for (std::size_t index = 0; index < placed.size(); ++index) {
        for (float radius : cases[index].radiiWhileFar) {
            placed[index]->AdjustPickRadius(radius);
            Frames(1);
        }
    }
    Seconds(24);

    constexpr float CapsuleHalfWidth = 0.3f;
    for (std::size_t index = 0; index < placed.size(); ++index) {
        const Case& item = cases[index];
        const auto found = touchedAt.find(&placed[index]->Collider());
        ASSERT_NE(found, touchedAt.end()) << "the coin at " << item.x;
        // Touched in the step that first brings the capsule's side to the circle.
        EXPECT_NEAR(found->second, item.x - item.touchedAtRadius - CapsuleHalfWidth, 0.1f) << "the coin at " << item.x;
    }
}

} // namespace Morvane::Tests
