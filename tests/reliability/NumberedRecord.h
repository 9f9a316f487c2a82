#pragma once

#include <memory>
#include <string>

#include "progress/PlayerProgressData.h"

namespace Morvane::Tests {

inline const std::string SaveFileName = "PlayerDataplayer-1";

// Record n: balance n and 20 n level entries, so that records grow with every save (and a save
// takes long enough to be cut off) and a torn or mixed file shows.
inline constexpr int LevelsPerStep = 20;

inline int LevelCountOf(int n) { return n * LevelsPerStep; }

inline std::shared_ptr<Source::Scripts::Progress::PlayerProgressData> NumberedRecord(int n)
{
    using namespace Source::Scripts;
    auto record = Progress::PlayerProgressData::New("player-1", "7900", "Ира");
    record->WithBalance(n);
    auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
    for (int i = 1; i <= LevelCountOf(n); ++i)
        levels->push_back(Progress::LevelProgressData::New("1-" + std::to_string(i), "stage-1")->WithCoinsCollected(n));
    record->WithLevelsProgress(levels);
    return record;
}

// Whether the record is record n, whole.
inline bool IsWholeRecord(const Source::Scripts::Progress::PlayerProgressData& record, int n)
{
    if (record.Balance != n || !record.LevelsProgressData || static_cast<int>(record.LevelsProgressData->size()) != LevelCountOf(n))
        return false;
    for (const auto& level : *record.LevelsProgressData)
        if (!level || level->MaxCollectedCoinsAmount != n)
            return false;
    return true;
}

} // namespace Morvane::Tests
