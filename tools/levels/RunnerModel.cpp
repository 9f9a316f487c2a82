#include "tools/levels/RunnerModel.h"

#include <algorithm>
#include <cmath>

namespace Morvane::Levels {

using Source::Scripts::Main::Levels::LevelMapDefinition;
using Source::Scripts::Main::Levels::MapObject;
using Source::Scripts::Main::Levels::MapObjectKind;
using Source::Scripts::Main::Levels::MapShape;

namespace {

// Box2D's polygons carry a skin of a centimetre: a touch is reported that far out, and the
// capsule comes to rest half of it above the ground.
constexpr float Skin = 0.02f;
constexpr float RestAbove = 0.005f;
// A ground top this far above the feet is stepped onto (the physics pushes the capsule up);
// higher, the ground is a wall.
constexpr float StepOnto = 0.1f;
// How far below a ground corner ahead the feet may be and still be lifted onto it.
constexpr float ToeHold = 0.02f;

RunnerModel::Rect WorldRect(const MapObject& object, const Source::Scripts::Main::Levels::MapBox& box)
{
    const float x = object.Position.x + box.Center.x;
    const float y = object.Position.y + box.Center.y;
    return {x - box.Size.x / 2, y - box.Size.y / 2, x + box.Size.x / 2, y + box.Size.y / 2};
}

std::vector<RunnerModel::Rect> Solid(const MapObject& object)
{
    std::vector<RunnerModel::Rect> rects;
    for (const auto& box : object.Boxes)
        rects.push_back(WorldRect(object, box));
    if (rects.empty())
        rects.push_back(WorldRect(object, object.Bounds));
    return rects;
}

// The distance between the capsule's core (an upright segment) and a rectangle.
float Distance(float x, float y, const RunnerModel::Rect& rect)
{
    const float half = RunnerModel::HalfHeight - RunnerModel::Radius;
    const float dx = std::max({rect.left - x, 0.0f, x - rect.right});
    const float dy = std::max({rect.bottom - (y + half), 0.0f, (y - half) - rect.top});
    return std::hypot(dx, dy);
}

float Distance(float x, float y, const RunnerModel::Circle& circle)
{
    const float half = RunnerModel::HalfHeight - RunnerModel::Radius;
    const float nearest = std::clamp(circle.y, y - half, y + half);
    return std::hypot(circle.x - x, circle.y - nearest) - circle.radius;
}

bool Touches(float x, float y, const RunnerModel::Rect& rect) { return Distance(x, y, rect) < RunnerModel::Radius + Skin; }

bool CircleOverlaps(float cx, float cy, float radius, const RunnerModel::Rect& rect)
{
    const float dx = std::max({rect.left - cx, 0.0f, cx - rect.right});
    const float dy = std::max({rect.bottom - cy, 0.0f, cy - rect.top});
    return dx * dx + dy * dy < radius * radius;
}

int BonusEnd(int frame, int duration) { return frame + duration; }

} // namespace

RunnerModel::Tuning RunnerModel::Tuning::From(const Source::Scripts::Configs::PlayerData& player, float gravity)
{
    Tuning tuning;
    tuning.speed = player.MoveSpeed;
    tuning.gravity = gravity;
    tuning.jumpSpeed = std::sqrt(std::fabs(player.JumpHeight * gravity * 2));
    tuning.doubleJumpSpeed = std::sqrt(std::fabs(player.DoubleJumpHeight * gravity * 2));
    tuning.minVelocity = player.MinVelocity;
    tuning.maxJumps = player.MaxJumpsCount;
    if (player.DoubleJumpBonusConfig) {
        tuning.doubleJumpMaxJumps = player.DoubleJumpBonusConfig->MaxJumpsCount;
        tuning.doubleJumpFrames = static_cast<int>(std::lround(player.DoubleJumpBonusConfig->Duration / FrameSeconds));
    }
    if (player.MagnetBonusConfig) {
        tuning.magnetFrames = static_cast<int>(std::lround(player.MagnetBonusConfig->Duration / FrameSeconds));
        tuning.magnetRadiusFactor = player.MagnetBonusConfig->RadiusMultiplier;
    }
    tuning.probeRadius = player.GroundCheckRadius;
    tuning.probeOffsetX = player.GroudCheckOffset.x;
    tuning.probeOffsetY = player.GroudCheckOffset.y;
    return tuning;
}

RunnerModel::Course RunnerModel::Course::From(const LevelMapDefinition& map)
{
    Course course;
    for (const MapObject& object : map.Objects) {
        switch (object.Kind) {
        case MapObjectKind::Ground:
            for (const Rect& rect : Solid(object))
                course.ground.push_back(rect);
            break;
        case MapObjectKind::Obstacle: {
            Hazard hazard{object.MapId, object.Name, {}, {}};
            if (object.Shape == MapShape::Ellipse && object.Boxes.empty())
                hazard.circles.push_back({object.Position.x + object.Bounds.Center.x, object.Position.y + object.Bounds.Center.y,
                    std::min(object.Bounds.Size.x, object.Bounds.Size.y) / 2});
            else
                hazard.boxes = Solid(object);
            course.hazards.push_back(std::move(hazard));
            break;
        }
        case MapObjectKind::Coin:
            course.coins.push_back({object.Position.x + object.Bounds.Center.x, object.Position.y + object.Bounds.Center.y,
                std::min(object.Bounds.Size.x, object.Bounds.Size.y) / 2});
            course.coinIds.push_back(object.MapId);
            break;
        case MapObjectKind::DoubleJumpBonus:
            course.doubleJumps.push_back({object.MapId, WorldRect(object, object.Bounds)});
            break;
        case MapObjectKind::MagnetBonus:
            course.magnets.push_back({object.MapId, WorldRect(object, object.Bounds)});
            break;
        case MapObjectKind::PlayerSpawnPoint:
            course.startX = object.Position.x;
            course.startY = object.Position.y;
            break;
        case MapObjectKind::EndLevelTrigger:
            course.finish = WorldRect(object, object.Bounds);
            course.hasFinish = true;
            break;
        default:
            break;
        }
    }
    return course;
}

RunnerModel::RunnerModel(Course course, Tuning tuning) : _course(std::move(course)), _tuning(tuning)
{
    _floor = 0;
    for (std::size_t i = 0; i < _course.ground.size(); ++i)
        _floor = i == 0 ? _course.ground[i].bottom : std::min(_floor, _course.ground[i].bottom);
    for (const Hazard& hazard : _course.hazards)
        for (const Rect& rect : hazard.boxes)
            _floor = std::min(_floor, rect.bottom);

    // Columns a metre wide from the spawn point to the finish and a little beyond; a shape goes
    // into every column whose character could touch it (with a magnet's widest coin reach).
    _columnsStart = std::floor(_course.startX) - 2;
    const float end = std::max(_course.startX, _course.finish.right) + 4;
    const auto count = static_cast<std::size_t>(std::clamp(end - _columnsStart, 1.0f, 100000.0f));
    _columns.resize(count);
    const auto spread = [&](float left, float right, auto member, std::uint32_t index) {
        const float reach = Radius + 1.0f;
        const auto from = static_cast<long>(std::floor(left - reach - _columnsStart));
        const auto to = static_cast<long>(std::floor(right + reach - _columnsStart));
        for (long c = std::max(from, 0L); c <= to && c < static_cast<long>(count); ++c)
            (_columns[static_cast<std::size_t>(c)].*member).push_back(index);
    };
    for (std::uint32_t i = 0; i < _course.ground.size(); ++i)
        spread(_course.ground[i].left, _course.ground[i].right, &Column::ground, i);
    for (std::uint32_t i = 0; i < _course.hazards.size(); ++i) {
        for (const Rect& rect : _course.hazards[i].boxes)
            spread(rect.left, rect.right, &Column::hazards, i);
        for (const Circle& circle : _course.hazards[i].circles)
            spread(circle.x - circle.radius, circle.x + circle.radius, &Column::hazards, i);
    }
    for (std::uint32_t i = 0; i < _course.coins.size(); ++i) {
        const float reach = _course.coins[i].radius * _tuning.magnetRadiusFactor;
        spread(_course.coins[i].x - reach, _course.coins[i].x + reach, &Column::coins, i);
    }
    for (Column& column : _columns)
        for (auto* list : {&column.ground, &column.hazards, &column.coins}) {
            std::ranges::sort(*list);
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
}

const RunnerModel::Column& RunnerModel::At(float x) const
{
    static const Column none;
    const float c = std::floor(x - _columnsStart);
    if (c < 0 || c >= static_cast<float>(_columns.size()))
        return none;
    return _columns[static_cast<std::size_t>(c)];
}

bool RunnerModel::Grounded(const Body& body) const
{
    const float cx = body.x + _tuning.probeOffsetX;
    const float cy = body.y - HalfHeight + _tuning.probeRadius + _tuning.probeOffsetY;
    return std::ranges::any_of(At(body.x).ground,
        [&](std::uint32_t i) { return CircleOverlaps(cx, cy, _tuning.probeRadius, _course.ground[i]); });
}

RunnerModel::Body RunnerModel::Start() const
{
    Body body;
    body.x = _course.startX;
    body.y = _course.startY;
    // The character settles on the ground below the spawn point before the run starts.
    float top = -1e9f;
    for (const Rect& rect : _course.ground)
        if (rect.left <= body.x && body.x <= rect.right && rect.top <= body.y - HalfHeight + 0.01f)
            top = std::max(top, rect.top);
    if (top > -1e9f)
        body.y = top + HalfHeight + RestAbove;
    body.velocity = _tuning.minVelocity;
    body.bodyVelocity = _tuning.minVelocity;
    body.grounded = Grounded(body);
    return body;
}

RunnerModel::StepResult RunnerModel::Step(Body& body, int frame, bool tap, std::vector<std::size_t>* coins) const
{
    const auto dt = static_cast<float>(FrameSeconds);
    // Input: a tap jumps when a jump is left; a refused one still counts.
    if (tap) {
        const int before = body.jumps;
        ++body.jumps;
        const bool doubleJump = frame < body.doubleJumpUntil;
        const int allowance = doubleJump ? _tuning.doubleJumpMaxJumps : _tuning.maxJumps;
        if (body.jumps <= allowance)
            body.velocity = before == 0 ? _tuning.jumpSpeed : _tuning.doubleJumpSpeed;
    }

    // The physics step: the body moves by the speeds set last frame, and rests on what it
    // lands on.
    const float previousFeet = body.y - HalfHeight;
    body.x += _tuning.speed * dt;
    body.y += body.bodyVelocity * dt;
    const Column& column = At(body.x);
    for (const std::uint32_t index : column.ground) {
        const Rect& rect = _course.ground[index];
        if (!Touches(body.x, body.y, rect))
            continue;
        const float feet = body.y - HalfHeight;
        if (rect.top - feet > StepOnto && rect.top - previousFeet > StepOnto * 0.5f) {
            return {Outcome::Blocked, 0, "the ground"};
        }
        // Ground ahead whose corner the rounded bottom meets below its top pushes the character
        // back and down (into the gap before it), not up onto it.
        if (body.x < rect.left && rect.top - feet > ToeHold)
            return {Outcome::Blocked, 0, "the edge of the ground"};
        // Lifted out onto the top, or onto the corner when the rounded bottom hangs over it.
        const float dx = std::max({rect.left - body.x, 0.0f, body.x - rect.right});
        const float reach = Radius + RestAbove;
        const float lift = std::sqrt(std::max(0.0f, reach * reach - dx * dx));
        body.y = std::max(body.y, rect.top + lift + (HalfHeight - Radius));
    }
    for (const std::uint32_t index : column.hazards) {
        const Hazard& hazard = _course.hazards[index];
        const bool hit = std::ranges::any_of(hazard.boxes, [&](const Rect& rect) { return Touches(body.x, body.y, rect); })
            || std::ranges::any_of(hazard.circles, [&](const Circle& circle) { return Distance(body.x, body.y, circle) < Radius; });
        if (hit)
            return {Outcome::Hit, hazard.mapId, hazard.name};
    }
    bool doubleJumpTaken = false;
    for (std::size_t i = 0; i < _course.doubleJumps.size() && i < 64; ++i)
        if (!(body.taken & (std::uint64_t{1} << i)) && Touches(body.x, body.y, _course.doubleJumps[i].area)) {
            body.taken |= std::uint64_t{1} << i;
            // Each pick-up is a bonus with its own time, and the first to run out ends the double
            // jump: a pick-up while one runs adds nothing.
            if (frame >= body.doubleJumpUntil)
                body.doubleJumpUntil = BonusEnd(frame, _tuning.doubleJumpFrames);
            doubleJumpTaken = true;
        }
    for (std::size_t i = 0; i < _course.magnets.size() && i + _course.doubleJumps.size() < 64; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << (i + _course.doubleJumps.size());
        if (!(body.taken & bit) && Touches(body.x, body.y, _course.magnets[i].area)) {
            body.taken |= bit;
            if (frame >= body.magnetUntil)
                body.magnetUntil = BonusEnd(frame, _tuning.magnetFrames);
        }
    }
    if (coins) {
        const float factor = frame < body.magnetUntil ? _tuning.magnetRadiusFactor : 1.0f;
        for (const std::uint32_t i : column.coins) {
            const Circle& coin = _course.coins[i];
            if (Distance(body.x, body.y, Circle{coin.x, coin.y, coin.radius * factor}) < Radius)
                coins->push_back(i);
        }
    }
    if (_course.hasFinish && Touches(body.x, body.y, _course.finish))
        return {Outcome::Won, 0, ""};
    if (body.y < _floor - 5)
        return {Outcome::Fell, 0, "the bottom of the level"};

    // The jump service, then the move service that hands its speed to the body.
    body.grounded = Grounded(body);
    if (body.grounded) {
        if (body.velocity < 0)
            body.jumps = 0;
        if (body.velocity < _tuning.minVelocity)
            body.velocity = _tuning.minVelocity;
    } else {
        body.velocity += _tuning.gravity * dt;
    }
    body.bodyVelocity = body.velocity;
    // The pick-up's touch reaches the jump service after this frame's speeds are handed on: a
    // fresh set of jumps in the air, and a rise in progress stops from the next step on.
    if (doubleJumpTaken) {
        body.jumps = 0;
        body.velocity = _tuning.minVelocity;
    }
    return {};
}

} // namespace Morvane::Levels
