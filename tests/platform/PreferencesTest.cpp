/*
 * Checks a store of integer preferences kept in a JSON file: values change in memory, reach the
 * disk only through Flush, and are read back by opening another store on the same path. Damaged
 * files and a path that cannot be written are covered too. Each test works in its own temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Preferences.h"
#include "platform/headless/LogCapture.h"
#include "support/TempFolder.h"

using platform::Preferences;

TEST(PreferencesTest, ValuesStayInMemoryUntilFlushedAndThenOutliveTheStore)
{
    Morvane::Tests::TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    {
        Preferences preferences(file);
        EXPECT_EQ(preferences.GetInt("NeedSyncanna"), 0) << "a missing key reads 0";
        EXPECT_FALSE(preferences.HasKey("NeedSyncanna"));
        preferences.SetInt("NeedSyncanna", 1);
        preferences.SetInt("FirstLoginanna", 1);
        EXPECT_EQ(preferences.GetInt("NeedSyncanna"), 1);
        // A second store on the same path shows what is on disk, not what the first one holds in
        // memory.
        EXPECT_EQ(Preferences(file).GetInt("NeedSyncanna"), 0) << "nothing is written before the flush";
        ASSERT_TRUE(preferences.Flush());
        // Left unflushed on purpose: the store closes at the end of this block, and closing must
        // not write.
        preferences.SetInt("NeedSyncanna", 0);
    }
    Preferences reopened(file);
    EXPECT_EQ(reopened.GetInt("NeedSyncanna"), 1) << "the change after the flush was never written";
    EXPECT_EQ(reopened.GetInt("FirstLoginanna"), 1);
}

TEST(PreferencesTest, ADamagedFileReadsAsEmptyOrKeepsWhatFits)
{
    Morvane::Tests::TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    // Wrong root types, a number in quotes and 4294967296, which is one past the unsigned 32-bit
    // range, all read 0. In the last case only the unfit 1.5 is passed over and its neighbour is
    // kept.
    const struct {
        const char* text;
        std::int32_t needSync;
    } cases[] = {
        {"not json", 0},
        {"[1]", 0},
        {R"({"NeedSyncu":"1"})", 0},
        {R"({"NeedSyncu":4294967296})", 0},
        {R"({"NeedSyncu":1,"other":1.5})", 1},
    };
    for (const auto& [text, needSync] : cases) {
        // The temporary stream truncates the file left by the previous case and closes at the end
        // of the statement, so the store below reads the complete text.
        std::ofstream(file) << text;
        platform::LogCapture log;
        Preferences preferences(file);
        EXPECT_EQ(preferences.GetInt("NeedSyncu"), needSync) << text;
        preferences.SetInt("FirstLoginu", 1);
        EXPECT_TRUE(preferences.Flush()) << text;
        EXPECT_EQ(Preferences(file).GetInt("FirstLoginu"), 1) << "a damaged file is replaced by a good one: " << text;
    }
    Preferences unwritable(folder.Path() / "missing-folder" / "preferences.json");
    // Capturing starts after the store is opened, so the single error counted below comes from the
    // failed write.
    platform::LogCapture log;
    unwritable.SetInt("NeedSyncu", 1);
    EXPECT_FALSE(unwritable.Flush());
    EXPECT_EQ(log.Errors().size(), 1u);
}
