// The physics world on Box2D 2.4. Box2D objects are made lazily before each step from the
// registered components, so components never touch the library.
#include "platform/box2d/Box2dPhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <map>
#include <unordered_map>

#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace platform::box2d {
namespace {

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

class World final : public PhysicsWorld, private b2ContactListener {
public:
    World() { world.SetContactListener(this); }

    void Step() override;
    bool OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) override;
    void Add(Rigidbody2D& body) override;
    void Remove(Rigidbody2D& body) override;
    void Add(Collider2D& collider) override;
    void Remove(Collider2D& collider) override;
    void MarkChanged(Collider2D& collider) override;
    void ApplyBodySettings(Rigidbody2D& body) override;
    void ApplyVelocity(Rigidbody2D& body) override;
    void ApplySleep(Rigidbody2D& body) override;
    Vector2 VelocityOf(const Rigidbody2D& body) const override;
    bool IsAwake(const Rigidbody2D& body) const override;

private:
    void OnGravityChanged(Vector2 gravity) override { world.SetGravity(ToBox2d(gravity)); }
    void Sync();
    void DispatchTriggers();

    struct ColliderEntry {
        b2Body* body = nullptr;
        bool ownBody = false;
        std::vector<b2Fixture*> fixtures;
        bool dirty = true;
    };

    b2World world{b2Vec2(0, -9.81f)};
    std::unordered_map<Rigidbody2D*, b2Body*> bodies;
    std::unordered_map<Collider2D*, ColliderEntry> colliders;
    std::map<std::pair<Collider2D*, Collider2D*>, int> touching;
    std::vector<std::pair<Collider2D*, Collider2D*>> entered;

    static Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

    static std::pair<Collider2D*, Collider2D*> PairOf(b2Contact* contact)
    {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        return a < b ? std::pair{a, b} : std::pair{b, a};
    }

    // A collider made of several shapes touches another once, however many of its shapes do.
    void BeginContact(b2Contact* contact) override
    {
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
            return;
        const auto pair = PairOf(contact);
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
        std::erase_if(entered, [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
    }

    void Build(Collider2D& collider, ColliderEntry& entry)
    {
        Rigidbody2D* rigidbody = collider.AttachedBody();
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
            shape.SetAsBox(box.size.x / 2, box.size.y / 2, ToBox2d(box.center), 0);
            add(shape);
        }
        entry.dirty = false;
    }
};

void World::Add(Rigidbody2D& rigidbody)
{
    b2BodyDef definition;
    definition.type = ToBox2d(rigidbody.Type());
    definition.position = ToBox2d(rigidbody.Owner().Position().XY());
    definition.fixedRotation = rigidbody.FixedRotation();
    definition.gravityScale = rigidbody.GravityScale();
    definition.linearVelocity = ToBox2d(RequestedVelocity(rigidbody));
    definition.awake = !RequestedSleep(rigidbody);
    b2Body* body = world.CreateBody(&definition);
    bodies[&rigidbody] = body;
    SetBackendBody(rigidbody, body);
    // Colliders already there move onto the new body.
    for (auto& [collider, entry] : colliders)
        if (collider->AttachedBody() == &rigidbody)
            DestroyFixtures(*collider, entry);
}

void World::Remove(Rigidbody2D& rigidbody)
{
    auto found = bodies.find(&rigidbody);
    if (found == bodies.end())
        return;
    for (auto& [collider, entry] : colliders)
        if (entry.body == found->second) {
            entry.fixtures.clear(); // destroyed with the body
            entry.body = nullptr;
            entry.dirty = true;
        }
    KeepVelocity(rigidbody, FromBox2d(found->second->GetLinearVelocity()));
    world.DestroyBody(found->second);
    bodies.erase(found);
    SetBackendBody(rigidbody, nullptr);
}

void World::Add(Collider2D& collider) { colliders[&collider] = ColliderEntry{}; }

void World::Remove(Collider2D& collider)
{
    auto found = colliders.find(&collider);
    if (found == colliders.end())
        return;
    if (found->second.body)
        DestroyFixtures(collider, found->second);
    colliders.erase(found);
    std::erase_if(touching, [&](const auto& item) { return item.first.first == &collider || item.first.second == &collider; });
}

void World::MarkChanged(Collider2D& collider)
{
    auto found = colliders.find(&collider);
    if (found != colliders.end() && found->second.body)
        DestroyFixtures(collider, found->second);
}

void World::ApplyBodySettings(Rigidbody2D& rigidbody)
{
    auto* body = static_cast<b2Body*>(BackendBody(rigidbody));
    body->SetType(ToBox2d(rigidbody.Type()));
    body->SetFixedRotation(rigidbody.FixedRotation());
    body->SetGravityScale(rigidbody.GravityScale());
}

void World::ApplyVelocity(Rigidbody2D& rigidbody)
{
    static_cast<b2Body*>(BackendBody(rigidbody))->SetLinearVelocity(ToBox2d(RequestedVelocity(rigidbody)));
}

void World::ApplySleep(Rigidbody2D& rigidbody) { static_cast<b2Body*>(BackendBody(rigidbody))->SetAwake(!RequestedSleep(rigidbody)); }

Vector2 World::VelocityOf(const Rigidbody2D& rigidbody) const
{
    return FromBox2d(static_cast<const b2Body*>(BackendBody(rigidbody))->GetLinearVelocity());
}

bool World::IsAwake(const Rigidbody2D& rigidbody) const { return static_cast<const b2Body*>(BackendBody(rigidbody))->IsAwake(); }

void World::Sync()
{
    for (auto& [collider, entry] : colliders)
        if (entry.dirty)
            Build(*collider, entry);
    // Objects moved by game code since the last step take their bodies with them.
    for (auto& [rigidbody, body] : bodies) {
        const b2Vec2 wanted = ToBox2d(rigidbody->Owner().Position().XY());
        if (wanted != body->GetPosition())
            body->SetTransform(wanted, body->GetAngle());
    }
    for (auto& [collider, entry] : colliders) {
        if (!entry.ownBody)
            continue;
        const b2Vec2 wanted = ToBox2d(collider->Owner().Position().XY());
        if (wanted != entry.body->GetPosition())
            entry.body->SetTransform(wanted, 0);
    }
}

void World::Step()
{
    Sync();
    world.Step(static_cast<float>(FixedStep), VelocityIterations, PositionIterations);
    for (auto& [rigidbody, body] : bodies) {
        if (body->GetType() == b2_staticBody)
            continue;
        const Vector3 current = rigidbody->Owner().Position();
        const b2Vec2 moved = body->GetPosition();
        rigidbody->Owner().SetPosition({moved.x, moved.y, current.z});
    }
    DispatchTriggers();
}

void World::DispatchTriggers()
{
    const auto reported = std::exchange(entered, {});
    for (const auto& [a, b] : reported) {
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            // Handlers may deactivate colliders: only report between colliders still in the world.
            if (!colliders.contains(self) || !colliders.contains(other))
                continue;
            ReportTriggerEnter(*self, *other);
        }
    }
}

bool World::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask)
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
            const Collider2D* collider = ColliderOf(fixture);
            if ((mask & (1u << collider->Layer())) == 0)
                return true;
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
    world.QueryAABB(&query, box);
    return query.found;
}

} // namespace

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld() { return std::make_unique<World>(); }

} // namespace platform::box2d
