/*
 * Turns help pages by switching their objects on and off. The buttons, subscribed only while the
 * panel is active, work out a wrapped index and ShowPage applies it.
 */
#include "screens/Panels/InfoPanel.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

InfoPanel::InfoPanel(const Parts& parts)
    : _nextPageButton(Reference(parts.NextPageButton, "The help panel's next page button"))
    , _previousPageButton(Reference(parts.PreviousPageButton, "The help panel's previous page button"))
{
    for (platform::SceneObject* page : parts.Pages)
        _pages.push_back(Reference(page, "A help page"));
}

void InfoPanel::ShowPage(std::int32_t index)
{
    // An index out of range leaves the current page as it is; this also covers OnOpen's
    // ShowPage(0) when there are no pages.
    if (index < 0 || index >= PageCount())
        return;
    for (const auto& page : _pages)
        if (page)
            page->SetActive(false);
    if (const auto& page = _pages[static_cast<std::size_t>(index)])
        page->SetActive(true);
    _currentPageIndex = index;
}

void InfoPanel::ShowNextPage()
{
    // The check keeps the modulo from dividing by zero. With 3 pages, index 2 gives (2 + 1) % 3 =
    // 0.
    if (PageCount() > 0)
        ShowPage((_currentPageIndex + 1) % PageCount());
}

void InfoPanel::ShowPreviousPage()
{
    // With 3 pages, index 0 goes to 2.
    if (PageCount() > 0)
        ShowPage(_currentPageIndex == 0 ? PageCount() - 1 : _currentPageIndex - 1);
}

void InfoPanel::OnActivate()
{
    if (auto* next = _nextPageButton.Get())
        _nextClick = next->OnClick().Subscribe([this] { ShowNextPage(); });
    if (auto* previous = _previousPageButton.Get())
        _previousClick = previous->OnClick().Subscribe([this] { ShowPreviousPage(); });
}

void InfoPanel::OnDeactivate()
{
    _nextClick.Reset();
    _previousClick.Reset();
}

} // namespace Source::Scripts::Panels
