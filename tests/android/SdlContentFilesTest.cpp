/*
 * Checks a content reader that takes file bytes from a root folder and folder listings from a
 * separate index. Small trees written to a temporary folder pin down the edge cases, and the
 * game's own content is then compared with a store that reads the folder directly. The index is a
 * snapshot made by an outside script, so a test has to write its files before making it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Configs/PlayerData.h"
#include "core/Configs/StageData.h"
#include "platform/ResourceStore.h"
#include "platform/headless/LogCapture.h"
#include "platform/sdl/SdlContentFiles.h"
#include "support/TempFolder.h"

using platform::sdl::SdlContentFiles;

namespace {

// Creates the parent folders first, because a file stream does not make them. The stream is a
// temporary, closed at the end of its statement, so the bytes can be read as soon as this returns.
void Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs the index script of the package build over a folder.
std::filesystem::path MakeIndex(const std::filesystem::path& content, const std::filesystem::path& index)
{
    // The single quotes keep paths with spaces whole in the shell; a path that itself holds a
    // single quote would break the command.
    const std::string command = "'" MORVANE_MAKE_CONTENT_INDEX "' '" + content.string() + "' '" + index.string() + "'";
    // An ASSERT would not compile here, as it returns without a value and this function returns a
    // path.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return index;
}

// Every file below the folder, as a path relative to it.
std::vector<std::string> FilesBelow(const std::filesystem::path& root)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    return files;
}

} // namespace

// The seam on files, as SDL reads the package's assets on a phone: bytes exactly as stored,
// sizes, absent files, and folders listed from the index the package build makes.
TEST(SdlContentFilesTest, FilesReadAsStoredAndFoldersListedFromTheIndex)
{
    Morvane::Tests::TempFolder folder;
    const auto content = folder.Path() / "content";
    // The length is given because the bytes hold NULs: built from the literal alone, the string
    // would stop after 8 of its 11 bytes.
    const std::string binary("\x89PNG\r\n\x1A\n\0\0\xFF", 11);
    Write(content / "Configs/Stages/01-city.json", R"({"Id":"stage-1"})");
    Write(content / "Configs/Stages/02-park.json", "{}");
    Write(content / "Configs/Stages/Hidden/old.json", "{}");
    Write(content / "Configs/Stages/.draft.json", "{}");
    Write(content / "Sprites/coin.png", binary);
    Write(content / "Configs/Empty.json", "");
    SdlContentFiles files(content, MakeIndex(content, folder.Path() / "content-index.txt").string());

    struct Case {
        const char* file;
        std::optional<std::string> bytes;
    };
    // An empty file gives an empty string and size 0, while a missing file and a folder both give
    // no value.
    for (const Case& c : std::vector<Case>{{"Configs/Stages/01-city.json", R"({"Id":"stage-1"})"}, {"Sprites/coin.png", binary},
             {"Configs/Empty.json", ""}, {"Configs/Missing.json", std::nullopt}, {"Configs/Stages", std::nullopt}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(files.Read(c.file), c.bytes);
        EXPECT_EQ(files.Size(c.file), c.bytes ? std::optional<std::uintmax_t>(c.bytes->size()) : std::nullopt);
    }
    EXPECT_EQ(files.Locate("Sprites/coin.png"), content / "Sprites/coin.png");

    struct Listing {
        const char* folder;
        std::vector<std::string> names;
    };
    // A trailing slash changes nothing, subfolders and their files are left out, and
    // "Configs/Stage" must not match "Configs/Stages" by its prefix.
    for (const Listing& l : std::vector<Listing>{{"Configs/Stages", {"01-city.json", "02-park.json"}}, {"Configs/Stages/", {"01-city.json", "02-park.json"}},
             {"Configs", {"Empty.json"}}, {"Configs/Stage", {}}, {"Nowhere", {}}}) {
        SCOPED_TRACE(l.folder);
        EXPECT_EQ(files.List(l.folder), l.names) << "files directly in the folder; names starting with '.' are not packed";
    }
}

TEST(SdlContentFilesTest, AMissingIndexListsNothingAndSaysSo)
{
    Morvane::Tests::TempFolder folder;
    Write(folder.Path() / "Configs/PlayerData.json", "{}");
    platform::LogCapture log;
    // The index path names a file that was not created.
    SdlContentFiles files(folder.Path(), (folder.Path() / "content-index.txt").string());
    EXPECT_TRUE(files.List("Configs").empty());
    EXPECT_EQ(files.Read("Configs/PlayerData.json"), "{}") << "files are still read";
    // Exactly one error is expected: the successful read adds none.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("content-index.txt"), std::string::npos);
}

// The game's own content through the seam, as the phone reads it, is the content the desktop
// reads from the folder: every file, every folder's listing, and the catalogue built from it.
TEST(SdlContentFilesTest, TheGamesContentReadsTheSameThroughTheSeamAsFromTheFolder)
{
    Morvane::Tests::TempFolder folder;
    const std::filesystem::path content = MORVANE_CONTENT_DIR;
    platform::LogCapture log;
    auto throughSdl = std::make_shared<platform::ResourceStore>(
        std::make_shared<SdlContentFiles>(content, MakeIndex(content, folder.Path() / "content-index.txt").string()));
    auto fromFolder = std::make_shared<platform::ResourceStore>(content);

    // The empty name stands for the content root, so the root's listing is compared even if no
    // file lies directly in it. A folder is added once per file it holds; the repeats only repeat
    // a comparison.
    std::vector<std::string> folders{""};
    for (const std::string& file : FilesBelow(content)) {
        SCOPED_TRACE(file);
        ASSERT_EQ(throughSdl->ReadText(file), fromFolder->ReadText(file));
        ASSERT_EQ(throughSdl->FileSize(file), fromFolder->FileSize(file));
        folders.push_back(std::filesystem::path(file).parent_path().generic_string());
    }
    for (const std::string& name : folders)
        for (const char* extension : {".json", ".tmj", ".png", ".svg", ".wav"})
            ASSERT_EQ(throughSdl->ListFolder(name, extension), fromFolder->ListFolder(name, extension)) << name << " " << extension;

    using namespace Source::Scripts;
    Infrastructure::AssetsProviding::AssetsProvider provider(throughSdl);
    const auto stages = provider.LoadAll<Configs::StageData>();
    // Stops the test on a wrong count, before the first stage is indexed below.
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages[0]->Id, "stage-1");
    ASSERT_TRUE(stages[0]->LevelData);
    EXPECT_FALSE(stages[0]->LevelData->empty());
    EXPECT_TRUE(provider.Load<Configs::PlayerData>());
    // The message is evaluated only on failure, when there is at least one line, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}
