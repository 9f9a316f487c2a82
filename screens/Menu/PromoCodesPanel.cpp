/*
 * Lists the collected promo codes, making rows from a template as they are needed and using them
 * again later. OnOpen reads the codes from the player's progress and passes them to SetData, which
 * gets a row for each index from GetPromoCodeView. A new row is also subscribed to, so its info
 * button leads to the popups hub.
 */
#include "screens/Menu/PromoCodesPanel.h"

#include <stdexcept>

#include "core/Services.h"
#include "platform/Engine.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

using Panels::Reference;

// Takes the parts by value so that the row template can be moved into the panel.
PromoCodesPanel::PromoCodesPanel(Parts parts)
    : _container(Reference(parts.Container, "The promo code list's container"))
    , _rowTemplate(std::move(parts.RowTemplate))
    , _menuScenePopupsHub(Reference(parts.MenuScenePopupsHub, "The promo code list's popups hub"))
    , _pendingText(Reference(parts.PendingText, "The promo code list's pending text"))
    , _emptyListText(parts.EmptyListText ? Reference(*parts.EmptyListText) : platform::Handle<platform::TextLabel>{})
{
    // Checked here, so a panel without a template fails when it is built and not later, when the
    // first row is needed.
    if (!_rowTemplate.build)
        throw std::invalid_argument("The promo code list's row template is not set");
}

// The result keeps the row order and can hold null for a row that no longer exists, so callers
// must check each pointer.
std::vector<PromoCodeView*> PromoCodesPanel::PromoCodeViews() const
{
    std::vector<PromoCodeView*> views;
    for (const auto& view : _promoCodeViews)
        views.push_back(view.Get());
    return views;
}

void PromoCodesPanel::OnCreate()
{
    _runtimeCacheService = Infrastructure::Services::Container().Single<Services::IRuntimeCacheService>();
}

void PromoCodesPanel::OnOpen()
{
    // Hidden before the early return below, so it goes away even when there is no progress to read
    // yet.
    if (auto* pendingText = _pendingText.Get())
        pendingText->SetEnabled(false);
    // Not created yet when opened under an inactive parent: there is nothing to show until then.
    if (!_runtimeCacheService)
        return;
    const auto& progress = _runtimeCacheService->PlayerProgress();
    // A fresh record carries an empty list; a record read without one shows no rows either.
    const bool listed = progress && progress->CollectedPromoCodes && !progress->CollectedPromoCodes->empty();
    if (listed)
        SetData(*progress->CollectedPromoCodes);
    // Set on each full pass, so the text goes away once there are codes.
    if (auto* emptyListText = _emptyListText.Get())
        emptyListText->Owner().SetActive(!listed);
}

// With two rows made and three codes to show, the first two rows are refilled and a third is
// created.
void PromoCodesPanel::SetData(const std::vector<std::shared_ptr<Data::PromoCodeData>>& promoCodes)
{
    for (std::size_t i = 0; i < promoCodes.size(); ++i)
        if (PromoCodeView* view = GetPromoCodeView(i))
            view->SetData(promoCodes[i]);
}

// A new row is appended at the end whatever the index, so indexes must rise from 0 without gaps,
// as in SetData. Returns null when the row or the container is gone.
PromoCodeView* PromoCodesPanel::GetPromoCodeView(std::size_t index)
{
    if (index < _promoCodeViews.size())
        return _promoCodeViews[index].Get();
    platform::SceneObject* container = _container.Get();
    if (!container)
        return nullptr;
    platform::SceneObject& row = GetEngine().Instantiate(_rowTemplate, container);
    auto* view = row.GetComponent<PromoCodeView>();
    // A wrong template cannot give a usable row, so this throws before anything is stored in the
    // two lists.
    if (!view)
        throw std::logic_error("The promo code list's row template '" + _rowTemplate.name + "' makes no PromoCodeView");
    // Subscribed once, when the row is made; a refilled row raises the event with its current
    // code.
    _infoRequests.push_back(view->PromoCodeInfoRequested().Subscribe(
        [this](const std::shared_ptr<Data::PromoCodeData>& promoCodeData) { OnPromoCodeInfoRequested(promoCodeData); }));
    _promoCodeViews.push_back(Reference(*view));
    return view;
}

void PromoCodesPanel::OnPromoCodeInfoRequested(const std::shared_ptr<Data::PromoCodeData>& promoCodeData)
{
    if (auto* hub = _menuScenePopupsHub.Get())
        hub->Show<std::shared_ptr<Data::PromoCodeData>>(Popups::ParametrizedPopupType::PromoCodeInfo, promoCodeData);
}

} // namespace Source::Scripts::Menu
