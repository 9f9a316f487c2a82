#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Configs/StageData.h"
#include "core/SharedArray.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Main::Levels {

// The order of stages and levels. The stage list is loaded once, on first use, from the
// content given to UseContent, and shared by every caller for the rest of the process.
// Stages wrap around (after the last comes the first); levels do not.
class LevelsExtensions {
public:
    using StagePtr = std::shared_ptr<Configs::StageData>;
    using LevelPtr = std::shared_ptr<Configs::LevelData>;

    // Where the stage list comes from. Start-up calls it once; setting it again (tests do)
    // drops the list, which is read again on next use.
    static void UseContent(std::shared_ptr<platform::ResourceStore> store);
    // Whether UseContent gave the list its content (every other call needs it).
    static bool HasContent();

    static StagePtr GetFirstStage();
    static StagePtr GetLastStage();
    static StagePtr GetStageById(const OptionalString& stageId);
    static StagePtr GetStageByLevelId(const OptionalString& levelId);
    static bool HasNextStage(const OptionalString& stageId);
    static bool HasPreviousStage(const OptionalString& stageId);
    static StagePtr GetNextStage(const OptionalString& stageId);
    static StagePtr GetPreviousStage(const OptionalString& stageId);
    static bool IsFirstLevelOnStage(const OptionalString& levelId);
    static bool IsLastLevelOnStage(const OptionalString& levelId);
    static LevelPtr GetLeveById(const OptionalString& levelId);
    // The level after this one; across into the next stage's first level; null at the very end.
    static LevelPtr GetNextLevel(const OptionalString& currentLevelId);
    // Of the ids, the one furthest along in play order (a later id wins a tie); the empty
    // text when none names a known level.
    static std::string GetLatestLevel(const std::vector<OptionalString>& levelIds);

    static const std::vector<StagePtr>& Stages();

private:
    static int IndexOfStage(const OptionalString& stageId);
};

} // namespace Source::Scripts::Main::Levels
