#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Bonuses {

// Collects the promo code of a box the character touches and shows it, with play frozen until
// its popup is closed.
class IPromoCodesCollectService : public virtual Infrastructure::IService {};

} // namespace Source::Scripts::Main::Bonuses
