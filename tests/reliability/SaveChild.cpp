// A stand-in for the game process in the save reliability tests: it saves progress records to a
// data folder, either once (so that a failing disk can be put under it) or over and over with a
// growing record (so that it can be killed at any moment), with the file store alone or with the
// game's progress store (the back end first, then the file, and the sync flags).
//
//   save_child once FOLDER BALANCE      exits 0 when the save succeeded, 1 when it failed
//   save_child loop FOLDER              saves records 1, 2, 3, ... and prints each number once
//                                       its save has returned, until it is killed
//   save_child hybrid FOLDER BALANCE API_URL TOKEN
//                                       saves record BALANCE through the progress store, with the
//                                       first level as the one just played; prints every log line
//                                       and exits 0 (Successful), 1 (Failed) or 3 (another status)
//   save_child hybrid-load FOLDER API_URL TOKEN
//                                       loads through the progress store and prints
//                                       "loaded STATUS BALANCE COINS" (COINS of the first level,
//                                       -1 without it)
//
// Record n has balance n and 20 n level entries, so a whole record can be told from a torn one.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/RuntimeCacheService.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SystemClock.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "progress/HybridSaveLoadService.h"
#include "progress/LocalSaveLoadService.h"
#include "reliability/NumberedRecord.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "support/AwaitTask.h"
#include "support/GameContent.h"

namespace {

using namespace Source::Scripts;

// The game's progress store over the folder, against the back end at the address, as the
// start-up makes it: the content, the host's values, the runtime cache and the preferences.
class HybridStore {
public:
    HybridStore(const std::string& folder, const std::string& apiUrl, const std::string& token)
        : _preferences(std::filesystem::path(folder) / "preferences.json")
    {
        platform::Log::SetSink([](platform::LogLevel, std::string_view line) {
            std::printf("log: %.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(stdout);
        });
        Main::Levels::LevelsExtensions::UseContent(Morvane::Tests::GameContent());
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", apiUrl}, {"GetAppVersion", "92"}, {"GetUserToken", token}}, nullptr));
        auto cache = Infrastructure::Services::Container().RegisterSingle<Services::IRuntimeCacheService>(
            std::make_shared<Services::RuntimeCacheService>(Progress::PlayerProgressData::New("", "", std::nullopt), Services::GameMode::Default));
        cache->SetCurrentLevelId("1-1");
        const auto clock = std::make_shared<platform::SystemClock>();
        auto client = std::make_shared<Remote::RemoteDataProvider>(std::make_shared<Remote::AuthorizationService>(clock));
        _store = std::make_shared<Progress::HybridSaveLoadService>(client, "PlayerData", "player-1", folder, _preferences, clock);
    }
    ~HybridStore()
    {
        _store.reset();
        Infrastructure::Services::Container().Clear();
        platform::HostBridge::Install(nullptr);
    }
    HybridStore(const HybridStore&) = delete;
    HybridStore& operator=(const HybridStore&) = delete;

    Progress::HybridSaveLoadService& Store() { return *_store; }

private:
    platform::Preferences _preferences;
    std::shared_ptr<Progress::HybridSaveLoadService> _store;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    platform::MainThreadDispatcher dispatcher;
    if (mode == "hybrid" && argc == 6) {
        HybridStore hybrid(argv[2], argv[4], argv[5]);
        Morvane::Tests::Await(hybrid.Store().SaveProgress(Morvane::Tests::NumberedRecord(std::atoi(argv[3]))), dispatcher, 60);
        const auto status = hybrid.Store().GetSaveStatus();
        return status == Progress::SaveStatus::Successful ? 0 : status == Progress::SaveStatus::Failed ? 1 : 3;
    }
    if (mode == "hybrid-load" && argc == 5) {
        HybridStore hybrid(argv[2], argv[3], argv[4]);
        const auto record = Morvane::Tests::Await(hybrid.Store().LoadProgress(), dispatcher, 60);
        const auto first = record->GetLevelProgressById("1-1");
        std::printf("loaded %d %d %d\n", static_cast<int>(hybrid.Store().GetLoadStatus()), record->Balance.value_or(-1),
            first ? first->MaxCollectedCoinsAmount.value_or(-1) : -1);
        return 0;
    }
    Progress::LocalSaveLoadService store(Morvane::Tests::SaveFileName, argv[2]);
    if (mode == "once" && argc == 4) {
        Morvane::Tests::Await(store.SaveProgress(Morvane::Tests::NumberedRecord(std::atoi(argv[3]))), dispatcher, 60);
        return store.GetSaveStatus() == Progress::SaveStatus::Successful ? 0 : 1;
    }
    if (mode != "loop")
        return 2;
    for (int n = 1;; ++n) {
        Morvane::Tests::Await(store.SaveProgress(Morvane::Tests::NumberedRecord(n)), dispatcher, 60);
        if (store.GetSaveStatus() != Progress::SaveStatus::Successful)
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
