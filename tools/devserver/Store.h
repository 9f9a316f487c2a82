#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "Seed.h"

namespace devserver {

struct Profile {
    std::string id;
    std::string username;
    std::string phone;
    std::int64_t coins = 0;
    std::int64_t lives = 3;
    std::optional<std::string> lifeLostAt;
    std::string lastOpenedLevelId;
};

struct ProfileUpdate {
    std::int64_t lives = 0;
    std::optional<std::string> lifeLostAt;
    std::optional<std::string> lastOpenedLevelId;
};

struct LevelState {
    std::string levelId;
    std::int64_t attempts = 0;
    std::int64_t collectedCoins = 0;
    std::optional<std::vector<std::string>> coinBoxes;
    std::optional<std::vector<std::string>> liveBoxes;
};

struct PromoCode {
    std::string id;
    std::string code;
    std::string description;
    std::string redirectUrl;
    std::string expiresAt;
};

struct StageState {
    std::string id;
    double passPercent;
    std::int64_t rewardAmount;
    bool passed;
    std::optional<PromoCode> promoCode;
};

// Every player's profile, levels, completed stages and collected promo codes, over the seeded
// stages, levels and promo codes. Safe to use from the server's worker threads.
class Store {
public:
    Store(const std::string& databasePath, const Seed& seed);

    bool IsKnownLevel(const std::string& levelId) const;
    bool IsKnownStage(const std::string& stageId) const;
    // The picture file of a promo code, if there is such a code.
    std::optional<std::filesystem::path> PromoImage(const std::string& promoId) const;

    // A new user gets an empty last opened level, 3 lives and 0 coins.
    Profile GetOrCreateProfile(const std::string& userId);
    void UpdateProfile(const std::string& userId, const ProfileUpdate& update);
    std::vector<LevelState> Levels(const std::string& userId);
    void PutLevel(const std::string& userId, const LevelState& level);
    std::vector<StageState> Stages(const std::string& userId);
    // Marks the stage passed and credits its reward, both only the first time. Returns the
    // balance afterwards.
    std::int64_t CompleteStage(const std::string& userId, const std::string& stageId);
    // Adds the stage's promo code to the user's list once; false when the stage has none.
    bool CollectPromoCode(const std::string& userId, const std::string& stageId);
    std::vector<PromoCode> CollectedPromoCodes(const std::string& userId);

private:
    void CreateSchema();
    void LoadSeed(const Seed& seed);
    void EnsureUser(const std::string& userId);
    // Adds the coins to the balance, which stops at the largest amount the game can read.
    void Credit(const std::string& userId, std::int64_t coins);
    // Pays each coin box of the level the first time the player reports it opened; a box the
    // seed does not know pays nothing.
    void PayCoinBoxes(const std::string& userId, const std::string& levelId, const std::vector<std::string>& boxIds);

    mutable std::mutex _mutex;
    Database _db;
    std::vector<std::string> _stageOrder;
    std::map<std::string, std::filesystem::path> _promoImages;
    // Each seeded level's coin boxes and what they pay, by level id.
    std::map<std::string, std::map<std::string, std::int64_t>> _coinBoxesByLevel;
};

} // namespace devserver
