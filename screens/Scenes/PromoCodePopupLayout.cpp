/*
 * Builds the promo code popup as a tree of objects under the given popups object. The elements
 * come first, since the popup's own component takes pointers to them, and the root is hidden last.
 * The title is fixed here, while the code, description and date labels start empty.
 */
#include "screens/Scenes/PromoCodePopupLayout.h"

#include "screens/Panels/ShortNotice.h"
#include "screens/Scenes/LayoutPalette.h"

namespace Source::Scripts::Scenes {

PromoCodePopupLayout LayOutPromoCodePopup(const CanvasBuilder& build, const std::string& title, platform::SceneObject& popups)
{
    using Palette::Accent;
    using Palette::Ink;
    platform::SceneObject& popup = build.Object("PromoCodeInfoPopup", &popups);
    // Spans x 460 to 1460, so the 900-wide rows starting at 510 keep a margin of 50 on both sides.
    constexpr platform::Rect Sheet{460, 60, 1000, 960};
    build.Picture("Sheet", "Sprites/Interface/panel", Sheet, popup);
    build.Label("Title", title, CanvasBuilder::HeaderBand(Sheet), 56, Ink, popup);
    // The code's button lies under its text, unseen: the text is what the player presses.
    auto& codeButton = build.Element<platform::Button>("CodeButton", {510, 290, 900, 100}, popup);
    // Only the second look has any opacity, 0.15, so the button tints the text in that state
    // alone.
    codeButton.SetLooks({nullptr, {1, 1, 1, 0}}, {nullptr, {0.2f, 0.5f, 0.9f, 0.15f}}, {nullptr, {1, 1, 1, 0}});
    auto& code = build.Label("Code", "", {510, 290, 900, 100}, 72, Accent, popup);
    auto& description = build.Label("Description", "", {510, 400, 900, 110}, 44, Ink, popup);
    auto& picture = build.Element<platform::Image>("Picture", {525, 520, 870, 232}, popup);
    auto& expireDate = build.Label("ExpireDate", "", {510, 770, 900, 60}, 40, Ink, popup);
    auto& copy = build.CaptionedButton("CopyButton", "Копировать", {540, 860, 400, 110}, popup);
    auto& close = build.CaptionedButton("CloseButton", "Закрыть", {980, 860, 400, 110}, popup);
    // The notice fits between the buttons, which end at 970, and the sheet's edge at 1020.
    auto& copied = popup.AddComponent<Panels::ShortNotice>(
        Panels::ShortNotice::Parts{.Text = &build.Label("Copied", "Скопировано", {540, 972, 400, 40}, 32, Accent, popup).Owner()});
    auto& shown = popup.AddComponent<Popups::PromoCodeInfoPopup>(Popups::PromoCodeInfoPopup::Parts{
        .PromoCodeLabel = &code, .Description = &description, .ExpireDate = &expireDate, .PromoCodeImage = &picture, .LabelButton = &codeButton,
        .CopyButton = &copy, .CopiedNotice = &copied});
    // Hides the whole tree through its root; the returned pointers still refer to objects inside
    // it.
    popup.SetActive(false);
    return {&shown, &close};
}

} // namespace Source::Scripts::Scenes
