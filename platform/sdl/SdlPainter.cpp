#include "platform/sdl/SdlPainter.h"

#include <SDL.h>
#include <algorithm>
#include <vector>

#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/sdl/SdlText.h"

namespace platform::sdl {
namespace {

constexpr float CanvasWidth = 1920;
constexpr float CanvasHeight = 1080;

Uint8 Channel(float value) { return static_cast<Uint8>(value <= 0 ? 0 : (value >= 1 ? 255 : value * 255)); }

} // namespace

SdlPainter::~SdlPainter()
{
    for (auto& [key, uploaded] : _uploaded)
        SDL_DestroyTexture(uploaded.texture);
}

SDL_Texture* SdlPainter::Upload(const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return nullptr;
    if (auto found = _uploaded.find(texture.get()); found != _uploaded.end() && !found->second.source.expired())
        return found->second.texture;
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
    _uploaded[texture.get()] = {texture, uploaded};
    return uploaded;
}

void SdlPainter::FillRect(const Rect& rect, Color color, float alpha)
{
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * alpha));
    const SDL_FRect target{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(_renderer, &target);
}

void SdlPainter::DrawSprite(const Sprite& sprite, const Rect& target, Color color, float alpha, bool flipX, bool flipY, float visibleShare)
{
    SDL_Texture* texture = Upload(sprite.GetTexture());
    if (!texture)
        return;
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a * alpha));
    const SDL_Rect source{0, 0, static_cast<int>(static_cast<float>(sprite.Width()) * visibleShare), sprite.Height()};
    const SDL_FRect destination{target.x, target.y, target.width * visibleShare, target.height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_renderer, texture, &source, &destination, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::PaintWorld(Engine& engine)
{
    const Camera* camera = nullptr;
    struct Item {
        const SpriteRenderer* renderer;
        std::shared_ptr<Sprite> sprite;
    };
    std::vector<Item> items;
    engine.Scenes().ForEachActiveObject([&](SceneObject& object) {
        if (const auto* found = object.GetComponent<Camera>(); found && found->IsEnabled() && !camera)
            camera = found;
        const auto* renderer = object.GetComponent<SpriteRenderer>();
        if (!renderer || !renderer->IsEnabled())
            return;
        const auto* animator = object.GetComponent<Animator>();
        std::shared_ptr<Sprite> sprite = animator && animator->CurrentSprite() ? animator->CurrentSprite() : renderer->GetSprite();
        if (sprite)
            items.push_back({renderer, std::move(sprite)});
    });
    FillRect({0, 0, CanvasWidth, CanvasHeight}, camera ? camera->BackgroundColor() : Color{0.1f, 0.1f, 0.12f, 1}, 1);
    if (!camera)
        return;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->Layer() != b.renderer->Layer())
            return a.renderer->Layer() < b.renderer->Layer();
        return a.renderer->OrderInLayer() < b.renderer->OrderInLayer();
    });
    const Vector3 eye = camera->Owner().Position();
    for (const Item& item : items) {
        const SceneObject& object = item.renderer->Owner();
        const Vector3 at = object.Position();
        const Vector3 scale = object.LossyScale();
        const Vector2 size = item.sprite->WorldSize();
        const float width = size.x * scale.x * Camera::PixelsPerUnit;
        const float height = size.y * scale.y * Camera::PixelsPerUnit;
        const float centreX = CanvasWidth / 2 + (at.x - eye.x) * Camera::PixelsPerUnit;
        const float centreY = CanvasHeight / 2 - (at.y - eye.y) * Camera::PixelsPerUnit;
        DrawSprite(*item.sprite, {centreX - width / 2, centreY - height / 2, width, height}, item.renderer->GetColor(), 1,
            item.renderer->FlipX(), item.renderer->FlipY());
    }
}

void SdlPainter::PaintInterface(Engine& engine)
{
    for (UiElement* element : engine.Ui().ElementsInDrawOrder()) {
        const float alpha = EffectiveAlpha(*element);
        if (alpha <= 0)
            continue;
        const Rect& box = element->Bounds();
        if (const auto* image = dynamic_cast<const Image*>(element)) {
            if (image->GetSprite())
                DrawSprite(*image->GetSprite(), box, image->GetColor(), alpha, false, false, image->FillAmount());
            else
                FillRect({box.x, box.y, box.width * image->FillAmount(), box.height}, image->GetColor(), alpha);
        } else if (const auto* button = dynamic_cast<const Button*>(element)) {
            const Button::Look& look = button->CurrentLook();
            if (look.sprite)
                DrawSprite(*look.sprite, box, look.color, alpha);
            else
                FillRect(box, look.color, alpha);
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(element)) {
            FillRect(box, {1, 1, 1, 1}, alpha);
            const float inset = std::min(box.width, box.height) * 0.2f;
            FillRect({box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset},
                toggle->IsOn() ? Color{0.2f, 0.7f, 0.3f, 1} : Color{0.85f, 0.85f, 0.85f, 1}, alpha);
        } else if (const auto* slider = dynamic_cast<const Slider*>(element)) {
            FillRect(box, {0.2f, 0.2f, 0.25f, 0.6f}, alpha);
            FillRect({box.x, box.y, box.width * slider->Value(), box.height}, {1.0f, 0.78f, 0.2f, 1}, alpha);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(element)) {
            _text.Draw(*label, alpha);
        }
    }
}

void SdlPainter::Paint(Engine& engine)
{
    PaintWorld(engine);
    PaintInterface(engine);
}

} // namespace platform::sdl
