#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessDevices.h"

using namespace platform;

namespace {

void ExpectRect(const Rect& actual, const Rect& wanted, const std::string& what)
{
    EXPECT_NEAR(actual.x, wanted.x, 0.5f) << what;
    EXPECT_NEAR(actual.y, wanted.y, 0.5f) << what;
    EXPECT_NEAR(actual.width, wanted.width, 0.5f) << what;
    EXPECT_NEAR(actual.height, wanted.height, 0.5f) << what;
}

} // namespace

// What a screen of each size shows of the canvas, where, and how much of the world across;
// and its corners and middle are the corners and middle of what it shows.
TEST(ScreenTest, EachShapeShowsTheReferenceCanvasWholeAndMoreAroundIt)
{
    struct Case {
        const char* name;
        float width, height;
        Rect visible;  // on the canvas
        float scale;   // screen pixels per canvas pixel
        Vector2 bars;  // the offset of the shown area on the screen
        float view;    // metres of the world across
    };
    const Case cases[] = {
        {"16:9 at its own size", 1920, 1080, {0, 0, 1920, 1080}, 1, {0, 0}, 19.2f},
        {"16:9, smaller", 1280, 720, {0, 0, 1920, 1080}, 2.0f / 3, {0, 0}, 19.2f},
        {"a 20:9 phone", 2400, 1080, {-240, 0, 2400, 1080}, 1, {0, 0}, 24},
        {"a 20:9 phone's pixels", 3200, 1440, {-240, 0, 2400, 1080}, 4.0f / 3, {0, 0}, 24},
        {"21:9", 2520, 1080, {-300, 0, 2520, 1080}, 1, {0, 0}, 25.2f},
        {"4:3", 2048, 1536, {0, -180, 1920, 1440}, 2048.0f / 1920, {0, 0}, 14.4f},
        {"16:10", 1920, 1200, {0, -60, 1920, 1200}, 1, {0, 0}, 17.28f},
        {"wider than 21:9: the 21:9 between bars", 3000, 900, {-300, 0, 2520, 1080}, 900.0f / 1080, {(3000 - 2100) / 2.0f, 0}, 25.2f},
        {"narrower than 4:3: the 4:3 between bars", 960, 900, {0, -180, 1920, 1440}, 0.5f, {0, 90}, 14.4f},
        {"a phone held upright", 1080, 2400, {0, -180, 1920, 1440}, 1080.0f / 1920, {0, (2400 - 810) / 2.0f}, 14.4f},
        {"no size yet", 0, 0, {0, 0, 1920, 1080}, 1, {0, 0}, 19.2f},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Screen screen;
        screen.SetSize(item.width, item.height);
        const ScreenFit& fit = screen.CurrentFit();
        ExpectRect(fit.visible, item.visible, "what it shows");
        EXPECT_NEAR(fit.scale, item.scale, 1e-4f);
        EXPECT_NEAR(fit.offset.x, item.bars.x, 0.5f);
        EXPECT_NEAR(fit.offset.y, item.bars.y, 0.5f);
        EXPECT_NEAR(screen.ViewWidth(), item.view, 0.01f);
        EXPECT_LE(screen.ViewWidth(), Screen::WidestViewWidth + 0.001f);
        EXPECT_NEAR(screen.WorldScale() * Screen::ViewHeight * 100, fit.visible.height, 0.5f) << "the view keeps the world's height";
        if (item.width <= 0)
            continue;

        // The shown area's corners on the screen, and the reference canvas's middle in its middle.
        const Vector2 topLeft = fit.ToCanvas(item.bars);
        EXPECT_NEAR(topLeft.x, item.visible.x, 0.5f);
        EXPECT_NEAR(topLeft.y, item.visible.y, 0.5f);
        const Vector2 bottomRight = fit.ToCanvas({item.width - item.bars.x, item.height - item.bars.y});
        EXPECT_NEAR(bottomRight.x, item.visible.x + item.visible.width, 0.5f);
        EXPECT_NEAR(bottomRight.y, item.visible.y + item.visible.height, 0.5f);
        const Vector2 middle = fit.ToCanvas({item.width / 2, item.height / 2});
        EXPECT_NEAR(middle.x, 960, 0.5f);
        EXPECT_NEAR(middle.y, 540, 0.5f);
        const Vector2 back = fit.ToScreen(fit.ToCanvas({123, 45}));
        EXPECT_NEAR(back.x, 123, 0.01f);
        EXPECT_NEAR(back.y, 45, 0.01f);
    }
}

// Each edge of a rectangle keeps to the line of the screen its anchoring names, at the distance
// it had from that line on the reference canvas.
TEST(ScreenTest, AnchoringHoldsEachEdgeToItsLineOfTheScreen)
{
    const Rect wide{-300, 0, 2520, 1080}; // 21:9
    const Rect tall{0, -180, 1920, 1440}; // 4:3
    const Rect button{1760, 24, 120, 120};
    struct Case {
        const char* name;
        Anchoring anchoring;
        Rect bounds;
        Rect onWide;
        Rect onTall;
    };
    const Case cases[] = {
        {"the middle stays", Anchoring::Centre(), {860, 490, 200, 100}, {860, 490, 200, 100}, {860, 490, 200, 100}},
        {"top right", Anchoring::TopRight(), button, {2060, 24, 120, 120}, {1760, -156, 120, 120}},
        {"top left", Anchoring::TopLeft(), {40, 24, 120, 120}, {-260, 24, 120, 120}, {40, -156, 120, 120}},
        {"bottom", Anchoring::Bottom(), {460, 860, 1000, 50}, {460, 860, 1000, 50}, {460, 1040, 1000, 50}},
        {"right side", Anchoring::Right(), {1710, 430, 150, 150}, {2010, 430, 150, 150}, {1710, 430, 150, 150}},
        {"edge to edge", Anchoring::Stretch(), {0, 0, 1920, 1080}, wide, tall},
        {"a band to the sides and the bottom", {{0, 0.5f}, {1, 1}}, {0, 760, 1920, 320}, {-300, 760, 2520, 320}, {0, 760, 1920, 500}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        ExpectRect(item.anchoring.Place(item.bounds, {0, 0, 1920, 1080}), item.bounds, "on the reference canvas");
        ExpectRect(item.anchoring.Place(item.bounds, wide), item.onWide, "at 21:9");
        ExpectRect(item.anchoring.Place(item.bounds, tall), item.onTall, "at 4:3");
    }
}

// The interface's hit test finds an element where the screen shows it: held by the nearest
// anchor above it, in the middle without one.
TEST(ScreenTest, TheHitTestFindsElementsWhereTheScreenPlacesThem)
{
    Engine engine{headless::Devices()};
    engine.Scenes().Register(0, "Menu", [](Scene&) {});
    engine.Scenes().LoadScene(0);
    SceneObject& corner = engine.CreateObject("Corner");
    corner.AddComponent<UiAnchor>(Anchoring::TopRight());
    auto& pause = corner.CreateChild("Pause").AddComponent<Button>();
    pause.SetBounds({1760, 24, 120, 120});
    auto& play = engine.CreateObject("Play").AddComponent<Button>();
    play.SetBounds({860, 490, 200, 100});

    engine.Screen().SetSize(2520, 1080);
    EXPECT_EQ(engine.Ui().HitTest({2120, 84}), &pause) << "at the screen's top right";
    EXPECT_EQ(engine.Ui().HitTest({1820, 84}), nullptr) << "not where the reference canvas had it";
    EXPECT_EQ(engine.Ui().HitTest({960, 540}), &play);
    engine.Screen().SetSize(1920, 1080);
    EXPECT_EQ(engine.Ui().HitTest({1820, 84}), &pause);
}
