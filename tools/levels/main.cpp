#include <filesystem>
#include <iostream>
#include <string>

#include "tools/levels/LevelsCheck.h"
#include "tools/levels/ObstacleShapes.h"

// levels check [content dir]: every level of the content checked and played; non-zero when one
// breaks a convention or cannot be won.
int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || std::string(argv[1]) != "check") {
        std::cerr << "usage: levels check [content dir]\n";
        return 2;
    }
    const std::filesystem::path content = argc == 3 ? argv[2] : "content";
    if (!std::filesystem::is_directory(content)) {
        std::cerr << "levels: no content folder at " << content << "\n";
        return 2;
    }
    const auto levels = Morvane::Levels::LevelsCheck::Run(content);
    const bool levelsPassed = Morvane::Levels::LevelsCheck::Print(levels, std::cout);
    // Every kind of hazard is drawn as its collider is.
    const auto hazards = Morvane::Levels::ObstacleShapes::Problems(content);
    for (const auto& problem : hazards)
        std::cout << "hazard: " << problem << "\n";
    return levelsPassed && hazards.empty() ? 0 : 1;
}
