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
