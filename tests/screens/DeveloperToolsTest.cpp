/*
 * Checks two developer tools on small hand-built layouts: a toggle that switches the run's game
 * mode, and three buttons that end the level at once. The usual order is to build the widgets and
 * their component, run one frame, then tap or change values, because both components react to
 * their widgets only from that first frame on. The toggle's effect is read from the runtime cache.
 * The buttons' effect is read from the ordered call list of one fake that plays both the
 * end-of-level and the coins service.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "screens/Hacks/DevelopmentModeToggle.h"
#include "screens/Hacks/SkipLevelButtons.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts;
using Services::GameMode;

namespace {

// The level's ending and its coins, as far as the skip buttons reach them: every call in order.
class LevelEnding final : public Main::Services::IEndLevelService, public Main::Services::ICoinsCollectService {
public:
    std::vector<std::string> calls;
    // Grows with CollectCoins(), so a second win finds the coins added by the first one already
    // there.
    std::int32_t collected = 0;

    platform::Event<Main::Levels::LevelResult>& LevelEnded() override { return _levelEnded; }
    void WinLevel() override { calls.push_back("WinLevel"); }
    void LoseLevel() override { calls.push_back("LoseLevel"); }
    platform::Event<std::int32_t>& AttemptSpent() override { return _attemptSpent; }
    float AttemptsFill() const override { return 1; }
    bool IsForceQuit() const override { return false; }
    void SetRevive(bool) override {}

    std::int32_t CollectedCoinsAmount() const override { return collected; }
    void CollectCoins(std::int32_t amount) override
    {
        calls.push_back("CollectCoins(" + std::to_string(amount) + ")");
        collected += amount;
    }

private:
    platform::Event<Main::Levels::LevelResult> _levelEnded;
    platform::Event<std::int32_t> _attemptSpent;
};

class DeveloperToolsTest : public Morvane::Tests::ScreenLayouts {
protected:
    // The runtime cache has to be registered first, as both toggle tests do.
    Hacks::DevelopmentModeToggle& BuildToggle()
    {
        toggle = &Add<platform::Toggle>("DevelopmentMode", {1700, 40, 72, 72});
        return toggle->Owner().AddComponent<Hacks::DevelopmentModeToggle>(*toggle);
    }

    void BuildSkipButtons(std::int32_t placedCoins)
    {
        // One object stands behind both interfaces, so calls to either service land in the same
        // list and their order can be compared.
        Container().RegisterSingle<Main::Services::IEndLevelService>(level);
        Container().RegisterSingle<Main::Services::ICoinsCollectService>(level);
        // The buttons are children of the object that holds the component, so hiding that one
        // object hides all three.
        platform::SceneObject& root = Object("SkipLevelButtons");
        win = &Add<platform::Button>("Win", {1500, 900, 120, 80}, &root);
        winWithoutCoins = &Add<platform::Button>("WinWithoutCoins", {1640, 900, 120, 80}, &root);
        lose = &Add<platform::Button>("Lose", {1780, 900, 120, 80}, &root);
        buttons = &root.AddComponent<Hacks::SkipLevelButtons>(Hacks::SkipLevelButtons::Parts{
            .WinLevelButton = win,
            .WinWithoutCoinsButton = winWithoutCoins,
            .LoseLevelButton = lose,
            .PlacedCoinsAmount = [placedCoins] { return placedCoins; },
        });
    }

    platform::Toggle* toggle = nullptr;
    std::shared_ptr<LevelEnding> level = std::make_shared<LevelEnding>();
    platform::Button* win = nullptr;
    platform::Button* winWithoutCoins = nullptr;
    platform::Button* lose = nullptr;
    Hacks::SkipLevelButtons* buttons = nullptr;
};

} // namespace

TEST_F(DeveloperToolsTest, TheToggleMirrorsTheRunsModeAndSwitchesIt)
{
    RegisterRuntimeCache();
    runtimeCache->SetGameMode(GameMode::Development);
    BuildToggle();
    Frames(1);
    EXPECT_TRUE(toggle->IsOn());

    toggle->SetIsOn(false);
    EXPECT_EQ(runtimeCache->GameMode(), GameMode::Default);
    toggle->SetIsOn(true);
    EXPECT_EQ(runtimeCache->GameMode(), GameMode::Development);

    toggle->Owner().SetActive(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(runtimeCache->GameMode(), GameMode::Development) << "a hidden toggle switches nothing";
    toggle->Owner().SetActive(true);
    // The last value asked for while hidden was off, so the toggle goes on first; that makes the
    // next switch-off a real change of value.
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(runtimeCache->GameMode(), GameMode::Default);
}

TEST_F(DeveloperToolsTest, TheToggleStartsOffInTheDefaultModeAndSwitchesNothingBeforeItsFirstFrame)
{
    RegisterRuntimeCache();
    BuildToggle();
    toggle->SetIsOn(true);
    EXPECT_EQ(runtimeCache->GameMode(), GameMode::Default);
    Frames(1);
    EXPECT_FALSE(toggle->IsOn()) << "it shows the mode the run is in";
}

TEST_F(DeveloperToolsTest, WinningAddsOnlyTheMissingCoinsBeforeTheWin)
{
    BuildSkipButtons(12);
    // 12 placed coins less 5 collected leaves 7 to add. The fake then holds 12, so the second
    // press finds 0 missing and makes no CollectCoins call.
    level->collected = 5;
    Frames(1);
    Tap(*win);
    EXPECT_EQ(level->calls, (std::vector<std::string>{"CollectCoins(7)", "WinLevel"}));

    // Pressed again (the end-of-level service ignores the second win), nothing is missing.
    Tap(*win);
    EXPECT_EQ(level->calls, (std::vector<std::string>{"CollectCoins(7)", "WinLevel", "WinLevel"}));
}

TEST_F(DeveloperToolsTest, TheOtherButtonsWinWithoutCoinsOrLose)
{
    BuildSkipButtons(12);
    Frames(1);
    Tap(*winWithoutCoins);
    Tap(*lose);
    EXPECT_EQ(level->calls, (std::vector<std::string>{"WinLevel", "LoseLevel"}));
    buttons->Owner().SetActive(false);
    // Click() goes to the button itself, so the check does not depend on whether a tap can reach a
    // hidden button.
    win->Click();
    lose->Click();
    EXPECT_EQ(level->calls.size(), 2u) << "hidden buttons do nothing";
}

TEST_F(DeveloperToolsTest, AButtonPressedBeforeTheFirstFrameDoesNothing)
{
    BuildSkipButtons(12);
    // No frame has run since the buttons were built, so the component does not react yet.
    win->Click();
    lose->Click();
    EXPECT_TRUE(level->calls.empty());
}
