/*
 * Checks how the menu's and the level's popup hubs record shown popups, close the latest one and
 * keep the shared background up. Each Show that finds a matching popup adds a record, and the
 * background stays as long as one is left, even if no popup is visible. The tests close popups by
 * button, by type or all at once and compare the records with the scene. They also separate
 * requests that are quietly ignored from those that throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/LogCapture.h"
#include "screens/Popups/MainScenePopupsHub.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts::Popups;
using Source::Scripts::Menu::Data::PromoCodeData;

namespace {

class MenuPopupsTest : public Morvane::Tests::ScreenLayouts {
protected:
    MenuPopupsTest() { BuildMenuScreens(); }

    // Fills in only the value. The shared pointer itself is the data type the promo code popup
    // accepts; a plain PromoCodeData is ignored.
    std::shared_ptr<PromoCodeData> Code(const std::string& value)
    {
        auto code = std::make_shared<PromoCodeData>();
        code->Value = value;
        return code;
    }
};

// Builds a level's popup layout, where the promo code popup is the only one handed to the hub.
class LevelPopupsTest : public Morvane::Tests::ScreenLayouts {
protected:
    LevelPopupsTest()
    {
        background = &Object("PopupBackground", nullptr, false);
        promoPopup = BuildPromoCodePopup();
        closeButton = &Add<platform::Button>("PopupClose", {1500, 150, 100, 100});
        // Popups not named here stay unset in Parts, which is why asking the level for them does
        // nothing.
        hub = &Object("PopupsHub").AddComponent<MainScenePopupsHub>(MainScenePopupsHub::Parts{
            .PopupBackground = background, .PromoCodeInfoPopup = promoPopup.popup, .PopupCloseButtons = {closeButton}});
    }

    MainScenePopupsHub* hub = nullptr;
};

} // namespace

// The records go from {hint, hint} to {hint} to none. The first close already hides the popup, so
// in between the background stands without one.
TEST_F(MenuPopupsTest, APopupShownTwiceNeedsTwoClosesAndTheBackgroundStaysUntilTheSecond)
{
    popupsHub->Show(SimplePopupType::AvailablePromoCodeInfo);
    popupsHub->Show(SimplePopupType::AvailablePromoCodeInfo);
    EXPECT_EQ(popupsHub->ActivePopups(), (std::vector<IPopup*>{hintPopup, hintPopup}));
    EXPECT_TRUE(background->IsActiveSelf());

    Tap(*closeButton);
    EXPECT_FALSE(Shown(*hintPopup));
    EXPECT_EQ(popupsHub->ActivePopups(), std::vector<IPopup*>{hintPopup});
    EXPECT_TRUE(background->IsActiveSelf()) << "one record is left";

    // Uses the other button on purpose: a close button is not tied to a popup, it closes whichever
    // was shown last.
    Tap(*otherCloseButton);
    EXPECT_TRUE(popupsHub->ActivePopups().empty());
    EXPECT_FALSE(background->IsActiveSelf());
}

TEST_F(MenuPopupsTest, CloseButtonsHideThePopupShownLastFirst)
{
    popupsHub->Show(ParametrizedPopupType::PromoCodeInfo, Code("MORVANE-CITY-10"));
    // The explicit template argument fixes the data type, which has to match the popup's exactly.
    popupsHub->Show<std::int32_t>(ParametrizedPopupType::StageReward, 250);
    EXPECT_EQ(rewardPopup->shown, std::vector<std::int32_t>{250});

    closeButton->Click();
    EXPECT_FALSE(Shown(*rewardPopup));
    EXPECT_TRUE(Shown(*promoPopup.popup));
    EXPECT_TRUE(background->IsActiveSelf());
    closeButton->Click();
    EXPECT_FALSE(Shown(*promoPopup.popup));
    EXPECT_FALSE(background->IsActiveSelf());
}

TEST_F(MenuPopupsTest, HidingByTypeTakesOneRecordAndHideAllTakesOnePerPopup)
{
    popupsHub->Show(SimplePopupType::AvailablePromoCodeInfo);
    popupsHub->Show(ParametrizedPopupType::PromoCodeInfo, Code("A"));
    popupsHub->Hide(SimplePopupType::AvailablePromoCodeInfo);
    EXPECT_EQ(popupsHub->ActivePopups(), std::vector<IPopup*>{promoPopup.popup});
    EXPECT_TRUE(background->IsActiveSelf()) << "another popup is still up";
    popupsHub->Hide(SimplePopupType::AvailablePromoCodeInfo);
    EXPECT_EQ(popupsHub->ActivePopups(), std::vector<IPopup*>{promoPopup.popup}) << "hiding one that is not shown changes nothing";

    // The records grow to {promo, promo, hint}. HideAll takes one per distinct popup, which leaves
    // {promo} with nothing visible and the background still up.
    popupsHub->Show(ParametrizedPopupType::PromoCodeInfo, Code("B"));
    popupsHub->Show(SimplePopupType::AvailablePromoCodeInfo);
    popupsHub->HideAll();
    EXPECT_EQ(popupsHub->ActivePopups(), std::vector<IPopup*>{promoPopup.popup}) << "shown twice, one record stays";
    EXPECT_FALSE(Shown(*promoPopup.popup));
    EXPECT_TRUE(background->IsActiveSelf());
}

TEST_F(MenuPopupsTest, ACloseButtonWithNothingShownIsAnErrorThatChangesNothing)
{
    try {
        popupsHub->CloseTopPopup();
        ADD_FAILURE() << "closed nothing quietly";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Has no popup to close");
    }
    // Pressed by a finger, the error stops at the button and the game goes on.
    platform::LogCapture log;
    // The same error does not leave the tap; it ends up in the log, so the capture has to exist
    // before the button is pressed.
    Tap(*closeButton);
    EXPECT_TRUE(log.Contains("Has no popup to close"));
    EXPECT_FALSE(background->IsActiveSelf());
    // Shows that the button still works after its handler has thrown.
    popupsHub->Show(SimplePopupType::AvailablePromoCodeInfo);
    Tap(*closeButton);
    EXPECT_FALSE(Shown(*hintPopup));
}

// Nothing is converted: a 64-bit 250, the text "250" and a PromoCodeData passed by value are all
// ignored without an error, a record or a background.
TEST_F(MenuPopupsTest, APopupWithDataShowsOnlyForExactlyItsDataType)
{
    popupsHub->Show(ParametrizedPopupType::StageReward, std::int64_t{250});
    popupsHub->Show(ParametrizedPopupType::StageReward, std::string("250"));
    popupsHub->Show(ParametrizedPopupType::PromoCodeInfo, std::int32_t{250});
    popupsHub->Show(ParametrizedPopupType::PromoCodeInfo, PromoCodeData{});
    EXPECT_TRUE(popupsHub->ActivePopups().empty());
    EXPECT_FALSE(background->IsActiveSelf());
    EXPECT_TRUE(rewardPopup->shown.empty());
    EXPECT_FALSE(Shown(*promoPopup.popup));

    popupsHub->Show(ParametrizedPopupType::StageReward, std::int32_t{250});
    EXPECT_EQ(rewardPopup->shown, std::vector<std::int32_t>{250});
    EXPECT_TRUE(background->IsActiveSelf());
}

TEST_F(MenuPopupsTest, CloseButtonsWorkOnlyWhileTheHubIsActive)
{
    popupsHub->Show(SimplePopupType::AvailablePromoCodeInfo);
    popupsHub->Owner().SetActive(false);
    // Click reaches the button whatever is drawn, so the popup stays only because the inactive hub
    // does not react.
    closeButton->Click();
    EXPECT_TRUE(Shown(*hintPopup));
    popupsHub->Owner().SetActive(true);
    // The record outlived the inactive spell, so the same popup can still be closed.
    closeButton->Click();
    EXPECT_FALSE(Shown(*hintPopup));
}

TEST_F(MenuPopupsTest, ATypeTheHubDoesNotListIsRefused)
{
    // Takes any callable, so Show and Hide with either kind of type share one check of the exact
    // message.
    const auto expectRefused = [](auto call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << message << " was not raised";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), message);
        }
    };
    expectRefused([&] { popupsHub->Show(static_cast<SimplePopupType>(7)); }, "Popup of type '7' was not presented");
    expectRefused([&] { popupsHub->Hide(static_cast<SimplePopupType>(-3)); }, "Popup of type '-3' was not presented");
    expectRefused([&] { popupsHub->Show(static_cast<ParametrizedPopupType>(2), std::int32_t{1}); }, "Popup of type '2' was not presented");
    expectRefused([&] { popupsHub->Hide(static_cast<ParametrizedPopupType>(9)); }, "Popup of type '9' was not presented");
    EXPECT_FALSE(background->IsActiveSelf());
}

// A type the level merely has no popup for is passed over in silence, while a value outside the
// enumeration still throws, for Show and Hide alike.
TEST_F(LevelPopupsTest, TheLevelHasOnlyThePromoCodePopupAndAsksForNothingElseQuietly)
{
    hub->Show(SimplePopupType::AvailablePromoCodeInfo);
    hub->Show(SimplePopupType::QuitConfirmation);
    hub->Show(SimplePopupType::NoLives);
    hub->Show(ParametrizedPopupType::StageReward, std::int32_t{250});
    EXPECT_TRUE(hub->ActivePopups().empty());
    EXPECT_FALSE(background->IsActiveSelf());
    EXPECT_THROW(hub->Show(static_cast<SimplePopupType>(7)), std::invalid_argument);
    EXPECT_THROW(hub->Hide(static_cast<ParametrizedPopupType>(5)), std::invalid_argument);
}

TEST_F(LevelPopupsTest, ACloseButtonTellsWhichPopupItClosedAndHidingByTypeTellsNothing)
{
    std::vector<IPopup*> closed;
    // Stores the address of the popup it is given, so the test can compare identity, order and
    // number of notifications.
    auto subscription = hub->PopupClosed().Subscribe([&](IPopup& popup) { closed.push_back(&popup); });
    auto code = std::make_shared<PromoCodeData>();
    hub->Show(ParametrizedPopupType::PromoCodeInfo, code);
    hub->Hide(ParametrizedPopupType::PromoCodeInfo);
    // Hiding by type did close the popup, but only a close button raises PopupClosed.
    EXPECT_TRUE(closed.empty());

    hub->Show(ParametrizedPopupType::PromoCodeInfo, code);
    Tap(*closeButton);
    EXPECT_EQ(closed, std::vector<IPopup*>{promoPopup.popup});
    EXPECT_FALSE(background->IsActiveSelf());
}

TEST_F(LevelPopupsTest, APopupDestroyedWhileShownIsForgottenRatherThanTouched)
{
    hub->Show(ParametrizedPopupType::PromoCodeInfo, std::make_shared<PromoCodeData>());
    // The pointer in promoPopup is not used after this, as the popup goes away with its object.
    promoPopup.popup->Owner().Destroy();
    Frames(1);
    EXPECT_TRUE(hub->ActivePopups().empty());
    // With the record dropped, the hub behaves as if nothing had been shown: closing the top popup
    // throws.
    EXPECT_THROW(hub->CloseTopPopup(), std::runtime_error);
    // HideAll, unlike CloseTopPopup, accepts an empty list; an exception here would fail the test.
    hub->HideAll();
}
