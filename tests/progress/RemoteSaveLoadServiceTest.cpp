/*
 * Checks how RemoteSaveLoadService turns back end answers into a player's record, and a record
 * into updates. Most tests run the service through a provider against a dev server started for
 * that test: they put data there, then compare the loaded record, or what the server stored, with
 * literal values. Where the order of requests matters, ScriptedBackEnd takes the provider's place,
 * and the load moves on when the test sets an answer and drains the dispatcher. Levels are looked
 * up in the content set through LevelsExtensions, so a test that needs other content sets it
 * before the load or save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/LogCapture.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "progress/BackEndFixture.h"
#include "remote/Data/WireFormat.h"
#include "support/DevServerProcess.h"
#include "support/GameContent.h"
#include "support/LocalServer.h"

using namespace Source::Scripts;
using Main::Levels::LevelsExtensions;
using Morvane::Tests::DevServerProcess;
using Morvane::Tests::LocalServer;
using platform::DateTime;
using platform::DateTimeKind;
using platform::LogCapture;
using Progress::LoadStatus;
using Progress::RemoteSaveLoadService;
using Progress::SaveStatus;

namespace {

// Path prefix shared by the dev server's fault arguments and the hand-written route below. It has
// to match the path the provider asks for, or the fault or route would not be hit.
const std::string Api = "/api/arcades/v1/trivox";

// The test's clock, cache and dispatcher come from the base fixture; this class adds the service
// under test and a helper for comparing id lists.
class RemoteSaveLoadServiceTest : public Morvane::Tests::BackEndFixture {
protected:
    // Each call gives a service with a status of its own. It shares the test's clock, so a time
    // the service fills in can be compared exactly with clock->UtcNow().
    std::shared_ptr<RemoteSaveLoadService> Store(std::shared_ptr<Remote::IRemoteDataProvider> provider)
    {
        return std::make_shared<RemoteSaveLoadService>(std::move(provider), clock);
    }

    // Turns a null list into one marker entry, so that a comparison tells null from empty: an
    // empty list gives {}, a null one gives {"<null>"}.
    static std::vector<std::string> Ids(const SharedArray<std::string>& ids) { return ids ? *ids : std::vector<std::string>{"<null>"}; }
};

// The seed and its pictures lie beside the source content, so the path is built from the content
// folder's parent.
std::filesystem::path SeedFolder() { return std::filesystem::path(MORVANE_SOURCE_CONTENT_DIR).parent_path() / "tools" / "devserver" / "seed"; }

// A back end whose answers the test gives by hand, one at a time, in any order: it notes each
// read and each picture as the game asks for it.
class ScriptedBackEnd final : public Remote::IRemoteDataProvider {
public:
    // A source hands out its task before any result exists. The load can therefore wait on a
    // request for as long as the test likes.
    template <class Record>
    using Answer = platform::TaskCompletionSource<std::shared_ptr<Record>>;

    // Reads are noted under a short name and pictures under their full address, all in one list,
    // so the order between the two kinds can be checked as well.
    std::vector<std::string> asked;
    // There is one source for each kind of read, so asking for the same read twice gives the same
    // answer twice. Pictures get a new source for each request.
    Answer<Remote::Data::UserProfileResponse> profile;
    Answer<Remote::Data::StagesResponseList> stages;
    Answer<Remote::Data::LevelsResponseList> levels;
    Answer<Remote::Data::PromoCodesResponseList> promoCodes;
    // In the order asked; an address asked twice has two.
    std::vector<Answer<platform::Sprite>> pictures;

    platform::Task<std::shared_ptr<Remote::Data::UserProfileResponse>> GetUserProfile() override { return Ask("profile", profile); }
    platform::Task<std::shared_ptr<Remote::Data::StagesResponseList>> GetStages() override { return Ask("stages", stages); }
    platform::Task<std::shared_ptr<Remote::Data::LevelsResponseList>> GetLevelsList() override { return Ask("levels", levels); }
    platform::Task<std::shared_ptr<Remote::Data::PromoCodesResponseList>> GetCollectedPromoCodes() override
    {
        return Ask("promocodes", promoCodes);
    }
    // The new source is added first and Ask takes its task at once. The reference to the element
    // is not kept, so it does not matter that the vector moves its elements when it grows.
    platform::Task<std::shared_ptr<platform::Sprite>> DownloadImage(std::string url) override
    {
        return Ask(std::move(url), pictures.emplace_back());
    }
    // Updates succeed at once and are not noted in asked, so this back end suits tests of loading,
    // not of what a save sends.
    platform::Task<bool> TryUpdateUserProfile(Remote::Data::UserProfileRequest) override { return Done(); }
    platform::Task<bool> TryUpdateLevelsList(std::string, Remote::Data::LevelRequest) override { return Done(); }
    platform::Task<bool> TryUpdateCollectPromoCode(std::string) override { return Done(); }
    platform::Task<bool> TryUpdateCompleteStage(std::string) override { return Done(); }
    platform::Task<std::shared_ptr<Remote::Data::LeaderboardResponse>> GetLeaderboard() override
    {
        return platform::Task<std::shared_ptr<Remote::Data::LeaderboardResponse>>::FromResult(nullptr);
    }

    // The last opened level matters: a profile without one makes the load start afresh, with no
    // level entries and a balance of 0.
    static std::shared_ptr<Remote::Data::UserProfileResponse> Profile(const std::string& lastOpenedLevelId)
    {
        auto answer = std::make_shared<Remote::Data::UserProfileResponse>();
        answer->Id = "player-1";
        answer->LastOpenedLevelId = lastOpenedLevelId;
        return answer;
    }
    // A code named by its picture, as the reference back end's are.
    static std::shared_ptr<Remote::Data::PromoCodeResponse> Code(const std::string& picture)
    {
        auto code = std::make_shared<Remote::Data::PromoCodeResponse>();
        code->Id = picture;
        // The address serves as a label: DownloadImage here notes it and opens no connection.
        code->ImageUrl = "http://127.0.0.1:9/" + picture + ".png";
        return code;
    }
    // A stage per code given; null gives a stage without one.
    static std::shared_ptr<Remote::Data::StagesResponseList> Stages(const std::vector<std::shared_ptr<Remote::Data::PromoCodeResponse>>& codes)
    {
        auto answer = std::make_shared<Remote::Data::StagesResponseList>();
        // The array is made even when no codes are given, so the answer then holds an empty list
        // rather than a null one.
        answer->Stages = MakeArray<std::shared_ptr<Remote::Data::StageResponse>>();
        for (const auto& code : codes) {
            auto stage = std::make_shared<Remote::Data::StageResponse>();
            // Numbered from the size before the push: the first stage sees size 0 and becomes
            // stage-1. A null code still takes up a number.
            stage->InGameId = "stage-" + std::to_string(answer->Stages->size() + 1);
            stage->PromoCode = code;
            answer->Stages->push_back(stage);
        }
        return answer;
    }
    static std::shared_ptr<Remote::Data::PromoCodesResponseList> Codes(std::vector<std::shared_ptr<Remote::Data::PromoCodeResponse>> codes)
    {
        auto answer = std::make_shared<Remote::Data::PromoCodesResponseList>();
        answer->PromoCodes = MakeArray(std::move(codes));
        return answer;
    }
    // One pixel of four bytes is enough, since the tests tell pictures apart by name.
    static std::shared_ptr<platform::Sprite> Picture(const std::string& name)
    {
        return std::make_shared<platform::Sprite>(name, std::make_shared<platform::Texture>(1, 1, std::vector<std::uint8_t>(4, 255)), 1, 1);
    }

private:
    // The request is noted before the task is returned, so asked shows it even while, or if ever,
    // no answer comes.
    template <class Record>
    platform::Task<std::shared_ptr<Record>> Ask(std::string what, const Answer<Record>& answer)
    {
        asked.push_back(std::move(what));
        return answer.GetTask();
    }
    static platform::Task<bool> Done() { return platform::Task<bool>::FromResult(true); }
};

// Starts a load and has the scripted back end answer its first read: a player at 1-2.
platform::Task<std::shared_ptr<Progress::PlayerProgressData>> LoadPastTheProfile(
    RemoteSaveLoadService& store, ScriptedBackEnd& backEnd, platform::MainThreadDispatcher& dispatcher)
{
    // The load has to be started before the answer is set and the dispatcher drained, so that the
    // drain carries it past the profile. On return it is waiting for the stage list, and the task
    // handed back is still open.
    auto loading = store.LoadProgress();
    backEnd.profile.SetResult(ScriptedBackEnd::Profile("1-2"));
    dispatcher.Drain();
    return loading;
}

} // namespace

// A profile without a last opened level decides the outcome here: the user's id and name are taken
// over, while the balance and level entries are not, although the back end has both.
TEST_F(RemoteSaveLoadServiceTest, AFirstLaunchStartsAfreshYetGetsTheStagesAndTheCollectedCodes)
{
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    // Coins, a played level and a collected code, but the profile has never opened a level.
    PutLevel(*backEnd, "1-1", 2, 9);
    // On the stage's own settings this completion shows up as IsPassed; it does not reach
    // CompletedStagesIds.
    ASSERT_TRUE(Wait(backEnd->TryUpdateCompleteStage("stage-1")));
    ASSERT_TRUE(Wait(backEnd->TryUpdateCollectPromoCode("stage-2")));
    auto store = Store(backEnd);
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::NotLoaded);

    // Opened after the preparation, so the check at the end sees the lines logged from the load
    // on.
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->UserId, "player-1");
    EXPECT_EQ(record->UserName, "Игрок");
    EXPECT_EQ(record->UserPhoneDigits, "");
    EXPECT_EQ(record->Lives, 3);
    EXPECT_EQ(record->Balance, 0) << "the back end holds 100, but a first launch starts at 0";
    EXPECT_EQ(record->LastLifeSpentAt, clock->UtcNow());
    EXPECT_EQ(record->LastOpenedLevelId, "");
    ASSERT_TRUE(record->LevelsProgressData);
    // The entry put for 1-1 is not taken over. The list is empty but not null, so code that walks
    // it needs no special case for a first launch.
    EXPECT_TRUE(record->LevelsProgressData->empty());
    ASSERT_TRUE(record->CompletedStagesIds);
    EXPECT_TRUE(record->CompletedStagesIds->empty()) << "completed stages are never loaded";

    ASSERT_TRUE(record->StagesSettings);
    ASSERT_EQ(record->StagesSettings->size(), 4u);
    const auto& first = *record->StagesSettings->at(0);
    EXPECT_EQ(first.StageId, "stage-1");
    EXPECT_TRUE(first.IsPassed);
    // The share is a fraction, 0.8 for 80 %, and has no exact binary form, hence the tolerant
    // comparison.
    EXPECT_FLOAT_EQ(first.PassPercent, 0.8f);
    EXPECT_EQ(first.RewardAmount, 100);
    ASSERT_TRUE(first.PromoCode);
    EXPECT_EQ(first.PromoCode->Id, "promo-city");
    EXPECT_EQ(first.PromoCode->Value, "MORVANE-CITY-10");
    EXPECT_EQ(first.PromoCode->Description, "Скидка 10% на чайники Morvane");
    EXPECT_EQ(first.PromoCode->ExternalLink, "https://example.org/morvane/city");
    EXPECT_EQ(first.PromoCode->ExpireDate, DateTime::FromParts(2027, 12, 31, 23, 59, 59, DateTimeKind::Utc));
    ASSERT_TRUE(first.PromoCode->Image);
    EXPECT_EQ(first.PromoCode->Image->Width(), 1140);
    EXPECT_FALSE(record->StagesSettings->at(1)->IsPassed);
    EXPECT_FLOAT_EQ(record->StagesSettings->at(2)->PassPercent, 0.85f);
    EXPECT_EQ(record->StagesSettings->at(2)->RewardAmount, 200);

    ASSERT_TRUE(record->CollectedPromoCodes);
    ASSERT_EQ(record->CollectedPromoCodes->size(), 1u);
    // The code was collected by naming stage-2 and comes back as that stage's own code.
    EXPECT_EQ(record->CollectedPromoCodes->front()->Value, "MORVANE-PARK-15");
    EXPECT_TRUE(record->CollectedPromoCodes->front()->Image);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Whether a level is passed follows from its place before the last opened one, not from having
// been played. With 1-2 last opened, 1-1 is passed, while 1-2 and 1-3 are not, though each has an
// attempt.
TEST_F(RemoteSaveLoadServiceTest, LevelsBeforeTheLastOpenedOneArePassedAndLevelsOutsideTheContentAreLeftOut)
{
    // The content lacks 2-1, which the back end knows.
    LevelsExtensions::UseContent(Morvane::Tests::SeedStages({"2-1"}));
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    // The levels, and the box ids within this one, are put out of their natural order on purpose:
    // a load that sorted them would fail the comparison below.
    PutLevel(*backEnd, "1-3", 1, 4, MakeArray<std::string>({"c2", "c1"}), MakeArray<std::string>({"l1"}));
    PutLevel(*backEnd, "2-1", 1, 1);
    PutLevel(*backEnd, "1-1", 3, 12);
    // A first play that opened no box is saved with no lists.
    PutLevel(*backEnd, "1-2", 1, 7, nullptr, nullptr);
    // With no time of a lost life given, the load has to fall back on the clock, which is checked
    // below.
    PutProfile(*backEnd, 2, std::nullopt, "1-2");
    auto store = Store(backEnd);

    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    // A level the content does not know costs one logged line and its own entry. The rest is kept
    // and the load still counts as successful.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Stage not found for level with id: 2-1"});
    EXPECT_EQ(record->Lives, 2);
    EXPECT_EQ(record->LastOpenedLevelId, "1-2");
    EXPECT_EQ(record->LastLifeSpentAt, clock->UtcNow()) << "no time of a lost life on the back end";

    struct Expected {
        std::string levelId;
        bool passed;
        std::int32_t attempts;
        std::int32_t coins;
        std::vector<std::string> coinBoxes;
        std::vector<std::string> liveBoxes;
    };
    // In the back end's order, with no gap where 2-1 was.
    const std::vector<Expected> expected{
        {"1-3", false, 1, 4, {"c2", "c1"}, {"l1"}},
        {"1-1", true, 3, 12, {}, {}},
        {"1-2", false, 1, 7, {"<null>"}, {"<null>"}},
    };
    ASSERT_TRUE(record->LevelsProgressData);
    // The loop below indexes both lists by the expected size, so a shorter list has to stop the
    // test here.
    ASSERT_EQ(record->LevelsProgressData->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& level = *record->LevelsProgressData->at(i);
        SCOPED_TRACE(expected[i].levelId);
        EXPECT_EQ(level.LevelId, expected[i].levelId);
        EXPECT_EQ(level.StageId, "stage-1");
        EXPECT_EQ(level.IsPassed, expected[i].passed);
        EXPECT_EQ(level.Attempts, expected[i].attempts);
        EXPECT_EQ(level.MaxCollectedCoinsAmount, expected[i].coins);
        // Ids keeps two cases apart: 1-1 was put without naming any lists and has empty ones,
        // while 1-2 was put with null and stays null.
        EXPECT_EQ(Ids(level.CollectedCoinsBoxesIds), expected[i].coinBoxes);
        EXPECT_EQ(Ids(level.CollectedLivesBoxesIds), expected[i].liveBoxes);
    }

    // A time of a lost life with an offset becomes the same instant in UTC.
    PutProfile(*backEnd, 1, DateTime::ParseIso("2026-01-01T10:00:00+03:00"), "1-2");
    // The same service loads again and picks up the changed profile, so nothing is held over from
    // the first load.
    const auto later = Wait(store->LoadProgress());
    ASSERT_TRUE(later->LastLifeSpentAt);
    // 10:00 at an offset of +03:00 is 07:00 UTC.
    EXPECT_EQ(*later->LastLifeSpentAt, DateTime::FromParts(2026, 1, 1, 7, 0, 0, DateTimeKind::Utc));
}

TEST_F(RemoteSaveLoadServiceTest, EachCodeGetsItsPictureABrokenOneNoneAndAStageWithoutACodeFetchesNone)
{
    // The pictures are served apart from the back end, so that every fetch is seen; the night
    // picture is broken.
    LocalServer pictures;
    // The route's pattern captures the picture's name. For promo-night the request itself succeeds
    // but the body is HTML, so it is the content that fails to become a picture.
    pictures.Routes().Get(R"(/images/([a-z-]+)\.png)", [](const httplib::Request& request, httplib::Response& response) {
        if (request.matches[1] == "promo-night") {
            response.set_content("<html>gone</html>", "text/html");
            return;
        }
        // Binary mode keeps the PNG's bytes unchanged on platforms that translate line ends in
        // text mode.
        std::ifstream file(SeedFolder() / "images" / (std::string(request.matches[1]) + ".png"), std::ios::binary);
        response.set_content(std::string(std::istreambuf_iterator<char>(file), {}), "image/png");
    });
    // Has to start before the dev server, which is given this address to put into the picture
    // links it hands out.
    const std::string picturesUrl = pictures.Start();
    // The reference seed with stage-2's code taken away.
    Morvane::Tests::TempFolder seedFolder;
    {
        std::ifstream original(MORVANE_DEVSERVER_SEED);
        std::string seed(std::istreambuf_iterator<char>(original), {});
        // The inner search finds stage-2 and the outer one the first promocode key after it. If
        // neither were there, the position would be npos and replace would throw, so a changed
        // seed could not go unnoticed that way.
        const std::size_t park = seed.find("\"promocode\"", seed.find("\"stage-2\""));
        // Takes the first closing brace as the end of the code's object, which holds as long as
        // the object has no braces inside it. The replaced length counts that brace too.
        const std::size_t end = seed.find('}', park);
        seed.replace(park, end + 1 - park, "\"promocode\": null");
        // The changed seed is written to another folder, where relative picture paths would no
        // longer lead to the files, so they are made absolute.
        for (const std::string image : {"promo-city", "promo-park", "promo-night"}) {
            const std::string relative = "\"images/" + image + ".png\"";
            // The path of promo-park may have gone with stage-2's code, so a path that is not
            // found is passed over.
            if (const std::size_t at = seed.find(relative); at != std::string::npos)
                seed.replace(at, relative.size(), "\"" + (SeedFolder() / "images" / (image + ".png")).string() + "\"");
        }
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the server process is started on it.
        std::ofstream(seedFolder.Path() / "seed.json") << seed;
    }
    DevServerProcess server({"--seed", (seedFolder.Path() / "seed.json").string(), "--public-url", picturesUrl});
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    // Collected in the opposite order to the stages, so the checks below show that the list
    // follows the collecting: promo-night first, then promo-city.
    ASSERT_TRUE(Wait(backEnd->TryUpdateCollectPromoCode("stage-3")));
    ASSERT_TRUE(Wait(backEnd->TryUpdateCollectPromoCode("stage-1")));
    PutProfile(*backEnd, 3, std::nullopt, "1-2");

    LogCapture log;
    const auto record = Wait(Store(backEnd)->LoadProgress());
    ASSERT_TRUE(record->StagesSettings);
    ASSERT_EQ(record->StagesSettings->size(), 4u);
    EXPECT_EQ(record->StagesSettings->at(1)->PromoCode, nullptr);
    ASSERT_TRUE(record->StagesSettings->at(2)->PromoCode);
    EXPECT_EQ(record->StagesSettings->at(2)->PromoCode->Image, nullptr) << "a picture that cannot be had leaves the code without one";
    ASSERT_EQ(record->CollectedPromoCodes->size(), 2u);
    EXPECT_EQ(record->CollectedPromoCodes->at(0)->Id, "promo-night");
    EXPECT_EQ(record->CollectedPromoCodes->at(1)->Id, "promo-city");
    EXPECT_TRUE(record->CollectedPromoCodes->at(1)->Image);

    // Every code's picture is fetched, the stages' (stage-2's is gone) and the collected ones',
    // each list's side by side and beside the other reads, so they reach the server in any order.
    std::vector<std::string> fetched;
    for (const auto& request : pictures.Requests())
        fetched.push_back(request.path);
    // Five fetches: three stages still have a code, and two codes were collected. City and night
    // stand twice because a picture is not shared between a stage's code and the same code when
    // collected.
    const std::vector<std::string> expected{"/images/promo-city.png", "/images/promo-night.png", "/images/promo-harbour.png",
        "/images/promo-city.png", "/images/promo-night.png"};
    EXPECT_TRUE(std::is_permutation(fetched.begin(), fetched.end(), expected.begin(), expected.end()))
        << ::testing::PrintToString(fetched);
    // The night picture is asked for twice, once for stage-3 and once for the collected code, and
    // fails both times.
    EXPECT_EQ(log.Errors().size(), 2u) << "one line for each failed picture";
}

TEST_F(RemoteSaveLoadServiceTest, PicturesAreFetchedBesideTheReadsWhichGoOneAtATimeInTheirOrder)
{
    using Back = ScriptedBackEnd;
    auto backEnd = std::make_shared<Back>();
    const auto loading = Store(backEnd)->LoadProgress();
    // Drains first, so the load runs on until it waits for an answer not yet given, and then
    // returns a copy of the requests made so far.
    const auto asked = [&] {
        dispatcher.Drain();
        return backEnd->asked;
    };
    using Asked = std::vector<std::string>;
    const std::string at = "http://127.0.0.1:9/";

    EXPECT_EQ(asked(), Asked{"profile"});
    backEnd->profile.SetResult(Back::Profile("1-2"));
    EXPECT_EQ(asked(), (Asked{"profile", "stages"}));
    // The stage without a code sits in the middle, which shows that it asks for no picture and
    // does not shift the pictures of the others.
    backEnd->stages.SetResult(Back::Stages({Back::Code("city"), nullptr, Back::Code("park")}));
    // The stage codes' pictures at once, the level list beside them.
    EXPECT_EQ(asked(), (Asked{"profile", "stages", at + "city.png", at + "park.png", "levels"}));
    // A null level list does not end the load; it goes on to the collected codes.
    backEnd->levels.SetResult(nullptr);
    EXPECT_EQ(asked().back(), "promocodes");
    backEnd->promoCodes.SetResult(Back::Codes({Back::Code("park"), Back::Code("night")}));
    EXPECT_EQ(asked(), (Asked{"profile", "stages", at + "city.png", at + "park.png", "levels", "promocodes", at + "park.png", at + "night.png"}))
        << "each collected code's picture is fetched too, the same address again";
    EXPECT_FALSE(loading.IsCompleted()) << "the load waits for its pictures";

    // The pictures come in any order; each goes to the code that asked for it.
    ASSERT_EQ(backEnd->pictures.size(), 4u);
    const std::vector<std::string> names{"stage city", "stage park", "collected park", "collected night"};
    // Answers the last request first. The index is compared before it is lowered, so the body sees
    // 3, 2, 1, 0 and the unsigned value never wraps inside it.
    for (std::size_t i = backEnd->pictures.size(); i-- > 0;) {
        // Checked before each answer, the last one included: a single missing picture is enough to
        // keep the load open.
        EXPECT_FALSE(loading.IsCompleted());
        backEnd->pictures[i].SetResult(Back::Picture(names[i]));
        dispatcher.Drain();
    }
    ASSERT_TRUE(loading.IsCompleted());
    const auto record = loading.Result();
    ASSERT_EQ(record->StagesSettings->size(), 3u);
    // The stage's park code and the collected one share an address but were answered with
    // different pictures. The names show that each answer reached the request it was given for.
    EXPECT_EQ(record->StagesSettings->at(0)->PromoCode->Image->Name(), "stage city");
    EXPECT_EQ(record->StagesSettings->at(1)->PromoCode, nullptr);
    EXPECT_EQ(record->StagesSettings->at(2)->PromoCode->Image->Name(), "stage park");
    ASSERT_EQ(record->CollectedPromoCodes->size(), 2u);
    EXPECT_EQ(record->CollectedPromoCodes->at(0)->Image->Name(), "collected park");
    EXPECT_EQ(record->CollectedPromoCodes->at(1)->Image->Name(), "collected night");
}

// A stage list with a hole in it cannot become stage settings: the load ends as the list comes
// in, before its pictures or any further read are asked for.
TEST_F(RemoteSaveLoadServiceTest, AStageListWithAHoleEndsTheLoadBeforeAnythingMoreIsAsked)
{
    using Back = ScriptedBackEnd;
    auto backEnd = std::make_shared<Back>();
    auto store = Store(backEnd);
    const auto loading = LoadPastTheProfile(*store, *backEnd, dispatcher);
    auto stages = Back::Stages({Back::Code("city")});
    // The hole comes after a good code. That code's picture is not asked for either, so the whole
    // list must be converted before the first fetch begins.
    stages->Stages->push_back(nullptr);
    backEnd->stages.SetResult(stages);
    dispatcher.Drain();
    ASSERT_TRUE(loading.IsFaulted());
    EXPECT_THROW(loading.Result(), std::runtime_error);
    // The exception leaves the load before a final status is set, so InProgress here does not mean
    // that a load is still running.
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::InProgress);
    EXPECT_EQ(backEnd->asked, (std::vector<std::string>{"profile", "stages"}));
}

// Nine codes against a limit of six pictures under way: six are asked for at once, and each answer
// frees a place for the next. The level list does not wait for any of them.
TEST_F(RemoteSaveLoadServiceTest, ALongListKeepsOnlyAFewPicturesOnTheirWayAndAFailedReadLeavesThemToEndAlone)
{
    using Back = ScriptedBackEnd;
    auto backEnd = std::make_shared<Back>();
    auto store = Store(backEnd);
    const auto loading = LoadPastTheProfile(*store, *backEnd, dispatcher);
    std::vector<std::shared_ptr<Remote::Data::PromoCodeResponse>> codes;
    for (int i = 0; i < 9; ++i)
        codes.push_back(Back::Code("code-" + std::to_string(i)));
    backEnd->stages.SetResult(Back::Stages(codes));
    dispatcher.Drain();
    EXPECT_EQ(backEnd->pictures.size(), 6u) << "a few pictures at once";
    EXPECT_EQ(backEnd->asked.back(), "levels");
    backEnd->pictures[0].SetResult(Back::Picture("first"));
    dispatcher.Drain();
    ASSERT_EQ(backEnd->pictures.size(), 7u) << "the next one once the first is in";
    // Codes count from 0, so code-6 is the seventh, the first one held back by the limit.
    EXPECT_EQ(backEnd->asked.back(), "http://127.0.0.1:9/code-6.png");

    // The level list does not fit its record: the load ends there, the pictures on their way
    // still come in to a store nobody holds.
    ASSERT_TRUE(backEnd->levels.TrySetException(std::make_exception_ptr(Remote::Data::WireFormatError("no levels here"))));
    dispatcher.Drain();
    ASSERT_TRUE(loading.IsFaulted());
    EXPECT_THROW(loading.Result(), Remote::Data::WireFormatError);
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::InProgress);
    // Drops the test's hold on the service while six pictures are still open, so their answers
    // arrive after the load has failed and its caller has let go.
    store.reset();
    // The vector grows during the loop: answering picture 1 brings in the eighth request and
    // picture 2 the ninth. The size is therefore read anew on each pass, and an index is used
    // because iterators would not survive the growth.
    for (std::size_t i = 1; i < backEnd->pictures.size(); ++i) {
        backEnd->pictures[i].SetResult(nullptr);
        dispatcher.Drain();
    }
    EXPECT_EQ(backEnd->pictures.size(), 9u);
    EXPECT_EQ(std::count(backEnd->asked.begin(), backEnd->asked.end(), "promocodes"), 0) << "no read after the failed one";
}

TEST_F(RemoteSaveLoadServiceTest, AnUnreadableProfileGivesTheDefaultRecordWithTheStagesStillRead)
{
    // The fault is set for the profile's path alone, so the other reads still get proper answers.
    DevServerProcess server({"--fault-status", Api + "/profile=503"});
    auto store = Store(Provider(server.BaseUrl(), server.TokenFor("player-1")));
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Failed);
    // Unlike a first launch, there is no profile to take an id or name from, so these stay empty.
    // The status is what tells the caller the two apart.
    EXPECT_EQ(record->UserId, "");
    EXPECT_EQ(record->UserPhoneDigits, "");
    EXPECT_EQ(record->UserName, "");
    EXPECT_EQ(record->Lives, 3);
    EXPECT_EQ(record->Balance, 0);
    EXPECT_EQ(record->LastLifeSpentAt, clock->UtcNow());
    ASSERT_TRUE(record->StagesSettings);
    EXPECT_EQ(record->StagesSettings->size(), 4u);

    // Here the stage list cannot be read either, so the settings are null, not empty, and users of
    // the record have to allow for that.
    auto offline = Store(Provider(Morvane::Tests::UnreachableBackEnd, "t"));
    const auto unreachable = Wait(offline->LoadProgress());
    EXPECT_EQ(offline->GetLoadStatus(), LoadStatus::Failed);
    EXPECT_EQ(unreachable->StagesSettings, nullptr) << "no stage list, no stage settings";
}

TEST_F(RemoteSaveLoadServiceTest, ASaveSendsTheProfileAndOnlyTheLevelJustPlayed)
{
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    auto record = PlayerProgressData::New("player-1", "", "Игрок");
    const DateTime spent = DateTime::FromParts(2026, 1, 1, 11, 30, 0, DateTimeKind::Utc);
    record->WithBalance(999)->WithLives(2)->WithLastLifeSpentAt(spent)->WithLastOpenedLevelId("1-3");
    record->WithLevelsProgress(Levels({Level("1-1", 4, 10, MakeArray<std::string>({"c1"})), Level("1-2", 1, 6, nullptr, MakeArray<std::string>({"l1"}))}));
    // The current level picks the one entry to send. The entry for 1-1 stays behind, which is why
    // the back end holds a single level afterwards.
    cache->SetCurrentLevelId("1-2");
    auto store = Store(backEnd);

    LogCapture log;
    // Kept as a task and not waited for, so that the status can be read and the record changed
    // while the save is under way.
    auto saving = store->SaveProgress(record);
    EXPECT_EQ(store->GetSaveStatus(), SaveStatus::InProgress);
    // The record may change while the save is on its way; the save sends it as it was.
    record->WithLives(0)->WithLastOpenedLevelId("3-4");
    // Changes the entry itself, not just the record that points to it. The back end must still end
    // up with 1 attempt, so holding on to the entry's pointer would not be enough.
    record->LevelsProgressData->at(1)->WithAttemptsUsed(50);
    Wait(saving);
    EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    const auto profile = Wait(backEnd->GetUserProfile());
    EXPECT_EQ(profile->Lives, 2);
    EXPECT_EQ(profile->LifeLostAt, spent);
    EXPECT_EQ(profile->LastOpenedLevelId, "1-3");
    // The record's balance of 999 would show up here if it were sent; the 6 are the coins of level
    // 1-2.
    EXPECT_EQ(profile->Coins, 6) << "the balance is never sent: the back end credits the level's coins";
    const auto levels = Wait(backEnd->GetLevelsList());
    ASSERT_EQ(levels->Levels->size(), 1u);
    const auto& level = *levels->Levels->front();
    EXPECT_EQ(level.InGameId, "1-2");
    EXPECT_EQ(level.Attempts, 1);
    EXPECT_EQ(level.CollectedCoins, 6);
    EXPECT_EQ(level.CollectedCoinBoxesIds, nullptr) << "null stays null";
    EXPECT_EQ(Ids(level.CollectedLiveBoxesIds), std::vector<std::string>{"l1"});
}

// Each row gives a server setup and a record, then the status, log lines and stored data the save
// should leave. A save counts as failed if either of its two updates is refused.
TEST_F(RemoteSaveLoadServiceTest, EachSaveOutcome)
{
    // Level 1-9 is in the content but not on the back end, which refuses it.
    LevelsExtensions::UseContent(Morvane::Tests::SeedStages({}, {{"stage-1", {"1-9"}}}));
    struct Case {
        std::string name;
        std::vector<std::string> serverArguments;
        Source::Scripts::OptionalString lastOpenedLevelId;
        std::vector<std::string> levels; // the current level is the last one
        SaveStatus status;
        std::vector<std::string> errors;
        std::string storedLastOpened;
        std::vector<std::string> storedLevels;
    };
    const std::vector<Case> cases{
        {"no level entries: the profile alone; no opened level sends the first stage's second", {}, std::nullopt, {},
            SaveStatus::Successful, {}, "1-2", {}},
        {"a refused profile update does not keep the level from being sent", {"--fault-status", Api + "/profile=500"}, "1-3",
            {"1-1"}, SaveStatus::Failed, {"Failed to update user profile"}, "", {"1-1"}},
        {"a refused level update", {}, "1-3", {"1-1", "1-9"}, SaveStatus::Failed, {"Failed to update level with id 1-9"}, "1-3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, so that levels stored by one case cannot show up in the next.
        DevServerProcess server(c.serverArguments);
        auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
        auto record = PlayerProgressData::New("player-1", "", "Игрок");
        record->WithLastOpenedLevelId(c.lastOpenedLevelId);
        std::vector<std::shared_ptr<LevelProgressData>> levels;
        for (const auto& id : c.levels)
            levels.push_back(Level(id, 1, 3));
        record->WithLevelsProgress(Levels(levels));
        // With no entries a current level is still set, here 2-2. The save must not look for its
        // entry then, or it would throw as it does when a filled list lacks the current level.
        cache->SetCurrentLevelId(c.levels.empty() ? "2-2" : c.levels.back());
        auto store = Store(backEnd);

        LogCapture log;
        Wait(store->SaveProgress(record));
        EXPECT_EQ(store->GetSaveStatus(), c.status);
        std::vector<std::string> errors;
        // Drops lines that begin with the HTTP request text or a JSON error body, leaving the
        // messages about the save itself to compare.
        for (const auto& line : log.Errors())
            if (!line.starts_with("HTTP request") && !line.starts_with("{\"error\""))
                errors.push_back(line);
        EXPECT_EQ(errors, c.errors);

        std::vector<std::string> stored;
        const auto storedList = Wait(backEnd->GetLevelsList());
        for (const auto& level : *storedList->Levels)
            stored.push_back(level->InGameId.value_or(""));
        // In the last case nothing is stored: 1-9 is refused, and 1-1 is not sent because it is
        // not the current level.
        EXPECT_EQ(stored, c.storedLevels);
        // A fault set on the profile's path would also hit this read, so the stored profile is
        // compared only where the server runs without faults.
        if (c.serverArguments.empty()) {
            EXPECT_EQ(Wait(backEnd->GetUserProfile())->LastOpenedLevelId, c.storedLastOpened);
        }
    }
}

// An exception, unlike a refused update, is not turned into a Failed status: it reaches whoever
// waits for the task, and the status stays at InProgress. Callers therefore have to handle both.
TEST_F(RemoteSaveLoadServiceTest, ErrorsPassToTheCallerWithTheStatusLeftInProgress)
{
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    auto store = Store(backEnd);

    // No entry for the current level: found out after the profile went out.
    auto record = PlayerProgressData::New("player-1", "", "Игрок");
    record->WithLives(1)->WithLastOpenedLevelId("1-3")->WithLevelsProgress(Levels({Level("1-1", 1, 2)}));
    cache->SetCurrentLevelId("1-2");
    EXPECT_THROW(Wait(store->SaveProgress(record)), std::logic_error);
    EXPECT_EQ(store->GetSaveStatus(), SaveStatus::InProgress);
    // The profile had already been stored when the missing entry was found, so a save that throws
    // can leave half of its work done.
    EXPECT_EQ(Wait(backEnd->GetUserProfile())->LastOpenedLevelId, "1-3");
    EXPECT_TRUE(Wait(backEnd->GetLevelsList())->Levels->empty());

    // No level opened and a first stage with a single level: nothing can be sent.
    auto lonely = std::make_shared<platform::ResourceStore>();
    auto stage = std::make_shared<Configs::StageData>();
    stage->Id = "stage-1";
    stage->LevelData->push_back(std::make_shared<Configs::LevelData>());
    stage->LevelData->front()->Id = "1-1";
    lonely->AddRecord("Configs/Stages/1", stage);
    // With no opened level the save falls back on the first stage's second level. This content has
    // none, so there is no id to send.
    LevelsExtensions::UseContent(lonely);
    record->WithLives(3)->WithLastOpenedLevelId(std::nullopt);
    EXPECT_THROW(Wait(store->SaveProgress(record)), std::logic_error);
    // The 1 is from the earlier save. A 3 would mean that the profile went out before the missing
    // level was noticed.
    EXPECT_EQ(Wait(backEnd->GetUserProfile())->Lives, 1) << "the profile was not sent";

    // An answer that does not fit its record.
    LocalServer odd;
    odd.Routes().Get(Api + "/profile", [](const httplib::Request&, httplib::Response& response) {
        // The body is valid JSON, so the failure comes from fitting it to the profile's record,
        // not from parsing it.
        response.set_content(R"({"id":"player-1","coins":null})", "application/json");
    });
    // Any token will do, as the route above does not look at the request.
    auto oddStore = Store(Provider(odd.Start(), "t"));
    EXPECT_THROW(Wait(oddStore->LoadProgress()), Remote::Data::WireFormatError);
    EXPECT_EQ(oddStore->GetLoadStatus(), LoadStatus::InProgress);
}
