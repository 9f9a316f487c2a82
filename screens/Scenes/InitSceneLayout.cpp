/*
 * Assembles the start-up scene: a visible loading screen, a hidden retry panel over it, and the
 * boot object that is given both. The order matters twice, since later roots are drawn over
 * earlier ones and the boot component takes pointers to the other two.
 */
#include "screens/Scenes/InitSceneLayout.h"

#include "core/GameBootstrap.h"
#include "core/LoadingScreen.h"
#include "core/RetryPanel.h"
#include "screens/Scenes/CanvasBuilder.h"
#include "screens/Scenes/LayoutPalette.h"
#include "screens/Scenes/LoadingScreenLayout.h"

namespace Source::Scripts::Scenes {
namespace {

using Palette::Accent;
using Palette::Ink;
// The retry panel dims the loading screen a touch less than panels dim a scene.
constexpr platform::Color Dim{0, 0, 0, 0.55f};
// Centred on the canvas: (1920 - 900) / 2 = 510 and (1080 - 640) / 2 = 220.
constexpr platform::Rect SheetBounds{510, 220, 900, 640};
constexpr platform::Rect TitleBounds = CanvasBuilder::HeaderBand(SheetBounds);
constexpr platform::Rect TextBounds{590, 380, 740, 260};
constexpr platform::Rect RetryBounds{710, 680, 500, 130};
constexpr const char* Title = "Нет соединения";
constexpr const char* Text = "Не удалось загрузить прогресс. Проверьте подключение к интернету и попробуйте ещё раз.";
constexpr const char* RetryCaption = "Повторить";

} // namespace

void LayOutInitScene(platform::Scene& scene, const Infrastructure::GameStartSettings& settings)
{
    const CanvasBuilder build(scene);
    platform::SceneObject& loading = LayOutLoadingScreen(scene, true);

    // Over the loading screen, which stands still while it waits.
    platform::SceneObject& retry = build.Object("RetryPanel", nullptr);
    // Comes before the sheet and the texts, so that it darkens the loading screen and not the
    // panel's own content.
    build.ScreenFill("Dim", Dim, retry);
    build.Picture("Sheet", "Sprites/Interface/panel", SheetBounds, retry);
    build.Label("Title", Title, TitleBounds, 64, Accent, retry);
    build.Label("Text", Text, TextBounds, 44, Ink, retry);
    auto& retryButton = build.CaptionedButton("RetryButton", RetryCaption, RetryBounds, retry, 56);
    auto& retryPanel = retry.AddComponent<Infrastructure::RetryPanel>(retryButton);
    // Hidden only once it is complete; the boot object below still gets a pointer to its
    // component.
    retry.SetActive(false);

    // Created last, when both screens exist. The loading component is looked up on the returned
    // root, where LayOutLoadingScreen has put it.
    build.Object("GameBootstrap", nullptr)
        .AddComponent<Infrastructure::GameBootstrap>(
            Infrastructure::GameBootstrap::Parts{.LoadingScreen = loading.GetComponent<Infrastructure::LoadingScreen>(), .RetryPanel = &retryPanel},
            settings);
}

} // namespace Source::Scripts::Scenes
