/*
 * Keeps the process's bridge in one function-local static, so a later Install replaces it and
 * installing null makes Current throw again.
 */
#include "platform/HostBridge.h"

namespace platform {
namespace {

std::shared_ptr<IHostBridge>& Installed()
{
    static std::shared_ptr<IHostBridge> bridge;
    return bridge;
}

} // namespace

void HostBridge::Install(std::shared_ptr<IHostBridge> bridge) { Installed() = std::move(bridge); }

IHostBridge& HostBridge::Current()
{
    if (!Installed())
        throw HostBridgeError("There is no Java bridge on this platform");
    return *Installed();
}

} // namespace platform
