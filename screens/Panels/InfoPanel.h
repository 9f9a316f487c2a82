#pragma once

#include <cstdint>
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Panels {

// The help pages: one page shown at a time, next and previous wrapping around, and every
// opening starting at the first page. A panel without pages shows nothing and turns nothing.
class InfoPanel final : public SwitchablePanel {
public:
    struct Parts {
        platform::Button* NextPageButton = nullptr;
        platform::Button* PreviousPageButton = nullptr;
        // One object per page, in reading order.
        std::vector<platform::SceneObject*> Pages;
    };

    explicit InfoPanel(const Parts& parts);

    // Shows that page alone.
    void ShowPage(std::int32_t index);
    std::int32_t CurrentPageIndex() const { return _currentPageIndex; }

protected:
    // The page buttons work while the panel is shown.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnOpen() override { ShowPage(0); }

private:
    void ShowNextPage();
    void ShowPreviousPage();
    std::int32_t PageCount() const { return static_cast<std::int32_t>(_pages.size()); }

    platform::Handle<platform::Button> _nextPageButton;
    platform::Handle<platform::Button> _previousPageButton;
    std::vector<platform::Handle<platform::SceneObject>> _pages;
    std::int32_t _currentPageIndex = 0;
    platform::Subscription _nextClick;
    platform::Subscription _previousClick;
};

} // namespace Source::Scripts::Panels
