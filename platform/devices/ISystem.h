#pragma once

#include <filesystem>
#include <string>

namespace platform {

// What the operating system does for the game: open an address in the browser (or the app
// registered for it; never through a shell), the clipboard, quitting, and the application's
// persistent data folder.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() const = 0;
    virtual void Quit() = 0;
    // The folder whose files stay from one run to the next (the application's internal storage
    // on a phone, the host's data folder on a desktop). It exists.
    virtual std::filesystem::path PersistentDataPath() const = 0;
};

} // namespace platform
