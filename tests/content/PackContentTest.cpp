#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "support/TempFolder.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int Pack(const std::filesystem::path& source, const std::filesystem::path& output)
{
    const std::string command = "'" MORVANE_PACK_CONTENT "' '" + source.string() + "' '" + output.string() + "' 2>/dev/null";
    return std::system(command.c_str());
}

std::string Svg(int width, int height, const char* fill)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
        "\"><rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill + "\"/></svg>";
}

// The size an SVG of the game's declares in its root element.
std::pair<int, int> DeclaredSize(const std::string& svg)
{
    static const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    std::smatch match;
    if (!std::regex_search(svg, match, size))
        return {0, 0};
    return {std::stoi(match[1]), std::stoi(match[2])};
}

} // namespace

// The build draws every SVG picture, in any folder under Sprites, into a PNG of the size the SVG
// gives, and carries every other file over as it is; a second run follows the source's changes.
TEST(PackContentTest, EverySvgPictureBecomesAPngOfItsOwnSizeAndTheRestIsCarriedOver)
{
    Morvane::Tests::TempFolder folder;
    const auto source = folder.Path() / "content";
    const auto packed = folder.Path() / "packed";
    Write(source / "Sprites/Level/coin.svg", Svg(48, 40, "#f2c94c"));
    Write(source / "Sprites/Backgrounds/stage-9/loop-1.svg", Svg(192, 108, "#102030"));
    Write(source / "Configs/Stages/09-new.json", R"({"Id":"stage-9"})");
    Write(source / "Levels/Morvane.tsj", R"({"image":"coin.svg"})");
    ASSERT_EQ(Pack(source, packed), 0);

    struct Case {
        const char* picture;
        int width, height;
        std::uint8_t red;
    };
    for (const Case& item : {Case{"Sprites/Level/coin", 48, 40, 0xf2}, Case{"Sprites/Backgrounds/stage-9/loop-1", 192, 108, 0x10}}) {
        SCOPED_TRACE(item.picture);
        EXPECT_FALSE(std::filesystem::exists(packed / (std::string(item.picture) + ".svg")));
        const auto sprite = platform::DecodeSpriteFile(packed / (std::string(item.picture) + ".png"), item.picture);
        ASSERT_TRUE(sprite && sprite->GetTexture());
        EXPECT_EQ(sprite->Width(), item.width);
        EXPECT_EQ(sprite->Height(), item.height);
        const auto& pixels = sprite->GetTexture()->Pixels();
        const std::size_t middle = (static_cast<std::size_t>(item.height / 2) * static_cast<std::size_t>(item.width) + static_cast<std::size_t>(item.width / 2)) * 4;
        EXPECT_EQ(pixels[middle], item.red);
        EXPECT_EQ(pixels[middle + 3], 255);
    }
    // Files outside Sprites stay as they are, an SVG's name in a map included.
    EXPECT_EQ(Read(packed / "Configs/Stages/09-new.json"), R"({"Id":"stage-9"})");
    EXPECT_EQ(Read(packed / "Levels/Morvane.tsj"), R"({"image":"coin.svg"})");

    // A redrawn picture is drawn again; a removed one goes, with its folder.
    Write(source / "Sprites/Level/coin.svg", Svg(64, 64, "#000000"));
    std::filesystem::last_write_time(source / "Sprites/Level/coin.svg",
        std::filesystem::last_write_time(packed / "Sprites/Level/coin.png") + std::chrono::seconds(2));
    std::filesystem::remove_all(source / "Sprites/Backgrounds/stage-9");
    ASSERT_EQ(Pack(source, packed), 0);
    const auto redrawn = platform::DecodeSpriteFile(packed / "Sprites/Level/coin.png", "coin");
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(redrawn->Width(), 64);
    EXPECT_FALSE(std::filesystem::exists(packed / "Sprites/Backgrounds/stage-9"));
}

// Two pictures that would land on one name, and a picture that cannot be drawn, fail the build
// instead of shipping one of them or nothing.
TEST(PackContentTest, APictureThatCannotBePackedFailsThePacking)
{
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"an SVG next to a PNG of its name", "Sprites/Level/coin.png", "not looked at"},
        {"a broken SVG", "Sprites/Level/broken.svg", "<svg"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Morvane::Tests::TempFolder folder;
        Write(folder.Path() / "content/Sprites/Level/coin.svg", Svg(48, 48, "#f2c94c"));
        Write(folder.Path() / "content" / item.file, item.bytes);
        EXPECT_NE(Pack(folder.Path() / "content", folder.Path() / "packed"), 0);
    }
}

// The content the game, its tests and its benchmarks read is the packed one: every SVG picture
// of the tree is there as a PNG of the size its SVG declares.
TEST(PackContentTest, TheGamesPackedContentHoldsEveryPictureAtItsDeclaredSize)
{
    const std::filesystem::path source = MORVANE_SOURCE_CONTENT_DIR;
    const std::filesystem::path packed = MORVANE_CONTENT_DIR;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "Sprites")) {
        if (entry.path().extension() != ".svg")
            continue;
        const auto relative = std::filesystem::relative(entry.path(), source);
        SCOPED_TRACE(relative.string());
        const auto [width, height] = DeclaredSize(Read(entry.path()));
        auto png = packed / relative;
        png.replace_extension(".png");
        const auto sprite = platform::DecodeSpriteFile(png, relative.string());
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->Width(), width);
        EXPECT_EQ(sprite->Height(), height);
        EXPECT_FALSE(std::filesystem::exists(packed / relative));
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}
