/*
 * Keeps the box's id and lives and sets off its opening animation on a touch, leaving the payment
 * to the service.
 */
#include "gameplay/Bonuses/LivesBox.h"

#include "gameplay/Other/HandleOf.h"

namespace Source::Scripts::Main::Bonuses {

LivesBox::LivesBox(std::string id, std::int32_t livesAmount, platform::Animator* animator)
    : Id(std::move(id)), LivesAmount(livesAmount), _animator(Other::HandleOf(animator))
{
}

void LivesBox::OnTriggerEnter(platform::Collider2D& /*other*/)
{
    // With no live animator, nothing happens here.
    if (platform::Animator* animator = _animator.Get())
        animator->SetTrigger(OpenAnimationTrigger);
}

} // namespace Source::Scripts::Main::Bonuses
