// What the screens tell the player as the level goes: the hint before the first tap, the
// question before a run under way is left, and the short word after a code is copied.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/RecordingSystem.h"
#include "screens/Main/UI/LevelRunFeedback.h"
#include "screens/Panels/ShortNotice.h"
#include "screens/Popups/LeaveLevelConfirmationPopup.h"
#include "screens/Popups/MainScenePopupsHub.h"
#include "support/SceneServiceStubs.h"
#include "tests/screens/ScreenLayouts.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;

class LevelFeedbackTest : public ScreenLayouts {
protected:
    LevelFeedbackTest()
    {
        platform::SceneObject& runnerObject = Object("MainSceneBootStrap");
        RegisterLevelStubs(level, endLevel, std::static_pointer_cast<SceneRunner>(runnerObject.AddComponent<SceneRunner>().shared_from_this()));
        platform::SceneObject& popups = Object("Popups");
        platform::SceneObject& background = Object("PopupBackground", &popups, false);
        platform::SceneObject& question = Object("LeaveLevelConfirmationPopup", &popups, false);
        leave = &Add<platform::Button>("Leave", {600, 690, 340, 120}, &question);
        stay = &Add<platform::Button>("Stay", {980, 690, 340, 120}, &question);
        questionPopup = &question.AddComponent<Popups::LeaveLevelConfirmationPopup>();
        const PromoCodePopupParts promoCode = BuildPromoCodePopup(&popups);
        hub = &Object("PopupsHub", &popups).AddComponent<Popups::MainScenePopupsHub>(Popups::MainScenePopupsHub::Parts{
            .PopupBackground = &background, .PromoCodeInfoPopup = promoCode.popup, .LeaveLevelConfirmationPopup = questionPopup,
            .PopupCloseButtons = {stay}});
        askToLeave = &Add<platform::Button>("MenuButton", {560, 630, 800, 120});
        startHint = &Object("StartHint");
        leaves = leave->OnClick().Subscribe([this] { ++left; });
        Object("MainSceneButtons").AddComponent<Main::UI::LevelRunFeedback>(Main::UI::LevelRunFeedback::Parts{
            .StartHint = startHint, .AskToLeave = askToLeave, .Leave = leave, .MainScenePopupsHub = hub});
        Frames(1);
    }

    std::shared_ptr<LevelServicesStub> level = std::make_shared<LevelServicesStub>();
    std::shared_ptr<EndLevelServiceStub> endLevel = std::make_shared<EndLevelServiceStub>();
    platform::Button* leave = nullptr;
    platform::Button* stay = nullptr;
    platform::Button* askToLeave = nullptr;
    platform::SceneObject* startHint = nullptr;
    Popups::LeaveLevelConfirmationPopup* questionPopup = nullptr;
    Popups::MainScenePopupsHub* hub = nullptr;
    platform::Subscription leaves;
    int left = 0;
};

// Before the first tap nothing is lost by leaving; during the run the question comes first, and
// "Остаться" keeps the player in the level; after the end the way out is taken at once.
TEST_F(LevelFeedbackTest, LeavingForTheMenuAsksOnlyWhileARunIsUnderWay)
{
    const struct {
        const char* moment;
        bool start, end;
        bool hintShown, asked;
    } moments[] = {
        {"before the first tap", false, false, true, false},
        {"during the run", true, false, false, true},
        {"after its end", true, true, false, false},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.moment);
        if (moment.start)
            level->LevelStarted().Raise();
        if (moment.end)
            endLevel->LevelEnded().Raise(Main::Levels::LevelResult::Lose);
        EXPECT_EQ(startHint->IsActiveSelf(), moment.hintShown);
        left = 0;
        Tap(*askToLeave);
        EXPECT_EQ(Shown(*questionPopup), moment.asked);
        EXPECT_EQ(left, moment.asked ? 0 : 1);
        if (!moment.asked)
            continue;
        Tap(*stay);
        EXPECT_FALSE(Shown(*questionPopup));
        EXPECT_EQ(left, 0) << "staying leaves nothing";
        Tap(*askToLeave);
        Tap(*leave);
        EXPECT_EQ(left, 1);
        hub->HideAll();
    }
}

// "Скопировано" shows after each copy for a moment of real time, a second copy keeping it up
// its full time again, and a paused level (time standing still) does not hold it up.
TEST_F(LevelFeedbackTest, TheCopiedNoticeShowsForAMomentAfterEachCopy)
{
    platform::SceneObject& root = Object("Notice");
    platform::SceneObject& text = Object("Copied", &root);
    auto& notice = root.AddComponent<Panels::ShortNotice>(Panels::ShortNotice::Parts{.Text = &text, .Seconds = 1});
    EXPECT_FALSE(text.IsActiveSelf()) << "hidden until something is copied";
    engine.Time().SetTimeScale(0);
    notice.Show();
    Frames(30);
    EXPECT_TRUE(text.IsActiveSelf());
    notice.Show();
    Frames(45);
    EXPECT_TRUE(text.IsActiveSelf()) << "shown again, it stays its full time from then";
    Frames(20);
    EXPECT_FALSE(text.IsActiveSelf());
}

} // namespace
} // namespace Morvane::Tests
