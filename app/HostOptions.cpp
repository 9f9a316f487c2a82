/*
 * Turns the desktop command line into checked options. Defaults go in first; then the CLI11 parser
 * writes simple values straight into the options, while those that may be absent or need more
 * reading land in holders beside the parser and are copied over afterwards. Checks of combinations
 * and of files come last, and a request for help or the version returns before them. Refusals are
 * thrown as std::invalid_argument with a text meant for the user.
 */
#include "app/HostOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "morvane/BuildSettings.h"

namespace morvane::host {
namespace {

// XDG_DATA_HOME wins over HOME, and a variable that is set but empty counts as unset. HOME=/home/u
// gives /home/u/.local/share/morvane/game; with neither variable the folder is relative to the
// working directory.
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
    // std::stol stops at the first character it cannot use, so "12x" leaves used at 2 against a
    // size of 3 and is refused. Empty text ends with used and value both 0, which matches its
    // size, so only a range without 0 refuses it here.
    if (used != text.size() || value < low || value > high)
        throw std::invalid_argument(option + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

int FrameRate(const std::string& text)
{
    const long rate = Number("--frame-rate", text, -1, 1000);
    // Zero lies inside the range given to Number and has to be cut out separately. This also
    // catches empty text, which Number returns as 0.
    if (rate == 0)
        throw std::invalid_argument("--frame-rate takes -1 (follow the display) or a rate from 1 to 1000");
    return static_cast<int>(rate);
}

void ReadWindowSize(const std::string& size, HostOptions& options)
{
    // "1280x720" splits at index 4 into "1280" and "720". A missing side, as in "x720", becomes
    // empty text, which Number reads as 0 and refuses as below the minimum.
    const auto x = size.find('x');
    if (x == std::string::npos || size.find('x', x + 1) != std::string::npos)
        throw std::invalid_argument("--window takes WIDTHxHEIGHT, such as 1280x720");
    options.windowWidth = static_cast<int>(Number("the width of --window", size.substr(0, x), 160, 16384));
    options.windowHeight = static_cast<int>(Number("the height of --window", size.substr(x + 1), 90, 16384));
}

bool HoldsStages(const std::filesystem::path& contentDir)
{
    // With an error code the iterator does not throw for a missing folder but starts at its end,
    // so the answer is false and CheckFiles gives its own message. Subfolders are not searched.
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
    // Only a run with a window needs the font.
    if (!options.headless && !fs::is_regular_file(options.fontFile))
        throw std::invalid_argument("the font '" + options.fontFile + "' does not exist");
    if (!options.caFile.empty() && !fs::is_regular_file(options.caFile))
        throw std::invalid_argument("the certificate authority file '" + options.caFile + "' does not exist");
    if (!options.screenshot.empty()) {
        // A bare name such as shot.png has an empty parent path and means the working directory,
        // so there is nothing to check; out/shot.png needs the folder out.
        const fs::path folder = fs::path(options.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder))
            throw std::invalid_argument("the screenshot's folder '" + folder.string() + "' does not exist");
    }
}

} // namespace

namespace {

// The host's command line on CLI11, writing into the options; the validators give the reasons
// the host has always given.
struct CommandLine {
    CLI::App app{"The Morvane runner on a desktop, standing in for the brand's application.", "morvane"};
    // These holders receive values that are optional in HostOptions or need further reading.
    // ParseHostOptions copies each one only when its option was given.
    std::string apiUrl;
    std::string appVersion;
    std::string token;
    std::string tokenFile;
    std::string window;
    long frames = 0;
    CLI::Option* apiUrlOption;
    CLI::Option* appVersionOption;
    CLI::Option* tokenOption;
    CLI::Option* tokenFileOption;
    CLI::Option* windowOption;
    CLI::Option* framesOption;

    // The parser keeps references to the options and to this object's own members, so both must
    // stay in place until parsing is over.
    explicit CommandLine(HostOptions& options)
    {
        app.set_version_flag("--version", HostVersion());
        apiUrlOption = app.add_option("--api-url", apiUrl, "the back end's address");
        appVersionOption = app.add_option("--app-version", appVersion, "the application's version the game reports");
        tokenOption = app.add_option("--token", token, "the player's bearer token");
        tokenFileOption = app.add_option("--token-file", tokenFile, "a file whose first line is the token");
        // Both options end up in options.token, so giving the two together is a parse error.
        tokenOption->excludes(tokenFileOption);
        // The default shown in the help is captured at this moment, so callers put the defaults
        // into the options before constructing this object.
        app.add_option("--data-dir", options.dataDir, "where the game keeps its files")->capture_default_str();
        app.add_option("--content", options.contentDir, "the content folder")->capture_default_str();
        app.add_option("--font", options.fontFile, "the font of the game's text")->capture_default_str();
        app.add_option("--ca-file", options.caFile, "an extra certificate authority for the back end");
        app.add_flag("--headless", options.headless, "no window");
        framesOption = app.add_option("--frames", frames, "end after this many frames")->check(WholeNumber("--frames", 1, 100'000'000));
        app.add_option("--screenshot", options.screenshot, "the last frame as PNG")->type_name("FILE.png");
        windowOption = app.add_option("--window", window, "the window's size")->type_name("WxH");
        // FrameRate refuses by throwing and does not return 0, so the value passes whenever it
        // returns. CLI11 then converts the text into the option itself.
        app.add_option("--frame-rate", options.frameRate, "the first target rate; -1 follows the display")
            ->check(CLI::Validator([](std::string& text) { return FrameRate(text) != 0 ? std::string() : std::string("invalid"); }, "-1|N"))
            ->type_name("-1|N");
        app.add_flag("--unpaced", options.unpaced, "headless frames as fast as they run, each counted as 1/60 s");
        app.add_flag("--development", options.development, "a development run: the developer tools on the level's pause panel");
    }

    // A whole number in a range, refused in the host's words.
    static CLI::Validator WholeNumber(const std::string& option, long low, long high)
    {
        return CLI::Validator(
            [option, low, high](std::string& text) {
                // Called only for its exception; the empty string returned next means accepted to
                // CLI11. The exception is not a CLI::ParseError, so it passes the handlers in
                // ParseHostOptions and reaches the caller with its wording unchanged.
                Number(option, text, low, high);
                return std::string();
            },
            std::to_string(low) + ".." + std::to_string(high));
    }
};

} // namespace

const char* HostVersion()
{
    // Static, so the pointer returned from it stays valid after the call.
    static const std::string version = std::string("morvane ") + morvane::build::Version;
    return version.c_str();
}

std::string HostUsage()
{
    // Nothing is parsed into this object; the parser needs it only as a target while the help text
    // is made.
    HostOptions unused;
    unused.dataDir = DefaultDataDir();
    return CommandLine(unused).app.help();
}

HostOptions ParseHostOptions(int argc, char** argv, const std::string& defaultContent, const std::string& defaultFont)
{
    HostOptions options;
    options.dataDir = DefaultDataDir();
    options.contentDir = defaultContent;
    options.fontFile = defaultFont;
    CommandLine line(options);
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Returning here skips the file checks, so help works without a content folder.
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must stand
        // before the general one.
        options.help = true;
        return options;
    } catch (const CLI::CallForVersion&) {
        options.version = true;
        return options;
    } catch (const CLI::ParseError& error) {
        throw std::invalid_argument(error.what());
    }
    // An option tests true once it was given. Without this test an absent address would become an
    // empty string instead of staying unset.
    if (*line.apiUrlOption)
        options.apiUrl = line.apiUrl;
    if (*line.appVersionOption)
        options.appVersion = line.appVersion;
    if (*line.tokenOption)
        options.token = line.token;
    if (*line.tokenFileOption) {
        std::ifstream stream(line.tokenFile);
        std::string token;
        // Only the first line is read. An empty file is refused, while a file that starts with a
        // blank line gives an empty token. The message names the file, not its content.
        if (!stream || !std::getline(stream, token))
            throw std::invalid_argument("the token file '" + line.tokenFile + "' cannot be read");
        options.token = token;
    }
    if (*line.framesOption)
        options.frames = line.frames;
    if (*line.windowOption)
        ReadWindowSize(line.window, options);
    if (options.headless && !options.screenshot.empty())
        throw std::invalid_argument("--screenshot needs a window: leave out --headless");
    if (!options.screenshot.empty() && !options.frames)
        throw std::invalid_argument("--screenshot needs --frames N (the frame to capture)");
    if (options.unpaced && !options.headless)
        throw std::invalid_argument("--unpaced runs without a window: add --headless");
    // Runs after parsing has settled headless, which decides whether the font must exist.
    CheckFiles(options);
    return options;
}

} // namespace morvane::host
