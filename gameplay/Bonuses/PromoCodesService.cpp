/*
 * Draws at most one level for each stage whose settings carry a code the player has not collected,
 * and keeps the level ids paired with their codes. The draw happens once, in the constructor, so
 * the choice holds for the life of the object. Both public calls then work on that list: they
 * first drop the codes that the progress lists as collected, then look up level ids in what
 * remains. The list only shrinks after construction.
 */
#include "gameplay/Bonuses/PromoCodesService.h"

#include <algorithm>

#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMap.h"

namespace Source::Scripts::Main::Bonuses {
namespace {

using Codes = SharedArray<std::shared_ptr<Menu::Data::PromoCodeData>>;

// Codes are matched by Id, so two separate objects with the same Id count as one code. A missing
// list holds nothing, and null entries are skipped.
bool HoldsCode(const Codes& codes, const Menu::Data::PromoCodeData& code)
{
    return codes && std::ranges::any_of(*codes, [&](const auto& held) { return held && held->Id == code.Id; });
}

} // namespace

// The draw runs in the body because it reads both members, which must be set first.
PromoCodesService::PromoCodesService(std::shared_ptr<Infrastructure::AssetsProviding::IAssetsProvider> assetsProvider,
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService, platform::IRandom& random)
    : _runtimeCacheService(std::move(runtimeCacheService)), _stages(assetsProvider->LoadAll<Configs::StageData>())
{
    ChoosePromoLevels(random);
}

void PromoCodesService::ChoosePromoLevels(platform::IRandom& random)
{
    const auto& progress = *_runtimeCacheService->PlayerProgress();
    for (std::size_t position = 0; position < _stages.size(); ++position) {
        const auto& stage = _stages[position];
        if (!stage)
            continue;
        const auto code = progress.GetStageSettingsById(stage->Id.value_or(""))->PromoCode;
        if (!code || HoldsCode(progress.CollectedPromoCodes, *code))
            continue;
        if (!stage->LevelData || stage->LevelData->empty())
            continue;
        const auto& levels = *stage->LevelData;
        const int count = static_cast<int>(levels.size());
        // Counts from 0, and Range and the clamp below take it as the lowest index allowed. A
        // first stage of 10 levels draws from indexes 3 to 9, any other stage of 10 from 0 to 9.
        int lowerBound = position == 0 ? FirstStageLowerBound : 0;
        // A first stage cut to three levels or fewer has no level past its first three: its code
        // goes to any of its levels rather than to none.
        if (lowerBound >= count)
            lowerBound = 0;
        // The clamp keeps the index inside the array even if the draw returned count itself.
        const int chosen = std::clamp(random.Range(lowerBound, count), lowerBound, count - 1);
        const auto& level = levels[static_cast<std::size_t>(chosen)];
        const std::string levelId = level ? level->Id.value_or("") : "";
        // Level ids are unique across stages; should two stages share one, the first keeps it.
        if (levelId.empty() || Find(levelId))
            continue;
        _promoLevels.emplace_back(levelId, code);
    }
}

// Works from the progress rather than from a notice of each pick-up, so it has to run before each
// lookup. The codes in the list are never null, since only stages with a code are added.
void PromoCodesService::ForgetCollectedCodes()
{
    const Codes& collected = _runtimeCacheService->PlayerProgress()->CollectedPromoCodes;
    if (!collected)
        return;
    for (const auto& code : *collected) {
        if (!code)
            continue;
        const auto entry = std::ranges::find_if(_promoLevels, [&](const PromoLevel& level) { return level.second->Id == code->Id; });
        if (entry != _promoLevels.end())
            _promoLevels.erase(entry);
    }
}

// The pointer leads into the vector and is good only until an entry is added or erased, so callers
// use it at once and do not keep it.
const PromoCodesService::PromoLevel* PromoCodesService::Find(const std::string& levelId) const
{
    const auto entry = std::ranges::find_if(_promoLevels, [&](const PromoLevel& level) { return level.first == levelId; });
    return entry == _promoLevels.end() ? nullptr : &*entry;
}

void PromoCodesService::UpdateWithLevel(const OptionalString& levelId, Levels::LevelMap& levelMap)
{
    ForgetCollectedCodes();
    PromoCodeBox* box = levelMap.PromoCodeBox();
    if (!box)
        return;
    const PromoLevel* entry = levelId ? Find(*levelId) : nullptr;
    if (entry)
        box->PromoCode = entry->second;
    // The box is shown or hidden explicitly either way, whatever state the map gave it, and the
    // code is already in place when it is shown.
    box->Owner().SetActive(entry != nullptr);
}

bool PromoCodesService::HasPromoCodeForStage(const OptionalString& stageId)
{
    ForgetCollectedCodes();
    const auto stage = Levels::LevelsExtensions::GetStageById(stageId);
    if (!stage || !stage->LevelData)
        return false;
    return std::ranges::any_of(*stage->LevelData, [&](const auto& level) { return level && level->Id && Find(*level->Id); });
}

} // namespace Source::Scripts::Main::Bonuses
