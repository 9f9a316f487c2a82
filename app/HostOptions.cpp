#include "app/HostOptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace morvane::host {
namespace {

std::string DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/morvane/game";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/morvane/game";
    return "morvane-data";
}

long Number(const std::string& option, const std::string& text, long low, long high)
{
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < low || value > high)
        throw std::invalid_argument(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

int FrameRate(const std::string& text)
{
    const long rate = Number("--frame-rate", text, -1, 1000);
    if (rate == 0)
        throw std::invalid_argument("--frame-rate takes -1 (follow the display) or a rate from 1 to 1000");
    return static_cast<int>(rate);
}

void ReadWindowSize(const std::string& size, HostOptions& options)
{
    const auto x = size.find('x');
    if (x == std::string::npos || size.find('x', x + 1) != std::string::npos)
        throw std::invalid_argument("--window takes WIDTHxHEIGHT, such as 1280x720");
    options.windowWidth = static_cast<int>(Number("the width of --window", size.substr(0, x), 160, 16384));
    options.windowHeight = static_cast<int>(Number("the height of --window", size.substr(x + 1), 90, 16384));
}

bool HoldsStages(const std::filesystem::path& contentDir)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "Configs" / "Stages", error))
        if (entry.path().extension() == ".json")
            return true;
    return false;
}

// What would otherwise fail only after the window is open, or not at all.
void CheckFiles(const HostOptions& options)
{
    namespace fs = std::filesystem;
    if (!fs::is_directory(options.contentDir))
        throw std::invalid_argument("the content folder '" + options.contentDir + "' does not exist");
    if (!HoldsStages(options.contentDir))
        throw std::invalid_argument("the content folder '" + options.contentDir + "' holds no stages (Configs/Stages/*.json)");
    if (!options.headless && !fs::is_regular_file(options.fontFile))
        throw std::invalid_argument("the font '" + options.fontFile + "' does not exist");
    if (!options.caFile.empty() && !fs::is_regular_file(options.caFile))
        throw std::invalid_argument("the certificate authority file '" + options.caFile + "' does not exist");
    if (!options.screenshot.empty()) {
        const fs::path folder = fs::path(options.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder))
            throw std::invalid_argument("the screenshot's folder '" + folder.string() + "' does not exist");
    }
}

} // namespace

const char* HostUsage()
{
    return "usage: morvane [--api-url URL] [--app-version TEXT] [--token TOKEN | --token-file FILE]\n"
           "               [--data-dir DIR] [--content DIR] [--font FILE] [--ca-file FILE]\n"
           "               [--headless] [--frames N] [--screenshot FILE.png] [--window WxH] [--frame-rate -1|N]\n"
           "               [--unpaced] [--development]\n";
}

HostOptions ParseHostOptions(int argc, char** argv, const std::string& defaultContent, const std::string& defaultFont)
{
    HostOptions options;
    options.dataDir = DefaultDataDir();
    options.contentDir = defaultContent;
    options.fontFile = defaultFont;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(option + " needs a value");
            return argv[++i];
        };
        if (option == "--api-url")
            options.apiUrl = value();
        else if (option == "--app-version")
            options.appVersion = value();
        else if (option == "--token")
            options.token = value();
        else if (option == "--token-file") {
            const std::string file = value();
            std::ifstream stream(file);
            std::string token;
            if (!stream || !std::getline(stream, token))
                throw std::invalid_argument("the token file '" + file + "' cannot be read");
            options.token = token;
        } else if (option == "--data-dir")
            options.dataDir = value();
        else if (option == "--content")
            options.contentDir = value();
        else if (option == "--font")
            options.fontFile = value();
        else if (option == "--ca-file")
            options.caFile = value();
        else if (option == "--headless")
            options.headless = true;
        else if (option == "--frames")
            options.frames = Number(option, value(), 1, 100'000'000);
        else if (option == "--screenshot")
            options.screenshot = value();
        else if (option == "--frame-rate")
            options.frameRate = FrameRate(value());
        else if (option == "--unpaced")
            options.unpaced = true;
        else if (option == "--development")
            options.development = true;
        else if (option == "--window")
            ReadWindowSize(value(), options);
        else if (option == "--help" || option == "-h")
            options.help = true;
        else
            throw std::invalid_argument("unknown option '" + option + "'");
    }
    if (options.help)
        return options;
    if (options.headless && !options.screenshot.empty())
        throw std::invalid_argument("--screenshot needs a window: leave out --headless");
    if (!options.screenshot.empty() && !options.frames)
        throw std::invalid_argument("--screenshot needs --frames N (the frame to capture)");
    if (options.unpaced && !options.headless)
        throw std::invalid_argument("--unpaced runs without a window: add --headless");
    CheckFiles(options);
    return options;
}

} // namespace morvane::host
