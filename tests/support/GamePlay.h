#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/LevelResult.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Player/Player.h"
#include "support/HeadlessGame.h"
#include "tools/levels/ScriptedPlayer.h"

namespace Morvane::Tests {

// From the menu's home view to the level list, and the level of that number in the stage shown.
inline void PickLevel(HeadlessGame& game, int number)
{
    ASSERT_TRUE(game.TapButton("MainPanel/PlayButton"));
    ASSERT_TRUE(game.IsShown("Panels/LevelsPanel")) << "the level list";
    ASSERT_TRUE(game.TapButton("Panels/LevelsPanel/LevelButtons/LevelButton" + std::to_string(number))) << "level " << number << " is open";
    ASSERT_TRUE(game.RunUntilShown(2)) << "the level";
}

// The level shown played from its first tap to its end by a player who looks ahead for
// obstacles; promo code popups found on the way are closed.
inline std::optional<Source::Scripts::Main::Levels::LevelResult> PlayToTheEnd(HeadlessGame& game)
{
    using Source::Scripts::Main::Levels::LevelResult;
    auto& services = HeadlessGame::Container();
    const auto endLevel = services.Single<Source::Scripts::Main::Services::IEndLevelService>();
    const auto jump = services.Single<Source::Scripts::Main::Services::IJumpService>();
    std::optional<LevelResult> result;
    const platform::Subscription ended = endLevel->LevelEnded().Subscribe([&](LevelResult end) { result = end; });
    const Source::Scripts::Main::Levels::LevelMap* map = nullptr;
    const Source::Scripts::Main::Player::Player* character = nullptr;
    for (const auto& root : game.engine->Scenes().ActiveScene()->Roots()) {
        map = map ? map : root->GetComponentInChildren<Source::Scripts::Main::Levels::LevelMap>(true);
        character = character ? character : root->GetComponentInChildren<Source::Scripts::Main::Player::Player>(true);
    }
    if (!map || !character)
        return std::nullopt;
    Morvane::Levels::ScriptedPlayer player(*map);
    game.backend->Tap({960, 600});
    game.Frame();
    for (int frame = 0; frame < 60 * 120 && !result; ++frame) {
        if (game.IsShown("LevelScreens/Popups/PromoCodeInfoPopup")) {
            game.TapButton("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton");
            continue;
        }
        if (player.ShouldJump(character->Owner().Position().x, jump->IsGrounded()))
            game.backend->Tap({960, 600});
        game.Frame();
    }
    return result;
}

} // namespace Morvane::Tests
