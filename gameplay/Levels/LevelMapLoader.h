#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/Levels/LevelMapDefinition.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Main::Levels {

// Reads level maps made in the Tiled map editor (its JSON form, .tmj), following the
// conventions of content/Levels/README.md, and turns each into a LevelMap template in the
// resource store. A map file is outside input: its size, nesting and counts are bounded, and a
// map that breaks a rule is refused with a message that names the file and the object.
class LevelMapLoader {
public:
    static constexpr std::string_view FileExtension = ".tmj";
    static constexpr std::size_t MaxFileBytes = 8u << 20;
    static constexpr int MaxNesting = 32;
    static constexpr std::size_t MaxLayers = 256;
    static constexpr int MaxGroupDepth = 8;
    static constexpr std::size_t MaxObjects = 20000;
    static constexpr std::size_t MaxMembers = 64;
    static constexpr std::size_t MaxProperties = 64;
    static constexpr std::size_t MaxPolygonPoints = 256;
    static constexpr std::size_t MaxPolygonBoxes = 1024;
    static constexpr std::size_t MaxTextLength = 256;
    // Tilesets a map names, and the tiles a tileset describes; the tilesets read from files
    // together are no larger than one map may be.
    static constexpr std::size_t MaxTilesets = 64;
    static constexpr std::size_t MaxTiles = 20000;
    // Any coordinate or size, in pixels: 100 km at 100 pixels a metre.
    static constexpr double MaxPixels = 1e7;
    static constexpr double MinPixelsPerMetre = 1;
    static constexpr double MaxPixelsPerMetre = 10000;

    struct Result {
        std::shared_ptr<LevelMapDefinition> Map; // null when refused
        std::string Error;                       // why, when refused
    };

    // Reads a map from its text; file is its path in the content folder, and how messages name
    // it ("Levels/1-1.tmj"). The tilesets the map keeps in files of their own (.tsj) are read
    // from the store, beside the map; without a store only the map's own tilesets are known.
    // Problems that do not stop the map (an unknown property, a tile layer) go to the log as
    // warnings.
    static Result Read(std::string_view text, const std::string& file, const platform::ResourceStore* tilesets = nullptr);

    // Reads the map at the resource path ("Levels/1-1", the file Levels/1-1.tmj) from the store
    // with its tilesets, as the game and the level tools do: the path stays inside the content
    // folder, and the file's size is looked at before it is read.
    static Result ReadFile(const platform::ResourceStore& store, std::string_view path);

    // The map at the resource path ("Levels/1-1", the file Levels/1-1.tmj under the content
    // folder): read and checked on first use, then kept in the store, which from then on also
    // holds its LevelMap template at the same path. Null when it cannot be loaded; the reason
    // is logged as an error and written to *error when given.
    static std::shared_ptr<const LevelMapDefinition> Load(platform::ResourceStore& store, std::string_view path, std::string* error = nullptr);

    // Keeps a map that was read elsewhere in the store at the path, with its template, as Load
    // does for the maps it reads.
    static std::shared_ptr<const LevelMapDefinition> Keep(platform::ResourceStore& store, std::string path, std::shared_ptr<LevelMapDefinition> map);

    // The coins of the map at the path, or nothing when the map cannot be loaded.
    static std::optional<std::int32_t> CoinsOnMap(platform::ResourceStore& store, std::string_view path);
};

} // namespace Source::Scripts::Main::Levels
