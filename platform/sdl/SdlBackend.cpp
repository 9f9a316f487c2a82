#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlText.h"

namespace platform::sdl {
namespace {

// The game's name for a key it listens to.
std::optional<Key> GameKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_UP: return Key::Up;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    default: return std::nullopt;
    }
}

// Whether GL on this window would be drawn by the CPU: an X display that offers no direct
// rendering (Xvfb, a remote display) leaves Mesa's software rasteriser, which costs LLVM and a
// GL driver (about 100 MB) and a copy of each frame on top of drawing it. SDL's own software
// renderer draws the same on the CPU for a fraction of that.
bool GlIsSoftware([[maybe_unused]] SDL_Window* window)
{
#if defined(MORVANE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) == False
        && XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error) == False;
#else
    return false;
#endif
}

// The renderer for the window: the graphics device's where it has one, SDL's software renderer
// otherwise, or the one SDL_RENDER_DRIVER names.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool vsync)
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = asked && *asked ? SDL_strcasecmp(asked, "software") == 0 : GlIsSoftware(window);
    if (!software)
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0)))
            return renderer;
    // A software frame goes to the window as it is: SDL would otherwise hand it to GL as a
    // texture each frame, which is the cost the choice above avoids. A value given in the
    // environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Whether the renderer draws on the graphics device. SDL's software renderer may say it waits for
// the display, but sending its frame to an X window does not wait.
bool IsAccelerated(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}
} // namespace

SdlBackend::SdlBackend(Engine& engine, WindowSettings settings, std::optional<FramePacer::TimeSource> pacing)
    : _engine(engine), _settings(std::move(settings)), _pacer(pacing ? FramePacer(std::move(*pacing)) : FramePacer(engine.TasksBetweenFrames()))
{
    // Touches and the mouse are told apart here, not by SDL's imitations of each other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The phone's back button is the game's Back key, not the end of the activity: the game
    // closes what is open with it and asks before it leaves.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("The window cannot be opened: ") + SDL_GetError());
    // SDL falls back on drivers that draw into memory when it finds no display; a player would
    // see nothing, so that is only right when asked for (the tests ask for the dummy driver).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw std::runtime_error("No display was found: set DISPLAY, or run with --headless");
    }
    _window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _settings.width,
        _settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window)
        throw std::runtime_error(std::string("The window cannot be opened: ") + SDL_GetError());
    _renderer = CreateRenderer(_window, _settings.targetFrameRate < 0);
    if (!_renderer)
        throw std::runtime_error(std::string("Nothing can be drawn: ") + SDL_GetError());
    // The software renderer cannot follow the display: the pacer keeps the display's rate.
    _canSync = IsAccelerated(_renderer);
    _vsync = _canSync && _settings.targetFrameRate < 0;
    // The canvas is fitted to the window by the backend itself (Screen), not by SDL's logical
    // size: the shown area of the canvas changes with the window's shape, and the window's
    // pixels are mapped to the canvas by the same fit the drawing uses.
    UpdateScreen();
    _text = std::make_unique<SdlText>(_renderer, _settings.fontFile);
    _painter = std::make_unique<SdlPainter>(_renderer, *_text);
    _engine.Time().SetTargetFrameRate(_settings.targetFrameRate);
    _engine.SetBackend(this);
}

SdlBackend::~SdlBackend()
{
    _engine.SetBackend(nullptr);
    _painter.reset();
    _text.reset();
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlBackend::UpdateScreen()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    _engine.Screen().SetSize(static_cast<float>(width), static_cast<float>(height));
}

Vector2 SdlBackend::ToCanvas(float windowX, float windowY) const { return _engine.Screen().CurrentFit().ToCanvas({windowX, windowY}); }

void SdlBackend::PollInput()
{
    auto update = [&](int finger, TouchPhase phase, Vector2 position) { _touchFrames.Push(finger, phase, position); };
    auto fingerOf = [&](SDL_FingerID id) {
        // The smallest number no finger down holds: numbers come free as fingers lift.
        if (auto known = _fingerIds.find(static_cast<long long>(id)); known != _fingerIds.end())
            return known->second;
        int number = 1;
        while (std::any_of(_fingerIds.begin(), _fingerIds.end(), [&](const auto& held) { return held.second == number; }))
            ++number;
        _fingerIds.emplace(static_cast<long long>(id), number);
        return number;
    };

    std::vector<Key> keys;
    SDL_Event event;
    // The window may have been resized, turned or sent to full screen since the last frame.
    UpdateScreen();
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            _engine.RequestQuit();
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0)
                break;
            if (event.key.keysym.sym == SDLK_F11)
                ToggleFullscreen();
            else if (const std::optional<Key> key = GameKey(event.key.keysym.sym))
                keys.push_back(*key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                update(0, TouchPhase::Began, ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown)
                update(0, TouchPhase::Moved, ToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                update(0, TouchPhase::Ended, ToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger's place is a share of the window's width and height.
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(_window, &width, &height);
            const Vector2 at = ToCanvas(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height));
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                : event.type == SDL_FINGERUP                      ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            update(fingerOf(event.tfinger.fingerId), phase, at);
            if (event.type == SDL_FINGERUP)
                _fingerIds.erase(static_cast<long long>(event.tfinger.fingerId));
            break;
        }
        // The system is short of memory (on Android mostly while the game is away): the
        // drawing's copies of pictures and text on the graphics device are let go, and only
        // those drawn again are made again.
        case SDL_APP_LOWMEMORY:
            Log::Warning("The system is short of memory: the drawing's textures are released");
            RebuildDrawing();
            break;
        // The graphics context was lost (Android may give a new one after its surface went
        // away), and every texture made on it with it.
        case SDL_RENDER_DEVICE_RESET:
            RebuildDrawing();
            break;
        // Nothing is drawn into textures of its own, and every frame is drawn whole.
        case SDL_RENDER_TARGETS_RESET:
            break;
        default:
            _lifeCycle.Handle(event);
            break;
        }
    }
    _engine.Input().SetTouches(_touchFrames.NextFrame());
    _engine.Input().SetPressedKeys(std::move(keys));
}

void SdlBackend::ToggleFullscreen()
{
    // The desktop's own resolution: no mode switch; the canvas fills the screen's shape.
    const Uint32 mode = IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(_window, mode) != 0)
        Log::Warning(std::string("The window cannot change to or from full screen: ") + SDL_GetError());
}

std::optional<SdlBackend::DrawnText> SdlBackend::TextOf(const TextLabel& label)
{
    const Rect box = _engine.Ui().Placed(label);
    const TextFit* fit = _text->Layout(label, box);
    if (!fit)
        return std::nullopt;
    return DrawnText{_text->DrawnBounds(label, box), fit->fontSize, fit->fits};
}

DrawCounts SdlBackend::LastFrameDraws() const { return _painter ? _painter->LastFrameCounts() : DrawCounts{}; }

bool SdlBackend::IsFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

ScreenFit SdlBackend::OutputFit() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    return Screen::Fit(static_cast<float>(width), static_cast<float>(height));
}

Rect SdlBackend::CanvasInWindow() const
{
    const ScreenFit fit = OutputFit();
    return {fit.offset.x, fit.offset.y, fit.visible.width * fit.scale, fit.visible.height * fit.scale};
}

void SdlBackend::Render()
{
    SDL_RenderSetScale(_renderer, 1, 1);
    SDL_RenderSetViewport(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255); // the bars of a screen beyond the shapes the canvas fills
    SDL_RenderClear(_renderer);
    const ScreenFit fit = OutputFit();
    SDL_RenderSetScale(_renderer, fit.scale, fit.scale);
    // Nothing drawn beside the shown canvas reaches the bars, where there are any (a clip
    // rectangle would lose the last row or column to rounding where there are none).
    const bool bars = fit.offset.x >= 1 || fit.offset.y >= 1;
    if (bars) {
        const SDL_Rect shown{static_cast<int>(std::lround(fit.offset.x / fit.scale)), static_cast<int>(std::lround(fit.offset.y / fit.scale)),
            static_cast<int>(std::lround(fit.visible.width)), static_cast<int>(std::lround(fit.visible.height))};
        SDL_RenderSetClipRect(_renderer, &shown);
    }
    _painter->Paint(_engine, fit);
    if (bars)
        SDL_RenderSetClipRect(_renderer, nullptr);
    if (!_screenshot.empty()) {
        _screenshotWritten = SaveScreenshot(_screenshot);
        _screenshot.clear();
    }
    SDL_RenderPresent(_renderer);
}

double SdlBackend::WaitForNextFrame()
{
    // The game sets the rate it wants as it goes (60 in a level); the window's setting was only
    // the first value. At -1 the renderer's vertical sync keeps the display's pace; at a rate of
    // the game's own, sync is off so that the two waits do not add up.
    const int rate = _engine.Time().TargetFrameRate();
    // The time spent away (on Android SDL holds the frame loop still until the activity is
    // back) is not the game's: the first frame back counts as one frame, not the whole absence.
    if (_lifeCycle.TakeReturn())
        _pacer.WaitForNextFrame(0);
    const bool followDisplay = rate <= 0;
    if (followDisplay != _vsync && _canSync) {
        if (SDL_RenderSetVSync(_renderer, followDisplay ? 1 : 0) == 0)
            _vsync = followDisplay;
        else
            _canSync = false;
    }
    if (followDisplay && !_vsync)
        return _pacer.WaitForNextFrame(DisplayRate());
    return _pacer.WaitForNextFrame(rate);
}

int SdlBackend::DisplayRate() const
{
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void SdlBackend::RebuildDrawing()
{
    // The old text is closed first: it shuts SDL_ttf down, which the new one starts again.
    _painter.reset();
    _text.reset();
    _text = std::make_unique<SdlText>(_renderer, _settings.fontFile);
    _painter = std::make_unique<SdlPainter>(_renderer, *_text);
}

bool SdlBackend::SaveScreenshot(const std::string& file) const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The whole output, bars included: the viewport is the whole output (Render), and a read
    // of no rectangle reads the viewport whatever the scale. (Reading the viewport back and
    // setting it again would not do: SDL hands it back in whole scaled units, and a viewport a
    // pixel short of the output would cut the next frames' last row and column off.)
    const bool read = surface && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    const bool saved = read && IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved)
        Log::Error("The screenshot '" + file + "' cannot be written: " + SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace platform::sdl
