#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Vector.h"

namespace platform {

class Collider2D;
class PhysicsWorld;
class SceneObject;

enum class BodyType { Static, Kinematic, Dynamic };

// A rigid body moved by the physics steps. The game sets its velocity directly; the body's own
// gravity is off unless a gravity scale is set. Colliders on the same object belong to it.
class Rigidbody2D : public Component {
public:
    BodyType Type() const { return _type; }
    void SetType(BodyType type);
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);

    Vector2 Velocity() const;
    // Setting a non-zero velocity wakes a sleeping body.
    void SetVelocity(Vector2 velocity);
    // The body's world position (that of its object).
    Vector2 Position() const;
    // A sleeping body stands still until woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;
    BodyType _type = BodyType::Dynamic;
    bool _fixedRotation = false;
    float _gravityScale = 0;
    Vector2 _velocity;
    bool _sleeping = false;
    void* _body = nullptr; // the backend's body, while registered
};

// A shape on an object. A trigger reports other colliders entering it (OnTriggerEnter on the
// components of both objects, on the main thread, after the physics step) and stops nothing;
// a solid collider stops solid ones. Its layer decides which overlap tests find it.
class Collider2D : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    int Layer() const { return _layer; }
    // A layer of PhysicsLayerNames; an unknown name is a programming error.
    void SetLayer(std::string_view layerName);
    // The rigid body on the same object, if any.
    Rigidbody2D* AttachedBody() const;

    struct Circle {
        Vector2 center;
        float radius;
    };
    struct Box {
        Vector2 center;
        Vector2 size;
    };
    // The shape as circles and boxes relative to the object.
    virtual void Describe(std::vector<Circle>& circles, std::vector<Box>& boxes) const = 0;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    // The shape changed: the physics world rebuilds it before the next step.
    void Reshape();

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    Vector2 _offset;
    int _layer = 0;
    bool _registered = false;
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void Describe(std::vector<Circle>& circles, std::vector<Box>& boxes) const override;

private:
    float _radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    void Describe(std::vector<Circle>& circles, std::vector<Box>& boxes) const override;

private:
    Vector2 _size{1, 1};
};

// An upright capsule: a box between two half circles, made of a box and two circles since the
// physics library has no capsule shape.
class CapsuleCollider2D : public Collider2D {
public:
    // Width and total height.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    float Height() const { return _size.y; }
    void Describe(std::vector<Circle>& circles, std::vector<Box>& boxes) const override;

private:
    Vector2 _size{0.5f, 1.0f};
};

// The 2-D physics of the loaded scenes, stepped at a fixed rate by the engine. Components
// register themselves while active; a physics backend (Box2D) implements the world. A world
// passes on only what changed: objects tell it when they move, colliders when their shape
// changes, so a step costs the same on a short level and on a long one.
class PhysicsWorld {
public:
    static constexpr double FixedStep = 1.0 / 60.0;

    PhysicsWorld() = default;
    virtual ~PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One gravity for the whole game; the 2-D and the general readings are the same value.
    Vector2 Gravity2D() const { return _gravity; }
    Vector3 Gravity() const { return {_gravity.x, _gravity.y, 0}; }
    void SetGravity(Vector2 gravity);

    // One fixed step, then the trigger reports of that step.
    virtual void Step() = 0;
    // Whether any collider of the layers in the mask overlaps the circle, as the colliders are
    // now (moves and shape changes made since the last step included).
    virtual bool OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) = 0;

    // Called by the components as they become active, change and become inactive.
    virtual void Add(Rigidbody2D& body) = 0;
    virtual void Remove(Rigidbody2D& body) = 0;
    virtual void Add(Collider2D& collider) = 0;
    virtual void Remove(Collider2D& collider) = 0;
    virtual void MarkChanged(Collider2D& collider) = 0;
    virtual void ApplyBodySettings(Rigidbody2D& body) = 0;
    virtual void ApplyVelocity(Rigidbody2D& body) = 0;
    virtual void ApplySleep(Rigidbody2D& body) = 0;
    virtual Vector2 VelocityOf(const Rigidbody2D& body) const = 0;
    virtual bool IsAwake(const Rigidbody2D& body) const = 0;
    // Called by an object the world follows (see Follow) when its world position may have
    // changed: it, or a parent, moved or was scaled.
    virtual void ObjectMoved(SceneObject& object) = 0;

protected:
    virtual void OnGravityChanged(Vector2 gravity) = 0;

    // Whether the object tells this world of its moves; set while a body or collider of the
    // object is registered, so objects without physics never call the world.
    static void Follow(SceneObject& object, bool follow);

    // What a backend reads and keeps of the components.
    static Vector2 RequestedVelocity(const Rigidbody2D& body) { return body._velocity; }
    static void KeepVelocity(Rigidbody2D& body, Vector2 velocity) { body._velocity = velocity; }
    static bool RequestedSleep(const Rigidbody2D& body) { return body._sleeping; }
    static void* BackendBody(const Rigidbody2D& body) { return body._body; }
    static void SetBackendBody(Rigidbody2D& body, void* handle) { body._body = handle; }
    // Reports a trigger contact to the active components of the collider's object.
    static void ReportTriggerEnter(Collider2D& self, Collider2D& other);

private:
    Vector2 _gravity{0, -9.81f};
};

} // namespace platform
