#pragma once

#include <memory>

#include "gameplay/Services/IPauseService.h"
#include "platform/Handle.h"
#include "screens/Panels/EndingPanel.h"
#include "screens/Panels/InfoPanel.h"
#include "screens/Panels/PanelsHub.h"
#include "screens/Panels/PausePanel.h"

namespace Source::Scripts::Panels {

// The level scene's panels: the end-of-level screen opened alone, help and the ending panel
// over what is open, and the pause panel, which pauses the level while it is shown. Neither
// pausing nor resuming happens while a revive holds the pause lock.
class MainScenePanelsHub final : public PanelsHub {
public:
    struct Parts {
        // The end-of-level screen.
        SwitchablePanel* EndLevelPanel = nullptr;
        Panels::InfoPanel* InfoPanel = nullptr;
        Panels::PausePanel* PausePanel = nullptr;
        Panels::EndingPanel* EndingPanel = nullptr;
    };

    explicit MainScenePanelsHub(const Parts& parts);

    IPanel* GetPanelByType(PanelType type) override;

    // For the level's buttons and the end-of-level screen's opener.
    void OpenInfoPanel() { OpenAdditive(PanelType::Info); }
    void CloseInfoPanel() { Close(PanelType::Info); }
    void OpenEndLevelPanel() { OpenSingle(PanelType::EndLevel); }
    void OpenEndingPanel() { OpenAdditive(PanelType::Ending); }
    void CloseEndingPanel() { Close(PanelType::Ending); }
    // Pauses the level and opens the pause panel, unless pausing is locked or the level is held
    // already. Not before the hub's first frame, when it finds the pause service
    // (std::logic_error).
    void OpenPausePanel();
    // Closes the pause panel and resumes the level, unless pausing is locked.
    void ClosePausePanel();
    // The level's own help: the level pauses first (as OpenPausePanel does) and the help opens
    // over the pause panel, so the run waits while the player reads; nothing opens when the
    // level cannot pause now.
    void OpenHelpPaused();

protected:
    void OnFirstFrame() override;

private:
    Main::Services::IPauseService& PauseService() const;

    platform::Handle<SwitchablePanel> _endLevelPanel;
    platform::Handle<Panels::InfoPanel> _infoPanel;
    platform::Handle<Panels::PausePanel> _pausePanel;
    platform::Handle<Panels::EndingPanel> _endingPanel;
    std::shared_ptr<Main::Services::IPauseService> _pauseService;
};

} // namespace Source::Scripts::Panels
