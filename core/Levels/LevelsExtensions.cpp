/*
 * Answers questions about play order by searching one process-wide stage list from front to back.
 * A stage's place in that list and a level's place in its stage's array are the order; no other
 * index is kept. Lookups go through Stages(), which loads the list when it is first needed, so
 * they throw std::logic_error while there is neither content nor a loaded list.
 */
#include "core/Levels/LevelsExtensions.h"

#include <optional>
#include <stdexcept>

#include "core/AssetsProviding/AssetsProvider.h"

namespace Source::Scripts::Main::Levels {
namespace {

// The optional tells a list not loaded yet from one loaded and found empty, so empty content is
// not loaded again at each call.
struct StageList {
    std::shared_ptr<platform::ResourceStore> content;
    std::optional<std::vector<LevelsExtensions::StagePtr>> stages;
};

// A local static is built at the first call, so its use does not depend on the order in which
// other statics are set up.
StageList& List()
{
    static StageList list;
    return list;
}

// Gives a borrowed pointer into the stage's own array, valid while the stage keeps it. Null means
// no stage or no array, and callers pass over such a stage.
const std::vector<LevelsExtensions::LevelPtr>* LevelsOf(const LevelsExtensions::StagePtr& stage)
{
    return stage && stage->LevelData ? stage->LevelData.get() : nullptr;
}

} // namespace

// Destroys the loaded list, so a reference obtained from Stages() must not be kept across this
// call. Stages held by shared pointer live on.
void LevelsExtensions::UseContent(std::shared_ptr<platform::ResourceStore> store)
{
    List().content = std::move(store);
    List().stages.reset();
}

bool LevelsExtensions::HasContent() { return List().content || List().stages; }

// The reference points into the static list. If loading throws, the list stays unset and the next
// call tries again.
const std::vector<LevelsExtensions::StagePtr>& LevelsExtensions::Stages()
{
    StageList& list = List();
    if (!list.stages) {
        if (!list.content)
            throw std::logic_error("The stage list has no content: call LevelsExtensions::UseContent at start-up");
        // A loader of its own, not the registered one; both read the same records.
        Infrastructure::AssetsProviding::AssetsProvider loader(list.content);
        list.stages = loader.LoadAll<Configs::StageData>();
    }
    return *list.stages;
}

LevelsExtensions::StagePtr LevelsExtensions::GetFirstStage()
{
    const auto& stages = Stages();
    if (stages.empty())
        throw std::logic_error("The content holds no stage");
    return stages.front();
}

LevelsExtensions::StagePtr LevelsExtensions::GetLastStage()
{
    const auto& stages = Stages();
    if (stages.empty())
        throw std::logic_error("The content holds no stage");
    return stages.back();
}

// Gives the first match, or -1 for an unknown id; callers must test for that before using it as an
// index.
int LevelsExtensions::IndexOfStage(const OptionalString& stageId)
{
    const auto& stages = Stages();
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i]->Id == stageId)
            return static_cast<int>(i);
    return -1;
}

LevelsExtensions::StagePtr LevelsExtensions::GetStageById(const OptionalString& stageId)
{
    const int index = IndexOfStage(stageId);
    return index < 0 ? nullptr : Stages()[static_cast<std::size_t>(index)];
}

LevelsExtensions::StagePtr LevelsExtensions::GetStageByLevelId(const OptionalString& levelId)
{
    for (const auto& stage : Stages())
        if (const auto* levels = LevelsOf(stage))
            for (const auto& level : *levels)
                if (level->Id == levelId)
                    return stage;
    return nullptr;
}

bool LevelsExtensions::HasNextStage(const OptionalString& stageId)
{
    const int index = IndexOfStage(stageId);
    // The first test is needed: an unknown id gives -1, and -1 + 1 would pass the second. With
    // three stages, index 1 gives 2 < 3, true; index 2 gives 3 < 3, false.
    return index >= 0 && index + 1 < static_cast<int>(Stages().size());
}

// Greater than 0 rules out both the first stage (0) and an unknown id (-1).
bool LevelsExtensions::HasPreviousStage(const OptionalString& stageId) { return IndexOfStage(stageId) > 0; }

LevelsExtensions::StagePtr LevelsExtensions::GetNextStage(const OptionalString& stageId)
{
    const int index = IndexOfStage(stageId);
    if (index < 0)
        return nullptr;
    const auto& stages = Stages();
    // With three stages, index 2 gives 3 % 3 = 0, the first stage. The size is not 0 here, as a
    // stage was found; a lone stage is its own neighbour.
    return stages[(static_cast<std::size_t>(index) + 1) % stages.size()];
}

LevelsExtensions::StagePtr LevelsExtensions::GetPreviousStage(const OptionalString& stageId)
{
    const int index = IndexOfStage(stageId);
    if (index < 0)
        return nullptr;
    const auto& stages = Stages();
    // The size is added before 1 is taken off, so the unsigned value cannot drop below zero: with
    // three stages, index 0 gives (0 + 3 - 1) % 3 = 2.
    return stages[(static_cast<std::size_t>(index) + stages.size() - 1) % stages.size()];
}

bool LevelsExtensions::IsFirstLevelOnStage(const OptionalString& levelId)
{
    // An empty level array has no front, so it is ruled out before the ids are compared.
    for (const auto& stage : Stages())
        if (const auto* levels = LevelsOf(stage); levels && !levels->empty() && levels->front()->Id == levelId)
            return true;
    return false;
}

bool LevelsExtensions::IsLastLevelOnStage(const OptionalString& levelId)
{
    for (const auto& stage : Stages())
        if (const auto* levels = LevelsOf(stage); levels && !levels->empty() && levels->back()->Id == levelId)
            return true;
    return false;
}

LevelsExtensions::LevelPtr LevelsExtensions::GetLeveById(const OptionalString& levelId)
{
    for (const auto& stage : Stages())
        if (const auto* levels = LevelsOf(stage))
            for (const auto& level : *levels)
                if (level->Id == levelId)
                    return level;
    return nullptr;
}

// The first level with this id settles the answer; an unknown id gives null, just as the end of
// the order does.
LevelsExtensions::LevelPtr LevelsExtensions::GetNextLevel(const OptionalString& currentLevelId)
{
    const auto& stages = Stages();
    for (std::size_t s = 0; s < stages.size(); ++s) {
        const auto* levels = LevelsOf(stages[s]);
        if (!levels)
            continue;
        for (std::size_t k = 0; k < levels->size(); ++k) {
            if ((*levels)[k]->Id != currentLevelId)
                continue;
            if (k + 1 < levels->size())
                return (*levels)[k + 1];
            // Looks one stage ahead only: if that stage has no levels the result is null, and
            // stages after it are not tried.
            if (s + 1 < stages.size())
                if (const auto* next = LevelsOf(stages[s + 1]); next && !next->empty())
                    return next->front();
            return nullptr;
        }
    }
    return nullptr;
}

std::string LevelsExtensions::GetLatestLevel(const std::vector<OptionalString>& levelIds)
{
    std::string best;
    // -1 lies before every real position, so the first known id is taken.
    int bestStage = -1;
    int bestLevel = -1;
    const auto& stages = Stages();
    for (const auto& id : levelIds) {
        if (!id)
            continue;
        for (std::size_t s = 0; s < stages.size(); ++s) {
            const auto* levels = LevelsOf(stages[s]);
            if (!levels)
                continue;
            for (std::size_t k = 0; k < levels->size(); ++k) {
                if ((*levels)[k]->Id != id)
                    continue;
                const int stage = static_cast<int>(s);
                const int level = static_cast<int>(k);
                // The stage counts first, the level only within the same stage. After an id at
                // stage 0, level 4, one at stage 1, level 0 wins because 1 > 0. The >= lets a
                // later id replace an equal position.
                if (stage > bestStage || (stage == bestStage && level >= bestLevel)) {
                    best = *id;
                    bestStage = stage;
                    bestLevel = level;
                }
                // Leaves this stage's levels only. The search goes on through the later stages, so
                // an id found in two stages counts at the later one.
                break;
            }
        }
    }
    return best;
}

} // namespace Source::Scripts::Main::Levels
