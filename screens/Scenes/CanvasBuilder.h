#pragma once

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/ResourceStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Scenes/LayoutPalette.h"

namespace Source::Scripts::Scenes {

// Puts interface objects of one scene together on the 1920 x 1080 canvas: the scene layouts'
// shared vocabulary. Each layout keeps its own positions, sizes, colours and texts. On a screen
// of another shape the canvas stays in the middle (panels and popups with it), and what keeps to
// the screen's edges says so with Anchor; whatever covers the screen is a ScreenFill or a
// Backdrop.
class CanvasBuilder {
public:
    explicit CanvasBuilder(platform::Scene& scene) : _scene(scene), _store(scene.GetEngine().Resources()) {}

    platform::Scene& Scene() const { return _scene; }
    platform::ResourceStore& Store() const { return _store; }

    // An object under the parent, or a root of the scene without one.
    platform::SceneObject& Object(const std::string& name, platform::SceneObject* parent, bool active = true) const
    {
        platform::SceneObject& object = parent ? parent->CreateChild(name) : _scene.CreateObject(name);
        object.SetActive(active);
        return object;
    }

    template <class Widget>
    Widget& Element(const std::string& name, platform::Rect bounds, platform::SceneObject& parent) const
    {
        auto& widget = Object(name, &parent).AddComponent<Widget>();
        widget.SetBounds(bounds);
        return widget;
    }

    platform::TextLabel& Label(const std::string& name, const std::string& text, platform::Rect bounds, float size, platform::Color colour,
        platform::SceneObject& parent, platform::TextAlignment alignment = platform::TextAlignment::Center) const
    {
        auto& label = Element<platform::TextLabel>(name, bounds, parent);
        label.SetText(text);
        label.SetFontSize(size);
        label.SetColor(colour);
        label.SetAlignment(alignment);
        return label;
    }

    platform::Image& Picture(const std::string& name, const std::string& sprite, platform::Rect bounds, platform::SceneObject& parent) const
    {
        auto& image = Element<platform::Image>(name, bounds, parent);
        image.SetSprite(_store.LoadSprite(sprite));
        return image;
    }

    // A plain rectangle of colour. It takes pointers unless told not to, so a full-canvas one
    // keeps taps from what lies beneath.
    platform::Image& Fill(const std::string& name, platform::Color colour, platform::Rect bounds, platform::SceneObject& parent,
        bool blocksPointers = true) const
    {
        auto& image = Element<platform::Image>(name, bounds, parent);
        image.SetColor(colour);
        image.SetRaycastTarget(blocksPointers);
        return image;
    }

    // Holds the object and everything under it to the screen's edges (the HUD to its corners).
    static platform::SceneObject& Anchor(platform::SceneObject& object, platform::Anchoring anchoring)
    {
        object.AddComponent<platform::UiAnchor>(anchoring);
        return object;
    }

    // A plain colour over the whole screen, whatever its shape (a dimmed screen takes the taps
    // of what lies beneath unless told not to).
    platform::Image& ScreenFill(const std::string& name, platform::Color colour, platform::SceneObject& parent, bool blocksPointers = true) const
    {
        auto& fill = Fill(name, colour, Palette::Canvas, parent, blocksPointers);
        Anchor(fill.Owner(), platform::Anchoring::Stretch());
        return fill;
    }

    // A seamless scene picture over the whole screen: as high as the screen, side by side across
    // a wider one, never stretched. Without a sprite it waits for one (a stage's own).
    platform::Image& Backdrop(const std::string& name, const std::string& sprite, platform::SceneObject& parent) const
    {
        auto& image = sprite.empty() ? Element<platform::Image>(name, Palette::Canvas, parent) : Picture(name, sprite, Palette::Canvas, parent);
        image.SetRaycastTarget(false);
        image.SetRepeatsAcross(true);
        Anchor(image.Owner(), platform::Anchoring::Stretch());
        return image;
    }

    // Where a sheet's title stands: the band across the top of the sheet's picture
    // (Sprites/Interface/panel, 40 to 760 across and 40 to 130 down of its 800 x 600), wherever
    // the sheet is and however it is stretched.
    static constexpr platform::Rect HeaderBand(platform::Rect sheet)
    {
        return {sheet.x + sheet.width * 40 / 800, sheet.y + sheet.height * 40 / 600, sheet.width * 720 / 800, sheet.height * 90 / 600};
    }

    // Where a button's caption may lie: clear of the button's rounded rim.
    static constexpr platform::Rect CaptionBox(platform::Rect button)
    {
        return {button.x + 14, button.y + 6, button.width - 28, button.height - 12};
    }

    // A button with the interface's look and a caption over it.
    platform::Button& CaptionedButton(const std::string& name, const std::string& caption, platform::Rect bounds, platform::SceneObject& parent,
        float size = 48, platform::Color captionColour = {1, 1, 1, 1}) const
    {
        auto& button = PlainButton(name, bounds, parent);
        Label("Caption", caption, CaptionBox(bounds), size, captionColour, button.Owner());
        return button;
    }

    // A button with the interface's look and an icon over it (Sprites/Interface/icon-<icon>).
    platform::Button& IconButton(const std::string& name, const std::string& icon, platform::Rect bounds, platform::SceneObject& parent) const
    {
        auto& button = CaptionedButton(name, "", bounds, parent);
        const float side = std::min(bounds.width, bounds.height) * 0.62f;
        Icon(icon, {bounds.x + (bounds.width - side) / 2, bounds.y + (bounds.height - side) / 2 - 4, side, side}, button);
        return button;
    }

    // A button with an icon at its left and a caption beside it (the level list's way back).
    platform::Button& IconCaptionedButton(const std::string& name, const std::string& icon, const std::string& caption, platform::Rect bounds,
        platform::SceneObject& parent, float size = 48) const
    {
        auto& button = PlainButton(name, bounds, parent);
        const float side = bounds.height * 0.62f;
        const float left = bounds.x + 18;
        Icon(icon, {left, bounds.y + (bounds.height - side) / 2 - 4, side, side}, button);
        const platform::Rect box = CaptionBox(bounds);
        const float captionLeft = left + side + 4;
        Label("Caption", caption, {captionLeft, box.y, box.x + box.width - captionLeft, box.height}, size, {1, 1, 1, 1}, button.Owner());
        return button;
    }

private:
    platform::Button& PlainButton(const std::string& name, platform::Rect bounds, platform::SceneObject& parent) const
    {
        auto look = [&](const char* sprite) { return platform::Button::Look{_store.LoadSprite(std::string("Sprites/Interface/") + sprite), {1, 1, 1, 1}}; };
        auto& button = Element<platform::Button>(name, bounds, parent);
        button.SetLooks(look("button"), look("button-pressed"), look("button-disabled"));
        return button;
    }

    void Icon(const std::string& icon, platform::Rect bounds, platform::Button& button) const
    {
        Picture("Icon", "Sprites/Interface/icon-" + icon, bounds, button.Owner()).SetRaycastTarget(false);
    }

    platform::Scene& _scene;
    platform::ResourceStore& _store;
};

} // namespace Source::Scripts::Scenes
