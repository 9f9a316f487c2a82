#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "progress/LevelProgressData.h"
#include "progress/PromoCodeData.h"
#include "progress/StageSettings.h"

namespace Source::Scripts::Progress {

// Everything the game remembers about the player. Fields are in the order of the save file.
// A record only exists as a shared object, made by New or Create: the setters hand back the
// very record they wrote, which needs an owner to share it with.
class PlayerProgressData : public std::enable_shared_from_this<PlayerProgressData> {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    // For the factories only (the key is theirs); use New or Create.
    explicit PlayerProgressData(ConstructionKey) {}
    PlayerProgressData(const PlayerProgressData&) = delete;
    PlayerProgressData& operator=(const PlayerProgressData&) = delete;

    OptionalString UserId;
    OptionalString UserPhoneDigits;
    OptionalString UserName;
    std::optional<std::int32_t> Balance;
    std::optional<std::int32_t> Lives;
    std::optional<platform::DateTime> LastLifeSpentAt;
    SharedArray<std::shared_ptr<StageSettings>> StagesSettings;
    OptionalString LastOpenedLevelId;
    SharedArray<std::shared_ptr<LevelProgressData>> LevelsProgressData;
    SharedArray<std::string> CompletedStagesIds;
    SharedArray<std::shared_ptr<Menu::Data::PromoCodeData>> CollectedPromoCodes;

    // A first start: 0 coins, 3 lives, nothing spent or opened, every array empty (not null).
    static std::shared_ptr<PlayerProgressData> New(OptionalString userId, OptionalString userPhoneDigits, OptionalString userName);
    // A blank record: every value absent and every array null, for readers of saved progress
    // to fill field by field.
    static std::shared_ptr<PlayerProgressData> Create();

    // Each setter writes one field of this record and returns this same record; arrays are
    // stored as given, not copied.
    std::shared_ptr<PlayerProgressData> WithUserName(OptionalString userName);
    std::shared_ptr<PlayerProgressData> WithBalance(std::int32_t balance);
    std::shared_ptr<PlayerProgressData> WithLives(std::int32_t lives);
    std::shared_ptr<PlayerProgressData> WithLastLifeSpentAt(std::optional<platform::DateTime> spentAt);
    std::shared_ptr<PlayerProgressData> WithLastOpenedLevelId(OptionalString levelId);
    std::shared_ptr<PlayerProgressData> WithLevelsProgress(SharedArray<std::shared_ptr<LevelProgressData>> levels);
    std::shared_ptr<PlayerProgressData> WithCompletedStages(SharedArray<std::string> stageIds);
    std::shared_ptr<PlayerProgressData> WithCollectedPromoCodes(SharedArray<std::shared_ptr<Menu::Data::PromoCodeData>> codes);
    std::shared_ptr<PlayerProgressData> WithStagesSettings(SharedArray<std::shared_ptr<StageSettings>> settings);

    // The first level entry with this id; null when there is none or no array.
    std::shared_ptr<LevelProgressData> GetLevelProgressById(const std::string& levelId) const;
    // The first settings entry with this id; otherwise new default settings (never null),
    // which are not added to the record.
    std::shared_ptr<StageSettings> GetStageSettingsById(const std::string& stageId) const;

    std::string ToString() const;
};

} // namespace Source::Scripts::Progress
