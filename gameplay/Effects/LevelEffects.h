#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/ui/UiElement.h"

namespace Source::Scripts::Main::Player {
class Player;
}

namespace Source::Scripts::Main::Services {
class IJumpService;
}

namespace Source::Scripts::Main::Effects {

// The level's small effects, drawn over the world from one fixed pool of sprites made at the
// start (none is made or freed while the level runs): a sparkle where a coin is taken, a burst
// where a box opens, dust at take-off and landing, confetti over the view at a win. It finds
// the character and the level's services once they exist, so it can stand in the layout. A coin
// taken, and the coins of a box, fly on an arc to the coin counter of the interface, wherever it
// stands when they fly.
class LevelEffects : public platform::Component {
public:
    static constexpr std::size_t PoolSize = 128;
    static constexpr float FlightSeconds = 0.4f;
    // The coins that fly out of a coins box, whatever it holds.
    static constexpr int BoxFlights = 5;

    enum class Kind { Sparkle, Burst, Dust, Confetti, CoinFlight };

    struct Sprites {
        std::shared_ptr<platform::Sprite> Sparkle;
        std::shared_ptr<platform::Sprite> Particle;
        std::shared_ptr<platform::Sprite> Dust;
        std::shared_ptr<platform::Sprite> Confetti;
        std::shared_ptr<platform::Sprite> Coin;
    };

    // The view (the camera) places the confetti; the effects' own object stays at the origin,
    // so the particles keep to the world.
    LevelEffects(Sprites sprites, platform::Handle<platform::SceneObject> view) : _sprites(std::move(sprites)), _view(std::move(view)) {}

    // Starts the kind's particles at a world position; when the pool is used up, the oldest
    // particles give way.
    void Emit(Kind kind, platform::Vector2 at);
    std::size_t LiveParticles() const;

    // Where coins fly: the middle of this element of the interface, read as each coin flies.
    void SetCoinTarget(platform::UiElement& target) { _coinTarget = target.Owner().GetComponentHandle<platform::UiElement>(); }
    // Raised as each flying coin reaches the counter.
    platform::Event<>& CoinArrived() { return _coinArrived; }
    // The canvas point the coins fly to now.
    platform::Vector2 CoinTargetOnCanvas() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    struct Particle {
        platform::Vector2 at; // in the world
        platform::Vector2 velocity;
        float age = 0;
        float life = 0; // 0: free
        float size = 1;
        float flutter = 0;
        float gravity = 0;
        float grow = 0;
        platform::Color colour;
        // A flying coin: where on the canvas it set off (it flies over the view, not the world).
        bool flies = false;
        platform::Vector2 from;
    };

    void Connect();
    float Random01();
    platform::SpriteRenderer* Take(std::size_t& index);
    platform::Vector3 ViewCentre() const;
    // A flying coin's place in the world this frame; true once it has arrived.
    bool Fly(Particle& particle, platform::SceneObject& object);

    Sprites _sprites;
    std::vector<platform::Handle<platform::SpriteRenderer>> _renderers;
    std::vector<Particle> _particles;
    std::size_t _next = 0;
    // Past the last slot that may be alive.
    std::size_t _liveEnd = 0;
    std::uint32_t _random = 0x2545F491u;
    platform::Handle<platform::SceneObject> _view;
    platform::Handle<platform::SceneObject> _player;
    bool _connected = false;
    bool _wasGrounded = true;
    // Asked every frame whether the character stands: kept rather than looked up by type.
    std::weak_ptr<Services::IJumpService> _jump;
    platform::Subscription _touched;
    platform::Subscription _levelEnded;
    platform::Handle<platform::UiElement> _coinTarget;
    platform::Vector2 _lastCoinTarget{100, 100};
    platform::Event<> _coinArrived;
};

} // namespace Source::Scripts::Main::Effects
