#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Texture.h"
#include "platform/Ui.h"

namespace Morvane::Tests {

// A file's bytes (a screenshot the backend wrote); empty when it cannot be read.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// How many pixels of the area differ clearly (by more than 60 over red, green and blue) between
// two pictures of the same size: what an object adds to a screenshot, shown against hidden.
inline int ChangedPixels(const platform::Texture& a, const platform::Texture& b, platform::Rect area)
{
    int changed = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.Width() + x) * 4;
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel)
                difference += std::abs(a.Pixels()[at + channel] - b.Pixels()[at + channel]);
            changed += difference > 60;
        }
    return changed;
}

} // namespace Morvane::Tests
