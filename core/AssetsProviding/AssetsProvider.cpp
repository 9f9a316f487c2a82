/*
 * Maps content type names to resource paths through one fixed table, which the loading templates
 * of IAssetsProvider query before they turn to the store. The StageData path names a folder, for
 * LoadAll; the others name single resources.
 */
#include "core/AssetsProviding/AssetsProvider.h"

#include <stdexcept>

namespace Source::Scripts::Infrastructure::AssetsProviding {

AssetsProvider::AssetsProvider(std::shared_ptr<platform::ResourceStore> store)
    : Paths{
        {"Player", "Main/Player"},
        {"Obstacle", "Main/Obstacle"},
        {"Coin", "Main/Coin"},
        {"PlayerData", "Configs/PlayerData"},
        {"StageData", "Configs/Stages/"},
        {"MusicConfig", "Configs/MusicConfig"},
        {"SoundConfig", "Configs/SoundConfig"},
    }
    , _store(std::move(store))
{
}

// The first match wins. The returned reference points into Paths, so a change to that vector can
// leave it dangling.
const std::string& AssetsProvider::PathOf(std::string_view contentType) const
{
    for (const auto& [type, path] : Paths)
        if (type == contentType)
            return path;
    throw std::invalid_argument("The resource type was not defined in loading dictionary");
}

} // namespace Source::Scripts::Infrastructure::AssetsProviding
