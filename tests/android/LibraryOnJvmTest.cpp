#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "support/DevServerProcess.h"
#include "support/TempFolder.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs a shell command line to its end, standard output and error together.
Outcome RunCommand(const std::string& command)
{
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 4096> chunk{};
    while (const std::size_t read = fread(chunk.data(), 1, chunk.size(), pipe))
        outcome.output.append(chunk.data(), read);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// Runs the game's library in a real JVM, as the brand's application runs it: the application's
// classes (from appClasses) in a class loader of their own load it with System.loadLibrary
// (JNI_OnLoad resolves the host class there) and run its SDL_main on an SDL thread through the
// stand-in for SDL's activity, on SDL's dummy drivers, with no arguments, from a folder laid out
// as the package's assets (relative paths are the assets' on a phone and the working folder's
// here). The stand-in ends the game as Android's onDestroy does once the file appears.
Outcome RunLibrary(const std::string& appClasses, const std::filesystem::path& dataHome, const std::filesystem::path& awaitedFile,
    const std::string& hostProperties)
{
    // A library built with the address sanitizer needs its run time loaded first in a process
    // it did not start, and the C++ library right after it (the sanitizer finds the exception
    // machinery it wraps when it starts); the JVM's own signals are left to it.
    const std::string sanitizer = std::string(MORVANE_ASAN_RUNTIME).empty()
        ? ""
        : "LD_PRELOAD='" MORVANE_ASAN_RUNTIME " " MORVANE_CXX_RUNTIME "' "
          "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:use_sigaltstack=0 ";
    return RunCommand("cd " MORVANE_PACKED_ASSETS " && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + dataHome.string()
        + " " + sanitizer + MORVANE_JAVA " -Xrs -Djava.library.path=" MORVANE_LIBRARY_DIRS " " + hostProperties
        + " -cp " MORVANE_LAUNCHER_CLASSES " com.plexa.morvane.test.LibraryOnJvm " + appClasses + " " MORVANE_GAME_LIBRARY " "
        + awaitedFile.string());
}

} // namespace

// The start-up asks the Java class for the back end, the version and the token, loads the
// player's progress from the reference back end and keeps it in the data folder SDL names.
TEST(LibraryOnJvmTest, TheStartUpPlaysWithTheHostsValuesFromTheJavaClass)
{
    Morvane::Tests::DevServerProcess server;
    const std::string token = server.TokenFor("player-on-jvm");
    Morvane::Tests::TempFolder dataHome;
    const std::filesystem::path saveFile = dataHome.Path() / "morvane" / "game" / "PlayerDataplayer-on-jvm";
    const Outcome outcome = RunLibrary(MORVANE_APP_CLASSES, dataHome.Path(), saveFile,
        "-Dmorvane.apiUrl=" + server.BaseUrl() + " -Dmorvane.appVersion=1.7.2 -Dmorvane.token=" + token);

    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("game status 0"), std::string::npos) << outcome.output;
    for (const char* method : {"GetApiUrl", "GetAppVersion", "GetUserToken"})
        EXPECT_EQ(outcome.output.find(std::string("host calls ") + method + " 0"), std::string::npos) << method << " was never called\n"
                                                                                                    << outcome.output;
    // The back end's record of a new player, kept on the device: the token's user, 3 lives.
    std::string saved = ReadFile(saveFile);
    std::erase_if(saved, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    EXPECT_NE(saved.find("\"UserId\":\"player-on-jvm\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Lives\":3"), std::string::npos) << saved;
    EXPECT_EQ(outcome.output.find("ERROR"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find(token.substr(token.rfind('.') + 1)), std::string::npos) << "the token never reaches the log";
    EXPECT_NE(outcome.output.find("Morvane 1.7.2, back end 127.0.0.1"), std::string::npos) << outcome.output;
}

// A version that no request header can carry (the host class's values are percent-decoded:
// %00 is NUL) fails as a missing GetAppVersion does: the two error lines, the fallback version,
// and the start-up goes on to load the player's progress.
TEST(LibraryOnJvmTest, AVersionWithANulOrALineBreakTakesTheFallbackAndTheStartUpGoesOn)
{
    Morvane::Tests::DevServerProcess server;
    const std::string token = server.TokenFor("player-on-jvm");
    for (const std::string version : {"1.7.2%0D%0AX-Forged:%201", "1.7%00.2", "1.7.2%0A"}) {
        SCOPED_TRACE(version);
        Morvane::Tests::TempFolder dataHome;
        const std::filesystem::path saveFile = dataHome.Path() / "morvane" / "game" / "PlayerDataplayer-on-jvm";
        const Outcome outcome = RunLibrary(MORVANE_APP_CLASSES, dataHome.Path(), saveFile,
            "-Dmorvane.apiUrl=" + server.BaseUrl() + " '-Dmorvane.appVersion=" + version + "' -Dmorvane.token=" + token);

        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_NE(outcome.output.find("game status 0"), std::string::npos) << outcome.output;
        for (const char* line : {"Exception during GetAppVersion", "The host's text holds a NUL, CR or LF", "Morvane 92, back end 127.0.0.1"})
            EXPECT_NE(outcome.output.find(line), std::string::npos) << line << "\n" << outcome.output;
        EXPECT_EQ(outcome.output.find("X-Forged"), std::string::npos) << outcome.output;
        EXPECT_TRUE(std::filesystem::exists(saveFile)) << "the progress was loaded with the fallback version";
    }
}

// An address that is null or no http(s) address fails as a missing GetApiUrl does: the start-up
// tries the development back end, which does not answer here, reports the failed load and waits
// on its retry panel (no start-up stuck without a message), until the system ends the game.
TEST(LibraryOnJvmTest, ANullOrUnusableAddressTakesTheStartUpsFailurePath)
{
    Morvane::Tests::DevServerProcess server;
    const std::string token = server.TokenFor("player-on-jvm");
    struct Case {
        const char* address;
        const char* reason;
    };
    for (const Case& c : {Case{"%null", "The host gave no back-end address"},
             Case{"api.example.com", "The host's back-end address is not an absolute http or https address"},
             Case{"https://api.example.com%0D%0A", "The host's text holds a NUL, CR or LF"}}) {
        SCOPED_TRACE(c.address);
        Morvane::Tests::TempFolder dataHome;
        const Outcome outcome = RunLibrary(MORVANE_APP_CLASSES, dataHome.Path(), dataHome.Path() / "never",
            std::string("-Dmorvane.test.runMillis=8000 '-Dmorvane.apiUrl=") + c.address + "' -Dmorvane.appVersion=1.7.2 -Dmorvane.token=" + token);

        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        EXPECT_NE(outcome.output.find("game status 0"), std::string::npos) << outcome.output;
        for (const char* line : {"Exception during GetApiUrl", c.reason, "130-LDN"})
            EXPECT_NE(outcome.output.find(line), std::string::npos) << line << "\n" << outcome.output;
        EXPECT_EQ(outcome.output.find("api.example.com"), std::string::npos) << "the host's value never reaches the log";
    }
}

// An application without the host class: every host call fails with the class loader's reason
// and takes its fallback, the start-up finds no user and ends the game by itself, cleanly.
TEST(LibraryOnJvmTest, WithoutTheHostClassTheCallsTakeTheirFallbacksAndTheGameEndsItself)
{
    Morvane::Tests::TempFolder dataHome;
    const Outcome outcome = RunLibrary(MORVANE_APP_CLASSES_WITHOUT_HOST, dataHome.Path(), dataHome.Path() / "never", "");

    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("no host class"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("game status 0"), std::string::npos) << outcome.output;
    for (const char* line : {"Exception during GetApiUrl", "Exception during GetAppVersion", "Exception during GetUserId",
             "java.lang.ClassNotFoundException: com.plexa.morvane.SharedClass", "FATAL: can't get userId"})
        EXPECT_NE(outcome.output.find(line), std::string::npos) << line << "\n" << outcome.output;
}
