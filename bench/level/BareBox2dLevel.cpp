/*
 * Turns a map's item list into a b2World and moves the character through it one fixed step at a
 * time. The world owns every body, and the pointer kept to the character's is valid as long as the
 * world. No contact listener is set, so touching a coin or an obstacle has no effect beyond the
 * physics.
 */
#include "level/BareBox2dLevel.h"

#include <box2d/box2d.h>

namespace Morvane::Bench {
namespace {

// As the game's physics world steps.
constexpr float FixedStep = 1.0f / 60.0f;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;

b2Vec2 ToBox2d(platform::Vector2 v) { return {v.x, v.y}; }

void AddBox(b2Body& body, platform::Vector2 centre, platform::Vector2 size, bool sensor)
{
    b2PolygonShape shape;
    shape.SetAsBox(size.x / 2, size.y / 2, ToBox2d(centre), 0);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = sensor;
    fixture.friction = 0;
    fixture.density = 1;
    body.CreateFixture(&fixture);
}

void AddCircle(b2Body& body, platform::Vector2 centre, float radius, bool sensor)
{
    b2CircleShape shape;
    shape.m_p = ToBox2d(centre);
    shape.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = sensor;
    fixture.friction = 0;
    fixture.density = 1;
    body.CreateFixture(&fixture);
}

} // namespace

BareBox2dLevel::BareBox2dLevel(const BenchMap& map) : _world(std::make_unique<b2World>(b2Vec2(0, -9.81f)))
{
    b2BodyDef staticDefinition;
    b2Body& statics = *_world->CreateBody(&staticDefinition);
    for (const MapItem& item : map.items) {
        // A sensor reports overlap without pushing, so the ground alone can hold the character up
        // or stop it.
        const bool sensor = item.kind != MapItemKind::Ground;
        if (item.round)
            AddCircle(statics, item.at, item.size.x / 2, sensor);
        else
            AddBox(statics, item.at, item.size, sensor);
    }

    // The character's capsule: a box between two circles.
    b2BodyDef characterDefinition;
    characterDefinition.type = b2_dynamicBody;
    characterDefinition.position = ToBox2d(map.start);
    characterDefinition.fixedRotation = true;
    // With no gravity of its own the body moves as Step tells it, so a fall has to be part of the
    // velocity given.
    characterDefinition.gravityScale = 0;
    _character = _world->CreateBody(&characterDefinition);
    const platform::Vector2 size = CharacterSize;
    // A size of 0.6 by 1.2 leaves a straight part of 0.6, with circles of radius 0.3 centred 0.3
    // above and below the middle: 1.2 in all.
    const float straight = size.y - size.x;
    AddBox(*_character, {0, 0}, {size.x, straight}, false);
    AddCircle(*_character, {0, straight / 2}, size.x / 2, false);
    AddCircle(*_character, {0, -straight / 2}, size.x / 2, false);
}

// Defined here, where b2World is complete, because the header just declares it and unique_ptr has
// to delete it.
BareBox2dLevel::~BareBox2dLevel() = default;

void BareBox2dLevel::Step(platform::Vector2 characterVelocity)
{
    _character->SetLinearVelocity(ToBox2d(characterVelocity));
    _world->Step(FixedStep, VelocityIterations, PositionIterations);
}

platform::Vector2 BareBox2dLevel::CharacterPosition() const
{
    const b2Vec2 at = _character->GetPosition();
    return {at.x, at.y};
}

} // namespace Morvane::Bench
