#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextLabel.h"
#include "platform/engine/FramePacer.h"
#include "platform/sdl/DrawCounts.h"
#include "platform/sdl/SdlLifeCycle.h"
#include "platform/sdl/TouchFrames.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform::sdl {

class SdlPainter;
class SdlText;

struct WindowSettings {
    std::string title = "Morvane";
    int width = 1280;
    int height = 720;
    // The engine's first target frame rate (game code changes it later): -1 follows the
    // display's pace; a positive rate is kept by waiting.
    int targetFrameRate = -1;
    std::string fontFile;
};

// The desktop device, and on Android the phone's: a window of any size that shows the canvas
// as the screen's shape asks (Screen: filled from 4:3 to 21:9, beyond that between bars; the
// window's size is read every frame, so a resized window or a turned phone is followed), the
// mouse as finger 0, touches, the game's keys
// (Space, Up, and Escape or the phone's back button as Back), F11 between a window and full
// screen, the application's life cycle (SdlLifeCycle), and the picture of each frame. The
// window's close button and the system's ending of the application ask the engine to quit.
class SdlBackend final : public IFrameBackend {
public:
    // Frames are timed on the real clock unless a test gives its own time source.
    SdlBackend(Engine& engine, WindowSettings settings, std::optional<FramePacer::TimeSource> pacing = std::nullopt);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollInput() override;
    void Render() override;

    // Waits for the next frame as the engine's target frame rate asks now, and returns the
    // seconds since the previous one.
    double WaitForNextFrame();
    // Writes the next frame, as the window shows it, to a PNG file.
    void RequestScreenshot(std::string file) { _screenshot = std::move(file); }
    // Whether the last screenshot asked for was written; nothing until one was drawn.
    std::optional<bool> ScreenshotWritten() const { return _screenshotWritten; }

    bool IsFullscreen() const;
    // Where a label's text is drawn on the canvas of this screen, at what size and whether it
    // fits its box (where the label lies on this screen);
    // nothing without a font or a text. For checks of the layouts.
    struct DrawnText {
        Rect bounds;
        int fontSize = 0;
        bool fits = false;
    };
    std::optional<DrawnText> TextOf(const TextLabel& label);
    // What the last frame drew (a benchmark draws the same list bare to compare).
    DrawCounts LastFrameDraws() const;
    // Where the canvas's shown area lies in the window's picture, in its pixels: the rest is
    // the bars.
    Rect CanvasInWindow() const;

private:
    // The engine's screen takes the window's size.
    void UpdateScreen();
    // How the canvas lies on the drawing's output (the window's picture in its own pixels).
    ScreenFit OutputFit() const;
    bool SaveScreenshot(const std::string& file) const;
    // The display's refresh rate, 60 when it tells none.
    int DisplayRate() const;
    // Drops every texture of the drawing (they are made again as they are drawn).
    void RebuildDrawing();
    void ToggleFullscreen();
    Vector2 ToCanvas(float windowX, float windowY) const;

    Engine& _engine;
    WindowSettings _settings;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlText> _text;
    std::unique_ptr<SdlPainter> _painter;
    TouchFrames _touchFrames;
    std::map<long long, int> _fingerIds;
    bool _mouseDown = false;
    FramePacer _pacer;
    SdlLifeCycle _lifeCycle{_engine};
    bool _vsync = false; // the renderer waits for the display
    bool _canSync = true; // the renderer can be told to wait for the display
    std::string _screenshot;
    std::optional<bool> _screenshotWritten;
};

} // namespace platform::sdl
