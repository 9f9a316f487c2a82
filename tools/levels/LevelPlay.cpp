/*
 * Plays one level without a screen from a given list of taps and reports whether it was won, the
 * path, the coins and any hole in the backdrop. Play builds an engine on headless devices, opens
 * the level and advances it frame by frame, tapping when the count of frames the character moved
 * in reaches the next entry of the list. Two subscriptions record level ends and lost attempts;
 * these steer the loop and decide the verdict. The list has to be in ascending order, since
 * entries already passed are dropped.
 */
#include "tools/levels/LevelPlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Services.h"
#include "gameplay/Background/BackgroundScrollService.h"
#include "gameplay/Background/IBackgroundScrollService.h"
#include "gameplay/Levels/EndLevelTrigger.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "support/LevelRun.h"

namespace Morvane::Levels {

using namespace Source::Scripts;
using Tests::LevelRun;

namespace {

std::string At(float x)
{
    const int tenths = static_cast<int>(std::lround(x * 10));
    return "x = " + std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10)) + " m";
}

// A picture's width in the world; the headless backend decodes none, and then the width is the
// one every stage image is drawn at.
float ImageWidth(const platform::Sprite& sprite)
{
    return sprite.Width() > 0 ? sprite.WorldSize().x : Main::Services::BackgroundScrollService::ImageWidth;
}

// The stretches of x the backdrop's segments cover, merged, and what of [left, right] they leave
// bare: the first bare x, or nothing.
std::optional<float> FirstBare(const Main::Services::BackgroundScrollService& backdrop, float left, float right)
{
    struct Span {
        float left, right;
    };
    std::vector<Span> spans;
    // Segments that are gone or have no sprite cover nothing.
    for (const auto& handle : backdrop.Segments())
        if (const platform::SpriteRenderer* segment = handle.Get(); segment && segment->GetSprite()) {
            const float width = ImageWidth(*segment->GetSprite()) * segment->Owner().LossyScale().x;
            const float x = segment->Owner().Position().x;
            // The position is taken as the middle of the picture, so half the scaled width lies on
            // each side.
            spans.push_back({x - width / 2, x + width / 2});
        }
    // The sweep below needs the spans from left to right, whatever order the segments are in.
    std::ranges::sort(spans, {}, &Span::left);
    // A hair of overlap between neighbours is no gap, nor is rounding at their seam.
    constexpr float Seam = 0.01f;
    // Everything from `left` up to `covered` is known to be covered. For a view from 0 to 20 and
    // spans [-5, 8] and [8.005, 15] it goes 0, 8, 15; the seam at 8 is within tolerance, and 15 is
    // returned as the first bare x.
    float covered = left;
    for (const Span& span : spans) {
        if (span.left > covered + Seam)
            break;
        // The maximum keeps a span that ends inside an earlier one, or left of the view, from
        // moving the edge back.
        covered = std::max(covered, span.right);
    }
    if (covered + Seam < right)
        return covered;
    return std::nullopt;
}

} // namespace

LevelPlayResult LevelPlay::Play(std::shared_ptr<platform::ResourceStore> content, const std::filesystem::path& dataFolder,
    const std::string& levelId, const std::vector<int>& taps)
{
    LevelPlayResult result;
    auto clock = std::make_shared<platform::headless::ManualClock>();
    platform::Engine engine{platform::headless::Devices(), std::move(content)};
    platform::headless::HeadlessBackend backend{engine};
    LevelRun run{engine, dataFolder, clock};
    run.Start();
    run.OpenLevel(LevelRun::HandOver(levelId));
    // The map and the player are looked for only after a frame has run.
    backend.RunFrames(1);
    if (!run.Map() || !run.Player()) {
        result.Why = "the level was not built";
        return result;
    }

    auto& services = Infrastructure::Services::Container();
    const auto endLevel = services.Single<Main::Services::IEndLevelService>();
    const auto coinsCollect = services.Single<Main::Services::ICoinsCollectService>();
    // The segments, the start sign and the finish gate are read from the concrete service. With
    // another implementation the cast gives null and the backdrop checks are skipped.
    const auto backdrop = std::dynamic_pointer_cast<Main::Services::BackgroundScrollService>(services.Single<Main::Services::IBackgroundScrollService>());
    std::vector<Main::Levels::LevelResult> ends;
    int attemptsLost = 0;
    // Both subscriptions are declared after the variables their lambdas write to, so they are
    // destroyed first.
    const platform::Subscription ended = endLevel->LevelEnded().Subscribe([&](Main::Levels::LevelResult end) { ends.push_back(end); });
    const platform::Subscription spent = endLevel->AttemptSpent().Subscribe([&](std::int32_t) { ++attemptsLost; });
    platform::SceneObject* popup = run.Find("LevelScreens/Popups/PromoCodeInfoPopup");
    platform::Button* closePopup = run.Find<platform::Button>("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton");
    platform::SceneObject* camera = run.Find("Main Camera");
    platform::SceneObject& character = run.Player()->Owner();
    if (backdrop)
        if (const platform::SpriteRenderer* gate = backdrop->FinishGate().Get(); gate && gate->GetSprite() && gate->Owner().IsActiveSelf())
            result.FinishMarkerX = gate->Owner().Position().x;

    // Keeps only the first gap found; once one is recorded, later calls return at once.
    const auto checkBackdrop = [&] {
        if (!camera || !backdrop || result.BackdropGap)
            return;
        const float x = camera->Position().x;
        if (const auto bare = FirstBare(*backdrop, x - WidestViewWidth / 2, x + WidestViewWidth / 2))
            result.BackdropGap = "the widest screen's view from " + At(x - WidestViewWidth / 2) + " to " + At(x + WidestViewWidth / 2) +
                " shows bare sky from " + At(*bare)
                + " (the character at " + At(character.Position().x) + ")";
    };
    // The first view, before the run starts: the start sign, when the stage has one, stands in it
    // on the narrowest screen, at least its half.
    if (camera && backdrop)
        if (const platform::SpriteRenderer* sign = backdrop->StartSign().Get(); sign && sign->GetSprite()) {
            const float x = sign->Owner().Position().x;
            const float view = camera->Position().x;
            result.StartSignInView = std::fabs(x - view) <= NarrowestViewWidth / 2;
            result.StartSignPlace = "its middle stands at " + At(x) + ", the narrowest screen's view from " + At(view - NarrowestViewWidth / 2) +
                " to " + At(view + NarrowestViewWidth / 2);
        }
    checkBackdrop();

    std::size_t next = 0;
    // Durations are turned into frames at 60 a second throughout.
    const int maxFrames = static_cast<int>(MaxSeconds * 60);
    int frame = 0;
    // The run's own frames, those the character moves in: the promo code's popup and the
    // countdown after it stop the run, and a tap's frame counts from the run's start.
    int own = 0;
    // -1 until the level ends, then the number of frames played since.
    int afterEnd = -1;
    for (; frame < maxFrames && attemptsLost == 0; ++frame) {
        // The two frames run here to close the popup are not counted in `frame` or `own`.
        if (popup && closePopup && popup->IsActiveSelf()) {
            backend.Tap(closePopup->Bounds().Center());
            backend.RunFrames(2);
        }
        // The tap on frame 0 starts the run and is not taken from the list. After the end no more
        // listed taps are made.
        const bool tap = frame == 0 || (next < taps.size() && taps[next] == own && ends.empty());
        if (tap && frame != 0)
            ++next;
        if (tap)
            backend.Tap({960, 600});
        const float before = character.Position().x;
        backend.RunFrames(1);
        // A frame counts as the run's own only if the character's x changed, so pauses do not
        // shift the later taps.
        const bool moved = character.Position().x != before;
        if (ends.empty() && moved) {
            result.Path.push_back({character.Position().x, character.Position().y});
            ++own;
        }
        checkBackdrop();
        if (!ends.empty() && afterEnd < 0) {
            afterEnd = 0;
            result.Frames = own;
        }
        // Plays on for AfterFinishSeconds after the end, so the backdrop behind the finish is
        // checked too.
        if (afterEnd >= 0 && ++afterEnd > static_cast<int>(AfterFinishSeconds * 60))
            break;
        // Drops entries whose frame has passed. With taps 10, 10, 25 the second 10 can no longer
        // equal `own` once it is 11, and would otherwise block the 25.
        while (next < taps.size() && taps[next] < own)
            ++next;
    }
    // Without an end this is the loop's frame count, pauses included.
    if (result.Frames == 0)
        result.Frames = frame;
    // Coins still flying to the character land.
    backend.RunFrames(60);
    result.Coins = coinsCollect->CollectedCoinsAmount();
    // A lost attempt outweighs an end that was also reported, and of several ends the first one
    // counts.
    if (attemptsLost > 0)
        result.Why = "an attempt was lost at " + At(character.Position().x);
    else if (ends.empty())
        result.Why = "the end was not reached in " + std::to_string(static_cast<int>(MaxSeconds)) + " s, the character at " + At(character.Position().x);
    else if (ends.front() != Main::Levels::LevelResult::Win)
        result.Why = "the level was lost";
    else
        result.Won = true;
    return result;
}

} // namespace Morvane::Levels
