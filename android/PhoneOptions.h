#pragma once

#include <string>

namespace morvane::android {

// Where the game finds what it ships with. SDL's activity passes no arguments, so on a phone the
// defaults hold: paths in the application package's assets. A test on a desktop points them at
// the tree and the build.
struct PhoneOptions {
    std::string contentDir = "content";
    std::string contentIndex = "content-index.txt";
    std::string fontFile = "fonts/Comfortaa-Bold.ttf";
};

// Reads "--content DIR", "--content-index FILE" and "--font FILE" after the program's name.
// Throws std::invalid_argument for anything else.
PhoneOptions ParsePhoneOptions(int argc, char** argv);

} // namespace morvane::android
