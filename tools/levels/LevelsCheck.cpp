#include "tools/levels/LevelsCheck.h"

#include <cstdio>
#include <random>

#include "core/Configs/LevelData.h"
#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "tools/levels/MapConventions.h"
#include "platform/ResourceStore.h"

namespace Morvane::Levels {

using namespace Source::Scripts;

namespace {

// The save files of the plays, in a folder of the check's own, gone when it ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device random;
        _path = std::filesystem::temp_directory_path() / ("morvane-levels-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Pad(std::string text, std::size_t width)
{
    // Cells are ASCII but for the stage's name, which is not printed here.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

std::vector<LevelsCheck::Level> LevelsCheck::Run(const std::filesystem::path& content)
{
    std::vector<Level> levels;
    {
        auto store = std::make_shared<platform::ResourceStore>(content);
        Main::Levels::LevelsExtensions::UseContent(store);
        for (const auto& stage : Main::Levels::LevelsExtensions::Stages())
            for (const auto& level : *stage->LevelData)
                {
                Level entry;
                entry.Stage = stage->Id.value_or("?");
                entry.Id = level->Id.value_or("?");
                entry.File = level->Map + std::string(Main::Levels::LevelMapLoader::FileExtension);
                levels.push_back(std::move(entry));
            }
        Main::Levels::LevelsExtensions::UseContent(nullptr);
    }
    ScratchFolder scratch;
    for (Level& level : levels) {
        const auto store = std::make_shared<platform::ResourceStore>(content);
        const auto text = store->ReadText(level.File);
        if (!text) {
            level.Problems.push_back("Level map '" + level.File + "' cannot be read");
            continue;
        }
        const auto read = Main::Levels::LevelMapLoader::Read(*text, level.File);
        if (!read.Map) {
            level.Problems.push_back(read.Error);
            continue;
        }
        level.Problems = MapConventions::Check(*read.Map);
        std::filesystem::remove_all(scratch.Path() / level.Id);
        std::filesystem::create_directories(scratch.Path() / level.Id);
        level.Play = LevelPlay::Play(store, scratch.Path() / level.Id, level.Id, *read.Map);
        level.Played = true;
    }
    return levels;
}

bool LevelsCheck::Print(const std::vector<Level>& levels, std::ostream& out)
{
    out << Pad("level", 7) << Pad("stage", 9) << Pad("result", 8) << Pad("time s", 8) << Pad("coins", 9) << Pad("jumps", 7)
        << "tightest clearance m\n";
    bool passed = true;
    for (const Level& level : levels) {
        std::string result = !level.Problems.empty() ? "REFUSED" : level.Play.Won ? "won" : "LOST";
        out << Pad(level.Id, 7) << Pad(level.Stage, 9) << Pad(result, 8);
        if (level.Played)
            out << Pad(Fixed(level.Play.Seconds, 1), 8)
                << Pad(std::to_string(level.Play.Coins) + "/" + std::to_string(level.Play.CoinsPlaced), 9)
                << Pad(std::to_string(level.Play.Jumps) + (level.Play.DoubleJumps ? "+" + std::to_string(level.Play.DoubleJumps) : ""), 7)
                << (level.Play.TightestClearance ? Fixed(*level.Play.TightestClearance, 2) : std::string("-"));
        out << "\n";
        for (const std::string& problem : level.Problems)
            out << "    " << problem << "\n";
        if (level.Played && !level.Play.Won)
            out << "    Level map '" << level.File << "' was not won: " << level.Play.Why << "\n";
        passed = passed && level.Passed();
    }
    if (levels.empty()) {
        out << "no levels in the content\n";
        passed = false;
    }
    out << (passed ? "every level passed\n" : "some levels did not pass\n");
    return passed;
}

} // namespace Morvane::Levels
