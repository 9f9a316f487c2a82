/*
 * Starts and freezes the loading animation together with its text. Both parts are held as handles
 * and looked up at each use, so one that is gone is skipped while the other still works.
 */
#include "core/LoadingScreen.h"

#include "core/Services/SceneNames.h"
#include "gameplay/Player/PlayerAnimationConstants.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Infrastructure {

using Main::Player::PlayerAnimationConstants;

LoadingScreen::LoadingScreen(const Parts& parts)
    : _animator(Panels::Reference(parts.Animator, "The loading screen's animator"))
    , _text(Panels::Reference(parts.Text, "The loading screen's text"))
{
}

void LoadingScreen::Play()
{
    if (auto* text = _text.Get())
        text->Owner().SetActive(true);
    platform::Animator* animator = _animator.Get();
    if (!animator)
        return;
    // Stop leaves the speed at 0; without this the flags below would be set on a frozen animator.
    animator->SetSpeed(1);
    // Both branches write all three flags, so none is left over from the other look: running in
    // the start-up scene, loading elsewhere.
    if (GetEngine().Scenes().ActiveSceneBuildIndex() != static_cast<int>(Services::SceneNames::InitScene)) {
        animator->SetBool(PlayerAnimationConstants::IsRunning, false);
        animator->SetBool(PlayerAnimationConstants::IsGrounded, false);
        animator->SetBool(PlayerAnimationConstants::IsLoading, true);
    } else {
        animator->SetBool(PlayerAnimationConstants::IsLoading, false);
        animator->SetBool(PlayerAnimationConstants::IsGrounded, true);
        animator->SetBool(PlayerAnimationConstants::IsRunning, true);
    }
}

void LoadingScreen::Stop()
{
    if (auto* text = _text.Get())
        text->Owner().SetActive(false);
    // Speed 0 holds the current pose and leaves the flags as they are.
    if (auto* animator = _animator.Get())
        animator->SetSpeed(0);
}

} // namespace Source::Scripts::Infrastructure
