#pragma once

#include "core/IService.h"

namespace Source::Scripts::Progress {

// Turns the end of a level into new progress. It acts only through the end-of-level event.
class IProgressWriteService : public virtual Infrastructure::IService {};

} // namespace Source::Scripts::Progress
