// The Tiled map loader on any bytes: it gives a checked map or refuses with a reason, and a map
// it gives holds only what the level can be built from: finite values within the loader's
// bounds, and solid or touching parts no thinner than a centimetre.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Log.h"
#include "platform/ResourceStore.h"

namespace {

using Source::Scripts::Main::Levels::LevelMapLoader;
using Source::Scripts::Main::Levels::MapBox;
using Source::Scripts::Main::Levels::MapObjectKind;

// What the loader stands for, in the map's pixels: every place and size within its bound (the
// world's y = 0 is the map's middle line, which lies at most half the bound down), with a little
// room for the rounding of pixels into metres.
constexpr double Rounding = 1.0001;
constexpr double MaxPlace = 1.5 * LevelMapLoader::MaxPixels * Rounding;
constexpr double MaxSize = LevelMapLoader::MaxPixels * Rounding;
constexpr float MinSide = 0.01f;

void Check(bool holds)
{
    if (!holds)
        std::abort(); // the loader let through a map the game cannot build
}

void CheckWithin(float metres, double pixelsPerMetre, double most)
{
    Check(std::isfinite(metres) && std::fabs(metres) * pixelsPerMetre <= most);
}

void CheckBox(const MapBox& box, double pixelsPerMetre, float leastSide)
{
    CheckWithin(box.Center.x, pixelsPerMetre, MaxSize);
    CheckWithin(box.Center.y, pixelsPerMetre, MaxSize);
    CheckWithin(box.Size.x, pixelsPerMetre, MaxSize);
    CheckWithin(box.Size.y, pixelsPerMetre, MaxSize);
    Check(box.Size.x >= leastSide && box.Size.y >= leastSide);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto quiet = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    // The tilesets a map names are the content's own: Levels/Morvane.tsj beside the map.
    static const platform::ResourceStore content(MORVANE_SOURCE_CONTENT_DIR);
    const auto result = LevelMapLoader::Read(std::string_view(reinterpret_cast<const char*>(data), size), "Levels/fuzz.tmj", &content);
    if (!result.Map) {
        Check(!result.Error.empty());
        return 0;
    }
    const auto& map = *result.Map;
    const double ppm = map.PixelsPerMetre;
    Check(std::isfinite(ppm) && ppm >= LevelMapLoader::MinPixelsPerMetre && ppm <= LevelMapLoader::MaxPixelsPerMetre);
    Check(map.Objects.size() <= LevelMapLoader::MaxObjects);
    for (const auto& object : map.Objects) {
        CheckWithin(object.Position.x, ppm, MaxPlace);
        CheckWithin(object.Position.y, ppm, MaxPlace);
        // Everything but the spawn point touches or stands, and has a size.
        CheckBox(object.Bounds, ppm, object.Kind == MapObjectKind::PlayerSpawnPoint ? 0 : MinSide);
        Check(object.Boxes.size() <= LevelMapLoader::MaxPolygonBoxes);
        for (const auto& box : object.Boxes)
            CheckBox(box, ppm, MinSide);
        Check(object.Name.size() <= LevelMapLoader::MaxTextLength && object.Id.size() <= LevelMapLoader::MaxTextLength);
        Check(object.Amount >= 0);
        Check(std::isfinite(object.Removal.Delay) && object.Removal.Delay >= 0);
        Check(std::isfinite(object.Removal.MoveTime) && object.Removal.MoveTime >= 0);
        Check(std::isfinite(object.Removal.MinScale) && object.Removal.MinScale >= 0);
    }
    Check(map.CoinsCount() >= 0);
    return 0;
}
