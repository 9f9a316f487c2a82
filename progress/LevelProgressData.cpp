/*
 * Builds the progress record of one level, changes it in place and renders it as text. Records
 * come from the two factories, and each setter hands back the same object, so calls can be chained
 * and all holders of the record see the change.
 */
#include "progress/LevelProgressData.h"

#include "progress/DumpFormat.h"

namespace Source::Scripts::Progress {
namespace {

// A null list and an empty one both give "---", so the text cannot tell them apart.
std::string BoxList(const SharedArray<std::string>& ids)
{
    if (!ids || ids->empty())
        return "---";
    std::string list;
    for (const auto& id : *ids)
        list += id + "\n";
    return list;
}

} // namespace

std::shared_ptr<LevelProgressData> LevelProgressData::Create() { return std::make_shared<LevelProgressData>(ConstructionKey{}); }

std::shared_ptr<LevelProgressData> LevelProgressData::New(OptionalString levelId, OptionalString stageId)
{
    auto level = Create();
    level->LevelId = std::move(levelId);
    level->StageId = std::move(stageId);
    level->MaxCollectedCoinsAmount = 0;
    level->Attempts = 0;
    return level;
}

std::shared_ptr<LevelProgressData> LevelProgressData::WithCoinsCollected(std::int32_t coins)
{
    // Replaces the stored value even with a lower one: 9 followed by 5 leaves 5, so keeping a
    // maximum is up to the caller.
    MaxCollectedCoinsAmount = coins;
    return shared_from_this();
}

std::shared_ptr<LevelProgressData> LevelProgressData::WithAttemptsUsed(std::int32_t attempts)
{
    Attempts = attempts;
    return shared_from_this();
}

std::shared_ptr<LevelProgressData> LevelProgressData::WithLivesBoxesCollected(SharedArray<std::string> ids)
{
    CollectedLivesBoxesIds = std::move(ids);
    return shared_from_this();
}

std::shared_ptr<LevelProgressData> LevelProgressData::WithCoinsBoxesCollected(SharedArray<std::string> ids)
{
    CollectedCoinsBoxesIds = std::move(ids);
    return shared_from_this();
}

std::shared_ptr<LevelProgressData> LevelProgressData::WithPassed(bool passed)
{
    IsPassed = passed;
    return shared_from_this();
}

std::string LevelProgressData::ToString() const
{
    // Ids "a" and "b" give "a\nb\n", so a filled coins list is followed by a blank line, while
    // "---" is not.
    return "LevelId : " + DumpValue(LevelId) + "\nStageId : " + DumpValue(StageId) + "\n"
        + ValueLine("MaxCollectedCoinsAmount", DumpValue(MaxCollectedCoinsAmount))
        + ValueLine("Attempts", DumpValue(Attempts)) + ValueLine("IsPassed", DumpValue(IsPassed))
        + "CollectedCoinsBoxesIds : " + BoxList(CollectedCoinsBoxesIds)
        + "\nCollectedLivesBoxesIds : " + BoxList(CollectedLivesBoxesIds) + "\n";
}

} // namespace Source::Scripts::Progress
