#pragma once

#include "platform/devices/ISystem.h"

namespace platform::sdl {

// The desktop's system services through SDL: the browser, the clipboard, quitting (as the
// window's close button does: the backend ends the frame loop on SDL's quit event).
class SdlSystem final : public ISystem {
public:
    void OpenUrl(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    void Quit() override;
};

} // namespace platform::sdl
