#pragma once

#include <memory>
#include <vector>

#include "core/Services/IRuntimeCacheService.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/Ui.h"
#include "screens/Menu/PromoCodeView.h"
#include "screens/Panels/SwitchablePanel.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Menu {

// The menu's list of the promo codes the player has collected, refilled from the run's
// progress each time it opens. Rows are made from a template as the list first needs them and
// reused afterwards; they are never removed, so a row past the end of a shorter list keeps
// what it showed before.
class PromoCodesPanel final : public Panels::SwitchablePanel {
public:
    struct Parts {
        // Where the rows are made.
        platform::SceneObject* Container = nullptr;
        // Builds one row; its root carries the PromoCodeView.
        platform::Template RowTemplate;
        Popups::MenuScenePopupsHub* MenuScenePopupsHub = nullptr;
        // Hidden whenever the panel opens.
        platform::TextLabel* PendingText = nullptr;
        // Optional: shown exactly when the panel opens on an empty list.
        platform::TextLabel* EmptyListText = nullptr;
    };

    explicit PromoCodesPanel(Parts parts);

    // The rows made so far, in the order they were made.
    std::vector<PromoCodeView*> PromoCodeViews() const;

protected:
    void OnCreate() override;
    void OnOpen() override;

private:
    void SetData(const std::vector<std::shared_ptr<Data::PromoCodeData>>& promoCodes);
    PromoCodeView* GetPromoCodeView(std::size_t index);
    void OnPromoCodeInfoRequested(const std::shared_ptr<Data::PromoCodeData>& promoCodeData);

    platform::Handle<platform::SceneObject> _container;
    platform::Template _rowTemplate;
    platform::Handle<Popups::MenuScenePopupsHub> _menuScenePopupsHub;
    platform::Handle<platform::TextLabel> _pendingText;
    platform::Handle<platform::TextLabel> _emptyListText;
    std::shared_ptr<Services::IRuntimeCacheService> _runtimeCacheService;
    std::vector<platform::Handle<PromoCodeView>> _promoCodeViews;
    // One per row, for the panel's whole life: rows live as long as the panel.
    std::vector<platform::Subscription> _infoRequests;
};

} // namespace Source::Scripts::Menu
