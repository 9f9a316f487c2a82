#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/devices/IHostBridge.h"

namespace platform::desktop {

// Stands in for the brand's application on a desktop: its string methods answer with the
// values given on the desktop host's command line, and a value not given fails as a missing
// method would on a phone. Showing the host's main screen runs the given action.
class DesktopHostBridge final : public IHostBridge {
public:
    DesktopHostBridge(std::string className, std::map<std::string, std::string> values, std::function<void()> showMainScreen);

    std::optional<std::string> CallStaticStringMethod(const std::string& className, const std::string& method) override;
    void CallStaticVoidMethod(const std::string& className, const std::string& method) override;

private:
    void Expect(const std::string& className) const;

    std::string _className;
    std::map<std::string, std::string> _values;
    std::function<void()> _showMainScreen;
};

} // namespace platform::desktop
