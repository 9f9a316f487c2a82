#pragma once

#include <memory>
#include <string>

#include "platform/Preferences.h"

namespace Source::Scripts::Infrastructure {

// What the host hands the game at its start besides the host bridge's values.
struct GameStartSettings {
    // A certificate authority the back-end client trusts besides the system's (a development
    // back end's); empty for none.
    std::string ExtraCaFile;
    // The device's preferences store, where the progress store keeps its sync flags. Whoever
    // starts the game owns it: it must outlive the services of the run.
    std::shared_ptr<platform::Preferences> Preferences;
    // How long the back-end client waits for one answer before it gives up.
    double RequestTimeoutSeconds = 30;
    // A development run (the host's choice, off for players): the level's pause panel offers
    // the developer tools, the development-mode switch and the buttons that end the level.
    bool DevelopmentRun = false;
    // Why the game cannot run with the host's values (no user in the token), as the start-up
    // found; empty while it can. Shared by every copy of the settings: the host reads it at the
    // end of the run.
    std::shared_ptr<std::string> FatalError = std::make_shared<std::string>();
};

} // namespace Source::Scripts::Infrastructure
