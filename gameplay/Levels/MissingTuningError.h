#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Source::Scripts::Main::Levels {

// A level cannot be played without the character's tuning and the settings of both bonuses.
// The level's services refuse to be built when the content lacks one of those records, so a
// broken PlayerData stops the level's assembly with its name instead of failing in play.
class MissingTuningError : public std::invalid_argument {
public:
    explicit MissingTuningError(std::string_view record)
        : std::invalid_argument("The level cannot be built: the " + std::string(record) + " record is missing")
    {
    }

    template <class Record>
    static void ThrowIfMissing(const std::shared_ptr<Record>& record, std::string_view name)
    {
        if (!record)
            throw MissingTuningError(name);
    }
};

} // namespace Source::Scripts::Main::Levels
