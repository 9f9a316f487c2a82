/*
 * Draws the promo code popup with SDL's renderer and checks sampled pixels of the resulting
 * picture. The fixture owns the engine, the backend and the decoded screenshot; the test lays out
 * the widgets, hands them to the popups hub, shows a promo code and runs frames until the popup
 * stands still. The screenshot then goes through a temporary PNG file into shot, which the pixel
 * helpers read, so they may be called only after it is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Services.h"
#include "support/Pictures.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/Popups/MenuScenePopupsHub.h"

using namespace Source::Scripts;
using platform::Color;
using platform::Rect;

using Morvane::Tests::ReadFile;

namespace {

// One pixel's channels from 0 to 255. Sum runs from 0 for black to 765 for white, which is the
// scale of the brightness limits in the test.
struct Pixel {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// The promo code popup over the menu on SDL's dummy video driver (a real renderer drawing in
// memory), at 1280 x 720: two thirds of the reference canvas.
class PromoCodePopupScreenshotTest : public ::testing::Test {
protected:
    // The service container is shared by the whole process, so services left by an earlier test
    // are cleared first. The sprite decoder has to be set before any LoadSprite call, and the
    // scene is registered empty because the test builds its own objects.
    PromoCodePopupScreenshotTest()
    {
        Infrastructure::Services::Container().Clear();
        engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
        engine.Scenes().Register(1, "MenuScene", [](platform::Scene&) {});
        engine.Scenes().LoadScene(1);
    }
    ~PromoCodePopupScreenshotTest() override { Infrastructure::Services::Container().Clear(); }

    // Bounds are in canvas units of 1920 x 1080 and are not relative to the parent: a caption gets
    // the same rectangle as the button that holds it.
    template <class Widget>
    Widget& Add(const char* name, Rect bounds, platform::SceneObject* parent = nullptr)
    {
        platform::SceneObject& object = parent ? parent->CreateChild(name) : engine.CreateObject(name);
        auto& widget = object.AddComponent<Widget>();
        widget.SetBounds(bounds);
        return widget;
    }

    platform::TextLabel& Label(const char* name, Rect bounds, float size, Color color, platform::SceneObject& parent)
    {
        auto& label = Add<platform::TextLabel>(name, bounds, &parent);
        label.SetFontSize(size);
        label.SetColor(color);
        return label;
    }

    // A button with the interface's look and a white caption.
    platform::Button& CaptionedButton(const char* name, const char* caption, Rect bounds, platform::SceneObject& parent)
    {
        auto& store = engine.Resources();
        // The white tint leaves the sprite's own colours unchanged.
        auto look = [&](const char* sprite) { return platform::Button::Look{store.LoadSprite(std::string("Sprites/Interface/") + sprite), {1, 1, 1, 1}}; };
        auto& button = Add<platform::Button>(name, bounds, &parent);
        button.SetLooks(look("button"), look("button-pressed"), look("button-disabled"));
        Label("Caption", bounds, 44, {1, 1, 1, 1}, button.Owner()).SetText(caption);
        return button;
    }

    // Maps a canvas point to the screenshot, multiplying before dividing because 2 / 3 alone is 0
    // in integers. Canvas (700, 540) becomes pixel (466, 360), whose four bytes start at (360 *
    // 1280 + 466) * 4. There is no range check: x must stay within 0 to 1919 and y within 0 to
    // 1079.
    Pixel At(int canvasX, int canvasY) const
    {
        const int x = canvasX * 2 / 3;
        const int y = canvasY * 2 / 3;
        const auto* p = &shot->Pixels()[(static_cast<std::size_t>(y) * shot->Width() + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // Pixels of dark ink in a rectangle of the canvas.
    int DarkPixels(Rect area) const
    {
        // Counts samples, not single pixels: a step of 3 canvas units is 2 screenshot pixels, so
        // an area of 900 x 110 gives 300 * 37 = 11100 samples. The ink colour used by the test
        // sums to about 107, well under the limit of 250, while the light panel is above 700.
        int dark = 0;
        const auto left = static_cast<int>(area.x);
        const auto top = static_cast<int>(area.y);
        const auto right = static_cast<int>(area.x + area.width);
        const auto bottom = static_cast<int>(area.y + area.height);
        for (int y = top; y < bottom; y += 3)
            for (int x = left; x < right; x += 3)
                dark += At(x, y).Sum() < 250;
        return dark;
    }

    // Members are initialised in the order they are declared, so this one must stay above the
    // backend: the variable has to be set before SDL chooses its video driver. The last argument
    // replaces a value already in the environment.
    struct DummyVideo {
        DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    } dummyVideo;
    // Declared before the backend, which is built on a reference to it and is destroyed first.
    platform::Engine engine{platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR)};
    platform::sdl::SdlBackend backend{engine, {.title = "Morvane screens", .width = 1280, .height = 720, .targetFrameRate = 60, .fontFile = MORVANE_TEST_FONT}};
    // Null until the test has decoded its screenshot.
    std::shared_ptr<platform::Texture> shot;
};

} // namespace

// The layout is created from back to front: backdrop, dimming, then the popup with its widgets.
// The texts are checked at once, the pixels only after twelve frames, which make 0.2 seconds of
// game time.
TEST_F(PromoCodePopupScreenshotTest, ThePopupShowsTheCodeItsRussianTextAndPictureOverTheDimmedMenu)
{
    const Color ink{0.1f, 0.12f, 0.2f, 1};
    Add<platform::Image>("Backdrop", {0, 0, 1920, 1080}).SetSprite(engine.Resources().LoadSprite("Sprites/Backgrounds/stage-1/level-list"));
    platform::SceneObject& background = engine.CreateObject("PopupBackground");
    Add<platform::Image>("Dim", {0, 0, 1920, 1080}, &background).SetColor({0, 0, 0, 0.6f});
    // Starts hidden, so the dimming in the picture can only come from the hub showing the popup.
    background.SetActive(false);

    platform::SceneObject& popupObject = engine.CreateObject("PromoCodeInfoPopup");
    Add<platform::Image>("Panel", {460, 130, 1000, 820}, &popupObject).SetSprite(engine.Resources().LoadSprite("Sprites/Interface/panel"));
    // The code's button lies under its text, invisible: the text is what the player presses.
    auto& codeButton = Add<platform::Button>("CodeButton", {510, 180, 900, 100}, &popupObject);
    // The looks are normal, pressed and disabled. Alpha 0 hides the first and last, and a press
    // gives a faint blue wash.
    codeButton.SetLooks({nullptr, {1, 1, 1, 0}}, {nullptr, {0.2f, 0.5f, 0.9f, 0.15f}}, {nullptr, {1, 1, 1, 0}});
    auto& code = Label("Code", {510, 180, 900, 100}, 72, {0.18f, 0.5f, 0.93f, 1}, popupObject);
    auto& description = Label("Description", {510, 300, 900, 110}, 44, ink, popupObject);
    auto& picture = Add<platform::Image>("Picture", {525, 430, 870, 232}, &popupObject);
    auto& expireDate = Label("ExpireDate", {510, 680, 900, 70}, 40, ink, popupObject);
    auto& copy = CaptionedButton("Copy", "Копировать", {540, 790, 400, 120}, popupObject);
    auto& close = CaptionedButton("Close", "Закрыть", {980, 790, 400, 120}, popupObject);
    // The popup works on widgets made beforehand, so they are all created before this component is
    // added.
    auto& popup = popupObject.AddComponent<Popups::PromoCodeInfoPopup>(Popups::PromoCodeInfoPopup::Parts{
        .PromoCodeLabel = &code, .Description = &description, .ExpireDate = &expireDate, .PromoCodeImage = &picture, .LabelButton = &codeButton, .CopyButton = &copy});
    popupObject.SetActive(false);

    auto& hint = engine.CreateObject("AvailablePromoCodeInfoPopup").AddComponent<Popups::AvailablePromoCodeInfoPopup>();
    hint.Owner().SetActive(false);
    // Adds nothing to the base popup; it only fills the hub's reward slot, which this test does
    // not open.
    class Reward final : public Popups::Popup<std::int32_t> {
    };
    auto& reward = engine.CreateObject("RewardPopup").AddComponent<Reward>();
    reward.Owner().SetActive(false);
    auto& quit = engine.CreateObject("QuitConfirmationPopup").AddComponent<Popups::QuitConfirmationPopup>();
    quit.Owner().SetActive(false);
    auto& hub = engine.CreateObject("PopupsHub").AddComponent<Popups::MenuScenePopupsHub>(Popups::MenuScenePopupsHub::Parts{
        .PromoCodeInfoPopup = &popup, .PopupBackground = &background, .AvailablePromoCodeInfoPopup = &hint, .RewardPopup = &reward,
        .QuitConfirmationPopup = &quit, .PopupCloseButtons = {&close}});

    auto promoCode = std::make_shared<Menu::Data::PromoCodeData>();
    promoCode->Value = "MORVANE-CITY-10";
    promoCode->Description = "Скидка 10% на чайники Morvane";
    promoCode->ExpireDate = platform::DateTime::FromParts(2025, 3, 5, 0, 0, 0, platform::DateTimeKind::Utc);
    auto card = platform::DecodeImage(ReadFile(MORVANE_PROMO_PICTURE));
    // The sprite below takes its size from the decoded picture, so a failed decode has to end the
    // test here.
    ASSERT_TRUE(card);
    promoCode->Image = std::make_shared<platform::Sprite>("promo-city", card, card->Width(), card->Height());
    hub.Show(Popups::ParametrizedPopupType::PromoCodeInfo, promoCode);
    // The text is filled in by Show itself, before any frame runs. With 5 March the order of day
    // and month is visible.
    EXPECT_EQ(expireDate.Text(), "действует до 05/03/2025");

    // The popup as it stands once its opening is over.
    for (int frame = 0; frame < 12; ++frame)
        engine.Frame(1.0 / 60);
    // The process id keeps test processes running side by side from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("morvane-promo-popup-" + std::to_string(getpid()) + ".png");
    // This only asks for the picture; the next frame draws and writes it, so a frame must run
    // before the result is checked.
    backend.RequestScreenshot(file.string());
    engine.Frame(1.0 / 60);
    ASSERT_EQ(backend.ScreenshotWritten(), true);
    shot = platform::DecodeImage(ReadFile(file));
    // Removed as soon as it is decoded, so a failing check below leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(shot);
    // The 2 / 3 scale and the row length used by At depend on this width.
    ASSERT_EQ(shot->Width(), 1280);

    // This point is left of the panel, which starts at 460. A dimming of 0.6 keeps 0.4 of the
    // light, so even pure white would fall to 306.
    EXPECT_LT(At(200, 540).Sum(), 300) << "the menu around the popup is dimmed";
    EXPECT_GT(At(520, 720).Sum(), 700) << "the popup's light panel";
    // Inside the picture, which spans 525 to 1395 across and 430 to 662 down. Orange means strong
    // red with little blue.
    const Pixel card0 = At(700, 540);
    EXPECT_GT(card0.r, 200) << "the code's orange picture";
    EXPECT_LT(card0.b, 130);
    EXPECT_GT(DarkPixels({510, 300, 900, 110}), 150) << "the Russian description is written";
    EXPECT_GT(DarkPixels({510, 680, 900, 70}), 100) << "and the expiry date";
    // A sample counts as blue when its blue exceeds its red by more than 80. The code's colour has
    // about 237 blue and 46 red, a gap of 191, while a near-white panel has almost none.
    int blue = 0;
    for (int x = 510; x < 1410; x += 3)
        for (int y = 180; y < 280; y += 3)
            blue += At(x, y).b > At(x, y).r + 80;
    EXPECT_GT(blue, 100) << "the code in blue";
    EXPECT_GT(At(600, 850).b, 180) << "the copy button";
}
