/*
 * Builds, changes, searches and prints the player's progress record. New starts from the blank
 * record of Create and fills in first-start values, while readers of saved data can fill a blank
 * one themselves. The setters change the record in place and return it, so calls can be chained
 * and every holder of the record sees the change. The lookups scan the arrays in order, and
 * ToString joins the blocks built by the helpers above it.
 */
#include "progress/PlayerProgressData.h"

#include "progress/DumpFormat.h"

namespace Source::Scripts::Progress {
namespace {

// A null array and an empty one both give an empty block, so they look the same in the dump.
std::string OrPlaceholder(std::string block) { return block.empty() ? "---" : block; }

std::string StagesBlock(const SharedArray<std::shared_ptr<StageSettings>>& stages)
{
    std::string block;
    if (!stages)
        return block;
    for (const auto& stage : *stages) {
        // Null stages leave no trace, so an array of nothing but nulls ends up as the placeholder.
        if (!stage)
            continue;
        block += "\tStageId : " + DumpValue(stage->StageId) + "\n";
        block += "\t" + ValueLine("IsPassed", DumpValue(std::optional<bool>(stage->IsPassed)));
        block += "\t" + ValueLine("PassPercent", DumpValue(stage->PassPercent));
        block += "\t" + ValueLine("RewardAmount", std::to_string(stage->RewardAmount));
        block += "\t" + ValueLine("PromoCode", stage->PromoCode ? stage->PromoCode->ToString() : "");
    }
    return block;
}

template <class Record>
std::string EntriesBlock(const SharedArray<std::shared_ptr<Record>>& entries)
{
    std::string block;
    if (!entries)
        return block;
    // Unlike the stages, a null entry here still gives a line, holding just the tab. The tab goes
    // before the first line of an entry's text, not before its later lines.
    for (const auto& entry : *entries)
        block += "\t" + (entry ? entry->ToString() : std::string()) + "\n";
    return block;
}

std::string IdsBlock(const SharedArray<std::string>& ids)
{
    std::string block;
    if (!ids)
        return block;
    for (const auto& id : *ids)
        block += "\t" + id + "\n";
    return block;
}

} // namespace

// The record must be owned by a shared_ptr from the start, because shared_from_this in the setters
// throws std::bad_weak_ptr without one.
std::shared_ptr<PlayerProgressData> PlayerProgressData::Create() { return std::make_shared<PlayerProgressData>(ConstructionKey{}); }

std::shared_ptr<PlayerProgressData> PlayerProgressData::New(OptionalString userId, OptionalString userPhoneDigits, OptionalString userName)
{
    auto progress = Create();
    progress->UserId = std::move(userId);
    progress->UserPhoneDigits = std::move(userPhoneDigits);
    progress->UserName = std::move(userName);
    progress->Balance = 0;
    // RemoteSaveLoadService sets the same 3 itself for a first launch or a missing profile; keep
    // the two in step.
    progress->Lives = 3;
    progress->StagesSettings = MakeArray<std::shared_ptr<StageSettings>>();
    progress->LevelsProgressData = MakeArray<std::shared_ptr<LevelProgressData>>();
    progress->CompletedStagesIds = MakeArray<std::string>();
    progress->CollectedPromoCodes = MakeArray<std::shared_ptr<Menu::Data::PromoCodeData>>();
    return progress;
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithUserName(OptionalString userName)
{
    UserName = std::move(userName);
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithBalance(std::int32_t balance)
{
    Balance = balance;
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithLives(std::int32_t lives)
{
    Lives = lives;
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithLastLifeSpentAt(std::optional<platform::DateTime> spentAt)
{
    LastLifeSpentAt = spentAt;
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithLastOpenedLevelId(OptionalString levelId)
{
    LastOpenedLevelId = std::move(levelId);
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithLevelsProgress(SharedArray<std::shared_ptr<LevelProgressData>> levels)
{
    // The array stays shared with whoever passed it: ProgressWriteService gives one array to both
    // the old and the new record, so an entry replaced in it shows in both.
    LevelsProgressData = std::move(levels);
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithCompletedStages(SharedArray<std::string> stageIds)
{
    CompletedStagesIds = std::move(stageIds);
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithCollectedPromoCodes(
    SharedArray<std::shared_ptr<Menu::Data::PromoCodeData>> codes)
{
    CollectedPromoCodes = std::move(codes);
    return shared_from_this();
}

std::shared_ptr<PlayerProgressData> PlayerProgressData::WithStagesSettings(SharedArray<std::shared_ptr<StageSettings>> settings)
{
    StagesSettings = std::move(settings);
    return shared_from_this();
}

std::shared_ptr<LevelProgressData> PlayerProgressData::GetLevelProgressById(const std::string& levelId) const
{
    if (!LevelsProgressData)
        return nullptr;
    // An entry with no id matches nothing, not even an empty levelId. The entry itself is
    // returned, not a copy, and ProgressWriteService relies on that pointer to find the place to
    // replace.
    for (const auto& level : *LevelsProgressData)
        if (level && level->LevelId == levelId)
            return level;
    return nullptr;
}

std::shared_ptr<StageSettings> PlayerProgressData::GetStageSettingsById(const std::string& stageId) const
{
    if (StagesSettings)
        for (const auto& settings : *StagesSettings)
            if (settings && settings->StageId == stageId)
                return settings;
    // Callers read the result without a null check, as the coin check in ProgressWriteService does
    // with PassPercent.
    return std::make_shared<StageSettings>();
}

std::string PlayerProgressData::ToString() const
{
    // LastOpenedLevelId is printed before the stage settings, so the dump does not follow the
    // field order of the class.
    return "Player data:\nUserId : " + DumpValue(UserId) + "\nUserPhoneDigits : " + DumpValue(UserPhoneDigits)
        + "\nUserName : " + DumpValue(UserName) + "\n" + ValueLine("Balance", DumpValue(Balance))
        + ValueLine("Lives", DumpValue(Lives)) + ValueLine("LastLifeSpentAt", DumpValue(LastLifeSpentAt))
        + "LastOpenedLevelId : " + DumpValue(LastOpenedLevelId) + "\nStagesSettings :\n"
        + OrPlaceholder(StagesBlock(StagesSettings)) + "\nLevelsProgressData :\n"
        + OrPlaceholder(EntriesBlock(LevelsProgressData)) + "CompletedStagesIds :\n"
        + OrPlaceholder(IdsBlock(CompletedStagesIds)) + "CollectedPromoCodes :\n"
        + OrPlaceholder(EntriesBlock(CollectedPromoCodes)) + "\n";
}

} // namespace Source::Scripts::Progress
