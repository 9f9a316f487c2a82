#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/Texture.h"
#include "support/TargetCommand.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

struct HostRun {
    int exitCode = -1;
    std::string errors; // what it wrote to stderr
};

// Runs the desktop host, by default on SDL's dummy video and audio drivers (a real window and
// renderer, drawn in memory); `display` false leaves it with no display and no driver asked for.
// With a signal, it is sent to the host once it has run for a second and a half and its game has
// started (the host catches stop signals before it starts the game, whose first request to the
// unreachable back end then fails): a host that a busy machine is slow to start is not killed by
// the signal's default action instead.
HostRun RunHost(const std::vector<std::string>& arguments, bool display = true, int signalAfterAWhile = 0)
{
    std::vector<std::string> command{MORVANE_HOST_EXECUTABLE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command = Morvane::Tests::TargetCommand(std::move(command));
    std::vector<char*> argv;
    for (auto& part : command)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    if (display)
        variables.emplace_back("SDL_VIDEODRIVER=dummy");
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const bool names = [&](std::string_view name) { return text.starts_with(std::string(name) + "="); }("SDL_VIDEODRIVER");
        if (!names && !text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY="))
            variables.push_back(text);
    }
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const auto errorsFile = std::filesystem::temp_directory_path() / ("morvane-host-" + std::to_string(getpid()) + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    HostRun run;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        pid_t ended = 0;
        if (signalAfterAWhile) {
            const auto spawned = std::chrono::steady_clock::now();
            const auto started = [&] {
                std::ifstream errors(errorsFile);
                const std::string text{std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>()};
                return text.find("HTTP request error") != std::string::npos;
            };
            // Bounded, generously: a host that never gets there gets the signal all the same.
            while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < spawned + std::chrono::seconds(60)
                && (std::chrono::steady_clock::now() < spawned + std::chrono::milliseconds(1500) || !started()))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (ended == 0)
                kill(pid, signalAfterAWhile);
        }
        if (ended == 0)
            waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream errors(errorsFile);
    run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    std::filesystem::remove(errorsFile);
    return run;
}

// A token the game reads its player from; the game never checks its signature, the back end
// would. Its payload is {"sub":"player-1"}.
const std::string PlayerToken = "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0.eyJzdWIiOiJwbGF5ZXItMSJ9.c2ln";

// A back end on 127.0.0.1 that takes connections and never answers: a game loading from it
// stays on its loading screen for as long as a test looks, however slowly its frames come.
class SilentBackEnd {
public:
    SilentBackEnd()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_socket < 0 || bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(_socket, 16) != 0
            || getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no silent back end on 127.0.0.1");
        _url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    SilentBackEnd(const SilentBackEnd&) = delete;
    SilentBackEnd& operator=(const SilentBackEnd&) = delete;
    ~SilentBackEnd() { close(_socket); }
    const std::string& Url() const { return _url; }

private:
    int _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string _url;
};

// The game run offline with a player and a data folder of its own: it shows its start-up.
std::vector<std::string> OfflineGame(std::vector<std::string> arguments, const std::string& backEnd = "http://127.0.0.1:9")
{
    // Removed when the tests end.
    static const struct DataFolder {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("morvane-host-data-" + std::to_string(getpid()));
        ~DataFolder() { std::filesystem::remove_all(path); }
    } data;
    const std::vector<std::string> game{"--api-url", backEnd, "--token", PlayerToken, "--data-dir", data.path.string()};
    arguments.insert(arguments.end(), game.begin(), game.end());
    return arguments;
}

std::shared_ptr<platform::Texture> Screenshot(const std::string& window)
{
    const auto file = std::filesystem::temp_directory_path() / ("morvane-start-" + window + "-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(file);
    // Against a back end that does not answer, so that no retry panel can come over the
    // loading screen before the 30th frame, however loaded the machine.
    const SilentBackEnd backEnd;
    EXPECT_EQ(RunHost(OfflineGame({"--frames", "30", "--screenshot", file.string(), "--window", window}, backEnd.Url())).exitCode, 0);
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    return platform::DecodeImage(bytes);
}

struct Pixel {
    int r, g, b;
};

Pixel At(const platform::Texture& picture, int x, int y)
{
    const auto* p = &picture.Pixels()[(static_cast<std::size_t>(y) * picture.Width() + x) * 4];
    return {p[0], p[1], p[2]};
}

// How many pixels of the rectangle are dark ink on the light sky.
int DarkPixels(const platform::Texture& picture, int x0, int y0, int x1, int y1)
{
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Pixel p = At(picture, x, y);
            dark += p.r + p.g + p.b < 200;
        }
    return dark;
}

} // namespace

// The game starts in its start-up scene: the loading screen's sky and ground, the running
// character and "Загрузка…" under it, drawn on the canvas scaled into the window.
TEST(DesktopHostTest, TheGameStartsOnItsLoadingScreenDrawnOnTheCanvas)
{
    const auto picture = Screenshot("1280x720");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 1280);
    ASSERT_EQ(picture->Height(), 720);
    // The text (dark ink) across the middle below the character: canvas y 820 to 940.
    EXPECT_GT(DarkPixels(*picture, 450, 555, 830, 620), 1500);
    EXPECT_LT(DarkPixels(*picture, 100, 555, 400, 620), 20) << "and only there";
    // The character stands on the ground in canvas (860, 560, 200, 200): not the sky's colour.
    const Pixel sky = At(*picture, 640, 60);
    EXPECT_GT(sky.b, 200);
    EXPECT_LT(sky.r, 160);
    auto unlikeSky = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(*picture, x, y);
                count += std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 60;
            }
        return count;
    };
    EXPECT_GT(unlikeSky(573, 373, 706, 506), 3000);
    EXPECT_LT(unlikeSky(200, 373, 333, 506), 10) << "the sky beside it is clear";
    // The ground fills the bottom of the canvas: no bars at this aspect ratio.
    const Pixel ground = At(*picture, 640, 715);
    EXPECT_GT(ground.g, 120);
    EXPECT_LT(ground.b, 100);
}

// A 20:9 window is filled edge to edge: the loading screen's sky and ground reach its sides. A
// square one is beyond the shapes the game fills: the nearest, 4:3, shows between bars.
TEST(DesktopHostTest, PhoneShapesAreFilledAndOthersShowTheNearestBetweenBars)
{
    const auto wide = Screenshot("2400x1080");
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->Width(), 2400);
    for (int x : {4, 2395}) {
        const Pixel sky = At(*wide, x, 60);
        EXPECT_GT(sky.b, 200) << "the sky at x " << x;
        const Pixel ground = At(*wide, x, 1075);
        EXPECT_GT(ground.g, 120) << "the ground at x " << x;
        EXPECT_LT(ground.b, 100) << "the ground at x " << x;
    }

    const auto square = Screenshot("1000x1000");
    ASSERT_TRUE(square);
    // The canvas is 1000 x 750 in the middle; above and below are black bars.
    for (int y : {10, 110, 890, 990}) {
        const Pixel bar = At(*square, 500, y);
        EXPECT_EQ(bar.r + bar.g + bar.b, 0) << y;
    }
    const Pixel sky = At(*square, 500, 140);
    EXPECT_GT(sky.b, 150) << "the canvas starts below the bar";
    const Pixel ground = At(*square, 500, 860);
    EXPECT_GT(ground.g, 120) << "and its ground reaches down to the bar";
}

// Each of these would fail only later, or look like success with nothing shown.
TEST(DesktopHostTest, BadOptionsAndMissingFilesAreRefusedBeforeTheWindowOpens)
{
    const Morvane::Tests::TempFolder empty;
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{"--window", "wide"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "1280x720x3"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "1280x7"}, "the height of --window"},
        {{"--unknown"}, "--unknown"},
        {{"--frames"}, "--frames"},
        {{"--frames", "many"}, "--frames takes a whole number"},
        {{"--token", "t", "--token-file", "f"}, "--token-file"},
        {{"--frame-rate", "0"}, "--frame-rate takes -1"},
        {{"--headless", "--screenshot", "x.png", "--frames", "2"}, "--screenshot needs a window"},
        {{"--screenshot", "x.png"}, "--screenshot needs --frames"},
        {{"--frames", "2", "--screenshot", "/no/such/folder/x.png"}, "the screenshot's folder '/no/such/folder'"},
        {{"--font", "/no/such/font.ttf", "--frames", "2"}, "the font '/no/such/font.ttf' does not exist"},
        {{"--headless", "--content", "/no/such/content"}, "the content folder '/no/such/content' does not exist"},
        {{"--headless", "--content", empty.Path().string()}, "holds no stages"},
        {{"--headless", "--ca-file", "/no/such/ca.pem"}, "the certificate authority file"},
        {{"--unpaced", "--frames", "2"}, "--unpaced runs without a window"},
    };
    for (const auto& [arguments, reason] : cases) {
        const HostRun run = RunHost(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.front();
        EXPECT_NE(run.errors.find(reason), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("Usage: morvane"), std::string::npos) << arguments.front();
    }
    // Without a token the game cannot tell whose progress it is: it quits, and the host fails.
    const HostRun withoutUser = RunHost({"--headless", "--frames", "3"});
    EXPECT_EQ(withoutUser.exitCode, 1);
    EXPECT_NE(withoutUser.errors.find("the host's token names no user"), std::string::npos) << withoutUser.errors;
    EXPECT_EQ(RunHost(OfflineGame({"--headless", "--frames", "3"})).exitCode, 0);
    EXPECT_EQ(RunHost({"--help"}).exitCode, 0);
    EXPECT_EQ(RunHost({"--version"}).exitCode, 0);
}

// The system ending the host (SIGTERM) or Ctrl+C (SIGINT) ends a headless host as its window's
// close button would: the scene is left, a save gets its time, and the host ends on its own.
TEST(DesktopHostTest, AStopSignalEndsTheHeadlessHostAsTheCloseButtonWould)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        const HostRun run = RunHost(OfflineGame({"--headless"}), true, signal);
        EXPECT_EQ(run.exitCode, 0) << "signal " << signal << ":\n" << run.errors;
    }
}

TEST(DesktopHostTest, WithNoDisplayTheHostSaysSoInsteadOfDrawingNowhere)
{
    const HostRun run = RunHost({"--frames", "3"}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("No display was found"), std::string::npos) << run.errors;
}

// Headless, the host paces its frames (the pacer's rules are tested on their own) or runs them
// unpaced for simulation; both end after the frames asked for.
TEST(DesktopHostTest, HeadlessFramesRunPacedOrUnpaced)
{
    EXPECT_EQ(RunHost(OfflineGame({"--headless", "--frames", "3"})).exitCode, 0);
    EXPECT_EQ(RunHost(OfflineGame({"--headless", "--unpaced", "--frames", "30"})).exitCode, 0);
    EXPECT_EQ(RunHost(OfflineGame({"--headless", "--development", "--frames", "3"})).exitCode, 0) << "a development run";
}
