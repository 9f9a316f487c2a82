/*
 * Checks the motion of the interface at two levels: first the bare curves and transforms as
 * functions of their inputs, then the looks an engine on headless devices gives to real widgets.
 * The fixture's tests build objects, queue a tap or start an animation, run frames, and read the
 * result through LookOf or DrawnNow. They share the engine's unscaled clock, which a frame moves
 * on by 1/60 s, so a count of frames stands for a time. Expected looks are computed from the same
 * UiMotion curves that the first tests pin to numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/ui/UiMotion.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// A time and the closed range a curve may take there; equal bounds demand the exact value, as at
// the ends of a curve.
struct Moment {
    double seconds;
    float low;
    float high;
};

// Neither check stops the test, and the message carries the time, so one run names each moment of
// a table that is off.
void ExpectWithin(float value, const Moment& moment, const char* what)
{
    EXPECT_GE(value, moment.low) << what << " at " << moment.seconds << " s";
    EXPECT_LE(value, moment.high) << what << " at " << moment.seconds << " s";
}

} // namespace

TEST(UiMotionTest, AButtonLetGoSwellsToItsPeakAndSettlesWithinItsTime)
{
    const Moment moments[] = {
        {-1, 1, 1}, // a release the clock has not reached
        {0, 1, 1},
        {0.03, 1.05f, 1.06f},
        {0.06, 1.0799f, 1.08f}, // the peak, halfway
        {0.09, 1.05f, 1.06f},
        {0.119, 1, 1.003f},
        {0.12, 1, 1},
        {10, 1, 1},
    };
    for (const Moment& moment : moments)
        ExpectWithin(UiMotion::ButtonBounce(moment.seconds), moment, "the bounce");
}

TEST(UiMotionTest, APanelOpensFastThenSlowAndClosesAsItsOpeningBackwards)
{
    // The bounds fit 1 - (1 - t / 0.18)^3: at 0.09 s that gives 1 - 0.5^3 = 0.875, and at 0.045 s
    // 1 - 0.75^3, about 0.578.
    const Moment opening[] = {
        {-0.5, 0, 0}, {0, 0, 0}, {0.045, 0.57f, 0.58f}, {0.09, 0.874f, 0.876f}, {0.18, 1, 1}, {5, 1, 1}};
    for (const Moment& moment : opening)
        ExpectWithin(UiMotion::OpeningShare(moment.seconds), moment, "the opening");
    // The same shape run backwards over 0.15 s: 0.875 is still left halfway, at 0.075 s, so the
    // bulk of the fall comes late.
    const Moment closing[] = {{0, 1, 1}, {0.075, 0.874f, 0.876f}, {0.14, 0.0f, 0.2f}, {0.15, 0, 0}, {5, 0, 0}};
    for (const Moment& moment : closing)
        ExpectWithin(UiMotion::ClosingShare(moment.seconds), moment, "the closing");
    EXPECT_FLOAT_EQ(UiMotion::PanelScale(0), 0.9f);
    EXPECT_FLOAT_EQ(UiMotion::PanelScale(1), 1.0f);
}

TEST(UiMotionTest, ScalesAboutTwoCentresComposeIntoOne)
{
    const UiTransform inner = UiTransform::ScaleAbout(2, {10, 10});
    const UiTransform outer = UiTransform::ScaleAbout(0.5f, {100, 0});
    const Rect box{10, 10, 20, 30};
    // Doubling about (10, 10) gives {10, 10, 40, 60}; halving about (100, 0) then puts x at 100 +
    // (10 - 100) / 2 = 55 and y at 5, with the size back at 20 by 30.
    const Rect stepByStep = outer.Apply(inner.Apply(box));
    // Then applies its argument second, the order that matters here because the two centres
    // differ.
    EXPECT_EQ(inner.Then(outer).Apply(box), stepByStep);
    EXPECT_EQ(stepByStep, (Rect{55, 5, 20, 30}));
    EXPECT_EQ(UiTransform::ScaleAbout(1.5f, box.Center()).Apply(box).Center(), box.Center()) << "the pivot stays put";
}

namespace {

// The constructor's body runs after both members exist, so a scene is loaded before a test makes
// its first object.
class UiMotionFixture : public ::testing::Test {
protected:
    UiMotionFixture()
    {
        engine.Scenes().Register(0, "Menu", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    template <class Widget>
    Widget& Add(const std::string& name, Rect bounds, SceneObject& parent)
    {
        auto& widget = parent.CreateChild(name).AddComponent<Widget>();
        widget.SetBounds(bounds);
        return widget;
    }

    // Animations must be started and read on this one clock; a time from another would put them at
    // the wrong point of their curve.
    double Now() { return engine.Time().UnscaledTime(); }

    // Every element drawn now with its look, in drawing order.
    struct Drawn {
        const UiElement* element;
        DrawnLook look;
    };
    std::vector<Drawn> DrawnNow()
    {
        std::vector<Drawn> drawn;
        engine.Ui().ForEachDrawn(Now(), [&](const UiElement& element, const DrawnLook& look) { drawn.push_back({&element, look}); });
        return drawn;
    }
    // Compares addresses without reading the element, so it can be asked about one that has been
    // destroyed. The result points into the given vector and is good only as long as that vector
    // lives unchanged.
    const Drawn* Find(const std::vector<Drawn>& drawn, const UiElement& element)
    {
        for (const Drawn& entry : drawn)
            if (entry.element == &element)
                return &entry;
        return nullptr;
    }

    // Declared before the backend, which is built on it and therefore has to be destroyed first.
    Engine engine{headless::Devices()};
    headless::HeadlessBackend backend{engine};
};

} // namespace

// What lies on a button (its caption) bounces with it, about the button's centre, and the
// clicks of the interface are heard once each; a tap that clicks nothing is silent.
TEST_F(UiMotionFixture, AButtonLetGoBouncesWithItsCaptionAndEveryClickIsHeardOnce)
{
    SceneObject& root = engine.CreateObject("Menu");
    auto& button = Add<Button>("Play", {100, 100, 200, 100}, root);
    auto& caption = Add<TextLabel>("Caption", {120, 110, 160, 80}, button.Owner());
    auto& toggle = Add<Toggle>("Sound", {600, 100, 100, 100}, root);
    int heard = 0;
    auto clicks = engine.Ui().Clicked().Subscribe([&] { ++heard; });

    // The point lies on the caption as well, yet the button beneath it gets the click. The press
    // takes effect in the first frame and the release in the second.
    backend.Tap({150, 150});
    backend.RunFrames(1);
    EXPECT_EQ(UiSystem::LookOf(caption, Now()).transform.scale, 1) << "held down: no bounce yet";
    backend.RunFrames(1); // let go
    const double released = Now();
    EXPECT_EQ(heard, 1);
    std::vector<float> scales;
    // Nine frames are 0.15 s, enough to see the whole 0.12 s bounce and one look after it.
    for (int frame = 0; frame < 9; ++frame) {
        backend.RunFrames(1);
        const DrawnLook look = UiSystem::LookOf(caption, Now());
        scales.push_back(look.transform.scale);
        EXPECT_EQ(look.transform.scale, UiSystem::LookOf(button, Now()).transform.scale) << "the caption moves with its button";
        EXPECT_EQ(look.transform.Apply(button.Bounds()).Center(), button.Bounds().Center());
        EXPECT_FLOAT_EQ(look.transform.scale, UiMotion::ButtonBounce(Now() - released));
    }
    // Frames fall at 0.05 s and 0.067 s, on either side of the peak at 0.06 s, so the largest
    // scale seen stays a little under 1.08.
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.07f);
    EXPECT_EQ(scales.back(), 1) << "settled after 120 ms";

    backend.Tap({650, 150});
    backend.RunFrames(2);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(heard, 2);
    backend.Tap({1000, 700}); // on nothing
    backend.RunFrames(2);
    button.SetInteractable(false);
    backend.Tap({150, 150});
    backend.RunFrames(2);
    EXPECT_EQ(heard, 2);
    button.SetInteractable(true);
    button.Click(); // the back key clicks the back button as a finger would
    EXPECT_EQ(heard, 3);
}

TEST_F(UiMotionFixture, AnOpeningScalesAndFadesWhatLiesBelowExceptWhatCoversTheCanvas)
{
    SceneObject& panel = engine.CreateObject("Panel");
    auto& dim = Add<Image>("Dim", {0, 0, 1920, 1080}, panel);
    auto& sheet = Add<Image>("Sheet", {560, 240, 800, 600}, panel);
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    // The pivot is the sheet's centre, (960, 540), so the sheet grows in place.
    group.PlayOpening(Now(), sheet.Bounds().Center());

    const DrawnLook start = UiSystem::LookOf(sheet, Now());
    EXPECT_EQ(start.alpha, 0);
    EXPECT_FLOAT_EQ(start.transform.scale, 0.9f);
    backend.RunFrames(5);
    const float share = UiMotion::OpeningShare(5.0 / 60);
    const DrawnLook sheetLook = UiSystem::LookOf(sheet, Now());
    const DrawnLook dimLook = UiSystem::LookOf(dim, Now());
    // The group's alpha and the opening's share multiply, so the fade ends at 0.5 and not at 1.
    EXPECT_FLOAT_EQ(sheetLook.alpha, 0.5f * share) << "the group's own alpha still holds";
    EXPECT_FLOAT_EQ(sheetLook.transform.scale, UiMotion::PanelScale(share));
    EXPECT_EQ(sheetLook.transform.Apply(sheet.Bounds()).Center(), sheet.Bounds().Center());
    EXPECT_FLOAT_EQ(dimLook.alpha, sheetLook.alpha);
    EXPECT_TRUE(dimLook.transform.IsIdentity()) << "the dimming keeps covering the canvas";
    // Eleven frames in all are 0.183 s, just past the 0.18 s of the opening; ten would still be
    // short of it.
    backend.RunFrames(6);
    EXPECT_TRUE(UiSystem::LookOf(sheet, Now()).transform.IsIdentity());
    EXPECT_FLOAT_EQ(UiSystem::LookOf(sheet, Now()).alpha, 0.5f);
}

// A hidden object is gone for input and its screens at once; only its picture lingers, fading
// and shrinking, and it never touches an element destroyed meanwhile.
TEST_F(UiMotionFixture, WhatIsHiddenLingersOnlyAsAPictureAndFindsItsElementsGone)
{
    auto& below = Add<Button>("Below", {0, 0, 1920, 1080}, engine.CreateObject("Menu"));
    SceneObject& popup = engine.CreateObject("Popup");
    auto& sheet = Add<Image>("Sheet", {560, 240, 800, 600}, popup);
    auto& close = Add<Button>("Close", {800, 700, 300, 100}, popup);
    int belowClicks = 0;
    int closeClicks = 0;
    auto belowClicked = below.OnClick().Subscribe([&] { ++belowClicks; });
    auto closeClicked = close.OnClick().Subscribe([&] { ++closeClicks; });

    // Called while the popup is still active, just before it is hidden, so the closing starts from
    // what was on the screen.
    engine.Ui().Linger(popup, sheet.Bounds().Center(), Now());
    popup.SetActive(false);
    backend.Tap({900, 750}); // where the closing popup's button is drawn
    backend.RunFrames(2);
    EXPECT_EQ(closeClicks, 0);
    EXPECT_EQ(belowClicks, 1) << "the tap lands on what the popup leaves";

    std::vector<Drawn> drawn = DrawnNow();
    // An assertion that ends the test, because the lines below dereference what Find returns.
    ASSERT_NE(Find(drawn, close), nullptr);
    const float share = UiMotion::ClosingShare(2.0 / 60);
    EXPECT_FLOAT_EQ(Find(drawn, close)->look.alpha, share);
    EXPECT_FLOAT_EQ(Find(drawn, close)->look.transform.scale, UiMotion::PanelScale(share));
    EXPECT_EQ(drawn.back().element, &close) << "drawn over what stays";

    close.Owner().Destroy();
    backend.RunFrames(1);
    drawn = DrawnNow();
    EXPECT_EQ(Find(drawn, close), nullptr);
    EXPECT_NE(Find(drawn, sheet), nullptr);
    // With the three frames already run this makes 11, or 0.183 s, past the 0.15 s a closing
    // lasts.
    backend.RunFrames(8);
    EXPECT_EQ(Find(DrawnNow(), sheet), nullptr) << "gone after 150 ms";
    EXPECT_EQ(engine.Ui().LingeringCount(), 0u);

    // Shown again while closing, it is drawn once, as itself.
    engine.Ui().Linger(popup, sheet.Bounds().Center(), Now());
    backend.RunFrames(1);
    popup.SetActive(true);
    drawn = DrawnNow();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [&](const Drawn& entry) { return entry.element == &sheet; }), 1);
    // A full alpha shows that the one entry is the live sheet and not its fading picture.
    EXPECT_EQ(Find(drawn, sheet)->look.alpha, 1);

    // A scene switch in the middle of a closing leaves nothing to draw.
    engine.Ui().Linger(popup, sheet.Bounds().Center(), Now());
    popup.SetActive(false);
    engine.Scenes().UnloadSceneAsync(0);
    // Two frames are 0.033 s, far less than a closing takes, so an empty list is due to the
    // unloaded scene and not to the fade running out.
    backend.RunFrames(2);
    for (const Drawn& entry : DrawnNow())
        ADD_FAILURE() << "still drawn: " << entry.element->Owner().Name();
}
