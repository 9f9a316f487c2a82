/*
 * Runs short-lived sprite particles out of a fixed set of slots, where slot i pairs one particle
 * record with one child object. Each frame it connects to the character and services if it has not
 * yet, emits dust when the grounded state changes, then moves, fades and retires the live
 * particles. Contacts and the level's end reach it through subscriptions, which call Emit.
 * Ordinary particles move in world space, while flying coins follow a curve on the canvas that is
 * turned back into a world position each frame. A life of 0 marks a slot as free throughout.
 */
#include "gameplay/Effects/LevelEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Services.h"
#include "gameplay/Bonuses/CoinsBox.h"
#include "gameplay/Bonuses/LivesBox.h"
#include "gameplay/Bonuses/PromoCodeBox.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Pickups/Coin.h"
#include "gameplay/Player/Player.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Effects {
namespace {

constexpr float Pi = 3.14159265f;
// The character's feet are this far under its centre (its body is 1.2 m high).
constexpr float FeetBelowCentre = 0.6f;
constexpr platform::Color Gold{1.0f, 0.86f, 0.35f, 1};
constexpr platform::Color DustColour{0.96f, 0.93f, 0.88f, 0.9f};
constexpr std::array<platform::Color, 5> ConfettiColours{{
    {1.0f, 0.3f, 0.45f, 1}, {1.0f, 0.82f, 0.25f, 1}, {0.25f, 0.8f, 0.45f, 1}, {0.25f, 0.65f, 1.0f, 1}, {0.65f, 0.4f, 1.0f, 1}}};

// How each kind starts: count, life, speed, spread, gravity, size, growth.
struct Recipe {
    int count;
    float life;
    float speed;
    // Added to the vertical speed each second, so a positive value such as Dust's makes particles
    // drift upwards.
    float gravity;
    float size;
    // Change of size per second, as a share of the starting size. Dust at 1.8 is 1.63 times its
    // starting size after 0.35 s, and Sparkle at -1.5 shrinks to 0.625 of it after 0.25 s.
    float grow;
};

Recipe RecipeOf(LevelEffects::Kind kind)
{
    switch (kind) {
    case LevelEffects::Kind::Sparkle:
        return {8, 0.25f, 2.5f, 0, 0.5f, -1.5f};
    case LevelEffects::Kind::Burst:
        return {16, 0.5f, 4.0f, -9.0f, 0.35f, -0.5f};
    case LevelEffects::Kind::Dust:
        return {6, 0.35f, 1.2f, 0.5f, 0.5f, 1.8f};
    case LevelEffects::Kind::Confetti:
        return {60, 2.4f, 2.0f, -3.0f, 1.0f, 0};
    case LevelEffects::Kind::CoinFlight:
        return {1, LevelEffects::FlightSeconds, 0, 0, 1.0f, 0};
    }
    // Reached only for a value outside the enum. A count of 0 makes Emit start nothing, so it
    // never divides by that count.
    return {0, 0, 0, 0, 0, 0};
}

// How far up the arc bows, in canvas pixels, over the straight way to the counter.
constexpr float ArcHeight = 260;
// A flying coin ends at this share of its size, as if it went into the counter.
constexpr float ArrivalSize = 0.55f;

} // namespace

platform::Vector2 LevelEffects::CoinTargetOnCanvas() const
{
    // Where the screen shows the counter (in a corner of a wider screen too).
    if (const platform::UiElement* target = _coinTarget.Get())
        return GetEngine().Ui().Placed(*target).Center();
    // With no element to ask, coins go to the last point recorded by Fly, or to the member's
    // starting value if none has flown yet.
    return _lastCoinTarget;
}

platform::Vector3 LevelEffects::ViewCentre() const
{
    const platform::SceneObject* viewObject = _view.Get();
    return viewObject ? viewObject->Position() : platform::Vector3{};
}

bool LevelEffects::Fly(Particle& particle, platform::SceneObject& object)
{
    // Recorded on every frame of a flight, so a coin already in the air still has an end point if
    // the counter's element goes away.
    _lastCoinTarget = CoinTargetOnCanvas();
    const float t = std::min(1.0f, particle.age / particle.life);
    // Off quickly upwards, then drawn in faster and faster: a quadratic curve whose middle
    // point stands above the start, eased in.
    const float s = t * t * (3 - 2 * t);
    const platform::Vector2 to = _lastCoinTarget;
    // The canvas's y grows downwards, so subtracting puts this point above both ends. It sits a
    // quarter of the way across, which makes the coin climb early and cover most of the width
    // later.
    const platform::Vector2 bow{particle.from.x + (to.x - particle.from.x) * 0.25f, std::min(particle.from.y, to.y) - ArcHeight};
    const float u = 1 - s;
    // Quadratic Bezier weights, which add up to 1. Halfway through, t = 0.5 gives s = 0.5 and
    // weights of 0.25, 0.5 and 0.25, so the coin is at its start when s is 0 and exactly on the
    // target when s is 1.
    const platform::Vector2 point = particle.from * (u * u) + bow * (2 * u * s) + to * (s * s);
    // Converted with this frame's view centre, so the coin keeps to its path on the screen while
    // the camera moves.
    const platform::Vector2 at = GetEngine().Screen().CanvasToWorld(point, ViewCentre().XY());
    object.SetPosition({at.x, at.y, 0});
    const float size = particle.size * (1 - (1 - ArrivalSize) * s);
    object.SetLocalScale({size, size, 1});
    return t >= 1;
}

// Both vectors get PoolSize entries in the same order and are not resized later. Take relies on
// the shared index, and OnFrame holds references into _particles while it raises an event.
void LevelEffects::OnCreate()
{
    _renderers.reserve(PoolSize);
    _particles.resize(PoolSize);
    for (std::size_t i = 0; i < PoolSize; ++i) {
        platform::SceneObject& child = Owner().CreateChild("Particle");
        auto& renderer = child.AddComponent<platform::SpriteRenderer>();
        renderer.SetLayer(platform::SortingLayer::Effects);
        child.SetActive(false);
        _renderers.push_back(child.GetComponentHandle<platform::SpriteRenderer>());
    }
}

// The subscriptions capture this object, so they end here. Clearing _connected makes the next
// OnFrame look everything up again.
void LevelEffects::OnDeactivate()
{
    _touched.Reset();
    _levelEnded.Reset();
    _jump.reset();
    _connected = false;
}

// Gives steps of 0.0001 from 0 to 0.9999, never 1. The state must not be zero, since xorshift
// would then stay at zero; from a nonzero seed it never gets there.
float LevelEffects::Random01()
{
    // xorshift32: the same sequence every play, no shared state.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random % 10000) / 10000.0f;
}

// Searches round the ring from _next for a free slot. With _next at 126 it tries 126, 127, 0, 1
// and so on. The index is set even when the returned renderer is null, so callers must check the
// pointer.
platform::SpriteRenderer* LevelEffects::Take(std::size_t& index)
{
    for (std::size_t tried = 0; tried < PoolSize; ++tried) {
        const std::size_t at = (_next + tried) % PoolSize;
        if (_particles[at].life <= 0) {
            index = at;
            _next = (at + 1) % PoolSize;
            return _renderers[at].Get();
        }
    }
    index = _next; // all busy: the oldest in turn gives way
    _next = (_next + 1) % PoolSize;
    return _renderers[index].Get();
}

void LevelEffects::Emit(Kind kind, platform::Vector2 at)
{
    const Recipe recipe = RecipeOf(kind);
    const platform::Vector3 view = ViewCentre();
    const float viewWidth = GetEngine().Screen().ViewWidth();
    for (int i = 0; i < recipe.count; ++i) {
        std::size_t index = 0;
        platform::SpriteRenderer* renderer = Take(index);
        if (!renderer)
            continue;
        Particle& particle = _particles[index];
        // OnFrame visits only the slots below _liveEnd, so a slot taken beyond it would never move
        // or expire without this.
        _liveEnd = std::max(_liveEnd, index + 1);
        // Spreads the particles evenly round the circle with some jitter. With 8 particles each
        // has a 45 degree sector and lands somewhere in its first 27 degrees.
        const float angle = 2 * Pi * (static_cast<float>(i) + Random01() * 0.6f) / static_cast<float>(recipe.count);
        const float speed = recipe.speed * (0.6f + 0.4f * Random01());
        // The slot may still hold an earlier particle, so flags such as flies and flutter are
        // cleared before the new values go in.
        particle = Particle{};
        particle.life = recipe.life * (0.8f + 0.4f * Random01());
        particle.gravity = recipe.gravity;
        particle.size = recipe.size * (0.7f + 0.6f * Random01());
        particle.grow = recipe.grow;
        platform::Vector2 from = at;
        switch (kind) {
        case Kind::Sparkle:
            particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
            particle.colour = Gold;
            renderer->SetSprite(i % 2 ? _sprites.Sparkle : _sprites.Particle);
            break;
        case Kind::Burst:
            // The absolute value sends the lower half of the circle upwards too, and the added 1.5
            // lifts even the sideways pieces before gravity pulls them down.
            particle.velocity = {std::cos(angle) * speed * 0.7f, std::fabs(std::sin(angle)) * speed + 1.5f};
            particle.colour = ConfettiColours[static_cast<std::size_t>(i) % ConfettiColours.size()];
            renderer->SetSprite(i % 3 ? _sprites.Particle : _sprites.Sparkle);
            break;
        case Kind::Dust:
            particle.velocity = {(i % 2 ? 1.0f : -1.0f) * speed, 0.3f * speed * Random01()};
            particle.colour = DustColour;
            renderer->SetSprite(_sprites.Dust);
            break;
        case Kind::Confetti:
            // Across the top of the view, as wide as this screen shows it, drifting down and
            // fluttering.
            from = {view.x + (Random01() - 0.5f) * (viewWidth + 0.8f), view.y + 2.0f + 3.4f * Random01()};
            // Sideways speed runs from -speed to +speed, while the vertical part is zero or
            // downwards.
            particle.velocity = {(Random01() - 0.5f) * 2 * speed, -speed * Random01()};
            particle.flutter = 6 + 8 * Random01();
            particle.colour = ConfettiColours[static_cast<std::size_t>(i) % ConfettiColours.size()];
            renderer->SetSprite(_sprites.Confetti);
            break;
        case Kind::CoinFlight:
            particle.flies = true;
            // Only the start is fixed here; the end is read anew on each frame of the flight.
            particle.from = GetEngine().Screen().WorldToCanvas(at, view.XY());
            // Undoes the random spread applied above, so each coin takes exactly FlightSeconds and
            // starts at its full size.
            particle.life = recipe.life;
            particle.size = recipe.size;
            particle.colour = {1, 1, 1, 1};
            renderer->SetSprite(_sprites.Coin);
            break;
        }
        renderer->SetColor(particle.colour);
        particle.at = from;
        platform::SceneObject& object = renderer->Owner();
        // Place and size are set before the object is shown, since a reused one still stands where
        // its last particle ended.
        object.SetPosition({from.x, from.y, 0});
        object.SetLocalScale({particle.size, particle.size, 1});
        object.SetActive(true);
    }
}

std::size_t LevelEffects::LiveParticles() const
{
    return static_cast<std::size_t>(std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.life > 0; }));
}

// Called each frame until it succeeds. Until both services are registered and a character is found
// it returns with _connected still false, having subscribed to nothing.
void LevelEffects::Connect()
{
    auto& services = Infrastructure::Services::Container();
    if (!services.IsRegistered<Services::IEndLevelService>() || !services.IsRegistered<Services::IJumpService>())
        return;
    Player::Player* player = nullptr;
    for (const auto& root : Owner().GetScene().Roots())
        if (!player)
            player = root->GetComponentInChildren<Player::Player>(true);
    if (!player)
        return;
    _connected = true;
    const auto jump = services.Single<Services::IJumpService>();
    _jump = jump;
    _player = player->Owner().GetHandle();
    // Starts from the present state, so connecting raises no dust by itself.
    _wasGrounded = jump->IsGrounded();
    _touched = player->TriggerEntered().Subscribe([this](platform::Collider2D& other) {
        const platform::SceneObject& object = other.Owner();
        const platform::Vector3 at = object.Position();
        if (object.GetComponent<Coin>()) {
            Emit(Kind::Sparkle, {at.x, at.y});
            Emit(Kind::CoinFlight, {at.x, at.y});
        } else if (object.GetComponent<Bonuses::CoinsBox>()) {
            Emit(Kind::Burst, {at.x, at.y});
            // Five coins start side by side, at offsets of -0.5, -0.25, 0, 0.25 and 0.5 from the
            // box's centre.
            for (int coin = 0; coin < BoxFlights; ++coin)
                Emit(Kind::CoinFlight, {at.x + 0.25f * static_cast<float>(coin - BoxFlights / 2), at.y});
        } else if (object.GetComponent<Bonuses::LivesBox>() || object.GetComponent<Bonuses::PromoCodeBox>()) {
            Emit(Kind::Burst, {at.x, at.y});
        }
    });
    _levelEnded = services.Single<Services::IEndLevelService>()->LevelEnded().Subscribe([this](Levels::LevelResult result) {
        // The position passed is not used: Confetti works out its own places from the view.
        if (result == Levels::LevelResult::Win)
            Emit(Kind::Confetti, {});
    });
}

void LevelEffects::OnFrame()
{
    if (!_connected)
        Connect();
    if (const auto jump = _jump.lock()) {
        // Only a change counts, so leaving the ground and touching it again each give one puff.
        const bool grounded = jump->IsGrounded();
        if (grounded != _wasGrounded)
            if (const platform::SceneObject* player = _player.Get())
                Emit(Kind::Dust, {player->Position().x, player->Position().y - FeetBelowCentre});
        _wasGrounded = grounded;
    }
    const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
    // The particles are this object's children: placed in its frame of reference, worked out once.
    const platform::SceneObject::Placement placement = Owner().WorldPlacement();
    for (std::size_t i = 0; i < _liveEnd; ++i) {
        Particle& particle = _particles[i];
        if (particle.life <= 0)
            continue;
        platform::SpriteRenderer* renderer = _renderers[i].Get();
        particle.age += dt;
        if (renderer && particle.flies) {
            if (Fly(particle, renderer->Owner())) {
                particle.life = 0;
                renderer->Owner().SetActive(false);
                _coinArrived.Raise();
            }
            // A flying coin is done for this frame: Fly has set its place and size, and the steps
            // below would treat it as a falling particle.
            continue;
        }
        if (!renderer || particle.age >= particle.life) {
            particle.life = 0;
            if (renderer)
                renderer->Owner().SetActive(false);
            continue;
        }
        particle.velocity.y += particle.gravity * dt;
        particle.at = particle.at + particle.velocity * dt;
        platform::SceneObject& object = renderer->Owner();
        object.SetLocalPosition(placement.ToLocal({particle.at.x, particle.at.y, 0}));
        const float left = 1 - particle.age / particle.life;
        // The lower limit keeps a shrinking particle from reaching zero or turning negative and so
        // being drawn mirrored.
        const float size = std::max(0.05f, particle.size * (1 + particle.grow * particle.age));
        // Confetti turns as it falls: its width swings between edge-on and full.
        const float flutter = particle.flutter > 0 ? 0.15f + 0.85f * std::fabs(std::cos(particle.flutter * particle.age)) : 1;
        object.SetLocalScale({size * flutter, size, 1});
        // A copy, so the fade is worked out from the starting colour each frame and does not build
        // up. Opacity stays full until 40% of the life is left; with 20% left it is half.
        platform::Color colour = particle.colour;
        // Eased out: full for most of the life, then gone.
        colour.a *= std::min(1.0f, left * 2.5f);
        renderer->SetColor(colour);
    }
    // Most frames nothing is alive: the free slots at the end are not visited again.
    while (_liveEnd > 0 && _particles[_liveEnd - 1].life <= 0)
        --_liveEnd;
}

} // namespace Source::Scripts::Main::Effects
