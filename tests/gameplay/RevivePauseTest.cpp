/*
 * Plays the revive, pause, countdown and blackout against the engine's clock, frame by frame. The
 * revive tests run into the obstacle, then move to set offsets after the hit and check the state
 * there, so the offsets within a test must rise. A resume does not free play at once: it starts a
 * three-second countdown, and play goes on when that ends unless a pause comes first. The last
 * tests drive the blackout and the countdown directly, without a run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include "gameplay/MapLevelFixture.h"
#include "gameplay/Player/PlayerAnimationConstants.h"
#include "platform/SceneObject.h"

using namespace Source::Scripts;
using Main::Player::PlayerAnimationConstants;

namespace Morvane::Tests {
namespace {

// Keeps the time of the hit, so that a test can name its moments as offsets from it, however long
// the run-up took.
class ReviveTest : public MapLevelFixture {
protected:
    ReviveTest() { backgroundLoop = {std::make_shared<platform::Sprite>("loop-0", nullptr, 1920, 1080)}; }

    // Builds the run map, starts the level and runs into its obstacle at x = 11: the time of
    // the hit, when the revive begins.
    double RunIntoTheObstacle()
    {
        Build();
        // The time is taken inside the callback, so it is that of the frame in which the attempt
        // was spent.
        auto spent = endLevel->AttemptSpent().Subscribe([&](std::int32_t) { _hitAt = engine.Time().Time(); });
        Tap();
        // An ASSERT needs a function that returns void, so this one can only EXPECT. With no hit
        // within 5 s the test fails but goes on with a hit time of 0.
        EXPECT_TRUE(RunUntil([&] { return _hitAt > 0; }, 5));
        return _hitAt;
    }

    // Runs frames until this long after the hit.
    void At(double hit, double afterHit)
    {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame. An offset that has already passed runs no frames.
        while (engine.Time().Time() < hit + afterHit - 1e-9)
            Frames(1);
    }

    bool MusicPlays() const { return music->Source()->IsPlaying(); }
    bool SoundPlays(const std::string& clip) const
    {
        // A stopped source can still hold its clip, so the name alone does not show that the sound
        // is playing.
        for (const auto& source : sound->Pool())
            if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip)
                return true;
        return false;
    }
    float Alpha() const { return blackoutSprite->GetColor().a; }
    platform::Animator& Look() const { return *player->Animator(); }

private:
    // Zero stands for no hit yet; RunIntoTheObstacle waits for a value above it.
    double _hitAt = 0;
};

TEST_F(ReviveTest, TheReviveSequenceRunsItsStepsInOrderAgainstTheClock)
{
    const double hit = RunIntoTheObstacle();
    platform::SceneObject& coin = map->Coins().front()->Owner();
    platform::SceneObject& magnet = map->MagnetBonuses().front()->Owner();
    platform::SceneObject& coinsBox = map->CoinsBoxes().front()->Owner();
    ASSERT_FALSE(coin.IsActiveSelf());
    // If the magnet were still shown here, finding it shown after the return would prove nothing.
    ASSERT_FALSE(magnet.IsActiveSelf());
    const float hitX = PlayerObject().Position().x;

    // At once: play is frozen and locked, the bonus ends, the character dies.
    EXPECT_TRUE(revive->IsReviving());
    EXPECT_TRUE(pause->IsPausingLocked());
    EXPECT_EQ(bonuses->LastBonus(), nullptr) << "the magnet picked on the way has ended";
    At(hit, 0.5);
    EXPECT_EQ(Look().CurrentState(), "Death");
    EXPECT_NEAR(PlayerObject().Position().x, hitX, 0.01f) << "the run stands still";
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(Alpha(), 0);

    // After the death's second and 0.3 more: the music pauses, the revive sound plays and the
    // blackout fades in over the character.
    At(hit, 1.25);
    EXPECT_TRUE(MusicPlays());
    At(hit, 1.4);
    EXPECT_FALSE(MusicPlays());
    EXPECT_TRUE(SoundPlays("Audio/Sounds/revive"));
    // The half-second fade is about 0.1 s old here, so alpha must lie strictly between its ends.
    EXPECT_GT(Alpha(), 0);
    EXPECT_LT(Alpha(), 1);
    EXPECT_TRUE(Look().GetBool(PlayerAnimationConstants::IsRevive));
    EXPECT_EQ(blackout->Owner().Position().x, 0) << "the blackout covers the screen where the layout put it, on the camera";
    // Between the end of the fade at 1.8 s and the return at 2.3 s: the screen must be fully black
    // before the character is moved.
    At(hit, 2.25);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_GT(PlayerObject().Position().x, 10) << "still where it died";

    // A second later (the revive clip): back at the spawn point with the bonus pick-ups shown
    // again; coins and boxes stay taken; the blackout fades out there.
    At(hit, 2.4);
    EXPECT_NEAR(PlayerObject().Position().x, 2, 0.01f);
    EXPECT_TRUE(magnet.IsActiveSelf());
    EXPECT_FALSE(coin.IsActiveSelf());
    EXPECT_FALSE(coinsBox.IsActiveSelf());
    EXPECT_FALSE(Look().GetBool(PlayerAnimationConstants::IsRevive));
    EXPECT_LT(Alpha(), 1);
    EXPECT_TRUE(pause->IsPausingLocked());

    // 0.3 s on: unlocked, the music back, and the countdown from 3; play waits for its end.
    At(hit, 2.7);
    EXPECT_FALSE(pause->IsPausingLocked());
    EXPECT_FALSE(revive->IsReviving());
    EXPECT_TRUE(MusicPlays());
    EXPECT_TRUE(countdown->Owner().IsActiveSelf());
    EXPECT_EQ(countdownText->Text(), "3");
    EXPECT_EQ(jump->JumpsCount(), 0);
    At(hit, 3.7);
    EXPECT_EQ(countdownText->Text(), "2");
    At(hit, 4.7);
    EXPECT_EQ(countdownText->Text(), "1");
    // Just short of the countdown's end at 5.6 s; the next check is 0.2 s past it.
    At(hit, 5.55);
    EXPECT_NEAR(PlayerObject().Position().x, 2, 0.01f) << "standing at the spawn point until the countdown ends";
    At(hit, 5.8);
    EXPECT_FALSE(countdown->Owner().IsActiveSelf());
    EXPECT_GT(PlayerObject().Position().x, 2.3f) << "running again";
    EXPECT_FLOAT_EQ(endLevel->AttemptsFill(), 2.0f / 3);
}

TEST_F(ReviveTest, ThePauseIsLockedWhileAReviveRunsSoNothingPausesOrResumesIt)
{
    const double hit = RunIntoTheObstacle();
    At(hit, 1);
    // The pause panel opens only while pausing is not locked; a popup closing meanwhile resumes
    // nothing.
    EXPECT_TRUE(pause->IsPausingLocked());
    // A resume that got through would show the countdown, so its hidden object proves the call was
    // ignored.
    pause->Resume();
    Frames(1);
    EXPECT_FALSE(countdown->Owner().IsActiveSelf());
    At(hit, 2.5);
    // Still inside the lock, 0.1 s before the revive lifts it. Were this pause to count, play
    // would stay stopped after the countdown.
    pause->Pause();
    At(hit, 2.7);
    EXPECT_FALSE(pause->IsPausingLocked());
    EXPECT_EQ(countdownText->Text(), "3");
    At(hit, 5.8);
    EXPECT_GT(PlayerObject().Position().x, 2.3f) << "the revive's own resume went through";
}

// The level is lost at 1.5 s, during the fade and before the return. Waiting until 4 s passes both
// the return at 2.3 s and the countdown's start at 2.6 s, so a step left running would show.
TEST_F(ReviveTest, TheLevelEndingDuringAReviveStopsItWhereItIs)
{
    const double hit = RunIntoTheObstacle();
    At(hit, 1.5);
    endLevel->LoseLevel();
    EXPECT_FALSE(revive->IsReviving());
    At(hit, 4);
    EXPECT_GT(PlayerObject().Position().x, 10) << "never taken back to the spawn point";
    EXPECT_FALSE(countdown->Owner().IsActiveSelf());
}

TEST_F(ReviveTest, APauseDuringTheCountdownKeepsPlayPausedUntilTheNextResume)
{
    Build();
    Tap();
    Seconds(0.5);
    pause->Pause();
    const float stoppedAt = PlayerObject().Position().x;
    pause->Resume();
    Seconds(1.5);
    EXPECT_EQ(countdownText->Text(), "2");
    pause->Pause(); // the pause panel opened during the countdown
    // 1.5 + 1.6 = 3.1 s after the resume, just past the countdown's three seconds. The pause
    // cancels the release of play, not the display.
    Seconds(1.6);
    EXPECT_FALSE(countdown->Owner().IsActiveSelf()) << "the countdown ran out and hid by itself";
    Seconds(2);
    EXPECT_NEAR(PlayerObject().Position().x, stoppedAt, 0.01f) << "play stays paused";
    pause->Resume(); // the panel closed
    // The new resume counts its full three seconds: at 2.9 s play still stands, at 3.2 s it runs.
    Seconds(2.9);
    EXPECT_NEAR(PlayerObject().Position().x, stoppedAt, 0.01f);
    Seconds(0.3);
    EXPECT_GT(PlayerObject().Position().x, stoppedAt + 0.1f);
}

// Counted from the first resume, the countdowns would end at 3 s and 4 s. The pause comes at 2 s
// and the wait lasts until 6 s, so either one would have let play go on by then.
TEST_F(ReviveTest, APauseCallsOffEveryCountdownStillUnderWay)
{
    Build();
    Tap();
    Seconds(0.5);
    pause->Pause();
    const float stoppedAt = PlayerObject().Position().x;
    pause->Resume();
    Seconds(1);
    pause->Resume(); // a second countdown, over the first
    Seconds(1);
    pause->Pause();
    Seconds(4);
    EXPECT_NEAR(PlayerObject().Position().x, stoppedAt, 0.01f) << "the first countdown does not let play go on under the pause";
}

TEST_F(MapLevelFixture, AFadeStartedDuringAnotherReplacesItFromItsOwnStart)
{
    Build();
    blackout->Show();
    Seconds(0.25);
    // Half of a half-second fade; the tolerance leaves room for about one frame, which moves alpha
    // by 1/30.
    EXPECT_NEAR(blackoutSprite->GetColor().a, 0.5f, 0.05f);
    blackout->Hide();
    EXPECT_EQ(blackoutSprite->GetColor().a, 1) << "a fade out starts from black, not from half way";
    Seconds(0.25);
    EXPECT_NEAR(blackoutSprite->GetColor().a, 0.5f, 0.05f);
    // 0.25 + 0.3 = 0.55 s takes the fade out past its end, and alpha must be exactly 0. The
    // replaced fade in would have pulled it back up.
    Seconds(0.3);
    EXPECT_EQ(blackoutSprite->GetColor().a, 0);
    EXPECT_EQ(blackoutSprite->GetColor().r, 0) << "the colour is kept";

    // No frame runs between Show and the check, so a zero duration has to set the end value within
    // the call itself.
    auto& instant = engine.CreateObject("Instant").AddComponent<Main::Other::Blackout>(0.0f, std::vector<platform::SpriteRenderer*>{blackoutSprite});
    instant.Show();
    EXPECT_EQ(blackoutSprite->GetColor().a, 1) << "a fade of no time jumps to its end";
}

TEST_F(MapLevelFixture, TheCountdownShowsWholeSecondsAndHidesWhenItEnds)
{
    Build();
    // Set before Launch, since the scale-in works from this size: 280 * 1.6 = 448.
    countdownText->SetFontSize(280);
    countdown->Launch(2.5f);
    EXPECT_TRUE(countdown->Owner().IsActiveSelf());
    EXPECT_EQ(countdownText->Text(), "3") << "2.5 rounds away from zero";
    EXPECT_EQ(countdownText->FontSize(), 448) << "the number scales in from 1.6 times its size";
    EXPECT_TRUE(countdownPulse->IsPlaying());
    platform::Image& image = *countdown->Owner().GetComponent<platform::Image>();
    EXPECT_EQ(image.GetSprite()->Name(), "Sprites/Level/coin");
    Seconds(0.75);
    EXPECT_EQ(image.GetSprite()->Name(), "Sprites/Level/magnet") << "the pulse plays its clip while counting";
    EXPECT_EQ(countdownText->FontSize(), 280) << "and settles at its own";
    // 1.05 s in, 1.45 s are left, which would round to 1. The number instead steps down from its
    // rounded start, 3 to 2, once a second has passed.
    Seconds(0.3);
    EXPECT_EQ(countdownText->Text(), "2");
    countdown->Stop();
    // Runs past the 2.5 s the countdown would have lasted, to show that neither the number nor the
    // visibility changes after Stop.
    Seconds(3);
    EXPECT_TRUE(countdown->Owner().IsActiveSelf()) << "a stopped countdown stays on screen";
    EXPECT_EQ(countdownText->Text(), "2");
    countdown->Launch(1);
    EXPECT_EQ(countdownText->Text(), "1");
    Seconds(1.05);
    EXPECT_FALSE(countdown->Owner().IsActiveSelf());
    EXPECT_FALSE(countdownPulse->IsPlaying());
}

TEST(CountdownTimerTest, ANumberScalesInFromLargeOvershootsALittleAndSettles)
{
    using Main::Other::CountdownTimer;
    EXPECT_FLOAT_EQ(CountdownTimer::ScaleAt(0), CountdownTimer::ScaleInFrom);
    EXPECT_FLOAT_EQ(CountdownTimer::ScaleAt(CountdownTimer::ScaleInSeconds), 1);
    EXPECT_FLOAT_EQ(CountdownTimer::ScaleAt(5), 1);
    // Starts above the largest scale, so the first sample replaces it.
    float smallest = 2;
    // Samples the curve every hundredth of a second: no sample may exceed the starting scale, and
    // the lowest must fall between 0.85 and 0.97, a visible but small dip.
    for (double t = 0; t < CountdownTimer::ScaleInSeconds; t += 0.01) {
        smallest = std::min(smallest, CountdownTimer::ScaleAt(t));
        EXPECT_LE(CountdownTimer::ScaleAt(t), CountdownTimer::ScaleInFrom);
    }
    EXPECT_LT(smallest, 0.97f) << "the bounce dips under the number's size";
    EXPECT_GT(smallest, 0.85f);
}

} // namespace
} // namespace Morvane::Tests
