/*
 * Builds the loading screen as one root object: a sky and ground, an animated character and a
 * caption, with a component on the root that takes the animator and the text. The start-up scene
 * asks for it shown, the level scene for it hidden, and callers keep the returned root to reach it
 * later.
 */
#include "screens/Scenes/LoadingScreenLayout.h"

#include "core/LoadingScreen.h"
#include "platform/Animator.h"
#include "screens/Scenes/AnimatedImage.h"
#include "screens/Scenes/CanvasBuilder.h"
#include "screens/Scenes/LayoutPalette.h"

namespace Source::Scripts::Scenes {
namespace {

using Palette::Ink;
constexpr platform::Color Backdrop{0.53f, 0.81f, 0.92f, 1};
constexpr platform::Color Ground{0.36f, 0.62f, 0.27f, 1};
// Runs to the canvas's bottom, 760 + 320 = 1080. The character's box ends at 560 + 200 = 760, so
// it stands on the ground's top edge.
constexpr platform::Rect GroundBounds{0, 760, 1920, 320};
constexpr platform::Rect CharacterBounds{860, 560, 200, 200};
constexpr platform::Rect TextBounds{0, 820, 1920, 120};
constexpr float TextSize = 72;
constexpr const char* Text = "Загрузка…";
constexpr const char* CharacterAnimations = "Animations/Player-default";

} // namespace

platform::SceneObject& LayOutLoadingScreen(platform::Scene& scene, bool shown)
{
    const CanvasBuilder build(scene);
    platform::SceneObject& root = build.Object("LoadingScreen", nullptr);
    build.ScreenFill("Backdrop", Backdrop, root);
    // The ground reaches the screen's sides and bottom, its top edge where it is.
    CanvasBuilder::Anchor(build.Fill("Ground", Ground, GroundBounds, root, false).Owner(), {{0, 0.5f}, {1, 1}});

    auto& character = build.Element<platform::Image>("Character", CharacterBounds, root);
    character.SetRaycastTarget(false);
    auto& animator = character.Owner().AddComponent<platform::Animator>();
    // The controller is set before AnimatedImage receives the animator together with the image it
    // belongs to.
    animator.SetController(build.Store().Load<platform::AnimatorController>(CharacterAnimations));
    character.Owner().AddComponent<AnimatedImage>(animator, character);

    auto& text = build.Label("Text", Text, TextBounds, TextSize, Ink, root);
    root.AddComponent<Infrastructure::LoadingScreen>(Infrastructure::LoadingScreen::Parts{.Animator = &animator, .Text = &text});
    // Applied after the components are added, so both variants are built the same way and differ
    // only in this state.
    root.SetActive(shown);
    return root;
}

} // namespace Source::Scripts::Scenes
