#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Services.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/RecordingSystem.h"

namespace Morvane::Tests {

// A loaded scene on the headless backend, with an empty service container, a recording system
// (clipboard, opened addresses) and fingers. Screens are laid out on it by each test.
class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture()
    {
        Source::Scripts::Infrastructure::Services::Container().Clear();
        engine.SetSystem(system);
        engine.SetClock(clock);
        engine.Scenes().Register(1, "Screens", [](platform::Scene&) {});
        engine.Scenes().LoadScene(1);
    }
    ~ScreenFixture() override { Source::Scripts::Infrastructure::Services::Container().Clear(); }

    static Source::Scripts::Infrastructure::Services& Container() { return Source::Scripts::Infrastructure::Services::Container(); }

    platform::SceneObject& Object(const std::string& name, platform::SceneObject* parent = nullptr, bool active = true)
    {
        platform::SceneObject& object = parent ? parent->CreateChild(name) : engine.CreateObject(name);
        object.SetActive(active);
        return object;
    }

    // A widget on an object of its own.
    template <class Widget>
    Widget& Add(const std::string& name, platform::Rect bounds, platform::SceneObject* parent = nullptr)
    {
        auto& widget = Object(name, parent).AddComponent<Widget>();
        widget.SetBounds(bounds);
        return widget;
    }

    void Frames(int count = 1) { backend.RunFrames(count); }
    // A finger pressing and lifting at the middle of the element, and the frames that read it.
    void Tap(const platform::UiElement& element)
    {
        backend.Tap(element.Bounds().Center());
        Frames(2);
    }

    std::shared_ptr<platform::RecordingSystem> system = std::make_shared<platform::RecordingSystem>();
    std::shared_ptr<platform::headless::ManualClock> clock = std::make_shared<platform::headless::ManualClock>();
    platform::Engine engine{platform::headless::Devices()};
    platform::headless::HeadlessBackend backend{engine};
};

} // namespace Morvane::Tests
