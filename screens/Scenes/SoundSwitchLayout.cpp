/*
 * Builds a toggle and its caption under one root object, gives the toggle to the component on that
 * root and returns it to the caller.
 */
#include "screens/Scenes/SoundSwitchLayout.h"

#include "screens/Main/UI/SoundToggle.h"
#include "screens/Scenes/LayoutPalette.h"

namespace Source::Scripts::Scenes {

platform::Toggle& LayOutSoundSwitch(const CanvasBuilder& build, platform::Rect bounds, platform::SceneObject& parent)
{
    platform::SceneObject& root = build.Object("SoundSwitch", &parent);
    const float side = bounds.height;
    auto& toggle = build.Element<platform::Toggle>("Toggle", {bounds.x, bounds.y, side, side}, root);
    toggle.SetLooks(build.Store().LoadSprite("Sprites/Interface/icon-sound-on"), build.Store().LoadSprite("Sprites/Interface/icon-sound-off"));
    // Bounds 400 wide and 80 high give an 80-wide toggle and a 300-wide caption, so the width must
    // exceed the height plus 20.
    build.Label("Caption", "Звук", {bounds.x + side + 20, bounds.y, bounds.width - side - 20, side}, 48, Palette::Ink, root,
        platform::TextAlignment::Left);
    root.AddComponent<Main::UI::SoundToggle>(toggle);
    return toggle;
}

} // namespace Source::Scripts::Scenes
