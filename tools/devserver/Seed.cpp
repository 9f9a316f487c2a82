/*
 * Turns a JSON seed file into stages and levels, kept in the file's order. Required fields are
 * read with at(), which throws when they are missing, and optional ones with value(), which
 * supplies a default; the first problem ends Load with an exception, so a caller never gets part
 * of a seed.
 */
#include "Seed.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace devserver {
namespace {

constexpr std::int64_t MostCoins = 2'147'483'647;

// A level is its id alone, or {"id": ..., "coin_boxes": [{"id": ..., "amount": N}, ...]}.
SeedLevel ReadLevel(const nlohmann::json& level)
{
    if (level.is_string())
        return SeedLevel{level.get<std::string>(), {}};
    SeedLevel read{level.at("id").get<std::string>(), {}};
    for (const auto& box : level.value("coin_boxes", nlohmann::json::array())) {
        const std::string id = box.at("id").get<std::string>();
        const auto amount = box.at("amount").get<std::int64_t>();
        // The amount is read as 64 bits so that one such as 3000000000 arrives whole and is
        // refused here.
        if (amount < 0 || amount > MostCoins)
            throw std::runtime_error("coin box '" + id + "' of level '" + read.id + "' pays an amount out of range");
        // emplace keeps the first entry and reports false for a repeated id, which is refused so
        // that each box has one amount.
        if (!read.coinBoxes.emplace(id, amount).second)
            throw std::runtime_error("level '" + read.id + "' has two coin boxes '" + id + "'");
    }
    return read;
}

} // namespace

Seed Seed::Load(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    if (!stream)
        throw std::runtime_error("Cannot read seed file '" + file.string() + "'");
    const nlohmann::json json = nlohmann::json::parse(stream);
    Seed seed;
    for (const auto& stage : json.at("stages")) {
        SeedStage s;
        s.id = stage.at("in_game_id").get<std::string>();
        s.passPercent = stage.value("pass_percent", 0.8);
        s.rewardAmount = stage.value("reward_amount", 100);
        if (s.rewardAmount < 0)
            throw std::runtime_error("stage '" + s.id + "' has a negative reward");
        // A null promocode counts the same as none.
        if (stage.contains("promocode") && !stage["promocode"].is_null()) {
            const auto& promo = stage["promocode"];
            s.promoCode = SeedPromoCode{promo.at("id").get<std::string>(), promo.at("code").get<std::string>(),
                promo.value("description", ""), file.parent_path() / promo.at("image").get<std::string>(),
                promo.value("redirect_url", ""), promo.at("expires_at").get<std::string>()};
        }
        seed.stages.push_back(std::move(s));
    }
    for (const auto& level : json.at("levels"))
        seed.levels.push_back(ReadLevel(level));
    return seed;
}

} // namespace devserver
