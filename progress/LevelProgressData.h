#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"

namespace Source::Scripts::Progress {

// What the game remembers of one level: best coins, plays, opened boxes, passed. Like the
// player's record, it only exists as a shared object made by New or Create.
class LevelProgressData : public std::enable_shared_from_this<LevelProgressData> {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // For the factories only (the key is theirs); use New or Create.
    explicit LevelProgressData(ConstructionKey) {}
    LevelProgressData(const LevelProgressData&) = delete;
    LevelProgressData& operator=(const LevelProgressData&) = delete;

    OptionalString LevelId;
    OptionalString StageId;
    std::optional<std::int32_t> MaxCollectedCoinsAmount;
    std::optional<std::int32_t> Attempts;
    SharedArray<std::string> CollectedLivesBoxesIds;
    SharedArray<std::string> CollectedCoinsBoxesIds;
    std::optional<bool> IsPassed;

    // A level with no plays yet: 0 coins, 0 attempts, no boxes, passed absent.
    static std::shared_ptr<LevelProgressData> New(OptionalString levelId, OptionalString stageId);
    // A blank record: every value absent and both box lists null, for readers to fill.
    static std::shared_ptr<LevelProgressData> Create();

    // Each setter writes one field of this record and returns this same record.
    std::shared_ptr<LevelProgressData> WithCoinsCollected(std::int32_t coins);
    std::shared_ptr<LevelProgressData> WithAttemptsUsed(std::int32_t attempts);
    std::shared_ptr<LevelProgressData> WithLivesBoxesCollected(SharedArray<std::string> ids);
    std::shared_ptr<LevelProgressData> WithCoinsBoxesCollected(SharedArray<std::string> ids);
    std::shared_ptr<LevelProgressData> WithPassed(bool passed);

    std::string ToString() const;
};

} // namespace Source::Scripts::Progress
