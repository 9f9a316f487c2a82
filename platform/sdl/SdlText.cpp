/*
 * Draws labels by laying them out, rendering each line to a texture and copying that to the
 * renderer. Draw gets its TextFit from Layout, which has TextFitter compute it from measurements
 * of the fonts that Font opens, and LineBounds then places each line. Fonts, layouts and line
 * textures are cached, so an unchanged label skips the costly steps. An empty _fontFile marks text
 * as unavailable: a failed TTF_Init or font opening clears it, and nothing sets it again.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

#include "platform/Log.h"

namespace platform::sdl {
namespace {
// Applies to layouts and line textures separately; a full cache is emptied whole, not entry by
// entry.
constexpr std::size_t MaxRenderedTexts = 512;

// Clamps before the cast, as converting an out-of-range float to Uint8 is undefined; 0.5 gives
// 127.
Uint8 Channel(float value) { return static_cast<Uint8>(value <= 0 ? 0 : (value >= 1 ? 255 : value * 255)); }
} // namespace

SdlText::SdlText(SDL_Renderer* renderer, std::string fontFile) : _renderer(renderer), _fontFile(std::move(fontFile))
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
        _fontFile.clear();
    }
}

SdlText::~SdlText()
{
    // The renderer has to outlive this object, because destroying a renderer also frees its
    // textures.
    for (auto& [key, texture] : _rendered)
        SDL_DestroyTexture(texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : _fonts)
        TTF_CloseFont(font);
    if (TTF_WasInit())
        TTF_Quit();
}

TTF_Font* SdlText::Font(int size)
{
    if (auto found = _fonts.find(size); found != _fonts.end())
        return found->second;
    if (_fontFile.empty())
        return nullptr;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), size);
    if (!font) {
        Log::Error("The font '" + _fontFile + "' cannot be opened: " + TTF_GetError());
        // Otherwise each later call would try the file again and log the same error.
        _fontFile.clear();
        return nullptr;
    }
    _fonts[size] = font;
    return font;
}

const TextFit* SdlText::Layout(const TextLabel& label, const Rect& box)
{
    if (!IsReady() || label.Text().empty())
        return nullptr;
    // Colour and alignment are left out of the key, as neither changes where lines break.
    const LayoutKey key{label.Text(), static_cast<int>(label.FontSize()), static_cast<int>(box.width), static_cast<int>(box.height)};
    if (auto found = _layouts.find(key); found != _layouts.end())
        return &found->second;
    const TextMetrics metrics{
        .width = [this](const std::string& line, int size) {
            int width = 0;
            TTF_Font* font = Font(size);
            if (font)
                TTF_SizeUTF8(font, line.c_str(), &width, nullptr);
            return static_cast<float>(width);
        },
        .lineHeight = [this](int size) {
            TTF_Font* font = Font(size);
            return font ? static_cast<float>(TTF_FontHeight(font)) : 0.0F;
        },
    };
    // Map entries keep their address as others are added, so a returned pointer stays valid until
    // this clear; use it before laying out another label.
    if (_layouts.size() >= MaxRenderedTexts)
        _layouts.clear();
    const TextFit fit = TextFitter::Fit(label.Text(), static_cast<int>(label.FontSize()), box.width, box.height, metrics);
    // Measuring may have been the first use of the font. If opening it failed, the widths came out
    // as zero, so the fit is dropped instead of cached.
    if (!IsReady())
        return nullptr;
    return &_layouts.emplace(key, fit).first->second;
}

Rect SdlText::LineBounds(const TextLabel& label, const Rect& box, const TextFit& fit, std::size_t line)
{
    const float lineHeight = fit.lines.empty() ? 0 : fit.height / static_cast<float>(fit.lines.size());
    int width = 0;
    if (TTF_Font* font = Font(fit.fontSize))
        TTF_SizeUTF8(font, fit.lines[line].c_str(), &width, nullptr);
    const auto lineWidth = static_cast<float>(width);
    float x = box.x;
    if (label.Alignment() == TextAlignment::Center)
        x = box.x + (box.width - lineWidth) / 2;
    else if (label.Alignment() == TextAlignment::Right)
        x = box.x + box.width - lineWidth;
    const float top = box.y + (box.height - fit.height) / 2;
    return {x, top + static_cast<float>(line) * lineHeight, lineWidth, lineHeight};
}

Rect SdlText::DrawnBounds(const TextLabel& label, const Rect& box)
{
    const TextFit* fit = Layout(label, box);
    if (!fit || fit->lines.empty())
        return {box.x, box.y, 0, 0};
    // Starts from a real line, since a union with a default Rect would stretch the result to the
    // canvas origin.
    Rect drawn = LineBounds(label, box, *fit, 0);
    for (std::size_t line = 1; line < fit->lines.size(); ++line)
        drawn = drawn.Union(LineBounds(label, box, *fit, line));
    return drawn;
}

Rect SdlText::Draw(const TextLabel& label, const Rect& box, float alpha, const UiTransform& transform)
{
    const TextFit* fit = Layout(label, box);
    if (!fit)
        return {};
    const Color color = label.GetColor();
    // Colour is rendered into the texture and so belongs to its key. Alpha is applied at each
    // draw, which lets fading text reuse one texture.
    const unsigned packed = static_cast<unsigned>(Channel(color.r)) << 16 | static_cast<unsigned>(Channel(color.g)) << 8 | Channel(color.b);
    for (std::size_t line = 0; line < fit->lines.size(); ++line) {
        // A blank line has nothing to render but still counts in the index, so the lines below
        // keep their place.
        if (fit->lines[line].empty())
            continue;
        const LineKey key{fit->lines[line], fit->fontSize, packed};
        SDL_Texture* texture = nullptr;
        if (auto found = _rendered.find(key); found != _rendered.end()) {
            texture = found->second;
        } else {
            TTF_Font* font = Font(fit->fontSize);
            if (!font)
                return {};
            SDL_Surface* surface
                = TTF_RenderUTF8_Blended(font, fit->lines[line].c_str(), SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), 255});
            if (!surface)
                continue;
            texture = SDL_CreateTextureFromSurface(_renderer, surface);
            SDL_FreeSurface(surface);
            // Makes room before the new texture is stored, so the one about to be drawn is not
            // destroyed with the old ones.
            if (_rendered.size() >= MaxRenderedTexts) {
                for (auto& [old, oldTexture] : _rendered)
                    SDL_DestroyTexture(oldTexture);
                _rendered.clear();
            }
            _rendered[key] = texture;
        }
        const Rect at = LineBounds(label, box, *fit, line);
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The texture keeps its own size, centred in the line's height, and the transform comes
        // last so that it scales text already placed.
        const Rect placed = transform.Apply({at.x, at.y + (at.height - static_cast<float>(height)) / 2, static_cast<float>(width), static_cast<float>(height)});
        const SDL_FRect target{placed.x, placed.y, placed.width, placed.height};
        SDL_SetTextureAlphaMod(texture, Channel(alpha * color.a));
        SDL_RenderCopyF(_renderer, texture, nullptr, &target);
    }
    return transform.Apply(DrawnBounds(label, box));
}

} // namespace platform::sdl
