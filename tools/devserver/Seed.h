#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct SeedPromoCode {
    std::string id;
    std::string code;
    std::string description;
    std::filesystem::path image; // a PNG file
    std::string redirectUrl;
    std::string expiresAt; // ISO 8601 text, sent as it stands
};

struct SeedStage {
    std::string id;
    double passPercent = 0.8;
    int rewardAmount = 100;
    std::optional<SeedPromoCode> promoCode;
};

struct SeedLevel {
    std::string id;
    // The coins each of the level's coin boxes pays, by box id: the server pays what its seed
    // says, never what a client claims.
    std::map<std::string, std::int64_t> coinBoxes;
};

// The game's stages, levels and promo codes, matching the game's content ids.
struct Seed {
    std::vector<SeedStage> stages;
    std::vector<SeedLevel> levels;

    // Reads a seed file; image paths are taken relative to the file's folder. Throws with the
    // reason when the file is not a valid seed.
    static Seed Load(const std::filesystem::path& file);
};

} // namespace devserver
