// The physics world on Box2D 2.4. Components never touch the library: the world keeps a record
// of each registered body and collider and passes on to Box2D only what changed since the last
// step (an object moved, a collider reshaped, a component added or removed), so a step on a long
// level costs what one on a short level does. Colliders without a body of their own (ground,
// obstacles, coins, boxes, pick-ups) are fixtures of a few shared static bodies, since Box2D
// walks its bodies several times a step.
//
// A static collider's new shape (a magnet widening every coin of the level) reaches Box2D once it
// can matter: before a step, for the colliders a moving body could touch in it, and before an
// overlap test, for those near the probe. Until then the old fixture stays; nothing but a moving
// body or a probe ever meets a static fixture, so no step and no test sees the difference.
//
// For the same reason a static collider far from every moving body need not be in Box2D at all:
// such colliders wait in columns along the level and are built as a body or a probe comes near,
// and let go again once nothing has been near for a while, so Box2D's broad phase holds the
// stretch around the bodies, whatever the level's length. A probe at a moving body's feet reads
// the body's contacts, which hold every static fixture there, instead of the broad phase.
#include "platform/box2d/Box2dPhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace platform::box2d {
namespace {

constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
// Fixtures per shared static body. Box2D walks every body several times a step, and searches a
// body's fixture list to destroy one (a picked or resized coin): a body holds enough fixtures
// for a 2 km level to need only a handful of bodies, and few enough for that search to stay short.
constexpr int FixturesPerStaticBody = 256;
// Reshaped static colliders this far around a moving body are replaced together, so the world
// looks for more only once the body has gone most of that far (every few dozen steps at a run).
constexpr float ReshapeLookahead = 1;
// A probe this close to a dynamic body's fixtures is answered from the body's contacts: a shared
// static fixture enters the broad phase with a margin of b2_aabbExtension all round and never
// moves, so one that reaches the probe has met the body's fixtures there, and Box2D keeps a
// contact for every such meeting once a step has looked for new ones.
constexpr float ContactProbeReach = b2_aabbExtension / 2;
// Static colliders without a body stand in columns this wide along the level. Box2D holds the
// fixtures of a column only while a moving body is within ColumnReach of it, or a probe looked
// there lately, so its broad phase, and every search and insertion in it, is as deep on a 2 km
// level as on a short one. A collider wider than a column is always held.
constexpr float ColumnWidth = 8;
constexpr float ColumnReach = 8;
// How far a body goes before the columns near it are looked at again.
constexpr float ColumnRecheck = 1;
// The columns beyond that reach on either side, ColumnsAround of them, are built a collider a
// step, and those farther off let go a collider a step, so a body crossing into a new column
// costs no frame more than another, and one running to and fro rebuilds nothing.
constexpr int ColumnsAround = 1;
constexpr int ColumnChangesPerStep = 1;
// How long a column nothing needs any more stays in Box2D, so one a probe visits now and then, or
// a body passes to and fro at its edge, is not rebuilt every time.
constexpr std::uint64_t ColumnKeptSteps = 120;
// Columns side by side share their static bodies, since Box2D walks every body several times a
// step; a body goes once the columns it serves are let go.
constexpr int ColumnsPerStaticBody = 8;
// Past this many bodies the probe asks the broad phase instead of looking at every body's fixtures.
constexpr std::size_t MaxBodiesForContactProbe = 8;

// The rarer work of a step (building colliders, holding and letting go of columns, forgetting
// reshapes) is marked [[gnu::noinline]] below, so the usual path through Flush stays short.

b2Vec2 ToBox2d(Vector2 v) { return {v.x, v.y}; }
Vector2 FromBox2d(const b2Vec2& v) { return {v.x, v.y}; }

// Whether the probe circle overlaps the fixture's shape: Box2D's own circle tests for circles and
// polygons (every shape a collider makes), which are cheaper than its general distance test.
bool Overlaps(const b2CircleShape& probe, const b2Transform& probeAt, const b2Fixture& fixture)
{
    const b2Shape* shape = fixture.GetShape();
    const b2Transform& at = fixture.GetBody()->GetTransform();
    b2Manifold manifold;
    switch (shape->GetType()) {
    case b2Shape::e_circle:
        b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(shape), at, &probe, probeAt);
        return manifold.pointCount > 0;
    case b2Shape::e_polygon:
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shape), at, &probe, probeAt);
        return manifold.pointCount > 0;
    default:
        return b2TestOverlap(&probe, 0, shape, 0, probeAt, at);
    }
}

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
    void ObjectMoved(SceneObject& object) override;

private:
    static constexpr int NoColumn = std::numeric_limits<int>::min();

    struct SharedStaticBody {
        b2Body* body = nullptr;
        int fixtures = 0;
        int columns = NoColumn; // the columns of all its fixtures (see ColumnsOf), or none for the wide ones
    };

    struct ColliderRecord {
        Collider2D* collider = nullptr;
        SceneObject* object = nullptr;
        // Where its fixtures are: its object's rigid body, or a shared static body. Null while
        // it waits to be built.
        b2Body* body = nullptr;
        SharedStaticBody* shared = nullptr;
        std::vector<b2Fixture*> fixtures;
        // The object's position the fixtures of a shared body were placed at, in world space.
        b2Vec2 placedAt{0, 0};
        // The shape the fixtures were made from, and the broad phase's boxes around them.
        std::vector<Collider2D::Circle> builtCircles;
        std::vector<Collider2D::Box> builtBoxes;
        bool builtAsTrigger = false;
        b2AABB builtBounds{};
        bool queued = false; // waiting in toBuild
        // Reshaped since it was built, its fixtures not yet replaced; growth is how far the new
        // shape reaches past builtBounds.
        bool reshaped = false;
        float growth = 0;
        // The column it stands in (when it has no body of its own and fits one), and whether it
        // waits there without fixtures for a body or a probe to come near.
        int column = NoColumn;
        bool dormant = false;
    };

    struct Column {
        std::vector<ColliderRecord*> records;
        bool held = false;          // its colliders' fixtures are wanted in Box2D
        std::uint64_t neededAt = 0; // the last step a body or probe was near
        // Some of its colliders are not yet as held says: built, or let go, from cursor on.
        bool unsettled = false;
        std::size_t cursor = 0;
    };

    struct BodyRecord {
        b2Body* body;
        SceneObject* object;
        bool awakeBeforeStep = false;
        // Where no reshaped collider is left unreplaced, while reshapeEpoch is what it was then.
        b2AABB replacedAround{};
        std::uint64_t replacedAtEpoch = 0;
        // The columns held for it when it was last looked at, from where, and the stretch of x in
        // which a probe finds every collider it can meet built.
        int columnsFrom = 0;
        int columnsTo = -1;
        float columnsCheckedAt = 0;
        float heldFromX = 0;
        float heldToX = 0;
    };

    // What the world knows of an object with registered physics components.
    struct ObjectRecord {
        Rigidbody2D* rigidbody = nullptr; // the one its colliders are fixtures of
        b2Body* body = nullptr;
        std::vector<ColliderRecord*> colliders;
        bool moved = false; // waiting in moved
    };

    void OnGravityChanged(Vector2 gravity) override { world.SetGravity(ToBox2d(gravity)); }
    // Passes the changes since the last step on to Box2D; reshaped static colliders only where
    // a moving body could touch them in the coming step, or within the probe box when given.
    void Flush(const b2AABB* probe = nullptr);
    void ReplaceReshapedNear(const b2AABB& box);
    void ForgetSettledReshapes();
    void DispatchTriggers();
    // A dynamic body whose contacts hold every shared static fixture the box can meet, if any.
    const b2Body* BodyReaching(const b2AABB& box) const;
    ObjectRecord& Track(SceneObject& object);
    void Untrack(SceneObject& object);
    void Queue(ColliderRecord& record);
    void Build(ColliderRecord& record);
    void DestroyFixtures(ColliderRecord& record);
    SharedStaticBody& StaticBodyWithRoom(int fixtures, int column);
    // Columns: which one a collider's bounds stand in, joining and leaving one, holding the
    // columns near the moving bodies and letting go of those nothing needed for a while.
    static int ColumnAt(float x);
    static int ColumnsOf(int column)
    {
        return column == NoColumn ? NoColumn : (column >= 0 ? column : column - ColumnsPerStaticBody + 1) / ColumnsPerStaticBody;
    }
    void JoinColumn(ColliderRecord& record, int column);
    void LeaveColumn(ColliderRecord& record);
    void HoldColumns(int from, int to, bool now);
    void HoldColumnsNearBodies();
    void ReleaseUnneededColumns();
    void Unsettle(int index, Column& column);
    bool SettleOne(Column& column, ColliderRecord& record);
    void SettleAll(Column& column);
    void SettleSome(int budget);

    ColliderRecord* Find(const Collider2D* collider) const
    {
        auto found = colliders.find(const_cast<Collider2D*>(collider));
        return found == colliders.end() ? nullptr : found->second.get();
    }

    static ColliderRecord& RecordOf(b2Fixture* fixture) { return *reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer); }
    static Collider2D* ColliderOf(b2Fixture* fixture) { return RecordOf(fixture).collider; }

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

    b2World world{b2Vec2(0, -9.81f)};
    std::unordered_map<Rigidbody2D*, BodyRecord> bodies;
    std::unordered_map<Collider2D*, std::unique_ptr<ColliderRecord>> colliders;
    std::unordered_map<SceneObject*, ObjectRecord> objects;
    std::vector<std::unique_ptr<SharedStaticBody>> staticBodies;
    std::size_t staticBodyWithRoom = 0; // where the last one with room was found
    std::unordered_map<int, Column> columns;
    std::vector<int> heldColumns;
    std::vector<int> unsettledColumns;
    std::uint64_t steps = 0;
    bool columnsToCheck = true; // a body went far enough, or was added or put elsewhere
    // The changes waiting for the next step or overlap test.
    std::vector<SceneObject*> moved;
    std::vector<Collider2D*> toBuild;
    // Reshaped static colliders (with stale entries, dropped now and then), how many there are,
    // the box around their fixtures and the farthest any new shape reaches past its fixtures.
    std::vector<Collider2D*> reshapes;
    std::size_t reshapedCount = 0;
    b2AABB reshapedBounds{};
    float reshapeReach = 0;
    std::uint64_t reshapeEpoch = 1; // changes with every new reshape
    bool reshapesToForget = false;
    SceneObject* readingBack = nullptr; // the object Step is moving to its body
    // Reused for every shape description, so building allocates only in Box2D.
    std::vector<Collider2D::Circle> circles;
    std::vector<Collider2D::Box> boxes;
    // Whether Box2D's contacts hold every meeting of fixtures: true after a step, until a fixture
    // or body is made or moved (a fixture or contact taken away leaves the rest as they were).
    bool contactsCurrent = false;
    std::map<std::pair<Collider2D*, Collider2D*>, int> touching;
    std::vector<std::pair<Collider2D*, Collider2D*>> entered;
};

World::ObjectRecord& World::Track(SceneObject& object)
{
    auto [found, added] = objects.try_emplace(&object);
    if (added)
        Follow(object, true);
    return found->second;
}

void World::Untrack(SceneObject& object)
{
    auto found = objects.find(&object);
    if (found == objects.end() || found->second.rigidbody || !found->second.colliders.empty())
        return;
    if (found->second.moved)
        std::erase(moved, &object);
    objects.erase(found);
    Follow(object, false);
}

void World::Queue(ColliderRecord& record)
{
    if (record.queued)
        return;
    record.queued = true;
    toBuild.push_back(record.collider);
}

World::SharedStaticBody& World::StaticBodyWithRoom(int fixtures, int column)
{
    const int group = ColumnsOf(column);
    auto hasRoom = [&](std::size_t index) {
        return staticBodies[index]->columns == group && staticBodies[index]->fixtures + fixtures <= FixturesPerStaticBody;
    };
    if (staticBodyWithRoom < staticBodies.size() && hasRoom(staticBodyWithRoom))
        return *staticBodies[staticBodyWithRoom];
    for (std::size_t index = 0; index < staticBodies.size(); ++index) {
        if (hasRoom(index)) {
            staticBodyWithRoom = index;
            return *staticBodies[index];
        }
    }
    // At the world's origin, so a fixture's shape is where its collider is in the world.
    b2BodyDef definition;
    definition.type = b2_staticBody;
    auto added = std::make_unique<SharedStaticBody>();
    added->body = world.CreateBody(&definition);
    added->columns = group;
    staticBodies.push_back(std::move(added));
    staticBodyWithRoom = staticBodies.size() - 1;
    return *staticBodies.back();
}

int World::ColumnAt(float x)
{
    constexpr float Farthest = 1e8f; // far past any level; keeps the index in range
    if (std::isnan(x))
        return 0;
    return static_cast<int>(std::floor(std::clamp(x, -Farthest, Farthest) / ColumnWidth));
}

void World::JoinColumn(ColliderRecord& record, int column)
{
    if (record.column == column)
        return;
    LeaveColumn(record);
    record.column = column;
    columns[column].records.push_back(&record);
}

void World::LeaveColumn(ColliderRecord& record)
{
    record.dormant = false;
    if (record.column == NoColumn)
        return;
    if (auto found = columns.find(record.column); found != columns.end())
        std::erase(found->second.records, &record);
    record.column = NoColumn;
}

[[gnu::noinline]] void World::HoldColumns(int from, int to, bool now)
{
    for (int index = from; index <= to; ++index) {
        Column& column = columns[index];
        column.neededAt = steps;
        if (!column.held) {
            column.held = true;
            heldColumns.push_back(index);
            Unsettle(index, column);
        }
        if (now && column.unsettled)
            SettleAll(column);
    }
}

[[gnu::noinline]] void World::HoldColumnsNearBodies()
{
    columnsToCheck = false;
    for (auto& [rigidbody, record] : bodies) {
        const b2Body& body = *record.body;
        if (body.GetType() == b2_staticBody) {
            // Holds nothing, not even what it held while it moved.
            record.columnsFrom = 0;
            record.columnsTo = -1;
            record.heldFromX = 0;
            record.heldToX = 0;
            continue;
        }
        if (record.columnsFrom <= record.columnsTo && std::fabs(body.GetPosition().x - record.columnsCheckedAt) < ColumnRecheck
            && steps % (ColumnKeptSteps / 2) != 0)
            continue;
        record.columnsCheckedAt = body.GetPosition().x;
        float lowest = body.GetPosition().x;
        float highest = lowest;
        for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            lowest = std::min(lowest, fixture->GetAABB(0).lowerBound.x);
            highest = std::max(highest, fixture->GetAABB(0).upperBound.x);
        }
        const float reach = ColumnReach + ColumnRecheck + 2 * body.GetLinearVelocity().Length() * static_cast<float>(FixedStep);
        // A collider of a column reaches at most a column's width past it.
        const int from = ColumnAt(lowest - reach) - 1;
        const int to = ColumnAt(highest + reach);
        if (from == record.columnsFrom && to == record.columnsTo && steps % (ColumnKeptSteps / 2) != 0)
            continue;
        record.columnsFrom = from;
        record.columnsTo = to;
        // A probe's colliders stand in the columns from one before the probe to the probe's own.
        record.heldFromX = static_cast<float>(from + 1) * ColumnWidth + b2_aabbExtension;
        record.heldToX = static_cast<float>(to + 1) * ColumnWidth - b2_aabbExtension;
        // Those around gradually, those within reach before this step.
        HoldColumns(from - ColumnsAround, to + ColumnsAround, false);
        HoldColumns(from, to, true);
    }
}

[[gnu::noinline]] void World::ReleaseUnneededColumns()
{
    std::erase_if(heldColumns, [&](int index) {
        Column& column = columns[index];
        if (steps - column.neededAt <= ColumnKeptSteps)
            return false;
        column.held = false;
        Unsettle(index, column);
        return true;
    });
}

void World::Unsettle(int index, Column& column)
{
    column.cursor = 0;
    if (column.unsettled)
        return;
    column.unsettled = true;
    unsettledColumns.push_back(index);
}

bool World::SettleOne(Column& column, ColliderRecord& record)
{
    if (column.held && record.dormant) {
        record.dormant = false;
        Queue(record);
        return true;
    }
    if (!column.held && record.shared) {
        DestroyFixtures(record);
        if (record.reshaped) {
            record.reshaped = false;
            --reshapedCount;
            reshapesToForget = true;
        }
        record.dormant = !record.queued; // a queued one finds its column let go when it is built
        return true;
    }
    return false;
}

void World::SettleAll(Column& column)
{
    for (ColliderRecord* record : column.records)
        SettleOne(column, *record);
    column.cursor = column.records.size();
}

[[gnu::noinline]] void World::SettleSome(int budget)
{
    while (!unsettledColumns.empty()) {
        const int index = unsettledColumns.front();
        Column& column = columns[index];
        while (column.unsettled && budget > 0 && column.cursor < column.records.size())
            if (SettleOne(column, *column.records[column.cursor++]))
                --budget;
        if (column.unsettled && column.cursor < column.records.size())
            return; // the budget is spent
        if (column.unsettled) {
            // Colliders leaving the list move the rest: settled only if none is left behind.
            const bool settled = std::ranges::none_of(column.records, [&](const ColliderRecord* record) {
                return column.held ? record->dormant : record->shared != nullptr;
            });
            if (!settled) {
                column.cursor = 0;
                return;
            }
            column.unsettled = false;
            if (!column.held) {
                // The bodies it shared with its neighbours go once they are empty.
                std::erase_if(staticBodies, [&](const std::unique_ptr<SharedStaticBody>& shared) {
                    if (shared->columns != ColumnsOf(index) || shared->fixtures > 0)
                        return false;
                    world.DestroyBody(shared->body);
                    return true;
                });
                staticBodyWithRoom = 0;
            }
        }
        unsettledColumns.erase(unsettledColumns.begin());
    }
}

[[gnu::noinline]] void World::Build(ColliderRecord& record)
{
    const ObjectRecord& owner = objects.at(record.object);
    record.dormant = false;
    circles.clear();
    boxes.clear();
    record.collider->Describe(circles, boxes);
    b2Vec2 origin{0, 0};
    if (owner.body) {
        LeaveColumn(record);
        record.body = owner.body;
        record.shared = nullptr;
    } else if (circles.empty() && boxes.empty()) {
        // No shape, no fixtures: nothing to place.
        LeaveColumn(record);
        record.body = nullptr;
        record.shared = nullptr;
    } else {
        // The column its shape stands in, the broad phase's margin included.
        const b2Vec2 at = ToBox2d(record.object->Position().XY());
        float lowest = 0;
        float highest = 0;
        bool first = true;
        auto extend = [&](float from, float to) {
            lowest = first ? from : std::min(lowest, from);
            highest = first ? to : std::max(highest, to);
            first = false;
        };
        for (const auto& circle : circles)
            extend(at.x + circle.center.x - circle.radius, at.x + circle.center.x + circle.radius);
        for (const auto& box : boxes)
            extend(at.x + box.center.x - box.size.x / 2, at.x + box.center.x + box.size.x / 2);
        lowest -= b2_aabbExtension;
        highest += b2_aabbExtension;
        if (highest - lowest < ColumnWidth) {
            const int column = ColumnAt(lowest);
            JoinColumn(record, column);
            if (!columns[column].held) {
                // Built when its column is held.
                record.dormant = true;
                record.body = nullptr;
                record.shared = nullptr;
                if (record.reshaped) {
                    record.reshaped = false;
                    --reshapedCount;
                }
                return;
            }
        } else {
            LeaveColumn(record);
        }
        SharedStaticBody& shared = StaticBodyWithRoom(static_cast<int>(circles.size() + boxes.size()), record.column);
        record.shared = &shared;
        record.body = shared.body;
        origin = ToBox2d(record.object->Position().XY());
        record.placedAt = origin;
        shared.fixtures += static_cast<int>(circles.size() + boxes.size());
    }
    auto add = [&](const b2Shape& shape) {
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = record.collider->IsTrigger();
        fixture.density = record.shared ? 0 : 1; // static bodies have no mass to compute
        fixture.friction = 0;                    // a runner slides along walls instead of sticking to them
        fixture.userData.pointer = reinterpret_cast<uintptr_t>(&record);
        record.fixtures.push_back(record.body->CreateFixture(&fixture));
        contactsCurrent = false;
    };
    for (const auto& circle : circles) {
        b2CircleShape shape;
        shape.m_p = origin + ToBox2d(circle.center);
        shape.m_radius = circle.radius;
        add(shape);
    }
    for (const auto& box : boxes) {
        b2PolygonShape shape;
        shape.SetAsBox(box.size.x / 2, box.size.y / 2, origin + ToBox2d(box.center), 0);
        add(shape);
    }
    record.builtCircles.assign(circles.begin(), circles.end());
    record.builtBoxes.assign(boxes.begin(), boxes.end());
    record.builtAsTrigger = record.collider->IsTrigger();
    record.builtBounds.lowerBound = record.builtBounds.upperBound = origin;
    for (std::size_t index = 0; index < record.fixtures.size(); ++index) {
        const b2AABB& fat = record.fixtures[index]->GetAABB(0);
        if (index == 0)
            record.builtBounds = fat;
        else
            record.builtBounds.Combine(fat);
    }
    if (record.reshaped) {
        record.reshaped = false;
        --reshapedCount;
    }
}

void World::DestroyFixtures(ColliderRecord& record)
{
    // Replaced in place: the body stays, and with it every other collider's contacts.
    for (b2Fixture* fixture : record.fixtures)
        record.body->DestroyFixture(fixture);
    if (record.shared)
        record.shared->fixtures -= static_cast<int>(record.fixtures.size());
    record.fixtures.clear();
    record.body = nullptr;
    record.shared = nullptr;
    if (!entered.empty())
        std::erase_if(entered, [&](const auto& pair) { return pair.first == record.collider || pair.second == record.collider; });
}

void World::Add(Rigidbody2D& rigidbody)
{
    if (bodies.contains(&rigidbody))
        return;
    SceneObject& object = rigidbody.Owner();
    b2BodyDef definition;
    definition.type = ToBox2d(rigidbody.Type());
    definition.position = ToBox2d(object.Position().XY());
    definition.fixedRotation = rigidbody.FixedRotation();
    definition.gravityScale = rigidbody.GravityScale();
    definition.linearVelocity = ToBox2d(RequestedVelocity(rigidbody));
    definition.awake = !RequestedSleep(rigidbody);
    b2Body* body = world.CreateBody(&definition);
    contactsCurrent = false;
    columnsToCheck = true;
    bodies.emplace(&rigidbody, BodyRecord{body, &object});
    SetBackendBody(rigidbody, body);
    ObjectRecord& owner = Track(object);
    if (owner.rigidbody)
        return; // a second body on one object carries no colliders
    owner.rigidbody = &rigidbody;
    owner.body = body;
    // Colliders already there move onto the new body.
    for (ColliderRecord* collider : owner.colliders) {
        DestroyFixtures(*collider);
        Queue(*collider);
    }
}

void World::Remove(Rigidbody2D& rigidbody)
{
    auto found = bodies.find(&rigidbody);
    if (found == bodies.end())
        return;
    const BodyRecord record = found->second;
    bodies.erase(found);
    if (auto owner = objects.find(record.object); owner != objects.end() && owner->second.rigidbody == &rigidbody) {
        owner->second.rigidbody = nullptr;
        owner->second.body = nullptr;
        // Its colliders' fixtures go with the body; they stay as static colliders.
        for (ColliderRecord* collider : owner->second.colliders) {
            if (collider->body == record.body) {
                collider->fixtures.clear();
                collider->body = nullptr;
            }
            Queue(*collider);
        }
    }
    KeepVelocity(rigidbody, FromBox2d(record.body->GetLinearVelocity()));
    world.DestroyBody(record.body);
    contactsCurrent = false;
    SetBackendBody(rigidbody, nullptr);
    Untrack(*record.object);
}

void World::Add(Collider2D& collider)
{
    if (colliders.contains(&collider))
        return;
    SceneObject& object = collider.Owner();
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->object = &object;
    // Room for what its shape needs now, so a collider built later, as a body comes near,
    // allocates nothing of its own in that frame.
    circles.clear();
    boxes.clear();
    collider.Describe(circles, boxes);
    record->fixtures.reserve(circles.size() + boxes.size());
    record->builtCircles.reserve(circles.size());
    record->builtBoxes.reserve(boxes.size());
    Track(object).colliders.push_back(record.get());
    Queue(*record);
    colliders.emplace(&collider, std::move(record));
}

void World::Remove(Collider2D& collider)
{
    auto found = colliders.find(&collider);
    if (found == colliders.end())
        return;
    ColliderRecord& record = *found->second;
    DestroyFixtures(record);
    LeaveColumn(record);
    if (record.reshaped)
        --reshapedCount;
    SceneObject* object = record.object;
    if (auto owner = objects.find(object); owner != objects.end())
        std::erase(owner->second.colliders, &record);
    colliders.erase(found);
    std::erase_if(touching, [&](const auto& item) { return item.first.first == &collider || item.first.second == &collider; });
    Untrack(*object);
}

void World::MarkChanged(Collider2D& collider)
{
    ColliderRecord* record = Find(&collider);
    if (!record || record->dormant)
        return; // a dormant collider is built with the shape it has then
    // Colliders of bodies move and meet everything: they are rebuilt before the next step.
    if (!record->shared || record->queued) {
        Queue(*record);
        return;
    }
    circles.clear();
    boxes.clear();
    collider.Describe(circles, boxes);
    auto sameCircle = [](const Collider2D::Circle& a, const Collider2D::Circle& b) { return a.center == b.center && a.radius == b.radius; };
    auto sameBox = [](const Collider2D::Box& a, const Collider2D::Box& b) { return a.center == b.center && a.size == b.size; };
    if (std::ranges::equal(circles, record->builtCircles, sameCircle) && std::ranges::equal(boxes, record->builtBoxes, sameBox)
        && collider.IsTrigger() == record->builtAsTrigger) {
        // Back to what its fixtures already are (a magnet that ended before the coin was near).
        if (record->reshaped) {
            record->reshaped = false;
            --reshapedCount;
            reshapesToForget = true;
        }
        return;
    }
    b2AABB wanted;
    wanted.lowerBound = wanted.upperBound = record->placedAt;
    bool first = true;
    auto include = [&](Vector2 center, Vector2 half) {
        const b2Vec2 lower = record->placedAt + ToBox2d(center - half);
        const b2Vec2 upper = record->placedAt + ToBox2d(center + half);
        wanted.lowerBound = first ? lower : b2Min(wanted.lowerBound, lower);
        wanted.upperBound = first ? upper : b2Max(wanted.upperBound, upper);
        first = false;
    };
    for (const auto& circle : circles)
        include(circle.center, {circle.radius, circle.radius});
    for (const auto& box : boxes)
        include(box.center, box.size * 0.5f);
    const b2AABB& built = record->builtBounds;
    record->growth = std::max({0.0f, built.lowerBound.x - wanted.lowerBound.x, built.lowerBound.y - wanted.lowerBound.y,
        wanted.upperBound.x - built.upperBound.x, wanted.upperBound.y - built.upperBound.y});
    reshapeReach = std::max(reshapeReach, record->growth);
    ++reshapeEpoch;
    if (record->reshaped)
        return;
    record->reshaped = true;
    if (reshapedCount++ == 0)
        reshapedBounds = built;
    else
        reshapedBounds.Combine(built);
    reshapes.push_back(&collider);
    // Entries of colliders replaced since are dropped before the list outgrows them.
    if (reshapes.size() > 2 * reshapedCount + 64)
        reshapesToForget = true;
}

void World::ObjectMoved(SceneObject& object)
{
    if (&object == readingBack)
        return;
    auto found = objects.find(&object);
    if (found == objects.end() || found->second.moved)
        return;
    found->second.moved = true;
    moved.push_back(&object);
}

void World::ApplyBodySettings(Rigidbody2D& rigidbody)
{
    auto* body = static_cast<b2Body*>(BackendBody(rigidbody));
    contactsCurrent = false;
    columnsToCheck = true; // a static body becoming a moving one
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

void World::Flush(const b2AABB* probe)
{
    // Objects moved by game code take their bodies, or their fixtures on a shared body, along.
    for (SceneObject* object : moved) {
        ObjectRecord& record = objects.at(object);
        record.moved = false;
        const b2Vec2 at = ToBox2d(object->Position().XY());
        if (record.body && at != record.body->GetPosition()) {
            record.body->SetTransform(at, record.body->GetAngle());
            contactsCurrent = false;
            columnsToCheck = true;
        }
        for (ColliderRecord* collider : record.colliders)
            if ((collider->shared && collider->placedAt != at) || collider->dormant)
                Queue(*collider); // a dormant one may stand in another column now
    }
    moved.clear();
    if (!probe) {
        if (columnsToCheck || steps % (ColumnKeptSteps / 2) == 0)
            HoldColumnsNearBodies();
        if (steps % 30 == 0)
            ReleaseUnneededColumns();
        SettleSome(ColumnChangesPerStep);
    } else {
        // Usually within what is held for a body already.
        const bool held = std::ranges::any_of(bodies, [&](const auto& item) {
            return item.second.heldFromX <= probe->lowerBound.x && probe->upperBound.x < item.second.heldToX;
        });
        if (!held)
            HoldColumns(ColumnAt(probe->lowerBound.x - b2_aabbExtension) - 1, ColumnAt(probe->upperBound.x + b2_aabbExtension), true);
    }
    if (reshapesToForget)
        ForgetSettledReshapes();
    if (reshapedCount > 0) {
        auto widened = [](b2AABB box, float by) {
            box.lowerBound -= b2Vec2(by, by);
            box.upperBound += b2Vec2(by, by);
            return box;
        };
        if (probe) {
            // Usually at a body's feet, where its step has replaced everything already.
            const b2AABB needed = widened(*probe, reshapeReach);
            const bool replaced = std::ranges::any_of(bodies, [&](const auto& item) {
                return item.second.replacedAtEpoch == reshapeEpoch && item.second.replacedAround.Contains(needed);
            });
            if (!replaced)
                ReplaceReshapedNear(needed);
        } else {
            for (auto& [rigidbody, record] : bodies) {
                const b2Body& body = *record.body;
                if (body.GetType() == b2_staticBody)
                    continue;
                // Where its fixtures are and how far the step may carry them.
                b2AABB box;
                box.lowerBound = box.upperBound = body.GetPosition();
                for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext())
                    box.Combine(fixture->GetAABB(0));
                const b2AABB needed = widened(box, body.GetLinearVelocity().Length() * static_cast<float>(FixedStep) + reshapeReach);
                if (record.replacedAtEpoch == reshapeEpoch && record.replacedAround.Contains(needed))
                    continue;
                record.replacedAround = widened(needed, ReshapeLookahead);
                record.replacedAtEpoch = reshapeEpoch;
                ReplaceReshapedNear(record.replacedAround);
            }
        }
    }
    if (toBuild.empty())
        return;
    // Every old fixture goes before any new one is made: Box2D searches its list of proxies
    // waiting for pairs on every proxy it destroys, and new fixtures are what fill that list.
    for (Collider2D* collider : toBuild)
        if (ColliderRecord* record = Find(collider); record && record->queued)
            DestroyFixtures(*record);
    for (Collider2D* collider : toBuild) {
        if (ColliderRecord* record = Find(collider); record && record->queued) {
            record->queued = false;
            Build(*record);
        }
    }
    toBuild.clear();
}

void World::ReplaceReshapedNear(const b2AABB& box)
{
    if (!b2TestOverlap(box, reshapedBounds))
        return;
    struct Query final : b2QueryCallback {
        World* world;
        bool ReportFixture(b2Fixture* fixture) override
        {
            if (ColliderRecord& record = RecordOf(fixture); record.reshaped)
                world->Queue(record);
            return true;
        }
    } query;
    query.world = this;
    world.QueryAABB(&query, box);
}

[[gnu::noinline]] void World::ForgetSettledReshapes()
{
    reshapesToForget = false;
    std::erase_if(reshapes, [&](Collider2D* collider) {
        const ColliderRecord* record = Find(collider);
        return !record || !record->reshaped;
    });
    // Colliders can sit in the list twice (removed and added again); count each once.
    std::sort(reshapes.begin(), reshapes.end());
    reshapes.erase(std::unique(reshapes.begin(), reshapes.end()), reshapes.end());
    reshapedCount = reshapes.size();
    reshapeReach = 0;
    for (std::size_t index = 0; index < reshapes.size(); ++index) {
        const ColliderRecord& record = *Find(reshapes[index]);
        reshapeReach = std::max(reshapeReach, record.growth);
        if (index == 0)
            reshapedBounds = record.builtBounds;
        else
            reshapedBounds.Combine(record.builtBounds);
    }
}

void World::Step()
{
    ++steps;
    Flush();
    for (auto& [rigidbody, record] : bodies)
        record.awakeBeforeStep = record.body->IsAwake();
    world.Step(static_cast<float>(FixedStep), VelocityIterations, PositionIterations);
    contactsCurrent = true;
    // Only bodies Box2D moved: those awake during the step (one that fell asleep at its end
    // still moved in it). The object being moved to its body is already where the body is; its
    // children, with colliders of their own, follow it through ObjectMoved.
    for (auto& [rigidbody, record] : bodies) {
        if (record.body->GetType() == b2_staticBody || (!record.awakeBeforeStep && !record.body->IsAwake()))
            continue;
        const Vector3 current = record.object->Position();
        const b2Vec2 at = record.body->GetPosition();
        if (at.x == current.x && at.y == current.y)
            continue;
        columnsToCheck = columnsToCheck || std::fabs(at.x - record.columnsCheckedAt) >= ColumnRecheck;
        readingBack = record.object;
        record.object->SetPosition({at.x, at.y, current.z});
        readingBack = nullptr;
    }
    DispatchTriggers();
}

void World::DispatchTriggers()
{
    if (entered.empty())
        return;
    const auto reported = std::exchange(entered, {});
    for (const auto& [a, b] : reported) {
        // Only between colliders still in the world (an earlier report's handler may have
        // deactivated one), and then to both sides: the first side's handler hiding its own
        // object (a coin picked up) must not keep the contact from the other (the character).
        // Both stay allocated to the end of the frame, whatever the handlers do.
        if (!colliders.contains(a) || !colliders.contains(b))
            continue;
        ReportTriggerEnter(*a, *b);
        ReportTriggerEnter(*b, *a);
    }
}

bool World::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask)
{
    b2AABB box;
    box.lowerBound = ToBox2d(center - Vector2{radius, radius});
    box.upperBound = ToBox2d(center + Vector2{radius, radius});
    Flush(&box);
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform probeTransform;
    probeTransform.Set(ToBox2d(center), 0);

    auto meets = [&](b2Fixture& fixture) {
        return (layerMask & (1u << ColliderOf(&fixture)->Layer())) != 0 && Overlaps(probe, probeTransform, fixture);
    };
    if (const b2Body* near = BodyReaching(box)) {
        // The shared static fixtures through the body's contacts, the few bodies' own directly.
        for (const b2ContactEdge* edge = near->GetContactList(); edge; edge = edge->next) {
            b2Fixture* other = edge->contact->GetFixtureA()->GetBody() == near ? edge->contact->GetFixtureB() : edge->contact->GetFixtureA();
            if (RecordOf(other).shared && meets(*other))
                return true;
        }
        for (const auto& [rigidbody, record] : bodies)
            for (b2Fixture* fixture = record.body->GetFixtureList(); fixture; fixture = fixture->GetNext())
                if (meets(*fixture))
                    return true;
        return false;
    }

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
            if (Overlaps(*probe, *transform, *fixture)) {
                found = true;
                return false;
            }
            return true;
        }
    } query;
    query.probe = &probe;
    query.transform = &probeTransform;
    query.mask = layerMask;
    world.QueryAABB(&query, box);
    return query.found;
}

const b2Body* World::BodyReaching(const b2AABB& box) const
{
    if (!contactsCurrent || bodies.size() > MaxBodiesForContactProbe)
        return nullptr;
    for (const auto& [rigidbody, record] : bodies) {
        if (record.body->GetType() != b2_dynamicBody)
            continue;
        for (const b2Fixture* fixture = record.body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                // What the fixture covered in the step, inside what the broad phase holds for it.
                b2AABB reach = fixture->GetAABB(child);
                reach.lowerBound -= b2Vec2(ContactProbeReach, ContactProbeReach);
                reach.upperBound += b2Vec2(ContactProbeReach, ContactProbeReach);
                if (reach.Contains(box))
                    return record.body;
            }
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld() { return std::make_unique<World>(); }

} // namespace platform::box2d
