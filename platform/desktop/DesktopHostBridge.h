#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/HostBridge.h"

namespace platform::desktop {

// Stands in for the brand's application on a desktop: its string methods answer with the
// values given on the desktop host's command line, and a value not given fails as a missing
// method would on a phone. Showing the host's main screen runs the given action.
class DesktopHostBridge final : public IHostBridge {
public:
    DesktopHostBridge(std::string className, std::map<std::string, std::string> values, std::function<void()> showMainScreen)
        : _className(std::move(className)), _values(std::move(values)), _showMainScreen(std::move(showMainScreen))
    {
    }

    std::optional<std::string> CallStaticStringMethod(const std::string& className, const std::string& method) override
    {
        Expect(className);
        const auto found = _values.find(method);
        if (found == _values.end())
            throw HostBridgeError("The desktop host was not given a value for " + method);
        return found->second;
    }

    void CallStaticVoidMethod(const std::string& className, const std::string& method) override
    {
        Expect(className);
        if (method != "ShowMainActivity" || !_showMainScreen)
            throw HostBridgeError("The desktop host has no method " + method);
        _showMainScreen();
    }

private:
    void Expect(const std::string& className) const
    {
        if (className != _className)
            throw HostBridgeError("Class " + className + " was not found");
    }

    std::string _className;
    std::map<std::string, std::string> _values;
    std::function<void()> _showMainScreen;
};

} // namespace platform::desktop
