#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// Brings the character back at the spawn point after an obstacle took an attempt; it has no
// members.
class IReviveService : public virtual Infrastructure::IService {};

} // namespace Source::Scripts::Main::Services
