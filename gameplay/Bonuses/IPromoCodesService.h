#pragma once

#include "core/IService.h"
#include "core/SharedArray.h"

namespace Source::Scripts::Main::Levels {
class LevelMap;
}

namespace Source::Scripts::Main::Bonuses {

// Where the stages' uncollected promo codes lie in this run: one level of each stage, chosen
// once when the run starts. A code collected since is no longer offered.
class IPromoCodesService : public virtual Infrastructure::IService {
public:
    // Shows the built level's promo code box with the code it holds, or hides the box when the
    // level holds none.
    virtual void UpdateWithLevel(const OptionalString& levelId, Levels::LevelMap& levelMap) = 0;
    // Whether a level of the stage still holds an uncollected code.
    virtual bool HasPromoCodeForStage(const OptionalString& stageId) = 0;
};

} // namespace Source::Scripts::Main::Bonuses
