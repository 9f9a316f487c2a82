#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/devices/ISystem.h"

namespace platform {

// The headless system: remembers what it was asked to do. Its data folder is the one it was
// given (a test's own temporary folder), else a folder of the process in the temporary files.
class RecordingSystem final : public ISystem {
public:
    RecordingSystem() = default;
    explicit RecordingSystem(std::filesystem::path dataPath) : _dataPath(std::move(dataPath)) {}

    void OpenUrl(const std::string& url) override { _openedUrls.push_back(url); }
    void SetClipboardText(const std::string& text) override { _clipboard = text; }
    std::string ClipboardText() const override { return _clipboard; }
    void Quit() override { _quitRequested = true; }

    const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }
    bool QuitRequested() const { return _quitRequested; }

    std::filesystem::path PersistentDataPath() const override
    {
        std::filesystem::create_directories(_dataPath);
        return _dataPath;
    }
    void SetPersistentDataPath(std::filesystem::path path) { _dataPath = std::move(path); }

private:
    static std::filesystem::path ProcessDataPath()
    {
        return std::filesystem::temp_directory_path() / ("morvane-headless-" + std::to_string(::getpid()));
    }

    std::filesystem::path _dataPath = ProcessDataPath();
    std::vector<std::string> _openedUrls;
    std::string _clipboard;
    bool _quitRequested = false;
};

} // namespace platform
