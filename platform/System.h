#pragma once

#include <string>
#include <vector>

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

// The headless system: remembers what it was asked to do.
class RecordingSystem final : public ISystem {
public:
    void OpenUrl(const std::string& url) override { _openedUrls.push_back(url); }
    void SetClipboardText(const std::string& text) override { _clipboard = text; }
    std::string ClipboardText() const override { return _clipboard; }
    void Quit() override { _quitRequested = true; }

    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    bool QuitRequested() const { return _quitRequested; }

private:
    std::vector<std::string> _openedUrls;
    std::string _clipboard;
    bool _quitRequested = false;
};

} // namespace platform
