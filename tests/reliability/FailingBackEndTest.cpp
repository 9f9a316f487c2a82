// The whole game headless against a back end that fails in each way a real one can: the game
// runs on from the device's file, the failure is logged the way the client and the progress
// store write it, the play is kept on the device with its sync flag, and the next start against
// the healthy back end brings it there. The player's token is never written down on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameBootstrap.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Motion/IJumpService.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/engine/SystemClock.h"
#include "platform/headless/LogCapture.h"
#include "platform/HostBridge.h"
#include "platform/Preferences.h"
#include "progress/ISaveLoadService.h"
#include "progress/LocalSaveLoadService.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/HeadlessGame.h"
#include "support/LocalServer.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;

const std::string Api = "/api/arcades/v1/trivox";
const std::string User = "player-7";
// The client gives up on an answer after this long in the runs against a slow back end (30 s in
// the game, as in the other faulty runs), so that an answer slower than that is over in a few
// seconds. The other faults answer at once: a short wait there would turn an answer that a busy
// machine is slow to give into a time-out, and the run's error lines into others.
constexpr double ShortClientTimeoutSeconds = 1;
constexpr double GameClientTimeoutSeconds = 30;

// A transport failure of a request to the path, as the client logs it.
std::string TransportError(const std::string& path) { return Api + path + " HTTP request error: "; }
// A refused request, as the client logs it: its address and the status.
std::string StatusError(const std::string& baseUrl, const std::string& path, int status, const std::string& name)
{
    return "HTTP request (" + baseUrl + Api + path + ") failed with error: " + std::to_string(status) + " " + name;
}

struct FailingBackEnd {
    const char* name;
    // The devserver's fault switches; "{plain}" stands for the address of a plain http server.
    std::vector<std::string> switches;
    // The faulty back end's certificate is one that the game does not trust.
    bool untrustedCertificate;
    // Starts of the error lines the faulty run writes, in their order; base is the back end's
    // address.
    std::function<std::vector<std::string>(const std::string& base)> logged;
    // What the back end holds of the faulty run's play afterwards.
    enum class BackEndGets {
        Nothing,
        ThePlay,      // only the reads failed: the save reached it
        MaybeThePlay, // the answers came too late, but the requests may have been carried out
    } backEndGets;
    double clientTimeoutSeconds = GameClientTimeoutSeconds;
};

using BackEndGets = FailingBackEnd::BackEndGets;

// How the case shows in the test's name and messages.
void PrintTo(const FailingBackEnd& fault, std::ostream* out) { *out << fault.name; }

std::vector<std::string> TransportErrors(const std::string&)
{
    return {TransportError("/profile"), TransportError("/stages"), TransportError("/profile"), "Failed to update user profile",
        TransportError("/levels/1-1"), "Failed to update level with id 1-1"};
}

// The reads refuse to follow a redirect off https; the updates follow none and see the 307.
std::vector<std::string> RedirectErrors(const std::string& base)
{
    return {TransportError("/profile"), TransportError("/stages"), StatusError(base, "/profile", 307, "TemporaryRedirect"),
        "Failed to update user profile", StatusError(base, "/levels/1-1", 307, "TemporaryRedirect"), "Failed to update level with id 1-1"};
}

const FailingBackEnd Cases[] = {
    {"every call answering 500", {"--fault-status", Api + "/*=500"}, false,
        [](const std::string& base) {
            return std::vector<std::string>{StatusError(base, "/profile", 500, "InternalServerError"), R"({"error":"fault switched on)",
                StatusError(base, "/stages", 500, "InternalServerError"), StatusError(base, "/profile", 500, "InternalServerError"),
                "Failed to update user profile", StatusError(base, "/levels/1-1", 500, "InternalServerError"),
                "Failed to update level with id 1-1"};
        },
        BackEndGets::Nothing},
    {"every answer a little slower than the client waits", {"--fault-delay-ms", "1500"}, false, TransportErrors, BackEndGets::MaybeThePlay,
        ShortClientTimeoutSeconds},
    {"every answer far slower than the client waits", {"--fault-delay-ms", "4000"}, false, TransportErrors, BackEndGets::MaybeThePlay,
        ShortClientTimeoutSeconds},
    {"the connection closed in the middle of every answer", {"--fault-close-early", Api + "/*"}, false, TransportErrors, BackEndGets::Nothing},
    {"every read answered with garbage", {"--fault-garbage", Api + "/*"}, false,
        [](const std::string&) { return std::vector<std::string>{"The answer is not valid JSON"}; }, BackEndGets::ThePlay},
    {"a certificate the game does not trust", {}, true, TransportErrors, BackEndGets::Nothing},
    {"every call redirected to plain http", {"--fault-redirect", Api + "/*={plain}"}, false, RedirectErrors, BackEndGets::Nothing},
    {"every call redirected to a file", {"--fault-redirect", Api + "/*=file://"}, false, RedirectErrors, BackEndGets::Nothing},
};

std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class FailingBackEndTest : public ::testing::TestWithParam<FailingBackEnd> {
protected:
    ~FailingBackEndTest() override { Infrastructure::Services::Container().Clear(); }

    FailingBackEndTest()
    {
        plain.Routes().Get(R"(.*)", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        plainUrl = plain.Start();
    }

    std::vector<std::string> Tls(const std::string& folder) const { return {"--tls-cert", folder + "/cert.pem", "--tls-key", folder + "/key.pem"}; }
    std::string TrustedCa() const { return DevCertificateFolder() + "/cert.pem"; }

    // The faulty back end's switches: its certificate (one of its own, made here, when the game
    // is not to trust it) and the case's faults.
    void FaultySwitches(const FailingBackEnd& fault, std::vector<std::string>& switches)
    {
        if (fault.untrustedCertificate) {
            ASSERT_EQ(std::system((std::string(MORVANE_MAKE_DEV_CERTIFICATE) + " '" + otherCertificate.Path().string() + "'").c_str()), 0);
        }
        switches = Tls(fault.untrustedCertificate ? otherCertificate.Path().string() : DevCertificateFolder());
        for (std::string value : fault.switches) {
            if (const auto at = value.find("{plain}"); at != std::string::npos)
                value.replace(at, 7, plainUrl);
            switches.push_back(value);
        }
    }

    void Start(const DevServerProcess& server, double timeoutSeconds = GameClientTimeoutSeconds)
    {
        game.Start({.apiUrl = server.BaseUrl(), .token = token, .caFile = TrustedCa(), .requestTimeoutSeconds = timeoutSeconds});
        ASSERT_TRUE(game.RunUntilShown(1, 30)) << "the menu";
    }

    // The first level of the menu's list started and left after its first tap: a lost play, saved.
    void PlayAndLeaveTheFirstLevel()
    {
        ASSERT_TRUE(game.TapButton("MainPanel/PlayButton"));
        ASSERT_TRUE(game.TapButton("Panels/LevelsPanel/LevelButtons/LevelButton1")) << "the first level is open";
        ASSERT_TRUE(game.RunUntil([&] { return game.ShownScene() == 2 && HeadlessGame::Container().IsRegistered<Main::Services::IJumpService>(); }))
            << "the level";
        game.backend->Tap({960, 600});
        game.Frames(10);
        ASSERT_TRUE(game.TapButton("LevelScreens/Hud/PauseButton"));
        ASSERT_TRUE(game.TapButton("LevelScreens/Panels/PausePanel/MenuButton"));
        ASSERT_TRUE(game.TapButton("LevelScreens/Popups/LeaveLevelConfirmationPopup/LeaveButton")) << "a run under way asks first";
        ASSERT_TRUE(game.RunUntilShown(1, 30)) << "back in the menu";
        ASSERT_TRUE(game.RunUntil([&] { return !game.game->IsSaving(); }, 30)) << "the save ended";
    }

    Progress::ISaveLoadService& Store() const { return *HeadlessGame::Container().Single<Progress::ISaveLoadService>(); }
    std::int32_t Flag(const std::string& key) const { return platform::Preferences(device.Path() / "preferences.json").GetInt(key); }

    std::shared_ptr<Progress::PlayerProgressData> DeviceFile() const
    {
        platform::MainThreadDispatcher dispatcher;
        Progress::LocalSaveLoadService file("PlayerData" + User, device.Path());
        auto record = Await(file.LoadProgress(), dispatcher);
        return file.GetLoadStatus() == Progress::LoadStatus::Successful ? record : nullptr;
    }

    // Runs the calls on the back end with the game's own client, as the player.
    template <class Calls>
    void WithClient(const DevServerProcess& server, Calls calls) const
    {
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", server.BaseUrl()}, {"GetAppVersion", "92"}, {"GetUserToken", token}}, nullptr));
        {
            platform::MainThreadDispatcher dispatcher;
            Remote::RemoteDataProviderSettings settings;
            settings.extraCaFile = TrustedCa();
            const auto client = std::make_shared<Remote::RemoteDataProvider>(
                std::make_shared<Remote::AuthorizationService>(std::make_shared<platform::SystemClock>()), settings);
            calls(*client, dispatcher);
        }
        platform::HostBridge::Install(nullptr);
    }

    // A player who has played before: the back end has opened the second level for them (a
    // profile with no opened level is a first launch, whose level list the game does not read).
    void MakeAReturningPlayer(const DevServerProcess& server) const
    {
        WithClient(server, [](Remote::RemoteDataProvider& client, platform::MainThreadDispatcher& dispatcher) {
            Remote::Data::UserProfileRequest profile;
            profile.Lives = 3;
            profile.LastOpenedLevelId = "1-2";
            ASSERT_TRUE(Await(client.TryUpdateUserProfile(profile), dispatcher));
        });
    }

    // What the back end holds for the player: the attempts on the first level (-1 for none) and
    // the lives.
    std::pair<std::int32_t, std::int32_t> BackEndState(const DevServerProcess& server) const
    {
        std::shared_ptr<Remote::Data::UserProfileResponse> profile;
        std::shared_ptr<Remote::Data::LevelsResponseList> levels;
        WithClient(server, [&](Remote::RemoteDataProvider& client, platform::MainThreadDispatcher& dispatcher) {
            profile = Await(client.GetUserProfile(), dispatcher);
            levels = Await(client.GetLevelsList(), dispatcher);
        });
        std::int32_t attempts = -1;
        if (levels && levels->Levels)
            for (const auto& level : *levels->Levels)
                if (level->InGameId == "1-1")
                    attempts = level->Attempts;
        return {attempts, profile ? profile->Lives : -1};
    }

    // The token is the host's: no log line and no file of the game's data folder holds it.
    // Its signature is what makes it worth stealing, so that part alone is looked for.
    void ExpectTheTokenWrittenNowhere(const platform::LogCapture& log) const
    {
        ASSERT_NE(token.rfind('.'), std::string::npos);
        const std::string signature = token.substr(token.rfind('.') + 1);
        ASSERT_GE(signature.size(), 16u);
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find(signature), std::string::npos) << line.text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(device.Path()))
            if (entry.is_regular_file()) {
                EXPECT_EQ(ReadWhole(entry.path()).find(signature), std::string::npos) << entry.path();
            }
    }

    TempFolder backEnd; // the database and secret every server of the test shares
    TempFolder device;  // the game's data folder
    TempFolder otherCertificate;
    // A plain http server that a redirect may send the game to.
    LocalServer plain;
    std::string plainUrl;
    std::string token;
    HeadlessGame game{device.Path()};
};

// A start on a device that has played before: the game goes on from its file, logs the failure
// as the client and the store write it, keeps the play with its sync flag, and the next start
// against the healthy back end takes it there; the token is written down nowhere on the way.
TEST_P(FailingBackEndTest, ALaterStartRunsOnFromTheDeviceAndTheNextGoodOneSyncs)
{
    const FailingBackEnd& fault = GetParam();
    const std::string trusted = DevCertificateFolder();
    platform::LogCapture log;

    // A first start against the healthy back end leaves the player's file on the device.
    {
        DevServerProcess healthy(Tls(trusted), backEnd.Path().string());
        token = healthy.TokenFor(User);
        MakeAReturningPlayer(healthy);
        Start(healthy);
        game.Stop();
    }
    ASSERT_TRUE(DeviceFile()) << "the first start wrote the device's file";

    // The faulty back end, on the same database.
    std::vector<std::string> switches;
    ASSERT_NO_FATAL_FAILURE(FaultySwitches(fault, switches));
    {
        DevServerProcess faulty(switches, backEnd.Path().string());
        const std::size_t runStart = log.Lines().size();
        Start(faulty, fault.clientTimeoutSeconds);
        EXPECT_EQ(Store().GetLoadStatus(), Progress::LoadStatus::Successful) << "the device's file was loaded";
        EXPECT_EQ(Flag("NeedSync" + User), 1);
        PlayAndLeaveTheFirstLevel();
        EXPECT_EQ(Store().GetSaveStatus(), Progress::SaveStatus::Successful) << "the file or the back end took it";
        EXPECT_TRUE(game.IsShown("MainPanel")) << "the game runs on";
        game.Stop();

        // The error lines of the run, in order, with nothing else reported.
        std::vector<std::string> errors;
        for (std::size_t i = runStart; i < log.Lines().size(); ++i)
            if (log.Lines()[i].level == platform::LogLevel::Error)
                errors.push_back(log.Lines()[i].text);
        std::ostringstream all;
        for (const auto& line : errors)
            all << line << '\n';
        SCOPED_TRACE("the faulty run's error lines:\n" + all.str());
        std::size_t at = 0;
        for (const std::string& expected : fault.logged(faulty.BaseUrl())) {
            const auto found = std::find_if(errors.begin() + static_cast<std::ptrdiff_t>(at), errors.end(),
                [&](const std::string& line) { return line.starts_with(expected); });
            EXPECT_NE(found, errors.end()) << "no error line '" << expected << "' after line " << at;
            if (found != errors.end())
                at = static_cast<std::size_t>(found - errors.begin()) + 1;
        }
        for (const char* never : {"100-LSF", "120-LDN", "130-LDN", "Failed to save progress", "Exception during saving progress"})
            EXPECT_FALSE(log.Contains(never)) << never;
        // Even where the updates got through, the back end could not be read to tell that it has
        // everything the device holds.
        EXPECT_EQ(Flag("NeedSync" + User), 1) << "the device knows what the back end may lack";
        const auto file = DeviceFile();
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->GetLevelProgressById("1-1"));
        EXPECT_EQ(file->GetLevelProgressById("1-1")->Attempts, 1) << "the play is on the device";
        EXPECT_EQ(file->Lives, 2);
    }
    EXPECT_TRUE(plain.Requests().empty()) << "nothing, the token least of all, went to the plain http server";

    // The next start against the healthy back end: its first save brings the device's play there.
    {
        DevServerProcess healthy(Tls(trusted), backEnd.Path().string());
        const std::int32_t attemptsBefore = BackEndState(healthy).first;
        if (fault.backEndGets == BackEndGets::MaybeThePlay) {
            EXPECT_TRUE(attemptsBefore == -1 || attemptsBefore == 1) << attemptsBefore;
        } else {
            EXPECT_EQ(attemptsBefore, fault.backEndGets == BackEndGets::ThePlay ? 1 : -1);
        }
        Start(healthy);
        EXPECT_EQ(Store().GetLoadStatus(), Progress::LoadStatus::Successful);
        const auto progress = HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress();
        ASSERT_TRUE(progress->GetLevelProgressById("1-1")) << "the play on the device is in the run";
        EXPECT_EQ(progress->GetLevelProgressById("1-1")->Attempts, 1);
        PlayAndLeaveTheFirstLevel();
        game.Stop();
        EXPECT_EQ(BackEndState(healthy), std::pair(2, 1)) << "both plays and the lives they spent";
        EXPECT_EQ(Flag("NeedSync" + User), 0);
    }

    ExpectTheTokenWrittenNowhere(log);
}

// A first start on the device against the failing back end: no file to fall back on, so each
// load reports that it reached neither store and the retry panel waits for the player; after the
// last try the game runs on with the placeholder record, keeps the play on the device, and the
// next good start gives it its owner and takes it to the back end; the token is written down
// nowhere on the way.
TEST_P(FailingBackEndTest, AFirstStartRetriesRunsOnOfflineAndTheNextGoodOneSyncs)
{
    const FailingBackEnd& fault = GetParam();
    const std::string trusted = DevCertificateFolder();
    std::vector<std::string> switches;
    ASSERT_NO_FATAL_FAILURE(FaultySwitches(fault, switches));
    platform::LogCapture log;
    {
        DevServerProcess faulty(switches, backEnd.Path().string());
        token = faulty.TokenFor(User);
        game.Start({.apiUrl = faulty.BaseUrl(), .token = token, .caFile = TrustedCa(), .requestTimeoutSeconds = fault.clientTimeoutSeconds});
        int retryPanels = 0;
        const auto started = [] { return HeadlessGame::Container().IsRegistered<Services::IRuntimeCacheService>(); };
        while (!started()) {
            ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("RetryPanel") || started(); }, 30)) << "the start-up stalled";
            if (!game.IsShown("RetryPanel"))
                break;
            ++retryPanels;
            ASSERT_TRUE(game.TapButton("RetryPanel/RetryButton"));
        }
        EXPECT_EQ(retryPanels, Infrastructure::GameBootstrap::LoadingRetriesCount);
        // The placeholder's flags, both unset: one report a failed load.
        const std::string report = "Код ошибки: 130-LDN\nFS: 0\nNS: 0\nСообщение: Не удалось выполнить загрузку данных!";
        const auto errors = log.Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), report), retryPanels);
        EXPECT_EQ(Store().GetLoadStatus(), Progress::LoadStatus::Failed);
        ASSERT_TRUE(game.RunUntilShown(1, 30)) << "the game runs on to the menu";
        EXPECT_EQ(HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress()->UserId, "0000");

        PlayAndLeaveTheFirstLevel();
        EXPECT_EQ(Store().GetSaveStatus(), Progress::SaveStatus::Successful) << "the file took it";
        game.Stop();
        EXPECT_EQ(Flag("NeedSync" + User), 1);
        const auto file = DeviceFile();
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->GetLevelProgressById("1-1"));
        EXPECT_EQ(file->GetLevelProgressById("1-1")->Attempts, 1);
    }
    EXPECT_TRUE(plain.Requests().empty()) << "nothing went to the plain http server";

    DevServerProcess healthy(Tls(trusted), backEnd.Path().string());
    EXPECT_EQ(BackEndState(healthy).first, -1) << "the placeholder's play is never sent";
    Start(healthy);
    const auto progress = HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress();
    EXPECT_EQ(progress->UserId, User) << "the record has its owner";
    ASSERT_TRUE(progress->GetLevelProgressById("1-1"));
    EXPECT_EQ(progress->GetLevelProgressById("1-1")->Attempts, 1);
    PlayAndLeaveTheFirstLevel();
    game.Stop();
    EXPECT_EQ(BackEndState(healthy).first, 2) << "both plays";
    EXPECT_EQ(Flag("NeedSync" + User), 0);
    ExpectTheTokenWrittenNowhere(log);
}

std::string CaseName(const ::testing::TestParamInfo<FailingBackEnd>& info)
{
    std::string name;
    bool upper = true;
    for (const char c : std::string(info.param.name)) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachFault, FailingBackEndTest, ::testing::ValuesIn(Cases), CaseName);

} // namespace
} // namespace Morvane::Tests
