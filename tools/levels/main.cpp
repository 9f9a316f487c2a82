#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/ResourceStore.h"
#include "tools/levels/MapConventions.h"

#include "tools/levels/LevelsCheck.h"
#include "tools/levels/LevelsSeed.h"
#include "tools/levels/ObstacleShapes.h"

namespace {

// share: the K-th of N shares of the levels, from 0.
int Check(const std::filesystem::path& content, const std::filesystem::path& seed, const std::filesystem::path& stages, std::pair<int, int> share)
{
    auto report = Morvane::Levels::LevelsCheck::Run(content, std::nullopt, share.first, share.second);
    // Every kind of hazard is drawn as its collider is.
    for (const auto& problem : Morvane::Levels::ObstacleShapes::Problems(content))
        report.Catalogue.push_back("hazard: " + problem);
    // The back end's seed agrees with the content it was made from.
    if (!seed.empty()) {
        const auto made = Morvane::Levels::LevelsSeed::Make(content, stages);
        report.Catalogue.insert(report.Catalogue.end(), made.Problems.begin(), made.Problems.end());
        std::ifstream file(seed);
        const auto given = nlohmann::json::parse(file, nullptr, false);
        if (given.is_discarded())
            report.Catalogue.push_back("The back end's seed '" + seed.string() + "' cannot be read as JSON");
        else
            for (const std::string& problem : Morvane::Levels::LevelsSeed::Compare(given, made.Seed, seed.string()))
                report.Catalogue.push_back(problem);
    }
    return Morvane::Levels::LevelsCheck::Print(report, std::cout) ? 0 : 1;
}

int Seed(const std::filesystem::path& content, const std::filesystem::path& stages, const std::filesystem::path& output)
{
    const auto made = Morvane::Levels::LevelsSeed::Make(content, stages);
    for (const std::string& problem : made.Problems)
        std::cerr << "levels: " << problem << "\n";
    if (!made.Problems.empty())
        return 1;
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << made.Seed.dump(2) << "\n";
        if (!file.flush()) {
            std::cerr << "levels: cannot write " << partial << "\n";
            return 1;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, output, failed);
    if (failed) {
        std::cerr << "levels: cannot write " << output << ": " << failed.message() << "\n";
        return 1;
    }
    return 0;
}

// Each map read by the game's loader and checked against the conventions, with what it holds.
int Read(const std::vector<std::filesystem::path>& files)
{
    bool passed = true;
    for (const auto& path : files) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        const std::string name = path.filename().string();
        // The map's folder stands for the content folder: the tilesets it names lie beside it.
        const platform::ResourceStore folder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
        const auto read = Source::Scripts::Main::Levels::LevelMapLoader::Read(text.str(), name, &folder);
        if (!file || !read.Map) {
            std::cout << name << ": " << (read.Map ? "cannot be read" : read.Error) << "\n";
            passed = false;
            continue;
        }
        const auto problems = Morvane::Levels::MapConventions::Check(*read.Map);
        std::map<int, int> kinds;
        for (const auto& object : read.Map->Objects)
            ++kinds[static_cast<int>(object.Kind)];
        std::cout << name << ": " << read.Map->Objects.size() << " objects (";
        for (const auto& [kind, count] : kinds)
            std::cout << (kind == kinds.begin()->first ? "" : " ") << kind << ":" << count;
        std::cout << "), " << read.Map->CoinsCount() << " coins\n";
        for (const auto& problem : problems)
            std::cout << "    " << problem << "\n";
        passed = passed && problems.empty();
    }
    return passed ? 0 : 1;
}

} // namespace

// levels check [content dir]: the catalogue and every level of the content checked, the taps
// that win each level searched and played; non-zero when something is refused.
// levels seed [content dir] --stages FILE --output FILE: the reference back end's seed.
// levels read MAP...: maps read by the game's loader, with what they hold.
int main(int argc, char** argv)
{
    CLI::App app{"The Morvane level validator"};
    app.set_version_flag("--version", std::string("levels ") + MORVANE_LEVELS_VERSION);
    app.require_subcommand(1, 1);
    std::filesystem::path content = "content";
    std::filesystem::path seed;
    std::filesystem::path stages;
    std::filesystem::path output;
    CLI::App* check = app.add_subcommand("check", "check the catalogue and every level, and print the table of the levels");
    check->add_option("content", content, "the content folder")->capture_default_str();
    auto* seedOption = check->add_option("--seed", seed, "a back-end seed that must agree with the content");
    check->add_option("--stages", stages, "the back end's stage facts the seed was made with")->needs(seedOption);
    seedOption->needs("--stages");
    // "2/4": the second of four shares of the levels, so that checks can run side by side.
    std::string shareText;
    check->add_option("--share", shareText, "check only the K-th of N shares of the levels (K/N, from 1/N to N/N)")
        ->check([](const std::string& text) -> std::string {
            int k = 0;
            int n = 0;
            char slash = 0;
            std::istringstream in(text);
            return (in >> k >> slash >> n) && in.eof() && slash == '/' && n >= 1 && n <= 64 && k >= 1 && k <= n ? std::string()
                                                                                                               : "a share is K/N, 1 <= K <= N <= 64";
        });
    std::vector<std::filesystem::path> maps;
    CLI::App* read = app.add_subcommand("read", "read level map files with the game's loader and check them");
    read->add_option("maps", maps, "the .tmj files")->required();
    CLI::App* makeSeed = app.add_subcommand("seed", "write the reference back end's seed from the content");
    makeSeed->add_option("content", content, "the content folder")->capture_default_str();
    makeSeed->add_option("--stages", stages, "the back end's stage facts: pass percents, rewards and promo codes")->required();
    makeSeed->add_option("--output,-o", output, "the seed file to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        // A command line that is not one: the reason and the usage, and the usage's own code.
        std::cerr << "levels: " << error.what() << "\n\n" << app.help();
        return 2;
    }
    if (!*read && !std::filesystem::is_directory(content)) {
        std::cerr << "levels: no content folder at " << content << "\n";
        return 1;
    }
    if (*read)
        return Read(maps);
    std::pair<int, int> share{0, 1};
    if (!shareText.empty()) {
        char slash = 0;
        std::istringstream(shareText) >> share.first >> slash >> share.second;
        --share.first;
    }
    return *check ? Check(content, seed, stages, share) : Seed(content, stages, output);
}
