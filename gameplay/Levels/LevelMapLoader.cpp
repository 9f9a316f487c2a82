/*
 * Turns the JSON text of a Tiled map into a checked LevelMapDefinition and keeps it in the
 * resource store. Load first asks the store for a kept map and otherwise goes through ReadFile,
 * Read and a Reader, whose result Keep stores as a template and a record. Inside the Reader the
 * map's height and scale come first, then the tilesets, then the layers with their objects, and at
 * the end the rules that need the whole map. A broken rule throws a MapError, which Read turns
 * into the error text of its Result. Sizes and counts are limited along the way, mostly before the
 * work they would cause.
 */
#include "gameplay/Levels/LevelMapLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "gameplay/Levels/LevelMapTemplate.h"
#include "platform/Log.h"

namespace Source::Scripts::Main::Levels {
namespace {

using platform::Json;

// Thrown by Reader::Fail and caught in LevelMapLoader::Read alone, so a broken rule ends the
// reading from however deep in the layers. Having its own type keeps it apart from other runtime
// errors, which Read lets through.
class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KindName {
    std::string_view name;
    MapObjectKind kind;
};

// KindOf compares these names exactly, capitals included. A new kind needs a row here, a larger
// array size, and its cases in CheckShape and ReadProperties. If the size outgrew the rows, the
// spare entries would have an empty name, which KindOf refuses before it searches.
constexpr std::array<KindName, 10> KindNames{{
    {"Ground", MapObjectKind::Ground},
    {"Obstacle", MapObjectKind::Obstacle},
    {"Coin", MapObjectKind::Coin},
    {"CoinsBox", MapObjectKind::CoinsBox},
    {"LivesBox", MapObjectKind::LivesBox},
    {"MagnetBonus", MapObjectKind::MagnetBonus},
    {"DoubleJumpBonus", MapObjectKind::DoubleJumpBonus},
    {"PromoCodeBox", MapObjectKind::PromoCodeBox},
    {"PlayerSpawnPoint", MapObjectKind::PlayerSpawnPoint},
    {"EndLevelTrigger", MapObjectKind::EndLevelTrigger},
}};

// Compared with the name of the object's own layer. A group called Ground does not make ground of
// the layers inside it.
constexpr std::string_view GroundLayerName = "Ground";
// Corners closer than this (in pixels) are the same corner; Tiled writes fractions.
constexpr double Tolerance = 0.01;
// The smallest side of anything that touches or stands, in metres: the physics cannot hold
// slivers.
constexpr float MinSide = 0.01f;
// Polygon corners over the whole map, so that splitting polygons stays cheap.
constexpr std::size_t MaxMapPolygonPoints = 20000;
// A tile object's "gid" carries Tiled's flips in its top four bits; the rest is the tile's id
// across the map's tilesets.
constexpr std::int64_t TileIdMask = 0x0fffffff;
// The largest unsigned 32-bit value, since the flip bits sit at the top. A horizontally flipped
// tile 5 is 0x80000005, passes this limit, and becomes 5 once masked.
constexpr std::int64_t MaxGid = 0xffffffff;

// A number as a designer wrote it ("0.5" or "100", not "0.500000" or "100.0").
std::string Show(double value)
{
    // The size limit keeps the cast within the range of long long. Infinity equals its own floor
    // but fails the limit, and NaN fails the first comparison, so both go to the JSON form.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return Json(value).Dump();
}

// Map pixels, with y downwards as in Tiled. Reading and comparing stay in double; World, Relative
// and Size narrow to float at the very end, so offsets and polygon corners add up without float
// rounding.
struct PointD {
    double x;
    double y;
};

// Reads one map; every rule it enforces throws a MapError naming the file and the object.
class Reader {
public:
    // Keeps a reference to the file name, so the string must outlive the Reader. The store may be
    // null, and then a map that names a tileset file fails. One Reader serves one map: its
    // counters and tilesets add up and are not reset.
    Reader(const std::string& file, const platform::ResourceStore* store) : _file(file), _store(store) {}

    // The order matters. World needs the half height and the scale, TileOf searches the sorted
    // tilesets, and CheckWhole looks over the finished object list, so each step has to follow the
    // one it depends on. The JSON must stay alive throughout, because property lists point into
    // it.
    std::shared_ptr<LevelMapDefinition> ReadMap(const Json& root)
    {
        RequireObject(root, "is not a map: its top level must be a JSON object");
        // A missing 'type' is accepted, and so is a missing 'orientation' below; only a value that
        // says something else is refused.
        if (const Json* type = root.Find("type"); type && (!type->IsString() || type->AsString() != "map"))
            Fail("is not a map: its 'type' is not \"map\"");
        if (const Json* orientation = root.Find("orientation"); orientation && (!orientation->IsString() || orientation->AsString() != "orthogonal"))
            Fail("is not an orthogonal map");
        const double tileHeight = PositiveNumber(root, "tileheight", "");
        const double rows = PositiveNumber(root, "height", "");
        // Each factor is already limited by Number, but their product is not, so the height in
        // pixels needs its own check.
        if (tileHeight * rows > LevelMapLoader::MaxPixels)
            Fail("is " + Show(tileHeight * rows) + " pixels high, more than a level can be");
        // The world's y is 0 at the map's middle row. With tiles 32 pixels high and 20 rows the
        // map is 640 pixels high and this is 320; at 100 pixels a metre the top edge lies at 3.2
        // and the bottom edge at -3.2.
        _halfHeight = tileHeight * rows / 2;

        const auto properties = Properties(root, "");
        // Each conversion to world units divides by this, so it is settled before the first object
        // is read. An unknown map property, by contrast, only earns a warning and the map still
        // loads.
        _pixelsPerMetre = NumberProperty(properties, "PixelsPerMetre", 100, LevelMapLoader::MinPixelsPerMetre, LevelMapLoader::MaxPixelsPerMetre, "");
        for (const auto& [name, value] : properties)
            if (name != "PixelsPerMetre")
                Warn("has a map property '" + name + "' that the game does not read");

        _map = std::make_shared<LevelMapDefinition>();
        _map->File = _file;
        _map->PixelsPerMetre = static_cast<float>(_pixelsPerMetre);
        ReadTilesets(root);
        const Json* layers = root.Find("layers");
        if (!layers || !layers->IsArray())
            Fail("has no layers");
        ReadLayers(*layers, 0, {0, 0});
        CheckWhole();
        // The map is a member, so without the move the Reader would keep a second reference to it.
        // After this the Reader holds no map and cannot be used again.
        return std::move(_map);
    }

private:
    // Where a message is about the map as a whole it starts with ":" or a space ("…'Levels/1-1.tmj':
    // the property…").
    std::string Message(const std::string& what) const
    {
        return "Level map '" + _file + "'" + (what.starts_with(':') || what.starts_with(' ') ? "" : " ") + what;
    }
    // Marked as not returning, which lets callers use a pointer or an optional right after the
    // check that guards it, and lets KindOf end in a call to it without a return value.
    [[noreturn]] void Fail(const std::string& what) const { throw MapError(Message(what)); }
    void Warn(const std::string& what) const { platform::Log::Warning(Message(what)); }

    void RequireObject(const Json& value, const std::string& what) const
    {
        if (!value.IsObject())
            Fail(what);
        if (value.Members().size() > LevelMapLoader::MaxMembers)
            Fail(what + " has too many members");
    }

    // A missing value and a JSON null both give an empty string, so a caller that needs the text
    // must test for empty itself. The length is counted in bytes, so letters outside ASCII use up
    // more of it.
    std::string Text(const Json& owner, std::string_view name, const std::string& where) const
    {
        const Json* value = owner.Find(name);
        if (!value || value->IsNull())
            return {};
        if (!value->IsString())
            Fail(where + ": '" + std::string(name) + "' is not text");
        if (value->AsString().size() > LevelMapLoader::MaxTextLength)
            Fail(where + ": '" + std::string(name) + "' is longer than " + std::to_string(LevelMapLoader::MaxTextLength) + " characters");
        return value->AsString();
    }

    // A missing number counts as 0, which suits offsets, sizes and rotation, but a value of
    // another type fails. The limit on the magnitude keeps the later sums of offsets and
    // coordinates finite.
    double Number(const Json& owner, std::string_view name, const std::string& where) const
    {
        const Json* value = owner.Find(name);
        if (!value)
            return 0;
        if (!value->IsNumber())
            Fail(where + ": '" + std::string(name) + "' is not a number");
        const double number = value->AsNumber();
        if (!std::isfinite(number) || std::fabs(number) > LevelMapLoader::MaxPixels)
            Fail(where + ": '" + std::string(name) + "' is out of range");
        return number;
    }

    double PositiveNumber(const Json& owner, std::string_view name, const std::string& where) const
    {
        // Asked before Number, which would turn a missing value into 0 and so give the message
        // about a value not above 0.
        if (!owner.Find(name))
            Fail("has no '" + std::string(name) + "'");
        const double number = Number(owner, name, where);
        if (number <= 0)
            Fail(where + ": '" + std::string(name) + "' is not above 0");
        return number;
    }

    bool Flag(const Json& owner, std::string_view name, const std::string& where) const
    {
        const Json* value = owner.Find(name);
        if (!value)
            return false;
        if (!value->IsBool())
            Fail(where + ": '" + std::string(name) + "' is not true or false");
        return value->AsBool();
    }

    // The entries of the owner's list under the key, none when it has none. Anything but a list
    // of at most `most` entries fails, naming where it stands (empty: the map itself).
    std::span<const Json> ListUnder(const Json& owner, const std::string& key, std::size_t most, const std::string& where,
        const std::string& hint = std::string()) const
    {
        // The result is a view into the owner's JSON, not a copy, so the owner has to outlive the
        // loop over it.
        const Json* list = owner.Find(key);
        if (!list)
            return {};
        if (!list->IsArray())
            Fail(where + ": its " + key + " are not a list" + (hint.empty() ? "" : " (" + hint + ")"));
        if (list->Items().size() > most)
            Fail(where + " has more than " + std::to_string(most) + " " + key);
        return list->Items();
    }

    // Tiled's custom properties: [{"name": …, "type": …, "value": …}, …].
    std::map<std::string, const Json*> Properties(const Json& owner, const std::string& where) const
    {
        // The values are pointers into the JSON they were read from. That JSON is either the map's
        // root, held by Read for the whole reading, or a tileset file held in _tilesetFiles; a
        // temporary Json would leave them dangling.
        std::map<std::string, const Json*> properties;
        for (const Json& property : ListUnder(owner, "properties", LevelMapLoader::MaxProperties, where, "save the map with a current Tiled")) {
            RequireObject(property, where + " has a property that is not an object");
            const std::string name = Text(property, "name", where);
            const Json* value = property.Find("value");
            if (name.empty() || !value)
                Fail(where + " has a property without a name or a value");
            // emplace leaves an existing entry alone and reports false, which is how a repeated
            // name is noticed.
            if (!properties.emplace(name, value).second)
                Fail(where + " has the property '" + name + "' twice");
        }
        return properties;
    }

    // The fallback is returned without a range check, so callers must pass one that is valid.
    double NumberProperty(const std::map<std::string, const Json*>& properties, const std::string& name, double fallback, double least,
        double most, const std::string& where) const
    {
        const auto found = properties.find(name);
        if (found == properties.end())
            return fallback;
        if (!found->second->IsNumber())
            Fail(where + ": the property '" + name + "' is not a number");
        const double value = found->second->AsNumber();
        // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
        // refused as well.
        if (!(value >= least && value <= most))
            Fail(where + ": the property '" + name + "' is " + Show(value) + ", outside " + Show(least) + " to " + Show(most));
        return value;
    }

    std::int32_t IntegerProperty(const std::map<std::string, const Json*>& properties, const std::string& name, std::int32_t fallback,
        std::int32_t least, std::int32_t most, const std::string& where) const
    {
        const auto found = properties.find(name);
        if (found == properties.end())
            return fallback;
        if (!found->second->IsInteger())
            Fail(where + ": the property '" + name + "' is not a whole number");
        // Compared as 64 bits before it is narrowed. A value such as 3000000000 is therefore
        // reported as out of range instead of wrapping to a negative number.
        const std::int64_t value = found->second->AsInteger();
        if (value < least || value > most)
            Fail(where + ": the property '" + name + "' is " + std::to_string(value) + ", outside " + std::to_string(least) + " to " + std::to_string(most));
        return static_cast<std::int32_t>(value);
    }

    // A missing property and an empty one look the same to the caller. Removal takes the empty
    // text as "use the fallback", while coins and lives boxes refuse it as an Id.
    std::string TextProperty(const std::map<std::string, const Json*>& properties, const std::string& name, const std::string& where) const
    {
        const auto found = properties.find(name);
        if (found == properties.end())
            return {};
        if (!found->second->IsString())
            Fail(where + ": the property '" + name + "' is not text");
        if (found->second->AsString().size() > LevelMapLoader::MaxTextLength)
            Fail(where + ": the property '" + name + "' is too long");
        return found->second->AsString();
    }

    // What Tiled knows of a tile: its class and custom properties, which a tile object placed
    // from it shows as its own where it has none.
    struct Tile {
        std::string type;
        std::map<std::string, const Json*> properties;
    };
    // The map numbers the tiles of its tilesets in one row. firstGid is the number of this
    // tileset's tile 0, and the tiles are kept by their own id, counted from 0. Only tiles the
    // file describes are in the map, and count stays empty when the file does not state it.
    struct Tileset {
        std::int64_t firstGid = 0;
        std::optional<std::int64_t> count;
        std::map<std::int64_t, Tile> tiles;
    };

    void ReadTilesets(const Json& root)
    {
        for (const Json& entry : ListUnder(root, "tilesets", LevelMapLoader::MaxTilesets, "")) {
            RequireObject(entry, "has a tileset that is not an object");
            const Json* first = entry.Find("firstgid");
            // Tile numbers begin at 1, because a gid of 0 stands for no tile.
            if (!first || !first->IsInteger() || first->AsInteger() < 1 || first->AsInteger() > TileIdMask)
                Fail("has a tileset without its first tile id ('firstgid')");
            Tileset tileset;
            tileset.firstGid = first->AsInteger();
            const std::string source = Text(entry, "source", "a tileset");
            // An entry without a source carries its tiles in the map itself. In both cases
            // firstgid comes from the map's entry, as the same tileset file can start at different
            // numbers in different maps.
            if (source.empty())
                ReadTiles(entry, "its tileset '" + Text(entry, "name", "a tileset") + "'", tileset);
            else
                ReadTiles(TilesetFile(source), "the tileset '" + source + "'", tileset);
            _tilesets.push_back(std::move(tileset));
        }
        // TileOf does a binary search over this order. Sorting also puts equal starts next to each
        // other, so comparing neighbours is enough to find them; with two equal starts a tile
        // number would not tell which tileset it belongs to.
        std::ranges::sort(_tilesets, {}, &Tileset::firstGid);
        for (std::size_t i = 1; i < _tilesets.size(); ++i)
            if (_tilesets[i].firstGid == _tilesets[i - 1].firstGid)
                Fail("has two tilesets that start at the tile id " + std::to_string(_tilesets[i].firstGid));
    }

    // A tileset the map keeps in a file of its own, named from the map's folder; each file is read
    // once a map, and all of them together are no larger than a map may be.
    const Json& TilesetFile(const std::string& source)
    {
        const std::string what = "the tileset '" + source + "'";
        const std::filesystem::path relative(source);
        if (relative.is_absolute() || relative.has_root_name())
            Fail("names " + what + " by an absolute path; keep the tileset in the content folder");
        // Worked out on the text of the path alone, without touching the file system. From
        // "Levels/1-1.tmj" the source "../Tiles/a.tsj" gives "Tiles/a.tsj", which is inside;
        // "../../Tiles/a.tsj" leaves a leading ".." and is refused below.
        const std::filesystem::path normal = (std::filesystem::path(_file).parent_path() / relative).lexically_normal();
        if (normal.empty() || *normal.begin() == "..")
            Fail("names " + what + ", which lies outside the content folder");
        const std::string path = normal.generic_string();
        // Looked up by the normalised path, so two spellings of one file share an entry, and the
        // file's size is added to the total only once.
        if (const auto known = _tilesetFiles.find(path); known != _tilesetFiles.end())
            return known->second;
        if (!_store)
            Fail("names " + what + ", a file of its own, and is read without the content folder it lies in");
        const auto bytes = _store->FileSize(path);
        if (!bytes)
            Fail("names " + what + ", which does not exist ('" + path + "')");
        // Added and checked before the text is read, so the file that goes over the common limit
        // is not loaded into memory.
        _tilesetBytes += *bytes;
        if (_tilesetBytes > LevelMapLoader::MaxFileBytes)
            Fail("names tileset files larger than " + std::to_string(LevelMapLoader::MaxFileBytes) + " bytes together");
        const auto text = _store->ReadText(path);
        if (!text)
            Fail("names " + what + ", which cannot be read");
        // Skips white space and the three bytes of a UTF-8 byte order mark. A '<' as the first
        // real character means XML, which earns a more useful message than a JSON error would.
        if (const auto first = text->find_first_not_of(" \t\r\n\xef\xbb\xbf"); first != std::string::npos && (*text)[first] == '<')
            Fail("names " + what + ", a Tiled XML tileset (.tsx): save the tileset as JSON (.tsj)");
        std::string reason;
        auto json = Json::Parse(*text, &reason, LevelMapLoader::MaxNesting);
        if (!json)
            Fail("names " + what + ", which is not valid JSON: " + reason);
        return _tilesetFiles.emplace(path, std::move(*json)).first->second;
    }

    // Serves tilesets inside the map and in their own files alike. The tiles' properties point
    // into the given JSON, so the caller must pass one that lives as long as the Reader uses its
    // tilesets.
    void ReadTiles(const Json& json, const std::string& where, Tileset& tileset) const
    {
        RequireObject(json, where + " is not a tileset");
        if (const Json* type = json.Find("type"); type && (!type->IsString() || type->AsString() != "tileset"))
            Fail(where + " is not a tileset: its 'type' is not \"tileset\"");
        // Optional: without it TileOf has no upper end to check for this tileset.
        if (const Json* count = json.Find("tilecount")) {
            if (!count->IsInteger() || count->AsInteger() < 0)
                Fail(where + ": its 'tilecount' is not a count");
            tileset.count = count->AsInteger();
        }
        for (const Json& tile : ListUnder(json, "tiles", LevelMapLoader::MaxTiles, where)) {
            RequireObject(tile, where + " has a tile that is not an object");
            const Json* id = tile.Find("id");
            if (!id || !id->IsInteger() || id->AsInteger() < 0 || id->AsInteger() > TileIdMask)
                Fail(where + " has a tile without its id");
            const std::string about = where + " tile " + std::to_string(id->AsInteger());
            Tile entry;
            entry.type = TypeOf(tile, about);
            entry.properties = Properties(tile, about);
            if (!tileset.tiles.emplace(id->AsInteger(), std::move(entry)).second)
                Fail(about + " is described twice");
        }
    }

    // The tile a tile object was placed from, when Tiled knows more of it than its picture.
    const Tile* TileOf(const Json& object, const std::string& where) const
    {
        // Null has three causes, and all are fine: the object has no gid, its gid is 0 without the
        // flips, or the tileset does not describe the tile. A number that belongs to no tileset
        // fails instead.
        const Json* value = object.Find("gid");
        if (!value)
            return nullptr;
        if (!value->IsInteger() || value->AsInteger() < 0 || value->AsInteger() > MaxGid)
            Fail(where + ": its 'gid' is not a tile id");
        const std::int64_t gid = value->AsInteger() & TileIdMask;
        if (gid == 0)
            return nullptr;
        // Finds the first tileset that starts beyond the number; the one before it holds the tile.
        // With tilesets starting at 1 and 101, the number 105 leads to the second one and its tile
        // 4. If the first has 50 tiles, the number 80 gives the id 79 and fails the count check
        // below.
        const auto after = std::ranges::upper_bound(_tilesets, gid, {}, &Tileset::firstGid);
        if (after == _tilesets.begin())
            Fail(where + " is the tile " + std::to_string(gid) + ", which is in none of the map's tilesets");
        const Tileset& tileset = *std::prev(after);
        const std::int64_t id = gid - tileset.firstGid;
        if (tileset.count && id >= *tileset.count)
            Fail(where + " is the tile " + std::to_string(gid) + ", which is in none of the map's tilesets");
        const auto found = tileset.tiles.find(id);
        return found == tileset.tiles.end() ? nullptr : &found->second;
    }

    // Tiled's "Class" field: "type" as Tiled 1.10 and 1.8 save it, "class" as 1.9 does.
    std::string TypeOf(const Json& owner, const std::string& where) const
    {
        // If both fields are filled, "type" wins. An empty "type" counts as absent.
        std::string type = Text(owner, "type", where);
        return type.empty() ? Text(owner, "class", where) : type;
    }

    // Walks the layer tree in file order, which is the order objects get in the definition. The
    // offset is the sum of the enclosing groups' offsets: a group moved by 100 pixels holding a
    // layer moved by 20 places an object with x 5 at 125.
    void ReadLayers(const Json& layers, int depth, PointD offset)
    {
        if (depth > LevelMapLoader::MaxGroupDepth)
            Fail("has layer groups nested more than " + std::to_string(LevelMapLoader::MaxGroupDepth) + " deep");
        for (const Json& layer : layers.Items()) {
            // A member rather than a local, so layers at all depths count towards one limit, the
            // groups themselves included.
            if (++_layerCount > LevelMapLoader::MaxLayers)
                Fail("has more than " + std::to_string(LevelMapLoader::MaxLayers) + " layers");
            RequireObject(layer, "has a layer that is not an object");
            const std::string name = Text(layer, "name", "a layer");
            const std::string where = "layer '" + name + "'";
            const std::string type = Text(layer, "type", where);
            const PointD shifted{offset.x + Number(layer, "offsetx", where), offset.y + Number(layer, "offsety", where)};
            if (type == "group") {
                const Json* children = layer.Find("layers");
                if (children && !children->IsArray())
                    Fail(where + ": its layers are not a list");
                // A group without a list of layers, like an object layer without a list of
                // objects, is simply empty.
                if (children)
                    ReadLayers(*children, depth + 1, shifted);
            } else if (type == "objectgroup") {
                const Json* objects = layer.Find("objects");
                if (objects && !objects->IsArray())
                    Fail(where + ": its objects are not a list");
                if (objects)
                    for (const Json& object : objects->Items())
                        ReadObject(object, name, shifted);
            } else if (type == "tilelayer" || type == "imagelayer") {
                Warn("has the " + type + " '" + name + "', which the game does not draw");
            } else {
                Fail("has the layer '" + name + "' of unknown type '" + type + "'");
            }
        }
    }

    static std::string Describe(std::int64_t id, const std::string& name, const std::string& layer)
    {
        std::string text = "object " + std::to_string(id);
        if (!name.empty())
            text += " '" + name + "'";
        return text + " on layer '" + layer + "'";
    }

    // For positions. Moves the origin to the middle of the map's left edge and turns y upwards:
    // with a half height of 320 and 100 pixels a metre, the pixel (200, 120) becomes (2, 2).
    platform::Vector2 World(double x, double y) const
    {
        return {static_cast<float>(x / _pixelsPerMetre), static_cast<float>((_halfHeight - y) / _pixelsPerMetre)};
    }
    // For distances from an object's position. Only the sign of y changes; adding the half height
    // here would count it twice, as the position already includes it. At 100 pixels a metre, 50
    // pixels down is -0.5.
    platform::Vector2 Relative(double dx, double dy) const
    {
        return {static_cast<float>(dx / _pixelsPerMetre), static_cast<float>(-dy / _pixelsPerMetre)};
    }
    platform::Vector2 Size(double width, double height) const
    {
        return {static_cast<float>(width / _pixelsPerMetre), static_cast<float>(height / _pixelsPerMetre)};
    }

    // An object without a class of its own has its tile's, as Tiled shows it.
    MapObjectKind KindOf(const Json& object, const Tile* tile, const std::string& layer, const std::string& where) const
    {
        // The object's own type comes first, then its tile's. On the Ground layer an object needs
        // no type, but a type taken from its tile counts too: a tile of class Coin placed there
        // fails unless the object itself says Ground.
        std::string type = TypeOf(object, where);
        if (type.empty() && tile)
            type = tile->type;
        if (layer == GroundLayerName) {
            if (!type.empty() && type != "Ground")
                Fail(where + " has the type '" + type + "', but only ground belongs on the Ground layer");
            return MapObjectKind::Ground;
        }
        if (type.empty())
            Fail(where + " has no type (give it a class such as Coin or Obstacle)");
        if (type == "Ground")
            Fail(where + " is ground outside the Ground layer");
        for (const auto& [name, kind] : KindNames)
            if (name == type)
                return kind;
        Fail(where + " has the unknown type '" + type + "'");
    }

    void ReadObject(const Json& json, const std::string& layer, PointD offset)
    {
        if (_map->Objects.size() >= LevelMapLoader::MaxObjects)
            Fail("has more than " + std::to_string(LevelMapLoader::MaxObjects) + " objects");
        RequireObject(json, "has an object on layer '" + layer + "' that is not a JSON object");
        const Json* idValue = json.Find("id");
        // Used for messages only, so an id that is missing or not a whole number becomes 0 and
        // does not stop the load.
        const std::int64_t id = idValue && idValue->IsInteger() ? idValue->AsInteger() : 0;
        MapObject object;
        object.MapId = id;
        object.Name = Text(json, "name", "object " + std::to_string(id) + " on layer '" + layer + "'");
        const std::string where = Describe(id, object.Name, layer);
        const Tile* tile = TileOf(json, where);
        object.Kind = KindOf(json, tile, layer, where);

        // Compares with exactly 0, so a full turn of 360 is refused too.
        if (Number(json, "rotation", where) != 0)
            Fail(where + " is rotated; the game's objects stand upright");
        // The mere presence of the key is enough, whatever its value.
        for (const char* unsupported : {"polyline", "text", "template"})
            if (json.Find(unsupported))
                Fail(where + " is a " + std::string(unsupported) + " object, which the game does not read");
        // From here x and y are in the map's pixels with the layers' offsets added, and after the
        // tile correction they mean the top left corner. A tile object with y 640 and height 64
        // has its top at 576.
        double x = Number(json, "x", where) + offset.x;
        double y = Number(json, "y", where) + offset.y;
        const double width = Number(json, "width", where);
        const double height = Number(json, "height", where);
        if (width < 0 || height < 0)
            Fail(where + " has a negative size");
        // A tile object stands on its y.
        if (json.Find("gid"))
            y -= height;

        // The first match wins: point, ellipse, polygon. With none of them the object stays a
        // Rectangle, the default in MapObject.
        if (Flag(json, "point", where))
            object.Shape = MapShape::Point;
        else if (Flag(json, "ellipse", where))
            object.Shape = MapShape::Ellipse;
        else if (json.Find("polygon"))
            object.Shape = MapShape::Polygon;

        // A polygon's corners are relative to the object's x and y, so only that one place is
        // checked here; ReadPolygon checks the full extent once it knows the corners.
        if (object.Shape == MapShape::Polygon) {
            CheckPlace(x, y, x, y, where);
            object.Position = World(x, y);
            ReadPolygon(json, object, {x, y}, where);
        } else {
            CheckPlace(x, y, x + width, y + height, where);
            // Tiled gives the top left corner, the game wants the centre. With x 100, y 200, width
            // 64 and height 32 the centre is the pixel (132, 216); at a half height of 320 and 100
            // pixels a metre that is (1.32, 1.04). The bounds are then centred on the position.
            object.Position = World(x + width / 2, y + height / 2);
            object.Bounds = {{0, 0}, Size(width, height)};
        }
        // Must follow the code that sets Bounds, which it measures and, for a plain rectangle,
        // copies into Boxes.
        CheckShape(object, width, height, where);
        ReadProperties(json, tile, object, where);
        _map->Objects.push_back(std::move(object));
    }

    // Each number is bounded on its own, but the offsets of an object's layers add to its own
    // coordinates and a polygon's corners to its position: where the object lands, and how far it
    // reaches, are bounded as well.
    void CheckPlace(double left, double top, double right, double bottom, const std::string& where) const
    {
        for (const double edge : {left, top, right, bottom})
            if (std::fabs(edge) > LevelMapLoader::MaxPixels)
                Fail(where + " lies more than " + Show(LevelMapLoader::MaxPixels) + " pixels from the map's corner, its layers' offsets included");
        // Two edges can each be within the limit while lying on opposite sides of the map's
        // corner, which makes the object up to twice the limit wide.
        if (right - left > LevelMapLoader::MaxPixels || bottom - top > LevelMapLoader::MaxPixels)
            Fail(where + " is more than " + Show(LevelMapLoader::MaxPixels) + " pixels across");
    }

    // origin: the polygon's position in the map's pixels, its layers' offsets included.
    void ReadPolygon(const Json& json, MapObject& object, PointD origin, const std::string& where)
    {
        // The caller has already found the key, so the pointer is not null.
        const Json& list = *json.Find("polygon");
        if (!list.IsArray())
            Fail(where + ": its polygon is not a list of points");
        if (list.Items().size() > LevelMapLoader::MaxPolygonPoints)
            Fail(where + " has more than " + std::to_string(LevelMapLoader::MaxPolygonPoints) + " corners");
        // Counted over the whole map and before the corners are read, so a map over the limit
        // stops before it costs more work.
        _polygonPoints += list.Items().size();
        if (_polygonPoints > MaxMapPolygonPoints)
            Fail("has more than " + std::to_string(MaxMapPolygonPoints) + " polygon corners in all");
        std::vector<PointD> points;
        points.reserve(list.Items().size());
        for (const Json& point : list.Items()) {
            RequireObject(point, where + " has a polygon corner that is not a point");
            points.push_back({Number(point, "x", where), Number(point, "y", where)});
        }
        if (points.size() < 4)
            Fail(where + ": a polygon needs at least four corners, each edge upright or level");
        double left = points[0].x;
        double right = left;
        double top = points[0].y;
        double bottom = top;
        for (const PointD& point : points) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
        // The corners are relative, so the origin is added for this check. Bounds leave it out,
        // because they are measured from the object's position.
        CheckPlace(origin.x + left, origin.y + top, origin.x + right, origin.y + bottom, where);
        object.Bounds = {Relative((left + right) / 2, (top + bottom) / 2), Size(right - left, bottom - top)};
        object.Boxes = SplitIntoBoxes(points, where);
    }

    // A polygon whose edges are all level or upright, as the rectangles it is made of: one band
    // between each two heights of its corners, merged down where a band repeats the one above.
    std::vector<MapBox> SplitIntoBoxes(const std::vector<PointD>& points, const std::string& where) const
    {
        // An upright edge with its ends sorted, so that top is the smaller y. It no longer matters
        // whether the polygon was drawn clockwise or not.
        struct Upright {
            double x;
            double top;
            double bottom;
        };
        std::vector<Upright> uprights;
        std::vector<double> heights;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PointD a = points[i];
            // The remainder joins the last corner to the first and so closes the outline.
            const PointD b = points[(i + 1) % points.size()];
            const bool level = std::fabs(b.y - a.y) <= Tolerance;
            const bool upright = std::fabs(b.x - a.x) <= Tolerance;
            // Two corners in the same place make no edge. Skipping the pair allows a doubled
            // corner without mistaking it for a slope.
            if (level && upright)
                continue;
            if (!level && !upright)
                Fail(where + " has a sloping edge; polygon edges must be level or upright, since the game's colliders are upright rectangles");
            if (upright)
                uprights.push_back({a.x, std::min(a.y, b.y), std::max(a.y, b.y)});
            heights.push_back(a.y);
        }
        std::sort(heights.begin(), heights.end());
        // Each height is compared with the last one kept, so nearly equal heights collapse into
        // the smallest of them. Without this, corners that differ by a rounding error would cut
        // bands too thin for the later size check.
        heights.erase(std::unique(heights.begin(), heights.end(), [](double a, double b) { return b - a <= Tolerance; }), heights.end());

        struct Band {
            double left;
            double right;
            double top;
            double bottom;
        };
        // open holds the rectangles that reach the bottom of the band just handled and may still
        // grow; done holds those that ended higher up.
        std::vector<Band> done;
        std::vector<Band> open;
        std::vector<double> crossings;
        // Example: an L with the corners (0,0), (200,0), (200,100), (100,100), (100,200), (0,200)
        // has the heights 0, 100 and 200. The band from 0 to 100 is crossed at x 0 and 200, the
        // band from 100 to 200 at 0 and 100, which gives two rectangles, 200 and 100 pixels wide.
        for (std::size_t k = 0; k + 1 < heights.size(); ++k) {
            const double top = heights[k];
            const double bottom = heights[k + 1];
            // Testing at the middle of the band keeps clear of the corners, which lie on its
            // borders, so an upright edge either crosses the band or plainly does not.
            const double middle = (top + bottom) / 2;
            crossings.clear();
            for (const Upright& edge : uprights)
                if (edge.top < middle && middle < edge.bottom)
                    crossings.push_back(edge.x);
            std::sort(crossings.begin(), crossings.end());
            std::vector<Band> next;
            // Going from left to right, each crossing switches between outside and inside, so the
            // crossings pair up as the left and right sides of solid parts. A band across both
            // arms of a U has four crossings and gives two parts.
            for (std::size_t j = 0; j + 1 < crossings.size(); j += 2) {
                const double left = crossings[j];
                const double right = crossings[j + 1];
                if (right - left <= Tolerance)
                    continue;
                // A part with the same sides as one directly above continues it: 0 to 100 and 100
                // to 200 become one rectangle from 0 to 200. It is taken out of open, so it cannot
                // be continued twice and is not moved to done below.
                auto above = std::find_if(open.begin(), open.end(), [&](const Band& band) {
                    return std::fabs(band.left - left) <= Tolerance && std::fabs(band.right - right) <= Tolerance;
                });
                if (above != open.end()) {
                    above->bottom = bottom;
                    next.push_back(*above);
                    open.erase(above);
                } else {
                    next.push_back({left, right, top, bottom});
                }
            }
            // What is still in open was not continued by this band, so it has reached its final
            // height.
            done.insert(done.end(), open.begin(), open.end());
            open = std::move(next);
            if (done.size() + open.size() > LevelMapLoader::MaxPolygonBoxes)
                Fail(where + " is too intricate a polygon");
        }
        done.insert(done.end(), open.begin(), open.end());
        if (done.empty())
            Fail(where + " is a polygon that encloses nothing");
        std::vector<MapBox> boxes;
        boxes.reserve(done.size());
        for (const Band& band : done) {
            boxes.push_back({Relative((band.left + band.right) / 2, (band.top + band.bottom) / 2), Size(band.right - band.left, band.bottom - band.top)});
            // Measured after the conversion to metres, so the scale decides: at 100 pixels a metre
            // a part half a pixel wide is 0.005 metres and fails.
            if (boxes.back().Size.x < MinSide || boxes.back().Size.y < MinSide)
                Fail(where + " has a part thinner than a centimetre; put its corners on the grid");
        }
        return boxes;
    }

    // Checks the drawn shape against the kind and fills in Boxes for rectangular ground and
    // obstacles. Polygons arrive with their Boxes already made by SplitIntoBoxes.
    void CheckShape(MapObject& object, double width, double height, const std::string& where) const
    {
        const bool sized = width > 0 && height > 0;
        // An object without a size passes here and is left to the rules of its kind, since a spawn
        // point may have none. Polygons are measured part by part in SplitIntoBoxes.
        if (sized && object.Shape != MapShape::Polygon && (object.Bounds.Size.x < MinSide || object.Bounds.Size.y < MinSide))
            Fail(where + " is thinner than a centimetre");
        switch (object.Kind) {
        case MapObjectKind::Ground:
        case MapObjectKind::Obstacle:
            if (object.Shape == MapShape::Polygon)
                return;
            if (object.Kind == MapObjectKind::Obstacle && object.Shape == MapShape::Ellipse) {
                // Half a pixel of difference is allowed, as sizes drawn by hand are rarely exact.
                // A circle is left without Boxes, which is how it differs from other obstacles.
                if (!sized || std::fabs(width - height) > 0.5)
                    Fail(where + " is an ellipse; an obstacle drawn round must be a circle");
                return;
            }
            if (object.Shape != MapShape::Rectangle || !sized)
                Fail(where + " must be a rectangle or a polygon with a size");
            object.Boxes = {object.Bounds};
            return;
        case MapObjectKind::Coin:
        case MapObjectKind::CoinsBox:
        case MapObjectKind::LivesBox:
        case MapObjectKind::MagnetBonus:
        case MapObjectKind::DoubleJumpBonus:
        case MapObjectKind::PromoCodeBox:
            if ((object.Shape != MapShape::Rectangle && object.Shape != MapShape::Ellipse) || !sized)
                Fail(where + " must be a rectangle or an ellipse with a size (its touching area)");
            return;
        case MapObjectKind::EndLevelTrigger:
            if (object.Shape != MapShape::Rectangle || !sized)
                Fail(where + " must be a rectangle with a size (the finish line)");
            return;
        case MapObjectKind::PlayerSpawnPoint:
            return;
        }
    }

    // Delay, MoveTime and MinScale are read and range-checked whichever removal is chosen, and
    // their fallbacks are the defaults of RemovalSettings. Without a Removal property the kind's
    // own fallback stays.
    RemovalSettings Removal(const std::map<std::string, const Json*>& properties, RemovalKind fallback, const std::string& where) const
    {
        RemovalSettings removal;
        removal.Kind = fallback;
        const std::string kind = TextProperty(properties, "Removal", where);
        if (kind == "Instant")
            removal.Kind = RemovalKind::Instant;
        else if (kind == "Delayed")
            removal.Kind = RemovalKind::Delayed;
        else if (kind == "Flight")
            removal.Kind = RemovalKind::Flight;
        else if (!kind.empty())
            Fail(where + ": the property 'Removal' is '" + kind + "'; it is Instant, Delayed or Flight");
        removal.Delay = static_cast<float>(NumberProperty(properties, "Delay", removal.Delay, 0, 60, where));
        removal.MoveTime = static_cast<float>(NumberProperty(properties, "MoveTime", removal.MoveTime, 0, 10, where));
        removal.MinScale = static_cast<float>(NumberProperty(properties, "MinScale", removal.MinScale, 0, 100, where));
        return removal;
    }

    // Fills in what the object's kind uses and warns about the rest, so a misspelt property name
    // shows up in the log while the map still loads.
    void ReadProperties(const Json& json, const Tile* tile, MapObject& object, const std::string& where) const
    {
        // A tile object shows its tile's properties where it has none of the same name.
        auto properties = Properties(json, where);
        if (tile)
            properties.insert(tile->properties.begin(), tile->properties.end());
        // Holds views of string literals only, so nothing here can outlive its text.
        std::vector<std::string_view> known;
        const std::array<std::string_view, 4> removal{"Removal", "Delay", "MoveTime", "MinScale"};
        switch (object.Kind) {
        case MapObjectKind::Coin:
            // A coin always carries both removals, and the magnet picks which one acts.
            object.Removal = Removal(properties, RemovalKind::Instant, where);
            // The list already includes the tile's properties, so a coin also fails when it
            // inherits one of these from its tile.
            if (properties.contains("Removal") || properties.contains("Delay"))
                Fail(where + " is a coin, which vanishes at once or flies to a magnet: give it only MoveTime and MinScale");
            known = {"MoveTime", "MinScale"};
            break;
        case MapObjectKind::CoinsBox:
        case MapObjectKind::LivesBox:
            object.Id = TextProperty(properties, "Id", where);
            if (object.Id.empty())
                Fail(where + " has no Id; a box is remembered by it once opened");
            // Without the property a coins box gives 5 coins and a lives box 1 life. An explicit 0
            // is accepted.
            object.Amount = object.Kind == MapObjectKind::CoinsBox
                ? IntegerProperty(properties, "CoinsAmount", 5, 0, 1000000, where)
                : IntegerProperty(properties, "LivesAmount", 1, 0, 100, where);
            object.Removal = Removal(properties, RemovalKind::Delayed, where);
            known.assign(removal.begin(), removal.end());
            known.push_back("Id");
            known.push_back(object.Kind == MapObjectKind::CoinsBox ? "CoinsAmount" : "LivesAmount");
            break;
        case MapObjectKind::PromoCodeBox:
            // Unlike the other boxes, this one may have an empty Id, and CheckWhole leaves it out
            // of the comparison of ids: a level has just one.
            object.Id = TextProperty(properties, "Id", where);
            object.Removal = Removal(properties, RemovalKind::Delayed, where);
            known.assign(removal.begin(), removal.end());
            known.push_back("Id");
            break;
        case MapObjectKind::MagnetBonus:
        case MapObjectKind::DoubleJumpBonus:
            object.Removal = Removal(properties, RemovalKind::Instant, where);
            known.assign(removal.begin(), removal.end());
            break;
        // Ground, obstacles, the spawn point and the end trigger read no properties, so known
        // stays empty and each property they carry is warned about.
        default:
            break;
        }
        for (const auto& [name, value] : properties)
            if (std::find(known.begin(), known.end(), name) == known.end())
                Warn(where + " has the property '" + name + "', which the game does not read for it");
    }

    // Requires exactly one object of the kind. The second one found ends the search, so the
    // message can name both ids and the designer can find them in Tiled.
    void CheckOne(MapObjectKind kind, const std::string& what, const std::string& type) const
    {
        const MapObject* first = nullptr;
        for (const MapObject& object : _map->Objects) {
            if (object.Kind != kind)
                continue;
            if (first)
                Fail("has two " + what + "s: object " + std::to_string(first->MapId) + " and object " + std::to_string(object.MapId));
            first = &object;
        }
        if (!first)
            Fail("has no " + what + ": add one object of type " + type);
    }

    // These rules span layers, so they can run only after the last layer has been read.
    void CheckWhole() const
    {
        CheckOne(MapObjectKind::PlayerSpawnPoint, "player spawn point", "PlayerSpawnPoint");
        CheckOne(MapObjectKind::EndLevelTrigger, "end trigger", "EndLevelTrigger");
        CheckOne(MapObjectKind::PromoCodeBox, "promo code box", "PromoCodeBox");
        // Lives and coins boxes share one set of ids, so an id names one box of the level.
        std::map<std::string, const MapObject*> boxes;
        for (const MapObject& object : _map->Objects) {
            if (object.Kind != MapObjectKind::CoinsBox && object.Kind != MapObjectKind::LivesBox)
                continue;
            // When the id is already taken, found is the entry of the earlier box, and the message
            // names both. Ids are compared exactly, so a difference in capitals makes two ids.
            const auto [found, added] = boxes.emplace(object.Id, &object);
            if (!added)
                Fail("has two boxes with the id '" + object.Id + "': object " + std::to_string(found->second->MapId) + " and object "
                    + std::to_string(object.MapId));
        }
    }

    const std::string& _file;
    const platform::ResourceStore* _store;
    std::vector<Tileset> _tilesets;
    // Tileset files by their path in the content folder: a map node keeps its place, and the
    // tiles' properties point into it.
    std::map<std::string, Json> _tilesetFiles;
    // Grows by the size of each tileset file that is looked up for the first time, and is checked
    // against the limit for a single map file.
    std::uintmax_t _tilesetBytes = 0;
    double _halfHeight = 0;
    double _pixelsPerMetre = 100;
    std::size_t _layerCount = 0;
    std::size_t _polygonPoints = 0;
    // Created by ReadMap before the layers are read, filled by ReadObject and handed over at the
    // end. Methods that use its object list may run only in between.
    std::shared_ptr<LevelMapDefinition> _map;
};

} // namespace

// Counts the Coin objects alone. A map with 12 coins and a coins box holding 5 gives 12.
std::int32_t LevelMapDefinition::CoinsCount() const
{
    return static_cast<std::int32_t>(std::count_if(Objects.begin(), Objects.end(), [](const MapObject& object) { return object.Kind == MapObjectKind::Coin; }));
}

// Ignores both arguments and returns null whatever the record holds, so a map comes into being
// only through LevelMapLoader.
std::shared_ptr<LevelMapDefinition> LevelMapDefinition::FromContent(const platform::Json& /*json*/, platform::ResourceStore& /*store*/)
{
    platform::Log::Error("A level map is a Tiled .tmj file read by the level loader, not a .json record");
    return nullptr;
}

// Reads from text already in memory; file serves for messages and as the starting point for
// tileset paths. On failure the Map is null and Error says why. Without a store only maps that
// carry their tilesets inside can be read.
LevelMapLoader::Result LevelMapLoader::Read(std::string_view text, const std::string& file, const platform::ResourceStore* tilesets)
{
    if (text.size() > MaxFileBytes)
        return {nullptr, "Level map '" + file + "' is larger than " + std::to_string(MaxFileBytes) + " bytes"};
    // Tiled's own XML form is the editor's default; the game reads the JSON form alone.
    if (const auto first = text.find_first_not_of(" \t\r\n\xef\xbb\xbf"); first != std::string_view::npos && text[first] == '<')
        return {nullptr, "Level map '" + file + "' is a Tiled XML map (.tmx): save the map as JSON (.tmj)"};
    std::string reason;
    // Kept in a local until ReadMap has returned, because the Reader holds pointers into it. The
    // finished definition has its own copies of the texts it needs.
    const auto json = Json::Parse(text, &reason, MaxNesting);
    if (!json)
        return {nullptr, "Level map '" + file + "' is not valid JSON: " + reason};
    try {
        return {Reader(file, tilesets).ReadMap(*json), {}};
    } catch (const MapError& error) {
        return {nullptr, error.what()};
    }
}

// The path comes without its extension, as in "Levels/1-1". It fails with a message rather than an
// exception when the file is outside the content folder, missing, too large or unreadable.
LevelMapLoader::Result LevelMapLoader::ReadFile(const platform::ResourceStore& store, std::string_view path)
{
    const std::string file = std::string(path) + std::string(FileExtension);
    // A map's path comes from a level record; it stays inside the content folder.
    const std::filesystem::path relative(file);
    // Each part of the path is compared with "..", so a name that merely contains two dots is
    // fine, while "Levels/../1-1" is refused even though it would stay inside the folder. The path
    // is not normalised first.
    if (relative.is_absolute() || relative.has_root_name()
        || std::any_of(relative.begin(), relative.end(), [](const std::filesystem::path& part) { return part == ".."; }))
        return {nullptr, "Level map '" + file + "' lies outside the content folder"};
    // Asked of the store, not of the file system: on a phone the maps are in the package.
    // The size is looked at before reading, so a huge file is never read into memory.
    const auto bytes = store.FileSize(file);
    // Looked for only when the .tmj is missing, so a .tmx lying next to a good map does no harm.
    if (!bytes && store.FileSize(std::string(path) + ".tmx"))
        return {nullptr, "Level map '" + std::string(path) + ".tmx' is a Tiled XML map: save the map as JSON (.tmj)"};
    if (!bytes)
        return {nullptr, "Level map '" + file + "' does not exist"};
    if (*bytes > MaxFileBytes)
        return {nullptr, "Level map '" + file + "' is larger than " + std::to_string(MaxFileBytes) + " bytes"};
    const auto text = store.ReadText(file);
    if (!text)
        return {nullptr, "Level map '" + file + "' cannot be read"};
    // Passes the store on, which is what allows the map to use tileset files.
    return Read(*text, file, &store);
}

// Returns the kept map when there is one, so a file is read and checked once. A failure is logged,
// copied to error if the caller gave one, and not kept, so the next call tries the file again. On
// success error is left as it was.
std::shared_ptr<const LevelMapDefinition> LevelMapLoader::Load(platform::ResourceStore& store, std::string_view path, std::string* error)
{
    if (auto loaded = store.Load<LevelMapDefinition>(path))
        return loaded;
    Result result = ReadFile(store, path);
    if (!result.Map) {
        // Logged first, because the move below empties the text.
        platform::Log::Error(result.Error);
        if (error)
            *error = std::move(result.Error);
        return nullptr;
    }
    return Keep(store, std::string(path), std::move(result.Map));
}

// The template and the record are made from the same map object and go under the same path.
// Callers get it as const, since a change would reach everyone who shares it.
std::shared_ptr<const LevelMapDefinition> LevelMapLoader::Keep(platform::ResourceStore& store, std::string path, std::shared_ptr<LevelMapDefinition> map)
{
    // Must come before the record, as the next line moves the path away. It also means that if
    // making the template throws, no record is left behind for Load to find.
    store.AddTemplate(path, LevelMapTemplate::Make(map));
    store.AddRecord<LevelMapDefinition>(std::move(path), map);
    return map;
}

// An empty result means the map could not be loaded, which differs from 0 for a map without coins.
// Asking for the count loads the map and keeps it, so a later Load finds it ready.
std::optional<std::int32_t> LevelMapLoader::CoinsOnMap(platform::ResourceStore& store, std::string_view path)
{
    const auto map = Load(store, path);
    if (!map)
        return std::nullopt;
    return map->CoinsCount();
}

} // namespace Source::Scripts::Main::Levels
