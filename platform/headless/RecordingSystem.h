#pragma once

#include <string>
#include <vector>

#include "platform/devices/ISystem.h"

namespace platform {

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
