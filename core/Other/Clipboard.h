#pragma once

#include <string>

#include "platform/devices/ISystem.h"

namespace Source::Scripts::Other {

// The device's clipboard. The system services are the engine's, passed in by the component that
// copies (there is no process-wide engine to find them through).
class Clipboard {
public:
    // Replaces the clipboard's text.
    static void Copy(platform::ISystem& system, const std::string& text) { system.SetClipboardText(text); }
};

} // namespace Source::Scripts::Other
