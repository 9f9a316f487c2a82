#include <gtest/gtest.h>

#include <jni.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/HostBridge.h"
#include "platform/headless/LogCapture.h"
#include "platform/jni/JavaHost.h"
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
    platform::HostBridge::Install(
        std::make_shared<platform::jni::JniHostBridge>(platform::jni::JavaHost::Resolve(vm, env, RemoteConstants::HostClass)));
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
    EXPECT_NE(errors[1].find("ClassNotFoundException: com.plexa.morvane.SharedClass"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2], "Exception during GetAppVersion");
    EXPECT_EQ(errors[4], "Exception during GetUserId");
    EXPECT_EQ(errors[6], "Exception during ShowHostMainWindow");
}

// The game's text is UTF-8; JNI's own conversion would write characters beyond the first 65,536
// as pairs of three-byte halves and a NUL as two bytes.
TEST(JniHostBridgeTest, TextComesBackAsStandardUtf8)
{
    ASSERT_TRUE(StartVm(true));
    EXPECT_EQ(platform::HostBridge::Current().CallStaticStringMethod(RemoteConstants::HostClass, "TextBeyondTheFirstPlane"),
        std::string("\xD0\x81 \xF0\x9F\x8E\xAE ") + std::string(1, '\0') + " \xEF\xBF\xBD");
    EXPECT_EQ(platform::HostBridge::Current().CallStaticStringMethod(RemoteConstants::HostClass, "NoText"), std::nullopt);
}

// Java threads the VM counts in the main thread group (an attached native thread is one).
int ActiveJavaThreads(JavaVM* vm)
{
    JNIEnv* env = nullptr;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    jclass thread = env->FindClass("java/lang/Thread");
    const jint count = env->CallStaticIntMethod(thread, env->GetStaticMethodID(thread, "activeCount", "()I"));
    env->DeleteLocalRef(thread);
    return count;
}

// A thread the VM did not start is attached for its calls and leaves the VM when it ends, as
// Android requires (it aborts the process otherwise); the next thread works the same.
TEST(JniHostBridgeTest, CallsFromAThreadOfTheGamesOwnAttachItAndItLeavesWhenItEnds)
{
    JavaVM* vm = StartVm(true, "from.another.thread");
    ASSERT_TRUE(vm);
    const int before = ActiveJavaThreads(vm);
    for (int round = 0; round < 2; ++round) {
        std::optional<std::string> token;
        int during = 0;
        std::thread caller([&] {
            token = RemoteConstants::GetAuthorizationToken();
            during = ActiveJavaThreads(vm);
        });
        caller.join();
        EXPECT_EQ(token, "from.another.thread");
        EXPECT_EQ(during, before + 1);
        EXPECT_EQ(ActiveJavaThreads(vm), before) << "the thread left the VM when it ended";
    }
}
