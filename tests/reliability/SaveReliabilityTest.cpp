#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/Preferences.h"
#include "progress/LocalSaveLoadService.h"
#include "reliability/NumberedRecord.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/TargetCommand.h"
#include "support/TempFolder.h"

extern char** environ;

using Source::Scripts::Progress::LoadStatus;
using Source::Scripts::Progress::LocalSaveLoadService;

namespace {

// A running save_child, its standard output on a pipe.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {})
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            throw std::runtime_error("no pipe");
        std::vector<std::string> command{MORVANE_SAVE_CHILD};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command = Morvane::Tests::TargetCommand(std::move(command));
        std::vector<char*> argv;
        for (auto& part : command)
            argv.push_back(part.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = extraEnvironment;
        for (char** variable = environ; *variable; ++variable)
            variables.emplace_back(*variable);
        std::vector<char*> envp;
        for (auto& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        _output = pipeEnds[0];
        if (spawned != 0)
            throw std::runtime_error("save_child did not start");
    }
    ~Child()
    {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        close(_output);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Kill() { kill(_pid, SIGKILL); }
    // Blocks until the child has printed its first line (its first save is done).
    void WaitForFirstLine()
    {
        char c = 0;
        while (_printed.find('\n') == std::string::npos && read(_output, &c, 1) == 1)
            _printed += c;
    }
    // Waits for the end and returns the exit code (-1 when killed), then reads all it printed.
    int Wait()
    {
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        char buffer[4096];
        for (ssize_t got; (got = read(_output, buffer, sizeof buffer)) > 0;)
            _printed.append(buffer, static_cast<std::size_t>(got));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Printed() const { return _printed; }
    // The last number the child printed in full (0 for none).
    int LastConfirmed() const
    {
        const auto end = _printed.rfind('\n');
        if (end == std::string::npos)
            return 0;
        const auto start = _printed.rfind('\n', end - 1);
        return std::atoi(_printed.substr(start == std::string::npos ? 0 : start + 1, end).c_str());
    }

private:
    pid_t _pid = -1;
    int _output = -1;
    std::string _printed;
};

std::shared_ptr<Source::Scripts::Progress::PlayerProgressData> LoadFrom(const std::filesystem::path& folder, LoadStatus& status)
{
    platform::MainThreadDispatcher dispatcher;
    LocalSaveLoadService store(Morvane::Tests::SaveFileName, folder);
    auto record = Morvane::Tests::Await(store.LoadProgress(), dispatcher);
    status = store.GetLoadStatus();
    return record;
}

// The C library of a child under a disk that fails at the step named, for the file named (the
// player's save file unless told).
std::vector<std::string> FailingDisk(const std::string& fault, const std::string& file = Morvane::Tests::SaveFileName)
{
    return {std::string("LD_PRELOAD=") + MORVANE_FAILING_DISK, "MORVANE_FAIL=" + fault, "MORVANE_FAIL_PATH=" + file,
        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
}

const char* const DiskFaults[] = {"write", "short-write", "enospc", "fsync", "rename"};

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

int Rounds()
{
    const char* rounds = std::getenv("MORVANE_KILL_ROUNDS");
    return rounds ? std::atoi(rounds) : 200;
}

} // namespace

// A game process killed at any moment of a save leaves the previous record or the new one,
// whole: never a torn file, never the placeholder once a good save happened.
TEST(SaveReliabilityTest, AProcessKilledMidSaveLeavesTheOldRecordOrTheNewOneWhole)
{
    Morvane::Tests::TempFolder folder;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 20'000);
    int onDisk = 0; // the record the last load found
    int failures = 0;
    const int rounds = Rounds();
    int round = 0;
    for (; round < rounds && failures < 5; ++round) {
        Child child({"loop", folder.Path().string()});
        // The kill falls among the saves, not in the start of the process.
        child.WaitForFirstLine();
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        child.Kill();
        // A child that ends on its own had a save fail (or never started): each round must
        // have saved at least once and be ended by the kill, or it proves nothing.
        const int ended = child.Wait();
        const int confirmed = child.LastConfirmed();
        ASSERT_EQ(ended, -1) << "round " << round << ": the child ended with " << ended << " before the kill:\n" << child.Printed();
        ASSERT_GT(confirmed, 0) << "round " << round << ": no save of the child returned";

        LoadStatus status{};
        const auto record = LoadFrom(folder.Path(), status);
        // Record `confirmed` was saved, and `confirmed + 1` may have been on its way.
        const int before = confirmed;
        const int after = confirmed + 1;
        const bool whole = status == LoadStatus::Successful
            && (Morvane::Tests::IsWholeRecord(*record, before) || Morvane::Tests::IsWholeRecord(*record, after));
        EXPECT_TRUE(whole) << "round " << round << " (seed " << seed << "): confirmed " << confirmed << ", before it "
                           << onDisk << ", loaded balance " << record->Balance.value_or(-1);
        failures += whole ? 0 : 1;
        onDisk = record->Balance.value_or(0);
        // A full run takes minutes: scripts/reliability shows these as they come.
        if ((round + 1) % 100 == 0)
            std::cout << "progress: " << round + 1 << " of " << rounds << " kill rounds" << std::endl;
    }
    // For scripts/reliability's table.
    RecordProperty("rounds", round);
}

// The disk refuses the save at each step it can fail at; the previous record stays loadable and
// no stray file is left beside it.
TEST(SaveReliabilityTest, ADiskThatFailsAtAnyStepLeavesThePreviousRecord)
{
    RecordProperty("rounds", static_cast<int>(std::size(DiskFaults)));
    for (const char* fault : DiskFaults) {
        Morvane::Tests::TempFolder folder;
        Child first({"once", folder.Path().string(), "5"});
        ASSERT_EQ(first.Wait(), 0) << fault;

        Child failing({"once", folder.Path().string(), "9"}, FailingDisk(fault));
        EXPECT_EQ(failing.Wait(), 1) << fault << ": the save must say it failed";

        LoadStatus status{};
        const auto record = LoadFrom(folder.Path(), status);
        EXPECT_EQ(status, LoadStatus::Successful) << fault;
        EXPECT_TRUE(Morvane::Tests::IsWholeRecord(*record, 5)) << fault;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{Morvane::Tests::SaveFileName}) << fault;
    }
}

// The game's progress store on a disk that fails at each step of the file's save. Offline the
// save is Failed with the report that the progress may be lost, the previous file stays whole
// and NeedSync stays set, so the next start still takes what the device holds to the back end;
// online the back end took the record, so the save is Successful and the next start's load
// brings the file up to it.
TEST(SaveReliabilityTest, TheProgressStoreOnAFailingDiskKeepsTheSyncFlagAndNothingIsLostAtTheNextStart)
{
    const std::string unreachable = "http://127.0.0.1:9";
    RecordProperty("rounds", static_cast<int>(2 * std::size(DiskFaults)));
    for (const char* fault : DiskFaults) {
        for (const bool online : {false, true}) {
            SCOPED_TRACE(std::string(fault) + (online ? ", online" : ", offline"));
            Morvane::Tests::DevServerProcess server;
            const std::string token = server.TokenFor("player-1");
            const std::string api = online ? server.BaseUrl() : unreachable;
            Morvane::Tests::TempFolder folder;
            const std::string path = folder.Path().string();
            const auto needSync = [&] { return platform::Preferences(folder.Path() / "preferences.json").GetInt("NeedSyncplayer-1"); };

            Child first({"hybrid", path, "5", api, token});
            ASSERT_EQ(first.Wait(), 0) << first.Printed();
            EXPECT_EQ(needSync(), online ? 0 : 1);

            Child failing({"hybrid", path, "9", api, token}, FailingDisk(fault));
            const int exit = failing.Wait();
            if (online) {
                EXPECT_EQ(exit, 0) << "the back end took it:\n" << failing.Printed();
                EXPECT_EQ(failing.Printed().find("100-LSF"), std::string::npos) << failing.Printed();
            } else {
                EXPECT_EQ(exit, 1) << failing.Printed();
                EXPECT_NE(failing.Printed().find("log: Код ошибки: 100-LSF\nFS: 0\nNS: 1\nСообщение: Текущий прогресс может быть утерян\n"),
                    std::string::npos)
                    << failing.Printed();
            }
            EXPECT_EQ(needSync(), online ? 0 : 1);
            LoadStatus status{};
            EXPECT_TRUE(Morvane::Tests::IsWholeRecord(*LoadFrom(folder.Path(), status), 5)) << "the previous file";
            EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{Morvane::Tests::SaveFileName, "preferences.json"}));

            // The next start, online on a good disk: offline, the device's record, which that start
            // brings to the back end; online, the back end's, which the file now holds too.
            Child next({"hybrid-load", path, server.BaseUrl(), token});
            ASSERT_EQ(next.Wait(), 0) << next.Printed();
            const auto loaded = next.Printed().find("loaded ");
            ASSERT_NE(loaded, std::string::npos) << next.Printed();
            EXPECT_EQ(next.Printed().substr(loaded, next.Printed().find('\n', loaded) - loaded), online ? "loaded 2 9 9" : "loaded 2 5 5")
                << next.Printed();
            EXPECT_EQ(needSync(), 0) << "the back end has all of it";
            if (online) {
                const auto record = LoadFrom(folder.Path(), status);
                ASSERT_TRUE(record->GetLevelProgressById("1-1"));
                EXPECT_EQ(record->GetLevelProgressById("1-1")->MaxCollectedCoinsAmount, 9) << "the file has the save the disk refused";
            }
        }
    }
}

// A device switched off in the middle of an offline save, between the save file and the sync
// flag in either order: the next online start goes on from what the file holds, never from the
// back end's older record over a newer file.
TEST(SaveReliabilityTest, AnOfflineSaveCutOffBetweenItsTwoFilesLosesNothingThatReachedTheDisk)
{
    RecordProperty("rounds", 2);
    for (const std::string& file : {std::string(Morvane::Tests::SaveFileName), std::string("preferences.json")}) {
        SCOPED_TRACE("killed before " + file + " is replaced");
        Morvane::Tests::DevServerProcess server;
        const std::string token = server.TokenFor("player-1");
        Morvane::Tests::TempFolder folder;
        const std::string path = folder.Path().string();

        Child online({"hybrid", path, "5", server.BaseUrl(), token});
        ASSERT_EQ(online.Wait(), 0) << online.Printed();
        Child offline({"hybrid", path, "9", "http://127.0.0.1:9", token}, FailingDisk("kill-before-rename", file));
        ASSERT_EQ(offline.Wait(), -1) << offline.Printed();
        LoadStatus status{};
        const auto onDisk = LoadFrom(folder.Path(), status);
        ASSERT_EQ(status, LoadStatus::Successful);
        const int saved = onDisk->GetLevelProgressById("1-1")->MaxCollectedCoinsAmount.value_or(-1);

        Child next({"hybrid-load", path, server.BaseUrl(), token});
        ASSERT_EQ(next.Wait(), 0) << next.Printed();
        const auto loaded = next.Printed().find("loaded ");
        ASSERT_NE(loaded, std::string::npos) << next.Printed();
        EXPECT_EQ(next.Printed().substr(loaded, next.Printed().find('\n', loaded) - loaded),
            "loaded 2 " + std::to_string(saved) + " " + std::to_string(saved))
            << "the file held " << saved << ":\n" << next.Printed();
    }
}

// After an online save, an offline save on a disk that refuses one of its two files, at each
// step a write can fail at. Offline, only the sync flag in the preferences sends the file's
// progress to the back end at the next online start, which otherwise loads the back end's
// record over the file:
// - the flag refused, the file taken: the play is at risk, and the save says so;
// - the file refused: the flag (stored first) goes back to what it said of the file that
//   stays, so the next start loads the back end's record, as before the failed save.
TEST(SaveReliabilityTest, AnOfflineSaveOnADiskThatRefusesOneOfItsFilesLosesNothingUnsaid)
{
    RecordProperty("rounds", static_cast<int>(2 * std::size(DiskFaults)));
    for (const bool flagRefused : {true, false}) {
        for (const char* fault : DiskFaults) {
            SCOPED_TRACE(std::string(fault) + (flagRefused ? ", the flag refused" : ", the file refused"));
            Morvane::Tests::DevServerProcess server;
            const std::string token = server.TokenFor("player-1");
            Morvane::Tests::TempFolder folder;
            const std::string path = folder.Path().string();

            Child online({"hybrid", path, "5", server.BaseUrl(), token});
            ASSERT_EQ(online.Wait(), 0) << online.Printed();
            Child offline({"hybrid", path, "9", "http://127.0.0.1:9", token},
                FailingDisk(fault, flagRefused ? "preferences.json" : Morvane::Tests::SaveFileName));
            EXPECT_EQ(offline.Wait(), 1) << "the save failed:\n" << offline.Printed();
            EXPECT_NE(offline.Printed().find("log: Код ошибки: 100-LSF\n"), std::string::npos) << offline.Printed();
            EXPECT_NE(offline.Printed().find("Сообщение: Текущий прогресс может быть утерян\n"), std::string::npos) << offline.Printed();
            LoadStatus status{};
            EXPECT_TRUE(Morvane::Tests::IsWholeRecord(*LoadFrom(folder.Path(), status), flagRefused ? 9 : 5)) << "the file";
            if (flagRefused)
                continue;
            EXPECT_EQ(platform::Preferences(folder.Path() / "preferences.json").GetInt("NeedSyncplayer-1"), 0);
            Child next({"hybrid-load", path, server.BaseUrl(), token});
            ASSERT_EQ(next.Wait(), 0) << next.Printed();
            EXPECT_NE(next.Printed().find("loaded 2 5 5\n"), std::string::npos) << next.Printed();
        }
    }
}
