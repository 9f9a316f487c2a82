#include "Seed.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace devserver {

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
        if (stage.contains("promocode") && !stage["promocode"].is_null()) {
            const auto& promo = stage["promocode"];
            s.promoCode = SeedPromoCode{promo.at("id").get<std::string>(), promo.at("code").get<std::string>(),
                promo.value("description", ""), file.parent_path() / promo.at("image").get<std::string>(),
                promo.value("redirect_url", ""), promo.at("expires_at").get<std::string>()};
        }
        seed.stages.push_back(std::move(s));
    }
    for (const auto& level : json.at("levels"))
        seed.levelIds.push_back(level.get<std::string>());
    return seed;
}

} // namespace devserver
