/*
 * Answers calls made by class and method name from a fixed table of strings and a single callback.
 * Both calls check the class name first, and each mismatch ends in a HostBridgeError rather than
 * an empty answer.
 */
#include "platform/desktop/DesktopHostBridge.h"

namespace platform::desktop {

DesktopHostBridge::DesktopHostBridge(std::string className, std::map<std::string, std::string> values, std::function<void()> showMainScreen)
    : _className(std::move(className)), _values(std::move(values)), _showMainScreen(std::move(showMainScreen))
{
}

std::optional<std::string> DesktopHostBridge::CallStaticStringMethod(const std::string& className, const std::string& method)
{
    Expect(className);
    // Values are keyed by method name alone, as there is just one class.
    const auto found = _values.find(method);
    if (found == _values.end())
        throw HostBridgeError("The desktop host was not given a value for " + method);
    return found->second;
}

void DesktopHostBridge::CallStaticVoidMethod(const std::string& className, const std::string& method)
{
    Expect(className);
    // Without a callback the method counts as missing, since calling an empty std::function would
    // throw std::bad_function_call instead.
    if (method != "ShowMainActivity" || !_showMainScreen)
        throw HostBridgeError("The desktop host has no method " + method);
    _showMainScreen();
}

void DesktopHostBridge::Expect(const std::string& className) const
{
    if (className != _className)
        throw HostBridgeError("Class " + className + " was not found");
}

} // namespace platform::desktop
