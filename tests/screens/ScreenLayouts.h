/*
 * Builds small versions of the menu's screens for the tests to drive. The usual order is
 * RegisterRuntimeCache with the wanted codes, then BuildMenuScreens, which creates popups, their
 * hub, panels and the panels' hub, each receiving pointers to what was built before it. The
 * builders leave the pieces in protected fields, so tests reach widgets directly; those pointers
 * are borrowed from the scene and are null until the matching builder has run. The progress object
 * is shared with the cache service, which lets a test change the data between openings.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Services/RuntimeCacheService.h"
#include "screens/Menu/PromoCodesPanel.h"
#include "screens/Menu/PromoCodeView.h"
#include "screens/Panels/InfoPanel.h"
#include "screens/Panels/MainPanel.h"
#include "screens/Panels/MenuScenePanelsHub.h"
#include "screens/Popups/AvailablePromoCodeInfoPopup.h"
#include "screens/Popups/MenuScenePopupsHub.h"
#include "screens/Popups/PromoCodeInfoPopup.h"
#include "tests/screens/ScreenFixture.h"

namespace Morvane::Tests {

// A panel that counts what the hubs do to it: a stand-in for the larger panels (the level list,
// the end-of-level screen) in layouts that only test switching.
class CountingPanel final : public Source::Scripts::Panels::SwitchablePanel {
public:
    // Counts instead of flags, so that a test can tell a repeated opening or closing from a single
    // one.
    int opens = 0;
    int closes = 0;

protected:
    void OnOpen() override { ++opens; }
    void OnClose() override { ++closes; }
};

// A popup with an amount, as the stage reward shows one.
class AmountPopup final : public Source::Scripts::Popups::Popup<std::int32_t> {
public:
    // The amounts in the order they were shown, repeats included.
    std::vector<std::int32_t> shown;
    void Show(std::int32_t amount) override
    {
        shown.push_back(amount);
        // The base still does the real showing, so the hub and the visibility checks treat this
        // like any other popup.
        Popup::Show(amount);
    }
};

// The promo code popup's parts, as a layout would give them.
struct PromoCodePopupParts {
    // Borrowed pointers: the widgets belong to their scene objects, and this struct only keeps
    // them within a test's reach.
    Source::Scripts::Popups::PromoCodeInfoPopup* popup = nullptr;
    platform::TextLabel* code = nullptr;
    platform::TextLabel* description = nullptr;
    platform::TextLabel* expireDate = nullptr;
    platform::Image* image = nullptr;
    platform::Button* codeButton = nullptr;
    platform::Button* copyButton = nullptr;
};

// Small layouts of the game's screens, with the widgets spread so that taps find each one.
class ScreenLayouts : public ScreenFixture {
protected:
    // A hidden promo code popup under the parent (or at the root).
    PromoCodePopupParts BuildPromoCodePopup(platform::SceneObject* parent = nullptr)
    {
        PromoCodePopupParts parts;
        // Only the root is switched off. The widgets under it are active themselves and appear as
        // soon as the root is activated.
        platform::SceneObject& root = Object("PromoCodeInfoPopup", parent, false);
        parts.code = &Add<platform::TextLabel>("Code", {600, 200, 720, 80}, &root);
        // The same rectangle as the code's label, so that a tap on the text lands on this button.
        parts.codeButton = &Add<platform::Button>("CodeButton", {600, 200, 720, 80}, &root);
        parts.description = &Add<platform::TextLabel>("Description", {600, 300, 720, 80}, &root);
        parts.expireDate = &Add<platform::TextLabel>("ExpireDate", {600, 400, 720, 60}, &root);
        parts.image = &Add<platform::Image>("Picture", {700, 480, 320, 160}, &root);
        parts.copyButton = &Add<platform::Button>("Copy", {600, 700, 300, 100}, &root);
        // Added last, because the popup is given widgets that must already exist.
        parts.popup = &root.AddComponent<Source::Scripts::Popups::PromoCodeInfoPopup>(Source::Scripts::Popups::PromoCodeInfoPopup::Parts{
            .PromoCodeLabel = parts.code,
            .Description = parts.description,
            .ExpireDate = parts.expireDate,
            .PromoCodeImage = parts.image,
            .LabelButton = parts.codeButton,
            .CopyButton = parts.copyButton,
        });
        return parts;
    }

    // The help panel with its pages, hidden.
    Source::Scripts::Panels::InfoPanel& BuildInfoPanel(int pageCount)
    {
        // The root starts hidden while the pages under it are created active; which page is seen
        // is left to the panel.
        platform::SceneObject& root = Object("InfoPanel", nullptr, false);
        nextPage = &Add<platform::Button>("Next", {1700, 900, 150, 100}, &root);
        previousPage = &Add<platform::Button>("Previous", {70, 900, 150, 100}, &root);
        // The list is a field, so building the panel again would otherwise keep pointers to the
        // earlier panel's pages.
        pages.clear();
        for (int i = 0; i < pageCount; ++i)
            pages.push_back(&Object("Page" + std::to_string(i), &root));
        return root.AddComponent<Source::Scripts::Panels::InfoPanel>(
            Source::Scripts::Panels::InfoPanel::Parts{.NextPageButton = nextPage, .PreviousPageButton = previousPage, .Pages = pages});
    }

    // The run's state, with these promo codes collected.
    void RegisterRuntimeCache(std::vector<std::shared_ptr<Source::Scripts::Menu::Data::PromoCodeData>> codes = {})
    {
        // Kept in a field as well as in the cache, so a test can replace the collected codes later
        // and the screens will see it.
        progress = Source::Scripts::Progress::PlayerProgressData::New("player-1", "", "");
        // With no argument this is an empty array, not a null one; a test that wants null sets it
        // afterwards.
        progress->CollectedPromoCodes = Source::Scripts::MakeArray(std::move(codes));
        runtimeCache = std::make_shared<Source::Scripts::Services::RuntimeCacheService>(progress, Source::Scripts::Services::GameMode::Default);
        // Registered under the interface, the type by which it is looked up, not under the
        // concrete class.
        Container().RegisterSingle<Source::Scripts::Services::IRuntimeCacheService>(runtimeCache);
    }

    // A promo code row: the code (a button over it), the expiry date and three buttons.
    static platform::Template PromoCodeRowTemplate()
    {
        // The function runs once for each new row and builds the row's children from scratch. It
        // gives the same names and bounds each time and does not offset one row from the next, so
        // tests pick a widget through its row and its name, not by position.
        return {"PromoCodeView", [](platform::SceneObject& row) {
                    // Makes a text label but returns its object, which is why the callers below
                    // fetch the component from it.
                    auto widget = [&](const char* name, platform::Rect bounds) -> platform::SceneObject& {
                        platform::SceneObject& object = row.CreateChild(name);
                        object.AddComponent<platform::TextLabel>().SetBounds(bounds);
                        return object;
                    };
                    auto button = [&](const char* name, platform::Rect bounds) -> platform::Button& {
                        auto& added = row.CreateChild(name).AddComponent<platform::Button>();
                        added.SetBounds(bounds);
                        return added;
                    };
                    auto& label = *widget("Code", {100, 100, 500, 80}).GetComponent<platform::TextLabel>();
                    // Lies exactly over the code's text, as in the popup.
                    auto& labelButton = button("CodeButton", {100, 100, 500, 80});
                    auto& expireDate = *widget("ExpireDate", {650, 100, 300, 80}).GetComponent<platform::TextLabel>();
                    // The last three buttons are created while this list is being filled, in the
                    // order written, so all six children exist before the row's view is added.
                    row.AddComponent<Source::Scripts::Menu::PromoCodeView>(Source::Scripts::Menu::PromoCodeView::Parts{
                        .LabelButton = &labelButton,
                        .Label = &label,
                        .ExpireDate = &expireDate,
                        .InfoButton = &button("Info", {1000, 100, 100, 80}),
                        .CopyButton = &button("Copy", {1150, 100, 100, 80}),
                        .OpenLinkButton = &button("Link", {1300, 100, 100, 80}),
                    });
                }};
    }

    // The menu's screens: the popups over their background, then the panels and their hub.
    // Everything starts as the menu scene does: the home view shown, panels and popups hidden.
    void BuildMenuScreens()
    {
        // A test that needs particular codes registers them beforehand, and they are kept;
        // otherwise the run starts with no codes.
        if (!runtimeCache)
            RegisterRuntimeCache();
        background = &Object("PopupBackground", nullptr, false);
        promoPopup = BuildPromoCodePopup();
        hintPopup = &Object("AvailablePromoCodeInfoPopup", nullptr, false).AddComponent<Source::Scripts::Popups::AvailablePromoCodeInfoPopup>();
        // Records each amount it is asked to show, which lets tests check what was passed without
        // a label.
        rewardPopup = &Object("RewardPopup", nullptr, false).AddComponent<AmountPopup>();
        quitPopup = &Object("QuitConfirmationPopup", nullptr, false).AddComponent<Source::Scripts::Popups::QuitConfirmationPopup>();
        noLivesPopup = &Object("NoLivesPopup", nullptr, false).AddComponent<Source::Scripts::Popups::NoLivesPopup>();
        // Both close buttons stand at the root, outside any popup, so they stay active when the
        // popups are hidden. They lie well apart, the second in the canvas's top left corner.
        closeButton = &Add<platform::Button>("PopupClose", {1500, 150, 100, 100});
        otherCloseButton = &Add<platform::Button>("PopupCloseOutside", {0, 0, 100, 100});
        // Comes after the popups it manages and before the promo codes panel, which needs the hub
        // to open a code's details.
        popupsHub = &Object("PopupsHub").AddComponent<Source::Scripts::Popups::MenuScenePopupsHub>(Source::Scripts::Popups::MenuScenePopupsHub::Parts{
            .PromoCodeInfoPopup = promoPopup.popup,
            .PopupBackground = background,
            .AvailablePromoCodeInfoPopup = hintPopup,
            .RewardPopup = rewardPopup,
            .QuitConfirmationPopup = quitPopup,
            .NoLivesPopup = noLivesPopup,
            .PopupCloseButtons = {closeButton, otherCloseButton},
        });

        // The only panel created active, since it is the home view.
        mainPanel = &Object("MainPanel").AddComponent<Source::Scripts::Panels::MainPanel>();
        // Three pages are the fewest that give a first, a middle and a last one.
        infoPanel = &BuildInfoPanel(3);
        levelsPanel = &Object("LevelsPanel", nullptr, false).AddComponent<CountingPanel>();
        platform::SceneObject& promoRoot = Object("PromoCodesPanel", nullptr, false);
        // Rows are created in this container. It sits under the panel's root, so they are hidden
        // together with the panel.
        promoContainer = &Object("Rows", &promoRoot);
        pendingText = &Add<platform::TextLabel>("Pending", {700, 500, 500, 80}, &promoRoot);
        // The panel gets the row template itself, not finished rows: it makes them when it opens
        // and has more codes than rows.
        promoCodesPanel = &promoRoot.AddComponent<Source::Scripts::Menu::PromoCodesPanel>(Source::Scripts::Menu::PromoCodesPanel::Parts{
            .Container = promoContainer,
            .RowTemplate = PromoCodeRowTemplate(),
            .MenuScenePopupsHub = popupsHub,
            .PendingText = pendingText,
        });
        // Built last, because it switches between the four panels created above.
        panelsHub = &Object("PanelsHub").AddComponent<Source::Scripts::Panels::MenuScenePanelsHub>(Source::Scripts::Panels::MenuScenePanelsHub::Parts{
            .MainPanel = mainPanel,
            .InfoPanel = infoPanel,
            .LevelsPanel = levelsPanel,
            .PromoCodesPanel = promoCodesPanel,
        });
    }

    // Looks at the parents too: a component whose own object is active still counts as not shown
    // when an object above it is switched off.
    bool Shown(const platform::Component& component) const { return component.Owner().IsActiveInHierarchy(); }

    // The same object the cache service holds, so a change made here is a change to the run's
    // state.
    std::shared_ptr<Source::Scripts::Progress::PlayerProgressData> progress;
    std::shared_ptr<Source::Scripts::Services::RuntimeCacheService> runtimeCache;
    platform::Button* nextPage = nullptr;
    platform::Button* previousPage = nullptr;
    std::vector<platform::SceneObject*> pages;

    platform::SceneObject* background = nullptr;
    // Its pointers are all null until a layout assigns the result of BuildPromoCodePopup.
    PromoCodePopupParts promoPopup;
    Source::Scripts::Popups::AvailablePromoCodeInfoPopup* hintPopup = nullptr;
    Source::Scripts::Popups::QuitConfirmationPopup* quitPopup = nullptr;
    Source::Scripts::Popups::NoLivesPopup* noLivesPopup = nullptr;
    // Filled by BuildMenuScreens only; a fixture that builds its own reward popup leaves it null.
    AmountPopup* rewardPopup = nullptr;
    platform::Button* closeButton = nullptr;
    platform::Button* otherCloseButton = nullptr;
    Source::Scripts::Popups::MenuScenePopupsHub* popupsHub = nullptr;

    Source::Scripts::Panels::MainPanel* mainPanel = nullptr;
    Source::Scripts::Panels::InfoPanel* infoPanel = nullptr;
    CountingPanel* levelsPanel = nullptr;
    platform::SceneObject* promoContainer = nullptr;
    platform::TextLabel* pendingText = nullptr;
    Source::Scripts::Menu::PromoCodesPanel* promoCodesPanel = nullptr;
    Source::Scripts::Panels::MenuScenePanelsHub* panelsHub = nullptr;
};

} // namespace Morvane::Tests
