#pragma once

#include <string>

namespace platform {

// What the operating system does for the game: open an address in the browser (or the app
// registered for it; never through a shell), the clipboard, and quitting.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() const = 0;
    virtual void Quit() = 0;
};

} // namespace platform
