/*
 * Tracks a run with two flags, set by the level's start and end events, and uses them to decide
 * whether the menu button asks before leaving. The flags are not reset, so an instance follows a
 * single run. The level events are followed from the first frame on, but the button click only
 * while the component is active. Without the level services both flags stay false, and leaving
 * needs no question.
 */
#include "screens/Main/UI/LevelRunFeedback.h"

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

LevelRunFeedback::LevelRunFeedback(const Parts& parts)
    : _startHint(parts.StartHint ? Panels::Reference(*parts.StartHint) : platform::Handle<platform::SceneObject>())
    , _askToLeave(Panels::Reference(parts.AskToLeave, "The pause panel's way to the menu"))
    , _leave(Panels::Reference(parts.Leave, "The question's way to the menu"))
    , _popupsHub(Panels::Reference(parts.MainScenePopupsHub, "The level's popups hub"))
{
}

void LevelRunFeedback::OnFirstFrame()
{
    auto& services = Infrastructure::Services::Container();
    // A level that could not be built has no run to follow.
    if (!services.IsRegistered<Services::IStartLevelService>() || !services.IsRegistered<Services::IEndLevelService>())
        return;
    _levelStarted = services.Single<Services::IStartLevelService>()->LevelStarted().Subscribe([this] {
        _started = true;
        if (platform::SceneObject* hint = _startHint.Get())
            hint->SetActive(false);
    });
    _levelEnded = services.Single<Services::IEndLevelService>()->LevelEnded().Subscribe([this](Levels::LevelResult) { _ended = true; });
}

void LevelRunFeedback::OnActivate()
{
    if (platform::Button* ask = _askToLeave.Get())
        _askClick = ask->OnClick().Subscribe([this] { AskToLeave(); });
}

void LevelRunFeedback::AskToLeave()
{
    Popups::MainScenePopupsHub* popups = _popupsHub.Get();
    // The popup is looked up before it is shown: if it is missing, the code goes on to leave
    // directly, so the button still works.
    if (IsRunUnderWay() && popups && popups->GetPopupByType(Popups::SimplePopupType::LeaveLevelConfirmation)) {
        popups->Show(Popups::SimplePopupType::LeaveLevelConfirmation);
        return;
    }
    // Clicks the question's own button, so leaving with or without the question takes the same
    // path.
    if (platform::Button* leave = _leave.Get())
        leave->Click();
}

} // namespace Source::Scripts::Main::UI
