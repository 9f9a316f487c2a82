#pragma once

#include <filesystem>

#include "platform/devices/ISystem.h"

namespace platform::sdl {

// The desktop's system services through SDL: the browser, the clipboard, quitting (as the
// window's close button does: the backend ends the frame loop on SDL's quit event).
class SdlSystem final : public ISystem {
public:
    // The data folder is the host's (on Android, SDL's internal storage path).
    explicit SdlSystem(std::filesystem::path dataPath) : _dataPath(std::move(dataPath)) {}
    void OpenUrl(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    void Quit() override;
    std::filesystem::path PersistentDataPath() const override { return _dataPath; }

private:
    std::filesystem::path _dataPath;
};

} // namespace platform::sdl
