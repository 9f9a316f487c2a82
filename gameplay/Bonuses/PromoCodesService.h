#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AssetsProviding/IAssetsProvider.h"
#include "core/Configs/StageData.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Bonuses/IPromoCodesService.h"
#include "platform/Random.h"
#include "progress/PromoCodeData.h"

namespace Source::Scripts::Main::Bonuses {

class PromoCodesService final : public IPromoCodesService {
public:
    // The first three levels of the first stage never hold a code: they teach the game.
    static constexpr int FirstStageLowerBound = 3;

    // Chooses the promo levels from the progress the run started with, drawing on the engine's
    // shared random source; the source is not kept.
    PromoCodesService(std::shared_ptr<Infrastructure::AssetsProviding::IAssetsProvider> assetsProvider,
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService, platform::IRandom& random);

    void UpdateWithLevel(const OptionalString& levelId, Levels::LevelMap& levelMap) override;
    bool HasPromoCodeForStage(const OptionalString& stageId) override;

    // Level id to the code hidden there, in the order the levels were chosen.
    using PromoLevel = std::pair<std::string, std::shared_ptr<Menu::Data::PromoCodeData>>;
    const std::vector<PromoLevel>& PromoLevels() const { return _promoLevels; }

private:
    void ChoosePromoLevels(platform::IRandom& random);
    void ForgetCollectedCodes();
    const PromoLevel* Find(const std::string& levelId) const;

    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    std::vector<std::shared_ptr<Configs::StageData>> _stages;
    std::vector<PromoLevel> _promoLevels;
};

} // namespace Source::Scripts::Main::Bonuses
