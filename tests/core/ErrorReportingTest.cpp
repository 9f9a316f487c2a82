/*
 * Follows an error report to its two destinations: the log, through ErrorHandler, and the screen,
 * through ErrorPopup. The popup test builds the label and buttons by hand, clicks them, and reads
 * the effects from a recording system and an object handle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ErrorHandling/ErrorHandler.h"
#include "core/ErrorHandling/ErrorPopup.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "platform/headless/RecordingSystem.h"

using Source::Scripts::ErrorHandling::ErrorHandler;
using Source::Scripts::ErrorHandling::ErrorPopup;

TEST(ErrorReportingTest, AReportReachesTheLogUnchangedOverSeveralLines)
{
    platform::LogCapture log;
    // Mixes Cyrillic text with line breaks. The log must hold it as one entry, not one per line.
    const std::string report = "Код ошибки: 100-LSF\nFS: Failed\nNS: True\nthe disk is full";
    ErrorHandler::DisplayError(report);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{report});
}

TEST(ErrorReportingTest, ThePopupShowsTheReportCopiesItAndClosesOnOk)
{
    // The test keeps its own pointer because the devices are moved into the engine, and the
    // clipboard is read afterwards.
    auto system = std::make_shared<platform::RecordingSystem>();
    platform::EngineDevices devices = platform::headless::Devices();
    devices.system = system;
    platform::Engine engine{std::move(devices)};
    engine.Scenes().Register(0, "Menu", [](platform::Scene&) {});
    engine.Scenes().LoadScene(0);
    engine.Frame(1.0 / 60);

    platform::SceneObject& popupObject = engine.CreateObject("ErrorPopup");
    auto& label = popupObject.CreateChild("Message").AddComponent<platform::TextLabel>();
    auto& copy = popupObject.CreateChild("Copy").AddComponent<platform::Button>();
    auto& ok = popupObject.CreateChild("Ok").AddComponent<platform::Button>();
    // A known starting text, so that the later check can pass only if Show replaced it.
    label.SetText("before");
    auto& popup = popupObject.AddComponent<ErrorPopup>(label, copy, ok);

    popup.Show("Код ошибки: 120-LDN");
    EXPECT_EQ(label.Text(), "Код ошибки: 120-LDN");
    EXPECT_TRUE(popupObject.IsActiveInHierarchy()) << "showing leaves the popup's visibility alone";

    copy.Click();
    EXPECT_EQ(system->ClipboardText(), "Код ошибки: 120-LDN");

    // Taken before the click, because popupObject is a plain reference and cannot be asked once
    // the object is gone. The handle can still tell.
    const auto handle = popupObject.GetHandle();
    ok.Click();
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(handle.Exists());
}
