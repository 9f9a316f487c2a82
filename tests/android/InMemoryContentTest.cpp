#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/devices/IContentFiles.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "support/GameContent.h"

namespace {

using namespace Source::Scripts;

// Content that is not on the file system, as a phone's package assets are not: every file held
// in memory, listed by its own names, and no path a file reader could open.
class InMemoryContentFiles final : public platform::IContentFiles {
public:
    explicit InMemoryContentFiles(std::map<std::string, std::string> files) : _files(std::move(files)) {}

    std::optional<std::string> Read(std::string_view file) const override
    {
        const auto found = _files.find(std::string(file));
        return found == _files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::optional<std::uintmax_t> Size(std::string_view file) const override
    {
        const auto found = _files.find(std::string(file));
        return found == _files.end() ? std::nullopt : std::optional<std::uintmax_t>(found->second.size());
    }
    std::vector<std::string> List(std::string_view folder) const override
    {
        std::string prefix(folder);
        if (!prefix.empty() && prefix.back() != '/')
            prefix += '/';
        std::vector<std::string> names;
        for (const auto& [path, bytes] : _files) {
            if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        }
        return names;
    }
    std::filesystem::path Locate(std::string_view file) const override { return std::filesystem::path("/nonexistent/in-memory") / file; }

private:
    std::map<std::string, std::string> _files;
};

// The shipped content folder read once into memory.
std::shared_ptr<InMemoryContentFiles> ShippedContentInMemory()
{
    std::map<std::string, std::string> files;
    const auto root = Morvane::Tests::GameContentDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        files[entry.path().lexically_relative(root).generic_string()] = std::string(std::istreambuf_iterator<char>(stream), {});
    }
    return std::make_shared<InMemoryContentFiles>(std::move(files));
}

} // namespace

// Every shipped level's map is found, read and built from content that only the store can
// read, as on a phone, where the maps are in the package and not on the file system.
TEST(InMemoryContentTest, EveryShippedLevelIsBuiltFromContentOffTheFileSystem)
{
    platform::LogCapture log;
    auto store = std::make_shared<platform::ResourceStore>(ShippedContentInMemory());
    platform::Engine engine(platform::headless::Devices(), store);
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    Main::Levels::LevelsExtensions::UseContent(store);

    int built = 0;
    for (const auto& stage : Main::Levels::LevelsExtensions::Stages()) {
        for (const auto& level : *stage->LevelData) {
            SCOPED_TRACE(level->Id.value_or("?"));
            std::string error;
            const auto map = Main::Levels::LevelMapLoader::Load(*store, level->Map, &error);
            ASSERT_TRUE(map) << error;
            ASSERT_TRUE(level->FindMap(*store));
            platform::SceneObject& root = engine.Instantiate(*level->FindMap(*store));
            EXPECT_FALSE(root.Children().empty()) << "the level's map built no object";
            root.Destroy();
            ++built;
        }
    }
    Main::Levels::LevelsExtensions::UseContent(nullptr);
    EXPECT_GE(built, 2) << "the shipped content has levels";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}
