/*
 * Keeps the box's id and amount and fires its opening animation on a touch; no coins are paid
 * here.
 */
#include "gameplay/Bonuses/CoinsBox.h"

#include "gameplay/Other/HandleOf.h"

namespace Source::Scripts::Main::Bonuses {

CoinsBox::CoinsBox(std::string id, std::int32_t coinsAmount, platform::Animator* animator)
    : Id(std::move(id)), CoinsAmount(coinsAmount), _animator(Other::HandleOf(animator))
{
}

void CoinsBox::OnTriggerEnter(platform::Collider2D& /*other*/)
{
    // Without a live animator the touch changes nothing here.
    if (platform::Animator* animator = _animator.Get())
        animator->SetTrigger(OpenAnimationTrigger);
}

} // namespace Source::Scripts::Main::Bonuses
