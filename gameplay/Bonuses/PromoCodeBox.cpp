/*
 * Holds the promo code box's id and plays its opening on a touch; the code itself is not handled
 * here.
 */
#include "gameplay/Bonuses/PromoCodeBox.h"

#include "gameplay/Other/HandleOf.h"

namespace Source::Scripts::Main::Bonuses {

PromoCodeBox::PromoCodeBox(std::string id, platform::Animator* animator) : Id(std::move(id)), _animator(Other::HandleOf(animator)) {}

void PromoCodeBox::OnTriggerEnter(platform::Collider2D& /*other*/)
{
    // The animator may be gone, hence the check.
    if (platform::Animator* animator = _animator.Get())
        animator->SetTrigger(OpenAnimationTrigger);
}

} // namespace Source::Scripts::Main::Bonuses
