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

namespace Source::Scripts::Main::Player {
class Player;
}

namespace Source::Scripts::Main::Effects {

// The level's small effects, drawn over the world from one fixed pool of sprites made at the
// start (none is made or freed while the level runs): a sparkle where a coin is taken, a burst
// where a box opens, dust at take-off and landing, confetti over the view at a win. It finds
// the character and the level's services once they exist, so it can stand in the layout.
class LevelEffects : public platform::Component {
public:
    static constexpr std::size_t PoolSize = 128;

    enum class Kind { Sparkle, Burst, Dust, Confetti };

    struct Sprites {
        std::shared_ptr<platform::Sprite> Sparkle;
        std::shared_ptr<platform::Sprite> Particle;
        std::shared_ptr<platform::Sprite> Dust;
        std::shared_ptr<platform::Sprite> Confetti;
    };

    // The view (the camera) places the confetti; the effects' own object stays at the origin,
    // so the particles keep to the world.
    LevelEffects(Sprites sprites, platform::Handle<platform::SceneObject> view) : _sprites(std::move(sprites)), _view(std::move(view)) {}

    // Starts the kind's particles at a world position; when the pool is used up, the oldest
    // particles give way.
    void Emit(Kind kind, platform::Vector2 at);
    std::size_t LiveParticles() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    struct Particle {
        platform::Vector2 velocity;
        float age = 0;
        float life = 0; // 0: free
        float size = 1;
        float flutter = 0;
        float gravity = 0;
        float grow = 0;
        platform::Color colour;
    };

    void Connect();
    float Random01();
    platform::SpriteRenderer* Take(std::size_t& index);

    Sprites _sprites;
    std::vector<platform::Handle<platform::SpriteRenderer>> _renderers;
    std::vector<Particle> _particles;
    std::size_t _next = 0;
    std::uint32_t _random = 0x2545F491u;
    platform::Handle<platform::SceneObject> _view;
    platform::Handle<platform::SceneObject> _player;
    bool _connected = false;
    bool _wasGrounded = true;
    bool _hasJumpService = false;
    platform::Subscription _touched;
    platform::Subscription _levelEnded;
};

} // namespace Source::Scripts::Main::Effects
