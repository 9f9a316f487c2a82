/*
 * Connects the physics components to the engine's physics world. Setters store the value in the
 * component first and then notify the world, which is handed just the component and has to find
 * the new value there. Before a body or collider is registered, setters only store. Activation and
 * deactivation add and remove the component, and trigger contacts come back through
 * ReportTriggerEnter.
 */
#include "platform/Physics.h"

#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/PhysicsLayers.h"
#include "platform/SceneObject.h"
#include "platform/engine/UnhandledError.h"

namespace platform {

void PhysicsWorld::SetGravity(Vector2 gravity)
{
    _gravity = gravity;
    OnGravityChanged(gravity);
}

void PhysicsWorld::Follow(SceneObject& object, bool follow) { object._followedByPhysics = follow; }

void PhysicsWorld::ReportTriggerEnter(Collider2D& self, Collider2D& other)
{
    // The components there when the report began, without copying the list: a handler may add
    // components (they hear of the next contact), and none leaves the list before the frame ends.
    const auto& components = self.Owner().Components();
    // The count is fixed here so that components added by a handler are left out; the second bound
    // in the loop guards against a list that became shorter.
    const std::size_t count = components.size();
    for (std::size_t index = 0; index < count && index < components.size(); ++index) {
        const std::shared_ptr<Component> component = components[index]; // held through its handler
        // Asked at each component's turn, so one that an earlier handler disabled is skipped.
        if (component->IsActiveAndEnabled())
            CatchUnhandled([&] { component->OnTriggerEnter(other); });
    }
}

void Rigidbody2D::SetType(BodyType type)
{
    _type = type;
    if (_body)
        GetEngine().Physics().ApplyBodySettings(*this);
}

void Rigidbody2D::SetFixedRotation(bool fixed)
{
    _fixedRotation = fixed;
    if (_body)
        GetEngine().Physics().ApplyBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    _gravityScale = scale;
    if (_body)
        GetEngine().Physics().ApplyBodySettings(*this);
}

// While registered, the backend's velocity counts, not the stored one.
Vector2 Rigidbody2D::Velocity() const { return _body ? GetEngine().Physics().VelocityOf(*this) : _velocity; }

void Rigidbody2D::SetVelocity(Vector2 velocity)
{
    _velocity = velocity;
    // A zero velocity leaves the sleep flag alone, so stopping a sleeping body does not wake it.
    if (velocity.x != 0 || velocity.y != 0)
        _sleeping = false;
    if (_body)
        GetEngine().Physics().ApplyVelocity(*this);
}

Vector2 Rigidbody2D::Position() const { return Owner().Position().XY(); }

void Rigidbody2D::Sleep()
{
    _sleeping = true;
    // The stored velocity is lost here: WakeUp does not bring it back.
    _velocity = {};
    if (_body)
        GetEngine().Physics().ApplySleep(*this);
}

void Rigidbody2D::WakeUp()
{
    // Sleep and WakeUp share ApplySleep, so the flag must be set before the call to tell it which
    // is meant.
    _sleeping = false;
    if (_body)
        GetEngine().Physics().ApplySleep(*this);
}

bool Rigidbody2D::IsSleeping() const { return _body ? !GetEngine().Physics().IsAwake(*this) : _sleeping; }

void Rigidbody2D::OnActivate() { GetEngine().Physics().Add(*this); }

void Rigidbody2D::OnDeactivate() { GetEngine().Physics().Remove(*this); }

void Collider2D::SetTrigger(bool trigger)
{
    _isTrigger = trigger;
    Reshape();
}

void Collider2D::SetOffset(Vector2 offset)
{
    _offset = offset;
    Reshape();
}

void Collider2D::SetLayer(std::string_view layerName)
{
    const int index = LayerIndexOf(layerName);
    // Thrown before anything is stored, so an unknown name leaves the old layer in place.
    if (index < 0)
        throw std::invalid_argument("'" + std::string(layerName) + "' is not a physics layer");
    _layer = index;
    Reshape();
}

Rigidbody2D* Collider2D::AttachedBody() const { return Owner().GetComponent<Rigidbody2D>(); }

void Collider2D::OnActivate()
{
    _registered = true;
    GetEngine().Physics().Add(*this);
}

void Collider2D::OnDeactivate()
{
    _registered = false;
    GetEngine().Physics().Remove(*this);
}

void Collider2D::Reshape()
{
    if (_registered)
        GetEngine().Physics().MarkChanged(*this);
}

void CircleCollider2D::SetRadius(float radius)
{
    _radius = radius;
    Reshape();
}

void CircleCollider2D::Describe(std::vector<Circle>& circles, std::vector<Box>&) const
{
    circles.push_back({Offset(), _radius});
}

void BoxCollider2D::SetSize(Vector2 size)
{
    _size = size;
    Reshape();
}

void BoxCollider2D::Describe(std::vector<Circle>&, std::vector<Box>& boxes) const { boxes.push_back({Offset(), _size}); }

void CapsuleCollider2D::SetSize(Vector2 size)
{
    _size = size;
    Reshape();
}

void CapsuleCollider2D::Describe(std::vector<Circle>& circles, std::vector<Box>& boxes) const
{
    // The half circles take one radius at each end, so the box gets the height less the width.
    // Size 0.5 x 1 gives a box 0.5 x 0.5 and circles of radius 0.25 centred 0.25 above and below,
    // reaching 0.5 from the middle.
    const float radius = _size.x / 2;
    const float straight = _size.y - _size.x;
    // No straight part remains when the height is at most the width; the width then decides, and 1
    // x 0.5 becomes a circle of radius 0.5.
    if (straight <= 0) {
        circles.push_back({Offset(), radius});
        return;
    }
    boxes.push_back({Offset(), {_size.x, straight}});
    circles.push_back({Offset() + Vector2{0, straight / 2}, radius});
    circles.push_back({Offset() - Vector2{0, straight / 2}, radius});
}

} // namespace platform
