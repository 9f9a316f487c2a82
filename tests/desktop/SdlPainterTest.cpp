#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlText.h"

using namespace platform;

namespace {

struct Pixel {
    int r, g, b;
};

// The world painted onto a canvas in memory with SDL's software renderer, read back pixel by pixel.
class SdlPainterTest : public ::testing::Test {
protected:
    static constexpr int CanvasWidth = 1920;
    static constexpr int CanvasHeight = 1080;

    SdlPainterTest()
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().LoadScene(0);
        camera = &engine.CreateObject("Camera").AddComponent<Camera>();
        camera->SetBackgroundColor({0, 0, 1, 1});
    }

    // A sprite of one colour, 1 m square at the default scale.
    SpriteRenderer& Square(Vector2 at, std::uint8_t red, std::uint8_t green, std::uint8_t alpha, Vector3 scale = {1, 1, 1})
    {
        constexpr int Side = 4;
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < Side * Side; ++i)
            rgba.insert(rgba.end(), {red, green, 0, alpha});
        auto texture = std::make_shared<Texture>(Side, Side, std::move(rgba));
        SceneObject& object = engine.CreateObject("Square");
        object.SetPosition({at.x, at.y, 0});
        object.SetLocalScale(scale);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(std::make_shared<Sprite>("square", texture, Side, Side, static_cast<float>(Side)));
        return renderer;
    }

    // A backdrop the size of the view, moved by an offset.
    SpriteRenderer& Backdrop(std::uint8_t alpha, Vector2 offset = {})
    {
        auto& renderer = Square(offset, 0, 255, alpha, {19.2f, 10.8f, 1});
        renderer.SetLayer(SortingLayer::Background);
        return renderer;
    }

    void Paint()
    {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        painter.Paint(engine, engine.Screen().CurrentFit());
        SDL_RenderFlush(renderer.get());
    }

    Pixel At(int x, int y) const
    {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        const std::uint8_t* pixel = row + x * 4;
        return {pixel[0], pixel[1], pixel[2]};
    }

    struct DummyVideo {
        DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    } dummyVideo;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, CanvasWidth, CanvasHeight, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{SDL_CreateSoftwareRenderer(surface.get()), &SDL_DestroyRenderer};
    sdl::SdlText text{renderer.get(), ""};
    sdl::SdlPainter painter{renderer.get(), text};
    Engine engine{headless::Devices()};
    Camera* camera = nullptr;
};

::testing::AssertionResult Near(Pixel actual, Pixel wanted)
{
    auto close = [](int a, int b) { return std::abs(a - b) <= 3; };
    if (close(actual.r, wanted.r) && close(actual.g, wanted.g) && close(actual.b, wanted.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.r << "," << actual.g << "," << actual.b << " where " << wanted.r << ","
                                         << wanted.g << "," << wanted.b << " was wanted";
}

} // namespace

TEST_F(SdlPainterTest, SpritesThatReachIntoTheViewAreDrawnWhereverTheirCentreIs)
{
    // The view is 19.2 m by 10.8 m around the camera, 100 pixels to a metre.
    struct Case {
        const char* what;
        Vector2 at;
        Vector3 scale;
        int probeX, probeY;
    };
    const Case cases[] = {
        {"half out on the left", {-9.6f, 0}, {1, 1, 1}, 10, 540},
        {"a sliver on the right", {10.05f, 0}, {1, 1, 1}, 1917, 540},
        {"a sliver below", {0, -5.85f}, {1, 1, 1}, 960, 1078},
        {"centred out of view, reaching in by its scale", {-12, 2}, {6, 1, 1}, 30, 340},
    };
    for (const Case& item : cases)
        Square(item.at, 255, 0, 255, item.scale);
    camera->Owner().SetPosition({500, 0, -10});
    Paint();
    for (const Case& item : cases)
        EXPECT_TRUE(Near(At(item.probeX, item.probeY), {0, 0, 255})) << item.what << ", with the camera elsewhere";

    camera->Owner().SetPosition({0, 0, -10});
    Paint();
    for (const Case& item : cases)
        EXPECT_TRUE(Near(At(item.probeX, item.probeY), {255, 0, 0})) << item.what;
}

TEST_F(SdlPainterTest, TheBackgroundShowsWhereverNoOpaqueBackdropCoversTheWholeView)
{
    struct Case {
        const char* what;
        std::uint8_t backdropAlpha;
        float colourAlpha;
        Vector2 offset;
        int probeX, probeY;
        Pixel wanted;
    };
    const Case cases[] = {
        {"an opaque backdrop", 255, 1, {}, 960, 540, {0, 255, 0}},
        {"a translucent backdrop", 128, 1, {}, 960, 540, {0, 128, 127}},
        {"an opaque picture drawn translucent", 255, 0.5f, {}, 960, 540, {0, 128, 127}},
        {"an opaque backdrop short of the left edge", 255, 1, {0.1f, 0}, 5, 540, {0, 0, 255}},
    };
    for (const Case& item : cases) {
        SpriteRenderer& backdrop = Backdrop(item.backdropAlpha, item.offset);
        backdrop.SetColor({1, 1, 1, item.colourAlpha});
        SpriteRenderer& front = Square({5, 0}, 255, 0, 255);
        Paint();
        EXPECT_TRUE(Near(At(item.probeX, item.probeY), item.wanted)) << item.what;
        EXPECT_TRUE(Near(At(1460, 540), {255, 0, 0})) << item.what << ": the sprite in front of it";
        backdrop.Owner().SetActive(false);
        front.Owner().SetActive(false);
    }
}

// What shows nothing costs nothing: a sprite, a fill or a text drawn at alpha 0 (a fade at rest
// over the whole canvas) is not drawn at all, whichever way its alpha comes to be 0.
TEST_F(SdlPainterTest, WhatShowsNothingIsNotDrawn)
{
    Backdrop(255).Owner().SetActive(false);
    SpriteRenderer& visible = Square({0, 0}, 255, 0, 255);
    SpriteRenderer& fade = Square({0, 0}, 0, 0, 255, {64, 32, 1});
    fade.SetColor({0, 0, 0, 0});
    SpriteRenderer& faintest = Square({2, 0}, 0, 0, 255);
    faintest.SetColor({1, 1, 1, 0.001f});

    auto& ui = engine.CreateObject("Ui");
    auto& hiddenImage = ui.CreateChild("Hidden image").AddComponent<Image>();
    hiddenImage.SetBounds({0, 0, 1920, 1080});
    hiddenImage.SetColor({0, 0, 0, 0});
    auto& shownImage = ui.CreateChild("Shown image").AddComponent<Image>();
    shownImage.SetBounds({0, 0, 100, 100});
    shownImage.SetColor({1, 1, 1, 1});
    auto& fadedGroup = ui.CreateChild("Faded panel");
    fadedGroup.AddComponent<CanvasGroup>().SetAlpha(0);
    auto& fadedLabel = fadedGroup.CreateChild("Label").AddComponent<TextLabel>();
    fadedLabel.SetBounds({0, 0, 400, 100});
    fadedLabel.SetText("Пауза");
    auto& hiddenLabel = ui.CreateChild("Hidden label").AddComponent<TextLabel>();
    hiddenLabel.SetBounds({0, 200, 400, 100});
    hiddenLabel.SetText("Монеты");
    hiddenLabel.SetColor({1, 1, 1, 0});

    Paint();
    const sdl::DrawCounts drawn = painter.LastFrameCounts();
    EXPECT_EQ(drawn.sprites, 1) << "only the visible sprite";
    EXPECT_EQ(drawn.fills, 2) << "the background and the shown image";
    EXPECT_EQ(drawn.texts, 0);
    EXPECT_TRUE(Near(At(960, 540), {255, 0, 0}));

    fade.SetColor({0, 0, 0, 1});
    visible.Owner().SetActive(false);
    Paint();
    EXPECT_EQ(painter.LastFrameCounts().sprites, 1) << "the fade once it shows";
    EXPECT_TRUE(Near(At(960, 540), {0, 0, 0}));
}

// On a screen of another shape the view keeps the world's height and shows more or less of it
// across; an anchored image keeps to its corner, and a backdrop that repeats across shows whole
// copies of its picture side by side, never one stretched.
TEST_F(SdlPainterTest, EveryScreenShapeShowsTheWorldAtItsHeightAndTheInterfaceAtItsEdges)
{
    SpriteRenderer& square = Square({0, 0}, 255, 0, 255);
    auto& corner = engine.CreateObject("Corner");
    corner.AddComponent<UiAnchor>(Anchoring::TopRight());
    auto& mark = corner.AddComponent<Image>();
    mark.SetBounds({1820, 20, 80, 80});
    mark.SetColor({1, 1, 1, 1});
    // A backdrop whose left half is red and right half green, repeated across the screen.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x < 2 ? 255 : 0), static_cast<std::uint8_t>(x < 2 ? 0 : 255), 0, 255});
    auto& backdropObject = engine.CreateObject("Backdrop");
    backdropObject.AddComponent<UiAnchor>(Anchoring::Stretch());
    auto& backdrop = backdropObject.AddComponent<Image>();
    backdrop.SetBounds({0, 540, 1920, 540}); // a picture twice as wide as high, along the bottom half
    backdrop.SetSprite(std::make_shared<Sprite>("halves", std::make_shared<Texture>(4, 2, std::move(rgba)), 4, 2, 100.0f));
    backdrop.SetRepeatsAcross(true);

    struct Probe {
        int x, y;
        Pixel wanted;
    };
    struct Case {
        const char* name;
        int width, height;
        Vector2 squareAt; // metres from the camera
        std::vector<Probe> probes;
    };
    const Pixel Red{255, 0, 0}, Green{0, 255, 0}, White{255, 255, 255}, Sky{0, 0, 255};
    const Case cases[] = {
        // 25.2 m across: a square 11.5 m right of the camera is in view, 100 pixels to a metre.
        {"21:9", 2520, 1080, {11.5f, 4},
            {{1260 + 1150, 540 - 400, Red}, {1260 + 1150 + 60, 540 - 400, Sky}, {2520 - 40 - 40, 60, White},
                // The backdrop: one copy (1080 across) in the middle from 720 to 1800, then
                // whole halves beside it.
                {740, 1000, Red}, {1780, 1000, Green}, {700, 1000, Green}, {1820, 1000, Red}}},
        // 14.4 m across, the world's 10.8 m as high as the screen: a metre is 1080 / 10.8
        // pixels; a square 6.5 m right of the camera is in view.
        {"4:3", 1440, 1080, {6.5f, 2},
            {{720 + 650, 540 - 200, Red}, {720 + 650 + 60, 540 - 200, Sky}, {1440 - 30 - 30, 45, White},
                // The backdrop: from its top edge (as far above the screen's middle as before) to
                // the screen's bottom, 675 pixels high and 1350 across, one copy in the middle
                // with its ends cut off.
                {720 - 400, 1070, Red}, {720 + 400, 1070, Green}}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        square.Owner().SetPosition({item.squareAt.x, item.squareAt.y, 0});
        engine.Screen().SetSize(static_cast<float>(item.width), static_cast<float>(item.height));
        const ScreenFit fit = engine.Screen().CurrentFit();
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> screen{
            SDL_CreateRGBSurfaceWithFormat(0, item.width, item.height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface};
        std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> drawing{SDL_CreateSoftwareRenderer(screen.get()), &SDL_DestroyRenderer};
        sdl::SdlText noText{drawing.get(), ""};
        sdl::SdlPainter shapePainter{drawing.get(), noText};
        SDL_RenderSetScale(drawing.get(), fit.scale, fit.scale);
        shapePainter.Paint(engine, fit);
        SDL_RenderFlush(drawing.get());
        for (const Probe& probe : item.probes) {
            const auto* pixel = static_cast<const std::uint8_t*>(screen->pixels) + probe.y * screen->pitch + probe.x * 4;
            EXPECT_TRUE(Near({pixel[0], pixel[1], pixel[2]}, probe.wanted)) << "at " << probe.x << ", " << probe.y;
        }
    }
}

// A progress bar and its target: the bar fills from the left over a dim track; the target is
// only a line across the same box where the fill has to reach, whatever lies beside it.
TEST_F(SdlPainterTest, ATargetOverABarIsALineAtItsValueAndTheBarAFillFromTheLeft)
{
    Backdrop(255);
    auto& ui = engine.CreateObject("Ui");
    auto& bar = ui.CreateChild("Bar").AddComponent<Slider>();
    bar.SetBounds({400, 500, 1000, 50});
    bar.SetValue(0.25f);
    auto& target = ui.CreateChild("Target").AddComponent<Slider>();
    target.SetBounds({400, 500, 1000, 50});
    target.SetLook(Slider::Look::Mark);
    target.SetValue(0.6f);
    Paint();

    const Pixel gold{255, 199, 51};
    EXPECT_TRUE(Near(At(500, 525), gold)) << "the fill";
    EXPECT_TRUE(Near(At(1000, 525), {255, 255, 255})) << "the target's line at 60 %";
    EXPECT_FALSE(Near(At(1200, 525), gold)) << "past the fill and the target: the track";
    EXPECT_FALSE(Near(At(1200, 525), {255, 255, 255}));

    target.SetValue(1);
    Paint();
    EXPECT_TRUE(Near(At(1397, 525), {255, 255, 255})) << "a target at the end stays inside the bar";
    EXPECT_TRUE(Near(At(1405, 525), {0, 255, 0})) << "and the backdrop shows past it";
}
