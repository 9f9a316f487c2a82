#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/Texture.h"

extern char** environ;

namespace {

// Runs the desktop host on SDL's dummy video and audio drivers (a real window and renderer,
// drawn in memory) and returns its exit code.
int RunHost(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{MORVANE_HOST_EXECUTABLE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& part : command)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::shared_ptr<platform::Texture> Screenshot(const std::string& window)
{
    const auto file = std::filesystem::temp_directory_path() / ("morvane-gallery-" + window + ".png");
    std::filesystem::remove(file);
    EXPECT_EQ(RunHost({"--frames", "30", "--screenshot", file.string(), "--window", window}), 0);
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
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

TEST(DesktopHostTest, TheGalleryShowsItsTextSpritesAndWidgetsOnTheCanvas)
{
    const auto picture = Screenshot("1280x720");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 1280);
    ASSERT_EQ(picture->Height(), 720);
    // The title (Russian, dark on the sky) is drawn across the top middle.
    EXPECT_GT(DarkPixels(*picture, 200, 15, 1080, 70), 2000);
    EXPECT_LT(DarkPixels(*picture, 200, 75, 300, 90), 50) << "and only there";
    // A coin of the world: canvas (610, 660) is window (407, 440), gold.
    const Pixel coin = At(*picture, 407, 440);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 150);
    EXPECT_LT(coin.b, 130);
    // The sound button's blue, at canvas (1680, 230).
    const Pixel button = At(*picture, 1120, 153);
    EXPECT_GT(button.b, 180);
    EXPECT_LT(button.r, 100);
    // The ground fills the bottom of the canvas: no bars at this aspect ratio.
    const Pixel soil = At(*picture, 640, 715);
    EXPECT_GT(soil.r, 60);
}

TEST(DesktopHostTest, AnotherAspectRatioIsLetterboxedWithBars)
{
    const auto picture = Screenshot("1000x1000");
    ASSERT_TRUE(picture);
    // The canvas is 1000 x 562.5 in the middle; above and below are black bars.
    for (int y : {10, 150, 850, 990}) {
        const Pixel bar = At(*picture, 500, y);
        EXPECT_EQ(bar.r + bar.g + bar.b, 0) << y;
    }
    const Pixel sky = At(*picture, 500, 240);
    EXPECT_GT(sky.b, 150) << "the canvas starts below the bar";
}

TEST(DesktopHostTest, BadOptionsAreRefusedWithTheUsage)
{
    EXPECT_EQ(RunHost({"--window", "wide"}), 2);
    EXPECT_EQ(RunHost({"--unknown"}), 2);
    EXPECT_EQ(RunHost({"--headless", "--screenshot", "x.png", "--frames", "2"}), 2);
    EXPECT_EQ(RunHost({"--headless", "--frames", "3"}), 0);
}
