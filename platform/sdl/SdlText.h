#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/Ui.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UiTransform.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// Text drawn with SDL2_ttf in one font (which must cover Cyrillic), fitted to its label's box
// (TextFitter): wrapped at spaces and shrunk when it still does not fit. Layouts and rendered
// lines are kept until the text changes.
class SdlText {
public:
    SdlText(SDL_Renderer* renderer, std::string fontFile);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool IsReady() const { return !_fontFile.empty(); }
    // Draws the label's text laid out in the box (where the label lies on this screen, in the
    // renderer's coordinates) and returns where it went (nothing drawn: an empty rectangle). The
    // transform moves and scales the laid-out text (a bouncing button, an opening panel).
    Rect Draw(const TextLabel& label, const Rect& box, float alpha, const UiTransform& transform = {});
    // How the label's text lies in a box of that size, and where in the box it is drawn
    // (nothing without a font or a text).
    const TextFit* Layout(const TextLabel& label, const Rect& box);
    Rect DrawnBounds(const TextLabel& label, const Rect& box);

private:
    TTF_Font* Font(int size);
    Rect LineBounds(const TextLabel& label, const Rect& box, const TextFit& fit, std::size_t line);
    using LayoutKey = std::tuple<std::string, int, int, int>;
    using LineKey = std::tuple<std::string, int, unsigned>;

    SDL_Renderer* _renderer;
    std::string _fontFile;
    std::map<int, TTF_Font*> _fonts;
    std::map<LayoutKey, TextFit> _layouts;
    std::map<LineKey, SDL_Texture*> _rendered;
};

} // namespace platform::sdl
