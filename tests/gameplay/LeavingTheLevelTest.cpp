// A player who leaves a running level (the application goes to the background or loses the
// focus, or Back is pressed) comes back to the pause panel, and plays on only after closing it
// and the countdown. Keys tap the level as a finger does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/Services.h"
#include "gameplay/LevelSceneFixture.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Services/IPauseService.h"
#include "platform/headless/HeadlessAudioDevice.h"

using namespace Source::Scripts;

namespace Morvane::Tests {
namespace {

class LeavingTheLevelTest : public LevelSceneFixture {
protected:
    void OpenAndRun()
    {
        Start();
        Open("1-1");
        Tap();
        Seconds(0.5);
    }

    // Away and back, as the platform tells it: focus first, then the background.
    void GoAway()
    {
        engine.SetApplicationFocused(false);
        engine.SetApplicationPaused(true);
        Frames(1);
    }
    void ComeBack()
    {
        engine.SetApplicationPaused(false);
        engine.SetApplicationFocused(true);
        Frames(1);
    }

    bool PausePanelShown() const { return run.Find("LevelScreens/Panels/PausePanel")->IsActiveInHierarchy(); }
    float RunnerX() const { return PlayerObject().Position().x; }
    // How far the runner goes in that time.
    float Moved(double seconds)
    {
        const float from = RunnerX();
        Seconds(seconds);
        return RunnerX() - from;
    }
    platform::headless::HeadlessAudioDevice& SoundCard()
    {
        return dynamic_cast<platform::headless::HeadlessAudioDevice&>(engine.Audio());
    }
    static std::shared_ptr<Main::Services::IPauseService> Pause()
    {
        return Infrastructure::Services::Container().Single<Main::Services::IPauseService>();
    }
};

TEST_F(LeavingTheLevelTest, LeavingOpensThePausePanelAndPlayGoesOnOnlyAfterItClosesAndTheCountdownEnds)
{
    OpenAndRun();
    ASSERT_GT(Moved(0.5), 1.0f) << "the level runs";

    GoAway();
    EXPECT_TRUE(PausePanelShown());
    EXPECT_TRUE(SoundCard().Suspended()) << "silent in the background";
    EXPECT_NEAR(Moved(2), 0, 0.01);

    ComeBack();
    EXPECT_FALSE(SoundCard().Suspended());
    EXPECT_TRUE(PausePanelShown()) << "coming back leaves the panel open";
    EXPECT_NEAR(Moved(5), 0, 0.01);

    Press(*run.Find<platform::Button>("LevelScreens/Panels/PausePanel/ResumeButton"));
    EXPECT_FALSE(PausePanelShown());
    EXPECT_TRUE(run.Find("LevelScreens/Countdown")->IsActiveSelf());
    EXPECT_NEAR(Moved(2.5), 0, 0.01) << "the countdown runs first";
    Seconds(0.6);
    EXPECT_GT(Moved(0.5), 1.0f) << "then play goes on";
}

// Each way of leaving pauses, once: the focus lost alone (another window on a desktop), the
// background alone, or both in turn (the second finds the panel open and changes nothing).
TEST_F(LeavingTheLevelTest, EachWayOfLeavingPausesOnce)
{
    struct Way {
        const char* name;
        bool loseFocus;
        bool goToBackground;
    };
    for (const Way way : {Way{"focus lost", true, false}, Way{"background", false, true}, Way{"both", true, true}}) {
        SCOPED_TRACE(way.name);
        OpenAndRun();
        if (way.loseFocus)
            engine.SetApplicationFocused(false);
        if (way.goToBackground)
            engine.SetApplicationPaused(true);
        Frames(1);
        EXPECT_TRUE(PausePanelShown());
        ComeBack();
        Press(*run.Find<platform::Button>("LevelScreens/Panels/PausePanel/ResumeButton"));
        EXPECT_FALSE(PausePanelShown());
        Seconds(3.2);
        EXPECT_GT(Moved(0.5), 1.0f) << "one resume was enough";
        Leave();
        StartOver();
    }
}

// A runner that never jumps hits every obstacle: the revives and the end screen that follow
// are not interrupted by the pause panel.
TEST_F(LeavingTheLevelTest, NoPausePanelDuringARevivesOrOnTheEndScreen)
{
    OpenAndRun();
    const auto endLevel = Infrastructure::Services::Container().Single<Main::Services::IEndLevelService>();
    std::optional<Main::Levels::LevelResult> result;
    const platform::Subscription ended = endLevel->LevelEnded().Subscribe([&](Main::Levels::LevelResult end) { result = end; });

    ASSERT_TRUE(RunUntil([&] { return Pause()->IsPausingLocked(); }, 60)) << "an obstacle starts a revive";
    GoAway();
    EXPECT_FALSE(PausePanelShown()) << "during a revive";
    ComeBack();
    backend.Press(platform::Key::Back);
    Frames(1);
    EXPECT_FALSE(PausePanelShown()) << "Back during a revive";

    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 120)) << "three obstacles end the level";
    ASSERT_TRUE(RunUntil([&] { return run.Find("LevelScreens/Panels/EndLevelPanel")->IsActiveInHierarchy(); }, 5));
    GoAway();
    ComeBack();
    backend.Press(platform::Key::Back);
    Frames(1);
    EXPECT_FALSE(PausePanelShown()) << "on the end screen";
    EXPECT_TRUE(run.Find("LevelScreens/Panels/EndLevelPanel")->IsActiveInHierarchy());
}

// The lives refill by the date, not by the frames: time spent in the background counts.
TEST_F(LeavingTheLevelTest, TheLivesTimerCountsTheTimeAway)
{
    progress->WithLives(2)->WithLastLifeSpentAt(clock->UtcNow() - platform::TimeSpan::FromSeconds(20 * 60));
    OpenAndRun();
    const platform::TextLabel& timer = *run.Find<platform::TextLabel>("LevelScreens/Hud/Lives/NextLife");
    EXPECT_EQ(timer.Text(), "00:40:00");

    GoAway();
    clock->Advance(platform::TimeSpan::FromSeconds(10 * 60));
    ComeBack();
    EXPECT_EQ(timer.Text(), "00:30:00");
}

TEST_F(LeavingTheLevelTest, BackPausesARunningLevelAndClosesWhatIsOpen)
{
    OpenAndRun();
    backend.Press(platform::Key::Back);
    Frames(1);
    ASSERT_TRUE(PausePanelShown());
    EXPECT_NEAR(Moved(1), 0, 0.01);

    backend.Press(platform::Key::Back);
    Frames(1);
    EXPECT_FALSE(PausePanelShown()) << "a second Back resumes";
    EXPECT_TRUE(run.Find("LevelScreens/Countdown")->IsActiveSelf());
    Seconds(3.2);
    EXPECT_GT(Moved(0.5), 1.0f);

    Press(*run.Find<platform::Button>("LevelScreens/Hud/HelpButton"));
    ASSERT_TRUE(run.Find("LevelScreens/Panels/InfoPanel")->IsActiveInHierarchy());
    backend.Press(platform::Key::Back);
    Frames(1);
    EXPECT_FALSE(run.Find("LevelScreens/Panels/InfoPanel")->IsActiveInHierarchy()) << "Back closes the help first";
    EXPECT_TRUE(PausePanelShown()) << "the help paused the run: the pause panel waits beneath it";
    EXPECT_NEAR(Moved(1), 0, 0.01);
    backend.Press(platform::Key::Back);
    Frames(1);
    EXPECT_FALSE(PausePanelShown());
}

TEST_F(LeavingTheLevelTest, SpaceAndUpTapTheLevelButNotThroughThePausePanel)
{
    Start();
    Open("1-1");
    const float spawn = RunnerX();
    backend.Press(platform::Key::Space);
    Seconds(0.5);
    EXPECT_GT(RunnerX() - spawn, 1.0f) << "Space starts the run";

    const auto jump = Infrastructure::Services::Container().Single<Main::Services::IJumpService>();
    ASSERT_TRUE(RunUntil([&] { return jump->IsGrounded(); }, 2));
    backend.Press(platform::Key::Up);
    Frames(6);
    EXPECT_FALSE(jump->IsGrounded()) << "Up jumps";

    ASSERT_TRUE(RunUntil([&] { return jump->IsGrounded(); }, 3));
    backend.Press(platform::Key::Back);
    Frames(1);
    ASSERT_TRUE(PausePanelShown());
    backend.Press(platform::Key::Space);
    Frames(6);
    EXPECT_TRUE(jump->IsGrounded()) << "no jump under the pause panel";

    // Nor one kept for later: a finger on the panel jumps neither, now or after the countdown.
    Press(*run.Find<platform::Button>("LevelScreens/Panels/PausePanel/ResumeButton"));
    Seconds(3.1);
    EXPECT_FALSE(RunUntil([&] { return !jump->IsGrounded(); }, 0.3)) << "the Space under the panel jumped after the countdown";
}

// Where a finger or the mouse last touched is no matter of the keys': a player who paused with
// the mouse before the start and closed the panel with Back starts the run with Space.
TEST_F(LeavingTheLevelTest, SpaceStartsTheRunWhereverThePointerWasLast)
{
    Start();
    Open("1-1");
    Press(*run.Find<platform::Button>("LevelScreens/Hud/PauseButton"));
    ASSERT_TRUE(PausePanelShown());
    backend.Press(platform::Key::Back);
    Frames(1);
    ASSERT_FALSE(PausePanelShown());
    Seconds(3.2);

    const float spawn = RunnerX();
    backend.Press(platform::Key::Space);
    Seconds(1);
    EXPECT_GT(RunnerX() - spawn, 1.0f) << "the mouse resting on the pause button held the start";
}

} // namespace
} // namespace Morvane::Tests
