/*
 * Tests the stage reward popup together with the hub that opens it. Both listen to the same close
 * button: the popup to hide itself, the hub to hide the dimming and forget the popup. The fixture
 * lays out its own popups and hub instead of calling BuildMenuScreens, whose reward slot holds a
 * simpler popup that only records amounts.
 */
#include <gtest/gtest.h>

#include "screens/Popups/AvailablePromoCodeInfoPopup.h"
#include "screens/Popups/MenuScenePopupsHub.h"
#include "screens/Popups/RewardPopup.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts;

namespace Morvane::Tests {
namespace {

// The menu's popups with the stage reward's own popup: its amount and its close button, which
// is also one of the hub's close buttons, so the dimming goes with it.
class RewardPopupTest : public ScreenLayouts {
protected:
    // Widgets come first, then the popups that use them, and the hub last, since each is handed
    // pointers to the ones before. The inherited popupsHub and rewardPopup stay null here; tests
    // use hub and reward instead.
    RewardPopupTest()
    {
        background = &Object("PopupBackground", nullptr, false);
        promoPopup = BuildPromoCodePopup();
        hintPopup = &Object("AvailablePromoCodeInfoPopup", nullptr, false).AddComponent<Popups::AvailablePromoCodeInfoPopup>();
        platform::SceneObject& root = Object("RewardPopup", nullptr, false);
        amount = &Add<platform::TextLabel>("Amount", {760, 400, 400, 120}, &root);
        // A child of the popup's root, so it is active in the scene only while the popup is shown.
        close = &Add<platform::Button>("Close", {760, 700, 400, 120}, &root);
        reward = &root.AddComponent<Popups::RewardPopup>(Popups::RewardPopup::Parts{.RewardText = amount, .CloseButton = close});
        quitPopup = &Object("QuitConfirmationPopup", nullptr, false).AddComponent<Popups::QuitConfirmationPopup>();
        hub = &Object("PopupsHub").AddComponent<Popups::MenuScenePopupsHub>(Popups::MenuScenePopupsHub::Parts{.PromoCodeInfoPopup = promoPopup.popup,
            .PopupBackground = background,
            .AvailablePromoCodeInfoPopup = hintPopup,
            .RewardPopup = reward,
            .QuitConfirmationPopup = quitPopup,
            .PopupCloseButtons = {close}});
    }

    platform::TextLabel* amount = nullptr;
    platform::Button* close = nullptr;
    Popups::RewardPopup* reward = nullptr;
    Popups::MenuScenePopupsHub* hub = nullptr;
};

} // namespace

TEST_F(RewardPopupTest, ThePopupShowsTheRewardAsAPlainNumberAndItsButtonClosesIt)
{
    // 1500 must come out without a thousands separator, and 0 as a digit instead of an empty
    // label.
    for (const auto& [value, text] : {std::pair{250, "250"}, std::pair{1500, "1500"}, std::pair{0, "0"}}) {
        SCOPED_TRACE(text);
        hub->Show(Popups::ParametrizedPopupType::StageReward, std::int32_t{value});
        EXPECT_TRUE(Shown(*reward));
        EXPECT_TRUE(background->IsActiveSelf());
        EXPECT_EQ(amount->Text(), text);
        Tap(*close);
        EXPECT_FALSE(Shown(*reward));
        EXPECT_FALSE(background->IsActiveSelf()) << "the hub hid the dimming with it";
        // The hub's own record has to be emptied too, not just the objects switched off.
        EXPECT_TRUE(hub->ActivePopups().empty());
    }

    // The popup listens to its button only while it is shown.
    reward->Show(7);
    EXPECT_EQ(amount->Text(), "7");
    // Shown directly this time, without the hub. One handler is the hub's and stays; the other is
    // added by Show and removed by Hide. The three rounds above must have left none behind, or the
    // count would be 5 instead of 2.
    EXPECT_EQ(close->OnClick().HandlerCount(), 2u) << "the hub's and the popup's";
    reward->Hide();
    EXPECT_EQ(close->OnClick().HandlerCount(), 1u);
}

} // namespace Morvane::Tests
