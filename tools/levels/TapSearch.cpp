#include "tools/levels/TapSearch.h"

#include <cmath>
#include <functional>
#include <optional>

namespace Morvane::Levels {

using Body = RunnerModel::Body;
using Ending = RunnerModel::Outcome;

namespace {

// A level may take this long; a run still going then is lost.
constexpr int MaxFrames = 240 * 60;

} // namespace

std::size_t TapSearch::KeyHash::operator()(const Key& key) const
{
    std::size_t hash = std::hash<int>{}(key.frame);
    for (const std::size_t part : {std::hash<int>{}(key.height), std::hash<int>{}(key.motion), std::hash<int>{}(key.doubleJumpUntil), std::hash<std::uint64_t>{}(key.taken)})
        hash = hash * 1000003u ^ part;
    return hash;
}

TapSearch::TapSearch(const RunnerModel& model) : _model(model) {}

bool TapSearch::AtRest(const Body& body) const
{
    const float rest = _model.Settings().minVelocity;
    return body.grounded && body.jumps == 0 && body.velocity == rest && body.bodyVelocity == rest;
}

bool TapSearch::TapJumps(const Body& body, int frame) const
{
    const auto& tuning = _model.Settings();
    const int allowance = frame < body.doubleJumpUntil ? tuning.doubleJumpMaxJumps : tuning.maxJumps;
    return body.jumps < allowance;
}

TapSearch::Key TapSearch::KeyOf(const Body& body, int frame) const
{
    // Bonuses that ran out change nothing any more. Runs whose bonus ends within the same half
    // second are one state: this keeps the search small, and the play on the game that follows
    // the search tells whether the taps found still win.
    constexpr int Mark = 30;
    const int doubleJump = frame < body.doubleJumpUntil ? body.doubleJumpUntil / Mark : -1;
    const int magnet = frame < body.magnetUntil ? body.magnetUntil / Mark : -1;
    // A landing settles onto the ground over a few frames: heights within half a centimetre
    // are one state.
    if (AtRest(body))
        return {frame, static_cast<int>(std::lround(body.y * 200)), 0, doubleJump * 65536 + magnet, body.taken};
    const int motion = static_cast<int>(std::lround(body.velocity * 50)) * 4096 + static_cast<int>(std::lround(body.bodyVelocity * 50)) * 8 + body.jumps;
    return {frame, static_cast<int>(std::lround(body.y * 1000)), motion, doubleJump * 65536 + magnet, body.taken};
}

void TapSearch::Add(Coins& coins, const std::vector<std::size_t>& touched) const
{
    if (coins.size() * 64 < _model.Map().coins.size())
        coins.resize((_model.Map().coins.size() + 63) / 64, 0);
    for (const std::size_t coin : touched)
        coins[coin / 64] |= std::uint64_t{1} << (coin % 64);
}

void TapSearch::Merge(Coins& into, const Coins& from)
{
    if (into.size() < from.size())
        into.resize(from.size(), 0);
    for (std::size_t i = 0; i < from.size(); ++i)
        into[i] |= from[i];
}

TapSearch::Outcome TapSearch::Explore(Body body, int frame, int airTaps)
{
    // The frames run without a tap from here, each with what its tap would lead to; they end
    // at a landing already looked at, the finish, or the end of the run.
    struct Node {
        std::optional<Key> key;
        Outcome tap;
        std::vector<std::size_t> touched;
    };
    std::vector<Node> chain;
    Outcome end;
    for (;;) {
        Node node;
        // Landings, and the moments in the air when a tap is left: the states a run may come
        // back to by another way.
        if (body.grounded)
            airTaps = 0;
        // A third tap in one flight (a double jump picked up in the air) is tried every fourth
        // frame: trying each would multiply the search by the flight's length once more.
        const bool mayTap = TapJumps(body, frame) && (airTaps < 2 || frame % 4 == 0);
        if (AtRest(body) || mayTap) {
            Key key = KeyOf(body, frame);
            key.motion = key.motion * 4 + std::min(airTaps, 2);
            if (const auto known = _memo.find(key); known != _memo.end()) {
                end = known->second;
                break;
            }
            node.key = key;
        }
        if (mayTap) {
            Body child = body;
            std::vector<std::size_t> touched;
            const auto step = _model.Step(child, frame, true, &touched);
            if (step.outcome == Ending::Won)
                node.tap.winnable = true;
            else if (step.outcome == Ending::Running)
                node.tap = Explore(child, frame + 1, body.grounded ? 0 : airTaps + 1);
            if (node.tap.winnable)
                Add(node.tap.coins, touched);
        }
        const auto step = _model.Step(body, frame, false, &node.touched);
        ++frame;
        chain.push_back(std::move(node));
        if (step.outcome == Ending::Won) {
            end.winnable = true;
            break;
        }
        if (step.outcome != Ending::Running || frame >= MaxFrames) {
            if (body.x > _furthest) {
                _furthest = body.x;
                _stoppedBy = step.outcome == Ending::Running ? "the time a level may take"
                    : step.outcome == Ending::Hit           ? "obstacle " + std::to_string(step.hazard) + (step.hazardName.empty() ? "" : " '" + step.hazardName + "'")
                    : step.outcome == Ending::Blocked       ? "a wall of ground"
                                                             : "a fall out of the level";
            }
            break;
        }
    }
    Outcome next = std::move(end);
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        Outcome here;
        if (next.winnable) {
            here = std::move(next);
            Add(here.coins, node->touched);
        }
        if (node->tap.winnable) {
            if (here.winnable)
                Merge(here.coins, node->tap.coins);
            else
                here = node->tap;
        }
        if (node->key)
            _memo.emplace(*node->key, here);
        next = std::move(here);
        ++_steps;
    }
    return next;
}

bool TapSearch::TapWins(const Body& body, int frame)
{
    if (!TapJumps(body, frame))
        return false;
    Body child = body;
    const auto step = _model.Step(child, frame, true);
    if (step.outcome == Ending::Won)
        return true;
    return step.outcome == Ending::Running && Explore(child, frame + 1, body.grounded ? 0 : 1).winnable;
}

TapSearch::Result TapSearch::Run()
{
    Result result;
    const Body start = _model.Start();
    const Outcome whole = Explore(start, 0, 0);
    result.winnable = whole.winnable;
    result.furthest = _furthest;
    result.stoppedBy = _stoppedBy;
    result.coinReachable.resize(_model.Map().coins.size());
    for (std::size_t i = 0; i < result.coinReachable.size(); ++i)
        result.coinReachable[i] = i / 64 < whole.coins.size() && (whole.coins[i / 64] >> (i % 64) & 1);
    if (!result.winnable)
        return result;

    // The reference run: from each point, the taps that can still win before running on would
    // lose; a stretch of them is the tap for what comes, and the run taps its middle.
    Body body = start;
    int frame = 0;
    int landing = 0;
    while (frame < MaxFrames) {
        std::vector<Body> ahead;
        Body runner = body;
        int at = frame;
        Ending ending = Ending::Running;
        std::vector<int> landings; // frames the run touched down in, on the way
        while (at < MaxFrames) {
            ahead.push_back(runner);
            const bool wasGrounded = runner.grounded;
            ending = _model.Step(runner, at, false).outcome;
            ++at;
            if (!wasGrounded && runner.grounded)
                landings.push_back(at);
            if (ending != Ending::Running)
                break;
        }
        if (ending == Ending::Won) {
            result.path.insert(result.path.end(), ahead.begin(), ahead.end());
            result.frames = at;
            break;
        }
        // The taps that still win, in stretches. The latest stretch is the jump over what comes;
        // one too narrow to take (a rise cut short by a pick-up, a graze) gives way to the
        // widest, the way a player would take it.
        std::vector<std::pair<int, int>> stretches;
        for (int t = frame; t < at;) {
            if (!TapWins(ahead[static_cast<std::size_t>(t - frame)], t)) {
                ++t;
                continue;
            }
            int end = t;
            while (end + 1 < at && TapWins(ahead[static_cast<std::size_t>(end + 1 - frame)], end + 1))
                ++end;
            stretches.emplace_back(t, end);
            t = end + 1;
        }
        std::optional<int> earliestBest, latestBest;
        constexpr int Takeable = 9; // frames: 150 ms
        for (auto stretch = stretches.rbegin(); stretch != stretches.rend() && !earliestBest; ++stretch)
            if (stretch->second - stretch->first + 1 >= Takeable) {
                earliestBest = stretch->first;
                latestBest = stretch->second;
            }
        for (const auto& [first, last] : stretches)
            if (!earliestBest || (last - first > *latestBest - *earliestBest && *latestBest - *earliestBest + 1 < Takeable)) {
                earliestBest = first;
                latestBest = last;
            }
        if (!earliestBest)
            break; // cannot be: the run got here winnable
        const int earliest = *earliestBest;
        const std::optional<int> latest = latestBest;
        Tap tap;
        tap.earliest = earliest;
        tap.latest = *latest;
        tap.chosen = (earliest + *latest) / 2;
        const Body& before = ahead[static_cast<std::size_t>(tap.chosen - frame)];
        tap.inAir = !before.grounded;
        tap.x = before.x;
        for (const int touchdown : landings)
            if (touchdown <= earliest)
                landing = touchdown;
        if (!tap.inAir)
            tap.sinceLanding = tap.latest - landing;
        result.taps.push_back(tap);
        result.path.insert(result.path.end(), ahead.begin(), ahead.begin() + (tap.chosen - frame));
        body = before;
        result.path.push_back(body);
        _model.Step(body, tap.chosen, true);
        frame = tap.chosen + 1;
    }
    // A position after each frame, as a play of the game records it.
    if (!result.path.empty())
        result.path.erase(result.path.begin());
    return result;
}

} // namespace Morvane::Levels
