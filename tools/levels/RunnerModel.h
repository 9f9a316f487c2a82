#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Configs/PlayerData.h"
#include "gameplay/Levels/LevelMapDefinition.h"

namespace Morvane::Levels {

// The character's run over a level, frame by frame, as the game moves it: a fixed speed to the
// right, the jump service's vertical speed (set by a tap, pulled down by gravity in the air,
// held just below zero on the ground) and the capsule resting on the ground it lands on. The
// validator searches tap times on it, thousands of runs a level, and then plays the taps it
// found on the game itself; a test holds the two to the same path.
class RunnerModel {
public:
    static constexpr double FrameSeconds = 1.0 / 60.0;
    // The character's capsule: 0.6 by 1.2 m, centred on its position.
    static constexpr float Radius = 0.3f;
    static constexpr float HalfHeight = 0.6f;

    struct Rect {
        float left, bottom, right, top;
    };
    struct Circle {
        float x, y, radius;
    };
    struct Hazard {
        std::int64_t mapId;
        std::string name;
        std::vector<Rect> boxes;
        std::vector<Circle> circles;
    };
    struct PickUp {
        std::int64_t mapId;
        Rect area;
    };

    struct Tuning {
        float speed = 3;
        float gravity = -9.81f;
        float jumpSpeed = 0;       // the first jump's take-off speed
        float doubleJumpSpeed = 0; // the second's
        float minVelocity = -0.1f;
        int maxJumps = 1;
        int doubleJumpMaxJumps = 2;
        int doubleJumpFrames = 600;
        int magnetFrames = 480;
        float magnetRadiusFactor = 2;
        float probeRadius = 0.015f;
        float probeOffsetX = -0.01f;
        float probeOffsetY = -0.01f;

        static Tuning From(const Source::Scripts::Configs::PlayerData& player, float gravity);
    };

    // What the character runs through, from the map as the loader read it.
    struct Course {
        std::vector<Rect> ground;
        std::vector<Hazard> hazards;
        std::vector<Circle> coins;
        std::vector<std::int64_t> coinIds;
        std::vector<PickUp> doubleJumps;
        std::vector<PickUp> magnets;
        Rect finish{};
        float startX = 0, startY = 0;
        bool hasFinish = false;

        static Course From(const Source::Scripts::Main::Levels::LevelMapDefinition& map);
    };

    // Everything that decides where the character goes next.
    struct Body {
        float x = 0, y = 0;
        float velocity = 0;     // the jump service's
        float bodyVelocity = 0; // what the physics moves it by in the next step
        int jumps = 0;
        bool grounded = true;
        int doubleJumpUntil = -1; // the frame the bonus ends, or -1
        int magnetUntil = -1;
        std::uint64_t taken = 0;  // double-jump and magnet pick-ups touched, a bit each

        bool operator==(const Body&) const = default;
    };

    enum class Outcome { Running, Won, Hit, Blocked, Fell };
    struct StepResult {
        Outcome outcome = Outcome::Running;
        std::int64_t hazard = 0; // the map id of what was hit
        std::string hazardName;
    };

    RunnerModel(Course course, Tuning tuning);

    const Course& Map() const { return _course; }
    const Tuning& Settings() const { return _tuning; }

    // The body at the first frame of the run, standing at the spawn point's ground.
    Body Start() const;
    // One frame: the tap (if any) is read first, then the physics step moves the body, then the
    // jump and move services update the speeds. Coins touched in the step are added to coins
    // (indices into the course's coins) when given.
    StepResult Step(Body& body, int frame, bool tap, std::vector<std::size_t>* coins = nullptr) const;

    // The lowest ground top anywhere, below which the character has fallen out of the level.
    float Floor() const { return _floor; }

private:
    bool Grounded(const Body& body) const;
    // What lies within reach of a character whose middle is in the metre-wide column at x.
    struct Column {
        std::vector<std::uint32_t> ground, hazards, coins;
    };
    const Column& At(float x) const;

    Course _course;
    std::vector<Column> _columns;
    float _columnsStart = 0;
    Tuning _tuning;
    float _floor = 0;
};

} // namespace Morvane::Levels
