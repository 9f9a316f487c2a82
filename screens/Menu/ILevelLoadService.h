#pragma once

#include "core/IService.h"

namespace Source::Scripts::Menu {

// The menu's level loader, registered so that it lives as long as the menu's services.
class ILevelLoadService : public virtual Infrastructure::IService {};

} // namespace Source::Scripts::Menu
