#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "platform/engine/SystemClock.h"
#include "platform/HostBridge.h"
#include "platform/headless/LogCapture.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/headless/ManualClock.h"
#include "platform/Texture.h"
#include "remote/AuthorizationService.h"
#include "remote/Data/WireFormat.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/LocalServer.h"

using namespace Source::Scripts::Remote;
using Morvane::Tests::Await;
using Morvane::Tests::DevServerProcess;
using Morvane::Tests::LocalServer;
using platform::LogCapture;

namespace {

const std::string Api = "/api/arcades/v1/trivox";

// The game's client against a back end, with the host's values from the desktop stand-in.
class RemoteDataProviderTest : public ::testing::Test {
protected:
    std::shared_ptr<RemoteDataProvider> Client(const std::string& baseUrl, const std::string& token, RemoteDataProviderSettings settings = {})
    {
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", baseUrl}, {"GetAppVersion", "92"}, {"GetUserToken", token}}, nullptr));
        return std::make_shared<RemoteDataProvider>(std::make_shared<AuthorizationService>(clock), settings);
    }
    ~RemoteDataProviderTest() override { platform::HostBridge::Install(nullptr); }

    template <class T>
    T Wait(const platform::Task<T>& task)
    {
        return Await(task, dispatcher);
    }

    platform::MainThreadDispatcher dispatcher;
    std::shared_ptr<platform::SystemClock> clock = std::make_shared<platform::SystemClock>();
};

} // namespace

TEST_F(RemoteDataProviderTest, AllNineOperationsPassTheBackEndsIdentityChecks)
{
    DevServerProcess server;
    auto client = Client(server.BaseUrl(), server.TokenFor("player-9"));
    LogCapture log;

    const auto fresh = Wait(client->GetUserProfile());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Id, "player-9");
    EXPECT_EQ(fresh->Lives, 3);
    EXPECT_EQ(fresh->LastOpenedLevelId, "");
    EXPECT_FALSE(fresh->LifeLostAt);

    Data::UserProfileRequest profile;
    profile.Lives = 2;
    profile.LifeLostAt = platform::DateTime::FromParts(2026, 12, 22, 9, 30, 0, platform::DateTimeKind::Utc);
    profile.LastOpenedLevelId = "1-2";
    EXPECT_TRUE(Wait(client->TryUpdateUserProfile(profile))) << "a 204 answer is a success";
    Data::LevelRequest level;
    level.Attempts = 3;
    level.CollectedCoins = 12;
    level.CollectedCoinBoxesIds = Source::Scripts::MakeArray<std::string>({"box-1"});
    EXPECT_TRUE(Wait(client->TryUpdateLevelsList("1-1", level)));
    EXPECT_TRUE(Wait(client->TryUpdateCompleteStage("stage-1")));
    EXPECT_TRUE(Wait(client->TryUpdateCollectPromoCode("stage-1")));

    const auto stored = Wait(client->GetUserProfile());
    EXPECT_EQ(stored->Lives, 2);
    EXPECT_EQ(stored->Coins, 12 + 100) << "the level's coins and the stage's reward";
    EXPECT_EQ(stored->LifeLostAt, profile.LifeLostAt);
    EXPECT_EQ(stored->LifeLostAt->Kind(), platform::DateTimeKind::Utc);
    const auto levels = Wait(client->GetLevelsList());
    ASSERT_TRUE(levels && levels->Levels && levels->Levels->size() == 1);
    EXPECT_EQ(levels->Levels->front()->CollectedCoins, 12);
    EXPECT_EQ(*levels->Levels->front()->CollectedCoinBoxesIds, std::vector<std::string>{"box-1"});
    EXPECT_EQ(levels->Levels->front()->CollectedLiveBoxesIds, nullptr) << "null stays null";
    const auto stages = Wait(client->GetStages());
    ASSERT_TRUE(stages && stages->Stages);
    EXPECT_TRUE(stages->Stages->front()->IsPassed);
    EXPECT_FLOAT_EQ(stages->Stages->front()->PassPercent, 0.8f);
    const auto promo = stages->Stages->front()->PromoCode;
    ASSERT_TRUE(promo);
    EXPECT_EQ(promo->ExpiresAt, platform::DateTime::FromParts(2027, 12, 31, 23, 59, 59, platform::DateTimeKind::Utc));
    const auto codes = Wait(client->GetCollectedPromoCodes());
    ASSERT_TRUE(codes && codes->PromoCodes && codes->PromoCodes->size() == 1);

    const auto picture = Wait(client->DownloadImage(*promo->ImageUrl));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 1140);
    EXPECT_EQ(picture->Height(), 304);
    EXPECT_EQ(picture->GetTexture()->Filter(), platform::TextureFilter::Trilinear);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(RemoteDataProviderTest, AFailedStatusIsNullOrFalseWithTheStatusAndTheBodyLogged)
{
    DevServerProcess server({"--fault-status", Api + "/profile=404"});
    auto client = Client(server.BaseUrl(), server.TokenFor("player-9"));
    LogCapture log;
    EXPECT_EQ(Wait(client->GetUserProfile()), nullptr);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "HTTP request (" + server.BaseUrl() + Api + "/profile) failed with error: 404 NotFound\nContent was: ");
    EXPECT_EQ(log.Errors()[1], R"({"error":"fault switched on for this path"})");
    EXPECT_FALSE(Wait(client->TryUpdateUserProfile({})));
}

TEST_F(RemoteDataProviderTest, AnAnswerThatDoesNotFitFailsTheReadAndAnEmptyObjectLeavesListsNull)
{
    LocalServer server;
    server.Routes().Get(Api + "/stages", [](const httplib::Request&, httplib::Response& response) { response.set_content("{}", "application/json"); });
    server.Routes().Get(Api + "/profile", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"id":"p","COINS":null,"extra":{"deep":[1]}})", "application/json");
    });
    server.Routes().Get(Api + "/levels", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"Levels":[{"IN_GAME_ID":"1-1","attempts":2}]})", "application/json");
    });
    server.Routes().Get(Api + "/promocodes", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html>oops</html>", "text/html");
    });
    auto client = Client(server.Start(), "t");

    const auto stages = Wait(client->GetStages());
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->Stages, nullptr);
    EXPECT_THROW(Wait(client->GetUserProfile()), Data::WireFormatError) << "an explicit null for a number";
    const auto levels = Wait(client->GetLevelsList());
    ASSERT_TRUE(levels && levels->Levels);
    EXPECT_EQ(levels->Levels->front()->InGameId, "1-1") << "names match whatever their case";
    EXPECT_EQ(levels->Levels->front()->CollectedCoinBoxesIds, nullptr);
    EXPECT_THROW(Wait(client->GetCollectedPromoCodes()), Data::WireFormatError);
}

TEST_F(RemoteDataProviderTest, PathsReplaceTheBaseAddressesOwnPathAndPostsCarryNoBody)
{
    LocalServer server;
    server.Routes().Get(Api + "/profile", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"id":"p","coins":5})", "application/json");
    });
    server.Routes().Post(Api + "/stages/stage-1/complete", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
    auto client = Client(server.Start() + "/base", "t");
    const auto profile = Wait(client->GetUserProfile());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Coins, 5);
    EXPECT_TRUE(Wait(client->TryUpdateCompleteStage("stage-1")));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, Api + "/profile");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_FALSE(requests[1].has_header("Content-Type"));
    const std::vector<std::string> order{"Accept", "User-Agent", "Authorization", "X-Request-Time", "x-app-version"};
    for (const auto& name : order)
        EXPECT_TRUE(requests[1].has_header(name)) << name;
    EXPECT_EQ(requests[1].get_header_value("Authorization"), "Bearer t");
    EXPECT_EQ(requests[1].get_header_value("Accept"), "application/json");
}

TEST_F(RemoteDataProviderTest, OverlappingRequestsCarryTheirOwnRequestTime)
{
    LocalServer server;
    server.Routes().Get(Api + "/stages", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content(R"({"stages":[]})", "application/json");
    });
    auto manual = std::make_shared<platform::headless::ManualClock>(platform::DateTime::FromUnixSeconds(1'800'000'000));
    platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(RemoteConstants::HostClass,
        std::map<std::string, std::string>{{"GetApiUrl", server.Start()}, {"GetAppVersion", "92"}, {"GetUserToken", "t"}}, nullptr));
    auto client = std::make_shared<RemoteDataProvider>(std::make_shared<AuthorizationService>(manual));
    auto first = client->GetStages();
    manual->Advance(platform::TimeSpan::FromSeconds(7));
    auto second = client->GetStages();
    Wait(first);
    Wait(second);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::set<std::string> times;
    for (const auto& request : requests) {
        const std::string time = request.get_header_value("X-Request-Time");
        times.insert(time);
        EXPECT_EQ(request.get_header_value("User-Agent"), "Morvane/92/" + std::to_string(devserver::UserAgentCheck(time)));
    }
    EXPECT_EQ(times, (std::set<std::string>{"1800000000", "1800000007"}));
}

TEST_F(RemoteDataProviderTest, TimeOutsAndDroppedConnectionsAreNullWithTheReason)
{
    DevServerProcess server({"--fault-delay-ms", "3000", "--fault-close-early", Api + "/levels"});
    RemoteDataProviderSettings quick;
    quick.requestTimeoutSeconds = 1;
    auto client = Client(server.BaseUrl(), server.TokenFor("player-9"), quick);
    LogCapture log;
    EXPECT_EQ(Wait(client->GetStages()), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind(Api + "/stages HTTP request error: ", 0), 0u) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("timed out"), std::string::npos) << log.Errors()[0];

    DevServerProcess dropping({"--fault-close-early", Api + "/levels"});
    auto other = Client(dropping.BaseUrl(), dropping.TokenFor("player-9"));
    log.Clear();
    EXPECT_EQ(Wait(other->GetLevelsList()), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind(Api + "/levels HTTP request error: ", 0), 0u) << log.Errors()[0];
}

// The promo pictures come through one client for the whole run: one after another they reuse
// its connection, where a client per picture opened one each.
TEST_F(RemoteDataProviderTest, PicturesFetchedOneAfterAnotherShareOneConnection)
{
    std::ifstream file(std::filesystem::path(MORVANE_SOURCE_CONTENT_DIR).parent_path() / "tools/devserver/seed/images/promo-city.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(file), {});
    ASSERT_FALSE(png.empty());
    LocalServer server;
    server.Routes().Get("/picture.png", [&png](const httplib::Request&, httplib::Response& response) { response.set_content(png, "image/png"); });
    const std::string base = server.Start();
    auto client = Client("http://127.0.0.1:9/", "secret-token");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Wait(client->DownloadImage(base + "/picture.png"))) << "picture " << i;
    std::set<int> connections;
    for (const auto& request : server.Requests()) {
        connections.insert(request.remote_port);
        EXPECT_FALSE(request.has_header("Authorization")) << "no identity goes to the pictures' host";
    }
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(connections.size(), 1u);
}

// A stage's promo code and the same code among the collected ones: each picture is fetched,
// the same bytes decoded once, while someone holds the picture.
TEST_F(RemoteDataProviderTest, PicturesOfTheSameBytesShareOneTextureWhileItIsHeld)
{
    const auto seed = std::filesystem::path(MORVANE_SOURCE_CONTENT_DIR).parent_path() / "tools/devserver/seed/images";
    const auto read = [&](const char* name) {
        std::ifstream file(seed / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string city = read("promo-city.png");
    const std::string park = read("promo-park.png");
    LocalServer server;
    for (const char* path : {"/city.png", "/city-again.png"})
        server.Routes().Get(path, [&city](const httplib::Request&, httplib::Response& response) { response.set_content(city, "image/png"); });
    server.Routes().Get("/park.png", [&park](const httplib::Request&, httplib::Response& response) { response.set_content(park, "image/png"); });
    const std::string base = server.Start();
    auto client = Client("http://127.0.0.1:9/", "secret-token");

    std::shared_ptr<platform::Sprite> first;
    std::shared_ptr<platform::Sprite> again;
    std::shared_ptr<platform::Sprite> other;
    {
        // All three on their way at once.
        std::vector<platform::Task<std::shared_ptr<platform::Sprite>>> downloads;
        for (const char* path : {"/city.png", "/city-again.png", "/park.png"})
            downloads.push_back(client->DownloadImage(base + path));
        std::vector<std::shared_ptr<platform::Sprite>> sprites;
        for (const auto& download : downloads)
            sprites.push_back(Wait(download));
        first = sprites[0];
        again = sprites[1];
        other = sprites[2];
    }
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(first->GetTexture(), again->GetTexture()) << "the same bytes, one decoding";
    EXPECT_NE(first->GetTexture(), other->GetTexture());
    EXPECT_EQ(again->Name(), base + "/city-again.png") << "each download its own sprite";
    EXPECT_EQ(server.Requests().size(), 3u) << "every picture is fetched";

    auto later = Wait(client->DownloadImage(base + "/city.png"));
    EXPECT_EQ(later->GetTexture(), first->GetTexture()) << "a picture still held is not decoded again";
    EXPECT_EQ(server.Requests().size(), 4u);

    const std::weak_ptr<platform::Texture> texture = first->GetTexture();
    first.reset();
    again.reset();
    later.reset();
    // The decoding thread drops its own hold on the finished job a moment after handing the
    // picture over.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !texture.expired() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(texture.expired()) << "the client keeps no picture of its own";
    const auto anew = Wait(client->DownloadImage(base + "/city.png"));
    ASSERT_TRUE(anew && anew->GetTexture());
    EXPECT_EQ(anew->GetTexture()->Width(), 1140);
}

TEST_F(RemoteDataProviderTest, APictureThatIsNoPictureIsNullWithTheDownloadError)
{
    LocalServer server;
    server.Routes().Get("/picture.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>Not here</body></html>", "text/html");
    });
    const std::string base = server.Start();
    auto client = Client("http://127.0.0.1:9/", "secret-token");
    LogCapture log;
    EXPECT_EQ(Wait(client->DownloadImage(base + "/picture.png")), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "HTTP request 'http://127.0.0.1:9/" + (base + "/picture.png").substr(1) + "' failed: Image download error");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].has_header("Authorization")) << "pictures are fetched without the identity";
    EXPECT_FALSE(requests[0].has_header("X-Request-Time"));
}

// An address from the host that is not http(s) fails as a missing host method does: the client
// speaks to the development back end instead, and says why.
TEST_F(RemoteDataProviderTest, OnlyHttpAndHttpsAddressesAreSpoken)
{
    for (const char* unusable : {"ftp://127.0.0.1/", "not an address"}) {
        LogCapture log;
        Client(unusable, "t");
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Exception during GetApiUrl",
                                    "The host's back-end address is not an absolute http or https address"}))
            << unusable;
        EXPECT_EQ(log.LinesOf(platform::LogLevel::Info), std::vector<std::string>{"Morvane 92, back end 127.0.0.1"}) << unusable;
    }
    auto client = Client("http://127.0.0.1:9/", "t");
    LogCapture log;
    EXPECT_EQ(Wait(client->DownloadImage("file:///etc/passwd")), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

// The start-up's one line about the game and its back end: the version the requests carry and
// the back end's host, without the address's user and password, and never the token.
TEST_F(RemoteDataProviderTest, TheClientSaysOnceWhichVersionSpeaksToWhichHost)
{
    LogCapture log;
    const std::string token = "eyJhbGciOiJub25lIn0.eyJzdWIiOiJwbGF5ZXItMSJ9.c2ln";
    Client("https://someone:secret@api.example.com:8443/v2/", token);
    EXPECT_EQ(log.LinesOf(platform::LogLevel::Info), std::vector<std::string>{"Morvane 92, back end api.example.com"});
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
}

TEST_F(RemoteDataProviderTest, HttpsWithTheDevelopmentCertificateAsAnExtraAuthority)
{
    const std::string certificates = Morvane::Tests::DevCertificateFolder();
    DevServerProcess server({"--tls-cert", certificates + "/cert.pem", "--tls-key", certificates + "/key.pem"});
    RemoteDataProviderSettings trusting;
    trusting.extraCaFile = certificates + "/cert.pem";
    EXPECT_TRUE(Wait(Client(server.BaseUrl(), server.TokenFor("p"), trusting)->GetUserProfile()));
    LogCapture log;
    EXPECT_EQ(Wait(Client(server.BaseUrl(), server.TokenFor("p"))->GetUserProfile()), nullptr) << "an unknown certificate is refused";
}

// An id of dots alone stays a segment of its own path (the address would otherwise lose it and
// send the update to the API's root), and an answer's body is logged as one line of text.
TEST_F(RemoteDataProviderTest, IdsStayInTheirPathAndAnswersCannotForgeLogLines)
{
    LocalServer server;
    server.Routes().Put(R"(/api/arcades/v1/trivox/levels/(.*))", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("oops\n[error] forged line\x1b[31m red\r", "text/plain");
    });
    auto client = Client(server.Start(), "t");
    LogCapture log;
    EXPECT_FALSE(Wait(client->TryUpdateLevelsList("..", {})));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, Api + "/levels/%2E%2E");
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[1], "oops\\n[error] forged line\\x1b[31m red\\r");
}
