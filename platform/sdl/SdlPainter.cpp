#include "platform/sdl/SdlPainter.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/sdl/SdlText.h"

namespace platform::sdl {
namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(value <= 0 ? 0 : (value >= 1 ? 255 : value * 255)); }

// The transform for rectangles that were moved by the offset: it scales about its points
// moved the same way.
UiTransform MovedWith(const UiTransform& transform, Vector2 offset) { return {transform.scale, transform.offset + offset * (1 - transform.scale)}; }

} // namespace

SdlPainter::~SdlPainter()
{
    for (auto& [key, uploaded] : _uploaded)
        SDL_DestroyTexture(uploaded.texture);
}

const SdlPainter::Uploaded* SdlPainter::Upload(const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return nullptr;
    if (auto found = _uploaded.find(texture.get()); found != _uploaded.end() && !found->second.source.expired())
        return &found->second;
    // Forget uploads whose pictures are gone (a new picture may reuse an address).
    for (auto it = _uploaded.begin(); it != _uploaded.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _uploaded.erase(it);
        } else {
            ++it;
        }
    }
    SDL_Texture* uploaded = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->Width(), texture->Height());
    if (!uploaded)
        return nullptr;
    SDL_UpdateTexture(uploaded, nullptr, texture->Pixels().data(), texture->Width() * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, texture->Filter() == TextureFilter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto& pixels = texture->Pixels();
    bool opaque = pixels.size() >= static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()) * 4;
    for (std::size_t alpha = 3; opaque && alpha < pixels.size(); alpha += 4)
        opaque = pixels[alpha] == 255;
    Uploaded& added = _uploaded[texture.get()];
    added = {texture, uploaded, opaque};
    return &added;
}

void SdlPainter::FillRect(const Rect& rect, Color color, float alpha)
{
    // Nothing to blend: a fill that shows nothing costs nothing (a fade at rest is one).
    if (Channel(color.a * alpha) == 0)
        return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * alpha));
    const SDL_FRect target{rect.x + _shift.x, rect.y + _shift.y, rect.width, rect.height};
    SDL_RenderFillRectF(_renderer, &target);
    ++_counts.fills;
    _counts.calls.push_back({DrawCall::Kind::Fill, 0, 0, target.x, target.y, target.w, target.h});
}

void SdlPainter::DrawSprite(const Sprite& sprite, const Rect& target, Color color, float alpha, bool flipX, bool flipY, float visibleShare, float from)
{
    // An invisible sprite costs nothing: the software renderer would still blend every pixel it
    // covers, and a faded-out fade covers the whole canvas several times over.
    if (Channel(color.a * alpha) == 0)
        return;
    const Uploaded* uploaded = Upload(sprite.GetTexture());
    if (!uploaded)
        return;
    SDL_Texture* texture = uploaded->texture;
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    const Uint8 shownAlpha = Channel(color.a * alpha);
    SDL_SetTextureAlphaMod(texture, shownAlpha);
    // An opaque picture drawn opaque is copied, not blended: the software renderer blends every
    // pixel of a backdrop otherwise, which is most of a frame's cost.
    SDL_SetTextureBlendMode(texture, uploaded->opaque && shownAlpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const auto width = static_cast<float>(sprite.Width());
    const int left = static_cast<int>(width * from);
    const SDL_Rect source{left, 0, static_cast<int>(width * visibleShare) - left, sprite.Height()};
    const SDL_FRect destination{target.x + _shift.x + target.width * from, target.y + _shift.y, target.width * (visibleShare - from), target.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_renderer, texture, &source, &destination, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++_counts.sprites;
    _counts.calls.push_back({DrawCall::Kind::Sprite, source.w, source.h, destination.x, destination.y, destination.w, destination.h});
}

void SdlPainter::DrawAcross(const Sprite& sprite, const Rect& box, Color color, float alpha)
{
    if (sprite.Width() <= 0 || sprite.Height() <= 0 || box.height <= 0)
        return;
    const float copy = box.height * static_cast<float>(sprite.Width()) / static_cast<float>(sprite.Height());
    // The copy in the middle, and as many beside it as reach the box's ends.
    const float middle = box.x + (box.width - copy) / 2;
    const auto before = static_cast<int>(std::ceil((middle - box.x) / copy));
    for (float left = middle - static_cast<float>(before) * copy; left < box.x + box.width; left += copy) {
        const float from = std::max(0.0f, (box.x - left) / copy);
        const float to = std::min(1.0f, (box.x + box.width - left) / copy);
        if (to > from)
            DrawSprite(sprite, {left, box.y, copy, box.height}, color, alpha, false, false, to, from);
    }
}

bool SdlPainter::CoversCanvas(const Item& item)
{
    const Rect& target = item.target;
    if (target.x > _visible.x || target.y > _visible.y || target.x + target.width < _visible.x + _visible.width
        || target.y + target.height < _visible.y + _visible.height)
        return false;
    if (item.renderer->GetColor().a < 1)
        return false;
    const Uploaded* uploaded = Upload(item.sprite->GetTexture());
    return uploaded && uploaded->opaque;
}

void SdlPainter::PaintWorld(Engine& engine)
{
    // The first enabled camera in the walk's order sees the world.
    const Camera* camera = nullptr;
    engine.Scenes().ForEachActiveObject([&](SceneObject& object) {
        if (const auto* found = object.GetComponent<Camera>(); found && found->IsEnabled() && !camera)
            camera = found;
    });
    // The background first, filled without blending: it is opaque, and blending a whole canvas
    // with the software renderer costs as much as many sprites.
    auto fillBackground = [&] {
        const Color background = camera ? camera->BackgroundColor() : Color{0.1f, 0.1f, 0.12f, 1};
        if (background.a < 1) {
            FillRect(_visible, background, 1);
            return;
        }
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, Channel(background.r), Channel(background.g), Channel(background.b), 255);
        const SDL_FRect canvas{_visible.x + _shift.x, _visible.y + _shift.y, _visible.width, _visible.height};
        SDL_RenderFillRectF(_renderer, &canvas);
        ++_counts.fills;
        _counts.calls.push_back({DrawCall::Kind::Fill, 0, 0, canvas.x, canvas.y, canvas.w, canvas.h});
    };
    if (!camera) {
        fillBackground();
        return;
    }

    // Only sprites that reach into the camera's view are drawn. The view keeps the world's
    // height on every screen: a narrower screen shows it larger.
    const Vector3 eye = camera->Owner().Position();
    const float pixels = Camera::PixelsPerUnit * _visible.height / Screen::ReferenceHeight;
    const float middleX = _visible.x + _visible.width / 2;
    const float middleY = _visible.y + _visible.height / 2;
    _items.clear();
    engine.Scenes().ForEachActiveObject([&](SceneObject& object) {
        const auto* renderer = object.GetComponent<SpriteRenderer>();
        if (!renderer || !renderer->IsEnabled())
            return;
        const auto* animator = object.GetComponent<Animator>();
        const Sprite* sprite = animator && animator->CurrentSprite() ? animator->CurrentSprite().get() : renderer->GetSprite().get();
        if (!sprite)
            return;
        const Vector3 at = object.Position();
        const Vector3 scale = object.LossyScale();
        const Vector2 size = sprite->WorldSize();
        const float width = size.x * scale.x * pixels;
        const float height = size.y * scale.y * pixels;
        const float centreX = middleX + (at.x - eye.x) * pixels;
        const float centreY = middleY - (at.y - eye.y) * pixels;
        // Half its extent either way from its centre, whatever the sign of its scale.
        if (std::fabs(centreX - middleX) >= (_visible.width + std::fabs(width)) / 2
            || std::fabs(centreY - middleY) >= (_visible.height + std::fabs(height)) / 2)
            return;
        const Rect target{centreX - width / 2, centreY - height / 2, width, height};
        _items.push_back({renderer, sprite, target});
    });
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->Layer() != b.renderer->Layer())
            return a.renderer->Layer() < b.renderer->Layer();
        return a.renderer->OrderInLayer() < b.renderer->OrderInLayer();
    });
    // An opaque backdrop over the whole canvas hides the background and everything before it.
    std::size_t first = _items.size();
    while (first > 0 && !CoversCanvas(_items[first - 1]))
        --first;
    if (first == 0)
        fillBackground();
    else
        --first;
    for (std::size_t index = first; index < _items.size(); ++index) {
        const Item& item = _items[index];
        DrawSprite(*item.sprite, item.target, item.renderer->GetColor(), 1, item.renderer->FlipX(), item.renderer->FlipY());
    }
}

void SdlPainter::PaintInterface(Engine& engine)
{
    engine.Ui().ForEachDrawn(engine.Time().UnscaledTime(), [&](const UiElement& element, const DrawnLook& look) {
        const float alpha = look.alpha;
        // Where the screen places the element, then its look's motion about the same points
        // moved with it (a button bouncing in a corner swells about its own middle).
        const Rect placed = engine.Ui().Placed(element);
        const Vector2 moved{placed.x - element.Bounds().x, placed.y - element.Bounds().y};
        const Rect box = MovedWith(look.transform, moved).Apply(placed);
        if (const auto* image = dynamic_cast<const Image*>(&element)) {
            if (image->GetSprite() && image->RepeatsAcross())
                DrawAcross(*image->GetSprite(), box, image->GetColor(), alpha);
            else if (image->GetSprite())
                DrawSprite(*image->GetSprite(), box, image->GetColor(), alpha, false, false, image->FillAmount());
            else
                FillRect({box.x, box.y, box.width * image->FillAmount(), box.height}, image->GetColor(), alpha);
        } else if (const auto* button = dynamic_cast<const Button*>(&element)) {
            const Button::Look& current = button->CurrentLook();
            if (current.sprite)
                DrawSprite(*current.sprite, box, current.color, alpha);
            else
                FillRect(box, current.color, alpha);
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(&element); toggle && toggle->CurrentLook()) {
            DrawSprite(*toggle->CurrentLook(), box, {1, 1, 1, 1}, alpha);
        } else if (toggle) {
            FillRect(box, {1, 1, 1, 1}, alpha);
            const float inset = std::min(box.width, box.height) * 0.2f;
            FillRect({box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset},
                toggle->IsOn() ? Color{0.2f, 0.7f, 0.3f, 1} : Color{0.85f, 0.85f, 0.85f, 1}, alpha);
        } else if (const auto* slider = dynamic_cast<const Slider*>(&element); slider && slider->GetLook() == Slider::Look::Mark) {
            // A white line edged in ink, seen over the bar's fill and its track alike.
            constexpr float HalfWidth = 4;
            const float x = std::clamp(box.x + box.width * slider->Value(), box.x + HalfWidth, box.x + box.width - HalfWidth);
            FillRect({x - HalfWidth, box.y, 2 * HalfWidth, box.height}, {0.1f, 0.1f, 0.15f, 1}, alpha);
            FillRect({x - HalfWidth / 2, box.y, HalfWidth, box.height}, {1, 1, 1, 1}, alpha);
        } else if (slider) {
            FillRect(box, {0.2f, 0.2f, 0.25f, 0.6f}, alpha);
            FillRect({box.x, box.y, box.width * slider->Value(), box.height}, {1.0f, 0.78f, 0.2f, 1}, alpha);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(&element)) {
            if (label->Text().empty() || Channel(label->GetColor().a * alpha) == 0)
                return;
            const Rect drawn = _text.Draw(*label, {placed.x + _shift.x, placed.y + _shift.y, placed.width, placed.height}, alpha,
                MovedWith(look.transform, moved + _shift));
            if (drawn.width <= 0)
                return;
            ++_counts.texts;
            _counts.calls.push_back(
                {DrawCall::Kind::Text, static_cast<int>(drawn.width), static_cast<int>(drawn.height), drawn.x, drawn.y, drawn.width, drawn.height});
        }
    });
}

void SdlPainter::Paint(Engine& engine, const ScreenFit& output)
{
    _visible = output.visible;
    _shift = {output.offset.x / output.scale - _visible.x, output.offset.y / output.scale - _visible.y};
    // Cleared, not freed: a frame allocates nothing once the list has grown to its size.
    _counts.sprites = _counts.fills = _counts.texts = 0;
    _counts.calls.clear();
    PaintWorld(engine);
    PaintInterface(engine);
}

} // namespace platform::sdl
