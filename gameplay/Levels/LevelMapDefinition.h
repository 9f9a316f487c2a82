#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/ResourceStore.h"
#include "platform/Vector.h"

namespace Source::Scripts::Main::Levels {

// What a level map may hold, by the type its objects carry in the map file.
enum class MapObjectKind {
    Ground,
    Obstacle,
    Coin,
    CoinsBox,
    LivesBox,
    MagnetBonus,
    DoubleJumpBonus,
    PromoCodeBox,
    PlayerSpawnPoint,
    EndLevelTrigger,
};

// How a touched pick-up leaves the level.
enum class RemovalKind { Instant, Delayed, Flight };

struct RemovalSettings {
    RemovalKind Kind = RemovalKind::Instant;
    float Delay = 0.5f;     // seconds, for Delayed
    float MoveTime = 0.5f;  // seconds, for Flight
    float MinScale = 0.05f; // for Flight
};

// An axis-aligned rectangle in world units, relative to its object's position.
struct MapBox {
    platform::Vector2 Center;
    platform::Vector2 Size;
};

enum class MapShape { Rectangle, Ellipse, Point, Polygon };

// One object of a level map, in world units (metres, y upwards).
struct MapObject {
    MapObjectKind Kind = MapObjectKind::Ground;
    // The object's id and name in the map file, for messages.
    std::int64_t MapId = 0;
    std::string Name;
    MapShape Shape = MapShape::Rectangle;
    // A rectangle's or an ellipse's centre, a point, or a polygon's first point.
    platform::Vector2 Position;
    // The bounding rectangle, relative to the position.
    MapBox Bounds;
    // Ground and obstacles: the solid or touching rectangles the shape is made of, relative
    // to the position. An obstacle drawn as a circle has none (its bounds are the circle's).
    std::vector<MapBox> Boxes;
    // Boxes: the id their level's progress remembers them by.
    std::string Id;
    // Coins boxes: coins; lives boxes: lives.
    std::int32_t Amount = 0;
    RemovalSettings Removal;
};

// A level map as read from its Tiled file: checked once, then built as often as the level is
// played. Kept in the resource store next to the map's template, at the same path.
struct LevelMapDefinition {
    static constexpr std::string_view ContentTypeName = "LevelMapDefinition";

    // The map's file, relative to the content folder ("Levels/1-1.tmj").
    std::string File;
    float PixelsPerMetre = 100;
    // In the order of the map's layers and objects.
    std::vector<MapObject> Objects;

    // The coins a play can collect: the level's coin total.
    std::int32_t CoinsCount() const;

    // Maps are .tmj files read by LevelMapLoader; a .json record at a map's path is not one.
    static std::shared_ptr<LevelMapDefinition> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Main::Levels
