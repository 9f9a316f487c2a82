/*
 * Lays out the icon rows, the lives and the coin balance from shared measurements, so that scenes
 * differ only in the positions they pass in. Each block builds its images and labels under an
 * object of its own and then adds the display component that takes them. Anchoring to a corner is
 * left to the caller, which gets the block's object back for that.
 */
#include "screens/Scenes/HudLayout.h"

#include "screens/Main/UI/BalanceDisplay.h"
#include "screens/Main/UI/HealthDisplay.h"
#include "screens/Main/UI/HealthRecoverTimer.h"
#include "screens/Scenes/LayoutPalette.h"

namespace Source::Scripts::Scenes::HudLayout {
namespace {
// IconRowWidth in the header repeats this layout as 72 * 2 + IconSize, so a change to the count or
// the step has to be made there too.
constexpr int IconsPerRow = 3;
// Leaves a gap of 8 between icons 64 wide: from the default left edge they start at 40, 112 and
// 184, and the row ends at 248.
constexpr float IconStep = 72;
constexpr float BalanceTextLeft = 120;
constexpr float BalanceTextWidth = 320;
} // namespace

std::vector<platform::Image*> LayOutIconRow(const CanvasBuilder& build, const std::string& name, const std::string& sprite, float top,
    platform::SceneObject& parent, float left)
{
    platform::SceneObject& row = build.Object(name, &parent);
    std::vector<platform::Image*> icons;
    for (int i = 0; i < IconsPerRow; ++i)
        icons.push_back(&build.Picture("Icon" + std::to_string(i), sprite, {left + IconStep * static_cast<float>(i), top, IconSize, IconSize}, row));
    return icons;
}

platform::SceneObject& LayOutLives(const CanvasBuilder& build, float top, platform::Rect timerBounds, platform::SceneObject& parent, float left)
{
    platform::SceneObject& lives = build.Object("Lives", &parent);
    // The row is laid out while the parts are being filled in, so its icons exist before the
    // component does. They start with the same sprite as HealthFull.
    lives.AddComponent<Main::UI::HealthDisplay>(Main::UI::HealthDisplay::Parts{
        .HealthImages = LayOutIconRow(build, "Icons", "Sprites/Interface/icon-lives", top, lives, left),
        .HealthFull = build.Store().LoadSprite("Sprites/Interface/icon-lives"),
        .HealthLost = build.Store().LoadSprite("Sprites/Interface/icon-lives-lost")});
    // The timer shows and hides its text's own object.
    lives.AddComponent<Main::UI::HealthRecoverTimer>(
        build.Label("NextLife", "", timerBounds, 40, Palette::Ink, lives, platform::TextAlignment::Left));
    return lives;
}

Balance LayOutBalance(const CanvasBuilder& build, float top, platform::SceneObject& parent)
{
    platform::SceneObject& balance = build.Object("Balance", &parent);
    auto& icon = build.Picture("Icon", "Sprites/Interface/icon-coins", {Left, top, IconSize, IconSize}, balance);
    auto& display = balance.AddComponent<Main::UI::BalanceDisplay>(build.Label("Amount", "",
        {BalanceTextLeft, top, BalanceTextWidth, IconSize}, 48, Palette::Ink, balance, platform::TextAlignment::Left));
    // The icon is returned as well because the main scene uses it as the target of flying coins.
    return {&balance, &icon, &display};
}

} // namespace Source::Scripts::Scenes::HudLayout
