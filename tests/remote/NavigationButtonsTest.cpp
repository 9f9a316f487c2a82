#include <gtest/gtest.h>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/headless/LogCapture.h"
#include "platform/SceneObject.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/RecordingSystem.h"
#include "remote/ExitButton.h"
#include "remote/UrlOpenButton.h"

using namespace platform;

namespace {

class NavigationButtonsTest : public ::testing::Test {
protected:
    NavigationButtonsTest()
    {
        engine.SetClock(clock);
        engine.SetSystem(system);
        engine.Scenes().Register(1, "MenuScene", [](Scene&) {});
        engine.Scenes().LoadScene(1);
    }

    UrlOpenButton& Link(const std::string& url, bool unique)
    {
        SceneObject& object = engine.CreateObject("Link");
        button = &object.AddComponent<Button>();
        return object.AddComponent<UrlOpenButton>(*button, url, unique);
    }

    std::shared_ptr<headless::ManualClock> clock = std::make_shared<headless::ManualClock>();
    std::shared_ptr<RecordingSystem> system = std::make_shared<RecordingSystem>();
    Engine engine{headless::Devices()};
    Button* button = nullptr;
};

} // namespace

TEST_F(NavigationButtonsTest, AUniqueLinkStampsEveryClickWithTheLocalTickCount)
{
    Link("https://example.org/shop?a=1", true);
    button->Click();
    clock->Advance(TimeSpan::FromSeconds(1));
    button->Click();
    ASSERT_EQ(system->OpenedUrls().size(), 2u);
    const std::string prefix = "https://example.org/shop?a=1?timestamp=";
    EXPECT_EQ(system->OpenedUrls()[0], prefix + std::to_string(clock->Now().Ticks() - TimeSpan::FromSeconds(1).Ticks()));
    EXPECT_EQ(system->OpenedUrls()[1], prefix + std::to_string(clock->Now().Ticks()));
}

TEST_F(NavigationButtonsTest, APlainLinkOpensOncePerClickAfterAnyNumberOfPausesAndFocusChanges)
{
    Link("https://example.org/", false);
    for (int i = 0; i < 2; ++i) {
        engine.SetApplicationPaused(true);
        engine.SetApplicationPaused(false);
        engine.SetApplicationFocused(false);
        engine.SetApplicationFocused(true);
    }
    button->Click();
    EXPECT_EQ(system->OpenedUrls(), (std::vector<std::string>{"https://example.org/"}));
    button->Owner().SetActive(false);
    button->Click();
    EXPECT_EQ(system->OpenedUrls().size(), 1u) << "an inactive link listens to nothing";
}

TEST_F(NavigationButtonsTest, TheExitButtonWithoutAHostLogsAndTheGameGoesOn)
{
    SceneObject& object = engine.CreateObject("Exit");
    auto& exit = object.AddComponent<Button>();
    object.AddComponent<Source::Scripts::Remote::ExitButton>(exit);
    LogCapture log;
    exit.Click();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Exception during ShowHostMainWindow", "There is no Java bridge on this platform"}));
    engine.Frame(0.1);
    EXPECT_FALSE(engine.QuitRequested());
}
