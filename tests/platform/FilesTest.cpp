/*
 * Checks how names from the game become file names and how whole files are read and written under
 * a size limit. Names are compared with their exact encoded form, while reads and writes run on
 * real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Files.h"
#include "support/TempFolder.h"

using platform::FileError;
using platform::Files;

TEST(FilesTest, PlainNamesStayAndEveryOtherNameIsEncodedInsideItsFolder)
{
    const struct {
        std::string name;
        std::string file;
    } cases[] = {
        {"PlayerData1-2_a.b", "PlayerData1-2_a.b"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"", "%"},
        {"PlayerData../x", "PlayerData%2E%2E%2Fx"},
        {"a b", "a%20b"},
        {"100%", "100%25"},
        {"Ира", "%D0%98%D1%80%D0%B0"},
    };
    // Bytes outside the plain set become % and two hex digits. The last name has three letters of
    // two UTF-8 bytes each, hence six escapes.
    for (const auto& [name, file] : cases)
        EXPECT_EQ(Files::SafeFileName(name), file) << name;

    const std::string longName(300, 'a');
    const std::string shortened = Files::SafeFileName(longName);
    EXPECT_LE(shortened.size(), 200u);
    EXPECT_NE(shortened, Files::SafeFileName(longName + "b")) << "two long names stay two files";
}

TEST(FilesTest, ReadingIsBoundedAndSaysWhatIsWrong)
{
    Morvane::Tests::TempFolder folder;
    // A missing file is an ordinary answer, an empty optional, while a folder or an oversized file
    // throws.
    EXPECT_EQ(Files::ReadAll(folder.Path() / "missing", 100), std::nullopt);
    EXPECT_THROW(Files::ReadAll(folder.Path(), 100), FileError) << "a folder is not a file";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. Its 101 bytes exceed a limit of 100 but fit one of 101, so the limit
    // is inclusive.
    std::ofstream(folder.Path() / "big") << std::string(101, 'x');
    EXPECT_THROW(Files::ReadAll(folder.Path() / "big", 100), FileError);
    EXPECT_EQ(Files::ReadAll(folder.Path() / "big", 101), std::string(101, 'x'));

    Files::WriteAtomically(folder.Path() / "save", "new");
    EXPECT_EQ(Files::ReadAll(folder.Path() / "save", 100), "new");
    EXPECT_THROW(Files::WriteAtomically(folder.Path() / "no-folder" / "save", "x"), FileError);
}
