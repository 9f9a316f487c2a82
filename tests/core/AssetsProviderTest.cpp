/*
 * Checks how AssetsProvider turns content paths into typed records, and what it does when the
 * content is missing or broken. The first three tests run on the game's own content, while the
 * later ones write small JSON files through ContentFolder and open a store over them. Problems in
 * the content show up as null or absent records plus log messages, so these tests look at both the
 * result and a LogCapture made before anything is loaded. Two tests also hand their store to
 * LevelsExtensions, which is static and so keeps that content after the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Configs/PlayerData.h"
#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "platform/headless/LogCapture.h"
#include "support/GameContent.h"
#include "support/TempFolder.h"

using namespace Source::Scripts;
using Infrastructure::AssetsProviding::AssetsProvider;
using Morvane::Tests::GameContent;

namespace {

// Has the two static members of a content type, so Load and LoadAll compile for it, but its
// ContentTypeName is not among the names in the table. The refusal therefore has to come at run
// time.
struct NotInTheTable {
    static constexpr std::string_view ContentTypeName = "LevelEditorConfig";
    static std::shared_ptr<NotInTheTable> FromContent(const platform::Json&, platform::ResourceStore&) { return nullptr; }
};

} // namespace

TEST(AssetsProviderTest, TheTableHoldsEveryContentTypeInItsOrder)
{
    AssetsProvider provider(GameContent());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Player", "Main/Player"}, {"Obstacle", "Main/Obstacle"}, {"Coin", "Main/Coin"},
        {"PlayerData", "Configs/PlayerData"}, {"StageData", "Configs/Stages/"}, {"MusicConfig", "Configs/MusicConfig"},
        {"SoundConfig", "Configs/SoundConfig"}};
    // Compares the whole list, so an added, missing or moved entry fails here. StageData is the
    // one path that ends in a slash: it names a folder of records, the others a single one.
    EXPECT_EQ(provider.Paths, expected);
}

TEST(AssetsProviderTest, ATypeOutsideTheTableIsRefusedForOneAndForAll)
{
    AssetsProvider provider(GameContent());
    // The unary plus turns each lambda into a plain function pointer. Without it the two lambdas
    // would have different types and could not share one braced list.
    for (auto load : {+[](AssetsProvider& p) { (void)p.Load<NotInTheTable>(); },
             +[](AssetsProvider& p) { (void)p.LoadAll<NotInTheTable>(); }}) {
        try {
            load(provider);
            // Reached only if the load did not throw. FAIL also returns from the test, so the
            // remaining load is then not tried.
            FAIL() << "expected a refusal";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "The resource type was not defined in loading dictionary");
        }
    }
}

TEST(AssetsProviderTest, TheGameContentLoadsWholeWithStagesInPlayOrder)
{
    // Starts capturing before the content is opened, so that the check for an empty log at the end
    // covers the loading too.
    platform::LogCapture log;
    auto content = GameContent();
    AssetsProvider provider(content);

    const auto player = provider.Load<Configs::PlayerData>();
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->JumpHeight, 2);
    ASSERT_TRUE(player->DoubleJumpBonusConfig);
    ASSERT_TRUE(player->MagnetBonusConfig);
    EXPECT_EQ(player->GroudCheckOffset, (platform::Vector2{-0.01f, -0.01f}));

    const auto stages = provider.LoadAll<Configs::StageData>();
    // An assertion rather than an expectation, because the lines below index four elements.
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages[0]->Id, "stage-1");
    EXPECT_EQ(stages[1]->Id, "stage-2");
    EXPECT_EQ(stages[2]->Id, "stage-3");
    EXPECT_EQ(stages[3]->Id, "stage-4");
    for (const auto& stage : stages) {
        ASSERT_TRUE(stage->LevelData);
        EXPECT_FALSE(stage->LevelData->empty());
    }
    EXPECT_TRUE(stages[0]->LevelData->front()->IsInitialLevel);

    // The catalogue's own loader reads the very same records.
    Main::Levels::LevelsExtensions::UseContent(content);
    // Compares pointers, not ids: the provider and LevelsExtensions must get the same object out
    // of the store they share, not two equal copies.
    EXPECT_EQ(Main::Levels::LevelsExtensions::GetFirstStage(), stages[0]);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

namespace {

// A content folder of its own in the temporary directory (a run of the suite beside another
// never shares it), removed afterwards.
class ContentFolder {
public:
    // Takes a path as records name each other, without the extension: "Configs/Stages/01-a" is
    // written to Configs/Stages/01-a.json. The stream is a temporary, so the file is closed and
    // complete when the call returns.
    void Write(const std::string& path, const std::string& text) const
    {
        const auto file = _root.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Opens a new store on each call. A test that needs two readers to see the same records must
    // keep one store and pass it to both.
    std::shared_ptr<platform::ResourceStore> Store() const { return std::make_shared<platform::ResourceStore>(_root.Path()); }

private:
    Morvane::Tests::TempFolder _root;
};

} // namespace

TEST(AssetsProviderTest, MissingContentIsNullAndBrokenContentIsReported)
{
    ContentFolder folder;
    // Two degrees of damage. The first file is valid JSON with a number where text belongs, and it
    // costs only that field. The second has a trailing comma, cannot be parsed, and costs the
    // whole record.
    folder.Write("Configs/Stages/01-a", R"({"Id": "A", "Name": 5})");
    folder.Write("Configs/Stages/02-b", R"({"Id": "B",)");

    platform::LogCapture log;
    AssetsProvider provider(folder.Store());
    EXPECT_EQ(provider.Load<Configs::PlayerData>(), nullptr);
    const auto stages = provider.LoadAll<Configs::StageData>();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0]->Id, "A");
    EXPECT_FALSE(stages[0]->Name);
    EXPECT_TRUE(log.Contains("field 'Name' should be text"));
    EXPECT_TRUE(log.Contains("Content file 'Configs/Stages/02-b.json' is not valid JSON"));
}

TEST(AssetsProviderTest, RecordFilesThatAreNotObjectsAreReportedAndLeaveNoPhantomStage)
{
    ContentFolder folder;
    // The second path leads to a file that exists but holds null, so the stage must come out with
    // one level instead of two.
    folder.Write("Configs/Stages/01-a", R"({"Id": "A", "LevelData": ["Configs/Levels/a1", "Configs/Levels/null"]})");
    folder.Write("Configs/Stages/02-null", "null");
    folder.Write("Configs/Stages/03-array", "[1, 2]");
    folder.Write("Configs/Stages/04-number", "7");
    folder.Write("Configs/Stages/05-b", R"({"Id": "B"})");
    folder.Write("Configs/Levels/a1", R"({"Id": "a1"})");
    folder.Write("Configs/Levels/null", "null");

    platform::LogCapture log;
    auto store = folder.Store();
    AssetsProvider provider(store);
    const auto stages = provider.LoadAll<Configs::StageData>();
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0]->Id, "A");
    EXPECT_EQ(stages[1]->Id, "B");
    ASSERT_EQ(stages[0]->LevelData->size(), 1u) << "the level file holding null is no level";
    EXPECT_EQ(stages[0]->LevelData->front()->Id, "a1");
    // Stage A reads its levels as it is read, before the later stage files.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
        "Content record 'LevelData' holds null instead of an object; it is skipped",
        "Content record 'StageData' holds null instead of an object; it is skipped",
        "Content record 'StageData' holds an array instead of an object; it is skipped",
        "Content record 'StageData' holds a number instead of an object; it is skipped"}));
    // The dropped level is reported twice: by the record that holds null, and here by the field
    // that refers to it. This second message is not an error, since the exact list above does not
    // have it.
    EXPECT_TRUE(log.Contains("Content record 'StageData': field 'LevelData' should be a path to an existing record"));

    // The order of stages knows only the two real ones.
    Main::Levels::LevelsExtensions::UseContent(store);
    EXPECT_EQ(Main::Levels::LevelsExtensions::GetFirstStage()->Id, "A");
    EXPECT_EQ(Main::Levels::LevelsExtensions::GetLastStage()->Id, "B");
    // The three rejected files sort between A and B, so a phantom stage would turn up here as the
    // neighbour of A.
    EXPECT_EQ(Main::Levels::LevelsExtensions::GetNextStage("A")->Id, "B");
    EXPECT_EQ(Main::Levels::LevelsExtensions::GetPreviousStage("A")->Id, "B");
}

TEST(AssetsProviderTest, AReferenceToAMissingRecordIsNullAndReportedButAnExplicitNullIsNot)
{
    ContentFolder folder;
    folder.Write("Configs/PlayerData", R"({"DoubleJumpBonusConfig": "Configs/Nope", "MagnetBonusConfig": null})");

    platform::LogCapture log;
    AssetsProvider provider(folder.Store());
    const auto player = provider.Load<Configs::PlayerData>();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->DoubleJumpBonusConfig);
    EXPECT_FALSE(player->MagnetBonusConfig);
    // The exact list shows that the missing path is reported once and the explicit null not at
    // all, although both fields end up empty.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
        "Content record 'PlayerData': field 'DoubleJumpBonusConfig' should be a path to an existing record"}));
}
