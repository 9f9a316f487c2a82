// The whole game headless against the reference back end: the sound switch on the menu and the
// pause panel, kept on the device across starts, and the Back key in the menu.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/Services/SoundService.h"
#include "platform/Preferences.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "support/DevServerProcess.h"
#include "support/HeadlessGame.h"

namespace Morvane::Tests {
namespace {

// Each test gets its own back end, an empty data folder and one game that can be stopped and
// started again over the same folder, which is how a choice is seen to survive a restart. Scene 1
// is the menu and scene 2 a level.
class SoundSwitchAndMenuKeysTest : public ::testing::Test {
protected:
    ~SoundSwitchAndMenuKeysTest() override { Source::Scripts::Infrastructure::Services::Container().Clear(); }

    void Start()
    {
        game.Start({.apiUrl = server.BaseUrl(), .token = server.TokenFor("player-3"), .caFile = ""});
        ASSERT_TRUE(game.RunUntilShown(1)) << "the menu";
    }

    // Goes through the engine on each call, so no reference is kept across a stop and a new start.
    // The cast throws if the engine's audio is not the headless device.
    platform::headless::HeadlessAudioDevice& SoundCard() const
    {
        return dynamic_cast<platform::headless::HeadlessAudioDevice&>(game.engine->Audio());
    }
    // The path must lead to a toggle in the scene now shown, as the result is dereferenced at
    // once.
    platform::Toggle& Switch(const std::string& path) const { return *game.FindComponent<platform::Toggle>(path); }
    // Whether the interface's click is sounding now.
    bool Clicking() const
    {
        // The cast to the concrete service is needed to reach its pool of sources, from which a
        // playing clip can be recognised by name.
        auto sound = std::dynamic_pointer_cast<Source::Scripts::Services::SoundService>(
            Source::Scripts::Infrastructure::Services::Container().Single<Source::Scripts::Services::ISoundService>());
        for (const auto& source : sound->Pool())
            if (source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == "Audio/Sounds/button")
                return true;
        return false;
    }
    // Runs two frames after the press, so the game has reacted before the caller checks the
    // screen.
    void Back()
    {
        game.backend->Press(platform::Key::Back);
        game.Frames(2);
    }

    // Members are destroyed in reverse order: the game goes first, while its folder and its server
    // still exist.
    DevServerProcess server;
    TempFolder data;
    HeadlessGame game{data.Path()};
};

TEST_F(SoundSwitchAndMenuKeysTest, TheSoundSwitchSilencesTheGameAndHoldsFromTheFirstFrameOfTheNextStart)
{
    Start();
    platform::Toggle& menuSwitch = Switch("MainPanel/SoundSwitch/Toggle");
    EXPECT_TRUE(menuSwitch.IsOn()) << "sound on at a first start";
    EXPECT_FALSE(SoundCard().Muted());
    game.Tap(menuSwitch);
    EXPECT_FALSE(menuSwitch.IsOn());
    EXPECT_TRUE(SoundCard().Muted());
    // Reads the file through a separate Preferences object while the game is still running, so the
    // choice is shown to be stored at the tap and not at the stop. The key records silence: 1 is
    // off, 0 is on.
    EXPECT_EQ(platform::Preferences(data.Path() / "preferences.json").GetInt("SoundOff"), 1);

    // A later start: silent before its first frame.
    game.Stop();
    // Calls the game directly because the fixture's Start would run frames up to the menu, and the
    // mute has to be checked before any of them.
    game.Start({.apiUrl = server.BaseUrl(), .token = server.TokenFor("player-3"), .caFile = ""});
    EXPECT_TRUE(SoundCard().Muted());
    ASSERT_TRUE(game.RunUntilShown(1));
    EXPECT_FALSE(Switch("MainPanel/SoundSwitch/Toggle").IsOn());

    // The pause panel's switch shows the same choice and changes it back.
    ASSERT_TRUE(game.TapButton("MainPanel/PlayButton"));
    ASSERT_TRUE(game.TapButton("Panels/LevelsPanel/LevelButtons/LevelButton1"));
    ASSERT_TRUE(game.RunUntilShown(2));
    ASSERT_TRUE(game.TapButton("LevelScreens/Hud/PauseButton"));
    platform::Toggle& pauseSwitch = Switch("LevelScreens/Panels/PausePanel/SoundSwitch/Toggle");
    EXPECT_FALSE(pauseSwitch.IsOn());
    game.Tap(pauseSwitch);
    EXPECT_TRUE(pauseSwitch.IsOn());
    EXPECT_FALSE(SoundCard().Muted());
    EXPECT_EQ(platform::Preferences(data.Path() / "preferences.json").GetInt("SoundOff"), 0);
}

TEST_F(SoundSwitchAndMenuKeysTest, ButtonsAndTheSwitchClickAsTheyArePressedAndTheSwitchSilencesTheClicks)
{
    Start();
    EXPECT_FALSE(Clicking());
    ASSERT_TRUE(game.TapButton("MainPanel/PlayButton"));
    EXPECT_TRUE(Clicking()) << "a menu button";
    // Ten frames let the click end, so that the next positive check cannot be satisfied by this
    // one.
    game.Frames(10);
    EXPECT_FALSE(Clicking()) << "a short click";
    ASSERT_TRUE(game.TapButton("Panels/LevelsPanel/BackButton"));
    EXPECT_TRUE(Clicking()) << "the level list's back button";
    game.Frames(10);
    platform::Toggle& menuSwitch = Switch("MainPanel/SoundSwitch/Toggle");
    game.Tap(menuSwitch);
    // The mute is checked on the device, because a source may go on playing its clip while nothing
    // is heard.
    EXPECT_TRUE(SoundCard().Muted()) << "the switch turned off is not heard";
    ASSERT_TRUE(game.TapButton("MainPanel/HelpButton"));
    EXPECT_TRUE(SoundCard().Muted()) << "whatever plays is silenced with the rest";
    Back();
    // Lets any click from the help button finish, so the one found at the end belongs to the
    // switch.
    game.Frames(10);
    game.Tap(menuSwitch);
    EXPECT_FALSE(SoundCard().Muted());
    EXPECT_TRUE(Clicking()) << "the switch turned on clicks";
}

TEST_F(SoundSwitchAndMenuKeysTest, BackInTheMenuClosesThePanelThenAsksBeforeLeaving)
{
    Start();
    ASSERT_TRUE(game.TapButton("MainPanel/PlayButton"));
    ASSERT_TRUE(game.IsShown("Panels/LevelsPanel"));
    Back();
    EXPECT_FALSE(game.IsShown("Panels/LevelsPanel"));
    EXPECT_TRUE(game.IsShown("MainPanel"));
    EXPECT_FALSE(game.IsShown("Popups/QuitConfirmationPopup"));

    // With no panel open, Back acts on the question instead: one press opens it and the next
    // closes it.
    Back();
    ASSERT_TRUE(game.IsShown("Popups/QuitConfirmationPopup")) << "the home view asks";
    Back();
    EXPECT_FALSE(game.IsShown("Popups/QuitConfirmationPopup")) << "Back again is staying";
    Back();
    ASSERT_TRUE(game.TapButton("Popups/QuitConfirmationPopup/StayButton"));
    EXPECT_FALSE(game.IsShown("Popups/QuitConfirmationPopup"));
    EXPECT_FALSE(game.IsShown("Popups/PopupBackground"));
    // Both ways of staying, Back and the button, have been used by now, and neither asked the host
    // for anything.
    EXPECT_EQ(game.mainScreenRequests, 0);

    Back();
    ASSERT_TRUE(game.TapButton("Popups/QuitConfirmationPopup/LeaveButton"));
    EXPECT_EQ(game.mainScreenRequests, 1) << "the way out is the host's main screen";
    EXPECT_FALSE(game.IsShown("Popups/QuitConfirmationPopup")) << "a player who comes back finds the menu";
}

} // namespace
} // namespace Morvane::Tests
