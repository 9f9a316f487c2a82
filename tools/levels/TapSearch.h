#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/levels/RunnerModel.h"

namespace Morvane::Levels {

// Whether some sequence of taps wins a level, and what the taps ask of a player: every frame of
// the run is a moment to tap (on the ground, and in the air while a jump is left), and the
// search follows each choice to its landing. A landing is a state of its own (frame, height,
// bonuses), so each is looked at once however many tap sequences lead to it.
class TapSearch {
public:
    // A tap a winning run cannot do without, and the frames it may come in (while the taps
    // before it came in the middle of theirs).
    struct Tap {
        int earliest = 0;
        int latest = 0;
        int chosen = 0;        // the middle, which the reference run taps
        bool inAir = false;    // the second tap of a double jump
        int sinceLanding = -1; // frames from the landing before it to its latest frame
        float x = 0;           // where the character is at the chosen frame
        int Frames() const { return latest - earliest + 1; }
    };

    struct Result {
        bool winnable = false;
        // The furthest the character got, when no sequence wins, and what stopped it there.
        float furthest = 0;
        std::string stoppedBy;
        std::vector<Tap> taps;
        int frames = 0; // the reference run's, to the finish
        std::vector<bool> coinReachable;
        // The reference run's path, a position each frame.
        std::vector<RunnerModel::Body> path;
    };

    explicit TapSearch(const RunnerModel& model);

    Result Run();

    // How many landings were looked at: the search's size.
    std::size_t States() const { return _memo.size(); }
    std::size_t Steps() const { return _steps; }

private:
    using Coins = std::vector<std::uint64_t>;
    struct Outcome {
        bool winnable = false;
        Coins coins; // those some winning continuation takes
    };
    struct Key {
        int frame;
        int height; // half centimetres at rest, millimetres in the air
        int motion; // in the air: both speeds, in 2 cm/s, and the jumps taken
        int doubleJumpUntil;
        std::uint64_t taken;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    // From the body about to take the frame's step: whether the level can still be won, and
    // which coins on the way a win can take.
    // airTaps: the taps already taken in the air since the last time on the ground.
    Outcome Explore(RunnerModel::Body body, int frame, int airTaps);
    bool AtRest(const RunnerModel::Body& body) const;
    bool TapJumps(const RunnerModel::Body& body, int frame) const;
    Key KeyOf(const RunnerModel::Body& body, int frame) const;
    void Add(Coins& coins, const std::vector<std::size_t>& touched) const;
    static void Merge(Coins& into, const Coins& from);
    // Whether tapping at the frame, from the body about to take it, still wins.
    bool TapWins(const RunnerModel::Body& body, int frame);

    const RunnerModel& _model;
    std::unordered_map<Key, Outcome, KeyHash> _memo;
    std::size_t _steps = 0;
    float _furthest = 0;
    std::string _stoppedBy;
};

} // namespace Morvane::Levels
