#include "tools/levels/LevelPlay.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Services.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "tools/levels/MapConventions.h"
#include "tools/levels/ScriptedPlayer.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "support/LevelRun.h"

namespace Morvane::Levels {

using namespace Source::Scripts;
using Main::Levels::MapObjectKind;
using Tests::LevelRun;

namespace {

struct Top {
    float left, right, top;
};

std::vector<Top> ObstacleTops(const Main::Levels::LevelMapDefinition& map)
{
    std::vector<Top> tops;
    for (const auto& object : map.Objects) {
        if (object.Kind != MapObjectKind::Obstacle)
            continue;
        std::vector<Main::Levels::MapBox> boxes = object.Boxes;
        if (boxes.empty())
            boxes.push_back(object.Bounds);
        for (const auto& box : boxes) {
            const float x = object.Position.x + box.Center.x;
            tops.push_back({x - box.Size.x / 2, x + box.Size.x / 2, object.Position.y + box.Center.y + box.Size.y / 2});
        }
    }
    return tops;
}

// Where the ground steps up: the left edge of ground higher than the ground just before it.
struct Step {
    float x;
    float top;
};

std::vector<Step> StepsUp(const Main::Levels::LevelMapDefinition& map)
{
    struct Rect {
        float left, right, top;
    };
    std::vector<Rect> ground;
    for (const auto& object : map.Objects) {
        if (object.Kind != MapObjectKind::Ground)
            continue;
        std::vector<Main::Levels::MapBox> boxes = object.Boxes;
        if (boxes.empty())
            boxes.push_back(object.Bounds);
        for (const auto& box : boxes) {
            const float x = object.Position.x + box.Center.x;
            ground.push_back({x - box.Size.x / 2, x + box.Size.x / 2, object.Position.y + box.Center.y + box.Size.y / 2});
        }
    }
    constexpr float Rise = 0.05f;
    std::vector<Step> steps;
    for (const Rect& rect : ground) {
        std::optional<float> before;
        for (const Rect& other : ground)
            if (other.left < rect.left - Rise && rect.left - Rise <= other.right && (!before || other.top > *before))
                before = other.top;
        if (before && rect.top - *before > Rise)
            steps.push_back({rect.left, rect.top});
    }
    return steps;
}

} // namespace

LevelPlayResult LevelPlay::Play(std::shared_ptr<platform::ResourceStore> content, const std::filesystem::path& dataFolder,
    const std::string& levelId, const Main::Levels::LevelMapDefinition& map)
{
    LevelPlayResult result;
    result.CoinsPlaced = map.CoinsCount();
    auto clock = std::make_shared<platform::headless::ManualClock>();
    platform::Engine engine{platform::headless::Devices(), std::move(content)};
    platform::headless::HeadlessBackend backend{engine};
    LevelRun run{engine, dataFolder, clock};
    run.Start();
    run.OpenLevel(LevelRun::HandOver(levelId));
    backend.RunFrames(1);
    if (!run.Map() || !run.Player()) {
        result.Why = "the level was not built";
        return result;
    }

    auto& services = Infrastructure::Services::Container();
    const auto endLevel = services.Single<Main::Services::IEndLevelService>();
    const auto jump = services.Single<Main::Services::IJumpService>();
    const auto coinsCollect = services.Single<Main::Services::ICoinsCollectService>();
    std::vector<Main::Levels::LevelResult> ends;
    int attemptsLost = 0;
    const platform::Subscription ended = endLevel->LevelEnded().Subscribe([&](Main::Levels::LevelResult end) { ends.push_back(end); });
    const platform::Subscription spent = endLevel->AttemptSpent().Subscribe([&](std::int32_t) { ++attemptsLost; });
    ScriptedPlayer player(*run.Map());
    for (const Step& step : StepsUp(map))
        player.AddJump(step.x, step.x + 0.1f, step.top);
    const auto bonuses = services.Single<Main::Bonuses::IBonusService>();
    bool doubleJumpRuns = false;
    const platform::Subscription activated = bonuses->BonusActivated().Subscribe([&](const std::shared_ptr<Main::Bonuses::IBonus>& bonus) {
        if (std::dynamic_pointer_cast<Main::Bonuses::DoubleJumpBonus>(bonus))
            doubleJumpRuns = true;
    });
    const platform::Subscription deactivated = bonuses->BonusDeactivated().Subscribe([&](const std::shared_ptr<Main::Bonuses::IBonus>& bonus) {
        if (std::dynamic_pointer_cast<Main::Bonuses::DoubleJumpBonus>(bonus))
            doubleJumpRuns = false;
    });
    const std::vector<Top> tops = ObstacleTops(map);
    platform::SceneObject* popup = run.Find("LevelScreens/Popups/PromoCodeInfoPopup");
    platform::Button* closePopup = run.Find<platform::Button>("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton");
    platform::SceneObject& character = run.Player()->Owner();
    float lastHeight = character.Position().y;

    backend.Tap({960, 600});
    backend.RunFrames(1);
    int frames = 1;
    // A character that has not moved on for a while stands against something it cannot pass.
    constexpr int StuckFrames = 5 * 60;
    float furthest = character.Position().x;
    int movedAt = 0;
    bool stuck = false;
    const int maxFrames = static_cast<int>(MaxSeconds * 60);
    for (; frames < maxFrames && ends.empty() && attemptsLost == 0; ++frames) {
        if (popup && closePopup && popup->IsActiveSelf()) {
            backend.Tap(closePopup->Bounds().Center());
            backend.RunFrames(2);
            continue;
        }
        const platform::Vector3 at = character.Position();
        if (at.x > furthest + 0.01f) {
            furthest = at.x;
            movedAt = frames;
        } else if (frames - movedAt > StuckFrames) {
            stuck = true;
            break;
        }
        if (!jump->IsGrounded()) {
            const float feet = at.y - MapConventions::CharacterHeight / 2;
            for (const Top& top : tops)
                if (at.x + MapConventions::CharacterWidth / 2 > top.left && at.x - MapConventions::CharacterWidth / 2 < top.right) {
                    const float clearance = feet - top.top;
                    if (!result.TightestClearance || clearance < *result.TightestClearance)
                        result.TightestClearance = clearance;
                }
        }
        const bool falling = at.y < lastHeight;
        lastHeight = at.y;
        const float feet = at.y - MapConventions::CharacterHeight / 2;
        if (player.ShouldJump(at.x, jump->IsGrounded(), feet, doubleJumpRuns))
            backend.Tap({960, 600});
        else if (doubleJumpRuns && !jump->IsGrounded() && player.ShouldJumpAgain(at.x, feet, falling))
            backend.Tap({960, 600});
        backend.RunFrames(1);
    }
    result.Seconds = frames / 60.0;
    result.Jumps = player.Jumps();
    result.DoubleJumps = player.DoubleJumps();
    // Coins still flying to the character land.
    backend.RunFrames(60);
    result.Coins = coinsCollect->CollectedCoinsAmount();
    if (attemptsLost > 0)
        result.Why = "an attempt was lost at x = " + std::to_string(static_cast<int>(character.Position().x)) + " m";
    else if (stuck)
        result.Why = "the character stands still at x = " + std::to_string(static_cast<int>(furthest)) + " m";
    else if (ends.empty())
        result.Why = "the end was not reached in " + std::to_string(static_cast<int>(MaxSeconds)) + " s";
    else if (ends.front() != Main::Levels::LevelResult::Win)
        result.Why = "the level was lost";
    else
        result.Won = true;
    return result;
}

} // namespace Morvane::Levels
