#include <gtest/gtest.h>

#include <jni.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/HostBridge.h"
#include "platform/headless/LogCapture.h"
#include "platform/jni/JniHostBridge.h"
#include "remote/ExitButton.h"
#include "remote/RemoteConstants.h"

using namespace Source::Scripts::Remote;

namespace {

// One Java VM per test process (a process can create only one), with the host's bridge class
// on its class path or not. ctest runs every test in a process of its own.
JavaVM* StartVm(bool withHostClass, const std::string& token = "")
{
    std::vector<std::string> options{"-Xrs", "-Xint"};
    options.push_back("-Djava.class.path=" + std::string(withHostClass ? MORVANE_TEST_JAVA_CLASSES : "/nonexistent"));
    if (!token.empty())
        options.push_back("-Dmorvane.token=" + token);
    std::vector<JavaVMOption> vmOptions;
    for (auto& option : options)
        vmOptions.push_back({option.data(), nullptr});
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK)
        return nullptr;
    platform::HostBridge::Install(std::make_shared<platform::jni::JniHostBridge>(vm));
    return vm;
}

} // namespace

TEST(JniHostBridgeTest, TheHostsValuesComeBackThroughTheJavaClass)
{
    ASSERT_TRUE(StartVm(true, "header.payload.signature"));
    platform::LogCapture log;
    EXPECT_EQ(RemoteConstants::GetBaseUri(), "https://api.example.test/base");
    EXPECT_EQ(RemoteConstants::GetAppVersion(), "1.7.2");
    EXPECT_EQ(RemoteConstants::GetAuthorizationToken(), "header.payload.signature");
    EXPECT_TRUE(log.Errors().empty());

    ExitButton::ShowHostMainWindow();
    ExitButton::ShowHostMainWindow();
    EXPECT_EQ(platform::HostBridge::Current().CallStaticStringMethod(RemoteConstants::HostClass, "MainScreenShownCount"), "2");
}

TEST(JniHostBridgeTest, AJavaExceptionGivesTheFallbackAndItsText)
{
    ASSERT_TRUE(StartVm(true));
    platform::LogCapture log;
    EXPECT_EQ(RemoteConstants::GetAuthorizationToken(), "");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Exception during GetUserId", "java.lang.IllegalStateException: Nobody is signed in"}));
}

TEST(JniHostBridgeTest, AMissingHostClassGivesEveryFallbackWithItsLines)
{
    ASSERT_TRUE(StartVm(false));
    platform::LogCapture log;
    EXPECT_EQ(RemoteConstants::GetBaseUri(), "http://127.0.0.1:8080");
    EXPECT_EQ(RemoteConstants::GetAppVersion(), "92");
    EXPECT_EQ(RemoteConstants::GetAuthorizationToken(), "");
    ExitButton::ShowHostMainWindow();
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 8u);
    EXPECT_EQ(errors[0], "Exception during GetApiUrl");
    EXPECT_NE(errors[1].find("com/plexa/morvane/SharedClass"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2], "Exception during GetAppVersion");
    EXPECT_EQ(errors[4], "Exception during GetUserId");
    EXPECT_EQ(errors[6], "Exception during ShowHostMainWindow");
}
