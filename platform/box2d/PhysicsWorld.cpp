// The physics world on Box2D 2.4. Box2D objects are made lazily before each step from the
// registered components, so components never touch the library.
#include <algorithm>
#include <box2d/box2d.h>
#include <map>
#include <unordered_map>

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/UnhandledError.h"

namespace platform {
namespace {

// The solver repeats this many passes over velocities, and the next constant's over positions, in
// each step; more passes resolve contacts more exactly and cost more time.
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;

b2Vec2 ToBox2d(Vector2 v) { return {v.x, v.y}; }
Vector2 FromBox2d(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToBox2d(BodyType type)
{
    switch (type) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        return b2_dynamicBody;
    }
    return b2_staticBody;
}

} // namespace

// Holds the Box2D side of the world and listens to its contacts. Box2D is locked while it steps,
// so the contact callbacks only count and queue; bodies, fixtures and game handlers are touched
// before or after the step.
class PhysicsWorld::Backend final : public b2ContactListener {
public:
    // A dirty entry has no body and no fixtures: Build fills both and clears the flag, and
    // whatever takes them away sets it again. ownBody tells a static body made for this collider
    // alone from one borrowed from a Rigidbody2D, which must outlive the entry's fixtures.
    struct ColliderEntry {
        b2Body* body = nullptr;
        bool ownBody = false;
        std::vector<b2Fixture*> fixtures;
        bool dirty = true;
    };

    b2World world{b2Vec2(0, -9.81f)};
    std::unordered_map<Rigidbody2D*, b2Body*> bodies;
    std::unordered_map<Collider2D*, ColliderEntry> colliders;
    // Counts the shape contacts between two colliders of which at least one shape is a sensor. A
    // pair has an entry only while its count is above zero.
    std::map<std::pair<Collider2D*, Collider2D*>, int> touching;
    std::vector<std::pair<Collider2D*, Collider2D*>> entered;

    Backend() { world.SetContactListener(this); }

    static Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

    // Orders the two pointers, so a contact reported as (a, b) or (b, a) finds the same key in
    // touching.
    static std::pair<Collider2D*, Collider2D*> PairOf(b2Contact* contact)
    {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }

    // A collider made of several shapes touches another once, however many of its shapes do.
    void BeginContact(b2Contact* contact) override
    {
        // Two solid fixtures only push each other apart; a pair matters here once either side is a
        // sensor.
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
            return;
        const auto pair = PairOf(contact);
        // With two boxes of one collider inside a trigger, the count goes 0 to 1 and queues the
        // pair, then 1 to 2 and queues nothing. As the boxes leave it falls to 1, then to 0, where
        // EndContact erases it.
        if (pair.first != pair.second && touching[pair]++ == 0)
            entered.push_back(pair);
    }

    void EndContact(b2Contact* contact) override
    {
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
            return;
        const auto pair = PairOf(contact);
        if (auto found = touching.find(pair); found != touching.end() && --found->second <= 0)
            touching.erase(found);
    }

    // Takes the collider out of Box2D and leaves it dirty for the next Sync. Box2D calls
    // EndContact for touching contacts as they are destroyed, so the counts in touching fall here
    // too. An entry without a body has no fixtures, and the loop then does nothing.
    void DestroyFixtures(Collider2D& collider, ColliderEntry& entry)
    {
        if (entry.ownBody && entry.body)
            world.DestroyBody(entry.body);
        else
            for (b2Fixture* fixture : entry.fixtures)
                entry.body->DestroyFixture(fixture);
        entry.fixtures.clear();
        entry.body = nullptr;
        entry.ownBody = false;
        entry.dirty = true;
        // A pair still waiting to be reported is dropped, since its contact is gone.
        std::erase_if(entered, [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
    }

    // Expects a dirty entry, or the old fixtures would stay beside the new ones.
    void Build(Collider2D& collider, ColliderEntry& entry)
    {
        Rigidbody2D* rigidbody = collider.AttachedBody();
        // A Rigidbody2D that is not registered counts as none, and the collider gets its own
        // static body until that one is added.
        auto attached = rigidbody ? bodies.find(rigidbody) : bodies.end();
        if (attached != bodies.end()) {
            entry.body = attached->second;
            entry.ownBody = false;
        } else {
            b2BodyDef definition;
            definition.type = b2_staticBody;
            definition.position = ToBox2d(collider.Owner().Position().XY());
            entry.body = world.CreateBody(&definition);
            entry.ownBody = true;
        }
        std::vector<Collider2D::Circle> circles;
        std::vector<Collider2D::Box> boxes;
        collider.Describe(circles, boxes);
        // CreateFixture copies the shape, so the local shapes below may go out of scope. The user
        // data is what ColliderOf reads back, so the collider must stay at its address while the
        // fixture exists.
        auto add = [&](const b2Shape& shape) {
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = collider.IsTrigger();
            fixture.density = 1;
            fixture.friction = 0; // a runner slides along walls instead of sticking to them
            fixture.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
            entry.fixtures.push_back(entry.body->CreateFixture(&fixture));
        };
        for (const auto& circle : circles) {
            b2CircleShape shape;
            shape.m_p = ToBox2d(circle.center);
            shape.m_radius = circle.radius;
            add(shape);
        }
        for (const auto& box : boxes) {
            b2PolygonShape shape;
            // SetAsBox takes half extents: a box of size 2 by 1 is passed as 1 and 0.5.
            shape.SetAsBox(box.size.x / 2, box.size.y / 2, ToBox2d(box.center), 0);
            add(shape);
        }
        entry.dirty = false;
    }
};

PhysicsWorld::PhysicsWorld() : _backend(std::make_unique<Backend>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vector2 gravity)
{
    _gravity = gravity;
    _backend->world.SetGravity(ToBox2d(gravity));
}

// Creates the body at once, unlike colliders, because the setters below work on it directly.
void PhysicsWorld::Add(Rigidbody2D& rigidbody)
{
    b2BodyDef definition;
    definition.type = ToBox2d(rigidbody._type);
    definition.position = ToBox2d(rigidbody.Owner().Position().XY());
    definition.fixedRotation = rigidbody._fixedRotation;
    definition.gravityScale = rigidbody._gravityScale;
    definition.linearVelocity = ToBox2d(rigidbody._velocity);
    definition.awake = !rigidbody._sleeping;
    b2Body* body = _backend->world.CreateBody(&definition);
    _backend->bodies[&rigidbody] = body;
    rigidbody._body = body;
    // Colliders already there move onto the new body.
    for (auto& [collider, entry] : _backend->colliders)
        if (collider->AttachedBody() == &rigidbody)
            _backend->DestroyFixtures(*collider, entry);
}

void PhysicsWorld::Remove(Rigidbody2D& rigidbody)
{
    auto found = _backend->bodies.find(&rigidbody);
    if (found == _backend->bodies.end())
        return;
    // Destroying the body frees its fixtures, so the entries must forget them first. Being dirty,
    // they are rebuilt by the next Sync.
    for (auto& [collider, entry] : _backend->colliders)
        if (entry.body == found->second) {
            entry.fixtures.clear(); // destroyed with the body
            entry.body = nullptr;
            entry.dirty = true;
        }
    // Read before the body is destroyed, so that adding the same Rigidbody2D again resumes with
    // this velocity.
    rigidbody._velocity = FromBox2d(found->second->GetLinearVelocity());
    _backend->world.DestroyBody(found->second);
    _backend->bodies.erase(found);
    rigidbody._body = nullptr;
}

// The new entry is dirty, so its fixtures appear at the next Sync.
void PhysicsWorld::Add(Collider2D& collider) { _backend->colliders[&collider] = Backend::ColliderEntry{}; }

void PhysicsWorld::Remove(Collider2D& collider)
{
    auto found = _backend->colliders.find(&collider);
    if (found == _backend->colliders.end())
        return;
    if (found->second.body)
        _backend->DestroyFixtures(collider, found->second);
    _backend->colliders.erase(found);
    // No key may keep the address of a removed collider: another one created there would inherit
    // its count and miss its first enter.
    std::erase_if(_backend->touching, [&](const auto& item) { return item.first.first == &collider || item.first.second == &collider; });
}

// Only discards the fixtures; the next Sync describes the collider afresh. The contact counts
// restart with them, so a trigger that still overlaps reports an enter again.
void PhysicsWorld::MarkChanged(Collider2D& collider)
{
    auto found = _backend->colliders.find(&collider);
    if (found != _backend->colliders.end() && found->second.body)
        _backend->DestroyFixtures(collider, found->second);
}

// This and the following body accessors use _body unchecked, so they are valid only between Add
// and Remove of the Rigidbody2D.
void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rigidbody)
{
    auto* body = static_cast<b2Body*>(rigidbody._body);
    body->SetType(ToBox2d(rigidbody._type));
    body->SetFixedRotation(rigidbody._fixedRotation);
    body->SetGravityScale(rigidbody._gravityScale);
}

void PhysicsWorld::ApplyVelocity(Rigidbody2D& rigidbody)
{
    static_cast<b2Body*>(rigidbody._body)->SetLinearVelocity(ToBox2d(rigidbody._velocity));
}

// Putting a body to sleep also zeroes its velocity in Box2D.
void PhysicsWorld::ApplySleep(Rigidbody2D& rigidbody) { static_cast<b2Body*>(rigidbody._body)->SetAwake(!rigidbody._sleeping); }

// Asks the body rather than _velocity, since gravity and collisions change the speed during a
// step.
Vector2 PhysicsWorld::VelocityOf(const Rigidbody2D& rigidbody) const
{
    return FromBox2d(static_cast<const b2Body*>(rigidbody._body)->GetLinearVelocity());
}

bool PhysicsWorld::IsAwake(const Rigidbody2D& rigidbody) const { return static_cast<const b2Body*>(rigidbody._body)->IsAwake(); }

// Brings Box2D up to date with the game objects. Both Step and OverlapCircle start with it, so
// neither sees stale shapes or positions.
void PhysicsWorld::Sync()
{
    for (auto& [collider, entry] : _backend->colliders)
        if (entry.dirty)
            _backend->Build(*collider, entry);
    // Objects moved by game code since the last step take their bodies with them.
    for (auto& [rigidbody, body] : _backend->bodies) {
        const b2Vec2 wanted = ToBox2d(rigidbody->Owner().Position().XY());
        // Skipped when nothing moved, as SetTransform also updates the fixtures in the broad
        // phase. The angle is kept because objects supply only a position.
        if (wanted != body->GetPosition())
            body->SetTransform(wanted, body->GetAngle());
    }
    for (auto& [collider, entry] : _backend->colliders) {
        // Colliders on a Rigidbody2D have already moved with its body in the loop above.
        if (!entry.ownBody)
            continue;
        const b2Vec2 wanted = ToBox2d(collider->Owner().Position().XY());
        if (wanted != entry.body->GetPosition())
            entry.body->SetTransform(wanted, 0);
    }
}

// Positions are written back before triggers are dispatched, so handlers see where the step left
// the objects.
void PhysicsWorld::Step()
{
    Sync();
    _backend->world.Step(static_cast<float>(FixedStep), VelocityIterations, PositionIterations);
    for (auto& [rigidbody, body] : _backend->bodies) {
        // The solver never moves static bodies, so their objects need no update.
        if (body->GetType() == b2_staticBody)
            continue;
        // Box2D knows only x and y; the object's own z is carried through.
        const Vector3 current = rigidbody->Owner().Position();
        const b2Vec2 moved = body->GetPosition();
        rigidbody->Owner().SetPosition({moved.x, moved.y, current.z});
    }
    DispatchTriggers();
}

void PhysicsWorld::DispatchTriggers()
{
    // Takes the list away first: handlers may remove or change colliders, which edits the member
    // list and would break a loop over it.
    const auto entered = std::exchange(_backend->entered, {});
    for (const auto& [a, b] : entered) {
        // Each side hears of the other, and the check is repeated for the second direction because
        // the first handlers may have removed either collider.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            // Handlers may deactivate colliders: only report between colliders still in the world.
            if (!_backend->colliders.contains(self) || !_backend->colliders.contains(other))
                continue;
            const auto components = self->Owner().Components();
            for (const auto& component : components)
                if (component->IsActiveAndEnabled())
                    CatchUnhandled([&] { component->OnTriggerEnter(*other); });
        }
    }
}

// True when a fixture on a layer in the mask overlaps the circle; triggers count as well.
bool PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask)
{
    Sync();
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform probeTransform;
    probeTransform.Set(ToBox2d(center), 0);

    struct Query final : b2QueryCallback {
        const b2CircleShape* probe;
        const b2Transform* transform;
        std::uint32_t mask;
        bool found = false;
        bool ReportFixture(b2Fixture* fixture) override
        {
            const Collider2D* collider = Backend::ColliderOf(fixture);
            // Layer 3 is tested with bit 8 of the mask. The layer must lie between 0 and 31 for
            // this shift.
            if ((mask & (1u << collider->Layer())) == 0)
                return true;
            // The query works on bounding boxes with a margin, so a reported fixture may still
            // miss the circle. Returning false ends the search at the first real hit.
            if (b2TestOverlap(probe, 0, fixture->GetShape(), 0, *transform, fixture->GetBody()->GetTransform())) {
                found = true;
                return false;
            }
            return true;
        }
    } query;
    query.probe = &probe;
    query.transform = &probeTransform;
    query.mask = layerMask;
    b2AABB box;
    box.lowerBound = ToBox2d(center - Vector2{radius, radius});
    box.upperBound = ToBox2d(center + Vector2{radius, radius});
    _backend->world.QueryAABB(&query, box);
    return query.found;
}

} // namespace platform
