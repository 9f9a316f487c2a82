#pragma once

#include <functional>

#include "platform/System.h"

namespace platform::sdl {

// The desktop's system services through SDL: the browser, the clipboard, quitting.
class SdlSystem final : public ISystem {
public:
    explicit SdlSystem(std::function<void()> quit) : _quit(std::move(quit)) {}
    void OpenUrl(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    void Quit() override { _quit(); }

private:
    std::function<void()> _quit;
};

} // namespace platform::sdl
