/*
 * Builds the scene objects of a level from its map definition. Make wraps the definition in a
 * template whose callback runs Build on a root object. Build first gathers the ground boxes in
 * world coordinates, then makes one child per map object with its colliders, behaviour components
 * and pictures, and finally hands the pointers it collected to a LevelMap component on the root.
 * DressGround is a separate pass over a level already built: it finds the ground pictures by name
 * and swaps them for a stage's own.
 */
#include "gameplay/Levels/LevelMapTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/Bonuses/CoinsBox.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/LivesBox.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Bonuses/PromoCodeBox.h"
#include "gameplay/Levels/EndLevelTrigger.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/Obstacle.h"
#include "gameplay/Levels/ObstacleLook.h"
#include "gameplay/Other/DestroyHandler.h"
#include "gameplay/Other/DestroyOnTriggerEnter.h"
#include "gameplay/Other/DestroyOnTriggerEnterWithDelay.h"
#include "gameplay/Other/MoveAndDestroyOnTriggerEnter.h"
#include "gameplay/Other/MoveToTarget.h"
#include "gameplay/Pickups/Coin.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"

namespace Source::Scripts::Main::Levels {
namespace {

// The look of each kind: a picture, or an animator whose "Open" trigger opens a box.
struct Look {
    // Null when the kind is animated or has no look; AddLook uses the animator when both are set.
    const char* sprite;
    const char* animator;
    platform::SortingLayer layer;
};

// Chosen by map object kind; the LookOf that takes an ObstacleKind is a different overload, used
// for obstacle pictures.
Look LookOf(MapObjectKind kind)
{
    switch (kind) {
    case MapObjectKind::Ground:
        return {"Sprites/Level/ground", nullptr, platform::SortingLayer::Level};
    case MapObjectKind::Obstacle:
        return {"Sprites/Level/obstacle", nullptr, platform::SortingLayer::Level};
    case MapObjectKind::Coin:
        return {"Sprites/Level/coin", nullptr, platform::SortingLayer::PickUps};
    case MapObjectKind::CoinsBox:
        return {nullptr, "Animations/CoinsBox", platform::SortingLayer::PickUps};
    case MapObjectKind::LivesBox:
        return {nullptr, "Animations/LivesBox", platform::SortingLayer::PickUps};
    case MapObjectKind::PromoCodeBox:
        return {nullptr, "Animations/PromoCodeBox", platform::SortingLayer::PickUps};
    case MapObjectKind::MagnetBonus:
        return {"Sprites/Level/magnet", nullptr, platform::SortingLayer::PickUps};
    case MapObjectKind::DoubleJumpBonus:
        return {"Sprites/Level/double-jump", nullptr, platform::SortingLayer::PickUps};
    // Markers without a look: both pointers stay null, so AddLook would make no child for them.
    case MapObjectKind::PlayerSpawnPoint:
    case MapObjectKind::EndLevelTrigger:
        break;
    }
    return {nullptr, nullptr, platform::SortingLayer::Level};
}

// The scene name for map objects that were given none.
const char* NameOf(MapObjectKind kind)
{
    switch (kind) {
    case MapObjectKind::Ground:
        return "Ground";
    case MapObjectKind::Obstacle:
        return "Obstacle";
    case MapObjectKind::Coin:
        return "Coin";
    case MapObjectKind::CoinsBox:
        return "CoinsBox";
    case MapObjectKind::LivesBox:
        return "LivesBox";
    case MapObjectKind::MagnetBonus:
        return "MagnetBonus";
    case MapObjectKind::DoubleJumpBonus:
        return "DoubleJumpBonus";
    case MapObjectKind::PromoCodeBox:
        return "PromoCodeBox";
    case MapObjectKind::PlayerSpawnPoint:
        return "PlayerSpawnPoint";
    case MapObjectKind::EndLevelTrigger:
        return "EndLevelTrigger";
    }
    return "Object";
}

// A picture fitted to a rectangle of its object, on a child of its own so that colliders keep
// the object's scale while the picture is stretched. Returns the child's animator, if any.
platform::Animator* AddLook(platform::SceneObject& object, MapObjectKind kind, const MapBox& area, const char* spriteOverride = nullptr)
{
    Look look = LookOf(kind);
    // Replaces the picture only. A kind with an animator would still take the animator branch
    // below, so overrides matter just for ground and obstacles.
    if (spriteOverride)
        look.sprite = spriteOverride;
    if (!look.sprite && !look.animator)
        return nullptr;
    platform::ResourceStore& store = object.GetEngine().Resources();
    platform::SceneObject& child = object.CreateChild("Look");
    // The area is relative to the object, not to the world.
    child.SetLocalPosition({area.Center.x, area.Center.y, 0});
    auto& renderer = child.AddComponent<platform::SpriteRenderer>();
    renderer.SetLayer(look.layer);
    platform::Animator* animator = nullptr;
    // Kept beyond the branches because the child's scale is worked out from its world size: a 3 by
    // 1 area with a 1.5 by 2 picture gives a scale of 2 by 0.5.
    std::shared_ptr<platform::Sprite> sprite;
    if (look.animator) {
        animator = &child.AddComponent<platform::Animator>();
        animator->SetController(store.Load<platform::AnimatorController>(look.animator));
        // Read after the controller is set, since the picture to be measured comes from it.
        sprite = animator->CurrentSprite();
    } else {
        sprite = store.LoadSprite(look.sprite);
        renderer.SetSprite(sprite);
    }
    // Pictures without pixels (no decoder, as in tests) keep their scale.
    if (sprite && sprite->WorldSize().x > 0 && sprite->WorldSize().y > 0)
        child.SetLocalScale({area.Size.x / sprite->WorldSize().x, area.Size.y / sprite->WorldSize().y, 1});
    return animator;
}

// The ground's tile is laid side by side along a piece, twice as wide as the piece is high (give
// or take what makes the tiles fit), instead of one picture stretched over the whole piece. An
// end with no ground beside it shows the dark inner wall of a pit.
constexpr float GroundTileAspect = 2;
// These three names are also what DressGround compares against, so tiles must be loaded under them
// to be found again.
constexpr const char* GroundTile = "Sprites/Level/ground";
constexpr const char* GroundLeftEnd = "Sprites/Level/ground-end-left";
constexpr const char* GroundRightEnd = "Sprites/Level/ground-end-right";
// Each tile reaches this far into the next (2 px at the run's zoom): drawn scaled, a picture's
// outermost column is blended with what lies beyond it, and tiles that only touched showed a
// thin line of the sky between them.
constexpr float GroundTileOverlap = 0.02f;
// Pieces closer than this side by side are one ground.
constexpr float GroundJoinTolerance = 0.02f;

// The piece must be an element of ground itself, not a copy: it is left out by address. A copy
// would meet its own edge in the list, count as its own neighbour, and no end would ever be open.
bool HasGroundBeside(const MapBox& piece, float edgeX, const std::vector<MapBox>& ground)
{
    for (const MapBox& other : ground) {
        if (&other == &piece)
            continue;
        const float left = other.Center.x - other.Size.x / 2;
        const float right = other.Center.x + other.Size.x / 2;
        // Either edge of the other piece may meet edgeX, or the piece may span it. With edgeX 10,
        // a piece from 10.01 to 14 touches and one from 8 to 12 spans it, while one from 10.05 to
        // 14 leaves a gap.
        const bool touches = std::fabs(left - edgeX) <= GroundJoinTolerance || std::fabs(right - edgeX) <= GroundJoinTolerance
                             || (left < edgeX && right > edgeX);
        // Only tops are compared. Beside a piece with its top at 2, ground with its top at 3
        // covers the end, but ground with its top at 1.5 leaves it open.
        const bool level = std::fabs((other.Center.y + other.Size.y / 2) - (piece.Center.y + piece.Size.y / 2)) <= GroundJoinTolerance
                           || other.Center.y + other.Size.y / 2 > piece.Center.y + piece.Size.y / 2;
        if (touches && level)
            return true;
    }
    return false;
}

// Takes the same piece twice: box, relative to the object, places the tiles, while world, an
// element of ground, is used to look for neighbours.
void AddGroundLooks(platform::SceneObject& object, const MapBox& box, const MapBox& world, const std::vector<MapBox>& ground)
{
    // A piece 10 wide and 2 high gives 10 / 4 = 2.5, rounded to 3 tiles of about 3.33 each. A
    // piece 1 wide and 2 high rounds to 0 and is raised to one tile. The 0.01 floor keeps a flat
    // piece from dividing by zero.
    const int tiles = std::max(1, static_cast<int>(std::lround(box.Size.x / std::max(box.Size.y * GroundTileAspect, 0.01f))));
    const float width = box.Size.x / static_cast<float>(tiles);
    const bool openLeft = !HasGroundBeside(world, world.Center.x - world.Size.x / 2, ground);
    const bool openRight = !HasGroundBeside(world, world.Center.x + world.Size.x / 2, ground);
    for (int i = 0; i < tiles; ++i) {
        const char* sprite = GroundTile;
        // The left end is tested first, so a piece of a single tile with both ends open gets the
        // left picture.
        if (i == 0 && openLeft)
            sprite = GroundLeftEnd;
        else if (i == tiles - 1 && openRight)
            sprite = GroundRightEnd;
        // The last tile is not widened, so the pictures end exactly where the piece does.
        const bool inner = i + 1 < tiles;
        // Moving the centre by half the overlap keeps the left edge in place and extends only the
        // right. For a piece 6 wide centred on 0 with 3 tiles, the first is centred at -1.99 and
        // 2.02 wide, from -3 to -0.98.
        const MapBox tile{{box.Center.x - box.Size.x / 2 + width * (static_cast<float>(i) + 0.5f) + (inner ? GroundTileOverlap / 2 : 0), box.Center.y},
            {width + (inner ? GroundTileOverlap : 0), box.Size.y}};
        AddLook(object, MapObjectKind::Ground, tile, sprite);
    }
}

// Adds the object's position only, without rotation or scale, so that boxes of different objects
// can be compared.
MapBox InWorld(const MapObject& definition, const MapBox& box)
{
    return {{definition.Position.x + box.Center.x, definition.Position.y + box.Center.y}, box.Size};
}

// The box is relative to the object and may lie off its origin, which lets one object carry
// several. Only ground passes false for trigger.
platform::BoxCollider2D& AddBox(platform::SceneObject& object, const MapBox& box, bool trigger, std::string_view layer)
{
    auto& collider = object.AddComponent<platform::BoxCollider2D>();
    collider.SetOffset(box.Center);
    collider.SetSize(box.Size);
    collider.SetTrigger(trigger);
    collider.SetLayer(layer);
    return collider;
}

// The touching area of a pick-up: a circle when drawn as one, else its rectangle.
void AddTouchArea(platform::SceneObject& object, const MapObject& definition)
{
    // The radius comes from the width alone, so both sizes must be exactly equal; an ellipse of 2
    // by 1 gets the rectangle.
    if (definition.Shape == MapShape::Ellipse && definition.Bounds.Size.x == definition.Bounds.Size.y) {
        auto& circle = object.AddComponent<platform::CircleCollider2D>();
        circle.SetRadius(definition.Bounds.Size.x / 2);
        circle.SetTrigger(true);
        circle.SetLayer("PickUp");
        return;
    }
    AddBox(object, definition.Bounds, true, "PickUp");
}

// The handler is made first because the component that reacts to the touch is constructed with a
// reference to it, directly or beside a mover.
void AddRemoval(platform::SceneObject& object, const RemovalSettings& removal)
{
    auto& handler = object.AddComponent<Other::DestroyHandler>();
    switch (removal.Kind) {
    case RemovalKind::Instant:
        object.AddComponent<Other::DestroyOnTriggerEnter>(handler);
        return;
    case RemovalKind::Delayed:
        object.AddComponent<Other::DestroyOnTriggerEnterWithDelay>(handler, removal.Delay);
        return;
    case RemovalKind::Flight: {
        auto& mover = object.AddComponent<Other::MoveToTarget>(removal.MoveTime, removal.MinScale);
        object.AddComponent<Other::MoveAndDestroyOnTriggerEnter>(mover, handler);
        return;
    }
    }
}

// Makes two passes over the objects, ground boxes first, because a piece's ends and an obstacle's
// picture depend on ground that may come later in the map.
void Build(platform::SceneObject& root, const LevelMapDefinition& map)
{
    // Filled while the objects are made; it holds plain pointers to them and their components.
    LevelMap::Parts parts;
    // Complete before the second pass takes references into it; growing the vector later could
    // move its elements and leave those references dangling.
    std::vector<MapBox> ground;
    for (const MapObject& definition : map.Objects)
        if (definition.Kind == MapObjectKind::Ground)
            for (const MapBox& box : definition.Boxes)
                ground.push_back(InWorld(definition, box));
    // Follows the first pass box by box, so both loops must visit the ground in the same order. A
    // ground object with two boxes uses 0 and 1, and the next ground object starts at 2, whatever
    // lies between them.
    std::size_t groundIndex = 0;
    for (const MapObject& definition : map.Objects) {
        platform::SceneObject& object = root.CreateChild(definition.Name.empty() ? NameOf(definition.Kind) : definition.Name);
        object.SetPosition({definition.Position.x, definition.Position.y, 0});
        switch (definition.Kind) {
        case MapObjectKind::Ground:
            for (const MapBox& box : definition.Boxes) {
                AddBox(object, box, false, "Ground");
                AddGroundLooks(object, box, ground[groundIndex++], ground);
            }
            break;
        case MapObjectKind::Obstacle:
            // An obstacle without boxes is round, with its radius taken from the width of its
            // bounds; the loop below then does nothing.
            if (definition.Boxes.empty()) {
                auto& circle = object.AddComponent<platform::CircleCollider2D>();
                circle.SetRadius(definition.Bounds.Size.x / 2);
                circle.SetTrigger(true);
                circle.SetLayer("Obstacle");
                AddLook(object, definition.Kind, definition.Bounds, LookOf(ObstacleKind::Round).Sprite);
            }
            for (const MapBox& box : definition.Boxes) {
                AddBox(object, box, true, "Obstacle");
                // The picture is chosen by where the box lies relative to the ground, which needs
                // world coordinates; the collider and the look still use the local box.
                const MapBox world = InWorld(definition, box);
                AddLook(object, definition.Kind, box, LookOf(KindOfBox(world.Center, world.Size, ground)).Sprite);
            }
            // One component for the whole object, however many boxes it has.
            object.AddComponent<Obstacle>();
            break;
        case MapObjectKind::Coin: {
            auto& circle = object.AddComponent<platform::CircleCollider2D>();
            // The smaller side keeps the circle within the bounds: 1 by 0.8 gives a radius of 0.4.
            circle.SetRadius(std::min(definition.Bounds.Size.x, definition.Bounds.Size.y) / 2);
            circle.SetTrigger(true);
            circle.SetLayer("PickUp");
            auto& handler = object.AddComponent<Other::DestroyHandler>();
            // A coin gets both the instant removal and the flight, sharing one handler, and Coin
            // receives pointers to both. The definition's removal kind is not consulted here, only
            // its flight settings.
            auto& instant = object.AddComponent<Other::DestroyOnTriggerEnter>(handler);
            auto& mover = object.AddComponent<Other::MoveToTarget>(definition.Removal.MoveTime, definition.Removal.MinScale);
            auto& flight = object.AddComponent<Other::MoveAndDestroyOnTriggerEnter>(mover, handler);
            parts.Coins.push_back(&object.AddComponent<Coin>(circle, &instant, &flight));
            AddLook(object, definition.Kind, definition.Bounds);
            break;
        }
        case MapObjectKind::CoinsBox:
            AddTouchArea(object, definition);
            // AddLook runs as an argument, so the look and its animator exist before the box
            // component that receives the animator is constructed.
            parts.CoinsBoxes.push_back(
                &object.AddComponent<Bonuses::CoinsBox>(definition.Id, definition.Amount, AddLook(object, definition.Kind, definition.Bounds)));
            AddRemoval(object, definition.Removal);
            break;
        case MapObjectKind::LivesBox:
            AddTouchArea(object, definition);
            parts.LivesBoxes.push_back(
                &object.AddComponent<Bonuses::LivesBox>(definition.Id, definition.Amount, AddLook(object, definition.Kind, definition.Bounds)));
            AddRemoval(object, definition.Removal);
            break;
        case MapObjectKind::PromoCodeBox:
            AddTouchArea(object, definition);
            // A single slot, like the spawn point and the end trigger below: a later object of the
            // same kind replaces the earlier one in parts.
            parts.PromoCodeBox = &object.AddComponent<Bonuses::PromoCodeBox>(definition.Id, AddLook(object, definition.Kind, definition.Bounds));
            AddRemoval(object, definition.Removal);
            break;
        case MapObjectKind::MagnetBonus:
            AddTouchArea(object, definition);
            parts.MagnetBonuses.push_back(&object.AddComponent<Bonuses::MagnetBonusView>());
            AddRemoval(object, definition.Removal);
            // The look here is a plain picture, so there is no animator to pass to the view and
            // the result is dropped.
            AddLook(object, definition.Kind, definition.Bounds);
            break;
        case MapObjectKind::DoubleJumpBonus:
            AddTouchArea(object, definition);
            parts.DoubleJumpBonuses.push_back(&object.AddComponent<Bonuses::DoubleJumpBonusView>());
            AddRemoval(object, definition.Removal);
            AddLook(object, definition.Kind, definition.Bounds);
            break;
        case MapObjectKind::PlayerSpawnPoint:
            // The object itself is the spawn point; it gets no collider, component or picture.
            parts.PlayerSpawnPoint = &object;
            break;
        case MapObjectKind::EndLevelTrigger:
            AddBox(object, definition.Bounds, true, "Trigger");
            parts.EndLevelTrigger = &object.AddComponent<Services::EndLevelTrigger>();
            break;
        }
    }
    // Added last, as parts is complete only once every object has been made.
    root.AddComponent<LevelMap>(parts);
}

} // namespace

// Matches tiles by picture name, so a tile already showing a picture of another name is left
// alone.
void LevelMapTemplate::DressGround(platform::SceneObject& level, const std::vector<std::shared_ptr<platform::Sprite>>& stageGround)
{
    // The order is the contract with stageGround: middle tile, left end, right end. A shorter list
    // or a null entry leaves the matching tiles as they are, and entries past the third are
    // ignored.
    constexpr std::string_view Own[] = {GroundTile, GroundLeftEnd, GroundRightEnd};
    // Every tile is sized to its piece from its picture: a stage's tile has the same size.
    for (platform::SpriteRenderer* renderer : level.GetComponentsInChildren<platform::SpriteRenderer>(true)) {
        const auto& sprite = renderer->GetSprite();
        if (!sprite)
            continue;
        for (std::size_t i = 0; i < std::size(Own) && i < stageGround.size(); ++i)
            if (stageGround[i] && sprite->Name() == Own[i])
                renderer->SetSprite(stageGround[i]);
    }
}

// The map must not be null, as its file name is read at once. The template shares ownership of the
// definition, which therefore lives as long as the callback and is only read by it.
platform::Template LevelMapTemplate::Make(std::shared_ptr<const LevelMapDefinition> map)
{
    // Copied out before the capture below moves the pointer away and leaves map empty.
    std::string name = map->File;
    return platform::Template{std::move(name), [map = std::move(map)](platform::SceneObject& root) { Build(root, *map); }};
}

} // namespace Source::Scripts::Main::Levels
