/*
 * Checks the levels of a content folder in steps that feed one another: the records are compared
 * as plain files, the maps are read and tested, winning taps are searched for on worker threads,
 * and the taps found are played on the game. Run carries one entry per level through these steps,
 * and each step adds its refusals to that entry's Problems, while faults of the records go to the
 * report's Catalogue. A level whose map cannot be read is not searched, and one without a winning
 * search is not played. Print turns the finished report into a table and one verdict.
 */
#include "tools/levels/LevelsCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "core/Configs/LevelData.h"
#include "core/Configs/PlayerData.h"
#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Json.h"
#include "platform/ResourceStore.h"
#include "tools/levels/MapConventions.h"
#include "tools/levels/RunnerModel.h"

namespace Morvane::Levels {

using namespace Source::Scripts;

namespace {

// The save files of the plays, in a folder of the check's own, gone when it ends.
class ScratchFolder {
public:
    // The random number in the name keeps checks that run side by side, such as two shares of the
    // same content, from writing into one folder.
    ScratchFolder()
    {
        std::random_device random;
        _path = std::filesystem::temp_directory_path() / ("morvane-levels-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder()
    {
        // With an error code, remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the folder while the other owner still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Rounds to the given number of decimals, so Fixed(12.345, 1) gives "12.3". snprintf never writes
// past the buffer; longer text would be cut.
std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Text already as wide as the column is returned whole, so a long id pushes its row to the right
// rather than losing letters.
std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string Metres(float x) { return Fixed(x, 1) + " m"; }

constexpr std::string_view StagesFolder = "Configs/Stages";
constexpr std::string_view LevelsFolder = "Configs/Levels";

// The stage and level records as files: what the game's catalogue would pass over with a
// warning, or resolve to the wrong map, is an error of the content.
std::vector<std::string> CheckCatalogue(const platform::ResourceStore& store)
{
    std::vector<std::string> problems;
    std::map<std::string, std::string> levelIds; // id -> file
    std::set<std::string> levelFiles;
    for (const std::string& path : store.ListFolder(LevelsFolder, ".json")) {
        // The path has no extension, and a stage must name the level in this same form to be
        // matched below. It is noted before the Id is checked, so a record without an Id still
        // counts as existing.
        levelFiles.insert(path);
        const auto json = store.ReadJson(path);
        const platform::Json* id = json ? json->Find("Id") : nullptr;
        if (!id || !id->IsString()) {
            problems.push_back("Level record '" + path + ".json' has no Id");
            continue;
        }
        // emplace keeps the first entry when the id is taken, so known points to the file that
        // claimed it first and the message can name both.
        const auto [known, added] = levelIds.emplace(id->AsString(), path);
        if (!added)
            problems.push_back("Level records '" + known->second + ".json' and '" + path + ".json' share the id '" + id->AsString() +
                "': the game would play one level's map for both");
    }
    std::set<std::string> staged;
    std::set<std::string> stageIds;
    for (const std::string& path : store.ListFolder(StagesFolder, ".json")) {
        const std::string file = path + ".json";
        const auto json = store.ReadJson(path);
        const platform::Json* id = json ? json->Find("Id") : nullptr;
        if (!id || !id->IsString()) {
            problems.push_back("Stage record '" + file + "' has no Id");
            continue;
        }
        // A repeated stage id does not end the check of this record: its levels are still matched
        // against the files.
        if (!stageIds.insert(id->AsString()).second)
            problems.push_back("Stage record '" + file + "' repeats the stage id '" + id->AsString() + "'");
        const platform::Json* levels = json->Find("LevelData");
        if (!levels || !levels->IsArray() || levels->Items().empty()) {
            problems.push_back("Stage record '" + file + "' (" + id->AsString() + ") has no levels");
            continue;
        }
        // The staged set spans all the stages, so a level named twice is found whether both
        // mentions are in one stage or in two.
        for (const platform::Json& level : levels->Items()) {
            const std::string name = level.IsString() ? level.AsString() : std::string("?");
            if (!levelFiles.contains(name))
                problems.push_back("Stage record '" + file + "' names the level record '" + name + "', which does not exist");
            else if (!staged.insert(name).second)
                problems.push_back("Stage record '" + file + "' names the level record '" + name + "' a second time");
        }
    }
    // A stage record passed over above, for want of an Id or a list of levels, stages nothing, so
    // levels named only there are reported here too.
    for (const std::string& path : levelFiles)
        if (!staged.contains(path))
            problems.push_back("Level record '" + path + ".json' is in no stage: no player can reach it");
    if (stageIds.empty())
        problems.push_back("No stage records in '" + std::string(StagesFolder) + "'");
    return problems;
}

// Gives the place both in map coordinates and from the start: with startX at 2 and x at 14.5 it
// reads "at x = 14.5 m (12.5 m into the run)".
std::string Place(const RunnerModel::Course& course, float x)
{
    return "at x = " + Metres(x) + " (" + Metres(x - course.startX) + " into the run)";
}

// What the search found that a fair level may not ask.
void Judge(LevelsCheck::Level& level, const RunnerModel::Course& course)
{
    const auto report = [&](const std::string& what) { level.Problems.push_back("Level map '" + level.File + "': " + what); };
    const TapSearch::Result& search = level.Search;
    // An unwinnable level gets this one problem from the search, since the checks below all speak
    // of the taps and coins of a winning run.
    if (!search.winnable) {
        report("no sequence of taps wins the level: the furthest any run gets is " + Place(course, search.furthest) + ", stopped by " +
            search.stoppedBy);
        return;
    }
    for (std::size_t i = 0; i < search.taps.size(); ++i) {
        const TapSearch::Tap& tap = search.taps[i];
        // Frames are turned into rounded milliseconds before they are compared: 9 frames make 150
        // ms and pass, 8 make 133 ms and are refused.
        const int window = LevelsCheck::Milliseconds(tap.Frames());
        if (window < LevelsCheck::NarrowestWindowMs)
            report("the " + std::string(tap.inAir ? "second tap" : "tap") + " " + Place(course, tap.x) + " has a window of " +
                std::to_string(window) + " ms, under " + std::to_string(LevelsCheck::NarrowestWindowMs) + " ms");
        // A tap in the air answers no landing, and the first tap has its own rule below, so both
        // are left out. 15 frames after the landing are 250 ms and pass; 14 are 233 ms and do not.
        if (!tap.inAir && i > 0 && LevelsCheck::Milliseconds(tap.sinceLanding) < LevelsCheck::ReactionAfterLandingMs)
            report("the tap " + Place(course, tap.x) + " must come within " + std::to_string(LevelsCheck::Milliseconds(tap.sinceLanding)) +
                " ms of the landing before it, under " + std::to_string(LevelsCheck::ReactionAfterLandingMs) + " ms");
    }
    // Judged by the last frame at which the tap may come, not by the frame the search chose: a
    // latest frame of 90 is reported as 1.5 s, while 120 or more passes.
    if (!search.taps.empty() && search.taps.front().latest < static_cast<int>(LevelsCheck::FirstTapSeconds * 60))
        report("the first tap " + Place(course, search.taps.front().x) + " is due " + Fixed(search.taps.front().latest / 60.0, 1) +
            " s after the run starts, under " + Fixed(LevelsCheck::FirstTapSeconds, 0) + " s");
    // coinReachable, coinIds and coins run in parallel, so one index must mean the same coin in
    // all three.
    for (std::size_t i = 0; i < search.coinReachable.size(); ++i)
        if (!search.coinReachable[i])
            report("coin " + std::to_string(course.coinIds[i]) + " at x = " + Metres(course.coins[i].x) + ", y = " + Metres(course.coins[i].y) +
                " lies on no winning run: no player can take it");
}

} // namespace

// Run calls this for each level it has played, even after a lost play, so what the play recorded
// is judged either way.
void LevelsCheck::JudgeLooks(Level& level, const Main::Levels::LevelMapDefinition& map)
{
    const auto report = [&](const std::string& what) { level.Problems.push_back("Level map '" + level.File + "': " + what); };
    const LevelPlayResult& play = level.Play;
    if (play.BackdropGap)
        report("the backdrop of " + level.Stage + " leaves the view bare: " + *play.BackdropGap);
    // The optional is tested before its value: an empty one means the stage has no start sign at
    // all, while false means there is one that some screen does not show.
    if (!play.StartSignInView)
        report("the first view shows no start sign: " + level.Stage + " has no start image (StartBackgroundSprite)");
    else if (!*play.StartSignInView)
        report("the first view does not show the start sign on every screen: " + play.StartSignPlace);
    const auto trigger = std::ranges::find(map.Objects, Main::Levels::MapObjectKind::EndLevelTrigger, &Main::Levels::MapObject::Kind);
    if (trigger == map.Objects.end())
        return;
    // The run ends where the character meets the trigger: its near edge.
    const float finish = trigger->Position.x + trigger->Bounds.Center.x - trigger->Bounds.Size.x / 2;
    std::string name = "end trigger " + std::to_string(trigger->MapId);
    if (!trigger->Name.empty())
        name += " '" + trigger->Name + "'";
    // The distance counts on both sides of the finish: with the finish at 100 m, a marker at 101 m
    // passes and one at 101.5 m is reported as 1.5 m past.
    if (!play.FinishMarkerX)
        report("the finish (" + name + " at x = " + Metres(finish) + ") has no marker drawn: " + level.Stage +
            " has no end image (EndBackgroundSprite)");
    else if (std::fabs(*play.FinishMarkerX - finish) > FinishMarkerDistance)
        report("the finish's marker is drawn at x = " + Metres(*play.FinishMarkerX) + ", " + Metres(std::fabs(*play.FinishMarkerX - finish)) +
            (*play.FinishMarkerX > finish ? " past" : " before") + " where the run meets " + name + " at x = " + Metres(finish));
}

std::optional<int> LevelsCheck::Level::NarrowestMs() const
{
    // Stays empty when the level is won without a tap, which Print shows as a dash rather than as
    // a window of 0 ms.
    std::optional<int> narrowest;
    for (const TapSearch::Tap& tap : Search.taps)
        if (!narrowest || Milliseconds(tap.Frames()) < *narrowest)
            narrowest = Milliseconds(tap.Frames());
    return narrowest;
}

LevelsCheck::Report LevelsCheck::Run(const std::filesystem::path& content, const std::optional<std::vector<std::string>>& only, int shareIndex,
    int shareCount)
{
    Report report;
    std::shared_ptr<Configs::PlayerData> tuning;
    {
        auto store = std::make_shared<platform::ResourceStore>(content);
        report.Catalogue = CheckCatalogue(*store);
        // The folder is listed rather than the level records, so an XML map that no record names
        // is reported as well.
        for (const std::string& xml : store->ListFolder("Levels", ".tmx"))
            report.Catalogue.push_back("Level map '" + xml + ".tmx' is a Tiled XML map: save the map as JSON (.tmj)");
        tuning = store->Load<Configs::PlayerData>("Configs/PlayerData");
        // Stages() walks the content given here, so this call must come before the loop.
        Main::Levels::LevelsExtensions::UseContent(store);
        int place = 0;
        for (const auto& stage : Main::Levels::LevelsExtensions::Stages())
            for (std::size_t i = 0; i < stage->LevelData->size(); ++i) {
                const auto& level = stage->LevelData->at(i);
                Level entry;
                entry.Stage = stage->Id.value_or("?");
                entry.Id = level->Id.value_or("?");
                entry.Map = level->Map;
                entry.File = level->Map + std::string(Main::Levels::LevelMapLoader::FileExtension);
                entry.FirstOfStage = i == 0;
                entry.LastOfStage = i + 1 == stage->LevelData->size();
                // The place is counted for each level, before the filter by name, so a level stays
                // in the same share whichever levels are asked for. With three shares, share 1
                // takes places 1, 4, 7 and so on; the max keeps a count of 0 from dividing by
                // zero.
                const bool shared = place++ % std::max(shareCount, 1) == shareIndex;
                if (shared && (!only || std::ranges::find(*only, entry.Id) != only->end()))
                    report.Levels.push_back(std::move(entry));
            }
        // The entries hold their own copies of the ids and paths, so the content can be let go
        // here.
        Main::Levels::LevelsExtensions::UseContent(nullptr);
    }
    // Without the tuning no run can be modelled. The levels listed so far go back unsearched and
    // unplayed, so none of them counts as passed.
    if (!tuning) {
        report.Catalogue.push_back("The player's tuning 'Configs/PlayerData.json' cannot be read");
        return report;
    }
    const platform::ResourceStore store(content);
    // Shares its indices with report.Levels; a null entry marks a map that could not be read, and
    // the workers skip it.
    std::vector<std::shared_ptr<const Main::Levels::LevelMapDefinition>> maps(report.Levels.size());
    for (std::size_t i = 0; i < report.Levels.size(); ++i) {
        Level& level = report.Levels[i];
        auto read = Main::Levels::LevelMapLoader::ReadFile(store, level.Map);
        if (!read.Map) {
            level.Problems.push_back(read.Error);
            continue;
        }
        // Broken conventions do not stop the level: it is still searched and played, so one check
        // shows all that is wrong with it.
        level.Problems = MapConventions::Check(*read.Map);
        level.CoinsPlaced = read.Map->CoinsCount();
        maps[i] = std::move(read.Map);
    }

    // The searches need nothing of the game's services: several at once.
    const RunnerModel::Tuning settings = RunnerModel::Tuning::From(*tuning, -9.81f);
    std::vector<std::future<void>> searches;
    std::size_t nextLevel = 0;
    std::mutex taking;
    // hardware_concurrency may return 0 when the number is unknown, which the clamp turns into one
    // worker; a machine with 16 threads gets four.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned w = 0; w < workers; ++w)
        searches.push_back(std::async(std::launch::async, [&] {
            for (;;) {
                std::size_t i;
                {
                    // The lock covers only the taking of an index. The long search runs outside
                    // it, or the workers would wait for one another.
                    const std::lock_guard lock(taking);
                    if (nextLevel == report.Levels.size())
                        return;
                    i = nextLevel++;
                }
                if (!maps[i])
                    continue;
                const RunnerModel model(RunnerModel::Course::From(*maps[i]), settings);
                // Each index is handed out once and the vector does not grow while the workers
                // run, so an entry has a single writer and needs no lock.
                Level& level = report.Levels[i];
                level.Search = TapSearch(model).Run();
                level.Searched = true;
                level.Length = model.Map().finish.left - model.Map().startX;
                Judge(level, model.Map());
            }
        }));
    // get waits for the worker and passes on an exception thrown in it. The entries must not be
    // read before this loop is done.
    for (auto& search : searches)
        search.get();

    // The plays run on the game itself, one after another on this thread. The folder must outlive
    // them all, so it is made outside the loop.
    ScratchFolder scratch;
    for (std::size_t i = 0; i < report.Levels.size(); ++i) {
        Level& level = report.Levels[i];
        if (!level.Searched || !level.Search.winnable)
            continue;
        std::vector<int> taps;
        for (const TapSearch::Tap& tap : level.Search.taps)
            taps.push_back(tap.chosen);
        // A folder for each level keeps the save of one play from changing the start of the next.
        std::filesystem::create_directories(scratch.Path() / level.Id);
        level.Play = LevelPlay::Play(std::make_shared<platform::ResourceStore>(content), scratch.Path() / level.Id, level.Id, taps);
        level.Played = true;
        // The search works on a model of the runner, so a loss here means that the model and the
        // game disagree about this map.
        if (!level.Play.Won)
            level.Problems.push_back("Level map '" + level.File + "': the taps the search found do not win on the game: " + level.Play.Why);
        JudgeLooks(level, *maps[i]);
    }
    return report;
}

bool LevelsCheck::Print(const Report& report, std::ostream& out)
{
    // These widths must match the ones used for the rows below, or the headings drift away from
    // their columns.
    out << Pad("level", 7) << Pad("stage", 9) << Pad("result", 9) << Pad("length", 9) << Pad("time", 8) << Pad("taps", 6)
        << Pad("narrowest", 11) << "coins reachable/placed\n";
    bool passed = report.Catalogue.empty();
    for (const Level& level : report.Levels) {
        // Run files a problem for a level it finds unwinnable or sees lost, so LOST is left for an
        // entry without problems that was never played, as when the tuning could not be read.
        const std::string result = !level.Problems.empty() ? "REFUSED" : level.Passed() ? "passed" : "LOST";
        out << Pad(level.Id, 7) << Pad(level.Stage, 9) << Pad(result, 9);
        if (level.Searched) {
            int reachable = 0;
            for (const bool coin : level.Search.coinReachable)
                reachable += coin ? 1 : 0;
            const auto narrowest = level.NarrowestMs();
            out << Pad(Metres(level.Length), 9) << Pad(level.Search.winnable ? Fixed(level.Search.frames / 60.0, 1) + " s" : "-", 8)
                << Pad(std::to_string(level.Search.taps.size()), 6) << Pad(narrowest ? std::to_string(*narrowest) + " ms" : "-", 11)
                << reachable << "/" << level.CoinsPlaced;
        }
        out << "\n";
        if (level.Searched && !level.Search.taps.empty()) {
            // Every tap a win needs: where, its window, and the time since the tap before it.
            out << "    taps:";
            // Starts at frame 0, the start of the run, so the first tap shows its time from there:
            // taps chosen at frames 120 and 165 print +2.00s and +0.75s. A tap in the air is
            // marked "m^".
            int previous = 0;
            for (const TapSearch::Tap& tap : level.Search.taps) {
                out << " " << Fixed(tap.x, 1) << (tap.inAir ? "m^" : "m") << " " << Milliseconds(tap.Frames()) << "ms +"
                    << Fixed((tap.chosen - previous) / 60.0, 2) << "s";
                previous = tap.chosen;
            }
            out << "\n";
        }
        for (const std::string& problem : level.Problems)
            out << "    " << problem << "\n";
        passed = passed && level.Passed();
    }
    for (const std::string& problem : report.Catalogue)
        out << problem << "\n";
    // Without this, a filter that matches no level would pass, since there would be no entry to
    // fail.
    if (report.Levels.empty()) {
        out << "no levels in the content\n";
        passed = false;
    }
    out << (passed ? "every level passed\n" : "some levels did not pass\n");
    return passed;
}

} // namespace Morvane::Levels
