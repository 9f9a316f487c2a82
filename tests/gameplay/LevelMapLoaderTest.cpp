/*
 * Feeds Tiled JSON maps to the level map loader and checks what comes out: placed objects measured
 * in metres, or no map and an error that names the file. Most tests call Read, which takes the
 * text itself, so a fault can be written inline by joining small JSON fragments; a resource store
 * is handed in where a tileset lies in a file of its own. Load goes through a store by resource
 * name, and the last test follows it all the way, from the game's stage data through the loaded
 * definition to the instantiated LevelMap. Refusals are compared with the start of the expected
 * message, so the wording of the loader's errors is part of what is kept here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Configs/StageData.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/MapLevelFixture.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "support/GameContent.h"
#include "support/TempFolder.h"

using namespace Source::Scripts;
using Main::Levels::LevelMapLoader;
using Main::Levels::MapObjectKind;

namespace Morvane::Tests {
namespace {

// A map of the given objects, 1080 pixels high at 100 pixels a metre: pixel (0, 540) is the
// world's origin.
std::string MapWith(const std::string& objects, const std::string& extra = "")
{
    // The extra text lands between the map's own members and "layers", so it must be empty or end
    // with a comma, as in "tilesets": [...], with its comma. The objects are joined by the caller
    // and must not end with one. The height comes from 27 rows of 40 pixels, which is 1080.
    return R"({"type": "map", "orientation": "orthogonal", "width": 100, "height": 27, "tilewidth": 40, "tileheight": 40,)"
        + extra + R"("layers": [{"id": 1, "name": "Level", "type": "objectgroup", "objects": [)" + objects + "]}]}";
}

// The three objects a map cannot load without. They take the ids 1 to 3 and the first three places
// in the object list, so what a test adds starts at index 3 and needs an id of 4 or more to be
// told apart in messages.
const std::string Spawn = R"({"id": 1, "name": "spawn", "type": "PlayerSpawnPoint", "x": 200, "y": 775, "point": true})";
const std::string Finish = R"({"id": 2, "name": "finish", "type": "EndLevelTrigger", "x": 3600, "y": 0, "width": 100, "height": 1080})";
const std::string Promo = R"({"id": 3, "name": "promo", "type": "PromoCodeBox", "x": 900, "y": 700, "width": 80, "height": 80})";
const std::string Required = Spawn + "," + Finish + "," + Promo;

std::string LivesBox(int id, const std::string& boxId)
{
    // Two different ids: the first is Tiled's object id, which error messages quote, the second is
    // the box's own Id property, which must be unique among the boxes of a map. The duplicate test
    // varies the first and repeats the second.
    return R"({"id": )" + std::to_string(id) + R"(, "name": "box", "type": "LivesBox", "x": 500, "y": 700, "width": 80, "height": 80,
        "properties": [{"name": "Id", "type": "string", "value": ")" + boxId + R"("}]})";
}

// Rounds to a thousandth so that positions can be compared with ==: the loader's arithmetic may
// leave a last-digit float error, such as 2.6999998 for 2.7, which would fail an exact comparison.
platform::Vector2 Near(platform::Vector2 v) { return {std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000}; }

} // namespace

TEST(LevelMapLoaderTest, PixelsBecomeMetresWithYUpwardsAboutTheMapsMiddleLine)
{
    // A ground rectangle on the Ground layer, a polygon step of ground, a tile-object coin, and
    // "class" read where "type" is missing (Tiled 1.9). 50 pixels a metre; the map is 1080 high.
    const std::string text = R"({"type": "map", "orientation": "orthogonal", "height": 27, "tileheight": 40, "width": 10, "tilewidth": 40,
        "properties": [{"name": "PixelsPerMetre", "type": "float", "value": 50}],
        "tilesets": [{"firstgid": 1, "name": "pictures", "tilecount": 9}],
        "layers": [
          {"name": "Ground", "type": "objectgroup", "objects": [
            {"id": 1, "x": 0, "y": 840, "width": 400, "height": 240},
            {"id": 2, "type": "Ground", "x": 400, "y": 840, "polygon": [{"x": 0, "y": 0}, {"x": 100, "y": 0}, {"x": 100, "y": -50},
              {"x": 200, "y": -50}, {"x": 200, "y": 240}, {"x": 0, "y": 240}]}]},
          {"name": "Group", "type": "group", "offsetx": 10, "layers": [
            {"name": "Things", "type": "objectgroup", "offsety": -20, "objects": [
              {"id": 3, "class": "Coin", "gid": 5, "x": 100, "y": 760, "width": 50, "height": 50},
              {"id": 4, "type": "PlayerSpawnPoint", "x": 90, "y": 780, "point": true},
              {"id": 5, "type": "EndLevelTrigger", "x": 990, "y": 0, "width": 50, "height": 1080},
              {"id": 6, "type": "PromoCodeBox", "x": 590, "y": 500, "width": 50, "height": 50}]}]}]})";
    const auto read = LevelMapLoader::Read(text, "Levels/test.tmj");
    // An assertion rather than an expectation, since the lines below dereference the map; on a
    // refusal the test ends here and prints the loader's reason.
    ASSERT_TRUE(read.Map) << read.Error;
    const auto& objects = read.Map->Objects;
    // Objects come out in document order, with those inside the group layer following the ones
    // before it. The indices below rely on that: 0 and 1 are ground, 2 is the coin, 3 the spawn
    // point.
    ASSERT_EQ(objects.size(), 6u);

    EXPECT_EQ(objects[0].Kind, MapObjectKind::Ground);
    // At 50 pixels a metre, x is 200 / 50 = 4 and y is (540 - 960) / 50 = -8.4, negative because
    // the rectangle lies below the middle line at 540.
    EXPECT_EQ(Near(objects[0].Position), (platform::Vector2{4, -8.4f})) << "centre (200, 960) px";
    ASSERT_EQ(objects[0].Boxes.size(), 1u);
    EXPECT_EQ(Near(objects[0].Boxes[0].Size), (platform::Vector2{8, 4.8f}));

    // The step is split into upright rectangles: the raised top of its right half, and the
    // band below the step's foot across its whole width.
    EXPECT_EQ(Near(objects[1].Position), (platform::Vector2{8, -6}));
    // A polygon's position is its own x and y, (400, 840) px, and not the centre of its outline;
    // its boxes carry the shape.
    ASSERT_EQ(objects[1].Boxes.size(), 2u);
    // The boxes are summed instead of compared one by one, so the test does not depend on their
    // order. The raised top is 100 by 50 px and the band 200 by 240 px, together 53000 square
    // pixels; dividing by 50 * 50 gives 21.2 square metres.
    float area = 0;
    for (const auto& box : objects[1].Boxes)
        area += box.Size.x * box.Size.y;
    EXPECT_NEAR(area, (100 * 240 + 100 * 290) / 2500.0f, 1e-3f);

    // A tile object stands on its y: (110, 690) to (160, 740) px after the layer offsets.
    EXPECT_EQ(objects[2].Kind, MapObjectKind::Coin);
    // Tiled gives a tile object's bottom left corner, unlike a rectangle's top left. The offsets
    // 10 and -20 move (100, 760) to (110, 740), the square reaches up to 690, and its centre (135,
    // 715) becomes 135 / 50 = 2.7 and (540 - 715) / 50 = -3.5. Reading y as the top would put the
    // coin a metre too low.
    EXPECT_EQ(Near(objects[2].Position), (platform::Vector2{2.7f, -3.5f}));
    EXPECT_EQ(Near(objects[2].Bounds.Size), (platform::Vector2{1, 1}));
    EXPECT_EQ(Near(objects[3].Position), (platform::Vector2{2, -4.4f})) << "a point is its own position";
    EXPECT_EQ(read.Map->CoinsCount(), 1);
}

namespace {

// A content folder with a tileset file beside the maps: tile 0 a coin, tile 1 a coins box with
// its id and amount, tile 2 a lives box (its class saved as Tiled 1.9 does), tile 3 a picture
// with no class.
class TilesetFolder {
public:
    TilesetFolder()
    {
        // An ofstream creates no folders and reports nothing here when it fails to open, so the
        // folder has to exist before the first Write into it.
        std::filesystem::create_directories(_folder.Path() / "Levels");
        Write("Levels/things.tsj", R"({"type": "tileset", "name": "things", "tilecount": 4, "tiles": [
            {"id": 0, "type": "Coin"},
            {"id": 1, "type": "CoinsBox", "properties": [{"name": "Id", "type": "string", "value": "T1"},
              {"name": "CoinsAmount", "type": "int", "value": 7}]},
            {"id": 2, "class": "LivesBox", "properties": [{"name": "Id", "type": "string", "value": "L9"}]}]})");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // call returns. Tests also write through a const folder after the store is made, and so count
    // on the store finding files that were added later.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(_folder.Path() / file) << text; }
    const platform::ResourceStore& Store() const { return _store; }

private:
    // Must stay declared before the store: members are initialised in this order, and the store is
    // built from this folder's path. On destruction the store goes first, while the folder still
    // exists.
    TempFolder _folder;
    platform::ResourceStore _store{_folder.Path()};
};

// The gid is 64 bits wide because the tests pass both -1 and values with bit 31 set, which a
// 32-bit int cannot hold. Any further members in the last argument must begin with a comma.
// Placing x at 200 times the id keeps the 60 pixel squares apart.
std::string TileObject(int id, std::int64_t gid, const std::string& own = "")
{
    return R"({"id": )" + std::to_string(id) + R"(, "gid": )" + std::to_string(gid) + R"(, "x": )" + std::to_string(200 * id) +
        R"(, "y": 700, "width": 60, "height": 60)" + own + "}";
}

} // namespace

// A tile object without a class of its own has its tile's, and its tile's properties where it has
// none of the same name, as Tiled shows it: from a tileset in the map or in a file beside it,
// whatever flips the tile has.
TEST(LevelMapLoaderTest, ATileObjectWithoutAClassTakesItsTilesClassAndProperties)
{
    const TilesetFolder folder;
    // A gid is the tileset's firstgid plus the tile's own id. With 1 for things.tsj and 101 for
    // this one, gid 3 is tile 2 of the file, the lives box, and gid 102 is tile 1 here, the
    // obstacle. The top bits of a gid are Tiled's flip flags, so 102 | 0x40000000 must still lead
    // to tile 1.
    const std::string ownTileset = R"({"firstgid": 101, "name": "rocks", "tilecount": 2, "tiles": [{"id": 1, "type": "Obstacle"}]})";
    const std::string objects = Required + "," + TileObject(4, 1) + "," + TileObject(5, 1 | 0x80000000LL) + "," +
        TileObject(6, 1, R"(, "type": "MagnetBonus")") + "," +
        TileObject(7, 2, R"(, "properties": [{"name": "CoinsAmount", "type": "int", "value": 9}])") + "," + TileObject(8, 3) + "," +
        TileObject(9, 102 | 0x40000000LL);
    // No file named t.tmj is needed, as the text is passed in. The name still matters: a tileset's
    // source is looked up beside the map, so things.tsj is found as Levels/things.tsj, and errors
    // quote it.
    const auto read = LevelMapLoader::Read(
        MapWith(objects, R"("tilesets": [{"firstgid": 1, "source": "things.tsj"}, )" + ownTileset + "],"), "Levels/t.tmj", &folder.Store());
    ASSERT_TRUE(read.Map) << read.Error;
    const auto& placed = read.Map->Objects;
    ASSERT_EQ(placed.size(), 9u);
    EXPECT_EQ(placed[3].Kind, MapObjectKind::Coin);
    EXPECT_EQ(placed[4].Kind, MapObjectKind::Coin) << "flipped";
    EXPECT_EQ(placed[5].Kind, MapObjectKind::MagnetBonus) << "its own class wins";
    EXPECT_EQ(placed[6].Kind, MapObjectKind::CoinsBox);
    EXPECT_EQ(placed[6].Id, "T1") << "the tile's property";
    EXPECT_EQ(placed[6].Amount, 9) << "its own property wins";
    EXPECT_EQ(placed[7].Kind, MapObjectKind::LivesBox);
    EXPECT_EQ(placed[7].Id, "L9");
    EXPECT_EQ(placed[8].Kind, MapObjectKind::Obstacle) << "the map's own tileset";
}

TEST(LevelMapLoaderTest, TilesetsThatCannotBeReadAreRefusedByName)
{
    const TilesetFolder folder;
    folder.Write("Levels/xml.tsx", R"(<?xml version="1.0" encoding="UTF-8"?><tileset version="1.8" name="x"/>)");
    folder.Write("Levels/broken.tsj", R"({"type": "tileset", "tiles": [)");
    folder.Write("Levels/twice.tsj", R"({"type": "tileset", "tiles": [{"id": 0, "type": "Coin"}, {"id": 0, "type": "Obstacle"}]})");
    folder.Write("outside.tsj", R"({"type": "tileset"})");
    // The default object is a tile object without a class, so the map has a reason to look into
    // its tilesets; a case passes another object only when the gid itself is what is wrong.
    const auto with = [](const std::string& tilesets, const std::string& object = TileObject(4, 1)) {
        return MapWith(Required + "," + object, R"("tilesets": )" + tilesets + ",");
    };
    struct Case {
        const char* what;
        std::string text;
        std::string message;
        bool withStore = true;
    };
    // Each text should hold one fault only, or another refusal could come first. The things
    // tileset has 4 tiles from gid 1, so 4 is the last valid gid and 5 the first beyond it.
    // Sources are resolved from Levels, so one ".." reaches the content folder and the second
    // leaves it.
    const Case cases[] = {
        {"no tileset holds the tile", with("[]"), "Level map 'Levels/t.tmj' object 4 on layer 'Level' is the tile 1, which is in none of the map's tilesets"},
        {"past the tileset's last tile", with(R"([{"firstgid": 1, "source": "things.tsj"}])", TileObject(4, 5)),
            "Level map 'Levels/t.tmj' object 4 on layer 'Level' is the tile 5, which is in none of the map's tilesets"},
        {"a missing file", with(R"([{"firstgid": 1, "source": "gone.tsj"}])"),
            "Level map 'Levels/t.tmj' names the tileset 'gone.tsj', which does not exist ('Levels/gone.tsj')"},
        {"outside the content folder", with(R"([{"firstgid": 1, "source": "../../outside.tsj"}])"),
            "Level map 'Levels/t.tmj' names the tileset '../../outside.tsj', which lies outside the content folder"},
        {"an absolute path", with(R"([{"firstgid": 1, "source": "/etc/passwd"}])"),
            "Level map 'Levels/t.tmj' names the tileset '/etc/passwd' by an absolute path; keep the tileset in the content folder"},
        {"Tiled's XML form", with(R"([{"firstgid": 1, "source": "xml.tsx"}])"),
            "Level map 'Levels/t.tmj' names the tileset 'xml.tsx', a Tiled XML tileset (.tsx): save the tileset as JSON (.tsj)"},
        {"not JSON", with(R"([{"firstgid": 1, "source": "broken.tsj"}])"), "Level map 'Levels/t.tmj' names the tileset 'broken.tsj', which is not valid JSON: "},
        {"a tile described twice", with(R"([{"firstgid": 1, "source": "twice.tsj"}])"),
            "Level map 'Levels/t.tmj' the tileset 'twice.tsj' tile 0 is described twice"},
        {"two tilesets at one id", with(R"([{"firstgid": 1, "source": "things.tsj"}, {"firstgid": 1, "name": "b"}])"),
            "Level map 'Levels/t.tmj' has two tilesets that start at the tile id 1"},
        {"no first id", with(R"([{"source": "things.tsj"}])"), "Level map 'Levels/t.tmj' has a tileset without its first tile id ('firstgid')"},
        {"a tile id that is none", with(R"([{"firstgid": 1, "source": "things.tsj"}])", TileObject(4, -1)),
            "Level map 'Levels/t.tmj' object 4 on layer 'Level': its 'gid' is not a tile id"},
        {"no content folder to read it from", with(R"([{"firstgid": 1, "source": "things.tsj"}])"),
            "Level map 'Levels/t.tmj' names the tileset 'things.tsj', a file of its own, and is read without the content folder it lies in", false},
        {"too many tilesets", with("[" + [] {
            std::string many;
            // One tileset more than the limit, each with its own firstgid, since two that start at
            // the same id are refused for another reason.
            for (std::size_t i = 1; i <= LevelMapLoader::MaxTilesets + 1; ++i)
                many += (i > 1 ? "," : "") + std::string(R"({"firstgid": )") + std::to_string(i) + "}";
            return many;
        }() + "]"), "Level map 'Levels/t.tmj' has more than 64 tilesets"},
    };
    for (const Case& c : cases) {
        const auto read = LevelMapLoader::Read(c.text, "Levels/t.tmj", c.withStore ? &folder.Store() : nullptr);
        EXPECT_FALSE(read.Map) << c.what;
        // Only the start is compared, because the message for invalid JSON goes on after its colon
        // with the parser's own detail, which is not pinned here.
        EXPECT_TRUE(read.Error.starts_with(c.message)) << c.what << ": " << read.Error;
    }
}

TEST(LevelMapLoaderTest, BrokenMapsAreRefusedWithTheFileAndTheObjectNamed)
{
    const std::string file = "Levels/9-9.tmj";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Apart from its rotation this is a valid obstacle, so the angle is the sole reason to refuse
    // it.
    const std::string rotated = R"({"id": 7, "name": "rock", "type": "Obstacle", "x": 0, "y": 0, "width": 50, "height": 50, "rotation": 15})";
    // The limits are best seen in numbers. The sliver is 0.5 pixels high, which at 100 pixels a
    // metre is half a centimetre. The far coin adds two offsets and its own x, 9000000 each, to
    // 27000000, and the wide polygon spans 18000000, although no single number in either passes
    // 10000000. In the sloping polygon the edge from (50, 50) to (10, 60) changes both x and y.
    const Case cases[] = {
        {"no end trigger", MapWith(Spawn + "," + Promo), "Level map 'Levels/9-9.tmj' has no end trigger: add one object of type EndLevelTrigger"},
        {"no spawn point", MapWith(Finish + "," + Promo), "Level map 'Levels/9-9.tmj' has no player spawn point: add one object of type PlayerSpawnPoint"},
        {"no promo code box", MapWith(Spawn + "," + Finish), "Level map 'Levels/9-9.tmj' has no promo code box: add one object of type PromoCodeBox"},
        {"two spawn points", MapWith(Required + R"(,{"id": 8, "type": "PlayerSpawnPoint", "x": 1, "y": 1, "point": true})"),
            "Level map 'Levels/9-9.tmj' has two player spawn points: object 1 and object 8"},
        {"two boxes with one id", MapWith(Required + "," + LivesBox(4, "L1") + "," + LivesBox(5, "L1")),
            "Level map 'Levels/9-9.tmj' has two boxes with the id 'L1': object 4 and object 5"},
        {"an unknown type", MapWith(Required + R"(,{"id": 6, "name": "c", "type": "Coni", "x": 1, "y": 1, "width": 9, "height": 9})"),
            "Level map 'Levels/9-9.tmj' object 6 'c' on layer 'Level' has the unknown type 'Coni'"},
        {"no type", MapWith(Required + R"(,{"id": 6, "x": 1, "y": 1, "width": 9, "height": 9})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' has no type (give it a class such as Coin or Obstacle)"},
        {"a box without an id", MapWith(Required + R"(,{"id": 6, "type": "CoinsBox", "x": 1, "y": 1, "width": 9, "height": 9})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' has no Id; a box is remembered by it once opened"},
        {"a rotated object", MapWith(Required + "," + rotated),
            "Level map 'Levels/9-9.tmj' object 7 'rock' on layer 'Level' is rotated; the game's objects stand upright"},
        {"a sloping polygon", MapWith(Required + R"(,{"id": 6, "type": "Obstacle", "x": 0, "y": 0,
            "polygon": [{"x": 0, "y": 0}, {"x": 50, "y": 0}, {"x": 50, "y": 50}, {"x": 10, "y": 60}]})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' has a sloping edge; polygon edges must be level or upright, since the game's colliders are upright rectangles"},
        {"a property of the wrong type", MapWith(Required + R"(,{"id": 6, "type": "CoinsBox", "x": 1, "y": 1, "width": 9, "height": 9,
            "properties": [{"name": "Id", "type": "string", "value": "C1"}, {"name": "CoinsAmount", "type": "string", "value": "five"}]})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level': the property 'CoinsAmount' is not a whole number"},
        {"negative lives", MapWith(Required + R"(,{"id": 6, "type": "LivesBox", "x": 1, "y": 1, "width": 9, "height": 9,
            "properties": [{"name": "Id", "type": "string", "value": "L1"}, {"name": "LivesAmount", "type": "int", "value": -1}]})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level': the property 'LivesAmount' is -1, outside 0 to 100"},
        {"an unknown removal", MapWith(Required + R"(,{"id": 6, "type": "MagnetBonus", "x": 1, "y": 1, "width": 9, "height": 9,
            "properties": [{"name": "Removal", "type": "string", "value": "Explode"}]})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level': the property 'Removal' is 'Explode'; it is Instant, Delayed or Flight"},
        {"an absurd scale", MapWith(Required, R"("properties": [{"name": "PixelsPerMetre", "type": "float", "value": 0}],)"),
            "Level map 'Levels/9-9.tmj': the property 'PixelsPerMetre' is 0, outside 1 to 10000"},
        {"an absurd coordinate", MapWith(Required + R"(,{"id": 6, "type": "Coin", "x": 1e300, "y": 1, "width": 9, "height": 9})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level': 'x' is out of range"},
        // Each number within the bound, but not where they add up to.
        {"an object its layers' offsets carry too far",
            R"({"type": "map", "orientation": "orthogonal", "height": 27, "tileheight": 40, "layers": [{"name": "Level", "type": "objectgroup",
                "objects": [)" + Required + R"(]}, {"name": "Far", "type": "group", "offsetx": 9000000, "layers": [{"name": "Farther",
                "type": "objectgroup", "offsetx": 9000000, "objects": [{"id": 6, "type": "Coin", "x": 9000000, "y": 1, "width": 9, "height": 9}]}]}]})",
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Farther' lies more than 10000000 pixels from the map's corner, its layers' offsets included"},
        {"a polygon wider than a level can be", MapWith(Required + R"(,{"id": 6, "type": "Obstacle", "x": 0, "y": 0,
            "polygon": [{"x": -9000000, "y": 0}, {"x": 9000000, "y": 0}, {"x": 9000000, "y": 50}, {"x": -9000000, "y": 50}]})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' is more than 10000000 pixels across"},
        {"ground off its layer", MapWith(Required + R"(,{"id": 6, "type": "Ground", "x": 1, "y": 1, "width": 9, "height": 9})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' is ground outside the Ground layer"},
        {"a coin without a size", MapWith(Required + R"(,{"id": 6, "type": "Coin", "x": 1, "y": 1, "point": true})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' must be a rectangle or an ellipse with a size (its touching area)"},
        {"a sliver", MapWith(Required + R"(,{"id": 6, "type": "Obstacle", "x": 1, "y": 1, "width": 50, "height": 0.5})"),
            "Level map 'Levels/9-9.tmj' object 6 on layer 'Level' is thinner than a centimetre"},
        {"not a map", R"([1, 2, 3])", "Level map 'Levels/9-9.tmj' is not a map: its top level must be a JSON object"},
        {"not JSON", R"({"type": "map", )", "Level map 'Levels/9-9.tmj' is not valid JSON: "},
    };
    for (const Case& c : cases) {
        const auto read = LevelMapLoader::Read(c.text, file);
        EXPECT_FALSE(read.Map) << c.what;
        EXPECT_TRUE(read.Error.starts_with(c.message)) << c.what << ": " << read.Error;
    }
}

TEST(LevelMapLoaderTest, OutsizedMapsAreRefusedBeforeTheyCostMuch)
{
    std::string many;
    // The loop runs to the limit inclusive, so it makes one object too many. Each piece ends with
    // a comma, which lets the required objects follow directly.
    for (std::size_t i = 0; i <= LevelMapLoader::MaxObjects; ++i)
        many += R"({"id": 9, "type": "Obstacle", "x": 1, "y": 1, "width": 1, "height": 1},)";
    // Forty arrays inside one another, put under a member the map format does not have. The
    // refusal comes as invalid JSON, so the depth is limited while parsing and not when members
    // are interpreted.
    std::string deep = "1";
    for (int i = 0; i < 40; ++i)
        deep = "[" + deep + "]";
    std::string corners;
    for (std::size_t i = 0; i <= LevelMapLoader::MaxPolygonPoints; ++i)
        corners += R"({"x": 1, "y": 1},)";
    // Drops the last comma, as the list closes its JSON array; left in, the map would be refused
    // as invalid JSON before its corners were counted.
    corners.pop_back();
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // The height case multiplies to 4000000000, beyond a signed 32-bit integer, so the exact
    // figure in the message shows that the product did not wrap. The oversized file is nothing but
    // spaces, which is not JSON either; getting the size message proves that the length is checked
    // before parsing.
    const Case cases[] = {
        {"too many objects", MapWith(many + Required), "Level map 'Levels/big.tmj' has more than 20000 objects"},
        {"nested too deep", MapWith(Required, R"("nesting": )" + deep + ","), "Level map 'Levels/big.tmj' is not valid JSON: "},
        {"too many corners", MapWith(Required + R"(,{"id": 6, "type": "Obstacle", "x": 0, "y": 0, "polygon": [)" + corners + "]}"),
            "Level map 'Levels/big.tmj' object 6 on layer 'Level' has more than 256 corners"},
        {"too high", R"({"type": "map", "height": 1000000, "tileheight": 4000, "layers": []})",
            "Level map 'Levels/big.tmj' is 4000000000 pixels high, more than a level can be"},
        {"too large a file", std::string(LevelMapLoader::MaxFileBytes + 1, ' '), "Level map 'Levels/big.tmj' is larger than 8388608 bytes"},
    };
    for (const Case& c : cases) {
        const auto read = LevelMapLoader::Read(c.text, "Levels/big.tmj");
        EXPECT_FALSE(read.Map) << c.what;
        EXPECT_TRUE(read.Error.starts_with(c.message)) << c.what << ": " << read.Error;
    }
}

TEST(LevelMapLoaderTest, AMapFileWithoutItsEndTriggerIsRefusedAndLoggedByName)
{
    // The store is rooted one level above the maps folder, which makes "maps/..." a resource name
    // inside it. Load adds the .tmj ending itself, as the messages show.
    auto store = std::make_shared<platform::ResourceStore>(TestMapsDir().parent_path());
    platform::LogCapture log;
    std::string error;
    EXPECT_FALSE(LevelMapLoader::Load(*store, "maps/no-finish", &error));
    EXPECT_EQ(error, "Level map 'maps/no-finish.tmj' has no end trigger: add one object of type EndLevelTrigger");
    // Checked before the next loads, which may log errors of their own. Comparing the whole list
    // shows that the refusal is logged exactly once, with the same text the caller receives.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{error});
    EXPECT_FALSE(store->FindTemplate("maps/no-finish")) << "a refused map leaves no template behind";
    EXPECT_FALSE(LevelMapLoader::Load(*store, "maps/missing", &error));
    EXPECT_EQ(error, "Level map 'maps/missing.tmj' does not exist");
    EXPECT_FALSE(LevelMapLoader::Load(*store, "../gameplay/maps/run", &error));
    EXPECT_EQ(error, "Level map '../gameplay/maps/run.tmj' lies outside the content folder");
}

TEST(LevelMapLoaderTest, PropertiesTheGameDoesNotReadAreWarnedAboutAndTheMapStillLoads)
{
    platform::LogCapture log;
    const auto read = LevelMapLoader::Read(MapWith(Required + R"(,{"id": 6, "type": "Coin", "x": 1, "y": 1, "width": 9, "height": 9,
        "properties": [{"name": "Colour", "type": "color", "value": "#ff0000"}, {"name": "MoveTime", "type": "float", "value": 1.5}]})"),
        "Levels/w.tmj");
    ASSERT_TRUE(read.Map) << read.Error;
    // The coin was added after the required objects, so it is the last. Its MoveTime is read into
    // the removal settings, and the exact warning list below shows that only Colour was unknown.
    EXPECT_FLOAT_EQ(read.Map->Objects.back().Removal.MoveTime, 1.5f);
    EXPECT_EQ(log.Warnings(),
        std::vector<std::string>{"Level map 'Levels/w.tmj' object 6 on layer 'Level' has the property 'Colour', which the game does not read for it"});
}

// Every level of the game's content has a map that loads and builds, with its finish beyond
// its spawn point, boxes whose ids are unique, and the coins the level's total is made of.
TEST(LevelMapLoaderTest, EveryContentLevelHasAMapThatBuilds)
{
    platform::Engine engine(platform::headless::Devices(), GameContent());
    // The scene's builder adds nothing, so the maps can be instantiated without the game's own
    // level start-up running beside them.
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    auto assets = std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(engine.SharedResources());
    platform::LogCapture log;
    int levels = 0;
    for (const auto& stage : assets->LoadAll<Configs::StageData>()) {
        for (const auto& level : *stage->LevelData) {
            ++levels;
            std::string error;
            // Loading comes before Instantiate, which looks up the map by the same name: a
            // successful load leaves the template there, a refused one does not.
            const auto definition = LevelMapLoader::Load(engine.Resources(), level->Map, &error);
            ASSERT_TRUE(definition) << error;
            // Ties the map's path to the level's id: a level with the Id 9-9 must use
            // Levels/9-9.tmj. A level without an id is compared with "Levels/.tmj".
            EXPECT_EQ(definition->File, "Levels/" + level->Id.value_or("") + ".tmj");
            auto& root = engine.Instantiate(level->Map);
            const auto* map = root.GetComponent<Main::Levels::LevelMap>();
            ASSERT_TRUE(map);
            EXPECT_GT(map->LevelLength(), 20) << level->Map;
            // Compares the built level with the definition it came from, so a coin lost or doubled
            // while building shows up. The cast avoids comparing an unsigned size with a signed
            // count.
            EXPECT_EQ(static_cast<std::int32_t>(map->Coins().size()), definition->CoinsCount());
            EXPECT_GT(definition->CoinsCount(), 0);
            EXPECT_EQ(map->LivesBoxes().size(), 1u) << level->Map;
            EXPECT_EQ(map->CoinsBoxes().size(), 1u) << level->Map;
            // Magnets are the last stage's idea: a level holds one, or none.
            EXPECT_LE(map->MagnetBonuses().size(), 1u) << level->Map;
            EXPECT_TRUE(map->PromoCodeBox());
            // Removes this level before the next one is built, so that maps do not pile up in the
            // one scene.
            root.Destroy();
        }
    }
    // With no stages or no levels the loops would check nothing and the test would pass; this
    // makes empty content a failure.
    EXPECT_GT(levels, 0);
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry, so an empty list is never read from.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

} // namespace Morvane::Tests
