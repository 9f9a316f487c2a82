/*
 * Checks how pointers reach widgets: clicks, toggles, hit testing, canvas groups, and the press
 * and release events behind them. Taps are queued in the headless backend and take effect as
 * frames run, the press in one frame and the release in the next. The last test sets widget values
 * directly and needs neither engine nor frames.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessBackend.h"

using namespace platform;

namespace {

class UiTest : public ::testing::Test {
protected:
    UiTest()
    {
        engine.Scenes().Register(0, "Menu", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    // Without a parent the button gets an object of its own; with one it becomes a child and falls
    // under the parent's canvas group.
    Button& MakeButton(Rect bounds, SceneObject* parent = nullptr)
    {
        SceneObject& object = parent ? parent->CreateChild("Button") : engine.CreateObject("Button");
        auto& button = object.AddComponent<Button>();
        button.SetBounds(bounds);
        return button;
    }

    // Runs both the press and the release, so the click has been handled by the time this returns.
    void TapAt(Vector2 point)
    {
        backend.Tap(point);
        backend.RunFrames(2);
    }

    Engine engine{headless::Devices()};
    headless::HeadlessBackend backend{engine};
};

} // namespace

TEST_F(UiTest, APressAndReleaseOverAButtonClicksItUnlessItCannotBeUsed)
{
    Button& play = MakeButton({100, 100, 200, 80});
    int clicks = 0;
    auto clicked = play.OnClick().Subscribe([&] { ++clicks; });
    TapAt({150, 120});
    EXPECT_EQ(clicks, 1);
    // The button spans x from 100 to 300, so 350 misses it.
    TapAt({350, 120}); // beside it
    EXPECT_EQ(clicks, 1);
    play.SetInteractable(false);
    TapAt({150, 120});
    EXPECT_EQ(clicks, 1);
    play.SetInteractable(true);
    play.Owner().SetActive(false);
    TapAt({150, 120});
    EXPECT_EQ(clicks, 1);
}

// The sound switch and the development mode toggle are flipped by a finger, as buttons click.
TEST_F(UiTest, ATapOverAToggleFlipsItUnlessItsGroupForbids)
{
    SceneObject& panel = engine.CreateObject("Pause");
    auto& sound = panel.CreateChild("Sound").AddComponent<Toggle>();
    sound.SetBounds({500, 500, 120, 60});
    std::vector<bool> heard;
    auto changed = sound.ValueChanged().Subscribe([&](bool on) { heard.push_back(on); });
    TapAt({550, 520});
    TapAt({550, 520});
    TapAt({700, 520}); // beside it
    // The group sits on the parent and is added after the toggle, yet it still governs it.
    panel.AddComponent<CanvasGroup>().SetInteractable(false);
    TapAt({550, 520});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sound.IsOn());
}

TEST_F(UiTest, TheTopElementTakesThePointerAndCanvasGroupsCanLetItThrough)
{
    Button& below = MakeButton({0, 0, 400, 400});
    SceneObject& popup = engine.CreateObject("Popup");
    auto& group = popup.AddComponent<CanvasGroup>();
    Button& above = MakeButton({100, 100, 100, 100}, &popup);
    // Both buttons cover this point, and the one made later wins.
    EXPECT_EQ(engine.Ui().HitTest({150, 150}), &above);
    EXPECT_EQ(engine.Ui().HitTest({50, 50}), &below);
    EXPECT_EQ(engine.Ui().HitTest({500, 500}), nullptr);

    // The popup's button stays visible but no longer catches the pointer, so the same point now
    // finds the one below.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(engine.Ui().HitTest({150, 150}), &below);
    group.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(EffectiveAlpha(above), 0.5f);
    group.SetInteractable(false);
    int clicks = 0;
    auto clicked = above.OnClick().Subscribe([&] { ++clicks; });
    // A click made from code obeys the group just as a tap does.
    above.Click();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, PointerEventsAndThePointerOverTheInterface)
{
    Button& button = MakeButton({100, 100, 200, 80});
    auto& events = button.Owner().AddComponent<PointerEvents>();
    std::vector<std::string> trace;
    auto down = events.PointerDown().Subscribe([&] { trace.push_back("down"); });
    auto up = events.PointerUp().Subscribe([&] { trace.push_back("up"); });
    backend.Tap({120, 110}, 3);
    // One frame only, to look at the state while finger 3 is still down; TapAt would run past it.
    backend.RunFrames(1);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(engine.Input().IsPointerOverUi(3));
    EXPECT_TRUE(engine.Input().IsPointerOverUi());
    EXPECT_FALSE(engine.Input().IsPointerOverUi(0)) << "finger 0 was never seen";
    backend.RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button.IsPressed());
    backend.Tap({900, 900});
    backend.RunFrames(1);
    EXPECT_FALSE(engine.Input().IsPointerOverUi());
}

TEST(WidgetTest, ValuesStayInRangeAndTogglesTellOfChanges)
{
    Slider slider;
    slider.SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    slider.SetValue(-1);
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);

    Toggle toggle;
    std::vector<bool> changes;
    auto changed = toggle.ValueChanged().Subscribe([&](bool on) { changes.push_back(on); });
    toggle.SetIsOn(true);
    // Setting the value it already has raises no event, so three calls leave two changes.
    toggle.SetIsOn(true);
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    TextLabel label;
    label.SetFontSize(40);
    label.SetText("Уровень 1\nПройден");
    // Two lines at 1.2 times the font size: 2 * 40 * 1.2 = 96.
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2 * 40 * 1.2f);
}
