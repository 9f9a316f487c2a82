#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/Ui.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// Text drawn with SDL2_ttf in one font (which must cover Cyrillic), wrapped to a width.
// Rendered lines are kept as textures until the text changes.
class SdlText {
public:
    SdlText(SDL_Renderer* renderer, std::string fontFile);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool IsReady() const { return !_fontFile.empty(); }
    // Returns where on the canvas the text went (nothing drawn: an empty rectangle).
    Rect Draw(const TextLabel& label, float alpha);

private:
    TTF_Font* Font(int size);
    using Key = std::tuple<std::string, int, int, unsigned>;

    SDL_Renderer* _renderer;
    std::string _fontFile;
    std::map<int, TTF_Font*> _fonts;
    std::map<Key, SDL_Texture*> _rendered;
};

} // namespace platform::sdl
