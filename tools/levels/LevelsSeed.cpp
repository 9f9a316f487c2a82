/*
 * Builds the back end's seed by joining the stage facts of a JSON file with the stages, levels and
 * maps of the content, and compares a given seed with one built that way. Make stops early only
 * when the facts cannot be read or hold no list of stages; later problems are noted while it goes
 * on, so a Seed that comes with Problems may lack entries. Compare works on JSON alone and expects
 * its made side to have the shape that Make gives it.
 */
#include "tools/levels/LevelsSeed.h"

#include <fstream>
#include <set>

#include "core/Configs/LevelData.h"
#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/ResourceStore.h"

namespace Morvane::Levels {

using namespace Source::Scripts;

namespace {

// A seed file is small; anything larger is not one.
constexpr std::uintmax_t MaxFileBytes = 1 << 20;

// Returns nothing and fills error on failure; on success error is left as it was, which Make
// relies on to choose its message.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& error)
{
    std::error_code failed;
    const auto size = std::filesystem::file_size(file, failed);
    // The size means something only when no failure was set, so that is tested first. A file of
    // exactly 1048576 bytes is still read.
    if (failed || size > MaxFileBytes) {
        error = "'" + file.string() + "' cannot be read, or is over 1 MiB";
        return std::nullopt;
    }
    std::ifstream stream(file);
    // The false turns off exceptions: malformed text gives a discarded value, tested on the next
    // line.
    auto json = nlohmann::json::parse(stream, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "'" + file.string() + "' is not a JSON object";
        return std::nullopt;
    }
    return json;
}

} // namespace

LevelsSeed::Made LevelsSeed::Make(const std::filesystem::path& content, const std::filesystem::path& stagesFile)
{
    Made made;
    std::string error;
    const auto facts = ReadJson(stagesFile, error);
    if (!facts || !facts->contains("stages") || !(*facts)["stages"].is_array()) {
        // An empty error here means the file was read as an object but has no array of stages.
        made.Problems.push_back("The back end's stage facts " + (error.empty() ? "'" + stagesFile.string() + "' have no stages list" : error));
        return made;
    }
    // Entries without a text in_game_id are passed over, and a later entry with the same id
    // replaces the earlier one.
    std::map<std::string, nlohmann::json> byId;
    for (const auto& stage : (*facts)["stages"])
        if (stage.is_object() && stage.contains("in_game_id") && stage["in_game_id"].is_string())
            byId[stage["in_game_id"].get<std::string>()] = stage;

    auto store = std::make_shared<platform::ResourceStore>(content);
    Main::Levels::LevelsExtensions::UseContent(store);
    nlohmann::json stages = nlohmann::json::array();
    nlohmann::json levels = nlohmann::json::array();
    std::set<std::string> used;
    // The content's order decides the order of the seed; the order in the facts file plays no
    // part.
    for (const auto& stage : Main::Levels::LevelsExtensions::Stages()) {
        const std::string id = stage->Id.value_or("");
        const auto fact = byId.find(id);
        if (fact == byId.end()) {
            made.Problems.push_back("Stage '" + id + "' has no record in the back end's stage facts '" + stagesFile.string() + "'");
            // The stage's levels are left out along with it.
            continue;
        }
        used.insert(id);
        nlohmann::json record = fact->second;
        // Tested from the outside in, because operator[] on a json that can be changed would add a
        // missing key, or throw on a value that is no object. With the facts in
        // "seed/stages.json", the image "../img/a.png" becomes "img/a.png"; the path is worked out
        // as text, without looking at the disk.
        if (record.contains("promocode") && record["promocode"].is_object() && record["promocode"].contains("image")
            && record["promocode"]["image"].is_string())
            record["promocode"]["image"] = (stagesFile.parent_path() / record["promocode"]["image"].get<std::string>()).lexically_normal().string();
        stages.push_back(std::move(record));
        for (const auto& level : *stage->LevelData) {
            nlohmann::json boxes = nlohmann::json::array();
            const std::string file = level->Map + std::string(Main::Levels::LevelMapLoader::FileExtension);
            const auto read = Main::Levels::LevelMapLoader::ReadFile(*store, level->Map);
            if (!read.Map)
                made.Problems.push_back("Level map '" + file + "' cannot be read for its coin boxes");
            else
                for (const auto& object : read.Map->Objects)
                    if (object.Kind == Main::Levels::MapObjectKind::CoinsBox)
                        boxes.push_back({{"id", object.Id}, {"amount", object.Amount}});
            // A level whose map could not be read is still listed, with no boxes, so the list of
            // levels keeps step with the content.
            levels.push_back({{"id", level->Id.value_or("")}, {"coin_boxes", std::move(boxes)}});
        }
    }
    Main::Levels::LevelsExtensions::UseContent(nullptr);
    // The other direction of the match: facts that no stage of the content has used.
    for (const auto& [id, record] : byId)
        if (!used.contains(id))
            made.Problems.push_back("The back end's stage facts name the stage '" + id + "', which the content does not have");
    made.Seed = {{"stages", std::move(stages)}, {"levels", std::move(levels)}};
    return made;
}

std::vector<std::string> LevelsSeed::Compare(const nlohmann::json& seed, const nlohmann::json& made, const std::string& seedFile)
{
    std::vector<std::string> problems;
    // Takes an entry either as a bare text or as an object with the key; one that is neither
    // becomes "?", so it still holds its place in the list.
    const auto ids = [](const nlohmann::json& json, const char* list, const char* key) {
        std::vector<std::string> found;
        if (json.is_object() && json.contains(list) && json[list].is_array())
            for (const auto& item : json[list])
                found.push_back(item.is_string() ? item.get<std::string>()
                        : item.is_object() && item.contains(key) && item[key].is_string() ? item[key].get<std::string>()
                                                                                            : std::string("?"));
        return found;
    };
    const auto join = [](const std::vector<std::string>& items) {
        std::string text;
        for (const auto& item : items)
            text += (text.empty() ? "" : ", ") + item;
        return text.empty() ? std::string("none") : text;
    };
    // The lists are compared in order, so the same stages in another order are a disagreement too.
    if (ids(seed, "stages", "in_game_id") != ids(made, "stages", "in_game_id"))
        problems.push_back("The back end's seed '" + seedFile + "' has the stages " + join(ids(seed, "stages", "in_game_id")) +
            ", the content " + join(ids(made, "stages", "in_game_id")));
    if (ids(seed, "levels", "id") != ids(made, "levels", "id")) {
        problems.push_back("The back end's seed '" + seedFile + "' has the levels " + join(ids(seed, "levels", "id")) + ", the content " +
            join(ids(made, "levels", "id")));
        // The loop below pairs the levels by index, which is valid only once both lists are known
        // to have the same ids in the same order.
        return problems;
    }
    for (std::size_t i = 0; i < made["levels"].size(); ++i) {
        const auto& mine = made["levels"][i]["coin_boxes"];
        const auto& theirs = seed["levels"][i];
        // A level without a coin_boxes list counts as having none, so it agrees with a map that
        // holds no boxes.
        const nlohmann::json given = theirs.is_object() && theirs.contains("coin_boxes") ? theirs["coin_boxes"] : nlohmann::json::array();
        if (given != mine)
            problems.push_back("The back end's seed '" + seedFile + "' gives level " + made["levels"][i]["id"].get<std::string>() +
                " the coin boxes " + given.dump() + ", its map " + mine.dump());
    }
    return problems;
}

} // namespace Morvane::Levels
