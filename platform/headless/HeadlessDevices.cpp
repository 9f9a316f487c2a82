/*
 * Assembles the device set for headless runs; each call makes its own audio device and recording
 * system, so separate calls share no recorded state.
 */
#include "platform/headless/HeadlessDevices.h"

#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/RecordingSystem.h"

namespace platform::headless {

EngineDevices Devices()
{
    return EngineDevices{
        .physics = box2d::CreatePhysicsWorld(),
        .audio = std::make_shared<HeadlessAudioDevice>(),
        .system = std::make_shared<RecordingSystem>(),
    };
}

} // namespace platform::headless
