#pragma once

#include <filesystem>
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

// The game's stages, levels and promo codes, matching the game's content ids.
struct Seed {
    std::vector<SeedStage> stages;
    std::vector<std::string> levelIds;

    // Reads a seed file; image paths are taken relative to the file's folder. Throws with the
    // reason when the file is not a valid seed.
    static Seed Load(const std::filesystem::path& file);
};

} // namespace devserver
