// The Tiled map loader on any bytes: it gives a checked map or refuses with a reason, and a map
// it gives holds only finite, bounded values within its limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Log.h"

namespace {

using Source::Scripts::Main::Levels::LevelMapLoader;

// Any coordinate or size in metres: the largest number of pixels at the fewest pixels a metre.
constexpr double MaxMetres = LevelMapLoader::MaxPixels / LevelMapLoader::MinPixelsPerMetre;

bool Bounded(float value) { return std::isfinite(value) && std::fabs(value) <= MaxMetres; }
bool Bounded(const platform::Vector2& point) { return Bounded(point.x) && Bounded(point.y); }
bool Bounded(const Source::Scripts::Main::Levels::MapBox& box)
{
    return Bounded(box.Center) && Bounded(box.Size) && box.Size.x >= 0 && box.Size.y >= 0;
}

void Check(bool holds)
{
    if (!holds)
        std::abort(); // the loader let a value through that the game cannot build
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto quiet = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    const auto result = LevelMapLoader::Read(std::string_view(reinterpret_cast<const char*>(data), size), "Levels/fuzz.tmj");
    if (!result.Map) {
        Check(!result.Error.empty());
        return 0;
    }
    const auto& map = *result.Map;
    Check(std::isfinite(map.PixelsPerMetre) && map.PixelsPerMetre >= LevelMapLoader::MinPixelsPerMetre
        && map.PixelsPerMetre <= LevelMapLoader::MaxPixelsPerMetre);
    Check(map.Objects.size() <= LevelMapLoader::MaxObjects);
    for (const auto& object : map.Objects) {
        Check(Bounded(object.Position) && Bounded(object.Bounds));
        Check(object.Boxes.size() <= LevelMapLoader::MaxPolygonBoxes);
        for (const auto& box : object.Boxes)
            Check(Bounded(box));
        Check(object.Name.size() <= LevelMapLoader::MaxTextLength && object.Id.size() <= LevelMapLoader::MaxTextLength);
        Check(object.Amount >= 0);
        Check(std::isfinite(object.Removal.Delay) && object.Removal.Delay >= 0);
        Check(std::isfinite(object.Removal.MoveTime) && object.Removal.MoveTime >= 0);
        Check(std::isfinite(object.Removal.MinScale) && object.Removal.MinScale >= 0);
    }
    Check(map.CoinsCount() >= 0);
    return 0;
}
