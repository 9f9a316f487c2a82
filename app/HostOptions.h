#pragma once

#include <optional>
#include <string>

namespace morvane::host {

// The desktop host's command line: it stands in for what the brand's application gives the
// game on a phone, plus how the desktop shows it.
struct HostOptions {
    std::optional<std::string> apiUrl;
    std::optional<std::string> appVersion;
    std::optional<std::string> token; // from --token or --token-file; never printed
    std::string dataDir;
    std::string contentDir;
    std::string fontFile;
    std::string caFile;
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    int windowWidth = 1280;
    int windowHeight = 720;
    int frameRate = -1;
    // Frames as fast as they can be run, each counted as 1/60 s (for simulation).
    bool unpaced = false;
    // A development run: the developer tools on the level's pause panel.
    bool development = false;
    bool help = false;    // --help: print the usage and end
    bool version = false; // --version: print the version and end
};

// Reads the arguments; throws std::invalid_argument with the reason for a bad one (a usage
// error), also for a file or folder that the host would only find missing once the game runs.
HostOptions ParseHostOptions(int argc, char** argv, const std::string& defaultContent, const std::string& defaultFont);
std::string HostUsage();
const char* HostVersion();

} // namespace morvane::host
