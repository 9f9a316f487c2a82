#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Log.h"

namespace platform::sdl {
namespace {
constexpr std::size_t MaxRenderedTexts = 512;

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
    for (auto& [key, texture] : _rendered)
        SDL_DestroyTexture(texture);
    for (auto& [size, font] : _fonts)
        TTF_CloseFont(font);
    if (TTF_WasInit())
        TTF_Quit();
}

TTF_Font* SdlText::Font(int size)
{
    if (auto found = _fonts.find(size); found != _fonts.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.c_str(), size);
    if (!font) {
        Log::Error("The font '" + _fontFile + "' cannot be opened: " + TTF_GetError());
        _fontFile.clear();
        return nullptr;
    }
    _fonts[size] = font;
    return font;
}

Rect SdlText::Draw(const TextLabel& label, float alpha)
{
    if (!IsReady() || label.Text().empty())
        return {};
    const Rect& box = label.Bounds();
    const int size = static_cast<int>(label.FontSize());
    const Color color = label.GetColor();
    const unsigned packed = static_cast<unsigned>(Channel(color.r)) << 16 | static_cast<unsigned>(Channel(color.g)) << 8 | Channel(color.b);
    const Key key{label.Text(), size, static_cast<int>(box.width), packed};
    SDL_Texture* texture = nullptr;
    if (auto found = _rendered.find(key); found != _rendered.end()) {
        texture = found->second;
    } else {
        TTF_Font* font = Font(size);
        if (!font)
            return {};
        TTF_SetFontWrappedAlign(font, label.Alignment() == TextAlignment::Left ? TTF_WRAPPED_ALIGN_LEFT
                : label.Alignment() == TextAlignment::Right                    ? TTF_WRAPPED_ALIGN_RIGHT
                                                                               : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, label.Text().c_str(),
            SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), 255}, static_cast<Uint32>(box.width > 0 ? box.width : 0));
        if (!surface)
            return {};
        texture = SDL_CreateTextureFromSurface(_renderer, surface);
        SDL_FreeSurface(surface);
        if (_rendered.size() >= MaxRenderedTexts) {
            for (auto& [old, oldTexture] : _rendered)
                SDL_DestroyTexture(oldTexture);
            _rendered.clear();
        }
        _rendered[key] = texture;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    float x = box.x;
    if (label.Alignment() == TextAlignment::Center)
        x = box.x + (box.width - static_cast<float>(width)) / 2;
    else if (label.Alignment() == TextAlignment::Right)
        x = box.x + box.width - static_cast<float>(width);
    const SDL_FRect target{x, box.y + (box.height - static_cast<float>(height)) / 2, static_cast<float>(width), static_cast<float>(height)};
    SDL_SetTextureAlphaMod(texture, Channel(alpha * color.a));
    SDL_RenderCopyF(_renderer, texture, nullptr, &target);
    return {target.x, target.y, target.w, target.h};
}

} // namespace platform::sdl
