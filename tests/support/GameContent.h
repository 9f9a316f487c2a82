#pragma once

#include <filesystem>
#include <memory>

#include "platform/ResourceStore.h"

namespace Morvane::Tests {

// The game's own content folder, as the build knows it.
inline std::filesystem::path GameContentDir() { return MORVANE_CONTENT_DIR; }

inline std::shared_ptr<platform::ResourceStore> GameContent()
{
    return std::make_shared<platform::ResourceStore>(GameContentDir());
}

} // namespace Morvane::Tests
