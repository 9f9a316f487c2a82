#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace {

// A picture of the given size in the given format, encoded by SDL_image, as a server would send.
std::vector<std::uint8_t> Encode(int width, int height, bool jpeg)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 10, 255));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4 + 4096);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const int saved = jpeg ? IMG_SaveJPG_RW(surface, stream, 0, 90) : IMG_SavePNG_RW(surface, stream, 0);
    EXPECT_EQ(saved, 0) << IMG_GetError();
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    return bytes;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The bytes with a big-endian number written over them at the position.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
    return bytes;
}

std::size_t StartOfFrame(const std::vector<std::uint8_t>& jpeg)
{
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i;
    ADD_FAILURE() << "no baseline frame";
    return 0;
}

} // namespace

TEST(DecodeImageTest, PngAndJpegPicturesDecodeToTheirSizeAndColour)
{
    for (bool jpeg : {false, true}) {
        const auto texture = platform::DecodeImage(Encode(24, 16, jpeg));
        ASSERT_TRUE(texture) << (jpeg ? "jpeg" : "png");
        EXPECT_EQ(texture->Width(), 24);
        EXPECT_EQ(texture->Height(), 16);
        ASSERT_EQ(texture->Pixels().size(), 24u * 16u * 4u);
        EXPECT_NEAR(texture->Pixels()[0], 200, 8);
        EXPECT_NEAR(texture->Pixels()[1], 40, 8);
        EXPECT_EQ(texture->Pixels()[3], 255);
    }
    const auto widest = platform::DecodeImage(Encode(static_cast<int>(platform::MaxPictureSide), 1, false));
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->Width(), static_cast<int>(platform::MaxPictureSide));
}

// What a hostile or broken server may send instead: other formats that SDL_image would also
// read (a tiny SVG can ask for a picture of a gigabyte), pictures over the size limit, which
// are refused from their headers before anything is decoded, and cut-off bytes.
TEST(DecodeImageTest, OtherFormatsHugePicturesAndBrokenBytesAreRefused)
{
    const auto png = Encode(24, 16, false);
    const auto jpeg = Encode(24, 16, true);
    const std::size_t frame = StartOfFrame(jpeg);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"svg", Bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="12000" height="12000"><rect width="12000" height="12000"/></svg>)")},
        {"bmp", Bytes("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00")},
        {"gif", Bytes("GIF89a\x01\x00\x01\x00\x00\x00\x00;")},
        {"png 12000 wide", Patched(png, 16, 12000, 4)},
        {"png 4097 tall", Patched(png, 20, 4097, 4)},
        {"png 0 wide", Patched(png, 16, 0, 4)},
        {"jpeg 5000 tall", Patched(jpeg, frame + 5, 5000, 2)},
        {"jpeg 5000 wide", Patched(jpeg, frame + 7, 5000, 2)},
        {"png cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 40)},
        {"jpeg cut short", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(frame))},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(platform::DecodeImage(bytes), nullptr) << what;
}
